/*
 * Builds the printing objects and ties them to the rest of the application in three steps. One
 * step registers the Sorani texts and the reading of stored label sizes, the next creates the
 * print classes and offers them to other modules through narrow interfaces, and the last hands
 * over ticket ids and report texts and adds the settings page. The small adapter classes only
 * forward to StockPrinting or ReportPrinting. Connecting relies on the objects made by providing;
 * where a platform service is absent, neither does anything.
 */
#include "printing/printing_module.h"

#include "core/setting_tags.h"
#include "core/workshop_controller.h"
#include "printing/print_operations.h"
#include "printing/printer_settings_operations.h"
#include "printing/printer_sizes.h"
#include "printing/printing_sorani.h"
#include "printing/receivable_prints.h"
#include "printing/receipt_printing.h"
#include "printing/receipt_ticket_prints.h"
#include "printing/report_printing.h"
#include "printing/stock_printing.h"
#include "printing/stock_prints.h"
#include "printing/ticket_prints.h"
#include "receivables/rules/installment_history_text.h"
#include "reports/rules/report_messages.h"
#include "tickets/rules/ticket_ids.h"

namespace {

// The stock prints the spare parts and the cashier take, each started and left to report its
// own outcome.
class StockPrints final : public SparePartPrints, public RetailPrints
{
public:
    explicit StockPrints(StockPrinting& stock) : m_stock(stock) {}

    void printInventoryItemBarcodeLabels(const InventoryItemModel& item, int count) override
    {
        m_stock.printInventoryItemBarcodeLabels(item, count);
    }
    // StockPrinting returns a QCoro task here, which is dropped: the print runs on without it, and
    // the caller can neither wait for it nor learn its result. SaleReceipts offers the same
    // receipt to callers that need to wait.
    void printInventorySaleReceipt(const InventorySaleModel& sale) override { m_stock.printInventorySaleReceipt(sale); }
    void printProductLocationLabel(const ProductLocationModel& location) override
    {
        m_stock.printProductLocationLabel(location);
    }
    void printRetailSaleReceipt(const RetailSaleModel& sale) override { m_stock.printRetailSaleReceipt(sale); }
    void printCashierStockShortageReport() override { m_stock.startCashierStockShortageReport(); }
    void openStockBarcodePrintSheet(const RetailProductModel& product) override
    {
        // A product without an id opens no sheet. The id is passed as a double, which holds whole
        // numbers exactly up to 2^53.
        if (product.id)
            m_stock.openRetailProductBarcodeSheet(double(*product.id));
    }

private:
    // Borrowed, not owned: the StockPrinting object must outlive this adapter.
    StockPrinting& m_stock;
};

// The same two sale receipts as in StockPrints, but with the task handed back, so that a caller
// can await the print before it goes on.
class SaleReceipts final : public SaleReceiptPrints
{
public:
    explicit SaleReceipts(StockPrinting& stock) : m_stock(stock) {}

    QCoro::Task<void> printInventorySale(InventorySaleModel sale) override
    {
        // Not a coroutine itself; it passes on the task of StockPrinting, so awaiting it means
        // awaiting the print.
        return m_stock.printInventorySaleReceipt(std::move(sale));
    }
    QCoro::Task<void> printRetailSale(RetailSaleModel sale) override { return m_stock.printRetailSaleReceipt(std::move(sale)); }

private:
    StockPrinting& m_stock;
};

// The customers' and the installment plans' reports, over the plain-text report prints.
class ReceivableReports final : public ReceivablePrints
{
public:
    explicit ReceivableReports(ReportPrinting& reports) : m_reports(reports) {}

    QCoro::Task<void> printCustomerCollectionReceipt(CustomerCollectionReceiptModel receipt) override
    {
        return m_reports.printCustomerCollectionReceipt(std::move(receipt));
    }
    // Asked anew on each call, because this adapter is made in provide, before connect hands the
    // texts to ReportPrinting.
    bool hasCustomerReport() const override { return m_reports.texts().reports != nullptr; }
    QCoro::Task<void> printCustomerReport(CustomerModel customer) override
    {
        return m_reports.printCustomerReport(std::move(customer));
    }
    QCoro::Task<void> printInstallmentHistory(InstallmentPlanModel plan) override
    {
        return m_reports.printInstallmentHistory(std::move(plan));
    }

private:
    ReportPrinting& m_reports;
};

} // namespace

