#include "app/retail_actions.h"

#include "core/workshop_controller.h"
#include "printing/stock_printing.h"
#include "retail/engine/scan_feedback.h"
#include "retail/retail_operations.h"
#include "shell/shell_entries.h"

void registerRetailActions(RetailOperations& operations, ScanFeedback& feedback, StockPrinting* prints)
{
    operations.setScanFeedback(&feedback);
    operations.workshop().hooks().disposeScanFeedbackPlayer = [&feedback] { feedback.dispose(); };
    if (prints)
        operations.hooks().printRetailSaleReceipt = [prints](const RetailSaleModel& sale) {
            prints->printRetailSaleReceipt(sale);
        };
    // The page the Cashier section shows embedded.
    ShellActionPages::set(QStringLiteral("cashierSection"), QStringLiteral("qrc:/Korvanta/Retail/RetailCashierQuickPage.qml"));
}
