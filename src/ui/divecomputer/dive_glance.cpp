/*
 * Keeps the glance chart of a log page showing the profile of its current dive. Two data links
 * drive it: state changes of the log, record-wide changes of the log, and state changes of the
 * DiveComputer source all call follow. follow reads the dive's stamp, asks showRecord to draw the
 * linked record and tells the slot whether it is wanted. showRecord finds the stamp by key through
 * the glance's own cursor, and draws nothing anew when the same stamp is shown and the file
 * generation has not changed.
 */
#include "ui/divecomputer/dive_glance.h"

#include "divecomputer/profile_graph.h"
#include "store/engine/errors.h"
#include "store/engine/table.h"
#include "store/rules/data_form.h"
#include "ui/divecomputer/profile_chart.h"
#include "ui/pages/glance_slot.h"

#include <QChart>
#include <QLayout>
#include <QLegend>
#include <QWidget>

namespace zaf::gui {

// This object and the chart both have the slot as parent; m_log is the table behind `log`, taken
// once here.
DiveGlance::DiveGlance(store::TData_Form& data, store::DataSource& log, GlanceSlot* slot)
    : QObject(slot), m_data(data), m_log(*log.table()), m_slot(slot), m_chart(new ProfileChart(slot)),
      m_computer(std::make_unique<store::Table>(QStringLiteral("DiveComputer_Glance")))
{
    m_chart->setObjectName(slot->objectName() + QStringLiteral("Chart"));
    // A glance, not the workbench: flat, small, without the title the Dive Computer page shows.
    m_chart->setRaised(false);
    m_chart->setMinimumSize(GlanceSlot::kMinimumWidth, 150);
    m_chart->setMaximumWidth(380);
    m_chart->chart()->legend()->hide();
    m_chart->chart()->setMargins(QMargins(2, 2, 2, 2));
    m_chart->setToolTip(tr("The profile of this dive from its dive computer record"));
    m_chart->setAccessibleName(tr("Dive profile"));
    if (slot->layout())
        slot->layout()->addWidget(m_chart);

    // Only calls without a field lead to follow; an edit of a single field does not redraw.
    m_link.onDataChange = [this](store::Field* changed) {
        if (!changed)
            follow();
    };
    m_link.onStateChange = [this] { follow(); };
    m_link.attach(&log);
    // A record downloaded, linked or closed with the store shows at once.
    m_computerLink.onStateChange = [this] {
        // Closing the DiveComputer table also closes the glance's cursor, so a later open reopens
        // it on the current file.
        if (!m_data.DiveComputer_Table.isOpen())
            m_computer->close();
        follow();
    };
    m_computerLink.attach(&data.DiveComputer_DataSource);
    follow();
}

DiveGlance::~DiveGlance() = default;

void DiveGlance::follow()
{
    QString stamp;
    try {
        // A closed log or one without a current row (id 0 or less) leaves the stamp empty.
        if (m_log.isOpen() && m_log.currentRowId() > 0)
            stamp = m_log[fld::DiveStamp].asString().trimmed();
    } catch (const store::DatabaseError&) {
        stamp.clear();
    }
    bool shown = false;
    try {
        // A database error while reading or drawing counts as no record.
        shown = !stamp.isEmpty() && showRecord(stamp);
    } catch (const store::DatabaseError&) {
        shown = false; // the Dive Computer page tells what is wrong with its table
    }
    if (!shown)
        m_shownStamp.clear();
    // The slot is wanted only while a graph is shown.
    m_slot->setWanted(shown);
}

bool DiveGlance::showRecord(const QString& stamp)
{
    store::Table& computers = m_data.DiveComputer_Table;
    if (!computers.isOpen())
        return false;
    // Reopened whenever it is closed or its path differs from the page's table.
    if (!m_computer->isOpen() || m_computer->path() != computers.path())
        store::openSecondCursor(*m_computer, computers);
    const quint64 generation = m_computer->fileGeneration();
    // Moving between dives of one record, or back to it, draws nothing anew.
    if (stamp == m_shownStamp && generation == m_shownGeneration)
        return true;
    if (!m_computer->findKey({stamp}))
        return false;
    store::Table& t = *m_computer;
    divecomputer::ProfileGraph graph =
        divecomputer::buildProfileGraph(t[fld::ComputerType].asInteger(), t[fld::Format].asString(),
                                        t[fld::SampleRate].asInteger(), t[fld::DepthLog].asString(),
                                        t[fld::TempLog].asString());
    // A record without depth samples counts as none, so the slot is not wanted.
    if (graph.depth.isEmpty())
        return false;
    graph.title.clear();
    m_chart->setGraph(graph);
    m_shownStamp = stamp;
    m_shownGeneration = generation;
    return true;
}

} // namespace zaf::gui
