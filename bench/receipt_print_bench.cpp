// A ticket's receipt from the print command until its PDF is handed to the queue: an 80 mm
// thermal receipt (strip image, thermal preparation, image PDF) and an A4 document receipt
// (composed PDF), each beside its floor: painting the same texts on a QImage of the strip's
// size, and writing one QPdfWriter page with the same texts in the same face.
#include "large_workshop.h"

#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "platform/bluetooth_link.h"
#include "platform/device_info.h"
#include "platform/key_store.h"
#include "platform/print_service.h"
#include "platform/share_sheet.h"
#include "platform/timer.h"
#include "printing/print_operations.h"
#include "printing/printer_settings_operations.h"
#include "printing/raster_text.h"
#include "printing/receipt_printing.h"
#include "printing/service_receipt.h"
#include "support/records.h"

#include <benchmark/benchmark.h>

#include <QtCore/QBuffer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>

namespace {

// The queue's side: the job counts as handed over when the service takes its PDF.
class HandOverService final : public PrintService
{
public:
    // Overwritten by each printDirect call and read after the print has finished, so the
    // benchmarks have a result that depends on the measured work.
    qsizetype lastPdfBytes = 0;
    bool canListPrinters() override { return true; }
    // Offers a single printer whose id equals the selectedDesktopPrinterUrl saved in Bench, so the
    // saved choice has a match in this list.
    QList<PrinterDescription> listPrinters() override
    {
        PrinterDescription p;
        p.id = QStringLiteral("bench_queue");
        p.name = QStringLiteral("Bench");
        return {p};
    }
    // Finishes without suspending and notes only the size, so no spooling or printer time enters
    // the measurement.
    QCoro::Task<bool> printDirect(const PrintRequest& request, const QString&) override
    {
        lastPdfBytes = request.pdf.size();
        co_return true;
    }
    // Reports failure, as pickPrinter reports no choice: the benchmarks are set up for the direct
    // path with a saved printer, where no one has to answer a dialog.
    QCoro::Task<bool> printWithDialog(const PrintRequest&) override { co_return false; }
    QCoro::Task<std::optional<PrinterDescription>> pickPrinter(const QString&) override { co_return std::nullopt; }
};

// Member order matters: later objects take references to earlier ones, and destruction runs in
// reverse, so receipts goes before printers, operations and service. The workshop belongs to the
// base class and therefore outlives them all.
struct Bench : BenchWorkshop
{
    HandOverService service;
    std::unique_ptr<PrintOperations> operations;
    RecordingBluetoothLink bluetooth;
    std::unique_ptr<PrinterSettingsOperations> printers;
    RecordingShareSheet share;
    std::unique_ptr<ReceiptPrinting> receipts;
    DeviceModel ticket;

