/*
 * Runs the program's update check over an FTP session. Timer4Timer starts Check_4_updates only
 * when the window allows it and the server answers. Check_4_updates fetches and reads the upgrade
 * list, offers help and template updates, and starts Timer5 when a new program is announced and a
 * key is available. Timer5Timer downloads the updater and program with their signatures and
 * verifies both against trustedKey. Only after that does it close the data, start the updater and
 * end the program. The list read by the check is kept in m_list for these later steps.
 */
#include "server/update_check.h"

#include "core/cancel_flag.h"
#include "core/config_record.h"
#include "core/day_count.h"
#include "core/clock.h"
#include "core/program_dir.h"
#include "core/trace.h"
#include "core/ui.h"
#include "server/ftp_session.h"
#include "server/server_paths.h"
#include "server/signature.h"
#include "server/update_window.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace zaf::server {
namespace {

const QString kUpgradeList = QStringLiteral("upgrade.txt");
const QString kUpdater = QStringLiteral("upgrade.exe");
const QString kProgram = QStringLiteral("zaf.exe");

QString updateFile(const QString& name)
{
    // The name is appended directly to updateDirectory(), with no separator added here.
    return updateDirectory() + name;
}

void removeWithSignature(const QString& path)
{
    // The signature goes with its file, so a later download never pairs a new file with an old
    // signature.
    QFile::remove(path);
    QFile::remove(signature::signaturePath(path));
}

} // namespace

bool UpdateWindow::startUpdater(const QString& program, const QString& workingDirectory)
{
    return QProcess::startDetached(program, {}, workingDirectory);
}

// Either timer may be supplied by the caller; otherwise an owned one is used and named. Both tick
// every 500 ms but are started elsewhere, not here.
Updates::Updates(FtpSession& session, UpdateWindow& window, QObject* parent, QTimer* timer4, QTimer* timer5)
    : QObject(parent), trustedKey(signature::builtInPublicKey()), m_session(session), m_window(window),
      m_timer4(timer4 ? timer4 : &m_ownTimer4),
      m_timer5(timer5 ? timer5 : &m_ownTimer5)
{
    if (!timer4)
        m_ownTimer4.setObjectName(QStringLiteral("Timer4"));
    if (!timer5)
        m_ownTimer5.setObjectName(QStringLiteral("Timer5"));
    m_timer4->setInterval(500);
    m_timer5->setInterval(500);
    connect(m_timer4, &QTimer::timeout, this, [this] { Timer4Timer(); });
    connect(m_timer5, &QTimer::timeout, this, [this] { Timer5Timer(); });
}

const QStringList& Updates::templateNames()
{
    static const QStringList names = {
        QStringLiteral("ZAF DiveLog webscript.html"), QStringLiteral("ZAF TripReport webscript.html"),
        QStringLiteral("ZAF Divers webscript.html"), QStringLiteral("ZAF PictureGallery webscript.html")};
    return names;
}

const QStringList& Updates::helpFiles()
{
    static const QStringList names = {QStringLiteral("ZAFHelp.DB"), QStringLiteral("ZAFHelp.MB"),
                                      QStringLiteral("ZAFHelp.PX")};
    return names;
}

QString Updates::cannotVerifyMessage()
{
    return QStringLiteral("There is an Upgrade available, but this copy of ZAF was built without its publisher's "
                          "signing key, so upgrades cannot be verified and are not installed.  Get the new "
                          "version from the publisher of your copy.");
}

bool Updates::upgradesVerifiable() const
{
    // An empty key means no upgrade can be verified. The user is told each time this is asked, and
    // the caller fetches nothing.
    if (!trustedKey.isEmpty())
        return true;
    write_debug_message(QStringLiteral("TMain.Check_4_updates"), QStringLiteral("no key to verify upgrades"));
    ui().message(cannotVerifyMessage(), MessageKind::Information);
    return false;
}

void Updates::CheckforUpdates1Click()
{
    Timer4Timer();
}

void Updates::armCheck()
{
    m_timer4->start();
}

void Updates::Timer4Timer()
{
    TraceScope trace(QStringLiteral("TMain.Timer4Timer(Sender: TObject)"));
    // While the window asks the check to wait, Timer4 is kept running, so the check is retried on
    // the next 500 ms tick.
    if (m_window.updateCheckMustWait()) {
        // The timer fires again; the check waits for the diver to finish there.
        if (!m_timer4->isActive())
            m_timer4->start();
        return;
    }
    m_timer4->stop();
    const bool reachable = testConnection ? testConnection() : m_session.testConnection();
    if (reachable) {
        // The cancel flag is cleared so that a cancel left over from earlier work does not cut the
        // list reading short.
        setCancel(false);
        Check_4_updates();
    }
}

