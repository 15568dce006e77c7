#pragma once

#include "ui/application/error_handler.h"

#include <QApplication>

namespace zaf::gui {

/// The program's application object: every error escaping an event handler ends in its
/// error handler instead of ending the program, and every read-only field looks read-only.
class ZafApplication : public QApplication {
public:
    ZafApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    ErrorHandler& errorHandler() { return m_handler; }

private:
    ErrorHandler m_handler;
};

/// The text of the exception being handled (call inside a catch): a program error's own
/// message, another exception's text; empty for one whose thrower has told the diver already.
QString currentExceptionText();

/// Tells the diver of a full disk when that is what the exception being handled says (call
/// inside a catch); true when it was told.
bool toldOfFullDisk();

/// Runs `handler` on the error message of the exception being handled (call inside a catch),
/// a full disk excepted: that is told as it is, not reported as a fault.
void handleCurrentException(ErrorHandler& handler);

} // namespace zaf::gui
