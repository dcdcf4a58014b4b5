/*
 * Exercises creating, paying and cancelling installment plans, then the history text and the two
 * screen states built on them. Each case sets up rows through the fixture's helpers or raw SQL,
 * calls an operation, and compares its return value, the last snack, the stored rows and the lists
 * the workshop holds in memory. Raw SQL changes the store behind those lists, so a case that needs
 * them in step calls loadData(), and a case about stale data leaves them apart. Times come from
 * the test clock, which lets stamps and due dates be compared exactly.
 */
#include "data/store_error.h"
#include "receivables/installments/installments_page_state.h"
#include "receivables/plans/installment_plans.h"
#include "support/named_case.h"
#include "support/refused_write.h"
#include "installments_fixture.h"
#include "receivables/rules/debt_entries.h"
#include "receivables/rules/installment_history_text.h"

#include <gtest/gtest.h>

namespace {

// One day in milliseconds, 24 × 60 × 60 × 1000, the unit of the plan and payment times below.
constexpr qint64 kDay = 86'400'000;

class InstallmentOps : public InstallmentsFixture
{
protected:
    // Builds a draft by number of months: draftOf(1000) over the default 4 months gives 250 a
    // month. The optional is dereferenced unchecked, so call it only with a base that yields a
    // draft.
    InstallmentPlanDraft draftOf(double base, qint64 months = 4)
    {
        return *buildInstallmentPlanDraft(InstallmentCalculationMode::Duration, months, 0, base, 0);
    }
    // Reads the row from the store rather than from the workshop's lists, so it shows what was
    // really written. An unknown id gives a default-built plan, and the caller's own field checks
    // have to notice that.
    InstallmentPlanModel storedPlan(qint64 id)
    {
        for (const InstallmentPlanModel& p : store().reads().getInstallmentPlans())
            if (p.id && *p.id == id)
                return p;
        return {};
    }
    // Amounts and dates in expected texts go through the workshop's own formatter, so these cases
    // test which value is shown and not how it is formatted.
    QString money(double amount) { return workshop().regional()->formatMoney(amount); }
    QString date(qint64 ms) { return workshop().regional()->formatDateTimeFromMillis(ms); }
};

// One refused creation. Only the sign of base matters: zero or less empties the draft's total,
// while any positive value leaves the fixed draft of 100 as it is.
struct CreationCase : NamedCase
{
    const char* customer;
    const char* title;
    DebtSourceType type;
    qint64 sourceId;
    double base;
    const char* message;
};

class CreationChecks : public InstallmentOps, public ::testing::WithParamInterface<CreationCase>
{
};

// Each row must be refused before any work starts: the right message is shown, neither table gains
// a row, and the busy flag doesn't even flicker.
TEST_P(CreationChecks, RefuseInOrderAndWriteNothing)
{
    const CreationCase& c = GetParam();
    InstallmentPlanDraft draft = draftOf(100);
    // The total is zeroed by hand on a valid draft, because draftOf() needs a base that produces
    // one.
    if (c.base <= 0)
        draft.totalAmount = 0;
    // The spy is attached before the call, so even a busy state that is set and cleared again
    // within it would be counted.
    QSignalSpy busy(&controller->status(), &WorkshopStatus::isBusyChanged);
    EXPECT_FALSE(createInstallmentPlanForSource(workshop(), QString::fromUtf8(c.customer), QStringLiteral("0770"), draft,
                                                QString(), c.sourceId, c.type, QString::fromUtf8(c.title)));
    EXPECT_EQ(lastSnack(), QString::fromUtf8(c.message));
    EXPECT_EQ(count("installment_plans"), 0);
    EXPECT_EQ(count("customers"), 0);
    EXPECT_EQ(busy.count(), 0);
}

// The first three rows remove one fault at a time, so they also fix the order of name, title and
// source type. The last three each have a single fault: a type that can't be chosen, a missing
// source id, and a zero total.
const CreationCase kCreationCases[] = {
    // Every field is wrong at once in the first row: the name is checked first.
    {{"BlankNameFirst"}, "  ", " ", DebtSourceType::Standalone, 0, 0, "Enter the customer name."},
    {{"BlankTitle"}, "Omar", "  ", DebtSourceType::Standalone, 0, 0, "Enter an installment title."},
    {{"StandaloneSource"}, "Omar", "Phone", DebtSourceType::Standalone, 0, 0, "Choose a product or repair to create installments."},
    {{"ExternalSource"}, "Omar", "Phone", DebtSourceType::External, 5, 100, "Choose a product or repair to create installments."},
    {{"NoSourceIdWithAValidDraft"}, "Omar", "Phone", DebtSourceType::Device, 0, 100, "Choose the installment source."},
    {{"NothingToSplit"}, "Omar", "Phone", DebtSourceType::RetailProduct, 3, 0, "There is no valid amount to split."},
};
INSTANTIATE_TEST_SUITE_P(Order, CreationChecks, ::testing::ValuesIn(kCreationCases), CaseName());

// The plan and its customer are one unit of work: when the customer can't be written, the plan
// must vanish too, and the data version must stay where it was.
TEST_F(InstallmentOps, StoreFailureAfterThePlanLeavesNoPlanAndNoCustomer)
{
    // The plan's ticket is stored: a plan names a row that exists.
    db().execute(QStringLiteral("UPDATE devices SET id = 9 WHERE id = ?"),
                 {addTicket(QStringLiteral("T-9"), QStringLiteral("Omar"), QStringLiteral("07701234567"), 400)});
    // Empties the table so that the zero count after the failed call speaks for that call alone.
    db().execute(QStringLiteral("DELETE FROM customers"));
    // ABORT in SQLite undoes only the statement that failed. A plan row inserted earlier in the
    // same transaction would stay unless the whole transaction is rolled back, which is what the
    // counts below check.
    db().execute(QStringLiteral("CREATE TRIGGER refuse_customers BEFORE INSERT ON customers BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    // The version is kept twice, in the store and in the settings held in memory. Both are noted
    // here because a failed write must move neither.
    const QString version = storedDataVersion();
    const qint64 shown = workshop().settings().cloud().localDataVersionMs();
    EXPECT_FALSE(createInstallmentPlanForSource(workshop(), QStringLiteral("Omar"), QStringLiteral("07701234567"), draftOf(400),
                                                QStringLiteral("T-9"), 9, DebtSourceType::Device, QStringLiteral("Galaxy")));
    // Only the opening words are compared, since the rest is the store's own error text. It is
    // printed if the check fails.
    EXPECT_TRUE(lastSnack().startsWith(QStringLiteral("Could not create installment plan: "))) << lastSnack().toStdString();
    EXPECT_EQ(count("installment_plans"), 0);
    EXPECT_EQ(count("customers"), 0);
    EXPECT_EQ(storedDataVersion(), version);
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), shown);
    // The failure path has to clear the busy flag as well, or the workshop would stay busy after
    // the error.
    EXPECT_FALSE(workshop().status().isBusy());
    // A retry once the store takes customers again makes exactly one plan.
    db().execute(QStringLiteral("DROP TRIGGER refuse_customers"));
    EXPECT_TRUE(createInstallmentPlanForSource(workshop(), QStringLiteral("Omar"), QStringLiteral("07701234567"), draftOf(400),
                                               QStringLiteral("T-9"), 9, DebtSourceType::Device, QStringLiteral("Galaxy")));
    EXPECT_EQ(lastSnack(), QStringLiteral("Installment plan created."));
    EXPECT_EQ(count("installment_plans"), 1);
    // The new plan is already in the list without a loadData() here, so a successful creation
    // refreshes the lists itself.
    EXPECT_EQ(workshop().lists().money().installmentPlans().size(), 1u);
    // Success stamps the stored version with the clock's current time, in contrast to the refused
    // attempt above.
    EXPECT_EQ(storedDataVersion(), QString::number(clock.nowMs()));
}

// The phone is used in two forms: normalised to find the customer, and merely trimmed on the plan.
TEST_F(InstallmentOps, TheCustomerIsFoundByTheNormalisedPhoneAndThePlanKeepsItsOwn)
{
    db().execute(QStringLiteral("UPDATE devices SET id = 9 WHERE id = ?"),
                 {addTicket(QStringLiteral("T-9"), QStringLiteral("Omar"), QStringLiteral("07701234567"), 400)});
    // The customer is stored under the normalised number and an old name. The call below gives the
    // same number with spaces, so it must update this row instead of adding a second one.
    store().tickets().upsertCustomer(QStringLiteral("Old name"), workshop().regional()->normalizePhoneNumber(QStringLiteral("07701234567")));
    ASSERT_TRUE(createInstallmentPlanForSource(workshop(), QStringLiteral(" Omar "), QStringLiteral(" 0770 123 4567 "), draftOf(400),
                                               QString(), 9, DebtSourceType::Device, QStringLiteral("Galaxy")));
    const std::vector<CustomerModel> customers = store().reads().getCustomers();
    ASSERT_EQ(customers.size(), 1u);
    // The matched row takes the new name, trimmed from " Omar ".
    EXPECT_EQ(customers.front().name, QStringLiteral("Omar"));
    ASSERT_EQ(workshop().lists().money().installmentPlans().size(), 1u);
    // The outer spaces are gone but the inner ones remain, so the plan shows the number as it was
    // typed.
    EXPECT_EQ(workshop().lists().money().installmentPlans().front().customerPhone, QStringLiteral("0770 123 4567"));
    // Without a phone no customer is written.
    ASSERT_TRUE(createInstallmentPlanForSource(workshop(), QStringLiteral("Sara"), QStringLiteral("  "), draftOf(100), QString(), 9,
                                               DebtSourceType::Device, QStringLiteral("Galaxy")));
    EXPECT_EQ(store().reads().getCustomers().size(), 1u);
}

// One calendar month after 31 January 2026 has no matching day, so the due date falls back to the
// 28th, 2026 not being a leap year, and keeps the time of 10:15.
TEST_F(InstallmentOps, APlanMadeOnTheLastOfJanuaryFirstFallsDueOnTheLastOfFebruary)
{
    const QDateTime made(QDate(2026, 1, 31), QTime(10, 15));
    // The clock must be set before the plan is created, because the creation time, the first due
    // date and the reference all derive from it.
    clock.set(made);
    db().execute(QStringLiteral("UPDATE retail_products SET id = 4 WHERE id = ?"),
                 {addProduct(QStringLiteral("Case"), QStringLiteral("C-4"), 2, 500)});
    ASSERT_TRUE(createInstallmentPlanForSource(workshop(), QStringLiteral("Omar"), QString(), draftOf(1000), QString(), 4,
                                               DebtSourceType::RetailProduct, QStringLiteral("Case x2")));
    const InstallmentPlanModel& plan = workshop().lists().money().installmentPlans().front();
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(plan.firstDueAtMs), QDateTime(QDate(2026, 2, 28), QTime(10, 15)));
    // The reference passed in was empty, so one is made from the creation time in milliseconds.
    EXPECT_EQ(plan.referenceNo, QStringLiteral("INS-") + QString::number(made.toMSecsSinceEpoch()));
    EXPECT_EQ(plan.createdAtMs, made.toMSecsSinceEpoch());
    EXPECT_EQ(plan.updatedAtMs, plan.createdAtMs);
    EXPECT_EQ(plan.sourceType, DebtSourceType::RetailProduct);
    EXPECT_DOUBLE_EQ(plan.principalAmount, 1000);
    // 1,000 over the draft's 4 months.
    EXPECT_DOUBLE_EQ(plan.monthlyAmount, 250);
    EXPECT_TRUE(plan.isActive);
}

