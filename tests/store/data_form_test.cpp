/*
 * Tests TData_Form on the temporary home kept by ProcessState. DataCreate makes the data and
 * pictures directories, creates or opens the ten table files and opens the tables on them.
 * Commit_Changes posts pending edits and keeps each table's position and filter. Closing the
 * connection closes every table. Several tests build one form, let it go and build another to see
 * what the next start finds, with ScriptedUi answering and recording each question.
 */
#include "core/app_state.h"
#include "core/config_record.h"
#include "core/program_dir.h"
#include "core/trace.h"
#include "store/rules/data_form.h"
#include "store/engine/sqlite_file.h"
#include "store/engine/table_file.h"
#include "store/engine/table_rescue.h"
#include "support/process_state.h"
#include "support/scripted_ui.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zaf::test {
namespace {

using store::TData_Form;

// The table files every start must leave under data, each found as name plus .DB by
// tableFileExists.
const QStringList kTenTables = {
    QStringLiteral("MenuItems"), QStringLiteral("Pictures"),     QStringLiteral("Divers"),
    QStringLiteral("DiveLog"),   QStringLiteral("DiveSite"),     QStringLiteral("DiveResources"),
    QStringLiteral("Travel"),    QStringLiteral("Equipment"),    QStringLiteral("DiveComputer"),
    QStringLiteral("MessageBoard")};

class DataFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests stop here if the temporary home could not be made.
        ASSERT_TRUE(state.isValid());
        // The dive log refuses new entries while nobody is logged in. The dives these tests
        // add belong to other divers, so the rules add no companion records of their own.
        config().userName = QStringLiteral("Ann");
        config().userEmail = QStringLiteral("ann@example.org");
    }
    bool tableFileExists(const QString& name) const
    {
        return QFileInfo::exists(home.path() + QStringLiteral("/data/") + name + QStringLiteral(".DB"));
    }

    void addDive(TData_Form& data, const QString& diver, int number, const QString& owner)
    {
        store::Table& log = data.DiveLog_Table;
        log.append();
        log[fld::DiverName].setAsString(diver);
        log[fld::DiveNumber].setAsInteger(number);
        log[fld::OwnerName].setAsString(owner);
        log[fld::OwnerEmail].setAsString(owner + QStringLiteral("@example.org"));
        log.post();
    }

    ProcessState state;
    // home refers into state, which works only because state is declared, and so constructed,
    // first.
    QTemporaryDir& home = state.home;
    ScriptedUi ui;
};

TEST_F(DataFormTest, FirstStartCreatesDirectoriesAndTenEmptyTables)
{
    // A program directory open to all, as an earlier version left it.
    QFile::setPermissions(home.path(), QFile::permissions(home.path()) | QFile::ReadOther | QFile::ExeOther);
    TData_Form data;
    data.DataCreate();
    EXPECT_TRUE(QFileInfo(home.path() + QStringLiteral("/data")).isDir());
    // The diver's log and the files beside it are for the diver's own account alone.
    constexpr QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                          QFile::WriteOther | QFile::ExeOther;
    for (const QString& dir : {home.path(), home.path() + QStringLiteral("/data")})
        EXPECT_FALSE(QFile::permissions(dir) & others) << dir.toStdString();
    EXPECT_TRUE(QFileInfo(home.path() + QStringLiteral("/pictures")).isDir());
    for (const QString& name : kTenTables) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(tableFileExists(name));
    }
    // The dive and diver tables must open with no records on a first start.
    for (store::Table* table : {&data.DiveLog_Table, &data.OthersLog_Table, &data.divers_log_table, &data.Divers_Table}) {
        EXPECT_TRUE(table->isOpen());
        EXPECT_EQ(table->recordCount(), 0);
    }
    // Without debug mode no trace table file is made, and no question is asked.
    EXPECT_FALSE(tableFileExists(QStringLiteral("ZAF_Debug")));
    EXPECT_TRUE(ui.questions.isEmpty());
    EXPECT_EQ(data.DiveComputer_Table.indexName(), QStringLiteral("DateTime_Index"));
}

TEST_F(DataFormTest, TraceTableExistsOnlyInDebugMode)
{
    // Debug mode must be on before DataCreate for the trace table to be created.
    appState().debugMode = true;
    {
        TData_Form data;
        data.DataCreate();
        ASSERT_TRUE(tableFileExists(QStringLiteral("ZAF_Debug")));
        // Opening the dive log already traced its scroll rule.
        const int before = data.ZAF_Debug_Table.recordCount();
        write_debug_message(QStringLiteral("TMain.FormClose"), QStringLiteral("enter"));
        // Over-long text is cut: 60 characters of procedure are stored as 50, and 150 of message
        // as 100.
        data.write_debug_message(QString(60, QLatin1Char('p')), QString(150, QLatin1Char('m')));
        store::Table& trace = data.ZAF_Debug_Table;
        // The record at before + 1 is the first of the two just written; its Count equals its
        // position.
        trace.setRecNo(before + 1);
        EXPECT_EQ(trace[fld::Procedure].asString(), QStringLiteral("TMain.FormClose"));
        EXPECT_EQ(trace[fld::Count].asInteger(), before + 1);
        trace.next();
        EXPECT_EQ(trace[fld::Procedure].asString().size(), 50);
        EXPECT_EQ(trace[fld::Message].asString().size(), 100);
        EXPECT_EQ(trace[fld::Count].asInteger(), before + 2);
    }
    // The next start without debug mode removes it; trace writes then do nothing.
    appState().debugMode = false;
    TData_Form data;
    data.DataCreate();
    EXPECT_FALSE(tableFileExists(QStringLiteral("ZAF_Debug")));
    // A trace write with no trace table neither fails nor creates the file.
    data.write_debug_message(QStringLiteral("x"), QStringLiteral("y"));
    EXPECT_FALSE(tableFileExists(QStringLiteral("ZAF_Debug")));
}

