#pragma once

#include "data/receivables_records.h"
#include "data/record_rows.h"

#include <functional>
#include <optional>
#include <span>
#include <vector>

// Counters of the receivables lists that the shell's badges show; plain walks of the
// in-memory lists, computed at each call.

// Expenses whose active flag is set (recurring or one-off alike).
int activeExpenseCount(RecordSpan<ExpenseModel> expenses);

// The sum of every payment of the plan, whatever its date; 0 for a plan without an id.
double installmentPaymentTotalForPlan(std::optional<qint64> planId,
                                      RecordSpan<InstallmentPaymentModel> payments);

// What is still owed on a plan: its principal less its payments, never below 0 nor above the
// principal, rounded as money by `roundMoney`.
double installmentRemainingForPlan(const InstallmentPlanModel& plan,
                                   RecordSpan<InstallmentPaymentModel> payments,
                                   const std::function<double(double)>& roundMoney);

// Active plans with more than 0.001 still owed; a fully paid plan that was never closed does
// not count.
int activeInstallmentPlanCount(RecordSpan<InstallmentPlanModel> plans,
                               RecordSpan<InstallmentPaymentModel> payments,
                               const std::function<double(double)>& roundMoney);