// Three plans with equal terms differ only in first due date and amount paid, so that each one
// reaches a different branch of the suggestion.
TEST_F(InstallmentOps, TheSuggestedPaymentIsWhatIsDueElseAMonthAtMostWhatRemains)
{
    // 1,450 at 250 a month with 450 paid: 1,000 remaining.
    const InstallmentPlanModel due = addPlan(1450, 6, nowMs() - 60 * kDay, 0, QStringLiteral("0770"), 250);
    // Three monthly dates have passed since the first one 60 days ago: 3 × 250 = 750 due, less 450
    // paid, suggests 300.
    pay(due, 450, nowMs() - kDay);
    const InstallmentPlanModel notYet = addPlan(1450, 6, nowMs() + 10 * kDay, 0, QStringLiteral("0770"), 250);
    // The first date is still 10 days off, so nothing is due and the suggestion falls back to one
    // month's 250.
    pay(notYet, 450, nowMs() - kDay);
    const InstallmentPlanModel almost = addPlan(1450, 6, nowMs() + 10 * kDay, 0, QStringLiteral("0770"), 250);
    // Only 1,450 − 1,350 = 100 is left, less than a month's 250, so the remainder caps the
    // suggestion.
    pay(almost, 1350, nowMs() - kDay);
    InstallmentsPageState page;
    page.setOperations(&ops());
    EXPECT_EQ(page.suggestedPaymentText(double(*due.id)), QStringLiteral("300.00"));
    EXPECT_EQ(page.suggestedPaymentText(double(*notYet.id)), QStringLiteral("250.00"));
    EXPECT_EQ(page.suggestedPaymentText(double(*almost.id)), QStringLiteral("100.00"));
    EXPECT_TRUE(page.acceptsPayment(double(*almost.id), QStringLiteral("100")));
    // The limit is inclusive: exactly the 100 left is accepted, and one hundredth more is not.
    EXPECT_FALSE(page.acceptsPayment(double(*almost.id), QStringLiteral("100.01")));
    EXPECT_FALSE(page.acceptsPayment(double(*almost.id), QStringLiteral("")));
    EXPECT_FALSE(page.acceptsPayment(double(*almost.id), QStringLiteral("0")));
}

