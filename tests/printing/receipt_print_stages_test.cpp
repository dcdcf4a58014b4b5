/*
 * Sends receipts and device labels through a private CUPS scheduler and checks what arrives: the
 * queue, page size, QR code and the messages shown. A StageCase row holds the printer settings,
 * one command and the expected jobs; the test saves the settings, runs the command to its end,
 * then finds each job by title and reads its PDF back with outside tools. The last two tests use
 * the plain receipt fixture, one to pass receipt bytes over the Bluetooth link and one to run the
 * sample print without a chosen printer.
 */
#include "receipt_fixture.h"

#include "printing/service_receipt.h"
#include "support/required_part.h"
#include "support/cups_scheduler.h"
#include "support/named_case.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

enum class Secondary { Off, Receipts, Labels };
enum class Command { Receipt, ReceiptAndLabel, Label };
enum class Code { None, TrackingLink, TicketId };

struct Job
{
    const char* queue;      // "main" or "second"
    const char* titleStart; // "Service receipt" or "Device label"
    double widthMm;
    double heightMm;        // 0: a roll page as long as the image
    Code qr;
};

// The rows of kStages fill these members by position, so a member added or moved here shifts the
// braces there. Jobs are looked up by title, so their order in a row is free; messages are
// compared as a list, so theirs is not.
struct StageCase : NamedCase
{
    // Different in every row, because jobs are found and counted by titles that end in this id. A
    // repeated id could mix in a job captured for another row.
    const char* ticketId;
    int mainPaperMm;
    const char* mainLabel;
    Secondary secondary;
    int secondaryPaperMm;
    const char* secondaryLabel;
    bool pdfThrows;
    Command command;
    std::vector<Job> jobs;
    std::vector<const char*> messages;
};

class ReceiptStages : public ReceiptFixture, public ::testing::WithParamInterface<StageCase>
{
protected:
    void SetUp() override
    {
        ReceiptFixture::SetUp();
        QString error;
        cups = PrivateCupsScheduler::shared(&error);
        if (!cups)
            KORVANTA_REAL_PART_MISSING("no private print scheduler: " << error.toStdString());
        ASSERT_TRUE(cups->addQueue(QStringLiteral("counter_main"), QStringLiteral("Counter")));
        ASSERT_TRUE(cups->addQueue(QStringLiteral("counter_second"), QStringLiteral("Labels")));
        // The URL setting holds the bare queue name, the same string given to addQueue; the second
        // string there is the display name.
        workshop().saveSetting(Setting::selectedDesktopPrinterUrl, QStringLiteral("counter_main"));
        workshop().saveSetting(Setting::selectedDesktopPrinterName, QStringLiteral("Counter"));
        workshop().saveSetting(Setting::secondarySelectedDesktopPrinterUrl, QStringLiteral("counter_second"));
        workshop().saveSetting(Setting::secondarySelectedDesktopPrinterName, QStringLiteral("Labels"));
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even after a fatal failure in SetUp, so the scheduler may
        // still be null here.
        if (cups) {
            cups->removeQueue(QStringLiteral("counter_main"));
            cups->removeQueue(QStringLiteral("counter_second"));
        }
        ReceiptFixture::TearDown();
    }

    // The PDF's first page in millimetres, read back by pdfinfo, and its QR by pdftoppm and ZXing.
    std::pair<QSizeF, QString> readBack(const QByteArray& pdf, const QString& name)
    {
        const QString file = path(name + QStringLiteral(".pdf"));
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(pdf);
        // Closed before pdfinfo starts, because buffered bytes might otherwise not be on disk yet.
        out.close();
        const QString info = QString::fromUtf8(runOnPdf(QStringLiteral("pdfinfo"), {file}));
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
        // pdfinfo reports points, 72 to the inch: 595.28 × 25.4 / 72 is 210 mm. Without a match
        // the size is the invalid QSizeF of -1 by -1, which fails the width check of the caller.
        const QSizeF size = m.hasMatch() ? QSizeF(m.captured(1).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72)
                                         : QSizeF();
        const QString prefix = path(name);
        // With -singlefile the tool writes exactly prefix.png, with no page number added, which is
        // the name read below.
        runOnPdf(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                              QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"),
                                              QStringLiteral("-l"), QStringLiteral("1"), file, prefix});
        return {size, decodeQr(QImage(prefix + QStringLiteral(".png")))};
    }

    // Borrowed from shared(); the fixture removes its queues but does not delete the scheduler.
    PrivateCupsScheduler* cups = nullptr;
};

