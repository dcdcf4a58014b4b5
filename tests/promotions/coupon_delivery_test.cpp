// The coupons of a distribution sent on WhatsApp through the real client to the stand-in's
// sending service: one request per coupon, no pause, one report with the counts, a phone the
// service refuses counted as failed and kept as the last error, a coupon without a phone never
// posted.

#include "promotion_messages_fixture.h"

#include "support/records.h"

#include "data/row_writes.h"
#include "data/schema.h"

#include <gtest/gtest.h>

namespace coupon_delivery_test {

// Feeds the delivery in two ways: tickets written to the database, from which a distribution picks
// its customers, or coupons handed straight to delivery().send(). The results are read from the
// requests the service received, its outbox, and the last snack.
class CouponDelivery : public PromotionMessagesFixture
{
protected:
    void addTicket(const QString& phone, const QString& name, double estimated)
    {
        // The counter gives each ticket its own number, starting at 40000001. The time is one day
        // before now, well inside the 90 days that request() looks back.
        DeviceModel d = records::ticket(QString::number(40'000'000 + ++tickets), clock.nowMs() - 86'400'000);
        d.customerPhone = phone;
        d.customerName = name;
        d.estimatedCost = estimated;
        d.status = 3;
        // The row goes straight into the table, so a test has to call workshop().loadData() after
        // its last addTicket() for the loaded lists to hold it.
        insertRow(db(), Schema::table(u"devices"), withoutId(d.toMap()));
    }
    CouponDistribution request()
    {
        CouponDistribution r;
        r.coupon.title = QStringLiteral("Eid");
        r.coupon.discountType = QStringLiteral("percent");
        r.coupon.discountValue = 15;
        // This is the minimum printed on the coupon, not a condition for getting one: the
        // customers here have tickets of only 100 to 300.
        r.coupon.minAmount = 10000;
        r.coupon.usageLimit = 1;
        r.coupon.target = QStringLiteral("maintenance");
        r.coupon.startsAt = clock.nowMs();
        // The LL suffix matters: 30 days are 2,592,000,000 ms, more than a 32-bit int can hold.
        r.coupon.expiresAt = clock.nowMs() + 30 * 86'400'000LL;
        r.rule.startMs = clock.nowMs() - 90 * 86'400'000LL;
        r.rule.endMs = clock.nowMs();
        // One repair visit in the period is enough, with no minimum amount, so each customer with
        // a ticket qualifies.
        r.rule.maintenance = {true, QStringLiteral("visits"), 1, 0};
        r.sendWhatsapp = true;
        return r;
    }