// Touches no platform service, so dictionary and codecs are registered even where provide creates
// nothing. With the codec, a stored "57x40" is read as "40x57" and an unknown text as "auto_38".
void PrintingModule::prepare(AppContext& context)
{
    context.addSoraniDictionary(printingSoraniEntries());
    // Both label-size rows read a stored text as its preset ("auto_38" when none matches).
    for (const char* key : {Setting::printerLabelSizeId.key, Setting::secondaryPrinterLabelSizeId.key})
        context.addSettingCodec(QByteArray(key), {[](const QString& text) { return QVariant(normalizePrinterLabelSize(text).id); }, {}});
}

void PrintingModule::provide(AppContext& context)
{
    const AppPlatform& platform = context.platform();
    // All or nothing: the three services are dereferenced below, and connect takes the presence of
    // one print class as proof of the others.
    if (!platform.printService || !platform.bluetooth || !platform.shareSheet)
        return;
    // The order follows the constructors: PrintOperations comes first because the later print
    // classes take it by reference, then the printer settings, which receipts, reports and stock
    // prints need.
    WorkshopController& workshop = context.workshop();
    PrintOperations& prints = context.make<PrintOperations>(workshop, *platform.printService);
    context.publish(prints);
    PrinterSettingsOperations& printers =
        context.make<PrinterSettingsOperations>(workshop, prints, *platform.printService, *platform.bluetooth);
    context.publish(printers);
    // The directory for shared receipts is passed as it is; it is not among the conditions checked
    // above.
    ReceiptPrinting& receipts = context.make<ReceiptPrinting>(workshop, prints, *platform.printService, printers,
                                                              *platform.shareSheet, platform.sharedReceiptsDirectory);
    context.publish(receipts);
    // Other modules see only the TicketPrints interface, not ReceiptPrinting behind it.
    context.provide<TicketPrints>(context.make<ReceiptTicketPrints>(receipts));
    // Every plain-text report (collection receipts, customer and stock reports) prints here.
    ReportPrinting& reports = context.make<ReportPrinting>(workshop, prints, printers);
    context.publish(reports);
    context.provide<ReceivablePrints>(context.make<ReceivableReports>(reports));
    // Sale receipts, barcode and shelf-location labels.
    StockPrinting& stock = context.make<StockPrinting>(workshop, prints, printers, reports);
    context.publish(stock);
    // One adapter object serves both interfaces, spare parts and retail; the awaitable sale
    // receipts get their own.
    StockPrints& stockPrints = context.make<StockPrints>(stock);
    context.provide<SparePartPrints>(stockPrints);
    context.provide<RetailPrints>(stockPrints);
    context.provide<SaleReceiptPrints>(context.make<SaleReceipts>(stock));
}

void PrintingModule::connect(AppContext& context)
{
    // Nothing found means provide stopped early, and then there is no settings page either. Once
    // this one is found, the other print classes are dereferenced without a check, because provide
    // publishes them together; publishing one of them conditionally would break that.
    ReceiptPrinting* found = context.find<ReceiptPrinting>();
    if (!found)
        return;
    ReceiptPrinting& receipts = *found;
    PrinterSettingsOperations& printers = *context.find<PrinterSettingsOperations>();

    // The sample ticket of the test print takes its id from the tickets' generator; the
    // customer, installment and cashier shortage reports take their texts from the reports
    // and the installments.
    receipts.setTicketIds(context.find<TicketIds>());
    // May be null when no module offers report texts; the pointer is passed on regardless, and
    // hasCustomerReport tests for it.
    const ReportMessages* messages = context.find<ReportMessages>();
    context.find<ReportPrinting>()->setTexts({messages, context.find<InstallmentHistoryText>()});
    context.find<StockPrinting>()->setReportMessages(messages);

    // The summary property is named by a string, which the compiler does not check: renaming
    // printSettingsSummary in PrinterSettingsOperations must be repeated here.
    SettingsSection section;
    section.key = QStringLiteral("printSettings");
    section.titleAr = QStringLiteral("إعدادات الطباعة");
    section.titleEn = QStringLiteral("Print Settings");
    section.icon = QStringLiteral("printer");
    section.summarySource = &printers;
    section.summaryProperty = "printSettingsSummary";
    section.page = QStringLiteral("qrc:/Korvanta/Printing/PrintingSettingsSection.qml");
    section.order = 100;
    context.addSettingsSection(std::move(section));
}
