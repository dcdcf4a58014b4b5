#include "core/startup_table_reads.h"

#include "core/record_list_model.h"
#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "data/sql_connection.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroSignal>

#include <QtCore/QDebug>
#include <QtCore/QLoggingCategory>
#include <QtCore/QPointer>
#include <QtCore/QPromise>
#include <QtCore/QThreadPool>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <thread>

#include <cstring>
#include <ctime>

#include <sqlite3.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

// Each job's times, for laying the reads on a timeline: off unless asked for, e.g. with
// QT_LOGGING_RULES="korvanta.startup.reads.debug=true".
Q_LOGGING_CATEGORY(lcStartupReads, "korvanta.startup.reads", QtWarningMsg)

// This thread's processor time in milliseconds, where the system keeps it per thread; -1
// elsewhere.
qint64 startupReadsThreadCpuMs()
{
#if defined(CLOCK_THREAD_CPUTIME_ID)
    timespec spent{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &spent) == 0)
        return qint64(spent.tv_sec) * 1000 + spent.tv_nsec / 1000000;
#endif
    return -1;
}

// A table is read in parts when the threads are many and it holds a good share of the
// rows: each part is the rows whose first order column lies in one range, so the parts are
// stretches of the whole read, read side by side and joined in order. A part under this many
// rows is not worth its statement and its join.
constexpr qint64 kStartupReadsSmallestPart = 8192;
// How many parts the threads share out, counted per thread: enough that the threads end
// close together whatever part each takes last.
constexpr qint64 kStartupReadsPartsPerThread = 4;

// What one group of the reads after a restore holds at most, in rows by columns (a table
// heavier than that is a group of its own): the rows that exist twice, old and new, while
// the group is read. Some tens of thousands of rows: a few megabytes, and few enough groups
// that the threads' start and the lists' put in place cost next to nothing beside the reads.
constexpr qint64 kRestoreReadsGroupWeight = qint64(1) << 20;

// The page cache of each reading connection, in KiB. A thread reads each of its tables once,
// in one pass, so a larger cache holds pages never asked for again; SQLite sizes a sort's
// memory by it too, and a larger one sorts the largest table no faster (its rows are many
// times any cache and go through temporary files either way).
constexpr int kStartupReadsCacheKiB = 256;

// What the reads freed, given back to the system. Each thread allocated from a heap of its
// own (the allocator gives every thread one): its page cache, sorts and statements are freed
// as the thread ends, but stay with that heap, resident and of no use to the interface
// thread, which allocates from another. The records the reads built stay where they are.
void startupReadsReleaseFreed()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// The reads run while the window and its first frame are built: they yield the processors to
// the interface thread and the toolkit's loader threads, and take what is left.
void startupReadsYieldToTheWindow()
{
#if defined(__linux__)
    // On Linux each thread has a niceness of its own, set through its thread id; elsewhere the
    // call would lower the whole process.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#endif
}

// The lowest row id of a table and the rows a read of it makes room for: how far its row ids
// reach (its row count where nothing was deleted; 0 when it is empty), or its row count where
// they reach further than a workshop's table grows. Row ids may lie anywhere SQLite holds them,
// negative ones and 2^63 - 1 included, so the reach is taken without overflow, and one row far
// from the others never makes the plan (or the room) follow the gap.
struct StartupReadsRowIds
{
    qint64 low = 0;
    qint64 span = 0;
};

// Past this reach the rows are counted: more rows than any workshop's table holds, so a table
// whose ids reach further has gaps, and making room for the reach would waste the memory.
constexpr std::uint64_t kStartupReadsDenseReach = std::uint64_t(1) << 22;

StartupReadsRowIds startupReadsRowIds(SqlConnection& db, const TableOrder& order)
{
    // The name comes from the fixed list of readers.
    SqlStatement st(db, QStringLiteral("SELECT (SELECT min(rowid) FROM %1), (SELECT max(rowid) FROM %1)").arg(order.table));
    if (!st.step() || st.columnKind(0) != SqlValue::Kind::Integer || st.columnKind(1) != SqlValue::Kind::Integer)
        return {};
    const qint64 low = st.columnInteger(0);
    const qint64 high = st.columnInteger(1);
    if (high < low)
        return {};
    // The difference of two 64-bit integers fits an unsigned one.
    const std::uint64_t reach = std::uint64_t(high) - std::uint64_t(low);
    if (reach < kStartupReadsDenseReach)
        return {low, qint64(reach) + 1};
    return {low, std::max<qint64>(0, db.queryCount(order.countAll()))};
}

// The values of the order's first column where `parts` parts of the table meet, highest
// first, distinct: the values at evenly spaced row ids, which split a table whose rows were
// added in time order into parts of about equal size (and any other table still correctly,
// if less evenly). None where a value is not an integer.
std::vector<qint64> startupReadsPartBounds(SqlConnection& db, const TableOrder& order, StartupReadsRowIds ids,
                                           qint64 parts)
{
    std::vector<qint64> bounds;
    // The names come from the fixed list of readers; the row id is a bound value.
    const QString at = QStringLiteral("SELECT %1 FROM %2 WHERE rowid >= ? ORDER BY rowid LIMIT 1")
                           .arg(order.terms[0].column, order.table);
    for (qint64 part = 1; part < parts; ++part) {
        SqlStatement st(db, at);
        st.bind(1, SqlValue(ids.low + ids.span / parts * part));
        if (!st.step())
            continue;
        if (st.columnKind(0) != SqlValue::Kind::Integer)
            return {};
        bounds.push_back(st.columnInteger(0));
    }
    std::sort(bounds.begin(), bounds.end(), std::greater<>());
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
    return bounds;
}

