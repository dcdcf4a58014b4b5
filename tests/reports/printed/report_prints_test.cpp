/*
 * Prints reports through ReportPrinting and PrintedReports and reads the resulting PDFs back with
 * pdftotext and pdfinfo. ReportsOnPaper and the fixtures derived from it catch the requests in a
 * RecordingPrintService; ReportsOnQueue sends them to a private CUPS scheduler and reads the job's
 * bytes. The tests cover the choice between document and image by paper width, the text of a
 * customer statement, the notices for empty lists and the steps of StatsPrintFlow. In both
 * fixtures rows go directly into the database, so loadData has to run before the workshop sees
 * them.
 */
#include "printing/receipt_fixture.h"
#include "recording_print_service.h"

#include "data/app_database.h"
#include "data/row_writes.h"
#include "data/schema.h"
#include "printing/report_printing.h"
#include "printing/report_text.h"
#include "reports/printed/customer_report.h"
#include "reports/printed_reports.h"
#include "reports/stats_print_flow.h"
#include "support/required_part.h"
#include "support/cups_scheduler.h"
#include "support/named_case.h"
#include "support/scripted_report_messages.h"
#include "support/records.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

namespace {

class ReportsOnPaper : public PrintingFixture
{
protected:
    void SetUp() override
    {
        PrintingFixture::SetUp();
        // The base fixture's operations and the printer settings below share this one recorder, so
        // a print through either lands in service.printed.
        useService(service);
        printers = std::make_unique<PrinterSettingsOperations>(workshop(), *operations, service, bluetooth);
        reports = std::make_unique<ReportPrinting>(workshop(), *operations, *printers);
        printed = std::make_unique<PrintedReports>(workshop(), *reports, *operations);
        // The snack messages and job names are compared in English; the statement tests set their
        // own language afterwards.
        workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
        workshop().saveSetting(Setting::printPreviewBeforePrint, false);
        workshop().saveSetting(Setting::selectedDesktopPrinterUrl, QStringLiteral("office"));
        workshop().saveSetting(Setting::selectedDesktopPrinterName, QStringLiteral("Office"));
        workshop().saveSetting(Setting::workshopName, QStringLiteral("Fix Point"));
        DeviceModel d = records::ticket(QStringLiteral("60000001"), clock.nowMs());
        insertRow(AppDatabase::instance().database(), Schema::table(u"devices"), withoutId(d.toMap()));
        insertRow(AppDatabase::instance().database(), Schema::table(u"customers"),
                  withoutId(records::customer(QStringLiteral("Sara"), QStringLiteral("07701234567")).toMap()));
        // None in stock against a minimum of 2, so the shortage report has a line to print.
        insertRow(AppDatabase::instance().database(), Schema::table(u"inventory_items"),
                  withoutId(records::part(QStringLiteral("Screen"), 0, 2).toMap()));
        workshop().loadData();
    }
    void TearDown() override
    {
        // Each object holds references to the ones built before it, so they go in reverse order,
        // and all of them before the base fixture takes down operations and the workshop.
        printed.reset();
        reports.reset();
        printers.reset();
        PrintingFixture::TearDown();
    }
    // Returns the text of a PDF as one line, with each run of white space folded to a single
    // space, so a phrase matches even where the page wraps it. The dash sends pdftotext's output
    // to standard output. The file is truncated and reused by every call, and a page that holds
    // just a picture gives an empty string.
    QString pdfText(const QByteArray& pdf)
    {
        const QString file = path(QStringLiteral("printed.pdf"));
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(pdf);
        out.close();
        return QString::fromUtf8(runOnPdf(QStringLiteral("pdftotext"), {file, QStringLiteral("-")})).simplified();
    }
    // Page widths are in points, 72 to the inch of 25.4 mm: 595 points give 209.9 mm. Comparisons
    // with the paper width therefore allow a millimetre.
    static double pageWidthMm(const PrintRequest& request) { return request.format.widthPt * 25.4 / 72.0; }

