/*
 * Streams a dive log out as dive exchange XML through the QXmlStreamWriter that UddfWriter holds.
 * writeHead emits the root element, the generator, the owner with equipment and buddies, the sites
 * and the gas mixes. Each writeDive then appends one dive, opening the profile data element on the
 * first dive and a repetition group whenever the start date changes, and finish closes whatever is
 * still open. The free helpers give every number its shortest round-trip text and strip characters
 * XML cannot hold; text and attribute pass every value through that filter. uddfText drives the
 * whole sequence into an in-memory buffer.
 */
#include "exchange/uddf_writer.h"

#include <QBuffer>
#include <algorithm>
#include <QRegularExpression>
#include <charconv>

namespace zaf::exchange {

namespace {

/// The order the format wants the kinds of equipment in.
const char* const kEquipmentOrder[] = {
    "boots", "buoyancycontroldevice", "compass", "divecomputer", "fins",  "gloves",        "knife",
    "lead",  "light",                 "mask",    "regulator",    "suit",  "tank",          "variouspieces",
    "watch",
};

// Index of `kind` in kEquipmentOrder, matched exactly and case-sensitively. Any unlisted kind gets
// the array size (15), so it sorts after every listed kind, "watch" included.
int equipmentRank(const QString& kind)
{
    for (int i = 0; i < int(std::size(kEquipmentOrder)); ++i)
        if (kind == QLatin1String(kEquipmentOrder[i]))
            return i;
    return int(std::size(kEquipmentOrder));
}

QString isoDateTime(const QDateTime& time)
{
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// std::to_chars without a format writes the shortest digits that parse back to the same value, in
// fixed or scientific form. The float instantiation does this at float precision, so 0.1f gives
// "0.1" rather than the digits of its widened double. On a conversion error the text is "0".
template <typename Number>
QString shortestText(Number value)
{
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc())
        return QStringLiteral("0");
    return QString::fromLatin1(buffer, end - buffer);
}

/// The first and last names the format asks for, from a name kept as one text.
std::pair<QString, QString> splitName(const QString& name)
{
    const QString trimmed = name.trimmed();
    // The name splits at its last space, so every earlier word stays in the first name: "A B C"
    // gives first "A B" and last "C". A single word is all first name with an empty last name, and
    // an empty or blank name gives two empty texts.
    const qsizetype space = trimmed.lastIndexOf(QLatin1Char(' '));
    if (space < 0)
        return {trimmed, QString()};
    return {trimmed.left(space).trimmed(), trimmed.mid(space + 1)};
}

} // namespace

// Non-finite values (NaN, infinities) have no number form in the file and are written as 0.
QString uddfNumber(double value)
{
    return shortestText(std::isfinite(value) ? value : 0.0);
}

QString uddfNumber(float value)
{
    return shortestText(std::isfinite(value) ? value : 0.0f);
}

// Keeps tab, line feed, carriage return, the characters from U+0020 up to U+FFFD outside the
// surrogate block, and each high surrogate directly followed by a low one. Everything else,
// including lone surrogates and U+FFFE/U+FFFF, is dropped rather than replaced, so the result can
// be shorter than the input.
QString xmlSafeText(const QString& text)
{
    QString safe;
    safe.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            safe += c;
            safe += text.at(++i);
            continue;
        }
        const char16_t u = c.unicode();
        const bool allowed = u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u < 0xD800) || (u >= 0xE000 && u < 0xFFFE);
        if (allowed)
            safe += c;
    }
    return safe;
}

// Auto-formatting indents nested elements by one space each; writeSamples switches it off for the
// waypoints and then back on.
UddfWriter::UddfWriter(QIODevice& device, QDateTime written)
    : m_xml(&device), m_written(std::move(written))
{
    m_xml.setAutoFormatting(true);
    m_xml.setAutoFormattingIndent(1);
}

