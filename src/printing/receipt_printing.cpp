/*
 * Turns a repair ticket into a printed receipt, a device label or a PDF for sharing. A print is a
 * chain of stages that stops at the first one to answer true: a system dialog for wide receipts,
 * then a desktop USB image, then preview, connection and a Bluetooth write of ESC/POS bytes. The
 * public print methods run the chain under a printer role unless a role scope is already active.
 * The stages get their content through builder callbacks, and the builders ask m_printing for the
 * effective paper or label size each time they run. Failures caught along the way end as
 * snackbars.
 */
#include "printing/receipt_printing.h"

#include "core/qml_singleton.h"
#include "core/workshop_controller.h"
#include "platform/clock.h"
#include "printing/device_label.h"
#include "printing/document_receipt_image.h"
#include "printing/document_receipt_pdf.h"
#include "printing/escpos_commands.h"
#include "printing/image_pdf.h"
#include "printing/print_operations.h"
#include "printing/printer_settings_operations.h"
#include "printing/raster_text.h"
#include "printing/receipt_pdf_helpers.h"
#include "printing/service_receipt.h"
#include "printing/thermal_receipt_image.h"
#include "tickets/rules/ticket_ids.h"

#include <QtCore/QDebug>
#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>

#include <stdexcept>

namespace {

using L = ReceiptLine;
using Style = EscPosCommands::TextStyle;
using Align = EscPosCommands::Align;

} // namespace

void sendEscPosLine(EscPosCommands& out, const QString& text, const EscPosTextStyle& style, int rasterWidthPx)
{
    // The exception chooses the path: text that Latin-1 cannot carry makes encodeLatin1 throw, and
    // the empty catch lets control fall through to the raster below. A runtime_error from textLine
    // itself takes the same way out.
    try {
        // Probed first, so a line that fails leaves no bytes of its own behind.
        EscPosCommands::encodeLatin1(text);
        out.textLine(text, style);
        return;
    } catch (const std::runtime_error&) {
    }
    RasterTextStyle look;
    // Only double height, bold and alignment carry over from the text style. A double-height line
    // is drawn at 40 px instead of 22, and bold at weight 700 instead of 400.
    look.sizePx = style.doubleHeight ? 40 : 22;
    look.weight = style.bold ? 700 : 400;
    look.colour = Qt::black;
    look.letterSpacing = 0;
    const bool rightToLeft = text.isRightToLeft();
    // Centre is tested first. After that right-to-left text goes to the right whatever the style
    // asks, so an Arabic line sent with a left style still starts at the right edge.
    look.alignment = style.align == Align::Centre ? Qt::AlignHCenter
        : style.align == Align::Right || rightToLeft ? Qt::AlignRight
                                                     : Qt::AlignLeft;
    const RasterText laid(text, look, rasterWidthPx, rightToLeft);
    // Text that lays out to no lines still advances the paper by one line, and no canvas is
    // requested for it.
    if (laid.lineCount() == 0) {
        out.lineFeed();
        return;
    }
    // The height is rounded up so a fractional layout keeps its last pixel row: 26.4 becomes 27.
    QImage line = newRasterCanvas(rasterWidthPx, int(std::ceil(laid.height())));
    {
        // The inner block ends the painter before the finished image is handed to the command
        // builder.
        QPainter painter(&line);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // With a 384 px raster and text 100 px wide, x is 142 when centred, 284 on the right and 0
        // on the left.
        const double x = look.alignment & Qt::AlignHCenter ? (rasterWidthPx - laid.width()) / 2
            : look.alignment & Qt::AlignRight              ? rasterWidthPx - laid.width()
                                                           : 0;
        laid.paint(painter, QPointF(x, 0));
    }
    // The canvas spans the full raster width with the text already in position, so the printer's
    // own alignment goes back to left and does not shift it a second time.
    out.align(Align::Left).cancelKanji().rasterImage(line);
}

namespace {

void sendLine(EscPosCommands& out, const QString& text, const Style& style, int rasterWidthPx)
{
    sendEscPosLine(out, text, style, rasterWidthPx);
}

void finish(EscPosCommands& out)
{
    // The cutter of a thermal printer sits past the print head, so the last printed lines have to
    // be fed beyond it before the cut.
    for (int i = 0; i < 5; ++i)
        out.lineFeed();
    out.fullCut();
}

QString joined(const ReceiptLineText& line)
{
    // A line without a label prints its bare value, with no leading colon.
    return line.label.isEmpty() ? line.value : line.label + QStringLiteral(": ") + line.value;
}

} // namespace

