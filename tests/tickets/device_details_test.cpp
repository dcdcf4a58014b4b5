/*
 * Checks ticket operations (payments, deletion, status changes) and the details page state that
 * drives them, against a real database. Tests mostly build a ticket, pass it through store() to
 * get a copy with its database id, open a page() on it, act, then compare rows, in-memory lists,
 * messages and dialog names. The clock is set by hand, so a changed updatedAt shows whether a
 * ticket was saved again. Rows written by raw SQL reach the lists after loadData(), which has to
 * run before anything reads them. Table-driven cases cover amounts, settlement answers, direct
 * status moves and installment previews.
 */
#include "tickets/device_details_state.h"
#include "tickets/ticket_fixture.h"
#include "tickets/rules/ticket_rules.h"

#include "support/named_case.h"
#include "support/scripted_ticket_actions.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtGui/QImage>

#include <functional>

namespace {

// In milliseconds, the unit of clock.nowMs(). Tests advance by this after storing, so a second
// save carries a different updatedAt from the first.
constexpr qint64 kHour = 3'600'000;

QString text(const QVariant& v)
{
    return v.toString();
}

// The value of the row labelled `label` in a list of rows; empty when there is none.
QString rowValue(const QVariantList& rows, const QString& label)
{
    // Labels must match exactly, and the first matching row wins.
    for (const QVariant& r : rows) {
        const QVariantMap m = r.toMap();
        if (m.value(QStringLiteral("label")).toString() == label)
            return m.value(QStringLiteral("value")).toString();
    }
    return {};
}

// Keeps the order of the badges; a badge without a text gives an empty entry.
QStringList badgeTexts(const QVariantList& badges)
{
    QStringList out;
    for (const QVariant& b : badges)
        out << b.toMap().value(QStringLiteral("text")).toString();
    return out;
}

} // namespace

// The ticket operations and the details page state over a real store: one ticket of 100 owed
// by Sara, stored with its customer.
class TicketWork : public TicketFixture
{
protected:
    void SetUp() override
    {
        // Set before the fixture's first write: the data version never moves back.
        clock.set(QDateTime(QDate(2026, 3, 10), QTime(10, 0)).toMSecsSinceEpoch());
        TicketFixture::SetUp();
    }

    // Stamps the ticket with the current clock and returns it as read back from the database, so
    // the copy carries the row id that stored(), pay() and page() dereference. The messages of the
    // save are dropped, leaving snacks to speak for the action under test.
    DeviceModel store(DeviceModel d)
    {
        d.createdAt = d.updatedAt = clock.nowMs();
        EXPECT_TRUE(operations->saveDevice(d));
        snacks.clear();
        return *operations->getDeviceByTicketId(d.ticketId);
    }
    // Reads the row afresh, so it shows what was saved and not the caller's copy. The ticket must
    // have come from store(), as an empty id cannot be dereferenced.
    DeviceModel stored(const DeviceModel& d) { return *operations->getDeviceById(d.id); }
    // Inserts the payment row directly, without the checks, message or ticket update of
    // addPayment, so a test can set up amounts that addPayment would refuse, such as 0.
    void pay(const DeviceModel& d, double amount, const QString& receipt = {})
    {
        db().database().execute(QStringLiteral("INSERT INTO device_payments (deviceId, amount, createdAt, receiptNo, "
                                               "distributionMethod) VALUES (?, ?, ?, ?, '')"),
                                {*d.id, amount, clock.nowMs(), receipt});
        // The insert went past the in-memory lists, which paidRows() and the balance read; they
        // have to be loaded again to include it.
        workshop().loadData();
    }
    // Adds up the in-memory payment rows of this ticket. A deposit held in the ticket's own paid
    // field is not part of the sum.
    double paidRows(const DeviceModel& d)
    {
        double sum = 0;
        for (const DevicePaymentModel& p : workshop().lists().tickets().devicePayments())
            if (p.deviceId == *d.id)
                sum += p.amount;
        return sum;
    }
    // Opens the details page on a stored ticket. The page gets a plain pointer to operations,
    // which the fixture still owns; being a local of the test body, the page is gone before the
    // fixture is.
    std::unique_ptr<DeviceDetailsState> page(const DeviceModel& d)
    {
        auto state = std::make_unique<DeviceDetailsState>();
        state->setOperations(operations.get());
        state->setRowId(double(*d.id));
        return state;
    }
    // Empty when no message was shown since the last store().
    QString lastMessage() const { return snacks.empty() ? QString() : snacks.back().message; }
};

// --- addPayment ----------------------------------------------------------------------------

struct PaymentCase : NamedCase
{
    // Goes into the ticket's paid field before it is stored, so it lowers the balance without
    // making a payment row.
    double deposit;
    double amount;
    // Both the expected result of addPayment and whether a row must exist afterwards.
    bool stored;
    // The amount after rounding to cents; read when the payment is stored.
    double storedAmount;
    const char* message;  // with "%1" for the formatted balance
};

class PaymentChecks : public TicketWork, public ::testing::WithParamInterface<PaymentCase>
{
};

