#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace zaf::exchange {

// The logbook's own comma-separated format: a header of field names, an empty line, then
// one record per line with every "," inside a value written as "{comma}". Nothing is
// quoted, so a value holding a line break spreads over several lines of the file. A "{"
// that would read back as the start of a stand-in is itself written as "{brace}", so text
// a diver typed as "{comma}" comes back as typed; files of earlier versions, which never
// wrote "{brace}", read as they always did.

/// The separator and its stand-in inside values.
inline constexpr QLatin1StringView CsvComma{"{comma}"};
/// The stand-in for a "{" that would otherwise start a stand-in.
inline constexpr QLatin1StringView CsvBrace{"{brace}"};

/// A value as the file holds it: every "," replaced by "{comma}", every "{" that starts
/// "{comma}" or "{brace}" by "{brace}".
QString encodeCsvValue(const QString& value);
/// A value as the file holds it back to its text.
QString decodeCsvValue(const QString& value);
/// One record line (without its line end).
QString csvLine(const QStringList& values);

/// A date or date-time in exactly the form the export writes it (the regional short date,
/// then " h:mm:ss AM" when the time is not midnight), read without trying every other form
/// a diver might type; none for any other text.
std::optional<double> exportedDayCount(const QString& text);

/// One record of a file: its values with "{comma}" turned back into ",", and the lines of
/// the file it came from (1-based).
struct CsvRecord {
    QStringList values;
    int firstLine = 0;
    int lastLine = 0;
};

/// Reads the records of a file's text. A line with fewer values than `expectedValues` is a
/// value with line breaks when the next line completes it without going past that count:
/// the lines are joined with the line break they had. Otherwise the line is a record of its
/// own, and so is a line whose first value is blank. Values are not trimmed; blank lines come
/// back as a record of one empty value.
class CsvReader {
public:
    CsvReader(QString text, int expectedValues);

    /// The next record; false at the end of the text.
    bool next(CsvRecord& record);
    /// The part of the text read so far, 0 to 1, for progress.
    double progress() const;

private:
    struct Line {
        QStringList values;
        QString lineEnd; ///< "\n", "\r\n" or "" at the end of the text
    };
    bool readLine(Line& line);
    bool peekLine(Line& line);

    QString m_text;
    qsizetype m_pos = 0;
    int m_lineNumber = 0;
    int m_expected = 0;
    bool m_havePeeked = false;
    Line m_peeked;
};

} // namespace zaf::exchange
