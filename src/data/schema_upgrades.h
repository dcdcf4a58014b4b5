#pragma once

class SqlConnection;

namespace SchemaUpgrades {

// Brings a store from `oldVersion` (1..29) to the current schema. Runs inside the
// opening's exclusive transaction; throws on any failure so that the file keeps its version.
void upgrade(SqlConnection& db, int oldVersion);

} // namespace SchemaUpgrades
