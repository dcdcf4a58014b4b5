#pragma once

#include "data/record_rows.h"
#include "data/sql_connection.h"
#include "data/table_reads.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QtCore/QHash>

#include <algorithm>
#include <concepts>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

// The column form of a record, for QML roles: the record's row map where it has one.
template <typename T>
SqlRow recordColumns(const T& record)
    requires requires { record.toMap(); }
{
    return record.toMap();
}
struct CategoryUsageProfile;
struct InventorySupplierProfile;
SqlRow recordColumns(const CategoryUsageProfile& profile);
SqlRow recordColumns(const InventorySupplierProfile& profile);

QVariant toVariant(const SqlValue& value);

// One table's records as QML sees them: a list model whose roles are the record's columns.
// A reload that read the whole table resets it; one that read a few changed rows inserts,
// removes or changes just those rows. `count` notifies once per reload that changed the
// list, so a binding that reads it re-runs once per reload of the table.
// How a reload changed a list that it patched rather than read whole: what an index kept by
// position needs to follow the list without building itself again. A patch first changes
// rows in place and takes out rows (positions of the list before it), then puts rows in
// (positions of the list after it).
struct ListPatch
{
    size_t sizeBefore = 0;
    std::vector<size_t> changed;   // rows changed in place, ascending, positions before
    std::vector<size_t> removed;   // rows taken out (deleted or moving), ascending, positions before
    std::vector<size_t> inserted;  // rows put in (new or moved), ascending, positions after
    std::vector<qint64> deleted;   // ids of the rows read again that are no longer stored, ascending

    static constexpr size_t kRemoved = size_t(-1);
    // For every position before the patch, the row's position after it, or kRemoved.
    std::vector<size_t> positionsAfter() const;
    // The same for one position, without a map of the whole list.
    size_t positionAfter(size_t before) const;
};

class RecordListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The workshop's tables come from the Workshop singleton.")
    Q_PROPERTY(int count READ count NOTIFY contentChanged)

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return size(); }
    // Every column of one record as a map; empty for a row outside the list.
    Q_INVOKABLE QVariantMap get(int row) const;

    // The changes of the last reload of this list when it patched the list; nothing when it
    // read the list whole. Read it while the reload's tablesReloaded names the table.
    const std::optional<ListPatch>& lastPatch() const { return m_lastPatch; }

Q_SIGNALS:
    void contentChanged();

protected:
    virtual int size() const = 0;
    virtual SqlRow columnsAt(int row) const = 0;
    virtual SqlRow emptyColumns() const = 0;
    void beginReplace() { beginResetModel(); }
    void endReplace()
    {
        endResetModel();
        Q_EMIT contentChanged();
    }
    void rowChanged(int row) { Q_EMIT dataChanged(index(row), index(row)); }
    // Whether anything follows the rows as they are taken out and put in (a view, a list
    // kept beside this one): only then must the list read right between the two.
    bool rowMovesFollowed() const;

    std::optional<ListPatch> m_lastPatch;

private:
    mutable QHash<int, QByteArray> m_roles;
};

// A changed row as read again: the record and its order values.
template <typename T>
struct ReadRow
{
    T record;
    std::vector<OrderValue> key;
};

// The records themselves, kept in one block so that C++ reads them without any conversion,
// with the order values of their rows when the reload read them (which lets a later reload
// put a changed row where a whole read would put it).
template <typename T>
class RecordList final : public RecordListModel
{
public:
    using RecordListModel::RecordListModel;

    // The rows a patch may take out or put in; past them patch() refuses.
    static constexpr size_t kMaxMovedRows = 128;
    // How far from where its new order values put it a row written again is looked for
    // before the list is walked for it: a corrected name mostly moves the row by a few rows.
    static constexpr size_t kNearRows = 8;

