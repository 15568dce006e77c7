// The CSV reader: any bytes decode to text and split into records whose lines follow each
// other; a record without line breaks in its values reads back the same from its own line.
// The first byte picks how many values a record is expected to have.

#include "exchange/csv_text.h"
#include "exchange/foreign_text.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int expected = 1 + data[0] % 110;
    const QString text = zaf::exchange::decodeForeignText(
        QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)));
    zaf::exchange::CsvReader reader(text, expected);
    zaf::exchange::CsvRecord record;
    int lastLine = 0;
    while (reader.next(record)) {
        FUZZ_CHECK(record.firstLine == lastLine + 1, QString::number(record.firstLine));
        FUZZ_CHECK(record.lastLine >= record.firstLine, QString::number(record.lastLine));
        FUZZ_CHECK(!record.values.isEmpty(), "no values");
        lastLine = record.lastLine;
        if (record.values.join(QString()).contains(QLatin1Char('\n')) || record.values.first().startsWith(QChar(0xfeff)))
            continue;
        const QString line = zaf::exchange::csvLine(record.values);
        if (line.isEmpty())
            continue; // an empty line is a record of one empty value; an empty text has none
        zaf::exchange::CsvReader again(line, int(record.values.size()));
        zaf::exchange::CsvRecord back;
        FUZZ_CHECK(again.next(back), line);
        FUZZ_CHECK(back.values == record.values, line);
    }
    FUZZ_CHECK(reader.progress() == 1.0, QString::number(reader.progress()));
    return 0;
}
