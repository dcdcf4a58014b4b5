/*
 * Exercises the customer operations over a real store: saving, phone changes, deletion, collecting
 * one payment over several tickets, receipt numbers and calls. A test seeds rows straight into the
 * store, usually calls reload() so that the controller's lists match them, acts through ops(),
 * then judges the last snackbar text together with the rows left behind. Where a seed is not
 * reloaded, the lists lag behind the store, and only checks made on the stored rows can notice it.
 * The collecting tests share one class that gives a customer three tickets owing 10 each.
 */
#include "customers_fixture.h"

#include "core/workshop_controller.h"
#include "data/store_error.h"
#include "support/named_case.h"
#include "support/refused_write.h"
#include "tickets/ticket_events.h"

#include <gtest/gtest.h>

namespace {

using Method = CustomerCollectionDistributionMethod;

// --- saving -----------------------------------------------------------------------------------

struct PhoneFormCase : NamedCase
{
    // Read as UTF-8 because one case is typed in Arabic-Indic digits; the stored form holds plain
    // ASCII digits, so the test reads it as Latin-1.
    const char* typed;
    const char* stored;
};

class SavedPhoneForms : public CustomersFixture, public ::testing::WithParamInterface<PhoneFormCase> {};

// Both saves pass no old phone, so the second can reach the first one's row only if the typed form
// is brought to 07701234567 before the lookup. A form kept as typed would give a second customer,
// and the size check would stop the test before it reads the first element.
TEST_P(SavedPhoneForms, AreStoredNormalisedAndFindTheSavedCustomer)
{
    ASSERT_TRUE(ops().saveCustomer(QStringLiteral("Ali"), std::nullopt, QStringLiteral("07701234567")));
    ASSERT_TRUE(ops().saveCustomer(QStringLiteral("Ali Hassan"), std::nullopt, QString::fromUtf8(GetParam().typed)));
    ASSERT_EQ(workshop().lists().tickets().customers().size(), 1u) << "the second save renames the saved customer";
    EXPECT_EQ(workshop().lists().tickets().customers()[0].phone, QString::fromLatin1(GetParam().stored));
    EXPECT_EQ(workshop().lists().tickets().customers()[0].name, QStringLiteral("Ali Hassan"));
    EXPECT_EQ(lastSnack(), QStringLiteral("Customer saved successfully"));
}

// The forms rely on the fixture's country, Iraq: "+964 770 123 4567" and "00964-770-123-4567" lose
// their separators and have the dial code replaced by a single 0. The other two are local numbers
// already and need only their blanks dropped or their digits turned into ASCII ones.
INSTANTIATE_TEST_SUITE_P(Customers, SavedPhoneForms,
                         ::testing::Values(PhoneFormCase{{"Plus964"}, "+964 770 123 4567", "07701234567"},
                                           PhoneFormCase{{"Zeros964"}, "00964-770-123-4567", "07701234567"},
                                           PhoneFormCase{{"Blanks"}, " 0770 123 4567 ", "07701234567"},
                                           PhoneFormCase{{"ArabicDigits"}, "٠٧٧٠١٢٣٤٥٦٧", "07701234567"}),
                         CaseName());

// " - " is not empty as text but leaves nothing once its separators are dropped, so it gets the
// same message as a missing phone. The busy check makes sure an early refusal does not leave the
// controller marked as working.
TEST_F(CustomersFixture, PhoneWithoutDigitsIsRefusedAndNothingWritten)
{
    EXPECT_FALSE(ops().saveCustomer(QStringLiteral("Ali"), std::nullopt, QStringLiteral(" - ")));
    EXPECT_EQ(lastSnack(), QStringLiteral("Customer name and phone are required"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM customers"), 0);
    EXPECT_FALSE(workshop().status().isBusy());
}

// The second argument of saveCustomer names the row to edit by its old phone, and the third is the
// new one. Ticket and sale follow the customer to the new phone, while an installment plan keeps
// the phone it was made with.
TEST_F(CustomersFixture, APhoneChangeMovesTicketsAndSalesOnly)
{
    addCustomer(QStringLiteral("Sara"), QStringLiteral("07701111111"));
    addTicket(QStringLiteral("10000001"), QStringLiteral("07701111111"), 50);
    addSale(QStringLiteral("R1"), QStringLiteral("07701111111"), 20);
    // The plan carries the same old phone as the ticket and the sale, so an update that matched
    // plans by phone as well would show in the check further down.
    InstallmentPlanModel plan;
    plan.customerName = QStringLiteral("Sara");
    plan.customerPhone = QStringLiteral("07701111111");
    plan.principalAmount = 100;
    store().receivables().insertInstallmentPlan(plan);
    reload();
    ASSERT_TRUE(ops().saveCustomer(QStringLiteral("Sara K"), QStringLiteral("07701111111"), QStringLiteral("07702222222")));
    EXPECT_EQ(lastSnack(), QStringLiteral("Customer updated successfully"));
    EXPECT_EQ(workshop().lists().tickets().devices()[0].customerPhone, QStringLiteral("07702222222"));
    EXPECT_EQ(workshop().lists().tickets().devices()[0].customerName, QStringLiteral("Sara K"));
    EXPECT_EQ(workshop().lists().retail().retailSales()[0].customerPhone, QStringLiteral("07702222222"));
    EXPECT_EQ(workshop().lists().money().installmentPlans()[0].customerPhone, QStringLiteral("07701111111"));
    // The card figures are looked up by phone: sale R1 must now count under the new number, which
    // gives one purchase.
    EXPECT_EQ(ops().cardFigures().figuresFor(QStringLiteral("07702222222")).purchasesCount, 1);
}

// The refused statement is the one on the tickets, so a customer row changed in the same save has
// to be rolled back with it. Rows are read from the store here, not from the lists, which could
// still show the old values after a partial write.
TEST_F(CustomersFixture, APhoneChangeRefusedHalfWayKeepsTheRowsAndTheDataVersion)
{
    addCustomer(QStringLiteral("Sara"), QStringLiteral("07701111111"));
    addTicket(QStringLiteral("10000001"), QStringLiteral("07701111111"), 50);
    reload();
    const QString version = storedDataVersion();
    // The version held in memory is noted beside the stored one, because a failed save must not
    // let it run ahead of what the store holds.
    const qint64 shown = workshop().settings().cloud().localDataVersionMs();
    refuseRowChanges(db(), "UPDATE", "devices");
    EXPECT_FALSE(ops().saveCustomer(QStringLiteral("Sara K"), QStringLiteral("07701111111"), QStringLiteral("07702222222")));
    EXPECT_EQ(store().reads().getCustomers()[0].phone, QStringLiteral("07701111111"));
    EXPECT_EQ(store().reads().getCustomers()[0].name, QStringLiteral("Sara"));
    EXPECT_EQ(store().reads().getDevices()[0].customerPhone, QStringLiteral("07701111111"));
    EXPECT_EQ(storedDataVersion(), version);
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), shown);

    // Taken again, the change and its version reach the store in the same commit.
    db().exec(QStringLiteral("DROP TRIGGER refuse_UPDATE_devices"));
    // The fixture's clock stands still. Without this step a version stamped during the set-up
    // could already equal clock.nowMs(), and the checks below would pass even if the save wrote
    // none.
    clock.advance(1000);
    ASSERT_TRUE(ops().saveCustomer(QStringLiteral("Sara K"), QStringLiteral("07701111111"), QStringLiteral("07702222222")));
    EXPECT_EQ(storedDataVersion(), QString::number(clock.nowMs()));
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), clock.nowMs());
}

