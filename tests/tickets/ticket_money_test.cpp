/*
 * Saves tickets and takes payments through the fixture's operations, then compares what the store
 * holds, what the lists show and what the last snack says. The refusal tests run from tables of
 * cases: a valid ticket is stored, a snapshot of the store is taken, the bad value is sent in and
 * the snapshot must still match. Other tests change rows through db(), past the workshop's lists,
 * to act as a second window. A payment must then judge the amount owed and refresh the tickets
 * list by the stored rows.
 */
#include "tickets/ticket_fixture.h"

#include "core/money_format.h"
#include "data/store_error.h"
#include "support/named_case.h"
#include "support/store_files.h"
#include "tickets/rules/ticket_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

// The money a ticket stores and the payments it takes, driven as any caller may drive them:
// a refused value leaves the store as it was and says why; an accepted one is stored in whole
// cents and the store's backup of it restores.

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");
// At 1e12 neighbouring doubles lie about 0.0001 apart, so an amount one cent away from this one is
// still a value of its own and the bound can be tested to the cent.
constexpr double kFirstPastBound = 1'000'000'000'000.00;

const QString kNotANumber = QStringLiteral("The amount is not a valid number");
const QString kTooLarge = QStringLiteral("The amount is larger than the largest amount that can be stored");
const QString kNegative = QStringLiteral("The cost and the amount paid cannot be negative");
const QString kGone = QStringLiteral("This device no longer exists");

class TicketMoney : public TicketFixture
{
protected:
    // Null when no snack was shown, so a check on the message fails as a normal expectation;
    // calling back() on an empty container would be undefined.
    QString lastMessage() const { return snacks.empty() ? QString() : snacks.back().message; }
};

// One amount that must be refused, given as a change to a ticket that is valid without it. The
// same change is applied to a new ticket and to a stored one.
struct RefusedTicketMoney : NamedCase
{
    std::function<void(DeviceModel&)> spoil;
    QString message;  // the start of the message shown
};

class RefusedTicketMoneyTest : public TicketMoney, public ::testing::WithParamInterface<RefusedTicketMoney>
{
};

// The snapshot is taken once the first ticket is stored, so it holds a row that a half-kept edit
// would alter, and a half-kept new ticket would add one. Both refusals are made before the store
// is compared.
TEST_P(RefusedTicketMoneyTest, SaveIsRefusedWithItsMessageAndNothingStored)
{
    ASSERT_TRUE(operations->saveDevice(ticket(QStringLiteral("10000001"))));
    const DeviceModel stored = *operations->getDeviceByTicketId(QStringLiteral("10000001"));
    const QString before = storeContent(db());

    DeviceModel fresh = ticket(QStringLiteral("10000002"));
    GetParam().spoil(fresh);
    EXPECT_FALSE(operations->saveDevice(fresh)) << "a new ticket";
    EXPECT_TRUE(lastMessage().startsWith(GetParam().message)) << lastMessage().toStdString();

    // The copy keeps the id of the stored ticket, which makes this save an edit.
    DeviceModel edited = stored;
    GetParam().spoil(edited);
    EXPECT_FALSE(operations->saveDevice(edited)) << "an edit";
    EXPECT_TRUE(lastMessage().startsWith(GetParam().message)) << lastMessage().toStdString();

    EXPECT_EQ(storeContent(db()), before);
    EXPECT_FALSE(workshop().status().isBusy());
}

// The message tells which rule caught the value. NaN compares false with any number, so a plain
// range check would let it through; minus infinity counts as negative, not as too large; 1e308 is
// finite, but a hundred times that, its value in cents, no longer fits a double.
INSTANTIATE_TEST_SUITE_P(TicketMoney, RefusedTicketMoneyTest, ::testing::Values(
    RefusedTicketMoney{{"CostNaN"}, [](DeviceModel& d) { d.estimatedCost = kNaN; }, kNotANumber},
    RefusedTicketMoney{{"CostInfinite"}, [](DeviceModel& d) { d.estimatedCost = kInf; }, kTooLarge},
    RefusedTicketMoney{{"CostMinusInfinite"}, [](DeviceModel& d) { d.estimatedCost = -kInf; }, kNegative},
    RefusedTicketMoney{{"Cost1e308"}, [](DeviceModel& d) { d.estimatedCost = 1e308; }, kTooLarge},
    RefusedTicketMoney{{"CostFirstPastBound"}, [](DeviceModel& d) { d.estimatedCost = kFirstPastBound; }, kTooLarge},
    RefusedTicketMoney{{"CostNegative"}, [](DeviceModel& d) { d.estimatedCost = -5; }, kNegative},
    RefusedTicketMoney{{"PaidNaN"}, [](DeviceModel& d) { d.paid = kNaN; }, kNotANumber},
    RefusedTicketMoney{{"PaidInfinite"}, [](DeviceModel& d) { d.paid = kInf; }, kTooLarge},
    RefusedTicketMoney{{"PaidFirstPastBound"}, [](DeviceModel& d) { d.paid = kFirstPastBound; }, kTooLarge},
    RefusedTicketMoney{{"PaidNegative"}, [](DeviceModel& d) { d.paid = -5; }, kNegative},
    RefusedTicketMoney{{"PartCostInfinite"}, [](DeviceModel& d) { d.partCost = kInf; }, kTooLarge}),
    CaseName());

