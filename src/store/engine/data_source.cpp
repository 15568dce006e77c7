/*
 * Links keep a pointer to their source, and each source keeps its links in attach order and
 * registers itself with a table. The table calls dataChanged, stateChanged and updateRecord, and
 * the source passes each on to its links unless it is quiet. dataChanged runs the source's own
 * handler first.
 */
#include "store/engine/data_source.h"

#include "store/engine/table.h"

#include <algorithm>

namespace zaf::store {

// ---------------------------------------------------------------- DataLink

void DataLink::attach(DataSource* source)
{
    // Re-attaching to the same source returns here, so the link keeps its place in the order.
    if (m_source == source)
        return;
    if (m_source) {
        auto& links = m_source->m_links;
        links.erase(std::remove(links.begin(), links.end(), this), links.end());
    }
    m_source = source;
    if (m_source)
        m_source->m_links.push_back(this);
}

Table* DataLink::table() const
{
    return m_source ? m_source->table() : nullptr;
}

// ---------------------------------------------------------------- DataSource

DataSource::DataSource(Table* table)
{
    setTable(table);
}

DataSource::~DataSource()
{
    // Nulling each link's pointer lets links outlive the source: their later attach(nullptr) finds
    // no source to touch.
    for (DataLink* link : m_links)
        link->m_source = nullptr;
    setTable(nullptr);
}

void DataSource::setTable(Table* table)
{
    if (m_table == table)
        return;
    if (m_table)
        m_table->detach(this);
    m_table = table;
    if (m_table)
        m_table->attach(this);
    // Noting the state at hookup keeps stateChanged silent until the table's state really differs.
    m_toldState = int(m_table ? m_table->state() : Table::State::Inactive);
}

bool DataSource::quiet() const
{
    return !enabled || !m_table || m_table->controlsDisabled();
}

template <class Handler>
void DataSource::tellLinks(Handler handler)
{
    // A copy, because handlers may detach links and change the vector mid-loop.
    const std::vector<DataLink*> links = m_links;
    for (DataLink* link : links)
        if (std::find(m_links.begin(), m_links.end(), link) != m_links.end())
            handler(*link);
}

void DataSource::dataChanged(Field* changed)
{
    if (quiet())
        return;
    if (onDataChange)
        onDataChange(changed);
    // A state switch made by onDataChange, such as the automatic edit, reaches links before their
    // data change.
    stateChanged();
    tellLinks([changed](DataLink& link) {
        if (link.onDataChange)
            link.onDataChange(changed);
    });
}

void DataSource::stateChanged()
{
    if (quiet() || int(m_table->state()) == m_toldState)
        return;
    m_toldState = int(m_table->state());
    tellLinks([](DataLink& link) {
        if (link.onStateChange)
            link.onStateChange();
    });
}

void DataSource::updateRecord()
{
    if (quiet())
        return;
    tellLinks([](DataLink& link) {
        if (link.onUpdateRecord)
            link.onUpdateRecord();
    });
}

} // namespace zaf::store
