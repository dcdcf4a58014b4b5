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
    if (prints) {
        operations.hooks().printRetailSaleReceipt = [prints](const RetailSaleModel& sale) {
            prints->printRetailSaleReceipt(sale);
        };
        // The back office's shortage print and a product card's barcode labels.
        operations.hooks().printCashierStockShortageReport = [prints] { prints->startCashierStockShortageReport(); };
        operations.hooks().openStockBarcodePrintSheet = [prints](const RetailProductModel& product) {
            if (product.id)
                prints->openRetailProductBarcodeSheet(double(*product.id));
        };
    }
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
