// Writes store/field_names.h: one constant per field name of the schema, so that code names
// fields by identifiers the compiler checks instead of by strings found wrong only when run.

#include "store/engine/schema.h"

#include <QFile>
#include <QMap>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

using namespace zaf::store;

namespace {

/// Every field name of every table, with the tables that have it, in name order.
QMap<QString, QStringList> fieldNames()
{
    QMap<QString, QStringList> names;
    for (const TableDef* def : schema::all())
        for (const FieldDef& field : def->fields)
            names[field.name].append(def->name);
    return names;
}

QByteArray headerText()
{
    QByteArray text;
    QTextStream out(&text);
    out << "#pragma once\n\n"
           "// Made at build time from the schema by make_field_names; not to be edited.\n\n"
           "#include \"store/engine/field_name.h\"\n\n"
           "namespace zaf::store::fld {\n\n";
    const QMap<QString, QStringList> names = fieldNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        out << "inline constexpr FieldName " << it.key() << "{\"" << it.key() << "\"}; ///< "
            << it.value().join(QStringLiteral(", ")) << "\n";
    out << "\n} // namespace zaf::store::fld\n\n"
           "namespace zaf {\nnamespace fld = store::fld;\n} // namespace zaf\n";
    out.flush();
    return text;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_field_names OUTPUT.h\n");
        return 2;
    }
    const QByteArray text = headerText();
    // Leave an unchanged header alone so that nothing that includes it is rebuilt.
    QFile old(QString::fromLocal8Bit(argv[1]));
    if (old.open(QIODevice::ReadOnly) && old.readAll() == text)
        return 0;
    QSaveFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) {
        std::fprintf(stderr, "make_field_names: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
