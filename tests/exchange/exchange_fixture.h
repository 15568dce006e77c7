#pragma once

#include "core/program_dir.h"
#include "store/engine/record_query.h"
#include "store/store_rules_fixture.h"

#include <QDir>
#include <QFile>

namespace zaf::test {

/// A fresh store with "Jo" logged in, for the imports and exports.
class ExchangeTest : public StoreRulesTest {
protected:
    QString file(const QString& name) const { return QDir(home.path()).filePath(name); }

    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    /// Every record of a table in primary order, each field as its text.
    static QVector<QStringList> records(store::Table& table)
    {
        store::Table all(QStringLiteral("test_all"));
        store::openSecondCursor(all, table);
        QVector<QStringList> rows;
        for (all.first(); !all.eof(); all.next()) {
            QStringList row;
            for (int i = 0; i < all.fieldCount(); ++i)
                row.append(all.field(i).asString());
            rows.append(row);
        }
        return rows;
    }
    /// The fields of the records as a map from field name to text, for one record.
    static QString text(store::Table& table, int record, const QString& field)
    {
        const QVector<QStringList> rows = records(table);
        const int column = table.layout().fieldIndex(field);
        return record < rows.size() && column >= 0 ? rows[record][column] : QStringLiteral("<none>");
    }
    /// Checks fields of record `row` (in primary order) against their texts.
    static void expectTexts(store::Table& table, int row, const QList<QPair<QString, QString>>& expected)
    {
        const QVector<QStringList> rows = records(table);
        ASSERT_LT(row, rows.size());
        for (const auto& [field, value] : expected)
            EXPECT_EQ(rows[row].value(table.layout().fieldIndex(field)), value) << field.toStdString();
    }
    /// The Divers record that makes Jo a known diver.
    void addJo() { addRecord(data.Divers_Table, {{QStringLiteral("DiverName"), QStringLiteral("Jo")}}); }
};

} // namespace zaf::test
