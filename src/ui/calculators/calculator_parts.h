#pragma once

#include <QString>
#include <functional>
#include <optional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace zaf::gui {

/// What the calculators take from the main window when they are shown.
struct CalculatorContext {
    /// Looks up the user's own diver record, which brings the Divers page's unit captions
    /// to that record's system.
    std::function<void()> lookUpOwnDiver;
    /// The Divers page's depth unit caption ("Feet" or "Meters").
    std::function<QString()> diverDepthCaption;
    /// `SACRate` and `SACvol` as the Divers page shows them.
    std::function<QString()> diverSacRate;
    std::function<QString()> diverSacVolume;
    /// Tank 1's size `T1S` and rated pressure `T1P` as the Dive Log page shows them.
    std::function<QString()> tankSize;
    std::function<QString()> tankPressure;
};

/// A caption and a box on one row of a calculator; the box is named `name`.
QLineEdit* addCalculatorField(QWidget* window, QGridLayout* grid, int row, int column, const QString& caption,
                              const QString& name, const QString& initial = {}, QLabel** label = nullptr);

/// The "Imperial" / "Metric" choice, named after its texts.
struct UnitChoice {
    QRadioButton* imperial = nullptr;
    QRadioButton* metric = nullptr;
};
UnitChoice addUnitChoice(QWidget* window, QGridLayout* grid, int row, int column);

/// The number typed in a box; nothing when the text is no number.
std::optional<double> numberIn(const QLineEdit* box);

/// Writes a converted number into a box as general floating-point text.
void showNumber(QLineEdit* box, double value);

/// Makes the window a tool window of fixed size with only minimise and close, centred on
/// the screen when shown; closing hides it and keeps what was typed.
void makeCalculatorWindow(QWidget* window, const QString& objectName, const QString& caption);

} // namespace zaf::gui
