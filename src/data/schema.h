#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

class SqlConnection;

namespace Schema {

constexpr int kVersion = 30;

enum class ColumnType { Integer, Real, Text };

// One column as the current schema declares it.
struct Column
{
    QString name;
    QString declaration;  // "TEXT NOT NULL DEFAULT ''"
    ColumnType type = ColumnType::Text;
    bool notNull = false;
    bool hasDefault = false;  // a value is supplied when an insert leaves it out
    bool isRowId = false;
    bool wholeNumber = false;  // only whole numbers are taken: row ids, a ticket's status
    bool jsonText = false;     // a text its record parses as a JSON list (pictures, components)
};

struct Table
{
    QString name;
    std::vector<Column> columns;
    const Column* column(QStringView name) const;
};

// Every table of the store, in creation order. The only source of table and column names
// that SQL text is ever composed from.
const std::vector<Table>& tables();
// nullptr for a name the store does not have.
const Table* findTable(QStringView name);
// A table of the store; asking for another name is a programming error.
const Table& table(QStringView name);

// "CREATE TABLE [IF NOT EXISTS] name (...)", optionally without one column (older stores
// received some columns later, at the end of the table).
QString createTableStatement(const Table& table, bool ifNotExists, QStringView leaveOut = {});
// Creates one of the indexes created after the tables.
void createIndex(SqlConnection& db, QStringView name, bool ifNotExists);

// Creates every table and index of a new store. Runs inside the opening's transaction.
void create(SqlConnection& db);

// Creates the two directory tables and their indexes if they are missing.
void createDirectoryTables(SqlConnection& db);

// Every table of the store, in creation order.
const QStringList& tableNames();

// The tables whose rows mean that a store holds the workshop's data (all but `settings`
// and `inventory_damages`), in the order they are examined.
const QStringList& userDataTables();

} // namespace Schema
