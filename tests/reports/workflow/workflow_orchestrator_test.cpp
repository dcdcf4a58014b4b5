/*
 * Drives the workflow controller through switching on and off, reloads, failures and closing, and
 * checks when an analysis runs and what remains of its result. Timers and the clock are moved by
 * hand, so delays are exact to the millisecond, but the analysis itself finishes asynchronously
 * and is awaited through runFinished. A test therefore advances the timer first, which starts the
 * run, and then waits for its end. The injected builder counts runs and can throw, and otherwise
 * returns the real analysis.
 */
#include "reports/workflow/workflow_orchestrator.h"

#include "support/workshop_fixture.h"

#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>

#include <atomic>
#include <stdexcept>

namespace {

// The controller over a real store with its timers fired by hand, and an analysis that counts
// its runs and fails when told to.
class OrchestratorFixture : public WorkshopFixture
{
protected:
    void SetUp() override
    {
        WorkshopFixture::SetUp();
        // The expected messages are English, so the language is fixed before the controller
        // exists.
        workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
        orchestrator = std::make_unique<WorkflowOrchestrator>(workshop());
        orchestrator->install();
        // The builder holds a pointer to the fixture, so the controller must not outlive the
        // counters it uses.
        orchestrator->setBuilder([this](const WorkflowInput& input) {
            ++runs;
            if (failing)
                throw std::runtime_error("broken");
            WorkflowOrchestratorResult r = buildLocalWorkflowOrchestratorResult(input);
            r.generatedAtMs = input.nowMs;
            return r;
        });
    }
    void TearDown() override
    {
        // Goes before the base class tears down, because the controller was built on the workshop.
        // Member order alone would also destroy runs and failing before it.
        orchestrator.reset();
        WorkshopFixture::TearDown();
    }
    void switchOn()
    {
        // A failed ASSERT in a helper leaves the helper, not the calling test.
        ASSERT_TRUE(orchestrator->updateTogetherAiEnabled(true));
        timers.advance(WorkflowOrchestrator::kSwitchOnDelayMs);
        waitForRun();
    }
    void waitForRun()
    {
        // The spy must exist before events are processed, or the signal could be missed. wait()
        // runs the event loop for up to five real seconds, independent of the hand-driven timers.
        QSignalSpy finished(orchestrator.get(), &WorkflowOrchestrator::runFinished);
        ASSERT_TRUE(orchestrator->isWorkflowOrchestratorRunning());
        ASSERT_TRUE(finished.wait(5000));
    }
    std::optional<WorkflowOrchestratorResult> result() { return workflowResultOf(orchestrator->workflowOrchestratorResult()); }