    int tickets = 0;
};

TEST_F(CouponDelivery, OnePhoneRefusedIsCountedAndTheOthersAreQueued)
{
    link();
    // The last message of the run is refused, so its error is the last one kept.
    control(QStringLiteral("fail_phone"), {{"phone", "9647703333333"}});
    // The falling estimates 300, 200 and 100 fix the ranking and with it the sending order, which
    // puts the refused phone last.
    addTicket(QStringLiteral("0770 111 1111"), QStringLiteral("Ali"), 300);
    addTicket(QStringLiteral("07702222222"), QStringLiteral("Bana"), 200);
    addTicket(QStringLiteral("07703333333"), QString(), 100);
    workshop().loadData();
    snacks->clear();

    // The result counts the coupons distributed, including the one whose message was refused: 3
    // here, against 2 sent.
    EXPECT_EQ(await(promotions->distributeDiscountCoupons(request())), 3);
    EXPECT_FALSE(promotions->isSendingCoupons());
    // The refused message did reach the service, so there are three requests but only two entries
    // in the outbox.
    EXPECT_EQ(sentActions("send_status_notification").size(), 3u);
    const std::vector<Json> queued = outbox();
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(lastSnack(), QStringLiteral("Sent 2 and failed to send 1 coupon(s)."));
    EXPECT_EQ(ops().whatsappLastError(), QStringLiteral("send_failed"));

    // Ranked by amount: Ali, then Bana.
    const Json& first = queued[0];
    // The whole key list is compared, so a field added to the request or dropped from it fails
    // here.
    EXPECT_EQ(keysOf(first), (std::vector<std::string>{"service", "installId", "action", "ticketId", "customerPhone", "countryCode",
                                                       "countryDialCode", "eventKey", "workshopName", "customerName",
                                                       "updateTimestampMs", "message", "minIntervalMinutes"}));
    // The spaces go and the leading 0 gives way to the country code: "0770 111 1111" becomes
    // 9647701111111.
    EXPECT_EQ(first["customerPhone"], "9647701111111");
    EXPECT_EQ(first["customerName"], "Ali");
    EXPECT_EQ(first["countryDialCode"], "964");
    EXPECT_EQ(first["minIntervalMinutes"], 0);
    EXPECT_EQ(first["updateTimestampMs"], clock.nowMs());
    // The code is made during the run, so the coupon is found by its customer's name. The pointer
    // leads into the workshop's own list and holds only while that list is left alone.
    const DiscountCouponModel* ali = nullptr;
    for (const DiscountCouponModel& c : workshop().lists().promotions().discountCoupons())
        if (c.customerName == QStringLiteral("Ali"))
            ali = &c;
    ASSERT_TRUE(ali);
    const std::string code = ali->code.toStdString();
    // Two different times are used: ticketId ends with the time of sending, eventKey with the
    // coupon's updatedAt.
    EXPECT_EQ(first["ticketId"], "discount_" + code + "_" + std::to_string(clock.nowMs()));
    EXPECT_EQ(first["eventKey"], "discount_coupon_" + code + "_" + std::to_string(ali->updatedAt));
    const QString message = QString::fromStdString(first["message"].get<std::string>());
    EXPECT_TRUE(message.contains(QString::fromStdString(code))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("15%"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("next repair"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("Minimum transaction: "))) << message.toStdString();
    EXPECT_EQ(queued[1]["customerName"], "Bana");
    // The customer without a name anywhere carries the phone as the coupon's name.
    EXPECT_EQ(sentActions("send_status_notification").back()["customerName"], "07703333333");
}

TEST_F(CouponDelivery, ACouponWithoutAPhoneIsNeverPostedAndAllSentReadsAsDone)
{
    link();
    DiscountCouponModel a;
    a.code = QStringLiteral("KRV-AAAAAA");
    a.customerPhone = QStringLiteral("07701111111");
    a.expiresAt = clock.nowMs();
    // Both further coupons start as copies of the first, so they share its expiry and leave the
    // minimum amount unset.
    DiscountCouponModel none = a;
    none.code = QStringLiteral("KRV-BBBBBB");
    // A phone of blanks alone counts as no phone.
    none.customerPhone = QStringLiteral(" ");
    none.customerName = QStringLiteral("  ");
    DiscountCouponModel c = a;
    c.code = QStringLiteral("KRV-CCCCCC");
    c.customerPhone = QStringLiteral("07703333333");
    // send() takes the coupons as given, so no ticket, rule or ranking plays a part here.
    awaitVoid(promotions->delivery().send({a, none, c}));
    // Three coupons make two requests; the one without a phone is counted as failed without the
    // service being asked.
    EXPECT_EQ(sentActions("send_status_notification").size(), 2u);
    EXPECT_EQ(outbox().size(), 2u);
    EXPECT_EQ(lastSnack(), QStringLiteral("Sent 2 and failed to send 1 coupon(s)."));

    snacks->clear();
    awaitVoid(promotions->delivery().send({a, c}));
    EXPECT_EQ(lastSnack(), QStringLiteral("2 discount coupon(s) were sent on WhatsApp."));
    // A blank name goes out empty and is greeted as a dear customer; no minimum, no line.
    const Json last = outbox().back();
    EXPECT_EQ(last["customerName"], "");
    const QString message = QString::fromStdString(last["message"].get<std::string>());
    EXPECT_TRUE(message.contains(QStringLiteral("Dear customer"))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("Minimum"))) << message.toStdString();
}

TEST_F(CouponDelivery, AnUnlinkedServiceIsAskedOnceAndNothingIsSent)
{
    DiscountCouponModel a;
    a.code = QStringLiteral("KRV-AAAAAA");
    a.customerPhone = QStringLiteral("07701111111");
    // link() is deliberately not called. The delivery asks for the status once, finds no link and
    // stops before the first coupon.
    awaitVoid(promotions->delivery().send({a}));
    EXPECT_EQ(sentActions("status").size(), 1u);
    EXPECT_TRUE(sentActions("send_status_notification").empty());
    EXPECT_EQ(lastSnack(), QStringLiteral("Link WhatsApp first to send discount coupons automatically."));
}

} // namespace coupon_delivery_test