// A save without an old phone may rename the customer found under that number, but an edit that
// moves one customer onto another's number is refused. Sara's ticket keeps her phone, and Omar's
// row keeps both its name and its number.
TEST_F(CustomersFixture, APhoneChangeOntoATakenPhoneChangesNothing)
{
    addCustomer(QStringLiteral("Sara"), QStringLiteral("07701111111"));
    addCustomer(QStringLiteral("Omar"), QStringLiteral("07702222222"));
    addTicket(QStringLiteral("10000001"), QStringLiteral("07701111111"), 50);
    reload();
    EXPECT_FALSE(ops().saveCustomer(QStringLiteral("Sara"), QStringLiteral("07701111111"), QStringLiteral("07702222222")));
    EXPECT_EQ(lastSnack(), QStringLiteral("Phone number is already used by another customer"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM devices WHERE customerPhone = '07701111111'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM customers WHERE name = 'Omar' AND phone = '07702222222'"), 1);
    EXPECT_FALSE(workshop().status().isBusy());
}

// No customer is stored at all, which is what an edit meets when the row went away after its form
// was opened. The edit must not fall back to adding a new one.
TEST_F(CustomersFixture, EditOfACustomerDeletedMeanwhileIsNotFound)
{
    EXPECT_FALSE(ops().saveCustomer(QStringLiteral("Sara"), QStringLiteral("07701111111"), QStringLiteral("07702222222")));
    EXPECT_EQ(lastSnack(), QStringLiteral("Customer was not found"));
}

// --- deleting ---------------------------------------------------------------------------------

TEST_F(CustomersFixture, DeletingTakesNotRepairedTicketsAndCountsThemInTheQuestion)
{
    addCustomer(QStringLiteral("Sara"), QStringLiteral("07701111111"));
    // The ticket has the default status 1 and gets a payment of 10, so the deletion has a payment
    // row to take along; the next ticket has status 4, and the third belongs to another phone and
    // must survive.
    const qint64 open = addTicket(QStringLiteral("10000001"), QStringLiteral("07701111111"), 50);
    addTicket(QStringLiteral("10000002"), QStringLiteral("07701111111"), 50, 0, 1000, 4);
    addTicket(QStringLiteral("10000003"), QStringLiteral("07709999999"), 50);
    addPayment(open, 10);
    reload();
    const CustomerModel sara = customerOf(QStringLiteral("07701111111"));
    // Two of the three tickets carry Sara's phone, one of status 1 and one of status 4, and both
    // are counted.
    EXPECT_EQ(ops().ticketsRemovedWithCustomer(sara), 2);
    QList<qint64> tracked;
    TicketEvents tickets;
    // Collects the id of each ticket announced as removed, so that the test can tell that the
    // tracking side hears of both tickets and not just of the customer.
    const Subscription tracking =
        tickets.removed.subscribe(QStringLiteral("deleteDeviceFromTracking"), [&](const DeviceModel& d) { tracked << *d.id; });
    ops().setTicketEvents(&tickets);
    ASSERT_TRUE(ops().deleteCustomer(sara));
    EXPECT_EQ(lastSnack(), QStringLiteral("Customer and all devices were deleted"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM devices"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM device_payments"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM customers"), 0);
    EXPECT_EQ(tracked.size(), 2);
}

// The record has an id that no row carries, but the phone of a living customer. With an id present
// the phone must not be used for matching, or Omar's ticket would be deleted in Sara's name. The
// call still succeeds, since the customer asked for is already gone.
TEST_F(CustomersFixture, AnIdThatNamesNoRowDeletesNothingElse)
{
    addCustomer(QStringLiteral("Omar"), QStringLiteral("07701111111"));
    addTicket(QStringLiteral("10000001"), QStringLiteral("07701111111"), 50);
    reload();
    CustomerModel gone = records::customer(QStringLiteral("Sara"), QStringLiteral("07701111111"));
    gone.id = 999;
    QList<qint64> tracked;
    TicketEvents tickets;
    const Subscription tracking =
        tickets.removed.subscribe(QStringLiteral("deleteDeviceFromTracking"), [&](const DeviceModel& d) { tracked << *d.id; });
    ops().setTicketEvents(&tickets);
    EXPECT_EQ(ops().ticketsRemovedWithCustomer(gone), 0);
    EXPECT_TRUE(ops().deleteCustomer(gone));
    EXPECT_EQ(count("SELECT COUNT(*) FROM devices"), 1) << "Omar's ticket must stay";
    EXPECT_EQ(count("SELECT COUNT(*) FROM customers"), 1);
    EXPECT_TRUE(tracked.isEmpty());
}

// Without an id the phone decides, compared in its normalised form. One ticket is stored as
// 07701111111 and the other as "+964 770 111 1111"; both belong to Sara, and her own row is found
// although the record spells the number the long way.
TEST_F(CustomersFixture, ACustomerWithoutIdGoesByItsPhoneForms)
{
    addCustomer(QStringLiteral("Sara"), QStringLiteral("07701111111"));
    addTicket(QStringLiteral("10000001"), QStringLiteral("07701111111"), 50);
    addTicket(QStringLiteral("10000002"), QStringLiteral("+964 770 111 1111"), 50);
    reload();
    const CustomerModel sara = records::customer(QStringLiteral("Sara"), QStringLiteral("+964 770 111 1111"));
    EXPECT_EQ(ops().ticketsRemovedWithCustomer(sara), 2);
    ASSERT_TRUE(ops().deleteCustomer(sara));
    EXPECT_EQ(count("SELECT COUNT(*) FROM devices"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM customers"), 0);
}

// --- collecting -------------------------------------------------------------------------------

class Collections : public CustomersFixture
{
protected:
    // Creation times 3000, 2000 and 1000 make the first ticket the newest and the third the
    // oldest, which decides who gets a leftover cent. Each owes 10, so 30 is due in all. The
    // snackbars are cleared last, so that a test sees only its own.
    void SetUp() override
    {
        CustomersFixture::SetUp();
        addCustomer(QStringLiteral("Sara"), phone);
        a = addTicket(QStringLiteral("10000003"), phone, 10, 0, 3000);
        b = addTicket(QStringLiteral("10000002"), phone, 10, 0, 2000);
        c = addTicket(QStringLiteral("10000001"), phone, 10, 0, 1000);
        reload();
        snacks->clear();
    }
    // Looks the customer up in the loaded lists at the time of the call. The shares may stay empty
    // for an equal split; a manual one gives ticket and amount pairs. An empty result means that
    // the collection was refused.
    std::optional<CustomerCollectionReceiptModel> collect(Method method, double amount, CollectionAllocations shares = {})
    {
        return ops().createCustomerCollectionReceipt(customerOf(phone), shares, method, amount);
    }
    const QString phone = QStringLiteral("07701111111");
    qint64 a = 0, b = 0, c = 0;
};

// 10 over three tickets is 3.33 each, which adds up to 9.99, so one ticket has to pay 3.34 for the
// rows to sum to the amount taken. What is due falls from 30 to 20.
TEST_F(Collections, EqualCollectionWritesOneRowPerShareUnderOneNumber)
{
    // The scripted draw of 42 becomes the receipt number padded with zeros to eight digits.
    random.draws = {42};
    const auto receipt = collect(Method::Equal, 10);
    ASSERT_TRUE(receipt);
    EXPECT_EQ(receipt->receiptNo, QStringLiteral("00000042"));
    EXPECT_EQ(lastSnack(), QStringLiteral("Collection receipt #00000042 created successfully"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM device_payments WHERE receiptNo = '00000042' AND distributionMethod = 'equal'"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM device_payments WHERE deviceId = (SELECT id FROM devices WHERE ticketId = '10000003') "
                    "AND amount = 3.34"),
              1) << "the newest ticket takes the leftover cent";
    EXPECT_DOUBLE_EQ(receipt->totalAmount, 10);
    EXPECT_DOUBLE_EQ(receipt->remainingBefore, 30);
    EXPECT_DOUBLE_EQ(receipt->remainingAfter, 20);
    EXPECT_FALSE(workshop().status().isBusy());
}

TEST_F(Collections, TheCreatedReceiptIsTheOneAReprintRebuilds)
{
    // Manual, one ticket left out: the created receipt covers only what it paid.
    const auto receipt = collect(Method::Manual, 6, {{a, 4}, {b, 2}, {c, 0}});
    ASSERT_TRUE(receipt);
    const auto rebuilt = ops().collectionReceiptsForCustomer(phone);
    ASSERT_EQ(rebuilt.size(), 1u);
    EXPECT_EQ(rebuilt[0].receiptNo, receipt->receiptNo);
    EXPECT_DOUBLE_EQ(rebuilt[0].totalAmount, receipt->totalAmount);
    EXPECT_DOUBLE_EQ(rebuilt[0].remainingBefore, receipt->remainingBefore);
    EXPECT_DOUBLE_EQ(rebuilt[0].remainingAfter, receipt->remainingAfter);
    // Only the two paid tickets count, 10 and 10, so 20 was due before and 14 after; the ticket
    // with a share of 0 would have made it 30.
    EXPECT_DOUBLE_EQ(receipt->remainingBefore, 20);
    ASSERT_EQ(rebuilt[0].items.size(), receipt->items.size());
    // Items are compared by position, so a reprint must also list the tickets in the order of the
    // created receipt.
    for (size_t i = 0; i < receipt->items.size(); ++i) {
        EXPECT_EQ(rebuilt[0].items[i].ticketId, receipt->items[i].ticketId);
        EXPECT_DOUBLE_EQ(rebuilt[0].items[i].remainingAfter, receipt->items[i].remainingAfter);
    }
}

// One refused collection. The message is matched as a beginning only, because one of them goes on
// with an amount after its opening bracket.
struct RefusalCase : NamedCase
{
    Method method;
    double amount;
    std::vector<double> shares;  // for a, b, c
    const char* message;
};

class CollectionRefusals : public Collections, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(CollectionRefusals, ShowTheirMessageAndWriteNothing)
{
    const RefusalCase& r = GetParam();
    CollectionAllocations shares;
    // Ticket ids exist only once SetUp has inserted the rows, so the cases hold bare amounts,
    // which are paired with the ids here by position.
    const qint64 ids[] = {a, b, c};
    for (size_t i = 0; i < r.shares.size(); ++i)
        shares.emplace_back(ids[i], r.shares[i]);
    EXPECT_FALSE(collect(r.method, r.amount, shares));
    EXPECT_TRUE(lastSnack().startsWith(QString::fromUtf8(r.message))) << lastSnack().toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM device_payments"), 0);
    EXPECT_FALSE(workshop().status().isBusy());
}

INSTANTIATE_TEST_SUITE_P(
    Collections, CollectionRefusals,
    ::testing::Values(
        RefusalCase{{"ZeroAmount"}, Method::Equal, 0, {}, "Enter a valid amount greater than zero"},
        RefusalCase{{"MoreThanOwed"}, Method::Equal, 30.01, {}, "Amount is greater than total remaining ("},
        RefusalCase{{"SumOffByTwoCents"}, Method::Manual, 10, {5, 4.98, 0}, "Manual distribution total does not match paid amount"},
        RefusalCase{{"ShareAboveRemaining"}, Method::Manual, 11, {11, 0, 0}, "Invalid distribution: device 10000003 amount exceeds remaining"},
        RefusalCase{{"AllEmpty"}, Method::Manual, 5, {0, 0, 0}, "Enter a valid manual distribution across devices"}),
    CaseName());

TEST_F(Collections, APaymentWrittenBehindThePageIsCaughtInTheTransaction)
{
    // Another window took 8 off the newest ticket; this controller has not reloaded.
    addPayment(a, 8);
    // In the loaded lists the ticket still owes 10, so 9 looks possible; in the store only 2
    // remain. The refusal therefore has to come from the stored rows.
    EXPECT_FALSE(collect(Method::Manual, 9, {{a, 9}}));
    EXPECT_EQ(lastSnack(), QStringLiteral("Invalid distribution: device 10000003 amount exceeds remaining"));
    // The seeded payment of 8 has no receipt number, so this counts only rows that a collection
    // would have written.
    EXPECT_EQ(count("SELECT COUNT(*) FROM device_payments WHERE receiptNo <> ''"), 0);
}

// The lists do not know the stored number, so the draw of 42 looks free and the clash shows only
// against the stored rows. The one payment counted at the end is the seeded one.
TEST_F(Collections, AReceiptNumberStoredMeanwhileIsRefused)
{
    addPayment(c, 1, 100, QStringLiteral("00000042"), QStringLiteral("equal"));  // not reloaded
    random.draws = {42};
    EXPECT_FALSE(collect(Method::Equal, 3));
    EXPECT_EQ(count("SELECT COUNT(*) FROM device_payments"), 1);
}

// The listener throws for each ticket, and it is still called three times: one failed push neither
// stops the next nor undoes the payments of 1 each.
TEST_F(Collections, AFailedPushAfterTheCommitLeavesTheReceipt)
{
    int pushes = 0;
    TicketEvents tickets;
    const Subscription tracking =
        tickets.saved.subscribe(QStringLiteral("syncDeviceToTracking"), [&](const DeviceModel&, const std::optional<DeviceModel>&) {
        ++pushes;
        throw std::runtime_error("offline");
    });
    ops().setTicketEvents(&tickets);
    const auto receipt = collect(Method::Equal, 3);
    ASSERT_TRUE(receipt) << "a committed collection is the result; a retry would collect twice";
    EXPECT_EQ(pushes, 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM device_payments"), 3);
}

TEST_F(Collections, NoPendingTicketIsAnInfoNotice)
{
    EXPECT_FALSE(ops().createCustomerCollectionReceipt(records::customer(QStringLiteral("X"), QStringLiteral("0790")), {},
                                                       Method::Equal, 5));
    EXPECT_EQ(lastSnack(), QStringLiteral("No remaining dues for this customer devices"));
    EXPECT_FALSE(snacks->last().at(2).toBool());
}

// Numbers 42 and 1 are taken and each draw gives 42, so after 5,000 tries the counter is used.
// From 99,999,999 it wraps to 1, finds that taken and settles on 2, which is then kept both in
// memory and in the store.
TEST_F(Collections, ForcedCollisionsFallToTheCounterWhichWraps)
{
    addPayment(c, 1, 100, QStringLiteral("00000042"));
    addPayment(c, 1, 100, QStringLiteral("00000001"));
    reload();
    random.draws = {42};  // every one of the 5,000 draws is taken
    workshop().saveSetting(Setting::collectionReceiptSequence, qint64(99'999'999));
    EXPECT_EQ(ops().generateCollectionReceiptNo(), QStringLiteral("00000002"));
    EXPECT_EQ(random.calls, 5000);
    EXPECT_EQ(workshop().plain().collectionReceiptSequence, 2);
    EXPECT_EQ(store().getSettings().value(QStringLiteral("collectionReceiptSequence")), QStringLiteral("2"));
}

// The only scripted draw is taken, so the number has to come from the counter, which steps from 7
// to 8. When the payment rows are refused that step must be undone in memory as well as in the
// store; the second try then gives 8, not 9.
TEST_F(Collections, ARefusedReceiptLeavesTheCounterThePaymentsAndTheDataVersion)
{
    random.draws = {42};
    addPayment(c, 1, 100, QStringLiteral("00000042"));
    reload();
    // The clock does not move in this test. A version stamped by this seed would already equal
    // clock.nowMs(), and the last check could not tell whether the receipt wrote its own.
    workshop().saveSetting(Setting::collectionReceiptSequence, qint64(7), SettingSave(SettingSave::KeepDataVersion));
    const QString version = storedDataVersion();
    refuseRowChanges(db(), "INSERT", "device_payments");
    EXPECT_FALSE(collect(Method::Equal, 9));
    EXPECT_EQ(workshop().plain().collectionReceiptSequence, 7);
    EXPECT_EQ(store().getSettings().value(QStringLiteral("collectionReceiptSequence")), QStringLiteral("7"));
    EXPECT_EQ(store().reads().getDevicePayments().size(), 1u);
    EXPECT_EQ(storedDataVersion(), version);

    // The counter's step, the payments and the version go in together.
    db().exec(QStringLiteral("DROP TRIGGER refuse_INSERT_device_payments"));
    const auto receipt = collect(Method::Equal, 9);
    ASSERT_TRUE(receipt);
    EXPECT_EQ(receipt->receiptNo, QStringLiteral("00000008"));
    EXPECT_EQ(workshop().plain().collectionReceiptSequence, 8);
    EXPECT_EQ(store().getSettings().value(QStringLiteral("collectionReceiptSequence")), QStringLiteral("8"));
    EXPECT_EQ(storedDataVersion(), QString::number(clock.nowMs()));
}

// --- calling ----------------------------------------------------------------------------------

TEST_F(CustomersFixture, ACallOpensATelephoneLinkInLocalForm)
{
    ops().callCustomer(QStringLiteral("+964 770 123 4567"));
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened[0].toString(), QStringLiteral("tel:07701234567"));
    // Without a digit there is nothing to dial, so the call ends in a message.
    ops().callCustomer(QStringLiteral("--"));
    EXPECT_EQ(lastSnack(), QStringLiteral("Invalid phone number"));
    // From here the recording opener reports failure, which stands for a computer without a
    // program for telephone links.
    opener.answer = false;
    ops().callCustomer(QStringLiteral("0770"));
    EXPECT_EQ(lastSnack(), QStringLiteral("Could not start the call"));
}

} // namespace
