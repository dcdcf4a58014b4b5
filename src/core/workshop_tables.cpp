// The table reload: every table of the store into its list.
#include "core/workshop_controller.h"

#include "core/settings_ahead_of_disk.h"
#include "core/startup_table_reads.h"

#include "data/app_database.h"
#include "data/table_reads.h"

#include <QCoro/QCoroFuture>

#include <QtCore/QDebug>
#include <QtCore/QLoggingCategory>
#include <QtCore/QPointer>
#include <QtCore/QPromise>
#include <QtCore/QThreadPool>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <span>
#include <type_traits>

namespace {

// The reads' timeline (startup_table_reads.cpp) under the same name: what the reload after
// them still reads itself, on the interface thread.
Q_LOGGING_CATEGORY(lcReloadAfterReads, "korvanta.startup.reads", QtWarningMsg)

qint64 newest(std::initializer_list<qint64> times)
{
    return std::max(times);
}

qint64 orZero(const std::optional<qint64>& value)
{
    return value.value_or(0);
}

// The creation, update and event times of a record: when it came to be or last changed.
// Due dates, validity windows and schedules lie ahead and say nothing about a change.
qint64 eventTime(const DeviceModel& r) { return newest({r.createdAt, r.updatedAt}); }
qint64 eventTime(const DevicePaymentModel& r) { return r.createdAt; }
qint64 eventTime(const InventoryItemModel& r) { return newest({r.createdAt, r.updatedAt}); }
qint64 eventTime(const InventoryPurchaseModel& r) { return newest({r.purchasedAt, r.createdAt}); }
qint64 eventTime(const InventorySaleModel& r) { return newest({r.soldAt, r.createdAt}); }
qint64 eventTime(const InventorySaleReturnModel& r) { return newest({r.returnedAt, r.createdAt}); }
qint64 eventTime(const InventoryDamageModel& r) { return newest({r.damagedAt, r.createdAt}); }
qint64 eventTime(const InventoryAssemblyModel& r) { return newest({r.assembledAt, r.createdAt}); }
qint64 eventTime(const RetailProductModel& r) { return newest({r.createdAt, r.updatedAt}); }
qint64 eventTime(const RetailSaleModel& r) { return r.createdAt; }
qint64 eventTime(const RetailSaleItemModel& r) { return r.createdAt; }
qint64 eventTime(const RetailSaleReturnModel& r) { return newest({r.returnedAt, r.createdAt}); }
qint64 eventTime(const RetailSaleReturnItemModel& r) { return r.createdAt; }
qint64 eventTime(const RetailSupplierPurchaseModel& r) { return newest({r.purchasedAt, r.createdAt}); }
qint64 eventTime(const ExpenseCategoryModel& r) { return newest({r.createdAt, r.updatedAt}); }
qint64 eventTime(const ExpenseModel& r) { return newest({r.createdAt, r.updatedAt}); }
qint64 eventTime(const ExternalDebtModel& r) { return newest({r.createdAt, r.updatedAt}); }
qint64 eventTime(const ExternalDebtPaymentModel& r) { return r.createdAt; }
qint64 eventTime(const InstallmentPlanModel& r) { return newest({r.createdAtMs, r.updatedAtMs}); }
qint64 eventTime(const InstallmentPaymentModel& r) { return r.createdAtMs; }
qint64 eventTime(const RaffleCampaignModel& r) { return newest({r.createdAt, r.updatedAt, orZero(r.drawnAt)}); }
qint64 eventTime(const DiscountCouponModel& r) { return newest({r.createdAt, r.updatedAt}); }
// Customers and product locations carry no history of their own; the directories are lists
// of names.
qint64 eventTime(const CustomerModel&) { return 0; }
qint64 eventTime(const ProductLocationModel&) { return 0; }

template <typename T>
qint64 newestIn(std::span<const T> records)
{
    qint64 result = 0;
    for (const T& record : records)
        result = std::max(result, eventTime(record));
    return result;
}

// The same over a table's stored rows, each read as its list reads it and let go at once.
template <typename T>
qint64 newestStored(SqlConnection& db, const char* table)
{
    const TableOrder* order = findTableOrder(QString::fromLatin1(table));
    if (!order)
        throw std::runtime_error(std::string("no order for ") + table);
    SqlStatement statement(db, order->selectAll());
    std::optional<PositionalReader<T>> reader;
    qint64 result = 0;
    while (statement.step()) {
        if (!reader)
            reader.emplace(statement);
        result = std::max(result, eventTime(reader->read(statement)));
    }
    return result;
}

// A reload reads the changed rows one by one up to this many per table, or a sixteenth of a
// longer list; past it, reading the whole table costs less. (The list itself refuses a patch
// that would move many rows through it one at a time.)
constexpr size_t kMaxPatchedRows = 64;

// Reads the few rows of a patch by position. A reload patches after nearly every write, so
// this is on every action's path: the positions are found in one pass (the statement's columns
// come in the record's order, save any a later upgrade added), and no texts are kept, since
// the handful of rows a patch reads share few texts, and a cache built for them alone would
// only be freed again. Each value is read as PositionalReader reads it.
template <typename T>
class PatchRowReader
{
public:
    explicit PatchRowReader(const SqlStatement& statement)
    {
        const std::span<const RecordColumn<T>> columns = T::columns();
        m_positions.reserve(columns.size());
        const int count = statement.columnCount();
        int next = 0;
        for (const RecordColumn<T>& column : columns) {
            const QLatin1StringView name(column.latinName);
            int position = -1;
            // From the column after the last one found, round to it: the first try finds it
            // while the orders agree, and a column found elsewhere is found all the same.
            for (int tried = 0; tried < count && position < 0; ++tried) {
                const int i = (next + tried) % count;
                if (statement.columnNamed(i, name))
                    position = i;
            }
            if (position >= 0)
                next = position + 1;
            m_positions.push_back(position);
        }
    }

