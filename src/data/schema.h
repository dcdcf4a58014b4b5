#pragma once

#include <QtCore/QStringList>

class SqlConnection;

namespace Schema {

constexpr int kVersion = 30;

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
