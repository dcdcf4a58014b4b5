#include "data/app_database.h"

#include "data/row_writes.h"
#include "data/store_error.h"

qint64 AppDatabase::upsertCustomer(const QString& name, const QString& phone)
{
    SqlConnection& db = database();
    SqlStatement find(db, QStringLiteral("SELECT id FROM customers WHERE phone = ? ORDER BY id LIMIT 1"));
    find.bind(1, phone);
    if (find.step()) {
        const qint64 id = find.columnInteger(0);
        db.execute(QStringLiteral("UPDATE customers SET name = ?, phone = ? WHERE id = ?"), {name, phone, id});
        return id;
    }
    db.execute(QStringLiteral("INSERT OR REPLACE INTO customers (name, phone) VALUES (?, ?)"), {name, phone});
    return db.lastInsertRowId();
}

void AppDatabase::takeInventoryStock(qint64 itemId, qint64 quantity, qint64 timeMs)
{
    SqlConnection& db = database();
    const int changed = db.execute(QStringLiteral("UPDATE inventory_items SET quantity = quantity - ?, updatedAt = ? "
                                                  "WHERE id = ? AND quantity >= ?"),
                                   {quantity, timeMs, itemId, quantity});
    if (changed == 1)
        return;
    const bool exists = db.queryCount(QStringLiteral("SELECT EXISTS(SELECT 1 FROM inventory_items WHERE id = ?)"), {itemId}) != 0;
    throw StoreError(exists ? QStringLiteral("INVENTORY_STOCK_INSUFFICIENT") : QStringLiteral("INVENTORY_ITEM_NOT_FOUND"));
}

void AppDatabase::addInventoryStock(qint64 itemId, qint64 quantity, qint64 timeMs)
{
    const int changed = database().execute(QStringLiteral("UPDATE inventory_items SET quantity = quantity + ?, updatedAt = ? "
                                                          "WHERE id = ?"),
                                           {quantity, timeMs, itemId});
    if (changed != 1)
        throw StoreError(QStringLiteral("INVENTORY_ITEM_NOT_FOUND"));
}

bool AppDatabase::ticketIdExists(const QString& ticketId)
{
    return database().queryCount(QStringLiteral("SELECT EXISTS(SELECT 1 FROM devices WHERE ticketId = ?)"), {ticketId}) != 0;
}

qint64 AppDatabase::saveDeviceWithCustomer(const DeviceModel& device, const std::vector<qint64>& itemIds,
                                           qint64 stockUpdatedAt, WriteAlongside* alongside)
{
    SqlConnection& db = database();
    SqlTransaction transaction(db);
    if (alongside)
        writeAlongside(*alongside);
    upsertCustomer(device.customerName, device.customerPhone);
    qint64 rowId = 0;
    if (device.id) {
        if (updateRow(db, Schema::table(u"devices"), withoutId(device.toMap()), SqlValue(*device.id)) == 0)
            throw StoreError(QStringLiteral("DEVICE_NOT_FOUND"));
        rowId = *device.id;
    } else {
        // Relative and guarded: a sale or another ticket that took units since the form read
        // the list is counted, never overwritten with the quantity the form saw.
        for (qint64 id : itemIds) {
            try {
                takeInventoryStock(id, 1, stockUpdatedAt);
            } catch (const StoreError&) {
                // The ticket form names the part that ran out, gone or sold meanwhile alike.
                throw StoreError(QStringLiteral("INVENTORY_OUT_OF_STOCK:%1").arg(id));
            }
        }
        rowId = insertRow(db, Schema::table(u"devices"), withoutId(device.toMap()));
    }
    transaction.commit();
    return rowId;
}

int AppDatabase::updateDiscountCoupon(const DiscountCouponModel& coupon)
{
    const SqlValue id = coupon.id ? SqlValue(*coupon.id) : SqlValue();
    return updateRow(database(), Schema::table(u"discount_coupons"), withoutId(coupon.toMap()), id);
}

qint64 AppDatabase::insertDiscountCoupon(const DiscountCouponModel& coupon)
{
    return insertRow(database(), Schema::table(u"discount_coupons"), withoutId(coupon.toMap()));
}

std::vector<qint64> AppDatabase::insertDiscountCoupons(const std::vector<DiscountCouponModel>& coupons)
{
    SqlConnection& db = database();
    SqlTransaction transaction(db);
    std::vector<qint64> ids;
    ids.reserve(coupons.size());
    for (const DiscountCouponModel& coupon : coupons)
        ids.push_back(insertDiscountCoupon(coupon));
    transaction.commit();
    return ids;
}

int AppDatabase::deleteDeviceById(qint64 id)
{
    SqlConnection& db = database();
    SqlTransaction transaction(db);
    db.execute(QStringLiteral("DELETE FROM device_payments WHERE deviceId = ?"), {id});
    const int deleted = db.execute(QStringLiteral("DELETE FROM devices WHERE id = ?"), {id});
    transaction.commit();
    return deleted;
}

qint64 AppDatabase::insertInstallmentPlan(const InstallmentPlanModel& plan)
{
    return insertRow(database(), Schema::table(u"installment_plans"), withoutId(plan.toMap()));
}
