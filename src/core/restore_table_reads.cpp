// The reload after a restore: the tables read a group at a time off the interface thread,
// and a heavy table compared with its list and patched rather than read a second time.
#include "core/startup_table_reads.h"
#include "core/startup_table_reads_shared.h"

#include "core/record_list_model.h"
#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "data/sql_connection.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>

#include <QtCore/QDebug>
#include <QtCore/QPointer>
#include <QtCore/QPromise>
#include <QtCore/QThreadPool>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <stdexcept>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// What one group of the reads after a restore holds at most, in rows by columns (a table
// heavier than that is a group of its own): the rows that exist twice, old and new, while
// the group is read. Some tens of thousands of rows: a few megabytes, and few enough groups
// that the threads' start and the lists' put in place cost next to nothing beside the reads.
constexpr qint64 kRestoreReadsGroupWeight = qint64(1) << 20;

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
// each piece one turn of the interface thread: some thirty thousand values, a few
// milliseconds to compare on a computer that is busy with other work.
constexpr qint64 kRestoreDiffPieceValues = qint64(1) << 15;
// Past this share of a list's rows differing (a sixteenth, and some more for a short list),
// the table is read whole instead, as an ordinary reload reads it past that many written
// rows: the patch puts the rows in on the interface thread in one turn, and whatever follows
// the list's patch walks its changed rows (some tens of milliseconds for a sixteenth of a
// hundred thousand tickets).
constexpr size_t kRestoreDiffKeptShare = 16;
constexpr size_t kRestoreDiffKeptExtra = 64;
// A stretch of a heavy table read apart from the others holds at least this many rows: fewer
// are read sooner than a connection of their own is opened.
constexpr qint64 kRestoreDiffSmallestPart = 1024;
// How many listed rows are gathered by id in one turn.
constexpr size_t kRestoreDiffGatherRows = size_t(1) << 16;

// One piece of a table's rows as stored now, in the list's order.
template <typename T>
struct RestoreDiffPiece
{
    std::vector<ReadRow<T>> rows;
    bool last = false;
    // Whether every row so far came strictly after the one before it.
    bool strict = true;
    // The table's rows in the same read, on the first piece of a source that counts them.
    std::optional<qint64> stored;
    std::optional<std::string> error;
};

// A table's rows, or one stretch of them (the rows whose first order column lies in a range),
// read a piece at a time on workers, through a read-only connection of its own and inside one
// read of the store. One piece is read at a time, each by whichever worker takes it; nothing
// here is touched by the interface thread.
template <typename T>
class RestoreDiffSource
{
public:
    // `atLeast` and `below` bound the stretch's first order column (none: unbounded);
    // `countsAll` has the source count the table's rows, in the same read as its own rows.
    RestoreDiffSource(QString path, const TableOrder& order, std::optional<qint64> atLeast = std::nullopt,
                      std::optional<qint64> below = std::nullopt, bool countsAll = false)
        : m_path(std::move(path)), m_order(&order), m_atLeast(atLeast), m_below(below), m_countsAll(countsAll)
    {
    }

