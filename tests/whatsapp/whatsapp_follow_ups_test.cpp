#include "whatsapp/whatsapp_fixture.h"

#include "support/records.h"
#include "support/refused_write.h"

#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>

using Json = nlohmann::ordered_json;

// Delivered tickets in a real store, the follow-ups switched on with a delay of 7 days.
class FollowUps : public WhatsappFixture
{
protected:
    static constexpr qint64 kDelayMs = 7 * WhatsappFollowUps::kDayMs;

    void SetUp() override
    {
        WhatsappFixture::SetUp();
        workshop().saveSetting(Setting::whatsappDeviceFollowUpDelayDays, 7);
        workshop().saveSetting(Setting::whatsappDeviceFollowUpEnabled, true);
    }
    // Status 3 is what makes a ticket count as delivered, and updatedAt is taken as the moment of
    // delivery. The row goes into the store only, so the controller doesn't know it until
    // loadData() runs.
    DeviceModel delivered(const QString& id, qint64 updatedAt, const QString& phone = QStringLiteral("07701234567"))
    {
        DeviceModel d = records::ticket(id, updatedAt);
        d.status = 3;
        d.customerPhone = phone;
        store().tickets().insertDevice(d);
        return d;
    }
    QStringList candidateIds()
    {
        QStringList ids;
        for (const DeviceModel& d : ops().followUps().candidates(clock.nowMs()))
            ids.append(d.ticketId);
        return ids;
    }
    QStringList queuedTicketIds()
    {
        QStringList ids;
        for (const Json& body : outbox())
            ids.append(QString::fromStdString(body.value("ticketId", std::string())));
        return ids;
    }
    QString storedSet() { return store().getSettings().value(QStringLiteral("whatsappDeviceFollowUpSentTicketsJsonV1")); }
};

// A was updated exactly 7 days ago and is due; B, one millisecond younger, is not. C is older than
// the delay but has status 2, D has no usable time (0), and E's phone is only spaces, so none of
// them is picked.
TEST_F(FollowUps, CandidatesStartExactlyAtTheDelay)
{
    const qint64 now = clock.nowMs();
    delivered(QStringLiteral("A"), now - kDelayMs);
    delivered(QStringLiteral("B"), now - kDelayMs + 1);
    DeviceModel ready = records::ticket(QStringLiteral("C"), now - 2 * kDelayMs);
    ready.status = 2;
    store().tickets().insertDevice(ready);
    delivered(QStringLiteral("D"), 0);
    delivered(QStringLiteral("E"), now - 2 * kDelayMs, QStringLiteral("   "));
    // A phone without a digit can never be sent: it must not hold one of the twelve places.
    delivered(QStringLiteral("F"), now - 2 * kDelayMs, QStringLiteral("no phone"));
    workshop().loadData();
    EXPECT_EQ(candidateIds(), QStringList{QStringLiteral("A")});
}

TEST_F(FollowUps, TwentyDueTicketsSendTheTwelveOldestInOrder)
{
    link();
    const qint64 now = clock.nowMs();
    QStringList oldestFirst;
    for (int i = 0; i < 20; ++i) {
        // Inserted newest first, so the order comes from the times, not the rows.
        const QString id = QStringLiteral("T%1").arg(19 - i, 2, 10, QLatin1Char('0'));
        // T19 lies 19 minutes beyond the delay and T00 exactly on it, so all twenty are due and a
        // higher number means an older ticket.
        delivered(id, now - kDelayMs - (19 - i) * 60'000);
    }
    for (int i = 19; i >= 0; --i)
        oldestFirst.append(QStringLiteral("T%1").arg(i, 2, 10, QLatin1Char('0')));
    workshop().loadData();
    const qint64 versionBefore = workshop().settings().cloud().localDataVersionMs();
    // A bump stamps the clock's time, so the clock must move first or the new version could equal
    // the old one.
    clock.advance(1000);

    awaitVoid(ops().followUps().maybeRun());
    // One run takes at most twelve: T19 down to T08 go out, and T07 to T00 wait for the next run.
    EXPECT_EQ(queuedTicketIds(), oldestFirst.mid(0, 12));
    EXPECT_EQ(lastSnack(), QStringLiteral("12 follow-up message(s) were queued."));
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), clock.nowMs());
    EXPECT_GT(workshop().settings().cloud().localDataVersionMs(), versionBefore);
    QStringList sortedSent = oldestFirst.mid(0, 12);
    sortedSent.sort();
    QStringList held = workshop().settings().whatsapp().whatsappDeviceFollowUpSentTickets();
    held.sort();
    EXPECT_EQ(held, sortedSent);
    EXPECT_EQ(storedSet(), QStringLiteral("[\"") + sortedSent.join(QStringLiteral("\",\"")) + QStringLiteral("\"]"));

    const std::vector<Json> queued = outbox();
    const Json& first = queued.front();
    EXPECT_EQ(first["eventKey"], "device_follow_up");
    EXPECT_EQ(first["priority"], 10);
    EXPECT_EQ(first["statusLabel"], "Delivered");
    EXPECT_EQ(keysOf(first).back(), "priority");

    // The twelve remembered tickets are no longer candidates, so this run sends the remaining
    // eight and position 12 of the outbox is T07.
    awaitVoid(ops().followUps().maybeRun());
    EXPECT_EQ(queuedTicketIds().mid(12), oldestFirst.mid(12));
}

