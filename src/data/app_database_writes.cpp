/*
 * Writes tickets, customers, stock, expenses, installments and raffles to the store's tables
 * through the connection that database() gives. Plain inserts and edits turn a model into a map,
 * drop its id and leave the SQL to insertRow or updateRow, with idValue choosing the row. Writes
 * of several steps open a SqlTransaction and commit last, so a throw on the way keeps nothing.
 * insertDevicePaymentRows and revertInventoryAssemblyInTxn open none themselves and rely on the
 * caller's.
 */
#include "data/app_database.h"
#include "data/customer_store.h"

#include "data/retail_stock.h"
#include "data/row_writes.h"
#include "data/store_error.h"
#include "platform/clock.h"

#include <QtCore/QSet>

namespace {

// A missing id is passed on as an SQL null, not as a number such as 0 that could be taken for a
// row's id.
SqlValue idValue(const std::optional<qint64>& id)
{
    return id ? SqlValue(*id) : SqlValue();
}

// Deletes the payments of every ticket of `phone`, then the tickets; answers how many tickets.
int deleteTicketsOfPhone(SqlConnection& db, const QString& phone)
{
    // The ids are collected before anything is deleted: payments carry only deviceId, so once the
    // tickets were gone nothing would link their payments to the phone.
    std::vector<qint64> ids;
    for (const SqlRow& row : db.query(QStringLiteral("SELECT id FROM devices WHERE customerPhone = ?"), {phone})) {
        if (!row.value(0).isNull())
            ids.push_back(row.value(0).toInteger());
    }
    for (qint64 id : ids)
        db.execute(QStringLiteral("DELETE FROM device_payments WHERE deviceId = ?"), {id});
    return db.execute(QStringLiteral("DELETE FROM devices WHERE customerPhone = ?"), {phone});
}

} // namespace

// The id is left out of the row, so the store assigns a new one even when the model already
// carries an id.
qint64 AppDatabase::insertDevice(const DeviceModel& device)
{
    return insertRow(database(), Schema::table(u"devices"), withoutId(device.toMap()));
}

int AppDatabase::updateDevice(const DeviceModel& device)
{
    return updateRow(database(), Schema::table(u"devices"), withoutId(device.toMap()), idValue(device.id));
}

// Swaps the whole customer table for the list; an empty list leaves the table empty. Only name and
// phone are written, so a customer id read before this call must not be relied on after it.
void AppDatabase::replaceCustomers(const std::vector<CustomerModel>& customers)
{
    SqlConnection& db = database();
    SqlTransaction transaction(db);
    db.execute(QStringLiteral("DELETE FROM customers"));
    // Prepared once and run again per customer. Should a row collide with a unique key of the
    // table, the later customer replaces the earlier instead of failing the batch.
    SqlStatement insert(db, QStringLiteral("INSERT OR REPLACE INTO customers (name, phone) VALUES (?, ?)"));
    for (const CustomerModel& c : customers) {
        insert.reset();
        insert.bind(1, c.name).bind(2, c.phone).run();
    }
    transaction.commit();
}

// Writes the model's quantity along with its other fields, so the model has to be fresh: units
// sold since it was read would be overwritten. Stock movements go through the relative steps of
// RetailStock instead.
int AppDatabase::updateRetailProduct(const RetailProductModel& product)
{
    return updateRow(database(), Schema::table(u"retail_products"), withoutId(product.toMap()), idValue(product.id));
}

int AppDatabase::updateInventoryItem(const InventoryItemModel& item)
{
    return updateRow(database(), Schema::table(u"inventory_items"), withoutId(item.toMap()), idValue(item.id));
}

// Answers the tickets deleted, not the customers, so 0 can also mean that a customer without
// tickets was removed.
int AppDatabase::deleteCustomerWithDevices(const QString& phone)
{
    SqlConnection& db = database();
    SqlTransaction transaction(db);
    const int tickets = deleteTicketsOfPhone(db, phone);
    db.execute(QStringLiteral("DELETE FROM customers WHERE phone = ?"), {phone});
    transaction.commit();
    return tickets;
}

