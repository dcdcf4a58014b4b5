#include "app/retail_actions.h"

#include "core/workshop_controller.h"
#include "printing/receipt_printing.h"
#include "retail/engine/scan_feedback.h"
#include "retail/retail_operations.h"
#include "shell/shell_entries.h"

void registerRetailActions(RetailOperations& operations, ScanFeedback& feedback, ReceiptPrinting* receipts)
{
    operations.setScanFeedback(&feedback);
    operations.workshop().hooks().disposeScanFeedbackPlayer = [&feedback] { feedback.dispose(); };
    if (receipts)
        operations.hooks().printRetailSaleReceipt = [receipts](const RetailSaleModel& sale) {
            receipts->printRetailSaleReceipt(sale);
        };
    // The page the Cashier section shows embedded.
    ShellActionPages::set(QStringLiteral("cashierSection"), QStringLiteral("qrc:/Korvanta/Retail/RetailCashierQuickPage.qml"));
    // The products-and-sales page: the shell's Storehouse action asks retail for it, and the
    // opener the shell loads pushes it.
    ShellActionPages::set(QStringLiteral("retailBackofficeOpener"), QStringLiteral("qrc:/Korvanta/Retail/RetailBackofficeOpener.qml"));
    ShellActionHandlers::set(ShellActions::kOpenStorehouse, [&operations](const QString&) {
        operations.openRetailBackofficePage();
        return true;
    });
}
