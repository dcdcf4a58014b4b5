/*
 * Pairs the wording of each printed report with a function that builds its text, and hands both to
 * the report print chain as a coroutine. The texts are built through `this`, so the object and the
 * workshop it refers to must outlive a running print. A whole-list print takes two steps from QML:
 * a request checks that there is something to print and emits a confirmation signal, then the
 * confirmed number comes back to start the print. Both steps build the job afresh, so the
 * emptiness check is repeated after the dialog.
 */
#include "reports/printed_reports.h"

#include "core/qml_singleton.h"
#include "core/workshop_controller.h"
#include "printing/print_operations.h"
#include "printing/report_printing.h"
#include "receivables/rules/customer_figures_source.h"
#include "reports/rules/dashboard_counts.h"
#include "reports/printed/statistics_report.h"
#include "reports/printed/whole_list_reports.h"

namespace {

// Keeps both languages, so the choice can wait until the message is shown. `jobName` differs: it
// is resolved through `tr` while the job is built.
ReportPrintText pair(const char* ar, const char* en)
{
    return {QString::fromUtf8(ar), QString::fromUtf8(en)};
}

} // namespace

// Stores references only; the three services must live longer than this object.
PrintedReports::PrintedReports(WorkshopController& workshop, ReportPrinting& reports, PrintOperations& printing,
                               QObject* parent)
    : QObject(parent), m_workshop(workshop), m_reports(reports), m_printing(printing)
{
}

PrintedReports::~PrintedReports() = default;

// The class has no default constructor, so QML gets its singleton through `create`, which asks
// this same slot. Install the instance before QML first uses the type.
void PrintedReports::setQmlInstance(PrintedReports* operations)
{
    QmlSingletonSlot<PrintedReports>::install(operations);
}

PrintedReports* PrintedReports::qmlInstance()
{
    return QmlSingletonSlot<PrintedReports>::installed();
}

PrintedReports* PrintedReports::create(QQmlEngine*, QJSEngine*)
{
    return QmlSingletonSlot<PrintedReports>::forEngine("PrintedReportOps");
}

// Called inside the text builders, so the width is the one in force when the text is built, not
// when the print was requested.
int PrintedReports::paperWidthMm() const
{
    return m_printing.effectivePrinterPaperWidthMm();
}

// --- what each print says ----------------------------------------------------------------------

ReportPrintJob PrintedReports::statisticsJob() const
{
    // Sets no emptiness check, unlike the other three jobs; those fields keep the defaults of
    // `ReportPrintJob`.
    ReportPrintJob job;
    job.jobName = m_workshop.tr(QStringLiteral("تقرير الإحصائيات"), QStringLiteral("Statistics report"));
    job.done = pair("تمت طباعة تقرير الإحصائيات عبر USB", "Statistics report printed via USB");
    job.usbFailed = pair("فشلت طباعة تقرير الإحصائيات عبر USB", "Failed to print statistics report via USB");
    job.printed = pair("تمت طباعة تقرير الإحصائيات", "Statistics report printed");
    job.printFailed = pair("فشلت طباعة تقرير الإحصائيات", "Failed to print statistics report");
    job.couldNot = pair("تعذر طباعة تقرير الإحصائيات", "Could not print statistics report");
    return job;
}

ReportPrintJob PrintedReports::allDevicesJob() const
{
    ReportPrintJob job;
    job.jobName = m_workshop.tr(QStringLiteral("تقرير جميع الأجهزة"), QStringLiteral("All devices report"));
    job.done = pair("تمت طباعة تقرير الأجهزة عبر USB", "Devices report printed via USB");
    job.usbFailed = pair("فشلت طباعة تقرير الأجهزة عبر USB", "Failed to print devices report via USB");
    job.printed = pair("تمت طباعة تقرير الأجهزة", "Devices report printed");
    job.printFailed = pair("فشلت طباعة تقرير الأجهزة", "Failed to print devices report");
    job.couldNot = pair("تعذر طباعة تقرير الأجهزة", "Could not print devices report");
    // A snapshot of the list at this moment. Tickets may come or go while the confirmation is
    // open, which is why a job is not kept from the request for the print.
    job.hasSomethingToPrint = !m_workshop.lists().tickets().devices().empty();
    job.nothingToPrint = pair("لا توجد أجهزة لطباعة التقرير", "No devices to print report");
    job.nothingToPrintIsError = true;
    // Only the two whole-list jobs set this; theirs are also the texts laid out for a given paper
    // width.
    job.thermalWidthImage = true;
    return job;
}

ReportPrintJob PrintedReports::allCustomersJob() const
{
    ReportPrintJob job;
    job.jobName = m_workshop.tr(QStringLiteral("تقرير جميع العملاء"), QStringLiteral("All customers report"));
    job.done = pair("تمت طباعة تقرير العملاء عبر USB", "Customers report printed via USB");
    job.usbFailed = pair("فشلت طباعة تقرير العملاء عبر USB", "Failed to print customers report via USB");
    job.printed = pair("تمت طباعة تقرير العملاء", "Customers report printed");
    job.printFailed = pair("فشلت طباعة تقرير العملاء", "Failed to print customers report");
    job.couldNot = pair("تعذر طباعة تقرير العملاء", "Could not print customers report");
    // One customer is enough to print, whether or not that customer owes anything.
    job.hasSomethingToPrint = !m_workshop.lists().tickets().customers().empty();
    job.nothingToPrint = pair("لا يوجد عملاء لطباعة التقرير", "No customers to print report");
    job.nothingToPrintIsError = true;
    job.thermalWidthImage = true;
    return job;
}