// Follows one ticket to zero: cost 100, paid 5.555 stored as 5.55, so 94.45 is left; 94.46 is
// refused and 94.45 settles it. Had 5.555 been kept, the exact remaining would be 94.445, and no
// payment in whole cents would bring it to zero.
TEST_F(TicketMoney, PaidAtIntakeIsStoredInCentsSoTheShownRemainingSettlesTheTicket)
{
    DeviceModel d = ticket(QStringLiteral("10000001"));
    d.estimatedCost = 100;
    d.paid = 5.555;
    ASSERT_TRUE(operations->saveDevice(d));
    const DeviceModel stored = *operations->getDeviceByTicketId(QStringLiteral("10000001"));
    // The double of 5.555 lies just below the tie: 5.55, as every amount rounds.
    EXPECT_EQ(stored.paid, 5.55);
    // Reads the column itself, since the model above could have been rounded on its way to the
    // caller while the row was not.
    const auto row = firstRow(db().database(), QStringLiteral("SELECT paid FROM devices"), {});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value(0).toReal(), 5.55);

    const double shown = roundMoney(remainingForDevice(stored, workshop().lists().tickets().devicePayments()));
    EXPECT_EQ(shown, 94.45);
    EXPECT_FALSE(operations->addPayment(stored, 94.46)) << "more than is left";
    ASSERT_TRUE(operations->addPayment(stored, shown)) << lastMessage().toStdString();
    // `stored` is the copy from before the payment, so the ticket is read again before the
    // remaining is worked out.
    const DeviceModel paid = *operations->getDeviceById(stored.id);
    EXPECT_EQ(remainingForDevice(paid, workshop().lists().tickets().devicePayments()), 0.0);
    EXPECT_EQ(backupRoundTrip(db()), QString());
}

// With 5.555 in the row, the exact remaining of the 100 owed is 94.445, which lies between two
// cents. A payment compared with that unrounded figure could be refused although it is the very
// amount shown, so the limit has to allow for the rounding.
TEST_F(TicketMoney, StoredUnroundedPaidStillAcceptsTheRemainingShown)
{
    ASSERT_TRUE(operations->saveDevice(ticket(QStringLiteral("10000001"))));
    // A ticket an earlier version stored with a paid amount that is not whole cents.
    db().database().execute(QStringLiteral("UPDATE devices SET paid = 5.555"));
    // The UPDATE above went straight to the database; the lists have to be read again for the
    // ticket to carry the 5.555.
    workshop().loadData();
    const DeviceModel stored = *operations->getDeviceByTicketId(QStringLiteral("10000001"));
    const double shown = roundMoney(remainingForDevice(stored, workshop().lists().tickets().devicePayments()));
    ASSERT_TRUE(operations->addPayment(stored, shown)) << lastMessage().toStdString();
    EXPECT_EQ(count(QStringLiteral("device_payments")), 1);
}

// Counterpart of the kFirstPastBound cases: the bound itself is accepted. The amount paid is one
// cent lower, so two different values at the top of the range have to come through storing and
// restoring.
TEST_F(TicketMoney, LargestStorableAmountIsKeptAndItsBackupRestores)
{
    DeviceModel d = ticket(QStringLiteral("10000001"));
    d.estimatedCost = kMaxMoneyAmount;
    d.paid = kMaxMoneyAmount - 0.01;
    ASSERT_TRUE(operations->saveDevice(d));
    EXPECT_EQ(operations->getDeviceByTicketId(QStringLiteral("10000001"))->estimatedCost, kMaxMoneyAmount);
    EXPECT_EQ(backupRoundTrip(db()), QString());
}

