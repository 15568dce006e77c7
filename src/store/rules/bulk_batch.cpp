#include "store/rules/bulk_batch.h"

#include "store/engine/table.h"
#include "store/engine/table_file.h"

namespace zaf::store {

QString BulkBatch::keyText(const char* how, const QVariantList& key)
{
    // Built in one piece: a bulk write asks this for every companion of every record.
    QStringList parts;
    parts.reserve(key.size() + 1);
    parts.append(QLatin1String(how));
    for (const QVariant& value : key)
        parts.append(value.toString());
    return parts.join(QChar(0x1f));
}

BulkBatch::Known& BulkBatch::knownOf(Table& table)
{
    Known& known = m_known[&table];
    const quint64 generation = table.fileGeneration();
    // A write the batch did not follow may have taken a record away, and another order or
    // filter makes the same look-up find other records.
    if (known.generation != generation || known.order != table.indexName() || known.filter != table.filterText()) {
        known.keys.clear();
        known.generation = generation;
        known.order = table.indexName();
        known.filter = table.filterText();
    }
    return known;
}

bool BulkBatch::holds(Table& table, const char* how, const QVariantList& key, const std::function<bool()>& find)
{
    const QString text = keyText(how, key);
    if (knownOf(table).keys.contains(text))
        return true;
    if (!find())
        return false;
    // The look-up moved the table, which writes nothing: what was known stays true.
    knownOf(table).keys.insert(text);
    return true;
}

bool BulkBatch::append(Table& table, const char* how, const QVariantList& key, const std::function<bool()>& append)
{
    knownOf(table); // what is known is true of the file as it is before the append
    if (!append())
        return false;
    // The append (and whatever its own rules stored) only added records, so what was known
    // before it stays true. The new key is found again only in the key order, unfiltered.
    Known& known = m_known[&table];
    known.generation = table.fileGeneration();
    if (table.indexName().isEmpty() && table.filterText().isEmpty())
        known.keys.insert(keyText(how, key));
    return true;
}

const CarriedDive* BulkBatch::latestDive(Table& log, const QString& user, const QString& email) const
{
    if (!m_latest || m_latest->generation != log.fileGeneration() || m_latest->user != user ||
        m_latest->email != email)
        return nullptr;
    return &m_latest->carried;
}

void BulkBatch::keepLatestDive(Table& log, const QString& user, const QString& email, CarriedDive carried,
                               QVariantList key)
{
    m_latest = Latest{log.fileGeneration(), user, email, std::move(carried), std::move(key)};
}

void BulkBatch::beforeLogPost(Table& log)
{
    m_appending = log.state() == Table::State::Insert;
    m_generationBeforePost = log.fileGeneration();
}

void BulkBatch::afterLogPost(Table& log, bool ownDive, const std::function<CarriedDive()>& carried)
{
    if (!m_latest)
        return;
    const quint64 now = log.fileGeneration();
    // Only an append that was the one write since the latest dive was kept can be followed;
    // a changed or deleted dive, or a write through another cursor, is looked up again.
    if (!m_appending || m_latest->generation != m_generationBeforePost || now != m_generationBeforePost + 1) {
        m_latest.reset();
        return;
    }
    m_appending = false;
    m_latest->generation = now;
    if (!ownDive)
        return;
    const QVariantList key = log.storedKey();
    const int order = m_latest->key.isEmpty() ? 1 : table_file::compareStored(key, m_latest->key);
    if (order == 0) {
        m_latest.reset();
        return;
    }
    if (order > 0) {
        m_latest->carried = carried();
        m_latest->key = key;
    }
}

} // namespace zaf::store
