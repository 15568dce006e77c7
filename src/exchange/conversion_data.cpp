/*
 * Runs the DiveMaster 2.0 and AquaLand Graph 2.0 imports. Each public import first opens its
 * Paradox sources through openSource, then makes every append inside one m_data.bulkWrite. A
 * DatabaseError, an ExchangeError or the ImportStopped that stepDone throws on Cancel is caught
 * after the write and reported, and -1 is returned. Before the loop, ownDiveIdentities collects
 * what the diver's existing entries hold. Source rows matching one are skipped, and each dive
 * stored joins that set, so a repeat later in the same source is skipped too. Every source record
 * counts as one progress step and one chance to cancel.
 */
#include "exchange/conversion_data.h"

#include "core/cancel_flag.h"
#include "core/config_record.h"
#include "core/day_count.h"
#include "core/ui.h"
#include "exchange/aqualand_profile.h"
#include "exchange/exchange_error.h"
#include "exchange/foreign_text.h"
#include "exchange/paradox_source.h"
#include "exchange/record_append.h"
#include "store/engine/record_query.h"
#include "store/rules/data_form.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zaf::exchange {

namespace fld = store::fld;

namespace {

const QString kConversionFailed = QStringLiteral("Conversion Failed.");

/// Thrown inside a bulk write to take back every record of an import.
struct ImportStopped {
    QString message;
};

// These are the field names each source table is opened with. pin.db is opened with none.
const QStringList kEquipmentFields = {"Item Code", "Item", "Manufacturer", "Purchase Date/Location", "Serial #",
                                      "Servicing Required", "Description"};
const QStringList kMaintenanceFields = {"Date", "Description"};
const QStringList kDiveMasterLogFields = {
    "Date", "Time In", "Location", "Buddy", "Type of Dive", "Maximum Depth", "Average Depth", "Bottom",
    "Group In", "Group Out", "Visibility (horiz.)", "Air Temp.", "Surface Temp.", "Temp. at Depth", "PSI In",
    "PSI Out", "Weight Worn", "Wetsuit", "Drysuit", "Gloves", "Comments", "Linked Bitmap Full Path", "Altitude"};
const QStringList kAqualandFields = {
    "ID", "Mode", "Date", "No", "Entry Time", "Surf. Time", "Diver", "Loc./Site", "Buddy", "Ave.Depth",
    "Max.Depth", "Ave.Water", "Min.Water", "Weather", "Temp.", "Clarity", "Start Air Pres.", "End Air Pres.",
    "Weight", "User Article1", "User Article2", "User Article3", "User Article4", "User Article Content1",
    "User Article Content2", "User Article Content3", "User Article Content4", "Memo"};

/// The eqb records linked to their eqa item go by "Code Number" (the link index's field)
/// where the table has one, otherwise by the item's own "Item Code".
QString maintenanceLinkField(const ParadoxSource& eqb)
{
    return eqb.hasField(QStringLiteral("Code Number")) ? QStringLiteral("Code Number") : QStringLiteral("Item Code");
}

/// A date field's value as the user writes dates.
QString dateText(const QVariant& value)
{
    // A QDate passes through its day count so it prints in the user's short date form. Any other
    // valid value uses its own text, and an invalid one gives empty text.
    if (value.typeId() == QMetaType::QDate)
        return shortDateText(toDayCount(value.toDate()));
    return value.isValid() ? value.toString() : QString();
}

QVariant dayCountOrEmpty(const std::optional<double>& value)
{
    // A foreign date or time that could not be read leaves the field empty.
    return value ? QVariant(*value) : QVariant();
}

/// Shows why an import failed; the detail goes to the status bar.
void reportFailure(const QString& detail)
{
    ui().setStatus(detail);
    ui().message(kConversionFailed, MessageKind::Error);
}

/// Adds what every dive log entry of these imports holds besides the source's values: the
/// logged-in diver as owner, the suits the source does not record cleared, not sent, changed now.
FieldValues importedEntry(FieldValues values)
{
    const ConfigRecord& cfg = config();
    values += {
        {fld::OwnerName, cfg.userName},
        {fld::OwnerEmail, cfg.userEmail},
        {fld::Swimsuit, false},
        {fld::Shorty, false},
        {fld::Skin, false},
        {fld::Boots, false},
        {fld::Hood, false},
        {fld::CopyOnServer, false},
        {fld::LastModified, nowDayCount()},
    };
    return values;
}

/// Opens a source table; null, the user told, when it cannot be read or lacks a field.
std::unique_ptr<ParadoxSource> openSource(const QString& directory, const QString& name, const QStringList& fields)
{
    // Both error kinds end in the same "Conversion Failed." box with the detail in the status
    // line. The caller stops at the first null it gets.
    try {
        return std::make_unique<ParadoxSource>(directory, name, fields);
    } catch (const store::DatabaseError& e) {
        reportFailure(e.message());
    } catch (const ExchangeError& e) {
        reportFailure(e.message());
    }
    return nullptr;
}

/// A dive's start to the second, so that stored and computed times compare equal.
qint64 startKey(double dayCount)
{
    // Rounds to whole seconds. For example, day count 0.5 gives 43200, and a stored double that is
    // a few microseconds off still gives the same key.
    return qRound64(dayCount * 86400.0);
}

/// Reads what the entries the diver owns hold in `fields` (each row's values joined by a
/// separator no value holds), to recognise dives an earlier import stored whatever the diver
/// changed in them since.
QSet<QString> ownDiveIdentities(store::Table& log, const QStringList& fields)
{
    QSet<QString> identities;
    const ConfigRecord& cfg = config();
    // Only entries whose owner name and owner email both match the configured user are read, so
    // another diver's entries never count as stored.
    store::RecordQuery query(log, store::Filter::allOf({store::Filter::equals(fld::OwnerName, cfg.userName),
                                                        store::Filter::equals(fld::OwnerEmail, cfg.userEmail)}));
    auto rows = query.rows(fields);
    while (rows.next()) {
        QStringList parts;
        for (const QVariant& value : rows.values())
            parts.append(value.typeId() == QMetaType::Double ? QString::number(startKey(value.toDouble()))
                                                              : value.toString());
        identities.insert(parts.join(QChar(0x1f)));
    }
    return identities;
}

/// What an import that stored `stored` dives says; the same words in the status line.
QString importedSentence(int stored, const QString& dives)
{
    // For example, 3 and "dives" give "3 dives imported.", and 0 gives "No new dives imported.".
    return stored > 0 ? QStringLiteral("%1 %2 imported.").arg(stored).arg(dives)
                      : QStringLiteral("No new %1 imported.").arg(dives);
}

void stepDone(int done, int total, const ProgressFn& progress)
{
    // The percentage is rounded down: 7 of 20 gives 35. A zero total reports 100.
    if (progress)
        progress(total > 0 ? done * 100 / total : 100);
    // Pending window events run here, so a Cancel click can raise the flag that is checked next.
    ui().processEvents();
    if (cancelRequested())
        throw ImportStopped{QStringLiteral("The import was cancelled. Nothing was imported.")};
}

} // namespace

