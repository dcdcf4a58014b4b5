#pragma once

#include "data/ticket_records.h"

#include <QtCore/QString>

#include <vector>

class AppDatabase;
struct WriteAlongside;

// The writes of tickets, their payments and the customers. Row maps come from the records;
// multi-table operations run in one transaction, and a refusal throws StoreError with its
// code, leaving everything as it was.
class TicketWrites
{
public:
    explicit TicketWrites(AppDatabase& store) : m_store(store) {}

    qint64 insertDevice(const DeviceModel& device);
    int updateDevice(const DeviceModel& device);
    // Replaces every customer; a later customer with an already inserted phone replaces it.
    void replaceCustomers(const std::vector<CustomerModel>& customers);
    // The customer row with exactly `phone` gets `name` (and that phone), or a new row is
    // inserted; answers that row's id. No transaction of its own: callers put it in theirs.
    qint64 upsertCustomer(const QString& name, const QString& phone);
    // Whether a ticket holds exactly this id, through the unique index on ticketId.
    bool ticketIdExists(const QString& ticketId);
    // A ticket save in one transaction: the coupon use and counters of `alongside`, the
    // customer of the ticket (upsertCustomer), for a new ticket one unit off each item of
    // `itemIds` (in order; an id twice takes two, each only while the row still has a unit:
    // StoreError "INVENTORY_OUT_OF_STOCK:" + the id of one without), the ticket row (inserted
    // when it has no id, else updated by its id: DEVICE_NOT_FOUND when that row is gone). Any
    // refusal keeps nothing. Answers the ticket's row id.
    qint64 saveDeviceWithCustomer(const DeviceModel& device, const std::vector<qint64>& itemIds, qint64 stockUpdatedAt,
                                  WriteAlongside* alongside = nullptr);
    // The customer of `phone` (as given) with its tickets and their payments; answers the
    // number of tickets deleted.
    int deleteCustomerWithDevices(const QString& phone);
    // The customer row with its tickets (by its trimmed phone); 0 when there is no such row.
    int deleteCustomerWithDevicesById(qint64 customerId);
    // The payments, then `timeMs` as the update time of every ticket they touch, in one
    // transaction: DEVICE_NOT_FOUND:<id> for a ticket that is not stored, and nothing is kept.
    void insertDevicePaymentsBatch(const std::vector<DevicePaymentModel>& payments, qint64 timeMs);
    // One ticket with its payments (those of collection receipts too), in one transaction:
    // the payments first, then the ticket row. Answers the number of ticket rows deleted.
    int deleteDeviceById(qint64 id);

private:
    AppDatabase& m_store;
};
