/*
 * Writes sample logbook directories in two older dive-log formats as Paradox tables, for importer
 * tests to read. writeDiveMaster creates the eqa, eqb, log and pin tables. writeAqualand creates
 * LOG.DB plus a text profile file for each dive that has one. The sample functions fill the fields
 * a test checks. Each ParadoxWriter gets its path and field layout up front, then one value list
 * per record in the same order as its fields.
 */
#include "logbook_samples.h"

#include "paradox_writer.h"

#include <QDir>
#include <QFile>

namespace zaf::fixtures {

using store::ParadoxType;

namespace {

// With upperCase the whole file name is upper-cased, extension included, so eqa.db becomes EQA.DB.
QString tablePath(const QString& directory, const QString& name, bool upperCase)
{
    return QDir(directory).filePath(upperCase ? name.toUpper() : name);
}

// Truncates any existing file and writes the text as Latin-1, one byte per character; a file that
// cannot be opened throws.
void writeText(const QString& path, const QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    file.write(text.toLatin1());
}

} // namespace

void writeDiveMaster(const QString& directory, const QVector<DiveMasterItem>& items,
                     const QVector<DiveMasterDive>& dives, bool upperCase)
{
    {
        // eqa and eqb are destroyed at the end of this block, before log.db is begun.
        ParadoxWriter eqa(tablePath(directory, "eqa.db", upperCase), {
            pxField("Item Code", ParadoxType::Alpha, 20), pxField("Item", ParadoxType::Alpha, 30),
            pxField("Manufacturer", ParadoxType::Alpha, 30), pxField("Purchase Date/Location", ParadoxType::Alpha, 40),
            pxField("Serial #", ParadoxType::Alpha, 20), pxField("Servicing Required", ParadoxType::Memo, 20),
            pxField("Description", ParadoxType::Alpha, 60)});
        ParadoxWriter eqb(tablePath(directory, "eqb.db", upperCase), {
            pxField("Code Number", ParadoxType::Alpha, 20), pxField("Date", ParadoxType::Date),
            pxField("Description", ParadoxType::Alpha, 60)});
        // Each item gives one eqa row, plus one eqb row per maintenance entry under the same item
        // code.
        for (const DiveMasterItem& item : items) {
            eqa.append({item.itemCode, item.item, item.manufacturer, item.purchase, item.serial, item.servicing,
                        item.description});
            for (const auto& [date, text] : item.maintenance)
                eqb.append({item.itemCode, date, text});
        }
    }
    // Only the first dive decides the Date type. If its date is a QString, Date is a 12-character
    // Alpha field for every dive; otherwise, and with no dives, it is a Date field.
    const bool textDates = !dives.isEmpty() && dives.first().date.typeId() == QMetaType::QString;
    ParadoxWriter log(tablePath(directory, "log.db", upperCase), {
        textDates ? pxField("Date", ParadoxType::Alpha, 12) : pxField("Date", ParadoxType::Date),
        pxField("Time In", ParadoxType::Time), pxField("Location", ParadoxType::Alpha, 40),
        pxField("Buddy", ParadoxType::Alpha, 30), pxField("Type of Dive", ParadoxType::Alpha, 20),
        pxField("Maximum Depth", ParadoxType::Number), pxField("Average Depth", ParadoxType::Number),
        pxField("Bottom", ParadoxType::Short), pxField("Group In", ParadoxType::Alpha, 2),
        pxField("Group Out", ParadoxType::Alpha, 2), pxField("Visibility (horiz.)", ParadoxType::Number),
        pxField("Air Temp.", ParadoxType::Number), pxField("Surface Temp.", ParadoxType::Number),
        pxField("Temp. at Depth", ParadoxType::Number), pxField("PSI In", ParadoxType::Number),
        pxField("PSI Out", ParadoxType::Number), pxField("Weight Worn", ParadoxType::Number),
        pxField("Wetsuit", ParadoxType::Logical), pxField("Drysuit", ParadoxType::Logical),
        pxField("Gloves", ParadoxType::Logical), pxField("Comments", ParadoxType::Memo, 30),
        pxField("Linked Bitmap Full Path", ParadoxType::Alpha, 80), pxField("Altitude", ParadoxType::Number)});
    // The values follow the field order above, 23 of them, so a field added to the layout needs
    // its value at the same place here.
    for (const DiveMasterDive& d : dives)
        log.append({d.date, d.timeIn, d.location, d.buddy, d.typeOfDive, d.maximumDepth, d.averageDepth, d.bottom,
                    d.groupIn, d.groupOut, d.visibility, d.airTemp, d.surfaceTemp, d.tempAtDepth, d.psiIn, d.psiOut,
                    d.weight, d.wetsuit, d.drysuit, d.gloves, d.comments, d.bitmap, d.altitude});
    // pin.db is created with its single field and no records.
    ParadoxWriter pin(tablePath(directory, "pin.db", upperCase), {pxField("PIN", ParadoxType::Alpha, 10)});
}

void writeAqualand(const QString& directory, const QVector<AqualandDive>& dives)
{
    QVector<store::ParadoxField> fields = {
        pxField("ID", ParadoxType::Long), pxField("Mode", ParadoxType::Alpha, 1), pxField("Date", ParadoxType::Date),
        pxField("No", ParadoxType::Short), pxField("Entry Time", ParadoxType::Time),
        pxField("Surf. Time", ParadoxType::Time), pxField("Diver", ParadoxType::Alpha, 20),
        pxField("Loc./Site", ParadoxType::Alpha, 40), pxField("Buddy", ParadoxType::Alpha, 20),
        pxField("Ave.Depth", ParadoxType::Number), pxField("Max.Depth", ParadoxType::Number),
        pxField("Ave.Water", ParadoxType::Number), pxField("Min.Water", ParadoxType::Number),
        pxField("Rest Time", ParadoxType::Short), pxField("Dive Time", ParadoxType::Short),
        pxField("Weather", ParadoxType::Alpha, 20), pxField("Temp.", ParadoxType::Number),
        pxField("Clarity", ParadoxType::Number), pxField("Tank Material", ParadoxType::Alpha, 10),
        pxField("Tank Capacity", ParadoxType::Number), pxField("Start Air Pres.", ParadoxType::Number),
        pxField("End Air Pres.", ParadoxType::Number), pxField("Air Consum.", ParadoxType::Number),
        pxField("Weight", ParadoxType::Number)};
    // Four article-name fields and then four content fields follow the fixed ones. This matches
    // the two four-element arrays that are appended in that order below.
    for (int i = 1; i <= 4; ++i)
        fields.append(pxField(QStringLiteral("User Article%1").arg(i), ParadoxType::Alpha, 20));
    for (int i = 1; i <= 4; ++i)
        fields.append(pxField(QStringLiteral("User Article Content%1").arg(i), ParadoxType::Alpha, 40));
    fields.append(pxField("Memo", ParadoxType::Memo, 40));
    fields.append(pxField("WatchData", ParadoxType::Alpha, 16));

    ParadoxWriter log(QDir(directory).filePath("LOG.DB"), fields);
    for (const AqualandDive& d : dives) {
        // The ID is written through toInt, so a non-numeric ID gives 0. Rest Time, Dive Time and
        // air consumption are always 0. The tank is always Al with capacity 80. None of these
        // comes from AqualandDive.
        QVariantList values = {d.id.toInt(), d.mode, d.date, d.number, d.entry, d.surfacing, d.diver, d.site,
                               d.buddy, d.averageDepth, d.maximumDepth, d.averageWater, d.minimumWater, 0, 0,
                               d.weather, d.airTemp, d.clarity, QStringLiteral("Al"), 80.0, d.startPressure,
                               d.endPressure, 0.0, d.weight};
        for (const QString& a : d.articles)
            values.append(a);
        for (const QString& c : d.contents)
            values.append(c);
        values.append(d.memo);
        // WatchData is the same fixed text for every dive.
        values.append(QStringLiteral("0A1B2C3D"));
        log.append(values);
        if (!d.profile.isEmpty()) {
            // The ID is padded with zeros to eight characters: ID "12" keeps "AQUA00" and gives
            // AQUA0012.LOG.
            const QString name = QStringLiteral("AQUA0000").left(8 - d.id.size()) + d.id + QStringLiteral(".LOG");
            writeText(QDir(directory).filePath(name), d.profile);
        }
    }
}

DiveMasterDive sampleDiveMasterDive(const QVariant& date, const QString& location, double depth)
{
    // Visibility, air temperature, weight, altitude, drysuit and gloves are not set here and keep
    // the struct's zero or false.
    DiveMasterDive d;
    d.date = date;
    d.timeIn = QTime(10, 30);
    d.location = location;
    d.buddy = "Pat";
    d.typeOfDive = "Boat";
    d.maximumDepth = depth;
    d.averageDepth = depth / 2;
    d.bottom = 42;
    d.groupIn = "A";
    d.groupOut = "F";
    d.psiIn = 3000;
    d.psiOut = 700;
    d.tempAtDepth = 71;
    d.surfaceTemp = 78;
    d.wetsuit = true;
    // Repeated five times, the comment is 110 characters, more than the 30 given to the Comments
    // memo field.
    d.comments = QStringLiteral("Turtles, and a moray. ").repeated(5);
    d.bitmap = "C:\\DM2\\molasses.bmp";
    return d;
}

AqualandDive sampleAqualandDive(const QString& id, const QString& mode)
{
    AqualandDive d;
    d.id = id;
    d.mode = mode;
    d.date = QDate(2001, 8, 3);
    d.number = 3;
    d.entry = QTime(9, 5);
    d.surfacing = QTime(9, 52);
    d.diver = "Jo";
    d.site = "Blue Corner";
    d.buddy = "Sam";
    d.weather = "Sunny";
    d.averageDepth = 12.4;
    d.maximumDepth = 27.1;
    d.averageWater = 28;
    d.minimumWater = 26;
    d.startPressure = 200;
    d.endPressure = 60;
    d.articles[0] = "Camera";
    d.contents[0] = "Housing leaked";
    d.memo = "Strong current.";
    // The profile holds a surface interval of 1:25, a dive time of 47, three depth samples and two
    // temperature samples, all passed as raw text.
    d.profile = aqualandProfileText(1, 25, 47, {"12", "271", "33"}, {"280", "265"});
    return d;
}

QString aqualandProfileText(int surfaceHours, int surfaceMinutes, int diveMinutes, const QStringList& depths,
                            const QStringList& temperatures)
{
    QStringList first;
    for (int i = 1; i <= 17; ++i)
        first.append(QString::number(i * 100));
    first[11] = QString::number(surfaceHours);
    first[12] = QString::number(surfaceMinutes);
    first[16] = QString::number(diveMinutes);
    return first.join(',') + "\r\n0,0,0\r\n" + depths.join("\r\n") + "\r\n\r\n" + temperatures.join("\r\n") + "\r\n";
}

} // namespace zaf::fixtures