// Runs one payment against a stored ticket and checks the result, row count and message together,
// so a refusal that still writes something fails here.
TEST_P(PaymentChecks, RoundsToCentsAndAllowsATenthOfACentOver)
{
    const PaymentCase& c = GetParam();
    DeviceModel d = ticket(QStringLiteral("10000001"));
    d.paid = c.deposit;
    d = store(d);
    clock.advance(kHour);
    // Taken before the payment, because the refusal message names the balance as it stood when the
    // amount was judged.
    const double balance = remainingForDevice(d, workshop().lists().tickets().devicePayments());

    EXPECT_EQ(operations->addPayment(d, c.amount), c.stored);

    EXPECT_EQ(count(QStringLiteral("device_payments")), c.stored ? 1 : 0);
    EXPECT_EQ(lastMessage(), QString::fromUtf8(c.message).arg(workshop().regional()->formatMoney(balance)));
    if (c.stored) {
        EXPECT_DOUBLE_EQ(paidRows(d), c.storedAmount);
        // One instant is shared by the ticket, the local data version and the payment row. The
        // clock moved an hour after storing, so a stamp left from the first save would not match.
        EXPECT_EQ(stored(d).updatedAt, clock.nowMs());
        EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), clock.nowMs());
        EXPECT_EQ(workshop().lists().tickets().devicePayments().front().createdAt, clock.nowMs());
    } else {
        // A refused payment must not touch the ticket, so the stamp of the first save stays.
        EXPECT_EQ(stored(d).updatedAt, d.updatedAt);
    }
    // The busy flag has to be released on the refusing paths as well as on success.
    EXPECT_FALSE(workshop().status().isBusy());
}

const PaymentCase kPayments[] = {
    {{"WithinATenthOfACentIsTheWholeBalance"}, 0, 100.004, true, 100.00, "Payment recorded successfully"},
    {{"TwoCentsOverIsRefused"}, 0, 100.02, false, 0, "Amount is greater than remaining (%1)"},
    {{"LessThanHalfACentRoundsToNothing"}, 0, 0.004, false, 0, "Enter a valid amount greater than zero"},
    {{"NegativeAmount"}, 0, -5, false, 0, "Enter a valid amount greater than zero"},
    {{"PartOfTheBalance"}, 40, 12.345, true, 12.35, "Payment recorded successfully"},
    {{"PaidInFullHasNothingToPay"}, 100, 10, false, 0, "No remaining amount for this device"},
};
INSTANTIATE_TEST_SUITE_P(Amounts, PaymentChecks, ::testing::ValuesIn(kPayments), CaseName());

TEST_F(TicketWork, APaymentOnATicketNeverStoredIsRefused)
{
    // The ticket is passed straight in without store(), so there is no row for a payment to belong
    // to.
    EXPECT_FALSE(operations->addPayment(ticket(QStringLiteral("10000001")), 10));
    EXPECT_EQ(lastMessage(), QStringLiteral("Cannot record payment for this device"));
    EXPECT_EQ(count(QStringLiteral("device_payments")), 0);
}

// A payment writes two things, its own row and the ticket's new stamp. They must stand or fall
// together, or a retry after the failure would charge the customer twice.
TEST_F(TicketWork, AStoreThatRefusesTheTicketUpdateKeepsNoPayment)
{
    const DeviceModel d = store(ticket(QStringLiteral("10000001")));
    // RAISE(ABORT) fails each UPDATE of devices, which makes addPayment break at the ticket update
    // while inserts into device_payments still work.
    db().database().execute(QStringLiteral("CREATE TRIGGER refuse_ticket_update BEFORE UPDATE ON devices "
                                           "BEGIN SELECT RAISE(ABORT, 'ticket locked'); END"));
    EXPECT_FALSE(operations->addPayment(d, 30));
    EXPECT_EQ(count(QStringLiteral("device_payments")), 0);
    // The text after the prefix comes from the database, so just the start is compared.
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("Failed to record payment: "))) << lastMessage().toStdString();
    EXPECT_TRUE(snacks.back().isError);
    EXPECT_FALSE(workshop().status().isBusy());
    // A second press after the store is mended pays once, not twice.
    db().database().execute(QStringLiteral("DROP TRIGGER refuse_ticket_update"));
    EXPECT_TRUE(operations->addPayment(d, 30));
    EXPECT_EQ(count(QStringLiteral("device_payments")), 1);
}

TEST_F(TicketWork, APaymentPushesTheReloadedTicketToTracking)
{
    const DeviceModel d = store(ticket(QStringLiteral("10000001")));
    // Declared before the subscription, whose handler holds a reference to it, so it is destroyed
    // after it.
    std::vector<DeviceModel> pushed;
    const Subscription tracking = operations->events().saved.subscribe(
        QStringLiteral("syncDeviceToTracking"), [&](const DeviceModel& t, const std::optional<DeviceModel>&) { pushed.push_back(t); });
    clock.advance(kHour);
    ASSERT_TRUE(operations->addPayment(d, 25));
    ASSERT_EQ(pushed.size(), 1u);
    // The caller's copy still has the stamp from an hour earlier. Finding the new one here shows
    // that subscribers get the ticket as saved, not the argument of addPayment.
    EXPECT_EQ(pushed.front().updatedAt, clock.nowMs());
    EXPECT_EQ(pushed.front().status, d.status);
}

// --- deleteDevice --------------------------------------------------------------------------

