#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVector>
#include <optional>

namespace zaf::exchange {

/// One dive of the first AquaLand Graph, as its ".wgm" file holds it: every line joined into
/// one text read as values each ended by ",": unit, date, dive number, buddy, location,
/// weather, memo, air temperature, start and end time, surface interval, dive time, average
/// and maximum depth, minimum water temperature, four user articles with their contents,
/// then the counts and values of the depth and temperature samples.
struct WgmDive {
    QString unitCode;          ///< "A6" (feet, °F) or "AD" (tenths of a meter and of a °C)
    QDate date;
    int diveNumber = 0;
    QString buddy, location, weather, memo;
    std::optional<double> airTemperature; ///< none when blank or not a number
    QTime start, end;
    int surfaceInterval = 0;   ///< minutes
    int diveTime = 0;          ///< whole minutes
    double averageDepth = 0, maximumDepth = 0, minimumTemperature = 0; ///< in feet/°F or meters/°C
    QStringList articles, contents; ///< four of each
    QVector<double> depthSamples, temperatureSamples; ///< as the file holds them

    bool metric() const { return unitCode == QLatin1String("AD"); }
    /// The dive log's comments: the memo, then each article and its content on a line.
    QString comments() const;
    /// The samples above 0, one per line in the shortest decimal form, lines ended by "\r\n".
    static QString profileText(const QVector<double>& samples);
};

/// The most samples of one kind a file may hold.
inline constexpr int WgmSampleCapacity = 4000;

/// Reads the text of a ".wgm" file. Throws ExchangeError naming `fileName`: an unknown unit,
/// a date, time or number that does not convert, more than WgmSampleCapacity samples of a
/// kind, or fewer values than the file's counts promise.
WgmDive parseWgm(const QString& text, const QString& fileName);

/// The dive's identifier from the file's name: the 8 characters before the first "." of the
/// name (the directory does not count), or the whole name before it when shorter.
QString wgmDiveStamp(const QString& filePath);

} // namespace zaf::exchange
