/*
 * Parses a version 3 dive exchange document with a pull parser into a UddfRead: the owner,
 * buddies, sites, gas mixes and dives, plus the dives skipped, a count of bad values and the names
 * of elements passed over. A Reader walks the tree with one read function per element kind, each
 * entered on a start element and left after its end element, so nesting is handled by plain
 * recursion. Every number goes through readNumber and every passed-over element through passOver,
 * and both record into the shared m_read. XML errors are turned into ExchangeError only once the
 * root is done, and each dive's samples and events are then sorted by time.
 */
#include "exchange/uddf_reader.h"

#include "exchange/exchange_error.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>

namespace zaf::exchange {

namespace {

/// Samples later than this are taken for a damaged time, not a dive.
constexpr double LongestDive = 48 * 3600.0;

/// Reads one file. Each read… function is called on a start element and returns after its
/// end element, so the elements it does not know can be passed over whole.
class Reader {
public:
    // The parser reads straight from the device, so the device must stay open and alive until
    // read() returns.
    Reader(QIODevice& device, QString fileName) : m_xml(&device), m_fileName(std::move(fileName)) {}

    UddfRead read();

private:
    bool is(const char* name) const { return m_xml.name() == QLatin1StringView(name); }
    void passOver();
    QString readText();
    std::optional<double> readNumber();
    void badValue(const QString& text);
    QString idAttribute() const { return m_xml.attributes().value(QStringLiteral("id")).toString(); }
    QString refAttribute() const { return m_xml.attributes().value(QStringLiteral("ref")).toString(); }

    void readDivers();
    UddfPerson readPerson();
    QString readPersonalName();
    void readSites();
    UddfSite readSite();
    void readGeography(UddfSite& site);
    void readMixes();
    UddfMix readMix();
    void readProfiles();
    void readDive();
    void readBeforeDive(UddfDive& dive);
    void readSurfaceInterval(UddfDive& dive);
    void readEquipmentUsed(UddfDive& dive);
    void readAfterDive(UddfDive& dive);
    QString readNotes();
    int readRating();
    UddfTank readTank();
    void readSamples(UddfDive& dive);
    void readWaypoint(UddfDive& dive);
    float sampleValue(const std::optional<double>& value, double limit, const char* name);
    void checkWellFormed();

