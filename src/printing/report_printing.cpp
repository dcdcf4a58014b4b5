/*
 * Prints plain-text reports by trying one way out after another until one takes the job. The job
 * functions supply names and messages, the print functions pair them with a text builder, and
 * printReportText settles the printer scope before printInScope builds the text and offers it as a
 * PDF, then as a desktop image, then as Bluetooth bytes. buildReportImage serves the desktop,
 * preview and Bluetooth steps and leaves its count of dropped sections in m_lastSectionsLeftOut
 * for printInScope to report. The coroutines use this object after each suspension, so it must
 * outlive a print under way.
 */
#include "printing/report_printing.h"

#include "core/qml_singleton.h"
#include "core/workshop_controller.h"
#include "printing/collection_receipt.h"
#include "printing/escpos_commands.h"
#include "printing/print_operations.h"
#include "printing/printer_settings_operations.h"
#include "printing/receipt_pdf_helpers.h"
#include "printing/receipt_printing.h"
#include "printing/report_image.h"
#include "printing/thermal_receipt_image.h"
#include "receivables/rules/installment_history_text.h"
#include "reports/rules/report_messages.h"

#include <stdexcept>

// The workshop, printing and printer objects are held by reference and must outlive this one.
ReportPrinting::ReportPrinting(WorkshopController& workshop, PrintOperations& printing,
                               PrinterSettingsOperations& printers, QObject* parent)
    : QObject(parent), m_workshop(workshop), m_printing(printing), m_printers(printers)
{
}

ReportPrinting::~ReportPrinting() = default;

void ReportPrinting::setQmlInstance(ReportPrinting* operations)
{
    QmlSingletonSlot<ReportPrinting>::install(operations);
}

ReportPrinting* ReportPrinting::qmlInstance()
{
    return QmlSingletonSlot<ReportPrinting>::installed();
}

// Both engine arguments are ignored: QML gets the object from the slot that setQmlInstance fills,
// so that has to happen before QML first asks for the singleton.
ReportPrinting* ReportPrinting::create(QQmlEngine*, QJSEngine*)
{
    return QmlSingletonSlot<ReportPrinting>::forEngine("ReportPrintOps");
}

// Hides QObject::tr inside this class, so a call here takes a text pair. The language is chosen at
// the call, which lets a message late in a print follow a language change made meanwhile.
QString ReportPrinting::tr(const ReportPrintText& text) const
{
    return m_workshop.tr(text.ar, text.en);
}

// --- the chain -------------------------------------------------------------------------------

QCoro::Task<void> ReportPrinting::printReportText(ReportPrintJob job, TextBuilder text)
{
    // The pages show the print from the moment it is asked for, through a long text build
    // and while it waits for another job to end.
    const PrintingJobName printing(m_printing, job.jobName);
    // On this path the text builder is never called and no role scope is opened.
    if (!job.hasSomethingToPrint) {
        m_workshop.showSnack(m_workshop.tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")), tr(job.nothingToPrint),
                             job.nothingToPrintIsError);
        co_return;
    }
    // A role opens its own printer scope only when none is active. Inside an active one the print
    // runs directly with the settings already in force instead of nesting a second scope.
    if (!job.role.isEmpty() && !m_printing.job().roleScopeActive) {
        const QString role = job.role;
        // The action owns copies of the job and the builder, and printInScope takes both by value,
        // so the print does not depend on locals of this frame.
        std::function<QCoro::Task<void>()> action = [this, job, text]() { return printInScope(job, text); };
        QCoro::Task<void> scoped = m_printing.withConfiguredPrinterForRole<void>(role, std::move(action));
        co_await std::move(scoped);
        co_return;
    }
    QCoro::Task<void> run = printInScope(std::move(job), std::move(text));
    co_await std::move(run);
}