void TConversionData::importEquipment(ParadoxSource& eqa, ParadoxSource& eqb)
{
    // The first maintenance record of each item, found once instead of per item.
    const QString link = maintenanceLinkField(eqb);
    QHash<QString, QString> maintenance;
    for (int i = 0; i < eqb.recordCount(); ++i) {
        eqb.read(i);
        const QString code = eqb.text(link);
        if (!maintenance.contains(code))
            maintenance.insert(code, dateText(eqb.value("Date")) + QStringLiteral(" : ") + eqb.text("Description"));
    }
    const ConfigRecord& cfg = config();
    for (int i = 0; i < eqa.recordCount(); ++i) {
        eqa.read(i);
        FieldValues values = {
            {fld::Type, eqa.text("Item Code")},
            {fld::Make, eqa.text("Manufacturer")},
            {fld::Model, eqa.text("Item")},
            {fld::SerialNumber, eqa.text("Serial #")},
            {fld::OwnerName, cfg.userName},
            {fld::OwnerEmail, cfg.userEmail},
            {fld::Description, eqa.text("Description") + QLatin1Char('\r') + eqa.text("Purchase Date/Location")},
            {fld::Comments, eqa.text("Servicing Required")},
            {fld::CopyOnServer, false},
            {fld::LastModified, nowDayCount()},
        };
        // The lookup uses the item's Item Code even when eqb links by Code Number. An item gets a
        // maintenance line only when the two hold the same text.
        const auto line = maintenance.constFind(eqa.text("Item Code"));
        if (line != maintenance.constEnd())
            values.append({fld::Maintenance, *line});
        appendRecordWith(m_data.Equipment_Table, values);
        // No callback is passed, so equipment reports no percentage. Each item still gives Cancel
        // a chance to stop the whole import.
        stepDone(i + 1, eqa.recordCount(), {});
    }
}