ReceiptPrinting::ReceiptPrinting(WorkshopController& workshop, PrintOperations& printing, PrintService& service,
                                 PrinterSettingsOperations& printers, ShareSheet& share, QString shareFolder,
                                 QObject* parent)
    : QObject(parent), m_workshop(workshop), m_printing(printing), m_service(service), m_printers(printers),
      m_share(share), m_shareFolder(std::move(shareFolder))
{
    // The ticket arrives by value and is moved on into the builder. The lambda holds this object,
    // so a copy of documentPdf must not be called after the object is gone.
    documentPdf = [this](DeviceModel ticket, double paperWidthMm) {
        return buildDocumentReceiptPdf(m_workshop, m_service, std::move(ticket), paperWidthMm);
    };
    removeEarlierReceipts();
}

ReceiptPrinting::~ReceiptPrinting() = default;

void ReceiptPrinting::setQmlInstance(ReceiptPrinting* operations)
{
    QmlSingletonSlot<ReceiptPrinting>::install(operations);
}

ReceiptPrinting* ReceiptPrinting::qmlInstance()
{
    return QmlSingletonSlot<ReceiptPrinting>::installed();
}

ReceiptPrinting* ReceiptPrinting::create(QQmlEngine*, QJSEngine*)
{
    // The constructor needs the workshop and the printing services, which QML cannot supply, so
    // the engine is given an instance through the same slot that setQmlInstance fills. The name
    // passed is the one the type is registered under in QML.
    return QmlSingletonSlot<ReceiptPrinting>::forEngine("ReceiptPrintOps");
}

QString ReceiptPrinting::tr(const QString& ar, const QString& en) const
{
    // Two QString arguments select this overload. Two bare string literals would pick Qt's own
    // tr(const char*, const char*) instead, so wordings are wrapped in QStringLiteral.
    return m_workshop.tr(ar, en);
}

void ReceiptPrinting::removeEarlierReceipts()
{
    QDir folder(m_shareFolder);
    // The empty check matters because a QDir made from an empty path means the working directory,
    // and matching files there would be removed.
    if (m_shareFolder.isEmpty() || !folder.exists())
        return;
    // The pattern has to stay in step with receiptPdfFileName: a file written under another prefix
    // or suffix would no longer be cleared at the next start.
    const QStringList earlier = folder.entryList({QStringLiteral("receipt_*.pdf")}, QDir::Files | QDir::Hidden);
    for (const QString& name : earlier)
        folder.remove(name);
}

// --- the receipt ---------------------------------------------------------------------------

QCoro::Task<void> ReceiptPrinting::printReceipt(DeviceModel ticket)
{
    // A caller that already holds a role scope keeps its printer. The job then runs directly and
    // does not open a second scope inside the first.
    if (m_printing.job().roleScopeActive) {
        co_await printReceiptInScope(std::move(ticket));
        co_return;
    }
    // The lambda is not a coroutine itself. It copies its ticket into the parameter of
    // printReceiptInScope, so the running job does not depend on the lambda staying alive.
    std::function<QCoro::Task<void>()> action = [this, ticket]() { return printReceiptInScope(ticket); };
    QCoro::Task<void> job = m_printing.withConfiguredPrinterForRole<void>(QStringLiteral("receipts"), std::move(action));
    co_await std::move(job);
}

