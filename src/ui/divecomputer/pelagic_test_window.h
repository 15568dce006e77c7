#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace zaf::gui {

/// The Matrix Master download's test window, shown in debug mode: every half-byte read
/// from the computer, in the order read, so a cable that garbles bits shows at once.
class PelagicTestWindow : public QDialog {
    Q_OBJECT
public:
    explicit PelagicTestWindow(QWidget* parent = nullptr);

    /// Empties the window for a new download and shows it.
    void begin();
    /// Adds text at the end.
    void add(const QString& text);
    QString text() const;

private:
    QPlainTextEdit* m_memo;
};

} // namespace zaf::gui
