#pragma once

#include "data/debt_records.h"
#include "receivables/rules/installment_progress.h"

#include <QtCore/QString>

class WorkshopController;

// The texts of the installment and debt reminders, for one record and for one customer with
// several, rendered from the "installment_reminder" and "debt_reminder" templates in the
// current language. The reminder batches send them; the chat buttons open WhatsApp on them.
QString buildInstallmentWhatsAppMessage(const WorkshopController& workshop, const InstallmentPlanProgress& progress);
QString buildInstallmentReminderTargetWhatsAppMessage(const WorkshopController& workshop,
                                                      const InstallmentReminderTarget& target);
QString buildDebtWhatsAppMessage(const WorkshopController& workshop, const DebtEntry& entry);
QString buildDebtReminderTargetWhatsAppMessage(const WorkshopController& workshop, const DebtReminderTarget& target);