QCoro::Task<void> ReceiptPrinting::printReceiptInScope(DeviceModel ticket)
{
    const QString jobName = tr(QStringLiteral("وصل صيانة"), QStringLiteral("Service receipt")) + QLatin1Char(' ')
        + ticket.ticketId;
    const QString failedAr = QStringLiteral("فشلت عملية طباعة الوصل عبر USB");
    const QString failedEn = QStringLiteral("Failed to print receipt via USB");
    const QString doneAr = QStringLiteral("تم إرسال الوصل إلى طابعة USB");
    const QString doneEn = QStringLiteral("Receipt sent to USB printer");
    try {
        const int paper = m_printing.effectivePrinterPaperWidthMm();
        // Paper of 148 mm and wider is offered to the system dialog as a PDF first. A false answer
        // does not end the print but falls through to the image stage.
        if (paper > 147) {
            PrintOperations::PdfBuilder pdf = [this, ticket, paper]() { return documentPdf(ticket, paper); };
            QCoro::Task<bool> documentStage = m_printing.printPdfViaSystemDialog(pdf, jobName, doneAr, doneEn, paper);
            if (co_await std::move(documentStage))
                co_return;
        }
        // The unforced image follows the paper: the document page from 148 mm up, the thermal
        // strip below that.
        PrintOperations::ImageBuilder image = [this, ticket]() { return buildReceiptImage(ticket, false); };
        QCoro::Task<bool> imageStage =
            m_printing.printImageOnDesktopUsb(image, failedAr, failedEn, jobName, doneAr, doneEn);
        if (co_await std::move(imageStage))
            co_return;
        // From here on the target is an ESC/POS printer, so the preview shows the thermal strip
        // even when the paper is set to a document size. buildReceiptBytes forces the same width.
        PrintOperations::ImageBuilder thermal = [this, ticket]() { return buildReceiptImage(ticket, true); };
        QCoro::Task<bool> preview = m_printing.confirmPrintPreviewFromBuilder(thermal, failedAr, failedEn, jobName);
        if (!co_await std::move(preview))
            co_return;
        QCoro::Task<bool> connect = m_printers.connectSelectedPrinter();
        if (!co_await std::move(connect))
            co_return;
        // The bytes are built only after the user has accepted the preview and the printer is
        // connected, so a declined preview costs no second rendering.
        QCoro::Task<QByteArray> build = buildReceiptBytes(ticket);
        const QByteArray bytes = co_await std::move(build);
        // The Bluetooth printers' own messages are Arabic in every language.
        QCoro::Task<bool> write = m_printers.writeBluetoothBytesReliable(bytes);
        if (co_await std::move(write))
            m_workshop.showSnack(QStringLiteral("تم"), QStringLiteral("تم إرسال الوصل للطباعة"), false);
        else
            m_workshop.showSnack(QStringLiteral("خطأ"), QStringLiteral("فشلت عملية الطباعة"));
    } catch (const std::exception& e) {
        // Exceptions from any stage above stop here, so the callers continue normally after a
        // failed print.
        m_workshop.showSnack(QStringLiteral("خطأ"), QStringLiteral("تعذر تنفيذ الطباعة: ") + QString::fromUtf8(e.what()));
    }
}

DeviceModel ReceiptPrinting::sampleTicket()
{
    DeviceModel t;
    // Without a generator the sample prints with an empty ticket id, and the job name then ends in
    // a space.
    t.ticketId = m_ticketIds ? m_ticketIds->newTicketId() : QString();
    t.customerName = QStringLiteral("عميل تجريبي");
    t.customerPhone = QStringLiteral("07xxxxxxxxx");
    t.deviceModel = QStringLiteral("Samsung S24");
    t.issue = QStringLiteral("اختبار طباعة");
    t.partCost = 0;
    t.status = 0;
    t.estimatedCost = 20000;
    t.paid = 5000;
    t.createdAt = Clock::instance().nowMs();
    t.updatedAt = t.createdAt;
    t.note = QStringLiteral("هذا وصل تجريبي");
    return t;
}

QCoro::Task<void> ReceiptPrinting::printTest()
{
    QCoro::Task<void> job = printReceipt(sampleTicket());
    co_await std::move(job);
}

void ReceiptPrinting::startPrintTest()
{
    // A QCoro task starts at once and runs on after its Task object is dropped, so QML can trigger
    // the print without awaiting it. This object must outlive the print.
    printTest();
}

QCoro::Task<void> ReceiptPrinting::printReceiptAndConfiguredLabel(DeviceModel ticket)
{
    QCoro::Task<void> receipt = printReceipt(ticket);
    co_await std::move(receipt);
    // The setting is read after the receipt has ended. Because printReceiptInScope turns
    // exceptions into a snackbar, a receipt that fails there does not keep the label from being
    // printed.
    if (m_workshop.settings().printing().secondaryPrinterEnabled()) {
        QCoro::Task<void> label = printDeviceLabel(ticket);
        co_await std::move(label);
    }
}

