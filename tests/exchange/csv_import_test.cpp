/*
 * Tests importing comma-separated files into store tables through Import_logs_from_csv. Each test
 * builds the file's bytes in memory, either by hand or with exportFile, which copies the program's
 * own export layout. The helpers write those bytes to import.csv in the fixture's home folder and
 * import them. The tests then read the table back in primary order through the fixture's records
 * and text helpers. They check the counts in CsvImportResult, the messages and questions the
 * fixture's ui collected, and the stored texts.
 */
#include "core/config_record.h"
#include "exchange/csv_exchange.h"
#include "exchange/csv_text.h"
#include "exchange_fixture.h"

using namespace zaf;
using namespace zaf::exchange;
using store::Table;

namespace {

// Fixture that turns record lists into export bytes and runs exports and imports through files in
// the test home.
class CsvImportTest : public test::ExchangeTest {
protected:
    /// A file of the program's own export of `table`: header, empty line, one line per record
    /// given as field name and value (every other field empty).
    static QByteArray exportFile(Table& table, const QVector<QList<QPair<QString, QString>>>& records)
    {
        const store::TableDef& def = table.definition();
        QStringList names;
        for (const store::FieldDef& f : def.fields)
            names.append(f.name);
        // The header joins every field name of the table's definition, and the doubled CRLF leaves
        // the empty second line that an export has before its first record.
        QByteArray text = names.join(',').toUtf8() + "\r\n\r\n";
        for (const auto& fields : records) {
            // Sized to the header so every field the record does not name is written as an empty
            // value; a field named twice keeps its last value.
            QStringList values(names.size());
            for (const auto& [name, value] : fields)
                values[def.fieldIndex(name)] = value;
            // csvLine writes a comma inside a value as {comma}, so each record stays one line of
            // plain commas.
            text += csvLine(values).toUtf8() + "\r\n";
        }
        return text;
    }
    QByteArray diversFile(const QVector<QList<QPair<QString, QString>>>& records)
    {
        return exportFile(data.Divers_Table, records);
    }
    /// An export of the table as it is now.
    QByteArray exported(Table& table)
    {
        const QString path = file("export.csv");
        // The export's result must not be negative before its file is read back as bytes.
        EXPECT_GE(Export_logs_to_csv(table, path), 0);
        return readFile(path);
    }
    CsvImportResult import(Table& table, const QByteArray& bytes)
    {
        // writeFile truncates, so each import replaces the previous import.csv.
        writeFile(file("import.csv"), bytes);
        return Import_logs_from_csv(data, table, file("import.csv"));
    }
    // The same path the import quotes in its messages, used to fill their %1.
    QString path() const { return file("import.csv"); }
};

TEST_F(CsvImportTest, ImportedPicturesAreNeitherAskedAboutNorForgotten)
{
    // The import runs while the view shows this table's own page.
    view.page = Page::Divers; // the page the diver would be on
    // The text points at a picture that does not exist in the test home, so keeping it must not
    // depend on the file being found.
    const QString picture = QStringLiteral("Jo\\Jo_jo@example.org\\7.jpg"); // no such file here
    // A line already stored takes the cursor back to the record stored before it.
    const CsvImportResult result = import(data.Divers_Table, diversFile({
        {{"DiverName", "Ann"}, {"OwnerName", "Jo"}, {"OwnerEmail", "jo@example.org"}, {"Picture", picture}},
        {{"DiverName", "Ann"}, {"OwnerName", "Jo"}, {"OwnerEmail", "jo@example.org"}, {"Picture", picture}},
        {{"DiverName", "Jo"}, {"OwnerName", "Jo"}, {"OwnerEmail", "jo@example.org"}, {"Picture", picture}},
    }));
    // The second line repeats the first, so three lines give two stored records and one skip.
    EXPECT_EQ(result.imported, 2);
    EXPECT_EQ(result.skipped, 1);
    // No question may be asked about the missing picture; if one is, the joined text shows which.
    EXPECT_TRUE(ui.questions.isEmpty()) << ui.questions.join(" | ").toStdString();
    // Ann and Jo are records 0 and 1 in primary order, and both keep the picture text as it was in
    // the file.
    EXPECT_EQ(text(data.Divers_Table, 0, "Picture"), picture);
    EXPECT_EQ(text(data.Divers_Table, 1, "Picture"), picture);

    // The same for the equipment, whose scroll rule forgets a missing picture without asking.
    const QByteArray equipment = exportFile(data.Equipment_Table, {{{"Type", "BCD"}, {"Make", "Aqua Co"},
                                                                    {"OwnerName", "Jo"}, {"Picture", picture}}});
    view.page = Page::Equipment;
    // indexOf finds the CRLF pair that ends the header, and +4 skips those four bytes, so only the
    // record line is appended again; the file then holds that record twice and one import results.
    ASSERT_EQ(import(data.Equipment_Table, equipment + equipment.mid(equipment.indexOf("\r\n\r\n") + 4)).imported, 1);
    EXPECT_EQ(text(data.Equipment_Table, 0, "Picture"), picture);
}

TEST_F(CsvImportTest, FilesThatAreNoExportOfTheTableAreRefusedWhole)
{
    // One character more than the 40 that Location takes, as the expected message states.
    const QString tooLong = QStringLiteral("x").repeated(41);
    QByteArray utf16;
    // Each byte is followed by a zero byte, giving two-byte text with no byte-order mark; the
    // literal's own terminating zero is not part of the QByteArray.
    for (char c : QByteArray("DiveSite,Location\r\n\r\nReef,Bonaire\r\n"))
        utf16 += QByteArray(1, c) + '\0';
    QByteArray random;
    quint32 seed = 23;
    // A fixed seed makes this pseudo-random sequence, and so the 20000 bytes, the same on every
    // run; each step keeps the top byte.
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1103515245u + 12345u;
        random += char(seed >> 24);
    }
    const QByteArray good = "DiveSite,Location,DiveType,Rating\r\n\r\nReef,Bonaire,Wall,3\r\n";
    // Each case pairs the bytes with the one message expected; an empty message means only its
    // ending is checked, because the line where random bytes stop being text is not fixed.
    const struct {
        const char* name;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"another table's export", "DiverName,Phone_Home,Phone_Work\r\n\r\nAnn,1,2\r\n",
         "The file %1 is an export of the Divers table, not of the DiveSite table. Nothing was imported."},
        {"another program's file", "Site name,Country\r\n\r\nReef,Bonaire\r\n",
         "The first line of %1 does not name the fields of the DiveSite table: the file is no export of it. "
         "Nothing was imported."},
        {"a spreadsheet's quoted header", "\"DiveSite\",\"Location\"\r\nReef,Bonaire\r\n",
         "The first line of %1 does not name the fields of the DiveSite table: the file is no export of it. "
         "Nothing was imported."},
        {"random bytes", random, ""},
        {"UTF-16 without byte-order mark", utf16, "Line 1 of %1 is not text. Nothing was imported."},
        {"an executable's start", QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0", 10) + good,
         "Line 1 of %1 is not text. Nothing was imported."},
        {"UTF-8 cut inside a character", good + "Caf\xc3\xa9 Reef,Cura\xc3\xa7" "ao,Wall,2\r\nMore,\xe2\x82",
         "Line 5 of %1 is not text. Nothing was imported."},
        {"UTF-8 with a broken character inside", good + "Caf\xc3\xa9,x,y,1\r\nB\xe9" "b,x,y,1\r\n",
         "Line 5 of %1 is not text. Nothing was imported."},
        {"a value its field cannot take", good + "Wreck,Aruba,Wreck,three\r\n",
         "Line 4 of %1 holds \"three\" for the field Rating, which is no value of its kind. Nothing was imported."},
        {"a text longer than its field", good + "Wreck," + tooLong.toUtf8() + ",Wreck,1\r\n",
         "Line 4 of %1 holds 41 characters for the field Location, which takes 40. Nothing was imported."},
        {"a record cut short at the end", good + "Wreck,Aruba",
         "Line 4 of %1 ends after 2 of its 4 values: the record is cut short. Nothing was imported."},
        {"a record cut short in the middle", good + "Wreck,Aruba\r\nCave,Mexico,Cave,2,5,6\r\n",
         "Line 4 of %1 ends after 2 of its 4 values: the record is cut short. Nothing was imported."},
        {"more values than the header names", good + "Wreck,Aruba,Wreck,1,x\r\n",
         "Line 4 of %1 has 5 values, but its first line names 4 fields. Nothing was imported."},
    };
    // Every case must leave the table empty and show exactly one message: a bad line anywhere
    // refuses the whole file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's ui keeps its messages across imports, so they are cleared before each case
        // is counted.
        ui.messages.clear();
        const CsvImportResult result = import(data.DiveSite_Table, c.bytes);
        EXPECT_TRUE(result.refused);
        EXPECT_EQ(records(data.DiveSite_Table).size(), 0);
        ASSERT_EQ(ui.messages.size(), 1);
        if (c.message.isEmpty())
            EXPECT_TRUE(ui.messages[0].endsWith("is not text. Nothing was imported.")) << ui.messages[0].toStdString();
        else
            EXPECT_EQ(ui.messages[0], c.message.arg(path()));
    }
}

