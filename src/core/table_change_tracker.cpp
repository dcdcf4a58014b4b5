#include "core/table_change_tracker.h"

#include "data/sql_connection.h"

#include <QtCore/QDebug>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

// The rows written since the last look, noted while SQLite writes them. Reached from the
// hook and from the triggers' function, which run inside a statement's step: nothing here
// runs SQL, and a write allocates at most a table's growing vector of ids.
struct TableChangeTracker::Notes
{
    struct Table
    {
        std::vector<qint64> ids;
        qint64 writes = 0;
        bool wholeTable = false;
        // Rows named by an integer `id` that is the row id, so a noted id finds its row again.
        bool rowIds = false;
    };
    // Ties the notes to the connection they follow. Owned by the connection (freed when the
    // connection closes, or when another tracker takes the connection over), so the notes
    // learn that the connection has gone and never reach a closed one.
    struct Link
    {
        sqlite3* db = nullptr;
        Notes* notes = nullptr;
    };

    std::vector<std::string> names;
    std::unordered_map<std::string_view, size_t> index;  // views into `names`
    std::vector<Table> tables;
    Link* link = nullptr;  // while the followed connection is open
    // The schema version the tables' shapes were last read under (-1: not yet), and the
    // temporary triggers they want, each as SQLite keeps its text.
    qint64 sortedUnder = -1;
    std::vector<std::pair<QString, QString>> triggers;

    explicit Notes(const QStringList& tracked)
    {
        names.reserve(size_t(tracked.size()));
        for (const QString& table : tracked)
            names.push_back(table.toStdString());
        tables.resize(names.size());
        for (size_t i = 0; i < names.size(); ++i)
            index.emplace(names[i], i);
    }

    void note(size_t table, qint64 id, bool write)
    {
        Table& t = tables[table];
        if (write)
            ++t.writes;
        if (t.wholeTable)
            return;
        if (!t.rowIds || t.writes > kMaxRowsPerTable) {
            t.wholeTable = true;
            std::vector<qint64>().swap(t.ids);
            return;
        }
        t.ids.push_back(id);
    }
    void noteWholeTable(size_t table)
    {
        Table& t = tables[table];
        ++t.writes;
        t.wholeTable = true;
        std::vector<qint64>().swap(t.ids);
    }
    void clear()
    {
        for (Table& t : tables) {
            // A table's ids stay allocated for the next write, unless a large write left many.
            if (t.ids.capacity() > 1024)
                std::vector<qint64>().swap(t.ids);
            t.ids.clear();
            t.writes = 0;
            t.wholeTable = false;
        }
    }
    bool written(size_t table) const { return tables[table].writes > 0 || !tables[table].ids.empty(); }
};

namespace {

using Notes = TableChangeTracker::Notes;

// What the triggers call: korvanta_row_noted(table, id, write). A null id marks the whole
// table written.
constexpr const char kNoteFunction[] = "korvanta_row_noted";
// Every trigger of the notes is named so, then after its table.
const QString kTriggerPrefix = QStringLiteral("korvanta_notes_");

void noteRowChange(void* notes, int, const char* database, const char* table, sqlite3_int64 rowId)
{
    // The store's tables are in `main`; temporary tables and attached files are not followed.
    if (std::strcmp(database, "main") != 0)
        return;
    auto* n = static_cast<Notes*>(notes);
    const auto it = n->index.find(std::string_view(table));
    if (it != n->index.end())
        n->note(it->second, rowId, true);
}

void noteFromTrigger(sqlite3_context* context, int, sqlite3_value** args)
{
    const auto* link = static_cast<Notes::Link*>(sqlite3_user_data(context));
    Notes* notes = link->notes;
    if (!notes)
        return;  // the tracker went; its triggers stay harmless until the connection closes
    const auto* table = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
    if (!table)
        return;
    const auto it = notes->index.find(std::string_view(table));
    if (it == notes->index.end())
        return;
    if (sqlite3_value_type(args[1]) == SQLITE_NULL)
        notes->noteWholeTable(it->second);
    else
        notes->note(it->second, sqlite3_value_int64(args[1]), sqlite3_value_int(args[2]) != 0);
}

void forgetConnection(void* link)
{
    auto* l = static_cast<Notes::Link*>(link);
    if (l->notes && l->notes->link == l)
        l->notes->link = nullptr;
    delete l;
}

// Stops the notes following the connection they follow, which is still open.
void detach(Notes& notes)
{
    Notes::Link* link = std::exchange(notes.link, nullptr);
    if (!link)
        return;
    link->notes = nullptr;
    // Only one row-change hook exists per connection, and nothing else in the application
    // sets one: clearing it takes nobody's away.
    sqlite3_update_hook(link->db, nullptr, nullptr);
}

struct TableShape
{
    bool exists = false;
    bool rowIds = false;
    // Not a row id table, or one whose primary key is not its row id: the hook may not see
    // its writes at all (a table WITHOUT ROWID).
    bool keyIndexed = false;
};

// The temporary triggers the notes need on `table`, as SQLite stores their text. Every
// trigger-free table loses its rows to a DELETE without WHERE at once, unseen by the hook;
// any delete trigger makes SQLite delete row by row, and one that does nothing costs a
// call per deleted row. An update that moves a row to another id is seen under the new id
// only. Tables that may be WITHOUT ROWID are followed by triggers alone.
std::vector<std::pair<QString, QString>> wantedTriggers(const QString& table, const TableShape& shape)
{
    std::vector<std::pair<QString, QString>> wanted;
    const auto add = [&](const char* suffix, const char* event, const QString& body) {
        const QString name = kTriggerPrefix + table + QLatin1String(suffix);
        wanted.emplace_back(name, QStringLiteral("CREATE TRIGGER %1 %2 ON main.%3 %4").arg(name, QLatin1String(event), table, body));
    };
    if (shape.keyIndexed) {
        const QString whole = QStringLiteral("BEGIN SELECT %1('%2', NULL, 1); END").arg(QLatin1String(kNoteFunction), table);
        add("_inserted", "AFTER INSERT", whole);
        add("_updated", "AFTER UPDATE", whole);
        add("_deleted", "AFTER DELETE", whole);
    } else {
        add("_deleted", "AFTER DELETE", QStringLiteral("WHEN 0 BEGIN SELECT 0; END"));
        if (shape.rowIds)
            add("_moved", "AFTER UPDATE OF id",
                QStringLiteral("WHEN OLD.id IS NOT NEW.id BEGIN SELECT %1('%2', OLD.id, 0); END").arg(QLatin1String(kNoteFunction), table));
    }
    return wanted;
}

} // namespace