TEST_F(TicketWork, DeletingRemovesThePaymentsAndOnlyTheManagedPhotos)
{
    // Four kinds of photo path: a file in the managed folder, a managed path whose file is already
    // gone, a folder whose name merely starts the same, and a folder of the same name under
    // another parent. Just the first may be deleted, so the match has to be on the whole folder
    // path, and the missing file must not stop the deletion.
    const QString managed = writeFile(QStringLiteral("documents/device_images/a.jpg"));
    const QString gone = QDir(managedFolder()).filePath(QStringLiteral("already-removed.jpg"));
    const QString outside = writeFile(QStringLiteral("elsewhere/device_images_copy/b.jpg"));
    const QString lookalike = writeFile(QStringLiteral("elsewhere/device_images/c.jpg"));
    DeviceModel d = ticket(QStringLiteral("10000001"));
    d.imagePaths = {managed, gone, outside, lookalike};
    d = store(d);
    // A second ticket whose payment and customer must survive the deletion of the first.
    const DeviceModel other = store(ticket(QStringLiteral("10000002")));
    pay(d, 10);
    // A payment with a receipt number goes with its ticket like the others.
    pay(d, 20, QStringLiteral("R-7"));
    pay(d, 30);
    pay(other, 5);
    std::vector<QString> untracked;
    const Subscription tracking = operations->events().removed.subscribe(
        QStringLiteral("deleteDeviceFromTracking"), [&](const DeviceModel& t) { untracked.push_back(t.ticketId); });

    ASSERT_TRUE(operations->deleteDevice(d));

    EXPECT_FALSE(operations->getDeviceById(d.id));
    // Three of the four payments belonged to the deleted ticket; the 5 paid on the other one is
    // left.
    EXPECT_EQ(count(QStringLiteral("device_payments")), 1);
    EXPECT_EQ(count(QStringLiteral("customers")), 1);
    EXPECT_FALSE(QFile::exists(managed));
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_TRUE(QFile::exists(lookalike));
    // Comparing the whole list also proves that removal was announced once and for this ticket
    // alone.
    EXPECT_EQ(untracked, std::vector<QString>{QStringLiteral("10000001")});
    EXPECT_EQ(lastMessage(), QStringLiteral("Device deleted successfully"));
    EXPECT_FALSE(workshop().status().isBusy());
}

TEST_F(TicketWork, ARefusedDeleteKeepsTicketPaymentsAndPhotos)
{
    const QString managed = writeFile(QStringLiteral("documents/device_images/a.jpg"));
    DeviceModel d = ticket(QStringLiteral("10000001"));
    d.imagePaths = {managed};
    d = store(d);
    pay(d, 10);
    // The database refuses to delete the ticket row, so any payment rows already removed in the
    // same operation have to come back.
    db().database().execute(QStringLiteral("CREATE TRIGGER refuse_ticket_delete BEFORE DELETE ON devices "
                                           "BEGIN SELECT RAISE(ABORT, 'ticket locked'); END"));
    EXPECT_FALSE(operations->deleteDevice(d));
    EXPECT_EQ(count(QStringLiteral("devices")), 1);
    EXPECT_EQ(count(QStringLiteral("device_payments")), 1);
    // A file cannot be rolled back like a row, so photos must not be removed until the ticket row
    // is really gone.
    EXPECT_TRUE(QFile::exists(managed));
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("Failed to delete device: ")));
}

// A stored ticket with the same ticket number exists, yet it stays: a matching number alone is not
// enough to delete a row.
TEST_F(TicketWork, ATicketNeverStoredIsNotDeletedAndNothingIsSaid)
{
    store(ticket(QStringLiteral("10000001")));
    EXPECT_FALSE(operations->deleteDevice(ticket(QStringLiteral("10000001"))));
    EXPECT_EQ(count(QStringLiteral("devices")), 1);
    EXPECT_TRUE(snacks.empty());
}

TEST_F(TicketWork, DeletingFromThePageAsksFirstAndThenClosesIt)
{
    const DeviceModel d = store(ticket(QStringLiteral("10000001")));
    auto state = page(d);
    int closes = 0;
    QObject::connect(state.get(), &DeviceDetailsState::closeRequested, [&] { ++closes; });

    // Asking opens the dialog and changes nothing; cancelling must leave both the row and the page
    // in place.
    state->requestDelete();
    EXPECT_EQ(state->pendingDialog(), QStringLiteral("delete"));
    state->cancelDialog();
    EXPECT_EQ(count(QStringLiteral("devices")), 1);
    EXPECT_EQ(closes, 0);

    state->requestDelete();
    // Confirming deletes the row and emits closeRequested exactly once; the earlier cancel did not
    // count.
    state->confirmDelete();
    EXPECT_EQ(count(QStringLiteral("devices")), 0);
    EXPECT_EQ(closes, 1);
    // The page keeps showing the ticket it was opened with until it is gone.
    EXPECT_EQ(state->ticket()->customerName(), QStringLiteral("Sara"));
}

// --- the status flow -----------------------------------------------------------------------

struct FlowCase : NamedCase
{
    double deposit;
    // Plays the user's part once the settlement dialog is open, including any dialogs that follow
    // it.
    std::function<void(DeviceDetailsState&)> answer;
    qint64 status;
    // The sum of payment rows expected afterwards, without the deposit.
    double payments;
    qint64 plans;
};

class StatusFlow : public TicketWork, public ::testing::WithParamInterface<FlowCase>
{
};

