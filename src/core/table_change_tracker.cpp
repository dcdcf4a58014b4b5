#include "core/table_change_tracker.h"

#include "data/sql_connection.h"

#include <QtCore/QDebug>

namespace {

// How many rows of each table were written since the last look, and (up to the limit) which.
const QString kCounts = QStringLiteral("korvanta_table_changes");
const QString kRows = QStringLiteral("korvanta_changed_rows");

// Whether the table's rows are named by an integer `id` that is the row id, so a noted id
// finds its row again.
bool hasIntegerRowId(SqlConnection& connection, const QString& table)
{
    const qint64 keys = connection.queryCount(
        QStringLiteral("SELECT count(*) FROM pragma_table_info(?, 'main') WHERE pk > 0"), {table});
    const qint64 idKeys = connection.queryCount(
        QStringLiteral("SELECT count(*) FROM pragma_table_info(?, 'main') "
                       "WHERE pk = 1 AND name = 'id' AND upper(type) = 'INTEGER'"),
        {table});
    return keys == 1 && idKeys == 1;
}

} // namespace

bool TableChangeTracker::install(SqlConnection& connection)
{
    try {
        // The notes live only as long as the connection, so their rollback journal need not
        // be a file: on a file, many writes opened, wrote, closed and deleted one in their
        // commit. Answered with the mode kept when it cannot change (inside a transaction).
        connection.exec(QStringLiteral("PRAGMA temp.journal_mode = MEMORY"));
        connection.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (name TEXT PRIMARY KEY, pending INTEGER NOT NULL)")
                            .arg(kCounts));
        connection.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (name TEXT NOT NULL, rid INTEGER NOT NULL, "
                                       "PRIMARY KEY (name, rid)) WITHOUT ROWID")
                            .arg(kRows));
        m_tablesWithRowIds.clear();
        for (const QString& table : m_tables) {
            // Table names come from the fixed list of the store's tables, never from input.
            connection.execute(QStringLiteral("INSERT OR IGNORE INTO temp.%1 (name, pending) VALUES (?, 0)").arg(kCounts),
                               {table});
            const bool rowIds = hasIntegerRowId(connection, table);
            if (rowIds)
                m_tablesWithRowIds.insert(table);
            const QString count = QStringLiteral("UPDATE %1 SET pending = pending + 1 WHERE name = '%2';").arg(kCounts, table);
            const auto note = [&](const char* which) {
                if (!rowIds)
                    return QString();
                // OR IGNORE alone is not enough: an outer UPDATE OR ABORT overrides the
                // trigger's conflict clause, and an update notes the same id twice (old and
                // new), so a note already there is skipped explicitly.
                return QStringLiteral("INSERT OR IGNORE INTO %1 (name, rid) SELECT '%2', %3.id "
                                      "WHERE (SELECT pending FROM %4 WHERE name = '%2') <= %5 "
                                      "AND NOT EXISTS (SELECT 1 FROM %1 WHERE name = '%2' AND rid = %3.id);")
                    .arg(kRows, table, QLatin1String(which), kCounts)
                    .arg(kMaxRowsPerTable);
            };
            // An update names its row once, unless it changed the row's id.
            QString oldIfMoved = note("OLD");
            if (!oldIfMoved.isEmpty())
                oldIfMoved.replace(QStringLiteral(" AND NOT EXISTS"), QStringLiteral(" AND OLD.id <> NEW.id AND NOT EXISTS"));
            const std::pair<const char*, QString> events[] = {
                {"INSERT", count + note("NEW")},
                {"UPDATE", count + note("NEW") + oldIfMoved},
                {"DELETE", count + note("OLD")},
            };
            for (const auto& [event, body] : events) {
                // Dropped first: a trigger left from before a schema change may watch a
                // renamed table, or carry another body.
                const QString name = QStringLiteral("korvanta_changed_%1_%2").arg(table, QLatin1String(event));
                connection.exec(QStringLiteral("DROP TRIGGER IF EXISTS temp.%1").arg(name));
                connection.exec(QStringLiteral("CREATE TEMP TRIGGER %1 AFTER %2 ON main.%3 BEGIN %4 END")
                                    .arg(name, QLatin1String(event), table, body));
            }
        }
        clearNotes(connection);
        return true;
    } catch (const std::exception& e) {
        qWarning().noquote() << "Table change tracking unavailable, reloading every table:" << e.what();
        return false;
    }
}