int TConversionData::importDiveMasterLog(ParadoxSource& log, const ProgressFn& progress)
{
    const ConfigRecord& cfg = config();
    // A DiveMaster dive is its record number and its start: the diver may have filled in
    // the site or the location since, which changes the entry's key but not the dive.
    QSet<QString> stored = ownDiveIdentities(m_data.DiveLog_Table, {QStringLiteral("DiveNumber"), QStringLiteral("StartTime")});
    int added = 0;
    for (int i = 0; i < log.recordCount(); ++i) {
        log.read(i);
        // A record whose date and time cannot be read gets no start. It is not stored, but it
        // still counts as a step.
        const auto start = foreignDateTime(log.value("Date"), log.value("Time In"));
        // Only the first record is checked for a readable date alone, so the warning appears at
        // most once. The import then goes on and stores every record whose start does parse.
        if (i == 0 && !foreignDateTime(log.value("Date"), {}))
            ui().message(QStringLiteral("The Date format in your Dive Master 2.0 logs is not in the correct format to "
                                        "be imported into ZAF.\rPlease change the Date field in your Dive Master logs "
                                        "to be in the format of mm/dd/yyyy, then retry the import."),
                         MessageKind::Warning);
        // For example, record 3 starting at day count 45000.5 gives "3", the separator, then
        // "3888043200".
        const QString identity = start ? QString::number(i + 1) + QChar(0x1f) + QString::number(startKey(*start)) : QString();
        if (start && !stored.contains(identity)) {
            const bool appended = appendImportedDive(m_data.DiveLog_Table, importedEntry({
                {fld::DiverName, cfg.userName},
                {fld::DiveNumber, qint64(i + 1)},
                {fld::StartTime, *start},
                {fld::EndTime, *start},
                {fld::Location, log.text("Location")},
                {fld::DiveType, log.text("Type of Dive")},
                {fld::DiveBuddy1, log.text("Buddy")},
                {fld::Format, qint64(0)},
                {fld::MaximumDepth, log.value("Maximum Depth")},
                {fld::AverageDepth, log.value("Average Depth")},
                {fld::BottomTime, log.value("Bottom")},
                {fld::PGStart, log.text("Group In")},
                {fld::PGEnd, log.text("Group Out")},
                {fld::Visibility, log.value("Visibility (horiz.)")},
                {fld::TemperatureAir, log.value("Air Temp.")},
                {fld::TemperatureWaterMin, log.value("Temp. at Depth")},
                {fld::TemperatureWaterMax, log.value("Surface Temp.")},
                {fld::AirPressureStart, log.value("PSI In")},
                {fld::AirPressureEnd, log.value("PSI Out")},
                {fld::Weight, log.value("Weight Worn")},
                {fld::Wetsuit, log.value("Wetsuit")},
                {fld::Drysuit, log.value("Drysuit")},
                {fld::Gloves, log.value("Gloves")},
                {fld::Comments, log.text("Comments") + QLatin1Char('\r') + log.text("Linked Bitmap Full Path")},
                {fld::DiveAltitude, log.value("Altitude")},
            }));
            // Only a dive that appendImportedDive reports as stored joins the set and the count.
            if (appended) {
                stored.insert(identity);
                ++added;
            }
        }
        stepDone(i + 1, log.recordCount(), progress);
    }
    return added;
}

