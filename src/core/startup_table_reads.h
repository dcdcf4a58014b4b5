#pragma once

#include "core/workshop_fields.h"
#include "data/record_rows.h"
#include "data/records.h"
#include "data/table_reads.h"

#include <QCoro/QCoroTask>

#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class SqlConnection;
class WorkshopController;

// One table read whole, as a list takes it.
template <typename T>
struct EarlyTableRead
{
    RecordRows<T> records;
    OrderKeys keys;
    qint64 maxId = 0;
};

// The start-up's reading of every list's table, begun before the window is built: worker
// threads, each through a read-only connection of its own and inside one read of the store,
// read the tables (the heaviest in parts, side by side) into the records and order keys the
// lists take, while the interface thread builds the window and shows the splash. The first
// reload takes the reads over on the interface thread when nothing was written to the store
// since they began, and otherwise reads the store itself. The threads touch nothing but their own connections and the
// records they fill; each reads through a small page cache, and the last to end gives the
// memory they freed back to the system. The reads are a child of the controller until the
// reload takes them.
class StartupTableReads : public QObject
{
    Q_OBJECT

public:
    // Begins the reads of the controller's open store on `threads` threads (as many as the
    // computer has cores to spare when 0). Nothing when the store cannot be opened or the
    // controller has reads begun already; the reload then reads the store itself.
    static void begin(WorkshopController& workshop, int threads = 0);
    // The controller's reads, taken from it (none when none were begun).
    static std::unique_ptr<StartupTableReads> takeFrom(WorkshopController& workshop);

    // The reads after the store was replaced whole (a restore), while the pages show the old
    // lists: the tables are read a group at a time, and each group's lists replace the old
    // ones as soon as the group is read, so the old and the new rows exist side by side for
    // one group's tables only, never for the whole workshop. A table heavier than a group's
    // share is a group of its own, and its list is not read whole beside the old one: its
    // rows are read a piece at a time and compared with the listed ones, and only the rows
    // that differ are kept and patched into the list at the end, in one turn (a restore
    // mostly brings back the rows the list holds). When too many differ, the table is read
    // whole as the other groups are. Each group is announced as a reload of its tables alone
    // (tablesReloaded), so whatever holds rows of a table follows it before its old rows are
    // freed; the next reload reads and announces what the groups leave to it (the
    // directories). A list read on its first use is read in the groups as the others are once
    // it was read, and stays unread until its first use otherwise. When the store is written
    // meanwhile, the groups stop, and that reload reads whatever its notes of the changed
    // rows name.
    // Nothing when the controller has reads begun already or the store is in a transaction.
    // `groupWeight` is a group's share in rows by columns (0: the usual one).
    static QCoro::Task<void> readInGroups(WorkshopController& workshop, int threads = 0, qint64 groupWeight = 0);

    // The lists read so far put in place on `workshop`'s lists (taken from these reads) and
    // noted as placed; returns their tables, and adds the rows they replaced to `replaced`.
    QStringList placeOn(WorkshopController& workshop, std::vector<std::shared_ptr<void>>& replaced);
    // Whether the list named `name` (a controller list's member name) was put in place and
    // announced by an earlier group of the same reads, since the moment they began.
    bool wasPlaced(const char* name) const { return m_placed.contains(QLatin1String(name)); }

    // Stops the reads still running (their statements interrupted) and waits for them.
    ~StartupTableReads() override;

    // How many threads a start-up reads with on this computer: four where it has four
    // processors or more, else one fewer than it has (one at least).
    static int defaultThreads();

    // Waits for every read. True when they all succeeded and the store, as `main` (the
    // controller's connection) sees it, is unchanged since they began: nothing written
    // through it, no other connection's commit, no change of the schema. When false the
    // caller reads the store itself, where a failure is reported as it always was.
    bool finish(SqlConnection& main);
    // Whether every thread has ended (finished() has been sent or is on its way).
    bool isFinished() const { return m_running == 0; }
    // How many reads (whole tables and parts of tables) the threads share.
    size_t plannedReads() const { return m_jobs.size(); }

Q_SIGNALS:
    // On the interface thread, once every thread has ended.
    void finished();

public:

    // One read per list, filled once finish() said true; empty for the lists read some other
    // way (the directories), which the reload reads itself.
    struct Reads
    {
#define KORVANTA_EARLY_READ_MEMBER(T, name, table, reader) std::optional<EarlyTableRead<T>> name;
        KORVANTA_TABLE_LISTS(KORVANTA_EARLY_READ_MEMBER)
#undef KORVANTA_EARLY_READ_MEMBER
    };
    Reads& reads() { return m_reads; }

private:
    // `only`, when given, names the tables to read; the others are left to the reload.
    StartupTableReads(SqlConnection& main, int threads, QObject* parent, const QSet<QString>* only = nullptr);
    struct StoreMoment
    {
        qint64 dataVersion = -1;
        qint64 schemaVersion = -1;
        qint64 writtenRows = -1;
        friend bool operator==(const StoreMoment&, const StoreMoment&) = default;
    };
    static StoreMoment momentOf(SqlConnection& main);

    struct Job
    {
        qint64 weight = 0;  // what it costs, roughly: rows by columns
        std::function<void(SqlConnection&)> run;
    };
    // One table to read: its weight, and what adds its jobs once the weights of all the
    // tables say in how many parts it is read.
    struct TablePlan
    {
        qint64 weight = 0;
        std::function<void(qint64 parts)> addJobs;
    };

    template <typename T>
    void planTable(const char* table, std::optional<EarlyTableRead<T>>& slot, SqlConnection& main,
                   std::vector<TablePlan>& plans, const QSet<QString>* only);
    // The tables the reads would read, in groups of at most `budget` in weight (a heavier
    // table alone, marked heavy), in the order of the lists; of the lists read on their first
    // use, those of `firstUseRead` alone.
    struct TableGroup
    {
        QSet<QString> tables;
        bool heavy = false;
    };
    static std::vector<TableGroup> groupTables(SqlConnection& main, qint64 budget, const QSet<QString>& firstUseRead);
    void work(const QString& path);
    void stop();

    StoreMoment m_began;
    Reads m_reads;
    QSet<QString> m_placed;
    std::vector<Job> m_jobs;
    std::atomic<size_t> m_next{0};
    std::atomic<int> m_running{0};
    std::atomic<bool> m_failed{false};
    std::atomic<bool> m_stopping{false};
    std::mutex m_connectionsMutex;
    std::vector<SqlConnection*> m_connections;
    std::vector<std::thread> m_threads;
};