// Each row has one reason to be refused and expects its own message, with nothing written.
TEST_F(InstallmentOps, PaymentChecksInOrder)
{
    const InstallmentPlanModel plan = addPlan(300, 3, nowMs() - kDay);
    InstallmentPlanModel noId = plan;
    noId.id.reset();
    InstallmentPlanModel cancelled = plan;
    // Only the copy in hand is switched off while the stored row stays active, so this refusal
    // comes from the plan passed in. The reverse situation is covered by the next test.
    cancelled.isActive = false;
    const InstallmentPlanModel paidOff = addPlan(100, 1, nowMs() - kDay);
    pay(paidOff, 100, nowMs());
    // The cases are built inside the test because their plans carry ids from the store, and one
    // message needs the workshop's money format.
    struct Case
    {
        const char* name;
        InstallmentPlanModel plan;
        double amount;
        QString message;
    } cases[] = {
        {"no id", noId, 50, QStringLiteral("Cannot record this payment.")},
        {"cancelled", cancelled, 50, QStringLiteral("This plan is canceled.")},
        {"paid off", paidOff, 50, QStringLiteral("This plan is completed.")},
        {"zero", plan, 0.004, QStringLiteral("Enter a valid amount greater than zero")},
        {"over", plan, 300.01, QStringLiteral("Amount is greater than remaining (") + money(300) + QStringLiteral(")")},
    };
    // Amounts are judged after rounding to two decimals: 0.004 becomes 0.00 and counts as zero,
    // while 300.01 stays above the 300 remaining.
    for (const Case& c : cases) {
        EXPECT_FALSE(ops().addInstallmentPayment(c.plan, c.amount)) << c.name;
        EXPECT_EQ(lastSnack(), c.message) << c.name;
    }
    // The single row is the payment that closed the paid-off plan during setup.
    EXPECT_EQ(count("installment_payments"), 1);
    // The whole remaining amount, rounded as typed, is taken.
    EXPECT_TRUE(ops().addInstallmentPayment(plan, 300.004));
    EXPECT_EQ(lastSnack(), QStringLiteral("Installment payment recorded."));
    const std::vector<InstallmentPaymentModel> payments = ops().installmentPaymentsForPlan(plan.id);
    ASSERT_EQ(payments.size(), 1u);
    // 300.004 rounds to 300.00, which equals the remainder, and the rounded figure is the one
    // stored.
    EXPECT_DOUBLE_EQ(payments.front().amount, 300);
    EXPECT_EQ(payments.front().createdAtMs, nowMs());
    EXPECT_FALSE(workshop().status().isBusy());
}

