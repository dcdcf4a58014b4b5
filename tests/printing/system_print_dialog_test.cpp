/*
 * Tests that drive Qt's real print and printer choice dialogs against a private CUPS scheduler.
 * Each fixture adds two queues in SetUp and removes them again in TearDown, so a test starts from
 * known queues. A print or pick is started as a coroutine, then the event loop is run until the
 * dialog is visible, a button is clicked, and the loop runs again until the coroutine ends. The
 * parameterised test then compares the job title, the last snack message and the busy flags with
 * what its case expects. The picker test checks the stored printer setting instead.
 */
#include "receipt_fixture.h"

#include "printing/print_preview_dialog_state.h"
#include "printing/receipt_ticket_prints.h"
#include "printing/report_printing.h"
#include "printing/stock_printing.h"
#include "support/cups_scheduler.h"
#include "support/required_part.h"
#include "tickets/device_form_state.h"
#include "tickets/ticket_operations.h"

#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace {

// Two queues, the second the scheduler's default, so that the first listed is not it.
const QString kDialogBenchQueue = QStringLiteral("dialog_bench");
const QString kDialogDefaultQueue = QStringLiteral("dialog_counter");

// The dialog of this kind once it is on screen; null when none opened in time.
template <typename Dialog>
Dialog* shownDialog()
{
    // The wait runs the event loop, which lets a dialog opened by a pending coroutine appear while
    // this function is still waiting for it.
    Dialog* shown = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            // Visibility matters as well as type: a dialog that was answered earlier may still
            // exist hidden, and clicking that one would leave the new one open.
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<Dialog*>(window); dialog && dialog->isVisible())
                    shown = dialog;
            return shown != nullptr;
        },
        20000);
    return shown;
}

} // namespace

enum class DialogDocument { NewTicketForm, SaleReceipt };
enum class DialogAnswer { Print, Cancel };
// Stopped takes effect before the print starts. The removal happens later, between the dialog
// opening and the button press, so the dialog has already offered a queue that is gone when the
// answer comes.
enum class DialogQueue { Ready, Stopped, RemovedWhileTheDialogIsOpen };

struct DialogCase
{
    // Becomes the last part of the test's name, so it must be unique within the suite and hold
    // only letters, digits and underscores.
    const char* name;
    DialogDocument document;
    int paperWidthMm;  // 58: the receipt image; 210: the receipt PDF
    DialogAnswer answer;
    DialogQueue queue;
    // True in the table exactly when the answer is Print and the queue is Ready; a cancel, a
    // stopped queue or a removed one makes it false.
    bool printed;      // the job reaches the default queue
};

