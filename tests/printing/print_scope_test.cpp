/*
 * Runs print jobs through withConfiguredPrinterForRole and checks which printer a job sees while
 * it runs and what is left of its settings afterwards. The set-up gives the two printers different
 * paper widths, 58 and 80, so the width read inside a job tells which printer was chosen. Jobs
 * share one set of fields, so they must run one after another, and a job that ends, even by an
 * exception, has to put back the values it found.
 */
#include "printing_fixture.h"

#include "support/silent_print_service.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// QCoro's waitFor never returns from a task that throws: the error is awaited here instead.
// (A task cannot carry an exception_ptr itself: QCoro keeps its own in the same variant.)
struct Failure
{
    std::exception_ptr error;
};
// Turns an exception of the task into an ordinary result that can be waited for. A null error
// means the task ended normally; its own result is dropped.
template <typename T>
QCoro::Task<Failure> failureOf(QCoro::Task<T> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
        co_return Failure{std::current_exception()};
    }
    co_return Failure{};
}

// Copied while a job runs, because the job fields are reset by the time the caller gets the
// result.
struct Seen
{
    bool scopeActive = false;
    bool secondary = false;
    int widthMm = 0;
    QString labelId;
};

class PrintScope : public PrintingFixture
{
protected:
    void SetUp() override
    {
        PrintingFixture::SetUp();
        useService(service);
        workshop().saveSetting(Setting::printerPaperWidthMm, 58);
        workshop().saveSetting(Setting::printerLabelSizeId, QStringLiteral("auto_38"));
        workshop().saveSetting(Setting::secondaryPrinterEnabled, true);
        workshop().saveSetting(Setting::secondaryPrinterRole, QStringLiteral("labels"));
        workshop().saveSetting(Setting::secondaryPrinterPaperWidthMm, 80);
        workshop().saveSetting(Setting::secondaryPrinterLabelSizeId, QStringLiteral("50×30"));
    }
    Seen seen() const
    {
        const PrintJobFields& job = operations->job();
        return {job.roleScopeActive, job.usesSecondaryPrinter,
                operations->effectivePrinterPaperWidthMm(), operations->effectivePrinterLabelSize().id};
    }
    std::function<QCoro::Task<Seen>()> look()
    {
        return [this]() -> QCoro::Task<Seen> { co_return seen(); };
    }
    // Fits only jobs that started with no override in force; the test that sets 148 beforehand
    // checks its fields itself.
    void expectFieldsCleared()
    {
        const PrintJobFields& job = operations->job();
        EXPECT_FALSE(job.roleScopeActive);
        EXPECT_FALSE(job.usesSecondaryPrinter);
        EXPECT_FALSE(job.paperWidthOverrideMm.has_value());
        EXPECT_FALSE(job.labelSizeOverrideId.has_value());
    }

    SilentPrintService service;
};

TEST_F(PrintScope, SecondPrinterTakesOnlyItsRoleAndEveryFieldComesBack)
{
    const Seen labels = QCoro::waitFor(operations->withConfiguredPrinterForRole<Seen>(QStringLiteral("labels"), look()));
    EXPECT_TRUE(labels.scopeActive);
    EXPECT_TRUE(labels.secondary);
    EXPECT_EQ(labels.widthMm, 80);
    EXPECT_EQ(labels.labelId, QStringLiteral("50x30"));
    expectFieldsCleared();

    // The leading space, the capital letter and the singular form do not send the job to the
    // second printer.
    const Seen receipts = QCoro::waitFor(operations->withConfiguredPrinterForRole<Seen>(QStringLiteral(" Receipt"), look()));
    EXPECT_TRUE(receipts.scopeActive);
    EXPECT_FALSE(receipts.secondary);
    EXPECT_EQ(receipts.widthMm, 58);
    EXPECT_EQ(receipts.labelId, QStringLiteral("auto_38"));
    expectFieldsCleared();

    workshop().saveSetting(Setting::secondaryPrinterEnabled, false);
    const Seen disabled = QCoro::waitFor(operations->withConfiguredPrinterForRole<Seen>(QStringLiteral("labels"), look()));
    EXPECT_FALSE(disabled.secondary);
    EXPECT_EQ(disabled.widthMm, 58);
}

