#include "ui/calculators/conversion_calculator.h"

#include "core/units.h"
#include "ui/calculators/calculator_parts.h"

#include <QGridLayout>
#include <QLineEdit>

namespace zaf::gui {
namespace {

/// A pair of boxes and the conversion each way.
struct UnitPair {
    int first;
    int second;
    double (*forward)(double);
    double (*back)(double);
};

constexpr UnitPair kPairs[] = {
    {1, 2, F2C, C2F}, {3, 4, feet2meters, meters2feet}, {5, 6, lb2kg, kg2lb},
    {7, 8, psi2bar, bar2psi}, {9, 10, CF2L, L2CF},
};

} // namespace

Tconversion_calc::Tconversion_calc(QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    const char* captions[] = {"Fahrenheit", "Celsius", "Feet", "Meters", "lb.", "kg", "PSI", "Bar", "CF", "Liters",
                              "Physical atmosphere", "PSI", "Bar or Technical atmosphere"};
    for (int i = 0; i < 10; ++i)
        m_edits[i] = addCalculatorField(this, grid, i / 2, (i % 2) * 2, QLatin1String(captions[i]),
                                        QStringLiteral("Edit%1").arg(i + 1));
    for (int i = 10; i < 13; ++i)
        m_edits[i] = addCalculatorField(this, grid, 5 + (i - 10), 0, QLatin1String(captions[i]),
                                        QStringLiteral("Edit%1").arg(i + 1));
    makeCalculatorWindow(this, QStringLiteral("Tconversion_calc"), QStringLiteral("Conversion Calculator"));

    // Only what the diver types converts (textEdited): the partners written here stay put.
    for (const UnitPair& pair : kPairs) {
        connect(box(pair.first), &QLineEdit::textEdited, this, [this, pair] {
            if (const auto value = numberIn(box(pair.first)))
                showNumber(box(pair.second), pair.forward(*value));
        });
        connect(box(pair.second), &QLineEdit::textEdited, this, [this, pair] {
            if (const auto value = numberIn(box(pair.second)))
                showNumber(box(pair.first), pair.back(*value));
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
    case 11:
        showNumber(box(12), pa2psi(*value));
        if (const auto psi = numberIn(box(12)))
            showNumber(box(13), psi2bar(*psi));
        break;
    case 12:
        showNumber(box(13), psi2bar(*value));
        showNumber(box(11), psi2pa(*value));
        break;
    case 13:
        showNumber(box(12), bar2psi(*value));
        if (const auto psi = numberIn(box(12)))
            showNumber(box(11), psi2pa(*psi));
        break;
    }
}

} // namespace zaf::gui
