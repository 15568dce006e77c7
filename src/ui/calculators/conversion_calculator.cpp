/*
 * Lays out thirteen boxes: ten in five imperial/metric pairs on rows 0 to 4, and three pressure
 * units stacked below in column 0. Each pair converts in both directions through calc::toMetric
 * and calc::toImperial on textEdited, which fires only on the diver's typing, so writing a partner
 * never triggers a conversion back. The three pressure boxes go through pressureTyped, which fills
 * the other two.
 */
#include "ui/calculators/conversion_calculator.h"

#include "calc/unit_conversion.h"
#include "core/units.h"
#include "ui/calculators/calculator_parts.h"

#include <QGridLayout>
#include <QLineEdit>

namespace zaf::gui {
namespace {

using calc::Quantity;

/// A pair of boxes, imperial first, converted as the records of that quantity are, so that a
/// value gives here what it gives when a record changes its units.
struct UnitPair {
    int imperial;
    int metric;
    Quantity quantity;
};

// Box numbers here are 1-based, as box() takes them.
constexpr UnitPair kPairs[] = {
    {1, 2, Quantity::Temperature}, {3, 4, Quantity::Length}, {5, 6, Quantity::Weight},
    {7, 8, Quantity::Pressure},    {9, 10, Quantity::Volume},
};

} // namespace

Tconversion_calc::Tconversion_calc(QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    const char* captions[] = {"Fahrenheit", "Celsius", "Feet", "Meters", "lb.", "kg", "PSI", "Bar", "CF", "Liters",
                              "Physical atmosphere", "PSI", "Bar or Technical atmosphere"};
    // Box i + 1 goes to row i / 2 and column 0 or 2; e.g. box 4 (i = 3) lands at row 1, column 2,
    // beside Feet at row 1, column 0.
    for (int i = 0; i < 10; ++i)
        m_edits[i] = addCalculatorField(this, grid, i / 2, (i % 2) * 2, QLatin1String(captions[i]),
                                        QStringLiteral("Edit%1").arg(i + 1));
    // Boxes 11 to 13 take rows 5, 6 and 7 in column 0.
    for (int i = 10; i < 13; ++i)
        m_edits[i] = addCalculatorField(this, grid, 5 + (i - 10), 0, QLatin1String(captions[i]),
                                        QStringLiteral("Edit%1").arg(i + 1));
    makeCalculatorWindow(this, QStringLiteral("Tconversion_calc"), QStringLiteral("Conversion Calculator"));

    // Only what the diver types converts (textEdited): the partners written here stay put.
    for (const UnitPair& pair : kPairs) {
        connect(box(pair.imperial), &QLineEdit::textEdited, this, [this, pair] {
            // Text that is no number leaves the partner box unchanged.
            if (const auto value = numberIn(box(pair.imperial)))
                showNumber(box(pair.metric), calc::toMetric(pair.quantity, *value));
        });
        connect(box(pair.metric), &QLineEdit::textEdited, this, [this, pair] {
            if (const auto value = numberIn(box(pair.metric)))
                showNumber(box(pair.imperial), calc::toImperial(pair.quantity, *value));
        });
    }
    for (int number : {11, 12, 13})
        connect(box(number), &QLineEdit::textEdited, this, [this, number] { pressureTyped(number); });
}

void Tconversion_calc::pressureTyped(int number)
{
    const std::optional<double> value = numberIn(box(number));
    if (!value)
        return;
    switch (number) {
    // Atmospheres go to PSI, then Bar is computed from the PSI text as written into box 12, so it
    // uses the formatted value.
    case 11:
        showNumber(box(12), pa2psi(*value));
        if (const auto psi = numberIn(box(12)))
            showNumber(box(13), calc::toMetric(Quantity::Pressure, *psi));
        break;
    case 12:
        // From PSI, both other boxes are computed directly from the typed number.
        showNumber(box(13), calc::toMetric(Quantity::Pressure, *value));
        showNumber(box(11), psi2pa(*value));
        break;
    case 13:
        // Bar goes to PSI with the record conversion, then atmospheres are taken from box 12's
        // formatted text.
        showNumber(box(12), calc::toImperial(Quantity::Pressure, *value));
        if (const auto psi = numberIn(box(12)))
            showNumber(box(11), psi2pa(*psi));
        break;
    }
}

} // namespace zaf::gui