// One table read in parts: part p holds the rows whose first order column is below bounds[p-1]
// (but for the first part) and at least bounds[p] (but for the last). Every part builds its
// rows in place, in its own stretch of the room of one block, the stretches in the parts'
// order: the rows end where a read of the whole table puts them, and no row is moved.
template <typename T>
struct StartupReadsParts
{
    StartupReadsParts(std::vector<qint64> partBounds, qint64 rowSpan)
        : bounds(std::move(partBounds)), counts(bounds.size() + 1), built(bounds.size() + 1, false),
          keys(bounds.size() + 1), maxIds(bounds.size() + 1, 0), starts(bounds.size() + 1, 0),
          remaining(bounds.size() + 1)
    {
        // Room for every row (the row ids' span is at least the table's rows) and the list's
        // room at its front, as a read of the whole table makes.
        const size_t expected = expectedTableRows(size_t(rowSpan));
        whole.reserve(expected, RecordRows<T>::spareFor(expected));
        room = whole.backRoom();
        adviseHugePages(whole.backRoomStart(), size_t(rowSpan) * sizeof(T));
    }
    ~StartupReadsParts()
    {
        // Parts built but never joined (another part failed): their rows end here.
        if (!joined) {
            for (size_t part = 0; part < built.size(); ++part) {
                if (built[part])
                    std::destroy_n(whole.backRoomStart() + starts[part], *counts[part]);
            }
        }
    }

    const std::vector<qint64> bounds;
    RecordRows<T> whole;
    size_t room = 0;
    std::mutex mutex;
    std::condition_variable counted;
    std::vector<std::optional<size_t>> counts;  // under the mutex
    bool failed = false;                        // under the mutex
    std::vector<bool> built;                    // under the mutex
    // Each part's own, written by its thread alone before it counts down `remaining`.
    std::vector<std::optional<OrderKeys>> keys;
    std::vector<qint64> maxIds;
    std::vector<size_t> starts;
    std::atomic<size_t> remaining;
    bool joined = false;
    // The parts' repeated texts, one block each for the whole table: without it each part
    // would hold its own copy of every text it meets (a customer's phone, a model's name).
    // Let go once the parts are joined.
    std::unique_ptr<SqlTextCache::Common> texts = std::make_unique<SqlTextCache::Common>();
};

// A part's rows as readRecordsInto fills a list: built in place in the part's stretch, which
// they never outgrow. Rows not kept (the read failed) end with it.
template <typename T>
class StartupReadsStretch
{
public:
    StartupReadsStretch(T* first, size_t room) : m_first(first), m_room(room) {}
    ~StartupReadsStretch()
    {
        if (!m_kept)
            std::destroy_n(m_first, m_size);
    }
    StartupReadsStretch(const StartupReadsStretch&) = delete;
    StartupReadsStretch& operator=(const StartupReadsStretch&) = delete;

    T& emplace_back()
    {
        if (m_size == m_room)
            throw std::runtime_error("a part of a table read held more rows than it counted");
        T* row = new (m_first + m_size) T();
        ++m_size;
        return *row;
    }
    T& back() { return m_first[m_size - 1]; }
    const T& operator[](size_t i) const { return m_first[i]; }
    size_t size() const { return m_size; }
    void keep() { m_kept = true; }

private:
    T* m_first;
    size_t m_room;
    size_t m_size = 0;
    bool m_kept = false;
};

template <typename T>
void startupReadsReadPart(SqlConnection& db, const TableOrder& order, StartupReadsParts<T>& parts, size_t part,
                          const std::atomic<bool>& stopping)
{
    const bool atLeast = part < parts.bounds.size();
    const bool below = part > 0;
    const auto bind = [&](SqlStatement& statement) {
        int index = 1;
        if (atLeast)
            statement.bind(index++, SqlValue(parts.bounds[part]));
        if (below)
            statement.bind(index, SqlValue(parts.bounds[part - 1]));
    };
    try {
        SqlStatement count(db, order.countLeadingRange(atLeast, below));
        bind(count);
        const size_t rows = count.step() ? size_t(std::max<qint64>(0, count.columnInteger(0))) : 0;
        size_t start = 0;
        {
            std::unique_lock lock(parts.mutex);
            parts.counts[part] = rows;
            parts.counted.notify_all();
            // Where this stretch begins: after the earlier parts' rows. Their parts were taken
            // before this one and count their rows first, so the wait is short.
            for (;;) {
                if (parts.failed || stopping)
                    throw std::runtime_error("another part of the table read failed");
                if (std::all_of(parts.counts.begin(), parts.counts.begin() + qsizetype(part),
                                [](const std::optional<size_t>& c) { return c.has_value(); }))
                    break;
                parts.counted.wait_for(lock, std::chrono::milliseconds(20));
            }
            for (size_t earlier = 0; earlier < part; ++earlier)
                start += *parts.counts[earlier];
        }
        if (start + rows > parts.room)
            throw std::runtime_error("a table read in parts held more rows than its row ids span");
        StartupReadsStretch<T> stretch(parts.whole.backRoomStart() + start, rows);
        OrderKeys keys(&order);
        qint64 maxId = 0;
        SqlStatement statement(db, order.selectLeadingRange(atLeast, below));
        bind(statement);
        readRecordsInto<T>(stretch, statement, &keys, &maxId, parts.texts.get());
        if (stretch.size() != rows)
            throw std::runtime_error("a part of a table read held fewer rows than it counted");
        {
            std::lock_guard lock(parts.mutex);
            parts.starts[part] = start;
            parts.built[part] = true;
            stretch.keep();
        }
        parts.keys[part] = std::move(keys);
        parts.maxIds[part] = maxId;
    } catch (...) {
        {
            std::lock_guard lock(parts.mutex);
            parts.failed = true;
        }
        parts.counted.notify_all();
        throw;
    }
}

