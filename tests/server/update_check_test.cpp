/*
 * Drives the update check against a file server from the FTP kit. offer places the server's
 * upgrade list, putFile places the offered files, and an Updates object reads them through a
 * CurlFtpClient session, asking and reporting through ScriptedUi and calling into a FakeWindow
 * that records what it was asked to do. A check runs through Check_4_updates or
 * CheckforUpdates1Click; when a newer program is listed, timer5 is armed and Timer5Timer later
 * asks, downloads, checks signatures and starts the updater. Timer4Timer starts a delayed check
 * and holds back while the window says it must wait. The tests cover help and template updates, an
 * unreadable list, and which signed upgrades may start.
 */
#include "core/config_record.h"
#include "core/day_count.h"
#include "core/program_dir.h"
#include "server/curl_ftp_client.h"
#include "server/ftp_session.h"
#include "server/signature.h"
#include "server/update_check.h"
#include "server/update_window.h"
#include "support/ftp_kit.h"
#include "support/process_state.h"
#include "support/scripted_ui.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace zaf;
using namespace zaf::server;
using namespace zaf::test;

namespace {

// The server directory that holds the list, named upgrade.txt, and every offered file.
const QString kUpdates = QStringLiteral("/home/zaf/update0.6x/");
// Compared in order with ui.questions, so the exact wording matters.
const QString kHelpQuestion = QStringLiteral("There are updates to the help system.  Would you like to download them now?");
const QString kTemplateQuestion =
    QStringLiteral("There are updates to the web templates.  Would you like to download them now?");

// Records each window call as text in order, so tests can check both what was called and what came
// last; startUpdater keeps its arguments and returns starts.
struct FakeWindow : UpdateWindow {
    QStringList calls;
    // What updateCheckMustWait reports; true holds Timer4Timer back.
    bool mustWait = false;
    bool starts = true;
    QString started, startedIn;
    bool updateCheckMustWait() const override { return mustWait; }
    void setServerMenusEnabled(bool enabled, bool withWeb) override
    {
        // For example enabled and withWeb both true give "menus on with web".
        calls << QStringLiteral("menus %1%2").arg(enabled ? "on" : "off", withWeb ? " with web" : "");
    }
    void closeHelpWindow() override { calls << QStringLiteral("close help"); }
    void runBackup() override { calls << QStringLiteral("backup"); }
    void prepareToClose() override { calls << QStringLiteral("prepare to close"); }
    bool startUpdater(const QString& program, const QString& dir) override
    {
        started = program;
        startedIn = dir;
        return starts;
    }
    void endProgram() override { calls << QStringLiteral("end"); }
};

class Updating : public ::testing::Test {
protected:
    Updating() { ensureCoreApplication(); }
    void SetUp() override
    {
        ZAF_REQUIRE_FTP_KIT(kit);
        session.setSettings(kitSettings(kit));
        // Updates trusts no key unless told; the last upgrade test builds one without this line.
        updates.trustedKey = developmentKey("public");
        QDir().mkpath(helpDirectory());
        QDir().mkpath(templatesDirectory());
    }
    // Replaces the list on the server.
    void offer(const QByteArray& list) { kit.putFile(kUpdates + QStringLiteral("upgrade.txt"), list); }
    static void writeLocal(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static QByteArray readLocal(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // An update file as the club's server offers it, signed with `secretKey` when given.
    void offerProgramFile(const QString& name, const QByteArray& bytes, const QByteArray& secretKey)
    {
        // The file is written locally so signFile can put its signature beside it; the bytes and
        // that signature then go to the server, the signature under the name plus ".sig".
        QTemporaryDir work;
        const QString path = work.filePath(name);
        writeLocal(path, bytes);
        kit.putFile(kUpdates + name, bytes);
        // An empty key offers the file with no signature at all.
        if (!secretKey.isEmpty()) {
            ASSERT_TRUE(signature::signFile(path, secretKey));
            kit.putFile(kUpdates + name + QStringLiteral(".sig"), readLocal(signature::signaturePath(path)));
        }
    }
    // The development key's halves: the kit signs with the secret one, and the tests (never
    // the program) trust the public one.
    static QByteArray developmentKey(const char* half = "secret")
    {
        QFile f(QStringLiteral(ZAF_SOURCE_DIR "/tools/sign_update/development_key/update_key.") + QLatin1String(half));
        return f.open(QIODevice::ReadOnly) ? QByteArray::fromHex(f.readAll().trimmed()) : QByteArray();
    }

    ProcessState state;
    FtpKit kit;
    ScriptedUi ui;
    FakeWindow window;
    FtpSession session{std::make_unique<CurlFtpClient>()};
    // Declared after session and window, so both exist when Updates is built with them.
    Updates updates{session, window};
};

TEST_F(Updating, TheLatestProgramIsSaidSoAndNothingIsOffered)
{
    // Each list line gives an item and its stamp, with carriage return and line feed between
    // lines.
    offer("ZAF.EXE May 19 12:00\r\nHELP May 19 12:00\r\nWEB TEMPLATES Nov 22 22:15\r\n");
    updates.CheckforUpdates1Click();
    EXPECT_TRUE(ui.statuses.contains(QStringLiteral("You have the latest version.")));
    EXPECT_TRUE(ui.questions.isEmpty());
    EXPECT_FALSE(updates.timer5().isActive());
    // The fetched list is kept in the local update directory.
    EXPECT_EQ(readLocal(updateDirectory() + QStringLiteral("upgrade.txt")).left(7), QByteArray("ZAF.EXE"));
    // The check stores the start day of the process as the day of the last check.
    EXPECT_EQ(config().lastUpdateCheck, toDayCount(ProcessState::start().date()));
    // The server menus are turned off for the check and on again after it.
    EXPECT_EQ(window.calls, (QStringList{QStringLiteral("menus off with web"), QStringLiteral("menus on with web")}));
}

TEST_F(Updating, AHelpStampAlreadyInstalledAsksNothing)
{
    offer("HELP Jun 03 10:00\r\n");
    config().helpVersion = QStringLiteral("Jun 03 10:00");
    // A help stamp equal to config().helpVersion counts as installed: lastCheck().help is true and
    // nothing is asked.
    updates.Check_4_updates();
    EXPECT_TRUE(updates.lastCheck().help);
    EXPECT_TRUE(ui.questions.isEmpty());
}

TEST_F(Updating, HelpAcceptedAndTemplatesDeclinedFetchesOnlyTheHelpFiles)
{
    offer("HELP Jun 03 10:00\r\nWEB TEMPLATES Jun 04 11:00\r\n");
    for (const QString& name : Updates::helpFiles())
        kit.putFile(kUpdates + name, "new " + name.toLatin1());
    for (const QString& name : Updates::templateNames())
        kit.putFile(kUpdates + name, "new template");
    writeLocal(helpDirectory() + QStringLiteral("ZAFHelp.DB"), "old help");
    for (const QString& name : Updates::templateNames())
        writeLocal(templatesDirectory() + name, "old template");
    config().templatesVersion = QStringLiteral("Nov 22 22:15");
    // Answers are taken in order: yes to help, no to templates.
    ui.answers = {Answer::Yes, Answer::No};

    updates.Check_4_updates();

    EXPECT_EQ(ui.questions, (QStringList{kHelpQuestion, kTemplateQuestion}));
    for (const QString& name : Updates::helpFiles())
        EXPECT_EQ(readLocal(helpDirectory() + name), "new " + name.toLatin1());
    for (const QString& name : Updates::templateNames())
        EXPECT_EQ(readLocal(templatesDirectory() + name), QByteArray("old template"));
    // The help stamp is stored as installed, while the declined templates keep their earlier
    // stamp.
    EXPECT_EQ(config().helpVersion, QStringLiteral("Jun 03 10:00"));
    EXPECT_EQ(config().templatesVersion, QStringLiteral("Nov 22 22:15"));
    // The help window is closed before its files are replaced.
    EXPECT_TRUE(window.calls.contains(QStringLiteral("close help")));
    EXPECT_EQ(ui.statuses.last(), QStringLiteral("Update complete."));
}

TEST_F(Updating, TemplatesAcceptedReplaceThreeAndFetchAMissingGallery)
{
    offer("WEB TEMPLATES Jun 04 11:00\r\n");
    for (const QString& name : Updates::templateNames())
        kit.putFile(kUpdates + name, "new template");
    for (const QString& name : Updates::templateNames())
        writeLocal(templatesDirectory() + name, "old template");
    // The help table is there: its files are not asked for.
    writeLocal(helpDirectory() + QStringLiteral("ZAFHelp.DB"), "help");
    ui.answers = {Answer::Yes};
    updates.Check_4_updates();
    const QStringList names = Updates::templateNames();
    // Only the first three template names are replaced; the fourth, present locally, keeps its old
    // content.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(readLocal(templatesDirectory() + names[i]), QByteArray("new template")) << names[i].toStdString();
    EXPECT_EQ(readLocal(templatesDirectory() + names[3]), QByteArray("old template"));
    EXPECT_EQ(config().templatesVersion, QStringLiteral("Jun 04 11:00"));
    // The help table exists, so its files are neither asked for nor touched.
    EXPECT_EQ(readLocal(helpDirectory() + QStringLiteral("ZAFHelp.DB")), QByteArray("help"));
}

TEST_F(Updating, AListThatCannotBeFetchedLeavesTheEarlierCopyToBeRead)
{
    // With the list gone from the server the fetch fails, and the copy written below is read
    // instead.
    QFile::remove(kit.localPath(kUpdates + QStringLiteral("upgrade.txt")));
    QDir().mkpath(updateDirectory());
    writeLocal(updateDirectory() + QStringLiteral("upgrade.txt"), "ZAF.EXE May 19 12:00\r\n");
    updates.Check_4_updates();
    EXPECT_TRUE(updates.lastCheck().programIsLatest);
}

TEST_F(Updating, TheCheckWaitsWhileTheConfigurationShows)
{
    offer("ZAF.EXE May 19 12:00\r\n");
    window.mustWait = true;
    updates.armCheck();
    // The first tick, while the window must wait, keeps timer4 running and starts no check; the
    // second runs the check and stops the timer.
    updates.Timer4Timer();
    EXPECT_TRUE(updates.timer4().isActive());
    EXPECT_FALSE(ui.statuses.contains(QStringLiteral("Checking for upgrade")));
    window.mustWait = false;
    updates.Timer4Timer();
    EXPECT_FALSE(updates.timer4().isActive());
    EXPECT_TRUE(ui.statuses.contains(QStringLiteral("You have the latest version.")));
}

struct UpgradeCase {
    const char* what;
    bool signUpdater;
    bool signProgram;
    bool foreignKey;   ///< signed, but not by the key built into the program
    bool tamper;       ///< the program changed on the server after it was signed
    bool starts;
};

// Runs the upgrade test once for each UpgradeCase below.
class Upgrading : public Updating, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(Upgrading, OnlyAnUpgradeSignedByThePublisherIsStarted)
{
    const UpgradeCase& c = GetParam();
    // The secret development key; a foreign case swaps in a fresh secret half that no trusted
    // public key matches.
    QByteArray key = developmentKey();
    // The swap below keeps the same size, so only the key differs between cases.
    ASSERT_EQ(key.size(), signature::SecretKeyBytes);
    if (c.foreignKey) {
        QByteArray otherPublic;
        ASSERT_TRUE(signature::makeKeyPair(otherPublic, key));
    }
    offer("ZAF.EXE Jun 02 09:30\r\nUPGRADE.EXE Jun 01 08:00\r\n");
    // The updater is a small shell script, so the started case has something it can run.
    offerProgramFile(QStringLiteral("upgrade.exe"), "#!/bin/sh\nexit 0\n", c.signUpdater ? key : QByteArray());
    offerProgramFile(QStringLiteral("zaf.exe"), "new program", c.signProgram ? key : QByteArray());
    // Replaces the program on the server after signing, so its signature no longer matches its
    // bytes.
    if (c.tamper)
        kit.putFile(kUpdates + QStringLiteral("zaf.exe"), "new program with something added");

    updates.Check_4_updates();
    ASSERT_TRUE(updates.timer5().isActive());
    // Timer5Timer takes these answers in order.
    ui.answers = {Answer::Yes, Answer::No};
    updates.Timer5Timer();

    EXPECT_FALSE(updates.timer5().isActive());
    const QString updater = updateDirectory() + QStringLiteral("upgrade.exe");
    if (c.starts) {
        EXPECT_TRUE(ui.messages.isEmpty());
        EXPECT_EQ(window.started, updater);
        EXPECT_EQ(window.startedIn, programDirectory());
        EXPECT_TRUE(window.calls.endsWith(QStringLiteral("end")));
        EXPECT_TRUE(window.calls.contains(QStringLiteral("prepare to close")));
        // The downloaded updater is made executable before it is started.
        EXPECT_TRUE(QFileInfo(updater).isExecutable());
    } else {
        EXPECT_TRUE(window.started.isEmpty());
        EXPECT_FALSE(window.calls.contains(QStringLiteral("prepare to close")));
        EXPECT_FALSE(window.calls.contains(QStringLiteral("end")));
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_TRUE(ui.messages.first().contains(QStringLiteral("signature")));
        // What failed the check is gone, so nothing unverified is left to run.
        EXPECT_FALSE(QFile::exists(updater));
    }
}

INSTANTIATE_TEST_SUITE_P(Signatures, Upgrading,
                         ::testing::Values(UpgradeCase{"signed", true, true, false, false, true},
                                           UpgradeCase{"unsigned", false, false, false, false, false},
                                           UpgradeCase{"updater unsigned", false, true, false, false, false},
                                           UpgradeCase{"program unsigned", true, false, false, false, false},
                                           UpgradeCase{"another key", true, true, true, false, false},
                                           UpgradeCase{"changed after signing", true, true, false, true, false}),
                         [](const ::testing::TestParamInfo<UpgradeCase>& param) {
                             // Spaces become underscores because test parameter names may hold
                             // only letters, digits and underscores.
                             QString name = QString::fromLatin1(param.param.what);
                             name.replace(QLatin1Char(' '), QLatin1Char('_'));
                             return name.toStdString();
                         });

TEST_F(Updating, ABuildThatNamesNoKeyFetchesAndStartsNoUpgrade)
{
#ifdef ZAF_TEST_BUILT_WITH_UPDATE_KEY
    GTEST_SKIP() << "built with a key of its own (ZAF_UPDATE_PUBLIC_KEY)";
#endif
    // Signed with the development key, whose secret half anybody can read: a build that was
    // not told to trust a key must not take it.
    offer("ZAF.EXE Jun 02 09:30\r\nUPGRADE.EXE Jun 01 08:00\r\n");
    offerProgramFile(QStringLiteral("upgrade.exe"), "#!/bin/sh\nexit 0\n", developmentKey());
    offerProgramFile(QStringLiteral("zaf.exe"), "new program", developmentKey());
    // Built without setting trustedKey, unlike updates in SetUp.
    Updates asBuilt{session, window};

    asBuilt.CheckforUpdates1Click();
    EXPECT_FALSE(asBuilt.timer5().isActive());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages.first().contains(QStringLiteral("cannot be verified")));
    // Its timer firing anyway changes nothing: no question, no file, nothing started.
    asBuilt.Timer5Timer();
    EXPECT_TRUE(ui.questions.isEmpty());
    EXPECT_FALSE(QFile::exists(updateDirectory() + QStringLiteral("upgrade.exe")));
    EXPECT_FALSE(QFile::exists(updateDirectory() + QStringLiteral("zaf.exe")));
    EXPECT_TRUE(window.started.isEmpty());
    EXPECT_FALSE(window.calls.contains(QStringLiteral("end")));
}

TEST_F(Updating, AnUpgradeDeclinedFetchesNothing)
{
    offer("ZAF.EXE Jun 02 09:30\r\n");
    updates.Check_4_updates();
    // Cancel at the first question: nothing is downloaded and nothing starts.
    ui.answers = {Answer::Cancel};
    updates.Timer5Timer();
    EXPECT_FALSE(QFile::exists(updateDirectory() + QStringLiteral("zaf.exe")));
    EXPECT_TRUE(window.started.isEmpty());
}

TEST_F(Updating, AnUpgradeTheServerDoesNotHaveIsReported)
{
    offer("ZAF.EXE Jun 02 09:30\r\n");
    updates.Check_4_updates();
    // The list was already read, so stopping the kit here makes only the download fail.
    kit.stop();
    ui.answers = {Answer::Yes, Answer::Yes};
    updates.Timer5Timer();
    // Both answers Yes: a backup runs, the failed download gives one message, and nothing is
    // started.
    EXPECT_TRUE(window.calls.contains(QStringLiteral("backup")));
    EXPECT_TRUE(window.started.isEmpty());
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("Error downloading upgrade.  Please try again.")});
}

} // namespace
