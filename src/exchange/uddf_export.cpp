/*
 * Exports the logged-in diver's dated dives to a UDDF file through UddfWriter. OwnDives reads the
 * dives twice. A first pass feeds Head, which collects the sites, buddies and gas mixes and gives
 * each an id, so the head is written before any dive. A second pass turns each record into a
 * UddfDive with diveOf, which looks up the same ids and takes the profile from the dive computer
 * records. The file goes through a QSaveFile, so a cancelled or failed export leaves any earlier
 * file in place.
 */
#include "exchange/uddf_export.h"

#include "calc/unit_conversion.h"
#include "core/cancel_flag.h"
#include "core/clock.h"
#include "core/config_record.h"
#include "core/day_count.h"
#include "core/number_format.h"
#include "core/ui.h"
#include "exchange/uddf_dive_id.h"
#include "exchange/uddf_profile.h"
#include "exchange/uddf_units.h"
#include "exchange/uddf_writer.h"
#include "store/engine/errors.h"
#include "store/engine/record_query.h"
#include "store/engine/table.h"
#include "store/field_names.h"
#include "store/rules/data_form.h"
#include "store/rules/record_owner.h"

#include <QHash>
#include <QSaveFile>
#include <QSet>

namespace zaf::exchange {

namespace fld = store::fld;
using calc::Quantity;

namespace {

// Dives between two progress reports, two runs of the window's events and two checks for a cancel
// request.
constexpr int DivesBetweenEvents = 100;
constexpr int TankCount = 3;

/// The fields of a record, asked for by name.
class NamedRow {
public:
    explicit NamedRow(QStringList names) : m_names(std::move(names))
    {
        for (int i = 0; i < m_names.size(); ++i)
            m_index.insert(m_names[i], i);
    }
    const QStringList& names() const { return m_names; }
    // Stores a pointer to the list, so the list must stay alive while values are asked for;
    // forEach sets it again for each row.
    void setValues(const QVariantList& values) { m_values = &values; }

    QString text(const QString& name) const { return value(name).toString().trimmed(); }
    /// A number that is set and not 0: records keep 0 for "not given".
    std::optional<double> positive(const QString& name) const
    {
        const QVariant v = value(name);
        bool ok = false;
        const double number = v.toDouble(&ok);
        // A missing field, a value that does not convert, zero, a negative or an infinity all give
        // none; a depth of 0 means no depth.
        return ok && v.isValid() && number > 0 && std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
    }

private:
    QVariant value(const QString& name) const
    {
        const int i = m_index.value(name, -1);
        return m_values && i >= 0 && i < m_values->size() ? m_values->at(i) : QVariant();
    }