    // Where the statement returns each term of `order`, taken from the positions found above
    // for the record's columns of the same names (SQLite gives no two columns of a table names
    // that differ in case alone); nothing when a term is no column the record reads, whose
    // place is then looked for among the statement's columns.
    std::optional<std::vector<int>> orderPositions(const TableOrder& order) const
    {
        const std::span<const RecordColumn<T>> columns = T::columns();
        std::vector<int> positions;
        positions.reserve(order.terms.size());
        for (const OrderTerm& term : order.terms) {
            int position = -1;
            for (size_t i = 0; i < columns.size(); ++i) {
                if (QLatin1StringView(columns[i].latinName).compare(term.column, Qt::CaseInsensitive) == 0) {
                    position = m_positions[i];
                    break;
                }
            }
            if (position < 0)
                return std::nullopt;
            positions.push_back(position);
        }
        return positions;
    }

    T read(const SqlStatement& statement)
    {
        T record;
        const std::span<const RecordColumn<T>> columns = T::columns();
        for (size_t i = 0; i < columns.size(); ++i) {
            const RecordColumn<T>& column = columns[i];
            if (!column.inRecord())
                continue;
            const int position = m_positions[i];
            if (position >= 0 && column.readAt && column.readAt(record, statement, position, nullptr))
                continue;
            if (position < 0)
                m_value = SqlValue();
            else
                statement.readValue(position, m_value);
            column.read(record, m_value, {T::kRecordName, column.latinName});
        }
        return record;
    }

private:
    std::vector<int> m_positions;
    SqlValue m_value;
};

// The rows of `ids` as they are stored now, placed into the list. False when the list
// cannot place them without doubt; the caller then reads the whole table.
template <typename T>
bool patchList(SqlConnection& db, RecordList<T>& list, const TableOrder& order, const std::vector<qint64>& ids)
{
    if (!list.canPatch() || ids.size() > std::max(kMaxPatchedRows, list.records().size() / 16))
        return false;
    SqlStatement statement(db, order.selectById());
    std::optional<PatchRowReader<T>> reader;
    // The order's columns as the reader found them; asked of the statement only for a term the
    // record does not read (every statement column named costs SQLite's lock and a compare).
    std::vector<int> keyColumns;
    std::vector<ReadRow<T>> current;
    for (qint64 id : ids) {
        statement.reset();
        statement.bind(1, id);
        if (!statement.step())
            continue;
        if (!reader) {
            reader.emplace(statement);
            if (std::optional<std::vector<int>> found = reader->orderPositions(order))
                keyColumns = std::move(*found);
            else
                keyColumns = OrderColumns(statement, order).positions();
        }
        std::vector<OrderValue> key;
        key.reserve(keyColumns.size());
        for (const int column : keyColumns)
            key.push_back(OrderValue::fromColumn(statement, column));
        current.push_back({reader->read(statement), std::move(key)});
    }
    return list.patch(ids, std::move(current));
}

// Brings one list up to date with its table: nothing when the table was not written, the
// changed rows when they can be placed, else the whole table. True when the list was read.
// `inPlace`: rows (tickets, retail sales) a write changed in a way it knows exactly, which are
// changed in the list rather than read back when they are all the table's writes since the
// last look.
// `name`: the table's name, a literal's text that costs nothing to hand over.
// `tracked`: the table's place among the tracked tables, which `changes` are kept under.
template <typename T, typename WholeRead, typename InPlace = std::nullptr_t>
bool reloadList(SqlConnection& db, RecordList<T>& list, const QString& name, const std::optional<TableChanges>& changes,
                qsizetype tracked, WholeRead wholeRead, [[maybe_unused]] const InPlace* inPlace = nullptr)
{
    const ChangedRows* changed = nullptr;
    if (changes) {
        // Most lists' tables were not written: nothing to look for then.
        if (changes->isEmpty())
            return false;
        changed = changes->find(tracked);
        if (!changed)
            return false;
    }
    if constexpr (!std::is_same_v<InPlace, std::nullptr_t>) {
        if constexpr (InPlace::template kNoted<T>) {
            const auto* noted = inPlace ? inPlace->template of<T>() : nullptr;
            if (noted && changed && !changed->wholeTable && changed->ids == noted->ids
                && changed->writes == qint64(noted->ids.size())
                && list.changeInPlace(changed->ids, noted->change, noted->positions))
                return true;
        }
    }
    if constexpr (requires(const SqlRow& row) { T::fromMap(row); }) {
        if (const TableOrder* order = findTableOrder(name)) {
            if (changed && !changed->wholeTable && patchList(db, list, *order, changed->ids))
                return true;
            OrderKeys keys(order);
            qint64 maxId = 0;
            RecordRows<T> records = readTableRows<T>(db, *order, &keys, &maxId);
            list.replace(std::move(records), std::move(keys), maxId);
            return true;
        }
    }
    list.replace(wholeRead());
    return true;
}

// A list's early read of the start-up put in place; a list the early reads left out is read
// whole.
template <typename T, typename WholeRead>
bool takeEarlyRead(SqlConnection& db, RecordList<T>& list, std::optional<EarlyTableRead<T>> read, const QString& table,
                   WholeRead wholeRead)
{
    if (!read) {
        qCDebug(lcReloadAfterReads).noquote() << "after the early reads," << table << "is read on the interface thread";
        return reloadList(db, list, table, std::nullopt, -1, wholeRead);
    }
    list.replace(std::move(read->records), std::move(read->keys), read->maxId);
    return true;
}

template <typename T>
constexpr bool isDirectory = std::is_same_v<T, InventorySupplierProfile> || std::is_same_v<T, CategoryUsageProfile>;

// One list's newest record time into `result`, or, for a list read on its first use and not
// read yet, the read of its stored rows into `unread`.
template <typename T, typename Listed>
void takeNewest(const WorkshopController& workshop, const char* table, Listed listed, qint64& result,
                std::vector<std::function<qint64(SqlConnection&)>>& unread)
{
    if constexpr (!isDirectory<T>) {
        if constexpr (kReadOnFirstUse<T>) {
            if (!workshop.listReads().isRead(table)) {
                unread.emplace_back([table](SqlConnection& db) { return newestStored<T>(db, table); });
                return;
            }
        }
        result = std::max(result, newestIn<T>(listed()));
    }
}

// Every list's table in reload order; a table two lists read (the directories) is named
// twice.
#define KORVANTA_LIST_TABLE(T, name, table, reader) table,
constexpr const char* kListTables[] = {KORVANTA_TABLE_LISTS(KORVANTA_LIST_TABLE)};
#undef KORVANTA_LIST_TABLE

// The place of `table` among the tracked tables: the list's tables in reload order, each
// once. Fixed when the code is built, so a reload finds each list's changes by place.
constexpr qsizetype trackedPlace(std::string_view table)
{
    qsizetype place = 0;
    for (size_t i = 0; i < std::size(kListTables); ++i) {
        const std::string_view listed = kListTables[i];
        bool earlier = false;
        for (size_t j = 0; j < i; ++j)
            earlier = earlier || std::string_view(kListTables[j]) == listed;
        if (earlier)
            continue;
        if (listed == table)
            return place;
        ++place;
    }
    return -1;
}

} // namespace

