#include "ui/application/application.h"

#include "core/trace.h"
#include "core/ui.h"
#include "store/engine/errors.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <exception>

namespace zaf::gui {

ZafApplication::ZafApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

namespace {

// A field that takes no input sits on the window's colour, not on the white of one that
// does, wherever it is and whoever made it read-only (a shown value, another diver's record).
void showReadOnlyLook(QObject* receiver)
{
    bool readOnly = false;
    if (const auto* line = qobject_cast<const QLineEdit*>(receiver))
        readOnly = line->isReadOnly();
    else if (const auto* memo = qobject_cast<const QPlainTextEdit*>(receiver))
        readOnly = memo->isReadOnly();
    else
        return;
    auto* field = static_cast<QWidget*>(receiver);
    const QPalette standard = QApplication::palette(field);
    const QColor wanted = standard.color(readOnly ? QPalette::Window : QPalette::Base);
    QPalette palette = field->palette();
    if (palette.color(QPalette::Base) == wanted)
        return;
    palette.setColor(QPalette::Base, wanted);
    field->setPalette(palette);
}

} // namespace

bool ZafApplication::notify(QObject* receiver, QEvent* event)
{
    if (event->type() == QEvent::Polish || event->type() == QEvent::ReadOnlyChange)
        showReadOnlyLook(receiver);
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        handleCurrentException(m_handler);
    }
    return false;
}

QString currentExceptionText()
{
    try {
        throw;
    } catch (const store::Aborted&) {
        return {}; // its thrower has told the diver already
    } catch (const ProgramError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error.");
    }
}

bool toldOfFullDisk()
{
    try {
        throw;
    } catch (const store::DatabaseError& e) {
        if (e.cause() != store::DatabaseError::Cause::DiskFull)
            return false;
        // Nothing to report: the diver frees space and works on.
        write_debug_message(QStringLiteral("Exception"), e.message());
        ui().message(store::fullDiskMessage(), MessageKind::Warning);
        return true;
    } catch (...) {
        return false;
    }
}

void handleCurrentException(ErrorHandler& handler)
{
    if (toldOfFullDisk())
        return;
    if (const QString text = currentExceptionText(); !text.isEmpty())
        handler.handle(text);
}

} // namespace zaf::gui