    // Declared before the objects that refer to them, so that they are destroyed later.
    RecordingPrintService service;
    RecordingBluetoothLink bluetooth;
    std::unique_ptr<PrinterSettingsOperations> printers;
    std::unique_ptr<ReportPrinting> reports;
    std::unique_ptr<PrintedReports> printed;
};

struct PathCase : NamedCase
{
    int paperMm;
    bool document;  // the report PDF, else the report image on a PDF page
};

// The widths close in on the switch from both sides: 80 mm still takes the image, 148 mm already
// takes the document.
const PathCase kPaths[] = {{{"Roll58"}, 58, false}, {{"Roll80"}, 80, false}, {{"A5"}, 148, true}, {{"A4"}, 210, true}};

class ReportPaths : public ReportsOnPaper, public ::testing::WithParamInterface<PathCase>
{
};

TEST_P(ReportPaths, DocumentPaperTakesThePdfAndRollsTheImage)
{
    workshop().saveSetting(Setting::printerPaperWidthMm, GetParam().paperMm);
    const QDate today = clock.nowLocal().date();
    // The print functions are coroutines; waitFor runs the event loop until each is done. The four
    // requests therefore arrive in the order of these calls, which the names below rely on.
    QCoro::waitFor(printed->printStatisticsRangeReport(today, QStringLiteral("Daily"), today));
    QCoro::waitFor(printed->printAllDevicesReport());
    QCoro::waitFor(printed->printAllCustomersReport());
    QCoro::waitFor(printed->printSparePartsShortage());
    // Asserted rather than expected, because the loop below indexes four entries.
    ASSERT_EQ(service.printed.size(), 4);
    const QStringList names{QStringLiteral("Statistics report"), QStringLiteral("All devices report"),
                            QStringLiteral("All customers report"), QStringLiteral("Spare parts shortage report")};
    for (int i = 0; i < 4; ++i) {
        const PrintRequest& request = service.printed[i];
        EXPECT_EQ(request.jobName, names[i]);
        EXPECT_NEAR(pageWidthMm(request), GetParam().paperMm, 1.0) << names[i].toStdString();
        // Text can be read back only from the document; an image page holds none.
        EXPECT_EQ(!pdfText(request.pdf).isEmpty(), GetParam().document) << names[i].toStdString();
    }
    // The main printer prints them: no printer role was entered.
    EXPECT_FALSE(operations->job().roleScopeActive);
    QStringList messages;
    for (const Snack& s : snacks)
        messages << s.message;
    // One message for each print and no others: comparing the whole list would also show an extra
    // notice or a change of order.
    EXPECT_EQ(messages, (QStringList{QStringLiteral("Statistics report printed via USB"), QStringLiteral("Devices report printed via USB"),
                                     QStringLiteral("Customers report printed via USB"),
                                     QStringLiteral("Spare parts shortage report printed via USB")}));
}
INSTANTIATE_TEST_SUITE_P(Papers, ReportPaths, ::testing::ValuesIn(kPaths), CaseName());

// The statement of a customer with one ticket: the ticket's block alone is taller than a
// page, and it still prints as a document whose text reads back.
struct StatementCase : NamedCase
{
    int paperMm;
    const char* language;
};

const StatementCase kStatements[] = {
    {{"A4English"}, 210, "en"},
    {{"A4Arabic"}, 210, "ar"},
    {{"A5Arabic"}, 148, "ar"},
    {{"A4Kurdish"}, 210, "ckb"},
};

class CustomerStatementOnPaper : public ReportsOnPaper, public ::testing::WithParamInterface<StatementCase>
{
protected:
    // Gives the text page by page, so that one picture page among text pages can be noticed. The
    // page count comes from pdfinfo's "Pages:" line; if that line is absent the capture is empty,
    // the count is 0 and the list comes back empty, which fails the caller's check for two pages.
    QStringList pageTexts(const QByteArray& pdf)
    {
        const QString file = path(QStringLiteral("statement.pdf"));
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(pdf);
        out.close();
        const QString info = QString::fromUtf8(runOnPdf(QStringLiteral("pdfinfo"), {file}));
        const int count = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
        QStringList texts;
        // pdftotext counts pages from 1, and the same number as first and last page limits it to
        // that one.
        for (int page = 1; page <= count; ++page)
            texts << QString::fromUtf8(runOnPdf(QStringLiteral("pdftotext"),
                                                {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                 QString::number(page), file, QStringLiteral("-")}))
                         .simplified();
        return texts;
    }
};

TEST_P(CustomerStatementOnPaper, AOneTicketCustomerPrintsAsADocument)
{
    workshop().saveSetting(Setting::appLanguage, QString::fromLatin1(GetParam().language));
    workshop().saveSetting(Setting::printerPaperWidthMm, GetParam().paperMm);
    ScriptedReportMessages messages;
    // The statement's text is built by the real function from the workshop's data; the scripted
    // object just passes the call on.
    messages.buildCustomerReportMessage = [this](const CustomerModel& c) { return buildCustomerReportMessage(workshop(), c); };
    // The report printing is handed the address of a local, so the print has to finish inside this
    // test, as waitFor makes it do.
    reports->setTexts({&messages, nullptr});
    // With a single customer, front() is sure to be the one the ticket belongs to.
    ASSERT_EQ(workshop().lists().tickets().customers().size(), 1u);
    const CustomerModel customer = workshop().lists().tickets().customers().front();
    QCoro::waitFor(reports->printCustomerReport(customer));
    ASSERT_EQ(service.printed.size(), 1);
    EXPECT_NEAR(pageWidthMm(service.printed[0]), GetParam().paperMm, 1.0);
    const QStringList texts = pageTexts(service.printed[0].pdf);
    ASSERT_GE(texts.size(), 2);
    for (qsizetype page = 0; page < texts.size(); ++page)
        EXPECT_FALSE(texts[page].isEmpty()) << "page " << page + 1 << " is an image";
    const QString all = texts.join(QLatin1Char(' '));
    // The ticket's heading starts each page its card covers: the first two at least.
    const QRegularExpression heading(QStringLiteral("60000001 Galaxy A54|Galaxy A54 60000001"));
    EXPECT_TRUE(texts[0].contains(heading)) << texts[0].toStdString();
    EXPECT_TRUE(texts[1].contains(heading)) << texts[1].toStdString();
    // The ticket's number, a customer's name and a further word from the records must survive in
    // every language, so they are looked for in the joined pages and not on a particular one.
    for (const char* value : {"60000001", "Sara", "Screen"})
        EXPECT_TRUE(all.contains(QLatin1String(value))) << value;
    ASSERT_EQ(snacks.size(), 1);
    EXPECT_FALSE(snacks[0].isError) << snacks[0].message.toStdString();
}
INSTANTIATE_TEST_SUITE_P(Languages, CustomerStatementOnPaper, ::testing::ValuesIn(kStatements), CaseName());

// Compares the statement's source text with the printed one. The labels of the ticket's lines are
// looked up one after another in the text of the PDF, so a dropped or misplaced line is noticed,
// even where the card runs on to the next page.
TEST_F(ReportsOnPaper, EveryLineOfTheTicketReadsBackFromTheDocument)
{
    workshop().saveSetting(Setting::printerPaperWidthMm, 210);
    ScriptedReportMessages messages;
    messages.buildCustomerReportMessage = [this](const CustomerModel& c) { return buildCustomerReportMessage(workshop(), c); };
    reports->setTexts({&messages, nullptr});
    const CustomerModel customer = workshop().lists().tickets().customers().front();
    // The same function that feeds the print, called once more, gives the lines to expect.
    const QStringList lines = buildCustomerReportMessage(workshop(), customer).split(QLatin1Char('\n'));
    QCoro::waitFor(reports->printCustomerReport(customer));
    ASSERT_EQ(service.printed.size(), 1);
    // Read back with the ligatures ("ﬁ") as letters.
    const QString all = pdfText(service.printed[0].pdf).normalized(QString::NormalizationForm_KC);
    // The source heading has the number in brackets and first; the printed card shows the model
    // first and no brackets, hence the different search text further down.
    const qsizetype ticket = lines.indexOf(QStringLiteral("[60000001] Galaxy A54"));
    ASSERT_GE(ticket, 0);
    // In the order written, from the card's heading on, across the page break.
    qsizetype at = all.indexOf(QStringLiteral("Galaxy A54 60000001"));
    ASSERT_GE(at, 0) << all.toStdString();
    int labels = 0;
    // The ticket's block ends at the next separator or at the end of the text.
    for (qsizetype i = ticket + 1; i < lines.size() && lines[i] != kReportSeparator; ++i) {
        // Just the part before the first colon is compared: "Status: Ready" would be looked up as
        // "Status". A line without a colon is looked up whole.
        const QString label = lines[i].section(QLatin1Char(':'), 0, 0).simplified();
        // The search starts at the previous label, so a label printed earlier than its turn is not
        // found.
        const qsizetype next = all.indexOf(label, at);
        // A missing label gives -1 and fails here. A label equal to the one before it would be
        // found at the same place and fail too.
        EXPECT_GT(next, at) << label.toStdString();
        // After a miss the position stays where it was, so the remaining labels are still checked
        // from the last good one.
        at = std::max(at, next);
        ++labels;
    }
    // Without a lower bound the loop could end at once and the test would pass having compared
    // nothing.
    EXPECT_GE(labels, 30);
}

TEST_F(ReportsOnPaper, NothingToPrintSaysSoWithoutAQuestion)
{
    // The rows from SetUp are removed, and the lists held by the workshop become empty with the
    // loadData call below.
    AppDatabase::instance().database().execute(QStringLiteral("DELETE FROM devices"));
    AppDatabase::instance().database().execute(QStringLiteral("DELETE FROM customers"));
    AppDatabase::instance().database().execute(QStringLiteral("DELETE FROM inventory_items"));
    workshop().loadData();
    QSignalSpy asked(printed.get(), &PrintedReports::wholeListConfirmationRequested);
    printed->requestAllDevicesPrint();
    printed->requestAllCustomersPrint();
    // The shortage report has no question in front of it, so it is started directly. Its empty
    // case is good news and is not marked as an error, unlike the other two.
    QCoro::waitFor(printed->printSparePartsShortage());
    EXPECT_EQ(asked.count(), 0);
    ASSERT_EQ(snacks.size(), 3);
    EXPECT_EQ(snacks[0].title, QStringLiteral("Notice"));
    EXPECT_EQ(snacks[0].message, QStringLiteral("No devices to print report"));
    EXPECT_TRUE(snacks[0].isError);
    EXPECT_EQ(snacks[1].message, QStringLiteral("No customers to print report"));
    EXPECT_EQ(snacks[2].message, QStringLiteral("There are no spare-parts shortages right now"));
    EXPECT_FALSE(snacks[2].isError);
    EXPECT_TRUE(service.printed.isEmpty());

    // With something to print the question is asked, and nothing prints until it is answered.
    insertRow(AppDatabase::instance().database(), Schema::table(u"devices"),
              withoutId(records::ticket(QStringLiteral("60000002"), clock.nowMs()).toMap()));
    workshop().loadData();
    printed->requestAllDevicesPrint();
    ASSERT_EQ(asked.count(), 1);
    // The signal carries the kind of list, and that value is what confirmationMessage needs to
    // word the question.
    EXPECT_EQ(asked.at(0).at(0).toInt(), int(PrintedReports::Devices));
    EXPECT_EQ(printed->confirmationMessage(PrintedReports::Devices), QStringLiteral("Do you want to print all devices report now?"));
    EXPECT_TRUE(service.printed.isEmpty());
}

// Walks StatsPrintFlow through its steps without a page: begin, choosePeriod, for the custom
// period chooseRange as well, then confirm. Calls that come after a cancel must have no effect, so
// each cancel is followed by the call that would have continued the run.
TEST_F(ReportsOnPaper, TheStatisticsFlowStopsAtEachCancelAndPrintsTheChosenRange)
{
    workshop().saveSetting(Setting::printerPaperWidthMm, 210);
    StatsPrintFlow flow;
    // The flow prints through this object; it is a local of the test and is gone before TearDown
    // destroys printed.
    flow.setOperations(printed.get());
    ASSERT_EQ(flow.periods().size(), 5);
    EXPECT_EQ(flow.periods().at(4).toMap().value(QStringLiteral("label")).toString(), QStringLiteral("Custom period"));
    QSignalSpy range(&flow, &StatsPrintFlow::rangeRequested);
    QSignalSpy confirm(&flow, &StatsPrintFlow::confirmationRequested);

    // The sheet dismissed: nothing more happens.
    flow.begin();
    flow.cancelAt(int(StatsPrintFlow::Step::Period));
    // The run has ended, so this late choice must not lead to a question.
    flow.choosePeriod(0);
    EXPECT_EQ(confirm.count(), 0);

    // The custom picker cancelled.
    flow.begin();
    // The custom period asks for a range first; the question comes after the range is chosen.
    flow.choosePeriod(4);
    ASSERT_EQ(range.count(), 1);
    EXPECT_EQ(flow.pickerStart().value(QStringLiteral("month")).toInt(), 2);
    EXPECT_EQ(flow.pickerFirstDay().value(QStringLiteral("year")).toInt(), 2018);
    flow.cancelAt(int(StatsPrintFlow::Step::Range));
    // A range that arrives after the picker was cancelled is dropped, and the count of questions
    // stays at 0.
    flow.chooseRange(2026, 3, 1, 2026, 3, 2);
    EXPECT_EQ(confirm.count(), 0);

    // A range picked backwards is shown in order; "no" prints nothing.
    flow.begin();
    flow.choosePeriod(4);
    // Months count from 1 here: 3 is shown as 03. The first date is the later one, and the message
    // puts the 2nd before the 12th.
    flow.chooseRange(2026, 3, 12, 2026, 3, 2);
    ASSERT_EQ(confirm.count(), 1);
    EXPECT_EQ(flow.confirmationMessage(), QStringLiteral("Period: Custom period\n2026/03/02 - 2026/03/12"));
    flow.cancelAt(int(StatsPrintFlow::Step::Confirm));
    // The answer was already "no", so confirming afterwards must send nothing to the printer.
    flow.confirm();
    EXPECT_TRUE(service.printed.isEmpty());

    // The weekly period on a Saturday runs from Monday; "Print" prints it as a document.
    flow.begin();
    flow.choosePeriod(1);
    // No range is asked for. The period ends on the current day of the test clock, the 14th, and
    // starts on Monday the 9th, so it covers six days and not seven.
    EXPECT_EQ(flow.confirmationMessage(), QStringLiteral("Period: Weekly\n2026/03/09 - 2026/03/14"));
    flow.confirm();
    // confirm returns before the print is done. The event loop is turned up to 50 times, for at
    // most 20 ms each, until the request arrives.
    for (int i = 0; i < 50 && service.printed.isEmpty(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(service.printed.size(), 1);
    const QString text = pdfText(service.printed[0].pdf);
    // The document sets every line right to left, so the two days are read back in either order.
    EXPECT_TRUE(text.contains(QStringLiteral("Statistics Report Weekly"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("2026/03/09"))) << text.toStdString();
}

// --- one real print through each path, read back from the queue --------------------------------------

class ReportsOnQueue : public ReceiptFixture
{
protected:
    void SetUp() override
    {
        ReceiptFixture::SetUp();
        QString error;
        cups = PrivateCupsScheduler::shared(&error);
        if (!cups)
            KORVANTA_REAL_PART_MISSING("no private print scheduler: " << error.toStdString());
        ASSERT_TRUE(cups->addQueue(QStringLiteral("printed_reports"), QStringLiteral("Office")));
        // For this printer the setting holds the name of the queue just added, so prints go there.
        workshop().saveSetting(Setting::selectedDesktopPrinterUrl, QStringLiteral("printed_reports"));
        workshop().saveSetting(Setting::selectedDesktopPrinterName, QStringLiteral("Office"));
        workshop().saveSetting(Setting::workshopName, QStringLiteral("Fix Point"));
        reports = std::make_unique<ReportPrinting>(workshop(), *operations, *printers);
        printed = std::make_unique<PrintedReports>(workshop(), *reports, *operations);
        DeviceModel d = ticket(QStringLiteral("70000001"));
        insertRow(AppDatabase::instance().database(), Schema::table(u"devices"), withoutId(d.toMap()));
        workshop().loadData();
    }
    void TearDown() override
    {
        printed.reset();
        reports.reset();
        // GoogleTest calls TearDown even when SetUp has stopped early, and then cups may still be
        // null. The scheduler comes from shared(), so the queue is removed for the next test to
        // add it under the same name.
        if (cups)
            cups->removeQueue(QStringLiteral("printed_reports"));
        ReceiptFixture::TearDown();
    }
    // Works like pdfText in ReportsOnPaper, but takes a file name, so the two jobs of one test are
    // kept side by side.
    QString readBack(const QByteArray& pdf, const QString& name)
    {
        const QString file = path(name + QStringLiteral(".pdf"));
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(pdf);
        out.close();
        return QString::fromUtf8(runOnPdf(QStringLiteral("pdftotext"), {file, QStringLiteral("-")})).simplified();
    }

    // Obtained from shared() and not deleted here; null until SetUp has found a scheduler.
    PrivateCupsScheduler* cups = nullptr;
    std::unique_ptr<ReportPrinting> reports;
    std::unique_ptr<PrintedReports> printed;
};

TEST_F(ReportsOnQueue, TheDocumentPathPrintsTextAndTheImagePathAPicture)
{
    workshop().saveSetting(Setting::printerPaperWidthMm, 210);
    QCoro::waitFor(printed->printAllDevicesReport());
    // The job is found by its title, which is the job name the print was sent with.
    auto job = cups->waitForTitle(QStringLiteral("All devices report"));
    ASSERT_TRUE(job);
    const QString document = readBack(job->bytes, QStringLiteral("a4"));
    EXPECT_TRUE(document.contains(QStringLiteral("All Devices Report"))) << document.toStdString();
    EXPECT_TRUE(document.contains(QStringLiteral("70000001"))) << document.toStdString();

    // The setting is read again for the next print, so one test can take both paths: 210 mm gave
    // the document, 80 mm gives the picture.
    workshop().saveSetting(Setting::printerPaperWidthMm, 80);
    const QDate today = clock.nowLocal().date();
    QCoro::waitFor(printed->printStatisticsRangeReport(today, QStringLiteral("Daily"), today));
    job = cups->waitForTitle(QStringLiteral("Statistics report"));
    ASSERT_TRUE(job);
    // A picture has no text to read back, but neither has a blank page. The size check that
    // follows tells a job with content from an almost empty one.
    EXPECT_TRUE(readBack(job->bytes, QStringLiteral("roll")).isEmpty());
    EXPECT_GT(job->bytes.size(), 1000);
}

} // namespace