TEST_F(PrintScope, ActionThatThrowsRestoresTheFieldsAndPassesTheSameError)
{
    operations->job().paperWidthOverrideMm = 148;  // a value in force before the scope
    const std::exception_ptr failure = QCoro::waitFor(failureOf(operations->withConfiguredPrinterForRole<int>(
        QStringLiteral("labels"), []() -> QCoro::Task<int> {
            throw std::runtime_error("builder broke");
            // Never reached, but it makes the lambda a coroutine. Without it the exception would
            // leave the call itself instead of being kept in the task.
            co_return 0;
        }))).error;
    bool sameError = false;
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const std::runtime_error& e) {
        sameError = std::string(e.what()) == "builder broke";
    }
    EXPECT_TRUE(sameError);
    EXPECT_EQ(operations->job().paperWidthOverrideMm, std::optional<int>(148));
    EXPECT_FALSE(operations->job().roleScopeActive);

    // The queue is free again: the next job runs.
    const Seen after = QCoro::waitFor(operations->withConfiguredPrinterForRole<Seen>(QStringLiteral("labels"), look()));
    EXPECT_TRUE(after.secondary);
}

// Both jobs are started before either is awaited. The first stops at the gate, the second is
// queued behind it, and opening the gate must let them finish in that order.
TEST_F(PrintScope, SecondJobWaitsForTheFirstAndRunsInItsOwnScope)
{
    Gate firstMayEnd;
    std::vector<QString> order;
    std::optional<Seen> secondSaw;
    std::optional<Seen> firstSawAtEnd;

    auto first = operations->withConfiguredPrinterForRole<void>(QStringLiteral("labels"), [&]() -> QCoro::Task<void> {
        order.push_back(QStringLiteral("first starts"));
        co_await qCoro(&firstMayEnd, &Gate::opened);
        firstSawAtEnd = seen();
        order.push_back(QStringLiteral("first ends"));
    });
    auto second = operations->withConfiguredPrinterForRole<void>(QStringLiteral("receipts"), [&]() -> QCoro::Task<void> {
        order.push_back(QStringLiteral("second runs"));
        secondSaw = seen();
        co_return;
    });
    // Gives the second job the chance to start too early, so that the next check means something.
    QCoreApplication::processEvents();
    EXPECT_FALSE(secondSaw.has_value()) << "the second job ran inside the first one's scope";

    firstMayEnd.open();
    QCoro::waitFor(std::move(first));
    QCoro::waitFor(std::move(second));

    ASSERT_TRUE(secondSaw && firstSawAtEnd);
    EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("first starts"), QStringLiteral("first ends"),
                                           QStringLiteral("second runs")}));
    EXPECT_EQ(firstSawAtEnd->widthMm, 80);   // the first job kept its printer to the end
    EXPECT_FALSE(secondSaw->secondary);
    EXPECT_EQ(secondSaw->widthMm, 58);
    expectFieldsCleared();
}

// The inner call asks for receipts yet sees width 80, the outer job's printer. An ordinary entry
// would queue behind the outer job, which is itself waiting for the inner call, and neither would
// end.
TEST_F(PrintScope, CommandCalledFromInsideAJobUsesThatJobsScope)
{
    const Seen inner = QCoro::waitFor(operations->withConfiguredPrinterForRole<Seen>(
        QStringLiteral("labels"), [this]() -> QCoro::Task<Seen> {
            co_return co_await operations->withConfiguredPrinterForRole<Seen>(QStringLiteral("receipts"), look(),
                                                                                PrintJobEntry::InsideRunningJob);
        }));
    EXPECT_TRUE(inner.secondary);
    EXPECT_EQ(inner.widthMm, 80);
    expectFieldsCleared();
}

} // namespace
