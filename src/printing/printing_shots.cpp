// The printing's pictures: the print settings, the settings pane, the previews before printing
// and the barcode sheet; and the printed documents (receipts, labels, reports) drawn as their
// print paths draw them.
#include "app/shots_support.h"

#include "core/workshop_controller.h"
#include "platform/print_service.h"
#include "printing/device_label.h"
#include "printing/document_receipt_image.h"
#include "printing/document_receipt_pdf.h"
#include "printing/image_pdf.h"
#include "printing/print_operations.h"
#include "printing/printer_settings_operations.h"
#include "printing/receipt_pdf_helpers.h"
#include "printing/report_image.h"
#include "printing/report_pdf.h"
#include "printing/stock_printing.h"
#include "printing/thermal_receipt_image.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDir>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <cstdio>

#include <QtCore/QDate>
#include <QtCore/QVariant>
#include <QtQuick/QQuickItem>

namespace {

// The preview before printing, opened through the print operations as a print path opens
// it, over a page that hosts previews as the window does.
const char* const kPreviewHostView = "PrintPreviewHost {}";
// The barcode print sheet, opened as a spare part's card opens it.
void openBarcodeSheet(const QString& code, qint64 stock)
{
    if (!shotServices().stockPrints)
        return;
    // The sample name follows the language at the moment the sheet opens, so the language has to
    // be set before this is called.
    const bool arabic = WorkshopController::qmlInstance()->isArabicLanguage();
    // The callback is empty, so an answer from the sheet would start no work here.
    shotServices().stockPrints->openStockBarcodePrintSheet(code, arabic ? QStringLiteral("شاشة سامسونج A12 أصلية") : QStringLiteral("Samsung A12 original screen"),
                                              QStringLiteral("12,500"), stock, [](int) {});
}
// The barcode label card of the print sheet: a named product, then one with nothing set.
const char* const kBarcodeLabelView = R"(Column {
        width: 520; spacing: 20
        BarcodeLabelPreview {
            width: parent.width
            name: Workshop.settings.regional.isArabicLanguage ? "شاحن سامسونج 25 واط" : "Samsung 25W charger"
            code: "SKU-004211"; priceText: "12,500"
        }
        BarcodeLabelPreview { width: parent.width; name: " "; code: " "; priceText: "0" }
    })";

// The report prints' sheets and confirmations, asked for as the shell's buttons ask.
// A thermal receipt or label drawn as the renderers draw them: a title, lines and a total.
QImage samplePrintImage(int width, int height, bool arabic)
{
    // A new QImage holds undefined pixels, so it is filled before the drawing starts. RGB32 has no
    // alpha, which keeps the paper opaque.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont title(QStringLiteral("IBM Plex Sans Arabic"));
    // Text sizes and spacing are whole-number fractions of the width, so one drawing serves a
    // small label and a full page. At 360 pixels the title is 30 high, the body text 18 and the
    // margin 22.
    title.setPixelSize(width / 12);
    title.setBold(true);
    QFont body(QStringLiteral("IBM Plex Sans Arabic"));
    body.setPixelSize(width / 20);
    const Qt::Alignment side = arabic ? Qt::AlignRight : Qt::AlignLeft;
    const int pad = width / 16;
    // Walks down the image as the top of the next text. After the title it stands at pad + width /
    // 7, which is 73 for a width of 360.
    int y = pad;
    p.setFont(title);
    p.drawText(QRect(0, y, width, width / 8), Qt::AlignHCenter, arabic ? QStringLiteral("ورشة النور") : QStringLiteral("Al Noor Repairs"));
    y += width / 7;
    p.setFont(body);
    const QStringList lines = arabic
        ? QStringList{QStringLiteral("رقم الوصل: 48213067"), QStringLiteral("الزبون: سارة أحمد"), QStringLiteral("الجهاز: iPhone 13 Pro"),
                      QStringLiteral("العطل: تبديل الشاشة"), QStringLiteral("المبلغ: 120,000 د.ع")}
        : QStringList{QStringLiteral("Receipt: 48213067"), QStringLiteral("Customer: Sara Ahmed"), QStringLiteral("Device: iPhone 13 Pro"),
                      QStringLiteral("Issue: screen replacement"), QStringLiteral("Amount: $120.00")};
    for (const QString& line : lines) {
        // Lines that would run into the bottom margin are dropped. On a 304 × 182 label they start
        // at 62, are 25 high and step by 27; the fourth would end at 168, past the limit of 163,
        // so three are drawn.
        if (y + width / 12 > height - pad)
            break;
        p.drawText(QRect(pad, y, width - 2 * pad, width / 12), side | Qt::AlignVCenter, line);
        y += width / 11;
    }
    // The rule follows the last line drawn but is held above the bottom margin. On the 304 × 182
    // label that is the smaller of 152 and 159, so 152.
    p.fillRect(QRect(pad, std::min(y + pad / 2, height - pad - 4), width - 2 * pad, 3), Qt::black);
    return image;
}

