#include "core/startup_table_reads.h"
#include "core/startup_table_reads_shared.h"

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
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <thread>
#include <utility>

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

// Each job's times, for laying the reads on a timeline: off unless asked for, e.g. with
// QT_LOGGING_RULES="korvanta.startup.reads.debug=true".
Q_LOGGING_CATEGORY(lcStartupReads, "korvanta.startup.reads", QtWarningMsg)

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

namespace {

// A part of a newest-first table: its rows with a row id of at least the first bound value
// (with `atLeast`) and below the next one (with `below`), from the highest row id down. The
// table's name comes from the fixed list of readers.
QString startupReadsRowIdRange(const TableOrder& order, bool atLeast, bool below)
{
    QStringList bounds;
    if (atLeast)
        bounds.append(QStringLiteral("rowid >= ?"));
    if (below)
        bounds.append(QStringLiteral("rowid < ?"));
    return QStringLiteral(" FROM %1%2").arg(order.table, bounds.isEmpty() ? QString() : QStringLiteral(" WHERE ") + bounds.join(QStringLiteral(" AND ")));
}

QString startupReadsSelectRowIdRange(const TableOrder& order, bool atLeast, bool below)
{
    return QStringLiteral("SELECT *") + startupReadsRowIdRange(order, atLeast, below) + QStringLiteral(" ORDER BY rowid DESC");
}

QString startupReadsCountRowIdRange(const TableOrder& order, bool atLeast, bool below)
{
    return QStringLiteral("SELECT count(*)") + startupReadsRowIdRange(order, atLeast, below);
}

// The row ids where `parts` parts of a table meet, highest first, distinct: evenly spaced over
// its ids, which split a table with few deleted rows into parts of about equal size (and any
// other table still correctly, if less evenly).
std::vector<qint64> startupReadsRowIdBounds(StartupReadsRowIds ids, qint64 parts)
{
    std::vector<qint64> bounds;
    for (qint64 part = parts - 1; part >= 1; --part) {
        const qint64 bound = ids.low + ids.span / parts * part;
        if (bounds.empty() || bounds.back() > bound)
            bounds.push_back(bound);
    }
    return bounds;
}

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

// One newest-first table read in parts: part p holds the rows whose row id is below
// bounds[p-1] (but for the first part) and at least bounds[p] (but for the last), read from
// its highest row id down, as readTableRows first reads the whole table. Every part builds its
// rows in place, in its own stretch of the room of one block, the stretches in the parts'
// order: where the rows follow the table's order from part to part, they end where a read of
// the whole table puts them, and no row is moved. Where they do not, the parts are let go
// and the whole table is read by its ordered query.
template <typename T>
struct StartupReadsParts
{
    StartupReadsParts(std::vector<qint64> partBounds, qint64 rowSpan)
        : bounds(std::move(partBounds)), counts(bounds.size() + 1), built(bounds.size() + 1, 0),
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
    ~StartupReadsParts() { discard(); }

    // Parts built but never joined (another part failed, or the rows were out of order): their
    // rows end here, and their block with them.
    void discard()
    {
        if (joined)
            return;
        for (size_t part = 0; part < built.size(); ++part) {
            if (built[part] > 0)
                std::destroy_n(whole.backRoomStart() + starts[part], std::exchange(built[part], 0));
        }
        whole = RecordRows<T>();
    }

    const std::vector<qint64> bounds;
    RecordRows<T> whole;
    size_t room = 0;
    std::mutex mutex;
    std::condition_variable counted;
    std::vector<std::optional<size_t>> counts;  // under the mutex
    bool failed = false;                        // under the mutex
    bool unordered = false;                     // under the mutex: a part's rows were out of order
    std::vector<size_t> built;                  // under the mutex: the rows each part built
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
        SqlStatement count(db, startupReadsCountRowIdRange(order, atLeast, below));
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
        SqlStatement statement(db, startupReadsSelectRowIdRange(order, atLeast, below));
        bind(statement);
        const bool ordered = readRecordsInto<T>(stretch, statement, &keys, &maxId, parts.texts.get(), true);
        if (ordered && stretch.size() != rows)
            throw std::runtime_error("a part of a table read held fewer rows than it counted");
        {
            std::lock_guard lock(parts.mutex);
            parts.starts[part] = start;
            parts.built[part] = stretch.size();
            parts.unordered = parts.unordered || !ordered;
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
// joined in order; or, where the rows are out of the table's order, the table read whole.
template <typename T>
EarlyTableRead<T> startupReadsJoinParts(SqlConnection& db, const TableOrder& order, StartupReadsParts<T>& parts)
{
    const auto readWhole = [&] {
        parts.discard();
        parts.texts.reset();
        EarlyTableRead<T> read{{}, OrderKeys(&order), 0};
        readTableRowsBy<T>(db, order, order.selectAll(), read.records, &read.keys, &read.maxId);
        return read;
    };
    if (parts.unordered)
        return readWhole();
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
    // Each part in order, but one part's last row not before the next one's first.
    if (!keys.isStrict())
        return readWhole();
    parts.whole.takeBuiltRows(total);
    parts.joined = true;
    parts.texts.reset();
    // Every row falls in exactly one part (its row id in one range); a count that differs is
    // a fault, and the whole table is read again by the reload.
    if (qint64(total) != db.queryCount(order.countAll()))
        throw std::runtime_error("a table read in parts missed some of its rows");
    return EarlyTableRead<T>{std::move(parts.whole), std::move(keys), maxId};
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
                                 bounds = startupReadsRowIdBounds(ids, parts);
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

namespace {
// The reads objects alive, wherever they are: with none, no controller holds one.
std::atomic<int> g_liveReads{0};
} // namespace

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
    ++g_liveReads;
}

StartupTableReads::~StartupTableReads()
{
    --g_liveReads;
    stop();
}

QStringList StartupTableReads::placeOn(WorkshopController& workshop, std::vector<std::shared_ptr<void>>& replaced)
{
    // Only lists these reads read, a list read on its first use only once it was read (asking
    // for it reads nothing then): the model is the controller's list of the record's kind.
    QStringList tables;
#define KORVANTA_PLACE_READ(area, T, name, table, reader)                                        \
    if (std::optional<EarlyTableRead<T>> read = std::exchange(m_reads.name, std::nullopt)) {     \
        replaced.push_back(std::make_shared<typename RecordList<T>::Replaced>(                   \
            static_cast<RecordList<T>*>(workshop.lists().area().name##Model())                   \
                ->exchange(std::move(read->records), std::move(read->keys), read->maxId)));      \
        m_placed.insert(QStringLiteral(#name));                                                  \
        if (!tables.contains(QLatin1String(table)))                                              \
            tables.append(QStringLiteral(table));                                                \
    }
    KORVANTA_AREA_TABLE_LISTS(KORVANTA_PLACE_READ)
#undef KORVANTA_PLACE_READ
    return tables;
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
    // Every reload asks, and long after the start-up none is left: looking through the
    // controller's children for one took a few hundredths of a write.
    if (g_liveReads == 0)
        return nullptr;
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