// The parts' stretches taken in as the rows of one read of the whole table, their order keys
// joined in order.
template <typename T>
EarlyTableRead<T> startupReadsJoinParts(SqlConnection& db, const TableOrder& order, StartupReadsParts<T>& parts)
{
    size_t total = 0;
    for (const std::optional<size_t>& count : parts.counts)
        total += *count;
    const RecordOrder<T> fields(order);
    const T* rows = parts.whole.backRoomStart();
    OrderKeys keys = std::move(*parts.keys.front());
    qint64 maxId = parts.maxIds.front();
    for (size_t part = 1; part < parts.keys.size(); ++part) {
        const T* partRows = rows + parts.starts[part];
        keys.appendRead(
            std::move(*parts.keys[part]), [&](size_t i) { return fields.key(rows[i]); },
            [&](size_t i) { return fields.key(partRows[i]); });
        maxId = std::max(maxId, parts.maxIds[part]);
    }
    parts.whole.takeBuiltRows(total);
    parts.joined = true;
    parts.texts.reset();
    // Every row falls in exactly one part unless its first order column holds something the
    // bounds do not place (a NULL): then the whole table is read again by the reload.
    if (qint64(total) != db.queryCount(order.countAll()))
        throw std::runtime_error("a table read in parts missed some of its rows");
    return EarlyTableRead<T>{std::move(parts.whole), std::move(keys), maxId};
}

// What a table weighs for the reads (rows by columns), for the lists they read; none for the
// others. A list read on its first use is read only when it is one of `firstUseRead` (the
// tables of those lists read already).
template <typename T>
std::optional<qint64> startupReadsWeightOf(SqlConnection& main, const char* table, const QSet<QString>& firstUseRead)
{
    if constexpr (requires(const SqlRow& row) { T::fromMap(row); }) {
        if (kReadOnFirstUse<T> && !firstUseRead.contains(QLatin1String(table)))
            return std::nullopt;
        const TableOrder* order = findTableOrder(QString::fromLatin1(table));
        if (!order)
            return std::nullopt;
        const qint64 columns = std::max<qint64>(1, qint64(T::columns().size()));
        const qint64 span = startupReadsRowIds(main, *order).span;
        return std::min(span, std::numeric_limits<qint64>::max() / columns) * columns;
    } else {
        return std::nullopt;
    }
}


// The reload after a restore compares a heavy table's rows with its list a piece at a time,
// each piece one turn of the interface thread: some tens of thousands of values, a few
// milliseconds to compare.
constexpr qint64 kRestoreDiffPieceValues = qint64(1) << 16;
// Past this share of a list's rows differing (a sixteenth, and some more for a short list),
// the table is read whole instead, as an ordinary reload reads it past that many written
// rows: the patch puts the rows in on the interface thread in one turn, and whatever follows
// the list's patch walks its changed rows (some tens of milliseconds for a sixteenth of a
// hundred thousand tickets).
constexpr size_t kRestoreDiffKeptShare = 16;
constexpr size_t kRestoreDiffKeptExtra = 64;

// One piece of a table's rows as stored now, in the list's order.
template <typename T>
struct RestoreDiffPiece
{
    std::vector<ReadRow<T>> rows;
    bool last = false;
    // Whether every row so far came strictly after the one before it.
    bool strict = true;
    std::optional<std::string> error;
};

// A table's rows read a piece at a time on workers, through a read-only connection of its
// own and inside one read of the store. One piece is read at a time, each by whichever
// worker takes it; nothing here is touched by the interface thread.
template <typename T>
class RestoreDiffSource
{
public:
    RestoreDiffSource(QString path, const TableOrder& order) : m_path(std::move(path)), m_order(&order) {}

    std::shared_ptr<RestoreDiffPiece<T>> next(size_t rows)
    {
        auto piece = std::make_shared<RestoreDiffPiece<T>>();
        try {
            if (!m_db) {
                m_db = std::make_unique<SqlConnection>(m_path, SqlConnection::Mode::ReadOnly);
                m_db->exec(QStringLiteral("PRAGMA cache_size = -%1").arg(kStartupReadsCacheKiB));
                m_snapshot = std::make_unique<SqlTransaction>(*m_db, SqlTransaction::Kind::Deferred);
                m_statement = std::make_unique<SqlStatement>(*m_db, m_order->selectAll());
            }
            piece->rows.reserve(rows);
            while (piece->rows.size() < rows && m_statement->step()) {
                if (!m_reader) {
                    m_reader.emplace(*m_statement);
                    m_columns.emplace(*m_statement, *m_order);
                }
                ReadRow<T> row{m_reader->read(*m_statement), m_columns->read(*m_statement)};
                if (!m_lastKey.empty() && m_order->compare(m_lastKey.data(), row.key.data()) >= 0)
                    m_strict = false;
                m_lastKey = row.key;
                piece->rows.push_back(std::move(row));
            }
            piece->last = piece->rows.size() < rows;
        } catch (const std::exception& e) {
            piece->error = e.what();
            piece->last = true;
        }
        piece->strict = m_strict;
        if (piece->last)
            close();
        return piece;
    }

private:
    void close()
    {
        m_statement.reset();
        m_snapshot.reset();
        m_db.reset();
    }