QStringList WorkshopController::trackedTables()
{
    QStringList tables;
    for (size_t i = 0; i < std::size(kListTables); ++i)
        if (trackedPlace(kListTables[i]) == tables.size())
            tables.append(QString::fromLatin1(kListTables[i]));
    return tables;
}

void WorkshopController::loadData()
{
    // Only the rows written since the last reload are read again; every list still equals
    // its table afterwards, since an unwritten row cannot differ from its last read.
    SqlConnection& connection = db().database();
    // One read of the store for the whole reload: every list comes from the same moment,
    // and the store's read lock is taken once instead of once per statement. Inside a
    // caller's transaction the reload reads within it, and the tracker does not trust it.
    std::optional<SqlTransaction> snapshot;
    if (!connection.inTransaction())
        snapshot.emplace(connection, SqlTransaction::Kind::Deferred);
    QStringList reloaded;
    // Meant for this reload alone: a later one may follow other writes to the same rows.
    const WorkshopListReads::ChangedInPlace inPlace = std::exchange(m_listReads.m_changedInPlace, {});
    try {
        // The start-up's early reads, when they still hold (taken before the tracker's look,
        // whose first one writes temporary triggers of its own).
        std::unique_ptr<StartupTableReads> early = StartupTableReads::takeFrom(*this);
        if (early && !early->finish(connection))
            early.reset();
        const std::optional<TableChanges> changes = m_listReads.m_changes.takeChanges(connection, snapshot.has_value());
        // The lists that earlier groups of the reads put in place were announced then, and
        // are as the store still stands (finish() said so): neither read nor told again.
        // An unread list that a failed first use asked for is read whole.
        static const std::optional<TableChanges> kWholeTables;
#define KORVANTA_RELOAD(T, name, table, reader)                                                  \
    if ((m_##name.isRead() || m_listReads.m_unreadWanted)                                                \
        && (early ? !early->wasPlaced(#name)                                                     \
                        && takeEarlyRead(connection, m_##name, std::exchange(early->reads().name, std::nullopt), \
                                         QStringLiteral(table), [this] { return db().reads().reader; }) \
                  : reloadList(connection, m_##name, QStringLiteral(table), m_##name.isRead() ? changes : kWholeTables, \
                               std::integral_constant<qsizetype, trackedPlace(table)>::value, \
                               [this] { return db().reads().reader; }, &inPlace)) \
        && !reloaded.contains(QLatin1String(table)))                                             \
        reloaded.append(QStringLiteral(table));
        KORVANTA_TABLE_LISTS(KORVANTA_RELOAD)
#undef KORVANTA_RELOAD
        if (snapshot)
            snapshot->commit();
    } catch (...) {
        m_listReads.m_changes.invalidate();
        throw;
    }
    m_listReads.m_unreadWanted = false;
    if (!reloaded.isEmpty())
        Q_EMIT tablesReloaded(reloaded);
    m_hooks.dataLoaded.notify();
}

void WorkshopListReads::noteTicketsChangedInPlace(std::vector<qint64> ids, std::function<void(DeviceModel&)> change,
                                                  std::vector<size_t> positions)
{
    m_changedInPlace.tickets = RowsChangedInPlace<DeviceModel>{std::move(ids), std::move(change), std::move(positions)};
}

void WorkshopListReads::noteRetailSalesChangedInPlace(std::vector<qint64> ids, std::function<void(RetailSaleModel&)> change,
                                                      std::vector<size_t> positions)
{
    m_changedInPlace.retailSales = RowsChangedInPlace<RetailSaleModel>{std::move(ids), std::move(change), std::move(positions)};
}

bool WorkshopListReads::isRead(const char* table) const
{
    bool read = false;
#define KORVANTA_LIST_READ(T, name, table_, reader)                                              \
    if (std::strcmp(table, table_) == 0)                                                         \
        read = m_workshop.m_##name.isRead();
    KORVANTA_TABLE_LISTS(KORVANTA_LIST_READ)
#undef KORVANTA_LIST_READ
    return read;
}

bool WorkshopListReads::holdsTable(const char* table)
{
    return isRead(table) && !m_unreadWanted
        && m_changes.unwrittenSinceLastLook(m_workshop.db().database(), QString::fromLatin1(table));
}

void WorkshopController::readUnreadList(const char* table)
{
    try {
        SqlConnection& connection = db().database();
        // Read as the reloads read: in one snapshot of the store. Inside a caller's
        // transaction the rows read may still be rolled back, and the next reload then reads
        // every list rather than trusting its notes of the rows written since the last one.
        const bool insideTransaction = connection.inTransaction();
        std::optional<SqlTransaction> snapshot;
        if (!insideTransaction)
            snapshot.emplace(connection, SqlTransaction::Kind::Deferred);
#define KORVANTA_READ_UNREAD(T, name, table_, reader)                                            \
    if constexpr (kReadOnFirstUse<T>) {                                                          \
        if (!m_##name.isRead() && std::strcmp(table, table_) == 0)                               \
            reloadList(connection, m_##name, QStringLiteral(table_), std::nullopt, -1, [this] { return db().reads().reader; }); \
    }
        KORVANTA_TABLE_LISTS(KORVANTA_READ_UNREAD)
#undef KORVANTA_READ_UNREAD
        if (snapshot)
            snapshot->commit();
        if (insideTransaction)
            m_listReads.m_changes.invalidate();
    } catch (const std::exception& e) {
        // Asked for from getters that QML and the figures call, which cannot take an error:
        // the list stays unread (and empty), and the next reload reads it.
        qWarning().noquote() << "reading" << table << "on its first use failed:" << e.what();
        m_listReads.m_unreadWanted = true;
    }
}

bool WorkshopController::hasMeaningfulLocalDataInMemory() const
{
    bool any = false;
#define KORVANTA_ANY_RECORD(area, T, name, table, reader)                                        \
    if constexpr (!isDirectory<T>)                                                               \
        any = any || !m_lists.area().name().empty();
    KORVANTA_AREA_TABLE_LISTS(KORVANTA_ANY_RECORD)
#undef KORVANTA_ANY_RECORD
    return any;
}

QCoro::Task<qint64> newestRecordTimeOffThread(WorkshopController& workshop)
{
    // The lists read already on this thread; the stored rows of each list read on its first
    // use and not read yet on a worker, through a read-only connection of its own and one row
    // at a time: reading such a list whole here (half a million sale lines) would hold this
    // thread, and keep the rows, for a figure alone.
    qint64 result = 0;
    std::vector<std::function<qint64(SqlConnection&)>> unread;
#define KORVANTA_NEWEST_HERE_OR_UNREAD(area, T, name, table, reader)                              \
    takeNewest<T>(workshop, table, [&workshop]() -> decltype(auto) { return workshop.lists().area().name(); }, result, unread);
    KORVANTA_AREA_TABLE_LISTS(KORVANTA_NEWEST_HERE_OR_UNREAD)
#undef KORVANTA_NEWEST_HERE_OR_UNREAD
    if (unread.empty())
        co_return result;
    QString path;
    try {
        path = workshop.db().database().path();
    } catch (const std::exception&) {
        co_return workshop.dataVersion().derivedFromLists();  // the store's failure is reported where it is read
    }
    auto promise = std::make_shared<QPromise<std::optional<qint64>>>();
    QFuture<std::optional<qint64>> stored = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, path, reads = std::move(unread)] {
        std::optional<qint64> newestOfAll;
        try {
            SqlConnection reader(path, SqlConnection::Mode::ReadOnly);
            SqlTransaction snapshot(reader, SqlTransaction::Kind::Deferred);
            qint64 newestRead = 0;
            for (const auto& read : reads)
                newestRead = std::max(newestRead, read(reader));
            newestOfAll = newestRead;
        } catch (const std::exception& e) {
            qWarning().noquote() << "The newest stored record could not be read off the interface thread:" << e.what();
        }
        promise->addResult(newestOfAll);
        promise->finish();
    });
    const QPointer<WorkshopController> self(&workshop);
    const std::optional<qint64> newestStoredTime = co_await stored;
    if (!self)
        co_return result;
    // A worker that could not read the store leaves the lists to be read here, as before.
    co_return newestStoredTime ? std::max(result, *newestStoredTime) : workshop.dataVersion().derivedFromLists();
}

qint64 WorkshopController::newestRecordTime() const
{
    qint64 result = 0;
#define KORVANTA_NEWEST(area, T, name, table, reader)                                            \
    if constexpr (!isDirectory<T>)                                                               \
        result = std::max(result, newestIn<T>(m_lists.area().name()));
    KORVANTA_AREA_TABLE_LISTS(KORVANTA_NEWEST)
#undef KORVANTA_NEWEST
    return result;
}