// The checks made on the lists in memory are repeated on the stored rows, so a payment taken
// elsewhere can't lead to overpaying.
TEST_F(InstallmentOps, APaymentIsJudgedAgainOnTheStoredRows)
{
    const InstallmentPlanModel plan = addPlan(300, 3, nowMs() - kDay);
    // Another window took 250 meanwhile; this one's lists still say 300 remain.
    db().execute(QStringLiteral("INSERT INTO installment_payments (planId, amount, createdAtMs, note, receiptNo) VALUES (?, 250, 1, '', '')"),
                 {*plan.id});
    // 100 fits the 300 that the lists show but not the 300 − 250 = 50 left in the store. The
    // message must quote the stored figure.
    EXPECT_FALSE(ops().addInstallmentPayment(plan, 100));
    EXPECT_EQ(lastSnack(), QStringLiteral("Amount is greater than remaining (") + money(50) + QStringLiteral(")"));
    EXPECT_EQ(count("installment_payments"), 1);
    // And it cancelled the plan too.
    db().execute(QStringLiteral("UPDATE installment_plans SET isActive = 0 WHERE id = ?"), {*plan.id});
    // 10 would fit the 50 left and the plan in hand is still active, so only the stored switch can
    // cause this refusal.
    EXPECT_FALSE(ops().addInstallmentPayment(plan, 10));
    EXPECT_EQ(lastSnack(), QStringLiteral("This plan is canceled."));
    EXPECT_EQ(count("installment_payments"), 1);
    EXPECT_FALSE(workshop().status().isBusy());
}

