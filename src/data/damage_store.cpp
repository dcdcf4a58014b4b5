#include "data/damage_store.h"

#include "data/app_database.h"
#include "data/row_writes.h"
#include "data/schema.h"
#include "platform/clock.h"

namespace DamageStore {

qint64 insertInventoryDamageAndConsumeStock(AppDatabase& store, const InventoryDamageModel& damage)
{
    SqlConnection& db = store.database();
    SqlTransaction transaction(db);
    // Relative and guarded against the stored row: a sale made since the list was loaded
    // counts, and the stock never goes below zero.
    store.takeInventoryStock(damage.itemId, damage.quantity, damage.createdAt >= 1 ? damage.createdAt : Clock::instance().nowMs());
    const qint64 id = insertRow(db, Schema::table(u"inventory_damages"), withoutId(damage.toMap()));
    transaction.commit();
    return id;
}

qint64 insertInventoryDamageRecord(AppDatabase& store, const InventoryDamageModel& damage)
{
    return insertRow(store.database(), Schema::table(u"inventory_damages"), withoutId(damage.toMap()));
}

} // namespace DamageStore
