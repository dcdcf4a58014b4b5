/*
 * Writes external debts and the payments made against them. What a debt still owes is not read
 * from a column but worked out from its total and the sum of its payments, so a payment is checked
 * and inserted within one transaction.
 */
#include "data/external_debt_store.h"

#include "data/app_database.h"
#include "data/row_writes.h"
#include "data/schema.h"
#include "data/sql_connection.h"
#include "data/store_error.h"

#include <algorithm>

namespace ExternalDebtStore {

qint64 insertExternalDebt(AppDatabase& store, const ExternalDebtModel& debt)
{
    return insertRow(store.database(), Schema::table(u"external_debts"), withoutId(debt.toMap()));
}

// A debt without an id was never stored and gives 0. The id is left out of the written columns and
// serves only to find the row.
int updateExternalDebt(AppDatabase& store, const ExternalDebtModel& debt)
{
    if (!debt.id)
        return 0;
    return updateRow(store.database(), Schema::table(u"external_debts"), withoutId(debt.toMap()), *debt.id);
}

int deleteExternalDebtById(AppDatabase& store, qint64 id)
{
    SqlConnection& db = store.database();
    SqlTransaction transaction(db);
    db.execute(QStringLiteral("DELETE FROM external_debt_payments WHERE externalDebtId = ?"), {id});
    const int deleted = db.execute(QStringLiteral("DELETE FROM external_debts WHERE id = ?"), {id});
    transaction.commit();
    return deleted;
}

// The limits come from the stored rows, not from figures the caller holds, which may be out of
// date.
qint64 addExternalDebtPayment(AppDatabase& store, const ExternalDebtPaymentModel& payment, qint64 updatedAt)
{
    SqlConnection& db = store.database();
    SqlTransaction transaction(db);
    const std::vector<SqlRow> rows = db.query(QStringLiteral("SELECT totalAmount FROM external_debts WHERE id = ?"),
                                              {payment.externalDebtId});
    if (rows.empty())
        throw StoreError(QStringLiteral("EXTERNAL_DEBT_NOT_FOUND"));
    const double total = rows.front().value(0).toReal();
    const std::vector<SqlRow> paid = db.query(
        QStringLiteral("SELECT COALESCE(SUM(amount), 0) FROM external_debt_payments WHERE externalDebtId = ?"),
        {payment.externalDebtId});
    // A debt of 100 with 60 paid leaves 40. Payments beyond the total give 0 and not a negative,
    // so such a debt counts as fully paid.
    const double remaining = std::max(0.0, total - (paid.empty() ? 0.0 : paid.front().value(0).toReal()));
    if (remaining <= 0.001)
        throw StoreError(QStringLiteral("EXTERNAL_DEBT_FULLY_PAID"));
    // The 0.001 absorbs rounding in the doubles: with 40 owing, 40.0005 is accepted and 40.01 is
    // refused.
    if (payment.amount > remaining + 0.001)
        throw StoreError(QStringLiteral("PAYMENT_EXCEEDS_REMAINING"));
    const qint64 id = insertRow(db, Schema::table(u"external_debt_payments"), withoutId(payment.toMap()));
    db.execute(QStringLiteral("UPDATE external_debts SET updatedAt = ? WHERE id = ?"), {updatedAt, payment.externalDebtId});
    transaction.commit();
    return id;
}

} // namespace ExternalDebtStore
