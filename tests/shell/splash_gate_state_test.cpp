/*
 * Checks which view stands in front of the shell during start-up: the splash until start-up is
 * done, then consent, then the hint, then the shell itself. The pure choice is tested by a table
 * of values, and the gate object by changing the workshop's status and settings and watching its
 * signals. StartupConsent writes the two answers that move the gate on, each stored as the time it
 * was given.
 */
#include "shell/splash_gate_state.h"

#include "shell/startup_consent.h"
#include "support/workshop_fixture.h"
#include "support/named_case.h"

#include <QtTest/QSignalSpy>

#include <ostream>

namespace {

struct GateCase : NamedCase
{
    bool bootstrapped;
    // Zero or less means not answered yet, and the same goes for the hint's time below.
    qint64 acceptedAtMs;
    qint64 hintShownAtMs;
    GateView view;
};
class GateChoice : public ::testing::TestWithParam<GateCase> {};

TEST_P(GateChoice, FollowsStartUpThenConsentThenHint)
{
    const GateCase& c = GetParam();
    EXPECT_EQ(gateViewFor(c.bootstrapped, c.acceptedAtMs, c.hintShownAtMs), c.view);
}

INSTANTIATE_TEST_SUITE_P(Values, GateChoice, ::testing::Values(
    GateCase{"StartingShowsSplashWhateverIsStored", false, 5, 5, GateView::Splash},
    GateCase{"FreshInstallationAsksForConsent", true, 0, 0, GateView::Consent},
    GateCase{"ConsentComesBeforeTheHint", true, 0, 5, GateView::Consent},
    GateCase{"NegativeAcceptanceCountsAsMissing", true, -1, 5, GateView::Consent},
    GateCase{"AcceptedButHintNotSeen", true, 5, 0, GateView::Hint},
    GateCase{"NegativeHintTimeCountsAsNotSeen", true, 5, -7, GateView::Hint},
    GateCase{"BothAnsweredShowsTheShell", true, 1, 1, GateView::Shell}),
    CaseName());

class SplashGate : public WorkshopFixture {};

TEST_F(SplashGate, FollowsTheControllerValuesWithoutBeingTold)
{
    SplashGateState gate;
    // From here on the test only changes the workshop and does not call the gate again except to
    // read it, so each new view has to come from the gate's own tracking.
    gate.setWorkshop(&workshop());
    QSignalSpy changes(&gate, &SplashGateState::viewChanged);
    EXPECT_EQ(gate.view(), SplashGateState::View::Splash);

    workshop().status().setIsBootstrapped(true);
    EXPECT_EQ(gate.view(), SplashGateState::View::Consent);

    StartupConsent consent;
    consent.setWorkshop(&workshop());
    ASSERT_TRUE(consent.acceptPrivacyPolicy());
    EXPECT_EQ(gate.view(), SplashGateState::View::Hint);

    ASSERT_TRUE(consent.markStartupHintSeen());
    EXPECT_EQ(gate.view(), SplashGateState::View::Shell);
    // One signal for each step, Splash to Consent to Hint to Shell, and none for a change that
    // leaves the view as it was.
    EXPECT_EQ(changes.count(), 3);
}

TEST_F(SplashGate, ReleasesTheNativeSplashOnceAndOnlyAfterStartUp)
{
    SplashGateState gate;
    gate.setWorkshop(&workshop());
    QSignalSpy released(&gate, &SplashGateState::nativeSplashReleasedChanged);

    // A call made too early must not use up the single release: the next call, after start-up,
    // still has to send the signal.
    gate.releaseNativeSplashOnce();
    EXPECT_EQ(released.count(), 0) << "still on the splash";

    workshop().status().setIsBootstrapped(true);
    gate.releaseNativeSplashOnce();
    // Moves the gate on from Consent to Hint, so the third call comes in another view and still
    // must not release again.
    workshop().saveSetting(Setting::privacyPolicyAcceptedAtMs, 10);
    gate.releaseNativeSplashOnce();
    EXPECT_EQ(released.count(), 1);
    EXPECT_TRUE(gate.nativeSplashReleased());
}

TEST_F(SplashGate, AnswersAreStoredOnceAndNeverReplaced)
{
    StartupConsent consent;
    consent.setWorkshop(&workshop());
    const qint64 first = clock.nowMs();
    ASSERT_TRUE(consent.acceptPrivacyPolicy());
    ASSERT_TRUE(consent.markStartupHintSeen());
    clock.advance(60'000);
    // A repeated answer still reports success but keeps the first time. The clock is a minute
    // ahead by now, so an overwrite would show as first + 60000.
    ASSERT_TRUE(consent.acceptPrivacyPolicy());
    ASSERT_TRUE(consent.markStartupHintSeen());

    EXPECT_EQ(workshop().settings().startup().privacyPolicyAcceptedAtMs(), first);
    EXPECT_EQ(workshop().settings().startup().startupHintShownAtMs(), first);
    // Looks at the stored values as well as the settings in memory, so a second write that reached
    // only one of them is noticed. They are stored as text, hence the conversion.
    const auto stored = storedSettings();
    EXPECT_EQ(stored.value(QStringLiteral("privacyPolicyAcceptedAtMs")), QString::number(first));
    EXPECT_EQ(stored.value(QStringLiteral("startupHintShownAtMs")), QString::number(first));
}

} // namespace