// Writes the root element and everything that precedes the profile data, and leaves the root open
// for writeDive and finish. m_headWritten lets finish supply an empty head when none was written.
void UddfWriter::writeHead(const UddfLog& head)
{
    m_xml.writeStartDocument();
    m_xml.writeStartElement(QStringLiteral("uddf"));
    m_xml.writeDefaultNamespace(QString::fromLatin1(UddfNamespace));
    m_xml.writeAttribute(QStringLiteral("version"), QString::fromLatin1(UddfVersion));
    writeGenerator();
    writeOwner(head);
    writeSites(head.sites);
    writeMixes(head.mixes);
    m_headWritten = true;
}

void UddfWriter::writeGenerator()
{
    m_xml.writeStartElement(QStringLiteral("generator"));
    text("name", QStringLiteral("ZAF"));
    text("type", QStringLiteral("logbook"));
    m_xml.writeStartElement(QStringLiteral("manufacturer"));
    attribute("id", QStringLiteral("zaf-maker"));
    text("name", QStringLiteral("Quorvane"));
    m_xml.writeEndElement();
    if (m_written.isValid())
        text("datetime", isoDateTime(m_written));
    m_xml.writeEndElement();
}

void UddfWriter::writeOwner(const UddfLog& head)
{
    m_xml.writeStartElement(QStringLiteral("diver"));
    m_xml.writeStartElement(QStringLiteral("owner"));
    // An owner without an id gets "owner", so the element always carries an id.
    attribute("id", head.owner.id.isEmpty() ? QStringLiteral("owner") : head.owner.id);
    const auto [first, last] = splitName(head.owner.name);
    m_xml.writeStartElement(QStringLiteral("personal"));
    text("firstname", first);
    text("lastname", last);
    m_xml.writeEndElement();
    // Equipment sits inside the owner element and is left out entirely when there is none. Buddies
    // follow the owner as siblings within the diver element.
    if (!head.equipment.isEmpty())
        writeEquipment(head.equipment);
    m_xml.writeEndElement();
    for (const UddfPerson& buddy : head.buddies)
        writePerson("buddy", buddy);
    m_xml.writeEndElement();
}

void UddfWriter::writeEquipment(const QVector<UddfEquipment>& pieces)
{
    // Sorting pointers leaves `pieces` untouched. stable_sort keeps pieces of the same kind in
    // their given order, and unlisted kinds end up last.
    QVector<const UddfEquipment*> ordered;
    for (const UddfEquipment& piece : pieces)
        ordered.append(&piece);
    std::stable_sort(ordered.begin(), ordered.end(), [](const UddfEquipment* a, const UddfEquipment* b) {
        return equipmentRank(a->kind) < equipmentRank(b->kind);
    });
    m_xml.writeStartElement(QStringLiteral("equipment"));
    for (const UddfEquipment* piece : ordered) {
        const int rank = equipmentRank(piece->kind);
        // A kind outside the list becomes a "variouspieces" element, so only listed element names
        // are written.
        m_xml.writeStartElement(rank < int(std::size(kEquipmentOrder)) ? piece->kind : QStringLiteral("variouspieces"));
        attribute("id", piece->id);
        text("name", piece->name);
        if (!piece->manufacturer.isEmpty()) {
            m_xml.writeStartElement(QStringLiteral("manufacturer"));
            // The maker's id is the piece's id with "-maker" appended, e.g. "reg1" gives
            // "reg1-maker".
            attribute("id", piece->id + QStringLiteral("-maker"));
            text("name", piece->manufacturer);
            m_xml.writeEndElement();
        }
        if (!piece->model.isEmpty())
            text("model", piece->model);
        if (!piece->serialNumber.isEmpty())
            text("serialnumber", piece->serialNumber);
        if (piece->purchased.isValid()) {
            m_xml.writeStartElement(QStringLiteral("purchase"));
            // A purchase date is written as its local midnight.
            text("datetime", isoDateTime(piece->purchased.startOfDay()));
            m_xml.writeEndElement();
        }
        writeNotes(piece->notes);
        m_xml.writeEndElement();
    }
    m_xml.writeEndElement();
}

