#pragma once

#include "data/receivables_records.h"

class AppDatabase;

// The store writes of installment payments and cancellations, judged on the stored rows.
namespace InstallmentStore {

// One payment of `amount` at `timeMs`, in one transaction that reads the plan's row and its
// payments again: INSTALLMENT_PLAN_MISSING_ID for a plan without id, INSTALLMENT_PLAN_NOT_FOUND
// when the row is gone, INSTALLMENT_PLAN_CANCELED when it is no longer active,
// INSTALLMENT_PLAN_COMPLETED when it owes 0.001 or less, PAYMENT_EXCEEDS_REMAINING when the
// amount passes what it owes by more than 0.001. Answers the payment's id.
qint64 addInstallmentPayment(AppDatabase& store, const InstallmentPlanModel& plan, double amount, qint64 timeMs);
// What the stored plan still owes (its principal less every recorded payment, in cents, at
// least 0); throws INSTALLMENT_PLAN_NOT_FOUND when the row is gone.
double storedRemainingForPlan(AppDatabase& store, qint64 planId);
// The plan's payments added up in the order the payments list keeps them (newest first, the
// later row first at one time), as a walk over that list adds them, to the last bit; read
// through the plan's index instead of past every payment of every plan.
double paidTotalForPlan(AppDatabase& store, qint64 planId);
// Switches the plan off at `timeMs`, writing `isActive` and `updatedAtMs` alone; its payments
// stay. INSTALLMENT_PLAN_MISSING_ID without id, INSTALLMENT_PLAN_NOT_FOUND when no row changed.
void cancelInstallmentPlan(AppDatabase& store, const InstallmentPlanModel& plan, qint64 timeMs);

} // namespace InstallmentStore
