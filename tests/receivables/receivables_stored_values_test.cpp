/*
 * Tries writes that must be refused and compares the whole store before and after each one. SetUp
 * stores a ticket, a product, a plan and a debt, then removes a second ticket behind the
 * workshop's back. Each row holds a lambda that receives the fixture and attempts one write, and a
 * shared test body checks the result, the message and the store. A last test writes amounts up to
 * the bound and takes the store through a backup.
 */
#include "installments_fixture.h"

#include "core/money_format.h"
#include "receivables/debt_operations.h"
#include "receivables/plans/installment_plans.h"
#include "support/named_case.h"
#include "support/store_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

// Installment plans, their payments and external debts driven with values no page's
// formatter lets through, and plans for a source deleted meanwhile: each is refused with its
// message and nothing stored, or stored sound with a backup that restores.

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");
// One trillion is already refused, while kMaxMoneyAmount is accepted in the last test. The pair
// pins the bound from both sides.
constexpr double kFirstPastBound = 1'000'000'000'000.00;

const QString kNotANumber = QStringLiteral("The amount is not a valid number");
const QString kTooLarge = QStringLiteral("The amount is larger than the largest amount that can be stored");

// The members are public, and ops is made public too, because the lambdas in the rows use them
// from outside the class.
class ReceivablesStoredValues : public InstallmentsFixture
{
public:
    using InstallmentsFixture::ops;

    // The ticket is deleted last because the add helpers reload the workshop. An earlier deletion
    // would be picked up by the next reload, and the lists would no longer hold a ticket that the
    // store lacks.
    void SetUp() override
    {
        InstallmentsFixture::SetUp();
        debts = std::make_unique<DebtOperations>(workshop());
        ticket = addTicket(QStringLiteral("10000001"), QStringLiteral("Omar"), QStringLiteral("07701234567"), 300);
        goneTicket = addTicket(QStringLiteral("10000002"), QStringLiteral("Omar"), QStringLiteral("07701234567"), 300);
        product = addProduct(QStringLiteral("Phone"), QStringLiteral("P-1"), 3, 400);
        plan = addPlan(300, 3, nowMs() + 86'400'000);
        ExternalDebtModel d;
        d.creditorName = QStringLiteral("Shop");
        d.title = QStringLiteral("Loan");
        d.totalAmount = 500;
        d.isActive = true;
        ASSERT_TRUE(debts->saveExternalDebt(d));
        // Read back from the loaded list, so the tests work on the debt as stored and not on the
        // model filled in above.
        debt = workshop().lists().money().externalDebts().front();
        store().tickets().deleteDeviceById(goneTicket);  // another window; the dialog still lists it
        // Saving the debt may leave a message, and lastSnack must report only the write under
        // test.
        snacks->clear();
    }
    void TearDown() override
    {
        debts.reset();
        InstallmentsFixture::TearDown();
    }

    bool createPlan(const std::optional<InstallmentPlanDraft>& draft, qint64 sourceId,
                    DebtSourceType type = DebtSourceType::Device)
    {
        // A missing draft is reported as a failure of its own. Returning false alone would look
        // like the refusal that the rows expect.
        if (!draft) {
            ADD_FAILURE() << "no draft";
            return false;
        }
        return createInstallmentPlanForSource(workshop(), QStringLiteral("Omar"), QStringLiteral("07701234567"), *draft, {},
                                              sourceId, type, QStringLiteral("Phone"));
    }
    // Fixed at 3 months and zero percent, so only the base and the interest vary between rows.
    static std::optional<InstallmentPlanDraft> manual(double base, double interest)
    {
        return buildInstallmentPlanDraft(InstallmentCalculationMode::ManualPerAmount, 3, interest, base, 0);
    }
    // Changes a copy, so the held debt keeps its total of 500 for later calls.
    bool saveDebtTotal(double total)
    {
        ExternalDebtModel d = debt;
        d.totalAmount = total;
        return debts->saveExternalDebt(d);
    }

    std::unique_ptr<DebtOperations> debts;
    qint64 ticket = 0;
    qint64 goneTicket = 0;
    qint64 product = 0;
    InstallmentPlanModel plan;
    ExternalDebtModel debt;
};

struct RefusedReceivableWrite : NamedCase
{
    // Returns whether the write was accepted; the rows here must all return false.
    std::function<bool(ReceivablesStoredValues&)> write;
    QString message;  // the start of the message shown
};

// Kept apart from the base fixture so that the last test can use the same setup without a
// parameter.
class RefusedReceivableWriteTest : public ReceivablesStoredValues,
                                   public ::testing::WithParamInterface<RefusedReceivableWrite>
{
};

