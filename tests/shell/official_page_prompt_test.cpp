/*
 * Drives the official page prompt through its life: a request starts a delay, the delay ends in a
 * show signal, and an answer closes the prompt and records its time. Timers are advanced by hand
 * and the URL opener is replaced, so no test waits or starts a browser. The recorded time is what
 * keeps later requests quiet, and several tests check that it is written only for a real answer.
 */
#include "shell/official_page_prompt.h"

#include "support/workshop_fixture.h"

#include <QtTest/QSignalSpy>

namespace {

class OfficialPrompt : public WorkshopFixture
{
protected:
    void SetUp() override
    {
        WorkshopFixture::SetUp();
        prompt.setWorkshop(&workshop());
        // The opener notes the URL before it returns, so a refused attempt is counted too. It
        // reads openSucceeds when called, which lets a test change the result after set-up.
        prompt.setUrlOpener([this](const QUrl& url) {
            opened << url;
            return openSucceeds;
        });
    }

    OfficialPagePrompt prompt;
    QObject shellItem;
    QList<QUrl> opened;
    bool openSucceeds = true;
};

TEST_F(OfficialPrompt, OpensAfterItsDelayAndLaterRecordsTheAnswer)
{
    QSignalSpy shown(&prompt, &OfficialPagePrompt::showRequested);
    prompt.maybeShow(&shellItem);
    // Stopping one millisecond short and then adding it pins the delay exactly: no signal before
    // kDelayMs, one signal at it.
    timers.advance(OfficialPagePrompt::kDelayMs - 1);
    EXPECT_EQ(shown.count(), 0);
    timers.advance(1);
    ASSERT_EQ(shown.count(), 1);
    EXPECT_TRUE(prompt.isShowing());

    prompt.answer(false);
    EXPECT_FALSE(prompt.isShowing());
    // The answer must reach both the settings in memory and the store, where the time is kept as
    // decimal text.
    EXPECT_EQ(workshop().settings().startup().officialPagePromptShownAtMs(), clock.nowMs());
    EXPECT_EQ(storedSettings().value(QStringLiteral("officialPagePromptShownAtMs")), QString::number(clock.nowMs()));
    EXPECT_TRUE(opened.isEmpty());

    prompt.maybeShow(&shellItem);
    timers.advance(10'000);
    EXPECT_EQ(shown.count(), 1) << "answered once, never asked again";
}

// The requests come at 0, 200 and 500 ms, and the time then runs on to 1500 ms. However the delays
// overlap, one signal may result.
TEST_F(OfficialPrompt, SeveralShellFramesWithinTheDelayOpenOneDialog)
{
    QSignalSpy shown(&prompt, &OfficialPagePrompt::showRequested);
    prompt.maybeShow(&shellItem);
    timers.advance(200);
    prompt.maybeShow(&shellItem);
    timers.advance(300);
    prompt.maybeShow(&shellItem);
    timers.advance(1000);
    EXPECT_EQ(shown.count(), 1);
}

TEST_F(OfficialPrompt, AnAnswerStoredInTheSettingsKeepsItClosed)
{
    workshop().saveSetting(Setting::officialPagePromptShownAtMs, 1);
    QSignalSpy shown(&prompt, &OfficialPagePrompt::showRequested);
    prompt.maybeShow(&shellItem);
    timers.advance(1000);
    EXPECT_EQ(shown.count(), 0);
    // No timer may be running at all: a stored answer stops the request before the delay, not at
    // its end.
    EXPECT_EQ(timers.activeCount(), 0);
}

TEST_F(OfficialPrompt, AShellGoneDuringTheDelayShowsAndRecordsNothing)
{
    QSignalSpy shown(&prompt, &OfficialPagePrompt::showRequested);
    auto item = std::make_unique<QObject>();
    prompt.maybeShow(item.get());
    // The item dies while the delay is still running, so the prompt has to notice this when the
    // timer fires. The time stays 0, which leaves the question open for the next shell frame.
    item.reset();
    timers.advance(1000);
    EXPECT_EQ(shown.count(), 0);
    EXPECT_EQ(workshop().settings().startup().officialPagePromptShownAtMs(), 0);

    prompt.maybeShow(&shellItem);
    timers.advance(1000);
    EXPECT_EQ(shown.count(), 1) << "the next shell frame tries again";
}

// The answer counts even if the opener returns false; the user gets a message and is not asked
// again.
TEST_F(OfficialPrompt, OpeningThePageRecordsTheAnswerEvenWhenTheBrowserRefuses)
{
    openSucceeds = false;
    QSignalSpy snacks(workshop().feedback(), &WorkshopFeedback::snackRequested);
    prompt.maybeShow(&shellItem);
    timers.advance(1000);
    prompt.answer(true);

    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), OfficialPagePrompt::officialPageUrl());
    EXPECT_GT(workshop().settings().startup().officialPagePromptShownAtMs(), 0);
    ASSERT_EQ(snacks.count(), 1);
    EXPECT_TRUE(snacks.first().at(2).toBool());
    EXPECT_FALSE(prompt.isShowing());
}

// Without a shown prompt even a yes must neither open the page nor record a time, or the question
// would be lost before it was asked.
TEST_F(OfficialPrompt, AnAnswerWithoutAnOpenDialogIsIgnored)
{
    prompt.answer(true);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(workshop().settings().startup().officialPagePromptShownAtMs(), 0);
}

} // namespace
