#pragma once

#include "data/record_columns.h"
#include "data/record_rows.h"
#include "data/sql_connection.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <span>
#include <vector>

// How the table readers query and order their tables, and the same order computed outside
// SQLite: a row changed after a read can then be put where the next read would put it.

// One value of a row's order, compared as SQLite's ORDER BY compares stored values: NULL
// before numbers, numbers (integers and reals together) before texts, texts before blobs;
// texts by their UTF-8 bytes, or with A-Z folded to a-z under NOCASE.
class OrderValue
{
public:
    OrderValue() = default;
    static OrderValue fromColumn(const SqlStatement& statement, int column);
    static OrderValue fromValue(const SqlValue& value);
    static OrderValue fromInteger(qint64 value)
    {
        OrderValue v;
        v.m_kind = SqlValue::Kind::Integer;
        v.m_integer = value;
        return v;
    }

    bool isInteger() const { return m_kind == SqlValue::Kind::Integer; }
    qint64 integer() const { return m_integer; }
    // Becomes the integer `value`, as fromInteger(value) would make it.
    void setInteger(qint64 value)
    {
        m_kind = SqlValue::Kind::Integer;
        m_integer = value;
        m_real = 0.0;
        if (!m_bytes.isNull())
            m_bytes = QByteArray();
    }

    // Negative, zero or positive, as `a` comes before, with or after `b` in ascending order.
    static int compare(const OrderValue& a, const OrderValue& b, bool noCase);
    // Whether the two take the same place against every other value: the same kind of
    // value, equal under the collation.
    static bool same(const OrderValue& a, const OrderValue& b, bool noCase)
    {
        return a.m_kind == b.m_kind && compare(a, b, noCase) == 0;
    }

private:
    SqlValue::Kind m_kind = SqlValue::Kind::Null;
    qint64 m_integer = 0;
    double m_real = 0.0;
    QByteArray m_bytes;  // a text in UTF-8, or a blob
};

// One term of an ORDER BY clause.
struct OrderTerm
{
    QString column;
    bool noCase = false;
    bool descending = false;
};

// The query of one table reader: every column of its table in a fixed row order.
struct TableOrder
{
    QString table;
    QString orderBy;  // the ORDER BY clause as it stands in the query
    std::vector<OrderTerm> terms;

    QString selectAll() const;
    QString countAll() const;
    // Whether the order is one column from the newest down, ties broken by the row id from the
    // highest down ("createdAt DESC, id DESC"): then the rows whose first column lies in one
    // range, read in the order, are one stretch of the whole read.
    bool isNewestFirstByColumn() const;
    // Every column of the table from the highest row id down: a walk of the table alone, which
    // for a newest-first table whose rows were added in time order is its order, without
    // looking each row up again from the order's index.
    QString selectByRowIdDown() const;
    // selectAll() kept to the rows whose first order column is at least the first bound value
    // (with `atLeast`) and below the next one (with `below`).
    QString selectLeadingRange(bool atLeast, bool below) const;
    // The number of those rows.
    QString countLeadingRange(bool atLeast, bool below) const;
    // The same columns for the one row of a bound id.
    QString selectById() const;
    // selectById()'s text as the fixed orders keep it, built once: every reload's patch runs
    // it. Empty for an order made elsewhere, which builds the text when asked.
    QString selectByIdText;
    // Compares the order values of two rows: negative when `a` comes first.
    int compare(const OrderValue* a, const OrderValue* b) const;
};

// The reader queries of the 24 record tables (not the directories, which filter by scope);
// nullptr for any other name.
const TableOrder* findTableOrder(const QString& table);
const TableOrder& tableOrder(const QString& table);

class OrderColumns;

// The order values of rows beside a list of records in its order. Where every row's order
// values are its record's own fields (they almost always are), none are kept: they are
// taken from the records when a row must be placed, which spares a copy of the order
// columns of every row. Only when some stored value reads into its record as another value
// (a NULL time read as 0, a damaged flag) are the values of every row kept as stored.
class OrderKeys
{
public:
    explicit OrderKeys(const TableOrder* order = nullptr);

    const TableOrder* order() const { return m_order; }
    size_t width() const { return m_width; }
    size_t rows() const { return m_rows; }
    // Whether the values are kept here; else they are the records' fields.
    bool isKept() const { return m_kept; }
    // The kept values of one row (only while isKept()).
    const OrderValue* row(size_t index) const { return m_values.data() + index * m_width; }
    // Whether every row comes strictly after the one before it: no two rows share their
    // order values, so the order decides every position on its own. A read whose rows
    // do not follow the order as computed here is never strict either.
    bool isStrict() const { return m_strict; }

