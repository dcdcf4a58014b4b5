#include "retail/retail_module.h"

#include "core/workshop_controller.h"
#include "printing/stock_prints.h"
#include "retail/engine/scan_feedback.h"
#include "receivables/payment_recorder.h"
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
    RetailOperations& operations = context.make<RetailOperations>(context.workshop());
    context.publish(operations);
    // The debts page takes a credit sale's later payment through it.
    using Payments = OwnerPaymentRecorder<RetailSales, RetailSaleModel, &RetailSales::addRetailSalePayment>;
    context.provide<RetailSalePaymentRecorder>(context.make<Payments>(operations.sales()));
}

void RetailModule::connect(AppContext& context)
{
    RetailOperations& operations = *context.find<RetailOperations>();
    connect(context, operations, *context.find<ScanFeedback>());
    // The sale receipt, the back office's shortage print and a product card's barcode labels.
    operations.setPrints(context.find<RetailPrints>());
}

void RetailModule::connect(AppContext& context, RetailOperations& operations, ScanFeedback& feedback)
{
    operations.setScanFeedback(&feedback);
    WorkshopController& workshop = operations.workshop();
    context.keep(workshop.hooks().closing.subscribe(QStringLiteral("disposeScanFeedbackPlayer"), [&feedback] { feedback.dispose(); }));
    // Once the window is up, the reads the first sale needs (the receipt numbers taken), so
    // that the first customer at the counter does not wait for them.
    context.keep(workshop.hooks().deferredStartup.subscribe(QStringLiteral("prepareFirstRetailSale"), [&operations]() -> QCoro::Task<void> {
        operations.sales().prepareFirstSale();
        co_return;
    }));
    // The page the Cashier section shows embedded.
    context.addShellSection(QStringLiteral("cashierSection"), QStringLiteral("qrc:/Korvanta/Retail/RetailCashierQuickPage.qml"));
    // The products-and-sales page: the shell's Storehouse action asks retail for it, and the
    // opener the shell loads pushes it.
    context.addShellHost(QStringLiteral("retailBackofficeOpener"), QStringLiteral("qrc:/Korvanta/Retail/RetailBackofficeOpener.qml"));
    context.addShellHandler(ShellAction::OpenStorehouse, [&operations](const QString&) {
        operations.openRetailBackofficePage();
        return true;
    });
}