TEST_P(ReceiptStages, EachJobReachesTheQueueOfItsRole)
{
    const StageCase& row = GetParam();
    workshop().saveSetting(Setting::printerPaperWidthMm, row.mainPaperMm);
    workshop().saveSetting(Setting::printerLabelSizeId, QString::fromLatin1(row.mainLabel));
    // Off is told by this flag alone. The role below is still saved as "labels" in that case, so a
    // row with the secondary off also shows that a stored role has no effect by itself.
    workshop().saveSetting(Setting::secondaryPrinterEnabled, row.secondary != Secondary::Off);
    workshop().saveSetting(Setting::secondaryPrinterRole,
                           row.secondary == Secondary::Receipts ? QStringLiteral("receipts") : QStringLiteral("labels"));
    workshop().saveSetting(Setting::secondaryPrinterPaperWidthMm, row.secondaryPaperMm);
    workshop().saveSetting(Setting::secondaryPrinterLabelSizeId, QString::fromLatin1(row.secondaryLabel));
    if (row.pdfThrows)
        receipts->documentPdf = [](DeviceModel, double) -> QCoro::Task<QByteArray> {
            // The co_return after the throw is never reached, but it makes the lambda a coroutine.
            // The exception is then kept in the task and comes out where the task is awaited, not
            // at the call.
            throw std::runtime_error("the document receipt could not be laid out");
            co_return QByteArray();
        };

    const DeviceModel t = ticket(QString::fromLatin1(row.ticketId));
    // waitFor runs the event loop until the task ends, so the scope, message and dialog checks
    // below see the finished state.
    switch (row.command) {
    case Command::Receipt: QCoro::waitFor(receipts->printReceipt(t)); break;
    case Command::ReceiptAndLabel: QCoro::waitFor(receipts->printReceiptAndConfiguredLabel(t)); break;
    case Command::Label: QCoro::waitFor(receipts->printDeviceLabel(t)); break;
    }
    // The scope is left as it was found.
    EXPECT_FALSE(operations->job().roleScopeActive);
    EXPECT_FALSE(operations->job().paperWidthOverrideMm.has_value());

    QStringList shown;
    for (const Snack& snack : snacks)
        shown.append(snack.message);
    QStringList expected;
    for (const char* message : row.messages)
        expected.append(QString::fromUtf8(message));
    // Whole lists are compared, so an extra message fails as surely as a missing one.
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(dialogs->dialogsShown, 0);

    for (size_t i = 0; i < row.jobs.size(); ++i) {
        const Job& job = row.jobs[i];
        const QString title = QString::fromLatin1(job.titleStart) + QLatin1Char(' ') + t.ticketId;
        const auto captured = cups->waitForTitle(title);
        ASSERT_TRUE(captured) << title.toStdString();
        EXPECT_EQ(captured->queue, QStringLiteral("counter_") + QString::fromLatin1(job.queue));
        // The index gives each job its own file, so the label's PDF does not overwrite the
        // receipt's.
        const auto [page, code] = readBack(captured->bytes, QStringLiteral("job%1").arg(i));
        // One point is 0.353 mm, so a size rounded to the nearest whole point is at most 0.18 mm
        // off and still passes.
        EXPECT_NEAR(page.width(), job.widthMm, 0.2) << title.toStdString();
        // Braced: a gtest assertion opens an if of its own.
        if (job.heightMm > 0) {
            EXPECT_NEAR(page.height(), job.heightMm, 0.2) << title.toStdString();
        } else {
            // A roll page has no fixed length to compare with, so it only has to be taller than it
            // is wide.
            EXPECT_GT(page.height(), job.widthMm) << title.toStdString();
        }
        if (job.qr == Code::TrackingLink) {
            EXPECT_EQ(code, receiptTrackingLink(workshop(), t.ticketId));
        } else if (job.qr == Code::TicketId) {
            EXPECT_EQ(code, t.ticketId);
        }
    }
    // Nothing else was printed for this ticket.
    int printed = 0;
    for (const auto& job : cups->capturedJobs())
        if (job.title.endsWith(QLatin1Char(' ') + t.ticketId))
            ++printed;
    // The loop above would miss a surplus job. For the row that expects no jobs, this count of
    // zero is the check that nothing was printed.
    EXPECT_EQ(printed, int(row.jobs.size()));
}

const char* const kReceiptSent = "Receipt sent to USB printer";
const char* const kLabelSent = "Device label sent to USB printer";

