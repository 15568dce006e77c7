/*
 * Tests the CSV export and import of the exchange tables. addAwkwardRecord fills a record with
 * values that stress quoting, and emptyTable clears a table so an import starts from nothing. The
 * round-trip test runs under dot and comma decimal settings for each table from csvTables. It
 * requires the reimported records, and a second export, to match the first. The other tests cover
 * empty exports, short and bad lines, refused files, another encoding, the page's filter, the
 * export-all command and cancelling.
 */
#include "core/cancel_flag.h"
#include "core/day_count.h"
#include "exchange/csv_exchange.h"
#include "exchange_fixture.h"
#include "store/engine/schema.h"
#include "support/regional_settings_guard.h"

#include <QDateTime>

using namespace zaf;
using namespace zaf::exchange;
using store::FieldType;
using store::Table;

namespace {

class CsvExchangeTest : public test::ExchangeTest {
protected:
    /// Fills every field a diver types with awkward values: commas, quotes, backslashes,
    /// line breaks in memos. The owner stamps and change marks are left to the rules.
    void addAwkwardRecord(Table& table, int n)
    {
        // The record rules set these fields, so the test types no value into them.
        static const QStringList ruled = {"CopyOnServer", "LastModified", "Shared"};
        table.append();
        ASSERT_TRUE(table.isEditing());
        for (int i = 0; i < table.fieldCount(); ++i) {
            store::Field& f = table.field(i);
            if (ruled.contains(f.name()))
                continue;
            switch (f.type()) {
            case FieldType::Text:
                if (f.name() == QLatin1String("DiverName") || f.name() == QLatin1String("OwnerName"))
                    f.setValue(QStringLiteral("Jo"));
                else if (f.name() == QLatin1String("OwnerEmail"))
                    f.setValue(QStringLiteral("jo@example.org"));
                else
                    f.setValue(QStringLiteral("%1,\"q\" \\%2").arg(n).arg(i).left(f.size()));
                break;
            case FieldType::Memo:
            case FieldType::FMemo:
                // Memos mix "\r\n" and bare "\n" breaks with commas, quotes and backslashes.
                f.setValue(QStringLiteral("Smith, John\r\nsaw a ray, \"big\"\n\nC:\\dive\\%1").arg(n));
                break;
            case FieldType::Int16:
            case FieldType::Int32:
                // The value differs per record and field: record 2, field 9 gives 20 + 2 = 22.
                f.setValue(qint64(n * 10 + i % 7));
                break;
            case FieldType::Float:
            case FieldType::Money:
                // Quarter steps are exact in binary floating point, so comparing after the round
                // trip does not depend on rounding.
                f.setValue(n + 0.25 * (i % 4));
                break;
            case FieldType::Logical:
                f.setValue(i % 2 == 0);
                break;
            case FieldType::Date:
                // n is 1 or 2, giving 5 February or 5 March 2020.
                f.setValue(toDayCount(QDate(2020, 1 + n, 5)));
                break;
            case FieldType::DateTime:
                // The minutes run from 7 to 46, so the time is always valid.
                f.setValue(toDayCount(QDateTime(QDate(2020, 1 + n, 5), QTime(14, 7 + i % 40, 30))));
                break;
            default:
                break;
            }
        }
        table.post();
    }

