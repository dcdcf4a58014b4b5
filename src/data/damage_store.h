#pragma once

#include "data/inventory_records.h"

class AppDatabase;

// The writes of damaged parts. A damage of a stocked part takes its units through the
// checked stock helper in the same transaction as its row; a damage of a ticket's own part is
// one row and touches no stock.
namespace DamageStore {

// INVENTORY_ITEM_NOT_FOUND, INVENTORY_STOCK_INSUFFICIENT (fewer units stored than damaged);
// nothing is kept then. Answers the new damage id.
qint64 insertInventoryDamageAndConsumeStock(AppDatabase& store, const InventoryDamageModel& damage);
// One insert, no transaction of its own. Answers the new damage id.
qint64 insertInventoryDamageRecord(AppDatabase& store, const InventoryDamageModel& damage);

} // namespace DamageStore
