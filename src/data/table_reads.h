#pragma once

#include "data/record_columns.h"
#include "data/sql_connection.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <algorithm>
#include <optional>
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

    // Negative, zero or positive, as `a` comes before, with or after `b` in ascending order.
    static int compare(const OrderValue& a, const OrderValue& b, bool noCase);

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
    // The same columns for the one row of a bound id.
    QString selectById() const;
    // Compares the order values of two rows: negative when `a` comes first.
    int compare(const OrderValue* a, const OrderValue* b) const;
};

// The reader queries of the 24 record tables (not the directories, which filter by scope);
// nullptr for any other name.
const TableOrder* findTableOrder(const QString& table);
const TableOrder& tableOrder(const QString& table);

class OrderColumns;

// The order values of rows, `width` per row, kept beside a list of records in its order.
class OrderKeys
{
public:
    explicit OrderKeys(const TableOrder* order = nullptr);

    const TableOrder* order() const { return m_order; }
    size_t width() const { return m_width; }
    size_t rows() const { return m_width ? m_values.size() / m_width : 0; }
    const OrderValue* row(size_t index) const { return m_values.data() + index * m_width; }
    // Whether every row comes strictly after the one before it: no two rows share their
    // order values, so the order decides every position on its own. A read whose rows
    // do not follow the order as computed here is never strict either.
    bool isStrict() const { return m_strict; }

    void reserve(size_t rows) { m_values.reserve(rows * m_width); }
    void append(std::vector<OrderValue> key);
    // The current row's order values, read in place at the end.
    void append(const SqlStatement& statement, const OrderColumns& columns);
    void insert(size_t index, std::vector<OrderValue> key);
    void assign(size_t index, std::vector<OrderValue> key);
    void erase(size_t index);
    // The first row that does not come before `key`.
    size_t lowerBound(const OrderValue* key) const;

private:
    const TableOrder* m_order = nullptr;
    size_t m_width = 0;
    std::vector<OrderValue> m_values;
    bool m_strict = true;
};

// The positions of a statement's order columns, found once per statement.
class OrderColumns
{
public:
    OrderColumns(const SqlStatement& statement, const TableOrder& order);
    std::vector<OrderValue> read(const SqlStatement& statement) const;
    const std::vector<int>& positions() const { return m_positions; }

private:
    std::vector<int> m_positions;
};

// Every row of a stepped statement as a record, its columns taken by position. With `keys`,
// also the order values of every row.
template <typename Record>
std::vector<Record> readRecords(SqlStatement& statement, OrderKeys* keys = nullptr, size_t expectedRows = 0)
{
    std::vector<Record> records;
    records.reserve(expectedRows);
    if (keys)
        keys->reserve(expectedRows);
    std::optional<PositionalReader<Record>> reader;
    std::optional<OrderColumns> columns;
    while (statement.step()) {
        if (!reader) {
            reader.emplace(statement);
            if (keys)
                columns.emplace(statement, *keys->order());
        }
        records.push_back(reader->read(statement));
        if (keys)
            keys->append(statement, *columns);
    }
    return records;
}

// The whole table in its reader's order.
template <typename Record>
std::vector<Record> readTable(SqlConnection& db, const TableOrder& order, OrderKeys* keys = nullptr)
{
    // Counting first costs a fraction of the read and spares moving every record (a few
    // hundred bytes each) through the vector's growth. The room left over lets the next
    // new rows go in without moving the whole list to a larger block.
    const size_t rows = size_t(std::max<qint64>(db.queryCount(order.countAll()), 0));
    SqlStatement statement(db, order.selectAll());
    return readRecords<Record>(statement, keys, rows + rows / 16 + 16);
}