TEST_F(DataFormTest, CorruptTableQuestion)
{
    {
        // The form is built and destroyed inside the block, so Pictures.DB exists and is closed
        // before it is overwritten.
        TData_Form data;
        data.DataCreate();
    }
    const QString pictures = home.path() + QStringLiteral("/data/Pictures.DB");
    auto corrupt = [&] {
        QFile f(pictures);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The file is replaced by one page of filler bytes, which the opening must report as
        // corrupt.
        f.write(QByteArray(4096, '\x13'));
    };
    const QString question = QStringLiteral("Your Picture Database has become corrupt.  Delete all data and continue?");

    // No: the program runs with Pictures closed, and asks again at the next opening.
    corrupt();
    // Two No answers: one for DataCreate, and one for the Commit_Changes that asks again.
    ui.answers = {Answer::No, Answer::No};
    TData_Form data;
    int restarts = 0;
    data.restartHook = [&] { ++restarts; };
    data.DataCreate();
    EXPECT_EQ(ui.questions, QStringList{question});
    EXPECT_FALSE(data.Pictures_Table.isOpen());
    EXPECT_TRUE(data.DiveLog_Table.isOpen());
    // Commit_Changes tries the closed table again, which asks the same question.
    data.Commit_Changes();
    EXPECT_EQ(ui.questions, (QStringList{question, question}));
    EXPECT_EQ(restarts, 0);
    EXPECT_TRUE(QFileInfo::exists(pictures));

    EXPECT_EQ(ui.questionsDefaultNo, ui.questions) << "No is the default";

    // Yes: the file is kept aside (nothing of it can be read here, so the table starts
    // empty), a new copy starts, and this one is marked to end without saving.
    ui.answers = {Answer::Yes, Answer::Yes};
    // Both Yes answers are needed: one deletes and restarts, the other handles the keep question
    // that follows.
    data.Commit_Changes();
    EXPECT_TRUE(store::table_rescue::integrityProblem(pictures).isEmpty()) << "a sound, empty table";
    EXPECT_TRUE(QFileInfo::exists(home.path() + QStringLiteral("/data/damaged/Pictures-2024-03-14-103000.DB")));
    // restartHook runs once, and both exit flags are set on this form's process state.
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(appState().exitRequested);
    EXPECT_TRUE(appState().otherInstance);
}

TEST_F(DataFormTest, CommitChangesPostsAndKeepsThePositions)
{
    // New diver records need a logged-in diver.
    config().userName = QStringLiteral("Jo");
    config().userEmail = QStringLiteral("jo@example.org");
    TData_Form data;
    data.DataCreate();
    // The filters leave the dive log with Jo's five dives and the others' log with Kim's three.
    data.DiveLog_Table.setFilter(QStringLiteral("OwnerName='Jo'"));
    data.OthersLog_Table.setFilter(QStringLiteral("OwnerName<>'Jo'"));
    for (int n = 1; n <= 5; ++n)
        addDive(data, QStringLiteral("Jo"), n, QStringLiteral("Jo"));
    for (int n = 1; n <= 3; ++n)
        addDive(data, QStringLiteral("Kim"), n, QStringLiteral("Kim"));
    // Three Divers records, all owned by Jo, so record 3 is Lee.
    for (const char* name : {"Jo", "Kim", "Lee"}) {
        store::Table& divers = data.Divers_Table;
        divers.append();
        divers[fld::DiverName].setAsString(QString::fromLatin1(name));
        divers[fld::OwnerName].setAsString(QStringLiteral("Jo"));
        divers[fld::OwnerEmail].setAsString(QStringLiteral("jo@example.org"));
        divers.post();
    }

    // Positions are set on each table so that Commit_Changes can be shown to return to them.
    data.DiveLog_Table.setRecNo(4);
    data.OthersLog_Table.setRecNo(2);
    data.Divers_Table.setRecNo(3);
    // An unposted edit is made durable.
    data.DiveLog_Table.edit();
    data.DiveLog_Table[fld::DiveSite].setAsString(QStringLiteral("Blue Hole"));

    // The pending edit must be posted and each table left at the same record number under its
    // filter.
    data.Commit_Changes();
    EXPECT_EQ(data.DiveLog_Table.recNo(), 4);
    EXPECT_EQ(data.DiveLog_Table[fld::DiveSite].asString(), QStringLiteral("Blue Hole"));
    EXPECT_EQ(data.DiveLog_Table.recordCount(), 5) << "the filter stays in force";
    EXPECT_EQ(data.OthersLog_Table.recNo(), 2);
    EXPECT_EQ(data.OthersLog_Table[fld::DiverName].asString(), QStringLiteral("Kim"));
    EXPECT_EQ(data.Divers_Table.recNo(), 3);
    EXPECT_EQ(data.Divers_Table[fld::DiverName].asString(), QStringLiteral("Lee"));
}

TEST_F(DataFormTest, ClosingTheConnectionClosesEveryTable)
{
    TData_Form data;
    data.DataCreate();
    // Closing the connection alone must close every table and release the file handle.
    data.ZAF_Database.close();
    for (store::Table* table : data.ZAF_Database.tables())
        EXPECT_FALSE(table->isOpen()) << table->objectName().toStdString();
    EXPECT_FALSE(store::SqliteFile::isOpen(home.path() + QStringLiteral("/data/DiveLog.DB")));
}

} // namespace
} // namespace zaf::test