const ChangedRows* TableChanges::find(QAnyStringView table) const
{
    for (const auto& [at, rows] : m_written)
        if (QAnyStringView::equal(m_names.at(at), table))
            return &rows;
    return nullptr;
}

QStringList TableChanges::tables() const
{
    QStringList names;
    names.reserve(size());
    for (const auto& written : m_written)
        names.append(m_names.at(written.first));
    return names;
}

TableChangeTracker::TableChangeTracker(QStringList tables)
    : m_tables(std::move(tables)), m_notes(std::make_unique<Notes>(m_tables))
{
}

TableChangeTracker::~TableChangeTracker()
{
    detach(*m_notes);
}

bool TableChangeTracker::following(SqlConnection& connection)
{
    sqlite3* db = connection.handle();
    if (!m_notes->link || m_notes->link->db != db)
        return false;
    // Setting the hook is how to ask whose it was; it is ours again either way.
    return sqlite3_update_hook(db, &noteRowChange, m_notes.get()) == m_notes.get();
}

bool TableChangeTracker::install(SqlConnection& connection)
{
    Notes& notes = *m_notes;
    sqlite3* db = connection.handle();
    try {
        if (!notes.link || notes.link->db != db) {
            detach(notes);
            auto* link = new Notes::Link{db, &notes};
            // On failure SQLite frees the link itself.
            if (sqlite3_create_function_v2(db, kNoteFunction, 3, SQLITE_UTF8, link, &noteFromTrigger, nullptr, nullptr,
                                           &forgetConnection)
                != SQLITE_OK)
                connection.throwError(QStringLiteral("cannot add the notes' function"));
            notes.link = link;
            notes.sortedUnder = -1;
        }
        sqlite3_update_hook(db, &noteRowChange, &notes);

        const qint64 schemaVersion = connection.queryCount(QStringLiteral("PRAGMA main.schema_version"));
        static const QString existingText = QStringLiteral("SELECT name, sql FROM temp.sqlite_master WHERE type = 'trigger' "
                                                           "AND substr(name, 1, %1) = '%2'")
                                                .arg(kTriggerPrefix.size())
                                                .arg(kTriggerPrefix);
        QHash<QString, QString> existing;
        for (const SqlRow& row : connection.query(existingText))
            existing.insert(row.value(0).toText(), row.value(1).toText());
        // The shapes are read again after a schema change only; the triggers are checked on
        // every install, since a rolled-back transaction takes the ones it created with it.
        if (notes.sortedUnder != schemaVersion) {
            std::vector<TableShape> shapes(notes.tables.size());
            static const QString shapesText = QStringLiteral(
                "SELECT m.name, "
                "(SELECT count(*) FROM pragma_table_info(m.name, 'main') WHERE pk > 0), "
                "(SELECT count(*) FROM pragma_table_info(m.name, 'main') WHERE pk = 1 AND name = 'id' AND upper(type) = 'INTEGER'), "
                "(SELECT count(*) FROM pragma_index_list(m.name, 'main') WHERE origin = 'pk') "
                "FROM main.sqlite_master m WHERE m.type = 'table'");
            for (const SqlRow& row : connection.query(shapesText)) {
                const auto it = notes.index.find(row.value(0).toText().toStdString());
                if (it == notes.index.end())
                    continue;
                TableShape& shape = shapes[it->second];
                shape.exists = true;
                shape.keyIndexed = row.value(3).toInteger() > 0;
                shape.rowIds = row.value(1).toInteger() == 1 && row.value(2).toInteger() == 1 && !shape.keyIndexed;
            }
            notes.triggers.clear();
            for (size_t i = 0; i < shapes.size(); ++i) {
                notes.tables[i].rowIds = shapes[i].rowIds;
                if (shapes[i].exists)
                    for (auto& trigger : wantedTriggers(m_tables[int(i)], shapes[i]))
                        notes.triggers.push_back(std::move(trigger));
            }
            notes.sortedUnder = schemaVersion;
        }
        QStringList changes;
        for (const auto& [name, text] : notes.triggers) {
            const auto it = existing.constFind(name);
            if (it != existing.constEnd() && *it == text) {
                existing.erase(it);
                continue;
            }
            if (it != existing.constEnd()) {
                changes.append(QStringLiteral("DROP TRIGGER temp.%1;").arg(name));
                existing.erase(it);
            }
            // Stored as "CREATE TRIGGER ...", written with TEMP.
            changes.append(QStringLiteral("CREATE TEMP") + text.mid(6) + QLatin1Char(';'));
        }
        // Left from before a schema change: a renamed or dropped table's.
        for (auto it = existing.constBegin(); it != existing.constEnd(); ++it)
            changes.append(QStringLiteral("DROP TRIGGER temp.%1;").arg(it.key()));
        if (!changes.isEmpty()) {
            // The triggers' writes are the temporary schema's alone, whose rollback journal
            // need not be a file. Answered with the mode kept when it cannot change (inside
            // a transaction).
            connection.exec(QStringLiteral("PRAGMA temp.journal_mode = MEMORY"));
            // One text in one transaction (a savepoint of the caller's read when one is open):
            // a trigger that fails leaves none half made.
            SqlTransaction transaction(connection, SqlTransaction::Kind::Deferred);
            connection.exec(changes.join(QString()));
            transaction.commit();
        }
        notes.clear();
        return true;
    } catch (const std::exception& e) {
        qWarning().noquote() << "Table change tracking unavailable, reloading every table:" << e.what();
        return false;
    }
}