ReportPrintJob PrintedReports::sparePartsShortageJob() const
{
    ReportPrintJob job;
    job.jobName = m_workshop.tr(QStringLiteral("تقرير نواقص قطع الغيار"), QStringLiteral("Spare parts shortage report"));
    job.done = pair("تمت طباعة تقرير نواقص قطع الغيار عبر USB", "Spare parts shortage report printed via USB");
    job.usbFailed = pair("فشلت طباعة تقرير نواقص قطع الغيار عبر USB", "Failed to print spare parts shortage report via USB");
    job.printed = pair("تمت طباعة تقرير نواقص قطع الغيار", "Spare parts shortage report printed");
    job.printFailed = pair("فشلت طباعة تقرير نواقص قطع الغيار", "Failed to print spare parts shortage report");
    job.couldNot = pair("تعذر طباعة تقرير نواقص قطع الغيار", "Could not print spare parts shortage report");
    // Follows the number of low items, not the size of the stock: 40 parts with none of them low
    // leave nothing to print.
    job.hasSomethingToPrint = SpareParts::lowStockItemCount(m_workshop.lists().stock().inventoryItems()) > 0;
    job.nothingToPrint = pair("لا توجد نواقص في قطع الغيار حالياً", "There are no spare-parts shortages right now");
    return job;
}

// --- the prints ----------------------------------------------------------------------------------

QCoro::Task<void> PrintedReports::printStatisticsRangeReport(QDate start, QString periodLabel, QDate end)
{
    const StatsReportRange days = orderedStatsRange(start, end);
    // The chain calls the builder when it needs the text, so the builder owns copies of the range
    // and the label instead of referring to this coroutine's variables.
    ReportPrinting::TextBuilder text = [this, days, periodLabel]() {
        return buildStatisticsRangeReportMessage(m_workshop, days.first, periodLabel, days.last);
    };
    // A QCoro task starts at once, so the print begins here; the `co_await` below only ties the
    // end of this task to the end of the print.
    QCoro::Task<void> print = m_reports.printReportText(statisticsJob(), std::move(text));
    co_await std::move(print);
}

QCoro::Task<void> PrintedReports::printAllDevicesReport()
{
    ReportPrinting::TextBuilder text = [this]() { return buildCompactAllDevicesReportMessage(m_workshop, paperWidthMm()); };
    QCoro::Task<void> print = m_reports.printReportText(allDevicesJob(), std::move(text));
    co_await std::move(print);
}

QCoro::Task<void> PrintedReports::printAllCustomersReport()
{
    ReportPrinting::TextBuilder text = [this]() {
        // Looked up when the text is built, so it is the index the source holds at that moment.
        // The pointer is used within this call and not kept.
        const CustomerFiguresIndex* figures = m_customerFigures ? &m_customerFigures->cardFigures() : nullptr;
        return buildCompactAllCustomersReportMessage(m_workshop, paperWidthMm(), figures);
    };
    QCoro::Task<void> print = m_reports.printReportText(allCustomersJob(), std::move(text));
    co_await std::move(print);
}

QCoro::Task<void> PrintedReports::printSparePartsShortage()
{
    ReportPrinting::TextBuilder text = [this]() { return buildSparePartsShortageReportMessage(m_workshop); };
    // This entry takes the text builder first and the job second, the reverse of
    // `printReportText`.
    QCoro::Task<void> print = m_reports.printInventoryShortageSheetReport(std::move(text), sparePartsShortageJob());
    co_await std::move(print);
}

// --- the shell's buttons ---------------------------------------------------------------------------

void PrintedReports::requestStatisticsPrint()
{
    // Emitted without an emptiness check, as the period is still to be chosen in the sheet.
    Q_EMIT statisticsPrintRequested();
}

void PrintedReports::requestAllDevicesPrint()
{
    requestWholeList(Devices);
}

void PrintedReports::requestAllCustomersPrint()
{
    requestWholeList(Customers);
}

void PrintedReports::requestWholeList(WholeList list)
{
    // Built only for its emptiness flag and its notice, then dropped.
    const ReportPrintJob job = list == Devices ? allDevicesJob() : allCustomersJob();
    if (!job.hasSomethingToPrint) {
        m_workshop.showSnack(m_workshop.tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                             m_workshop.tr(job.nothingToPrint.ar, job.nothingToPrint.en), true);
        return;
    }
    // The host hands this number back to `confirmationMessage` and `startWholeListPrint`.
    Q_EMIT wholeListConfirmationRequested(int(list));
}

// Any number other than `Devices` is taken as the customers, here and in `startWholeListPrint`.
// The two must branch alike, or the question would name a different list from the one printed.
QString PrintedReports::confirmationMessage(int list) const
{
    return list == Devices
        ? m_workshop.tr(QStringLiteral("هل تريد طباعة تقرير جميع الأجهزة الآن؟"),
                        QStringLiteral("Do you want to print all devices report now?"))
        : m_workshop.tr(QStringLiteral("هل تريد طباعة تقرير جميع العملاء الآن؟"),
                        QStringLiteral("Do you want to print all customers report now?"));
}

// The returned tasks are dropped on purpose: a QCoro coroutine runs on after its task object is
// destroyed, so QML gets control back at the first suspension.
void PrintedReports::startWholeListPrint(int list)
{
    if (list == Devices)
        printAllDevicesReport();
    else
        printAllCustomersReport();
}

void PrintedReports::printSparePartsShortageReport()
{
    // Started and left to run: the chain reports its own outcome and catches its errors.
    printSparePartsShortage();
}