    std::shared_ptr<RestoreDiffPiece<T>> next(size_t rows)
    {
        auto piece = std::make_shared<RestoreDiffPiece<T>>();
        try {
            if (!m_db) {
                m_db = std::make_unique<SqlConnection>(m_path, SqlConnection::Mode::ReadOnly);
                m_db->exec(QStringLiteral("PRAGMA cache_size = -%1").arg(kStartupReadsCacheKiB));
                m_snapshot = std::make_unique<SqlTransaction>(*m_db, SqlTransaction::Kind::Deferred);
                if (m_countsAll)
                    piece->stored = m_db->queryCount(m_order->countAll());
                if (!m_atLeast && !m_below) {
                    m_statement = std::make_unique<SqlStatement>(*m_db, m_order->selectAll());
                } else {
                    m_statement = std::make_unique<SqlStatement>(
                        *m_db, m_order->selectLeadingRange(m_atLeast.has_value(), m_below.has_value()));
                    int index = 1;
                    if (m_atLeast)
                        m_statement->bind(index++, SqlValue(*m_atLeast));
                    if (m_below)
                        m_statement->bind(index, SqlValue(*m_below));
                }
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
    // On the worker that read the last piece: the reader's texts (some tens of thousands a
    // column for a hundred thousand tickets) are freed here, not by whichever thread lets go
    // of the source last, the interface thread at the comparison's end.
    void close()
    {
        m_statement.reset();
        m_snapshot.reset();
        m_db.reset();
        m_reader.reset();
        m_columns.reset();
        m_lastKey = {};
    }

    QString m_path;
    const TableOrder* m_order;
    std::optional<qint64> m_atLeast;
    std::optional<qint64> m_below;
    bool m_countsAll = false;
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
// read a piece at a time on workers (on up to `threads` of them, each a stretch of the table)
// and compared on the interface thread with the listed row of the same id, one piece per
// turn; only the rows that differ, the new ones and the ids no longer stored are kept, and one
// patch in a single turn puts them in, as a reload of a few written rows does. `unchanged` says whether the store is still as it was when the reads
// began. The list is compared only while nothing changes it (the lists change on the
// interface thread alone, and a reload meanwhile moves its revision on): when something does,
// or too many rows differ, or the table's rows share their order values (a patch could not
// place them), the list is left as it was.
template <typename T, typename Unchanged>
QCoro::Task<RestoreDiffOutcome> restoreDiffList(QPointer<WorkshopController> alive, RecordList<T>* list,
                                                const TableOrder* order, QString path, int threads, Unchanged unchanged)
{
    if (!list->isRead() || !list->canPatch())
        co_return restoreDiffReadsWhole(*order, "the list cannot be patched");
    const quint64 revision = list->revision();
    const size_t listed = list->records().size();
    std::vector<ReadRow<T>> kept;
    std::vector<qint64> ids;
    const size_t keptAtMost = listed / kRestoreDiffKeptShare + kRestoreDiffKeptExtra;
    const size_t pieceRows =
        size_t(std::max<qint64>(256, kRestoreDiffPieceValues / std::max<qint64>(1, qint64(T::columns().size()))));
    const RecordOrder<T> fields(*order);
    // The table is read in stretches side by side, as its whole read would be split among the
    // threads: one stretch alone reads at a single worker's pace, and the comparison would
    // wait on it.
    std::vector<qint64> bounds;
    try {
        SqlConnection& main = AppDatabase::instance().database();
        const StartupReadsRowIds rowIds = startupReadsRowIds(main, *order);
        const qint64 parts = std::min<qint64>(std::max(threads, 1), rowIds.span / kRestoreDiffSmallestPart);
        if (parts > 1 && order->isNewestFirstByColumn())
            bounds = startupReadsPartBounds(main, *order, rowIds, parts);
    } catch (const std::exception& e) {
        qDebug().noquote() << "The reload after the restore reads" << order->table << "in one stretch:" << e.what();
        bounds.clear();
    }
    // Stretch p holds the rows whose first order column is below bounds[p-1] (but for the
    // first) and at least bounds[p] (but for the last): the stretches follow one another in the
    // list's order. A row they do not place (a NULL there) is caught by the count the first
    // takes in its read.
    std::vector<std::shared_ptr<RestoreDiffSource<T>>> sources;
    for (size_t part = 0; part <= bounds.size(); ++part) {
        const std::optional<qint64> atLeast = part < bounds.size() ? std::optional<qint64>(bounds[part]) : std::nullopt;
        const std::optional<qint64> below = part > 0 ? std::optional<qint64>(bounds[part - 1]) : std::nullopt;
        sources.push_back(std::make_shared<RestoreDiffSource<T>>(path, *order, atLeast, below, part == 0 && !bounds.empty()));
    }
    // However the comparison ends, the stretches (a connection each, and the texts of a
    // stretch given up before its last piece) and the rows kept for a patch that did not take
    // them are let go on a worker: freed here they held the interface thread some milliseconds.
    struct ReleasedOnWorker
    {
        std::vector<std::shared_ptr<RestoreDiffSource<T>>>& sources;
        std::vector<ReadRow<T>>& kept;
        ~ReleasedOnWorker()
        {
            auto left = std::make_shared<std::pair<std::vector<std::shared_ptr<RestoreDiffSource<T>>>, std::vector<ReadRow<T>>>>(
                std::move(sources), std::move(kept));
            QThreadPool::globalInstance()->start([left] {
                left->first.clear();
                left->second.clear();
            });
        }
    };
    const ReleasedOnWorker released{sources, kept};
    qCDebug(lcStartupReads).noquote() << "after the restore," << order->table << "is compared in" << sources.size()
                                      << "stretches";
    // One piece read ahead per stretch; the pieces are compared a stretch at a time in turn.
    std::vector<std::optional<RestoreDiffRead<T>>> reads;
    for (const auto& source : sources)
        reads.push_back(restoreDiffReadNext(source, pieceRows));
    // The listed rows by id, while the first pieces are read: gathered some tens of thousands
    // a turn (half a million sale lines take tens of milliseconds to walk) and sorted on a
    // worker. The list is the interface thread's alone; a reload between two turns moves its
    // revision on, and the comparison then gives way to a whole read.
    std::vector<std::pair<qint64, size_t>> byId;
    byId.reserve(listed);
    for (size_t i = 0; i < listed; ++i) {
        if (i > 0 && i % kRestoreDiffGatherRows == 0) {
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
            if (!alive)
                co_return RestoreDiffOutcome::Stopped;
            if (list->revision() != revision)
                co_return restoreDiffReadsWhole(*order, "the list changed meanwhile");
        }
        const auto& id = list->records()[i].id;
        if (!id)
            co_return restoreDiffReadsWhole(*order, "a listed row has no id");
        byId.emplace_back(*id, i);
    }
    {
        auto sorting = std::make_shared<QPromise<void>>();
        QFuture<void> sorted = sorting->future();
        sorting->start();
        auto pairs = std::make_shared<std::vector<std::pair<qint64, size_t>>>(std::move(byId));
        QThreadPool::globalInstance()->start([pairs, sorting] {
            std::sort(pairs->begin(), pairs->end());
            sorting->finish();
        });
        co_await sorted;
        if (!alive)
            co_return RestoreDiffOutcome::Stopped;
        byId = std::move(*pairs);
    }
    std::vector<bool> seen(listed, false);
    size_t open = sources.size();
    size_t turn = 0;
    size_t readRows = 0;
    std::optional<qint64> stored;
    while (open > 0) {
        while (!reads[turn])
            turn = (turn + 1) % reads.size();
        RestoreDiffRead<T> read = std::move(*reads[turn]);
        reads[turn].reset();
        // One piece compared a turn: with the stretches read side by side, the next piece is
        // often there already, and awaiting it would not give the turn back.
        if (read.done.isFinished()) {
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
            if (!alive)
                co_return RestoreDiffOutcome::Stopped;
        }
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
        if (piece->stored)
            stored = piece->stored;
        // The stretch's next piece is read while this one is compared.
        if (!piece->last)
            reads[turn] = restoreDiffReadNext(sources[turn], pieceRows);
        else
            --open;
        turn = (turn + 1) % reads.size();
        readRows += piece->rows.size();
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
    }
    if (sources.size() > 1 && (!stored || qint64(readRows) != *stored))
        co_return restoreDiffReadsWhole(*order, "the stretches missed some of its rows");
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
                                                  const QSet<QString>* tables, QString path, int threads,
                                                  Unchanged unchanged)
{
    if constexpr (requires(const SqlRow& row) { T::fromMap(row); }) {
        const QString name = QString::fromLatin1(table);
        const TableOrder* order = findTableOrder(name);
        if (!tables->contains(name) || !order)
            co_return RestoreDiffOutcome::NotCompared;
        co_return co_await restoreDiffList<T>(alive, static_cast<RecordList<T>*>(model()), order, path, threads,
                                              unchanged);
    } else {
        co_return RestoreDiffOutcome::NotCompared;
    }
}

} // namespace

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

QCoro::Task<void> StartupTableReads::readInGroups(WorkshopController& workshop, int threads, qint64 groupWeight)
{
    if (workshop.findChild<StartupTableReads*>(QString(), Qt::FindDirectChildrenOnly))
        co_return;
    const QPointer<WorkshopController> alive(&workshop);
    // The reads begin in turns of their own, apart from whatever ended the caller's turn (a
    // restore's settings reload) and from one another: the store's first reads after an
    // import's commit take tens of milliseconds on a busy computer, and the plan and the first
    // group each read it.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (!alive || workshop.findChild<StartupTableReads*>(QString(), Qt::FindDirectChildrenOnly))
        co_return;
    std::vector<TableGroup> groups;
    StoreMoment began;
    QSet<QString> firstUseRead;
    try {
        SqlConnection& main = AppDatabase::instance().database();
        if (main.inTransaction())
            co_return;
        began = momentOf(main);
        // The lists read on their first use that were read already follow the store as the
        // others do, through the same reads; the unread ones stay unread.
#define KORVANTA_FIRST_USE_READ(T, name, table, reader)                                          \
    if (kReadOnFirstUse<T> && workshop.listReads().isRead(table))                                          \
        firstUseRead.insert(QStringLiteral(table));
        KORVANTA_TABLE_LISTS(KORVANTA_FIRST_USE_READ)
#undef KORVANTA_FIRST_USE_READ
        groups = groupTables(main, groupWeight > 0 ? groupWeight : kRestoreReadsGroupWeight, firstUseRead);
    } catch (const std::exception& e) {
        qDebug().noquote() << "The reload after the restore reads the store on the interface thread:" << e.what();
        co_return;
    }
    // A write meanwhile moves the store on from `began`: the first group finds it and leaves
    // the lists to the reload.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (!alive || workshop.findChild<StartupTableReads*>(QString(), Qt::FindDirectChildrenOnly))
        co_return;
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
    // A list first used while the groups ran was read from the store as they read it, when
    // nothing was written since they began: noted as placed and told as the groups' lists are,
    // so that the reload after them does not read it whole a second time.
    const auto placeFirstUsedMeanwhile = [&workshop, &firstUseRead, &unchanged](QSet<QString>& placedLists) {
        if (!unchanged())
            return;
        QStringList tables;
#define KORVANTA_FIRST_USED_MEANWHILE(T, name, table, reader)                                     \
    if (kReadOnFirstUse<T> && !firstUseRead.contains(QLatin1String(table)) && workshop.listReads().isRead(table)) { \
        placedLists.insert(QStringLiteral(#name));                                                 \
        tables.append(QStringLiteral(table));                                                      \
    }
        KORVANTA_TABLE_LISTS(KORVANTA_FIRST_USED_MEANWHILE)
#undef KORVANTA_FIRST_USED_MEANWHILE
        if (!tables.isEmpty())
            Q_EMIT workshop.tablesReloaded(tables);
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
#define KORVANTA_DIFF_LIST(area, T, name, table, reader)                                          \
    if (!stopped) {                                                                                \
        const RestoreDiffOutcome outcome =                                                         \
            co_await restoreDiffListOf<T>(alive, [&workshop] { return workshop.lists().area().name##Model(); }, table, &wholeTables, path, \
                                          threads > 0 ? threads : defaultThreads(), unchanged);                   \
        if (outcome == RestoreDiffOutcome::Stopped || !alive || overtaken()) {                     \
            stopped = true;                                                                        \
        } else if (outcome == RestoreDiffOutcome::Patched) {                                       \
            placed.insert(QStringLiteral(#name));                                                  \
            wholeTables.remove(QStringLiteral(table));                                             \
            patched.append(QStringLiteral(table));                                                 \
        }                                                                                          \
    }
            KORVANTA_AREA_TABLE_LISTS(KORVANTA_DIFF_LIST)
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
#if defined(__GLIBC__)
                // The allocator merges the small blocks just freed only on a later large
                // request, on whichever thread makes it: left alone, the interface thread's
                // next one spent some twenty milliseconds merging a hundred thousand rows.
                ::malloc_trim(0);
#endif
                freeing->finish();
            });
        co_await freed;
        if (!alive)
            co_return;
        if (group + 1 == groups.size()) {
            // The reload that follows reads what the groups leave (the directories) and
            // announces it; these reads tell it which lists are in place already.
            placeFirstUsedMeanwhile(reads->m_placed);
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
    placeFirstUsedMeanwhile(none->m_placed);
    none->setParent(&workshop);
    none.release();
}
