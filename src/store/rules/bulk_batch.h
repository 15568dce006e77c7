#pragma once

#include "store/field_names.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

namespace zaf::store {

class Table;

/// What a new dive log entry takes over from the diver's latest own dive: worked out from
/// that dive once, applied to any number of new entries.
struct CarriedDive {
    double previousEnd = 0;          ///< the latest dive's end; 0 when there is none
    QString previousEndText;         ///< the same as the field shows it, while tracing
    std::optional<qint64> number;    ///< the latest dive's number; empty when it has none
    std::optional<qint64> format;    ///< its unit system; empty when undecided
    /// Field values the entry takes; an invalid value clears the field.
    QVector<QPair<FieldName, QVariant>> values;
};

/// What the record rules keep for the length of one bulk write, so that each record of the
/// batch costs no look-ups the records before it have answered already: the companion keys
/// known to be stored, and the diver's latest own dive. Everything kept is tied to the file
/// generation it was true at; a write the batch did not follow makes it be looked up again,
/// so the rules decide exactly as they would posting the records one by one.
class BulkBatch {
public:
    /// Whether the look-up `find` (of kind `how`: findKey, locate…) of `key` finds a record in
    /// `table`: answered without it when an earlier look-up or append of the batch found or
    /// stored that key and nothing else was written to the file since.
    bool holds(Table& table, const char* how, const QVariantList& key, const std::function<bool()>& find);
    /// Runs `append`, which stores the record of `key` when it returns true; the batch then
    /// knows the key is held, when the table's order and filter let the look-up find it.
    bool append(Table& table, const char* how, const QVariantList& key, const std::function<bool()>& append);

    /// The carry-over of the diver's latest own dive, when it is known for the log as it is.
    const CarriedDive* latestDive(Table& log, const QString& user, const QString& email) const;
    /// Keeps the carry-over of the latest own dive, just looked up, for the log as it is.
    void keepLatestDive(Table& log, const QString& user, const QString& email, CarriedDive carried,
                        QVariantList key);
    /// Before a post of the log: notes whether it appends, and what the file had seen before it.
    void beforeLogPost(Table& log);
    /// After a post of the log: an appended own dive later in key order than the one kept
    /// becomes the latest (`carried` works its carry-over out); any other write forgets it.
    void afterLogPost(Table& log, bool ownDive, const std::function<CarriedDive()>& carried);

private:
    struct Known {
        quint64 generation = 0;
        QString order, filter;
        QSet<QString> keys;
    };
    struct Latest {
        quint64 generation = 0;
        QString user, email;
        CarriedDive carried;
        QVariantList key; ///< stored key of the latest dive; empty when the diver has none
    };
    static QString keyText(const char* how, const QVariantList& key);
    /// The keys known of `table`, emptied first when they may no longer be true.
    Known& knownOf(Table& table);

    QHash<const Table*, Known> m_known;
    std::optional<Latest> m_latest;
    quint64 m_generationBeforePost = 0;
    bool m_appending = false;
};

} // namespace zaf::store