// Choosing status 3 on a ticket with money owed has to open the settlement dialog instead of
// saving. The status is written when the answer is carried through; any way of backing out leaves
// the ticket and its stamp as they were.
TEST_P(StatusFlow, DeliveringWithABalanceEndsAsAnswered)
{
    const FlowCase& c = GetParam();
    DeviceModel d = ticket(QStringLiteral("10000001"));
    d.paid = c.deposit;
    d = store(d);
    auto state = page(d);
    clock.advance(kHour);

    state->chooseStatus(3);
    ASSERT_EQ(state->pendingDialog(), QStringLiteral("settlement"));
    c.answer(*state);

    EXPECT_EQ(stored(d).status, c.status);
    EXPECT_DOUBLE_EQ(paidRows(d), c.payments);
    EXPECT_EQ(count(QStringLiteral("installment_plans")), c.plans);
    // Each answer, whether carried through or cancelled, must leave no dialog open.
    EXPECT_TRUE(state->pendingDialog().isEmpty());
    if (c.status == 3)
        EXPECT_EQ(stored(d).updatedAt, clock.nowMs());
    else
        EXPECT_EQ(stored(d).updatedAt, d.updatedAt);
}

// A deposit of 20 leaves 80 to settle, a deposit of 0 leaves 100. The first four cases back out at
// different points and expect status 0 with no rows; the others deliver.
const FlowCase kFlows[] = {
    {{"CancelTheSettlement"}, 20, [](DeviceDetailsState& s) { s.cancelDialog(); }, 0, 0, 0},
    {{"CancelThePayment"}, 20,
     [](DeviceDetailsState& s) {
         s.answerSettlement(DeviceDetailsState::CashPayment);
         // A fatal assertion here leaves just the lambda, not the test, so the checks after the
         // answer still run.
         ASSERT_EQ(s.pendingDialog(), QStringLiteral("payment"));
         s.cancelDialog();
     },
     0, 0, 0},
    {{"CancelTheInstallments"}, 20,
     [](DeviceDetailsState& s) {
         s.answerSettlement(DeviceDetailsState::InstallRemaining);
         ASSERT_EQ(s.pendingDialog(), QStringLiteral("installment"));
         s.cancelDialog();
     },
     0, 0, 0},
    {{"PageClosedWhileTheSettlementWasOpen"}, 20,
     [](DeviceDetailsState& s) {
         // Hiding the page drops the pending question, so an answer arriving late must not deliver
         // the ticket.
         s.setShown(false);
         s.answerSettlement(DeviceDetailsState::KeepAsDebt);
     },
     0, 0, 0},
    {{"CashForTheWholeBalance"}, 20,
     [](DeviceDetailsState& s) {
         s.answerSettlement(DeviceDetailsState::CashPayment);
         // The field starts at the balance, 100 less the deposit of 20, and is confirmed without
         // typing.
         EXPECT_EQ(s.paymentAmountText(), QStringLiteral("80"));
         s.confirmPayment();
     },
     3, 80, 0},
    {{"CashBelowTheBalanceStillDelivers"}, 0,
     [](DeviceDetailsState& s) {
         s.answerSettlement(DeviceDetailsState::CashPayment);
         // Pays 40 of the 100; the ticket is delivered with 60 still owed.
         s.setPaymentAmountText(QStringLiteral("40"));
         s.confirmPayment();
     },
     3, 40, 0},
    {{"KeepAsDebt"}, 20, [](DeviceDetailsState& s) { s.answerSettlement(DeviceDetailsState::KeepAsDebt); }, 3, 0, 0},
    {{"Installments"}, 0,
     [](DeviceDetailsState& s) {
         s.answerSettlement(DeviceDetailsState::InstallRemaining);
         s.installment()->setInstallmentMode(1);
         s.installment()->setPercentText(QStringLiteral("10"));
         s.confirmInstallment();
     },
     3, 0, 1},
};
INSTANTIATE_TEST_SUITE_P(Answers, StatusFlow, ::testing::ValuesIn(kFlows), CaseName());

// The term is left untouched, so this also fixes its starting value of 4 months: 1000 plus 10
// percent is 1100, and 1100 over 4 months is 275 each.
TEST_F(TicketWork, InstallmentsStoreAPlanForTheTicketsBalance)
{
    DeviceModel d = ticket(QStringLiteral("10000001"));
    d.estimatedCost = 1000;
    d.deviceModel = QStringLiteral("  ");
    d = store(d);
    auto state = page(d);
    state->chooseStatus(3);
    state->answerSettlement(DeviceDetailsState::InstallRemaining);
    state->installment()->setInstallmentMode(1);
    state->installment()->setPercentText(QStringLiteral("10"));
    state->confirmInstallment();

    // Stops the test here if no plan was stored, since front() on an empty list is undefined.
    ASSERT_EQ(workshop().lists().money().installmentPlans().size(), 1u);
    const InstallmentPlanModel& plan = workshop().lists().money().installmentPlans().front();
    EXPECT_EQ(plan.sourceType, DebtSourceType::Device);
    EXPECT_EQ(plan.sourceId, *d.id);
    EXPECT_EQ(plan.referenceNo, QStringLiteral("10000001"));
    EXPECT_EQ(plan.title, QStringLiteral("10000001"));  // a blank model falls back to the id
    EXPECT_DOUBLE_EQ(plan.principalAmount, 1100);
    EXPECT_DOUBLE_EQ(plan.monthlyAmount, 275);
    EXPECT_EQ(plan.months, 4);
    EXPECT_TRUE(plan.isActive);
    EXPECT_EQ(stored(d).status, 3);
}

