/*
 * Builds the nitrox calculator and chains its results: a change of O2 % runs depthLimits, which
 * fills Max Depth and Contingency Depth and then calls atDepth; atDepth fills O2 p.p. and EAD from
 * O2 % and Depth and then calls exposure; exposure reads O2 p.p. back from its box and fills %O2
 * Exposure using Time. Each change recomputes everything below it in the chain, and a change of
 * Depth or Time starts further down. Boxes can also be found by object name through box().
 */
#include "ui/calculators/nitrox_calculator.h"

#include "calc/nitrox_formulas.h"
#include "core/number_format.h"
#include "core/units.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace zaf::gui {

TCalculator_Form::TCalculator_Form(CalculatorContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context))
{
    auto* grid = new QGridLayout(this);
    m_o2 = addCalculatorField(this, grid, 0, 0, QStringLiteral("O2 %"), QStringLiteral("O2"), QStringLiteral("21"));
    m_maxDepth = addCalculatorField(this, grid, 1, 0, QStringLiteral("Max Depth"), QStringLiteral("MaxDepth"));
    m_contingency = addCalculatorField(this, grid, 2, 0, QStringLiteral("Contingency Depth"),
                                       QStringLiteral("ContingencyDepth"));
    m_depth = addCalculatorField(this, grid, 0, 2, QStringLiteral("Depth"), QStringLiteral("Depth"));
    m_o2pp = addCalculatorField(this, grid, 1, 2, QStringLiteral("O2 p.p."), QStringLiteral("O2pp"));
    m_ead = addCalculatorField(this, grid, 2, 2, QStringLiteral("EAD"), QStringLiteral("EAD"));
    m_time = addCalculatorField(this, grid, 3, 2, QStringLiteral("Time(Minutes)"), QStringLiteral("TimeM"));
    m_exposure = addCalculatorField(this, grid, 4, 2, QStringLiteral("%O2 Exposure"), QStringLiteral("O2Exposure"));
    // Only O2 %, Depth and Time take typing; the five results are read-only.
    for (QLineEdit* output : {m_maxDepth, m_contingency, m_o2pp, m_ead, m_exposure})
        output->setReadOnly(true);
    m_units = addUnitChoice(this, grid, 3, 0);
    auto* note = new QLabel(
        QStringLiteral("Only divers certified in Enriched Air, Nitrox or other Mixed Gases should use these figures."), this);
    note->setObjectName(QStringLiteral("NitroxNote"));
    note->setWordWrap(true);
    grid->addWidget(note, 5, 0, 1, 4);
    makeCalculatorWindow(this, QStringLiteral("TCalculator_Form"), QStringLiteral("Nitrox Calculator"));

    connect(m_o2, &QLineEdit::textChanged, this, [this] { depthLimits(); });
    connect(m_depth, &QLineEdit::textChanged, this, [this] { atDepth(); });
    connect(m_time, &QLineEdit::textChanged, this, [this] { exposure(); });
    connect(m_units.imperial, &QRadioButton::clicked, this, [this] { chooseUnits(false); });
    connect(m_units.metric, &QRadioButton::clicked, this, [this] { chooseUnits(true); });
}

QLineEdit* TCalculator_Form::box(const char* name) const
{
    // The names are those given by addCalculatorField; an unknown name gives null.
    return findChild<QLineEdit*>(QLatin1String(name));
}

bool TCalculator_Form::metric() const
{
    return m_units.metric->isChecked();
}

void TCalculator_Form::showResult(QLineEdit* box, std::optional<double> value)
{
    // No value clears the box; a value is formatted and then passed through trimNitroxText.
    box->setText(value ? calc::trimNitroxText(floatToText(*value)) : QString());
}

void TCalculator_Form::depthLimits()
{
    // Text flagged by sortsBeforeZero leaves both limits as they were and skips the rest of the
    // chain.
    if (calc::sortsBeforeZero(m_o2->text()))
        return;
    const std::optional<double> oxygen = numberIn(m_o2);
    // A non-number O2 % or no depths from nitroxDepths clears both limits, and the chain still
    // continues.
    const auto depths = oxygen ? calc::nitroxDepths(*oxygen, metric()) : std::nullopt;
    showResult(m_maxDepth, depths ? std::optional(depths->maxDepth) : std::nullopt);
    showResult(m_contingency, depths ? std::optional(depths->contingencyDepth) : std::nullopt);
    atDepth();
}

void TCalculator_Form::atDepth()
{
    // As above, flagged Depth text leaves p.p., EAD and exposure untouched.
    if (calc::sortsBeforeZero(m_depth->text()))
        return;
    const std::optional<double> oxygen = numberIn(m_o2);
    const std::optional<double> depth = numberIn(m_depth);
    // Both O2 % and Depth must be numbers; otherwise p.p. and EAD are cleared.
    const auto at = oxygen && depth ? calc::nitroxAtDepth(*oxygen, *depth, metric()) : std::nullopt;
    showResult(m_o2pp, at ? std::optional(at->partialPressure) : std::nullopt);
    showResult(m_ead, at ? std::optional(at->equivalentAirDepth) : std::nullopt);
    exposure();
}

void TCalculator_Form::exposure()
{
    const std::optional<double> minutes = numberIn(m_time);
    // The exposure uses the p.p. text as displayed after trimming, empty when p.p. was cleared.
    showResult(m_exposure, minutes ? calc::nitroxExposure(m_o2pp->text(), *minutes) : std::nullopt);
}

void TCalculator_Form::chooseUnits(bool toMetric)
{
    (toMetric ? m_units.metric : m_units.imperial)->setChecked(true);
    // Only Depth carries a unit; depthLimits then recomputes the limits in the new system and runs
    // the whole chain.
    if (const std::optional<double> depth = numberIn(m_depth))
        showNumber(m_depth, toMetric ? feet2meters(*depth) : meters2feet(*depth));
    depthLimits();
}

void TCalculator_Form::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The lookup runs first so the depth caption read next follows the diver's own record.
    if (m_context.lookUpOwnDiver)
        m_context.lookUpOwnDiver();
    // Without a caption source, feet counts as true; every show ends in either chooseUnits or
    // depthLimits, so results are always recomputed, e.g. caption "Feet" with Imperial checked
    // gives true != false and runs depthLimits.
    const bool feet = !m_context.diverDepthCaption || m_context.diverDepthCaption() == QLatin1String("Feet");
    if (feet == metric())
        chooseUnits(!feet);
    else
        depthLimits();
}

} // namespace zaf::gui