// The first run is held open by slow replies while the hourly timer fires twice. A second run
// started meanwhile could pick the same tickets again and push the log past three sends.
TEST_F(FollowUps, TheTimerFiringWhileARunSendsStartsNoSecondRun)
{
    link();
    for (int i = 0; i < 3; ++i)
        delivered(QStringLiteral("S%1").arg(i), clock.nowMs() - kDelayMs - i);
    workshop().loadData();
    // Each send is answered only after a while, so the hour passes twice during the run.
    ASSERT_TRUE(standin->script({{"service", "whatsapp"}, {"action", "send_status_notification"}, {"times", 3},
                                 {"delayMs", 150}, {"body", {{"ok", true}, {"session", {{"connection", "open"}}}}}}));
    // The requests' own time-outs run on the event loop's clock here, so that moving the
    // controller's hour on fires the follow-up timer alone.
    QtTimerFactory requestTimers;
    TimerFactory::setInstance(&requestTimers);
    QSignalSpy done(controller->feedback(), &WorkshopFeedback::snackRequested);
    ASSERT_TRUE(ops().followUps().updateEnabled(true));
    ASSERT_TRUE(ops().followUps().isRunning());
    timers.advance(3'600'000);
    timers.advance(3'600'000);
    // A snack wakes the wait, but it need not be the closing one, so the loop looks at isRunning()
    // again each time; waiting also turns the event loop that delivers the replies.
    while (ops().followUps().isRunning())
        ASSERT_TRUE(done.wait(5000));
    // requestTimers is local to this test, so the factory must point back at the fixture's timers
    // before it is destroyed.
    TimerFactory::setInstance(&timers);
    EXPECT_EQ(sentActions("send_status_notification").size(), 3u);
    EXPECT_EQ(workshop().settings().whatsapp().whatsappDeviceFollowUpSentTickets().size(), 3);
    EXPECT_EQ(lastSnack(), QStringLiteral("3 follow-up message(s) were queued."));
}

// The run asks the service for the connection once, finds no open session, and stops before any
// send. The ticket is not put in the sent set, so it stays due for a later run.
TEST_F(FollowUps, WithoutALinkNothingIsSentAndNothingRemembered)
{
    delivered(QStringLiteral("A"), clock.nowMs() - kDelayMs);
    workshop().loadData();
    awaitVoid(ops().followUps().maybeRun());
    EXPECT_EQ(sentActions("status").size(), 1u);
    EXPECT_TRUE(sentActions("send_status_notification").empty());
    EXPECT_TRUE(workshop().settings().whatsapp().whatsappDeviceFollowUpSentTickets().isEmpty());
}

TEST_F(FollowUps, AFailedSendKeepsTheTicketACandidateAndShowsNothing)
{
    link();
    delivered(QStringLiteral("A"), clock.nowMs() - kDelayMs);
    workshop().loadData();
    // The service knows the phone in its international form: 07701234567 under Iraq's 964 becomes
    // 9647701234567.
    control(QStringLiteral("fail_phone"), {{"phone", "9647701234567"}});
    awaitVoid(ops().followUps().maybeRun());
    EXPECT_EQ(ops().whatsappLastError(), QStringLiteral("send_failed"));
    EXPECT_EQ(snacks->count(), 0);
    EXPECT_EQ(candidateIds(), QStringList{QStringLiteral("A")});
}

