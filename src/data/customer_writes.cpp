/*
 * Changes customers together with the rows tied to them by phone, and books collection payments
 * against tickets. Each public function does its reads, checks and writes inside one transaction
 * on the store's connection and commits last, so a throw on the way leaves the stored rows as they
 * were. Tickets and sales carry the customer's phone as text instead of a customer id, which is
 * why that text decides what an update or a deletion reaches.
 */
#include "data/customer_store.h"

#include "data/app_database.h"

#include "data/part_sale_money.h"
#include "data/store_error.h"

#include <QtCore/QHash>

#include <algorithm>

namespace {

// The ids of the tickets `sql` selects, then those tickets' payments and rows.
std::vector<qint64> deleteTickets(SqlConnection& db, const QString& where, const SqlValue& phone)
{
    // `where` is pasted into both statements and must hold exactly one placeholder, filled by
    // `phone`. The ids are collected before any delete, because the payments are found by ticket
    // id and the caller gets the ids back.
    std::vector<qint64> ids;
    for (const SqlRow& row : db.query(QStringLiteral("SELECT id FROM devices WHERE ") + where, {phone}))
        if (!row.value(0).isNull())
            ids.push_back(row.value(0).toInteger());
    for (qint64 id : ids)
        db.execute(QStringLiteral("DELETE FROM device_payments WHERE deviceId = ?"), {id});
    db.execute(QStringLiteral("DELETE FROM devices WHERE ") + where, {phone});
    return ids;
}

} // namespace

namespace CustomerStore {

void updateCustomer(AppDatabase& store, const QString& oldPhone, const QString& name, const QString& newPhone)
{
    SqlConnection& db = store.database();
    SqlTransaction transaction(db);
    // If several rows hold the phone, the one with the lowest id is changed.
    const std::vector<SqlRow> found =
        db.query(QStringLiteral("SELECT id FROM customers WHERE phone = ? ORDER BY id LIMIT 1"), {oldPhone});
    if (found.empty())
        throw StoreError(QStringLiteral("CUSTOMER_NOT_FOUND"));
    const qint64 id = found.front().value(0).toInteger();
    // An unchanged phone skips the count, which would find the customer's own row and refuse a
    // plain rename.
    if (newPhone != oldPhone
        && db.queryCount(QStringLiteral("SELECT COUNT(*) FROM customers WHERE phone = ?"), {newPhone}) > 0)
        throw StoreError(QStringLiteral("PHONE_ALREADY_EXISTS"));
    db.execute(QStringLiteral("UPDATE customers SET name = ?, phone = ? WHERE id = ?"), {name, newPhone, id});
    // Tickets and retail sales hold their own copies of name and phone, still findable here by the
    // old phone.
    db.execute(QStringLiteral("UPDATE devices SET customerName = ?, customerPhone = ? WHERE customerPhone = ?"),
               {name, newPhone, oldPhone});
    db.execute(QStringLiteral("UPDATE retail_sales SET customerName = ?, customerPhone = ? WHERE customerPhone = ?"),
               {name, newPhone, oldPhone});
    transaction.commit();
}

CustomerDeletion deleteCustomerAndTickets(AppDatabase& store, std::optional<qint64> customerId, const QStringList& phoneForms)
{
    SqlConnection& db = store.database();
    SqlTransaction transaction(db);
    CustomerDeletion result;
    if (customerId) {
        const std::vector<SqlRow> row = db.query(QStringLiteral("SELECT phone FROM customers WHERE id = ?"), {*customerId});
        // An id that names no row deletes nothing: falling back to phones could take the rows
        // of whoever holds that phone now.
        if (row.empty())
            return result;
        // Read before the customer row is deleted. Both sides are trimmed, so a customer stored as
        // "0555 " still reaches tickets stored as "0555".
        const QString phone = row.front().value(0).toText().trimmed();
        // An empty phone would match every ticket whose phone is blank, so then only the customer
        // row goes.
        if (!phone.isEmpty())
            result.ticketIds = deleteTickets(db, QStringLiteral("TRIM(customerPhone) = ?"), phone);
        result.customersDeleted = db.execute(QStringLiteral("DELETE FROM customers WHERE id = ?"), {*customerId});
    } else {
        for (const QString& form : phoneForms) {
            if (form.isEmpty())
                continue;
            // A form listed twice adds nothing the second time: its rows are already gone, so no
            // id or count is doubled.
            for (qint64 id : deleteTickets(db, QStringLiteral("customerPhone = ?"), form))
                result.ticketIds.push_back(id);
            result.customersDeleted += db.execute(QStringLiteral("DELETE FROM customers WHERE phone = ?"), {form});
        }
    }
    transaction.commit();
    return result;
}

void insertCollectionPayments(AppDatabase& store, const std::vector<DevicePaymentModel>& payments, qint64 timeMs,
                              WriteAlongside* alongside)
{
    // An empty batch ends before the transaction opens, so `alongside` is not written either.
    if (payments.empty())
        return;
    SqlConnection& db = store.database();
    SqlTransaction transaction(db);
    if (alongside)
        store.writeAlongside(*alongside);
    // Each distinct trimmed number is looked up once, and before the batch is inserted, since
    // afterwards the query would find the batch's own rows. Blank numbers are not checked.
    QStringList numbers;
    for (const DevicePaymentModel& p : payments)
        if (!p.receiptNo.trimmed().isEmpty() && !numbers.contains(p.receiptNo.trimmed()))
            numbers << p.receiptNo.trimmed();
    for (const QString& no : numbers)
        if (db.queryCount(QStringLiteral("SELECT COUNT(*) FROM device_payments WHERE TRIM(receiptNo) = ?"), {no}) > 0)
            throw StoreError(QStringLiteral("COLLECTION_RECEIPT_NO_TAKEN"));
    // What each ticket still owes by its stored rows, less what this batch gives it earlier.
    QHash<qint64, double> room;
    for (const DevicePaymentModel& p : payments) {
        if (!room.contains(p.deviceId)) {
            const std::vector<SqlRow> row = db.query(
                QStringLiteral("SELECT estimatedCost, paid FROM devices WHERE id = ?"), {p.deviceId});
            if (row.empty())
                throw StoreError(QStringLiteral("DEVICE_NOT_FOUND:") + QString::number(p.deviceId));
            // SUM over no rows is NULL; COALESCE makes it 0 for a ticket without payments.
            const std::vector<SqlRow> sum = db.query(
                QStringLiteral("SELECT COALESCE(SUM(amount), 0) FROM device_payments WHERE deviceId = ?"), {p.deviceId});
            const double cost = row.front().value(0).isNull() ? 0.0 : row.front().value(0).toReal();
            const double paid = row.front().value(1).isNull() ? 0.0 : row.front().value(1).toReal();
            // In cents, as the pages show it: a ticket stored with a paid amount of 5.555 owes
            // the 94.44 shown, not 94.445 that no payment in cents could settle.
            room.insert(p.deviceId, std::max(0.0, roundMoney2(cost - paid - sum.front().value(0).toReal())));
        }
        // A reference into the hash, so shares of one ticket add up: with 100 owed, a share of 60
        // leaves 40, and a following 50 is refused.
        double& left = room[p.deviceId];
        if (p.amount > left + 0.001)
            throw StoreError(QStringLiteral("COLLECTION_SHARE_EXCEEDS_REMAINING:") + QString::number(p.deviceId));
        // An accepted share may be up to 0.001 above the rest, so the result is held at zero.
        left = std::max(0.0, left - p.amount);
    }
    insertDevicePaymentRows(db, payments, timeMs);
    transaction.commit();
}

} // namespace CustomerStore
