#include "core/startup_table_reads.h"

#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "data/sql_connection.h"

#include <QtCore/QDebug>

#include <algorithm>

#include <cstring>

#include <sqlite3.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

// The tables that hold most of a large workshop's rows, heaviest first: a thread that takes
// one of these first leaves the many small tables to the others, so the threads end close
// together. Tables not named here follow in the lists' order.
constexpr const char* kStartupReadsHeaviest[] = {
    "retail_sale_items", "devices", "retail_sales", "device_payments", "customers", "inventory_items",
};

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

int startupReadsWeight(const char* table)
{
    const auto* end = std::end(kStartupReadsHeaviest);
    const auto* found = std::find_if(std::begin(kStartupReadsHeaviest), end,
                                     [table](const char* heavy) { return std::strcmp(heavy, table) == 0; });
    return found == end ? 0 : int(end - found);
}

} // namespace

template <typename T>
void StartupTableReads::addJob(const char* table, std::optional<EarlyTableRead<T>>& slot)
{
    // The lists read through their own reader calls (the directories) are left to the reload,
    // and the lists read on their first use are not read at start-up at all.
    if constexpr (!kReadOnFirstUse<T> && requires(const SqlRow& row) { T::fromMap(row); }) {
        const TableOrder* order = findTableOrder(QString::fromLatin1(table));
        if (!order)
            return;
        m_jobs.push_back({startupReadsWeight(table), [order, &slot](SqlConnection& db) {
                              EarlyTableRead<T> read{{}, OrderKeys(order), 0};
                              read.records = readTableRows<T>(db, *order, &read.keys, &read.maxId);
                              slot = std::move(read);
                          }});
    }
}

StartupTableReads::StartupTableReads(const QString& path, int threads, QObject* parent)
    : QObject(parent)
{
#define KORVANTA_EARLY_READ_JOB(T, name, table, reader) addJob<T>(table, m_reads.name);
    KORVANTA_TABLE_LISTS(KORVANTA_EARLY_READ_JOB)
#undef KORVANTA_EARLY_READ_JOB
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

void StartupTableReads::begin(WorkshopController& workshop, int threads)
{
    if (workshop.findChild<StartupTableReads*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    try {
        SqlConnection& main = AppDatabase::instance().database();
        if (main.inTransaction())
            return;
        const StoreMoment began = momentOf(main);
        auto* reads = new StartupTableReads(main.path(), threads > 0 ? threads : defaultThreads(), &workshop);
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
    const int cores = int(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, 3);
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
        for (size_t job = m_next++; job < m_jobs.size() && !m_stopping && !m_failed; job = m_next++)
            m_jobs[job].run(db);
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
