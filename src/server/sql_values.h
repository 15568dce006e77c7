#pragma once

#include <QString>

namespace zaf::store {
class Field;
}

namespace zaf::server {

/// The text with every backslash doubled. Statements escape each value as they are built
/// (SqlConnection::escape), so this is not applied to a whole statement on top of that.
QString slash2dblslash(const QString& text);

/// A date or date-time the server sent ("yyyy-mm-dd[ hh:mm:ss]") as a day count; the current
/// time for an empty or all-zero date and for text that is not a date.
double sql_datetime_to_datetime(const QString& text);

/// A number the server sent (decimal point ".") in the form the regional settings read: the
/// first "." becomes the decimal separator when that is a comma.
QString serverNumberText(const QString& text);

/// How a field's value is written between the quotes of a statement, before escaping:
/// text as stored, numbers with at most 15 significant digits and the regional decimal
/// separator, logicals as 1/0/-1, dates "yyyy-mm-dd", date-times "yyyy-mm-dd hh:mm:ss"
/// (an empty one is 30 December 1899 at midnight), and file name columns with forward
/// slashes.
QString serverValue(const QString& table, const store::Field& field);

/// True for the columns that hold a picture's file name, which go out with forward slashes.
bool isFileNameColumn(const QString& table, const QString& field);

} // namespace zaf::server
