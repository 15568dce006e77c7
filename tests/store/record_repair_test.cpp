// Re-creating the current record of each table after the engine reported a damaged memo.
#include "backup_fixture.h"

#include "core/program_dir.h"
#include "store/upkeep/record_repair.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

namespace zaf::test {
namespace {

class RecordRepairTest : public BackupFixture {
protected:
    /// The fields of the current record that hold a value, but the stamps the rules renew
    /// on any change. (Empty fields the rules may fill with their defaults.)
    static QMap<QString, QVariant> kept(store::Table& table)
    {
        QMap<QString, QVariant> values;
        for (int i = 0; i < table.fieldCount(); ++i) {
            const store::Field& f = table.field(i);
            if (!f.isNull() && f.name() != QLatin1String("LastModified") && f.name() != QLatin1String("CopyOnServer"))
                values.insert(f.name(), f.value());
        }
        return values;
    }
    /// The values of `before` as the current record holds them now.
    static QMap<QString, QVariant> now(store::Table& table, const QMap<QString, QVariant>& before)
    {
        QMap<QString, QVariant> values;
        for (auto it = before.begin(); it != before.end(); ++it)
            values.insert(it.key(), table.field(it.key()).value());
        return values;
    }

    void addPicture(const QString& fileName)
    {
        store::Table raw(QStringLiteral("raw"));
        store::openSecondCursor(raw, data.Pictures_Table);
        raw.append();
        raw[fld::FileName].setAsString(fileName);
        raw[fld::OwnerName].setAsString(QStringLiteral("Jo"));
        raw[fld::OwnerEmail].setAsString(QStringLiteral("jo@example.org"));
        raw[fld::Title].setAsString(QStringLiteral("Turtle"));
        raw[fld::Description].setAsString(QStringLiteral("A long memo"));
        raw.post();
        data.Pictures_Table.refresh();
    }
};

TEST_F(RecordRepairTest, CurrentRecordsComeBackWithTheirValues)
{
    addDive(7);
    addDive(8);
    {
        store::Table raw(QStringLiteral("raw"));
        store::openSecondCursor(raw, data.DiveLog_Table);
        ASSERT_TRUE(raw.findKey({QStringLiteral("Jo"), 7}));
        raw.edit();
        raw[fld::Comments].setAsString(QStringLiteral("Manta at the cleaning station"));
        raw[fld::Location].setAsString(QStringLiteral("Bay"));
        raw[fld::MaximumDepth].setAsFloat(23.5);
        raw.post();
    }
    QDir().mkpath(picturesDirectory() + QStringLiteral("Jo"));
    const QString pictureFile = picturesDirectory() + QStringLiteral("Jo/1.jpg");
    QFile(pictureFile).open(QIODevice::WriteOnly);
    addPicture(QStringLiteral("Jo\\1.jpg"));

    data.DiveLog_Table.first();
    data.Pictures_Table.first();
    const QMap<QString, QVariant> dive = kept(data.DiveLog_Table);
    const QMap<QString, QVariant> picture = kept(data.Pictures_Table);
    ASSERT_TRUE(dive.contains(QStringLiteral("Comments")));

    store::repairRecords(data);

    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(storedDives(), (QList<int>{7, 8}));
    ASSERT_TRUE(data.DiveLog_Table.locate({QStringLiteral("DiveNumber")}, {7}));
    EXPECT_EQ(now(data.DiveLog_Table, dive), dive);
    data.Pictures_Table.first();
    EXPECT_EQ(now(data.Pictures_Table, picture), picture);
    EXPECT_EQ(data.Pictures_Table.recordCount(), 1);
    // Re-creating the picture's record is no reason to remove its picture.
    EXPECT_TRUE(QFileInfo::exists(pictureFile));
    EXPECT_EQ(data.Pictures_Table.indexName(), QStringLiteral("Title_Index"));
    EXPECT_FALSE(ui.busy);
}

// When the record cannot be stored again (nobody is logged in, so the new record is refused)
// the deletion is taken back and the diver is told to restart.
TEST_F(RecordRepairTest, RecordThatCannotBeStoredAgainIsKept)
{
    addDive(7);
    data.DiveLog_Table.first();
    config().userName.clear();
    store::repairCurrentRecord(data, data.DiveLog_Table);
    EXPECT_EQ(ui.messages,
              QStringList{QStringLiteral("Your DiveLog Record Jo dive #7 has a problem.  Please exit ZAF and restart "
                                         "it.  If the problem persists please contact ZAF Support.")});
    EXPECT_EQ(storedDives(), QList<int>{7});
}

TEST_F(RecordRepairTest, EmptyTablesAreLeftAlone)
{
    store::repairRecords(data);
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_TRUE(data.DiveLog_Table.isEmpty());
}

} // namespace
} // namespace zaf::test
