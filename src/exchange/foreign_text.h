#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace zaf::exchange {

/// A number as another program wrote it: with a decimal point, or in the user's regional
/// form. Surrounding blanks are ignored; empty or anything else is no number.
std::optional<double> foreignNumber(const QString& text);
/// A whole number in the same forms (a fraction is no whole number).
std::optional<int> foreignInteger(const QString& text);
/// A file's text: a byte-order mark decides UTF-8 or UTF-16; otherwise UTF-8 when the bytes
/// are valid UTF-8, else Windows-1252, as the files of older Windows programs are.
QString decodeForeignText(const QByteArray& bytes);

/// A date and a time of day as another program's table holds them (typed, or as text in the
/// user's regional form) joined into a day count; none when the date does not convert. An
/// empty time is midnight.
std::optional<double> foreignDateTime(const QVariant& date, const QVariant& time);

/// A sample as a profile line holds it: the shortest decimal form ("123", "12.5").
QString sampleText(double value);

} // namespace zaf::exchange