// A name of blanks counts as missing. The refusal has to come before the status is saved, or the
// ticket would be delivered with no plan behind its balance.
TEST_F(TicketWork, InstallmentsWithoutACustomerNameKeepTheStatus)
{
    DeviceModel d = ticket(QStringLiteral("10000001"));
    d.customerName = QStringLiteral(" ");
    d = store(d);
    auto state = page(d);
    state->chooseStatus(3);
    state->answerSettlement(DeviceDetailsState::InstallRemaining);
    state->confirmInstallment();
    EXPECT_EQ(lastMessage(), QStringLiteral("Enter the customer name."));
    EXPECT_EQ(stored(d).status, 0);
    EXPECT_EQ(count(QStringLiteral("installment_plans")), 0);
}

struct DirectCase : NamedCase
{
    qint64 from;
    double deposit;
    int to;
};

class DirectStatus : public TicketWork, public ::testing::WithParamInterface<DirectCase>
{
};

// The counterpart of the settlement flow: these moves save on the first press, with a new stamp
// and no payment added.
TEST_P(DirectStatus, ChangesAtOnceWithoutADialog)
{
    const DirectCase& c = GetParam();
    DeviceModel d = ticket(QStringLiteral("10000001"));
    d.status = c.from;
    d.paid = c.deposit;
    d = store(d);
    pay(d, 0);  // a payment row that must stay as it is
    auto state = page(d);
    clock.advance(kHour);
    state->chooseStatus(c.to);
    EXPECT_TRUE(state->pendingDialog().isEmpty());
    EXPECT_EQ(stored(d).status, c.to);
    EXPECT_EQ(stored(d).updatedAt, clock.nowMs());
    EXPECT_EQ(count(QStringLiteral("device_payments")), 1);
}

// 99.9995 paid leaves 0.0005, which is too little to ask about, so the ticket is delivered as if
// paid. The last two cases owe the full 100 and still ask nothing, because the balance matters
// just when moving to status 3.
const DirectCase kDirect[] = {
    {{"DeliverAPaidTicket"}, 2, 100, 3},
    {{"DeliverWithHalfATenthOfACentLeft"}, 2, 99.9995, 3},
    {{"NotRepairedWithABalance"}, 1, 0, 4},
    {{"DeliveredBackToReady"}, 3, 0, 2},
};
INSTANTIATE_TEST_SUITE_P(Moves, DirectStatus, ::testing::ValuesIn(kDirect), CaseName());

TEST_F(TicketWork, TheCurrentStatusPillSavesNothingAndACentLeftAsks)
{
    DeviceModel d = ticket(QStringLiteral("10000001"));
    // Leaves 0.01 owed, which is enough to open the settlement dialog, unlike the 0.0005 of the
    // direct cases.
    d.paid = 99.99;
    d = store(d);
    auto state = page(d);
    clock.advance(kHour);
    // The ticket already has status 0, so pressing it must neither save nor show a message; the
    // stamp would be an hour later if it had saved.
    state->chooseStatus(0);
    EXPECT_EQ(stored(d).updatedAt, d.updatedAt);
    EXPECT_TRUE(snacks.empty());
    state->chooseStatus(3);
    EXPECT_EQ(state->pendingDialog(), QStringLiteral("settlement"));
}

// --- the payment dialog --------------------------------------------------------------------

TEST_F(TicketWork, ThePaymentDialogStartsAtTheExactBalanceAndChecksOnConfirm)
{
    DeviceModel d = ticket(QStringLiteral("10000001"));
    d.estimatedCost = 12512.75;
    d = store(d);
    auto state = page(d);
    state->openPaymentDialog();
    ASSERT_EQ(state->pendingDialog(), QStringLiteral("payment"));
    // The starting text carries the cents and the thousands separator, so the amount offered is
    // the balance itself and not a rounded one.
    EXPECT_EQ(state->paymentAmountText(), QStringLiteral("12,512.75"));
    EXPECT_EQ(state->dialogRemainingText(), workshop().regional()->formatMoney(12512.75));

    // Typing alone raises no complaint; an empty amount is reported when confirmed.
    state->setPaymentAmountText(QString());
    state->confirmPayment();
    EXPECT_EQ(state->paymentError(), QStringLiteral("Enter valid amount"));
    // 0.25 above the balance. The error keeps the dialog open for another try and stores no row.
    state->setPaymentAmountText(QStringLiteral("12513"));
    state->confirmPayment();
    EXPECT_EQ(state->paymentError(), QStringLiteral("Amount is greater than remaining"));
    EXPECT_EQ(state->pendingDialog(), QStringLiteral("payment"));
    EXPECT_EQ(count(QStringLiteral("device_payments")), 0);

    state->setPaymentAmountText(QStringLiteral("12512.75"));
    state->confirmPayment();
    EXPECT_TRUE(state->pendingDialog().isEmpty());
    EXPECT_DOUBLE_EQ(paidRows(d), 12512.75);
    EXPECT_FALSE(state->ticket()->canPay());
    EXPECT_EQ(stored(d).status, 0);  // a payment alone changes no status
}

