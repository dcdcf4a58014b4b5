/*
 * Works out what an installment plan has been paid and still owes, and records payments or cancels
 * the plan. The balance is derived from the stored principal and the sum of the payment rows. A
 * refusal is thrown as a StoreError with a fixed code.
 */
#include "data/installment_store.h"

#include "data/app_database.h"
#include "data/sql_connection.h"
#include "data/store_error.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace InstallmentStore {

namespace {

// The plan as the table holds it now, which decides over the model a caller passes in.
struct StoredPlan
{
    double principal = 0.0;
    bool active = false;
};

StoredPlan readPlan(SqlConnection& db, qint64 planId)
{
    const std::vector<SqlRow> rows =
        db.query(QStringLiteral("SELECT principalAmount, isActive FROM installment_plans WHERE id = ?"), {planId});
    if (rows.empty())
        throw StoreError(QStringLiteral("INSTALLMENT_PLAN_NOT_FOUND"));
    return {rows.front().value(0).toReal(), rows.front().value(1).toInteger() != 0};
}

// Rounded to two decimals to drop the noise of double subtraction, and never below 0: 100 with
// 66.67 paid gives 33.33, and 100 with 120 paid gives 0.
double remainingOf(SqlConnection& db, qint64 planId, double principal)
{
    const std::vector<SqlRow> paid = db.query(
        QStringLiteral("SELECT COALESCE(SUM(amount), 0) FROM installment_payments WHERE planId = ?"), {planId});
    const double total = paid.empty() ? 0.0 : paid.front().value(0).toReal();
    return std::max(0.0, std::round((principal - total) * 100.0) / 100.0);
}

} // namespace

// Throws when the plan is missing; a canceled plan still gets its balance.
double storedRemainingForPlan(AppDatabase& store, qint64 planId)
{
    SqlConnection& db = store.database();
    return remainingOf(db, planId, readPlan(db, planId).principal);
}

// Order matters because double addition depends on it: 0.1 + 0.2 + 0.3 gives 0.6000000000000001,
// while 0.3 + 0.2 + 0.1 gives 0.6. The sum is not rounded, and a plan without payments gives 0.
double paidTotalForPlan(AppDatabase& store, qint64 planId)
{
    // Added up in the order of the payments list: newest first, the later row first at one
    // time. A plan holds a few payments, so they are put in that order here; SQLite's sorter
    // for them cost more than the read. A time not stored as an integer (never written by
    // this application) leaves the order to SQLite, whose comparison then decides.
    struct Paid
    {
        qint64 at;
        qint64 id;
        double amount;
    };
    std::vector<Paid> paid;
    bool integerTimes = true;
    {
        SqlStatement payments(store.database(),
                              QStringLiteral("SELECT amount, createdAtMs, id FROM installment_payments WHERE planId = ?"));
        payments.bind(1, planId);
        // The first time that is not an integer ends the loop. The payments gathered so far are
        // then dropped, and the query below adds up the whole plan afresh.
        while (integerTimes && payments.step()) {
            integerTimes = payments.columnKind(1) == SqlValue::Kind::Integer;
            paid.push_back({payments.columnInteger(1), payments.columnInteger(2), payments.columnReal(0)});
        }
    }
    if (!integerTimes) {
        SqlStatement ordered(store.database(), QStringLiteral("SELECT amount FROM installment_payments WHERE planId = ? "
                                                              "ORDER BY createdAtMs DESC, id DESC"));
        ordered.bind(1, planId);
        double total = 0.0;
        while (ordered.step())
            total += ordered.columnReal(0);
        return total;
    }
    std::sort(paid.begin(), paid.end(), [](const Paid& a, const Paid& b) { return a.at != b.at ? a.at > b.at : a.id > b.id; });
    double total = 0.0;
    for (const Paid& p : paid)
        total += p.amount;
    return total;
}

// Checks run from the plan's existence to its state to the amount, so a canceled plan is reported
// as canceled even when nothing is owed. With 50 remaining, 50.0005 is accepted and 50.01 is
// refused.
qint64 addInstallmentPayment(AppDatabase& store, const InstallmentPlanModel& plan, double amount, qint64 timeMs)
{
    if (!plan.id)
        throw StoreError(QStringLiteral("INSTALLMENT_PLAN_MISSING_ID"));
    SqlConnection& db = store.database();
    SqlTransaction transaction(db);
    const StoredPlan stored = readPlan(db, *plan.id);
    if (!stored.active)
        throw StoreError(QStringLiteral("INSTALLMENT_PLAN_CANCELED"));
    const double remaining = remainingOf(db, *plan.id, stored.principal);
    if (remaining <= 0.001)
        throw StoreError(QStringLiteral("INSTALLMENT_PLAN_COMPLETED"));
    if (amount > remaining + 0.001)
        throw StoreError(QStringLiteral("PAYMENT_EXCEEDS_REMAINING"));
    const qint64 id = store.receivables().recordInstallmentPayment(plan, amount, timeMs);
    transaction.commit();
    return id;
}

// A single statement, so it needs no transaction of its own. Payments stay untouched, and
// canceling an already canceled plan succeeds and only moves its change time.
void cancelInstallmentPlan(AppDatabase& store, const InstallmentPlanModel& plan, qint64 timeMs)
{
    if (!plan.id)
        throw StoreError(QStringLiteral("INSTALLMENT_PLAN_MISSING_ID"));
    const int changed = store.database().execute(
        QStringLiteral("UPDATE installment_plans SET isActive = 0, updatedAtMs = ? WHERE id = ?"), {timeMs, *plan.id});
    if (changed == 0)
        throw StoreError(QStringLiteral("INSTALLMENT_PLAN_NOT_FOUND"));
}

} // namespace InstallmentStore
