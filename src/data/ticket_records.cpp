/*
 * Declares the columns of tickets, payments and customers, and converts those records to and from
 * database rows. Each record type has one constant array that pairs its fields with their SQL
 * declarations, and columns() hands that array out as a span. The conversions name no field
 * themselves but leave the work to recordFromRow and recordToRow, so a field meets its column in
 * the arrays.
 */
#include "data/ticket_records.h"

#include "data/record_columns.h"
#include "data/record_fields.h"

namespace {

// Every text field, the id and the status are strict here, while amounts, flags, times and the two
// lists are not. Columns without NOT NULL belong to optional fields, such as partCost, so a
// cleared value can be stored as null. AUTOINCREMENT keeps SQLite from giving a deleted ticket's
// id to a new ticket, which matters because payments refer to that id.
const RecordColumn<DeviceModel> kDeviceColumns[] = {
    KORVANTA_COLUMN(DeviceModel, id, "INTEGER PRIMARY KEY AUTOINCREMENT", .strict = true),
    KORVANTA_COLUMN(DeviceModel, ticketId, "TEXT UNIQUE NOT NULL", .strict = true),
    KORVANTA_COLUMN(DeviceModel, customerName, "TEXT NOT NULL", .strict = true),
    KORVANTA_COLUMN(DeviceModel, customerPhone, "TEXT NOT NULL", .strict = true),
    KORVANTA_COLUMN(DeviceModel, deviceModel, "TEXT NOT NULL", .strict = true),
    KORVANTA_COLUMN(DeviceModel, issue, "TEXT NOT NULL", .strict = true),
    KORVANTA_COLUMN(DeviceModel, partName, "TEXT NOT NULL DEFAULT ''", .strict = true),
    KORVANTA_COLUMN(DeviceModel, partFromInventory, "INTEGER NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(DeviceModel, status, "INTEGER NOT NULL", .strict = true),
    KORVANTA_COLUMN(DeviceModel, estimatedCost, "REAL NOT NULL"),
    KORVANTA_COLUMN(DeviceModel, paid, "REAL NOT NULL"),
    KORVANTA_COLUMN(DeviceModel, partCost, "REAL"),
    KORVANTA_COLUMN(DeviceModel, createdAt, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(DeviceModel, updatedAt, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(DeviceModel, note, "TEXT NOT NULL", .strict = true),
    KORVANTA_COLUMN(DeviceModel, expectedDeliveryAt, "INTEGER"),
    KORVANTA_COLUMN(DeviceModel, imagePaths, "TEXT NOT NULL DEFAULT '[]'"),
    KORVANTA_COLUMN(DeviceModel, hasAttachments, "INTEGER NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(DeviceModel, attachments, "TEXT NOT NULL DEFAULT '[]'"),
    KORVANTA_COLUMN(DeviceModel, warrantyUntilAt, "INTEGER"),
    KORVANTA_COLUMN(DeviceModel, warrantyNote, "TEXT NOT NULL DEFAULT ''", .strict = true),
    KORVANTA_COLUMN(DeviceModel, technicianName, "TEXT NOT NULL DEFAULT ''", .strict = true),
    KORVANTA_COLUMN(DeviceModel, technicianPhone, "TEXT NOT NULL DEFAULT ''", .strict = true),
    KORVANTA_COLUMN(DeviceModel, technicianScheduledAt, "INTEGER"),
    KORVANTA_COLUMN(DeviceModel, technicianDurationMin, "INTEGER"),
    KORVANTA_COLUMN(DeviceModel, technicianNote, "TEXT NOT NULL DEFAULT ''", .strict = true),
    KORVANTA_COLUMN(DeviceModel, intakePowerState, "INTEGER"),
    KORVANTA_COLUMN(DeviceModel, hasDeviceLock, "INTEGER NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(DeviceModel, deviceLockType, "INTEGER"),
    KORVANTA_COLUMN(DeviceModel, deviceLockCode, "TEXT NOT NULL DEFAULT ''", .strict = true),
};

} // namespace

std::span<const RecordColumn<DeviceModel>> DeviceModel::columns()
{
    return kDeviceColumns;
}

DeviceModel DeviceModel::fromMap(const SqlRow& row)
{
    return recordFromRow<DeviceModel>(row);
}

// TicketWrites passes this map through withoutId before writing: an update uses the id only to
// find the row, and an insert gets a new one.
SqlRow DeviceModel::toMap() const
{
    return recordToRow(*this);
}

namespace {

// deviceId holds devices.id, not the text ticketId. The declaration has no REFERENCES clause;
// TicketWrites itself deletes a ticket's payments and checks that the ticket exists when payments
// are added.
const RecordColumn<DevicePaymentModel> kDevicePaymentColumns[] = {
    KORVANTA_COLUMN(DevicePaymentModel, id, "INTEGER PRIMARY KEY AUTOINCREMENT", .strict = true),
    KORVANTA_COLUMN(DevicePaymentModel, deviceId, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(DevicePaymentModel, amount, "REAL NOT NULL"),
    KORVANTA_COLUMN(DevicePaymentModel, createdAt, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(DevicePaymentModel, receiptNo, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(DevicePaymentModel, distributionMethod, "TEXT NOT NULL DEFAULT ''"),
};

} // namespace

std::span<const RecordColumn<DevicePaymentModel>> DevicePaymentModel::columns()
{
    return kDevicePaymentColumns;
}

DevicePaymentModel DevicePaymentModel::fromMap(const SqlRow& row)
{
    return recordFromRow<DevicePaymentModel>(row);
}

SqlRow DevicePaymentModel::toMap() const
{
    return recordToRow(*this);
}

namespace {

// UNIQUE on phone is what makes INSERT OR REPLACE work by phone: inserting a stored phone again
// deletes the old row and adds one with a new id.
const RecordColumn<CustomerModel> kCustomerColumns[] = {
    KORVANTA_COLUMN(CustomerModel, id, "INTEGER PRIMARY KEY AUTOINCREMENT", .strict = true),
    KORVANTA_COLUMN(CustomerModel, name, "TEXT NOT NULL", .strict = true),
    KORVANTA_COLUMN(CustomerModel, phone, "TEXT UNIQUE NOT NULL", .strict = true),
};

} // namespace

std::span<const RecordColumn<CustomerModel>> CustomerModel::columns()
{
    return kCustomerColumns;
}

CustomerModel CustomerModel::fromMap(const SqlRow& row)
{
    return recordFromRow<CustomerModel>(row);
}

SqlRow CustomerModel::toMap() const
{
    return recordToRow(*this);
}
