// The store on a disk with no room left, or one mounted read-only: a file that cannot be
// opened or written is not a damaged one, so nothing is offered for deletion, the tables stay
// open for reading, and the diver is told what is wrong in words that fit.
#include "core/config_record.h"
#include "core/program_dir.h"
#include "store/engine/errors.h"
#include "store/rules/data_form.h"
#include "support/process_state.h"
#include "support/scripted_ui.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/mount.h>

namespace zaf::test {
namespace {

/// A home on a small file system of its own, mounted for the test.
class SmallHomeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(state.isValid());
        mountPoint = state.settings.path() + QStringLiteral("/small");
        QDir().mkpath(mountPoint);
        if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=2m") != 0)
            GTEST_SKIP() << "no small file system can be mounted here (needs root)";
        mounted = true;
        setProgramDirectory(mountPoint + QLatin1Char('/'));
        config().userName = QStringLiteral("Jo");
        config().userEmail = QStringLiteral("jo@example.org");
        data.DataCreate();
        for (int n = 1; n <= 5; ++n)
            addDive(n);
    }
    void TearDown() override
    {
        data.ZAF_Database.close();
        if (mounted)
            ::umount2(QFile::encodeName(mountPoint).constData(), MNT_DETACH);
    }

    void addDive(int number)
    {
        store::Table& log = data.DiveLog_Table;
        log.append();
        log[fld::DiverName].setAsString(QStringLiteral("Kim"));
        log[fld::DiveNumber].setAsInteger(number);
        log[fld::OwnerName].setAsString(QStringLiteral("Kim"));
        log[fld::OwnerEmail].setAsString(QStringLiteral("kim@example.org"));
        log[fld::Comments].setAsString(QString(2000, QLatin1Char('c')));
        log.post();
    }
    /// Takes every byte the file system has left.
    void fillTheDisk() const
    {
        QFile filler(mountPoint + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) > 0) {
        }
    }
    void makeRoom() const { QFile::remove(mountPoint + QStringLiteral("/filler")); }
    void remount(const char* options) const
    {
        ASSERT_EQ(::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", MS_REMOUNT, options), 0);
    }

    std::vector<store::Table*> tenTables()
    {
        return {&data.MenuItems_Table, &data.Pictures_Table, &data.Divers_Table, &data.DiveLog_Table,
                &data.DiveSite_Table, &data.DiveResources_Table, &data.Travel_Table, &data.Equipment_Table,
                &data.DiveComputer_Table, &data.MessageBoard_Table};
    }

    ProcessState state;
    ScriptedUi ui;
    store::TData_Form data;
    QString mountPoint;
    bool mounted = false;
};

TEST_F(SmallHomeTest, AFullDiskIsNoDamageAndTheTablesStayOpenUntilThereIsRoom)
{
    // Filled while the store is closed: closing gives back the room its logs took.
    store::closedWhile(data, [this] { fillTheDisk(); });
    EXPECT_TRUE(ui.questions.isEmpty()) << ui.questions.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ui.messages, QStringList{store::fullDiskMessage()});
    for (store::Table* table : tenTables())
        EXPECT_TRUE(table->isOpen()) << table->objectName().toStdString();
    EXPECT_EQ(data.DiveLog_Table.recordCount(), 5);
    EXPECT_EQ(data.OthersLog_Table.recordCount(), 5) << "the dive log's views open with it";

    // A new dive is refused as a full disk, in words without any statement in them.
    try {
        addDive(6);
        ADD_FAILURE() << "the post went through on a full disk";
    } catch (const store::DatabaseError& e) {
        EXPECT_EQ(e.cause(), store::DatabaseError::Cause::DiskFull) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QLatin1String("INSERT"))) << e.message().toStdString();
    }
    data.DiveLog_Table.cancel();

    // With room again the same open tables take the dive, and the next opening is plain.
    makeRoom();
    addDive(6);
    data.Commit_Changes();
    EXPECT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(data.DiveLog_Table.recordCount(), 6);
    EXPECT_FALSE(data.DiveLog_Table.openedOnFullDisk());
}

TEST_F(SmallHomeTest, AnEditRefusedForAFullDiskIsNotDroppedWithoutAWord)
{
    store::closedWhile(data, [this] { fillTheDisk(); });
    ui.messages.clear();
    store::Table& log = data.DiveLog_Table;
    log.first();
    log.edit();
    log[fld::Comments].setAsString(QString(20000, QLatin1Char('d')));
    EXPECT_THROW(log.post(), store::DatabaseError);
    ASSERT_TRUE(log.isEditing());
    data.Commit_Changes();
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages[0], QStringLiteral("The disk holding your log is full, so your unsaved changes to the "
                                             "DiveLog record could not be saved and were given up.  Free some "
                                             "space on that disk, then enter them again."));
    EXPECT_EQ(ui.messages[1], store::fullDiskMessage());
}

TEST_F(SmallHomeTest, AReadOnlyDiskIsNoDamageEither)
{
    data.ZAF_Database.close();
    remount("ro");
    data.DataCreate();
    remount("rw");
    EXPECT_TRUE(ui.questions.isEmpty()) << ui.questions.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].startsWith(QStringLiteral("ZAF could not open your Menu Item, Picture, Divers, DiveLog")))
        << ui.messages[0].toStdString();
    EXPECT_TRUE(QFileInfo::exists(dataDirectory() + QStringLiteral("DiveLog.DB")));
    // Once the disk can be written again, the next opening finds every dive.
    data.Commit_Changes();
    EXPECT_EQ(data.DiveLog_Table.recordCount(), 5);
}

} // namespace
} // namespace zaf::test
