#pragma once

#include "data/receivables_records.h"
#include "data/record_rows.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>
#include <span>
#include <vector>

// The state of an installment plan at one moment, derived from the plan and its payments; no
// part of it is stored. Installment k (0 .. months-1) falls due k calendar months after the
// first due moment, counted from the first one every time (a plan due on the 31st falls due
// on the last day of shorter months and on the 31st again after them).
struct InstallmentPlanProgress
{
    InstallmentPlanModel plan;
    double remainingAmount = 0.0;  // rounded to cents, 0 .. principal
    double paidAmount = 0.0;       // principal less remaining, rounded to cents
    double dueNowAmount = 0.0;     // fallen due and not covered by payments, rounded, >= 0
    qint64 dueInstallmentsCount = 0;
    qint64 paidMonths = 0;
    qint64 nextDueAtMs = 0;        // 0: every installment is due, or no first due moment

    // Paid over principal held to 0..1; 1 for a plan without a positive principal.
    double progress() const;
};

// One customer's plans with an amount due, for a reminder.
struct InstallmentReminderTarget
{
    QString customerPhone;  // digits of the international number
    QString customerName;   // may be empty
    std::vector<InstallmentPlanProgress> progresses;

    double remainingAmount() const;
    double dueNowAmount() const;
    qint64 latestDateMs() const;
};

// The due moments at or before `at`, 0 .. months.
qint64 dueInstallmentsForPlan(const InstallmentPlanModel& plan, const QDateTime& at);
// The epoch milliseconds of installment `k`'s due moment.
qint64 installmentDueAtMs(const InstallmentPlanModel& plan, qint64 k);
// What the plan still owes when its payments add up to `paidTotal`, in cents, as its state
// gives it: a payment's check needs no due moments, which take local time conversions.
double installmentRemainingForPlan(const InstallmentPlanModel& plan, double paidTotal);
// The plan's state at `now` when its payments add up to `paidTotal` (every payment, whatever
// its date).
InstallmentPlanProgress installmentProgressForPlan(const InstallmentPlanModel& plan, double paidTotal,
                                                   const QDateTime& now);
InstallmentPlanProgress installmentProgressForPlan(const InstallmentPlanModel& plan,
                                                   RecordSpan<InstallmentPaymentModel> payments,
                                                   const QDateTime& now);
// The order of plan states: more due now first, then the earlier next due moment, a plan
// with no next due moment after every dated one.
bool installmentProgressLess(const InstallmentPlanProgress& a, const InstallmentPlanProgress& b);

// Every active plan's state at `now` (fully paid active plans too), in that order. The
// payments are summed per plan in one pass.
std::vector<InstallmentPlanProgress> installmentPlanProgresses(RecordSpan<InstallmentPlanModel> plans,
                                                               RecordSpan<InstallmentPaymentModel> payments,
                                                               const QDateTime& now);
// Sums over a list of states (not rounded), and the states still owing more than 0.001.
double totalInstallmentDueNow(const std::vector<InstallmentPlanProgress>& progresses);
double totalInstallmentRemainingAmount(const std::vector<InstallmentPlanProgress>& progresses);
// The monthly amounts of the plans still owing more than 0.001.
double totalInstallmentMonthlyAmount(const std::vector<InstallmentPlanProgress>& progresses);
int activeInstallmentPlanCount(const std::vector<InstallmentPlanProgress>& progresses);

// The payments of a plan, newest first; none for an absent id.
std::vector<InstallmentPaymentModel> installmentPaymentsForPlan(std::optional<qint64> planId,
                                                                RecordSpan<InstallmentPaymentModel> payments);
// The plans of any state that finance ticket row `deviceId`, newest first; none for an absent id.
std::vector<InstallmentPlanModel> installmentPlansForSource(std::optional<qint64> deviceId,
                                                            RecordSpan<InstallmentPlanModel> plans);
