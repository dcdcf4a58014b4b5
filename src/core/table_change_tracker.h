#pragma once

#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class SqlConnection;
struct sqlite3;

// What was written to one table since the last look.
struct ChangedRows
{
    // Too many rows to follow one by one, or a table whose rows have no integer id: read
    // the whole table.
    bool wholeTable = false;
    // The ids of every inserted, updated or deleted row, ascending (an update that changed
    // a row's id names both ids).
    std::vector<qint64> ids;
    // The row writes noted (an insert, update or delete each; one row written twice counts
    // twice).
    qint64 writes = 0;
};

// The tables written since a look, each under its place in the tracker's list of tables.
// A reload asks after every list's table on every write, and only a few tables are written:
// it looks for its place among those few rather than hashing its table's name.
class TableChanges
{
public:
    bool isEmpty() const { return m_written.empty(); }
    qsizetype size() const { return qsizetype(m_written.size()); }
    // The rows written to the tracker's table at `index`, or none when it was not written.
    const ChangedRows* find(qsizetype index) const
    {
        for (const auto& [at, rows] : m_written)
            if (at == index)
                return &rows;
        return nullptr;
    }
    // The same by the table's name.
    const ChangedRows* find(QAnyStringView table) const;
    // The written tables' names, in the tracker's order.
    QStringList tables() const;

private:
    friend class TableChangeTracker;
    explicit TableChanges(const QStringList& names) : m_names(names) {}
    QStringList m_names;  // the tracker's tables (shared, not copied)
    std::vector<std::pair<qsizetype, ChangedRows>> m_written;
};

// Tells which rows of which tables were written since the last look, so that a reload
// reads only those. The connection's row-change hook notes every inserted, updated and
// deleted row id per table as SQLite writes it; a few small temporary triggers cover what
// the hook leaves out (a row whose id an update changed, tables without an integer row id,
// the whole-table delete SQLite would otherwise do without visiting the rows). A write that
// is rolled back stays noted: its rows are read again and found as stored. Anything the
// notes cannot vouch for (a new connection, a schema change, a write through another
// connection, a look from inside an open transaction, the hook replaced) reads as
// "everything changed".
//
// Each look sets the hook again, so a hook set by anyone else meanwhile is found out (and
// replaced). The hook runs on the thread that writes through the connection, and the looks
// must come from the thread that uses the connection: a connection is used by one thread at
// a time.
class TableChangeTracker
{
public:
    // Past this many written rows of one table, the whole table is read again. A rename that
    // rewrites a few thousand tickets is still read row by row: reading them costs a fraction
    // of reading every ticket.
    static constexpr int kMaxRowsPerTable = 8192;

    explicit TableChangeTracker(QStringList tables);
    ~TableChangeTracker();
    TableChangeTracker(const TableChangeTracker&) = delete;
    TableChangeTracker& operator=(const TableChangeTracker&) = delete;

    // The tables written since the previous call, with their rows, each under its place in
    // `tables` as given; none means every table. `ownRead`: the open transaction is the
    // caller's own read of the store, begun after making sure that no write was open, so the
    // notes cannot be rolled back under it.
    std::optional<TableChanges> takeChanges(SqlConnection& connection, bool ownRead = false);
    // Whether `table` is known unwritten since the previous look: false whenever the notes
    // cannot vouch for it. Takes nothing, so the next look still reports everything since
    // the previous one.
    bool unwrittenSinceLastLook(SqlConnection& connection, const QString& table);
    // The next look reports every table (after a reload that failed half-way).
    void invalidate() { m_primed = false; }

    struct Notes;

private:
    bool install(SqlConnection& connection);
    // Whether the notes still follow `connection`: the hook is still ours, on it.
    bool following(SqlConnection& connection);

    QStringList m_tables;
    std::unique_ptr<Notes> m_notes;
    qint64 m_schemaVersion = -1;
    qint64 m_dataVersion = -1;
    bool m_primed = false;
};