    QString m_path;
    const TableOrder* m_order;
    std::unique_ptr<SqlConnection> m_db;
    std::unique_ptr<SqlTransaction> m_snapshot;
    std::unique_ptr<SqlStatement> m_statement;
    std::optional<PositionalReader<T>> m_reader;
    std::optional<OrderColumns> m_columns;
    std::vector<OrderValue> m_lastKey;
    bool m_strict = true;
};

// The next piece, read on a worker; the interface thread awaits it.
template <typename T>
struct RestoreDiffRead
{
    QFuture<void> done;
    std::shared_ptr<std::shared_ptr<RestoreDiffPiece<T>>> piece;
};

template <typename T>
RestoreDiffRead<T> restoreDiffReadNext(const std::shared_ptr<RestoreDiffSource<T>>& source, size_t rows)
{
    auto promise = std::make_shared<QPromise<void>>();
    RestoreDiffRead<T> read{promise->future(), std::make_shared<std::shared_ptr<RestoreDiffPiece<T>>>()};
    promise->start();
    QThreadPool::globalInstance()->start([source, rows, promise, slot = read.piece] {
        *slot = source->next(rows);
        promise->finish();
    });
    return read;
}

// Whether two records hold the same values in every column they write.
template <typename T>
bool restoreDiffSameRecord(const T& a, const T& b)
{
    for (const RecordColumn<T>& column : T::columns()) {
        if (column.inRecord() && column.write && !(column.write(a) == column.write(b)))
            return false;
    }
    return true;
}

enum class RestoreDiffOutcome {
    Patched,   // the list now holds the table's rows
    ReadWhole, // the list is as it was; the table is to be read whole
    Stopped,   // the list is as it was; the reload after these reads reads what changed
    NotCompared, // not a list of this group, or one these reads leave to the reload
};

// The list is left for a whole read of its table, and why, for the timeline's log.
RestoreDiffOutcome restoreDiffReadsWhole(const TableOrder& order, const char* why)
{
    qCDebug(lcStartupReads).noquote() << "after the restore," << order.table << "is read whole:" << why;
    return RestoreDiffOutcome::ReadWhole;
}

// Brings `list` to its table's rows as stored now, without a second copy of them: the rows are
// read a piece at a time on workers and compared on the interface thread with the listed row
// of the same id, one piece per turn; only the rows that differ, the new ones and the ids no
// longer stored are kept, and one patch in a single turn puts them in, as a reload of a few
// written rows does. `unchanged` says whether the store is still as it was when the reads
// began. The list is compared only while nothing changes it (the lists change on the
// interface thread alone, and a reload meanwhile moves its revision on): when something does,
// or too many rows differ, or the table's rows share their order values (a patch could not
// place them), the list is left as it was.
template <typename T, typename Unchanged>
QCoro::Task<RestoreDiffOutcome> restoreDiffList(QPointer<WorkshopController> alive, RecordList<T>* list,
                                                const TableOrder* order, QString path, Unchanged unchanged)
{
    if (!list->isRead() || !list->canPatch())
        co_return restoreDiffReadsWhole(*order, "the list cannot be patched");
    const quint64 revision = list->revision();
    const size_t listed = list->records().size();
    // The listed rows by id.
    std::vector<std::pair<qint64, size_t>> byId;
    byId.reserve(listed);
    for (size_t i = 0; i < listed; ++i) {
        const auto& id = list->records()[i].id;
        if (!id)
            co_return restoreDiffReadsWhole(*order, "a listed row has no id");
        byId.emplace_back(*id, i);
    }
    std::sort(byId.begin(), byId.end());
    std::vector<bool> seen(listed, false);
    std::vector<ReadRow<T>> kept;
    std::vector<qint64> ids;
    const size_t keptAtMost = listed / kRestoreDiffKeptShare + kRestoreDiffKeptExtra;
    const size_t pieceRows =
        size_t(std::max<qint64>(256, kRestoreDiffPieceValues / std::max<qint64>(1, qint64(T::columns().size()))));
    const RecordOrder<T> fields(*order);
    auto source = std::make_shared<RestoreDiffSource<T>>(path, *order);
    RestoreDiffRead<T> read = restoreDiffReadNext(source, pieceRows);
    for (;;) {
        co_await read.done;
        if (!alive)
            co_return RestoreDiffOutcome::Stopped;
        std::shared_ptr<RestoreDiffPiece<T>> piece = std::move(*read.piece);
        if (piece->error) {
            qDebug().noquote() << "The reload after the restore reads" << order->table << "whole:" << QString::fromStdString(*piece->error);
            co_return restoreDiffReadsWhole(*order, "a piece failed");
        }
        if (list->revision() != revision)
            co_return restoreDiffReadsWhole(*order, "the list changed meanwhile");
        if (!piece->strict)
            co_return restoreDiffReadsWhole(*order, "rows share their order values");
        // The next piece is read while this one is compared.
        const bool more = !piece->last;
        if (more)
            read = restoreDiffReadNext(source, pieceRows);
        const RecordRows<T>& records = list->records();
        const bool keysKept = list->keys().isKept();
        for (ReadRow<T>& row : piece->rows) {
            if (!row.record.id || row.key.size() != order->terms.size())
                co_return restoreDiffReadsWhole(*order, "a stored row has no id");
            const qint64 id = *row.record.id;
            const auto found = std::lower_bound(byId.begin(), byId.end(), std::pair<qint64, size_t>(id, 0));
            if (found != byId.end() && found->first == id) {
                const size_t at = found->second;
                if (seen[at])
                    co_return restoreDiffReadsWhole(*order, "an id is stored twice");
                seen[at] = true;
                bool same = restoreDiffSameRecord(records[at], row.record);
                if (same && keysKept) {
                    const OrderValue* listedKey = list->keys().row(at);
                    for (size_t term = 0; same && term < row.key.size(); ++term)
                        same = OrderValue::same(listedKey[term], row.key[term], order->terms[term].noCase);
                } else if (same && !fields.matches(row.record, row.key.data())) {
                    // The stored order values are not the record's fields: the patch keeps
                    // them beside the rows from then on, as a whole read would.
                    same = false;
                }
                if (same)
                    continue;
            }
            ids.push_back(id);
            kept.push_back(std::move(row));
            if (kept.size() > keptAtMost)
                co_return restoreDiffReadsWhole(*order, "too many rows differ");
        }
        if (!more)
            break;
    }
    if (!unchanged())
        co_return RestoreDiffOutcome::Stopped;
    for (size_t at = 0; at < listed; ++at) {
        if (!seen[at])
            ids.push_back(*list->records()[at].id);
    }
    std::sort(ids.begin(), ids.end());
    // Every row of the new read comes strictly after the one before it, and the rows the
    // patch keeps or puts in are all rows of it: no two share their order values, so the
    // patch either refuses before it changes anything (too many rows move) or places them all.
    const size_t differing = kept.size();
    if (!list->patch(ids, std::move(kept)))
        co_return restoreDiffReadsWhole(*order, "the patch would move too many rows");
    qCDebug(lcStartupReads).noquote() << "after the restore," << order->table << "took" << differing << "rows that differ and"
                                      << ids.size() - differing << "ids no longer stored";
    co_return RestoreDiffOutcome::Patched;
}

