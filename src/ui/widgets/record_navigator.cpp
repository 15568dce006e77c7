/*
 * Builds a row of six tool buttons that move through, insert into or delete from a data source's
 * table. Each button's icon is painted in code in the style's button-text colour. A data link
 * keeps every button enabled only while the table is open. A click, or click() from code, goes
 * through run. run ignores buttons that are not visible, confirms a delete when asked to, runs the
 * before steps, moves the table, then runs the after steps, all inside runReported.
 */
#include "ui/widgets/record_navigator.h"

#include "core/ui.h"
#include "store/engine/table.h"
#include "ui/application/slot_errors.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace zaf::gui {
namespace {

enum class Glyph { First, Prior, Next, Last, Plus, Minus };

struct ButtonInfo {
    NavigatorButton button;
    const char* suffix;
    const char* tip;
    Glyph glyph;
};

// The row, m_buttons and slotOf all use this order. The button values act as bit flags in the
// masks of setVisibleButtons and run.
constexpr ButtonInfo kButtons[6] = {
    {NavFirst, "_First", "First record", Glyph::First},
    {NavPrior, "_Prior", "Prior record", Glyph::Prior},
    {NavNext, "_Next", "Next record", Glyph::Next},
    {NavLast, "_Last", "Last record", Glyph::Last},
    {NavInsert, "_Insert", "Insert record", Glyph::Plus},
    {NavDelete, "_Delete", "Delete record", Glyph::Minus},
};

int slotOf(NavigatorButton button)
{
    // Returns -1 for any value not listed here, so button() then gives null.
    for (int i = 0; i < 6; ++i)
        if (kButtons[i].button == button)
            return i;
    return -1;
}

/// The button's picture, drawn rather than loaded so that it stays sharp at any scale and
/// takes the colour of the style's button text.
QIcon drawnIcon(Glyph glyph, const QColor& colour)
{
    constexpr int size = 32; // drawn large, shown at 16 or 20 pixels
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // Draws a triangle 20 tall centred on y=16, with its base 13 pixels from the tip. For example,
    // triangle(12, true) has its base at x=25, just right of First's bar, which spans x=7 to 11.
    const auto triangle = [&](qreal tipX, bool pointsLeft) {
        QPainterPath path;
        const qreal baseX = pointsLeft ? tipX + 13 : tipX - 13;
        path.moveTo(tipX, 16);
        path.lineTo(baseX, 6);
        path.lineTo(baseX, 26);
        path.closeSubpath();
        p.drawPath(path);
    };
    switch (glyph) {
    case Glyph::First:
        p.drawRoundedRect(QRectF(7, 6, 4, 20), 1, 1);
        triangle(12, true);
        break;
    case Glyph::Prior:
        triangle(9, true);
        break;
    case Glyph::Next:
        triangle(23, false);
        break;
    case Glyph::Last:
        p.drawRoundedRect(QRectF(21, 6, 4, 20), 1, 1);
        // Mirrors First: the bar spans x=21 to 25 and the tip sits at 20, pointing right.
        triangle(20, false);
        break;
    case Glyph::Plus:
        // Two bars 20 long and 4 thick cross at the centre (16,16); Minus keeps only the level
        // one.
        p.drawRoundedRect(QRectF(14, 6, 4, 20), 1.5, 1.5);
        p.drawRoundedRect(QRectF(6, 14, 20, 4), 1.5, 1.5);
        break;
    case Glyph::Minus:
        p.drawRoundedRect(QRectF(6, 14, 20, 4), 1.5, 1.5);
        break;
    }
    return QIcon(pixmap);
}

} // namespace

RecordNavigator::RecordNavigator(store::DataSource& source, const QString& objectName, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    const QColor colour = palette().color(QPalette::ButtonText);
    // m_buttons[i] stays matched to kButtons[i], which button() relies on through slotOf.
    for (int i = 0; i < 6; ++i) {
        const ButtonInfo& info = kButtons[i];
        auto* b = new QToolButton(this);
        b->setObjectName(objectName + QLatin1String(info.suffix));
        b->setToolTip(tr(info.tip));
        // The buttons show pictures only; a screen reader reads this name instead.
        b->setAccessibleName(tr(info.tip));
        b->setIcon(drawnIcon(info.glyph, colour));
        b->setIconSize(QSize(16, 16));
        b->setAutoRaise(false);
        b->setFocusPolicy(Qt::NoFocus); // the field being typed in keeps the focus
        b->setMinimumSize(30, 26);
        // Every button starts hidden until setVisibleButtons names it.
        b->hide();
        const NavigatorButton which = info.button;
        connect(b, &QToolButton::clicked, this, [this, which] { run(which); });
        row->addWidget(b);
        m_buttons[i] = b;
    }
    m_link.onStateChange = [this] { followState(); };
    m_link.attach(&source);
    // Called once now so the buttons match the table's state before any state change is reported.
    followState();
}

void RecordNavigator::followState()
{
    // A closed table (one the diver declined to repair, say) has nothing to move through.
    store::Table* table = m_link.table();
    const bool open = table && table->isOpen();
    for (QToolButton* b : m_buttons)
        b->setEnabled(open);
}

void RecordNavigator::addBeforeAction(Action step)
{
    m_before.push_back(std::move(step));
}

void RecordNavigator::addAfterAction(Action step)
{
    m_after.push_back(std::move(step));
}

void RecordNavigator::setVisibleButtons(unsigned buttons)
{
    // The same mask gates run, so a hidden button cannot be triggered through click() either.
    m_visible = buttons;
    for (int i = 0; i < 6; ++i)
        m_buttons[i]->setVisible((buttons & kButtons[i].button) != 0);
}

// Goes through every check a real click does, including the visibility mask and the delete
// confirmation.
void RecordNavigator::click(NavigatorButton button)
{
    run(button);
}

QToolButton* RecordNavigator::button(NavigatorButton button) const
{
    const int slot = slotOf(button);
    return slot >= 0 ? m_buttons[slot] : nullptr;
}

void RecordNavigator::run(NavigatorButton button)
{
    if ((m_visible & button) == 0)
        return;
    // Called from a button's click: nothing may leave here as an exception.
    store::Table* table = m_link.table();
    if (!table)
        return;
    runReported([&] {
        if (button == NavDelete) {
            // A delete needs an open table that either is editing or has records, so a new record
            // being edited on an empty table can still be deleted.
            if (!table->isOpen() || (!table->isEditing() && table->isEmpty()))
                return; // nothing to delete
            // Asks only when confirmDelete is set; any answer but Yes stops before a before step
            // runs.
            if (confirmDelete && ui().askYesNo(QStringLiteral("Delete record?")) != Answer::Yes)
                return;
        }
        const std::vector<Action> before = m_before; // a step may add steps
        for (const Action& step : before)
            step(button);
        // A before step that throws stops the move and the after steps, since the exception leaves
        // the lambda.
        switch (button) {
        case NavFirst:
            table->first();
            break;
        case NavPrior:
            table->prior();
            break;
        case NavNext:
            table->next();
            break;
        case NavLast:
            table->last();
            break;
        case NavInsert:
            table->insert();
            break;
        case NavDelete:
            table->deleteRecord();
            break;
        }
        // Copied for the same reason as the before steps.
        const std::vector<Action> after = m_after;
        for (const Action& step : after)
            step(button);
    });
}

} // namespace zaf::gui
