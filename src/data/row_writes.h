#pragma once

#include "data/schema.h"
#include "data/sql_connection.h"

#include <cstring>
#include <optional>
#include <vector>

// Statements composed from a row map. Every column name is checked against the table's
// known columns and quoted; every value is bound.

enum class Conflict { Abort, Replace };

// A record's id as a bound value: NULL, which matches no row, for a record not yet stored.
inline SqlValue idValue(const std::optional<qint64>& id)
{
    return id ? SqlValue(*id) : SqlValue();
}
// The map without its id entry, for inserts and updates that let the store pick the id.
SqlRow withoutId(const SqlRow& row);
// The statement insertRow runs for `row`'s columns (its values bound in their order).
QString insertRowText(const Schema::Table& table, const SqlRow& row, Conflict conflict = Conflict::Abort);
// Inserts one row; answers the new row id.
qint64 insertRow(SqlConnection& db, const Schema::Table& table, const SqlRow& row,
                 Conflict conflict = Conflict::Abort);
// The text insertRecord() writes a new `Record` with: insertRowText() of withoutId() of its
// row, the same for every record of the type, so built once per table by its callers.
template <typename Record>
QString insertTextFor(const Schema::Table& table)
{
    return insertRowText(table, withoutId(Record().toMap()));
}
// Inserts a new `record` as insertRow(db, table, withoutId(record.toMap())) does, through the
// text of insertTextFor() and the same values in the same order, without the row of names and
// values built and copied for each row written; answers the new row id.
template <typename Record>
qint64 insertRecord(SqlConnection& db, const QString& insertText, const Record& record)
{
    std::vector<SqlValue> values;
    values.reserve(Record::columns().size());
    for (const auto& column : Record::columns()) {
        if (column.inRecord() && std::strcmp(column.latinName, "id") != 0)
            values.push_back(column.write(record));
    }
    db.execute(insertText, values);
    return db.lastInsertRowId();
}
// Updates the row whose id is `id` (NULL matches nothing) with every entry of `row`.
int updateRow(SqlConnection& db, const Schema::Table& table, const SqlRow& row, const SqlValue& id);

// "name" with any quote doubled.
QString quotedIdentifier(const QString& name);