// Starts a preview and leaves it open. A QCoro task begins to run when it is called and lives on
// when the returned task object is dropped, so nothing has to hold it here.
void openPreview(const std::function<QCoro::Task<bool>(PrintOperations&, bool arabic)>& open)
{
    if (!shotServices().printOps)
        return;
    const bool arabic = WorkshopController::qmlInstance()->isArabicLanguage();
    // Never answered: the picture is taken while the dialog waits.
    open(*shotServices().printOps, arabic);
}

// The printing section in the states people meet: the second printer off, or on for labels
// or receipts; the printer lists empty or filled after a scan.
void printerSettings(WorkshopController& w, bool secondary, const QString& role, bool listed)
{
    // The settings are written in both states, with empty text where nothing is listed, so a
    // printer selected for an earlier picture of the same workshop doesn't stay selected in the
    // next.
    w.saveSetting(Setting::printerPaperWidthMm, 80);
    w.saveSetting(Setting::printerLabelSizeId, QStringLiteral("50x30"));
    w.saveSetting(Setting::printPreviewBeforePrint, true);
    w.saveSetting(Setting::secondaryPrinterEnabled, secondary);
    w.saveSetting(Setting::secondaryPrinterRole, role);
    // The second printer gets other sizes than the first, 210 against 80 and 40x57 against 50x30,
    // so a mix-up of their menus would show in the picture.
    w.saveSetting(Setting::secondaryPrinterPaperWidthMm, 210);
    w.saveSetting(Setting::secondaryPrinterLabelSizeId, QStringLiteral("40x57"));
    w.saveSetting(Setting::documentReceiptPrimaryColorValue, 0xFF2563EBLL);
    w.saveSetting(Setting::printReceiptNote, w.tr(QStringLiteral("شكراً لثقتكم بنا"), QStringLiteral("Thank you for your trust")));
    // This url equals that of the first desktop row below, which marks that row as selected;
    // selectedPrinterMac does the same for the first Bluetooth row.
    w.saveSetting(Setting::selectedDesktopPrinterUrl, listed ? QStringLiteral("front_desk") : QString());
    w.saveSetting(Setting::selectedDesktopPrinterName, listed ? QStringLiteral("Front desk XP-80") : QString());
    w.saveSetting(Setting::secondarySelectedDesktopPrinterUrl, listed ? QStringLiteral("label_room") : QString());
    w.saveSetting(Setting::secondarySelectedDesktopPrinterName, listed ? QStringLiteral("Zebra ZD220") : QString());
    w.saveSetting(Setting::selectedPrinterMac, listed ? QStringLiteral("66:22:B1:0C:4F:10") : QString());
    // Empty in both states, so no row of the second printer's Bluetooth list is marked: both
    // sample addresses are filled.
    w.saveSetting(Setting::secondarySelectedPrinterMac, QString());
    QVariantList desktop;
    QVariantList bluetooth;
    if (listed) {
        // The rows reach the different fallbacks of the list. The first has model and location,
        // the second no location, and the third has a name of one space, which is trimmed away, so
        // it shows the unnamed-printer text over its url.
        desktop = {QVariantMap{{QStringLiteral("url"), QStringLiteral("front_desk")}, {QStringLiteral("name"), QStringLiteral("Front desk XP-80")},
                               {QStringLiteral("model"), QStringLiteral("Xprinter XP-80C")}, {QStringLiteral("location"), QStringLiteral("Counter")},
                               {QStringLiteral("isDefault"), true}},
                   QVariantMap{{QStringLiteral("url"), QStringLiteral("label_room")}, {QStringLiteral("name"), QStringLiteral("Zebra ZD220")},
                               {QStringLiteral("model"), QStringLiteral("Zebra ZD220 (203 dpi)")}},
                   QVariantMap{{QStringLiteral("url"), QStringLiteral("office_a4")}, {QStringLiteral("name"), QStringLiteral(" ")}}};
        // The second row has an empty name and so shows the unnamed-printer text over its address.
        bluetooth = {QVariantMap{{QStringLiteral("name"), QStringLiteral("MTP-II")}, {QStringLiteral("address"), QStringLiteral("66:22:B1:0C:4F:10")}},
                     QVariantMap{{QStringLiteral("name"), QString()}, {QStringLiteral("address"), QStringLiteral("DC:0D:30:9A:11:7E")}}};
    }
    // The lists are set even when they are empty, which clears those of an earlier picture.
    if (PrintOperations* printing = shotServices().printOps) {
        printing->setDesktopPrinterRows(desktop);
        printing->setBluetoothPrinterRows(bluetooth);
    }
}

