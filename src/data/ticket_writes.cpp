/*
 * Stores and deletes tickets, their payments and the customers over the connection of the shared
 * AppDatabase. Methods that change several tables open a transaction first and commit as their
 * last write step, so a throw on the way keeps nothing. insertDevice, updateDevice, upsertCustomer
 * and insertDevicePaymentRows open none and join the one their caller holds, if there is one.
 * Tickets carry the customer's name and phone rather than a customer id, so the two are matched by
 * phone.
 */
#include "data/app_database.h"
#include "data/customer_store.h"

#include "data/row_writes.h"
#include "data/store_error.h"

#include <QtCore/QSet>

namespace {

// Deletes the payments of every ticket of `phone`, then the tickets; answers how many tickets.
int deleteTicketsOfPhone(SqlConnection& db, const QString& phone)
{
    // Payments know their ticket only by row id, so the ids must be read while the ticket rows
    // still exist.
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

qint64 TicketWrites::insertDevice(const DeviceModel& device)
{
    return insertRow(m_store.database(), Schema::table(u"devices"), withoutId(device.toMap()));
}

// Answers 0 when no row has the id; unlike in saveDeviceWithCustomer, that is not an error here.
int TicketWrites::updateDevice(const DeviceModel& device)
{
    return updateRow(m_store.database(), Schema::table(u"devices"), withoutId(device.toMap()), idValue(device.id));
}

void TicketWrites::replaceCustomers(const std::vector<CustomerModel>& customers)
{
    SqlConnection& db = m_store.database();
    SqlTransaction transaction(db);
    db.execute(QStringLiteral("DELETE FROM customers"));
    // Ids in the given records are not written, so each customer gets a new row id and ids read
    // earlier no longer find them. Of two entries with phone 555, only the second remains.
    SqlStatement insert(db, QStringLiteral("INSERT OR REPLACE INTO customers (name, phone) VALUES (?, ?)"));
    for (const CustomerModel& c : customers) {
        // SQLite refuses new bindings on a statement that has run until it is reset.
        insert.reset();
        insert.bind(1, c.name).bind(2, c.phone).run();
    }
    transaction.commit();
}

qint64 TicketWrites::upsertCustomer(const QString& name, const QString& phone)
{
    SqlConnection& db = m_store.database();
    SqlStatement find(db, QStringLiteral("SELECT id FROM customers WHERE phone = ? ORDER BY id LIMIT 1"));
    find.bind(1, phone);
    if (find.step()) {
        const qint64 id = find.columnInteger(0);
        // A row that already holds both is left unwritten: every ticket save names its
        // customer, and a rewrite of the same values would still make the customers' list and
        // everything that follows it read the row again.
        db.execute(QStringLiteral("UPDATE customers SET name = ?1, phone = ?2 WHERE id = ?3 AND (name IS NOT ?1 OR phone IS NOT ?2)"),
                   {name, phone, id});
        // The id comes from the lookup, so it is right even when the guarded update changed
        // nothing.
        return id;
    }
    db.execute(QStringLiteral("INSERT OR REPLACE INTO customers (name, phone) VALUES (?, ?)"), {name, phone});
    return db.lastInsertRowId();
}

bool TicketWrites::ticketIdExists(const QString& ticketId)
{
    return m_store.database().queryCount(QStringLiteral("SELECT EXISTS(SELECT 1 FROM devices WHERE ticketId = ?)"),
                                         {ticketId})
           != 0;
}

qint64 TicketWrites::saveDeviceWithCustomer(const DeviceModel& device, const std::vector<qint64>& itemIds,
                                            qint64 stockUpdatedAt, WriteAlongside* alongside)
{
    SqlConnection& db = m_store.database();
    SqlTransaction transaction(db);
    // A spent coupon throws here, before the ticket is touched; a refusal further down also undoes
    // the coupon use.
    if (alongside)
        m_store.writeAlongside(*alongside);
    // The customer is found by the ticket's present phone. If an edit changed the phone, the row
    // with the old phone stays and another may be added.
    upsertCustomer(device.customerName, device.customerPhone);
    qint64 rowId = 0;
    // Only a new ticket takes stock: for a stored one itemIds is ignored, so saving it again takes
    // no further units.
    if (device.id) {
        if (updateRow(db, Schema::table(u"devices"), withoutId(device.toMap()), SqlValue(*device.id)) == 0)
            throw StoreError(QStringLiteral("DEVICE_NOT_FOUND"));
        rowId = *device.id;
    } else {
        // Relative and guarded: a sale or another ticket that took units since the form read
        // the list is counted, never overwritten with the quantity the form saw.
        for (qint64 id : itemIds) {
            // With itemIds 4, 4 and one unit left, the first pass takes it and the second throws
            // INVENTORY_OUT_OF_STOCK:4; the missing commit gives the unit back.
            try {
                m_store.stock().takeInventoryStock(id, 1, stockUpdatedAt);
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

int TicketWrites::deleteCustomerWithDevices(const QString& phone)
{
    SqlConnection& db = m_store.database();
    SqlTransaction transaction(db);
    // The answer counts tickets, so 0 can still mean that a customer without tickets was deleted.
    const int tickets = deleteTicketsOfPhone(db, phone);
    db.execute(QStringLiteral("DELETE FROM customers WHERE phone = ?"), {phone});
    transaction.commit();
    return tickets;
}

int TicketWrites::deleteCustomerWithDevicesById(qint64 customerId)
{
    SqlConnection& db = m_store.database();
    SqlTransaction transaction(db);
    const auto row = firstRow(db, QStringLiteral("SELECT phone FROM customers WHERE id = ?"), {customerId});
    if (!row)
        return 0;
    const QString phone = row->value(0).toText().trimmed();
    // Without this check, a customer with a blank phone would take along every ticket stored with
    // an empty one.
    if (!phone.isEmpty())
        deleteTicketsOfPhone(db, phone);
    const int deleted = db.execute(QStringLiteral("DELETE FROM customers WHERE id = ?"), {customerId});
    transaction.commit();
    return deleted;
}

void TicketWrites::insertDevicePaymentsBatch(const std::vector<DevicePaymentModel>& payments, qint64 timeMs)
{
    if (payments.empty())
        return;
    SqlConnection& db = m_store.database();
    SqlTransaction transaction(db);
    insertDevicePaymentRows(db, payments, timeMs);
    transaction.commit();
}

// Call this inside a transaction: the payments are inserted before their tickets are checked, so a
// refusal relies on the caller's rollback to remove them.
void insertDevicePaymentRows(SqlConnection& db, const std::vector<DevicePaymentModel>& payments, qint64 timeMs)
{
    SqlStatement insert(db, QStringLiteral("INSERT OR ABORT INTO device_payments "
                                           "(deviceId, amount, createdAt, receiptNo, distributionMethod) "
                                           "VALUES (?, ?, ?, ?, ?)"));
    // Each ticket once, in the order first seen: payments for 7, 3, 7 update 7 and then 3, and the
    // error names the first one missing.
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
        // SQLite counts a matched row as changed even if updatedAt already held timeMs, so
        // anything but 1 means the ticket is gone.
        if (db.execute(QStringLiteral("UPDATE devices SET updatedAt = ? WHERE id = ?"), {timeMs, deviceId}) != 1)
            throw StoreError(QStringLiteral("DEVICE_NOT_FOUND:") + QString::number(deviceId));
    }
}

int TicketWrites::deleteDeviceById(qint64 id)
{
    SqlConnection& db = m_store.database();
    SqlTransaction transaction(db);
    // Payments left under this id are deleted even when the ticket row is already gone and the
    // answer is 0.
    db.execute(QStringLiteral("DELETE FROM device_payments WHERE deviceId = ?"), {id});
    const int deleted = db.execute(QStringLiteral("DELETE FROM devices WHERE id = ?"), {id});
    transaction.commit();
    return deleted;
}