QCoro::Task<std::optional<QImage>> ReceiptPrinting::buildReceiptImage(DeviceModel ticket, bool forceThermalWidth)
{
    const int paper = m_printing.effectivePrinterPaperWidthMm();
    // Forcing the thermal width skips the document path altogether. Otherwise 148 mm already
    // counts as document paper and 147 mm does not.
    if (!forceThermalWidth && paper >= 148) {
        QCoro::Task<QByteArray> pdf = documentPdf(ticket, paper);
        // Only the first page of the PDF becomes the image. If it cannot be rasterised, the
        // receipt is drawn directly as an image instead.
        std::optional<QImage> page = rasterFirstPdfPage(co_await std::move(pdf));
        if (page && !page->isNull())
            co_return page;
        QCoro::Task<std::optional<QImage>> canvas = buildDocumentReceiptImage(m_workshop, ticket, paper);
        co_return co_await std::move(canvas);
    }
    // A forced strip takes its width from the paper size, while an unforced one takes the raster
    // width of the current printer.
    const int width = forceThermalWidth ? thermalReceiptWidthPx(paper) : m_printing.printRasterWidthPx();
    QCoro::Task<std::optional<QImage>> loadLogo = loadWorkshopLogoUiImage(m_workshop);
    const std::optional<QImage> logo = co_await std::move(loadLogo);
    QImage image = drawThermalReceiptImage(m_workshop, ticket, width, logo);
    // A null drawing becomes an empty optional, which callers treat as having no image.
    if (image.isNull())
        co_return std::nullopt;
    co_return image;
}

QCoro::Task<QByteArray> ReceiptPrinting::buildReceiptBytes(DeviceModel ticket)
{
    // The command builder is given one of two paper sizes: 72 mm counts as 58, and 80 mm or
    // anything wider counts as 80.
    const int paper = m_printing.effectivePrinterPaperWidthMm() < 80 ? 58 : 80;
    EscPosCommands out(paper);
    out.initialise();
    QCoro::Task<std::optional<QImage>> build = buildReceiptImage(ticket, true);
    const std::optional<QImage> image = co_await std::move(build);
    // The whole receipt normally goes out as one picture. The line-by-line form below is used only
    // when no picture could be made.
    if (image && !image->isNull()) {
        out.align(Align::Centre).cancelKanji().rasterImage(*image);
    } else {
        // Lines that Latin-1 cannot carry are drawn at this width, which comes from the same
        // rounded paper size the command builder was given.
        const int rasterWidth = thermalReceiptWidthPx(paper);
        const ServiceReceiptValues values = serviceReceiptValues(m_workshop, ticket);
        for (const ReceiptLineText& line : serviceReceiptLines(m_workshop, values, ReceiptForm::EscPosText)) {
            switch (line.line) {
            case L::WorkshopName:
                sendLine(out, line.value, {Align::Centre, true, true, true}, rasterWidth);
                break;
            case L::WorkshopPhone:
                sendLine(out, joined(line), {Align::Centre}, rasterWidth);
                break;
            case L::TrackingQr:
                // The value is sent as a QR command and not through sendLine, so it must be the
                // bare link without a label.
                out.align(Align::Centre).qrCode(line.value);
                out.lineFeed();
                break;
            case L::ScanHint:
                sendLine(out, line.value, {Align::Centre, true}, rasterWidth);
                break;
            case L::ReceiptNote:
            case L::PrintedAt:
            case L::Footer:
                sendLine(out, line.value, {Align::Centre}, rasterWidth);
                break;
            default:
                // Line kinds not named above print as label and value in the default style. A
                // newly added kind lands here until it gets its own case.
                sendLine(out, joined(line), {}, rasterWidth);
                break;
            }
        }
    }
    finish(out);
    co_return out.bytes();
}

// --- the device label ----------------------------------------------------------------------

QCoro::Task<void> ReceiptPrinting::printDeviceLabel(DeviceModel ticket)
{
    if (m_printing.job().roleScopeActive) {
        co_await printDeviceLabelInScope(std::move(ticket));
        co_return;
    }
    // The same arrangement as in printReceipt, but under the labels role, so label and receipt can
    // go to different printers.
    std::function<QCoro::Task<void>()> action = [this, ticket]() { return printDeviceLabelInScope(ticket); };
    QCoro::Task<void> job = m_printing.withConfiguredPrinterForRole<void>(QStringLiteral("labels"), std::move(action));
    co_await std::move(job);
}