// With no printer chosen in the application, every receipt goes through Qt's own print
// dialog over the real print service and the private scheduler; the test presses the
// dialog's buttons as a person would.
class SystemPrintDialog : public ReceiptFixture, public ::testing::WithParamInterface<DialogCase>
{
protected:
    void SetUp() override
    {
        // Raised before the base SetUp so that it is already in place for whatever that builds.
        realDialogs = true;
        ReceiptFixture::SetUp();
        QString error;
        cups = PrivateCupsScheduler::shared(&error);
        if (!cups)
            KORVANTA_REAL_PART_MISSING("no private print scheduler: " << error.toStdString());
        ASSERT_TRUE(cups->addQueue(kDialogBenchQueue, QStringLiteral("Bench")));
        ASSERT_TRUE(cups->addQueue(kDialogDefaultQueue, QStringLiteral("Front counter")));
        // The default is the queue added second, so a dialog that merely took the first one listed
        // would fail the check on the offered name.
        ASSERT_TRUE(cups->setDefault(kDialogDefaultQueue));
        reports = std::make_unique<ReportPrinting>(workshop(), *operations, *printers);
        prints = std::make_unique<StockPrinting>(workshop(), *operations, *printers, *reports);
        tickets = std::make_unique<TicketOperations>(workshop());
        ticketPrints = std::make_unique<ReceiptTicketPrints>(*receipts);
        // Only a raw pointer is handed over; the fixture keeps ownership and must keep the object
        // alive as long as tickets can print.
        tickets->setPrints(ticketPrints.get());
        workshop().loadData();
        // The preview comes first, answered Print after it was shown, as the window's
        // preview host answers it.
        workshop().saveSetting(Setting::printPreviewBeforePrint, true);
        QObject::connect(operations.get(), &PrintOperations::previewRequested, [this](PrintPreviewDialogState* state) {
            ++previews;
            // Queued, so the answer is given from the event loop after the signal has returned to
            // its emitter, not in the middle of the emission. With state as the context object,
            // the call is dropped if state is deleted first.
            QMetaObject::invokeMethod(state, [state] { state->answer(true); }, Qt::QueuedConnection);
        });
    }
    void TearDown() override
    {
        // Users go before what they use: the form points to tickets, and prints was built on
        // reports.
        form.reset();
        tickets.reset();
        prints.reset();
        reports.reset();
        // GoogleTest calls TearDown even when SetUp stopped early, so the scheduler may still be
        // null here.
        if (cups) {
            cups->removeQueue(kDialogBenchQueue);
            if (!queueRemoved)
                cups->removeQueue(kDialogDefaultQueue);
        }
        ReceiptFixture::TearDown();
    }

