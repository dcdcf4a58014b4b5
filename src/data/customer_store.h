#pragma once

#include "data/sql_connection.h"
#include "data/ticket_records.h"

#include <QtCore/QStringList>

#include <optional>
#include <vector>

class AppDatabase;
struct WriteAlongside;

// The payment rows of a batch and the update time of every ticket they touch, inside the
// caller's transaction (TicketWrites::insertDevicePaymentsBatch is this in one transaction).
// DEVICE_NOT_FOUND:<id> when a ticket of the batch is not stored; the caller's transaction
// then keeps nothing.
void insertDevicePaymentRows(SqlConnection& db, const std::vector<DevicePaymentModel>& payments, qint64 timeMs);

// The customers' writes. Phones are compared exactly as stored.
namespace CustomerStore {

// In one transaction: the customer of `oldPhone` gets `name` and `newPhone`, and so do the
// tickets and retail sales of `oldPhone`. CUSTOMER_NOT_FOUND, PHONE_ALREADY_EXISTS (another
// customer has `newPhone`); nothing changes then.
void updateCustomer(AppDatabase& store, const QString& oldPhone, const QString& name, const QString& newPhone);

struct CustomerDeletion
{
    int customersDeleted = 0;
    std::vector<qint64> ticketIds;  // the tickets removed with their payments
};
// One customer with its tickets and their payments, in one transaction. With an id: that row
// and the tickets of its stored phone (trimmed), or nothing at all when no row has the id.
// Without one: the customer rows and tickets of each of `phoneForms` exactly.
CustomerDeletion deleteCustomerAndTickets(AppDatabase& store, std::optional<qint64> customerId, const QStringList& phoneForms);

// A collection receipt's payments in one transaction, checked against the stored rows first:
// COLLECTION_RECEIPT_NO_TAKEN when a stored payment carries the receipt number already,
// DEVICE_NOT_FOUND:<id> for a ticket that is gone, COLLECTION_SHARE_EXCEEDS_REMAINING:<id> for
// a share above what the ticket still owes by its stored price, deposit and payments (more
// than 0.001 over). Nothing is written then. `alongside` rides in the same commit (see
// WriteAlongside).
void insertCollectionPayments(AppDatabase& store, const std::vector<DevicePaymentModel>& payments, qint64 timeMs,
                              WriteAlongside* alongside = nullptr);

} // namespace CustomerStore
