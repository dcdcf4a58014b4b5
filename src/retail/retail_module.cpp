#include "retail/retail_module.h"

#include "core/workshop_controller.h"
#include "printing/stock_printing.h"
#include "retail/engine/scan_feedback.h"
#include "retail/retail_operations.h"
#include "retail/retail_sorani.h"

void RetailModule::prepare(AppContext& context)
{
    context.addSoraniDictionary(retailSoraniEntries());
}

void RetailModule::provide(AppContext& context)
{
    ScanFeedback& feedback = context.make<ScanFeedback>();
    if (!context.platform().playsScanSounds)
        feedback.setSource(QUrl());
    context.publish(context.make<RetailOperations>(context.workshop()));
}

void RetailModule::connect(AppContext& context)
{
    RetailOperations& operations = *context.find<RetailOperations>();
    connect(context, operations, *context.find<ScanFeedback>());
    if (StockPrinting* prints = context.find<StockPrinting>()) {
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
}

void RetailModule::connect(AppContext& context, RetailOperations& operations, ScanFeedback& feedback)
{
    operations.setScanFeedback(&feedback);
    WorkshopController& workshop = operations.workshop();
    workshop.hooks().closing.join(QStringLiteral("disposeScanFeedbackPlayer"), [&feedback] { feedback.dispose(); });
    // Once the window is up, the reads the first sale needs (the receipt numbers taken), so
    // that the first customer at the counter does not wait for them.
    workshop.hooks().deferredStartup.join(QStringLiteral("prepareFirstRetailSale"), [&operations]() -> QCoro::Task<void> {
        operations.prepareFirstSale();
        co_return;
    });
    context.atEnd([&workshop] {
        workshop.hooks().closing.leave(QStringLiteral("disposeScanFeedbackPlayer"));
        workshop.hooks().deferredStartup.leave(QStringLiteral("prepareFirstRetailSale"));
    });
    // The page the Cashier section shows embedded.
    context.addShellSection(QStringLiteral("cashierSection"), QStringLiteral("qrc:/Korvanta/Retail/RetailCashierQuickPage.qml"));
    // The products-and-sales page: the shell's Storehouse action asks retail for it, and the
    // opener the shell loads pushes it.
    context.addShellHost(QStringLiteral("retailBackofficeOpener"), QStringLiteral("qrc:/Korvanta/Retail/RetailBackofficeOpener.qml"));
    context.addShellHandler(ShellActions::kOpenStorehouse, [&operations](const QString&) {
        operations.openRetailBackofficePage();
        return true;
    });
}