std::optional<TableChanges> TableChangeTracker::takeChanges(SqlConnection& connection, bool ownRead)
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
        // Both asked before trusting: the hook is set again either way.
        const bool followed = following(connection);
        const qint64 schemaVersion = connection.queryCount(schemaVersionText);
        const qint64 dataVersion = connection.queryCount(dataVersionText);
        const bool trusted = m_primed && followed && schemaVersion == m_schemaVersion && dataVersion == m_dataVersion;
        if (!trusted) {
            m_primed = false;
            if (!install(connection))
                return std::nullopt;
            // The version the tables' shapes were read under: a schema change after it shows.
            m_schemaVersion = m_notes->sortedUnder;
            m_dataVersion = dataVersion;
            m_primed = true;
            return std::nullopt;
        }
        TableChanges changes(m_tables);
        Notes& notes = *m_notes;
        for (size_t i = 0; i < notes.tables.size(); ++i) {
            if (!notes.written(i))
                continue;
            Notes::Table& t = notes.tables[i];
            ChangedRows& changed = changes.m_written.emplace_back(qsizetype(i), ChangedRows()).second;
            changed.writes = t.writes;
            changed.wholeTable = t.wholeTable;
            if (!t.wholeTable) {
                changed.ids.assign(t.ids.begin(), t.ids.end());
                std::sort(changed.ids.begin(), changed.ids.end());
                changed.ids.erase(std::unique(changed.ids.begin(), changed.ids.end()), changed.ids.end());
            }
        }
        if (!changes.isEmpty())
            notes.clear();
        return changes;
    } catch (const std::exception& e) {
        qWarning().noquote() << "Table change tracking failed, reloading every table:" << e.what();
        m_primed = false;
        return std::nullopt;
    }
}

bool TableChangeTracker::unwrittenSinceLastLook(SqlConnection& connection, const QString& table)
{
    if (!m_primed)
        return false;
    const qsizetype at = m_tables.indexOf(table);
    if (at < 0)
        return false;
    if (!following(connection)) {
        // A write may have gone unnoted meanwhile: the next look reports everything.
        m_primed = false;
        return false;
    }
    try {
        static const QString schemaVersionText = QStringLiteral("PRAGMA main.schema_version");
        static const QString dataVersionText = QStringLiteral("PRAGMA main.data_version");
        if (connection.queryCount(schemaVersionText) != m_schemaVersion || connection.queryCount(dataVersionText) != m_dataVersion)
            return false;
        return !m_notes->written(size_t(at));
    } catch (const std::exception& e) {
        qWarning().noquote() << "Table change tracking failed:" << e.what();
        return false;
    }
}
