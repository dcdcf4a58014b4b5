#pragma once

#include "data/compact_optional.h"
#include "data/record_text.h"
#include "data/record_text_list.h"
#include "data/sql_connection.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <span>

template <typename Record>
struct RecordColumn;

// Records are plain values: a change is a copy with the new field values, so an optional
// field can also be cleared. fromMap throws RecordError on a value of the wrong kind.

// The ticket status codes stored in devices.status.
enum class DeviceStatus : qint64 { Diagnosing = 0, Repairing = 1, Ready = 2, Delivered = 3, NotRepaired = 4 };

// One repair ticket (devices). Its texts, id and status accept only their own kind: a ticket
// row holding a number where a name belongs is damaged, and is reported rather than shown.
struct DeviceModel
{
    CompactOptional<qint64> id;
    RecordText ticketId;
    RecordText customerName;
    RecordText customerPhone;
    RecordText deviceModel;
    RecordText issue;
    RecordText partName;
    // The flags sit together so that they share one eight-byte slot.
    bool partFromInventory = false;
    bool hasAttachments = false;
    bool hasDeviceLock = false;
    qint64 status = 0;
    double estimatedCost = 0.0;
    double paid = 0.0;
    CompactOptional<double> partCost;
    qint64 createdAt = 0;
    qint64 updatedAt = 0;
    RecordText note;
    CompactOptional<qint64> expectedDeliveryAt;
    RecordTextList imagePaths;
    RecordTextList attachments;
    CompactOptional<qint64> warrantyUntilAt;
    RecordText warrantyNote;
    RecordText technicianName;
    RecordText technicianPhone;
    CompactOptional<qint64> technicianScheduledAt;
    CompactOptional<qint64> technicianDurationMin;
    RecordText technicianNote;
    CompactOptional<qint64> intakePowerState;  // 1 working, 0 not working, else unspecified
    CompactOptional<qint64> deviceLockType;    // 1 pattern, 2 passcode, else unspecified
    RecordText deviceLockCode;

    // The stored status code; codes outside DeviceStatus are kept as they are.
    DeviceStatus statusCode() const { return DeviceStatus(status); }
    bool hasStatus(DeviceStatus s) const { return status == qint64(s); }

    static constexpr const char* kRecordName = "DeviceModel";
    static std::span<const RecordColumn<DeviceModel>> columns();
    static DeviceModel fromMap(const SqlRow& row);
    SqlRow toMap() const;
};

// One payment on a ticket after intake (device_payments).
struct DevicePaymentModel
{
    CompactOptional<qint64> id;
    qint64 deviceId = 0;
    double amount = 0.0;
    qint64 createdAt = 0;
    RecordText receiptNo;           // the collection receipt it came from, else empty
    RecordText distributionMethod;  // "equal" or "manual" for a collection receipt, else empty

    static constexpr const char* kRecordName = "DevicePaymentModel";
    static std::span<const RecordColumn<DevicePaymentModel>> columns();
    static DevicePaymentModel fromMap(const SqlRow& row);
    SqlRow toMap() const;
};

// One saved customer (customers); the phone is the customer's identity.
struct CustomerModel
{
    std::optional<qint64> id;
    QString name;
    QString phone;

    static constexpr const char* kRecordName = "CustomerModel";
    static std::span<const RecordColumn<CustomerModel>> columns();
    static CustomerModel fromMap(const SqlRow& row);
    SqlRow toMap() const;
};