    const RecordRows<T>& records() const { return m_records; }
    // The order values beside the records (kept ones only while keys().isKept()).
    const OrderKeys& keys() const { return m_keys; }
    // Moves on with every change of the rows: what compares the list over several turns of
    // the event loop knows by it that the list it compared is still the one it patches.
    quint64 revision() const { return m_revision; }
    void replace(std::vector<T> records) { replace(RecordRows<T>(std::move(records)), OrderKeys()); }
    void replace(std::vector<T> records, OrderKeys keys) { replace(RecordRows<T>(std::move(records)), std::move(keys)); }
    // `maxId`, when the read knows it, is the largest id of the records.
    void replace(RecordRows<T> records, OrderKeys keys, std::optional<qint64> maxId = std::nullopt)
    {
        beginReplace();
        ++m_revision;
        m_records = std::move(records);
        m_keys = std::move(keys);
        m_maxId = maxId;
        m_lastPatch.reset();
        m_read = true;
        endReplace();
    }

    // The rows and order values a replace took out.
    struct Replaced
    {
        RecordRows<T> records;
        OrderKeys keys;
    };
    // As replace(), handing the old rows back rather than freeing them here: a long list's
    // rows take a while to free, which the caller may do on another thread once nothing
    // reads them any more.
    Replaced exchange(RecordRows<T> records, OrderKeys keys, std::optional<qint64> maxId = std::nullopt)
    {
        Replaced old{std::move(records), std::move(keys)};
        beginReplace();
        ++m_revision;
        old.records.swap(m_records);
        std::swap(old.keys, m_keys);
        m_maxId = maxId;
        m_lastPatch.reset();
        m_read = true;
        endReplace();
        return old;
    }

    // False for a list read on its first use until that use: it holds no rows yet, and the
    // reloads leave it alone (a whole read later gives its table as it then stands).
    bool isRead() const { return m_read; }
    void setUnread()
    {
        ++m_revision;
        m_read = false;
    }

    // Whether patch() can place rows without doubt: the list holds the order values of its
    // rows and no two rows share them, so the order alone decides every position.
    bool canPatch() const { return m_keys.order() && m_keys.isStrict() && m_keys.rows() == m_records.size(); }

    // Changes the listed rows of `ids` (ascending) in place by `change`, which leaves their
    // order values as they are: rows a write changed in a way its caller knows exactly,
    // brought up to date without reading them back. False, with nothing changed, when one of
    // them is not listed. `hints`, when given, holds where the caller last saw each row (in
    // the order of `ids`): a payment's one ticket among 100,000 is then not looked for from
    // the top. A hint that no longer names its row sends the search over the whole list.
    template <typename Change>
    bool changeInPlace(const std::vector<qint64>& ids, Change change, const std::vector<size_t>& hints = {})
    {
        m_lastPatch.reset();
        std::vector<size_t> positions;
        positions.reserve(ids.size());
        if (hints.size() == ids.size()) {
            for (size_t k = 0; k < ids.size(); ++k) {
                const size_t at = hints[k];
                if (at >= m_records.size() || m_records[at].id != ids[k]) {
                    positions.clear();
                    break;
                }
                positions.push_back(at);
            }
            std::sort(positions.begin(), positions.end());
        }
        if (positions.size() != ids.size()) {
            positions.clear();
            for (size_t i = 0; i < m_records.size() && positions.size() < ids.size(); ++i) {
                const std::optional<qint64>& id = m_records[i].id;
                if (id && std::binary_search(ids.begin(), ids.end(), *id))
                    positions.push_back(i);
            }
        }
        if (positions.size() != ids.size())
            return false;
        ++m_revision;
        for (size_t at : positions) {
            change(m_records.at(at));
            rowChanged(int(at));
        }
        ListPatch log;
        log.sizeBefore = m_records.size();
        log.changed = std::move(positions);
        const bool changed = !log.changed.empty();
        m_lastPatch = std::move(log);
        if (changed)
            Q_EMIT contentChanged();
        return true;
    }