    void reserve(size_t rows)
    {
        if (m_kept)
            m_values.reserve(rows * m_width);
    }
    // The next row of a read: its values as stored, and whether its record's fields give the
    // same order. The first row whose fields do not makes every row's values kept from then
    // on; `earlier(i)` gives the values of row i before it (its fields, which matched).
    template <typename Earlier>
    void append(const OrderValue* stored, bool fieldsMatch, Earlier earlier)
    {
        if (!fieldsMatch)
            keep(earlier);
        appendStored(stored);
    }
    // append() for a row whose stored values are all integers (`stored`, width() of them):
    // the same keys, without a value of each row built and copied.
    template <typename Earlier>
    void appendIntegers(const qint64* stored, bool fieldsMatch, Earlier earlier)
    {
        if (!fieldsMatch || m_kept) {
            std::vector<OrderValue> values;
            values.reserve(m_width);
            for (size_t i = 0; i < m_width; ++i)
                values.push_back(OrderValue::fromInteger(stored[i]));
            append(values.data(), fieldsMatch, earlier);
            return;
        }
        appendStoredIntegers(stored);
    }
    // Keeps the values of every row from now on; `earlier(i)` gives those of row i.
    template <typename Earlier>
    void keep(Earlier earlier)
    {
        if (m_kept)
            return;
        m_values.reserve((m_rows + 1) * m_width);
        for (size_t i = 0; i < m_rows; ++i) {
            const std::vector<OrderValue> key = earlier(i);
            m_values.insert(m_values.end(), key.begin(), key.end());
        }
        m_kept = true;
    }
    // The rows of `next`, a read of the rows that follow this read's in the order, put after
    // them: the two reads become the one a single read of both would have made. `earlier(i)`
    // and `nextEarlier(i)` give the values of a row from its record's fields, for a read whose
    // values were not kept.
    template <typename Earlier, typename NextEarlier>
    void appendRead(OrderKeys&& next, Earlier earlier, NextEarlier nextEarlier)
    {
        if (next.m_rows == 0)
            return;
        if (m_rows == 0) {
            *this = std::move(next);
            return;
        }
        if (m_kept || next.m_kept) {
            keep(earlier);
            next.keep(nextEarlier);
        }
        m_strict = m_strict && next.m_strict && m_order->compare(m_last.data(), next.m_first.data()) < 0;
        if (m_kept)
            m_values.insert(m_values.end(), std::make_move_iterator(next.m_values.begin()),
                            std::make_move_iterator(next.m_values.end()));
        m_last = std::move(next.m_last);
        m_rows += next.m_rows;
    }
    // Rows placed together by a patch before row `index`, in their order: their values as
    // stored, which their records' fields give too unless the values are kept.
    void insertRun(size_t index, std::vector<std::vector<OrderValue>> keys);
    void assign(size_t index, std::vector<OrderValue> key);
    void erase(size_t index);
    // The first row that does not come before `key` (only while isKept()).
    size_t lowerBound(const OrderValue* key) const;

private:
    void appendStored(const OrderValue* key);
    void appendStoredIntegers(const qint64* key);

    const TableOrder* m_order = nullptr;
    size_t m_width = 0;
    size_t m_rows = 0;
    bool m_kept = false;
    std::vector<OrderValue> m_values;
    std::vector<OrderValue> m_first;  // the first row appended, for joining two reads
    std::vector<OrderValue> m_last;  // the last row appended, for the strictness check
    bool m_strict = true;
};

// The positions of a statement's order columns, found once per statement.
class OrderColumns
{
public:
    OrderColumns(const SqlStatement& statement, const TableOrder& order);
    std::vector<OrderValue> read(const SqlStatement& statement) const;
    void readInto(const SqlStatement& statement, std::vector<OrderValue>& key) const;
    // The row's order values into `key` (room for positions().size()) when every one is
    // stored as an integer, as most orders (a time, then the id) are; false, and `key` of no
    // use, when any is not.
    bool readIntegers(const SqlStatement& statement, qint64* key) const;
    const std::vector<int>& positions() const { return m_positions; }

private:
    std::vector<int> m_positions;
};

