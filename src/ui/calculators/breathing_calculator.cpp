/*
 * Builds the breathing time calculator's six boxes and unit choice, and keeps the read-only Max.
 * Breathing Time box (box 3) in step with the other five. Every text change or finished edit of an
 * input box calls recompute, which hands all five numbers and the unit system to
 * calc::breathingMinutes and writes its text into box 3. chooseUnits converts the boxes in place
 * while m_converting holds recompute back, then renames the captions and recomputes once.
 * showEvent lets the context look up the diver, matches the units to the diver's depth caption,
 * then overwrites boxes 1, 4, 5 and 6 from the records.
 */
#include "ui/calculators/breathing_calculator.h"

#include "calc/breathing_time.h"
#include "core/units.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopedValueRollback>

namespace zaf::gui {

TBreathing_Calc::TBreathing_Calc(CalculatorContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context))
{
    auto* grid = new QGridLayout(this);
    // Box number n is stored in m_edits[n - 1] and named "Edit n"; the numbers do not follow grid
    // order, so the result box 3 sits at row 2, column 2.
    auto field = [&](int number, int row, int column, const char* caption, const char* initial, QLabel** label = nullptr) {
        m_edits[number - 1] = addCalculatorField(this, grid, row, column, QLatin1String(caption),
                                                 QStringLiteral("Edit%1").arg(number), QLatin1String(initial), label);
    };
    field(1, 0, 0, "SAC  PSI/min.", "0", &m_sacCaption);
    field(6, 1, 0, "SAC vol/min.", "0");
    field(2, 2, 0, "Depth", "0");
    field(4, 0, 2, "PSI", "3000", &m_pressureCaption);
    field(5, 1, 2, "Tank Size", "80");
    field(3, 2, 2, "Max. Breathing Time", "0");
    // Only recompute writes box 3.
    box(3)->setReadOnly(true);
    m_units = addUnitChoice(this, grid, 3, 0);
    auto* note = new QLabel(QStringLiteral("This calculator works for one single tank only."), this);
    note->setObjectName(QStringLiteral("BreathingNote"));
    grid->addWidget(note, 4, 0, 1, 4);
    makeCalculatorWindow(this, QStringLiteral("TBreathing_Calc"), QStringLiteral("Breathing Time Calculator"));

    // Box 3 is not connected, since recompute writes it.
    for (int number : {1, 2, 4, 5, 6}) {
        connect(box(number), &QLineEdit::textChanged, this, [this] { recompute(); });
        connect(box(number), &QLineEdit::editingFinished, this, [this] { recompute(); });
    }
    connect(m_units.imperial, &QRadioButton::clicked, this, [this] { chooseUnits(false); });
    connect(m_units.metric, &QRadioButton::clicked, this, [this] { chooseUnits(true); });
}

bool TBreathing_Calc::metric() const
{
    return m_units.metric->isChecked();
}

void TBreathing_Calc::recompute()
{
    // Halfway through a change of units the boxes hold two systems: no result from that.
    if (m_converting)
        return;
    const auto value = [this](int number) { return numberIn(box(number)); };
    // Any input that is no number returns early, so box 3 keeps its previous result rather than
    // being cleared.
    const auto c = value(1), d = value(2), pr = value(4), v = value(5), cv = value(6);
    if (!c || !d || !pr || !v || !cv)
        return;
    // When breathingMinutes gives nothing, box 3 likewise keeps its old text.
    if (const auto minutes = calc::breathingMinutes({*c, *d, *pr, *v, *cv, metric()}))
        box(3)->setText(calc::breathingTimeText(*minutes));
}

void TBreathing_Calc::chooseUnits(bool toMetric)
{
    (toMetric ? m_units.metric : m_units.imperial)->setChecked(true);
    {
        // The rollback restores m_converting when this block ends, so the recompute at the end of
        // chooseUnits runs with the flag cleared.
        const QScopedValueRollback<bool> converting(m_converting, true);
        // Boxes 1 and 4 are pressures, 2 is depth, and 5 and 6 are volumes; the order matters
        // because of the break below, e.g. with box 2 blank only box 1 is converted.
        const std::pair<int, double (*)(double)> steps[] = {
            {1, toMetric ? psi2bar : bar2psi},      {2, toMetric ? feet2meters : meters2feet},
            {4, toMetric ? psi2bar : bar2psi},      {5, toMetric ? CF2L : L2CF},
            {6, toMetric ? CF2L : L2CF},
        };
        // The first box that holds no number ends the conversion; the rest stay as they are.
        for (const auto& [number, convert] : steps) {
            const std::optional<double> value = numberIn(box(number));
            if (!value)
                break;
            showNumber(box(number), convert(*value));
        }
    }
    // Only these two captions carry a unit; Depth, Tank Size and SAC vol/min. keep their text.
    m_sacCaption->setText(toMetric ? QStringLiteral("SAC Bar/min.") : QStringLiteral("SAC PSI/min."));
    m_pressureCaption->setText(toMetric ? QStringLiteral("Bar") : QStringLiteral("PSI"));
    recompute();
}

void TBreathing_Calc::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The lookup runs first so the depth caption read next reflects the diver's own record.
    if (m_context.lookUpOwnDiver)
        m_context.lookUpOwnDiver();
    // Without a caption source, feet is false, so an imperial calculator turns metric; e.g.
    // caption "Meters" with Imperial checked gives false == false and chooseUnits(true).
    const bool feet = m_context.diverDepthCaption && m_context.diverDepthCaption() == QLatin1String("Feet");
    if (feet == metric())
        chooseUnits(!feet);
    // Only set sources are used; a source whose table has no current record yields empty text,
    // which still replaces the box's contents.
    const std::pair<int, const std::function<QString()>*> fills[] = {
        {1, &m_context.diverSacRate}, {6, &m_context.diverSacVolume},
        {5, &m_context.tankSize},     {4, &m_context.tankPressure},
    };
    for (const auto& [number, source] : fills)
        if (*source)
            box(number)->setText((*source)());
    // Depth is the one input not filled from the records.
    box(2)->setFocus(Qt::OtherFocusReason);
}

} // namespace zaf::gui
