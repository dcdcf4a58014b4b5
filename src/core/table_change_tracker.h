#pragma once

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

class SqlConnection;
struct sqlite3;

// Tells which tables were written since the last look, so that a reload reads only those.
// Temporary triggers on the connection count every inserted, updated and deleted row per
// table into a temporary table; a rolled-back write rolls its count back with it. Anything
// the triggers cannot vouch for (a new connection, a schema change, a write through another
// connection, the triggers missing) reads as "everything changed".
class TableChangeTracker
{
public:
    explicit TableChangeTracker(QStringList tables) : m_tables(std::move(tables)) {}

    // The tables written since the previous call; none means every table.
    std::optional<QSet<QString>> takeChanges(SqlConnection& connection);
    // The next look reports every table (after a reload that failed half-way).
    void invalidate() { m_seen.clear(); }

private:
    bool install(SqlConnection& connection);
    QHash<QString, qint64> readSerials(SqlConnection& connection);

    QStringList m_tables;
    sqlite3* m_handle = nullptr;
    qint64 m_schemaVersion = -1;
    qint64 m_dataVersion = -1;
    QHash<QString, qint64> m_seen;
};