TEST_F(TicketWork, APaidTicketOpensNoPaymentDialog)
{
    DeviceModel d = ticket(QStringLiteral("10000001"));
    // The deposit alone covers the price of 100, so there is nothing to pay although no payment
    // row exists.
    d.paid = 100;
    d = store(d);
    auto state = page(d);
    EXPECT_FALSE(state->ticket()->canPay());
    state->openPaymentDialog();
    EXPECT_TRUE(state->pendingDialog().isEmpty());
    EXPECT_EQ(lastMessage(), QStringLiteral("No remaining amount for this device"));
}

// --- the installment preview ---------------------------------------------------------------

struct PreviewCase : NamedCase
{
    // 0 adds no interest, 1 takes a percentage of the balance, 2 takes a fixed sum of interest.
    int mode;
    const char* term;
    const char* percent;
    const char* totalInterest;
    // When false, the typed term gives no plan and the numbers after it are not read.
    bool hasDraft;
    double interest;
    double total;
    double monthly;
    qint64 months;
};

class InstallmentPreview : public TicketWork, public ::testing::WithParamInterface<PreviewCase>
{
};

// Fills in all the texts and sets the mode last, so the preview must come from the field that
// belongs to the chosen mode, whatever the others hold.
TEST_P(InstallmentPreview, FollowsTheModeAndItsLimits)
{
    const PreviewCase& c = GetParam();
    DeviceModel d = ticket(QStringLiteral("10000001"));
    d.estimatedCost = 1000;
    d = store(d);
    auto state = page(d);
    state->chooseStatus(3);
    state->answerSettlement(DeviceDetailsState::InstallRemaining);
    state->installment()->setTermText(QString::fromUtf8(c.term));
    state->installment()->setPercentText(QString::fromUtf8(c.percent));
    state->installment()->setTotalInterestText(QString::fromUtf8(c.totalInterest));
    state->installment()->setInstallmentMode(c.mode);

    ASSERT_EQ(state->installment()->hasDraft(), c.hasDraft);
    if (!c.hasDraft)
        return;
    EXPECT_EQ(state->installment()->previewInterest(), workshop().regional()->formatMoney(c.interest));
    EXPECT_EQ(state->installment()->previewTotal(), workshop().regional()->formatMoney(c.total));
    EXPECT_EQ(state->installment()->previewMonthly(), workshop().regional()->formatMoney(c.monthly) + QStringLiteral(" × ") + QString::number(c.months));
}

// The first case has both interest fields filled, and mode 0 ignores them: 1000 over 4 is 250. A
// percentage of 150 is held to 100, giving 1000 interest and 2000 over 2 months. A fixed 90 makes
// 1090 over 3, shown as 363.33. An empty or zero term becomes 1 month and 500 becomes 120, so the
// division has a divisor from 1 to 120. Digits other than 0 to 9 count too, as the Arabic-Indic
// six shows.
const PreviewCase kPreviews[] = {
    {{"NoInterestOverFour"}, 0, "4", "10", "50", true, 0, 1000, 250, 4},
    {{"TenPercentOverFour"}, 1, "4", "10", "0", true, 100, 1100, 275, 4},
    {{"PercentAboveAHundredIsAHundred"}, 1, "2", "150", "0", true, 1000, 2000, 1000, 2},
    {{"TotalInterest"}, 2, "3", "0", "90", true, 90, 1090, 363.33, 3},
    {{"EmptyTermIsOneMonth"}, 0, "", "0", "0", true, 0, 1000, 1000, 1},
    {{"ZeroTermIsOneMonth"}, 0, "0", "0", "0", true, 0, 1000, 1000, 1},
    {{"LongTermIsHeldToTenYears"}, 0, "500", "0", "0", true, 0, 1000, 8.33, 120},
    {{"ArabicIndicTerm"}, 0, "٦", "0", "0", true, 0, 1000, 166.67, 6},
    // A term that is not a whole number draws no plan, never its digits glued together.
    {{"DecimalTermDrawsNoPlan"}, 0, "1.5", "0", "0", false, 0, 0, 0, 0},
    {{"LettersInTheTermDrawNoPlan"}, 0, "5a", "0", "0", false, 0, 0, 0, 0},
    {{"NegativeTermDrawsNoPlan"}, 0, "-3", "0", "0", false, 0, 0, 0, 0},
};
INSTANTIATE_TEST_SUITE_P(Modes, InstallmentPreview, ::testing::ValuesIn(kPreviews), CaseName());

TEST_F(TicketWork, ARefusedTermIsKeptAsTypedAndSaysWhyUntilMended)
{
    DeviceModel d = ticket(QStringLiteral("10000001"));
    d.estimatedCost = 1000;
    d = store(d);
    auto state = page(d);
    state->chooseStatus(3);
    state->answerSettlement(DeviceDetailsState::InstallRemaining);
    // The refused text stays in the field with its error, so the user can correct it instead of
    // typing it again.
    state->installment()->setTermText(QStringLiteral("1.5"));
    EXPECT_EQ(state->installment()->termText(), QStringLiteral("1.5"));
    EXPECT_EQ(state->installment()->termError(), QStringLiteral("Enter a whole number, digits only"));
    state->confirmInstallment();
    EXPECT_EQ(state->pendingDialog(), QStringLiteral("installment")) << "no plan is drawn from a refused term";
    EXPECT_EQ(count(QStringLiteral("installment_plans")), 0);
    // A valid term clears the error and brings the plan back at once, without reopening the
    // dialog.
    state->installment()->setTermText(QStringLiteral("6"));
    EXPECT_TRUE(state->installment()->termError().isEmpty());
    EXPECT_TRUE(state->installment()->hasDraft());
}