void Updates::Check_4_updates()
{
    TraceScope trace(QStringLiteral("TMain.Check_4_updates"));
    m_window.setServerMenusEnabled(false, true);
    m_window.showStartPage();
    m_window.postPendingEdits();
    // The list is reset first, so a failed logon or an unreadable list leaves every announcement
    // false.
    m_list = UpdateList();
    ui().setStatus(QStringLiteral("Checking for upgrade"));
    QDir().mkpath(updateDirectory());

    if (!m_session.logonIfNeeded()) {
        m_window.setServerMenusEnabled(true, false);
        write_debug_message(QStringLiteral("TMain.Check_4_updates"), QStringLiteral("connect failure"));
        return;
    }
    m_session.client().setBinary();
    m_window.saveConfiguration();
    // A list that cannot be fetched leaves the copy of an earlier check to be read.
    fetchUpdateFile(kUpgradeList, updateFile(kUpgradeList));

    QFile file(updateFile(kUpgradeList));
    if (file.open(QIODevice::ReadOnly))
        m_list = readUpdateList(file.read(1 << 20), [] { return cancelRequested(); });
    if (m_list.programIsLatest)
        ui().setStatus(QStringLiteral("You have the latest version."));
    // An upgrade nothing can verify is never fetched, let alone started.
    if (m_list.program && upgradesVerifiable())
        m_timer5->start();
    // The check is stamped as today's day count without a time part, even when the list could not
    // be fetched.
    config().lastUpdateCheck = toDayCount(clock().now().date());

    if (!m_list.program) {
        bool deleted = false;
        // Help is offered only when the list announces it and its stamp differs from the stored
        // help version.
        if (m_list.help && m_list.helpStamp != config().helpVersion &&
            ui().askYesNo(QStringLiteral("There are updates to the help system.  Would you like to download them now?")) ==
                Answer::Yes) {
            m_window.closeHelpWindow();
            // Deleting the files is what makes get_updated_files fetch them, because that routine
            // fetches only files that are missing.
            for (const QString& name : helpFiles())
                QFile::remove(helpDirectory() + name);
            deleted = true;
        }
        if (m_list.templates && m_list.templatesStamp != config().templatesVersion &&
            ui().askYesNo(
                QStringLiteral("There are updates to the web templates.  Would you like to download them now?")) ==
                Answer::Yes) {
            m_window.closeHelpWindow();
            // The picture gallery's template is left as it is: it is fetched only when missing.
            for (const QString& name : templateNames().mid(0, 3))
                QFile::remove(templatesDirectory() + name);
            deleted = true;
        }
        if (deleted)
            get_updated_files();
    }
    m_window.setServerMenusEnabled(true, true);
}

bool Updates::fetchUpdateFile(const QString& name, const QString& localPath)
{
    try {
        // The remote path is RemoteUpdates, a slash, and the name. An FTP error is logged and
        // becomes false, so the callers carry on.
        m_session.client().download(QLatin1String(RemoteUpdates) + QLatin1Char('/') + name, localPath);
        return true;
    } catch (const FtpError& error) {
        write_debug_message(QStringLiteral("TMain.get_updated_files"), name + QStringLiteral(": ") + error.text());
        return false;
    }
}

bool Updates::get_updated_files()
{
    ui().setStatus(QStringLiteral("Downloading updates from the ZAF Server."));
    if (!m_session.logonIfNeeded())
        return false;
    m_window.setPageControlEnabled(false);
    m_window.setServerMenusEnabled(false, false);
    QDir().mkpath(templatesDirectory());
    QDir().mkpath(helpDirectory());
    m_session.client().setBinary();

    for (const QString& name : templateNames()) {
        // Only missing templates are fetched. Each successful fetch stores the first 20 characters
        // of the list's stamp as the templates version.
        if (m_session.connected() && !QFile::exists(templatesDirectory() + name) &&
            fetchUpdateFile(name, templatesDirectory() + name))
            config().templatesVersion = m_list.templatesStamp.left(20);
    }
    // The help set is fetched only when its first file is missing. All three files are then tried,
    // and the version is stamped if any one arrived.
    if (m_session.connected() && !QFile::exists(helpDirectory() + helpFiles().first())) {
        bool arrived = false;
        for (const QString& name : helpFiles())
            arrived = (m_session.connected() && fetchUpdateFile(name, helpDirectory() + name)) || arrived;
        if (arrived)
            config().helpVersion = m_list.helpStamp.left(20);
    }
    m_window.setPageControlEnabled(true);
    m_window.setServerMenusEnabled(true, false);
    ui().setStatus(QStringLiteral("Update complete."));
    // The result reports whether the session is still connected, not whether every file arrived.
    return m_session.connected();
}

