/*
 * Counts active expenses and works out what installment plans still owe straight from the record
 * lists, without any due dates. The single-plan and the counting functions share one formula,
 * remainingFrom, and differ in how they gather the payments: a walk for one plan, a table by plan
 * id for many.
 */
#include "receivables/rules/receivables_figures.h"

#include <algorithm>
#include <unordered_map>

int activeExpenseCount(RecordSpan<ExpenseModel> expenses)
{
    return int(std::count_if(expenses.begin(), expenses.end(), [](const ExpenseModel& e) { return e.isActive; }));
}

double installmentPaymentTotalForPlan(std::optional<qint64> planId,
                                      RecordSpan<InstallmentPaymentModel> payments)
{
    if (!planId)
        return 0.0;
    double total = 0.0;
    for (const InstallmentPaymentModel& p : payments) {
        if (p.planId == *planId)
            total += p.amount;
    }
    return total;
}

namespace {

double remainingFrom(const InstallmentPlanModel& plan, double paid, const std::function<double(double)>& roundMoney)
{
    // A negative principal becomes 0, which also keeps the clamp's bounds in order. 130 paid on
    // 100 leaves 0, and an empty `roundMoney` leaves the result unrounded.
    const double principal = std::max(0.0, plan.principalAmount);
    const double remaining = std::clamp(principal - paid, 0.0, principal);
    return roundMoney ? roundMoney(remaining) : remaining;
}

} // namespace

double installmentRemainingForPlan(const InstallmentPlanModel& plan,
                                   RecordSpan<InstallmentPaymentModel> payments,
                                   const std::function<double(double)>& roundMoney)
{
    return remainingFrom(plan, installmentPaymentTotalForPlan(plan.id, payments), roundMoney);
}

int activeInstallmentPlanCount(RecordSpan<InstallmentPlanModel> plans,
                               RecordSpan<InstallmentPaymentModel> payments,
                               const std::function<double(double)>& roundMoney)
{
    // One pass over the payments instead of one per plan: a workshop keeps years of them.
    std::unordered_map<qint64, double> paidByPlan;
    for (const InstallmentPaymentModel& p : payments)
        paidByPlan[p.planId] += p.amount;
    int count = 0;
    for (const InstallmentPlanModel& plan : plans) {
        if (!plan.isActive)
            continue;
        // A plan without an id takes the same path as one without payments: the end iterator, read
        // as 0 paid.
        const auto it = plan.id ? paidByPlan.find(*plan.id) : paidByPlan.end();
        const double paid = it == paidByPlan.end() ? 0.0 : it->second;
        // Absorbs what adding doubles leaves over: ten payments of 0.1 sum to slightly under 1.0,
        // yet the plan is paid.
        if (remainingFrom(plan, paid, roundMoney) > 0.001)
            ++count;
    }
    return count;
}
