#pragma once

class SqlConnection;

namespace SchemaUpgrades {

// Brings a store from `oldVersion` (1..29) to the current schema: every step numbered above
// the old version runs, in order. Runs inside the opening's exclusive transaction; throws on
// any failure so that the file keeps its version and its content.
void upgrade(SqlConnection& db, int oldVersion);
// The same, stopping after step `lastStep`: the store as that version left it (an older store
// for the checks that every version reaches the shape of a new one).
void upgradeUpTo(SqlConnection& db, int oldVersion, int lastStep);

// Older assemblies named a spare part as their product; this makes each such part a retail
// product (one per part, however many assemblies made it), moves the produced stock over and
// points the assemblies at it. Runs inside the caller's transaction.
void migrateLegacyInventoryAssemblyFinalItemsToRetailProducts(SqlConnection& db);

// Adds devices.partFromInventory when a store still lacks it. The opening runs it on every
// store it does not create, after the upgrade steps, so a store at the current version whose
// upgrade missed the column still saves tickets.
void ensureDevicePartFromInventoryColumn(SqlConnection& db);

} // namespace SchemaUpgrades