    QStringList m_names;
    QHash<QString, int> m_index;
    const QVariantList* m_values = nullptr;
};

QString tankField(int tank, const char* what)
{
    return QStringLiteral("T%1%2").arg(tank).arg(QLatin1String(what));
}

QStringList diveFields()
{
    // These names are the columns both passes ask the query for; NamedRow answers any other name
    // with an invalid value.
    QStringList names = {fld::DiveStamp, fld::DiveNumber, fld::StartTime, fld::EndTime, fld::Location,
                         fld::DiveSite, fld::Format, fld::MaximumDepth, fld::AverageDepth, fld::BottomTime,
                         fld::SurfaceInterval, fld::Visibility, fld::TemperatureAir, fld::TemperatureWaterMin,
                         fld::Weight, fld::Comments, fld::Rating, fld::AirPressureStart, fld::AirPressureEnd,
                         fld::DiveBuddy1, fld::DiveBuddy2, fld::DiveBuddy3, fld::Divebuddy4};
    for (int tank = 1; tank <= TankCount; ++tank)
        for (const char* what : {"O2", "He", "SPSI", "EPSI", "S", "P"})
            names.append(tankField(tank, what));
    return names;
}

const char* const kBuddyFields[] = {"DiveBuddy1", "DiveBuddy2", "DiveBuddy3", "Divebuddy4"};

/// A tank of a dive as its record keeps it, in the record's units.
struct RecordTank {
    double o2 = 21, he = 0; ///< percent
    std::optional<double> begin, end, size, rated;
};

QVector<RecordTank> tanksOf(const NamedRow& row)
{
    QVector<RecordTank> tanks;
    for (int n = 1; n <= TankCount; ++n) {
        RecordTank tank;
        const std::optional<double> o2 = row.positive(tankField(n, "O2"));
        tank.o2 = o2.value_or(21);
        tank.he = row.positive(tankField(n, "He")).value_or(0);
        tank.begin = row.positive(tankField(n, "SPSI"));
        tank.end = row.positive(tankField(n, "EPSI"));
        tank.size = row.positive(tankField(n, "S"));
        tank.rated = row.positive(tankField(n, "P"));
        // A tank counts only with an oxygen share or a start or end pressure; a size alone does
        // not make one.
        if (o2 || tank.begin || tank.end)
            tanks.append(tank);
    }
    // A dive with its pressures only in the totals had one tank.
    const std::optional<double> start = row.positive(fld::AirPressureStart);
    // The totals are used only when no tank has a start pressure: the first tank, made if none
    // exists, takes AirPressureStart and AirPressureEnd.
    if (start && std::none_of(tanks.cbegin(), tanks.cend(), [](const RecordTank& t) { return t.begin.has_value(); })) {
        if (tanks.isEmpty())
            tanks.append(RecordTank());
        tanks[0].begin = start;
        tanks[0].end = row.positive(fld::AirPressureEnd);
    }
    return tanks;
}

QString mixId(double o2, double he)
{
    // The id is built from both shares, so every tank holding the same gas refers to one mix
    // entry.
    return QStringLiteral("mix-o%1-he%2").arg(uddfNumber(o2), uddfNumber(he));
}

QString mixName(double o2, double he)
{
    // Any helium gives a trimix name; without helium, exactly 21 percent oxygen is Air, and any
    // other share is EAN with that share.
    if (he > 0)
        return QStringLiteral("Trimix %1/%2").arg(uddfNumber(o2), uddfNumber(he));
    if (o2 == 21)
        return QStringLiteral("Air");
    return QStringLiteral("EAN%1").arg(uddfNumber(o2));
}

/// What the dives refer to, gathered before the first dive is written.
class Head {
public:
    // Holds the data form by reference; its site and equipment tables are read only when log() is
    // called.
    explicit Head(store::TData_Form& data) : m_data(data) {}

    /// Notes the site, the buddies and the gases of one dive.
    void addDive(const NamedRow& row)
    {
        // Registering here, before any dive is written, lets log() list every site, buddy and mix;
        // diveOf later calls the same methods and gets the ids made now.
        siteRef(row.text(fld::DiveSite), row.text(fld::Location));
        for (const char* field : kBuddyFields)
            buddyRef(row.text(QLatin1String(field)));
        for (const RecordTank& tank : tanksOf(row))
            mixRef(tank.o2, tank.he);
    }
    QString siteRef(const QString& name, const QString& location);
    QString buddyRef(const QString& name);
    QString mixRef(double o2, double he);
    /// The owner, the owner's equipment and the sites with what the site records know.
    UddfLog log();

private:
    void fillSite(UddfSite& site);
    QVector<UddfEquipment> equipment();