TEST_F(TicketWork, SwitchingModesKeepsWhatWasTyped)
{
    DeviceModel d = store(ticket(QStringLiteral("10000001")));
    auto state = page(d);
    state->chooseStatus(3);
    state->answerSettlement(DeviceDetailsState::InstallRemaining);
    state->installment()->setInstallmentMode(1);
    state->installment()->setPercentText(QStringLiteral("7.5"));
    // Going to the mode without interest and back must not reset the percentage.
    state->installment()->setInstallmentMode(0);
    state->installment()->setInstallmentMode(1);
    EXPECT_EQ(state->installment()->percentText(), QStringLiteral("7.5"));
}

// --- what the page shows -------------------------------------------------------------------

TEST_F(TicketWork, APlainTicketShowsNoBadgesAndAnUnspecifiedIntakeRow)
{
    DeviceModel d = ticket(QStringLiteral("10000001"));
    d.hasAttachments = true;
    d.attachments = {QStringLiteral("charger"), QStringLiteral("case")};
    d = store(d);
    auto state = page(d);
    EXPECT_TRUE(state->ticket()->badges().isEmpty());
    EXPECT_EQ(rowValue(state->ticket()->infoRows(), QStringLiteral("Before intake")), QStringLiteral("Unspecified"));
    EXPECT_EQ(rowValue(state->ticket()->timelineRows(), QStringLiteral("Attachments")), QStringLiteral("charger • case"));
    // No expected date was set, and the row shows a dash rather than being left out.
    EXPECT_EQ(rowValue(state->ticket()->timelineRows(), QStringLiteral("Expected")), QStringLiteral("-"));
    EXPECT_EQ(state->ticket()->partCostText(), workshop().regional()->formatMoney(0));
    // With no part cost there is nothing to subtract, so the profit before damage equals what was
    // paid.
    EXPECT_EQ(rowValue(state->ticket()->profitRows(), QStringLiteral("Profit before damage")),
              rowValue(state->ticket()->profitRows(), QStringLiteral("Total paid")));
    EXPECT_EQ(state->ticket()->title(), QStringLiteral("Details 10000001"));
}

TEST_F(TicketWork, AWarrantyReadsExpiredOnlyOnceDelivered)
{
    DeviceModel d = ticket(QStringLiteral("10000001"));
    // Already a day in the past, yet it must read as pending while the customer has not received
    // the device.
    d.warrantyUntilAt = clock.nowMs() - 24 * kHour;
    // Paid in full, so choosing status 3 below delivers at once with no settlement dialog in
    // between.
    d.paid = 100;
    d = store(d);
    auto state = page(d);
    EXPECT_TRUE(badgeTexts(state->ticket()->badges()).contains(QStringLiteral("Warranty registered")));
    EXPECT_EQ(rowValue(state->ticket()->timelineRows(), QStringLiteral("Warranty status")), QStringLiteral("Pending"));

    state->chooseStatus(3);
    EXPECT_TRUE(badgeTexts(state->ticket()->badges()).contains(QStringLiteral("Warranty expired")));
    EXPECT_EQ(rowValue(state->ticket()->timelineRows(), QStringLiteral("Warranty status")), QStringLiteral("Expired"));
}

// From 100 paid, 30 for the part and 20 for the workshop's own loss leave a net profit of 50. The
// 50 returned to the supplier is listed but not subtracted; counting it would bring the profit to
// 0.
TEST_F(TicketWork, OnlyAWorkshopLossLowersTheNetProfit)
{
    DeviceModel d = ticket(QStringLiteral("10000001"));
    d.paid = 100;
    d.partCost = 30;
    d = store(d);
    // Writes a damage row directly for one piece, so unit cost and total cost are the same. The
    // lists do not see it until loadData() runs.
    auto damage = [&](InventoryDamageResolution resolution, double cost, qint64 at) {
        db().database().execute(
            QStringLiteral("INSERT INTO inventory_damages (itemId, deviceId, deviceTicketId, itemName, supplierName, "
                           "supplierPhone, quantity, unitCost, totalCost, resolution, note, damagedAt, createdAt) "
                           "VALUES (1, ?, '10000001', 'Screen', '', '', 1, ?, ?, ?, '', ?, ?)"),
            {*d.id, cost, cost, toStorage(resolution), at, at});
    };
    damage(InventoryDamageResolution::ReturnToSupplier, 50, clock.nowMs());
    // One millisecond later than the other damage, which fixes the order of the lines: the newer
    // one comes first.
    damage(InventoryDamageResolution::WorkshopLoss, 20, clock.nowMs() + 1);
    workshop().loadData();
    auto state = page(d);

    const QVariantList lines = state->ticket()->damages();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(text(lines[0].toMap()["amount"]), workshop().regional()->formatMoney(20));
    EXPECT_EQ(text(lines[0].toMap()["detail"]), QStringLiteral("Workshop loss • Qty: 1"));
    EXPECT_EQ(text(lines[1].toMap()["amount"]), QStringLiteral("No deduction"));
    EXPECT_EQ(rowValue(state->ticket()->profitRows(), QStringLiteral("Damage losses")), workshop().regional()->formatMoney(20));
    EXPECT_EQ(rowValue(state->ticket()->profitRows(), QStringLiteral("Device net profit")), workshop().regional()->formatMoney(50));
    EXPECT_FALSE(state->ticket()->profitIsLoss());
}