TEST_P(RefusedReceivableWriteTest, RefusedWithItsMessageAndNothingStored)
{
    // Taken after SetUp, so the seeded rows and the deleted ticket are part of the baseline.
    const QString before = storeContent(store());
    EXPECT_FALSE(GetParam().write(*this));
    EXPECT_TRUE(lastSnack().startsWith(GetParam().message)) << lastSnack().toStdString();
    EXPECT_EQ(storeContent(store()), before);
    // A refusal must also clear the busy state, or the workshop would stay busy after it.
    EXPECT_FALSE(workshop().status().isBusy());
}

// 1e308 is a finite double, yet multiplying it by 100 overflows to infinity, so it is tried beside
// true infinity. The id 999 belongs to no seeded ticket or product, and the product row shows that
// the message follows the source type.
INSTANTIATE_TEST_SUITE_P(ReceivablesStoredValues, RefusedReceivableWriteTest, ::testing::Values(
    RefusedReceivableWrite{{"PlanBaseInfinite"}, [](auto& t) { return t.createPlan(t.manual(kInf, 0), t.ticket); }, kTooLarge},
    RefusedReceivableWrite{{"PlanBase1e308"}, [](auto& t) { return t.createPlan(t.manual(1e308, 0), t.ticket); }, kTooLarge},
    RefusedReceivableWrite{{"PlanBaseFirstPastBound"},
                           [](auto& t) { return t.createPlan(t.manual(kFirstPastBound, 0), t.ticket); }, kTooLarge},
    RefusedReceivableWrite{{"PlanInterestInfinite"}, [](auto& t) { return t.createPlan(t.manual(100, kInf), t.ticket); }, kTooLarge},
    RefusedReceivableWrite{{"PlanInterestNaN"}, [](auto& t) { return t.createPlan(t.manual(100, kNaN), t.ticket); }, kNotANumber},
    RefusedReceivableWrite{{"PlanPercentNaN"},
                           [](auto& t) {
                               // Comparisons with NaN are false, so a limit made of plain
                               // comparisons can let it through. The draft must still form here,
                               // since the refusal is expected from the write.
                               return t.createPlan(buildInstallmentPlanDraft(InstallmentCalculationMode::Percent, 3, 0, 100, kNaN),
                                                   t.ticket);
                           },
                           kNotANumber},
    RefusedReceivableWrite{{"PlanForATicketDeletedMeanwhile"}, [](auto& t) { return t.createPlan(t.manual(100, 0), t.goneTicket); },
                           QStringLiteral("This device no longer exists")},
    RefusedReceivableWrite{{"PlanForAnIdNoTicketHas"}, [](auto& t) { return t.createPlan(t.manual(100, 0), 999); },
                           QStringLiteral("This device no longer exists")},
    RefusedReceivableWrite{{"PlanForAMissingProduct"},
                           [](auto& t) { return t.createPlan(t.manual(100, 0), 999, DebtSourceType::RetailProduct); },
                           QStringLiteral("This product no longer exists")},
    RefusedReceivableWrite{{"PlanPaymentNaN"}, [](auto& t) { return t.ops().addInstallmentPayment(t.plan, kNaN); }, kNotANumber},
    RefusedReceivableWrite{{"PlanPaymentInfinite"}, [](auto& t) { return t.ops().addInstallmentPayment(t.plan, kInf); }, kTooLarge},
    RefusedReceivableWrite{{"DebtTotalNaN"}, [](auto& t) { return t.saveDebtTotal(kNaN); }, kNotANumber},
    RefusedReceivableWrite{{"DebtTotalInfinite"}, [](auto& t) { return t.saveDebtTotal(kInf); }, kTooLarge},
    RefusedReceivableWrite{{"DebtTotalFirstPastBound"}, [](auto& t) { return t.saveDebtTotal(kFirstPastBound); }, kTooLarge},
    RefusedReceivableWrite{{"DebtPaymentInfinite"}, [](auto& t) { return t.debts->addExternalDebtPayment(t.debt, kInf); }, kTooLarge},
    RefusedReceivableWrite{{"DebtPaymentNaN"}, [](auto& t) { return t.debts->addExternalDebtPayment(t.debt, kNaN); }, kNotANumber}),
    CaseName());

TEST_F(ReceivablesStoredValues, AcceptedPlansAndDebtsAreKeptAndTheBackupRestores)
{
    // The base carries a fraction of a cent, which must not stop the plan from being stored or the
    // backup from restoring.
    ASSERT_TRUE(createPlan(manual(100.005, 10), ticket)) << lastSnack().toStdString();
    // The base is 10 below the bound and the interest is 10, so the total lands exactly on the
    // largest amount.
    ASSERT_TRUE(createPlan(manual(kMaxMoneyAmount - 10, 10), product, DebtSourceType::RetailProduct)) << lastSnack().toStdString();
    ASSERT_TRUE(saveDebtTotal(kMaxMoneyAmount)) << lastSnack().toStdString();
    // One plan from SetUp and the two created here.
    EXPECT_EQ(db().queryCount(QStringLiteral("SELECT COUNT(*) FROM installment_plans")), 3);
    EXPECT_EQ(backupRoundTrip(store()), QString());
}

} // namespace
