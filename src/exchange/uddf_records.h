#pragma once

#include "exchange/record_append.h"
#include "exchange/uddf_model.h"

#include <QHash>

namespace zaf::exchange {

/// What a file's dive refers to, found by id.
struct UddfReferences {
    QHash<QString, const UddfSite*> sites;
    QHash<QString, QString> buddies; ///< id → name
    QHash<QString, const UddfMix*> mixes;

    explicit UddfReferences(const UddfLog& log);
    /// The dive's site (its first link that names one); null when none.
    const UddfSite* siteOf(const UddfDive& dive) const;
    /// The names of the dive's buddies, in link order.
    QStringList buddiesOf(const UddfDive& dive) const;
};

/// The most tanks and buddies a dive log entry has room for.
inline constexpr int EntryTanks = 3;
inline constexpr int EntryBuddies = 4;

/// A file's dive as the values of this program's records, in the diver's units (`metric`).
class UddfDiveRecords {
public:
    UddfDiveRecords(const UddfDive& dive, const UddfReferences& refs, bool metric);

    /// The dive log entry: the logged-in diver's dive `number`, known by `stamp`.
    FieldValues entry(qint64 number, const QString& stamp) const;
    /// The DiveComputer record holding the profile; none when the dive has no depth samples.
    std::optional<FieldValues> computerRecord(qint64 number, const QString& stamp) const;

    double start() const; ///< day count
    double end() const;   ///< day count

private:
    std::optional<double> seconds() const;
    std::optional<double> deepest() const;
    std::optional<double> averageDepth() const;
    std::optional<double> coldest() const;
    std::optional<double> warmest() const;
    void addTanks(FieldValues& values) const;

    const UddfDive& m_dive;
    const UddfReferences& m_refs;
    bool m_metric;
};

/// The record of a site the diver has not got yet.
FieldValues siteRecord(const UddfSite& site);

} // namespace zaf::exchange