// A record's order values taken from its own fields, as its columns write them.
template <typename Record>
class RecordOrder
{
public:
    explicit RecordOrder(const TableOrder& order) : m_order(&order)
    {
        const std::span<const RecordColumn<Record>> columns = Record::columns();
        for (const OrderTerm& term : order.terms) {
            int found = -1;
            for (size_t i = 0; i < columns.size(); ++i) {
                if (columns[i].inRecord()
                    && QStringView(columns[i].name).compare(term.column, Qt::CaseInsensitive) == 0) {
                    found = int(i);
                    break;
                }
            }
            if (found < 0)
                m_complete = false;
            m_columns.push_back(found);
        }
    }

    // Whether every term of the order is a field of the record.
    bool isComplete() const { return m_complete; }

    std::vector<OrderValue> key(const Record& record) const
    {
        std::vector<OrderValue> values;
        values.reserve(m_columns.size());
        const std::span<const RecordColumn<Record>> columns = Record::columns();
        for (int column : m_columns)
            values.push_back(column < 0 ? OrderValue() : OrderValue::fromValue(columns[size_t(column)].write(record)));
        return values;
    }

    // The record's place against `key` under the order, as TableOrder::compare of its key:
    // the terms are taken one at a time, only until one differs, and no key is built.
    int compare(const Record& record, const OrderValue* key) const
    {
        const std::span<const RecordColumn<Record>> columns = Record::columns();
        for (size_t i = 0; i < m_columns.size(); ++i) {
            const int column = m_columns[i];
            const OrderValue own = column < 0 ? OrderValue() : OrderValue::fromValue(columns[size_t(column)].write(record));
            const OrderTerm& term = m_order->terms[i];
            const int c = OrderValue::compare(own, key[i], term.noCase);
            if (c != 0)
                return term.descending ? -c : c;
        }
        return 0;
    }

    // Whether the record's fields give `stored` its place: each value the same under its
    // term's collation.
    bool matches(const Record& record, const OrderValue* stored) const
    {
        if (!m_complete)
            return false;
        const std::span<const RecordColumn<Record>> columns = Record::columns();
        for (size_t i = 0; i < m_columns.size(); ++i) {
            const OrderValue own = OrderValue::fromValue(columns[size_t(m_columns[i])].write(record));
            if (!OrderValue::same(own, stored[i], m_order->terms[i].noCase))
                return false;
        }
        return true;
    }

    // matches() for stored values that are all integers: each field writes that integer.
    bool matchesIntegers(const Record& record, const qint64* stored) const
    {
        if (!m_complete)
            return false;
        const std::span<const RecordColumn<Record>> columns = Record::columns();
        for (size_t i = 0; i < m_columns.size(); ++i) {
            const SqlValue own = columns[size_t(m_columns[i])].write(record);
            if (!own.isInteger() || own.integer() != stored[i])
                return false;
        }
        return true;
    }

private:
    const TableOrder* m_order;
    std::vector<int> m_columns;  // into Record::columns(), -1 where the record has no such field
    bool m_complete = true;
};

// Every row of a stepped statement as a record, its columns taken by position. With `keys`,
// also the order values of every row.
// Asks the kernel to back a large block of fresh memory with huge pages. A start-up reads
// a few hundred megabytes of records into blocks it fills once, front to back; faulting
// them in 4 KiB at a time cost more than converting the rows. Blocks under a huge page,
// and systems without the advice, are left as they are.
void adviseHugePages(void* block, size_t bytes);

// Reads into `records` (empty), a vector or RecordRows of the record.
// With `maxId`, also the largest id among the records (the smallest integer when none has one).
// With `commonTexts`, the repeated texts are shared with the other reads of that set.
// With `untilUnordered` (and `keys`), the read stops at the first row that does not come
// strictly after the one before it under the keys' order, and says so with false.
template <typename Record, typename Rows>
bool readRecordsInto(Rows& records, SqlStatement& statement, OrderKeys* keys = nullptr, qint64* maxId = nullptr,
                     SqlTextCache::Common* commonTexts = nullptr, bool untilUnordered = false)
{
    if (maxId)
        *maxId = std::numeric_limits<qint64>::min();
    std::optional<PositionalReader<Record>> reader;
    std::optional<OrderColumns> columns;
    std::optional<RecordOrder<Record>> fields;
    std::vector<OrderValue> stored;
    // An order of a few terms (a time and the id) is read as integers where they are stored
    // so; any other value, or a wider order, takes the values' general reading.
    constexpr size_t kIntegerTerms = 4;
    std::array<qint64, kIntegerTerms> integers{};
    const bool integerTerms = keys && keys->width() <= kIntegerTerms;
    while (statement.step()) {
        if (!reader) {
            reader.emplace(statement, commonTexts);
            if (keys) {
                columns.emplace(statement, *keys->order());
                fields.emplace(*keys->order());
            }
        }
        reader->readInto(records.emplace_back(), statement);
        if constexpr (requires(const Record& r) { r.id.value_or(0); }) {
            if (maxId && records.back().id && *records.back().id > *maxId)
                *maxId = *records.back().id;
        }
        if (keys) {
            const auto earlier = [&](size_t i) { return fields->key(records[i]); };
            if (integerTerms && columns->readIntegers(statement, integers.data())) {
                const bool match = keys->isKept() || fields->matchesIntegers(records.back(), integers.data());
                keys->appendIntegers(integers.data(), match, earlier);
            } else {
                columns->readInto(statement, stored);
                const bool match = keys->isKept() || fields->matches(records.back(), stored.data());
                keys->append(stored.data(), match, earlier);
            }
            if (untilUnordered && !keys->isStrict())
                return false;
        }
    }
    return true;
}

