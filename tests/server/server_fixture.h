/*
 * Provides the gtest fixtures for the sharing tests: StoreTest builds a fresh local store in a
 * temporary home with a logged-in diver and a scripted Ui, and KitTest adds a connection to the
 * running server kit, a fake file server rooted in the temporary home, and the sessions a
 * synchronization needs. KitTest::SetUp empties the kit's tables before the store is made, so each
 * test starts with no server rows. Tests add records with addRecord, run synchronize, and inspect
 * the outcome through serverRows, serverCount and unsent. The account check context reads the
 * typed password through a lambda, so changing typed mid-test changes what the next check sees.
 */
#pragma once

#include "qstring_printer.h"

#include "core/config_record.h"
#include "server/ftp_session.h"
#include "server/record_sender.h"
#include "server/server_account.h"
#include "server/server_session.h"
#include "server/sql_connection.h"
#include "store/rules/data_form.h"
#include "support/fake_ftp_client.h"
#include "support/fake_view_state.h"
#include "support/test_kit.h"
#include "support/process_state.h"
#include "support/scripted_ui.h"

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace zaf::test {

/// A fresh store in a temporary home with "Jo" logged in and his diver record, and a
/// scripted Ui.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a valid temporary home nothing below can run.
        ASSERT_TRUE(state.isValid());
        config().userName = QStringLiteral("Jo");
        config().userEmail = QStringLiteral("jo@example.org");
        // The configuration is set before DataCreate and the diver record, since addRecord stamps
        // owner fields from it.
        config().pictureQuality = 40;
        data.DataCreate();
        addRecord(data.Divers_Table, {{"DiverName", "Jo"}, {"Email", "jo@example.org"}});
        // Nothing but what a test adds goes to the server.
        markAllSent(data.MenuItems_Table);
    }

    // Appends, fills owner fields that are still null, then sets the given fields and posts; a
    // given field overrides an owner value. Each value is set as a string, so tests write booleans
    // as "True" or "False".
    static void addRecord(store::Table& table, const QList<QPair<QString, QString>>& fields)
    {
        table.append();
        ASSERT_TRUE(table.isEditing()) << "the new record was refused";
        // Some tables stamp their owner only while their page shows; these are Jo's records.
        for (const char* owner : {"OwnerName", "OwnerEmail"}) {
            store::Field* f = table.findField(QLatin1String(owner));
            if (f && f->isNull())
                f->setAsString(owner[5] == 'N' ? config().userName : config().userEmail);
        }
        for (const auto& [name, value] : fields)
            table.field(name).setAsString(value);
        table.post();
    }
    static void markAllSent(store::Table& table)
    {
        // Sets the mark on each record in turn and leaves the cursor at the end of the table.
        for (table.first(); !table.eof(); table.next()) {
            table.edit();
            table.field(QStringLiteral("CopyOnServer")).setAsBoolean(true);
            table.post();
        }
    }
    /// The local records of a table whose CopyOnServer is not true.
    static int unsent(store::Table& table)
    {
        int n = 0;
        for (table.first(); !table.eof(); table.next())
            n += table.field(QStringLiteral("CopyOnServer")).asString() != QLatin1String("True");
        return n;
    }

    ProcessState state;
    ScriptedUi ui;
    FakeViewState view;
    store::TData_Form data;
};

/// The store above, a file server in a local directory, and a session with the kit's
/// database whose tables start empty.
class KitTest : public StoreTest {
protected:
    void SetUp() override
    {
        const std::optional<server::ServerSettings> kit = TestKit::settings();
        // Without a kit the test fails when the kit is required and is skipped otherwise.
        if (!kit) {
            if (TestKit::required())
                FAIL() << "ZAF_TEST_KIT_DIR names no running sharing server kit";
            GTEST_SKIP() << "no sharing server kit: set ZAF_TEST_KIT_DIR to a kit started with "
                            "tools/server_kit/start.sh (its tables are emptied), or run scripts/test.sh";
        }
        settings = *kit;
        raw = server::makeMariaDbConnection();
        ASSERT_TRUE(raw->connect(settings)) << raw->errorText().toStdString();
        // Twelve tables are emptied; any failing DELETE ends SetUp.
        for (const char* table : {"Divers", "DiveLog", "DiveSite", "DiveResources", "Travel", "Equipment",
                                  "DiveComputer", "Pictures", "MenuItems", "MessageBoard", "Registration", "Feedback"})
            ASSERT_TRUE(raw->query(QStringLiteral("DELETE FROM ") + QLatin1String(table)));
        StoreTest::SetUp();
        // The fake server's home directory is created before anything is uploaded below it.
        ASSERT_TRUE(QDir().mkpath(ftp->local(QStringLiteral("/home/zaf"))));
        ftpSession.setSettings(settings);
        // Each account check builds a fresh context, so it sees the fixture's current values.
        ftpSession.accountCheck = [this] {
            server::AccountCheckContext c = accountContext();
            return server::passServerPasswordTest(c);
        };
        // The session gets its own connection, separate from raw, which the tests use to read
        // back.
        session = std::make_unique<server::ServerSession>(server::makeMariaDbConnection(), settings);
    }

    /// The rows of a SELECT as the server gives them back.
    QVector<QStringList> serverRows(const QString& sql)
    {
        QVector<QStringList> rows;
        if (!raw->query(sql)) {
            ADD_FAILURE() << raw->errorText().toStdString();
            return rows;
        }
        if (auto result = raw->storeResult())
            while (auto row = result->fetchRow())
                rows << *row;
        return rows;
    }
    int serverCount(const QString& table)
    {
        const QVector<QStringList> rows = serverRows(QStringLiteral("SELECT COUNT(*) FROM ") + table);
        // -1 when the query fails or gives no row, so a failure never passes for an empty table.
        return rows.isEmpty() ? -1 : rows[0][0].toInt();
    }
    server::AccountCheckContext accountContext()
    {
        // typed is read at call time, the file server test goes through ftpSession, and the menus
        // toggle is recorded in menusEnabled.
        return {*session, data, account, [this] { return typed; }, [this] { return ftpSession.testConnection(); },
                [this](bool on) { menusEnabled = on; }, QStringLiteral("support@example.org")};
    }

    /// Runs a quick synchronization with this fixture's parts.
    server::SyncOutcome synchronize(Progress* progress = nullptr)
    {
        return synchronizeWith(ftpSession, progress);
    }
    /// The same with another file area session.
    server::SyncOutcome synchronizeWith(server::FtpSession& files, Progress* progress = nullptr)
    {
        server::AccountCheckContext acc = accountContext();
        // The context joins the database session, the store, the account check and the given file
        // session.
        server::SyncContext c{*session, data, acc, files};
        c.progress = progress;
        return server::Update_Server_Records(c);
    }

    server::ServerSettings settings;
    std::unique_ptr<server::SqlConnection> raw;
    std::unique_ptr<server::ServerSession> session;
    // ftp is created before ftpSession, which takes ownership of it; the raw pointer stays for
    // tests to inspect the fake and is valid as long as ftpSession lives. state comes from the
    // base, so its home path is usable here.
    FakeFtpClient* ftp = new FakeFtpClient(state.home.path() + QStringLiteral("/ftproot"));
    server::FtpSession ftpSession{std::unique_ptr<server::FtpClient>(ftp)};
    server::ServerAccount account;
    // The password the account check reads until a test changes it.
    QString typed = QStringLiteral("reef42");
    bool menusEnabled = false;
};

} // namespace zaf::test
