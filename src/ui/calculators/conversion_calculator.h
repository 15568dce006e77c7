#pragma once

#include <QWidget>

class QLineEdit;

namespace zaf::gui {

/// The conversion calculator: five pairs of units and one triple of pressures. Typing into
/// a box fills its partners; what is written into a partner converts nothing back.
class Tconversion_calc : public QWidget {
    Q_OBJECT
public:
    explicit Tconversion_calc(QWidget* parent = nullptr);

    /// `Edit1` … `Edit13`.
    QLineEdit* box(int number) const { return m_edits[number - 1]; }

private:
    void pressureTyped(int number);

    QLineEdit* m_edits[13] = {};
};

} // namespace zaf::gui