TEST_F(TicketWork, APaymentFromAnywhereRedrawsThePage)
{
    const DeviceModel d = store(ticket(QStringLiteral("10000001")));
    auto state = page(d);
    int redraws = 0;
    QObject::connect(state.get(), &DeviceDetailsState::changed, [&] { ++redraws; });
    // The payment goes through operations, not through the page, so the page has to notice the
    // change by itself.
    ASSERT_TRUE(operations->addPayment(d, 25));
    // The number of redraws is left open; what matters is that there was at least one and that the
    // texts below are current.
    EXPECT_GT(redraws, 0);
    EXPECT_EQ(state->ticket()->dueText(), workshop().regional()->formatMoney(75));
    ASSERT_EQ(state->ticket()->payments().size(), 1);
    EXPECT_EQ(text(state->ticket()->payments().front().toMap()["amount"]), workshop().regional()->formatMoney(25));
    EXPECT_EQ(rowValue(state->ticket()->profitRows(), QStringLiteral("Total paid")), workshop().regional()->formatMoney(25));
}

TEST_F(TicketWork, AnUnreadablePhotoIsAPlaceholder)
{
    const QString good = path(QStringLiteral("documents/device_images/good.png"));
    // QImage::save does not create folders, so the folder has to exist first.
    QDir().mkpath(QFileInfo(good).absolutePath());
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(good));
    const QString broken = writeFile(QStringLiteral("documents/device_images/broken.jpg"));
    DeviceModel d = ticket(QStringLiteral("10000001"));
    d.imagePaths = {good, broken, path(QStringLiteral("missing.jpg"))};
    d = store(d);
    auto state = page(d);
    const QVariantList photos = state->ticket()->photos();
    // Unreadable and missing photos keep their place in the list, marked as not readable, so the
    // page can draw a placeholder for each.
    ASSERT_EQ(photos.size(), 3);
    EXPECT_TRUE(photos[0].toMap()["readable"].toBool());
    EXPECT_FALSE(photos[1].toMap()["readable"].toBool());
    EXPECT_FALSE(photos[2].toMap()["readable"].toBool());
}

// --- the action card -----------------------------------------------------------------------

// The receipts the details page asked for, by ticket id.
class RecordingTicketPrints final : public TicketPrints
{
public:
    // Holds a reference to the caller's list, which has to outlive this object.
    explicit RecordingTicketPrints(std::vector<QString>& printed) : m_printed(printed) {}
    // co_return makes the empty body a coroutine that finishes at once; this kind of print is not
    // recorded.
    QCoro::Task<void> printReceiptAndConfiguredLabel(const DeviceModel&) override { co_return; }
    QCoro::Task<void> printReceipt(const DeviceModel& ticket) override
    {
        // A QCoro::Task starts running when called and nothing here suspends, so the id is in the
        // list before the caller goes on.
        m_printed.push_back(ticket.ticketId);
        co_return;
    }
    QCoro::Task<void> printDeviceLabel(const DeviceModel&) override { co_return; }
    QCoro::Task<void> shareReceiptPdf(const DeviceModel&) override { co_return; }

private:
    std::vector<QString>& m_printed;
};

TEST_F(TicketWork, ContactButtonsUseTheirHooksOrSayTheFeatureIsMissing)
{
    DeviceModel d = ticket(QStringLiteral("10000001"));
    // The outer blanks must be trimmed before dialling, while the spaces inside the number stay.
    d.technicianPhone = QStringLiteral(" 0750 111 2222 ");
    d = store(d);
    auto state = page(d);

    // No hooks are set yet, so each press has to show one message instead of failing silently.
    state->actions()->callCustomer();
    state->actions()->printReceipt();
    EXPECT_EQ(snacks.size(), 2u);
    EXPECT_EQ(lastMessage(), QStringLiteral("This feature is not available in this version yet"));

    QStringList called;
    std::vector<DeviceModel> chats;
    std::vector<QString> printed;
    ScriptedTicketActions features;
    features.callCustomer = [&](const QString& phone) { called << phone; };
    features.contactCustomerWhatsApp = [&](const DeviceModel& t) { chats.push_back(t); };
    // The page was opened before the hooks existed and is not reopened, so it has to look them up
    // when a button is pressed.
    operations->setActions(features.actions());
    RecordingTicketPrints prints(printed);
    operations->setPrints(&prints);
    state->actions()->callCustomer();
    state->actions()->callTechnician();
    state->actions()->contactWhatsApp();
    state->actions()->printReceipt();
    EXPECT_EQ(called, (QStringList{QStringLiteral("07701234567"), QStringLiteral("0750 111 2222")}));
    ASSERT_EQ(chats.size(), 1u);
    EXPECT_EQ(chats[0].ticketId, QStringLiteral("10000001"));
    EXPECT_EQ(chats[0].customerPhone, QStringLiteral("07701234567"));
    EXPECT_EQ(printed, std::vector<QString>{QStringLiteral("10000001")});
}
