/*
 * Checks what others owe the workshop and what it owes: external debts, payments on debt entries,
 * the debts page and reminder batches. The central rule is that the list kept up to date write by
 * write equals one built whole from the same lists, in order, texts, counts and total. A test
 * therefore writes rows, calls loadData() so that the controller's lists and the kept debts
 * follow, and compares ops() with wholeDebtBuild() position by position. The reminder tests step a
 * manual clock and manual timers, so pauses between messages take no real time.
 */
#include "data/app_database.h"
#include "data/external_debt_store.h"
#include "receivables/debt_operations.h"
#include "receivables/debt_reminders.h"
#include "receivables/debts_page_state.h"
#include "receivables/installments/installment_operations.h"
#include "receivables/receivables_module.h"
#include "modularity/published_figure_names.h"
#include "support/operations_fixture.h"
#include "whatsapp/messages/whatsapp_link.h"
#include "support/scripted_whatsapp_service.h"

#include <bit>
#include <gtest/gtest.h>

#include <iomanip>

#include <QCoro/QCoroTask>
#include <nlohmann/json.hpp>

#include <functional>
#include <set>
#include <stdexcept>
#include <utility>

namespace {

// Every debt entry as a whole build of the workshop's lists gives them, labelled by `tr`.
std::vector<DebtEntry> wholeDebtBuild(const WorkshopController& w, DebtTranslate tr)
{
    // Reads the lists the controller holds now, not the store, so a caller has to reload after a
    // write before it asks for this reference. The result is independent of the debts that ops()
    // keeps.
    return debtEntries(DebtSources{w.lists().tickets().devices(), w.lists().tickets().devicePayments(),
                                   w.lists().money().installmentPlans(), w.lists().stock().inventorySales(),
                                   w.lists().stock().inventorySaleReturns(), w.lists().retail().retailSales(),
                                   w.lists().retail().retailSaleReturns(), w.lists().money().externalDebts(),
                                   w.lists().money().externalDebtPayments(), std::move(tr)});
}

// English labels, as a whole build without the workshop's language.
QString englishLabel(const QString&, const QString& en)
{
    return en;
}

// A payment recorder that hands the payment to the test's routine.
template <class Record>
class RoutineRecorder final : public PaymentRecorder<Record>
{
public:
    explicit RoutineRecorder(std::function<bool(const Record&, double)> pay) : m_pay(std::move(pay)) {}
    // Returns the routine's own answer, so a test decides whether the payment counts as recorded.
    bool recordPayment(const Record& record, double amount) override { return m_pay(record, amount); }

private:
    std::function<bool(const Record&, double)> m_pay;
};

// The helpers write straight to the store. What they add reaches the controller's lists, and with
// them the debts, only with the next loadData().
class DebtOperationsTest : public OperationsFixture<DebtOperations>
{
protected:
    // Returns the new row's id. Both times are 1000, so several debts added this way tie in time
    // and, with equal totals, in amount too.
    qint64 addDebt(double total, const QString& name = QStringLiteral("Shop"), bool active = true)
    {
        ExternalDebtModel d;
        d.creditorName = name;
        d.title = QStringLiteral("Loan");
        d.totalAmount = total;
        d.isActive = active;
        d.createdAt = 1000;
        d.updatedAt = 1000;
        return ExternalDebtStore::insertExternalDebt(store(), d);
    }
    void addDebtPayment(qint64 debtId, double amount)
    {
        ExternalDebtPaymentModel p;
        p.externalDebtId = debtId;
        p.amount = amount;
        p.createdAt = 2000;
        ExternalDebtStore::addExternalDebtPayment(store(), p, 2000);
    }
    // Reads the stored row afresh, past the controller's lists. When the id is unknown it returns
    // an empty record, so a failed lookup shows as default values, not as an error.
    ExternalDebtModel debt(qint64 id)
    {
        for (const ExternalDebtModel& d : store().reads().getExternalDebts())
            if (d.id == id)
                return d;
        return {};
    }
    qint64 count(const char* sql) { return db().queryCount(QString::fromLatin1(sql)); }
    // Two delivered tickets owing 100.25 and 40.5, and a part sale owing 100.
    void addTwoOwingTicketsAndAPartSale()
    {
        // The amounts have cents on purpose of the sums: 100.25 and 40.5 need fractions in a tab's
        // total, and the rows carry fixed ids so that later statements can address them.
        db().exec(QStringLiteral(
            "INSERT INTO devices (id, ticketId, customerName, customerPhone, deviceModel, issue, status, estimatedCost, paid, "
            "createdAt, updatedAt, note) VALUES (1, 'T1', 'Ali', '07700000001', 'A10', 'Screen', 3, 100.25, 0, 1000, 5000, ''), "
            "(2, 'T2', 'Sara', '07700000002', 'A20', 'Screen', 3, 40.5, 0, 1100, 5100, '')"));
        // 150 less the 50 already paid leaves the 100 owed.
        db().exec(QStringLiteral(
            "INSERT INTO inventory_sales (id, receiptNo, itemId, itemName, quantity, totalAmount, paidAmount, soldAt, createdAt) "
            "VALUES (1, 'P1', 1, 'Screen', 1, 150, 50, 5000, 5000)"));
    }
};

// The checks run in turn on one record, each step mending the complaint of the step before, so
// each refusal has a single cause.
TEST_F(DebtOperationsTest, SaveChecksTheNameTheAmountAndThePayments)
{
    ExternalDebtModel blank;
    // Blanks alone count as no name.
    blank.creditorName = QStringLiteral("   ");
    blank.totalAmount = 10;
    EXPECT_FALSE(ops().saveExternalDebt(blank));
    EXPECT_EQ(lastSnack(), QStringLiteral("Creditor name is required."));
    blank.creditorName = QStringLiteral("Shop");
    // Less than half a cent is no amount: 0.004 comes to 0.00 in money.
    blank.totalAmount = 0.004;
    EXPECT_FALSE(ops().saveExternalDebt(blank));
    EXPECT_EQ(lastSnack(), QStringLiteral("Enter a valid debt amount."));
    EXPECT_EQ(count("SELECT COUNT(*) FROM external_debts"), 0);

    blank.totalAmount = 500;
    ASSERT_TRUE(ops().saveExternalDebt(blank));
    EXPECT_EQ(lastSnack(), QStringLiteral("External debt added."));
    ASSERT_EQ(workshop().lists().money().externalDebts().size(), 1u);
    ExternalDebtModel stored = workshop().lists().money().externalDebts().front();
    EXPECT_EQ(stored.title, QStringLiteral("External debt"));  // a blank title in English

    // The payment goes in behind the controller, so the reload is needed before the list of debts
    // knows of it.
    addDebtPayment(*stored.id, 300);
    workshop().loadData();
    // One cent below the 300 paid is refused. Exactly 300 is accepted, which leaves nothing owed
    // and takes the debt off the list.
    stored.totalAmount = 299.99;
    EXPECT_FALSE(ops().saveExternalDebt(stored));
    EXPECT_EQ(lastSnack(), QStringLiteral("Total amount is less than recorded payments."));
    stored.totalAmount = 300;
    ASSERT_TRUE(ops().saveExternalDebt(stored));
    EXPECT_EQ(ops().debtsCount(), 0);  // fully paid: off the list
}

// The record still has the id of a row that is gone. The save must fail and not insert the debt
// again, which the count of 0 confirms.
TEST_F(DebtOperationsTest, EditOfADebtDeletedMeanwhileIsAnError)
{
    const qint64 id = addDebt(100);
    workshop().loadData();
    ExternalDebtModel held = workshop().lists().money().externalDebts().front();
    ExternalDebtStore::deleteExternalDebtById(store(), id);
    held.note = QStringLiteral("late edit");
    EXPECT_FALSE(ops().saveExternalDebt(held));
    // Only the beginning is compared, since the reason of the failure follows it.
    EXPECT_TRUE(lastSnack().startsWith(QStringLiteral("Could not save external debt: ")));
    EXPECT_EQ(count("SELECT COUNT(*) FROM external_debts"), 0);
}

TEST_F(DebtOperationsTest, DeleteRemovesTheDebtWithItsPayments)
{
    const qint64 id = addDebt(100);
    addDebtPayment(id, 40);
    workshop().loadData();
    ASSERT_TRUE(ops().deleteExternalDebt(debt(id)));
    EXPECT_EQ(count("SELECT COUNT(*) FROM external_debts"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM external_debt_payments"), 0);
    EXPECT_EQ(ops().debtsCount(), 0);
    // A record that was never stored has no id and so names nothing to delete; the call refuses
    // it.
    EXPECT_FALSE(ops().deleteExternalDebt(ExternalDebtModel()));
}

// The record in hand says 100 and has no note, while the store has moved on to 120 and "newer".
// Writing the whole record back with the payment would undo that edit, so only the change time may
// differ afterwards.
TEST_F(DebtOperationsTest, PaymentWritesOnlyThePaymentAndTheChangeTime)
{
    const qint64 id = addDebt(100);
    workshop().loadData();
    const ExternalDebtModel held = debt(id);
    // An edit made elsewhere after the record was read.
    db().execute(QStringLiteral("UPDATE external_debts SET note = 'newer', totalAmount = 120 WHERE id = ?"), {id});
    ASSERT_TRUE(ops().addExternalDebtPayment(held, 60));
    const ExternalDebtModel after = debt(id);
    EXPECT_EQ(after.note, QStringLiteral("newer"));
    EXPECT_DOUBLE_EQ(after.totalAmount, 120);
    EXPECT_EQ(after.updatedAt, clock.nowMs());
    EXPECT_EQ(lastSnack(), QStringLiteral("Payment recorded."));
}

// The record in hand looks as if 100 were still due, so the refusal must come from a fresh sum of
// the stored payments. The one payment counted is the one written elsewhere.
TEST_F(DebtOperationsTest, PaymentIsJudgedAgainOnTheStoredRows)
{
    const qint64 id = addDebt(100);
    workshop().loadData();
    const ExternalDebtModel held = debt(id);
    // Paid off elsewhere after the page read the list: nothing more is taken.
    addDebtPayment(id, 100);
    EXPECT_FALSE(ops().addExternalDebtPayment(held, 50));
    EXPECT_EQ(count("SELECT COUNT(*) FROM external_debt_payments"), 1);

    const qint64 other = addDebt(100);
    workshop().loadData();
    EXPECT_TRUE(ops().addExternalDebtPayment(debt(other), 100.001));  // 0.001 over is allowed
    workshop().loadData();
    // After 100.001 was paid on 100 the rest is below zero, which counts as fully paid and not as
    // an amount to go on with.
    EXPECT_FALSE(ops().addExternalDebtPayment(debt(other), 1));
    EXPECT_EQ(lastSnack(), QStringLiteral("This debt is fully paid."));
}

// An entry carries only the kind and the id of its source. recordPayment looks the ticket up in
// the current list and hands that full record to the recorder set for tickets.
TEST_F(DebtOperationsTest, APaymentGoesToTheListedRecordOfItsSource)
{
    DeviceModel d;
    d.ticketId = QStringLiteral("T-1");
    d.status = 3;
    d.estimatedCost = 80;
    d.createdAt = d.updatedAt = 1000;
    const qint64 id = store().tickets().insertDevice(d);
    workshop().loadData();
    ASSERT_EQ(ops().debtEntries().size(), 1u);
    const DebtEntry entry = ops().debtEntries().front();
    EXPECT_EQ(entry.sourceId, id);

    // No recorder has been set for any kind yet, so the payment cannot be handed on and the user
    // is told so.
    EXPECT_FALSE(ops().recordPayment(entry, 10));
    EXPECT_EQ(lastSnack(), QStringLiteral("This feature is not available in this version yet"));
    std::optional<qint64> paidTicket;
    // The id is kept only when the amount is the expected 10, so the one comparison below proves
    // that both ticket and amount arrived.
    RoutineRecorder<DeviceModel> tickets([&](const DeviceModel& device, double amount) {
        if (amount == 10)
            paidTicket = device.id;
        return true;
    });
    // Only the tickets' recorder is named; the other members keep their default.
    ops().setPaymentRecorders({.tickets = &tickets});
    EXPECT_TRUE(ops().recordPayment(entry, 10));
    EXPECT_EQ(paidTicket, id);

    // The ticket deleted after the page read the list: nothing is handed over.
    paidTicket.reset();
    store().tickets().deleteDeviceById(id);
    // The entry is the copy taken before the deletion. Its ticket is no longer in the reloaded
    // list, so the payment stops before the recorder is asked.
    workshop().loadData();
    EXPECT_FALSE(ops().recordPayment(entry, 10));
    EXPECT_FALSE(paidTicket);
    EXPECT_EQ(lastSnack(), QStringLiteral("This debt no longer exists"));
}

// Products sold on installments owe through their plan: a payment on such an entry is one
// installment of that plan, judged by the plan's own checks, or a message saying why not.
TEST_F(DebtOperationsTest, AProductEntryIsPaidAsAnInstallmentOfItsPlan)
{
    RetailProductModel product;
    product.name = QStringLiteral("AirPods Pro");
    product.sku = QStringLiteral("20001");
    product.quantity = 3;
    product.sellPrice = 300;
    product.createdAt = product.updatedAt = 1000;
    const qint64 productId = store().cashier().insertRetailProduct(product);
    InstallmentPlanModel plan;
    // Source type and source id tie the plan to the product. The entry below has the same pair,
    // and that is how the payment finds its plan.
    plan.sourceType = DebtSourceType::RetailProduct;
    plan.sourceId = productId;
    plan.referenceNo = QStringLiteral("20001");
    plan.customerName = QStringLiteral("Omar");
    plan.title = QStringLiteral("AirPods Pro");
    plan.principalAmount = 300;
    plan.monthlyAmount = 100;
    plan.months = 3;
    plan.firstDueAtMs = clock.nowMs();
    plan.createdAtMs = plan.updatedAtMs = 1000;
    const qint64 planId = store().receivables().insertInstallmentPlan(plan);
    workshop().loadData();

    // The entry is put together by hand with the fields of a listed one, so the test does not
    // depend on how the list presents a product sold on installments.
    DebtEntry entry;
    entry.sourceType = DebtSourceType::RetailProduct;
    entry.reference = QStringLiteral("20001");
    entry.partyName = QStringLiteral("Omar");
    entry.totalAmount = 300;
    entry.remainingAmount = 300;
    entry.sourceId = productId;
    // SUM over no rows is NULL in SQL, so COALESCE turns it into 0 and the helper can be used
    // before the first payment as well.
    const auto paid = [this, planId] {
        return db().queryCount(QStringLiteral("SELECT COALESCE(SUM(amount), 0) FROM installment_payments WHERE planId = %1").arg(planId));
    };

    snacks->clear();
    // The plan exists, but without a recorder for installments there is nobody to take the
    // payment.
    EXPECT_FALSE(ops().recordPayment(entry, 100));
    EXPECT_EQ(lastSnack(), QStringLiteral("This feature is not available in this version yet"));

    InstallmentOperations installments(workshop());
    // Binds the plan's own payment method to the recorder interface, so the checks and the message
    // that follow are those of the installment operations.
    OwnerPaymentRecorder<InstallmentOperations, InstallmentPlanModel, &InstallmentOperations::addInstallmentPayment> plans(
        installments);
    ops().setPaymentRecorders({.installments = &plans});
    EXPECT_TRUE(ops().recordPayment(entry, 100));
    EXPECT_EQ(paid(), 100);
    EXPECT_EQ(lastSnack(), QStringLiteral("Installment payment recorded."));

    // The plan's checks speak for it: more than what remains writes nothing.
    EXPECT_FALSE(ops().recordPayment(entry, 250));
    // Of the 300 owed, 200 remain after the first installment, so 250 is too much.
    EXPECT_TRUE(lastSnack().startsWith(QStringLiteral("Amount is greater than remaining")));
    EXPECT_EQ(paid(), 100);

    // Another product's entry, or the plan cancelled meanwhile: nothing is handed over.
    DebtEntry other = entry;
    // The reference and the name stay the same and only the product's id differs. Matching by
    // reference would find Omar's plan and charge it for another product.
    other.sourceId = productId + 1;
    snacks->clear();
    EXPECT_FALSE(ops().recordPayment(other, 10));
    EXPECT_EQ(lastSnack(), QStringLiteral("This debt no longer exists"));
    // An inactive plan no longer takes payments, even though its row and its earlier payment are
    // still stored.
    db().execute(QStringLiteral("UPDATE installment_plans SET isActive = 0"));
    workshop().loadData();
    snacks->clear();
    EXPECT_FALSE(ops().recordPayment(entry, 10));
    EXPECT_EQ(lastSnack(), QStringLiteral("This debt no longer exists"));
    EXPECT_EQ(paid(), 100);
}

// Payments read by a patch of the payments list move only their tickets' entries; the list must
// then equal one built whole from the same lists, ties and paid-off tickets included.
TEST_F(DebtOperationsTest, NewTicketPaymentsLeaveTheListAsAWholeBuildWould)
{
    std::vector<qint64> tickets;
    for (int i = 0; i < 8; ++i) {
        // Tickets 0 to 3 owe 100 and tickets 4 to 7 owe 64 to 67. The first two also share their
        // change time of 5000, so they tie in both amount and time; the last one is not delivered
        // and must have no entry.
        DeviceModel d;
        d.ticketId = QStringLiteral("T-%1").arg(i);
        d.status = i == 7 ? 1 : 3;  // the last one is not delivered yet
        d.estimatedCost = i < 4 ? 100 : 60 + i;
        d.createdAt = 1000;
        d.updatedAt = i < 2 ? 5000 : 1000 + i;
        tickets.push_back(store().tickets().insertDevice(d));
    }
    // An external debt of 100 ties in amount with the first four tickets, so the order between
    // kinds is tested too.
    addDebt(100);
    workshop().loadData();
    const auto wholeBuild = [this] { return wholeDebtBuild(workshop(), englishLabel); };
    // All amounts go into one batch with one reload after it, so several payments reach the debts
    // as a single change.
    const auto pay = [this](std::vector<std::pair<qint64, double>> amounts) {
        std::vector<DevicePaymentModel> payments;
        for (const auto& [ticket, amount] : amounts) {
            DevicePaymentModel p;
            p.deviceId = ticket;
            p.amount = amount;
            p.createdAt = 3000;
            payments.push_back(p);
        }
        store().tickets().insertDevicePaymentsBatch(payments, 3000);
        workshop().loadData();
    };
    // Sizes are asserted before the loop, which indexes both lists by the same position. Amounts
    // may differ by 1e-9 here; later tests compare them exactly.
    const auto expectSame = [&](const char* step) {
        SCOPED_TRACE(step);
        const std::vector<DebtEntry> whole = wholeBuild();
        const DebtList& listed = ops().debtEntries();
        ASSERT_EQ(listed.size(), whole.size());
        for (size_t i = 0; i < whole.size(); ++i) {
            EXPECT_EQ(listed[i].sourceType, whole[i].sourceType) << i;
            EXPECT_EQ(listed[i].sourceId, whole[i].sourceId) << i;
            EXPECT_NEAR(listed[i].remainingAmount, whole[i].remainingAmount, 1e-9) << i;
        }
        EXPECT_NEAR(ops().totalDebtAmount(), totalDebtAmount(whole), 1e-9);
        EXPECT_EQ(ops().ledger().countFor(DebtSourceType::Device), debtCountForSource(whole, DebtSourceType::Device));
    };
    // Ticket 2 falls from 100 to 90 and leaves the ties it stood among.
    pay({{tickets[2], 10}});  // ties with the external debt and the other 100s move apart
    // Makes sure that the reload patched the payments list. Had it been read whole, the
    // comparisons would hold without testing the patched road at all.
    ASSERT_TRUE(workshop().lists().tickets().devicePaymentsModel()->lastPatch());
    expectSame("one payment");
    // Ticket 3 comes down to 90 beside ticket 2, ticket 5 pays its whole 65 and leaves the list,
    // and a payment on the undelivered ticket 7 must not bring in an entry.
    pay({{tickets[3], 10}, {tickets[5], 65}, {tickets[7], 5}});  // ties again; one paid off; one not delivered
    expectSame("three payments");
    // Two payments of one ticket in one batch have to be added together: 100 less 40 and 0.5
    // leaves 59.5.
    pay({{tickets[0], 40}, {tickets[0], 0.5}});
    expectSame("two payments of one ticket");
    // Eight tickets, less the undelivered one and the one paid off, leave six.
    EXPECT_EQ(ops().ledger().countFor(DebtSourceType::Device), 6);
    // A reload of the external debts alone builds that kind again and keeps the patched tickets.
    addDebt(64);
    // The new debt of 64 equals what ticket 4 owes, so it has to find its place within a tie.
    workshop().loadData();
    expectSame("an external debt added after the patches");
    // The tickets' count is unchanged, since only the external debts were touched.
    EXPECT_EQ(ops().ledger().countFor(DebtSourceType::Device), 6);
}

// Every kind of write the debts follow, one after another over one store: after each reload
// the patched list must be the one a whole build gives from the same lists, in the same order
// (ties between kinds and within a kind included) and with the same totals and counts.
TEST_F(DebtOperationsTest, EveryKindOfWriteLeavesTheListAsAWholeBuildWould)
{
    const auto sql = [this](const char* text) { db().exec(QString::fromUtf8(text)); };
    // Delivered tickets owing 100 (two at one time, so they tie), one not delivered, one paid.
    sql("INSERT INTO devices (id, ticketId, customerName, customerPhone, deviceModel, issue, status, estimatedCost, paid, "
        "createdAt, updatedAt, note) VALUES "
        "(1, 'T1', 'Ali', '07700000001', 'A10', 'Screen', 3, 100, 0, 1000, 5000, ''), "
        "(2, 'T2', 'Sara', '07700000002', 'A20', 'Screen', 3, 100, 0, 1100, 5000, ''), "
        "(3, 'T3', 'Omar', '07700000003', 'A30', 'Battery', 2, 80, 0, 1200, 1200, ''), "
        "(4, 'T4', 'Zana', '07700000004', 'A40', 'Port', 3, 50, 50, 1300, 1300, '')");
    // Part sales and cashier sales on credit, one of each owing 100 at time 5000 (ties with the
    // tickets), one fully paid.
    sql("INSERT INTO inventory_sales (id, receiptNo, itemId, itemName, quantity, totalAmount, paidAmount, soldAt, createdAt) "
        "VALUES (1, 'P1', 1, 'Screen', 1, 150, 50, 5000, 5000), (2, 'P2', 1, 'Screen', 1, 90, 90, 4000, 4000), "
        "(3, 'P3', 1, 'Glass', 2, 300, 100, 3000, 3000)");
    // The second sale is paid and has no entry. The first and the fourth owe the same 100 at the
    // same moment, and the third owes 250.
    sql("INSERT INTO retail_sales (id, receiptNo, itemsCount, total, paidAmount, createdAt) VALUES "
        "(1, 'C1', 1, 100, 0, 5000), (2, 'C2', 2, 70, 70, 4500), (3, 'C3', 3, 400, 150, 4200), (4, 'C4', 1, 100, 0, 5000)");
    // The first debt joins the ties at 100 and time 5000. The second has the largest amount
    // together with the oldest change time, so amount and time pull in different directions.
    sql("INSERT INTO external_debts (id, creditorName, title, totalAmount, isActive, createdAt, updatedAt) VALUES "
        "(1, 'Shop', 'Loan', 100, 1, 1000, 5000), (2, 'Bank', 'Loan', 500, 1, 1000, 900)");
    // This reload makes the starting state; the steps below then build on one another and never go
    // back to it.
    workshop().loadData();
    const auto wholeBuild = [this] { return wholeDebtBuild(workshop(), englishLabel); };
    // The statements of one step run in order and share a single reload, so the debts see them as
    // one change.
    struct Write
    {
        const char* name;
        std::vector<const char*> statements;
    };
    // Later steps depend on earlier ones. Cashier sale 3 goes from 250 to 150 by a payment, to 100
    // by a return, and back to 150 when that return is deleted. Sale 5 starts at 100 and is
    // cleared by returns of 25 and 75. Ticket 4 has paid 50, so a new price of 120 leaves it owing
    // 70. The forty tickets take four amounts, 50 to 125, and three change times, which makes
    // twelve pairs and so several tickets to each pair.
    const std::vector<Write> writes = {
        {"a new delivered ticket owing as much as others, at their time",
         {"INSERT INTO devices (id, ticketId, customerName, customerPhone, deviceModel, issue, status, estimatedCost, paid, "
          "createdAt, updatedAt, note) VALUES (5, 'T5', 'Lana', '07700000005', 'A50', 'Screen', 3, 100, 0, 1400, 5000, '')"}},
        {"a ticket delivered", {"UPDATE devices SET status = 3, updatedAt = 6000 WHERE id = 3"}},
        {"a ticket payment that stamps its ticket",
         {"INSERT INTO device_payments (deviceId, amount, createdAt) VALUES (2, 30, 7000)",
          "UPDATE devices SET updatedAt = 7000 WHERE id = 2"}},
        {"a ticket payment alone", {"INSERT INTO device_payments (deviceId, amount, createdAt) VALUES (1, 100, 7100)"}},
        {"a ticket edited to owe again", {"UPDATE devices SET estimatedCost = 120, updatedAt = 7200 WHERE id = 4"}},
        {"a ticket deleted with its payments",
         {"DELETE FROM device_payments WHERE deviceId = 2", "DELETE FROM devices WHERE id = 2"}},
        {"a part sale on credit",
         {"INSERT INTO inventory_sales (id, receiptNo, itemId, itemName, quantity, totalAmount, paidAmount, soldAt, createdAt) "
          "VALUES (4, 'P4', 1, 'Screen', 1, 100, 0, 5000, 5000)"}},
        {"a part sale payment", {"UPDATE inventory_sales SET paidAmount = 120 WHERE id = 3"}},
        {"a part sale return",
         {"INSERT INTO inventory_sale_returns (saleId, itemId, quantity, refundAmount, debtReductionAmount, returnedAt, "
          "createdAt) VALUES (1, 1, 1, 40, 40, 8000, 8000)"}},
        {"a return of a paid part sale",
         {"INSERT INTO inventory_sale_returns (saleId, itemId, quantity, refundAmount, cashRefundAmount, returnedAt, "
          "createdAt) VALUES (2, 1, 1, 90, 90, 8100, 8100)"}},
        {"a cashier sale on credit, tied with the others",
         {"INSERT INTO retail_sales (id, receiptNo, itemsCount, total, paidAmount, createdAt) VALUES (5, 'C5', 1, 100, 0, 5000)"}},
        {"a cashier sale paid in full", {"INSERT INTO retail_sales (receiptNo, itemsCount, total, paidAmount, createdAt) "
                                         "VALUES ('C6', 1, 60, 60, 9000)"}},
        {"a cashier sale payment", {"UPDATE retail_sales SET paidAmount = 250 WHERE id = 3"}},
        {"a cashier sale paid off", {"UPDATE retail_sales SET paidAmount = 100 WHERE id = 4"}},
        {"a cashier return",
         {"INSERT INTO retail_sale_returns (saleId, refundAmount, debtReductionAmount, returnedAt, createdAt) "
          "VALUES (3, 50, 50, 9100, 9100)"}},
        {"a first return of a sale, of a fraction",
         {"INSERT INTO retail_sale_returns (saleId, refundAmount, debtReductionAmount, returnedAt, createdAt) "
          "VALUES (1, 0.1, 0.1, 9110, 9110)"}},
        {"a second return of that sale",
         {"INSERT INTO retail_sale_returns (saleId, refundAmount, debtReductionAmount, returnedAt, createdAt) "
          "VALUES (1, 0.2, 0.2, 9120, 9120)"}},
        {"a return of that sale dated before its others",
         {"INSERT INTO retail_sale_returns (saleId, refundAmount, debtReductionAmount, returnedAt, createdAt) "
          "VALUES (1, 0.3, 0.3, 9105, 9125)"}},
        {"two returns of that sale and one of another in one write, at one time",
         {"INSERT INTO retail_sale_returns (saleId, refundAmount, debtReductionAmount, returnedAt, createdAt) "
          "VALUES (1, 0.7, 0.7, 9130, 9130), (1, 0.6, 0.6, 9130, 9130), (5, 25, 25, 9130, 9130)"}},
        {"a return that clears what a sale owed",
         {"INSERT INTO retail_sale_returns (saleId, refundAmount, debtReductionAmount, returnedAt, createdAt) "
          "VALUES (5, 75, 75, 9140, 9140)"}},
        {"a cashier return taken back", {"DELETE FROM retail_sale_returns WHERE saleId = 3"}},
        {"a return after the returns were read again",
         {"INSERT INTO retail_sale_returns (saleId, refundAmount, debtReductionAmount, returnedAt, createdAt) "
          "VALUES (1, 0.4, 0.4, 9150, 9150)"}},
        {"an external debt added", {"INSERT INTO external_debts (id, creditorName, title, totalAmount, isActive, createdAt, "
                                    "updatedAt) VALUES (3, 'Market', '', 100, 1, 1000, 5000)"}},
        {"an external debt payment",
         {"INSERT INTO external_debt_payments (externalDebtId, amount, createdAt) VALUES (2, 200, 9200)",
          "UPDATE external_debts SET updatedAt = 9200 WHERE id = 2"}},
        {"an external debt closed", {"UPDATE external_debts SET isActive = 0, updatedAt = 9300 WHERE id = 1"}},
        {"a plan financing a delivered ticket",
         {"INSERT INTO installment_plans (id, sourceType, sourceId, referenceNo, principalAmount, monthlyAmount, months, "
          "createdAtMs, updatedAtMs, isActive) VALUES (1, 'device', 1, 'T1', 100, 50, 2, 9400, 9400, 1)"}},
        {"the plan changed without financing anything else", {"UPDATE installment_plans SET updatedAtMs = 9500 WHERE id = 1"}},
        {"the plan cancelled", {"UPDATE installment_plans SET isActive = 0, updatedAtMs = 9600 WHERE id = 1"}},
        {"forty delivered tickets in one write, some owing alike",
         {"WITH RECURSIVE n(value) AS (SELECT 1 UNION ALL SELECT value + 1 FROM n WHERE value < 40) "
          "INSERT INTO devices (ticketId, customerName, customerPhone, deviceModel, issue, status, estimatedCost, paid, "
          "createdAt, updatedAt, note) SELECT 'M' || value, 'Many', '0770000' || (1000 + value), 'A70', 'Screen', 3, "
          "50 + value % 4 * 25, 0, 2000 + value, 5000 + value % 3, '' FROM n"}},
        {"the forty renamed at once", {"UPDATE devices SET deviceModel = 'A71', updatedAt = 9700 WHERE ticketId LIKE 'M%'"}},
        {"a sale and a ticket in one reload",
         {"INSERT INTO retail_sales (id, receiptNo, itemsCount, total, paidAmount, createdAt) VALUES (7, 'C7', 1, 100, 0, 5000)",
          "INSERT INTO devices (id, ticketId, customerName, customerPhone, deviceModel, issue, status, estimatedCost, paid, "
          "createdAt, updatedAt, note) VALUES (100, 'T6', 'Hana', '07700000006', 'A60', 'Screen', 3, 100, 0, 1500, 5000, '')"}},
    };
    // Each step is compared right after its reload, so a failure names the write that caused it
    // and not some later one.
    for (const Write& write : writes) {
        SCOPED_TRACE(write.name);
        for (const char* statement : write.statements)
            sql(statement);
        workshop().loadData();
        const std::vector<DebtEntry> whole = wholeBuild();
        const DebtList& listed = ops().debtEntries();
        ASSERT_EQ(listed.size(), whole.size());
        for (size_t i = 0; i < whole.size(); ++i) {
            EXPECT_EQ(listed[i].sourceType, whole[i].sourceType) << i;
            EXPECT_EQ(listed[i].sourceId, whole[i].sourceId) << i;
            EXPECT_EQ(listed[i].reference, whole[i].reference) << i;
            // Compared exactly. A sale with returns of 0.1, 0.2 and 0.3 can differ in its last
            // bits with the order of subtraction or addition, so a patched entry has to take its
            // returns in the order a whole build does, even when one is dated before others
            // already counted.
            EXPECT_EQ(listed[i].remainingAmount, whole[i].remainingAmount) << i;
            EXPECT_EQ(listed[i].paidAmount, whole[i].paidAmount) << i;
            EXPECT_EQ(listed[i].dateMs, whole[i].dateMs) << i;
        }
        // The total is compared exactly as well, not within a tolerance.
        EXPECT_EQ(ops().totalDebtAmount(), totalDebtAmount(whole));
        // The counts are kept per kind, so a change applied to the wrong kind would show here even
        // when the overall size is right.
        for (DebtSourceType type : {DebtSourceType::Device, DebtSourceType::InventorySale, DebtSourceType::RetailSale,
                                    DebtSourceType::External})
            EXPECT_EQ(ops().ledger().countFor(type), debtCountForSource(whole, type));
    }
    // The writes were followed row by row: every list they touched was patched, not read whole.
    EXPECT_TRUE(workshop().lists().retail().retailSalesModel()->lastPatch());
    EXPECT_TRUE(workshop().lists().tickets().devicesModel()->lastPatch());
}

// The ledger's total is kept as the entries change while every amount is whole, and added up
// in the list's order otherwise: after writes that bring in fractions, take them away again
// and bring in amounts whose exact sum a double cannot hold (2^53 and two ones, which the
// list's order adds up to 2^53; 8192 amounts of 2^40 and two ones, the same), the total must
// be the whole build's, added in its order, to the last bit.
TEST_F(DebtOperationsTest, TheTotalIsTheInOrderSumOfTheListAfterEveryWrite)
{
    const auto sql = [this](const QString& text) { db().exec(text); };
    // The first three amounts have no exact binary form, so their sum depends on the order of
    // adding. The fourth is whole and becomes a fraction in the first step.
    sql(QStringLiteral("INSERT INTO retail_sales (id, receiptNo, itemsCount, total, paidAmount, createdAt) VALUES "
                       "(1, 'C1', 1, 0.1, 0, 5000), (2, 'C2', 1, 0.2, 0, 5100), (3, 'C3', 1, 0.3, 0, 5200), "
                       "(4, 'C4', 1, 100, 0, 5300)"));
    workshop().loadData();
    const auto wholeBuild = [this] { return wholeDebtBuild(workshop(), englishLabel); };
    // The shift is done in 64 bits, as 2^40 does not fit a 32-bit integer.
    const QString wide = QString::number(qint64(1) << 40);
    // The steps lead the total in and out of the range where whole numbers are exact. A double
    // holds each whole number up to 2^53 but not 2^53 + 1. The 8192 sales are 2^13 amounts of
    // 2^40, so together they reach 2^53 although none is large alone. Paying off a one and
    // bringing it back while they stand must not leave a trace, and once they are paid off the two
    // ones have to count again, giving 2.
    const std::vector<std::pair<const char*, QString>> writes = {
        {"a whole amount paid down to a fraction", QStringLiteral("UPDATE retail_sales SET paidAmount = 0.5 WHERE id = 4")},
        {"a fraction paid off", QStringLiteral("UPDATE retail_sales SET paidAmount = 0.1 WHERE id = 1")},
        {"the fractions paid off", QStringLiteral("UPDATE retail_sales SET paidAmount = total WHERE id IN (2, 3)")},
        {"the last fraction paid to a whole amount", QStringLiteral("UPDATE retail_sales SET paidAmount = 1 WHERE id = 4")},
        {"whole amounts", QStringLiteral("INSERT INTO retail_sales (id, receiptNo, itemsCount, total, paidAmount, createdAt) "
                                         "VALUES (5, 'C5', 1, 1, 0, 5400), (6, 'C6', 1, 1, 0, 5500)")},
        {"an amount of 2^53", QStringLiteral("INSERT INTO retail_sales (id, receiptNo, itemsCount, total, paidAmount, createdAt) "
                                             "VALUES (7, 'C7', 1, 9007199254740992, 0, 5600)")},
        {"the amount of 2^53 paid off", QStringLiteral("UPDATE retail_sales SET paidAmount = total WHERE id = 7")},
        {"the large one paid off", QStringLiteral("UPDATE retail_sales SET paidAmount = total WHERE id = 4")},
        {"8192 amounts of 2^40",
         QStringLiteral("WITH RECURSIVE n(value) AS (SELECT 1 UNION ALL SELECT value + 1 FROM n WHERE value < 8192) "
                        "INSERT INTO retail_sales (id, receiptNo, itemsCount, total, paidAmount, createdAt) "
                        "SELECT 100 + value, 'W' || value, 1, %1, 0, 6000 + value FROM n").arg(wide)},
        {"a one paid off", QStringLiteral("UPDATE retail_sales SET paidAmount = total WHERE id = 5")},
        {"the one back", QStringLiteral("UPDATE retail_sales SET paidAmount = 0 WHERE id = 5")},
        {"the 2^40 amounts paid off", QStringLiteral("UPDATE retail_sales SET paidAmount = total WHERE id > 100")},
        {"a one paid off again", QStringLiteral("UPDATE retail_sales SET paidAmount = total WHERE id = 6")},
    };
    for (const auto& [name, statement] : writes) {
        SCOPED_TRACE(name);
        sql(statement);
        workshop().loadData();
        // Built anew after each write, since the order of adding is the order of this list.
        const std::vector<DebtEntry> whole = wholeBuild();
        ASSERT_EQ(ops().debtEntries().size(), whole.size());
        const double total = totalDebtAmount(whole);
        // Comparing the bit patterns allows no tolerance; it would even tell 0.0 from -0.0, which
        // the usual comparison takes as equal.
        EXPECT_EQ(std::bit_cast<quint64>(ops().totalDebtAmount()), std::bit_cast<quint64>(total)) << ops().totalDebtAmount() << " " << total;
    }
}

// On a list long enough to keep the sums of its runs of amounts, with fractions among them so
// that the total is added up in order: each write below changes a few places (an entry moved
// a little way or far, within a run and across runs, a new one, one paid off, a fraction made
// whole and brought back), and the total read after each must be the whole build's to the
// last bit.
TEST_F(DebtOperationsTest, TheTotalOfALongListFollowsEachWriteToTheLastBit)
{
    const auto sql = [this](const QString& text) { db().exec(text); };
    // The 400 sales owe from 1,000,977 up to 1,390,800 in steps of 977, so it is known how many
    // places a payment of a given size moves an entry.
    sql(QStringLiteral("WITH RECURSIVE n(value) AS (SELECT 1 UNION ALL SELECT value + 1 FROM n WHERE value < 400) "
                       "INSERT INTO retail_sales (id, receiptNo, itemsCount, total, paidAmount, createdAt) "
                       "SELECT value, 'L' || value, 1, 1000000 + value * 977, 0, 5000 + value FROM n"));
    // One fraction sits near the bottom of the order and, with the next statement, one near the
    // top. With fractions present the total cannot be kept as a whole number and has to be added
    // up in order.
    sql(QStringLiteral("UPDATE retail_sales SET paidAmount = 0.37 WHERE id = 5"));
    sql(QStringLiteral("UPDATE retail_sales SET paidAmount = 1.0 / 3 WHERE id = 390"));
    workshop().loadData();
    const auto wholeBuild = [this] { return wholeDebtBuild(workshop(), englishLabel); };
    // The sizes follow from the step of 977. A payment of 1000 on sale 300 carries it past sale
    // 299 and no further. 150,000 on sale 350 takes it down to 1,191,950, between sales 196 and
    // 197. Sale 400 keeps 390,800, less than any other. The last payment, exactly 977 on sale 250,
    // leaves it owing the same as sale 249, so time has to settle their order.
    const std::vector<std::pair<const char*, QString>> writes = {
        {"read first", QString()},
        {"a payment moving an entry one place", QStringLiteral("UPDATE retail_sales SET paidAmount = paidAmount + 1000 WHERE id = 300")},
        {"a payment moving an entry across runs", QStringLiteral("UPDATE retail_sales SET paidAmount = paidAmount + 150000 WHERE id = 350")},
        {"a payment moving an entry from the top to the bottom", QStringLiteral("UPDATE retail_sales SET paidAmount = 1000000 WHERE id = 400")},
        {"a fraction paid on an entry in the middle", QStringLiteral("UPDATE retail_sales SET paidAmount = 0.25 WHERE id = 200")},
        {"a new sale owing the most", QStringLiteral("INSERT INTO retail_sales (id, receiptNo, itemsCount, total, paidAmount, createdAt) "
                                                     "VALUES (401, 'L401', 1, 9000000, 0, 9000)")},
        {"an entry paid off", QStringLiteral("UPDATE retail_sales SET paidAmount = total WHERE id = 100")},
        {"the first fraction paid to a whole amount", QStringLiteral("UPDATE retail_sales SET paidAmount = 1 WHERE id = 5")},
        {"a fraction on the entry owing the least", QStringLiteral("UPDATE retail_sales SET paidAmount = 0.5 WHERE id = 1")},
        {"two entries swapping places", QStringLiteral("UPDATE retail_sales SET paidAmount = paidAmount + 977 WHERE id = 250")},
    };
    for (const auto& [name, statement] : writes) {
        SCOPED_TRACE(name);
        // The first step has no statement: it only reads the total, so that whatever is kept for
        // later reads exists before the first write changes the list.
        if (!statement.isEmpty()) {
            sql(statement);
            workshop().loadData();
        }
        const std::vector<DebtEntry> whole = wholeBuild();
        ASSERT_EQ(ops().debtEntries().size(), whole.size());
        const double total = totalDebtAmount(whole);
        // Twenty digits are printed on failure, because two doubles that differ in the last bit
        // look alike at the default precision.
        EXPECT_EQ(std::bit_cast<quint64>(ops().totalDebtAmount()), std::bit_cast<quint64>(total))
            << std::setprecision(20) << ops().totalDebtAmount() << " " << total;
    }
}

// A write to one row moves its entry from its old place straight to its new one, past only
// the entries between: after moves up and down by one place, to either end of the list, into
// ties before and after entries of the same kind and of other kinds, onto the place it held,
// and off the list, the list must be the one a whole build gives, with its totals and counts.
TEST_F(DebtOperationsTest, OneRowMovedAnyDistanceLeavesTheListAsAWholeBuildWould)
{
    const auto sql = [this](const QString& text) { db().exec(text); };
    // Cashier sales owing 10, 20, .. 120 (the 7th as much as the 6th, a moment later), and a
    // ticket and an external debt owing 60 at the time the sales carry, which tie with them.
    for (int i = 1; i <= 12; ++i)
        sql(QStringLiteral("INSERT INTO retail_sales (id, receiptNo, itemsCount, total, paidAmount, createdAt) "
                           "VALUES (%1, 'C%1', 1, %2, 0, %3)")
                .arg(i)
                .arg(i == 7 ? 60 : i * 10)
                .arg(5000 + (i % 3)));
    // The ticket's change time of 5000 is also the time of the sixth sale, so these two tie in
    // amount and moment across kinds.
    sql(QStringLiteral("INSERT INTO devices (id, ticketId, customerName, customerPhone, deviceModel, issue, status, "
                       "estimatedCost, paid, createdAt, updatedAt, note) "
                       "VALUES (1, 'T1', 'Ali', '07700000001', 'A10', 'Screen', 3, 60, 0, 1000, 5000, '')"));
    sql(QStringLiteral("INSERT INTO external_debts (id, creditorName, title, totalAmount, isActive, createdAt, updatedAt) "
                       "VALUES (1, 'Shop', 'Loan', 60, 1, 1000, 5000)"));
    workshop().loadData();
    // Sets what a sale owes by choosing the paid amount. An amount above the total makes the paid
    // amount negative: sale 11 has a total of 110, so owing 500 stores -390. That allows moves to
    // the top without touching the total.
    const auto owes = [&](int sale, int amount) {
        sql(QStringLiteral("UPDATE retail_sales SET paidAmount = total - %2 WHERE id = %1").arg(sale).arg(amount));
    };
    struct Write
    {
        const char* name;
        std::function<void()> write;
    };
    // Around 60 the third sale joins the sixth, the seventh, the ticket and the debt. 61 lifts the
    // seventh just above them, and going back to 60 must put it where it stood. Owing 50 is what
    // the fifth sale owes already, so nothing may move. The last three steps take away entries,
    // two of them out of the tie.
    const std::vector<Write> writes = {
        {"one place down", [&] { owes(12, 115); }},
        {"to the bottom", [&] { owes(11, 5); }},
        {"to the top from the bottom", [&] { owes(11, 500); }},
        {"to the bottom from the top", [&] { owes(11, 1); }},
        {"into the ties of its kind and the others", [&] { owes(3, 60); }},
        {"out of the ties, one place up", [&] { owes(7, 61); }},
        {"back into the ties", [&] { owes(7, 60); }},
        {"onto the place it holds", [&] { owes(5, 50); }},
        {"a ticket past every sale", [&] { sql(QStringLiteral("UPDATE devices SET estimatedCost = 500 WHERE id = 1")); }},
        {"a ticket into the ties again", [&] { sql(QStringLiteral("UPDATE devices SET estimatedCost = 60 WHERE id = 1")); }},
        {"a sale paid off", [&] { owes(9, 0); }},
        {"the last sale of a tie paid off", [&] { owes(7, 0); }},
        {"the ticket paid off", [&] { sql(QStringLiteral("UPDATE devices SET paid = 60 WHERE id = 1")); }},
    };
    for (const Write& write : writes) {
        SCOPED_TRACE(write.name);
        write.write();
        workshop().loadData();
        // A list of sales read whole would be built whole too, and the comparison would then say
        // nothing about moving a single entry.
        ASSERT_TRUE(workshop().lists().retail().retailSalesModel()->lastPatch());
        const std::vector<DebtEntry> whole = wholeDebtBuild(workshop(), englishLabel);
        const DebtList& listed = ops().debtEntries();
        ASSERT_EQ(listed.size(), whole.size());
        for (size_t i = 0; i < whole.size(); ++i) {
            EXPECT_EQ(listed[i].sourceType, whole[i].sourceType) << i;
            EXPECT_EQ(listed[i].sourceId, whole[i].sourceId) << i;
            EXPECT_EQ(listed[i].remainingAmount, whole[i].remainingAmount) << i;
            // The time is compared besides the id, as it decides the order among equal amounts.
            EXPECT_EQ(listed[i].dateMs, whole[i].dateMs) << i;
        }
        EXPECT_EQ(ops().totalDebtAmount(), totalDebtAmount(whole));
        for (DebtSourceType type : {DebtSourceType::Device, DebtSourceType::RetailSale, DebtSourceType::External})
            EXPECT_EQ(ops().ledger().countFor(type), debtCountForSource(whole, type));
    }
}

// Entries that leave the list free their places for the next ones put in, and those may be
// moved, paid off or merged with many others later; sales paid after returns of theirs owe
// what is left after the returns: after each write every field of every
// entry, read by position and by walking the list, must be the whole build's at that
// position, the open page's rows must be the list's own, and the totals and counts must agree.
TEST_F(DebtOperationsTest, EntriesPutInWhereOthersLeftLeaveTheListAsAWholeBuildWould)
{
    const auto sql = [this](const QString& text) { db().exec(text); };
    // Takes what the sale should still owe and stores the rest as paid: owing 55 of 60 writes a
    // paid amount of 5.
    const auto sale = [&](int id, int owing, int total, qint64 at) {
        sql(QStringLiteral("INSERT INTO retail_sales (id, receiptNo, customerName, customerPhone, itemsCount, total, "
                           "paidAmount, createdAt) VALUES (%1, 'C%1', 'Buyer %1', '0770100%1', 1, %2, %3, %4)")
                .arg(id)
                .arg(total)
                .arg(total - owing)
                .arg(at));
    };
    // The id is used in each text as well, so an entry that kept a text of the one that held its
    // place before would be noticed.
    const auto ticket = [&](int id, int status, int cost) {
        sql(QStringLiteral("INSERT INTO devices (id, ticketId, customerName, customerPhone, deviceModel, issue, status, "
                           "estimatedCost, paid, createdAt, updatedAt, note) "
                           "VALUES (%1, 'T%1', 'Owner %1', '0770200%1', 'Model %1', 'Screen', %2, %3, 0, 1000, %4, '')")
                .arg(id)
                .arg(status)
                .arg(cost)
                .arg(4000 + id));
    };
    for (int i = 1; i <= 10; ++i)
        sale(i, i * 10, i * 10 + 5, 5000 + i);
    // The tickets owe 35 and 65, which falls between the sales' tens. The third has status 2 and
    // appears only when a later step delivers it.
    ticket(1, 3, 35);
    ticket(2, 3, 65);
    ticket(3, 2, 45);
    addDebt(70);
    workshop().loadData();
    // The page is opened before the first write and stays open through them all, so its rows have
    // to follow entries that are moved, removed or replaced.
    DebtsPageState page;
    page.setOperations(&ops());
    struct Write
    {
        const char* name;
        std::function<void()> write;
    };
    // Sale 10 owes 100 at first. A return takes it to 80, a payment to 70, a second return to 65
    // and a last payment to 62; sale 7 goes from 70 to 55 and 52. Sale 11 owes 55, then 60 when
    // its payment is taken back, then 1. A mistake in any step would carry on into the later
    // comparisons.
    const std::vector<Write> writes = {
        {"the last entries and two in the middle paid off",
         [&] { sql(QStringLiteral("UPDATE retail_sales SET paidAmount = total WHERE id IN (1, 2, 5, 9)")); }},
        {"two new sales in the places left",
         [&] {
             sale(11, 55, 60, 6000);
             sale(12, 5, 25, 6100);
         }},
        {"a ticket delivered into a place left", [&] { sql(QStringLiteral("UPDATE devices SET status = 3 WHERE id = 3")); }},
        {"a new sale moved up past others", [&] { sql(QStringLiteral("UPDATE retail_sales SET paidAmount = 0 WHERE id = 11")); }},
        {"a new sale moved to the bottom", [&] { sql(QStringLiteral("UPDATE retail_sales SET paidAmount = 59 WHERE id = 11")); }},
        {"a new sale paid off", [&] { sql(QStringLiteral("UPDATE retail_sales SET paidAmount = total WHERE id = 12")); }},
        {"a return on a credit sale",
         [&] {
             sql(QStringLiteral("INSERT INTO retail_sale_returns (saleId, refundAmount, debtReductionAmount, returnedAt, "
                                "createdAt) VALUES (10, 20, 20, 7000, 7000)"));
         }},
        {"a payment on the sale after its return",
         [&] { sql(QStringLiteral("UPDATE retail_sales SET paidAmount = paidAmount + 10 WHERE id = 10")); }},
        {"a second return on it, and a return on another sale",
         [&] {
             sql(QStringLiteral("INSERT INTO retail_sale_returns (saleId, refundAmount, debtReductionAmount, returnedAt, "
                                "createdAt) VALUES (10, 5, 5, 7100, 7100), (7, 15, 15, 7100, 7100)"));
         }},
        {"payments on both after their returns",
         [&] { sql(QStringLiteral("UPDATE retail_sales SET paidAmount = paidAmount + 3 WHERE id IN (7, 10)")); }},
        {"forty tickets delivered at once, merged over the places left",
         [&] {
             sql(QStringLiteral("WITH RECURSIVE n(value) AS (SELECT 10 UNION ALL SELECT value + 1 FROM n WHERE value < 49) "
                                "INSERT INTO devices (id, ticketId, customerName, customerPhone, deviceModel, issue, status, "
                                "estimatedCost, paid, createdAt, updatedAt, note) SELECT value, 'T' || value, "
                                "'Owner ' || value, '0770300' || value, 'Model ' || value, 'Screen', 3, 20 + value % 7 * 10, 0, "
                                "1000, 4000 + value, '' FROM n"));
         }},
        {"a sale paid off after the merge", [&] { sql(QStringLiteral("UPDATE retail_sales SET paidAmount = total WHERE id = 8")); }},
        {"a new sale after the merge", [&] { sale(13, 40, 40, 6200); }},
    };
    for (const Write& write : writes) {
        SCOPED_TRACE(write.name);
        write.write();
        workshop().loadData();
        // The workshop's own labels are used here and not the English ones, because titles and
        // subtitles are compared as well.
        const std::vector<DebtEntry> whole
            = wholeDebtBuild(workshop(), [this](const QString& ar, const QString& en) { return workshop().tr(ar, en); });
        const DebtList& listed = ops().debtEntries();
        ASSERT_EQ(listed.size(), whole.size());
        size_t walked = 0;
        for (const DebtEntry& e : listed) {
            // Stops a walk that runs past the end before the next line uses its position as an
            // index.
            ASSERT_LT(walked, whole.size());
            // Compares addresses: walking and indexing must lead to the same object, not just to
            // equal entries.
            EXPECT_EQ(&e, &listed[walked]) << walked;
            ++walked;
        }
        // Catches a walk that ends early, which the loop itself would not notice.
        EXPECT_EQ(walked, whole.size());
        for (size_t i = 0; i < whole.size(); ++i) {
            const DebtEntry& l = listed[i];
            const DebtEntry& b = whole[i];
            EXPECT_EQ(l.sourceType, b.sourceType) << i;
            EXPECT_EQ(l.sourceId, b.sourceId) << i;
            EXPECT_EQ(l.reference, b.reference) << i;
            EXPECT_EQ(l.partyName, b.partyName) << i;
            EXPECT_EQ(l.partyPhone, b.partyPhone) << i;
            EXPECT_EQ(l.title, b.title) << i;
            EXPECT_EQ(l.subtitle, b.subtitle) << i;
            EXPECT_EQ(l.totalAmount, b.totalAmount) << i;
            EXPECT_EQ(l.paidAmount, b.paidAmount) << i;
            EXPECT_EQ(l.remainingAmount, b.remainingAmount) << i;
            EXPECT_EQ(l.dateMs, b.dateMs) << i;
        }
        EXPECT_EQ(ops().totalDebtAmount(), totalDebtAmount(whole));
        for (DebtSourceType type : {DebtSourceType::Device, DebtSourceType::RetailSale, DebtSourceType::External})
            EXPECT_EQ(ops().ledger().countFor(type), debtCountForSource(whole, type));
        // Asserted first, since the rows are then read by position.
        ASSERT_EQ(page.cards()->rowCount(), int(listed.size()));
        // The page has to point at the list's own entries; a row left pointing at an earlier place
        // would show another debt.
        for (size_t row = 0; row < listed.size(); ++row)
            EXPECT_EQ(page.entryAt(int(row)), &listed[row]) << row;
    }
    EXPECT_TRUE(workshop().lists().retail().retailSalesModel()->lastPatch());
    EXPECT_TRUE(workshop().lists().tickets().devicesModel()->lastPatch());
}

// Payments taken through the debts page's road on a list longer than a run of the kept total,
// with fractions among the amounts and entries tied in amount and time: each payment moves
// one entry (or two) from where it stands, and after each the list, its total to the last
// bit, its counts and the open page's total must be what a whole build of the lists gives.
TEST_F(DebtOperationsTest, PaymentsOnAnyEntryLeaveTheListAsAWholeBuildWould)
{
    const auto sql = [this](const QString& text) { db().exec(text); };
    // 150 cashier sales owing 1000 + 7 each, a quarter more on every fifth; sales 60 to 64
    // owe the same at the same moment.
    sql(QStringLiteral("WITH RECURSIVE n(value) AS (SELECT 1 UNION ALL SELECT value + 1 FROM n WHERE value < 150) "
                       "INSERT INTO retail_sales (id, receiptNo, itemsCount, total, paidAmount, createdAt) "
                       "SELECT value, 'C' || value, 1, CASE WHEN value BETWEEN 60 AND 64 THEN 1500 "
                       "ELSE 1000 + value * 7 + (value % 5 = 0) * 0.25 END, 0, "
                       "CASE WHEN value BETWEEN 60 AND 64 THEN 9000 ELSE 5000 + value END FROM n"));
    workshop().loadData();
    // The recorder writes the payment and reloads before it returns, so the debts have already
    // changed when recordPayment comes back.
    RoutineRecorder<RetailSaleModel> sales([this](const RetailSaleModel& sale, double amount) {
        db().execute(QStringLiteral("UPDATE retail_sales SET paidAmount = paidAmount + ? WHERE id = ?"), {amount, *sale.id});
        workshop().loadData();
        return true;
    });
    ops().setPaymentRecorders({.retailSales = &sales});
    // Opened before the payments, so that its count and total have to follow them.
    DebtsPageState page;
    page.setOperations(&ops());
    // Returns a copy, since the payment made with it changes the list. An unknown sale fails the
    // test but still gives an empty entry, so the remaining payments can run.
    const auto entryOf = [this](qint64 sale) {
        for (const DebtEntry& e : ops().debtEntries())
            if (e.sourceId == sale)
                return e;
        ADD_FAILURE() << "no entry for sale " << sale;
        return DebtEntry();
    };
    const auto pay = [&](const DebtEntry& e, double amount) { EXPECT_TRUE(ops().recordPayment(e, amount)); };
    struct Payment
    {
        const char* name;
        std::function<void()> pay;
        int wholeBuilds = 0;  // the list built whole meanwhile; every other payment patches it
    };
    // The payments start from different places: the first entry, the middle, the last, and sales
    // 60 to 64, which owe 1500 at one moment. Paying 0.75 or 500.5 adds fractions at new places.
    // Paying the first entry down to 0.5 sends it past all the others.
    const std::vector<Payment> payments = {
        {"the first entry paid a little", [&] { pay(ops().debtEntries().front(), 3); }},
        {"an entry in the middle paid past many", [&] { pay(ops().debtEntries()[ops().debtEntries().size() / 2], 500.5); }},
        {"the last entry paid a little", [&] { pay(ops().debtEntries().back(), 1); }},
        {"an entry settled", [&] {
             // Paying exactly what remains takes the entry off the list; the copy keeps the amount
             // at hand for the call.
             const DebtEntry e = ops().debtEntries()[40];
             pay(e, e.remainingAmount);
         }},
        {"one of the tied entries paid", [&] { pay(entryOf(62), 100); }},
        {"two tied entries paid at one instant",
         [&] {
             // A recorder takes one sale at a time, so two tied entries can change in a single
             // reload only through SQL.
             sql(QStringLiteral("UPDATE retail_sales SET paidAmount = paidAmount + 100 WHERE id IN (60, 64)"));
             workshop().loadData();
         }},
        {"the first entry paid to the last place", [&] { pay(ops().debtEntries().front(), ops().debtEntries().front().remainingAmount - 0.5); }},
        {"the list built whole after a payment",
         [&] {
             pay(entryOf(61), 250);
             // Discards what was patched and builds the list from the start. The payment after it
             // shows that patching goes on from a list made this way.
             ops().rebuild();
         },
         1},
        {"a payment after the whole build", [&] { pay(entryOf(63), 0.75); }},
    };
    for (const Payment& payment : payments) {
        SCOPED_TRACE(payment.name);
        // Taken before the payment, so that the difference below counts only the whole builds this
        // payment caused.
        const int walks = ops().wholeWalks();
        payment.pay();
        ASSERT_TRUE(workshop().lists().retail().retailSalesModel()->lastPatch());
        // Equal results are not enough: a list built whole after each payment would pass the
        // comparison too. The counter has to stand still, except in the one step that asks for a
        // rebuild.
        EXPECT_EQ(ops().wholeWalks(), walks + payment.wholeBuilds);
        const std::vector<DebtEntry> whole = wholeDebtBuild(workshop(), englishLabel);
        const DebtList& listed = ops().debtEntries();
        ASSERT_EQ(listed.size(), whole.size());
        for (size_t i = 0; i < whole.size(); ++i) {
            EXPECT_EQ(listed[i].sourceId, whole[i].sourceId) << i;
            EXPECT_EQ(listed[i].remainingAmount, whole[i].remainingAmount) << i;
            EXPECT_EQ(listed[i].dateMs, whole[i].dateMs) << i;
        }
        const double total = totalDebtAmount(whole);
        // Some amounts have quarters and halves and the list is long, so the total is held to the
        // bits of a sum added in the list's order.
        EXPECT_EQ(std::bit_cast<quint64>(ops().totalDebtAmount()), std::bit_cast<quint64>(total))
            << std::setprecision(20) << ops().totalDebtAmount() << " " << total;
        EXPECT_EQ(ops().ledger().countFor(DebtSourceType::RetailSale), debtCountForSource(whole, DebtSourceType::RetailSale));
        // The page never reloads by itself here; its count and its text must have followed through
        // the operations it was given.
        EXPECT_EQ(page.entryCount(), int(whole.size()));
        EXPECT_EQ(page.totalRemainingText(), workshop().regional()->formatMoney(total));
    }
}

// The debts page's cards and its remaining sum on every tab, "All" (which reads the list as it
// stands) and each kind's, after writes that move, add and remove entries: the cards must be
// the list's entries of that tab in its order, and the sum theirs, added in that order.
TEST_F(DebtOperationsTest, ThePagesCardsAndSumOfEveryTabFollowTheList)
{
    const auto sql = [this](const char* text) { db().exec(QString::fromUtf8(text)); };
    addTwoOwingTicketsAndAPartSale();
    // The sales owe 70.1 and 280. The first has no exact binary form, so the order of adding can
    // matter for the sums shown.
    sql("INSERT INTO retail_sales (id, receiptNo, itemsCount, total, paidAmount, createdAt) VALUES "
        "(1, 'C1', 1, 70.1, 0, 5000), (2, 'C2', 2, 300, 20, 4500)");
    addDebt(90);
    workshop().loadData();
    DebtsPageState page;
    page.setOperations(&ops());
    // In turn: sale 2 falls from 280 to 50 and moves, a new sale of 500 comes in, ticket 1 is paid
    // off and leaves, and the part sale rises from 100 to 130.
    const std::vector<const char*> writes = {
        "UPDATE retail_sales SET paidAmount = 250 WHERE id = 2",
        "INSERT INTO retail_sales (id, receiptNo, itemsCount, total, paidAmount, createdAt) VALUES (3, 'C3', 1, 500, 0, 6000)",
        "UPDATE devices SET paid = 100.25 WHERE id = 1",
        "UPDATE inventory_sales SET paidAmount = 20 WHERE id = 1",
    };
    // A source of -1 stands for the tab of all kinds; the other tabs carry the number of their
    // kind.
    const int tabs[] = {-1, int(DebtSourceType::Device), int(DebtSourceType::InventorySale), int(DebtSourceType::RetailSale),
                        int(DebtSourceType::External)};
    // Each tab's count is its kind's entries in the list, and the selected tab is marked.
    const auto checkTabs = [&](int selected) {
        const QVariantList shownTabs = page.tabs();
        ASSERT_EQ(shownTabs.size(), qsizetype(std::size(tabs)));
        for (const QVariant& shownTab : shownTabs) {
            const QVariantMap t = shownTab.toMap();
            // The tab is recognised by its source value, so the order in which the page lists its
            // tabs is not fixed by this test.
            const int source = t.value(QStringLiteral("source")).toInt();
            int count = 0;
            // The expected count is taken from the list itself by walking it, not from the counts
            // the ledger keeps.
            for (const DebtEntry& e : ops().debtEntries())
                count += source < 0 || int(e.sourceType) == source;
            EXPECT_EQ(t.value(QStringLiteral("count")).toInt(), count) << source;
            EXPECT_EQ(t.value(QStringLiteral("selected")).toBool(), source == selected) << source;
        }
    };
    // Runs once more than there are writes: step 0 looks at the tabs as they are before the first
    // write.
    for (size_t step = 0; step <= writes.size(); ++step) {
        if (step > 0) {
            sql(writes[step - 1]);
            workshop().loadData();
            SCOPED_TRACE(testing::Message() << "after " << step << " writes");
            // Checked before any tab is chosen again. The counts must follow the reload by
            // themselves, with the tab of the previous round still selected.
            checkTabs(page.selectedSource());
        }
        for (const int tab : tabs) {
            SCOPED_TRACE(testing::Message() << "after " << step << " writes, tab " << tab);
            page.setSelectedSource(tab);
            checkTabs(tab);
            // Holds the addresses of the list's entries, so the page is expected to show those
            // very entries and no copies.
            std::vector<const DebtEntry*> shown;
            double sum = 0.0;
            for (const DebtEntry& e : ops().debtEntries()) {
                if (tab >= 0 && int(e.sourceType) != tab)
                    continue;
                shown.push_back(&e);
                // Added in the list's order, as the sum of a tab is to be.
                sum += e.remainingAmount;
            }
            ASSERT_EQ(page.cards()->rowCount(), int(shown.size()));
            for (size_t row = 0; row < shown.size(); ++row)
                EXPECT_EQ(page.entryAt(int(row)), shown[row]) << row;
            // One row past the end must give no entry rather than reach into the list.
            EXPECT_EQ(page.entryAt(int(shown.size())), nullptr);
            // Only the end is compared, because a label may stand before the amount.
            EXPECT_TRUE(page.filteredRemainingText().endsWith(workshop().regional()->formatMoney(sum))) << page.filteredRemainingText().toStdString();
            EXPECT_EQ(page.entryCount(), int(ops().debtEntries().size()));
        }
    }
}

// Every row of the cards, each role as a delegate reads it (which makes every card, as a view
// holding all of them would).
std::vector<QVariantList> cardsAsShown(const DebtCardsModel& cards)
{
    std::vector<QVariantList> rows;
    // All roles are read, so a change in any single text or number makes two rows unequal.
    const QList<int> roles = cards.roleNames().keys();
    for (int row = 0; row < cards.rowCount(); ++row) {
        QVariantList values;
        for (const int role : roles)
            values << cards.data(cards.index(row), role);
        rows.push_back(values);
    }
    return rows;
}

// The cards a view holds follow each write as a page opened afresh shows them. A payment that
// leaves the tab's count as it was patches the cards that changed, with no reset and nothing
// said of a card that stays; a debt paid off, or another tab, lays the list out again.
TEST_F(DebtOperationsTest, TheCardsShownFollowEachWriteAsAFreshPageShowsThem)
{
    const auto sql = [this](const char* text) { db().exec(QString::fromUtf8(text)); };
    addTwoOwingTicketsAndAPartSale();
    sql("INSERT INTO retail_sales (id, receiptNo, customerName, itemsCount, total, paidAmount, createdAt) VALUES "
        "(1, 'C1', 'Buyer 1', 1, 70.1, 0, 5000), (2, 'C2', 'Buyer 2', 2, 300, 20, 4500), (3, 'C3', '', 1, 90, 5, 4800)");
    const qint64 external = addDebt(90);
    workshop().loadData();
    DebtsPageState page;
    page.setOperations(&ops());
    // Reads each card once before the first write. The model then holds them all and has something
    // to patch, as it would under a view.
    cardsAsShown(*page.cards());
    // The tab is selected after the write, so a step can change the rows, the tab or both.
    struct Write
    {
        const char* name;
        std::function<void()> write;
        int tab;
        bool patched;  // the same count on the same tab: no reset
    };
    const int cashier = int(DebtSourceType::RetailSale);
    // On the cashier tab a ticket's payment changes no visible card, so it must pass with neither
    // a reset nor a changed row. The third step brings sale 2 down to 50, past other entries, and
    // still counts as a patch because the number of cards is the same. Paying off a debt changes
    // that number, and so does going to another tab, and both may lay the list out again.
    const std::vector<Write> writes = {
        {"part of a sale's debt paid", [&] { sql("UPDATE retail_sales SET paidAmount = paidAmount + 10 WHERE id = 2"); }, -1, true},
        {"part of a ticket's debt paid", [&] { sql("UPDATE devices SET paid = 20 WHERE id = 1"); }, -1, true},
        {"a payment past others in the order", [&] { sql("UPDATE retail_sales SET paidAmount = 250 WHERE id = 2"); }, -1, true},
        {"an external debt's payment", [&] { ASSERT_TRUE(ops().addExternalDebtPayment(debt(external), 15)); }, -1, true},
        {"a sale's debt paid off", [&] { sql("UPDATE retail_sales SET paidAmount = total WHERE id = 1"); }, -1, false},
        {"the cashier tab", [] {}, cashier, false},
        {"part of a sale's debt paid on its tab", [&] { sql("UPDATE retail_sales SET paidAmount = 30 WHERE id = 3"); }, cashier, true},
        {"a ticket paid beside the cashier tab", [&] { sql("UPDATE devices SET paid = 30 WHERE id = 2"); }, cashier, true},
        {"a ticket paid off on the tab of all", [&] { sql("UPDATE devices SET paid = 40.5 WHERE id = 2"); }, -1, false},
    };
    for (const Write& write : writes) {
        SCOPED_TRACE(write.name);
        // The values before the write are needed to tell which rows really changed.
        const std::vector<QVariantList> before = cardsAsShown(*page.cards());
        // The spies are made after the cards were read and before the write, so they hear only
        // what this step causes.
        QSignalSpy resets(page.cards(), &QAbstractItemModel::modelReset);
        QSignalSpy changed(page.cards(), &QAbstractItemModel::dataChanged);
        write.write();
        workshop().loadData();
        // When the tab is the one already shown, selecting it again must not cause a reset either.
        page.setSelectedSource(write.tab);
        // A second page over the same operations has no earlier state to carry along and serves as
        // the reference.
        DebtsPageState fresh;
        fresh.setOperations(&ops());
        fresh.setSelectedSource(write.tab);
        const std::vector<QVariantList> shown = cardsAsShown(*page.cards());
        EXPECT_EQ(shown, cardsAsShown(*fresh.cards()));
        EXPECT_EQ(page.totalRemainingText(), fresh.totalRemainingText());
        EXPECT_EQ(page.filteredRemainingText(), fresh.filteredRemainingText());
        if (!write.patched) {
            // At least one, not exactly one: a write and a change of tab in the same step may each
            // reset the model.
            EXPECT_GE(resets.count(), 1);
            // After a new layout the old row numbers no longer mean the same cards, so the
            // comparison by row is left out.
            continue;
        }
        EXPECT_EQ(resets.count(), 0);
        // Each card that changed is said once, and no other.
        std::set<int> rowsChanged;
        for (const QList<QVariant>& signal : changed) {
            const int row = signal.at(0).toModelIndex().row();
            // Each signal covers a single row. A wider range would claim a change for the cards in
            // between.
            EXPECT_EQ(signal.at(1).toModelIndex().row(), row);
            // insert() reports false for a row that is already in the set, which means it was
            // announced twice.
            EXPECT_TRUE(rowsChanged.insert(row).second) << row;
        }
        ASSERT_EQ(shown.size(), before.size());
        // Holds in both directions: a row whose values changed was announced, and a row that was
        // announced has changed.
        for (size_t row = 0; row < shown.size(); ++row)
            EXPECT_EQ(rowsChanged.count(int(row)) == 1, shown[row] != before[row]) << row;
    }
}

TEST_F(DebtOperationsTest, PublishedFiguresFollowEveryReload)
{
    const PublishedFigures& published = workshop().publishedFigures();
    {
        // The figures belong to this context, so the inner block decides when they are withdrawn.
        AppContext context(workshop());
        publishDebtFigures(context, ops());
        // The fallback of -1 keeps a figure that was not published apart from a published count of
        // 0.
        EXPECT_EQ(published.value(PublishedFigureNames::kDebtEntryCount).value_or(-1), 0);
        // The spy starts after the figures were published, so it counts only the signals that the
        // reload brings.
        QSignalSpy figures(controller.get(), &WorkshopController::receivablesFiguresChanged);
        addDebt(70);
        workshop().loadData();
        EXPECT_EQ(published.value(PublishedFigureNames::kDebtEntryCount).value_or(-1), 1);
        EXPECT_DOUBLE_EQ(*published.value(PublishedFigureNames::kTotalDebtAmount), 70);
        EXPECT_GE(figures.count(), 1);
    }
    // Withdrawn with the composition: the shell shows a dash, never a stale count.
    EXPECT_EQ(published.value(PublishedFigureNames::kDebtEntryCount), std::nullopt);
    // No value at all is expected, not 0, since 0 would read as a workshop to which nothing is
    // owed.
    EXPECT_EQ(published.value(PublishedFigureNames::kTotalDebtAmount), std::nullopt);
}

// --- the list left to its first read ---------------------------------------------------------

// The start-up's reload leaves the list's first build to its first read, and the badge and the
// home tiles get the count and the total alone meanwhile. Whatever was written before that read, and in whichever order the figures
// and the entries are read, each read must give what a whole build of the lists as they stand
// gives: the entries in their order with their texts, their count, and their total to the
// last bit (the amounts below add up differently in any other order than the list's).
struct DeferredRead
{
    // One step of a case. Write runs its statement and reloads, Figures reads the count and the
    // total only, Entries reads the list, and Arabic switches the language.
    enum Kind { Write, Figures, Entries, Arabic };
    Kind kind;
    // Used by Write steps only; the other kinds leave it null.
    const char* sql = nullptr;
};
struct DeferredCase
{
    const char* name;
    std::vector<DeferredRead> steps;
};

class DeferredDebtList : public DebtOperationsTest, public ::testing::WithParamInterface<DeferredCase> {};

// Plays the steps of one case over the same starting rows. The reads are compared with a build
// made at that moment, so the order of steps is what differs between the cases.
TEST_P(DeferredDebtList, EveryReadGivesWhatAWholeBuildOfTheListsGives)
{
    const auto sql = [this](const char* text) { db().exec(QString::fromUtf8(text)); };
    // The first ticket owes 1. The second has status 2, so its 80 joins the debts only in the
    // cases that deliver it.
    sql("INSERT INTO devices (id, ticketId, customerName, customerPhone, deviceModel, issue, status, estimatedCost, paid, "
        "createdAt, updatedAt, note) VALUES "
        "(1, 'T1', 'Ali', '07700000001', 'A10', 'Screen', 3, 1, 0, 1000, 5000, ''), "
        "(2, 'T2', 'Sara', '07700000002', 'A20', 'Screen', 2, 80, 0, 1100, 1100, '')");
    sql("INSERT INTO retail_sales (id, receiptNo, itemsCount, total, paidAmount, createdAt) VALUES (1, 'C1', 1, 1, 0, 4000)");
    // 2^53 and owings of 1: added largest first each 1 is lost, in any other order they count.
    sql("INSERT INTO external_debts (id, creditorName, title, totalAmount, isActive, createdAt, updatedAt) VALUES "
        "(1, 'Small', 'Loan', 1, 1, 1000, 3000), (2, 'Large', 'Loan', 9007199254740992, 1, 1000, 2000), "
        "(3, 'Small too', '', 1, 1, 1000, 1000)");
    workshop().loadData();
    // Nothing has read the list since the controller's first reload.
    ASSERT_TRUE(ops().isDeferred());

    // Labelled by the workshop's current language, so after a switch the reference carries the new
    // texts.
    const auto wholeBuild = [this] {
        return wholeDebtBuild(workshop(), [this](const QString& ar, const QString& en) { return workshop().tr(ar, en); });
    };
    int step = 0;
    for (const DeferredRead& read : GetParam().steps) {
        SCOPED_TRACE(testing::Message() << "step " << step++);
        if (read.kind == DeferredRead::Write) {
            sql(read.sql);
            // A reload reads nothing from the debts, so a list that waits for its first read goes
            // on waiting through any number of writes.
            workshop().loadData();
            continue;
        }
        if (read.kind == DeferredRead::Arabic) {
            // Only the setting is saved and no reload follows. The next read has to give the new
            // language's texts all the same.
            workshop().saveSetting(Setting::appLanguage, QStringLiteral("ar"));
            continue;
        }
        // Built for each read, because writes and the language may have changed since the one
        // before.
        const std::vector<DebtEntry> whole = wholeBuild();
        if (read.kind == DeferredRead::Figures) {
            EXPECT_EQ(ops().debtsCount(), int(whole.size()));
            // With 2^53 first in the order, each 1 added after it is lost. A total added in
            // another order would keep some of them, so exact equality shows that the figures
            // follow the list's order even before the list is built.
            EXPECT_EQ(ops().totalDebtAmount(), totalDebtAmount(whole));
            continue;
        }
        const DebtList& listed = ops().debtEntries();
        // Reading the entries ends the waiting, and from here on writes are followed on the built
        // list.
        EXPECT_FALSE(ops().isDeferred());
        ASSERT_EQ(listed.size(), whole.size());
        for (size_t i = 0; i < whole.size(); ++i) {
            EXPECT_EQ(listed[i].sourceType, whole[i].sourceType) << i;
            EXPECT_EQ(listed[i].sourceId, whole[i].sourceId) << i;
            EXPECT_EQ(listed[i].remainingAmount, whole[i].remainingAmount) << i;
            EXPECT_EQ(listed[i].title, whole[i].title) << i;
            EXPECT_EQ(listed[i].subtitle, whole[i].subtitle) << i;
        }
        // Read once more after the entries: the total of the built list must agree with the one
        // that may have been given before it existed.
        EXPECT_EQ(ops().totalDebtAmount(), totalDebtAmount(whole));
        EXPECT_EQ(ops().debtsCount(), int(whole.size()));
        for (DebtSourceType type : {DebtSourceType::Device, DebtSourceType::RetailSale, DebtSourceType::External})
            EXPECT_EQ(ops().ledger().countFor(type), debtCountForSource(whole, type));
    }
}

namespace {

using R = DeferredRead;
// A second sale owing 1, later than the first, which ties with the other debts of 1.
const char* const kCreditSale = "INSERT INTO retail_sales (id, receiptNo, itemsCount, total, paidAmount, createdAt) "
                                "VALUES (2, 'C2', 1, 1, 0, 6000)";
// Half of what ticket 1 owes, so its entry stays with 0.5 and drops below the ones.
const char* const kTicketPayment = "INSERT INTO device_payments (deviceId, amount, createdAt) VALUES (1, 0.5, 7000)";
// Brings in the 80 of ticket 2, which had no entry until now.
const char* const kTicketDelivered = "UPDATE devices SET status = 3, updatedAt = 7100 WHERE id = 2";
// Pays the whole of the first external debt, so its entry has to go.
const char* const kDebtPaidOff = "INSERT INTO external_debt_payments (externalDebtId, amount, createdAt) VALUES (1, 1, 7200)";
// The return takes off all that sale 1 owed, so the sale leaves the debts without any payment.
const char* const kSaleReturned = "INSERT INTO retail_sale_returns (saleId, refundAmount, debtReductionAmount, returnedAt, "
                                  "createdAt) VALUES (1, 1, 1, 7300, 7300)";

} // namespace

// The cases differ in what happens before the first read of the entries: nothing, one write,
// several writes with figures read between them, or a change of language. Two cases go on after
// the build: there the writes are followed entry by entry, once in a language that changed after
// the list was made.
INSTANTIATE_TEST_SUITE_P(Reads, DeferredDebtList, ::testing::Values(
    DeferredCase{"FiguresThenEntries", {{R::Figures}, {R::Entries}, {R::Figures}}},
    DeferredCase{"EntriesFirst", {{R::Entries}, {R::Figures}}},
    DeferredCase{"AWriteBeforeAnyRead", {{R::Write, kCreditSale}, {R::Figures}, {R::Entries}}},
    DeferredCase{"AWriteBetweenTwoReadsOfTheFigures",
                 {{R::Figures}, {R::Write, kCreditSale}, {R::Figures}, {R::Write, kTicketPayment}, {R::Figures}, {R::Entries}}},
    DeferredCase{"WritesOfEveryKindBeforeTheEntries",
                 {{R::Write, kCreditSale}, {R::Write, kTicketPayment}, {R::Write, kTicketDelivered}, {R::Write, kDebtPaidOff},
                  {R::Write, kSaleReturned}, {R::Entries}, {R::Figures}}},
    DeferredCase{"WritesFollowedRowByRowAfterTheBuild",
                 {{R::Entries}, {R::Write, kTicketPayment}, {R::Figures}, {R::Write, kSaleReturned}, {R::Entries}}},
    DeferredCase{"TheLanguageChangedWhileItWaits", {{R::Arabic}, {R::Figures}, {R::Entries}}},
    DeferredCase{"TheLanguageChangedAfterTheBuild",
                 {{R::Figures}, {R::Entries}, {R::Arabic}, {R::Write, kCreditSale}, {R::Figures}, {R::Entries}}}),
    [](const ::testing::TestParamInfo<DeferredCase>& info) { return std::string(info.param.name); });

// --- reminder batches ------------------------------------------------------------------------

class ReminderBatches : public DebtOperationsTest
{
protected:
    // The fixture comes first, since the reminders and the link are made with its workshop.
    // Sending is routed to post(), so no message leaves the test.
    void SetUp() override
    {
        DebtOperationsTest::SetUp();
        reminders = std::make_unique<DebtReminders>(workshop(), ops());
        // The pause between two customers is fixed at three seconds, which makes the countdown
        // lines and the times of sending predictable.
        reminders->setDelayDraw([] { return 3; });
        workshop().status().setInstallId(QStringLiteral("install-1"));
        // The service only forwards to post(), which lets a test record the bodies, make sends
        // fail, or take the function away.
        whatsapp.postWhatsappApi = [this](const nlohmann::ordered_json& body, int timeoutMs) {
            return post(body, timeoutMs);
        };
        ops().messaging().setService(&whatsapp);
        link = std::make_unique<WhatsappLink>(workshop());
        ops().messaging().setLink(link.get());
        link->saveConnectionStatus(QStringLiteral("open"));
        // With Iraq selected, a local number such as 07701111111 can be sent in its international
        // form.
        workshop().regional()->updateCountrySelection(QStringLiteral("IQ"));
        snacks->clear();
    }
    void TearDown() override
    {
        // Both objects were made with the workshop, so they are released while it still exists.
        // The fixture's own tear-down comes last.
        reminders.reset();
        link.reset();
        DebtOperationsTest::TearDown();
    }
    // The body is taken by value: a coroutine keeps its own copy of such a parameter, while a
    // reference could outlive the caller's object.
    QCoro::Task<nlohmann::ordered_json> post(nlohmann::ordered_json body, int timeoutMs)
    {
        // Recorded before the failure is decided, so the lists count attempts and not only
        // successful sends.
        sentBodies.push_back(body);
        timeouts.push_back(timeoutMs);
        if (failSends)
            throw std::runtime_error("whatsapp_request_failed");
        co_return nlohmann::ordered_json{{"ok", true}};
    }
    // Stores a delivered ticket without payments, so it owes its whole price. The ticket number
    // serves as the customer's name too.
    void addTicketDebt(const char* ticketId, const char* phone, double owed)
    {
        DeviceModel d;
        d.ticketId = QString::fromLatin1(ticketId);
        d.customerName = QString::fromLatin1(ticketId);
        d.customerPhone = QString::fromLatin1(phone);
        d.status = 3;
        d.estimatedCost = owed;
        d.createdAt = 1000;
        d.updatedAt = 1000;
        store().tickets().insertDevice(d);
    }
    // Steps the manual timers second by second, collecting the progress lines.
    QStringList runFor(int seconds)
    {
        QStringList lines;
        for (int i = 0; i < seconds; ++i) {
            // Read before each step and once more after the last one, so the text shown at the
            // start is included and n seconds give n + 1 lines.
            lines << reminders->debtReminderProgressText();
            timers.advance(1000);
            // Lets work queued by the timers run before the next second is stepped.
            QCoreApplication::processEvents();
        }
        lines << reminders->debtReminderProgressText();
        return lines;
    }

    ScriptedWhatsappService whatsapp;
    std::unique_ptr<WhatsappLink> link;
    std::unique_ptr<DebtReminders> reminders;
    std::vector<nlohmann::ordered_json> sentBodies;
    std::vector<int> timeouts;
    // Read at each send, so a test can switch it between two batches.
    bool failSends = false;
};

// The first message goes at once, the next ones after three and six seconds, so ten seconds are
// enough for all three. The external debt is owed by the workshop itself and has no customer to
// remind, which is why only three are counted.
TEST_F(ReminderBatches, PausesBetweenCustomersWithACountdown)
{
    addTicketDebt("A", "07701111111", 50);
    addTicketDebt("B", "07702222222", 40);
    addTicketDebt("C", "07703333333", 30);
    addDebt(500);  // never in a batch
    workshop().loadData();
    ASSERT_EQ(reminders->debtReminderTargetsCount(), 3);

    auto batch = reminders->sendDebtRemindersToAll(false);
    // Already true before any timer moved, since the batch starts with the call and not with the
    // first tick.
    EXPECT_TRUE(reminders->isSendingDebtReminders());
    const QStringList lines = runFor(10);
    // Asserted before waiting. The timers move only when the test steps them, so waiting for an
    // unfinished batch would never end.
    ASSERT_TRUE(batch.isReady());
    EXPECT_TRUE(QCoro::waitFor(std::move(batch)));
    ASSERT_EQ(sentBodies.size(), 3u);  // two pauses of three seconds
    EXPECT_TRUE(lines.contains(QStringLiteral("Sent 1 of 3. Next in 3 seconds.")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Sent 1 of 3. Next in 1 seconds.")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Sent 2 of 3. Next in 2 seconds.")));
    EXPECT_EQ(reminders->debtReminderProgressText(), QStringLiteral("Sending complete. Sent: 3, failed: 0."));
    EXPECT_EQ(timeouts.front(), 35'000);
    const nlohmann::ordered_json& body = sentBodies.front();
    // ordered_json keeps its fields in the order they were put in, so comparing the names as a
    // list fixes their order as well as their presence.
    std::vector<std::string> keys;
    for (const auto& [key, value] : body.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"action", "ticketId", "customerPhone", "countryCode", "countryDialCode",
                                              "eventKey", "workshopName", "customerName", "amountLabel",
                                              "remainingAmountLabel", "updateTimestampMs", "message",
                                              "minIntervalMinutes"}));
    // The leading 0 of 07701111111 gives way to the dial code 964.
    EXPECT_EQ(body["customerPhone"], "9647701111111");
    EXPECT_FALSE(reminders->isSendingDebtReminders());
}

TEST_F(ReminderBatches, StopDuringAPauseEndsAtTheNextTick)
{
    addTicketDebt("A", "07701111111", 50);
    addTicketDebt("B", "07702222222", 40);
    workshop().loadData();
    auto batch = reminders->sendDebtRemindersToAll(false);
    // The first customer is written to without a pause, so one message is out before the stop is
    // asked for.
    ASSERT_EQ(sentBodies.size(), 1u);
    // The stop comes during the pause of three seconds and must not wait for its end: one second
    // later the batch is over.
    reminders->cancelDebtReminderBatch();
    timers.advance(1000);
    QCoreApplication::processEvents();
    ASSERT_TRUE(batch.isReady());
    // A stopped batch gives false, although one message was sent and none failed.
    EXPECT_FALSE(QCoro::waitFor(std::move(batch)));
    EXPECT_EQ(sentBodies.size(), 1u);
    EXPECT_EQ(reminders->debtReminderProgressText(), QStringLiteral("Sending stopped. Sent: 1, failed: 0."));
}

TEST_F(ReminderBatches, EverySendFailingLeavesTheMonthOpen)
{
    addTicketDebt("A", "07701111111", 50);
    workshop().loadData();
    failSends = true;
    // 2028 is a leap year, so the 29th is the last day of February and the monthly check may run.
    clock.set(QDateTime(QDate(2028, 2, 29), QTime(12, 0)));
    workshop().saveSetting(Setting::debtMonthlyRemindersEnabled, true);
    auto check = reminders->monthly()->maybeRunMonthlyDebtReminder();
    QCoreApplication::processEvents();
    ASSERT_TRUE(check.isReady());
    EXPECT_EQ(sentBodies.size(), 1u);
    // A month in which nothing was delivered must not be marked as done, or the customers would
    // get no reminder until the next one.
    EXPECT_EQ(workshop().settings().reminders().debtReminderLastMonthKey(), QString());

    failSends = false;
    // Nothing but the send has changed since the first try. The same day and the same settings now
    // lead to a delivery, and only then is the month stored.
    auto retry = reminders->monthly()->maybeRunMonthlyDebtReminder();
    QCoreApplication::processEvents();
    ASSERT_TRUE(retry.isReady());
    EXPECT_EQ(workshop().settings().reminders().debtReminderLastMonthKey(), QStringLiteral("2028-02"));
}

TEST_F(ReminderBatches, TheCheckWaitsForTheLastDayOfTheMonth)
{
    addTicketDebt("A", "07701111111", 50);
    workshop().loadData();
    workshop().saveSetting(Setting::debtMonthlyRemindersEnabled, true);
    // One day earlier than the last of the month in a leap year. A check that took February to
    // have 28 days would send here.
    clock.set(QDateTime(QDate(2028, 2, 28), QTime(12, 0)));
    auto early = reminders->monthly()->maybeRunMonthlyDebtReminder();
    // Finished at once, because the check decides by the date before it starts any sending.
    EXPECT_TRUE(early.isReady());
    EXPECT_TRUE(sentBodies.empty());
}

TEST_F(ReminderBatches, ASecondStartWhileOneRunsIsRefused)
{
    addTicketDebt("A", "07701111111", 50);
    addTicketDebt("B", "07702222222", 40);
    workshop().loadData();
    auto first = reminders->sendDebtRemindersToAll(false);
    // The other argument value makes no difference: while one batch runs, the second is refused at
    // once with false.
    auto second = reminders->sendDebtRemindersToAll(true);
    ASSERT_TRUE(second.isReady());
    EXPECT_FALSE(QCoro::waitFor(std::move(second)));
    EXPECT_EQ(lastSnack(), QStringLiteral("Debt reminders are already being sent."));
    // Two customers need a single pause of three seconds, so five are enough for the first batch.
    runFor(5);
    EXPECT_TRUE(first.isReady());
    // One message to each customer: the refused start neither added messages nor disturbed the
    // batch that was running.
    EXPECT_EQ(sentBodies.size(), 2u);
}

TEST_F(ReminderBatches, WithoutTheWhatsappServiceEverySendFails)
{
    addTicketDebt("A", "07701111111", 50);
    workshop().loadData();
    // An empty function takes the place of a missing service. The send must be counted as failed
    // and not end the test with an exception.
    whatsapp.postWhatsappApi = nullptr;
    auto batch = reminders->sendDebtRemindersToAll(false);
    // One customer means no pause, so the batch is over without any timer step.
    ASSERT_TRUE(batch.isReady());
    EXPECT_FALSE(QCoro::waitFor(std::move(batch)));
    EXPECT_TRUE(sentBodies.empty());
}

TEST_F(ReminderBatches, MonthlyChecksStartWithTheApplicationAndStopWithIt)
{
    reminders->monthly()->installMonthlyChecks();
    // Saved after the checks were installed but before start-up is announced finished, so the
    // switch has to be read at that later moment.
    workshop().saveSetting(Setting::debtMonthlyRemindersEnabled, true);
    workshop().hooks().startupFinished.notify();
    EXPECT_TRUE(reminders->monthly()->isDebtMonthlyCheckRunning());
    // Only the switch that is on starts its timer; the installments' one is still off.
    EXPECT_FALSE(reminders->monthly()->isInstallmentMonthlyCheckRunning());
    EXPECT_TRUE(reminders->monthly()->updateInstallmentMonthlyRemindersEnabled(true));
    // While the application runs, changing a switch starts or stops its check right away, without
    // a new start-up.
    EXPECT_TRUE(reminders->monthly()->isInstallmentMonthlyCheckRunning());
    EXPECT_TRUE(reminders->monthly()->updateDebtMonthlyRemindersEnabled(false));
    EXPECT_FALSE(reminders->monthly()->isDebtMonthlyCheckRunning());

    workshop().onClose();
    EXPECT_FALSE(reminders->monthly()->isInstallmentMonthlyCheckRunning());
    // After closing, the switch is still saved and the call succeeds, but no timer may start
    // again, as nothing would stop it any more.
    EXPECT_TRUE(reminders->monthly()->updateDebtMonthlyRemindersEnabled(true));
    EXPECT_FALSE(reminders->monthly()->isDebtMonthlyCheckRunning());
    // Counts over all manual timers, so a timer left behind by either check would show.
    EXPECT_EQ(timers.activeCount(), 0);
}

// The order matters when the save fails: a switch that changed first would show a state that is
// lost at the next start.
TEST_F(ReminderBatches, MonthlySwitchIsSavedBeforeItShows)
{
    EXPECT_TRUE(reminders->monthly()->updateDebtMonthlyRemindersEnabled(true));
    EXPECT_TRUE(workshop().settings().reminders().debtMonthlyRemindersEnabled());
    EXPECT_EQ(lastSnack(), QStringLiteral("End-of-month debt reminders enabled."));
    // Without its table the next save must fail. The call then returns false and the switch still
    // reads as on, which is what was stored last.
    db().execute(QStringLiteral("DROP TABLE settings"));
    EXPECT_FALSE(reminders->monthly()->updateDebtMonthlyRemindersEnabled(false));
    EXPECT_TRUE(workshop().settings().reminders().debtMonthlyRemindersEnabled());
}

} // namespace