// The section's implicit height gives the Flickable its content height, and its width stops at
// 1000 on a wider page.
const char* const kPrintSettingsView =
    "Flickable { anchors.fill: parent; contentHeight: section.implicitHeight\n"
    "    PrintingSettingsSection { id: section; width: Math.min(parent.width, 1000); anchors.horizontalCenter: parent.horizontalCenter } }";
// The section is asked for by name once the pane is complete. A change of that name has to be made
// here too, as the C++ compiler doesn't check QML text.
const char* const kSettingsPaneView =
    "DesktopSettingsPane { anchors.fill: parent; windowWidth: page.width; Component.onCompleted: openSection(\"printSettings\") }";

// The A5 and A4 service receipts of sample-workshop tickets, as the print path rasterises
// them: a plain one (no logo, note, warranty or tracking link) and a full one.
struct ReceiptShot
{
    // Starts the file name, followed by a hyphen and the language. It has to differ from the names
    // in the other tables, or one picture would overwrite another in the same folder.
    const char* name;
    double paperWidthMm;
    // Decides the logo, the note and the kind of ticket together.
    bool full;
};

const ReceiptShot kReceiptShots[] = {
    {"ReceiptA5Plain", 148, false},
    {"ReceiptA5Full", 148, true},
    {"ReceiptA4Plain", 210, false},
    {"ReceiptA4Full", 210, true},
};

bool renderReceipt(WorkshopController& workshop, PrintService& service, const ReceiptShot& shot, const QString& lang,
                   const QString& logoPath, const QString& outDir)
{
    // The settings come before the drawing, which is handed the workshop. A plain receipt saves
    // empty values because ReceiptA4Plain follows ReceiptA5Full in the table and would otherwise
    // find the logo and note of that one still stored.
    workshop.saveSetting(Setting::appLanguage, lang);
    workshop.saveSetting(Setting::workshopLogoPath, shot.full ? logoPath : QString());
    workshop.saveSetting(Setting::printReceiptNote,
                         shot.full ? QString::fromUtf8("الأجهزة غير المستلمة خلال 30 يوماً لا يتحمل المحل مسؤوليتها.")
                                   : QString());
    // Without tickets there is nothing to draw, and false is returned with no message.
    const auto& devices = workshop.lists().tickets().devices();
    if (devices.empty())
        return false;
    // The full receipt shows a ticket with a warranty date and notes; the plain one a ticket
    // without a warranty and without a ticket id, so the tracking box shows its square.
    DeviceModel ticket = devices.front();
    // Takes the first ticket that has a warranty date for a full receipt, or lacks one for a plain
    // receipt. If none fits, the front ticket stays. The ticket is a copy, so the changes below
    // don't reach the workshop's list.
    for (const DeviceModel& device : devices)
        if (device.warrantyUntilAt.has_value() == shot.full) {
            ticket = device;
            break;
        }
    // The reset matters when no ticket without a warranty was found: it turns the front ticket
    // into a plain one too.
    if (!shot.full) {
        ticket.ticketId.clear();
        ticket.warrantyUntilAt.reset();
    } else if (ticket.note.trimmed().isEmpty()) {
        // Filled in just when the ticket's own note is blank, so the full receipt has a note to
        // show.
        ticket.note = QString::fromUtf8("الشاشة مخدوشة من الزاوية اليسرى");
    }
    try {
        // waitFor() runs an event loop until the task ends and throws the task's exception again
        // here, which is why the call sits inside the try.
        const std::optional<QImage> page = QCoro::waitFor(
            buildDocumentReceiptPdfPreviewImage(workshop, service, ticket, shot.paperWidthMm));
        const QString file = QDir(outDir).filePath(QStringLiteral("%1-%2.png").arg(QLatin1String(shot.name), lang));
        // No page and a failed save end the same way, with a message on stderr and false. The path
        // goes to stdout after a successful save.
        if (!page || !page->save(file)) {
            fprintf(stderr, "shots: could not write %s\n", qPrintable(file));
            return false;
        }
        printf("%s\n", qPrintable(file));
        return true;
    } catch (const std::exception& e) {
        fprintf(stderr, "shots: %s: %s\n", shot.name, e.what());
        return false;
    }
}