// Cancelling changes the active switch and the update time, and nothing else from the plan in
// hand.
TEST_F(InstallmentOps, CancellingWritesTheSwitchAloneAndKeepsThePayments)
{
    const InstallmentPlanModel plan = addPlan(300, 3, nowMs() - kDay);
    pay(plan, 100, nowMs() - kDay);
    InstallmentPlanModel inHand = plan;
    // This title must not reach the store. If cancelling saved the whole plan, the edit would
    // overwrite the stored one.
    inHand.title = QStringLiteral("Edited elsewhere");
    // Moves the clock on, so the cancelling stamp can be told from any taken during setup.
    clock.advance(5000);
    EXPECT_TRUE(ops().cancelInstallmentPlan(inHand));
    EXPECT_EQ(lastSnack(), QStringLiteral("Installment plan canceled."));
    const InstallmentPlanModel stored = storedPlan(*plan.id);
    EXPECT_FALSE(stored.isActive);
    EXPECT_EQ(stored.updatedAtMs, nowMs());
    EXPECT_EQ(stored.title, QStringLiteral("iPhone 12"));
    EXPECT_EQ(count("installment_payments"), 1);
    // A cancelled plan drops out of the progress list, although its row and its payment remain.
    EXPECT_TRUE(ops().installmentPlanProgresses().empty());
    // A plan whose row is gone is an error, not a success.
    db().execute(QStringLiteral("DELETE FROM installment_plans WHERE id = ?"), {*plan.id});
    EXPECT_FALSE(ops().cancelInstallmentPlan(plan));
    EXPECT_EQ(lastSnack(), QStringLiteral("Could not cancel installment plan: This plan no longer exists"));
    InstallmentPlanModel noId = plan;
    noId.id.reset();
    // Cleared so that an empty list proves this call was silent: cancelling a plan without an id
    // returns false and shows no message, whereas paying such a plan does show one.
    snacks->clear();
    EXPECT_FALSE(ops().cancelInstallmentPlan(noId));
    EXPECT_TRUE(snacks->isEmpty());
}

TEST_F(InstallmentOps, TheMonthlyTotalLeavesOutPaidOffPlans)
{
    addPlan(300, 3, nowMs() - kDay);
    const InstallmentPlanModel paidOff = addPlan(100, 2, nowMs() - kDay);
    pay(paidOff, 100, nowMs());
    // The open plan gives 300 / 3 = 100. The other would add 100 / 2 = 50 a month, but it is fully
    // paid and must not count.
    EXPECT_DOUBLE_EQ(ops().totalInstallmentMonthlyAmount(), 100);
}

