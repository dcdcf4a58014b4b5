// The sending status card: what the service's queue figures, its pause and the clock make of
// the usage, the pause notice, the counters, the queue card and the limits text (times read in
// UTC, as the tests run).
#include "whatsapp/whatsapp_fixture.h"

#include "support/named_case.h"
#include "whatsapp/whatsapp_sending_overview_state.h"

#include <gtest/gtest.h>

using Json = nlohmann::ordered_json;

namespace {

// In milliseconds, the unit of clock.nowMs(), so 61 * kMinute is 3,660,000 ms and can be added
// straight to the fixture's time.
constexpr qint64 kMinute = 60'000;

// One row of the table: the upper fields go into the reply, the lower ones are expectations. A row
// that sets no expectation for a text leaves it unchecked, so each case tests just the rule it is
// named after.
struct OverviewCase : NamedCase
{
    // The figures the service reports; times relative to now (0: none).
    int sent = 0;
    int limit = 250;
    int queued = 0;
    int sending = 0;
    qint64 nextIn = 0;
    int failed = 0;
    int risk = 0;
    // A negative value gives a pause that has already ended, which differs from 0, where no end
    // time is sent at all.
    qint64 pausedFor = 0;
    // Must not be null, unlike the expectations below: it is written into the JSON as a string,
    // and an empty one is a case of its own.
    const char* reason = "";
    int minDelay = 25;
    int maxDelay = 45;
    // What the card shows; null: not looked at in this row.
    const char* usage = nullptr;
    const char* remaining = nullptr;
    double ratio = -1;  // below 0: not looked at
    const char* usageColor = nullptr;
    const char* pill = nullptr;
    const char* pauseTitle = nullptr;
    const char* pauseRemaining = nullptr;
    const char* riskColor = nullptr;
    const char* failedColor = nullptr;
    const char* queueTitle = nullptr;
    const char* queueLine = nullptr;
    const char* queueBadge = nullptr;
    const char* limitsLine = nullptr;  // one whole line of the limits text
};

// Starts from the defaults, an unpaused link with 250 messages a day, an empty queue and delays of
// 25 to 45 seconds, so a row states only what differs.
OverviewCase row(const char* name)
{
    OverviewCase c;
    c.name = name;
    return c;
}

// GoogleTest builds these rows while registering the tests, before any fixture or clock exists,
// which is why their times are offsets. Assigning a fresh row() to c resets every field, so
// nothing carries over from the row before.
std::vector<OverviewCase> overviewCases()
{
    std::vector<OverviewCase> cases;
    OverviewCase c = row("NoLimitYet");
    // With a limit of 0 there is nothing to divide by: the texts become dashes and the ratio is 0,
    // which is still checked because only negative ratios are skipped.
    c.limit = 0, c.usage = "—", c.remaining = "—", c.ratio = 0,
    c.limitsLine = "• The current limit is shown after connection and increases after warm-up.";
    cases.push_back(c);
    c = row("OverTheLimit");
    // 260 of 250 would leave -10 and a ratio of 1.04; the card is expected to stop at 0 and 1
    // while the usage text keeps the true count.
    c.sent = 260, c.remaining = "0", c.ratio = 1, c.usageColor = "#f59e0b", c.usage = "260 / 250",
    c.limitsLine = "• The current limit is 250 messages per day and increases after warm-up.";
    cases.push_back(c);
    c = row("NinetyPercentIsAmber");
    // 225 / 250 is exactly 0.9, so the amber range includes its lower edge.
    c.sent = 225, c.ratio = 0.9, c.usageColor = "#f59e0b", c.remaining = "25";
    cases.push_back(c);
    c = row("BelowNinetyPercentIsGreen");
    // 224 / 250 is 0.896, one message short of amber.
    c.sent = 224, c.usageColor = "#16a34a";
    cases.push_back(c);
    c = row("NoDelayKnown");
    // The maximum stays at 45, so a missing minimum alone is enough to drop the numbers from the
    // sentence.
    c.minDelay = 0, c.limitsLine = "• A safe delay is applied between messages.";
    cases.push_back(c);
    c = row("DelayRange");
    c.limitsLine = "• A safe delay of 25–45 seconds is applied between messages.";
    cases.push_back(c);
    c = row("PauseOverIsActive");
    // The end time lies one minute in the past, so the pause no longer counts. The empty title is
    // a real expectation, not a skipped one.
    c.pausedFor = -kMinute, c.queued = 3, c.pill = "Active", c.pauseTitle = "",
    c.queueLine = "Sending will start automatically shortly.";
    cases.push_back(c);
    c = row("ThirtySecondsLeft");
    // Half a minute rounds up to 1 min, so a running pause does not read as 0 min.
    c.pausedFor = 30'000, c.reason = "risk_protection", c.pauseRemaining = "1 min";
    cases.push_back(c);
    c = row("SixtyOneMinutesLeft");
    c.pausedFor = 61 * kMinute, c.reason = "risk_protection", c.pauseRemaining = "1h 1m";
    cases.push_back(c);
    c = row("ExactlyTwoHoursLeft");
    // The minutes are kept even at zero: 120 minutes read as 2h 0m, not 2h.
    c.pausedFor = 120 * kMinute, c.reason = "risk_protection", c.pauseRemaining = "2h 0m";
    cases.push_back(c);
    c = row("EmptyReasonWithoutFailuresIsProtection");
    // The reason stays empty here, and failed = 0 decides for the protection wording; the next row
    // changes only the failure count and gets the pause wording.
    c.pausedFor = 10 * kMinute, c.pill = "Protection period", c.pauseTitle = "Protection after linking";
    cases.push_back(c);
    c = row("EmptyReasonWithFailuresIsATemporaryPause");
    c.pausedFor = 10 * kMinute, c.failed = 2, c.pill = "Safety pause", c.pauseTitle = "Sending is temporarily paused";
    cases.push_back(c);
    c = row("NewLinkProtection");
    c.pausedFor = 10 * kMinute, c.reason = "new_link_protection", c.pill = "Protection period",
    c.pauseTitle = "Protection after linking";
    cases.push_back(c);
    c = row("ReconnectProtection");
    c.pausedFor = 10 * kMinute, c.reason = "reconnect_protection", c.pill = "Safety pause",
    c.pauseTitle = "Protection after reconnecting";
    cases.push_back(c);
    c = row("RepeatedFailures");
    c.pausedFor = 10 * kMinute, c.reason = "repeated_failures", c.pill = "Safety pause",
    c.pauseTitle = "Safety pause after failed sends";
    cases.push_back(c);
    c = row("RiskProtection");
    c.pausedFor = 10 * kMinute, c.reason = "risk_protection", c.pill = "Safety pause",
    c.pauseTitle = "Safety pause to protect the number";
    cases.push_back(c);
    c = row("UnknownReason");
    // A reason the card does not know falls back to the general title, the same one as an empty
    // reason with failures.
    c.pausedFor = 10 * kMinute, c.reason = "maintenance", c.pill = "Safety pause",
    c.pauseTitle = "Sending is temporarily paused";
    cases.push_back(c);
    c = row("Risk69IsPurple");
    c.risk = 69, c.riskColor = "#7c3aed", c.failedColor = "#64748b";
    cases.push_back(c);
    c = row("Risk70IsRed");
    // Red starts at 70 itself, since 69 is purple in the row above. The failure counter turns red
    // at the first failure.
    c.risk = 70, c.riskColor = "#dc2626", c.failed = 1, c.failedColor = "#dc2626";
    cases.push_back(c);
    c = row("OneSendingNothingQueued");
    c.sending = 1, c.queueTitle = "Sending 1 message(s) now", c.queueLine = "The current message is being sent now.",
    c.queueBadge = "1";
    cases.push_back(c);
    c = row("SendingWithMoreQueued");
    // The badge adds both counts, 1 + 2 = 3, while the line names only the 2 still waiting.
    c.sending = 1, c.queued = 2, c.queueLine = "2 more message(s) are waiting in the queue.", c.queueBadge = "3";
    cases.push_back(c);
    c = row("QueuedWhilePaused");
    c.queued = 3, c.pausedFor = 10 * kMinute, c.reason = "repeated_failures", c.queueTitle = "3 message(s) waiting to send",
    c.queueLine = "Sending starts automatically after the protection period.";
    cases.push_back(c);
    c = row("QueuedWithANextTime");
    // The fixture's clock starts at 10:30 UTC, so five minutes later reads 10:35 AM.
    c.queued = 3, c.nextIn = 5 * kMinute, c.queueLine = "Next message time: 10:35 AM";
    cases.push_back(c);
    c = row("QueuedWithoutANextTime");
    c.queued = 3, c.queueLine = "Sending will start automatically shortly.";
    cases.push_back(c);
    c = row("NothingQueued");
    c.queueTitle = "No messages are being sent", c.queueLine = "Scheduled and actively sending messages will appear here.",
    c.queueBadge = "0";
    cases.push_back(c);
    return cases;
}

class SendingOverview : public WhatsappFixture, public ::testing::WithParamInterface<OverviewCase>
{
protected:
    // The figures as a reply of the service carries them.
    void serve(const OverviewCase& c)
    {
        // Read once, so the next message time and the end of the pause are counted from the same
        // instant. An offset of 0 is sent as a plain 0, not as now.
        const qint64 now = clock.nowMs();
        ops().applyWhatsappSession(Json{
            {"ok", true},
            {"session", {{"connection", "open"}}},
            {"managedSession",
             {{"messagesSentToday", c.sent},
              {"dailyMessageLimit", c.limit},
              {"queuedMessagesCount", c.queued},
              {"sendingMessagesCount", c.sending},
              {"nextQueuedMessageAtMs", c.nextIn == 0 ? 0 : now + c.nextIn},
              {"failedMessagesCount", c.failed},
              {"riskScore", c.risk},
              {"pausedUntilMs", c.pausedFor == 0 ? 0 : now + c.pausedFor},
              {"pauseReason", c.reason},
              {"minimumDelaySeconds", c.minDelay},
              {"maximumDelaySeconds", c.maxDelay}}}});
    }
};

TEST_P(SendingOverview, ShowsWhatTheFiguresMean)
{
    const OverviewCase& c = GetParam();
    serve(c);
    // Created after the reply was applied, so the card has to take up figures that are already
    // there. As a local it is also gone before the fixture is torn down.
    WhatsappSendingOverviewState state;
    state.setOperations(&ops());
    // Null skips the check, while "" demands an empty text.
    const auto expectText = [](const QString& shown, const char* expected, const char* what) {
        if (expected) {
            EXPECT_EQ(shown, QString::fromUtf8(expected)) << what;
        }
    };
    // QColor::name() gives lowercase #rrggbb, so the expected colours in the table must be written
    // that way.
    const auto expectColor = [](const QColor& shown, const char* expected, const char* what) {
        if (expected) {
            EXPECT_EQ(shown.name(), QString::fromLatin1(expected)) << what;
        }
    };
    expectText(state.usageText(), c.usage, "usage");
    expectText(state.remainingText(), c.remaining, "remaining");
    if (c.ratio >= 0) {
        EXPECT_DOUBLE_EQ(state.usageRatio(), c.ratio);
    }
    expectColor(state.usageColor(), c.usageColor, "bar");
    expectText(state.statusPill(), c.pill, "pill");
    // The title is read only while paused; otherwise an empty text stands in, which is how
    // PauseOverIsActive shows that there is no notice.
    if (c.pauseTitle)
        expectText(state.paused() ? state.pauseTitle() : QString(), c.pauseTitle, "notice");
    expectText(state.pauseRemaining(), c.pauseRemaining, "remaining time");
    expectColor(state.riskColor(), c.riskColor, "risk");
    expectColor(state.failedColor(), c.failedColor, "failed");
    expectText(state.queueTitle(), c.queueTitle, "queue title");
    expectText(state.queueLine(), c.queueLine, "queue line");
    expectText(state.queueBadge(), c.queueBadge, "queue badge");
    if (c.limitsLine) {
        // The text is split into lines and one must match in full, so extra words in a line fail
        // the case.
        EXPECT_TRUE(state.limitsText().split(QLatin1Char('\n')).contains(QString::fromUtf8(c.limitsLine)))
            << state.limitsText().toStdString();
    }
}

// CaseName() supplies the suffix of each test name; GoogleTest needs these to be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Figures, SendingOverview, ::testing::ValuesIn(overviewCases()), CaseName());

// The tests below take no row, so they need a fixture without the parameter interface.
class SendingOverviewClock : public WhatsappFixture
{
};

TEST_F(SendingOverviewClock, ThePauseFollowsTheClockWithoutAReply)
{
    ops().applyWhatsappSession(Json{{"session", {{"connection", "open"}}},
                                    {"managedSession", {{"pausedUntilMs", clock.nowMs() + 45 * kMinute},
                                                        {"pauseReason", "reconnect_protection"}}}});
    WhatsappSendingOverviewState state;
    state.setOperations(&ops());
    ASSERT_TRUE(state.paused());
    EXPECT_EQ(state.pauseRemaining(), QStringLiteral("45 min"));
    EXPECT_EQ(state.pauseClock(), QStringLiteral("11:15 AM"));

    // Moving the clock alone does not run the card's timer; advancing the timers by one interval
    // triggers the rebuild that reads the new time. 45 - 30 leaves 15 minutes.
    clock.advance(30 * kMinute);
    timers.advance(WhatsappSendingOverviewState::kRebuildIntervalMs);
    EXPECT_EQ(state.pauseRemaining(), QStringLiteral("15 min"));
    // Now the full 45 minutes have passed, and the pause ends with no new reply applied.
    clock.advance(15 * kMinute);
    timers.advance(WhatsappSendingOverviewState::kRebuildIntervalMs);
    EXPECT_FALSE(state.paused());
    EXPECT_EQ(state.statusPill(), QStringLiteral("Active"));
}

TEST_F(SendingOverviewClock, TheAccountLineAndTheArabicTextsKeepNumbersLeftToRight)
{
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("ar"));
    ops().applyWhatsappSession(Json{{"session", {{"connection", "open"}}},
                                    {"managedSession",
                                     {{"messagesSentToday", 12},
                                      {"dailyMessageLimit", 250},
                                      {"minimumDelaySeconds", 25},
                                      {"maximumDelaySeconds", 45}}}});
    WhatsappSendingOverviewState state;
    state.setOperations(&ops());
    // The reply carries no account details, so the line stays empty.
    EXPECT_TRUE(state.accountLine().isEmpty());
    // U+2066 and U+2069 isolate the figures as left-to-right; without them the surrounding Arabic
    // could show 12 / 250 in reverse order.
    EXPECT_EQ(state.usageText(), QChar(0x2066) + QStringLiteral("12 / 250") + QChar(0x2069));
    EXPECT_TRUE(state.limitsText().contains(QChar(0x2066) + QStringLiteral("250") + QChar(0x2069) + QStringLiteral(" رسالة يومياً")));
    const auto iso = [](const char* n) { return QChar(0x2066) + QString::fromLatin1(n) + QChar(0x2069); };
    EXPECT_TRUE(state.limitsText().contains(QStringLiteral(" من ") + iso("25") + QStringLiteral(" إلى ") + iso("45")
                                            + QStringLiteral(" ثانية بين الرسائل.")))
        << state.limitsText().toStdString();
}

// The expected widths fit gaps of 8: four counters give (524 - 24) / 4 = 125 and (500 - 24) / 4 =
// 119, and below 500 two give (499 - 8) / 2 = 245.5.
TEST_F(SendingOverviewClock, CountersShareTheRowFourOrTwoWide)
{
    EXPECT_DOUBLE_EQ(WhatsappSendingOverviewState::counterWidth(524), 125);
    EXPECT_DOUBLE_EQ(WhatsappSendingOverviewState::counterWidth(500), 119);
    EXPECT_DOUBLE_EQ(WhatsappSendingOverviewState::counterWidth(499), 245.5);
}

} // namespace
