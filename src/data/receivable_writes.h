#pragma once

#include "data/receivables_records.h"

class AppDatabase;

// The writes of installment plans and their payments, and of expenses.
class ReceivableWrites
{
public:
    explicit ReceivableWrites(AppDatabase& store) : m_store(store) {}

    // A new plan row from the record's map without its id (abort on a conflict).
    qint64 insertInstallmentPlan(const InstallmentPlanModel& plan);
    int updateInstallmentPlan(const InstallmentPlanModel& plan);
    // INSTALLMENT_PLAN_MISSING_ID for a plan not yet stored.
    qint64 recordInstallmentPayment(const InstallmentPlanModel& plan, double amount, qint64 timeMs);
    int updateExpense(const ExpenseModel& expense);
    qint64 insertExpense(const ExpenseModel& expense);
    int deleteExpenseById(qint64 id);

private:
    AppDatabase& m_store;
};
