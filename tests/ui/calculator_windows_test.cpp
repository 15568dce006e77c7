// The three calculator windows as the diver types into them.
#include "calc/unit_conversion.h"
#include "core/number_format.h"
#include "support/process_state.h"
#include "ui/calculators/breathing_calculator.h"
#include "ui/calculators/conversion_calculator.h"
#include "ui/calculators/nitrox_calculator.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace zaf::test {
namespace {

using namespace zaf::gui;

/// Types text at the end of a box, key by key, as the diver would.
void typeInto(QLineEdit* box, const QString& text)
{
    // Each character goes as its own KeyPress that carries the text but no key code; the box
    // inserts it at the cursor, so its change signals fire once per character, as they would for
    // typing.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(box, &press);
    }
}

QString text(TCalculator_Form& w, const char* name)
{
    return w.box(name)->text();
}

TEST(NitroxWindow, WorkedFiguresAndUnitSwitch)
{
    ProcessState state;
    // An empty context gives the window no diver or tank to read, so only the boxes set here
    // count.
    TCalculator_Form w({});
    w.box("O2")->setText(QStringLiteral("32"));
    // The figures agree with 33 ft of sea water per atmosphere: 33 × (1.4 / 0.32 − 1) = 111.375,
    // and 33 × (1.6 / 0.32 − 1) = 132.
    EXPECT_EQ(text(w, "MaxDepth"), QStringLiteral("111.375"));
    EXPECT_EQ(text(w, "ContingencyDepth"), QStringLiteral("132"));
    w.box("Depth")->setText(QStringLiteral("100"));
    w.box("TimeM")->setText(QStringLiteral("30"));
    // At 100 ft: 0.32 × (100 / 33 + 1) = 1.28969…, cut to 1.289; EAD = 0.68 × 133 / 0.79 − 33 =
    // 81.481.
    EXPECT_EQ(text(w, "O2pp"), QStringLiteral("1.289"));
    EXPECT_EQ(text(w, "EAD"), QStringLiteral("81.481"));
    EXPECT_EQ(text(w, "O2Exposure"), QStringLiteral("16.666"));

    w.chooseUnits(true);
    // 100 ft × 0.3048 = 30.48 m. The depth results are recomputed at 10 m per atmosphere (10 ×
    // 3.375 = 33.75, 10 × 4 = 40), not converted from the feet figures: 111.375 × 0.3048 would
    // give 33.947.
    EXPECT_EQ(text(w, "Depth"), QStringLiteral("30.48"));
    EXPECT_EQ(text(w, "MaxDepth"), QStringLiteral("33.75"));
    EXPECT_EQ(text(w, "ContingencyDepth"), QStringLiteral("40"));

    // An empty share starts nothing: every result stays as it was.
    w.box("O2")->clear();
    EXPECT_EQ(text(w, "MaxDepth"), QStringLiteral("33.75"));
    EXPECT_EQ(text(w, "O2pp"), QStringLiteral("1.295")); // 0.32 × 4.048 at 30.48 m, cut

    // Pure oxygen at 2 atmospheres has no time allowed: the exposure empties.
    w.chooseUnits(false);
    w.box("Depth")->setText(QStringLiteral("33"));
    w.box("O2")->setText(QStringLiteral("100"));
    // 33 ft is two atmospheres, so pure oxygen gives a partial pressure of exactly 2.
    EXPECT_EQ(text(w, "O2pp"), QStringLiteral("2"));
    EXPECT_EQ(text(w, "O2Exposure"), QString());
}

TEST(NitroxWindow, ShowingTakesTheDiversUnits)
{
    ProcessState state;
    int lookUps = 0;
    CalculatorContext context;
    context.lookUpOwnDiver = [&] { ++lookUps; };
    context.diverDepthCaption = [] { return QStringLiteral("Meters"); };
    // A depth caption of Meters makes show() switch the window to metric and convert the depth
    // already typed in feet.
    TCalculator_Form w(context);
    w.box("Depth")->setText(QStringLiteral("100"));
    w.show();
    // show() asks for the own diver once, before reading the caption.
    EXPECT_EQ(lookUps, 1);
    EXPECT_TRUE(w.metric());
    EXPECT_EQ(text(w, "Depth"), QStringLiteral("30.48"));
    w.hide();
    w.show(); // already metric: nothing converts again
    EXPECT_EQ(text(w, "Depth"), QStringLiteral("30.48"));
}