    store::TData_Form& m_data;
    UddfLog m_log;
    QHash<QString, QString> m_siteIds, m_buddyIds, m_mixIds;
};

QString Head::siteRef(const QString& name, const QString& location)
{
    // A dive with a location and no site is at a site named after the location.
    const QString siteName = name.isEmpty() ? location : name;
    if (siteName.isEmpty())
        return {};
    // The key pairs name and location, so one name at two locations gives two sites, while a
    // repeat returns the first id.
    const QString key = siteName + QLatin1Char('\n') + location;
    if (const auto it = m_siteIds.constFind(key); it != m_siteIds.constEnd())
        return *it;
    UddfSite site;
    // Ids are numbered in order of first sight: site1, site2 and so on.
    site.id = QStringLiteral("site%1").arg(m_log.sites.size() + 1);
    site.name = siteName;
    site.location = location.isEmpty() ? siteName : location;
    m_log.sites.append(site);
    m_siteIds.insert(key, site.id);
    return site.id;
}

QString Head::buddyRef(const QString& name)
{
    if (name.isEmpty())
        return {};
    if (const auto it = m_buddyIds.constFind(name); it != m_buddyIds.constEnd())
        return *it;
    const QString id = QStringLiteral("buddy%1").arg(m_log.buddies.size() + 1);
    m_log.buddies.append({id, name});
    m_buddyIds.insert(name, id);
    return id;
}

QString Head::mixRef(double o2, double he)
{
    const QString id = mixId(o2, he);
    if (!m_mixIds.contains(id)) {
        m_log.mixes.append({id, mixName(o2, he), o2 / 100, he / 100});
        m_mixIds.insert(id, id);
    }
    return id;
}

void Head::fillSite(UddfSite& site)
{
    store::Table sites(QStringLiteral("uddf_export_sites"));
    store::openSecondCursor(sites, m_data.DiveSite_Table);
    sites.setIndexName(QString());
    // A site with no record of its name keeps only its name and location; coordinates and altitude
    // are parsed from text with textToFloat.
    if (sites.isEmpty() || !sites.findKey({site.name}))
        return;
    site.latitude = textToFloat(sites[fld::Latitude].asString());
    site.longitude = textToFloat(sites[fld::Longitude].asString());
    site.altitude = textToFloat(sites[fld::Altitude].asString());
    site.notes = sites[fld::Comments].asString();
}

/// The element a piece of equipment is written as, from the words of its type.
QString equipmentKind(const QString& type)
{
    // The first matching pair wins, so order decides: "weight belt" matches "weight" and gives
    // lead.
    static const std::pair<const char*, const char*> words[] = {
        {"boot", "boots"},     {"bc", "buoyancycontroldevice"}, {"buoyancy", "buoyancycontroldevice"},
        {"compass", "compass"}, {"computer", "divecomputer"},   {"fin", "fins"},
        {"glove", "gloves"},   {"knife", "knife"},             {"weight", "lead"},
        {"light", "light"},    {"torch", "light"},             {"mask", "mask"},
        {"regulator", "regulator"}, {"suit", "suit"},          {"tank", "tank"},
        {"cylinder", "tank"},  {"watch", "watch"},
    };
    const QString lower = type.toLower();
    for (const auto& [word, kind] : words) {
        const bool whole = lower == QLatin1String(word);
        // Two-letter words must equal the whole type, so "bc" never matches inside another word;
        // longer words also match as part, so "dive computer" gives divecomputer.
        if (whole || (qstrlen(word) > 2 && lower.contains(QLatin1String(word))))
            return QString::fromLatin1(kind);
    }
    return QStringLiteral("variouspieces");
}

QVector<UddfEquipment> Head::equipment()
{
    const ConfigRecord& cfg = config();
    store::Table pieces(QStringLiteral("uddf_export_equipment"));
    store::openSecondCursor(pieces, m_data.Equipment_Table);
    pieces.setIndexName(QString());
    // Only pieces whose owner name and owner email both equal the configured user's are exported.
    store::RecordQuery query(pieces, store::Filter::allOf({store::Filter::equals(fld::OwnerName, cfg.userName),
                                                          store::Filter::equals(fld::OwnerEmail, cfg.userEmail)}));
    auto rows = query.rows({fld::Type, fld::Make, fld::Model, fld::SerialNumber, fld::Date, fld::Comments});
    QVector<UddfEquipment> result;
    while (rows.next()) {
        UddfEquipment piece;
        piece.id = QStringLiteral("equipment%1").arg(result.size() + 1);
        const QString type = rows.value(0).toString().trimmed();
        piece.kind = equipmentKind(type);
        piece.manufacturer = rows.value(1).toString().trimmed();
        piece.model = rows.value(2).toString().trimmed();
        // simplified removes the doubled blank an empty part leaves: "Fins", no make and model
        // "Jet" give "Fins Jet".
        piece.name = QStringList{type, piece.manufacturer, piece.model}.join(QLatin1Char(' ')).simplified();
        piece.serialNumber = rows.value(3).toString().trimmed();
        if (rows.value(4).isValid())
            piece.purchased = fromDayCount(rows.value(4).toDouble()).date();
        piece.notes = rows.value(5).toString();
        result.append(piece);
    }
    return result;
}

UddfLog Head::log()
{
    // Sites are filled after every dive was added, so each site record is looked up once however
    // many dives were at it.
    for (UddfSite& site : m_log.sites)
        fillSite(site);
    m_log.owner = {QStringLiteral("owner"), config().userName};
    m_log.equipment = equipment();
    return m_log;
}

/// The profile of a dive from the DiveComputer record of its stamp.
class Profiles {
public:
    explicit Profiles(store::TData_Form& data) : m_records(QStringLiteral("uddf_export_profiles"))
    {
        store::openSecondCursor(m_records, data.DiveComputer_Table);
        m_records.setIndexName(QString());
        m_empty = m_records.isEmpty();
    }
    RecordProfile of(const QString& stamp)
    {
        // A dive with no stamp, or no record under it, gets an empty profile: no samples and no
        // events.
        if (stamp.isEmpty() || m_empty || !m_records.findKey({stamp}))
            return {};
        return profileOfRecord(m_records[fld::ComputerType].asInteger(), m_records[fld::Format].asString(),
                               m_records[fld::SampleRate].asInteger(), m_records[fld::DepthLog].asString(),
                               m_records[fld::TempLog].asString());
    }

private:
    store::Table m_records;
    bool m_empty = true;
};

UddfDive diveOf(const NamedRow& row, Head& head, Profiles& profiles, int index)
{
    const bool metric = calc::isMetric(row.text(fld::Format));
    UddfDive dive;
    const QString stamp = row.text(fld::DiveStamp);
    // The id carries the stamp, so reading the file back finds the dive by it; a dive without a
    // stamp gets zaf-dive and its position.
    dive.id = uddfDiveId(stamp, QStringLiteral("zaf-dive%1").arg(index));
    dive.start = fromDayCount(row.positive(fld::StartTime).value_or(0));
    dive.number = int(row.positive(fld::DiveNumber).value_or(0));
    const RecordProfile profile = profiles.of(stamp);
    dive.samples = profile.samples;
    dive.events = profile.events;

    const std::optional<double> minutes = row.positive(fld::BottomTime);
    const std::optional<double> end = row.positive(fld::EndTime);
    // The duration in seconds comes from the bottom time, else from end minus start, else from the
    // last sample: start 45000.5 and end 45000.53125 give 0.03125 days, 2700 seconds.
    if (minutes)
        dive.duration = *minutes * 60;
    else if (end && *end > row.positive(fld::StartTime).value_or(0))
        dive.duration = std::round((*end - row.positive(fld::StartTime).value_or(0)) * 86400);
    else if (!dive.samples.isEmpty())
        dive.duration = double(dive.samples.last().time);
    // Each record converts from the system its Format names, so metric and imperial dives can sit
    // in one file.
    dive.greatestDepth = toSi(Quantity::Length, row.positive(fld::MaximumDepth), metric);
    // Without a recorded maximum depth the deepest sample is used; with no samples it is 0.
    if (!dive.greatestDepth) {
        float deepest = 0;
        for (const UddfSample& s : dive.samples)
            if (hasValue(s.depth))
                deepest = std::max(deepest, s.depth);
        dive.greatestDepth = deepest;
    }
    dive.averageDepth = toSi(Quantity::Length, row.positive(fld::AverageDepth), metric);
    dive.visibility = toSi(Quantity::Length, row.positive(fld::Visibility), metric);
    dive.lowestTemperature = toSi(Quantity::Temperature, row.positive(fld::TemperatureWaterMin), metric);
    dive.airTemperature = toSi(Quantity::Temperature, row.positive(fld::TemperatureAir), metric);
    dive.lead = toSi(Quantity::Weight, row.positive(fld::Weight), metric);
    // Surface interval and bottom time are kept in minutes and written in seconds.
    if (const std::optional<double> interval = row.positive(fld::SurfaceInterval))
        dive.surfaceInterval = *interval * 60;
    dive.notes = row.text(fld::Comments);
    dive.rating = int(row.positive(fld::Rating).value_or(0));
    dive.siteRef = head.siteRef(row.text(fld::DiveSite), row.text(fld::Location));
    for (const char* field : kBuddyFields)
        if (const QString id = head.buddyRef(row.text(QLatin1String(field))); !id.isEmpty() && !dive.buddyRefs.contains(id))
            dive.buddyRefs.append(id);
    for (const RecordTank& tank : tanksOf(row)) {
        UddfTank out;
        out.mixRef = head.mixRef(tank.o2, tank.he);
        out.begin = toSi(Quantity::Pressure, tank.begin, metric);
        out.end = toSi(Quantity::Pressure, tank.end, metric);
        // The record keeps the gas a full tank holds; the format, the tank's own volume.
        if (tank.size && tank.rated) {
            const double litres = calc::isMetric(row.text(fld::Format)) ? *tank.size / *tank.rated
                                  : calc::toMetric(Quantity::Volume, *tank.size) / calc::toMetric(Quantity::Pressure, *tank.rated);
            out.volume = toSi(Quantity::Volume, litres, true);
        }
        dive.tanks.append(out);
    }
    return dive;
}

/// The logged-in diver's dives in the log's own order (by number).
class OwnDives {
public:
    explicit OwnDives(store::TData_Form& data) : m_log(QStringLiteral("uddf_export_log")), m_row(diveFields())
    {
        store::openSecondCursor(m_log, data.DiveLog_Table);
        m_log.setIndexName(QString());
    }
    /// Calls `each` on every dive with a start time; the count of those without one.
    int forEach(const std::function<void(const NamedRow&)>& each)
    {
        // Each call runs a new query with the logged-in diver's filter, so the counting pass and
        // the writing pass read the same records if the log does not change between them.
        store::RecordQuery query(m_log, store::ownDivesFilter());
        auto rows = query.rows(m_row.names());
        int undated = 0;
        while (rows.next()) {
            m_row.setValues(rows.values());
            // Rows without a start time are counted and skipped, so they reach neither Head nor
            // the writer.
            if (!m_row.positive(fld::StartTime)) {
                ++undated;
                continue;
            }
            each(m_row);
        }
        return undated;
    }

private:
    store::Table m_log;
    NamedRow m_row;
};

struct Cancelled {};

} // namespace

int exportUddf(store::TData_Form& data, const QString& fileName, const ProgressFn& progress)
{
    setCancel(false);
    QSaveFile file(fileName);
    const auto cannotWrite = [&] {
        ui().message(QStringLiteral("The file %1 cannot be written: %2").arg(fileName, file.errorString()), MessageKind::Error);
        return -1;
    };
    if (!file.open(QIODevice::WriteOnly))
        return cannotWrite();

    Head head(data);
    OwnDives dives(data);
    int total = 0;
    // The first pass only registers and counts, so the head can be written whole before the dives,
    // and total gives progress its scale.
    dives.forEach([&](const NamedRow& row) {
        head.addDive(row);
        ++total;
    });
    UddfWriter writer(file, clock().now());
    writer.writeHead(head.log());
    Profiles profiles(data);
    int written = 0;
    QSet<QString> ids;
    try {
        const int undated = dives.forEach([&](const NamedRow& row) {
            // written + 1 numbers dives from 1 in write order, for the fallback id and for the
            // suffix of a repeated id: a repeat of id X written seventh becomes X-7.
            UddfDive dive = diveOf(row, head, profiles, written + 1);
            // Two dives with one stamp (a copy) still need ids of their own.
            if (ids.contains(dive.id))
                dive.id += QStringLiteral("-%1").arg(written + 1);
            ids.insert(dive.id);
            writer.writeDive(dive);
            if (++written % DivesBetweenEvents != 0)
                return;
            // With a total of 450, reports at 100, 200, 300 and 400 dives give 22, 44, 66 and 88
            // percent.
            if (progress)
                progress(written * 100 / std::max(1, total));
            ui().processEvents();
            // Cancel is checked only here, every hundredth dive, so up to 99 more dives may be
            // written after the request.
            if (cancelRequested())
                throw Cancelled();
        });
        if (undated > 0)
            ui().message(QStringLiteral("%1 dives without a start time were left out: the format needs the time of each dive.")
                             .arg(undated),
                         MessageKind::Warning);
    } catch (const Cancelled&) {
        // cancelWriting discards the temporary file, so an earlier file of that name stays as it
        // was.
        file.cancelWriting();
        ui().message(QStringLiteral("The export was cancelled. No file was written."), MessageKind::Warning);
        return -1;
    }
    // The writer is finished before the save file is committed; if either fails, the result is -1
    // with the message.
    if (!writer.finish() || !file.commit())
        return cannotWrite();
    if (progress)
        progress(100);
    ui().setStatus(QStringLiteral("%1 dives exported.").arg(written));
    return written;
}

} // namespace zaf::exchange
