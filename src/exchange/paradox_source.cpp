#include "exchange/paradox_source.h"

#include "exchange/exchange_error.h"
#include "exchange/foreign_text.h"

#include <QFileInfo>

namespace zaf::exchange {

ParadoxSource::ParadoxSource(const QString& directory, const QString& fileName, const QStringList& usedFields)
    : m_table(store::ParadoxTable::open(directory, fileName))
{
    QStringList missing;
    for (const QString& field : usedFields) {
        const int position = m_table->fieldIndex(field);
        if (position < 0)
            missing.append(QLatin1Char('"') + field + QLatin1Char('"'));
        else
            m_positions.insert(field.toLower(), position);
    }
    if (!missing.isEmpty())
        throw ExchangeError(QStringLiteral("The table %1 lacks the fields %2.")
                                .arg(QFileInfo(m_table->path()).fileName(), missing.join(QStringLiteral(", "))));
}

void ParadoxSource::read(int index)
{
    m_values = m_table->record(index);
}

QVariant ParadoxSource::value(const QString& field) const
{
    // The fields every record needs were found at opening; others (a link field a table may
    // or may not have) are looked up when asked for.
    const int position = m_positions.value(field.toLower(), m_table->fieldIndex(field));
    return position < 0 ? QVariant() : m_values.value(position);
}

QString ParadoxSource::text(const QString& field) const
{
    const QVariant v = value(field);
    if (v.typeId() == QMetaType::Double)
        return sampleText(v.toDouble());
    return v.isValid() ? v.toString() : QString();
}

} // namespace zaf::exchange