// The same site comes back from UTF-8, UTF-8 with a byte-order mark, and a single-byte file, all
// as the same Unicode text.
TEST_F(CsvImportTest, UnicodeIsReadAsUnicodeAndOlderFilesAsWindows1252)
{
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8", "DiveSite,Location\r\n\r\nCaf\xc3\xa9 \xe2\x82\xac Reef,Cura\xc3\xa7" "ao\r\n"},
        {"UTF-8 with byte-order mark", "\xef\xbb\xbf" "DiveSite,Location\r\n\r\nCaf\xc3\xa9 \xe2\x82\xac Reef,Cura\xc3\xa7" "ao\r\n"},
        {"Windows-1252", "DiveSite,Location\r\n\r\nCaf\xe9 \x80 Reef,Cura\xe7" "ao\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings the cursor up to date before each import, so record 0 is the one just stored.
        data.DiveSite_Table.refresh();
        ASSERT_EQ(import(data.DiveSite_Table, c.bytes).imported, 1) << ui.messages.join('|').toStdString();
        EXPECT_EQ(text(data.DiveSite_Table, 0, "DiveSite"), QString::fromUtf8("Café € Reef"));
        EXPECT_EQ(text(data.DiveSite_Table, 0, "Location"), QString::fromUtf8("Curaçao"));
        // The record is found and deleted so the next case's identical record meets an empty table
        // instead of a stored one.
        ASSERT_TRUE(data.DiveSite_Table.findKey({QString::fromUtf8("Café € Reef")}));
        data.DiveSite_Table.deleteRecord();
    }
}

