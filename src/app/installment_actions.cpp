/*
 * Links installments and debts both ways: the plans borrow the debts' messaging object, and the
 * debts record plan payments through the plans, so each must outlive its use by the other.
 */
#include "app/installment_actions.h"

#include "printing/report_printing.h"
#include "receivables/debt_operations.h"
#include "receivables/installments/installment_operations.h"

void registerInstallmentActions(InstallmentOperations& installments, DebtOperations& debts, ReportPrinting* reports)
{
    installments.setMessaging(&debts.messaging());
    debts.addInstallmentPaymentRoutine = [&installments](const InstallmentPlanModel& plan, double amount) {
        return installments.addInstallmentPayment(plan, amount);
    };
    if (reports) {
        installments.printInstallmentHistoryRoutine = [reports](InstallmentPlanModel plan) {
            return reports->printInstallmentHistory(std::move(plan));
        };
    }
    // Installed even when reports is null.
    installments.installReportHook();
}
