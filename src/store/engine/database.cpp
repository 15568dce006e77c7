/*
 * Keeps a data directory and a list of registered tables. open creates the directory before
 * marking the connection connected, and close closes each registered table before clearing the
 * flag. The destructor detaches every table still registered by setting its database to null.
 */
#include "store/engine/database.h"

#include "store/engine/errors.h"
#include "store/engine/table.h"

#include <QDir>
#include <algorithm>

namespace zaf::store {

Database::~Database()
{
    // Tables are not closed here; each one only loses its link back to this object.
    for (Table* table : m_tables)
        table->setDatabase(nullptr);
}

void Database::setDirectory(const QString& directory)
{
    m_directory = directory;
}

void Database::open()
{
    if (!QDir().mkpath(m_directory))
        throw DatabaseError(QStringLiteral("Cannot create the directory %1").arg(m_directory));
    m_connected = true;
}

void Database::close()
{
    // Iterates over a copy, so a table's close may change the registered list without upsetting
    // the loop.
    const std::vector<Table*> tables = m_tables;
    for (Table* table : tables)
        table->close();
    m_connected = false;
}

void Database::registerTable(Table* table)
{
    // Registering a table twice keeps a single entry.
    if (std::find(m_tables.begin(), m_tables.end(), table) == m_tables.end())
        m_tables.push_back(table);
}

void Database::unregisterTable(Table* table)
{
    m_tables.erase(std::remove(m_tables.begin(), m_tables.end(), table), m_tables.end());
}

} // namespace zaf::store