TEST_F(CsvImportTest, TheDiversOwnLineUpdatesTheRecordLoginMade)
{
    // A fresh home: login made Jo's record; Ann is a buddy the diver already has.
    addRecord(data.Divers_Table, {{"DiverName", "Jo"}, {"Email", "jo@example.org"}});
    addRecord(data.Divers_Table, {{"DiverName", "Ann"}, {"City", "Here"}});
    ASSERT_EQ(records(data.Divers_Table).size(), 2);

    // Ann's line differs only in City, Jo's line adds fields to the record login made, and Tom is
    // new.
    const CsvImportResult result = import(data.Divers_Table, diversFile({
        {{"DiverName", "Ann"}, {"City", "There"}, {"OwnerName", "Jo"}, {"OwnerEmail", "jo@example.org"}},
        {{"DiverName", "Jo"}, {"Email", "jo@example.org"}, {"Address1", "1 Reef Road"}, {"Certifications", "Rescue"},
         {"DANID", "D-77"}, {"EContact", "Sam"}, {"Notes", "Allergic to\r\npenicillin"},
         {"OwnerName", "Jo"}, {"OwnerEmail", "jo@example.org"}},
        {{"DiverName", "Tom"}, {"OwnerName", "Jo"}, {"OwnerEmail", "jo@example.org"}},
    }));
    // Two counted as imported: Jo updated in place and Tom added; Ann's line is the one skip.
    EXPECT_EQ(result.imported, 2) << "Jo's record updated, Tom added";
    EXPECT_EQ(result.skipped, 1) << "Ann is stored already";
    ASSERT_EQ(records(data.Divers_Table).size(), 3);
    // In primary order Ann, Jo and Tom are records 0 to 2. Jo's fields, including the note with
    // its CRLF, come from the file.
    test::ExchangeTest::expectTexts(data.Divers_Table, 1, {
        {"DiverName", "Jo"}, {"Address1", "1 Reef Road"}, {"Certifications", "Rescue"}, {"DANID", "D-77"},
        {"EContact", "Sam"}, {"Notes", "Allergic to\r\npenicillin"}});
    // The file's "There" for Ann is not written over the stored "Here".
    EXPECT_EQ(text(data.Divers_Table, 0, "City"), "Here") << "another diver's row stays as it is";

    // The own record was exported with phone numbers: it is still the one login made.
    Table& divers = data.Divers_Table;
    // A second export of Jo with a home phone and a new address must update record 1 rather than
    // add a fourth record.
    const QByteArray withPhone = diversFile({{{"DiverName", "Jo"}, {"Phone_Home", "555-1"}, {"Email", "jo@example.org"},
                                              {"Address1", "2 Wall Street"}, {"OwnerName", "Jo"},
                                              {"OwnerEmail", "jo@example.org"}}});
    EXPECT_EQ(import(divers, withPhone).imported, 1);
    ASSERT_EQ(records(divers).size(), 3) << "no second record of the diver";
    EXPECT_EQ(text(divers, 1, "Phone_Home"), "555-1");
    EXPECT_EQ(text(divers, 1, "Address1"), "2 Wall Street");

    // The same file again changes nothing.
    const CsvImportResult again = import(divers, withPhone);
    EXPECT_EQ(again.imported, 0);
    EXPECT_EQ(again.skipped, 1);
}