    // Runs a print to its end, answering the dialog as the case says: false when the print
    // had not ended 20 s after the answer, a job left waiting for ever.
    template <typename T>
    bool runThroughDialog(QCoro::Task<T> print, const DialogCase& c)
    {
        bool ended = false;
        QObject alive;
        // The callback is tied to alive, which is declared after ended and so destroyed before it.
        // If this function gives up on a print, a late finish cannot write to a dead local.
        QCoro::connect(std::move(print), &alive, [&ended] { ended = true; });
        auto* dialog = shownDialog<QPrintDialog>();
        if (!dialog) {
            // ASSERT macros return void and cannot be used in a function returning bool, so the
            // failure is recorded by hand and false is returned.
            ADD_FAILURE() << "the system print dialog did not open";
            return false;
        }
        // Read before the click, because the dialog may be gone once it has been answered.
        offered = dialog->printer()->printerName();
        if (c.queue == DialogQueue::RemovedWhileTheDialogIsOpen) {
            EXPECT_TRUE(cups->removeQueue(kDialogDefaultQueue));
            queueRemoved = true;
        }
        // Only direct children are searched, so a button box nested inside one of the dialog's
        // inner widgets is not taken for its own.
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
        if (!buttons) {
            ADD_FAILURE() << "the print dialog has no buttons";
            return false;
        }
        buttons->button(c.answer == DialogAnswer::Print ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        return QTest::qWaitFor([&] { return ended; }, 20000);
    }

    QString printDocument(const DialogCase& c)
    {
        if (c.document == DialogDocument::SaleReceipt) {
            // Each case its own number: the scheduler keeps the jobs of earlier tests.
            static int sales = 0;
            RetailSaleModel sale;
            sale.id = 1;
            // Padded to four digits: the first sale in the process gets 00770001, the next
            // 00770002. A cancelled sale therefore cannot match a job printed by an earlier case.
            sale.receiptNo = QStringLiteral("0077%1").arg(++sales, 4, 10, QLatin1Char('0'));
            sale.itemsCount = 1;
            sale.subtotal = sale.total = sale.paidAmount = 15000;
            sale.createdAt = clock.nowMs();
            EXPECT_TRUE(runThroughDialog(prints->printRetailSaleReceipt(sale), c));
            // Must equal the print job's title to the letter, for example "Sales receipt
            // 00770001", since the test looks the job up by it.
            return QStringLiteral("Sales receipt ") + sale.receiptNo;
        }
        form = std::make_unique<DeviceFormState>();
        form->setOperations(tickets.get());
        form->loadDevice(std::nullopt);
        form->customer()->setCustomerName(QStringLiteral("Sara"));
        form->customer()->setCustomerPhone(QStringLiteral("07701234567"));
        form->intake()->setDeviceModel(QStringLiteral("iPhone 12"));
        form->intake()->setIssue(QStringLiteral("Screen"));
        form->pricing()->setEstimatedCost(QStringLiteral("100"));
        form->pricing()->setPaid(QStringLiteral("20"));
        // Either signal counts as the form having reached its end.
        QObject::connect(form.get(), &DeviceFormState::closeRequested, [this] { formEnded = true; });
        QObject::connect(form.get(), &DeviceFormState::trackingLinkOffered, [this] { formEnded = true; });
        EXPECT_TRUE(runThroughDialog(form->runSubmit(true), c));
        // Expected whatever the dialog's answer was: a print that is cancelled or fails must still
        // leave exactly one stored ticket. Without one, the empty title returned below stops the
        // test.
        EXPECT_EQ(workshop().lists().tickets().devices().size(), 1u);
        return workshop().lists().tickets().devices().empty()
            ? QString()
            : QStringLiteral("Service receipt ") + workshop().lists().tickets().devices().front().ticketId;
    }

    PrivateCupsScheduler* cups = nullptr;
    std::unique_ptr<ReportPrinting> reports;
    std::unique_ptr<StockPrinting> prints;
    // Declared before tickets, which points to it, so it is destroyed after it.
    std::unique_ptr<ReceiptTicketPrints> ticketPrints;
    std::unique_ptr<TicketOperations> tickets;
    std::unique_ptr<DeviceFormState> form;
    bool formEnded = false;
    int previews = 0;
    // The printer name the dialog held when it opened, before any button was pressed.
    QString offered;
    // Tells TearDown that the default queue is already gone and must not be removed twice.
    bool queueRemoved = false;
};

TEST_P(SystemPrintDialog, TheAnsweredDialogPrintsOnItsQueueOrSaysWhyAndNothingStaysBusy)
{
    const DialogCase& c = GetParam();
    workshop().saveSetting(Setting::printerPaperWidthMm, c.paperWidthMm);
    if (c.queue == DialogQueue::Stopped) {
        ASSERT_TRUE(cups->stopQueue(kDialogDefaultQueue));
    }
    // Drops messages left from the setup, so the last one checked below comes from this print.
    snacks.clear();

    const QString jobName = printDocument(c);
    ASSERT_FALSE(jobName.isEmpty());

    EXPECT_EQ(previews, 1);
    // Nothing was chosen in the application: the dialog starts on the system's default.
    EXPECT_EQ(offered, kDialogDefaultQueue);
    ASSERT_FALSE(snacks.isEmpty());
    if (c.printed) {
        const auto job = cups->waitForTitle(jobName);
        ASSERT_TRUE(job) << jobName.toStdString();
        EXPECT_EQ(job->queue, kDialogDefaultQueue);
        // Holds for the 58 mm image receipt too: its job is expected to reach the queue as a PDF,
        // like the wider ones.
        EXPECT_TRUE(job->bytes.startsWith("%PDF"));
        EXPECT_FALSE(snacks.back().isError) << snacks.back().message.toStdString();
    } else {
        // The print has already ended or timed out by now, so the captured jobs are checked once
        // without waiting.
        for (const auto& job : cups->capturedJobs()) {
            EXPECT_NE(job.title, jobName);
        }
        EXPECT_TRUE(snacks.back().isError);
        // A cancel, a stopped queue and a removed queue are all expected to end in this same
        // message.
        EXPECT_EQ(snacks.back().message, QStringLiteral("Print failed or timed out"));
    }
    // Nothing is left busy: the form's "Printing..." is gone and the stored ticket's form
    // goes on to its end (its Save stays off by design: one press, one ticket).
    EXPECT_FALSE(operations->isPrinting());
    EXPECT_FALSE(workshop().status().isBusy());
    // Sale cases never create a form, so these checks apply to ticket cases only.
    if (form) {
        EXPECT_FALSE(form->isPrinting());
        EXPECT_TRUE(formEnded);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Receipts, SystemPrintDialog,
    ::testing::Values(
        DialogCase{"TicketImageOnTheDefaultQueue", DialogDocument::NewTicketForm, 58, DialogAnswer::Print, DialogQueue::Ready, true},
        DialogCase{"TicketPdfOnTheDefaultQueue", DialogDocument::NewTicketForm, 210, DialogAnswer::Print, DialogQueue::Ready, true},
        DialogCase{"TicketDialogCancelled", DialogDocument::NewTicketForm, 58, DialogAnswer::Cancel, DialogQueue::Ready, false},
        DialogCase{"TicketOnAStoppedQueue", DialogDocument::NewTicketForm, 58, DialogAnswer::Print, DialogQueue::Stopped, false},
        DialogCase{"TicketQueueRemovedWhileTheDialogIsOpen", DialogDocument::NewTicketForm, 210, DialogAnswer::Print,
                   DialogQueue::RemovedWhileTheDialogIsOpen, false},
        DialogCase{"SaleReceiptOnTheDefaultQueue", DialogDocument::SaleReceipt, 80, DialogAnswer::Print, DialogQueue::Ready, true},
        DialogCase{"SaleReceiptDialogCancelled", DialogDocument::SaleReceipt, 148, DialogAnswer::Cancel, DialogQueue::Ready, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The printer picker of the settings is a Qt dialog too: its answer reaches the settings.
class SystemPrinterPicker : public ReceiptFixture
{
protected:
    void SetUp() override
    {
        realDialogs = true;
        ReceiptFixture::SetUp();
        QString error;
        cups = PrivateCupsScheduler::shared(&error);
        if (!cups)
            KORVANTA_REAL_PART_MISSING("no private print scheduler: " << error.toStdString());
        ASSERT_TRUE(cups->addQueue(kDialogBenchQueue, QStringLiteral("Bench")));
        ASSERT_TRUE(cups->addQueue(kDialogDefaultQueue, QStringLiteral("Front counter")));
    }
    void TearDown() override
    {
        if (cups) {
            cups->removeQueue(kDialogBenchQueue);
            cups->removeQueue(kDialogDefaultQueue);
        }
        ReceiptFixture::TearDown();
    }
    PrivateCupsScheduler* cups = nullptr;
};

TEST_F(SystemPrinterPicker, TheChosenPrinterIsStoredAndACancelLeavesTheChoice)
{
    // The order matters: the first round stores a choice, and the second cancels and must find
    // that choice intact. The expectations are therefore the same in both rounds.
    for (const bool choose : {true, false}) {
        SCOPED_TRACE(choose ? "chosen" : "cancelled");
        bool ended = false;
        QObject alive;
        QCoro::connect(printers->discovery()->runPrinterPick(false), &alive, [&ended] { ended = true; });
        auto* picker = shownDialog<QInputDialog>();
        ASSERT_TRUE(picker);
        auto* buttons = picker->findChild<QDialogButtonBox*>();
        ASSERT_TRUE(buttons);
        if (choose)
            picker->setTextValue(QStringLiteral("Front counter"));
        buttons->button(choose ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, 20000)) << "the picker's answer never arrived";
        // The picker is given the queue's description, "Front counter", while the setting holds
        // the queue's name, "dialog_counter".
        EXPECT_EQ(workshop().settings().printing().selectedDesktopPrinterUrl(), kDialogDefaultQueue);
        ASSERT_FALSE(snacks.isEmpty());
        // The messages are not cleared between rounds, so after the cancel this is still the first
        // round's message, which shows that the cancel added no different one after it.
        EXPECT_EQ(snacks.back().message, QStringLiteral("Printer selected: Front counter"));
    }
}
