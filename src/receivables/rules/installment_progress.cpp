/*
 * Works out an installment plan's state at a given moment from the plan and the sum of its
 * payments, then orders, filters and adds up such states. What is paid comes from the payments
 * alone and what has fallen due from the calendar alone; installmentProgressForPlan brings the two
 * together to get the amount due now. For a list, payments are first summed by plan id, then each
 * active plan is worked out from its own sum. Nothing is kept between calls, so totals describe
 * the moment the states were built for.
 */
#include "receivables/rules/installment_progress.h"

#include "core/money_format.h"
#include "core/number_date_format.h"
#include "receivables/rules/receivables_figures.h"

#include <QtCore/QHash>

#include <algorithm>
#include <cmath>

// Without a positive principal there is nothing to divide by, so such a plan counts as complete.
// Otherwise 30 paid of 120 gives 0.25.
double InstallmentPlanProgress::progress() const
{
    if (!(plan.principalAmount > 0))
        return 1.0;
    return std::clamp(paidAmount / plan.principalAmount, 0.0, 1.0);
}

double InstallmentReminderTarget::remainingAmount() const
{
    double sum = 0.0;
    for (const InstallmentPlanProgress& p : progresses)
        sum += p.remainingAmount;
    return sum;
}

double InstallmentReminderTarget::dueNowAmount() const
{
    double sum = 0.0;
    for (const InstallmentPlanProgress& p : progresses)
        sum += p.dueNowAmount;
    return sum;
}

qint64 InstallmentReminderTarget::latestDateMs() const
{
    qint64 latest = 0;
    for (const InstallmentPlanProgress& p : progresses)
        latest = std::max(latest, p.plan.createdAtMs);
    return latest;
}

namespace {

QDateTime firstDueOf(const InstallmentPlanModel& plan)
{
    return QDateTime::fromMSecsSinceEpoch(plan.firstDueAtMs, Qt::LocalTime);
}

} // namespace

qint64 installmentDueAtMs(const InstallmentPlanModel& plan, qint64 k)
{
    return ::addMonths(firstDueOf(plan), int(k)).toMSecsSinceEpoch();
}

qint64 dueInstallmentsForPlan(const InstallmentPlanModel& plan, const QDateTime& at)
{
    if (plan.firstDueAtMs <= 0 || plan.months <= 0)
        return 0;
    const qint64 atMs = at.toMSecsSinceEpoch();
    if (atMs < plan.firstDueAtMs)
        return 0;
    const QDateTime first = firstDueOf(plan);
    qint64 count = 0;
    // Due moments rise with k, so the first one after `at` ends the count. With installments due
    // on 10 January, 10 February and 10 March, 15 February counts k = 0 and 1, stops at k = 2 and
    // gives 2. A due moment equal to `at` counts.
    for (qint64 k = 0; k < plan.months; ++k) {
        if (atMs < ::addMonths(first, int(k)).toMSecsSinceEpoch())
            break;
        ++count;
    }
    return std::clamp<qint64>(count, 0, plan.months);
}

double installmentRemainingForPlan(const InstallmentPlanModel& plan, double paidTotal)
{
    const double principal = plan.principalAmount;
    // An overpaid plan owes 0, and a negative paid total can't raise the debt above the principal.
    // The last max keeps the upper bound from going below 0, since std::clamp needs its bounds in
    // order.
    return ::roundMoney(std::clamp(std::max(0.0, principal - paidTotal), 0.0, std::max(0.0, principal)));
}

InstallmentPlanProgress installmentProgressForPlan(const InstallmentPlanModel& plan, double paidTotal,
                                                   const QDateTime& now)
{
    const double principal = plan.principalAmount;
    const double bound = std::max(0.0, principal);
    InstallmentPlanProgress p;
    p.plan = plan;
    p.remainingAmount = installmentRemainingForPlan(plan, paidTotal);
    // Derived from the rounded remainder, not from `paidTotal`, so the two figures agree and an
    // overpayment doesn't show: 130 paid on a principal of 100 gives 100.
    p.paidAmount = ::roundMoney(std::clamp(principal - p.remainingAmount, 0.0, bound));
    p.dueInstallmentsCount = dueInstallmentsForPlan(plan, now);
    // The last installment takes up what rounding the monthly amount left over.
    const double shouldHavePaid = p.dueInstallmentsCount == plan.months
                                      ? principal
                                      : std::min(principal, plan.monthlyAmount * double(p.dueInstallmentsCount));
    // With a principal of 100 over 3 months at 33.33, two due installments ask for 66.66, and
    // three for 100 instead of 99.99. If 50 is paid when two are due, 16.66 is due now; paying
    // ahead of the calendar gives 0.
    p.dueNowAmount = std::max(0.0, ::roundMoney(shouldHavePaid - p.paidAmount));
    if (plan.monthlyAmount > 0) {
        // In whole cents: 0.30 paid over 0.10 a month is three months, which the doubles
        // 0.3 / 0.1 (2.9999...) would make two.
        const qint64 paidCents = qint64(std::llround(p.paidAmount * 100.0));
        const qint64 monthlyCents = qint64(std::llround(plan.monthlyAmount * 100.0));
        // A monthly amount under half a cent becomes 0 cents, which can't be divided by, so the
        // doubles are used then. A part-paid month is dropped: 50 paid at 33.33 is 5000 / 3333 =
        // 1.
        const qint64 months = monthlyCents > 0 ? paidCents / monthlyCents
                                               : qint64(std::floor(p.paidAmount / plan.monthlyAmount));
        p.paidMonths = std::clamp<qint64>(months, 0, plan.months);
    }
    // Installments are numbered from 0, so the count already due is also the number of the next
    // one. Payments play no part: a plan paid ahead still gets a date.
    if (plan.firstDueAtMs > 0 && p.dueInstallmentsCount < plan.months)
        p.nextDueAtMs = installmentDueAtMs(plan, p.dueInstallmentsCount);
    return p;
}

