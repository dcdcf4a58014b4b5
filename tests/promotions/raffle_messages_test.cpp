// The winners' congratulations sent through the real WhatsApp client to the stand-in's
// sending service: one request per winner, a phone without digits counted as failed without
// a request, a phone the service refuses counted and kept as the last error, one report; the
// draw holds isBusy for its write only while the wheel's drawing flag spans the messages.

#include "promotion_messages_fixture.h"

#include "support/records.h"

#include "data/row_writes.h"
#include "data/schema.h"

#include <gtest/gtest.h>

namespace raffle_messages_test {

// Checks how a finished draw's winners become WhatsApp requests, and what the user and the busy
// state show meanwhile. Tests either hand built winners straight to the sender or run a whole draw
// from stored tickets, then compare the requests that went out, the messages accepted into the
// outbox and the last snack. Expected ids and keys are rebuilt from the fixture's clock, so it
// must read the same at the check as at the send.
class RaffleMessages : public PromotionMessagesFixture
{
protected:
    // The draw time lies one second before the clock, so a key built from it cannot be mistaken
    // for one built from the send time.
    RaffleCampaignModel campaign()
    {
        RaffleCampaignModel c;
        c.id = 7;
        c.title = QStringLiteral("Ramadan draw");
        c.prizeName = QStringLiteral("AirPods");
        c.drawnAt = clock.nowMs() - 1000;
        return c;
    }
    // Name and phone go in raw, so trimming and number formatting are left to the code under test.
    static RaffleWinnerModel winner(const QString& name, const QString& phone)
    {
        RaffleWinnerModel w;
        w.customerName = name;
        w.customerPhone = phone;
        return w;
    }
    static QString messageOf(const Json& body) { return QString::fromStdString(body["message"].get<std::string>()); }
};

TEST_F(RaffleMessages, APhoneWithoutDigitsAndARefusedOneAreCountedAsFailed)
{
    link();
    // The refusal is registered in international form: 07703333333 loses its leading 0 and gains
    // 964, giving 9647703333333.
    control(QStringLiteral("fail_phone"), {{"phone", "9647703333333"}});
    awaitVoid(promotions->raffles().sendRaffleWinnerWhatsappNotifications(
        campaign(), {winner(QStringLiteral(" Ali "), QStringLiteral("0770 111 1111")), winner(QStringLiteral("Nobody"), QStringLiteral("---")),
                     winner(QStringLiteral("Caro"), QStringLiteral("07703333333"))}));
    // Three winners make two requests, because "---" has no digits to dial. The refused number was
    // still requested, so it counts here but is absent from the outbox.
    EXPECT_EQ(sentActions("send_status_notification").size(), 2u);
    const std::vector<Json> queued = outbox();
    // Stops the test here on a wrong count, since queued[0] is read below.
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(lastSnack(), QStringLiteral("Sent 1 and failed to send 2 message(s)."));
    EXPECT_EQ(ops().whatsappLastError(), QStringLiteral("send_failed"));

    const Json& first = queued[0];
    EXPECT_EQ(keysOf(first), (std::vector<std::string>{"service", "installId", "action", "ticketId", "customerPhone", "countryCode",
                                                       "countryDialCode", "eventKey", "workshopName", "customerName",
                                                       "updateTimestampMs", "message", "minIntervalMinutes"}));
    const std::string now = std::to_string(clock.nowMs());
    // The ticket id joins campaign id, dialled phone and send time, so winners of one draw differ
    // by phone.
    EXPECT_EQ(first["ticketId"], "raffle_7_9647701111111_" + now);
    EXPECT_EQ(first["customerPhone"], "9647701111111");
    // The event key takes the draw time, one second earlier than the send time in the ticket id.
    EXPECT_EQ(first["eventKey"], "raffle_winner_7_" + std::to_string(clock.nowMs() - 1000));
    EXPECT_EQ(first["customerName"], "Ali");
    EXPECT_EQ(first["minIntervalMinutes"], 0);
    const QString message = messageOf(first);
    EXPECT_TRUE(message.contains(QStringLiteral("Hello Ali"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("a winner in Ramadan draw"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("\nPrize: AirPods\n"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("Fix Hub"))) << message.toStdString();
    // The same event key for every winner of one draw, one send time.
    const std::vector<Json> sent = sentActions("send_status_notification");
    // sent[1] is the refused winner's request, which carries the shared key even though it never
    // reached the outbox.
    EXPECT_EQ(sent[1]["eventKey"], first["eventKey"]);
    EXPECT_EQ(sent[1]["updateTimestampMs"], first["updateTimestampMs"]);
}

TEST_F(RaffleMessages, AllSentReadsAsDoneAndABlankCampaignFallsBackToItsDefaults)
{
    link();
    RaffleCampaignModel untitled = campaign();
    // With no id the keys carry 0, and with no draw time the event key falls back to the send
    // time.
    untitled.id.reset();
    untitled.drawnAt.reset();
    untitled.title = QStringLiteral(" ");
    untitled.prizeName = QString();
    awaitVoid(promotions->raffles().sendRaffleWinnerWhatsappNotifications(
        untitled, {winner(QString(), QStringLiteral("07701111111")), winner(QStringLiteral("Bana"), QStringLiteral("07702222222")),
                   winner(QStringLiteral("Caro"), QStringLiteral("07703333333"))}));
    EXPECT_EQ(outbox().size(), 3u);
    EXPECT_EQ(lastSnack(), QStringLiteral("Winner congratulations were sent to 3 winner(s)."));
    const Json first = outbox().front();
    const std::string now = std::to_string(clock.nowMs());
    EXPECT_EQ(first["ticketId"], "raffle_0_9647701111111_" + now);
    EXPECT_EQ(first["eventKey"], "raffle_winner_0_" + now);
    // The payload keeps the empty name as it is; only the greeting substitutes "Dear customer".
    EXPECT_EQ(first["customerName"], "");
    const QString message = messageOf(first);
    EXPECT_TRUE(message.contains(QStringLiteral("Hello Dear customer"))) << message.toStdString();
    // The blank title becomes "Customer prizes", and the empty prize drops its whole line, so the
    // contact sentence follows after one blank line.
    EXPECT_TRUE(message.contains(QStringLiteral("a winner in Customer prizes.\n\nPlease contact"))) << message.toStdString();
}

// link() is left out on purpose: the single status request finds no linked account, and the
// sending stops before any winner is tried.
TEST_F(RaffleMessages, AnUnlinkedServiceIsAskedOnceAndNothingIsSent)
{
    awaitVoid(promotions->raffles().sendRaffleWinnerWhatsappNotifications(campaign(), {winner(QStringLiteral("Ali"), QStringLiteral("07701111111"))}));
    EXPECT_EQ(sentActions("status").size(), 1u);
    EXPECT_TRUE(sentActions("send_status_notification").empty());
    EXPECT_EQ(lastSnack(), QStringLiteral("Link WhatsApp first to send winner congratulations automatically."));
}

TEST_F(RaffleMessages, TheDrawHoldsBusyForItsWriteAndTheWheelForItsMessages)
{
    link();
    for (const auto& [phone, name] : {std::pair{"07701111111", "Ali"}, {"07702222222", "Bana"}}) {
        // The last eight digits, such as 01111111, give each ticket its own id. Five days back
        // falls inside the campaign window set below, which runs from ten days ago to one
        // millisecond ago.
        DeviceModel d = records::ticket(QString::fromLatin1(phone).right(8), clock.nowMs() - 5 * 86'400'000LL);
        d.customerPhone = QString::fromLatin1(phone);
        d.customerName = QString::fromLatin1(name);
        d.estimatedCost = 100;
        d.status = 3;
        insertRow(db(), Schema::table(u"devices"), withoutId(d.toMap()));
    }
    RaffleCampaignModel c;
    c.prizeName = QStringLiteral("AirPods");
    c.startAt = clock.nowMs() - 10 * 86'400'000LL;
    c.endAt = clock.nowMs() - 1;
    c.includeMaintenance = true;
    // As many winners as there are customers, so both win whatever the random order.
    c.winnersCount = 2;
    c.sendWhatsapp = true;
    const qint64 id = store().promotions().insertRaffleCampaign(c);
    // The tickets were written straight to the database, so the workshop loads them before the
    // draw.
    workshop().loadData();

    // Seen by each message as it leaves.
    std::vector<std::pair<bool, bool>> busyAndDrawing;
    // A copy of the original sender, captured by value below. Calling the member from inside its
    // own replacement would recurse without end.
    const auto post = whatsapp.postWhatsappApi;
    whatsapp.postWhatsappApi = [&, post](const Json& body, int timeoutMs) {
        busyAndDrawing.emplace_back(workshop().status().isBusy(), promotions->raffles().isDrawingRaffle(id));
        return post(body, timeoutMs);
    };
    // The spy must exist before the wheel starts, or an early signal would be missed.
    QSignalSpy finished(&promotions->raffles(), &RaffleOperations::raffleDrawFinished);
    ASSERT_TRUE(promotions->raffles().spinRaffleWheel(double(id)));
    // Moves the test timers past the spin instead of waiting for it; the wait below then covers
    // the write and the messages.
    timers.advance(RaffleOperations::kRaffleSpinMs);
    ASSERT_TRUE(finished.wait(20'000));
    // One pair per post, busy first: the write has released isBusy while the wheel is still
    // drawing. Exactly two pairs also means that nothing but the two messages passed through this
    // sender.
    EXPECT_EQ(busyAndDrawing, (std::vector<std::pair<bool, bool>>{{false, true}, {false, true}}));
    EXPECT_FALSE(promotions->raffles().isDrawingRaffle(id));
    EXPECT_EQ(outbox().size(), 2u);
    EXPECT_EQ(lastSnack(), QStringLiteral("Winner congratulations were sent to 2 winner(s)."));
    // Read back by id, which shows that the winners were kept on the campaign as well as messaged.
    EXPECT_EQ(promotions->raffles().raffleCampaignById(id)->winners().size(), 2u);
}

} // namespace raffle_messages_test