// The same for a list of the controller (`model`, asked for only then), when it is one of
// `tables` and one the reads read: asking for a list read on its first use would read it, and
// the groups name such a list only once it was read.
template <typename T, typename Model, typename Unchanged>
QCoro::Task<RestoreDiffOutcome> restoreDiffListOf(QPointer<WorkshopController> alive, Model model, const char* table,
                                                  const QSet<QString>* tables, QString path, Unchanged unchanged)
{
    if constexpr (requires(const SqlRow& row) { T::fromMap(row); }) {
        const QString name = QString::fromLatin1(table);
        const TableOrder* order = findTableOrder(name);
        if (!tables->contains(name) || !order)
            co_return RestoreDiffOutcome::NotCompared;
        co_return co_await restoreDiffList<T>(alive, static_cast<RecordList<T>*>(model()), order, path, unchanged);
    } else {
        co_return RestoreDiffOutcome::NotCompared;
    }
}

} // namespace

template <typename T>
void StartupTableReads::planTable(const char* table, std::optional<EarlyTableRead<T>>& slot, SqlConnection& main,
                                  std::vector<TablePlan>& plans, const QSet<QString>* only)
{
    // The lists read through their own reader calls (the directories) are left to the reload,
    // and the lists read on their first use are not read at start-up at all: only when named
    // (the groups after a restore name those read already).
    if constexpr (requires(const SqlRow& row) { T::fromMap(row); }) {
        if (kReadOnFirstUse<T> && !only)
            return;
        if (only && !only->contains(QLatin1String(table)))
            return;
        const TableOrder* order = findTableOrder(QString::fromLatin1(table));
        if (!order)
            return;
        const StartupReadsRowIds ids = startupReadsRowIds(main, *order);
        // A ticket's thirty columns cost more to read than a payment's six.
        const qint64 columns = std::max<qint64>(1, qint64(T::columns().size()));
        const qint64 weight = std::min(ids.span, std::numeric_limits<qint64>::max() / columns) * columns;
        plans.push_back({weight, [this, order, &slot, &main, ids, weight](qint64 parts) {
                             parts = std::min(parts, ids.span / kStartupReadsSmallestPart);
                             std::vector<qint64> bounds;
                             if (parts > 1 && order->isNewestFirstByColumn())
                                 bounds = startupReadsPartBounds(main, *order, ids, parts);
                             if (bounds.empty()) {
                                 m_jobs.push_back({weight, [order, &slot](SqlConnection& db) {
                                                       EarlyTableRead<T> read{{}, OrderKeys(order), 0};
                                                       read.records = readTableRows<T>(db, *order, &read.keys, &read.maxId);
                                                       slot = std::move(read);
                                                   }});
                                 return;
                             }
                             auto shared = std::make_shared<StartupReadsParts<T>>(std::move(bounds), ids.span);
                             const size_t count = shared->counts.size();
                             for (size_t part = 0; part < count; ++part) {
                                 m_jobs.push_back({weight / qint64(count), [this, order, &slot, shared, part](SqlConnection& db) {
                                                       startupReadsReadPart<T>(db, *order, *shared, part, m_stopping);
                                                       // The thread that reads the last part to end joins them.
                                                       if (shared->remaining.fetch_sub(1) == 1)
                                                           slot = startupReadsJoinParts<T>(db, *order, *shared);
                                                   }});
                             }
                         }});
    }
}