// The thermal receipts, the canvas-drawn A5/A4 pages and the device labels of a sample
// ticket, drawn as the print paths draw them, with the workshop's logo.
enum class PaperKind { Thermal, Canvas, Label };

struct PaperShot
{
    const char* name;
    PaperKind kind;
    // Read for thermal and canvas paper. Labels carry 0 and take their size from labelId.
    int paperWidthMm;
    // Null except for labels, and read only in the Label branch of renderPaper().
    const char* labelId;
};

const PaperShot kPaperShots[] = {
    {"ThermalReceipt58", PaperKind::Thermal, 58, nullptr},
    {"ThermalReceipt80", PaperKind::Thermal, 80, nullptr},
    {"CanvasReceiptA5", PaperKind::Canvas, 148, nullptr},
    {"CanvasReceiptA4", PaperKind::Canvas, 210, nullptr},
    {"DeviceLabelAuto38", PaperKind::Label, 0, "auto_38"},
    {"DeviceLabel50x30", PaperKind::Label, 0, "50x30"},
    {"DeviceLabel100x150", PaperKind::Label, 0, "100x150"},
};

bool renderPaper(WorkshopController& workshop, const PaperShot& shot, const QString& lang, const QString& logoPath,
                 const QString& outDir)
{
    // Saved before the note, since the note's text is chosen by language in the next call.
    workshop.saveSetting(Setting::appLanguage, lang);
    workshop.saveSetting(Setting::printReceiptNote,
                         workshop.tr(QStringLiteral("شكراً لثقتكم بنا"), QStringLiteral("Thank you for your trust")));
    const auto& devices = workshop.lists().tickets().devices();
    if (devices.empty())
        return false;
    DeviceModel ticket = devices.front();
    // Looks for a ticket with both a warranty date and a technician's name, so that both can be
    // shown. Otherwise the front ticket is used as it is.
    for (const DeviceModel& device : devices)
        if (device.warrantyUntilAt.has_value() && !device.technicianName.trimmed().isEmpty()) {
            ticket = device;
            break;
        }
    // Loaded once and handed to the thermal and canvas drawings; the device label is drawn without
    // it.
    const std::optional<QImage> logo = loadWorkshopLogoUiImage(logoPath);
    QImage image;
    // Each kind takes its size in its own form: thermal paper is turned from millimetres into a
    // pixel width, the canvas page takes the millimetres as they are, and a label goes by a preset
    // id such as 50x30.
    switch (shot.kind) {
    case PaperKind::Thermal:
        image = drawThermalReceiptImage(workshop, ticket, thermalReceiptWidthPx(shot.paperWidthMm), logo);
        break;
    case PaperKind::Canvas: image = drawDocumentReceiptImage(workshop, ticket, shot.paperWidthMm, logo); break;
    case PaperKind::Label:
        image = drawDeviceLabelImage(workshop, ticket, printerLabelSizeById(QString::fromLatin1(shot.labelId)));
        break;
    }
    const QString file = QDir(outDir).filePath(QStringLiteral("%1-%2.png").arg(QLatin1String(shot.name), lang));
    // A drawing that gave a null image is caught here before save() is tried, so one message
    // covers both failures.
    if (image.isNull() || !image.save(file)) {
        fprintf(stderr, "shots: could not write %s\n", qPrintable(file));
        return false;
    }
    printf("%s\n", qPrintable(file));
    return true;
}

