#pragma once

#include "store/engine/data_source.h"

#include <QObject>
#include <QString>
#include <memory>

class QWidget;

namespace zaf::store {
class TData_Form;
class Table;
} // namespace zaf::store

namespace zaf::gui {

class GlanceSlot;
class ProfileChart;

/// The dive at a glance: the profile of the dive a log's page shows, read from the dive
/// computer record linked to it (the record whose stamp the dive carries) and drawn by the
/// profile chart in the page's glance slot. The slot is not wanted while the dive has no
/// such record. The record is looked up through a cursor of its own, so the Dive Computer page
/// does not move.
class DiveGlance : public QObject {
    Q_OBJECT
public:
    /// `slot` (the page's, not owned) receives the chart, named "<slot name>Chart".
    DiveGlance(store::TData_Form& data, store::DataSource& log, GlanceSlot* slot);
    ~DiveGlance() override;

    ProfileChart* chart() const { return m_chart; }

private:
    void follow();
    /// The linked record's graph into the chart; false when the dive has no record here.
    bool showRecord(const QString& stamp);

    store::TData_Form& m_data;
    store::Table& m_log;
    GlanceSlot* m_slot;
    ProfileChart* m_chart;
    std::unique_ptr<store::Table> m_computer; ///< a cursor of the glance's own on DiveComputer
    QString m_shownStamp;        ///< the record drawn now; empty when none
    quint64 m_shownGeneration = 0; ///< of the DiveComputer file when it was drawn
    store::DataLink m_computerLink;
    store::DataLink m_link;      ///< last: detached before the rest goes
};

} // namespace zaf::gui
