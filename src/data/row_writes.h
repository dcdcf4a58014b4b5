#pragma once

#include "data/schema.h"
#include "data/sql_connection.h"

#include <optional>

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
// Updates the row whose id is `id` (NULL matches nothing) with every entry of `row`.
int updateRow(SqlConnection& db, const Schema::Table& table, const SqlRow& row, const SqlValue& id);

// "name" with any quote doubled.
QString quotedIdentifier(const QString& name);