    // Brings the rows of `ids` up to date: `current` holds those still stored, as read now;
    // the others were deleted. A row that keeps its place changes in place; one that moves
    // is removed and inserted where the order puts it. False when a row would share its
    // order values with another (the store's order for such rows is its own): the list is
    // then only fit for a replace().
    bool patch(const std::vector<qint64>& ids, std::vector<ReadRow<T>> current)
    {
        ++m_revision;
        m_lastPatch.reset();
        if (!canPatch())
            return false;
        ListPatch log;
        log.sizeBefore = m_records.size();
        QHash<qint64, size_t> fresh;
        for (size_t i = 0; i < current.size(); ++i) {
            const std::optional<qint64>& id = current[i].record.id;
            if (!id || current[i].key.size() != m_keys.width())
                return false;
            // A row whose fields do not give its stored order cannot be placed by its fields:
            // from then on the list keeps the values of its rows.
            if (!m_keys.isKept() && !recordOrder().matches(current[i].record, current[i].key.data()))
                m_keys.keep([this](size_t row) { return recordOrder().key(m_records[row]); });
            fresh.insert(*id, i);
        }
        for (qint64 id : ids)
            if (!fresh.contains(id))
                log.deleted.push_back(id);
        std::vector<bool> placed(current.size(), false);
        bool changed = false;
        std::vector<size_t> positions;
        // Where the first row read now goes among the listed rows, once it has been looked
        // for; nothing changes the list before the one-row move below uses it.
        std::optional<size_t> firstBound;
        // Rows written for the first time have ids above every listed one: a sale's new
        // lines need no walk over the lines already listed.
        // A list holds a record once, so the walk ends when every id is found: rows written
        // again are mostly recent ones, which newest-first lists keep near their top.
        // A row written again mostly keeps its order values (a payment on an old sale, a
        // ticket stamped) or moves by a few rows (a customer's name corrected): it is found
        // by them at once, and only the rows that moved further or that were deleted are
        // looked for row by row.
        if (!ids.empty() && ids.front() <= maxId()) {
            std::vector<qint64> sought;
            constexpr size_t kNowhere = size_t(-1);
            size_t soughtFrom = kNowhere;  // where the new order values put the last one sought
            for (qint64 id : ids) {
                if (id > maxId())
                    continue;
                const auto found = fresh.constFind(id);
                soughtFrom = kNowhere;
                if (found != fresh.constEnd()) {
                    const size_t at = lowerBound(current[found.value()].key.data());
                    if (found.value() == 0)
                        firstBound = at;
                    const std::optional<size_t> near = listedNear(at, id);
                    if (near) {
                        positions.push_back(*near);
                        continue;
                    }
                    soughtFrom = at;
                }
                sought.push_back(id);
            }
            // One row that moved further (a renamed customer among many of a like name) is
            // looked for outward from its new place, where it mostly still lies near, rather
            // than from the top of the list.
            if (sought.size() == 1 && soughtFrom != kNowhere) {
                if (const std::optional<size_t> at = listedOutward(soughtFrom, sought.front()))
                    positions.push_back(*at);
                sought.clear();
            }
            size_t left = sought.size();
            for (size_t i = 0; i < m_records.size() && left > 0; ++i) {
                const std::optional<qint64>& id = m_records[i].id;
                if (id && std::binary_search(sought.begin(), sought.end(), *id)) {
                    positions.push_back(i);
                    --left;
                }
            }
            std::sort(positions.begin(), positions.end());
        }
        // Each row taken out or put in moves the rows after it: past a few of them (rows whose
        // order changed, rows deleted or new), reading the whole table costs less. Counted
        // before anything is changed, so the list stays as it was.
        {
            size_t inPlace = 0;
            for (size_t at : positions) {
                const auto found = fresh.constFind(*m_records[at].id);
                inPlace += found != fresh.constEnd() && fitsAt(at, current[found.value()].key.data());
            }
            const size_t moves = (positions.size() - inPlace) + (current.size() - inPlace);
            if (moves > kMaxMovedRows)
                return false;
        }
        // One row whose order values changed (a customer renamed): when nothing reads the list
        // between its removal and its insertion, it goes from its old place straight to its new
        // one past only the rows between, rather than the rows after either place moving.
        if (positions.size() == 1 && current.size() == 1 && !m_keys.isKept() && !rowMovesFollowed()
            && moveOne(positions.front(), current.front(), firstBound, log))
            return true;
        // From the back, so that the positions still to visit stay where they are.
        for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
            const size_t at = *it;
            const auto found = fresh.constFind(*m_records[at].id);
            if (found != fresh.constEnd() && !placed[found.value()] && fitsAt(at, current[found.value()].key.data())) {
                ReadRow<T>& row = current[found.value()];
                m_records.at(at) = std::move(row.record);
                m_keys.assign(at, std::move(row.key));
                placed[found.value()] = true;
                log.changed.push_back(at);
                rowChanged(int(at));
            } else {
                beginRemoveRows(QModelIndex(), int(at), int(at));
                m_records.erase(at);
                m_keys.erase(at);
                log.removed.push_back(at);
                endRemoveRows();
            }
            changed = true;
        }
        std::reverse(log.changed.begin(), log.changed.end());
        std::reverse(log.removed.begin(), log.removed.end());
        // The new rows, in their order, each placed against the list as it stands; then put in
        // from the back, a run of rows bound for one place at a time, so that the rows after
        // that place move once for the run (a sale's lines all go to the top of their list).
        const TableOrder& order = *m_keys.order();
        std::vector<size_t> pending;
        for (size_t i = 0; i < current.size(); ++i)
            if (!placed[i])
                pending.push_back(i);
        // (A sort of one row would still take a buffer of its own.)
        if (pending.size() > 1)
            std::stable_sort(pending.begin(), pending.end(), [&](size_t a, size_t b) {
                return order.compare(current[a].key.data(), current[b].key.data()) < 0;
            });
        std::vector<size_t> places(pending.size());
        for (size_t k = 0; k < pending.size(); ++k) {
            const OrderValue* key = current[pending[k]].key.data();
            const size_t at = lowerBound(key);
            const bool shared = (at < m_keys.rows() && sharesKey(at, key))
                                || (k > 0 && order.compare(current[pending[k - 1]].key.data(), key) == 0);
            if (shared) {
                m_keys = OrderKeys();
                if (changed)
                    Q_EMIT contentChanged();
                return false;
            }
            places[k] = at;
        }
        // Every row put in before it lands at or before its place, so the k-th goes to
        // its place plus k in the list after the patch.
        log.inserted.reserve(pending.size());
        for (size_t k = 0; k < pending.size(); ++k)
            log.inserted.push_back(places[k] + k);
        for (size_t i : pending)
            if (m_maxId && current[i].record.id && *current[i].record.id > *m_maxId)
                m_maxId = *current[i].record.id;
        for (size_t end = pending.size(); end > 0;) {
            size_t begin = end - 1;
            while (begin > 0 && places[begin - 1] == places[end - 1])
                --begin;
            const size_t at = places[begin];
            const size_t count = end - begin;
            std::vector<T> records;
            std::vector<std::vector<OrderValue>> keys;
            records.reserve(count);
            keys.reserve(count);
            for (size_t k = begin; k < end; ++k) {
                records.push_back(std::move(current[pending[k]].record));
                keys.push_back(std::move(current[pending[k]].key));
            }
            beginInsertRows(QModelIndex(), int(at), int(at + count - 1));
            m_records.insert(at, records.data(), records.size());
            m_keys.insertRun(at, std::move(keys));
            endInsertRows();
            changed = true;
            end = begin;
        }
        m_lastPatch = std::move(log);
        if (changed)
            Q_EMIT contentChanged();
        return true;
    }

