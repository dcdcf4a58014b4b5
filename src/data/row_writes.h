#pragma once

#include "data/schema.h"
#include "data/sql_connection.h"

// Statements composed from a row map. Every column name is checked against the table's
// known columns and quoted; every value is bound.

enum class Conflict { Abort, Replace };

// The map without its id entry, for inserts and updates that let the store pick the id.
SqlRow withoutId(const SqlRow& row);
// Inserts one row; answers the new row id.
qint64 insertRow(SqlConnection& db, const Schema::Table& table, const SqlRow& row,
                 Conflict conflict = Conflict::Abort);
// Updates the row whose id is `id` (NULL matches nothing) with every entry of `row`.
int updateRow(SqlConnection& db, const Schema::Table& table, const SqlRow& row, const SqlValue& id);

// "name" with any quote doubled.
QString quotedIdentifier(const QString& name);