void UddfWriter::writePerson(const char* element, const UddfPerson& person)
{
    m_xml.writeStartElement(QLatin1String(element));
    attribute("id", person.id);
    const auto [first, last] = splitName(person.name);
    m_xml.writeStartElement(QStringLiteral("personal"));
    text("firstname", first);
    text("lastname", last);
    m_xml.writeEndElement();
    m_xml.writeEndElement();
}

void UddfWriter::writeSites(const QVector<UddfSite>& sites)
{
    // With no sites the divesite element is left out altogether.
    if (sites.isEmpty())
        return;
    m_xml.writeStartElement(QStringLiteral("divesite"));
    for (const UddfSite& site : sites) {
        m_xml.writeStartElement(QStringLiteral("site"));
        attribute("id", site.id);
        text("name", site.name);
        m_xml.writeStartElement(QStringLiteral("geography"));
        text("location", site.location);
        number("latitude", site.latitude);
        number("longitude", site.longitude);
        number("altitude", site.altitude);
        m_xml.writeEndElement();
        writeNotes(site.notes);
        m_xml.writeEndElement();
    }
    m_xml.writeEndElement();
}

void UddfWriter::writeMixes(const QVector<UddfMix>& mixes)
{
    // With no mixes the gasdefinitions element is left out altogether.
    if (mixes.isEmpty())
        return;
    m_xml.writeStartElement(QStringLiteral("gasdefinitions"));
    for (const UddfMix& mix : mixes) {
        m_xml.writeStartElement(QStringLiteral("mix"));
        attribute("id", mix.id);
        text("name", mix.name);
        number("o2", mix.o2);
        // Nitrogen is what oxygen and helium leave, floored at 0. For example, o2 0.32 with he 0
        // gives about 0.68, while o2 0.5 with he 0.6 gives 0 instead of a negative fraction.
        number("n2", std::max(0.0, 1.0 - mix.o2 - mix.he));
        number("he", mix.he);
        m_xml.writeEndElement();
    }
    m_xml.writeEndElement();
}

void UddfWriter::writeDive(const UddfDive& dive)
{
    // The profile data opens with the first dive: the format wants none rather than an
    // empty one.
    if (!m_inProfiles) {
        m_xml.writeStartElement(QStringLiteral("profiledata"));
        m_inProfiles = true;
    }
    const QDate day = dive.start.date();
    // A new repetition group starts whenever this dive's start date differs from the previous
    // dive's, so only consecutive dives of one day share a group. Ids run group1, group2 and so
    // on, and the open group is closed here or by finish.
    if (!m_inGroup || day != m_groupDay) {
        if (m_inGroup)
            m_xml.writeEndElement();
        m_xml.writeStartElement(QStringLiteral("repetitiongroup"));
        attribute("id", QStringLiteral("group%1").arg(++m_groups));
        m_inGroup = true;
        m_groupDay = day;
    }
    m_xml.writeStartElement(QStringLiteral("dive"));
    attribute("id", dive.id);
    writeBeforeDive(dive);
    for (const UddfTank& tank : dive.tanks)
        writeTank(tank);
    // The samples element is written only when there are samples or events.
    if (!dive.samples.isEmpty() || !dive.events.isEmpty())
        writeSamples(dive);
    writeAfterDive(dive);
    m_xml.writeEndElement();
}

void UddfWriter::writeBeforeDive(const UddfDive& dive)
{
    m_xml.writeStartElement(QStringLiteral("informationbeforedive"));
    // Links come first: the site, then each buddy in order.
    if (!dive.siteRef.isEmpty())
        link(dive.siteRef);
    for (const QString& buddy : dive.buddyRefs)
        link(buddy);
    // A dive number of 0 or below counts as none and is left out.
    if (dive.number > 0)
        text("divenumber", QString::number(dive.number));
    text("datetime", isoDateTime(dive.start));
    number("airtemperature", dive.airTemperature);
    if (dive.surfaceInterval) {
        m_xml.writeStartElement(QStringLiteral("surfaceintervalbeforedive"));
        // The interval is clamped to 0..1e12 and rounded to a whole number, e.g. 3599.6 gives 3600
        // and a negative value gives 0.
        text("passedtime", QString::number(qint64(std::llround(std::clamp(*dive.surfaceInterval, 0.0, 1e12)))));
        m_xml.writeEndElement();
    }
    if (dive.lead) {
        m_xml.writeStartElement(QStringLiteral("equipmentused"));
        number("leadquantity", dive.lead);
        m_xml.writeEndElement();
    }
    m_xml.writeEndElement();
}