int TConversionData::import_divemaster20(const QString& directory, const ProgressFn& progress)
{
    // Clears a Cancel left from an earlier command, so stepDone does not stop at the first record.
    setCancel(false);
    // Each table is opened only if the one before it opened, so only the first failure is
    // reported.
    const auto eqa = openSource(directory, QStringLiteral("eqa.db"), kEquipmentFields);
    const auto eqb = eqa ? openSource(directory, QStringLiteral("eqb.db"), kMaintenanceFields) : nullptr;
    const auto log = eqb ? openSource(directory, QStringLiteral("log.db"), kDiveMasterLogFields) : nullptr;
    // Opened as the program always has, to be sure the directory is a whole DiveMaster set.
    const auto pin = log ? openSource(directory, QStringLiteral("pin.db"), {}) : nullptr;
    // Returns -1 before any write when one of the four tables did not open.
    if (!pin)
        return -1;
    int added = 0;
    try {
        // Equipment comes first and the log second, in the same write, so a failure or Cancel
        // during the log also takes back the equipment.
        m_data.bulkWrite([&] {
            importEquipment(*eqa, *eqb);
            added = importDiveMasterLog(*log, progress);
        });
    } catch (const store::DatabaseError& e) {
        reportFailure(e.message());
        return -1;
    } catch (const ImportStopped& e) {
        ui().setStatus(e.message);
        ui().message(e.message, MessageKind::Warning);
        return -1;
    }
    // The status line and the message box show the same sentence.
    const QString said = importedSentence(added, QStringLiteral("dive logs"));
    ui().setStatus(said);
    ui().message(said);
    return added;
}

bool TConversionData::importAqualandDive(ParadoxSource& log, const QString& directory, QSet<QString>& stored)
{
    const QString id = log.text("ID");
    // The watch's dive ID, kept as the entry's DiveStamp, is the dive whatever the diver changed.
    if (stored.contains(id))
        return false;
    // An ID the name rule rejects skips the search and is reported as missing with "(none)" in
    // place of a path.
    const QString name = aqualandProfileName(id);
    const QString path = name.isEmpty() ? QString() : store::findFileIgnoringCase(directory, name);
    QFile file(path);
    // Both a missing and an unreadable profile end here. The parser is given the path actually
    // found, so its error names the real file.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw ExchangeError(QStringLiteral("The profile file %1 of dive %2 is missing.")
                                .arg(name.isEmpty() ? QStringLiteral("(none)") : QDir(directory).filePath(name), id));
    const AqualandProfile profile = parseAqualandProfile(decodeForeignText(file.readAll()), path);

    // Mode "1" sets Format 1 in both the log entry and the dive computer record; any other mode
    // sets 0.
    const bool metric = log.text("Mode").trimmed() == QLatin1String("1");
    const auto start = foreignDateTime(log.value("Date"), log.value("Entry Time"));
    const auto end = foreignDateTime(log.value("Date"), log.value("Surf. Time"));
    QString comments = log.text("Memo");
    // For example, the memo is followed by four lines of the form "Article - Content", each after
    // a carriage return, then a closing carriage return. An empty article still gives " - ".
    for (int n = 1; n <= 4; ++n)
        comments += QLatin1Char('\r') + log.text(QStringLiteral("User Article%1").arg(n)) + QStringLiteral(" - ")
                  + log.text(QStringLiteral("User Article Content%1").arg(n));
    comments += QLatin1Char('\r');
    const ConfigRecord& cfg = config();
    // One timestamp serves as the dive computer record's LastModified.
    const double now = nowDayCount();

    // The log entry is numbered by the watch's ID, while the dive computer record below takes the
    // source's No field.
    const bool added = appendImportedDive(m_data.DiveLog_Table, importedEntry({
        {fld::DiverName, log.text("Diver")},
        {fld::DiveNumber, log.value("ID")},
        {fld::StartTime, dayCountOrEmpty(start)},
        {fld::EndTime, dayCountOrEmpty(end)},
        {fld::Location, log.text("Loc./Site")},
        {fld::DiveBuddy1, log.text("Buddy")},
        {fld::Format, qint64(metric ? 1 : 0)},
        {fld::MaximumDepth, log.value("Max.Depth")},
        {fld::AverageDepth, log.value("Ave.Depth")},
        {fld::BottomTime, qint64(profile.diveTime)},
        {fld::SurfaceInterval, qint64(profile.surfaceInterval)},
        {fld::Visibility, log.value("Clarity")},
        {fld::TemperatureAir, log.value("Temp.")},
        {fld::Weather, log.text("Weather")},
        {fld::TemperatureWaterMin, log.value("Min.Water")},
        {fld::TemperatureWaterMax, log.value("Ave.Water")},
        {fld::AirPressureStart, log.value("Start Air Pres.")},
        {fld::AirPressureEnd, log.value("End Air Pres.")},
        {fld::Weight, log.value("Weight")},
        {fld::Wetsuit, false},
        {fld::Drysuit, false},
        {fld::Gloves, false},
        {fld::Comments, comments},
        {fld::DiveStamp, id},
    }));

    // Puts a carriage return after each sample, so a list that is not empty ends with one, and an
    // empty list gives empty text.
    const auto profileText = [](const QStringList& lines) {
        QString text;
        for (const QString& line : lines)
            text += line + QLatin1Char('\r');
        return text;
    };
    // The dive computer record carries the same DiveStamp as the log entry above and the same
    // start, end and surface interval.
    appendRecordWith(m_data.DiveComputer_Table, {
        {fld::DiveStamp, id},
        {fld::ComputerType, qint64(1)},
        {fld::Format, metric ? QStringLiteral("1") : QStringLiteral("0")},
        {fld::DiveNumber, log.value("No")},
        {fld::StartTime, dayCountOrEmpty(start)},
        {fld::EndTime, dayCountOrEmpty(end)},
        {fld::SurfaceInterval, qint64(profile.surfaceInterval)},
        {fld::MaxDepth, log.value("Max.Depth")},
        {fld::MinTemp, log.value("Min.Water")},
        {fld::AvgDepth, log.value("Ave.Depth")},
        {fld::DiveTime, qint64(profile.diveTime)},
        {fld::DepthLog, profileText(profile.depthSamples)},
        {fld::TempLog, profileText(profile.temperatureSamples)},
        {fld::OwnerName, cfg.userName},
        {fld::OwnerEmail, cfg.userEmail},
        {fld::CopyOnServer, false},
        {fld::LastModified, now},
        {fld::MaxTemp, log.value("Ave.Water")},
    });
    // Only the ID of a stored entry joins the set, so a later row with the same ID in this log is
    // skipped.
    if (added)
        stored.insert(id);
    return added;
}