TEST_F(TicketMoney, EditOfATicketDeletedMeanwhileIsRefusedAndStoresNothing)
{
    ASSERT_TRUE(operations->saveDevice(ticket(QStringLiteral("10000001"))));
    // The copy is taken before the delete and keeps its id, as a page left open would. Its save
    // must end in a refusal, not in a silent success or in the ticket being stored anew.
    DeviceModel stored = *operations->getDeviceByTicketId(QStringLiteral("10000001"));
    db().tickets().deleteDeviceById(*stored.id);  // another window
    const QString before = storeContent(db());
    // Drops the messages of the setup, so what is read below can only come from the refused save.
    snacks.clear();

    stored.issue = QStringLiteral("Battery");
    EXPECT_FALSE(operations->saveDevice(stored));
    EXPECT_EQ(lastMessage(), kGone);
    EXPECT_TRUE(snacks.back().isError);
    EXPECT_EQ(storeContent(db()), before);
}

// A payment that must be refused. Either flag makes the ticket impossible to pay while the amount
// is valid; with both false, the amount is what is wrong.
struct RefusedPayment : NamedCase
{
    double amount;
    bool deleteTicket;      // the ticket is deleted after the page read it
    bool unknownId;         // the page names an id no ticket ever had
    QString message;
};

class RefusedPaymentTest : public TicketMoney, public ::testing::WithParamInterface<RefusedPayment>
{
};

TEST_P(RefusedPaymentTest, PaymentIsRefusedWithItsMessageAndNothingStored)
{
    ASSERT_TRUE(operations->saveDevice(ticket(QStringLiteral("10000001"))));
    DeviceModel device = *operations->getDeviceByTicketId(QStringLiteral("10000001"));
    if (GetParam().deleteTicket)
        db().tickets().deleteDeviceById(*device.id);  // the debts page still holds the older list
    if (GetParam().unknownId)
        device.id = 999;
    // Taken after the optional delete, so that the delete itself does not count as a change made
    // by the payment.
    const QString before = storeContent(db());
    snacks.clear();

    EXPECT_FALSE(operations->addPayment(device, GetParam().amount));
    EXPECT_TRUE(lastMessage().startsWith(GetParam().message)) << lastMessage().toStdString();
    EXPECT_EQ(storeContent(db()), before);
    EXPECT_EQ(count(QStringLiteral("device_payments")), 0);
    EXPECT_FALSE(workshop().status().isBusy());
}

// The two flags stand in the order deleteTicket, unknownId. A ticket owes 100 here, so 100.01 is
// one cent too much, while 10 would be accepted if the ticket existed.
INSTANTIATE_TEST_SUITE_P(TicketMoney, RefusedPaymentTest, ::testing::Values(
    RefusedPayment{{"TicketDeletedMeanwhile"}, 10, true, false, kGone},
    RefusedPayment{{"IdNoTicketHas"}, 10, false, true, kGone},
    RefusedPayment{{"NaN"}, kNaN, false, false, kNotANumber},
    RefusedPayment{{"Infinite"}, kInf, false, false, kTooLarge},
    RefusedPayment{{"FirstPastBound"}, kFirstPastBound, false, false, kTooLarge},
    RefusedPayment{{"Negative"}, -5, false, false, QStringLiteral("Enter a valid amount greater than zero")},
    RefusedPayment{{"MoreThanOwed"}, 100.01, false, false, QStringLiteral("Amount is greater than remaining")}),
    CaseName());

// By the list the ticket still owes 100, so 50 looks fine; the stored rows leave 100 - 60 = 40,
// and 50 is refused. The one payment counted at the end is the one the other window made.
TEST_F(TicketMoney, PaymentAfterAnotherWindowPaidIsJudgedOnTheStoredRows)
{
    ASSERT_TRUE(operations->saveDevice(ticket(QStringLiteral("10000001"))));
    const DeviceModel device = *operations->getDeviceByTicketId(QStringLiteral("10000001"));
    DevicePaymentModel elsewhere;
    elsewhere.deviceId = *device.id;
    elsewhere.amount = 60;
    elsewhere.createdAt = clock.nowMs();
    db().tickets().insertDevicePaymentsBatch({elsewhere}, clock.nowMs());  // the list here still owes 100

    EXPECT_FALSE(operations->addPayment(device, 50));
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("Amount is greater than remaining"))) << lastMessage().toStdString();
    EXPECT_EQ(count(QStringLiteral("device_payments")), 1);
}

// A payment stamps its ticket's change time, and the reload gives the listed ticket that stamp
// without reading it back while the list holds the tickets as stored. Whatever the page or
// another window did before the payment, the tickets list must be what a whole read gives.
struct ListedAfterPayment : NamedCase
{
    // Runs just before the payment. It may write to the store without a reload, or alter `held`,
    // the page's copy of the ticket to be paid.
    std::function<void(AppDatabase&, DeviceModel& held)> before;
};