// Reports as their print paths draw them: a customer report, a statistics report and a
// shortage report, each as the roll image, the A4 image and the A4 PDF's first page. The texts
// are samples in the report text form.
enum class ReportKind { Customer, Statistics, Shortage };

struct ReportShot
{
    const char* name;
    ReportKind kind;
    int paperWidthMm;
    // True builds the PDF and pictures its first page; false draws the report straight to an
    // image.
    bool pdf;
};

const ReportShot kReportShots[] = {
    {"ReportCustomer58", ReportKind::Customer, 58, false},   {"ReportCustomerA4Pdf", ReportKind::Customer, 210, true},
    {"ReportStatisticsA4", ReportKind::Statistics, 210, false}, {"ReportStatisticsA5Pdf", ReportKind::Statistics, 148, true},
    {"ReportShortage80", ReportKind::Shortage, 80, false},   {"ReportShortageA4Pdf", ReportKind::Shortage, 210, true},
};

QString sampleReportText(const WorkshopController& w, ReportKind kind)
{
    // The texts are built in the language of the moment, so renderReport() saves the language
    // before it calls this function.
    const auto tr = [&](const char* ar, const char* en) { return w.tr(QString::fromUtf8(ar), QString::fromUtf8(en)); };
    // Gives a line such as "Devices: 3". Together with dashed separators, bracketed headings and
    // table rows closed by a bar, this is the text that the report drawings are given.
    const auto row = [&](const char* ar, const char* en, const QString& value) { return tr(ar, en) + QStringLiteral(": ") + value; };
    // The first line is the workshop's name without outer spaces, or a fixed title when the name
    // is blank.
    QStringList lines{w.settings().identity().workshopName().trimmed().isEmpty() ? QStringLiteral("Korvanta") : w.settings().identity().workshopName().trimmed()};
    switch (kind) {
    case ReportKind::Customer:
        // The amounts agree with one another: 50,000 paid and 35,000 remaining make the first
        // device's 85,000, and the second device's 20,000 brings the final total to 105,000. A
        // change to one amount needs the others adjusted.
        lines << QStringLiteral("[") + tr("تقرير العميل", "Customer Report") + QStringLiteral("] Sara Ahmed") << receiptPrintedAtLine(w)
              << QStringLiteral("----------------") << row("العميل", "Customer", QStringLiteral("Sara Ahmed"))
              << row("الهاتف", "Phone", QStringLiteral("0770 123 4567")) << row("عدد الأجهزة", "Devices", QStringLiteral("3"))
              << QStringLiteral("----------------") << QStringLiteral("[48213067] iPhone 13 Pro")
              << row("الحالة", "Status", tr("جاهز", "Ready")) << row("الإجمالي", "Total", w.regional()->formatMoney(85000))
              << row("المدفوع", "Paid", w.regional()->formatMoney(50000)) << row("المتبقي", "Remaining", w.regional()->formatMoney(35000))
              << QStringLiteral("----------------") << QStringLiteral("[48213101] Galaxy S22")
              << row("الحالة", "Status", tr("قيد التصليح", "Repairing")) << row("المتبقي", "Remaining", w.regional()->formatMoney(20000))
              << QStringLiteral("----------------") << row("المدفوع", "Paid", w.regional()->formatMoney(50000))
              << row("الإجمالي النهائي", "Final total", w.regional()->formatMoney(105000));
        break;
    case ReportKind::Statistics:
        lines << tr("تقرير الإحصائيات", "Statistics Report") << receiptPrintedAtLine(w);
        // The figures grow with the month: month 1 has 43 received, 37 delivered and 1,345,000 in
        // revenue, month 9 has 67, 53 and 2,105,000. The month is padded to two digits, as in
        // 2026/01.
        for (int month = 1; month <= 9; ++month)
            lines << QStringLiteral("----------------") << QStringLiteral("[%1 2026/%2]").arg(tr("شهر", "Month")).arg(month, 2, 10, QLatin1Char('0'))
                  << row("الأجهزة المستلمة", "Devices received", QString::number(40 + month * 3))
                  << row("الأجهزة المسلمة", "Devices delivered", QString::number(35 + month * 2))
                  << row("إجمالي الإيرادات", "Total revenue", w.regional()->formatMoney(1'250'000 + month * 95'000));
        break;
    case ReportKind::Shortage:
        lines << tr("تقرير نواقص قطع الغيار", "Spare Parts Shortage Report") << receiptPrintedAtLine(w)
              << QStringLiteral("----------------") << QStringLiteral("[") + tr("القطع الناقصة", "Short parts") + QStringLiteral("]")
              << tr("التسلسل", "#") + QStringLiteral(" | ") + tr("المادة", "Item") + QStringLiteral(" | ") + tr("الكمية", "Qty")
                     + QStringLiteral(" | ") + tr("المطلوب", "Required") + QStringLiteral(" |");
        // These locals sit in the last case without braces. A case added after this one would jump
        // past their initialisation, which C++ refuses, so this case would then need braces of its
        // own.
        const char* const parts[] = {"iPhone 13 Screen OLED", "Galaxy A54 Battery", "USB-C Charging Port", "Redmi Note 12 Back Glass",
                                     "Lightning Flex Cable", "Huawei P30 Camera Module"};
        int i = 0;
        // The counter numbers the rows from 1 and also varies the amounts: part 1 has quantity 1
        // and 4 required, part 2 has 0 and 5, part 3 has 1 and 3.
        for (const char* part : parts) {
            ++i;
            // The arg() calls are chained and each fills the lowest place marker left, so a part
            // name that held a percent sign and a digit would be taken for a marker.
            lines << QStringLiteral("%1 | %2 | %3 | %4 |").arg(i).arg(QLatin1String(part)).arg(i % 2).arg(3 + i % 3);
        }
        break;
    }
    // Added after the switch, so the three kinds of report end with the same line.
    lines << QStringLiteral("Powered by Korvanta Ruzo | نظام كورفانتا rez");
    return lines.join(QLatin1Char('\n'));
}

bool renderReport(WorkshopController& workshop, const ReportShot& shot, const QString& lang, const QString& logoPath,
                  const QString& outDir)
{
    workshop.saveSetting(Setting::appLanguage, lang);
    // Only the customer report carries a logo. For the others the path is emptied, since an
    // earlier print may have left one stored, and options.logo stays unset below.
    workshop.saveSetting(Setting::workshopLogoPath, shot.kind == ReportKind::Customer ? logoPath : QString());
    const QString text = sampleReportText(workshop, shot.kind);
    const QString file = QDir(outDir).filePath(QStringLiteral("%1-%2.png").arg(QLatin1String(shot.name), lang));
    QImage image;
    try {
        if (shot.pdf) {
            ReportPdfOptions options;
            options.paperWidthMm = shot.paperWidthMm;
            if (shot.kind == ReportKind::Customer)
                options.logo = loadWorkshopLogoUiImage(logoPath);
            // Just the first page is pictured, so blocks that fall on later pages don't appear.
            // With no page the image stays null and the check after the try reports it.
            const std::optional<QImage> page = rasterFirstPdfPage(buildNativeReportPdf(workshop, text, options));
            if (page)
                image = *page;
        } else {
            ReportImageOptions options;
            options.paperWidthMm = shot.paperWidthMm;
            // Tested from the widest down, so a width takes the first bound it reaches: 210 gives
            // 1428 pixels, 148 gives 1008, 80 gives 544 and 58 falls through to 360. That is about
            // 6.8 pixels to the millimetre for the three larger widths and 6.2 for 58.
            options.rasterWidthPx = shot.paperWidthMm >= 210 ? 1428 : shot.paperWidthMm >= 148 ? 1008
                                  : shot.paperWidthMm >= 80  ? 544 : 360;
            if (shot.kind == ReportKind::Customer)
                options.logo = loadWorkshopLogoUiImage(logoPath);
            image = drawReportImage(workshop, text, options).image;
        }
    } catch (const std::exception& e) {
        fprintf(stderr, "shots: %s: %s\n", shot.name, e.what());
        return false;
    }
    if (image.isNull() || !image.save(file)) {
        fprintf(stderr, "shots: could not write %s\n", qPrintable(file));
        return false;
    }
    printf("%s\n", qPrintable(file));
    return true;
}

} // namespace

std::vector<ShotPage> printingShots()
{
    // Building the list opens no dialog and saves no setting: the lambdas do that when they are
    // called, and they read shotServices() then. The settings pictures call answered() before
    // printerSettings(), and the previews and sheets share one host view and differ in what their
    // last function opens.
    return {
    {"BarcodeLabelPreview", nullptr, answered, {1366}, 150, false, kBarcodeLabelView},
    {"PrintSettingsOff", nullptr, [](WorkshopController& w) { answered(w); printerSettings(w, false, QStringLiteral("labels"), false); },
     {1366}, 200, false, kPrintSettingsView, 2050},
    {"PrintSettingsLabels", nullptr, [](WorkshopController& w) { answered(w); printerSettings(w, true, QStringLiteral("labels"), true); },
     {1366}, 200, false, kPrintSettingsView, 2900},
    {"PrintSettingsReceipts", nullptr, [](WorkshopController& w) { answered(w); printerSettings(w, true, QStringLiteral("receipts"), false); },
     {1366}, 200, false, kPrintSettingsView, 2500},
    {"SettingsPane", nullptr, [](WorkshopController& w) { answered(w); printerSettings(w, true, QStringLiteral("labels"), true); },
     {1366}, 300, false, kSettingsPaneView},
    {"PrintPreviewReceipt58", nullptr, answered, {1366}, 300, false, kPreviewHostView, 0, [](QObject&) {
         openPreview([](PrintOperations& ops, bool arabic) {
             // The sample roll is passed through prepareDesktopThermalReceiptImage() before it is
             // previewed, while the label in the next entry goes in as drawn.
             return ops.confirmPrintPreview(prepareDesktopThermalReceiptImage(samplePrintImage(360, 620, arabic), 58),
                                            QStringLiteral("Service receipt 48213067"), 0, 58);
         });
     }},
    {"PrintPreviewLabel50x30", nullptr, answered, {1366}, 300, false, kPreviewHostView, 0, [](QObject&) {
         openPreview([](PrintOperations& ops, bool arabic) {
             // The 50x30 label passes 30 before 50, the reverse of the order in its name. The 304
             // × 182 pixels keep its shape, at about 6.1 pixels to the millimetre both ways.
             return ops.confirmPrintPreview(samplePrintImage(304, 182, arabic), QStringLiteral("Device label 48213067"), 30, 50);
         });
     }},
    {"PrintPreviewA4Pdf", nullptr, answered, {1366}, 600, false, kPreviewHostView, 0, [](QObject&) {
         openPreview([](PrintOperations& ops, bool arabic) {
             // The sample becomes a PDF in memory, and the same 0 and 210 go to both calls, so
             // they have to be changed together. The 1428 pixels match the width that
             // renderReport() uses for 210 mm.
             const QByteArray pdf = buildImagePdf(samplePrintImage(1428, 1400, arabic), 0, 210);
             return ops.confirmPdfPrintPreview(QStringLiteral("Sales report"), pdf, 0, 210);
         });
     }},
    {"BarcodePrintSheet", nullptr, answered, {1366}, 400, false, kPreviewHostView, 0,
     [](QObject&) { openBarcodeSheet(QStringLiteral("SP-000123"), 7); }},
    {"BarcodePrintSheetNoCode", nullptr, answered, {1366}, 400, false, kPreviewHostView, 0,
     [](QObject&) { openBarcodeSheet(QString(), 500); }},
    };
}

std::vector<ShotPrint> printingPrints()
{
    std::vector<ShotPrint> prints;
    // The lambdas outlive this loop but capture the table entry by reference. That holds because
    // the tables are at namespace scope and the loop variable is itself a reference; with a local
    // table or a copied entry the reference would dangle.
    for (const ReceiptShot& shot : kReceiptShots)
        prints.push_back({shot.name, [&shot](WorkshopController& w, const QString& lang, const ShotPrintFiles& files) {
                              // The print service is looked up when the print runs, not when the
                              // list is made, so it has to be set by then.
                              return renderReceipt(w, *shotServices().printService, shot, lang, files.logoPath, files.outDir);
                          }});
    for (const PaperShot& shot : kPaperShots)
        prints.push_back({shot.name, [&shot](WorkshopController& w, const QString& lang, const ShotPrintFiles& files) {
                              return renderPaper(w, shot, lang, files.logoPath, files.outDir);
                          }});
    for (const ReportShot& shot : kReportShots)
        prints.push_back({shot.name, [&shot](WorkshopController& w, const QString& lang, const ShotPrintFiles& files) {
                              return renderReport(w, shot, lang, files.logoPath, files.outDir);
                          }});
    return prints;
}
