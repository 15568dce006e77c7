/*
 * Describes the dive list's columns, turns one dive's row values into cell text, and converts the
 * list layout to and from the settings file. diveColumns is a static table looked up by DiveColumn
 * value, and diveRowFields names the fields read for each row in the order of the Slot enum that
 * DiveRow::value indexes. DiveRow::text gives display text and spoken gives screen-reader text,
 * which also describes the Marks column that text leaves empty. DiveListLayout is stored as a
 * comma-separated list of key[:width] entries and a "key [descending]" sort string, and parsed
 * back leniently with the standard layout as fallback.
 */
#include "ui/pages/dive_list_columns.h"

#include "calc/unit_conversion.h"
#include "core/day_count.h"
#include "core/ini_settings.h"
#include "core/number_format.h"

#include <QCoreApplication>
#include <cmath>

namespace zaf::gui {

namespace {

// Where each value sits in a row read with diveRowFields().
enum Slot { Number, Start, Site, Location, Depth, Bottom, Gas, Buddy1, Buddy2, Buddy3, Buddy4, Rating, Stamp, Pictures, Format };

// The "DiveList" context makes these strings translate together with the list's own.
QString tr(const char* text)
{
    return QCoreApplication::translate("DiveList", text);
}

} // namespace

const QVector<DiveColumnInfo>& diveColumns()
{
    // diveColumn indexes this table by the enum's integer value, so entries must stay in
    // DiveColumn order.
    static const QVector<DiveColumnInfo> columns{
        {DiveColumn::Number, QStringLiteral("Number"), tr("#"), QStringLiteral("DiveNumber"), 44, true},
        {DiveColumn::Date, QStringLiteral("Date"), tr("Date"), QStringLiteral("StartTime"), 92, false},
        {DiveColumn::TimeIn, QStringLiteral("TimeIn"), tr("Time In"), QStringLiteral("StartTime"), 56, true},
        {DiveColumn::Site, QStringLiteral("Site"), tr("Dive Site"), QStringLiteral("DiveSite"), 140, false},
        {DiveColumn::Location, QStringLiteral("Location"), tr("Location"), QStringLiteral("Location"), 116, false},
        {DiveColumn::MaxDepth, QStringLiteral("MaxDepth"), tr("Max. Depth"), QStringLiteral("MaximumDepth"), 78, true},
        {DiveColumn::BottomTime, QStringLiteral("BottomTime"), tr("Dive Time"), QStringLiteral("BottomTime"), 70, true},
        {DiveColumn::Gas, QStringLiteral("Gas"), tr("Gas"), QStringLiteral("Gas"), 64, false},
        {DiveColumn::Buddy, QStringLiteral("Buddy"), tr("Buddy"), QStringLiteral("DiveBuddy1"), 150, false},
        {DiveColumn::Rating, QStringLiteral("Rating"), tr("Rating"), QStringLiteral("Rating"), 56, true},
        {DiveColumn::Marks, QStringLiteral("Marks"), tr("Extras"), QStringLiteral("DiveStamp"), 52, false},
    };
    return columns;
}

const DiveColumnInfo& diveColumn(DiveColumn column)
{
    return diveColumns()[int(column)];
}

const QStringList& diveRowFields()
{
    // The order must match the Slot enum: value(Depth) reads index 4, MaximumDepth, and
    // value(Format) reads the last.
    static const QStringList fields{
        QStringLiteral("DiveNumber"), QStringLiteral("StartTime"),  QStringLiteral("DiveSite"),
        QStringLiteral("Location"),   QStringLiteral("MaximumDepth"), QStringLiteral("BottomTime"),
        QStringLiteral("Gas"),        QStringLiteral("DiveBuddy1"), QStringLiteral("DiveBuddy2"),
        QStringLiteral("DiveBuddy3"), QStringLiteral("Divebuddy4"), QStringLiteral("Rating"),
        QStringLiteral("DiveStamp"),  QStringLiteral("Pictures"),   QStringLiteral("Format"),
    };
    return fields;
}

// ---------------------------------------------------------------- DiveRow

bool DiveRow::metric() const
{
    // A null Format reaches isMetric as an empty string.
    const QVariant format = value(Format);
    return calc::isMetric(format.isValid() ? QString::number(format.toInt()) : QString());
}

bool DiveRow::hasProfile() const
{
    // A dive made from (or linked to) a dive computer record carries that record's stamp.
    return !value(Stamp).toString().trimmed().isEmpty();
}

bool DiveRow::hasPictures() const
{
    return !value(Pictures).toString().trimmed().isEmpty();
}

QString DiveRow::text(DiveColumn column) const
{
    switch (column) {
    case DiveColumn::Number:
        return value(Number).isValid() ? QString::number(value(Number).toInt()) : QString();
    case DiveColumn::Date:
        return value(Start).isValid() ? formatDayCount(value(Start).toDouble(), QStringLiteral("d mmm yyyy")) : QString();
    case DiveColumn::TimeIn: {
        if (!value(Start).isValid())
            return {};
        // A start without a time of day was logged by its date alone: no "00:00" to read.
        const DayParts parts = splitDayCount(value(Start).toDouble());
        // A whole-number day count has fraction 0 and shows no time of day.
        return parts.fraction == 0 ? QString() : formatDayCount(value(Start).toDouble(), QStringLiteral("hh:nn"));
    }
    case DiveColumn::Site:
        return value(Site).toString();
    case DiveColumn::Location:
        return value(Location).toString();
    case DiveColumn::MaxDepth:
        if (!value(Depth).isValid())
            return {};
        // Depth is shown with at most one decimal place, per the pattern, and the unit follows the
        // dive's own Format.
        return formatFloat(value(Depth).toDouble(), QStringLiteral("###0.#")) +
               (metric() ? QStringLiteral(" m") : QStringLiteral(" ft"));
    case DiveColumn::BottomTime:
        return value(Bottom).isValid() ? QString::number(value(Bottom).toInt()) + QStringLiteral(" min") : QString();
    case DiveColumn::Gas:
        return value(Gas).toString();
    case DiveColumn::Buddy: {
        QStringList buddies;
        // Blank buddy fields are skipped, so buddies "Ann", "" and "Bo" give "Ann, Bo".
        for (int slot : {Buddy1, Buddy2, Buddy3, Buddy4})
            if (const QString name = value(slot).toString().trimmed(); !name.isEmpty())
                buddies.append(name);
        return buddies.join(QStringLiteral(", "));
    }
    case DiveColumn::Rating:
        // A missing rating or one of 0 shows empty; 7 shows "7/10".
        return value(Rating).isValid() && value(Rating).toInt() > 0 ? QString::number(value(Rating).toInt()) + QStringLiteral("/10")
                                                                     : QString();
    case DiveColumn::Marks:
        return {};
    }
    return {};
}

QString DiveRow::spoken(DiveColumn column) const
{
    if (column == DiveColumn::Marks) {
        QStringList marks;
        if (hasProfile())
            marks.append(tr("profile"));
        if (hasPictures())
            marks.append(tr("pictures"));
        return marks.isEmpty() ? tr("no profile, no pictures") : marks.join(QStringLiteral(", "));
    }
    // The spoken rating is offered only when text shows one, that is for ratings above 0.
    if (column == DiveColumn::Rating && !text(column).isEmpty())
        return tr("rated %1 of 10").arg(value(Rating).toInt());
    return text(column);
}

// ---------------------------------------------------------------- DiveListLayout

DiveListLayout DiveListLayout::standard()
{
    DiveListLayout layout;
    // Every column in table order, each with width 0, which means its default width.
    for (const DiveColumnInfo& info : diveColumns())
        layout.shown.append({info.column, 0});
    return layout;
}

QString DiveListLayout::columnsText() const
{
    QStringList parts;
    for (const Shown& s : shown)
        parts.append(diveColumn(s.column).key + (s.width > 0 ? QLatin1Char(':') + QString::number(s.width) : QString()));
    return parts.join(QLatin1Char(','));
}

QString DiveListLayout::sortText() const
{
    return diveColumn(sortColumn).key + (descending ? QStringLiteral(" descending") : QString());
}

namespace {

const DiveColumnInfo* columnByKey(const QString& key)
{
    // Keys match with surrounding spaces trimmed and in any case.
    for (const DiveColumnInfo& info : diveColumns())
        if (info.key.compare(key.trimmed(), Qt::CaseInsensitive) == 0)
            return &info;
    return nullptr;
}

} // namespace

DiveListLayout DiveListLayout::fromText(const QString& columns, const QString& sort)
{
    // Starts from the standard layout, so whatever the text lacks or gets wrong falls back to it.
    DiveListLayout layout = standard();
    QVector<Shown> shown;
    for (const QString& part : columns.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString key = part.section(QLatin1Char(':'), 0, 0);
        const DiveColumnInfo* info = columnByKey(key);
        // Unknown keys and repeats of a column already read are dropped.
        if (!info || std::any_of(shown.begin(), shown.end(), [&](const Shown& s) { return s.column == info->column; }))
            continue;
        bool ok = false;
        const int width = part.section(QLatin1Char(':'), 1, 1).toInt(&ok);
        // A width too small to read or larger than any screen is the default's business.
        shown.append({info->column, ok && width >= 16 && width <= 2000 ? width : 0});
    }
    // When no entry is valid, the standard columns stay.
    if (!shown.isEmpty())
        layout.shown = shown;
    const QStringList words = sort.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!words.isEmpty())
        if (const DiveColumnInfo* info = columnByKey(words.first())) {
            layout.sortColumn = info->column;
            // Only a second word equal to "descending", in any case, sorts descending; an unknown
            // first word leaves the standard sort.
            layout.descending = words.size() > 1 && words[1].compare(QStringLiteral("descending"), Qt::CaseInsensitive) == 0;
        }
    return layout;
}

DiveListLayout DiveListLayout::load(const QString& section)
{
    IniFile ini(quorvaneIniPath());
    ini.load();
    return fromText(ini.value(section, QStringLiteral("Columns")), ini.value(section, QStringLiteral("Sort")));
}

bool DiveListLayout::save(const QString& section) const
{
    IniFile ini(quorvaneIniPath());
    // The file is read first so values in other sections and other keys survive the write; the
    // result is whether saving succeeded.
    ini.load();
    ini.setValue(section, QStringLiteral("Columns"), columnsText());
    ini.setValue(section, QStringLiteral("Sort"), sortText());
    return ini.save();
}

} // namespace zaf::gui