// Answers the customer rows deleted, unlike deleteCustomerWithDevices, which counts tickets.
int AppDatabase::deleteCustomerWithDevicesById(qint64 customerId)
{
    SqlConnection& db = database();
    SqlTransaction transaction(db);
    const auto row = firstRow(db, QStringLiteral("SELECT phone FROM customers WHERE id = ?"), {customerId});
    // Nothing has been written yet, so leaving without a commit loses nothing.
    if (!row)
        return 0;
    const QString phone = row->value(0).toText().trimmed();
    // A blank phone must not reach the ticket delete: it would match the tickets stored without a
    // phone, which belong to no one customer.
    if (!phone.isEmpty())
        deleteTicketsOfPhone(db, phone);
    const int deleted = db.execute(QStringLiteral("DELETE FROM customers WHERE id = ?"), {customerId});
    transaction.commit();
    return deleted;
}

void AppDatabase::insertDevicePaymentsBatch(const std::vector<DevicePaymentModel>& payments, qint64 timeMs)
{
    if (payments.empty())
        return;
    SqlConnection& db = database();
    SqlTransaction transaction(db);
    insertDevicePaymentRows(db, payments, timeMs);
    transaction.commit();
}

// Needs an open transaction of the caller: a missing ticket is noticed only after the payment rows
// are in, and the caller's rollback is what removes them.
void insertDevicePaymentRows(SqlConnection& db, const std::vector<DevicePaymentModel>& payments, qint64 timeMs)
{
    SqlStatement insert(db, QStringLiteral("INSERT OR ABORT INTO device_payments "
                                           "(deviceId, amount, createdAt, receiptNo, distributionMethod) "
                                           "VALUES (?, ?, ?, ?, ?)"));
    // The vector keeps each ticket once, in order of first appearance, and the set answers whether
    // it was met. Payments for tickets 7, 7 and 3 give three payment rows but two ticket updates,
    // 7 and then 3.
    std::vector<qint64> tickets;
    QSet<qint64> seen;
    for (const DevicePaymentModel& p : payments) {
        insert.reset();
        insert.bind(1, p.deviceId).bind(2, p.amount).bind(3, p.createdAt).bind(4, p.receiptNo)
            .bind(5, p.distributionMethod).run();
        if (!seen.contains(p.deviceId)) {
            seen.insert(p.deviceId);
            tickets.push_back(p.deviceId);
        }
    }
    // A payment names a ticket that is still stored, or the whole batch is refused: the
    // caller's list may hold a ticket deleted since it was read.
    for (qint64 deviceId : tickets) {
        // The update is also the existence check, since SQLite counts a matched row as changed
        // even when updatedAt already had that value. If ticket 3 is gone, the error reads
        // DEVICE_NOT_FOUND:3.
        if (db.execute(QStringLiteral("UPDATE devices SET updatedAt = ? WHERE id = ?"), {timeMs, deviceId}) != 1)
            throw StoreError(QStringLiteral("DEVICE_NOT_FOUND:") + QString::number(deviceId));
    }
}

int AppDatabase::updateInstallmentPlan(const InstallmentPlanModel& plan)
{
    return updateRow(database(), Schema::table(u"installment_plans"), withoutId(plan.toMap()), idValue(plan.id));
}

// Only the plan's id is used; the plan row itself is not touched, so a change to the plan has to
// be saved through updateInstallmentPlan.
qint64 AppDatabase::recordInstallmentPayment(const InstallmentPlanModel& plan, double amount, qint64 timeMs)
{
    if (!plan.id)
        throw StoreError(QStringLiteral("INSTALLMENT_PLAN_MISSING_ID"));
    SqlConnection& db = database();
    db.execute(QStringLiteral("INSERT OR ABORT INTO installment_payments (planId, amount, createdAtMs, note, receiptNo) "
                              "VALUES (?, ?, ?, '', '')"),
               {*plan.id, amount, timeMs});
    // Must directly follow the insert: another insert on this connection would change the answer.
    return db.lastInsertRowId();
}

