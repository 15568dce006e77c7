// Re-creating the current record of each table after the engine reported a damaged memo.
#include "backup_fixture.h"

#include "core/program_dir.h"
#include "store/record_repair.h"

#include <QDir>
#include <QFileInfo>

namespace zaf::test {
namespace {

class RecordRepairTest : public BackupFixture {
protected:
    /// Every field of the current record but the stamps the rules renew on any change.
    static QVariantList kept(store::Table& table)
    {
        QVariantList values;
        for (int i = 0; i < table.fieldCount(); ++i) {
            const QString& name = table.field(i).name();
            if (name != QLatin1String("LastModified") && name != QLatin1String("CopyOnServer"))
                values.append(table.field(i).value());
        }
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
    const QVariantList dive = kept(data.DiveLog_Table);
    const QVariantList picture = kept(data.Pictures_Table);

    store::repairRecords(data);

    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(storedDives(), (QList<int>{7, 8}));
    ASSERT_TRUE(data.DiveLog_Table.locate({QStringLiteral("DiveNumber")}, {7}));
    EXPECT_EQ(kept(data.DiveLog_Table), dive);
    data.Pictures_Table.first();
    EXPECT_EQ(kept(data.Pictures_Table), picture);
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