protected:
    int size() const override { return int(m_records.size()); }
    SqlRow columnsAt(int row) const override { return recordColumns(m_records[size_t(row)]); }
    SqlRow emptyColumns() const override { return recordColumns(T{}); }

private:
    // The position of the row of `id` at `at` or within kNearRows of it, if it is there.
    std::optional<size_t> listedNear(size_t at, qint64 id) const
    {
        const auto isAt = [&](size_t i) { return i < m_records.size() && m_records[i].id && *m_records[i].id == id; };
        if (isAt(at))
            return at;
        for (size_t step = 1; step <= kNearRows; ++step) {
            if (at >= step && isAt(at - step))
                return at - step;
            if (isAt(at + step))
                return at + step;
        }
        return std::nullopt;
    }

    // The position of the row of `id`, looked for at `from` and then ever further from it on
    // both sides, if it is listed.
    std::optional<size_t> listedOutward(size_t from, qint64 id) const
    {
        const size_t rows = m_records.size();
        const auto isAt = [&](size_t i) { return m_records[i].id && *m_records[i].id == id; };
        for (size_t step = 0; step <= std::max(from, rows); ++step) {
            if (step <= from && from - step < rows && isAt(from - step))
                return from - step;
            if (step > 0 && from + step < rows && isAt(from + step))
                return from + step;
        }
        return std::nullopt;
    }

    // The patch of one listed row, `row` as read again, that leaves its place at `from`; false,
    // with nothing changed, when it stays or its new place is not its alone. `knownBound` is
    // lowerBound() of its new values on the list as it stands, when the caller found it.
    bool moveOne(size_t from, ReadRow<T>& row, std::optional<size_t> knownBound, ListPatch& log)
    {
        const OrderValue* key = row.key.data();
        if (!m_records[from].id || *m_records[from].id != *row.record.id || fitsAt(from, key))
            return false;
        // Its new place among the other rows, found with the row still at its old one.
        const size_t bound = knownBound ? *knownBound : lowerBound(key);
        if (bound < m_keys.rows() && recordOrder().compare(m_records[bound], key) == 0)
            return false;
        const size_t to = bound > from ? bound - 1 : bound;
        log.removed.push_back(from);
        log.inserted.push_back(to);
        beginRemoveRows(QModelIndex(), int(from), int(from));
        endRemoveRows();
        beginInsertRows(QModelIndex(), int(to), int(to));
        m_records.move(from, to, std::move(row.record));
        endInsertRows();
        m_lastPatch = std::move(log);
        Q_EMIT contentChanged();
        return true;
    }

    // The largest id listed, found at the first patch after a whole read.
    qint64 maxId() const
    {
        if (!m_maxId) {
            qint64 largest = std::numeric_limits<qint64>::min();
            for (const T& record : m_records)
                if (record.id && *record.id > largest)
                    largest = *record.id;
            m_maxId = largest;
        }
        return *m_maxId;
    }

    const RecordOrder<T>& recordOrder() const
    {
        if (!m_recordOrder || m_recordOrderOf != m_keys.order()) {
            m_recordOrder.emplace(*m_keys.order());
            m_recordOrderOf = m_keys.order();
        }
        return *m_recordOrder;
    }

    // The order values of row `at`: kept, or its record's fields.
    std::vector<OrderValue> keyAt(size_t at) const
    {
        if (m_keys.isKept())
            return std::vector<OrderValue>(m_keys.row(at), m_keys.row(at) + m_keys.width());
        return recordOrder().key(m_records[at]);
    }

    // Whether row `at` has the order values `key`, read in place rather than copied out.
    bool sharesKey(size_t at, const OrderValue* key) const
    {
        if (m_keys.isKept())
            return m_keys.order()->compare(m_keys.row(at), key) == 0;
        return recordOrder().compare(m_records[at], key) == 0;
    }

    // The first row that does not come before `key`.
    size_t lowerBound(const OrderValue* key) const
    {
        if (m_keys.isKept())
            return m_keys.lowerBound(key);
        size_t low = 0;
        size_t high = m_keys.rows();
        while (low < high) {
            const size_t middle = low + (high - low) / 2;
            if (recordOrder().compare(m_records[middle], key) < 0)
                low = middle + 1;
            else
                high = middle;
        }
        return low;
    }

    // Whether `key` lies strictly between the neighbours of row `at`.
    bool fitsAt(size_t at, const OrderValue* key) const
    {
        const TableOrder& order = *m_keys.order();
        if (m_keys.isKept()) {
            if (at > 0 && order.compare(keyAt(at - 1).data(), key) >= 0)
                return false;
            return at + 1 >= m_keys.rows() || order.compare(key, keyAt(at + 1).data()) < 0;
        }
        if (at > 0 && recordOrder().compare(m_records[at - 1], key) >= 0)
            return false;
        return at + 1 >= m_keys.rows() || recordOrder().compare(m_records[at + 1], key) > 0;
    }

    RecordRows<T> m_records;
    OrderKeys m_keys;
    bool m_read = true;
    quint64 m_revision = 0;
    mutable std::optional<qint64> m_maxId;
    mutable std::optional<RecordOrder<T>> m_recordOrder;
    mutable const TableOrder* m_recordOrderOf = nullptr;
};