    QXmlStreamReader m_xml;
    QString m_fileName;
    UddfRead m_read;
};

// Must be called once: it consumes the whole device and moves m_read out at the end.
UddfRead Reader::read()
{
    // A non-zero offset means something was read before the parser failed, so a broken prologue is
    // told as an XML error rather than as an empty file.
    if (!m_xml.readNextStartElement()) {
        if (m_xml.characterOffset() > 0)
            checkWellFormed();
        throw ExchangeError(QStringLiteral("The file %1 holds no dives: it is empty.").arg(m_fileName));
    }
    if (m_xml.name() != QLatin1StringView("uddf"))
        throw ExchangeError(QStringLiteral("The file %1 is no UDDF file: it begins with <%2>, not <uddf>.")
                                .arg(m_fileName, m_xml.name().toString()));
    const QString version = m_xml.attributes().value(QStringLiteral("version")).toString().trimmed();
    // A missing version is accepted; "3.2.0" passes, while "2.2" throws.
    if (!version.isEmpty() && !version.startsWith(QLatin1Char('3')))
        throw ExchangeError(QStringLiteral("The file %1 is UDDF version %2; this program reads version 3.")
                                .arg(m_fileName, version));
    while (m_xml.readNextStartElement()) {
        if (is("diver"))
            readDivers();
        else if (is("divesite"))
            readSites();
        else if (is("gasdefinitions"))
            readMixes();
        else if (is("profiledata"))
            readProfiles();
        else if (is("generator"))
            m_xml.skipCurrentElement(); // who wrote the file is nothing to keep or tell
        else
            passOver();
    }
    // An XML error inside the root makes every nested readNextStartElement loop return false, so
    // it surfaces here, before the trailing part is read.
    checkWellFormed();
    // Whatever follows the root element must still be well-formed.
    while (!m_xml.atEnd())
        m_xml.readNext();
    checkWellFormed();
    // Waypoints may come in any order in the file; stable sorting keeps file order among equal
    // times.
    for (UddfDive& dive : m_read.log.dives) {
        std::stable_sort(dive.samples.begin(), dive.samples.end(),
                         [](const UddfSample& a, const UddfSample& b) { return a.time < b.time; });
        std::stable_sort(dive.events.begin(), dive.events.end(),
                         [](const UddfEvent& a, const UddfEvent& b) { return a.time < b.time; });
    }
    return std::move(m_read);
}

// Does nothing without an error; a premature end gets its own message with the line, and any other
// error names its line, column and the parser's text.
void Reader::checkWellFormed()
{
    if (!m_xml.hasError())
        return;
    if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
        throw ExchangeError(QStringLiteral("The UDDF file %1 is cut short: it ends at line %2 before its last element is closed.")
                                .arg(m_fileName)
                                .arg(m_xml.lineNumber()));
    throw ExchangeError(QStringLiteral("The UDDF file %1 cannot be read at line %2, column %3: %4")
                            .arg(m_fileName)
                            .arg(m_xml.lineNumber())
                            .arg(m_xml.columnNumber())
                            .arg(m_xml.errorString()));
}

// Each element name is listed once, in the order first met; skipCurrentElement also consumes all
// its children.
void Reader::passOver()
{
    const QString name = m_xml.name().toString();
    if (!m_read.passedOver.contains(name))
        m_read.passedOver.append(name);
    m_xml.skipCurrentElement();
}

QString Reader::readText()
{
    return m_xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
}

// Returns none for an empty element without counting it, but counts an unreadable one as bad.
// Example: "12,5" fails as a number, is retried as "12.5" and gives 12.5.
std::optional<double> Reader::readNumber()
{
    // Called for every value of every sample: no copies unless the value is odd.
    const QString text = m_xml.readElementText(QXmlStreamReader::SkipChildElements);
    const QStringView value = QStringView(text).trimmed();
    if (value.isEmpty())
        return std::nullopt;
    bool ok = false;
    double number = value.toDouble(&ok);
    // Some programs write the decimal comma of their language.
    if (!ok && value.contains(QLatin1Char(',')))
        number = value.toString().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    // Non-finite results are counted as bad too; the recorded text is cut to 40 characters.
    if (!ok || !std::isfinite(number)) {
        // At the end element the reader still names the element.
        badValue(QStringLiteral("<%1> \"%2\"").arg(m_xml.name().toString(), value.left(40).toString()));
        return std::nullopt;
    }
    return number;
}

void Reader::badValue(const QString& text)
{
    // Every bad value is counted, but only the text of the first is kept.
    if (m_read.badValues++ == 0)
        m_read.firstBadValue = text;
}

// A second owner element replaces the first; buddies are appended in file order.
void Reader::readDivers()
{
    while (m_xml.readNextStartElement()) {
        if (is("owner"))
            m_read.log.owner = readPerson();
        else if (is("buddy"))
            m_read.log.buddies.append(readPerson());
        else
            passOver();
    }
}

UddfPerson Reader::readPerson()
{
    // The id is read before moving inside, since attributes belong to the start element.
    UddfPerson person;
    person.id = idAttribute();
    while (m_xml.readNextStartElement()) {
        if (is("personal"))
            person.name = readPersonalName();
        else
            passOver();
    }
    return person;
}

QString Reader::readPersonalName()
{
    QString first, middle, last;
    while (m_xml.readNextStartElement()) {
        if (is("firstname"))
            first = readText();
        else if (is("middlename"))
            middle = readText();
        else if (is("lastname"))
            last = readText();
        else
            m_xml.skipCurrentElement(); // the rest of a person is not a buddy's name
    }
    // Empty or blank parts are dropped, so a missing middle name gives "Ann Lee", not "Ann  Lee".
    return QStringList{first, middle, last}.filter(QRegularExpression(QStringLiteral("\\S"))).join(QLatin1Char(' '));
}

void Reader::readSites()
{
    while (m_xml.readNextStartElement()) {
        if (is("site"))
            m_read.log.sites.append(readSite());
        else
            passOver();
    }
}

UddfSite Reader::readSite()
{
    UddfSite site;
    site.id = idAttribute();
    while (m_xml.readNextStartElement()) {
        if (is("name"))
            site.name = readText();
        else if (is("geography"))
            readGeography(site);
        else if (is("notes"))
            site.notes = readNotes();
        else
            passOver();
    }
    return site;
}

void Reader::readGeography(UddfSite& site)
{
    while (m_xml.readNextStartElement()) {
        if (is("location"))
            site.location = readText();
        else if (is("latitude"))
            site.latitude = readNumber();
        else if (is("longitude"))
            site.longitude = readNumber();
        else if (is("altitude"))
            site.altitude = readNumber();
        else
            passOver();
    }
}

void Reader::readMixes()
{
    while (m_xml.readNextStartElement()) {
        if (is("mix"))
            m_read.log.mixes.append(readMix());
        else
            passOver();
    }
}

/// A fraction as the format has it; some programs write percentages instead.
std::optional<double> fraction(std::optional<double> value)
{
    if (value && *value > 1)
        *value /= 100;
    if (value && (*value < 0 || *value > 1))
        return std::nullopt;
    return value;
}

UddfMix Reader::readMix()
{
    UddfMix mix;
    mix.id = idAttribute();
    while (m_xml.readNextStartElement()) {
        if (is("name"))
            mix.name = readText();
        else if (is("o2"))
            mix.o2 = fraction(readNumber()).value_or(mix.o2);
        else if (is("he"))
            mix.he = fraction(readNumber()).value_or(mix.he);
        else
            m_xml.skipCurrentElement(); // nitrogen, argon, prices: worked out or not kept
    }
    return mix;
}

// Calls itself for repetition groups, so dives nested at any depth are reached.
void Reader::readProfiles()
{
    // Dives sit in repetition groups; a dive met anywhere below is taken.
    while (m_xml.readNextStartElement()) {
        if (is("dive"))
            readDive();
        else if (is("repetitiongroup"))
            readProfiles();
        else
            passOver();
    }
}

/// A time as the format writes it, read as the local time it says: a zone given is dropped,
/// since the diver's log keeps the clock time of the dive.
QDateTime localTime(QString text)
{
    // Example: "2021-05-03 10:00:00+02:00" becomes "2021-05-03T10:00:00" and is read as 10:00
    // local time.
    static const QRegularExpression zone(QStringLiteral("(Z|[+-]\\d\\d:?\\d\\d)$"));
    text = text.trimmed().replace(QLatin1Char(' '), QLatin1Char('T'));
    // Only text longer than a bare date is stripped of a zone.
    if (text.size() > 10)
        text.remove(zone);
    // Tried with milliseconds first, then plain ISO, then as a bare date at the start of that day.
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid())
        time = QDateTime::fromString(text, Qt::ISODate);
    if (!time.isValid()) {
        const QDate day = QDate::fromString(text, Qt::ISODate);
        if (day.isValid())
            time = day.startOfDay();
    }
    // A year no log can hold is a damaged date.
    if (!time.isValid() || time.date().year() < 1800 || time.date().year() > 9999)
        return {};
    time.setTimeSpec(Qt::LocalTime);
    return time;
}

// Dives without a valid date are never added to the log; they are listed in skippedDives instead.
void Reader::readDive()
{
    UddfDive dive;
    dive.id = idAttribute();
    while (m_xml.readNextStartElement()) {
        if (is("informationbeforedive"))
            readBeforeDive(dive);
        else if (is("informationafterdive"))
            readAfterDive(dive);
        else if (is("tankdata"))
            dive.tanks.append(readTank());
        else if (is("samples"))
            readSamples(dive);
        else if (is("datetime")) // where older versions of the format had it
            dive.start = localTime(readText());
        else
            passOver();
    }
    if (!dive.start.isValid()) {
        // The 1-based position among all dives met: after two taken and one skipped dive, the next
        // is number 4.
        const qsizetype position = m_read.log.dives.size() + m_read.skippedDives.size() + 1;
        const QString name = dive.id.isEmpty() ? QStringLiteral("number %1").arg(position)
                                               : QStringLiteral("\"%1\"").arg(dive.id.left(40));
        m_read.skippedDives.append(QStringLiteral("dive %1 has no valid date and time").arg(name));
        return;
    }
    m_read.log.dives.append(std::move(dive));
}

void Reader::readBeforeDive(UddfDive& dive)
{
    while (m_xml.readNextStartElement()) {
        // Every link goes into buddyRefs; UddfReferences::siteOf later picks out the one that
        // names a site.
        if (is("link")) {
            // Site or buddy: which one is known once the whole file is read.
            const QString ref = refAttribute();
            if (!ref.isEmpty())
                dive.buddyRefs.append(ref);
            m_xml.skipCurrentElement();
        } else if (is("divenumber")) {
            const std::optional<double> number = readNumber();
            // Only numbers from 1 below 1e9 are taken, cut to an int, so the int conversion cannot
            // overflow.
            if (number && *number >= 1 && *number < 1e9)
                dive.number = int(*number);
        } else if (is("datetime")) {
            dive.start = localTime(readText());
        } else if (is("airtemperature")) {
            dive.airTemperature = readNumber();
        } else if (is("surfaceintervalbeforedive")) {
            readSurfaceInterval(dive);
        } else if (is("equipmentused")) {
            readEquipmentUsed(dive);
        } else {
            passOver();
        }
    }
}

// Only passedtime is kept; other children are skipped without being listed as passed over.
void Reader::readSurfaceInterval(UddfDive& dive)
{
    while (m_xml.readNextStartElement()) {
        if (is("passedtime"))
            dive.surfaceInterval = readNumber();
        else
            m_xml.skipCurrentElement(); // "infinity": the first dive, no interval
    }
}

void Reader::readEquipmentUsed(UddfDive& dive)
{
    while (m_xml.readNextStartElement()) {
        if (is("leadquantity"))
            dive.lead = readNumber();
        else
            passOver();
    }
}

void Reader::readAfterDive(UddfDive& dive)
{
    while (m_xml.readNextStartElement()) {
        if (is("greatestdepth"))
            dive.greatestDepth = readNumber();
        else if (is("averagedepth"))
            dive.averageDepth = readNumber();
        else if (is("diveduration"))
            dive.duration = readNumber();
        else if (is("lowesttemperature"))
            dive.lowestTemperature = readNumber();
        else if (is("visibility"))
            dive.visibility = readNumber();
        else if (is("notes"))
            dive.notes = readNotes();
        else if (is("rating"))
            dive.rating = readRating();
        else
            passOver();
    }
}

// Paragraphs keep their text untrimmed and are joined with CRLF line breaks.
QString Reader::readNotes()
{
    QStringList paras;
    while (m_xml.readNextStartElement()) {
        if (is("para"))
            paras.append(m_xml.readElementText(QXmlStreamReader::SkipChildElements));
        else
            m_xml.skipCurrentElement(); // links to pictures and the like
    }
    return paras.join(QStringLiteral("\r\n"));
}

// Gives 0 when no rating value from 1 to 10 is found; 7.6 rounds to 8, and a later value replaces
// an earlier one.
int Reader::readRating()
{
    int rating = 0;
    while (m_xml.readNextStartElement()) {
        if (is("ratingvalue")) {
            const std::optional<double> value = readNumber();
            if (value && *value >= 1 && *value <= 10)
                rating = int(std::lround(*value));
        } else {
            m_xml.skipCurrentElement();
        }
    }
    return rating;
}

UddfTank Reader::readTank()
{
    UddfTank tank;
    while (m_xml.readNextStartElement()) {
        if (is("link")) {
            // Only the first link of a tank is used as its mix.
            if (tank.mixRef.isEmpty())
                tank.mixRef = refAttribute();
            m_xml.skipCurrentElement();
        } else if (is("tankvolume")) {
            tank.volume = readNumber();
        } else if (is("tankpressurebegin")) {
            tank.begin = readNumber();
        } else if (is("tankpressureend")) {
            tank.end = readNumber();
        } else {
            passOver();
        }
    }
    return tank;
}

void Reader::readSamples(UddfDive& dive)
{
    while (m_xml.readNextStartElement()) {
        if (is("waypoint"))
            readWaypoint(dive);
        else
            passOver();
    }
}

/// A sample value within `limit` of 0 … limit as a float; otherwise none, told as bad.
float Reader::sampleValue(const std::optional<double>& value, double limit, const char* name)
{
    // A missing value gives NoValue without counting; an out-of-range one is counted as bad.
    if (!value)
        return NoValue;
    if (*value < 0 || *value > limit) {
        badValue(QStringLiteral("<%1> \"%2\"").arg(QLatin1String(name)).arg(*value));
        return NoValue;
    }
    return float(*value);
}

// A waypoint is dropped whole, alarms and marker included, when its time is missing, negative or
// beyond LongestDive (172800 seconds); that counts as one bad value.
void Reader::readWaypoint(UddfDive& dive)
{
    std::optional<double> time, depth, temperature;
    QStringList alarms;
    std::optional<QString> marker;
    while (m_xml.readNextStartElement()) {
        if (is("divetime"))
            time = readNumber();
        else if (is("depth"))
            depth = readNumber();
        else if (is("temperature"))
            temperature = readNumber();
        else if (is("alarm"))
            alarms.append(readText());
        else if (is("setmarker"))
            marker = readText();
        else
            passOver();
    }
    if (!time || *time < 0 || *time > LongestDive) {
        badValue(time ? QStringLiteral("<divetime> \"%1\"").arg(*time) : QStringLiteral("<waypoint> without <divetime>"));
        return;
    }
    const float at = float(*time);
    const UddfSample sample{at, sampleValue(depth, 1000, "depth"), sampleValue(temperature, 400, "temperature")};
    // A sample with neither depth nor temperature is not stored, but its alarms and marker still
    // are.
    if (hasValue(sample.depth) || hasValue(sample.temperature))
        dive.samples.append(sample);
    for (const QString& alarm : alarms)
        if (!alarm.isEmpty())
            dive.events.append({at, alarm, QString()});
    if (marker)
        dive.events.append({at, QString(), *marker});
}

} // namespace

UddfRead readUddf(QIODevice& device, const QString& fileName)
{
    return Reader(device, fileName).read();
}

UddfRead readUddf(const QByteArray& bytes, const QString& fileName)
{
    // The buffer lives only for this call, which reads it to the end before returning.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readUddf(buffer, fileName);
}

} // namespace zaf::exchange