TEST(BreathingWindow, FilledFromTheWindowAndComputed)
{
    ProcessState state;
    CalculatorContext context;
    context.diverDepthCaption = [] { return QStringLiteral("Feet"); };
    context.diverSacRate = [] { return QStringLiteral("20"); };
    context.diverSacVolume = [] { return QStringLiteral("0.7"); };
    context.tankSize = [] { return QStringLiteral("80"); };
    context.tankPressure = [] { return QStringLiteral("3000"); };
    TBreathing_Calc w(context);
    EXPECT_EQ(w.box(3)->text(), QStringLiteral("0")) << "no consumption, no result";
    // show() reads the diver and tank values through the context; the Feet caption keeps the
    // window imperial.
    w.show();
    EXPECT_FALSE(w.metric());
    w.box(2)->setText(QStringLiteral("33"));
    // The result matches 80 / (0.7 × 2): the tank volume over the volume rate at two atmospheres
    // (33 ft), cut to three decimals.
    EXPECT_EQ(w.box(3)->text(), QStringLiteral("57.142 minutes"));

    w.chooseUnits(true);
    EXPECT_EQ(w.sacCaption()->text(), QStringLiteral("SAC Bar/min."));
    EXPECT_EQ(w.pressureCaption()->text(), QStringLiteral("Bar"));
    // 33 × 0.3048 = 10.0584; the product keeps four decimals rather than being cut to three like
    // the results.
    EXPECT_EQ(w.box(2)->text(), QStringLiteral("10.0584"));
    // 10.0584 m is a little more than one metric atmosphere of water: a little less time.
    EXPECT_EQ(w.box(3)->text(), QStringLiteral("56.976 minutes"));
}

TEST(BreathingWindow, ABoxWithoutNumberEndsTheConversion)
{
    ProcessState state;
    // Boxes convert in order; box 2 holds no number, so conversion stops there. Box 1 is
    // converted, box 4 keeps its starting 3000, and the captions still switch.
    TBreathing_Calc w({});
    w.box(1)->setText(QStringLiteral("20"));
    w.box(2)->setText(QStringLiteral("deep"));
    w.chooseUnits(true);
    EXPECT_NE(w.box(1)->text(), QStringLiteral("20")) << "converted before the stop";
    EXPECT_EQ(w.box(2)->text(), QStringLiteral("deep"));
    EXPECT_EQ(w.box(4)->text(), QStringLiteral("3000")) << "after the stop: left as it was";
    EXPECT_EQ(w.sacCaption()->text(), QStringLiteral("SAC Bar/min."));
}

TEST(ConversionWindow, TypingFillsThePartners)
{
    ProcessState state;
    Tconversion_calc w;
    // Feet in box 3 fill metres in box 4 (100 × 0.3048 = 30.48); Celsius in box 2 fills Fahrenheit
    // in box 1 (20 × 1.8 + 32 = 68).
    typeInto(w.box(3), QStringLiteral("100"));
    EXPECT_EQ(w.box(4)->text(), QStringLiteral("30.48"));
    typeInto(w.box(2), QStringLiteral("20"));
    EXPECT_EQ(w.box(1)->text(), QStringLiteral("68"));

    // 14.5038 psi makes 1 bar in box 13, and box 11 gets a value as well.
    typeInto(w.box(12), QStringLiteral("14.5038"));
    EXPECT_EQ(w.box(13)->text(), QStringLiteral("1"));
    EXPECT_FALSE(w.box(11)->text().isEmpty());
    EXPECT_EQ(w.box(12)->text(), QStringLiteral("14.5038")) << "written partners convert nothing back";

    typeInto(w.box(5), QStringLiteral("x"));
    EXPECT_TRUE(w.box(6)->text().isEmpty()) << "no number, no change";
}


// A value converts in the calculator as it does when a record changes its units: products
// with 0.3048, 1.8 and 14.5038 keep four decimals there, so they do here.
TEST(ConversionWindow, ConvertsAsTheRecordsDo)
{
    using calc::Quantity;
    struct Case {
        int typedBox;
        const char* typed;
        int partner;
        const char* shown;
        Quantity quantity;
        bool toMetric;
    };
    // Products are cut to four decimals: 3.33333 × 0.3048 = 1.01599… shows as 1.016, and 12.34567
    // × 1.8 + 32 = 54.2222. Divisions keep full precision: 1 / 0.3048 = 3.28083989501312, and 100
    // / 14.5038 = 6.89474482549401.
    const Case cases[] = {
        {3, "3.33333", 4, "1.016", Quantity::Length, true},
        {8, "1.23456", 7, "17.9058", Quantity::Pressure, false},
        {13, "1.23456", 12, "17.9058", Quantity::Pressure, false},
        {2, "12.34567", 1, "54.2222", Quantity::Temperature, false},
        {4, "1", 3, "3.28083989501312", Quantity::Length, false},
        {7, "100", 8, "6.89474482549401", Quantity::Pressure, true},
        {12, "100", 13, "6.89474482549401", Quantity::Pressure, true},
        {1, "50", 2, "10", Quantity::Temperature, true},
    };
    ProcessState state;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A new window for each case, so no partner filled by an earlier case is converted again.
        Tconversion_calc w;
        typeInto(w.box(c.typedBox), QLatin1String(c.typed));
        EXPECT_EQ(w.box(c.partner)->text(), QLatin1String(c.shown));
        const double value = QString::fromLatin1(c.typed).toDouble();
        // Checks the same value through the record conversion and floatToText, so the calculator
        // and the records cannot drift apart.
        const double record = c.toMetric ? calc::toMetric(c.quantity, value) : calc::toImperial(c.quantity, value);
        EXPECT_EQ(w.box(c.partner)->text(), floatToText(record)) << "the record conversion gives the same";
    }
}

} // namespace
} // namespace zaf::test
