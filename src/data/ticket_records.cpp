#include "data/ticket_records.h"

#include "data/record_fields.h"

DeviceModel DeviceModel::fromMap(const SqlRow& row)
{
    const RowReader r(row, "DeviceModel");
    DeviceModel d;
    d.id = r.id(true);
    d.ticketId = r.text(u"ticketId", true);
    d.customerName = r.text(u"customerName", true);
    d.customerPhone = r.text(u"customerPhone", true);
    d.deviceModel = r.text(u"deviceModel", true);
    d.issue = r.text(u"issue", true);
    d.partName = r.text(u"partName", true);
    d.partFromInventory = r.flag(u"partFromInventory", false);
    d.status = r.integer(u"status", 0, true);
    d.estimatedCost = r.real(u"estimatedCost");
    d.paid = r.real(u"paid");
    d.partCost = r.optionalReal(u"partCost");
    d.createdAt = r.time(u"createdAt");
    d.updatedAt = r.time(u"updatedAt");
    d.note = r.text(u"note", true);
    d.expectedDeliveryAt = r.optionalTime(u"expectedDeliveryAt");
    d.imagePaths = parseStringList(r.value(u"imagePaths"));
    d.hasAttachments = r.flag(u"hasAttachments", false);
    d.attachments = parseStringList(r.value(u"attachments"));
    d.warrantyUntilAt = r.optionalTime(u"warrantyUntilAt");
    d.warrantyNote = r.text(u"warrantyNote", true);
    d.technicianName = r.text(u"technicianName", true);
    d.technicianPhone = r.text(u"technicianPhone", true);
    d.technicianScheduledAt = r.optionalTime(u"technicianScheduledAt");
    d.technicianDurationMin = r.optionalInteger(u"technicianDurationMin");
    d.technicianNote = r.text(u"technicianNote", true);
    d.intakePowerState = r.optionalInteger(u"intakePowerState");
    d.hasDeviceLock = r.flag(u"hasDeviceLock", false);
    d.deviceLockType = r.optionalInteger(u"deviceLockType");
    d.deviceLockCode = r.text(u"deviceLockCode", true);
    return d;
}

SqlRow DeviceModel::toMap() const
{
    SqlRow m;
    m.append(QStringLiteral("id"), optionalValue(id));
    m.append(QStringLiteral("ticketId"), ticketId);
    m.append(QStringLiteral("customerName"), customerName);
    m.append(QStringLiteral("customerPhone"), customerPhone);
    m.append(QStringLiteral("deviceModel"), deviceModel);
    m.append(QStringLiteral("issue"), issue);
    m.append(QStringLiteral("partName"), partName);
    m.append(QStringLiteral("partFromInventory"), flagValue(partFromInventory));
    m.append(QStringLiteral("status"), status);
    m.append(QStringLiteral("estimatedCost"), estimatedCost);
    m.append(QStringLiteral("paid"), paid);
    m.append(QStringLiteral("partCost"), optionalValue(partCost));
    m.append(QStringLiteral("createdAt"), createdAt);
    m.append(QStringLiteral("updatedAt"), updatedAt);
    m.append(QStringLiteral("note"), note);
    m.append(QStringLiteral("expectedDeliveryAt"), optionalValue(expectedDeliveryAt));
    m.append(QStringLiteral("imagePaths"), stringListToJson(imagePaths));
    m.append(QStringLiteral("hasAttachments"), flagValue(hasAttachments));
    m.append(QStringLiteral("attachments"), stringListToJson(attachments));
    m.append(QStringLiteral("warrantyUntilAt"), optionalValue(warrantyUntilAt));
    m.append(QStringLiteral("warrantyNote"), warrantyNote);
    m.append(QStringLiteral("technicianName"), technicianName);
    m.append(QStringLiteral("technicianPhone"), technicianPhone);
    m.append(QStringLiteral("technicianScheduledAt"), optionalValue(technicianScheduledAt));
    m.append(QStringLiteral("technicianDurationMin"), optionalValue(technicianDurationMin));
    m.append(QStringLiteral("technicianNote"), technicianNote);
    m.append(QStringLiteral("intakePowerState"), optionalValue(intakePowerState));
    m.append(QStringLiteral("hasDeviceLock"), flagValue(hasDeviceLock));
    m.append(QStringLiteral("deviceLockType"), optionalValue(deviceLockType));
    m.append(QStringLiteral("deviceLockCode"), deviceLockCode);
    return m;
}

DevicePaymentModel DevicePaymentModel::fromMap(const SqlRow& row)
{
    const RowReader r(row, "DevicePaymentModel");
    DevicePaymentModel p;
    p.id = r.id(true);
    p.deviceId = r.integer(u"deviceId");
    p.amount = r.real(u"amount");
    p.createdAt = r.time(u"createdAt");
    p.receiptNo = r.text(u"receiptNo");
    p.distributionMethod = r.text(u"distributionMethod");
    return p;
}

SqlRow DevicePaymentModel::toMap() const
{
    SqlRow m;
    m.append(QStringLiteral("id"), optionalValue(id));
    m.append(QStringLiteral("deviceId"), deviceId);
    m.append(QStringLiteral("amount"), amount);
    m.append(QStringLiteral("createdAt"), createdAt);
    m.append(QStringLiteral("receiptNo"), receiptNo);
    m.append(QStringLiteral("distributionMethod"), distributionMethod);
    return m;
}

CustomerModel CustomerModel::fromMap(const SqlRow& row)
{
    const RowReader r(row, "CustomerModel");
    CustomerModel c;
    c.id = r.id(true);
    c.name = r.text(u"name", true);
    c.phone = r.text(u"phone", true);
    return c;
}

SqlRow CustomerModel::toMap() const
{
    SqlRow m;
    m.append(QStringLiteral("id"), optionalValue(id));
    m.append(QStringLiteral("name"), name);
    m.append(QStringLiteral("phone"), phone);
    return m;
}
