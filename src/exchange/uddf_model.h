#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cmath>
#include <limits>
#include <optional>

namespace zaf::exchange {

// What a dive exchange file holds, as this program reads and writes it. Every measure is in
// the file's own SI units: metres, kelvin, pascal, seconds, cubic metres, kilograms.

/// A value a sample may lack.
inline constexpr float NoValue = std::numeric_limits<float>::quiet_NaN();
inline bool hasValue(float value) { return !std::isnan(value); }

/// One sample of a profile; kept small, since a long log holds millions of them.
struct UddfSample {
    float time = 0;             ///< seconds from the start of the dive
    float depth = NoValue;      ///< metres
    float temperature = NoValue; ///< kelvin
};

/// Something the dive computer noted at a moment of the dive.
struct UddfEvent {
    float time = 0; ///< seconds from the start
    /// An alarm word of the format ("ascent", "deco", "surface", …); empty for a marker.
    QString alarm;
    QString marker; ///< the words of a bookmark set by the diver
};

/// A breathing gas, by its fractions.
struct UddfMix {
    QString id;
    QString name;
    double o2 = 0.21; ///< fraction, 0 … 1
    double he = 0;    ///< fraction, 0 … 1
};

/// One tank of a dive.
struct UddfTank {
    QString mixRef;                 ///< id of its gas; empty for air
    std::optional<double> volume;   ///< water capacity, m³
    std::optional<double> begin;    ///< pressure at the start, Pa
    std::optional<double> end;      ///< pressure at the end, Pa
};

/// A dive site.
struct UddfSite {
    QString id;
    QString name;
    QString location;
    std::optional<double> latitude, longitude, altitude;
    QString notes;
};

/// A person: the owner of the log or a buddy.
struct UddfPerson {
    QString id;
    QString name; ///< as one text, first names first
};

/// A piece of the owner's equipment.
struct UddfEquipment {
    QString id;
    QString kind; ///< the element it is written as ("fins", "variouspieces", …)
    QString name;
    QString manufacturer, model, serialNumber;
    QDate purchased;
    QString notes;
};

/// One dive with its profile.
struct UddfDive {
    QString id;
    QDateTime start;                        ///< the local time the dive began
    int number = 0;                         ///< 0: none given
    std::optional<double> duration;         ///< seconds
    std::optional<double> greatestDepth, averageDepth, visibility; ///< metres
    std::optional<double> lowestTemperature, airTemperature;       ///< kelvin
    std::optional<double> surfaceInterval;  ///< seconds before the dive
    std::optional<double> lead;             ///< kilograms
    QString siteRef;
    QStringList buddyRefs;
    QVector<UddfTank> tanks;
    QVector<UddfSample> samples;
    QVector<UddfEvent> events;
    QString notes;
    int rating = 0;                         ///< 1 … 10; 0: none
};

/// The whole of a file, or what an export writes.
struct UddfLog {
    UddfPerson owner;
    QVector<UddfEquipment> equipment;
    QVector<UddfPerson> buddies;
    QVector<UddfSite> sites;
    QVector<UddfMix> mixes;
    QVector<UddfDive> dives;
};

} // namespace zaf::exchange
