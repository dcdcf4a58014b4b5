/*
 * Follows print jobs through PrintOperations, from the stored printer choice and the preview to
 * the print service and the message shown at the end. One group of tests uses the real CUPS
 * service on a private scheduler with scripted dialogs and compares the jobs that arrive there;
 * the other uses a service whose direct print stays unanswered until a gate opens. A test installs
 * its service and saves its settings before it prints, then judges the outcome by captured jobs,
 * dialog counts and the snacks list. The scheduler is shared between tests, so queues are removed
 * after each one and the scheduler itself is stopped at the end of the run.
 */
#include "printing_fixture.h"

#include "printing/image_pdf.h"
#include "printing/print_preview_dialog_state.h"
#include "support/required_part.h"
#include "support/cups_scheduler.h"

#include <QtGui/QPainter>

#include <gtest/gtest.h>

namespace {

// The black band keeps the page from being blank, and 58 mm makes it a roll receipt. Tests that
// compare bytes keep one result in a variable instead of building twice, so they do not depend on
// two builds being identical.
QByteArray samplePdf()
{
    QImage image(360, 500, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).fillRect(20, 20, 300, 60, Qt::black);
    return buildImagePdf(image, 0, 58);
}

// The real CUPS service on the private scheduler, its dialogs scripted.
class PrintPathsOnQueues : public PrintingFixture
{
protected:
    // The base fixture has to be set up first, since the settings and useService below work on
    // what it provides. The service gets the same dialogs object the test holds, so a choice
    // scripted later in the test body still reaches it.
    void SetUp() override
    {
        PrintingFixture::SetUp();
        QString error;
        cups = PrivateCupsScheduler::shared(&error);
        if (!cups)
            KORVANTA_REAL_PART_MISSING("no private print scheduler: " << error.toStdString());
        dialogs = std::make_shared<ScriptedPrintDialogs>();
        workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
        service = std::make_unique<CupsPrintService>(dialogs);
        useService(*service);
        // Nothing in this fixture answers a preview request, so the preview is turned off to let
        // jobs go straight to the printer or the dialog.
        workshop().saveSetting(Setting::printPreviewBeforePrint, false);
    }
    void TearDown() override
    {
        // The list is empty when SetUp found no scheduler, so the null pointer is not used here.
        // Queues left behind would appear in the lists offered to later tests.
        for (const QString& queue : queues)
            cups->removeQueue(queue);
        PrintingFixture::TearDown();
    }
    // The name is recorded even if adding failed, so the clean-up covers it too. Returning it lets
    // a call be nested inside setDefault.
    QString addQueue(const QString& name, const QString& description)
    {
        EXPECT_TRUE(cups->addQueue(name, description));
        queues.append(name);
        return name;
    }
    // For CUPS the id is the queue name and the display name is its description. They are stored
    // separately, which is how a renamed queue can still be found by its id.
    void choose(const QString& id, const QString& name)
    {
        workshop().saveSetting(Setting::selectedDesktopPrinterUrl, id);
        workshop().saveSetting(Setting::selectedDesktopPrinterName, name);
    }
    // Runs the job to its end. True means the request was dealt with, not that paper came out: the
    // refused queues below also give true, and their failure shows only in the snacks.
    bool printPdf(const QByteArray& pdf, const QString& jobName)
    {
        return QCoro::waitFor(operations->printPdfViaSystemDialog(
            [pdf]() -> QCoro::Task<QByteArray> { co_return pdf; }, jobName, QStringLiteral("تم"),
            QStringLiteral("Receipt sent"), 58));
    }

