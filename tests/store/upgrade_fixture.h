#pragma once

#include "core/config_file.h"
#include "core/config_record.h"
#include "core/program_dir.h"
#include "store/rules/data_form.h"
#include "store/engine/schema.h"
#include "store/engine/table.h"
#include "store/engine/table_file.h"
#include "store/upkeep/table_upgrade.h"

#include <QDir>
#include <QFile>
#include <QMap>

namespace zaf::test {

using Row = QMap<QString, QVariant>;

/// A table layout of an earlier version: the current one without some fields.
inline store::TableDef layoutWithout(const store::TableDef& def, const QStringList& dropped)
{
    store::TableDef old = def;
    old.fields.removeIf([&](const store::FieldDef& f) { return dropped.contains(f.name); });
    return old;
}

/// Writes a table in `data` as an earlier version left it: that layout, these records.
inline void writeOldTable(const store::TableDef& layout, const QList<Row>& rows)
{
    const QString path = dataDirectory() + layout.name;
    store::table_file::create(path, layout);
    store::Table t(layout.name);
    t.setPath(path);
    t.open();
    for (const Row& row : rows) {
        t.append();
        for (auto it = row.begin(); it != row.end(); ++it)
            t.field(it.key()).setValue(it.value());
        t.post();
    }
}

/// The settings record as an earlier version left it, on disk and in memory.
inline void recordVersion(const QString& version)
{
    config().programVersion = version;
    QDir().mkpath(programDirectory());
    QFile file(programDirectory() + QStringLiteral("config.zaf"));
    file.open(QIODevice::WriteOnly);
    file.write(encodeConfig(config()));
}

/// A dive log of an earlier version: three dives of Jo's, and the dive sites, divers and the
/// other tables in the layout before `SACvol` and `Altitude` came.
inline void writeEarlierStore()
{
    QDir().mkpath(dataDirectory());
    QList<Row> dives;
    for (int n = 1; n <= 3; ++n)
        dives.append({{"DiverName", "Jo"}, {"DiveNumber", n}, {"OwnerName", "Jo"}, {"OwnerEmail", "jo@example.org"},
                      {"Location", QStringLiteral("Site %1").arg(n)}, {"MaximumDepth", 10.5 * n},
                      {"Comments", QStringLiteral("Dive %1\nwith a memo").arg(n)}, {"CopyOnServer", true}});
    writeOldTable(store::schema::diveLog(), dives);
    writeOldTable(layoutWithout(store::schema::divers(), {QStringLiteral("SACvol")}),
                  {{{"DiverName", "Jo"}, {"OwnerName", "Jo"}, {"OwnerEmail", "jo@example.org"}, {"SACRate", 14.0}}});
    writeOldTable(layoutWithout(store::schema::diveSite(), {QStringLiteral("Altitude")}),
                  {{{"DiveSite", "Blue Hole"}, {"Location", "Dahab"}, {"CopyOnServer", true}, {"LastModified", 40000.5}},
                   {{"DiveSite", "Canyon"}, {"Location", "Dahab"}, {"CopyOnServer", true}, {"LastModified", 40001.5}}});
    for (const store::TableDef* def : {&store::schema::diveComputer(), &store::schema::diveResources(),
                                       &store::schema::equipment(), &store::schema::pictures(), &store::schema::travel()})
        writeOldTable(*def, {});
}

} // namespace zaf::test