void TableChangeTracker::clearNotes(SqlConnection& connection)
{
    // Two single statements, which the connection keeps prepared, rather than one text of two.
    static const QString clearRows = QStringLiteral("DELETE FROM temp.%1").arg(kRows);
    static const QString clearCounts = QStringLiteral("UPDATE temp.%1 SET pending = 0 WHERE pending <> 0").arg(kCounts);
    connection.execute(clearRows);
    connection.execute(clearCounts);
}

std::optional<QHash<QString, ChangedRows>> TableChangeTracker::takeChanges(SqlConnection& connection, bool ownRead)
{
    try {
        // Notes taken inside a transaction could be rolled back after the lists showed
        // them; the next look outside starts afresh instead.
        if (connection.inTransaction() && !ownRead) {
            m_primed = false;
            return std::nullopt;
        }
        // The texts are built once: a reload after one sale runs these every time.
        static const QString schemaVersionText = QStringLiteral("PRAGMA main.schema_version");
        static const QString dataVersionText = QStringLiteral("PRAGMA main.data_version");
        static const QString countText = QStringLiteral("SELECT count(*) FROM temp.%1").arg(kCounts);
        static const QString pendingText = QStringLiteral("SELECT name, pending FROM temp.%1 WHERE pending > 0").arg(kCounts);
        static const QString idsText = QStringLiteral("SELECT name, rid FROM temp.%1 ORDER BY name, rid").arg(kRows);
        const qint64 schemaVersion = connection.queryCount(schemaVersionText);
        const qint64 dataVersion = connection.queryCount(dataVersionText);
        const bool trusted = m_primed && m_handle == connection.handle() && schemaVersion == m_schemaVersion
                          && dataVersion == m_dataVersion;
        if (!trusted) {
            m_primed = false;
            m_handle = nullptr;
            if (!install(connection))
                return std::nullopt;
            m_handle = connection.handle();
            m_schemaVersion = connection.queryCount(schemaVersionText);
            m_dataVersion = dataVersion;
            m_primed = true;
            return std::nullopt;
        }
        if (connection.queryCount(countText) != m_tables.size()) {
            m_primed = false;
            return std::nullopt;
        }
        QHash<QString, ChangedRows> changes;
        for (const SqlRow& row : connection.query(pendingText)) {
            const QString table = row.value(0).toText();
            ChangedRows& changed = changes[table];
            changed.writes = row.value(1).toInteger();
            changed.wholeTable = changed.writes > kMaxRowsPerTable || !m_tablesWithRowIds.contains(table);
        }
        if (!changes.isEmpty()) {
            SqlStatement ids(connection, idsText);
            while (ids.step()) {
                const auto it = changes.find(ids.columnText(0));
                if (it != changes.end() && !it->wholeTable)
                    it->ids.push_back(ids.columnInteger(1));
            }
            clearNotes(connection);
        }
        return changes;
    } catch (const std::exception& e) {
        qWarning().noquote() << "Table change tracking failed, reloading every table:" << e.what();
        m_primed = false;
        return std::nullopt;
    }
}

bool TableChangeTracker::unwrittenSinceLastLook(SqlConnection& connection, const QString& table)
{
    if (!m_primed || m_handle != connection.handle() || !m_tables.contains(table))
        return false;
    try {
        static const QString schemaVersionText = QStringLiteral("PRAGMA main.schema_version");
        static const QString dataVersionText = QStringLiteral("PRAGMA main.data_version");
        static const QString countText = QStringLiteral("SELECT count(*) FROM temp.%1").arg(kCounts);
        static const QString pendingText = QStringLiteral("SELECT pending FROM temp.%1 WHERE name = ?").arg(kCounts);
        if (connection.queryCount(schemaVersionText) != m_schemaVersion || connection.queryCount(dataVersionText) != m_dataVersion
            || connection.queryCount(countText) != m_tables.size())
            return false;
        const std::vector<SqlRow> rows = connection.query(pendingText, {table});
        return rows.size() == 1 && rows.front().value(0).toInteger() == 0;
    } catch (const std::exception& e) {
        qWarning().noquote() << "Table change tracking failed:" << e.what();
        return false;
    }
}