template <typename Record>
std::vector<Record> readRecords(SqlStatement& statement, OrderKeys* keys = nullptr, size_t expectedRows = 0)
{
    std::vector<Record> records;
    records.reserve(expectedRows);
    adviseHugePages(records.data(), records.capacity() * sizeof(Record));
    if (keys)
        keys->reserve(expectedRows);
    readRecordsInto<Record>(records, statement, keys);
    return records;
}

// Counting first costs a fraction of the read and spares moving every record (a few hundred
// bytes each) through the list's growth. The room left over lets the next new rows go in
// without moving the whole list to a larger block.
inline size_t storedTableRows(SqlConnection& db, const TableOrder& order)
{
    return size_t(std::max<qint64>(db.queryCount(order.countAll()), 0));
}

inline size_t expectedTableRows(size_t rows)
{
    return rows + rows / 16 + 16;
}

inline size_t expectedTableRows(SqlConnection& db, const TableOrder& order)
{
    return expectedTableRows(storedTableRows(db, order));
}

// The whole table in its reader's order.
template <typename Record>
std::vector<Record> readTable(SqlConnection& db, const TableOrder& order, OrderKeys* keys = nullptr)
{
    const size_t expected = expectedTableRows(db, order);
    SqlStatement statement(db, order.selectAll());
    return readRecords<Record>(statement, keys, expected);
}

// The whole table as `sql` gives its rows (every column of it), into `records` (empty) with
// the list's room at either end; the arguments as readRecordsInto takes them.
template <typename Record>
bool readTableRowsBy(SqlConnection& db, const TableOrder& order, const QString& sql, RecordRows<Record>& records,
                     OrderKeys* keys, qint64* maxId, bool untilUnordered = false)
{
    const size_t rows = storedTableRows(db, order);
    const size_t expected = expectedTableRows(rows);
    records.reserve(expected, RecordRows<Record>::spareFor(expected));
    // Huge pages for the rows this read fills, not for the room at either end: a huge page
    // is resident as a whole once touched, while the room's small pages stay out of memory
    // until rows come into them.
    adviseHugePages(const_cast<Record*>(records.data()), rows * sizeof(Record));
    if (keys)
        keys->reserve(expected);
    SqlStatement statement(db, sql);
    return readRecordsInto<Record>(records, statement, keys, maxId, nullptr, untilUnordered);
}

// The whole table in its reader's order, as readTable reads it but into RecordRows, with room
// at its front as well for the rows a newest-first list takes there.
// A newest-first table (isNewestFirstByColumn) is first read from its highest row id down,
// its order checked row by row: where each row comes strictly after the one before it under
// the order (the rows were added in time order, as a workshop adds them), the rows are the
// ones the ordered query gives, in its order, and each was found once instead of through the
// order's index too. At the first row out of order that read ends and the ordered query reads
// the table.
template <typename Record>
RecordRows<Record> readTableRows(SqlConnection& db, const TableOrder& order, OrderKeys* keys = nullptr,
                                 qint64* maxId = nullptr)
{
    if (order.isNewestFirstByColumn()) {
        OrderKeys checked(&order);
        OrderKeys* const into = keys ? keys : &checked;
        {
            RecordRows<Record> records;
            if (readTableRowsBy<Record>(db, order, order.selectByRowIdDown(), records, into, maxId, true))
                return records;
        }
        *into = OrderKeys(into->order());
    }
    RecordRows<Record> records;
    readTableRowsBy<Record>(db, order, order.selectAll(), records, keys, maxId);
    return records;
}