int AppDatabase::updateExpense(const ExpenseModel& expense)
{
    return updateRow(database(), Schema::table(u"expenses"), withoutId(expense.toMap()), idValue(expense.id));
}

qint64 AppDatabase::insertExpense(const ExpenseModel& expense)
{
    return insertRow(database(), Schema::table(u"expenses"), withoutId(expense.toMap()));
}

int AppDatabase::deleteExpenseById(qint64 id)
{
    return database().execute(QStringLiteral("DELETE FROM expenses WHERE id = ?"), {id});
}

int AppDatabase::deleteDiscountCouponById(qint64 id)
{
    return database().execute(QStringLiteral("DELETE FROM discount_coupons WHERE id = ?"), {id});
}

int AppDatabase::deleteRaffleCampaignById(qint64 id)
{
    return database().execute(QStringLiteral("DELETE FROM raffle_campaigns WHERE id = ?"), {id});
}

qint64 AppDatabase::insertRaffleCampaign(const RaffleCampaignModel& campaign)
{
    return insertRow(database(), Schema::table(u"raffle_campaigns"), withoutId(campaign.toMap()));
}

int AppDatabase::updateRaffleCampaign(const RaffleCampaignModel& campaign)
{
    return updateRow(database(), Schema::table(u"raffle_campaigns"), withoutId(campaign.toMap()), idValue(campaign.id));
}

// Undoes the assembly as it is stored, not as a caller remembers it, so the stock moved back
// matches what the record says was moved.
int AppDatabase::deleteInventoryAssemblyAndRevert(qint64 assemblyId)
{
    SqlConnection& db = database();
    SqlTransaction transaction(db);
    const auto row = firstRow(db, QStringLiteral("SELECT * FROM inventory_assemblies WHERE id = ?"), {assemblyId});
    if (!row)
        throw StoreError(QStringLiteral("ASSEMBLY_NOT_FOUND"));
    const qint64 now = Clock::instance().nowMs();
    // Runs before the delete and in the same transaction: if the produced units can't be taken
    // back, the record stays along with the stock.
    revertInventoryAssemblyInTxn(InventoryAssemblyModel::fromMap(*row), now);
    const int deleted = db.execute(QStringLiteral("DELETE FROM inventory_assemblies WHERE id = ?"), {assemblyId});
    transaction.commit();
    return deleted;
}

// Through the checked helpers of both stock tables; a stored components text that reads as
// none is refused (ASSEMBLY_COMPONENTS_EMPTY) before anything moves.
void AppDatabase::revertInventoryAssemblyInTxn(const InventoryAssemblyModel& assembly, qint64 nowMs)
{
    const std::vector<InventoryAssemblyComponentModel> components = assembly.components();
    if (components.empty())
        throw StoreError(QStringLiteral("ASSEMBLY_COMPONENTS_EMPTY"));
    try {
        // Takes back the produced units before returning any parts. For an assembly of 5 units
        // with 3 left on the shelf, the guard refuses and the revert ends here.
        RetailStock::take(*this, assembly.finalItemId, assembly.quantityProduced, nowMs);
    } catch (const StoreError& e) {
        // Callers get assembly codes only: a shortage keeps its own code, and any other StoreError
        // is reported as a missing product.
        throw StoreError(e.code() == u"RETAIL_STOCK_INSUFFICIENT" ? QStringLiteral("ASSEMBLY_FINAL_STOCK_INSUFFICIENT")
                                                                  : QStringLiteral("ASSEMBLY_FINAL_PRODUCT_NOT_FOUND"));
    }
    for (const InventoryAssemblyComponentModel& component : components) {
        try {
            // totalQuantity covers the whole assembly, so it is not multiplied by the units
            // produced.
            addInventoryStock(component.itemId, component.totalQuantity, nowMs);
        } catch (const StoreError&) {
            throw StoreError(QStringLiteral("ASSEMBLY_COMPONENT_NOT_FOUND"));
        }
    }
}
