#include "core/table_change_tracker.h"

#include "data/sql_connection.h"

#include <QtCore/QDebug>

namespace {

const QString kCounts = QStringLiteral("korvanta_table_changes");

} // namespace

bool TableChangeTracker::install(SqlConnection& connection)
{
    try {
        connection.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (name TEXT PRIMARY KEY, serial INTEGER NOT NULL)")
                            .arg(kCounts));
        for (const QString& table : m_tables) {
            // Table names come from the fixed list of the store's tables, never from input.
            connection.execute(QStringLiteral("INSERT OR IGNORE INTO temp.%1 (name, serial) VALUES (?, 0)").arg(kCounts),
                               {table});
            for (const char* event : {"INSERT", "UPDATE", "DELETE"}) {
                connection.exec(QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS korvanta_changed_%1_%2 AFTER %2 ON main.%1 "
                                               "BEGIN UPDATE %3 SET serial = serial + 1 WHERE name = '%1'; END")
                                    .arg(table, QLatin1String(event), kCounts));
            }
        }
        return true;
    } catch (const std::exception& e) {
        qWarning().noquote() << "Table change tracking unavailable, reloading every table:" << e.what();
        return false;
    }
}

QHash<QString, qint64> TableChangeTracker::readSerials(SqlConnection& connection)
{
    QHash<QString, qint64> serials;
    for (const SqlRow& row : connection.query(QStringLiteral("SELECT name, serial FROM temp.%1").arg(kCounts)))
        serials.insert(row.value(0).toText(), row.value(1).toInteger());
    return serials;
}

std::optional<QSet<QString>> TableChangeTracker::takeChanges(SqlConnection& connection)
{
    try {
        const qint64 schemaVersion = connection.queryCount(QStringLiteral("PRAGMA main.schema_version"));
        const qint64 dataVersion = connection.queryCount(QStringLiteral("PRAGMA main.data_version"));
        const bool trusted = m_handle == connection.handle() && schemaVersion == m_schemaVersion
                          && dataVersion == m_dataVersion && !m_seen.isEmpty();
        if (!trusted) {
            m_handle = nullptr;
            if (!install(connection))
                return std::nullopt;
            m_handle = connection.handle();
            m_schemaVersion = connection.queryCount(QStringLiteral("PRAGMA main.schema_version"));
            m_dataVersion = dataVersion;
            m_seen = readSerials(connection);
            return std::nullopt;
        }
        const QHash<QString, qint64> serials = readSerials(connection);
        if (serials.size() != m_tables.size()) {
            m_seen.clear();
            return std::nullopt;
        }
        QSet<QString> changed;
        for (auto it = serials.cbegin(); it != serials.cend(); ++it) {
            if (m_seen.value(it.key(), -1) != it.value())
                changed.insert(it.key());
        }
        m_seen = serials;
        return changed;
    } catch (const std::exception& e) {
        qWarning().noquote() << "Table change tracking failed, reloading every table:" << e.what();
        m_seen.clear();
        return std::nullopt;
    }
}
