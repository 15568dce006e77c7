#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace zaf::gui {

/// A column of the dive list.
enum class DiveColumn { Number, Date, TimeIn, Site, Location, MaxDepth, BottomTime, Gas, Buddy, Rating, Marks };

/// What the dive list knows of one column: its title, the key it is remembered by in the
/// settings file, the field the store sorts it by, and its width when the diver chose none.
struct DiveColumnInfo {
    DiveColumn column;
    QString key;    ///< in the settings file: one word, never translated
    QString title;  ///< on the header
    QString sortField;
    int width;      ///< pixels at the default font
    bool number;    ///< right-aligned
};

/// Every column, in the order a new list shows them.
const QVector<DiveColumnInfo>& diveColumns();
const DiveColumnInfo& diveColumn(DiveColumn column);

/// The fields one row of the list is read with, in the order `DiveRow` reads them.
const QStringList& diveRowFields();

/// One dive as the list shows it, made from the values of `diveRowFields()`.
class DiveRow {
public:
    DiveRow() = default;
    explicit DiveRow(const QVariantList& values) : m_values(values) {}

    bool isEmpty() const { return m_values.isEmpty(); }
    /// The cell's text, each measure in the record's own units with the unit after it.
    QString text(DiveColumn column) const;
    /// What a screen reader says for the cell (the text, or words for a mark).
    QString spoken(DiveColumn column) const;
    bool hasProfile() const;
    bool hasPictures() const;

private:
    QVariant value(int index) const { return index < m_values.size() ? m_values[index] : QVariant(); }
    bool metric() const;

    QVariantList m_values;
};

/// The columns the diver chose, in the diver's order, their widths, and the sort.
struct DiveListLayout {
    struct Shown {
        DiveColumn column;
        int width = 0; ///< 0: the column's default
    };
    QVector<Shown> shown;
    DiveColumn sortColumn = DiveColumn::Date;
    bool descending = false;

    /// Every column at its default width, sorted by date, oldest first.
    static DiveListLayout standard();
    /// Reads section `section` of the settings file; the standard layout when it holds none
    /// or nothing usable (unknown column keys are skipped).
    static DiveListLayout load(const QString& section);
    /// Writes it to section `section` of the settings file; false when the file could not be written.
    bool save(const QString& section) const;

    /// "Number:40,Date:96,…" and "Date" / "Date descending": how the settings file holds it.
    QString columnsText() const;
    QString sortText() const;
    static DiveListLayout fromText(const QString& columns, const QString& sort);
};

} // namespace zaf::gui
