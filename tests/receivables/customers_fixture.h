#pragma once

#include "data/app_database.h"
#include "data/row_writes.h"
#include "data/schema.h"
#include "platform/secure_random.h"
#include "platform/url_opener.h"
#include "receivables/customer_operations.h"
#include "support/operations_fixture.h"
#include "support/records.h"

#include <QtCore/QList>

#include <algorithm>
#include <vector>

#include <memory>

// A secure source whose draws below 100,000,000 give the scripted receipt numbers in turn,
// then the last one again. Each is raised by 10^8 past the uneven bottom of the 32-bit range
// that the uniform draw rejects, which leaves the number it gives unchanged.
class ScriptedRandom final : public SecureRandom
{
public:
    std::vector<quint32> draws{42};
    size_t calls = 0;
    quint32 next32() override
    {
        const quint32 value = draws.empty() ? 0 : draws[std::min(calls, draws.size() - 1)];
        ++calls;
        return value + 100'000'000u;
    }
};

// The customer operations over a real store in a temporary folder, in Iraq (dial code 964),
// with a fixed clock, a recording link opener and scripted receipt-number draws.
class CustomersFixture : public OperationsFixture<CustomerOperations>
{
protected:
    void SetUp() override
    {
        OperationsFixture<CustomerOperations>::SetUp();
        SecureRandom::setInstance(&random);
        ops().setUrlOpener(&opener);
        workshop().regional()->updateCountrySelection(QStringLiteral("IQ"));
        snacks->clear();
    }
    void TearDown() override
    {
        SecureRandom::setInstance(nullptr);
        OperationsFixture<CustomerOperations>::TearDown();
    }

    qint64 addCustomer(const QString& name, const QString& phone) { return store().tickets().upsertCustomer(name, phone); }
    qint64 addTicket(const QString& ticketId, const QString& phone, double price, double deposit = 0, qint64 createdAt = 1000,
                     qint64 status = 1, const QString& name = QStringLiteral("Sara"))
    {
        DeviceModel d = records::ticket(ticketId, createdAt);
        d.customerPhone = phone;
        d.customerName = name;
        d.estimatedCost = price;
        d.paid = deposit;
        d.status = status;
        return store().tickets().insertDevice(d);
    }
    void addPayment(qint64 deviceId, double amount, qint64 at = 2000, const QString& receiptNo = {},
                    const QString& method = {})
    {
        DevicePaymentModel p;
        p.deviceId = deviceId;
        p.amount = amount;
        p.createdAt = at;
        p.receiptNo = receiptNo;
        p.distributionMethod = method;
        store().tickets().insertDevicePaymentsBatch({p}, at);
    }
    void addSale(const QString& receiptNo, const QString& phone, double total, qint64 at = 3000)
    {
        RetailSaleModel s = records::sale(receiptNo, total, at);
        s.customerPhone = phone;
        insertRow(db(), Schema::table(u"retail_sales"), withoutId(s.toMap()));
    }
    void reload() { workshop().loadData(); }
    CustomerModel customerOf(const QString& phone)
    {
        for (const CustomerModel& c : workshop().lists().tickets().customers())
            if (c.phone == phone)
                return c;
        return {};
    }
    qint64 count(const char* sql) { return db().queryCount(QString::fromLatin1(sql)); }

    ScriptedRandom random;
    RecordingUrlOpener opener;
};