    // Not owned: the shared scheduler outlives the fixture and is stopped by the global
    // environment at the end.
    PrivateCupsScheduler* cups = nullptr;
    std::shared_ptr<ScriptedPrintDialogs> dialogs;
    std::unique_ptr<CupsPrintService> service;
    QStringList queues;
};

TEST_F(PrintPathsOnQueues, DirectPrintSendsTheBuiltBytesUnderTheJobName)
{
    addQueue(QStringLiteral("front_desk"), QStringLiteral("Front desk"));
    const QList<PrinterDescription> listed = service->listPrinters();
    const auto front = PrintOperations::findDesktopPrinter(QStringLiteral("Front desk"), listed, QStringLiteral("front_desk"));
    ASSERT_TRUE(front);
    EXPECT_EQ(front->name, QStringLiteral("Front desk"));
    EXPECT_TRUE(front->isAvailable);
    choose(front->id, front->name);

    const QByteArray pdf = samplePdf();
    // Submits past PrintOperations first, to show that the bytes and a non-ASCII title reach the
    // scheduler unchanged. The second print below takes the full route and must not open a dialog.
    const int id = CupsPrintService::submitPdf(pdf, QStringLiteral("وصل صيانة 12345678"), QStringLiteral("front_desk"));
    ASSERT_GT(id, 0);
    const auto captured = cups->waitForJob(id);
    ASSERT_TRUE(captured);
    EXPECT_EQ(captured->bytes, pdf);
    EXPECT_EQ(captured->title, QStringLiteral("وصل صيانة 12345678"));

    EXPECT_TRUE(printPdf(pdf, QStringLiteral("Service receipt 1")));
    EXPECT_EQ(dialogs->dialogsShown, 0);
    ASSERT_FALSE(snacks.isEmpty());
    EXPECT_EQ(snacks.back().message, QStringLiteral("Receipt sent"));
    EXPECT_FALSE(snacks.back().isError);
}

TEST_F(PrintPathsOnQueues, ChosenQueueThatIsGoneGivesTheNoticeThenTheDialogPrintsElsewhere)
{
    addQueue(QStringLiteral("back_room"), QStringLiteral("Back room"));
    choose(QStringLiteral("removed_queue"), QStringLiteral("Old printer"));
    // The first field names a queue and the second a file path; the tests fill one and leave the
    // other empty.
    dialogs->choice = PrintDialogChoice{QStringLiteral("back_room"), QString()};
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));

    const QByteArray pdf = samplePdf();
    EXPECT_TRUE(printPdf(pdf, QStringLiteral("Receipt gone")));

    // The order matters: the notice about the missing printer comes before the dialog, and the
    // success message follows the job sent to the other queue.
    ASSERT_EQ(snacks.size(), 2);
    EXPECT_EQ(snacks[0].message, QStringLiteral("Selected printer is not available, rescan and choose another printer"));
    EXPECT_EQ(snacks[1].message, QStringLiteral("Receipt sent"));
    EXPECT_EQ(dialogs->dialogsShown, 1);
    // The fresh list replaced the stale one.
    EXPECT_FALSE(operations->desktopPrinterRows().isEmpty());
    // printPdf gives back no job id, so the job is looked up by its title, which therefore has to
    // be distinct on the shared scheduler.
    const auto job = cups->waitForTitle(QStringLiteral("Receipt gone"));
    ASSERT_TRUE(job);
    EXPECT_EQ(job->bytes, pdf);
}

TEST_F(PrintPathsOnQueues, RenamedQueueRewritesTheChoiceAndPrintsDirectly)
{
    addQueue(QStringLiteral("counter"), QStringLiteral("Counter"));
    choose(QStringLiteral("counter"), QStringLiteral("Counter"));
    // Only the description changes; the queue name, and so the stored id, stays valid. The stored
    // display name is now out of date.
    ASSERT_TRUE(cups->setDescription(QStringLiteral("counter"), QStringLiteral("Counter (new name)")));

    // Not yet in the listed printers: the service is asked again.
    EXPECT_TRUE(printPdf(samplePdf(), QStringLiteral("Renamed job")));

    EXPECT_EQ(dialogs->dialogsShown, 0);
    // The new name must reach both the settings in memory and the stored ones, or the old name
    // would come back when the settings are next loaded.
    EXPECT_EQ(workshop().settings().printing().selectedDesktopPrinterName(), QStringLiteral("Counter (new name)"));
    const auto stored = storedSettings();
    EXPECT_EQ(stored.value(QStringLiteral("selectedDesktopPrinterUrl")), QStringLiteral("counter"));
    EXPECT_EQ(stored.value(QStringLiteral("selectedDesktopPrinterName")), QStringLiteral("Counter (new name)"));
    EXPECT_TRUE(cups->waitForTitle(QStringLiteral("Renamed job")));
}