void UddfWriter::writeTank(const UddfTank& tank)
{
    m_xml.writeStartElement(QStringLiteral("tankdata"));
    if (!tank.mixRef.isEmpty())
        link(tank.mixRef);
    number("tankvolume", tank.volume);
    // The format wants a start pressure; a tank known only by its gas says 0.
    number("tankpressurebegin", tank.begin.value_or(0));
    // Unlike the start pressure, the end pressure is omitted when unknown.
    number("tankpressureend", tank.end);
    m_xml.writeEndElement();
}

void UddfWriter::writeSamples(const UddfDive& dive)
{
    m_xml.writeStartElement(QStringLiteral("samples"));
    const QVector<UddfEvent>& events = dive.events;
    // `next` indexes the first event not yet written and is shared by every writeWaypoint call.
    // Events are therefore consumed from the front, in vector order, while their time is at most
    // the waypoint's time.
    qsizetype next = 0;
    // An event at a sample's time goes into its waypoint (one marker a waypoint); any other
    // has a waypoint of its own at its time.
    const auto writeWaypoint = [&](const UddfSample* sample, float time) {
        QStringList alarms;
        QString marker;
        bool hasMarker = false;
        // Example: samples at 0, 10 and 20 s, with events marker@5, alarm@10, marker@10, marker@10
        // and marker@25. At 10, marker@5 first gets its own waypoint, then the waypoint at 10
        // carries the alarm, the depth and the first marker@10. The second marker@10 stops the
        // loop and is written alone before the waypoint at 20. marker@25 is left for the loop
        // after the samples.
        while (next < events.size() && events[next].time <= time) {
            const UddfEvent& event = events[next];
            // An earlier event gets a standalone waypoint holding its alarm or, when it has no
            // alarm, its marker, never both.
            if (event.time < time && sample) {
                // Earlier than the sample: written alone first.
                m_xml.writeStartElement(QStringLiteral("waypoint"));
                if (!event.alarm.isEmpty())
                    text("alarm", event.alarm);
                text("divetime", uddfNumber(event.time));
                if (event.alarm.isEmpty())
                    text("setmarker", event.marker);
                m_xml.writeEndElement();
            } else if (!event.alarm.isEmpty()) {
                alarms.append(event.alarm);
            } else if (!hasMarker) {
                marker = event.marker;
                hasMarker = true;
            } else {
                break; // a second marker at this time: a waypoint of its own below
            }
            ++next;
        }
        m_xml.writeStartElement(QStringLiteral("waypoint"));
        for (const QString& alarm : alarms)
            text("alarm", alarm);
        // Depth and temperature are written only when hasValue says the sample holds them; an
        // event-only waypoint has neither.
        if (sample && hasValue(sample->depth))
            text("depth", uddfNumber(sample->depth));
        text("divetime", uddfNumber(time));
        if (hasMarker)
            text("setmarker", marker);
        if (sample && hasValue(sample->temperature))
            text("temperature", uddfNumber(sample->temperature));
        m_xml.writeEndElement();
    };
    // A waypoint a line: a profile of thousands of them stays readable and a third the size.
    m_xml.setAutoFormatting(false);
    for (const UddfSample& sample : dive.samples) {
        // With auto-formatting off, a bare newline before each waypoint puts it on its own line.
        m_xml.writeCharacters(QStringLiteral("\n"));
        writeWaypoint(&sample, sample.time);
    }
    // Events later than the last sample get waypoints of their own. Each call takes the time of
    // events[next] and consumes at least that event, so the loop ends.
    while (next < events.size()) {
        m_xml.writeCharacters(QStringLiteral("\n"));
        writeWaypoint(nullptr, events[next].time);
    }
    m_xml.writeCharacters(QStringLiteral("\n"));
    m_xml.writeEndElement();
    // Auto-formatting is restored only after the samples element closes, so the rest of the dive
    // is indented again.
    m_xml.setAutoFormatting(true);
}

