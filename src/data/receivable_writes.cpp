/*
 * Saves plans and expenses as whole records: toMap builds the row, withoutId takes the id out, and
 * an update passes the id separately. Recording a payment and deleting an expense use their own
 * SQL on the same connection.
 */
#include "data/app_database.h"

#include "data/row_writes.h"
#include "data/store_error.h"

qint64 ReceivableWrites::insertInstallmentPlan(const InstallmentPlanModel& plan)
{
    return insertRow(m_store.database(), Schema::table(u"installment_plans"), withoutId(plan.toMap()));
}

int ReceivableWrites::updateInstallmentPlan(const InstallmentPlanModel& plan)
{
    // Every field goes into the row, so one left at its default is passed as that default; start
    // from a fully loaded plan.
    return updateRow(m_store.database(), Schema::table(u"installment_plans"), withoutId(plan.toMap()), idValue(plan.id));
}

qint64 ReceivableWrites::recordInstallmentPayment(const InstallmentPlanModel& plan, double amount, qint64 timeMs)
{
    // Must come before `*plan.id` below, which is undefined on an empty optional.
    if (!plan.id)
        throw StoreError(QStringLiteral("INSTALLMENT_PLAN_MISSING_ID"));
    SqlConnection& db = m_store.database();
    db.execute(QStringLiteral("INSERT OR ABORT INTO installment_payments (planId, amount, createdAtMs, note, receiptNo) "
                              "VALUES (?, ?, ?, '', '')"),
               {*plan.id, amount, timeMs});
    // Read straight after the INSERT, because a later insert on this connection would replace the
    // value.
    return db.lastInsertRowId();
}

int ReceivableWrites::updateExpense(const ExpenseModel& expense)
{
    return updateRow(m_store.database(), Schema::table(u"expenses"), withoutId(expense.toMap()), idValue(expense.id));
}

qint64 ReceivableWrites::insertExpense(const ExpenseModel& expense)
{
    return insertRow(m_store.database(), Schema::table(u"expenses"), withoutId(expense.toMap()));
}

int ReceivableWrites::deleteExpenseById(qint64 id)
{
    return m_store.database().execute(QStringLiteral("DELETE FROM expenses WHERE id = ?"), {id});
}
