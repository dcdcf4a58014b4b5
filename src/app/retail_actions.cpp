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
}