    std::unique_ptr<WorkflowOrchestrator> orchestrator;
    // Atomic, like failing, so that the builder may run on another thread while the test reads or
    // sets them.
    std::atomic<int> runs{0};
    std::atomic<bool> failing{false};
};

TEST_F(OrchestratorFixture, SwitchingOnRunsOnceAfterEightyMillisecondsAndOffForgetsTheResult)
{
    ASSERT_TRUE(orchestrator->updateTogetherAiEnabled(true));
    EXPECT_TRUE(workshop().settings().cloud().togetherAiEnabled());
    EXPECT_EQ(storedSettings().value(QStringLiteral("togetherAiEnabled")), QStringLiteral("1"));
    // One millisecond short of the delay nothing may have run; the next one starts it.
    timers.advance(WorkflowOrchestrator::kSwitchOnDelayMs - 1);
    EXPECT_EQ(runs, 0);
    timers.advance(1);
    waitForRun();
    EXPECT_EQ(runs, 1);
    ASSERT_TRUE(result());
    EXPECT_EQ(result()->summaryEn, QStringLiteral("No active devices in workflow right now."));
    EXPECT_FALSE(orchestrator->isWorkflowOrchestratorRunning());

    ASSERT_TRUE(orchestrator->updateTogetherAiEnabled(false));
    EXPECT_FALSE(result());
    EXPECT_TRUE(orchestrator->workflowOrchestratorError().isEmpty());
    EXPECT_EQ(storedSettings().value(QStringLiteral("togetherAiEnabled")), QStringLiteral("0"));
}

TEST_F(OrchestratorFixture, ABurstOfReloadsGivesOneRunAndTheSwitchOffGivesNone)
{
    workshop().loadData();
    workshop().loadData();
    // While switched off, a reload must not even leave a timer behind, which the active count
    // shows.
    timers.advance(5000);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(timers.activeCount(), 0);

    switchOn();
    ASSERT_EQ(runs, 1);
    for (int i = 0; i < 3; ++i) {
        workshop().loadData();
        // Each reload restarts the wait: 100 ms is shorter than the debounce, so three reloads
        // still end in one run.
        timers.advance(100);
    }
    EXPECT_EQ(runs, 1);
    timers.advance(WorkflowOrchestrator::kWorkflowDebounceMs);
    waitForRun();
    EXPECT_EQ(runs, 2);
    timers.advance(5000);
    EXPECT_EQ(runs, 2);
}

TEST_F(OrchestratorFixture, BurstOfReloadsRunsTheAnalysisOnce420MsAfterTheLast)
{
    // Stored before start-up, so the controller finds itself switched on without the switch-on
    // delay.
    putSetting(QStringLiteral("togetherAiEnabled"), QStringLiteral("1"));
    startUp();
    // Start-up's own load already started the debounce; let its run finish first.
    timers.advance(WorkflowOrchestrator::kWorkflowDebounceMs);
    waitForRun();
    runs = 0;
    timers.advance(300);
    workshop().loadData();
    timers.advance(300);
    workshop().loadData();
    // If the second reload had not restarted the wait, the first would have fired 120 ms into this
    // step, at 300 + 120 = 420.
    timers.advance(419);
    EXPECT_FALSE(orchestrator->isWorkflowOrchestratorRunning());
    timers.advance(1);
    waitForRun();
    EXPECT_EQ(runs, 1);
}

TEST_F(OrchestratorFixture, NoDebounceStartsAfterTheControllerCloses)
{
    putSetting(QStringLiteral("togetherAiEnabled"), QStringLiteral("1"));
    startUp();
    ASSERT_TRUE(orchestrator->isWorkflowOrchestratorScheduled());
    workshop().onClose();
    EXPECT_FALSE(orchestrator->isWorkflowOrchestratorScheduled());
    // Closing must do more than stop the pending timer: a later request has to be refused as well.
    orchestrator->scheduleWorkflowOrchestrator();
    EXPECT_EQ(timers.activeCount(), 0);
    timers.advance(10'000);
    EXPECT_EQ(runs, 0);
}

TEST_F(OrchestratorFixture, AFailureKeepsTheLastResultAndSaysSo)
{
    switchOn();
    const qint64 first = result()->generatedAtMs;
    // Moves the time so that a result from the next run could not carry the same generatedAtMs as
    // the first.
    clock.advance(60'000);
    failing = true;
    orchestrator->runWorkflowOrchestrator(true);
    waitForRun();
    ASSERT_TRUE(result());
    EXPECT_EQ(result()->generatedAtMs, first);
    EXPECT_EQ(orchestrator->workflowOrchestratorError(), QStringLiteral("Workflow analysis is currently unavailable."));
    EXPECT_FALSE(orchestrator->isWorkflowOrchestratorRunning());

    // The next good run clears the failure.
    failing = false;
    orchestrator->runWorkflowOrchestrator(false);
    // Checked before waiting: the old error goes when the new run starts, not when it succeeds.
    EXPECT_TRUE(orchestrator->workflowOrchestratorError().isEmpty());
    waitForRun();
    EXPECT_EQ(result()->generatedAtMs, first + 60'000);
}

// Requests during a run differ by origin. A press is dropped, while a reload means the data has
// changed, so it is remembered and leads to one more run: two in all, where a kept press would
// make three.
TEST_F(OrchestratorFixture, AReloadDuringARunRunsOnceMoreAfterItAndAPressIsDropped)
{
    switchOn();
    runs = 0;
    orchestrator->runWorkflowOrchestrator(true);
    ASSERT_TRUE(orchestrator->isWorkflowOrchestratorRunning());
    orchestrator->runWorkflowOrchestrator(true);  // dropped
    workshop().loadData();
    timers.advance(WorkflowOrchestrator::kWorkflowDebounceMs);  // fires while the first still runs
    QSignalSpy finished(orchestrator.get(), &WorkflowOrchestrator::runFinished);
    ASSERT_TRUE(finished.wait(5000));
    // The first wait may return after one signal or after both, so a second wait is needed only if
    // the count is still below two.
    if (finished.count() < 2) {
        ASSERT_TRUE(finished.wait(5000));
    }
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(orchestrator->isWorkflowOrchestratorRunning());
}

TEST_F(OrchestratorFixture, AnalyzeNowWhileOffOnlyAsksToSwitchOn)
{
    QSignalSpy snacks(workshop().feedback(), &WorkshopFeedback::snackRequested);
    // With true, as for a press, the refusal is announced in a message; its text is the signal's
    // second argument.
    orchestrator->runWorkflowOrchestrator(true);
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(orchestrator->isWorkflowOrchestratorRunning());
    ASSERT_EQ(snacks.count(), 1);
    EXPECT_EQ(snacks.at(0).at(1).toString(), QStringLiteral("Enable AI workflow orchestrator first."));
}

TEST_F(OrchestratorFixture, ARefusedSwitchWriteChangesNothing)
{
    // Has to come before the triggers, which would refuse this write too.
    switchOn();
    ASSERT_TRUE(result());
    // SQLite fires different triggers for an update and an insert, so both are blocked and the
    // test does not depend on how the setting is written. The WHEN clause leaves other settings
    // writable.
    AppDatabase::instance().database().execute(QStringLiteral(
        "CREATE TRIGGER refuse_switch BEFORE UPDATE ON settings WHEN NEW.key = 'togetherAiEnabled' "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    AppDatabase::instance().database().execute(QStringLiteral(
        "CREATE TRIGGER refuse_switch_insert BEFORE INSERT ON settings WHEN NEW.key = 'togetherAiEnabled' "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    QSignalSpy snacks(workshop().feedback(), &WorkshopFeedback::snackRequested);
    EXPECT_FALSE(orchestrator->updateTogetherAiEnabled(false));
    // The setting and the result must both survive, so the switch may take effect only after its
    // write succeeded.
    EXPECT_TRUE(workshop().settings().cloud().togetherAiEnabled());
    EXPECT_TRUE(result());
    ASSERT_GE(snacks.count(), 1);
    EXPECT_EQ(snacks.last().at(0).toString(), QStringLiteral("Error"));
    EXPECT_NE(snacks.last().at(1).toString(), QStringLiteral("AI workflow orchestrator disabled"));
}

TEST_F(OrchestratorFixture, TheCopyHoldsOpenTicketsAndTheTextsOfTheRunLanguage)
{
    // Replaces the English set during set-up. The texts are chosen when the input is taken, so the
    // change counts without a new controller.
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("ar"));
    const WorkflowInput input = orchestrator->takeInput();
    EXPECT_EQ(input.unassignedText, QStringLiteral("غير مسند"));
    EXPECT_EQ(input.nowMs, clock.nowMs());
    EXPECT_TRUE(input.openDevices.empty());
}

} // namespace
