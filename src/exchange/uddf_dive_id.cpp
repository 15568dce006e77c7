#include "exchange/uddf_dive_id.h"

#include <QCryptographicHash>

namespace zaf::exchange {

namespace {

const QString kStampPrefix = QStringLiteral("zaf-s");
constexpr int StampLength = 20; // the DiveStamp field's length

} // namespace

QString uddfDiveId(const QString& diveStamp, const QString& fallback)
{
    // Hexadecimal, since a stamp may hold anything and an id only letters, digits, - _ .
    if (diveStamp.trimmed().isEmpty())
        return fallback;
    return kStampPrefix + QString::fromLatin1(diveStamp.toUtf8().toHex());
}

QString diveStampOf(const QString& diveId, const QDateTime& start)
{
    if (diveId.startsWith(kStampPrefix)) {
        const QByteArray hex = diveId.mid(kStampPrefix.size()).toLatin1();
        const QString stamp = QString::fromUtf8(QByteArray::fromHex(hex));
        if (!stamp.isEmpty() && stamp.size() <= StampLength && stamp.toUtf8().toHex() == hex)
            return stamp;
    }
    // "X" and 19 hexadecimal digits of a hash: no download's stamp looks like that.
    const QByteArray key = diveId.toUtf8() + '|' + start.toString(Qt::ISODate).toUtf8();
    return QStringLiteral("X") + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(StampLength - 1));
}

} // namespace zaf::exchange
