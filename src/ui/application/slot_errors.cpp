/*
 * Sends the exception being handled to ZafApplication's error handler when that runs. Otherwise it
 * tells of a full disk or shows any non-empty message.
 */
#include "ui/application/slot_errors.h"

#include "core/ui.h"
#include "ui/application/application.h"

#include <QCoreApplication>

namespace zaf::gui {

void reportCurrentException()
{
    if (auto* app = dynamic_cast<ZafApplication*>(QCoreApplication::instance())) {
        handleCurrentException(app->errorHandler());
        return;
    }
    if (toldOfFullDisk())
        return;
    if (const QString text = currentExceptionText(); !text.isEmpty())
        ui().message(text, MessageKind::Error);
}

} // namespace zaf::gui