StartupTableReads::StartupTableReads(SqlConnection& main, int threads, QObject* parent, const QSet<QString>* only)
    : QObject(parent)
{
    const QString path = main.path();
    std::vector<TablePlan> plans;
#define KORVANTA_EARLY_READ_JOB(T, name, table, reader) planTable<T>(table, m_reads.name, main, plans, only);
    KORVANTA_TABLE_LISTS(KORVANTA_EARLY_READ_JOB)
#undef KORVANTA_EARLY_READ_JOB
    // With more than one thread, a table weighing more than its share of the threads' parts is
    // read in as many parts as it holds shares.
    // The sums saturate, and no table is read in more parts than the threads share out.
    qint64 total = 0;
    for (const TablePlan& plan : plans)
        total = plan.weight > std::numeric_limits<qint64>::max() - total ? std::numeric_limits<qint64>::max() : total + plan.weight;
    const qint64 threadParts = qint64(std::max(threads, 1)) * kStartupReadsPartsPerThread;
    const qint64 share = threads > 1 ? std::max<qint64>(1, total / threadParts) : 0;
    for (const TablePlan& plan : plans)
        plan.addJobs(share > 0 ? std::min(threadParts, plan.weight / share + (plan.weight % share != 0 ? 1 : 0)) : 1);
    std::stable_sort(m_jobs.begin(), m_jobs.end(), [](const Job& a, const Job& b) { return a.weight > b.weight; });
    const int count = std::clamp(threads, 1, std::max(1, int(m_jobs.size())));
    m_threads.reserve(size_t(count));
    try {
        m_running = count;
        for (int i = 0; i < count; ++i)
            m_threads.emplace_back([this, path] {
                work(path);
                // Posted to this object's thread; a reads object deleted before it arrives
                // (which waits for this thread first) takes the event with it. The last
                // thread to end gives back what they all freed, off the interface thread.
                if (--m_running == 0) {
                    startupReadsReleaseFreed();
                    QMetaObject::invokeMethod(this, [this] { Q_EMIT finished(); }, Qt::QueuedConnection);
                }
            });
    } catch (...) {
        // No thread to spare: the ones started end, and the reload reads on its own.
        m_failed = true;
        stop();
        m_running = 0;
    }
}

StartupTableReads::~StartupTableReads()
{
    stop();
}

std::vector<StartupTableReads::TableGroup> StartupTableReads::groupTables(SqlConnection& main, qint64 budget,
                                                                         const QSet<QString>& firstUseRead)
{
    std::vector<TableGroup> groups;
    qint64 filled = 0;
    const auto add = [&](const char* table, qint64 weight) {
        if (groups.empty() || (filled > 0 && weight > budget - filled)) {
            groups.emplace_back();
            filled = 0;
        }
        groups.back().tables.insert(QString::fromLatin1(table));
        // Only a table alone in its group can be heavier than the group's share.
        groups.back().heavy = groups.back().heavy || weight > budget;
        filled = std::min(budget, filled + weight);
    };
#define KORVANTA_GROUP_TABLE(T, name, table, reader)                                             \
    if (const std::optional<qint64> weight = startupReadsWeightOf<T>(main, table, firstUseRead))   \
        add(table, *weight);
    KORVANTA_TABLE_LISTS(KORVANTA_GROUP_TABLE)
#undef KORVANTA_GROUP_TABLE
    return groups;
}

