/*
 * Wires the customer operations to tickets, printing and the link opener through callbacks, then
 * registers two shell pages. The callbacks keep references and raw pointers, so the objects passed
 * in must outlive any call made through them.
 */
#include "app/customer_actions.h"

#include "core/workshop_controller.h"
#include "printing/report_printing.h"
#include "receivables/customer_operations.h"
#include "shell/shell_entries.h"
#include "tickets/ticket_operations.h"

void registerCustomerActions(CustomerOperations& customers, TicketOperations& tickets, ReportPrinting* reports,
                             UrlOpener& opener)
{
    customers.setUrlOpener(&opener);
    customers.deleteManagedImages = [&tickets](const QStringList& paths) { tickets.deleteManagedImages(paths); };
    // With null reports both print routines are left as they were.
    if (reports) {
        customers.printCollectionReceiptRoutine = [reports](CustomerCollectionReceiptModel receipt) {
            return reports->printCustomerCollectionReceipt(std::move(receipt));
        };
        customers.printCustomerReportRoutine = [reports](CustomerModel customer) {
            return reports->printCustomerReport(std::move(customer));
        };
    }
    // The ticket pages call the customer through the same road.
    WorkshopHooks& hooks = customers.workshop().hooks();
    // A hook that is already set is kept, so an earlier registration wins over this one.
    if (!hooks.callCustomer)
        hooks.callCustomer = [&customers](const QString& phone) { customers.callCustomer(phone); };
    ShellActionPages::set(QStringLiteral("customersSection"), QStringLiteral("qrc:/Korvanta/Receivables/CustomersPage.qml"));
    ShellActionPages::set(ShellActions::kAddCustomer, QStringLiteral("qrc:/Korvanta/Receivables/CustomerFormPage.qml"));
}