QCoro::Task<void> ReceiptPrinting::printDeviceLabelInScope(DeviceModel ticket)
{
    const QString failedAr = QStringLiteral("فشلت طباعة الملصق عبر USB");
    const QString failedEn = QStringLiteral("Failed to print device label via USB");
    try {
        // The preset is copied, so the width and height passed to the USB and preview stages stay
        // the same across the awaits. buildDeviceLabelBytes asks for the size again.
        const PrinterLabelSizePreset label = m_printing.effectivePrinterLabelSize();
        const double width = label.widthMm;
        // A negative height is passed on as 0.
        const double height = label.heightMm > 0 ? label.heightMm : 0;
        const QString jobName = tr(QStringLiteral("ملصق جهاز"), QStringLiteral("Device label")) + QLatin1Char(' ')
            + ticket.ticketId;
        // One builder serves both the USB stage and the preview, so the label is drawn afresh for
        // each call.
        const PrintOperations::ImageBuilder builder = [this, ticket]() { return labelImageTask(ticket); };
        const QString doneAr = QStringLiteral("تم إرسال الملصق إلى طابعة USB");
        const QString doneEn = QStringLiteral("Device label sent to USB printer");
        QCoro::Task<bool> imageStage =
            m_printing.printImageOnDesktopUsb(builder, failedAr, failedEn, jobName, doneAr, doneEn, height, width);
        if (co_await std::move(imageStage))
            co_return;
        QCoro::Task<bool> preview =
            m_printing.confirmPrintPreviewFromBuilder(builder, failedAr, failedEn, jobName, height, width);
        if (!co_await std::move(preview))
            co_return;
        QCoro::Task<bool> connect = m_printers.connectSelectedPrinter();
        if (!co_await std::move(connect))
            co_return;
        // A false last argument to showSnack accompanies the success messages here, while the
        // error messages leave that argument out.
        QCoro::Task<bool> write = m_printers.writeBluetoothBytesReliable(buildDeviceLabelBytes(ticket));
        if (co_await std::move(write))
            m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")),
                                 tr(QStringLiteral("تم إرسال الملصق للطباعة"), QStringLiteral("Device label sent to printer")),
                                 false);
        else
            m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                                 tr(QStringLiteral("فشلت طباعة الملصق"), QStringLiteral("Device label printing failed")));
    } catch (const std::exception& e) {
        m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                             tr(QStringLiteral("تعذر تنفيذ طباعة الملصق"), QStringLiteral("Could not print device label"))
                                 + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
}

QCoro::Task<std::optional<QImage>> ReceiptPrinting::labelImageTask(DeviceModel ticket)
{
    // Drawing a label needs no waiting, but an image builder has to return a task, so this
    // coroutine wraps the plain function and keeps its own copy of the ticket.
    co_return buildDeviceLabelImage(ticket);
}

std::optional<QImage> ReceiptPrinting::buildDeviceLabelImage(const DeviceModel& ticket)
{
    // buildDeviceLabelBytes tests only whether the optional holds a value, so a null image must
    // not be returned inside it.
    QImage image = drawDeviceLabelImage(m_workshop, ticket, m_printing.effectivePrinterLabelSize());
    if (image.isNull())
        return std::nullopt;
    return image;
}

QByteArray ReceiptPrinting::buildDeviceLabelBytes(const DeviceModel& ticket)
{
    // Holding a reference is enough here because nothing in this function suspends. Paper size and
    // raster width both come from this one preset.
    const PrinterLabelSizePreset& label = m_printing.effectivePrinterLabelSize();
    EscPosCommands out(labelEscPaperSizeMm(label));
    out.initialise();
    const int rasterWidth = labelEscRasterWidthPx(label);
    if (const std::optional<QImage> image = buildDeviceLabelImage(ticket)) {
        out.align(Align::Centre).cancelKanji().rasterImage(prepareLabelEscPosImage(*image, rasterWidth));
    } else {
        const DeviceLabelValues v = deviceLabelValues(m_workshop, ticket);
        const QString sep = QStringLiteral(": ");
        sendLine(out, v.workshop, {Align::Centre, true, true, true}, rasterWidth);
        // A rule of dashes across the full line. Dashes are Latin-1, so it needs no raster
        // fallback.
        out.textLine(QString(out.charactersPerLine(), QLatin1Char('-')));
        out.lineFeed();
        sendLine(out, tr(QStringLiteral("صاحب الجهاز"), QStringLiteral("Owner")) + sep + v.owner, {Align::Centre, true},
                 rasterWidth);
        sendLine(out, tr(QStringLiteral("الهاتف"), QStringLiteral("Phone")) + sep + v.phone, {Align::Centre}, rasterWidth);
        sendLine(out, tr(QStringLiteral("العطل"), QStringLiteral("Issue")) + sep + v.issue, {Align::Centre, true},
                 rasterWidth);
        out.feedLines(1);
        // The label's code holds the ticket id itself, unlike the receipt's, which holds the
        // tracking value.
        out.align(Align::Centre).qrCode(v.ticketId);
    }
    // Together with the five feeds in finish, the label advances six lines before the cut.
    out.feedLines(1);
    finish(out);
    return out.bytes();
}

