#pragma once

#include "data/receivables_records.h"

class AppDatabase;

// The store writes of external debts and their payments.
namespace ExternalDebtStore {

// A new debt row without its id (abort on a conflict); answers its id.
qint64 insertExternalDebt(AppDatabase& store, const ExternalDebtModel& debt);
// The row of the debt's id; answers the rows changed (0: it is gone).
int updateExternalDebt(AppDatabase& store, const ExternalDebtModel& debt);
// The debt's payments, then the debt, in one transaction; answers the debt rows deleted.
int deleteExternalDebtById(AppDatabase& store, qint64 id);
// One payment and the debt's change time, in one transaction, judged against the stored
// rows: EXTERNAL_DEBT_NOT_FOUND when the debt is gone, EXTERNAL_DEBT_FULLY_PAID when it owes
// 0.001 or less, PAYMENT_EXCEEDS_REMAINING when the amount passes what it owes by more than
// 0.001. No other column of the debt is written. Answers the payment's id.
qint64 addExternalDebtPayment(AppDatabase& store, const ExternalDebtPaymentModel& payment, qint64 updatedAt);

} // namespace ExternalDebtStore
