#include "reports/reports_module.h"

#include "core/workshop_controller.h"
#include "inventory/shortage_report.h"
#include "modularity/published_figure_names.h"
#include "platform/clock.h"
#include "printing/print_operations.h"
#include "printing/report_printing.h"
#include "receivables/debt_operations.h"
#include "receivables/rules/customer_figures_source.h"
#include "receivables/rules/installment_progress.h"
#include "reports/rules/desktop_metrics.h"
#include "reports/rules/report_messages.h"
#include "reports/printed/customer_report.h"
#include "reports/printed_reports.h"
#include "reports/printed/whole_list_reports.h"
#include "reports/reports_figures.h"
#include "reports/reports_sorani.h"

namespace {

// The spare parts' shortage report as the printed reports print it. It is provided before the
// printed reports exist (they are made over the printing while connecting) and is given them
// then; without the printing it has nothing to print with.
class PrintedShortageReport final : public SparePartsShortageReport
{
public:
    void setReports(PrintedReports& reports) { m_reports = &reports; }
    bool printSparePartsShortageReport() override
    {
        if (!m_reports)
            return false;
        m_reports->printSparePartsShortageReport();
        return true;
    }

private:
    PrintedReports* m_reports = nullptr;
};

// The customer report and the cashier's shortage report, built over the lists as they stand
// when the print asks.
class WorkshopReportMessages final : public ReportMessages
{
public:
    explicit WorkshopReportMessages(const WorkshopController& workshop) : m_workshop(workshop) {}
    QString customerReport(const CustomerModel& customer) const override
    {
        return buildCustomerReportMessage(m_workshop, customer);
    }
    QString cashierStockShortageReport() const override { return buildCashierStockShortageReportMessage(m_workshop); }

private:
    const WorkshopController& m_workshop;
};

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
    return ReportDebtSource::Standalone;
}

// The debts ledger's entries and the installment plans' progress, as the reports read them.
ReportReceivables receivablesOf(const WorkshopController& workshop, const DebtOperations& debts)
{
    ReportReceivables out;
    out.debtEntries.reserve(debts.debtEntries().size());
    for (const DebtEntry& e : debts.debtEntries())
        out.debtEntries.push_back({reportSource(e.sourceType), e.partyName, e.title, e.reference, e.dateMs, e.remainingAmount});
    const std::vector<InstallmentPlanProgress> progresses =
        installmentPlanProgresses(workshop.lists().money().installmentPlans(), workshop.lists().money().installmentPayments(), Clock::instance().nowLocal());
    out.installmentProgresses.reserve(progresses.size());
    for (const InstallmentPlanProgress& p : progresses)
        out.installmentProgresses.push_back({p.plan.title, p.plan.referenceNo, p.plan.customerName, p.paidMonths,
                                             p.plan.months, p.plan.principalAmount, p.paidAmount, p.remainingAmount,
                                             p.dueNowAmount});
    out.totalInstallmentRemainingAmount = totalInstallmentRemainingAmount(progresses);
    out.totalInstallmentDueNow = totalInstallmentDueNow(progresses);
    return out;
}

void installFigures(AppContext& context)
{
    WorkshopController& workshop = context.workshop();
    ReportsFigures& figures = context.make<ReportsFigures>(workshop);
    context.publish(figures);
    context.publishFigure(PublishedFigureNames::kTodayProfit, [&figures] { return figures.periodProfits().todayProfit; });
    context.publishFigure(PublishedFigureNames::kMonthProfit, [&figures] { return figures.periodProfits().monthProfit; });
    context.addShellSection(QStringLiteral("reportsSection"), QStringLiteral("qrc:/Korvanta/Reports/ReportsPage.qml"));
    // The strip over the shell's sections. The figures are kept between reloads: a change of
    // section lays out what is there.
    context.setShellMetrics({[&workshop, &figures](int index) {
                                 const DesktopMetricTexts texts{
                                     [&workshop](double amount) { return workshop.regional()->formatMoney(amount); },
                                     [&workshop](const QString& ar, const QString& en) { return workshop.tr(ar, en); },
                                 };
                                 std::vector<ShellMetric> metrics;
                                 for (DesktopMetric& m : desktopMetricsForIndex(index, figures.desktop(), texts))
                                     metrics.push_back({std::move(m.label), std::move(m.value), std::move(m.icon), m.color});
                                 return metrics;
                             },
                             // Once per reload, after every list holds its new rows (and at a new local date).
                             [&figures](QObject* receiver, std::function<void()> changed) {
                                 return QObject::connect(&figures, &ReportsFigures::figuresChanged, receiver,
                                                         std::move(changed));
                             }});
    DebtOperations* debts = context.find<DebtOperations>();
    if (!debts)
        return;
    figures.setReceivablesProvider([&workshop, debts]() -> std::optional<ReportReceivables> {
        return receivablesOf(workshop, *debts);
    });
    // The ledger is rebuilt after the reload that changed its lists, possibly after the
    // reports first read it: its own signal has them read it again.
    QObject::connect(debts, &DebtOperations::debtsChanged, &figures, &ReportsFigures::receivablesChanged);
}

void installPrintedReports(AppContext& context, PrintedReports& reports)
{
    reports.setCustomerFigures(context.find<CustomerFiguresSource>());
    if (PrintedShortageReport* shortage = context.find<PrintedShortageReport>())
        shortage->setReports(reports);

    context.addShellHandler(ShellAction::PrintStatistics, [&reports](const QString&) {
        reports.requestStatisticsPrint();
        return true;
    });
    context.addShellHandler(ShellAction::PrintAllDevices, [&reports](const QString&) {
        reports.requestAllDevicesPrint();
        return true;
    });
    context.addShellHandler(ShellAction::PrintAllCustomers, [&reports](const QString&) {
        reports.requestAllCustomersPrint();
        return true;
    });
    context.addShellHost(QStringLiteral("reportPrintsHost"), QStringLiteral("qrc:/Korvanta/Reports/ReportPrintsHost.qml"));

    // The side quick action "Print report" opens the same period sheet as the Reports header's
    // printer button.
    ShellEntry printReport;
    printReport.key = QStringLiteral("printReport");
    printReport.title = {QStringLiteral("طباعة تقرير"), QStringLiteral("Print report")};
    printReport.icon = QStringLiteral("printer");
    printReport.accent = QColor(QStringLiteral("#0EA5E9"));
    printReport.isPane = false;
    printReport.action = ShellAction::name(ShellAction::PrintStatistics);
    printReport.group = QStringLiteral("operations");
    printReport.inGroup = ShellEntryPlace{{}, {QStringLiteral("إحصائيات يوم أو أسبوع أو شهر أو فترة"),
                                              QStringLiteral("Statistics of a day, week, month or period")}, {}, 1000};
    context.addShellEntry(std::move(printReport));
}

} // namespace

void ReportsModule::prepare(AppContext& context)
{
    context.addSoraniDictionary(reportsSoraniEntries());
}

void ReportsModule::provide(AppContext& context)
{
    context.provide<ReportMessages>(context.make<WorkshopReportMessages>(context.workshop()));
    context.provide<SparePartsShortageReport>(context.make<PrintedShortageReport>());
}

void ReportsModule::connect(AppContext& context)
{
    installFigures(context);
    ReportPrinting* printing = context.find<ReportPrinting>();
    PrintOperations* prints = context.find<PrintOperations>();
    if (!printing || !prints)
        return;
    PrintedReports& reports = context.make<PrintedReports>(context.workshop(), *printing, *prints);
    context.publish(reports);
    installPrintedReports(context, reports);
}
