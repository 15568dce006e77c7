#include "server/record_copy.h"

#include "core/cancel_flag.h"
#include "core/config_record.h"
#include "core/trace.h"
#include "core/ui.h"
#include "server/server_session.h"
#include "server/sql_values.h"
#include "store/engine/table.h"
#include "store/field_names.h"
#include "store/rules/data_form.h"

#include <cmath>

namespace zaf::server {
namespace {

const QString kBoard = QStringLiteral("MessageBoard");

// The personal data of a diver record whose owner keeps contact details to himself.
const char* const kPrivateColumns[] = {"Phone_Home", "Phone_Work", "Address1", "Address2", "ZipCode"};

// Remembers the order a table is shown in and puts it back however the copy ends.
class OrderKeeper {
public:
    explicit OrderKeeper(store::Table& table) : m_table(table), m_order(table.indexName())
    {
        m_table.setIndexName(QString());
    }
    ~OrderKeeper()
    {
        try {
            m_table.setIndexName(m_order);
        } catch (...) {
            // The table stays in its primary order; the page still shows its records.
        }
    }
    OrderKeeper(const OrderKeeper&) = delete;
    OrderKeeper& operator=(const OrderKeeper&) = delete;

private:
    store::Table& m_table;
    QString m_order;
};

// Whole seconds of a day count, so a stamp read back from the server (which keeps
// seconds) compares equal with the local one it was sent from.
qint64 seconds(double dayCount)
{
    return qint64(std::llround(dayCount * 86400.0));
}

bool isOwn(const QString& owner, const QString& email)
{
    return owner.trimmed() == config().userName && email.trimmed() == config().userEmail;
}

struct RowValues {
    const QStringList& columns;
    QStringList row;
    QString value(const char* name) const { return row.value(int(columns.indexOf(QLatin1String(name)))); }
    void set(const char* name, const QString& text)
    {
        const int i = int(columns.indexOf(QLatin1String(name)));
        if (i >= 0)
            row[i] = text;
    }
};

class Copier {
public:
    Copier(store::Table& target, CopyMode mode) : m_target(target), m_mode(mode)
    {
        store::openSecondCursor(m_local, target);
        m_local.setIndexName(QString());
    }

    void store(const QStringList& columns, const QStringList& row, CopyOutcome& out)
    {
        const QString table = m_target.definition().name;
        const bool board = table == kBoard;
        RowValues v{columns, row};
        if (!board && v.value("Shared").trimmed().isEmpty())
            v.set("Shared", QStringLiteral("1"));
        if (table == QLatin1String("DiveLog") && v.value("Mitt").trimmed().isEmpty())
            v.set("Mitt", QStringLiteral("0"));
        // The owner's own choice, as the row holds it; an empty one counts as shared.
        const bool ownerShares = board || v.value("Shared").trimmed() != QLatin1String("0")
                                 || isOwn(v.value("OwnerName"), v.value("OwnerEmail"));
        const QVariantList key = primaryKeyOf(m_local, columns, v.row);
        if (!ownerShares && table != QLatin1String("Divers")) {
            // Nor does an earlier copy stay that was made while the owner still shared it.
            if (!key.isEmpty() && m_local.findKey(key) && !isOwn(m_local[fld::OwnerName].asString(),
                                                                 m_local[fld::OwnerEmail].asString()))
                m_local.deleteRecord();
            ui().setStatus(QStringLiteral("This record is not shared by the owner."));
            ++out.notShared;
            return;
        }
        if (!ownerShares) {
            for (const char* column : kPrivateColumns)
                v.set(column, QStringLiteral("Private"));
            ++out.madePrivate;
        }
        if (!key.isEmpty() && m_local.findKey(key)) {
            // Messages are never changed once posted: one stored is kept.
            const bool newer = !board && seconds(m_local[fld::LastModified].asDateTime())
                                             < seconds(sql_datetime_to_datetime(v.value("LastModified")));
            if (board || (m_mode == CopyMode::KeepNewer && !newer)) {
                ++out.keptLocal;
                out.lastKey = key;
                return;
            }
            ui().setStatus(QStringLiteral("Overwiting local record."));
            m_local.deleteRecord();
            ++out.overwritten;
        }
        append(table, columns, v.row);
        ++out.stored;
        out.lastKey = key;
    }

private:
    void append(const QString& table, const QStringList& columns, const QStringList& row)
    {
        m_target.append();
        if (!m_target.isEditing())
            throw store::DatabaseError(QStringLiteral("The new %1 record was refused").arg(table));
        try {
            for (int i = 0; i < columns.size(); ++i) {
                store::Field* f = m_target.findField(columns[i]);
                if (f && f->type() != store::FieldType::AutoInc)
                    f->setValue(valueFromServer(*f, table, row.value(i)));
            }
            m_target.post();
        } catch (...) {
            if (m_target.isEditing())
                m_target.cancel();
            throw;
        }
    }

    store::Table& m_target;
    CopyMode m_mode;
    store::Table m_local;
};

} // namespace

QVariant valueFromServer(const store::Field& field, const QString& table, const QString& text)
{
    using store::FieldType;
    switch (field.type()) {
    case FieldType::Date:
    case FieldType::DateTime:
        return sql_datetime_to_datetime(text);
    case FieldType::Float:
    case FieldType::Money: {
        // The server always writes a decimal point, whatever the regional settings say.
        bool ok = false;
        const double number = text.trimmed().toDouble(&ok);
        return ok ? number : 0.0;
    }
    case FieldType::Logical:
        return text.trimmed().toInt() == 1;
    default:
        break;
    }
    if (isFileNameColumn(table, field.name()))
        return QString(text).replace(QLatin1Char('/'), QLatin1Char('\\'));
    return text;
}

QVariantList primaryKeyOf(store::Table& table, const QStringList& columns, const QStringList& row)
{
    QVariantList key;
    const QString name = table.definition().name;
    for (const QString& keyField : table.definition().primaryKey) {
        const int i = int(columns.indexOf(keyField));
        if (i < 0)
            break;
        key << valueFromServer(table.field(keyField), name, row.value(i));
    }
    return key;
}

CopyOutcome copy_server_record(CopyContext& c, const QString& statement, store::Table& target, CopyMode mode)
{
    const TraceScope trace(QStringLiteral("TMain.copy_server_record"));
    CopyOutcome out;
    const OrderKeeper order(target);
    if (!c.session.ensureConnected()) {
        if (!cancelRequested())
            ui().message(QStringLiteral("Could not connect to server."));
        return out;
    }
    ui().setStatus(QStringLiteral("Searching for data on server..."));
    ui().processEvents();
    const std::optional<ServerRows> rows = c.session.selectRows(statement);
    if (!rows) {
        // A refused statement ends the copy quietly; a server that went away is told.
        if (!c.session.connected() && !cancelRequested())
            ui().message(QStringLiteral("Could not connect to server."));
        return out;
    }
    out.reached = true;
    out.rows = int(rows->rows.size());
    if (target.isEditing())
        target.post();
    c.data.bulkWrite([&] {
        Copier copier(target, mode);
        for (const QStringList& row : rows->rows)
            copier.store(rows->columns, row, out);
    });
    if (out.notShared > 0 && c.wait)
        c.wait(2000);
    ui().setStatus(QStringLiteral("Finished Copying Server Data"));
    ui().processEvents();
    if (!out.lastKey.isEmpty())
        target.findKey(out.lastKey);
    return out;
}

} // namespace zaf::server
