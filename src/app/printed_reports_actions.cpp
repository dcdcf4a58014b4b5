/*
 * Fills callbacks in the workshop, stock, inventory and report objects with lambdas, and registers
 * the shell's print actions, sheet host and quick action. The shell finds a handler by its name,
 * and the handler calls the matching request method on `reports`. The lambdas keep references or
 * raw pointers, so the objects passed in must outlive the callbacks set here.
 */
#include "app/printed_reports_actions.h"

#include "core/workshop_controller.h"
#include "receivables/customer_operations.h"
#include "inventory/inventory_operations.h"
#include "printing/stock_printing.h"
#include "reports/printed/customer_report.h"
#include "reports/printed/printed_reports.h"
#include "reports/printed/whole_list_reports.h"
#include "shell/shell_entries.h"

void registerPrintedReportsActions(WorkshopController& workshop, PrintedReports& reports, StockPrinting* stock,
                                   InventoryOperations* inventory, CustomerOperations* customers)
{
    // Without customer operations the callback is left as it was. It hands out the address of the
    // figures, not a copy, so the pointer is good only while `customers` lives.
    if (customers)
        reports.customerFigures = [customers] { return &customers->cardFigures(); };
    workshop.hooks().buildCustomerReportMessage = [&workshop](const CustomerModel& customer) {
        return buildCustomerReportMessage(workshop, customer);
    };
    if (stock)
        stock->buildCashierStockShortageReportMessage = [&workshop] { return buildCashierStockShortageReportMessage(workshop); };
    if (inventory)
        inventory->hooks().printSparePartsShortageReport = [&reports] { reports.printSparePartsShortageReport(); };

    // This name is the link to the quick action below, whose `action` has to spell it the same
    // way; the string argument is ignored.
    ShellActionHandlers::set(QStringLiteral("printStatistics"), [&reports](const QString&) {
        reports.requestStatisticsPrint();
        return true;
    });
    ShellActionHandlers::set(QStringLiteral("printAllDevices"), [&reports](const QString&) {
        reports.requestAllDevicesPrint();
        return true;
    });
    ShellActionHandlers::set(QStringLiteral("printAllCustomers"), [&reports](const QString&) {
        reports.requestAllCustomersPrint();
        return true;
    });
    ShellActionPages::set(QStringLiteral("reportPrintsHost"), QStringLiteral("qrc:/Korvanta/Reports/ReportPrintsHost.qml"));

    // The side quick action "Print report" opens the same period sheet as the Reports header's
    // printer button.
    ShellEntry printReport;
    printReport.key = QStringLiteral("printReport");
    printReport.title = {QStringLiteral("طباعة تقرير"), QStringLiteral("Print report")};
    printReport.icon = QStringLiteral("printer");
    printReport.accent = QColor(QStringLiteral("#0EA5E9"));
    printReport.isPane = false;
    printReport.action = QStringLiteral("printStatistics");
    printReport.group = QStringLiteral("operations");
    // Arabic comes first and English second, the same order as in the title.
    printReport.inGroup = ShellEntryPlace{{}, {QStringLiteral("إحصائيات يوم أو أسبوع أو شهر أو فترة"),
                                              QStringLiteral("Statistics of a day, week, month or period")}, {}, 1000};
    ShellEntries::add(std::move(printReport));
}
