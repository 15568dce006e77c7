// A program the fault tests start and end with SIGKILL at a chosen step of a backup, a
// restore or an upgrade, so that they can look at what the next start finds.
//
//   zaf_store_kill_helper HOME OPERATION STEP COUNT [DIRECTORY]
//
// OPERATION is "backup" (posts a dive and a dive site, then backs up to DIRECTORY),
// "restore" (restores from DIRECTORY, answering Yes) or "upgrade" (opens the store with the
// version check). The process kills itself when STEP has been reached COUNT times; a
// COUNT of 0 lets it run to the end.
#include "core/config_file.h"
#include "core/config_record.h"
#include "core/program_dir.h"
#include "core/ui.h"
#include "support/agreeing_ui.h"
#include "store/upkeep/backup.h"
#include "store/upkeep/backup_staging.h"
#include "store/rules/data_form.h"
#include "store/upkeep/restore.h"
#include "store/engine/table.h"
#include "store/upkeep/opening_upkeep.h"
#include "store/upkeep/table_upgrade.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdlib>

namespace {

void post(zaf::store::Table& of, std::initializer_list<std::pair<const char*, QVariant>> values)
{
    zaf::store::Table raw(QStringLiteral("raw"));
    zaf::store::openSecondCursor(raw, of);
    raw.append();
    for (const auto& [name, value] : values)
        raw.field(QLatin1String(name)).setValue(value);
    raw.post();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 5)
        return 2;
    const QString operation = QString::fromLocal8Bit(argv[2]);
    const QByteArray step = argv[3];
    const int count = std::atoi(argv[4]);
    const QString directory = argc > 5 ? QString::fromLocal8Bit(argv[5]) : QString();

    zaf::setProgramDirectory(QString::fromLocal8Bit(argv[1]));
    zaf::test::AgreeingUi ui(true);
    zaf::setUi(&ui);
    int reached = 0;
    zaf::store::setStepObserver([&](const char* name) {
        if (count > 0 && step == name && ++reached == count)
            ::raise(SIGKILL);
    });

    zaf::store::TData_Form data;
    if (operation == QLatin1String("upgrade")) {
        zaf::readConfig(QStringLiteral("config"), zaf::ScreenSize{});
        data.upkeepHook = zaf::store::upkeepBeforeOpening;
        data.DataCreate();
        return data.openingStopped() ? 1 : 0;
    }
    zaf::config().userName = QStringLiteral("Jo");
    zaf::config().userEmail = QStringLiteral("jo@example.org");
    data.DataCreate();
    if (operation == QLatin1String("backup")) {
        post(data.DiveLog_Table, {{"DiverName", QStringLiteral("Jo")}, {"DiveNumber", 4}, {"OwnerName", QStringLiteral("Jo")},
                                  {"OwnerEmail", QStringLiteral("jo@example.org")}});
        post(data.DiveSite_Table, {{"DiveSite", QStringLiteral("Second")}, {"OwnerName", QStringLiteral("Jo")}});
        return zaf::store::backup_data(data, directory) ? 0 : 1;
    }
    if (operation == QLatin1String("restore"))
        return zaf::store::restore_data(data, directory) == zaf::store::RestoreOutcome::Restored ? 0 : 1;
    return 2;
}