TEST_F(CsvImportTest, TextsComeBackAsTypedThroughExportAndImport)
{
    // Texts that hold the {comma} marker, its pieces, braces, quotes, backslashes and line breaks,
    // which must not be mistaken for escaped commas on the way back.
    const QStringList texts = {
        "{comma}", "a {comma} b, c", "{brace}", "{", "}{", "{{comma}}", "{comma", "comma}",
        "Smith, John", "\"quoted\", and 'single'", "C:\\dive\\{comma}\\", "line one\r\nline {comma} two\nthree",
        "ends with {", ",{comma},", "{brace}{comma}",
    };
    Table& sites = data.DiveSite_Table;
    // Zero-padded site names keep primary order equal to the list order, for example "Site 02"
    // before "Site 10"; Location is cut to its 40 characters so the record can be stored.
    for (int i = 0; i < texts.size(); ++i)
        addRecord(sites, {{"DiveSite", QStringLiteral("Site %1").arg(i, 2, 10, QLatin1Char('0'))},
                          {"Location", texts[i].left(40)}, {"Comments", texts[i]}});
    const QVector<QStringList> before = records(sites);
    const QByteArray file = exported(sites);

    // A second cursor on the same data deletes from the front until nothing is left, emptying the
    // table without moving the sites cursor.
    Table raw(QStringLiteral("test_raw"));
    store::openSecondCursor(raw, sites);
    for (raw.first(); !raw.isEmpty(); raw.first())
        raw.deleteRecord();
    // The sites cursor is refreshed so it sees the emptied table before the import.
    sites.refresh();
    ASSERT_EQ(import(sites, file).imported, texts.size()) << ui.messages.join('|').toStdString();
    const QVector<QStringList> after = records(sites);
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i].toStdString());
        // Whole rows must match, so no field changed on the way through export and import.
        EXPECT_EQ(after[i], before[i]);
        EXPECT_EQ(text(sites, i, "Comments"), texts[i]);
    }
}

} // namespace

// An import runs with the display off: whatever watches the tables hears of it once, at its
// end, however many records it stored (each record told every page before).
TEST_F(CsvImportTest, WatchersOfTheTablesHearOfAnImportOnceAtItsEnd)
{
    // Jo must be a known diver before the dives are imported.
    addJo();
    view.page = Page::DiveLog;
    QVector<QList<QPair<QString, QString>>> dives;
    // Sixty dives cycle through four locations, nine sites and five buddies (n % 5 gives 0 to 4),
    // so the import also stores records in other tables.
    for (int n = 1; n <= 60; ++n)
        dives.append({{"DiverName", "Jo"}, {"DiveNumber", QString::number(n)}, {"OwnerName", "Jo"},
                      {"OwnerEmail", "jo@example.org"}, {"Location", QStringLiteral("Bay %1").arg(n % 4)},
                      {"DiveSite", QStringLiteral("Site %1").arg(n % 9)}, {"DiveBuddy1", QStringLiteral("Buddy %1").arg(n % 5)}});
    const QByteArray file = exportFile(data.DiveLog_Table, dives);

    // One listener per data source; told counts every data or state change it hears.
    struct Watch {
        store::DataLink link;
        const char* name = "";
        int told = 0;
    };
    const std::pair<store::DataSource*, const char*> sources[] = {
        {&data.DiveLog_DataSource, "DiveLog"},   {&data.Divers_DataSource, "Divers"},
        {&data.DiveSite_DataSource, "DiveSite"}, {&data.MenuItems_DataSource, "MenuItems"},
        {&data.OthersLog_DataSource, "OthersLog"}};
    // Each Watch is held by pointer so the address captured in its lambdas stays fixed while the
    // vector grows.
    std::vector<std::unique_ptr<Watch>> watches;
    for (const auto& [source, name] : sources) {
        auto watch = std::make_unique<Watch>();
        watch->name = name;
        watch->link.attach(source);
        Watch* w = watch.get();
        watch->link.onDataChange = [w](store::Field*) { ++w->told; };
        watch->link.onStateChange = [w] { ++w->told; };
        watches.push_back(std::move(watch));
    }

    // All sixty dives must be stored before the notifications are counted.
    ASSERT_EQ(import(data.DiveLog_Table, file).imported, 60);
    // Each source, including those the import wrote to only as a side effect, hears exactly one
    // change.
    for (const auto& watch : watches)
        EXPECT_EQ(watch->told, 1) << watch->name;
    // Six divers: Jo and the five buddies the dives name.
    EXPECT_EQ(data.Divers_Table.recordCount(), 6) << "Jo and the five buddies";
}
