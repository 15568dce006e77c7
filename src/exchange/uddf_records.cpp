/*
 * Turns one dive read from an exchange file, together with the log's sites, buddies and mixes,
 * into this program's field sets: a dive log entry, a dive computer record holding the profile
 * when there is one, and site records. UddfReferences indexes the log's sites, buddies and mixes
 * by id once and keeps pointers into the log, so the log must outlive it. UddfDiveRecords prefers
 * the summary values written in the file and otherwise derives them from the samples. It converts
 * SI values into the record's metric or imperial units with fromSi.
 */
#include "exchange/uddf_records.h"

#include "calc/unit_conversion.h"
#include "core/config_record.h"
#include "core/day_count.h"
#include "core/dive_computer_models.h"
#include "exchange/uddf_profile.h"
#include "exchange/uddf_units.h"
#include "exchange/uddf_writer.h"
#include "store/field_names.h"

#include <algorithm>
#include <cmath>

namespace zaf::exchange {

namespace fld = store::fld;
using calc::Quantity;

namespace {

// Start and end are day counts, so seconds are divided by this.
constexpr double SecondsPerDay = 86400;

/// The extreme of one value over the samples that have it.
template <typename Pick>
std::optional<double> extreme(const QVector<UddfSample>& samples, float UddfSample::*value, Pick better)
{
    std::optional<double> best;
    for (const UddfSample& s : samples)
        if (hasValue(s.*value) && (!best || better(double(s.*value), *best)))
            best = double(s.*value);
    return best;
}

// A missing value becomes a null QVariant, so the field is stored empty.
QVariant optional(const std::optional<double>& value)
{
    return value ? QVariant(*value) : QVariant();
}

// Indexed in the order buddiesOf gives names, up to EntryBuddies of them.
const char* const kBuddyFields[] = {"DiveBuddy1", "DiveBuddy2", "DiveBuddy3", "Divebuddy4"};

/// The fields of a dive log entry's tanks 1 to 3.
struct TankFields {
    store::FieldName o2, n2, he, start, end, size, rated;
};
// One row per tank; addTanks writes at most this many tanks and leaves any further ones out.
const TankFields kTankFields[] = {
    {fld::T1O2, fld::T1N2, fld::T1He, fld::T1SPSI, fld::T1EPSI, fld::T1S, fld::T1P},
    {fld::T2O2, fld::T2N2, fld::T2He, fld::T2SPSI, fld::T2EPSI, fld::T2S, fld::T2P},
    {fld::T3O2, fld::T3N2, fld::T3He, fld::T3SPSI, fld::T3EPSI, fld::T3S, fld::T3P},
};

} // namespace

// A later entry with the same id replaces an earlier one.
UddfReferences::UddfReferences(const UddfLog& log)
{
    for (const UddfSite& site : log.sites)
        sites.insert(site.id, &site);
    for (const UddfPerson& buddy : log.buddies)
        buddies.insert(buddy.id, buddy.name);
    for (const UddfMix& mix : log.mixes)
        mixes.insert(mix.id, &mix);
}

// Links are all read into buddyRefs, so when siteRef finds nothing, the first link naming a site
// is used; a missing key gives a null pointer.
const UddfSite* UddfReferences::siteOf(const UddfDive& dive) const
{
    if (const UddfSite* site = sites.value(dive.siteRef))
        return site;
    for (const QString& ref : dive.buddyRefs)
        if (const UddfSite* site = sites.value(ref))
            return site;
    return nullptr;
}

// Links naming sites are not among the buddies and drop out, as do buddies without a name.
QStringList UddfReferences::buddiesOf(const UddfDive& dive) const
{
    QStringList names;
    for (const QString& ref : dive.buddyRefs)
        if (const auto it = buddies.constFind(ref); it != buddies.constEnd() && !it->isEmpty())
            names.append(*it);
    return names;
}

UddfDiveRecords::UddfDiveRecords(const UddfDive& dive, const UddfReferences& refs, bool metric)
    : m_dive(dive), m_refs(refs), m_metric(metric)
{
}

// Prefers a positive written duration, else the last sample's time, which is the latest because
// the reader sorts samples.
std::optional<double> UddfDiveRecords::seconds() const
{
    if (m_dive.duration && *m_dive.duration > 0)
        return m_dive.duration;
    if (!m_dive.samples.isEmpty() && m_dive.samples.last().time > 0)
        return double(m_dive.samples.last().time);
    return std::nullopt;
}

double UddfDiveRecords::start() const
{
    return toDayCount(m_dive.start);
}

double UddfDiveRecords::end() const
{
    // Capped at two days; with no duration the end equals the start. Example: 3600 seconds add
    // 0.041667 days.
    return start() + std::min(seconds().value_or(0), 2 * SecondsPerDay) / SecondsPerDay;
}

std::optional<double> UddfDiveRecords::deepest() const
{
    // Only a positive written depth is trusted; otherwise the deepest sample is used.
    if (m_dive.greatestDepth && *m_dive.greatestDepth > 0)
        return m_dive.greatestDepth;
    return extreme(m_dive.samples, &UddfSample::depth, std::greater<>());
}

std::optional<double> UddfDiveRecords::averageDepth() const
{
    if (m_dive.averageDepth && *m_dive.averageDepth > 0)
        return m_dive.averageDepth;
    // The mean over time, each stretch between two samples at its mean depth.
    double sum = 0, time = 0;
    const UddfSample* previous = nullptr;
    for (const UddfSample& s : m_dive.samples) {
        if (!hasValue(s.depth))
            continue;
        // Samples at the same time add nothing but still become the previous sample.
        if (previous && s.time > previous->time) {
            sum += (double(s.depth) + previous->depth) / 2 * (s.time - previous->time);
            time += s.time - previous->time;
        }
        previous = &s;
    }
    return time > 0 ? std::optional<double>(sum / time) : std::nullopt;
}

std::optional<double> UddfDiveRecords::coldest() const
{
    // A written lowest temperature is taken whatever its value; only its absence falls back to the
    // samples.
    if (m_dive.lowestTemperature)
        return m_dive.lowestTemperature;
    return extreme(m_dive.samples, &UddfSample::temperature, std::less<>());
}

std::optional<double> UddfDiveRecords::warmest() const
{
    return extreme(m_dive.samples, &UddfSample::temperature, std::greater<>());
}

FieldValues UddfDiveRecords::entry(qint64 number, const QString& stamp) const
{
    const ConfigRecord& cfg = config();
    const UddfSite* site = m_refs.siteOf(m_dive);
    const auto length = [&](const std::optional<double>& v) { return optional(fromSi(Quantity::Length, v, m_metric)); };
    const auto temperature = [&](const std::optional<double>& v) {
        return optional(fromSi(Quantity::Temperature, v, m_metric));
    };
    FieldValues values = {
        {fld::DiverName, cfg.userName},
        {fld::DiveNumber, number},
        {fld::StartTime, start()},
        {fld::EndTime, end()},
        {fld::Location, site ? site->location : QString()},
        {fld::DiveSite, site ? site->name : QString()},
        {fld::OwnerName, cfg.userName},
        {fld::OwnerEmail, cfg.userEmail},
        {fld::Format, qint64(m_metric ? 1 : 0)},
        {fld::MaximumDepth, length(deepest())},
        {fld::AverageDepth, length(averageDepth())},
        {fld::Visibility, length(m_dive.visibility)},
        {fld::TemperatureAir, temperature(m_dive.airTemperature)},
        {fld::TemperatureWaterMin, temperature(coldest())},
        {fld::TemperatureWaterMax, temperature(warmest())},
        {fld::Weight, optional(fromSi(Quantity::Weight, m_dive.lead, m_metric))},
        {fld::Comments, m_dive.notes},
        {fld::DiveStamp, stamp},
    };
    // Bottom time, surface interval and rating are added only when known and positive.
    if (const std::optional<double> s = seconds())
        values.append({fld::BottomTime, qint64(wholeMinutes(*s))});
    if (m_dive.surfaceInterval && *m_dive.surfaceInterval > 0)
        values.append({fld::SurfaceInterval, qint64(wholeMinutes(*m_dive.surfaceInterval))});
    if (m_dive.rating > 0)
        values.append({fld::Rating, qint64(m_dive.rating)});
    const QStringList buddies = m_refs.buddiesOf(m_dive);
    // Names beyond EntryBuddies are left out.
    for (int i = 0; i < EntryBuddies && i < buddies.size(); ++i)
        values.append({store::FieldName(kBuddyFields[i]), buddies[i]});
    addTanks(values);
    return values;
}

// Writes up to three tanks, then the summed pressures and a gas kind. A tank without a known mix
// counts as air with 21% oxygen.
void UddfDiveRecords::addTanks(FieldValues& values) const
{
    double startSum = 0, endSum = 0;
    double topO2 = 0, topHe = 0;
    const int tanks = std::min<int>(int(std::size(kTankFields)), int(m_dive.tanks.size()));
    for (int i = 0; i < tanks; ++i) {
        const UddfTank& tank = m_dive.tanks[i];
        const UddfMix* mix = m_refs.mixes.value(tank.mixRef);
        // Percent rounded to a tenth: 0.3214 gives 321.4, rounded to 321, then 32.1.
        const double o2 = std::round((mix ? mix->o2 : 0.21) * 1000) / 10;
        const double he = std::round((mix ? mix->he : 0) * 1000) / 10;
        topO2 = std::max(topO2, o2);
        topHe = std::max(topHe, he);
        const TankFields& fields = kTankFields[i];
        values.append({fields.o2, o2});
        // Nitrogen is the rest, clamped at 0 should rounding push oxygen and helium over 100.
        values.append({fields.n2, std::max(0.0, 100 - o2 - he)});
        values.append({fields.he, he});
        // A start pressure of 0 is how writers say "not known".
        const std::optional<double> begin = tank.begin && *tank.begin > 0 ? tank.begin : std::nullopt;
        const std::optional<double> end = tank.end && *tank.end > 0 ? tank.end : std::nullopt;
        const std::optional<double> beginHere = fromSi(Quantity::Pressure, begin, m_metric);
        const std::optional<double> endHere = fromSi(Quantity::Pressure, end, m_metric);
        values.append({fields.start, optional(beginHere)});
        values.append({fields.end, optional(endHere)});
        startSum += beginHere.value_or(0);
        endSum += endHere.value_or(0);
        // The record keeps the gas the tank holds at a rated pressure: its volume times the
        // start pressure, rated at that pressure.
        if (tank.volume && *tank.volume > 0 && begin) {
            // The volume and start pressure in metric units multiplied: 12 and 200 give 2400.
            // Imperial records get that amount converted back through fromSi as an SI volume,
            // divided by 1000.
            const double freeLitres = fromSi(Quantity::Volume, *tank.volume, true) * fromSi(Quantity::Pressure, *begin, true);
            values.append({fields.size, m_metric ? std::round(freeLitres * 100) / 100
                                                       : fromSi(Quantity::Volume, freeLitres / 1000, false)});
            // beginHere is set here, since begin is known inside this branch.
            values.append({fields.rated, *beginHere});
        }
    }
    // Without tanks no totals and no gas kind are written.
    if (tanks == 0)
        return;
    if (startSum > 0)
        values.append({fld::AirPressureStart, startSum});
    if (endSum > 0)
        values.append({fld::AirPressureEnd, endSum});
    // Any helium makes Trimix; otherwise a highest oxygen share above 21% makes Nitrox.
    values.append({fld::Gas, topHe > 0 ? QStringLiteral("Trimix") : topO2 > 21 ? QStringLiteral("Nitrox") : QStringLiteral("Air")});
}

// Gives none when the samples yield no profile lines. The dive number written in the file is
// preferred to the one passed in.
std::optional<FieldValues> UddfDiveRecords::computerRecord(qint64 number, const QString& stamp) const
{
    const ProfileLog log = profileLogOf(m_dive.samples, m_dive.events, m_metric);
    if (log.depthLog.isEmpty())
        return std::nullopt;
    const ConfigRecord& cfg = config();
    const auto length = [&](const std::optional<double>& v) { return optional(fromSi(Quantity::Length, v, m_metric)); };
    const auto temperature = [&](const std::optional<double>& v) {
        return optional(fromSi(Quantity::Temperature, v, m_metric));
    };
    // Profiles are kept in the encoding with decimal depths, any interval and event notes.
    FieldValues values = {
        {fld::DiveStamp, stamp},
        {fld::ComputerType, qint64(divecomputer::Model::Cobra)},
        {fld::Format, m_metric ? QStringLiteral("1") : QStringLiteral("0")},
        {fld::DiveNumber, qint64(m_dive.number > 0 ? m_dive.number : number)},
        {fld::StartTime, start()},
        {fld::EndTime, end()},
        {fld::SurfaceInterval, qint64(wholeMinutes(m_dive.surfaceInterval.value_or(0)))},
        {fld::MaxDepth, length(deepest())},
        {fld::MinTemp, temperature(coldest())},
        {fld::MaxTemp, temperature(warmest())},
        {fld::AvgDepth, length(averageDepth())},
        {fld::DiveTime, qint64(wholeMinutes(seconds().value_or(0)))},
        {fld::DepthLog, log.depthLog},
        {fld::TempLog, QString()},
        {fld::AirTemp, temperature(m_dive.airTemperature)},
        {fld::SampleRate, qint64(log.sampleRate)},
        {fld::OwnerName, cfg.userName},
        {fld::OwnerEmail, cfg.userEmail},
    };
    if (!m_dive.tanks.isEmpty()) {
        const UddfTank& first = m_dive.tanks.first();
        const UddfMix* mix = m_refs.mixes.value(first.mixRef);
        // Example: a 0.32 mix gives 32; air's 21 is written as 0.
        const int o2 = int(std::lround((mix ? mix->o2 : 0.21) * 100));
        values.append({fld::PercentO2, qint64(o2 == 21 ? 0 : o2)}); // 0 is air
        if (first.begin && *first.begin > 0)
            values.append({fld::StartPressure, optional(fromSi(Quantity::Pressure, first.begin, m_metric))});
        if (first.end && *first.end > 0)
            values.append({fld::EndPressure, optional(fromSi(Quantity::Pressure, first.end, m_metric))});
    }
    return values;
}

// Coordinates are stored as text via uddfNumber, and a missing one is left empty.
FieldValues siteRecord(const UddfSite& site)
{
    const ConfigRecord& cfg = config();
    const auto coordinate = [](const std::optional<double>& v) { return v ? uddfNumber(*v) : QString(); };
    return {
        {fld::DiveSite, site.name},
        {fld::Location, site.location},
        {fld::OwnerName, cfg.userName},
        {fld::OwnerEmail, cfg.userEmail},
        {fld::Comments, site.notes},
        {fld::Latitude, coordinate(site.latitude)},
        {fld::Longitude, coordinate(site.longitude)},
        {fld::Altitude, coordinate(site.altitude)},
    };
}

} // namespace zaf::exchange
