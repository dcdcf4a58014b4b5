#pragma once

#include "data/debt_records.h"
#include "receivables/rules/installment_progress.h"

#include <QtCore/QString>

#include <vector>

class DebtList;

// Who a reminder batch writes to: one message per customer, grouped by the digits of the
// international number made with the WhatsApp country's dial code. Numbers of fewer than 8 or
// more than 16 digits cannot be a WhatsApp number and are left out.

// The digits of `phone` as an international number for `dialCode`, or empty when they are
// not 8 to 16 digits long.
QString reminderPhoneDigits(const QString& phone, const QString& dialCode);

// The plan states with something due now and something remaining, grouped; each group's
// plans in the progress order; groups by due now, then remaining, then newest plan.
std::vector<InstallmentReminderTarget> installmentReminderTargets(const std::vector<InstallmentPlanProgress>& progresses,
                                                                  const QString& dialCode);
// The debt entries but external debts (never reminded in a batch), grouped; each group's
// entries newest first; groups by remaining, then newest entry.
std::vector<DebtReminderTarget> debtReminderTargets(const std::vector<DebtEntry>& entries, const QString& dialCode);
std::vector<DebtReminderTarget> debtReminderTargets(const DebtList& entries, const QString& dialCode);