QStringList StartupTableReads::placeOn(WorkshopController& workshop, std::vector<std::shared_ptr<void>>& replaced)
{
    // Only lists these reads read, a list read on its first use only once it was read (asking
    // for it reads nothing then): the model is the controller's list of the record's kind.
    QStringList tables;
#define KORVANTA_PLACE_READ(T, name, table, reader)                                              \
    if (std::optional<EarlyTableRead<T>> read = std::exchange(m_reads.name, std::nullopt)) {     \
        replaced.push_back(std::make_shared<typename RecordList<T>::Replaced>(                   \
            static_cast<RecordList<T>*>(workshop.name##Model())                                  \
                ->exchange(std::move(read->records), std::move(read->keys), read->maxId)));      \
        m_placed.insert(QStringLiteral(#name));                                                  \
        if (!tables.contains(QLatin1String(table)))                                              \
            tables.append(QStringLiteral(table));                                                \
    }
    KORVANTA_TABLE_LISTS(KORVANTA_PLACE_READ)
#undef KORVANTA_PLACE_READ
    return tables;
}

QCoro::Task<void> StartupTableReads::readInGroups(WorkshopController& workshop, int threads, qint64 groupWeight)
{
    if (workshop.findChild<StartupTableReads*>(QString(), Qt::FindDirectChildrenOnly))
        co_return;
    const QPointer<WorkshopController> alive(&workshop);
    std::vector<TableGroup> groups;
    StoreMoment began;
    try {
        SqlConnection& main = AppDatabase::instance().database();
        if (main.inTransaction())
            co_return;
        began = momentOf(main);
        // The lists read on their first use that were read already follow the store as the
        // others do, through the same reads; the unread ones stay unread.
        QSet<QString> firstUseRead;
#define KORVANTA_FIRST_USE_READ(T, name, table, reader)                                          \
    if (kReadOnFirstUse<T> && workshop.isListRead(table))                                          \
        firstUseRead.insert(QStringLiteral(table));
        KORVANTA_TABLE_LISTS(KORVANTA_FIRST_USE_READ)
#undef KORVANTA_FIRST_USE_READ
        groups = groupTables(main, groupWeight > 0 ? groupWeight : kRestoreReadsGroupWeight, firstUseRead);
    } catch (const std::exception& e) {
        qDebug().noquote() << "The reload after the restore reads the store on the interface thread:" << e.what();
        co_return;
    }
    QSet<QString> placed;
    // Whether the store is as it was when the groups began (false when it cannot be asked).
    const auto unchanged = [began] {
        try {
            SqlConnection& main = AppDatabase::instance().database();
            return !main.inTransaction() && momentOf(main) == began;
        } catch (const std::exception& e) {
            qDebug().noquote() << "The reload after the restore reads the store on the interface thread:" << e.what();
            return false;
        }
    };
    // Whether another reload took the place of this one (it read the store itself).
    const auto overtaken = [&workshop] {
        return workshop.findChild<StartupTableReads*>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
    };
    for (size_t group = 0; group < groups.size(); ++group) {
        // A group begun after a write would read the store as it is now, and the lists
        // already placed as it was: the reload reads every changed table instead.
        if (!unchanged())
            co_return;
        QSet<QString> wholeTables = groups[group].tables;
        if (groups[group].heavy) {
            // The heavy table's list is compared and patched; what cannot be is read whole.
            QStringList patched;
            QString path;
            try {
                path = AppDatabase::instance().database().path();
            } catch (const std::exception& e) {
                qDebug().noquote() << "The reload after the restore reads the store on the interface thread:" << e.what();
                co_return;
            }
            bool stopped = false;
#define KORVANTA_DIFF_LIST(T, name, table, reader)                                                \
    if (!stopped) {                                                                                \
        const RestoreDiffOutcome outcome =                                                         \
            co_await restoreDiffListOf<T>(alive, [&workshop] { return workshop.name##Model(); }, table, &wholeTables, path, unchanged); \
        if (outcome == RestoreDiffOutcome::Stopped || !alive || overtaken()) {                     \
            stopped = true;                                                                        \
        } else if (outcome == RestoreDiffOutcome::Patched) {                                       \
            placed.insert(QStringLiteral(#name));                                                  \
            wholeTables.remove(QStringLiteral(table));                                             \
            patched.append(QStringLiteral(table));                                                 \
        }                                                                                          \
    }
            KORVANTA_TABLE_LISTS(KORVANTA_DIFF_LIST)
#undef KORVANTA_DIFF_LIST
            // Told as a reload of these tables alone is told, once their lists hold the rows.
            if (alive && !patched.isEmpty())
                Q_EMIT workshop.tablesReloaded(patched);
            if (stopped || !alive)
                co_return;
            if (wholeTables.isEmpty()) {
                if (group + 1 == groups.size())
                    break;
                continue;
            }
        }
        std::unique_ptr<StartupTableReads> reads;
        try {
            SqlConnection& main = AppDatabase::instance().database();
            if (!unchanged())
                co_return;
            reads.reset(new StartupTableReads(main, threads > 0 ? threads : defaultThreads(), nullptr, &wholeTables));
        } catch (const std::exception& e) {
            qDebug().noquote() << "The reload after the restore reads the store on the interface thread:" << e.what();
            co_return;
        }
        reads->m_began = began;
        reads->m_placed = placed;
        if (!reads->isFinished()) {
            auto done = qCoro(reads.get(), &StartupTableReads::finished);
            co_await done;
        }
        if (!alive)
            co_return;  // the reads go with this frame
        if (overtaken())
            co_return;
        try {
            if (!reads->finish(AppDatabase::instance().database()))
                co_return;
        } catch (const std::exception& e) {
            qDebug().noquote() << "The reload after the restore reads the store on the interface thread:" << e.what();
            co_return;
        }
        // Told as a reload of these tables alone is told: whatever holds their rows follows
        // them now, and the old rows, read by nothing from then on, are freed on a worker
        // (a hundred thousand tickets take tens of milliseconds to free).
        std::vector<std::shared_ptr<void>> replaced;
        const QStringList tables = reads->placeOn(workshop, replaced);
        placed = reads->m_placed;
        if (!tables.isEmpty())
            Q_EMIT workshop.tablesReloaded(tables);
        // The next group is read only once these rows are gone: a worker slow to free them
        // (a busy pool, a loaded machine) would otherwise let the old rows of several groups
        // pile up beside the new ones.
        auto freeing = std::make_shared<QPromise<void>>();
        QFuture<void> freed = freeing->future();
        freeing->start();
        QThreadPool::globalInstance()->start(
            [old = std::make_shared<std::vector<std::shared_ptr<void>>>(std::move(replaced)), freeing] {
                old->clear();
                freeing->finish();
            });
        co_await freed;
        if (!alive)
            co_return;
        if (group + 1 == groups.size()) {
            // The reload that follows reads what the groups leave (the directories) and
            // announces it; these reads tell it which lists are in place already.
            reads->setParent(&workshop);
            reads.release();
            co_return;
        }
    }
    // The last group was patched, not read: reads of no table tell the reload which lists are
    // in place, and hold only while the store is unchanged since the groups began.
    if (groups.empty() || !alive || overtaken())
        co_return;
    std::unique_ptr<StartupTableReads> none;
    try {
        if (!unchanged())
            co_return;
        const QSet<QString> noTables;
        none.reset(new StartupTableReads(AppDatabase::instance().database(), 1, nullptr, &noTables));
    } catch (const std::exception& e) {
        qDebug().noquote() << "The reload after the restore reads the store on the interface thread:" << e.what();
        co_return;
    }
    none->m_began = began;
    none->m_placed = placed;
    if (!none->isFinished()) {
        auto done = qCoro(none.get(), &StartupTableReads::finished);
        co_await done;
    }
    if (!alive || overtaken())
        co_return;
    none->setParent(&workshop);
    none.release();
}

void StartupTableReads::begin(WorkshopController& workshop, int threads)
{
    if (workshop.findChild<StartupTableReads*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    try {
        SqlConnection& main = AppDatabase::instance().database();
        if (main.inTransaction())
            return;
        const StoreMoment began = momentOf(main);
        auto* reads = new StartupTableReads(main, threads > 0 ? threads : defaultThreads(), &workshop);
        reads->m_began = began;
    } catch (const std::exception& e) {
        qDebug().noquote() << "The start-up reads the store on the interface thread:" << e.what();
    }
}

std::unique_ptr<StartupTableReads> StartupTableReads::takeFrom(WorkshopController& workshop)
{
    std::unique_ptr<StartupTableReads> reads(
        workshop.findChild<StartupTableReads*>(QString(), Qt::FindDirectChildrenOnly));
    if (reads)
        reads->setParent(nullptr);
    return reads;
}

StartupTableReads::StoreMoment StartupTableReads::momentOf(SqlConnection& main)
{
    StoreMoment moment;
    // Another connection's commit changes the data version this connection reads; the rows
    // this connection wrote (triggers' rows included) are counted by SQLite itself.
    moment.dataVersion = main.queryCount(QStringLiteral("PRAGMA main.data_version"));
    moment.schemaVersion = main.queryCount(QStringLiteral("PRAGMA main.schema_version"));
    moment.writtenRows = sqlite3_total_changes64(main.handle());
    return moment;
}

int StartupTableReads::defaultThreads()
{
    // The processors this process may run on: a container or an affinity mask may allow fewer
    // than the computer has.
    int cores = int(std::thread::hardware_concurrency());
#if defined(__linux__)
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        cores = CPU_COUNT(&allowed);
#endif
    // The readers yield to the window's threads, which are mostly idle once the splash is up:
    // from four processors on, each of four takes one (past four the memory, not the
    // processors, sets the pace). The window's thread needs its processor for the splash's
    // first frame and then only once the lists are in, so on two or three processors two
    // readers run, one of them beside the window's thread, to which it gives way; a lone
    // processor keeps a single reader.
    return cores >= 4 ? 4 : std::clamp(cores, 1, 2);
}

void StartupTableReads::work(const QString& path)
{
    startupReadsYieldToTheWindow();
    try {
        SqlConnection db(path, SqlConnection::Mode::ReadOnly);
        // PRAGMA takes no bound arguments; the number is ours.
        db.exec(QStringLiteral("PRAGMA cache_size = -%1").arg(kStartupReadsCacheKiB));
        {
            std::lock_guard lock(m_connectionsMutex);
            if (m_stopping)
                return;
            m_connections.push_back(&db);
        }
        struct Leave
        {
            StartupTableReads* reads;
            SqlConnection* db;
            ~Leave()
            {
                std::lock_guard lock(reads->m_connectionsMutex);
                std::erase(reads->m_connections, db);
            }
        } leave{this, &db};
        // One read of the store for all of this thread's tables.
        SqlTransaction snapshot(db, SqlTransaction::Kind::Deferred);
        for (size_t job = m_next++; job < m_jobs.size() && !m_stopping && !m_failed; job = m_next++) {
            const bool timed = lcStartupReads().isDebugEnabled();
            const auto started = std::chrono::steady_clock::now();
            const qint64 cpuBefore = timed ? startupReadsThreadCpuMs() : 0;
            m_jobs[job].run(db);
            if (!timed)
                continue;
            const qint64 cpuAfter = startupReadsThreadCpuMs();
            const auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
            const qint64 cpu = cpuBefore < 0 || cpuAfter < 0 ? -1 : cpuAfter - cpuBefore;
            qCDebug(lcStartupReads).nospace()
                << "job " << job << " weight " << m_jobs[job].weight << " thread "
                << std::hash<std::thread::id>{}(std::this_thread::get_id()) << " start "
                << std::chrono::duration_cast<std::chrono::nanoseconds>(started.time_since_epoch()).count() << " wall "
                << wall.count() << " ms cpu " << cpu << " ms";
        }
    } catch (const std::exception& e) {
        if (!m_stopping)
            qDebug().noquote() << "The start-up's early read failed, the store is read on the interface thread:" << e.what();
        m_failed = true;
    } catch (...) {
        m_failed = true;
    }
}

void StartupTableReads::stop()
{
    {
        std::lock_guard lock(m_connectionsMutex);
        m_stopping = true;
        for (SqlConnection* db : m_connections)
            db->interrupt();
    }
    for (std::thread& thread : m_threads) {
        if (thread.joinable())
            thread.join();
    }
}

bool StartupTableReads::finish(SqlConnection& main)
{
    for (std::thread& thread : m_threads) {
        if (thread.joinable())
            thread.join();
    }
    if (m_failed || m_stopping)
        return false;
    if (momentOf(main) != m_began) {
        qDebug().noquote() << "The store was written during the start-up's early read; it is read again";
        return false;
    }
    return true;
}
