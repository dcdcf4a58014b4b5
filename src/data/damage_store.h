#pragma once

#include "data/inventory_records.h"

class AppDatabase;

// The writes of damaged parts. A damage of a stocked part takes its units through the
// checked stock helper in the same transaction as its row; a damage of a ticket's own part is
// one row and touches no stock.
namespace DamageStore {

// Both refuse with DEVICE_NOT_FOUND:<id> a damage whose linked ticket is not stored.
// INVENTORY_ITEM_NOT_FOUND, INVENTORY_STOCK_INSUFFICIENT (fewer units stored than damaged);
// nothing is kept then. Answers the new damage id.
qint64 insertInventoryDamageAndConsumeStock(AppDatabase& store, const InventoryDamageModel& damage);
// The ticket's check and the row, in one transaction. Answers the new damage id.
qint64 insertInventoryDamageRecord(AppDatabase& store, const InventoryDamageModel& damage);

} // namespace DamageStore
