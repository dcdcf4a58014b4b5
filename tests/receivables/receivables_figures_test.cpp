/*
 * Checks the figures worked out from lists of plans, payments and expenses, with no store or page
 * involved. Small builders make models with only the fields that matter, and the rounding is
 * passed in as a function. A plan counts as active only if its flag is set and something is still
 * owed after rounding.
 */
#include "receivables/rules/receivables_figures.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace {

double cents(double amount)
{
    return std::round(amount * 100.0) / 100.0;
}

// The other fields keep their defaults, so a row shows all that bears on its result.
InstallmentPlanModel plan(qint64 id, double principal, bool active = true)
{
    InstallmentPlanModel p;
    p.id = id;
    p.principalAmount = principal;
    p.isActive = active;
    return p;
}

InstallmentPaymentModel payment(qint64 planId, double amount)
{
    InstallmentPaymentModel p;
    p.planId = planId;
    p.amount = amount;
    return p;
}

struct PlanCase : NamedCase
{
    std::vector<InstallmentPlanModel> plans;
    std::vector<InstallmentPaymentModel> payments;
    int active;
};
class ActiveInstallmentPlans : public ::testing::TestWithParam<PlanCase> {};

TEST_P(ActiveInstallmentPlans, CountActivePlansWithSomethingStillOwed)
{
    EXPECT_EQ(activeInstallmentPlanCount(GetParam().plans, GetParam().payments, cents), GetParam().active);
}

// 200 and 100 paid on 300 leave nothing, so the plan is not counted although its flag is set.
// Payments are matched by plan id: 100 paid on plan 2 settles that plan and leaves plan 1 owing.
INSTANTIATE_TEST_SUITE_P(Plans, ActiveInstallmentPlans, ::testing::Values(
    PlanCase{"NoPlans", {}, {}, 0},
    PlanCase{"UnpaidPlan", {plan(1, 300)}, {}, 1},
    PlanCase{"PartlyPaid", {plan(1, 300)}, {payment(1, 100), payment(1, 50)}, 1},
    PlanCase{"FullyPaidButStillActive", {plan(1, 300)}, {payment(1, 200), payment(1, 100)}, 0},
    PlanCase{"OverpaidCountsAsPaid", {plan(1, 300)}, {payment(1, 400)}, 0},
    PlanCase{"CancelledPlanWithDebtLeft", {plan(1, 300, false)}, {}, 0},
    PlanCase{"PaymentsOfAnotherPlanDoNotCount", {plan(1, 300), plan(2, 100)}, {payment(2, 100)}, 1},
    // 0.004 left rounds to nothing owed.
    PlanCase{"LessThanACentLeft", {plan(1, 100)}, {payment(1, 99.996)}, 0},
    PlanCase{"ZeroPrincipal", {plan(1, 0)}, {}, 0}),
    CaseName());

TEST(InstallmentRemaining, NeverBelowZeroNorAboveThePrincipal)
{
    EXPECT_DOUBLE_EQ(installmentRemainingForPlan(plan(1, 300), {payment(1, 500)}, cents), 0.0);
    // A payment of -50 would make 350 owed, so the result is held at the principal.
    EXPECT_DOUBLE_EQ(installmentRemainingForPlan(plan(1, 300), {payment(1, -50)}, cents), 300.0);
    // Rounding comes after the subtraction: 300 less 100.125 is 199.875, which rounds to 199.88.
    // Rounding the payment first to 100.13 would give 199.87.
    EXPECT_DOUBLE_EQ(installmentRemainingForPlan(plan(1, 300), {payment(1, 100.125)}, cents), 199.88);
    InstallmentPlanModel unsaved = plan(1, 300);
    // A plan without an id owns no payments, not even one whose planId is 0.
    unsaved.id.reset();
    EXPECT_DOUBLE_EQ(installmentPaymentTotalForPlan(unsaved.id, {payment(0, 10)}), 0.0);
}

TEST(ActiveExpenses, CountOnlyTheActiveFlag)
{
    ExpenseModel on;
    ExpenseModel off;
    off.isActive = false;
    ExpenseModel recurring;
    // Recurrence has no bearing on the count: this expense counts like the plain one.
    recurring.recurrenceUnit = ExpenseRecurrenceUnit::Month;
    EXPECT_EQ(activeExpenseCount({on, off, recurring}), 2);
    EXPECT_EQ(activeExpenseCount({}), 0);
}

} // namespace