// --- the shared PDF ------------------------------------------------------------------------

QString ReceiptPrinting::receiptPdfFileName(const QString& ticketId)
{
    QString cleaned = ticketId;
    for (QChar& c : cleaned) {
        const char16_t u = c.unicode();
        // The test runs per UTF-16 unit, so "A/7" gives "receipt_A_7.pdf" and a character outside
        // the basic plane gives two underscores. No separator or dot from the id reaches the path.
        const bool kept = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_'
            || u == '-';
        if (!kept)
            c = QLatin1Char('_');
    }
    return QStringLiteral("receipt_") + cleaned + QStringLiteral(".pdf");
}

QByteArray ReceiptPrinting::thermalReceiptPdf(const QImage& image)
{
    // The image must have a non-zero width. A strip of 384 by 1000 px gives 1000 / 384 * 55 + 0.5,
    // about 143.7 mm, and the extra half millimetre leaves room for rounding at the bottom.
    const double heightMm = double(image.height()) / double(image.width()) * kSharedPdfWidthMm + 0.5;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // An exact match keeps Qt from replacing the computed size with a standard page of nearly
        // the same dimensions.
        writer.setPageSize(QPageSize(QSizeF(kSharedPdfWidthMm, heightMm), QPageSize::Millimeter, QString(),
                                     QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // Set before the painter begins, because the viewport used for scaling below is measured
        // in these dots.
        writer.setResolution(300);
        writer.setCreator(QStringLiteral("Korvanta"));
        QPainter painter;
        if (!painter.begin(&writer))
            throw std::runtime_error("the PDF writer could not start");
        // Through PNG, so the page holds the lossless strip the printer would get.
        QByteArray png;
        QBuffer pngBuffer(&png);
        pngBuffer.open(QIODevice::WriteOnly);
        image.save(&pngBuffer, "PNG");
        QImage decoded;
        decoded.loadFromData(png, "PNG");
        const QRect page = painter.viewport();
        const double scale = double(page.width()) / decoded.width();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Width and height share one scale, so the strip fills the page width and keeps its
        // proportions.
        painter.drawImage(QRectF(0, 0, page.width(), decoded.height() * scale), decoded);
        painter.end();
    }
    // The bytes are complete only once the painter has ended and the writer has closed the
    // document, which is why both live in the block above.
    return bytes;
}

QCoro::Task<std::optional<QString>> ReceiptPrinting::generateReceiptPdf(DeviceModel ticket)
{
    const int paper = m_printing.effectivePrinterPaperWidthMm();
    QByteArray pdf;
    // The PDF is built before the folder is touched, so a receipt without an image leaves any
    // earlier file in place. That case returns nothing, while folder and file errors throw.
    if (paper < 148) {
        QCoro::Task<std::optional<QImage>> build = buildReceiptImage(ticket, false);
        const std::optional<QImage> image = co_await std::move(build);
        if (!image || image->isNull())
            co_return std::nullopt;
        pdf = thermalReceiptPdf(*image);
    } else {
        QCoro::Task<QByteArray> document = documentPdf(ticket, paper);
        pdf = co_await std::move(document);
    }
    // The application's own folder, readable by this user alone: the receipt holds a
    // customer's name, phone and lock data.
    if (m_shareFolder.isEmpty() || !QDir().mkpath(m_shareFolder))
        throw std::runtime_error("the receipt folder cannot be made");
    // Applied on every run, because mkpath succeeds without changing a folder that already exists.
    QFile::setPermissions(m_shareFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString path = QDir(m_shareFolder).filePath(receiptPdfFileName(ticket.ticketId));
    // The same ticket shared again replaces its file; the new one is created afresh, never
    // written through whatever stands at that name.
    if (QFileInfo(path).isSymLink() || QFileInfo::exists(path))
        QFile::remove(path);
    // The link test above is needed as well as the existence test, since exists follows a link and
    // answers false when its target is missing. Removing a link leaves the target alone.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw std::runtime_error("the receipt file cannot be created: " + file.errorString().toStdString());
    // Flushing here brings out errors such as a full disk that a buffered write alone would not
    // report.
    if (file.write(pdf) != pdf.size() || !file.flush())
        throw std::runtime_error("the receipt file cannot be written: " + file.errorString().toStdString());
    file.close();
    co_return path;
}

QCoro::Task<void> ReceiptPrinting::shareReceiptPdf(DeviceModel ticket)
{
    const QString target = tr(QStringLiteral("تطبيق المشاركة"), QStringLiteral("Share app"));
    QCoro::Task<void> job = shareReceiptPdfTo(std::move(ticket), target);
    co_await std::move(job);
}

QCoro::Task<void> ReceiptPrinting::shareReceiptPdfTo(DeviceModel ticket, QString targetName)
{
    // Fetched outside the try block because the catch handler needs it too.
    const QString errorTitle = tr(QStringLiteral("خطأ"), QStringLiteral("Error"));
    try {
        QCoro::Task<std::optional<QString>> generate = generateReceiptPdf(ticket);
        const std::optional<QString> file = co_await std::move(generate);
        // A missing result and a file that has vanished since it was written get the same message.
        if (!file || !QFileInfo::exists(*file)) {
            m_workshop.showSnack(errorTitle, tr(QStringLiteral("تعذر إنشاء ملف PDF للإيصال"),
                                                QStringLiteral("Failed to create receipt PDF")));
            co_return;
        }
        // The request is a local, so it stays in this coroutine's frame until the share has
        // finished.
        ShareRequest request{*file, QStringLiteral("application/pdf"), buildReceiptMessage(m_workshop, ticket),
                             tr(QStringLiteral("وصل صيانة رقم"), QStringLiteral("Service receipt #")) + QLatin1Char(' ')
                                 + ticket.ticketId,
                             tr(QStringLiteral("إرسال الإيصال PDF"), QStringLiteral("Send receipt PDF"))};
        QCoro::Task<ShareResult> shared = m_share.share(request);
        const ShareResult result = co_await std::move(shared);
        switch (result.outcome) {
        case ShareOutcome::Dismissed:
            // The target name fills the placeholder after the language is chosen, so both wordings
            // need to keep their %1.
            m_workshop.showSnack(tr(QStringLiteral("معلومة"), QStringLiteral("Info")),
                                 tr(QStringLiteral("تم تجهيز PDF. اختر %1 من نافذة المشاركة."),
                                    QStringLiteral("PDF is ready. Select %1 from share sheet."))
                                     .arg(targetName),
                                 false);
            break;
        case ShareOutcome::Shared:
            m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")),
                                 tr(QStringLiteral("تمت مشاركة ملف PDF بنجاح"), QStringLiteral("Receipt PDF shared successfully")),
                                 false);
            break;
        case ShareOutcome::OpenedFolder:
            m_workshop.showSnack(
                tr(QStringLiteral("معلومة"), QStringLiteral("Info")),
                tr(QStringLiteral("تم حفظ ملف PDF للإيصال وفتح مجلده، ونسخ نص الوصل إلى الحافظة لإرساله."),
                   QStringLiteral("Receipt PDF saved and its folder opened; the receipt text is on the clipboard to send.")),
                false);
            break;
        case ShareOutcome::Unavailable:
            m_workshop.showSnack(errorTitle, tr(QStringLiteral("فشل إرسال PDF"), QStringLiteral("Failed to share PDF"))
                                                 + QStringLiteral(": ") + result.detail);
            break;
        }
    } catch (const std::exception& e) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("فشل إرسال PDF"), QStringLiteral("Failed to share PDF"))
                                             + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
}