int TConversionData::import_Aqualand_Graph20(const QString& directory, const ProgressFn& progress)
{
    setCancel(false);
    const auto log = openSource(directory, QStringLiteral("log.db"), kAqualandFields);
    if (!log)
        return -1;
    int added = 0;
    try {
        m_data.bulkWrite([&] {
            // Each identity is just the DiveStamp of one of the diver's entries.
            QSet<QString> stored = ownDiveIdentities(m_data.DiveLog_Table, {QStringLiteral("DiveStamp")});
            // Entries without a stamp, such as DiveMaster imports, give an empty identity.
            // Removing it keeps it from matching a source row.
            stored.remove(QString());
            // Each row reads its own profile file. The first missing or malformed one throws out
            // of the write and takes back the dives stored before it.
            for (int i = 0; i < log->recordCount(); ++i) {
                log->read(i);
                if (importAqualandDive(*log, directory, stored))
                    ++added;
                stepDone(i + 1, log->recordCount(), progress);
            }
        });
    } catch (const store::DatabaseError& e) {
        reportFailure(e.message());
        return -1;
    } catch (const ExchangeError& e) {
        // A dive without its profile: the log is not whole, so none of it is taken.
        ui().setStatus(QStringLiteral("Nothing was imported."));
        ui().message(e.message() + QStringLiteral("\rNothing was imported."), MessageKind::Error);
        return -1;
    } catch (const ImportStopped& e) {
        ui().setStatus(e.message);
        ui().message(e.message, MessageKind::Warning);
        return -1;
    }
    // A successful import only sets the status line. The DiveMaster import also shows the sentence
    // in a message box.
    ui().setStatus(importedSentence(added, QStringLiteral("dives")));
    return added;
}

QString logTableStartPath(const QString& programDirectory)
{
    const QString dir = QDir(programDirectory).exists() ? programDirectory : QDir::homePath();
    return QDir(dir).filePath(QStringLiteral("log.db"));
}

QString logTableDirectory(const QString& chosenFile)
{
    const QString name = QStringLiteral("log.db");
    const QString file = QDir::fromNativeSeparators(chosenFile);
    // The match needs forward slashes, hence the conversion above. For example,
    // "/home/d/Dive/LOG.DB" gives "/home/d/Dive/", and "/home/d/Dive/x.db" gives its absolute
    // directory plus "/".
    if (file.endsWith(QLatin1Char('/') + name, Qt::CaseInsensitive))
        return file.left(file.size() - name.size());
    return QFileInfo(file).absolutePath() + QLatin1Char('/');
}

} // namespace zaf::exchange
