#include "data/damage_store.h"

#include "data/app_database.h"
#include "data/row_writes.h"
#include "data/schema.h"
#include "data/store_error.h"
#include "platform/clock.h"

namespace {

// A damage linked to a ticket hangs on that ticket's row: one deleted since the form read the
// list refuses the damage.
void requireLinkedTicket(SqlConnection& db, const InventoryDamageModel& damage)
{
    if (!damage.deviceId)
        return;
    if (db.queryCount(QStringLiteral("SELECT EXISTS(SELECT 1 FROM devices WHERE id = ?)"), {*damage.deviceId}) == 0)
        throw StoreError(QStringLiteral("DEVICE_NOT_FOUND:") + QString::number(*damage.deviceId));
}

} // namespace

namespace DamageStore {

qint64 insertInventoryDamageAndConsumeStock(AppDatabase& store, const InventoryDamageModel& damage)
{
    SqlConnection& db = store.database();
    SqlTransaction transaction(db);
    requireLinkedTicket(db, damage);
    // Relative and guarded against the stored row: a sale made since the list was loaded
    // counts, and the stock never goes below zero.
    store.stock().takeInventoryStock(damage.itemId, damage.quantity, damage.createdAt >= 1 ? damage.createdAt : Clock::instance().nowMs());
    const qint64 id = insertRow(db, Schema::table(u"inventory_damages"), withoutId(damage.toMap()));
    transaction.commit();
    return id;
}

qint64 insertInventoryDamageRecord(AppDatabase& store, const InventoryDamageModel& damage)
{
    SqlConnection& db = store.database();
    SqlTransaction transaction(db);
    requireLinkedTicket(db, damage);
    const qint64 id = insertRow(db, Schema::table(u"inventory_damages"), withoutId(damage.toMap()));
    transaction.commit();
    return id;
}

} // namespace DamageStore
