/*
 * Builds and sends the counter's prints: sale receipts, the stock shortage report, barcode labels
 * and shelf-location labels. A receipt or label print first makes sure a printer role scope is
 * active, then runs its InScope coroutine, which reads the paper or label size of that job, builds
 * the content and hands it to m_printing. Sizes are therefore read inside the scope and not before
 * it. Receipts can fall back from PDF to an image, and barcode labels from the desktop path to
 * Bluetooth. The InScope coroutines turn standard exceptions from their print steps into a snack.
 */
#include "printing/stock_printing.h"

#include "core/qml_singleton.h"
#include "core/workshop_controller.h"
#include "inventory/rules/stock_alerts.h"
#include "printing/print_operations.h"
#include "printing/printer_settings_operations.h"
#include "printing/report_printing.h"
#include "printing/sale_receipt_pdf.h"
#include "printing/sale_receipt_texts.h"
#include "printing/stock_barcode_print_sheet_state.h"
#include "reports/rules/report_messages.h"

#include <QtCore/QDebug>

#include <stdexcept>

namespace {

// A fixed key, not a translated text. The catch in the barcode label job appends it to its snack
// as it stands.
constexpr const char* kLabelImageFailed = "stock_barcode_label_image_failed";

QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

// The four collaborators are kept as references, so each must outlive this object and the prints
// it has started.
StockPrinting::StockPrinting(WorkshopController& workshop, PrintOperations& printing,
                             PrinterSettingsOperations& printers, ReportPrinting& reports, QObject* parent)
    : QObject(parent), m_workshop(workshop), m_printing(printing), m_printers(printers), m_reports(reports)
{
    // The print jobs call this member when they need the PDF, so a replacement set after
    // construction takes effect. It must not be left empty, because calling an empty std::function
    // throws std::bad_function_call.
    retailSalePdf = [this](RetailSaleModel sale, int paperWidthMm) {
        return buildRetailSaleReceiptPdfAsync(m_workshop, std::move(sale), paperWidthMm);
    };
    inventorySalePdf = [this](InventorySaleModel sale, int paperWidthMm) {
        return buildInventorySaleReceiptPdfAsync(m_workshop, std::move(sale), paperWidthMm);
    };
}

StockPrinting::~StockPrinting() = default;

void StockPrinting::setQmlInstance(StockPrinting* operations)
{
    QmlSingletonSlot<StockPrinting>::install(operations);
}

StockPrinting* StockPrinting::qmlInstance()
{
    return QmlSingletonSlot<StockPrinting>::installed();
}

// The class has no default constructor, so QML obtains its singleton through this factory. The
// name passed on is the one given to QML_NAMED_ELEMENT in the header, and the two have to stay
// equal.
StockPrinting* StockPrinting::create(QQmlEngine*, QJSEngine*)
{
    return QmlSingletonSlot<StockPrinting>::forEngine("StockPrintOps");
}

// Chooses the language at the moment of the call and returns a finished string. Texts handed on as
// separate Arabic and English arguments go through utf8() alone, which leaves the choice to the
// receiver. Arabic comes first in both forms.
QString StockPrinting::trText(const char* ar, const char* en) const
{
    return m_workshop.tr(utf8(ar), utf8(en));
}

// --- receipts --------------------------------------------------------------------------------

QCoro::Task<void> StockPrinting::printRetailSaleReceipt(RetailSaleModel sale)
{
    // A job that already has its role scope runs straight in it instead of asking for a printer a
    // second time.
    if (m_printing.job().roleScopeActive) {
        co_await printRetailSaleReceiptInScope(std::move(sale));
        co_return;
    }
    // The lambda owns a copy of the sale, since it may run after this call has suspended. It is
    // not a coroutine itself: it passes another copy to the by-value parameter of the called
    // coroutine, which keeps that copy in its own frame.
    std::function<QCoro::Task<void>()> action = [this, sale]() { return printRetailSaleReceiptInScope(sale); };
    QCoro::Task<void> job = m_printing.withConfiguredPrinterForRole<void>(QStringLiteral("receipts"), std::move(action));
    co_await std::move(job);
}

QCoro::Task<void> StockPrinting::printInventorySaleReceipt(InventorySaleModel sale)
{
    if (m_printing.job().roleScopeActive) {
        co_await printInventorySaleReceiptInScope(std::move(sale));
        co_return;
    }
    std::function<QCoro::Task<void>()> action = [this, sale]() { return printInventorySaleReceiptInScope(sale); };
    QCoro::Task<void> job = m_printing.withConfiguredPrinterForRole<void>(QStringLiteral("receipts"), std::move(action));
    co_await std::move(job);
}

QCoro::Task<void> StockPrinting::printReceiptText(QString text, QString jobName, QString failedAr, QString failedEn,
                                                  QString doneAr, QString doneEn)
{
    // The image is drawn when the printing side calls this builder, not here. The bool that comes
    // back is dropped, as this is the last resort of a receipt and the success and failure texts
    // have been handed over with it.
    PrintOperations::ImageBuilder image = [this, text]() { return m_reports.buildReportImage(text, false); };
    QCoro::Task<bool> stage = m_printing.printImageOnDesktopUsb(image, failedAr, failedEn, jobName, doneAr, doneEn);
    co_await std::move(stage);
}

QCoro::Task<void> StockPrinting::printRetailSaleReceiptInScope(RetailSaleModel sale)
{
    // A named local on purpose: it lives across every co_await and through the catch block, until
    // the coroutine ends. An unnamed temporary would be gone at the end of its own statement.
    const PrintingJobName printingName(m_printing, trText("وصل مبيعات", "Sales receipt") + QLatin1Char(' ') + sale.receiptNo);
    try {
        const QString jobName = trText("وصل مبيعات", "Sales receipt") + QLatin1Char(' ') + sale.receiptNo;
        const QString doneAr = utf8("تمت طباعة وصل المبيعات عبر USB");
        const QString doneEn = utf8("Sales receipt printed via USB");
        const int paper = m_printing.effectivePrinterPaperWidthMm();
        // Whole millimetres, so the PDF path starts at 148. Paper of 210 mm tries the PDF first,
        // while an 80 mm roll goes directly to the text image below.
        if (paper > 147) {
            PrintOperations::PdfBuilder pdf = [this, sale, paper]() { return retailSalePdf(sale, paper); };
            QCoro::Task<bool> document = m_printing.printPdfViaSystemDialog(pdf, jobName, doneAr, doneEn, paper);
            // True ends the job here. False falls through to the image of the same receipt, but an
            // exception leaves for the catch and skips that fallback.
            if (co_await std::move(document))
                co_return;
        }
        const QString text = buildRetailSaleReceiptMessage(m_workshop, sale);
        QCoro::Task<void> image = printReceiptText(text, jobName, utf8("فشلت طباعة وصل المبيعات عبر USB"),
                                                   utf8("Failed to print sales receipt via USB"), doneAr, doneEn);
        co_await std::move(image);
    } catch (const std::exception& e) {
        m_workshop.showSnack(trText("خطأ", "Error"), trText("تعذر طباعة وصل المبيعات", "Could not print sales receipt")
                                                      + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
}

QCoro::Task<void> StockPrinting::printInventorySaleReceiptInScope(InventorySaleModel sale)
{
    const QString jobName = trText("وصل بيع قطعة", "Spare Sale Receipt") + QLatin1Char(' ') + sale.receiptNo;
    // Declared outside the try, so it still exists while the catch block shows its snack.
    const PrintingJobName printingName(m_printing, jobName);
    try {
        const QString doneAr = utf8("تمت طباعة وصل بيع القطعة عبر USB");
        const QString doneEn = utf8("Spare sale receipt printed via USB");
        const int paper = m_printing.effectivePrinterPaperWidthMm();
        if (paper > 147) {
            PrintOperations::PdfBuilder pdf = [this, sale, paper]() { return inventorySalePdf(sale, paper); };
            QCoro::Task<bool> document = m_printing.printPdfViaSystemDialog(pdf, jobName, doneAr, doneEn, paper);
            if (co_await std::move(document))
                co_return;
        }
        // Reached on paper of 147 mm or less, and on wider paper when the PDF print returned
        // false. The text is built only at this point.
        const QString text = buildInventorySaleReceiptMessage(m_workshop, sale);
        QCoro::Task<void> image = printReceiptText(text, jobName, utf8("فشلت طباعة وصل بيع القطعة عبر USB"),
                                                   utf8("Failed to print spare sale receipt via USB"), doneAr, doneEn);
        co_await std::move(image);
    } catch (const std::exception& e) {
        m_workshop.showSnack(trText("خطأ", "Error"), trText("تعذر طباعة وصل بيع القطعة", "Could not print spare sale receipt")
                                                      + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
}

QCoro::Task<void> StockPrinting::printCashierStockShortageReport()
{
    // The job name is fixed in the current language here, while the other texts travel as pairs,
    // Arabic first and English second.
    ReportPrintJob job;
    job.jobName = trText("تقرير نواقص مخزون الكاشير", "Cashier stock shortage report");
    job.couldNot = {utf8("تعذر طباعة تقرير نواقص مخزون الكاشير"), utf8("Could not print cashier stock shortage report")};
    job.usbFailed = {utf8("فشلت طباعة تقرير نواقص مخزون الكاشير عبر USB"),
                     utf8("Failed to print cashier stock shortage report via USB")};
    job.printFailed = {utf8("فشلت طباعة تقرير نواقص مخزون الكاشير"), utf8("Failed to print cashier stock shortage report")};
    // Tested now, on the products loaded at this moment; the report text itself is built later by
    // the callback below.
    job.hasSomethingToPrint = !lowRetailStockItems(m_workshop.lists().retail().retailProducts()).empty();
    job.nothingToPrint = {utf8("لا توجد نواقص في مخزون الكاشير حالياً"), utf8("There are no cashier stock shortages right now")};
    job.printed = {utf8("تمت طباعة تقرير نواقص مخزون الكاشير"), utf8("Cashier stock shortage report printed")};
    job.done = {utf8("تمت طباعة تقرير نواقص مخزون الكاشير عبر USB"), utf8("Cashier stock shortage report printed via USB")};
    ReportPrinting::TextBuilder text = [this]() {
        // The pointer stays null until setReportMessages is called. It is tested when the text is
        // built, not when the job is put together, so messages provided in between still count.
        // toStdString encodes the Arabic as UTF-8, which keeps it intact inside the exception.
        if (!m_reportMessages)
            throw std::runtime_error(trText("تقرير نواقص مخزون الكاشير غير متوفر بعد",
                                        "The cashier stock shortage report is not available yet")
                                         .toStdString());
        return m_reportMessages->cashierStockShortageReport();
    };
    QCoro::Task<void> print = m_reports.printInventoryShortageSheetReport(std::move(text), std::move(job));
    co_await std::move(print);
}

void StockPrinting::startCashierStockShortageReport()
{
    // The task is dropped on purpose. A QCoro coroutine starts when called and runs on without its
    // handle, so the QML caller gets control back at the first suspension, and nobody here would
    // see an exception from it.
    printCashierStockShortageReport();
}

// --- the barcode sheet -----------------------------------------------------------------------

StockBarcodePrintSheetState* StockPrinting::openStockBarcodePrintSheet(const QString& code, const QString& name,
                                                                       const QString& priceText, qint64 stockQuantity,
                                                                       std::function<void(int count)> print)
{
    // Limits the quantity before narrowing it to int, so a huge value cannot overflow:
    // 5,000,000,000 becomes 1,000,000. Every negative quantity becomes -1, which keeps it distinct
    // from zero, and 12 stays 12.
    const int stock = int(std::clamp<qint64>(stockQuantity, -1, 1'000'000));
    // One sheet at a time: the one shown before has closed, and its print holds what it needs
    // by value, so it goes now.
    if (m_sheet)
        m_sheet->deleteLater();
    auto* sheet = new StockBarcodePrintSheetState(&m_workshop, code, name, priceText, stock, std::move(print), this);
    // A QPointer turns null by itself when the sheet is destroyed elsewhere, so the next opening
    // can test it without touching a dead object. It is set before the signal, so code run by the
    // signal already finds the new sheet as the current one.
    m_sheet = sheet;
    Q_EMIT m_printing.barcodeSheetRequested(sheet);
    return sheet;
}

void StockPrinting::openInventoryItemBarcodeSheet(double itemId)
{
    // The id arrives as a double because QML numbers are doubles, and the cast drops any fraction.
    // Rows without an id are passed over, and an id that is not in the loaded list opens nothing.
    for (const InventoryItemModel& item : m_workshop.lists().stock().inventoryItems()) {
        if (item.id && *item.id == qint64(itemId)) {
            // The callback runs when the user prints, by which time the list may have been
            // reloaded, so it keeps its own copy of the row instead of a reference into the list.
            const InventoryItemModel copy = item;
            openStockBarcodePrintSheet(item.sku, item.name, m_workshop.regional()->formatMoney(item.unitCost), item.quantity,
                                       [this, copy](int count) { printInventoryItemBarcodeLabels(copy, count); });
            return;
        }
    }
}

void StockPrinting::openRetailProductBarcodeSheet(double productId)
{
    for (const RetailProductModel& product : m_workshop.lists().retail().retailProducts()) {
        if (product.id && *product.id == qint64(productId)) {
            const RetailProductModel copy = product;
            // Shows the sell price, where a spare part's sheet shows the unit cost. labelData
            // makes the same choice, so sheet and printed label agree. The callback drops the task
            // of the print it starts.
            openStockBarcodePrintSheet(product.sku, product.name, m_workshop.regional()->formatMoney(product.sellPrice),
                                       product.quantity,
                                       [this, copy](int count) { printRetailProductBarcodeLabels(copy, count); });
            return;
        }
    }
}

// --- barcode labels --------------------------------------------------------------------------

StockBarcodeLabelData StockPrinting::labelData(const InventoryItemModel& item) const
{
    // Filled by position: name, code, price, kind. All four are QString, so a swapped pair would
    // still compile. Trimming here turns a code of spaces into an empty one, which the print job
    // then refuses.
    return {item.name.trimmed(), item.sku.trimmed(), m_workshop.regional()->formatMoney(item.unitCost), trText("قطعة غيار", "Spare part")};
}

StockBarcodeLabelData StockPrinting::labelData(const RetailProductModel& product) const
{
    return {product.name.trimmed(), product.sku.trimmed(), m_workshop.regional()->formatMoney(product.sellPrice), trText("منتج", "Product")};
}

QCoro::Task<void> StockPrinting::printInventoryItemBarcodeLabels(InventoryItemModel item, int count)
{
    QCoro::Task<void> job = printStockBarcodeLabels(labelData(item), count);
    co_await std::move(job);
}

QCoro::Task<void> StockPrinting::printRetailProductBarcodeLabels(RetailProductModel product, int count)
{
    QCoro::Task<void> job = printStockBarcodeLabels(labelData(product), count);
    co_await std::move(job);
}

StockLabelWords StockPrinting::labelWords() const
{
    // Kurdish counts as right to left along with Arabic; the shelf label uses the same test.
    const bool rtl = m_workshop.isArabicLanguage() || m_workshop.isKurdishLanguage();
    return {trText("منتج بدون اسم", "Unnamed product"), trText("السعر", "Price"), rtl};
}

std::optional<QImage> StockPrinting::buildStockBarcodeLabelImage(const StockBarcodeLabelData& data) const
{
    // Takes the label size of the current job, so the same data can give a different image under
    // another printer role.
    return drawStockBarcodeLabelImage(data, m_printing.effectivePrinterLabelSize(), labelWords());
}

QByteArray StockPrinting::buildStockBarcodeLabelsPdf(const StockBarcodeLabelData& data, int count) const
{
    const std::optional<QImage> image = buildStockBarcodeLabelImage(data);
    if (!image)
        throw std::runtime_error(kLabelImageFailed);
    // The leading :: is needed: inside the class the plain name finds this member, which hides the
    // free function. Image and page size are both read here without a co_await between them, so
    // they belong to the same job.
    return ::buildStockBarcodeLabelsPdf(*image, m_printing.effectivePrinterLabelSize(), count);
}

QByteArray StockPrinting::buildStockBarcodeLabelBytes(const StockBarcodeLabelData& data, int count) const
{
    const std::optional<QImage> image = buildStockBarcodeLabelImage(data);
    if (!image)
        throw std::runtime_error(kLabelImageFailed);
    // Draws the label anew instead of sharing the PDF's image, so each builder can be called on
    // its own. The :: picks the free function here too.
    return ::buildStockBarcodeLabelBytes(*image, m_printing.effectivePrinterLabelSize(), count);
}

QCoro::Task<void> StockPrinting::printStockBarcodeLabels(StockBarcodeLabelData data, int count)
{
    if (m_printing.job().roleScopeActive) {
        co_await printStockBarcodeLabelsInScope(std::move(data), count);
        co_return;
    }
    // Data and count are captured by value because the action may run after a suspension. The
    // count is still as the caller gave it; the InScope coroutine limits it.
    std::function<QCoro::Task<void>()> action = [this, data, count]() {
        return printStockBarcodeLabelsInScope(data, count);
    };
    QCoro::Task<void> job = m_printing.withConfiguredPrinterForRole<void>(QStringLiteral("labels"), std::move(action));
    co_await std::move(job);
}

QCoro::Task<void> StockPrinting::printStockBarcodeLabelsInScope(StockBarcodeLabelData data, int count)
{
    // Limited once, ahead of the job name and both builders, so the name, the PDF and the
    // Bluetooth bytes all speak of the same number. A request for 0 gives 1 and one for 500 gives
    // 200.
    const int copies = clampStockLabelCount(count);
    const QString notice = trText("تنبيه", "Notice");
    // Compares with empty only, so callers that fill the data themselves must trim the code first,
    // as labelData does.
    if (data.code.isEmpty()) {
        m_workshop.showSnack(notice, trText("أضف SKU / كود للمنتج قبل طباعة الباركود",
                                        "Add an SKU / code before printing the barcode"),
                             false);
        co_return;
    }
    // On a raster 304 pixels wide the frame leaves 294, and at one pixel a module the quiet zones
    // take 20, so 274 modules is the limit. A code of 21 letters needs 11 × 23 + 13 = 266 and
    // fits; 22 letters need 277 and are refused. Testing this before the try gives the user a
    // notice on the code instead of a print failure.
    const std::optional<std::vector<bool>> modules = code128Modules(data.code);
    // A code the writer refuses, or one too long to scan at one pixel a module on this label.
    if (!modules || !code128Placement(int(modules->size()), labelEscRasterWidthPx(m_printing.effectivePrinterLabelSize())).fits) {
        m_workshop.showSnack(notice, trText("قيمة الباركود يجب أن تكون أرقاماً أو حروفاً إنكليزية قابلة للمسح",
                                        "Barcode value must use scannable English letters or numbers"),
                             false);
        co_return;
    }
    // For a product named Filter and three copies this gives "Barcode Filter ×3" in English.
    const QString jobName =
        (trText("باركود", "Barcode") + QLatin1Char(' ') + data.name + QStringLiteral(" ×") + QString::number(copies)).trimmed();
    const PrintingJobName printingName(m_printing, jobName);
    try {
        const PrinterLabelSizePreset label = m_printing.effectivePrinterLabelSize();
        const double width = label.widthMm;
        const double height = stockBarcodeLabelPaperHeightMm(label);
        // This lambda is a coroutine and reads its captures through the lambda object. That works
        // because QCoro tasks start at once and the body never suspends, so the captures are read
        // before the call returns. With a co_await ahead of that use, the lambda object would have
        // to outlive the wait.
        PrintOperations::PdfBuilder pdf = [this, data, copies]() -> QCoro::Task<QByteArray> {
            co_return buildStockBarcodeLabelsPdf(data, copies);
        };
        // Width goes before height here, but the preview further down takes height before width.
        // Both are doubles, so the compiler would not notice a swap.
        QCoro::Task<bool> desktop =
            m_printing.printPdfViaSystemDialog(pdf, jobName, utf8("تم إرسال الباركودات إلى طابعة USB"),
                                               utf8("Barcode labels sent to USB printer"), width, height);
        if (co_await std::move(desktop))
            co_return;
        // The desktop path failed with an error: the labels go to the Bluetooth printer.
        const QByteArray preview = buildStockBarcodeLabelsPdf(data, copies);
        // The preview shows a PDF built from the same data and number of copies as the bytes sent
        // later. Declining it ends the job with no snack from here.
        QCoro::Task<bool> confirm = m_printing.confirmPdfPrintPreview(jobName, preview, height, width);
        if (!co_await std::move(confirm))
            co_return;
        // Connects only after the user has agreed. Without a connection the job stops before any
        // label bytes are built.
        QCoro::Task<bool> connectPrinter = m_printers.connectSelectedPrinter();
        if (!co_await std::move(connectPrinter))
            co_return;
        // The bytes are complete before the write starts, so a label that cannot be drawn throws
        // with nothing sent to the printer.
        QCoro::Task<bool> write = m_printers.writeBluetoothBytesReliable(buildStockBarcodeLabelBytes(data, copies));
        if (co_await std::move(write))
            m_workshop.showSnack(trText("تم", "Done"), trText("تم إرسال الباركودات للطباعة", "Barcode labels sent to printer"), false);
        else
            m_workshop.showSnack(trText("خطأ", "Error"), trText("فشلت طباعة الباركودات", "Barcode label printing failed"));
    } catch (const std::exception& e) {
        m_workshop.showSnack(trText("خطأ", "Error"), trText("تعذر تنفيذ طباعة الباركودات", "Could not print barcode labels")
                                                      + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
}

// --- shelf locations -------------------------------------------------------------------------

ProductLocationLabelTexts StockPrinting::productLocationLabelTexts(const ProductLocationModel& location) const
{
    ProductLocationLabelTexts t;
    const QString name = location.name.trimmed();
    const QString code = location.code.trimmed();
    // With code a-12 and name Shelf A, the box reads A-12 and the bottom line Shelf A. Without a
    // code the box takes Shelf A and the bottom line says there is none. With neither, the box
    // shows the general location text, so it is never blank.
    const QString display = name.isEmpty() ? trText("موقع منتج", "Product location") : name;
    t.boxText = code.isEmpty() ? display : code.toUpper();
    t.bottomText = code.isEmpty() ? trText("بدون كود", "No code") : display;
    const QString workshopName = m_workshop.settings().identity().workshopName().trimmed();
    t.header = workshopName.isEmpty() ? QStringLiteral("Korvanta") : workshopName;
    t.subtitle = trText("موقع المنتج", "Product location");
    t.rightToLeft = m_workshop.isArabicLanguage() || m_workshop.isKurdishLanguage();
    // Right-to-left labels get slightly larger type; 1.02 equals the default in the struct.
    t.fontScale = t.rightToLeft ? 1.1 : 1.02;
    return t;
}

std::optional<QImage> StockPrinting::buildProductLocationLabelImage(const ProductLocationModel& location) const
{
    // A label that cannot be drawn comes back as an empty optional, where the barcode builders
    // throw.
    return drawProductLocationLabelImage(productLocationLabelTexts(location), m_printing.effectivePrinterLabelSize());
}

QCoro::Task<void> StockPrinting::printProductLocationLabel(ProductLocationModel location)
{
    // Same scope rule as for the barcode labels, and the same "labels" role.
    if (m_printing.job().roleScopeActive) {
        co_await printProductLocationLabelInScope(std::move(location));
        co_return;
    }
    std::function<QCoro::Task<void>()> action = [this, location]() { return printProductLocationLabelInScope(location); };
    QCoro::Task<void> job = m_printing.withConfiguredPrinterForRole<void>(QStringLiteral("labels"), std::move(action));
    co_await std::move(job);
}

QCoro::Task<void> StockPrinting::printProductLocationLabelInScope(ProductLocationModel location)
{
    try {
        const PrinterLabelSizePreset label = m_printing.effectivePrinterLabelSize();
        const double width = label.widthMm;
        // A preset with no positive height is passed on as 0, so a negative height never reaches
        // the print call.
        const double height = label.heightMm > 0 ? label.heightMm : 0;
        const QString code = location.code.trimmed();
        // Uses the code as it was typed, while the label itself shows it in upper case; without a
        // code the name identifies the job.
        const QString jobName = trText("ليبل موقع المنتج", "Product location label") + QLatin1Char(' ')
            + (code.isEmpty() ? location.name.trimmed() : code);
        // Declared inside the try, so it is already destroyed when the catch block runs, unlike in
        // the receipt and barcode jobs.
        const PrintingJobName printingName(m_printing, jobName);
        PrintOperations::ImageBuilder image = [this, location]() -> QCoro::Task<std::optional<QImage>> {
            co_return buildProductLocationLabelImage(location);
        };
        // Height comes before width in this call. The result is not examined, as a shelf label has
        // no second path to try.
        QCoro::Task<bool> stage = m_printing.printImageOnDesktopUsb(
            image, utf8("فشلت طباعة ليبل الموقع عبر USB"), utf8("Failed to print product location label via USB"), jobName,
            utf8("تم إرسال ليبل الموقع إلى طابعة USB"), utf8("Product location label sent to USB printer"), height, width);
        co_await std::move(stage);
    } catch (const std::exception& e) {
        m_workshop.showSnack(trText("خطأ", "Error"), trText("تعذر تنفيذ طباعة ليبل الموقع", "Could not print location label")
                                                      + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
}