    Bench()
    {
        AppDatabase::resetForTests(folder.path());
        workshop = std::make_unique<WorkshopController>(environment());
        workshop->primeStartupAppearance();
        workshop->onInit();
        workshop->saveSetting(Setting::workshopName, QStringLiteral("مركز النور لصيانة الموبايل"));
        workshop->saveSetting(Setting::workshopPhone, QStringLiteral("07701234567"));
        workshop->saveSetting(Setting::workshopAddress, QStringLiteral("بغداد - الكرادة"));
        workshop->saveSetting(Setting::selectedDesktopPrinterUrl, QStringLiteral("bench_queue"));
        workshop->saveSetting(Setting::selectedDesktopPrinterName, QStringLiteral("Bench"));
        // Saved as false so that no preview stands between the print command and the handover.
        workshop->saveSetting(Setting::printPreviewBeforePrint, false);
        operations = std::make_unique<PrintOperations>(*workshop, service);
        printers = std::make_unique<PrinterSettingsOperations>(*workshop, *operations, service, bluetooth);
        receipts = std::make_unique<ReceiptPrinting>(*workshop, *operations, service, *printers, share,
                                                     folder.path() + QStringLiteral("/receipts"));
        // This ticket is built in memory and passed straight to printReceipt; it is not inserted
        // into the database here.
        ticket = records::device(QStringLiteral("12345678"), QStringLiteral("أحمد علي"), QStringLiteral("07701112233"),
                                 QStringLiteral("Samsung S24 Ultra"), QStringLiteral("شاشة مكسورة مع خطوط"));
        ticket.estimatedCost = 120000;
        ticket.paid = 20000;
        // A fixed time instead of the current one, so repeated runs print the same text.
        ticket.createdAt = 1'765'000'000'000;
        ticket.updatedAt = ticket.createdAt;
    }
};

// Built on the first call and then shared, so a setting saved by one benchmark is still there for
// the next. That is why each receipt benchmark saves its own paper width.
Bench& bench()
{
    static Bench b;
    return b;
}

// Flattens the receipt into label, value, label, value in printing order. Both floors take their
// strings from here, so the A4 floor also uses the thermal form's lines.
QStringList receiptTexts(Bench& b)
{
    QStringList texts;
    for (const ReceiptLineText& line : serviceReceiptLines(*b.workshop, serviceReceiptValues(*b.workshop, b.ticket),
                                                           ReceiptForm::ThermalImage))
        texts << line.label << line.value;
    // A null QString compares equal to an empty one, so this drops both kinds; a line with a label
    // and no value leaves one entry.
    texts.removeAll(QString());
    return texts;
}

void BM_ThermalReceipt80mmUntilHandedToQueue(benchmark::State& state)
{
    Bench& b = bench();
    // Saved before the loop, so the write is not timed, and needed on each entry because the A4
    // benchmark leaves 210 in the shared workshop.
    b.workshop->saveSetting(Setting::printerPaperWidthMm, 80);
    for (auto _ : state) {
        // Blocks until the coroutine ends, so an iteration covers the whole print and two jobs
        // never overlap.
        QCoro::waitFor(b.receipts->printReceipt(b.ticket));
        benchmark::DoNotOptimize(b.service.lastPdfBytes);
    }
}
BENCHMARK(BM_ThermalReceipt80mmUntilHandedToQueue)->Unit(benchmark::kMillisecond);

void BM_FloorPaintReceiptTextsOnStrip(benchmark::State& state)
{
    Bench& b = bench();
    const QStringList texts = receiptTexts(b);
    for (auto _ : state) {
        // The canvas is created inside the loop, so its allocation counts as part of the floor.
        QImage image = newRasterCanvas(544, 1900);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        double y = 10;
        for (const QString& text : texts) {
            // The width of 508 is the 544 pixel strip less 18 on each side. Layout is repeated in
            // every iteration, and y then moves by the measured height, so a taller text pushes
            // the next one down.
            const RasterText laid(text, {.sizePx = 19}, 508, true);
            laid.paint(painter, QPointF(18, y));
            y += laid.height();
        }
        // Ends painting before the pixels are read.
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_FloorPaintReceiptTextsOnStrip)->Unit(benchmark::kMillisecond);

void BM_DocumentReceiptA4UntilHandedToQueue(benchmark::State& state)
{
    Bench& b = bench();
    // Replaces the 80 that the thermal benchmark may have left, again outside the timed loop.
    b.workshop->saveSetting(Setting::printerPaperWidthMm, 210);
    for (auto _ : state) {
        QCoro::waitFor(b.receipts->printReceipt(b.ticket));
        benchmark::DoNotOptimize(b.service.lastPdfBytes);
    }
}
BENCHMARK(BM_DocumentReceiptA4UntilHandedToQueue)->Unit(benchmark::kMillisecond);

void BM_FloorOnePdfPageWithTheTexts(benchmark::State& state)
{
    Bench& b = bench();
    const QStringList texts = receiptTexts(b);
    // Made once before the loop, so the floor times the page and its texts but not this call.
    const QFont font = rasterReceiptFont(11, 600);
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        {
            // The inner block destroys the painter first and then the writer, which completes the
            // PDF in the buffer before its size is read below.
            QPdfWriter writer(&buffer);
            writer.setPageSize(QPageSize(QPageSize::A4));
            // At 72 dpi one unit is one point. A4 is 595 points wide, so the 515 wide text boxes
            // leave 80 for the two sides.
            writer.setResolution(72);
            QPainter painter(&writer);
            painter.setFont(font);
            int y = 40;
            for (const QString& text : texts) {
                // Each text gets one row of 18 without wrapping: the first box starts at 40, the
                // second at 58, the third at 76.
                painter.drawText(QRect(40, y, 515, 18), Qt::AlignRight, text);
                y += 18;
            }
        }
        benchmark::DoNotOptimize(bytes.size());
    }
}
BENCHMARK(BM_FloorOnePdfPageWithTheTexts)->Unit(benchmark::kMillisecond);

} // namespace
