/*
 * Gives the controller's hooks their profit figures, and gives the reports a provider that turns
 * the debts ledger into the reports' own types. The provider builds a fresh result each time it is
 * called; a change in the ledger reaches the figures through the signal connected at the end. The
 * workshop, its figures and the ledger must outlive these callbacks.
 */
#include "app/reports_actions.h"

#include "core/workshop_controller.h"
#include "platform/clock.h"
#include "receivables/debt_operations.h"
#include "receivables/debts/installment_progress.h"
#include "reports/reports_figures.h"
#include "shell/shell_entries.h"

namespace {

ReportDebtSource reportSource(DebtSourceType type)
{
    switch (type) {
    case DebtSourceType::Standalone:
        return ReportDebtSource::Standalone;
    case DebtSourceType::Device:
        return ReportDebtSource::Device;
    case DebtSourceType::RetailProduct:
        return ReportDebtSource::RetailProduct;
    case DebtSourceType::InventorySale:
        return ReportDebtSource::InventorySale;
    case DebtSourceType::RetailSale:
        return ReportDebtSource::RetailSale;
    case DebtSourceType::External:
        return ReportDebtSource::External;
    }
    // Reached only by a value outside the listed cases, which then counts as standalone; a new
    // source type needs its own case above.
    return ReportDebtSource::Standalone;
}

ReportReceivables receivablesOf(const WorkshopController& workshop, const DebtOperations& debts)
{
    ReportReceivables out;
    out.debtEntries.reserve(debts.debtEntries().size());
    for (const DebtEntry& e : debts.debtEntries())
        out.debtEntries.push_back({reportSource(e.sourceType), e.partyName, e.title, e.reference, e.dateMs, e.remainingAmount});
    // Progress is worked out against the current local time, so the amounts due now can differ
    // between two calls even when no payment was added.
    const std::vector<InstallmentPlanProgress> progresses =
        installmentPlanProgresses(workshop.installmentPlans(), workshop.installmentPayments(), Clock::instance().nowLocal());
    out.installmentProgresses.reserve(progresses.size());
    for (const InstallmentPlanProgress& p : progresses)
        out.installmentProgresses.push_back({p.plan.title, p.plan.referenceNo, p.plan.customerName, p.paidMonths,
                                             p.plan.months, p.plan.principalAmount, p.paidAmount, p.remainingAmount,
                                             p.dueNowAmount});
    out.totalInstallmentRemainingAmount = totalInstallmentRemainingAmount(progresses);
    out.totalInstallmentDueNow = totalInstallmentDueNow(progresses);
    return out;
}

} // namespace

void registerReportsActions(WorkshopController& workshop, DebtOperations* debts)
{
    ReportsFigures& figures = ReportsFigures::of(workshop);
    workshop.hooks().todayProfit = [&figures] { return figures.profits().todayProfit; };
    workshop.hooks().monthProfit = [&figures] { return figures.profits().monthProfit; };
    ShellActionPages::set(QStringLiteral("reportsSection"), QStringLiteral("qrc:/Korvanta/Reports/ReportsPage.qml"));
    // Without a ledger the profit hooks and the page are still set, but no receivables provider
    // is.
    if (!debts)
        return;
    figures.setReceivablesProvider([&workshop, debts]() -> std::optional<ReportReceivables> {
        return receivablesOf(workshop, *debts);
    });
    // The ledger is rebuilt after the reload that changed its lists, possibly after the
    // reports first read it: its own signal has them read it again.
    QObject::connect(debts, &DebtOperations::debtsChanged, &figures, &ReportsFigures::receivablesChanged);
}
