/*
 * Seeds a real store for the installment tests. The helpers write rows through the store or the
 * database and not through the operations under test, so a test can set up states without passing
 * their checks. Each writing helper then reloads the workshop, which keeps its loaded lists in
 * step with the store. A plan and its payments are joined by the id that addPlan fills in, so pay
 * needs a plan that addPlan returned.
 */
#pragma once

#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "receivables/installments/installment_operations.h"
#include "support/operations_fixture.h"

#include <QtCore/QDateTime>

#include <cmath>

// The controller and the installment operations over a real store, with helpers that write
// tickets, products and plans as the pages would find them.
class InstallmentsFixture : public OperationsFixture<InstallmentOperations>
{
protected:
    qint64 nowMs() const { return clock.nowMs(); }

    // One time serves as both created and updated, so a test that orders tickets by time sets only
    // updatedAt.
    qint64 addTicket(const QString& ticketId, const QString& name, const QString& phone, double cost, double paid = 0,
                     qint64 updatedAt = 1000, const QString& model = QStringLiteral("Galaxy"))
    {
        DeviceModel d;
        d.ticketId = ticketId;
        d.customerName = name;
        d.customerPhone = phone;
        d.deviceModel = model;
        d.issue = QStringLiteral("Screen");
        d.status = 3;
        d.estimatedCost = cost;
        d.paid = paid;
        d.createdAt = updatedAt;
        d.updatedAt = updatedAt;
        const qint64 id = store().tickets().insertDevice(d);
        workshop().loadData();
        return id;
    }

    qint64 addProduct(const QString& name, const QString& sku, qint64 quantity, double price)
    {
        RetailProductModel p;
        p.name = name;
        p.sku = sku;
        p.category = QStringLiteral("Cases");
        p.quantity = quantity;
        p.sellPrice = price;
        // The cost is half the selling price, so a product priced 100 costs 50.
        p.costPrice = price / 2;
        p.createdAt = 1000;
        p.updatedAt = 1000;
        const qint64 id = store().cashier().insertRetailProduct(p);
        workshop().loadData();
        return id;
    }

    // A plan of `principal` over `months`, first due `firstDueAtMs`.
    InstallmentPlanModel addPlan(double principal, qint64 months, qint64 firstDueAtMs, double baseAmount = 0,
                                 const QString& phone = QStringLiteral("07701234567"), double monthly = 0)
    {
        InstallmentPlanModel plan;
        plan.sourceType = DebtSourceType::Device;
        // The source is fixed and no ticket is created for it; a test that needs a real source
        // must add its own.
        plan.sourceId = 1;
        plan.referenceNo = QStringLiteral("T-1");
        plan.customerName = QStringLiteral("Omar");
        plan.customerPhone = phone;
        plan.title = QStringLiteral("iPhone 12");
        plan.principalAmount = principal;
        // A monthly of zero or less means work it out: 100 over 3 months gives 33.33. The term
        // must not be zero, since it is the divisor.
        plan.monthlyAmount = monthly > 0 ? monthly : std::round(principal / double(months) * 100) / 100;
        plan.months = months;
        plan.baseAmount = baseAmount;
        plan.firstDueAtMs = firstDueAtMs;
        // Created 30 days before the first due date. The LL matters: 30 times 86,400,000 is
        // 2,592,000,000, which does not fit a 32-bit int.
        plan.createdAtMs = firstDueAtMs - 30LL * 86'400'000;
        plan.updatedAtMs = plan.createdAtMs;
        plan.id = store().receivables().insertInstallmentPlan(plan);
        workshop().loadData();
        return plan;
    }

    // Inserts the payment row directly, so the amount is not compared with what remains. The plan
    // must hold an id, as it is dereferenced unchecked.
    void pay(const InstallmentPlanModel& plan, double amount, qint64 atMs, const QString& receipt = {},
             const QString& note = {})
    {
        db().execute(QStringLiteral("INSERT INTO installment_payments (planId, amount, createdAtMs, note, receiptNo) VALUES (?, ?, ?, ?, ?)"),
                     {*plan.id, amount, atMs, note, receipt});
        workshop().loadData();
    }

    // The text is joined to the query as it stands, so a caller may add a condition, as in
    // "installment_plans WHERE isActive = 1".
    int count(const char* table)
    {
        return int(db().query(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table)).front().value(0).toInteger());
    }
};
