#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>
#include <QVector>

namespace zaf::fixtures {

/// A dive as the DiveMaster 2.0 "log" table holds it (the fields the importer reads).
struct DiveMasterDive {
    QVariant date; ///< a QDate, or the text a diver typed
    QTime timeIn;
    QString location, buddy, typeOfDive;
    double maximumDepth = 0, averageDepth = 0;
    int bottom = 0;
    QString groupIn, groupOut;
    double visibility = 0, airTemp = 0, surfaceTemp = 0, tempAtDepth = 0, psiIn = 0, psiOut = 0, weight = 0;
    bool wetsuit = false, drysuit = false, gloves = false;
    QString comments, bitmap;
    double altitude = 0;
};

/// An equipment item of DiveMaster 2.0 ("eqa") with its maintenance records ("eqb").
struct DiveMasterItem {
    QString itemCode, item, manufacturer, purchase, serial, servicing, description;
    QVector<QPair<QDate, QString>> maintenance;
};

/// Writes a DiveMaster 2.0 directory: "eqa", "eqb", "log" and "pin" tables, with the file
/// names in `upperCase` or lower case. A date given as text makes "Date" a text field.
void writeDiveMaster(const QString& directory, const QVector<DiveMasterItem>& items,
                     const QVector<DiveMasterDive>& dives, bool upperCase = false);

/// A dive of the AquaLand Graph 2.0 "log.db" with its profile file.
struct AqualandDive {
    QString id;       ///< "ID", also names the profile file
    QString mode;     ///< "1" metric
    QDate date;
    int number = 0;   ///< "No"
    QTime entry, surfacing;
    QString diver, site, buddy, weather;
    double averageDepth = 0, maximumDepth = 0, averageWater = 0, minimumWater = 0;
    double airTemp = 0, clarity = 0, startPressure = 0, endPressure = 0, weight = 0;
    QString articles[4], contents[4];
    QString memo;
    /// The profile file's text; empty writes none.
    QString profile;
};

/// A boat dive of 1998 at `location` with every field filled (a long comment included).
DiveMasterDive sampleDiveMasterDive(const QVariant& date, const QString& location, double depth);

/// Writes an AquaLand Graph 2.0 directory: "LOG.DB" and a profile file for each dive.
void writeAqualand(const QString& directory, const QVector<AqualandDive>& dives);

/// A dive of 3 August 2001 with one user article and a profile of three depth and two
/// temperature samples (surface interval 1:25, dive time 47 minutes).
AqualandDive sampleAqualandDive(const QString& id, const QString& mode);

/// A profile file's text: the first line with the surface interval and the dive time in
/// positions 12, 13 and 17, an unused line, the depth and then the temperature samples.
QString aqualandProfileText(int surfaceHours, int surfaceMinutes, int diveMinutes, const QStringList& depths,
                            const QStringList& temperatures);

} // namespace zaf::fixtures