void UddfWriter::writeAfterDive(const UddfDive& dive)
{
    m_xml.writeStartElement(QStringLiteral("informationafterdive"));
    number("lowesttemperature", dive.lowestTemperature);
    // Greatest depth and duration are always written, as 0 when unknown; the other values are left
    // out when missing.
    number("greatestdepth", dive.greatestDepth.value_or(0));
    number("visibility", dive.visibility);
    writeNotes(dive.notes);
    // Only ratings from 1 to 10 are written; any other value, 0 included, omits the rating.
    if (dive.rating >= 1 && dive.rating <= 10) {
        m_xml.writeStartElement(QStringLiteral("rating"));
        text("ratingvalue", QString::number(dive.rating));
        m_xml.writeEndElement();
    }
    number("diveduration", dive.duration.value_or(0));
    number("averagedepth", dive.averageDepth);
    m_xml.writeEndElement();
}

void UddfWriter::writeNotes(const QString& notes)
{
    // "\r\n" is tried first, so a CRLF counts as one break rather than two. Notes that are empty
    // or only whitespace produce no element, while an empty line inside the notes becomes an empty
    // para.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    if (notes.trimmed().isEmpty())
        return;
    m_xml.writeStartElement(QStringLiteral("notes"));
    for (const QString& line : notes.split(lineBreak))
        text("para", line);
    m_xml.writeEndElement();
}

bool UddfWriter::finish()
{
    // A writer never given a head still gets the root element and generator, so the output is a
    // complete document.
    if (!m_headWritten)
        writeHead({});
    // The group closes before the profile data that contains it; writeEndDocument then closes the
    // root.
    if (m_inGroup)
        m_xml.writeEndElement();
    if (m_inProfiles)
        m_xml.writeEndElement();
    m_xml.writeEndDocument();
    // hasError reports a failed write to the device, which turns into false here.
    return !m_xml.hasError();
}

void UddfWriter::text(const char* element, const QString& value)
{
    const QString safe = xmlSafeText(value);
    // Text without carriage returns goes out as an ordinary escaped element.
    if (!safe.contains(QLatin1Char('\r'))) {
        m_xml.writeTextElement(QLatin1String(element), safe);
        return;
    }
    // A reader turns a carriage return written as it is into a line feed; as a reference it
    // stays what the record holds.
    m_xml.writeStartElement(QLatin1String(element));
    // Each carriage return becomes the character reference &#13; between the pieces: "a\rb" is
    // written as a&#13;b, which a reader returns as "a\rb".
    const QStringList pieces = safe.split(QLatin1Char('\r'));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            m_xml.writeEntityReference(QStringLiteral("#13"));
        m_xml.writeCharacters(pieces[i]);
    }
    m_xml.writeEndElement();
}

void UddfWriter::number(const char* element, double value)
{
    m_xml.writeTextElement(QLatin1String(element), uddfNumber(value));
}

void UddfWriter::number(const char* element, const std::optional<double>& value)
{
    // A missing value writes no element at all.
    if (value)
        number(element, *value);
}

void UddfWriter::attribute(const char* name, const QString& value)
{
    // Attribute values pass through the same character filter as element text.
    m_xml.writeAttribute(QLatin1String(name), xmlSafeText(value));
}

void UddfWriter::link(const QString& ref)
{
    // writeEmptyElement leaves the element open for attributes, so the ref attribute lands on this
    // link.
    m_xml.writeEmptyElement(QStringLiteral("link"));
    attribute("ref", ref);
}

QByteArray uddfText(const UddfLog& log, const QDateTime& written)
{
    // Writes the head, every dive of the log in order and then finish, all into `bytes` through
    // the buffer.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    UddfWriter writer(buffer, written);
    writer.writeHead(log);
    for (const UddfDive& dive : log.dives)
        writer.writeDive(dive);
    writer.finish();
    return bytes;
}

} // namespace zaf::exchange