// Compares the entire report, so an added, missing or reordered line fails the test.
TEST_F(InstallmentOps, HistoryReportWithoutPaymentsAndABlankWorkshop)
{
    // A name of spaces alone counts as blank and is replaced by the default on the report's first
    // line.
    workshop().saveSetting(Setting::workshopName, QStringLiteral("  "));
    workshop().saveSetting(Setting::workshopPhone, QString());
    workshop().saveSetting(Setting::workshopAddress, QStringLiteral(" "));
    // Stored without a base: the principal is the base and there is no interest.
    const InstallmentPlanModel plan = addPlan(1100, 5, nowMs() + 5 * kDay, 0, QString());
    // Blank values drop their whole line: there is none for the workshop's phone or address, nor
    // for the customer's phone. The first date is 5 days ahead, so 0 of 5 installments are due and
    // the next due date is the first one.
    const QString expected = QStringList{
        QStringLiteral("Korvanta"),
        QStringLiteral("----------------"),
        QStringLiteral("Installment History"),
        QStringLiteral("Date: ") + workshop().regional()->formatDateTimeWithClockFromMillis(nowMs()),
        QStringLiteral("Customer: Omar"),
        QStringLiteral("Source: ") + ::debtSourceLabel(DebtSourceType::Device, [](const QString&, const QString& en) { return en; }),
        QStringLiteral("Reference: T-1"),
        QStringLiteral("Title: iPhone 12"),
        QStringLiteral("Status: Active"),
        QStringLiteral("Created at: ") + date(plan.createdAtMs),
        QStringLiteral("First due: ") + date(plan.firstDueAtMs),
        QStringLiteral("----------------"),
        QStringLiteral("Plan summary"),
        QStringLiteral("Base amount: ") + money(1100),
        QStringLiteral("Interest: ") + money(0),
        QStringLiteral("Installment total: ") + money(1100),
        QStringLiteral("Monthly payment: ") + money(220),
        QStringLiteral("Term: 5"),
        QStringLiteral("Paid: ") + money(0),
        QStringLiteral("Remaining: ") + money(1100),
        QStringLiteral("Due now: ") + money(0),
        QStringLiteral("Paid installments: 0/5"),
        QStringLiteral("Due installments: 0/5"),
        QStringLiteral("Recorded payments: 0"),
        QStringLiteral("Next due: ") + date(plan.firstDueAtMs),
        QStringLiteral("----------------"),
        QStringLiteral("Payment details"),
        QStringLiteral("----------------"),
        QStringLiteral("No payments recorded for this plan"),
        QStringLiteral("نظام كورفانتا rez | إدارة مراكز الصيانة"),
    }.join(QLatin1Char('\n'));
    EXPECT_EQ(ops().buildInstallmentHistoryReportMessage(plan), expected);
    // The printing reaches the same text through its seam.
    const InstallmentHistoryText& texts = ops();
    EXPECT_EQ(texts.buildInstallmentHistoryReportMessage(plan), expected);
}