TEST_F(PrintPathsOnQueues, SecondJobWaitsForTheFirstsDialog)
{
    addQueue(QStringLiteral("labels_q"), QStringLiteral("Labels"));
    Gate personPrints;
    // The scripted dialog stays open until this gate is opened, which holds the first job in the
    // middle of printing.
    dialogs->waitFor = &personPrints;
    dialogs->choice = PrintDialogChoice{QStringLiteral("labels_q"), QString()};
    const QByteArray pdf = samplePdf();
    const auto job = [&](const QString& name) {
        // Captures by value because the name is a temporary of the calling line, gone long before
        // the second job gets its turn.
        return operations->withConfiguredPrinterForRole<bool>(QStringLiteral("receipts"), [=, this]() -> QCoro::Task<bool> {
            // The builder is made before the co_await: GCC 12 destroys a capturing lambda
            // that is a temporary of a co_await expression once too often.
            PrintOperations::PdfBuilder build = [pdf]() -> QCoro::Task<QByteArray> { co_return pdf; };
            co_return co_await operations->printPdfViaSystemDialog(build, name, QString(), QStringLiteral("ok"), 58);
        });
    };
    auto first = job(QStringLiteral("First"));
    auto second = job(QStringLiteral("Second"));
    QCoreApplication::processEvents();
    // The dialog waits for the person, however long: no time bound closes it.
    timers.advance(60'000);
    // Both jobs have been started, yet one dialog is up and the current job is still First: the
    // second waits for its turn instead of opening a dialog on top.
    EXPECT_EQ(dialogs->dialogsShown, 1);
    EXPECT_TRUE(snacks.isEmpty());
    EXPECT_TRUE(operations->isPrinting());
    EXPECT_EQ(operations->printingJobName(), QStringLiteral("First"));

    personPrints.open();
    EXPECT_TRUE(QCoro::waitFor(std::move(first)));
    // The second job needs some turns of the event loop to reach its dialog. The limit of 50 turns
    // makes a stuck job fail the check below instead of hanging the test.
    for (int turn = 0; turn < 50 && dialogs->dialogsShown < 2; ++turn)
        QCoreApplication::processEvents();
    ASSERT_EQ(dialogs->dialogsShown, 2);
    // Opened again only once the second dialog is up, because a waiter on a signal misses one sent
    // before it began to wait.
    personPrints.open();
    EXPECT_TRUE(QCoro::waitFor(std::move(second)));
    EXPECT_TRUE(cups->waitForTitle(QStringLiteral("First")));
    EXPECT_TRUE(cups->waitForTitle(QStringLiteral("Second")));
    EXPECT_FALSE(operations->isPrinting());
}

TEST_F(PrintPathsOnQueues, PrintToFileWritesTheBytesThere)
{
    dialogs->choice = PrintDialogChoice{QString(), path(QStringLiteral("out.pdf"))};
    const QByteArray pdf = samplePdf();
    EXPECT_TRUE(printPdf(pdf, QStringLiteral("To file")));
    QFile file(path(QStringLiteral("out.pdf")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), pdf);
}

// A queue the dialog names that cannot print: the job is not sent and the person is told.
struct RefusedQueueCase
{
    const char* name;
    const char* queue;  // what the dialog answers
    bool added;         // the queue exists on the scheduler
    // Needs added to be true as well, since only an existing queue can be stopped.
    bool stopped;
};

class RefusedDialogQueue : public PrintPathsOnQueues, public ::testing::WithParamInterface<RefusedQueueCase>
{
};

TEST_P(RefusedDialogQueue, IsAFailureMessageAndNoJob)
{
    const RefusedQueueCase& c = GetParam();
    const QString queue = QString::fromLatin1(c.queue);
    // A working default queue is present on purpose: a job for a refused queue must not slip
    // through to the default, not even when the dialog names no queue.
    ASSERT_TRUE(cups->setDefault(addQueue(QStringLiteral("refusal_default"), QStringLiteral("Default"))));
    if (c.added)
        addQueue(queue, QStringLiteral("Refusing"));
    if (c.stopped) {
        ASSERT_TRUE(cups->stopQueue(queue));
    }
    dialogs->choice = PrintDialogChoice{queue, QString()};

    const QString jobName = QStringLiteral("Refused ") + QString::fromLatin1(c.name);
    // The dialog did answer, so the request counts as handled and gives true; the error appears
    // only as a message.
    EXPECT_TRUE(printPdf(samplePdf(), jobName));

    // The stopped queue exists on the scheduler but is not offered; the scripted answer names it
    // anyway, as if it had stopped after the list was made.
    EXPECT_EQ(dialogs->offeredQueues, QStringList{QStringLiteral("refusal_default")});
    ASSERT_EQ(snacks.size(), 1);
    EXPECT_TRUE(snacks[0].isError);
    EXPECT_EQ(snacks[0].message, QStringLiteral("Print failed or timed out"));
    EXPECT_FALSE(operations->isPrinting());
    // Compares titles instead of counting jobs, since the shared scheduler may hold jobs of other
    // tests. The case name keeps each title distinct.
    for (const auto& job : cups->capturedJobs()) {
        EXPECT_NE(job.title, jobName);
    }
}

INSTANTIATE_TEST_SUITE_P(Queues, RefusedDialogQueue,
                         ::testing::Values(RefusedQueueCase{"NoQueueNamed", "", false, false},
                                           RefusedQueueCase{"MissingQueue", "never_added", false, false},
                                           RefusedQueueCase{"StoppedQueue", "stopped_q", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintPathsOnQueues, ChosenPrinterThatIsStoppedGoesToTheDialog)
{
    addQueue(QStringLiteral("paused_desk"), QStringLiteral("Paused desk"));
    ASSERT_TRUE(cups->stopQueue(QStringLiteral("paused_desk")));
    ASSERT_TRUE(cups->setDefault(addQueue(QStringLiteral("spare_desk"), QStringLiteral("Spare desk"))));
    choose(QStringLiteral("paused_desk"), QStringLiteral("Paused desk"));
    dialogs->choice = PrintDialogChoice{QStringLiteral("spare_desk"), QString()};

    const QByteArray pdf = samplePdf();
    EXPECT_TRUE(printPdf(pdf, QStringLiteral("Around the paused desk")));

    // The stopped printer is left out of the dialog's list, so the person can pick only the spare
    // one.
    EXPECT_EQ(dialogs->offeredQueues, QStringList{QStringLiteral("spare_desk")});
    const auto job = cups->waitForTitle(QStringLiteral("Around the paused desk"));
    ASSERT_TRUE(job);
    EXPECT_EQ(job->queue, QStringLiteral("spare_desk"));
    EXPECT_EQ(job->bytes, pdf);
    ASSERT_FALSE(snacks.isEmpty());
    EXPECT_EQ(snacks.back().message, QStringLiteral("Receipt sent"));
}

// A printer that accepts the request and never answers.
class HangingService final : public PrintService
{
public:
    // Printing waits for this gate's signal, so a test can leave a job unanswered and still
    // deliver a late answer by opening it.
    Gate never;
    int dialogs = 0;
    bool canListPrinters() override { return true; }
    QList<PrinterDescription> listPrinters() override
    {
        PrinterDescription printer;
        printer.id = QStringLiteral("q");
        printer.name = QStringLiteral("Q");
        return {printer};
    }
    QCoro::Task<bool> printDirect(const PrintRequest&, const QString&) override
    {
        co_await qCoro(&never, &Gate::opened);
        co_return true;
    }
    QCoro::Task<bool> printWithDialog(const PrintRequest&) override
    {
        // Counts the call and reports success, so an unwanted fallback to the dialog shows up in
        // the count and not as a hang.
        ++dialogs;
        co_return true;
    }
    QCoro::Task<std::optional<PrinterDescription>> pickPrinter(const QString&) override { co_return std::nullopt; }
};

class UnansweredPrint : public PrintingFixture {};

TEST_F(UnansweredPrint, AfterTwentyFiveSecondsShowsTheNoticeAndNeverOpensTheDialog)
{
    HangingService hanging;
    useService(hanging);
    workshop().saveSetting(Setting::printPreviewBeforePrint, false);
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
    workshop().saveSetting(Setting::selectedDesktopPrinterUrl, QStringLiteral("q"));
    workshop().saveSetting(Setting::selectedDesktopPrinterName, QStringLiteral("Q"));

    auto task = operations->printImageOnDesktopUsb(
        []() -> QCoro::Task<std::optional<QImage>> {
            QImage image(384, 200, QImage::Format_RGB32);
            image.fill(Qt::white);
            co_return image;
        },
        QString(), QStringLiteral("failed"), QStringLiteral("Hanging job"), QString(), QStringLiteral("done"));
    // Lets the job reach the service and start its wait before the test clock moves; time advanced
    // earlier would not count towards the limit.
    QCoreApplication::processEvents();
    timers.advance(PrintOperations::kPrintServiceWaitMs - 1);
    // One millisecond short of the limit there must be no message yet; the next millisecond ends
    // the wait.
    EXPECT_TRUE(snacks.isEmpty());
    timers.advance(1);
    EXPECT_TRUE(QCoro::waitFor(std::move(task)));

    // Exactly one message, and no success text: the printer may already have the job, so the
    // outcome is reported as unknown.
    ASSERT_EQ(snacks.size(), 1);
    EXPECT_EQ(snacks[0].message,
              QStringLiteral("The printer did not confirm the job in time. Check it before printing again."));
    EXPECT_EQ(hanging.dialogs, 0) << "a second print of the same document could follow";
    // A late answer of the service is ignored.
    hanging.never.open();
    EXPECT_EQ(snacks.size(), 1);
}

TEST_F(UnansweredPrint, ImageBuilderThatGivesNothingShowsTheCallersText)
{
    HangingService hanging;
    useService(hanging);
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
    EXPECT_TRUE(QCoro::waitFor(operations->printImageOnDesktopUsb(
        []() -> QCoro::Task<std::optional<QImage>> { co_return std::nullopt; }, QString(),
        QStringLiteral("Failed to print receipt via USB"), QStringLiteral("Job"), QString(), QStringLiteral("done"))));
    ASSERT_EQ(snacks.size(), 1);
    EXPECT_EQ(snacks[0].message, QStringLiteral("Failed to print receipt via USB"));
    // With no image there is nothing to send, so the caller's failure text is the whole outcome
    // and the dialog is not tried.
    EXPECT_EQ(hanging.dialogs, 0);
}

TEST_F(UnansweredPrint, PdfBuilderThatThrowsGivesFalseWithoutAWord)
{
    HangingService hanging;
    useService(hanging);
    EXPECT_FALSE(QCoro::waitFor(operations->printPdfViaSystemDialog(
        []() -> QCoro::Task<QByteArray> {
            throw std::runtime_error("no pdf");
            // Unreachable, but co_return is what makes this lambda a coroutine. Without it the
            // exception would leave the call itself instead of the returned task.
            co_return QByteArray();
        },
        QStringLiteral("Job"), QString(), QStringLiteral("done"), 210)));
    EXPECT_TRUE(snacks.isEmpty());
}

// The previews: only Print goes on; the lines name the paper as the job will be sent.
class Previews : public PrintingFixture
{
protected:
    void SetUp() override
    {
        PrintingFixture::SetUp();
        useService(hanging);
        workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
        // Answers each preview at once, so no test waits for a person. The lines are copied before
        // answering, while the state is surely still open, and the answer is read at that moment,
        // so a test may change it after SetUp.
        QObject::connect(operations.get(), &PrintOperations::previewRequested, [this](PrintPreviewDialogState* state) {
            shown.append({state->paperLabel(), state->sendAsLine(), state->isPdf()});
            state->answer(answer);
        });
    }
    struct Shown { QString paper; QString sendAs; bool pdf; };
    HangingService hanging;
    QList<Shown> shown;
    bool answer = true;
};

TEST_F(Previews, LabelOnTheImagePathIsALabelAndOnThePdfPathThermalPaper)
{
    QImage image(304, 180, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Height comes before width here, so 30, 50 reads as 50×30mm in the lines. The same size is
    // worded as a label for an image and as thermal paper for a PDF.
    EXPECT_TRUE(QCoro::waitFor(operations->confirmPrintPreview(image, QStringLiteral("Label"), 30, 50)));
    EXPECT_TRUE(QCoro::waitFor(operations->confirmPdfPrintPreview(QStringLiteral("Label"), samplePdf(), 30, 50)));
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].paper, QStringLiteral("50×30mm"));
    EXPECT_EQ(shown[0].sendAs, QStringLiteral("Will be sent as 50×30mm label"));
    EXPECT_EQ(shown[1].sendAs, QStringLiteral("Will be sent as 50×30mm thermal paper"));
    EXPECT_TRUE(shown[1].pdf);
}

TEST_F(Previews, WidthZeroTakesTheEffectivePaperAndCancelStopsThePrint)
{
    workshop().saveSetting(Setting::printerPaperWidthMm, 148);
    answer = false;
    QImage image(1008, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Width 0 falls back to the stored paper width, 148 mm, which is shown as A5. False here means
    // the person did not press Print.
    EXPECT_FALSE(QCoro::waitFor(operations->confirmPrintPreview(image, QStringLiteral("A5 job"), 0, 0)));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].paper, QStringLiteral("A5"));
    EXPECT_EQ(shown[0].sendAs, QStringLiteral("Will be sent as A5 pages"));

    // Cancelled in the preview: handled, nothing printed, nothing said.
    workshop().saveSetting(Setting::selectedDesktopPrinterUrl, QStringLiteral("q"));
    // Unlike the confirm call above, the print call gives true on a cancel, so its caller does not
    // take it for a failure.
    EXPECT_TRUE(QCoro::waitFor(operations->printPdfViaSystemDialog(
        []() -> QCoro::Task<QByteArray> { co_return samplePdf(); }, QStringLiteral("J"), QString(), QStringLiteral("done"), 148)));
    EXPECT_TRUE(snacks.isEmpty());
    EXPECT_EQ(hanging.dialogs, 0);
}

TEST_F(Previews, OffMeansNoDialogAndTheBuilderIsNotEvenRun)
{
    workshop().saveSetting(Setting::printPreviewBeforePrint, false);
    bool built = false;
    // With previews off the answer is yes straight away; running the builder would only cost time,
    // as its image would be shown to nobody.
    EXPECT_TRUE(QCoro::waitFor(operations->confirmPrintPreviewFromBuilder(
        [&]() -> QCoro::Task<std::optional<QImage>> {
            built = true;
            co_return std::nullopt;
        },
        QString(), QStringLiteral("failed"), QStringLiteral("J"))));
    EXPECT_FALSE(built);
    EXPECT_TRUE(shown.isEmpty());

    workshop().saveSetting(Setting::printPreviewBeforePrint, true);
    // With previews on the builder does run, and an empty result stops the print with the caller's
    // text instead of opening an empty preview.
    EXPECT_FALSE(QCoro::waitFor(operations->confirmPrintPreviewFromBuilder(
        []() -> QCoro::Task<std::optional<QImage>> { co_return std::nullopt; }, QString(), QStringLiteral("failed"),
        QStringLiteral("J"))));
    ASSERT_EQ(snacks.size(), 1);
    EXPECT_EQ(snacks[0].message, QStringLiteral("failed"));
}

// Stops the shared scheduler while the application still runs.
class SchedulerShutdown : public ::testing::Environment
{
public:
    void TearDown() override { PrivateCupsScheduler::stopShared(); }
};
// Registered during static initialisation, before any test runs. GoogleTest owns the environment
// and deletes it, so the pointer must not be deleted here; it exists only to give the call a place
// at namespace scope.
const auto* const kShutdown = ::testing::AddGlobalTestEnvironment(new SchedulerShutdown);

} // namespace
