#include "exchange/csv_file_text.h"

#include "core/cp1252.h"

#include <QStringDecoder>

namespace zaf::exchange {

namespace {

/// What a scan of the bytes as UTF-8 found.
struct Utf8Scan {
    qsizetype firstBad = -1;     ///< offset of the first byte that breaks UTF-8; -1 when none
    bool multiByte = false;      ///< a well-formed character of two or more bytes was seen
    bool cutAtEnd = false;       ///< the bytes end inside a character
};

/// Checks the bytes as UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
Utf8Scan scanUtf8(const QByteArray& bytes, qsizetype from)
{
    Utf8Scan scan;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    for (qsizetype i = from; i < size;) {
        const unsigned char lead = b[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        unsigned char low = 0x80, high = 0xBF; // the range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        }
        bool good = length > 0;
        int k = 1;
        for (; good && k < length; ++k) {
            if (i + k >= size) {
                scan.cutAtEnd = true;
                good = false;
                break;
            }
            const unsigned char c = b[i + k];
            good = k == 1 ? c >= low && c <= high : c >= 0x80 && c <= 0xBF;
        }
        if (!good) {
            scan.firstBad = i;
            return scan;
        }
        scan.multiByte = true;
        i += length;
    }
    return scan;
}

int lineOf(const QByteArray& bytes, qsizetype offset)
{
    return int(QByteArrayView(bytes).first(offset).count('\n')) + 1;
}

int lineOf(const QString& text, qsizetype offset)
{
    return int(QStringView(text).first(offset).count(QLatin1Char('\n'))) + 1;
}

/// Tab, line feed, vertical tab, form feed and carriage return are text; other C0 controls
/// and the code points that are no characters are not.
bool isTextCharacter(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x20)
        return u == u'\t' || u == u'\n' || u == u'\v' || u == u'\f' || u == u'\r';
    return u != 0xFFFE && u != 0xFFFF;
}

CsvFileText checkedText(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!isTextCharacter(text[i]))
            return {QString(), lineOf(text, i)};
    return {std::move(text), 0};
}

bool isUndefinedInCp1252(char byte)
{
    const auto b = static_cast<unsigned char>(byte);
    return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

} // namespace

CsvFileText decodeCsvFile(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        QString text = decoder.decode(QByteArrayView(bytes).sliced(2));
        if (decoder.hasError() || bytes.size() % 2 != 0)
            return {QString(), lineOf(text, text.size())};
        return checkedText(std::move(text));
    }
    const bool marked = bytes.startsWith("\xEF\xBB\xBF");
    const qsizetype from = marked ? 3 : 0;
    const Utf8Scan scan = scanUtf8(bytes, from);
    if (scan.firstBad < 0)
        return checkedText(QString::fromUtf8(QByteArrayView(bytes).sliced(from)));
    if (marked || scan.multiByte || scan.cutAtEnd)
        return {QString(), lineOf(bytes, scan.firstBad)};
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (isUndefinedInCp1252(bytes[i]))
            return {QString(), lineOf(bytes, i)};
    return checkedText(fromCp1252(bytes));
}

} // namespace zaf::exchange
