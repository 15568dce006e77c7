#pragma once

#include <QString>

namespace zaf::web {

/// Record text made safe to place in a page or an attribute: "&", "<", ">" and both quotes
/// written as entities, so a comment holding markup shows as text and runs nothing.
QString htmlEscape(const QString& text);
/// A memo as page text: escaped, each line break (CR, LF or CR LF) written as "<br>".
QString memoHtml(const QString& text);

} // namespace zaf::web