// Paper and label size follow the printer that takes the job. With receipts on the secondary, the
// receipt is 80 mm wide on "second" and the label uses the main size, 50 × 30. With labels on the
// secondary, the receipt stays at 58 mm on "main" and the label takes the secondary size, 70 × 40.
const StageCase kStages[] = {
    {{"Paper58"}, "70000001", 58, "auto_38", Secondary::Off, 58, "auto_38", false, Command::Receipt,
     {{"main", "Service receipt", 58, 0, Code::TrackingLink}}, {kReceiptSent}},
    {{"Paper80"}, "70000002", 80, "auto_38", Secondary::Off, 58, "auto_38", false, Command::Receipt,
     {{"main", "Service receipt", 80, 0, Code::TrackingLink}}, {kReceiptSent}},
    {{"A5Document"}, "70000003", 148, "auto_38", Secondary::Off, 58, "auto_38", false, Command::Receipt,
     {{"main", "Service receipt", 148, 210, Code::TrackingLink}}, {kReceiptSent}},
    {{"A4Document"}, "70000004", 210, "auto_38", Secondary::Off, 58, "auto_38", false, Command::Receipt,
     {{"main", "Service receipt", 210, 297, Code::TrackingLink}}, {kReceiptSent}},
    {{"SecondaryOffPrintsTheReceiptOnly"}, "70000005", 80, "50x30", Secondary::Off, 58, "70x40", false,
     Command::ReceiptAndLabel, {{"main", "Service receipt", 80, 0, Code::TrackingLink}}, {kReceiptSent}},
    {{"SecondaryTakesReceiptsAt80WhileMainIsA4"}, "70000006", 210, "50x30", Secondary::Receipts, 80, "70x40", false,
     Command::ReceiptAndLabel,
     {{"second", "Service receipt", 80, 0, Code::TrackingLink}, {"main", "Device label", 50, 30, Code::TicketId}},
     {kReceiptSent, kLabelSent}},
    {{"SecondaryTakesLabels"}, "70000007", 58, "50x30", Secondary::Labels, 80, "70x40", false,
     Command::ReceiptAndLabel,
     {{"main", "Service receipt", 58, 0, Code::TrackingLink}, {"second", "Device label", 70, 40, Code::TicketId}},
     {kReceiptSent, kLabelSent}},
    {{"LabelAloneAt100x150"}, "70000008", 58, "100x150", Secondary::Off, 58, "auto_38", false, Command::Label,
     {{"main", "Device label", 100, 150, Code::TicketId}}, {kLabelSent}},
    // The document stage gives up silently; the image print then needs the same PDF for its
    // page and says why it cannot print.
    {{"DocumentPdfThatThrows"}, "70000009", 210, "auto_38", Secondary::Off, 58, "auto_38", true, Command::Receipt, {},
     {"Failed to print receipt via USB: the document receipt could not be laid out"}},
};
INSTANTIATE_TEST_SUITE_P(Stages, ReceiptStages, ::testing::ValuesIn(kStages), CaseName());

TEST_F(ReceiptFixture, BluetoothBytesReachTheLinkWhole)
{
    // The Bluetooth stage follows only an image print that declines, which the desktop path
    // never does; its pieces still have to fit, so they are driven one after the other here.
    bluetooth.connected = false;
    workshop().saveSetting(Setting::selectedPrinterMac, QStringLiteral("00:11:22:33:44:55"));
    ASSERT_TRUE(QCoro::waitFor(printers->connectSelectedPrinter(false)));
    const QByteArray bytes = QCoro::waitFor(receipts->buildReceiptBytes(ticket()));
    EXPECT_TRUE(QCoro::waitFor(printers->writeBluetoothBytesReliable(bytes)));
    // Joining the chunks ignores where the bytes were cut, but a lost, repeated or swapped chunk
    // still shows.
    EXPECT_EQ(bluetooth.chunks.join(), bytes);
    EXPECT_EQ(bluetooth.connectedAddress, QStringLiteral("00:11:22:33:44:55"));
}

TEST_F(ReceiptFixture, TestPrintUsesANewUnsavedSampleTicket)
{
    workshop().saveSetting(Setting::printerPaperWidthMm, 58);
    const DeviceModel sample = receipts->sampleTicket();
    EXPECT_EQ(sample.ticketId, QStringLiteral("00424242"));
    EXPECT_EQ(sample.customerName, QStringLiteral("عميل تجريبي"));
    // No row id means that the sample was not stored; the device count around printTest confirms
    // that printing does not store it either.
    EXPECT_FALSE(sample.id.has_value());
    EXPECT_DOUBLE_EQ(sample.estimatedCost, 20000);
    EXPECT_DOUBLE_EQ(sample.paid, 5000);
    const ServiceReceiptValues values = serviceReceiptValues(workshop(), sample);
    EXPECT_EQ(values.extraPayments, workshop().regional()->formatMoney(0));
    EXPECT_EQ(values.totalPaid, workshop().regional()->formatMoney(5000));
    // 20000 estimated less 5000 paid, with no extra payments, leaves 15000.
    EXPECT_EQ(values.remaining, workshop().regional()->formatMoney(15000));
    const auto before = workshop().db().reads().getDevices().size();
    dialogs->choice = std::nullopt;
    QCoro::waitFor(receipts->printTest());
    EXPECT_EQ(workshop().db().reads().getDevices().size(), before);
    EXPECT_EQ(dialogs->dialogsShown, 1);  // no printer chosen: the system dialog, closed
    ASSERT_FALSE(snacks.isEmpty());
    EXPECT_EQ(snacks.back().message, QStringLiteral("Print failed or timed out"));
}

} // namespace