QCoro::Task<void> ReportPrinting::printInScope(ReportPrintJob job, TextBuilder text)
{
    try {
        // The text is built once and shared by all later stages. An empty std::function would
        // throw when called, so a missing builder yields an empty report instead. An exception
        // from the builder ends in the catch below.
        const QString report = text ? text() : QString();
        QCoro::Task<bool> document =
            m_printing.printNativeReportPdfForDocumentPaper(job.jobName, report, job.done.ar, job.done.en);
        if (co_await std::move(document))
            co_return;
        // buildReportImage writes this count only when it runs. Without the reset, an image stage
        // that never calls the builder would show the notice with the count of an earlier print.
        m_lastSectionsLeftOut = 0;
        const bool thermalWidth = job.thermalWidthImage;
        PrintOperations::ImageBuilder image = [this, report, thermalWidth]() { return buildReportImage(report, thermalWidth); };
        QCoro::Task<bool> imageStage = m_printing.printImageOnDesktopUsb(image, job.usbFailed.ar, job.usbFailed.en,
                                                                         job.jobName, job.done.ar, job.done.en);
        const bool imageHandled = co_await std::move(imageStage);
        // Checked before the handled test, so the notice about dropped sections appears whether or
        // not the chain goes on to the Bluetooth steps.
        if (m_lastSectionsLeftOut > 0) {
            const QString count = QString::number(m_lastSectionsLeftOut);
            m_workshop.showSnack(
                m_workshop.tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                m_workshop.tr(QStringLiteral("لم تتسع الصورة لعدد %1 من أقسام التقرير. اختر ورق A4 لطباعة التقرير كاملاً كملف PDF."),
                              QStringLiteral("%1 sections of the report did not fit in the image. Choose A4 paper to print the whole report as a PDF."))
                    .arg(count),
                false);
        }
        if (imageHandled)
            co_return;
        // Forced to the thermal width whatever the job's flag says, because buildReportBytes
        // forces it too and the preview should show the layout that is sent.
        PrintOperations::ImageBuilder thermal = [this, report]() { return buildReportImage(report, true); };
        QCoro::Task<bool> preview =
            m_printing.confirmPrintPreviewFromBuilder(thermal, job.usbFailed.ar, job.usbFailed.en, job.jobName);
        if (!co_await std::move(preview))
            co_return;
        QCoro::Task<bool> connect = m_printers.connectSelectedPrinter();
        if (!co_await std::move(connect))
            co_return;
        // The image is drawn afresh here rather than taken from the preview, and only once the
        // printer is connected.
        QCoro::Task<QByteArray> build = buildReportBytes(report);
        const QByteArray bytes = co_await std::move(build);
        QCoro::Task<bool> write = m_printers.writeBluetoothBytesReliable(bytes);
        if (co_await std::move(write))
            m_workshop.showSnack(m_workshop.tr(QStringLiteral("تم"), QStringLiteral("Done")), tr(job.printed), false);
        else
            m_workshop.showSnack(m_workshop.tr(QStringLiteral("خطأ"), QStringLiteral("Error")), tr(job.printFailed));
    } catch (const std::exception& e) {
        // The builders throw messages made with toStdString, which encodes UTF-8, so decoding with
        // fromUtf8 keeps Arabic text intact.
        m_workshop.showSnack(m_workshop.tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                             tr(job.couldNot) + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
}

// --- what is printed -------------------------------------------------------------------------

QCoro::Task<std::optional<QImage>> ReportPrinting::buildReportImage(QString text, bool forceThermalWidth)
{
    const int paper = m_printing.effectivePrinterPaperWidthMm();
    ReportImageOptions options;
    options.rasterWidthPx = forceThermalWidth ? thermalReceiptWidthPx(paper) : m_printing.printRasterWidthPx();
    // Forcing snaps the paper to one of two roll widths: 72 becomes 58 and 210 becomes 80.
    // Unforced, 210 stays 210.
    options.paperWidthMm = forceThermalWidth ? (paper < 80 ? 58 : 80) : paper;
    QCoro::Task<std::optional<QImage>> loadLogo = loadWorkshopLogoUiImage(m_workshop);
    options.logo = co_await std::move(loadLogo);
    ReportImage drawn = drawReportImage(m_workshop, text, options);
    // Stored before the null check, so the count always belongs to the latest drawing, even one
    // that gave no image.
    m_lastSectionsLeftOut = drawn.sectionsLeftOut;
    if (drawn.image.isNull())
        co_return std::nullopt;
    co_return std::move(drawn.image);
}

QCoro::Task<QByteArray> ReportPrinting::buildReportBytes(QString text)
{
    // Widths below 80 are treated as a 58 mm roll and all others as 80, so the commands and the
    // fallback lines share the forced image's paper width.
    const int paper = m_printing.effectivePrinterPaperWidthMm() < 80 ? 58 : 80;
    EscPosCommands out(paper);
    out.initialise();
    QCoro::Task<std::optional<QImage>> build = buildReportImage(text, true);
    const std::optional<QImage> image = co_await std::move(build);
    // With no image the report still prints, as text lines in place of the raster.
    if (image && !image->isNull()) {
        out.align(EscPosAlign::Centre).cancelKanji().rasterImage(*image);
    } else {
        const int rasterWidth = thermalReceiptWidthPx(paper);
        for (const QString& raw : text.split(QLatin1Char('\n'))) {
            // Trimming drops indentation as well as blank lines, and lets a separator with blanks
            // around it match the constant below.
            const QString line = raw.trimmed();
            if (line.isEmpty())
                continue;
            // The separator is redrawn as dashes filling the roll's full line instead of being
            // sent at its own length.
            if (line == kReportSeparator)
                out.textLine(QString(out.charactersPerLine(), QLatin1Char('-')));
            else
                sendEscPosLine(out, line, {}, rasterWidth);
        }
    }
    // The feeds move the last printed line past the cutter, which sits beyond the print head; with
    // fewer, the cut could go through the text.
    for (int i = 0; i < 5; ++i)
        out.lineFeed();
    out.fullCut();
    co_return out.bytes();
}

// --- the customers' documents ----------------------------------------------------------------

QString ReportPrinting::installmentPlanLabel(const InstallmentPlanModel& plan)
{
    // The first field that is not blank wins: reference, customer name, then id. A reference of
    // only spaces counts as missing, and a plan with none of the three gives an empty label.
    if (!plan.referenceNo.trimmed().isEmpty())
        return plan.referenceNo.trimmed();
    if (!plan.customerName.trimmed().isEmpty())
        return plan.customerName.trimmed();
    return plan.id ? QString::number(*plan.id) : QString();
}

namespace {

ReportPrintText pair(const char* ar, const char* en)
{
    return {QString::fromUtf8(ar), QString::fromUtf8(en)};
}

} // namespace

ReportPrintJob ReportPrinting::collectionReceiptJob(const CustomerCollectionReceiptModel& receipt) const
{
    ReportPrintJob job;
    job.jobName = m_workshop.tr(QStringLiteral("سند قبض"), QStringLiteral("Collection receipt")) + QLatin1Char(' ')
        + receipt.receiptNo;
    job.done = pair("تمت طباعة سند القبض عبر USB", "Collection receipt printed via USB");
    job.usbFailed = pair("فشلت طباعة سند القبض عبر USB", "Failed to print collection receipt via USB");
    job.printed = pair("تمت طباعة سند القبض", "Collection receipt printed");
    job.printFailed = pair("فشلت طباعة سند القبض", "Failed to print collection receipt");
    job.couldNot = pair("تعذر طباعة سند القبض", "Could not print collection receipt");
    // This role sends the receipt through the role scope in printReportText. The customer report
    // and installment history jobs leave it empty.
    job.role = QStringLiteral("receipts");
    return job;
}

ReportPrintJob ReportPrinting::customerReportJob(const CustomerModel& customer) const
{
    ReportPrintJob job;
    job.jobName = m_workshop.tr(QStringLiteral("تقرير العميل"), QStringLiteral("Customer report")) + QLatin1Char(' ')
        + customer.name;
    job.done = pair("تمت طباعة تقرير العميل عبر USB", "Customer report printed via USB");
    job.usbFailed = pair("فشلت طباعة تقرير العميل عبر USB", "Failed to print customer report via USB");
    job.printed = pair("تمت طباعة تقرير العميل", "Customer report printed");
    job.printFailed = pair("فشلت طباعة تقرير العميل", "Failed to print customer report");
    job.couldNot = pair("تعذر طباعة تقرير العميل", "Could not print customer report");
    return job;
}

ReportPrintJob ReportPrinting::installmentHistoryJob(const InstallmentPlanModel& plan) const
{
    ReportPrintJob job;
    const QString label = installmentPlanLabel(plan);
    // The space is added only along with a label, so a plan without one leaves no trailing blank
    // in the job name.
    job.jobName = m_workshop.tr(QStringLiteral("سجل التقسيط"), QStringLiteral("Installment history"))
        + (label.isEmpty() ? QString() : QLatin1Char(' ') + label);
    job.done = pair("تمت طباعة سجل التقسيط عبر USB", "Installment history printed via USB");
    job.usbFailed = pair("فشلت طباعة سجل التقسيط عبر USB", "Failed to print installment history via USB");
    job.printed = pair("تمت طباعة سجل التقسيط", "Installment history printed");
    job.printFailed = pair("فشلت طباعة سجل التقسيط", "Failed to print installment history");
    job.couldNot = pair("تعذر طباعة سجل التقسيط", "Could not print installment history");
    return job;
}

QCoro::Task<void> ReportPrinting::printCustomerCollectionReceipt(CustomerCollectionReceiptModel receipt)
{
    // The receipt is captured by value because the builder runs later, possibly after a wait for
    // the printer scope.
    TextBuilder text = [this, receipt]() { return buildCustomerCollectionReceiptMessage(m_workshop, receipt); };
    QCoro::Task<void> print = printReportText(collectionReceiptJob(receipt), std::move(text));
    co_await std::move(print);
}

QCoro::Task<void> ReportPrinting::printCustomerReport(CustomerModel customer)
{
    TextBuilder text = [this, customer]() {
        // The provider is looked up when the text is built, not when the print is requested. If
        // setTexts has supplied none, the throw reaches the user through printInScope as "Could
        // not print customer report: The customer report is not available yet".
        const ReportMessages* messages = m_texts.reports;
        if (!messages)
            throw std::runtime_error(
                m_workshop.tr(QStringLiteral("تقرير العميل غير متوفر بعد"), QStringLiteral("The customer report is not available yet"))
                    .toStdString());
        return messages->customerReport(customer);
    };
    QCoro::Task<void> print = printReportText(customerReportJob(customer), std::move(text));
    co_await std::move(print);
}

QCoro::Task<void> ReportPrinting::printInstallmentHistory(InstallmentPlanModel plan)
{
    // Follows the customer report's pattern: a missing provider becomes an error message after the
    // job's couldNot text, and nothing is printed.
    TextBuilder text = [this, plan]() {
        const InstallmentHistoryText* installments = m_texts.installments;
        if (!installments)
            throw std::runtime_error(m_workshop
                                         .tr(QStringLiteral("سجل التقسيط غير متوفر بعد"),
                                             QStringLiteral("The installment history is not available yet"))
                                         .toStdString());
        return installments->buildInstallmentHistoryReportMessage(plan);
    };
    QCoro::Task<void> print = printReportText(installmentHistoryJob(plan), std::move(text));
    co_await std::move(print);
}

QCoro::Task<void> ReportPrinting::printInventoryShortageSheetReport(TextBuilder text, ReportPrintJob job)
{
    // Overrides whatever the caller put in these two fields, so a shortage sheet never opens a
    // role scope of its own. The remaining fields, including hasSomethingToPrint, stay as the
    // caller set them.
    job.role.clear();
    job.thermalWidthImage = true;
    QCoro::Task<void> print = printReportText(std::move(job), std::move(text));
    co_await std::move(print);
}