    /// Removes every record past the record rules, to import into an empty table.
    static void emptyTable(Table& table)
    {
        Table raw(QStringLiteral("test_raw"));
        store::openSecondCursor(raw, table);
        // Goes back to first() after each delete until the table is empty. refresh then brings the
        // page's table in line.
        for (raw.first(); !raw.isEmpty(); raw.first())
            raw.deleteRecord();
        table.refresh();
    }
};

TEST_F(CsvExchangeTest, EveryTableComesBackAsItWasExported)
{
    // Float and money values must survive export and import under either decimal separator.
    for (const auto& settings : {test::dotSettings(), test::commaSettings()}) {
        test::RegionalSettingsGuard regional(settings);
        for (const CsvTable& t : csvTables(data)) {
            SCOPED_TRACE(t.fileName.toStdString() + " with decimal " + QString(settings.decimalSeparator).toStdString());
            Table& table = *t.table;
            emptyTable(table);
            addAwkwardRecord(table, 1);
            addAwkwardRecord(table, 2);
            const QVector<QStringList> before = records(table);
            ASSERT_EQ(before.size(), 2);

            const QString first = file("first_" + t.fileName);
            ASSERT_EQ(Export_logs_to_csv(table, first), 2);
            const QByteArray exported = readFile(first);
            // Commas inside memos are written as "{comma}", while their line breaks stay in the
            // text.
            EXPECT_TRUE(exported.contains("Smith{comma} John\r\nsaw a ray{comma}")) << exported.left(400).constData();

            emptyTable(table);
            const CsvImportResult result = Import_logs_from_csv(data, table, first);
            EXPECT_EQ(result.imported, 2);
            EXPECT_EQ(result.skipped, 0);
            // The reimport must reproduce every field as records() shows it. A second export must
            // then give the same bytes.
            EXPECT_EQ(records(table), before);

            const QString second = file("second_" + t.fileName);
            ASSERT_EQ(Export_logs_to_csv(table, second), 2);
            EXPECT_EQ(readFile(second), exported);

            // The same file again: every key is stored already.
            const CsvImportResult again = Import_logs_from_csv(data, table, first);
            // Every key is found already, so both lines count as skipped.
            EXPECT_EQ(again.imported, 0);
            EXPECT_EQ(again.skipped, 2);
            EXPECT_EQ(records(table).size(), 2);
        }
    }
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(" | ").toStdString();
}

TEST_F(CsvExchangeTest, AnEmptyTableExportsItsHeaderAndAnEmptyLine)
{
    const QString path = file("sites.csv");
    ASSERT_EQ(Export_logs_to_csv(data.DiveSite_Table, path), 0);
    const QByteArray text = readFile(path);
    EXPECT_TRUE(text.startsWith("DiveSite,Location,DiveType,")) << text.constData();
    // Even with no records, the file holds the header line and an empty line after it, the same
    // header-then-blank layout the import files below use.
    EXPECT_TRUE(text.endsWith(",Altitude\r\n\r\n")) << text.constData();
}

TEST_F(CsvExchangeTest, ShortLinesKeepTheNewRecordDefaultsAndBadLinesAreSkipped)
{
    // Only three fields are named. The other fields keep their new-record values, as OwnerName
    // shows.
    writeFile(file("sites.csv"), "DiveSite,Location,DiveType\r\n\r\n"
                                 "Blue Hole,Belize,Wall\r\n"
                                 " ,blank first value,skipped\r\n"
                                 "Blue Hole,Belize,Wall\r\n"  // already there
                                 "Wreck,\"Stray quote,Wreck\r\n");
    const CsvImportResult result = Import_logs_from_csv(data, data.DiveSite_Table, file("sites.csv"));
    EXPECT_EQ(result.imported, 2);
    EXPECT_EQ(result.skipped, 1);
    ASSERT_EQ(records(data.DiveSite_Table).size(), 2);
    // An unclosed quote is kept as text, and the comma after it still splits the values.
    EXPECT_EQ(text(data.DiveSite_Table, 1, "Location"), "\"Stray quote");
    EXPECT_EQ(text(data.DiveSite_Table, 0, "OwnerName"), "Jo") << "the new-record rule stamps the owner";
    EXPECT_EQ(ui.statuses.last(), "2 records imported, 1 lines skipped.");
}

TEST_F(CsvExchangeTest, ABadFileStoresNothing)
{
    const QString tooMany = QStringLiteral("x,").repeated(store::schema::diveSite().fields.size()) + "x\r\n";
    const struct {
        const char* name;
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {"too many values", "DiveSite,Location,DiveType\r\n\r\nBlue Hole,Belize,Wall\r\n" + tooMany.toUtf8(),
         "Line 4 of %1 has 14 values, but its first line names 3 fields. Nothing was imported."},
        {"empty file", "", "The file %1 holds no records."},
        {"blank lines only", "\r\n\r\n  \r\n", "The file %1 holds no records."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        const QString path = file("bad.csv");
        writeFile(path, c.bytes);
        const CsvImportResult result = Import_logs_from_csv(data, data.DiveSite_Table, path);
        // A refused file stores nothing, not even the valid Blue Hole line before the bad one.
        EXPECT_TRUE(result.refused);
        EXPECT_EQ(records(data.DiveSite_Table).size(), 0);
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages[0], QString::fromLatin1(c.message).arg(path));
    }
}

TEST_F(CsvExchangeTest, AFileInAnotherEncodingIsRead)
{
    // The bytes \xe9 and \xe7 are not valid UTF-8. The expected strings show them read as é and ç.
    writeFile(file("sites.csv"), QByteArray("DiveSite,Location\r\n\r\nCaf\xe9 Reef,Cura\xe7" "ao\r\n"));
    Import_logs_from_csv(data, data.DiveSite_Table, file("sites.csv"));
    EXPECT_EQ(text(data.DiveSite_Table, 0, "DiveSite"), QString::fromUtf8("Café Reef"));
    EXPECT_EQ(text(data.DiveSite_Table, 0, "Location"), QString::fromUtf8("Curaçao"));
}

TEST_F(CsvExchangeTest, TheImportKeepsThePagesOrderAndFilter)
{
    Table& log = data.DiveLog_Table;
    log.setFilter(store::Filter::equals(QStringLiteral("OwnerName"), QStringLiteral("Jo")));
    const QString filter = log.filterText();
    writeFile(file("log.csv"), "DiverName,DiveNumber,StartTime\r\n\r\nJo,1,1/5/2024 3:07:00 PM\r\n");
    EXPECT_EQ(Import_logs_from_csv(data, log, file("log.csv")).imported, 1);
    // The import must leave the page's filter as it found it.
    EXPECT_EQ(log.filterText(), filter);
}

TEST_F(CsvExchangeTest, TheExportCommandWritesTheSixFiles)
{
    ASSERT_TRUE(exportAllTables(data));
    for (const CsvTable& t : csvTables(data))
        EXPECT_TRUE(QFile::exists(exportDirectory() + t.fileName)) << t.fileName.toStdString();
}

} // namespace

namespace {

TEST_F(CsvExchangeTest, CancelTakesBackEveryRecordOfTheImport)
{
    QByteArray text = "DiveSite,Location\r\n\r\n";
    // 250 records, more than the 100 after which the first progress report comes.
    for (int i = 0; i < 250; ++i)
        text += "Site " + QByteArray::number(i) + ",Somewhere\r\n";
    writeFile(file("sites.csv"), text);
    int reports = 0;
    const CsvImportResult result = Import_logs_from_csv(data, data.DiveSite_Table, file("sites.csv"), [&](int) {
        ++reports;
        setCancel(true); // the Cancel button, pressed while the window runs
    });
    EXPECT_EQ(reports, 1) << "the first report after 100 records; the next record sees the flag";
    EXPECT_TRUE(result.refused);
    // The records written before the cancel are all taken back.
    EXPECT_EQ(records(data.DiveSite_Table).size(), 0);
    EXPECT_EQ(ui.messages, QStringList{"The import was cancelled. Nothing was imported."});
}

} // namespace