bool Updates::fetchSignedUpdate(const QString& name)
{
    const QString path = updateFile(name);
    // A file that is already present with its signature is kept and is verified later rather than
    // fetched again.
    if (QFile::exists(path) && QFile::exists(signature::signaturePath(path)))
        return true;
    removeWithSignature(path);
    // The signature is fetched first and then the file; if the signature fails to arrive, the file
    // is not requested.
    return m_session.connected() && fetchUpdateFile(name + QStringLiteral(".sig"), signature::signaturePath(path)) &&
           fetchUpdateFile(name, path);
}

void Updates::Timer5Timer()
{
    m_timer5->stop();
    if (!upgradesVerifiable())
        return;
    // Both No and Cancel end the upgrade here, before anything is fetched.
    if (ui().askYesNoCancel(QStringLiteral("There is an Upgrade available.  Upgrade now?")) != Answer::Yes)
        return;
    m_window.saveConfiguration();
    if (ui().askYesNo(QStringLiteral("It is recommended that you backup your data before upgrading.") +
                      QLatin1Char('\r') + QStringLiteral("Do you want to backup now?")) == Answer::Yes)
        m_window.runBackup();

    ui().setStatus(QStringLiteral("Upgrading"));
    QDir().mkpath(updateDirectory());
    // Announced files are deleted so that they are fetched afresh; an updater the list does not
    // announce is kept and fetched only if missing.
    if (m_list.updater)
        removeWithSignature(updateFile(kUpdater));
    if (m_list.program)
        removeWithSignature(updateFile(kProgram));
    if (!m_session.logonIfNeeded())
        return;

    m_window.setPageControlEnabled(false);
    m_window.setServerMenusEnabled(false, false);
    m_session.client().setBinary();
    fetchSignedUpdate(kUpdater);
    // The program is requested only if the session survived the updater's download.
    if (m_session.connected())
        fetchSignedUpdate(kProgram);
    m_window.setPageControlEnabled(true);
    m_window.setServerMenusEnabled(true, false);

    if (!m_session.connected()) {
        ui().message(QStringLiteral("Error downloading upgrade.  Please try again."), MessageKind::Error);
        return;
    }
    // Nothing fetched from the server runs unless its publisher signed it: a file that
    // fails the check is deleted, so the next attempt fetches it afresh.
    // The program is checked whenever it is there for the updater to install, and must be
    // there when a new one was announced.
    const QString updater = updateFile(kUpdater);
    const QString program = updateFile(kProgram);
    // The updater is always checked. Failure of either file deletes the updater and stops the
    // upgrade before anything runs.
    bool verified = signature::verifyUpdate(updater, trustedKey);
    if ((m_list.program || QFile::exists(program)) && !signature::verifyUpdate(program, trustedKey)) {
        removeWithSignature(program);
        verified = false;
    }
    if (!verified) {
        removeWithSignature(updater);
        write_debug_message(QStringLiteral("TMain.Timer5Timer"), QStringLiteral("signature refused"));
        ui().message(QStringLiteral("The upgrade does not carry a valid signature of the ZAF publisher.  "
                                    "It was not started and has been deleted."),
                     MessageKind::Error);
        return;
    }
    m_window.prepareToClose();
    // Owner execute permission is added to whatever permissions the downloaded file already has.
    QFile::setPermissions(updater, QFile::permissions(updater) | QFile::ExeOwner | QFile::ExeUser);
    // The data is closed by now, so the program ends whether or not the updater started.
    if (!m_window.startUpdater(updater, programDirectory()))
        ui().message(QStringLiteral("Error downloading upgrade.  Please try again."), MessageKind::Error);
    m_window.endProgram();
}

} // namespace zaf::server