class ListedAfterPaymentTest : public TicketMoney, public ::testing::WithParamInterface<ListedAfterPayment>
{
protected:
    // Turns tickets into their column values in list order, so comparing two results covers each
    // column of toMap() and the order of the tickets as well.
    static std::vector<std::vector<SqlValue>> cells(std::span<const DeviceModel> devices)
    {
        std::vector<std::vector<SqlValue>> out;
        for (const DeviceModel& d : devices) {
            const SqlRow row = d.toMap();
            std::vector<SqlValue> values;
            for (int i = 0; i < row.size(); ++i)
                values.push_back(row.value(i));
            out.push_back(std::move(values));
        }
        return out;
    }
};

TEST_P(ListedAfterPaymentTest, TicketsListEqualsAWholeRead)
{
    // Tickets that share their creation time, and older and newer ones around them.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(operations->saveDevice(ticket(QString::number(10000001 + i))));
    for (const auto& [ticketId, at] : {std::pair{"10000010", 1'600'000'000'000}, std::pair{"10000011", 1'800'000'000'000}}) {
        DeviceModel d = ticket(QString::fromLatin1(ticketId));
        d.createdAt = d.updatedAt = at;
        ASSERT_TRUE(operations->saveDevice(d));
    }
    // 10000003 comes twice, so one round pays a ticket whose listed stamp an earlier payment
    // already moved. The others reach the older and the newer ticket too.
    for (const char* paid : {"10000003", "10000001", "10000010", "10000011", "10000003"}) {
        SCOPED_TRACE(paid);
        DeviceModel held = *operations->getDeviceByTicketId(QString::fromLatin1(paid));
        GetParam().before(db(), held);
        // A stamp of its own for each payment: one equal to the last would hide a missed one.
        clock.advance(1'000);
        ASSERT_TRUE(operations->addPayment(held, 5)) << lastMessage().toStdString();
        // With a note written beforehand and not reloaded, putting the new stamp on the old listed
        // row alone would fail here.
        EXPECT_EQ(cells(workshop().lists().tickets().devices()), cells(db().reads().getDevices()));
        EXPECT_EQ(operations->getDeviceById(held.id)->updatedAt, clock.nowMs());
    }
}

INSTANTIATE_TEST_SUITE_P(TicketMoney, ListedAfterPaymentTest, ::testing::Values(
    ListedAfterPayment{{"NothingElseWritten"}, [](AppDatabase&, DeviceModel&) {}},
    // The hint by creation time misses: the ticket is found all the same.
    ListedAfterPayment{{"PageHoldsAnotherCreationTime"}, [](AppDatabase&, DeviceModel& held) { held.createdAt -= 7'000; }},
    ListedAfterPayment{{"TicketWrittenUnreloaded"},
                       [](AppDatabase& store, DeviceModel& held) {
                           store.database().execute(QStringLiteral("UPDATE devices SET note = 'unseen' WHERE id = ?"), {*held.id});
                       }},
    ListedAfterPayment{{"AnotherTicketWrittenUnreloaded"},
                       [](AppDatabase& store, DeviceModel& held) {
                           // Changes the other six tickets and leaves the paid one, so reading
                           // back just the paid ticket would not bring the list up to date.
                           store.database().execute(QStringLiteral("UPDATE devices SET note = 'unseen' WHERE id <> ?"), {*held.id});
                       }},
    ListedAfterPayment{{"AnotherConnectionWroteTheTicket"},
                       [](AppDatabase& store, DeviceModel& held) {
                           // Writes through a connection of its own, so a count of the changes
                           // made on the store's connection would not reveal that the list is out
                           // of date.
                           SqlConnection other(store.database().path(), SqlConnection::Mode::ReadWrite);
                           other.execute(QStringLiteral("UPDATE devices SET note = 'elsewhere' WHERE id = ?"), {*held.id});
                       }}),
    CaseName());

// The valid payment stands first, so it may already be inserted when the second one names ticket
// 999. The batch has to undo it, and no payment is left.
TEST_F(TicketMoney, PaymentBatchNamingAMissingTicketKeepsNone)
{
    ASSERT_TRUE(operations->saveDevice(ticket(QStringLiteral("10000001"))));
    const DeviceModel device = *operations->getDeviceByTicketId(QStringLiteral("10000001"));
    DevicePaymentModel good;
    good.deviceId = *device.id;
    good.amount = 10;
    DevicePaymentModel orphan = good;
    orphan.deviceId = 999;
    try {
        db().tickets().insertDevicePaymentsBatch({good, orphan}, clock.nowMs());
        ADD_FAILURE() << "a payment of a missing ticket was stored";
    } catch (const StoreError& e) {
        // The code carries the id that was not found, which tells the caller which payment of the
        // batch was refused.
        EXPECT_EQ(e.code(), QStringLiteral("DEVICE_NOT_FOUND:999"));
    }
    EXPECT_EQ(count(QStringLiteral("device_payments")), 0);
}

} // namespace
