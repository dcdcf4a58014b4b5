#pragma once

#include <QtCore/QString>

struct DebtEntry;
struct DebtReminderTarget;
struct InstallmentPlanProgress;
struct InstallmentReminderTarget;

// The texts of the debt and installment reminders, provided by the WhatsApp feature, which
// renders them from its message templates in the current language. Without WhatsApp the
// reminders keep their plain built-in texts and a plan's chat is not there.
class ReminderTexts
{
public:
    virtual ~ReminderTexts() = default;
    virtual QString debtMessage(const DebtEntry& entry) const = 0;
    // One customer with several records.
    virtual QString debtTargetMessage(const DebtReminderTarget& target) const = 0;
    virtual QString installmentMessage(const InstallmentPlanProgress& progress) const = 0;
    virtual QString installmentTargetMessage(const InstallmentReminderTarget& target) const = 0;
};
