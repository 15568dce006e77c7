#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace zaf::web {

/// The page-ready text of a record's field by its name (any case); nothing for a name that
/// is no field of the record.
using FieldText = std::function<std::optional<QString>(const QString& name)>;

/// The first pass over a template: every "<#name>" becomes the field's text; a marker with
/// parameters ("<#name param>") or of an unknown name becomes nothing. A "<" not followed by
/// "#" stays, and so do the page markers ("<M#Comments>").
QString expandFieldMarkers(const QString& page, const FieldText& field);
/// Puts `text` in place of the first occurrence of `marker`; later ones stay.
void replaceFirst(QString& page, const QString& marker, const QString& text);
/// Puts `text` in place of every occurrence of `marker`.
void replaceEvery(QString& page, const QString& marker, const QString& text);

/// The unit words of a dive page: a dive log entry's `Format` (1 metric, 0 imperial, empty
/// or anything else: unknown) as the words of "<C#Temp>" and "<C#Depth>".
QString temperatureWord(const QString& format);
QString depthWord(const QString& format);

/// The paragraph every page ends with: the program's version and a link to its web site.
QString pageFooter(const QString& vendorAddress);

} // namespace zaf::web