TEST_F(FollowUps, ARefusedSentSetKeepsNeitherTheSetNorTheDataVersionAndTheTicketStaysDue)
{
    link();
    delivered(QStringLiteral("A"), clock.nowMs() - kDelayMs);
    workshop().loadData();
    const QString setBefore = storedSet();
    const QString version = storedDataVersion();
    const qint64 shown = workshop().settings().cloud().localDataVersionMs();
    clock.advance(1000);
    // The trigger refuses this one key only. A data version stored by a separate write would still
    // get through and show up as a difference below.
    db().exec(QStringLiteral("CREATE TRIGGER refuse_sent BEFORE INSERT ON settings WHEN NEW.key = "
                             "'whatsappDeviceFollowUpSentTicketsJsonV1' BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"));
    awaitVoid(ops().followUps().maybeRun());
    EXPECT_EQ(storedSet(), setBefore);
    EXPECT_TRUE(workshop().settings().whatsapp().whatsappDeviceFollowUpSentTickets().isEmpty());
    EXPECT_EQ(storedDataVersion(), version);
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), shown);
    EXPECT_EQ(candidateIds(), QStringList{QStringLiteral("A")});

    // Remembered, the set and its data version are kept in one commit.
    db().exec(QStringLiteral("DROP TRIGGER refuse_sent"));
    clock.advance(1000);
    awaitVoid(ops().followUps().maybeRun());
    EXPECT_EQ(storedSet(), QStringLiteral("[\"A\"]"));
    EXPECT_EQ(storedDataVersion(), QString::number(clock.nowMs()));
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), clock.nowMs());
    EXPECT_TRUE(candidateIds().isEmpty());
}

TEST_F(FollowUps, TheSettersStoreBumpAndRestartTheTimer)
{
    const qint64 before = workshop().settings().cloud().localDataVersionMs();
    clock.advance(1000);
    // 400 is cut to the upper limit of 365, and the snack gives the stored value, not the
    // requested one.
    EXPECT_TRUE(ops().followUps().updateDelayDays(400));
    EXPECT_EQ(workshop().settings().whatsapp().whatsappDeviceFollowUpDelayDays(), 365);
    EXPECT_EQ(lastSnack(), QStringLiteral("Messages will be sent 365 day(s) after delivery."));
    EXPECT_GT(workshop().settings().cloud().localDataVersionMs(), before);
    EXPECT_EQ(timers.activeCount(), 1);
    EXPECT_TRUE(ops().followUps().updateEnabled(false));
    EXPECT_EQ(lastSnack(), QStringLiteral("Post-delivery follow-up messages disabled."));
    EXPECT_EQ(timers.activeCount(), 0);
    EXPECT_EQ(store().getSettings().value(QStringLiteral("whatsappDeviceFollowUpEnabled")), QStringLiteral("0"));
}

TEST_F(FollowUps, TheMessageGivesTheDeliveryDate)
{
    // The ticket isn't put in the store: buildMessage() is handed the model itself. The spaces
    // around the id are trimmed, which the newline right after the number proves, and an empty
    // customer name becomes the general greeting.
    DeviceModel d = records::ticket(QStringLiteral(" 10000001 "), QDateTime(QDate(2026, 3, 7), QTime(15, 0)).toMSecsSinceEpoch());
    d.customerName = QString();
    const QString text = ops().followUps().buildMessage(d);
    EXPECT_TRUE(text.contains(QStringLiteral("Hello Dear customer 👋"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Ticket: 10000001\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Delivered on: ") + workshop().regional()->formatDateTimeFromMillis(d.updatedAt)));
}

TEST_F(FollowUps, TheHourlyTimerFollowsTheSwitchAndStopsWithTheController)
{
    // No delivered ticket: each run ends at once, asking nothing of the service.
    ops().followUps().refreshLifecycle();
    EXPECT_TRUE(ops().followUps().isTimerRunning());
    ASSERT_TRUE(ops().followUps().updateEnabled(false));
    EXPECT_FALSE(ops().followUps().isTimerRunning());
    ASSERT_TRUE(ops().followUps().updateEnabled(true));
    EXPECT_TRUE(ops().followUps().isTimerRunning());

    // Closing is final: a later refreshLifecycle() leaves the timer stopped even though the switch
    // is still on.
    ops().followUps().close();
    EXPECT_FALSE(ops().followUps().isTimerRunning());
    ops().followUps().refreshLifecycle();
    EXPECT_FALSE(ops().followUps().isTimerRunning());
    EXPECT_TRUE(sentActions("send_status_notification").empty());
}