InstallmentPlanProgress installmentProgressForPlan(const InstallmentPlanModel& plan,
                                                   RecordSpan<InstallmentPaymentModel> payments,
                                                   const QDateTime& now)
{
    return installmentProgressForPlan(plan, ::installmentPaymentTotalForPlan(plan.id, payments), now);
}

bool installmentProgressLess(const InstallmentPlanProgress& a, const InstallmentPlanProgress& b)
{
    if (a.dueNowAmount != b.dueNowAmount)
        return a.dueNowAmount > b.dueNowAmount;
    // 0 means no date and would sort as the earliest, so dated and undated states are parted
    // before the times are compared.
    const bool aDated = a.nextDueAtMs > 0;
    const bool bDated = b.nextDueAtMs > 0;
    if (aDated != bDated)
        return aDated;
    return a.nextDueAtMs < b.nextDueAtMs;
}

std::vector<InstallmentPlanProgress> installmentPlanProgresses(RecordSpan<InstallmentPlanModel> plans,
                                                               RecordSpan<InstallmentPaymentModel> payments,
                                                               const QDateTime& now)
{
    QHash<qint64, double> paidByPlan;
    for (const InstallmentPaymentModel& p : payments)
        paidByPlan[p.planId] += p.amount;
    std::vector<InstallmentPlanProgress> out;
    for (const InstallmentPlanModel& plan : plans) {
        if (!plan.isActive)
            continue;
        // A plan without an id can't be matched to payments and counts as unpaid.
        const double paid = plan.id ? paidByPlan.value(*plan.id, 0.0) : 0.0;
        out.push_back(installmentProgressForPlan(plan, paid, now));
    }
    // Stable, so states with equal due amounts and dates keep the order of `plans`.
    std::stable_sort(out.begin(), out.end(), installmentProgressLess);
    return out;
}

double totalInstallmentDueNow(const std::vector<InstallmentPlanProgress>& progresses)
{
    double sum = 0.0;
    for (const InstallmentPlanProgress& p : progresses)
        sum += p.dueNowAmount;
    return sum;
}

double totalInstallmentMonthlyAmount(const std::vector<InstallmentPlanProgress>& progresses)
{
    double sum = 0.0;
    // Remaining amounts are in whole cents, so this parts 0 from the smallest debt, 0.01.
    for (const InstallmentPlanProgress& p : progresses)
        if (p.remainingAmount > 0.001)
            sum += p.plan.monthlyAmount;
    return sum;
}

double totalInstallmentRemainingAmount(const std::vector<InstallmentPlanProgress>& progresses)
{
    double sum = 0.0;
    for (const InstallmentPlanProgress& p : progresses)
        sum += p.remainingAmount;
    return sum;
}

int activeInstallmentPlanCount(const std::vector<InstallmentPlanProgress>& progresses)
{
    return int(std::count_if(progresses.begin(), progresses.end(),
                             [](const InstallmentPlanProgress& p) { return p.remainingAmount > 0.001; }));
}

std::vector<InstallmentPaymentModel> installmentPaymentsForPlan(std::optional<qint64> planId,
                                                                RecordSpan<InstallmentPaymentModel> payments)
{
    std::vector<InstallmentPaymentModel> out;
    if (!planId)
        return out;
    for (const InstallmentPaymentModel& p : payments)
        if (p.planId == *planId)
            out.push_back(p);
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.createdAtMs > b.createdAtMs; });
    return out;
}

std::vector<InstallmentPlanModel> installmentPlansForSource(std::optional<qint64> deviceId,
                                                            RecordSpan<InstallmentPlanModel> plans)
{
    std::vector<InstallmentPlanModel> out;
    if (!deviceId)
        return out;
    // The type is checked along with the id, because the same number may belong to a source of
    // another type.
    for (const InstallmentPlanModel& plan : plans)
        if (plan.sourceType == DebtSourceType::Device && plan.sourceId == *deviceId)
            out.push_back(plan);
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.createdAtMs > b.createdAtMs; });
    return out;
}
