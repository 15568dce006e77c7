/*
 * Shared building blocks for the three calculators: a field is a caption label and a line edit in
 * two adjacent grid columns, the unit choice is a radio pair that starts on Imperial, and numbers
 * pass between text and double through textToFloat and floatToText. makeCalculatorWindow must be
 * called after the window has its layout, since it sets that layout's size constraint.
 */
#include "ui/calculators/calculator_parts.h"

#include "core/number_format.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace zaf::gui {

QLineEdit* addCalculatorField(QWidget* window, QGridLayout* grid, int row, int column, const QString& caption,
                              const QString& name, const QString& initial, QLabel** label)
{
    auto* text = new QLabel(caption, window);
    text->setObjectName(name + QStringLiteral("_Caption"));
    auto* box = new QLineEdit(initial, window);
    box->setObjectName(name);
    box->setMinimumWidth(90);
    // The buddy lets a mnemonic in the caption move focus to the box.
    text->setBuddy(box);
    grid->addWidget(text, row, column);
    grid->addWidget(box, row, column + 1);
    if (label)
        *label = text;
    return box;
}

UnitChoice addUnitChoice(QWidget* window, QGridLayout* grid, int row, int column)
{
    UnitChoice choice;
    choice.imperial = new QRadioButton(QStringLiteral("Imperial"), window);
    choice.imperial->setObjectName(QStringLiteral("Imperial"));
    choice.metric = new QRadioButton(QStringLiteral("Metric"), window);
    choice.metric->setObjectName(QStringLiteral("Metric"));
    // Both buttons have the same parent, so Qt makes them mutually exclusive by default.
    choice.imperial->setChecked(true);
    grid->addWidget(choice.imperial, row, column);
    grid->addWidget(choice.metric, row, column + 1);
    return choice;
}

std::optional<double> numberIn(const QLineEdit* box)
{
    return textToFloat(box->text());
}

void showNumber(QLineEdit* box, double value)
{
    box->setText(floatToText(value));
}

void makeCalculatorWindow(QWidget* window, const QString& objectName, const QString& caption)
{
    window->setObjectName(objectName);
    window->setWindowTitle(caption);
    window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // SetFixedSize pins the window to its layout's size hint; the window must already have a
    // layout here.
    window->layout()->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace zaf::gui
