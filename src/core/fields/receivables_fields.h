#pragma once

// Settings rows of the monthly debt and installment reminders (see appearance_fields.h).
#define KORVANTA_REMINDER_SETTINGS(X)                                                                            \
    X(bool, debtMonthlyRemindersEnabled, DebtMonthlyRemindersEnabled, false, "debtMonthlyRemindersEnabled",      \
      FlagCodec)                                                                                                 \
    X(QString, debtReminderLastMonthKey, DebtReminderLastMonthKey, QString(), "debtReminderLastMonthKey",        \
      TextCodec<trimmed>)                                                                                        \
    X(bool, installmentMonthlyRemindersEnabled, InstallmentMonthlyRemindersEnabled, false,                       \
      "installmentMonthlyRemindersEnabled", FlagCodec)                                                           \
    X(QString, installmentReminderLastMonthKey, InstallmentReminderLastMonthKey, QString(),                      \
      "installmentReminderLastMonthKey", TextCodec<trimmed>)