// Covers the filled-in header, the payment entries and the status line, which the previous case
// leaves blank or plain.
TEST_F(InstallmentOps, HistoryReportWithThreePaymentsOldestFirst)
{
    workshop().saveSetting(Setting::workshopName, QStringLiteral(" Fix Point "));
    workshop().saveSetting(Setting::workshopPhone, QStringLiteral("07501112222"));
    workshop().saveSetting(Setting::workshopAddress, QStringLiteral(" Erbil, 60m Street "));
    // 1,000 at 10 % over 5: 1,100, every date passed, so nothing comes next.
    const InstallmentPlanModel plan = addPlan(1100, 5, nowMs() - 200 * kDay, 1000);
    // The padded receipt number and note, like the padded workshop name and address, must come out
    // trimmed.
    pay(plan, 220, nowMs() - 3 * kDay, QStringLiteral(" R-7 "), QStringLiteral(" first "));
    pay(plan, 220, nowMs() - 2 * kDay);
    pay(plan, 100, nowMs() - kDay, QString(), QStringLiteral("part"));
    const QString text = ops().buildInstallmentHistoryReportMessage(plan);
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Guards the fixed indexes below: a report that is too short stops the test here instead of
    // reading past the end.
    ASSERT_GE(lines.size(), 30);
    EXPECT_EQ(lines[0], QStringLiteral("Fix Point"));
    EXPECT_EQ(lines[1], QStringLiteral("Workshop phone: ") + workshop().regional()->normalizePhoneNumber(QStringLiteral("07501112222")));
    EXPECT_EQ(lines[2], QStringLiteral("Erbil, 60m Street"));
    EXPECT_EQ(lines[3], QStringLiteral("----------------"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Phone: ") + workshop().regional()->normalizePhoneNumber(QStringLiteral("07701234567"))));
    EXPECT_TRUE(lines.contains(QStringLiteral("Base amount: ") + money(1000)));
    EXPECT_TRUE(lines.contains(QStringLiteral("Interest: ") + money(100)));
    EXPECT_TRUE(lines.contains(QStringLiteral("Due installments: 5/5")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Next due: None")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Status: Active")));
    // indexOf gives -1 when the heading is missing, and the assertion stops before that could
    // shift the slice below.
    const qsizetype details = lines.indexOf(QStringLiteral("Payment details"));
    ASSERT_GT(details, 0);
    // Skips the heading and the divider under it, leaving the entries and the closing line.
    const QStringList tail = lines.mid(details + 2);
    // Entries run from the oldest and each ends with a divider. Receipt and note lines appear only
    // when filled, so the second entry has just its date and amount.
    const QStringList expected = {
        QStringLiteral("[1] ") + date(nowMs() - 3 * kDay), QStringLiteral("Amount: ") + money(220),
        QStringLiteral("Receipt no: R-7"), QStringLiteral("Note: first"), QStringLiteral("----------------"),
        QStringLiteral("[2] ") + date(nowMs() - 2 * kDay), QStringLiteral("Amount: ") + money(220), QStringLiteral("----------------"),
        QStringLiteral("[3] ") + date(nowMs() - kDay), QStringLiteral("Amount: ") + money(100), QStringLiteral("Note: part"),
        QStringLiteral("----------------"), QStringLiteral("نظام كورفانتا rez | إدارة مراكز الصيانة"),
    };
    EXPECT_EQ(tail, expected);
    // A cancelled plan still owing says so; a paid-off one is completed whatever its switch.
    db().execute(QStringLiteral("UPDATE installment_plans SET isActive = 0 WHERE id = ?"), {*plan.id});
    // Brings the raw update into the lists, which the report is checked against next.
    workshop().loadData();
    InstallmentPlanModel cancelled = plan;
    cancelled.isActive = false;
    EXPECT_TRUE(ops().buildInstallmentHistoryReportMessage(cancelled).contains(QStringLiteral("\nStatus: Canceled\n")));
    // 220 + 220 + 100 = 540 has been paid, so 560 closes the 1,100. The same plan in hand, still
    // switched off, must now read as completed.
    pay(plan, 560, nowMs());
    EXPECT_TRUE(ops().buildInstallmentHistoryReportMessage(cancelled).contains(QStringLiteral("\nStatus: Completed\n")));
}

// The list runs newest first while the numbers count from the oldest, so a payment keeps its
// number when later ones arrive.
TEST_F(InstallmentOps, TheHistoryStateNumbersPaymentsFromTheOldest)
{
    const InstallmentPlanModel plan = addPlan(900, 3, nowMs() - kDay);
    pay(plan, 100, nowMs() - 3 * kDay, QStringLiteral("R-1"));
    pay(plan, 100, nowMs() - 2 * kDay);
    pay(plan, 100, nowMs() - kDay);
    InstallmentHistoryState history;
    // The state reads plans and payments through the operations, so they must be set before a plan
    // is opened.
    history.setOperations(&ops());
    ASSERT_TRUE(history.openPlan(double(*plan.id)));
    const QVariantList rows = history.payments();
    ASSERT_EQ(rows.size(), 3);
    // Of three rows, the top one is number 3 and the bottom one number 1.
    EXPECT_EQ(rows[0].toMap().value(QStringLiteral("title")).toString(), QStringLiteral("Payment #3"));
    EXPECT_EQ(rows[2].toMap().value(QStringLiteral("title")).toString(), QStringLiteral("Payment #1"));
    // The receipt number follows the date after a bullet. This is the oldest payment, the one
    // saved with a receipt.
    EXPECT_EQ(rows[2].toMap().value(QStringLiteral("subtitle")).toString(), date(nowMs() - 3 * kDay) + QStringLiteral(" • R-1"));
    EXPECT_EQ(history.paymentsCountText(), QStringLiteral("3"));
    // A new payment shows at once, first in the list.
    ASSERT_TRUE(ops().addInstallmentPayment(plan, 50));
    // The plan isn't opened again: the state follows the new payment by itself, and the other rows
    // move down.
    EXPECT_EQ(history.payments().size(), 4);
    EXPECT_EQ(history.payments()[0].toMap().value(QStringLiteral("title")).toString(), QStringLiteral("Payment #4"));
}

} // namespace
