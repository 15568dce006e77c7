#pragma once

#include <QByteArray>
#include <QString>

namespace zaf::exchange {

/// A CSV file's bytes read as text, or the line where they stop being text.
struct CsvFileText {
    QString text;
    int badLine = 0; ///< 1-based line of the first byte that is no text; 0 when every byte is
};

/// Reads a CSV file's bytes: UTF-8 when a byte-order mark says so or when the bytes hold
/// UTF-8's multi-byte characters, UTF-16 after its byte-order mark, otherwise Windows-1252
/// (the files of older Windows programs). A file with UTF-8 characters and a byte that breaks
/// them (a file cut inside a character, or damaged) is no text: read as Windows-1252 every
/// other character of it would come back garbled. So is a byte Windows-1252 leaves undefined
/// and a control character other than tab, line and page breaks (what binary files and
/// UTF-16 without its mark are full of).
CsvFileText decodeCsvFile(const QByteArray& bytes);

} // namespace zaf::exchange
