#pragma once

#include "data/inventory_records.h"
#include "data/receivables_records.h"
#include "data/retail_records.h"
#include "data/ticket_records.h"

#include <QtCore/QString>

// Records as a test needs them: every required field filled with a plausible value, so that a
// test sets only the fields its case is about and the record still goes into a real store.
//     DeviceModel d = records::ticket(QStringLiteral("30000001"), clock.nowMs());
//     d.status = 2;
//     AppDatabase::instance().tickets().insertDevice(d);
namespace records {

// A device as the counter takes it in: its ticket, who brought it and what is wrong with it;
// every other field of the ticket is left as the record has it.
inline DeviceModel device(const QString& ticketId, const QString& customerName, const QString& customerPhone,
                          const QString& deviceModel, const QString& issue)
{
    DeviceModel d;
    d.ticketId = ticketId;
    d.customerName = customerName;
    d.customerPhone = customerPhone;
    d.deviceModel = deviceModel;
    d.issue = issue;
    return d;
}

// A ticket taken at `at` (created and last changed then): Sara's Galaxy A54, status received.
inline DeviceModel ticket(const QString& ticketId, qint64 at = 1'700'000'000'000)
{
    DeviceModel d = records::device(ticketId, QStringLiteral("Sara"), QStringLiteral("07701234567"),
                                    QStringLiteral("Galaxy A54"), QStringLiteral("Screen"));
    d.createdAt = at;
    d.updatedAt = at;
    return d;
}

inline CustomerModel customer(const QString& name, const QString& phone)
{
    CustomerModel c;
    c.name = name;
    c.phone = phone;
    return c;
}

// A spare part in stock.
inline InventoryItemModel part(const QString& name, qint64 quantity, qint64 minQuantity = 0)
{
    InventoryItemModel i;
    i.name = name;
    i.quantity = quantity;
    i.minQuantity = minQuantity;
    return i;
}

// A product on the shop's shelves.
inline RetailProductModel product(const QString& name, qint64 quantity, qint64 minQuantity = 0)
{
    RetailProductModel p;
    p.name = name;
    p.quantity = quantity;
    p.minQuantity = minQuantity;
    return p;
}

// A sale paid in full at `at`.
inline RetailSaleModel sale(const QString& receiptNo, double total, qint64 at = 1'700'000'000'000)
{
    RetailSaleModel s;
    s.receiptNo = receiptNo;
    s.itemsCount = 1;
    s.subtotal = total;
    s.total = total;
    s.paidAmount = total;
    s.createdAt = at;
    return s;
}

// An active expense without recurrence.
inline ExpenseModel expense(const QString& title, double amount)
{
    ExpenseModel e;
    e.title = title;
    e.amount = amount;
    return e;
}

} // namespace records
