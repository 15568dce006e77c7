#pragma once

#include "exchange/uddf_model.h"

#include <QXmlStreamWriter>

class QIODevice;

namespace zaf::exchange {

/// The namespace of the exchange format's version 3.2 and the version written.
inline constexpr const char* UddfNamespace = "http://www.streit.cc/uddf/3.2/";
inline constexpr const char* UddfVersion = "3.2.3";

/// Writes a dive exchange file as it goes: the head (who wrote it, the owner, the buddies,
/// the sites and gases) first, then each dive as it comes, so that a log of any length is
/// written in the memory of one dive. Dives of the same day share a repetition group.
class UddfWriter {
public:
    /// `written` is the time the file says it was made.
    UddfWriter(QIODevice& device, QDateTime written);

    /// Everything but the dives of `head` (its dives are not written); called first.
    void writeHead(const UddfLog& head);
    void writeDive(const UddfDive& dive);
    /// Closes the open elements; false when the device failed.
    bool finish();

private:
    void writeGenerator();
    void writeOwner(const UddfLog& head);
    void writeEquipment(const QVector<UddfEquipment>& pieces);
    void writePerson(const char* element, const UddfPerson& person);
    void writeSites(const QVector<UddfSite>& sites);
    void writeMixes(const QVector<UddfMix>& mixes);
    void writeBeforeDive(const UddfDive& dive);
    void writeTank(const UddfTank& tank);
    void writeSamples(const UddfDive& dive);
    void writeAfterDive(const UddfDive& dive);
    void writeNotes(const QString& text);
    void text(const char* element, const QString& value);
    void number(const char* element, double value);
    void number(const char* element, const std::optional<double>& value);
    void attribute(const char* name, const QString& value);
    void link(const QString& ref);

    QXmlStreamWriter m_xml;
    QDateTime m_written;
    QDate m_groupDay;
    bool m_headWritten = false;
    bool m_inProfiles = false;
    bool m_inGroup = false;
    int m_groups = 0;
};

/// A whole log as the text of a file (the tests' and the fuzz target's way of writing one).
QByteArray uddfText(const UddfLog& log, const QDateTime& written);

/// The shortest text that reads back as exactly this number.
QString uddfNumber(double value);
QString uddfNumber(float value);

/// The text without characters an XML file cannot carry (control characters, lone
/// surrogates), which old records may hold.
QString xmlSafeText(const QString& text);

} // namespace zaf::exchange
