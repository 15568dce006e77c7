#pragma once

#include <QByteArrayView>
#include <QString>

namespace zaf::store {

/// The name of a field as the schema spells it. The program names fields through the
/// constants generated from the schema (`fld::MaximumDepth`, store/field_names.h), so a
/// misspelt name does not compile; a table finds the field by the constant's address after
/// the first look-up.
struct FieldName {
    const char* text;

    constexpr explicit FieldName(const char* name) : text(name) {}
    QString toString() const { return QString::fromLatin1(text); }
    operator QString() const { return toString(); }
    /// Field names compare without regard to case.
    friend bool operator==(FieldName a, FieldName b) { return qstricmp(a.text, b.text) == 0; }
};

} // namespace zaf::store
