/*
 * Supplies the records that the promotion tests start from, with their dates measured from the
 * fixture's clock. Coupons and tickets are written straight to the store, past the checks of the
 * operations. Coupons are loaded at once, while tickets are seen only after the test calls
 * loadData() itself.
 */
#pragma once

#include "data/row_writes.h"
#include "data/schema.h"
#include "promotions/promotion_operations.h"
#include "support/operations_fixture.h"
#include "support/records.h"

// The controller and the coupon operations over a real store in a temporary folder, with a
// fixed clock (14 March 2026, 10:30) and every message kept in `snacks`.
class PromotionsFixture : public OperationsFixture<PromotionOperations>
{
protected:
    static constexpr qint64 kDay = 86'400'000;

    DiscountCouponModel coupon(const QString& code, const QString& phone = QStringLiteral("07701234567"))
    {
        DiscountCouponModel c;
        c.code = code;
        c.customerPhone = phone;
        c.discountType = QStringLiteral("percent");
        c.discountValue = 10;
        c.startsAt = clock.nowMs() - kDay;
        c.expiresAt = clock.nowMs() + 30 * kDay;
        // A day old, so that a save which stamps the current time can be told from one that keeps
        // these values.
        c.createdAt = c.updatedAt = clock.nowMs() - kDay;
        return c;
    }
    qint64 addCoupon(const DiscountCouponModel& c)
    {
        const qint64 id = store().promotions().insertDiscountCoupon(c);
        workshop().loadData();
        return id;
    }
    // A repaired ticket of `phone` taken now.
    void addTicket(const QString& phone, const QString& name, double estimated = 100)
    {
        // The running number keeps ticket numbers apart. The date, one day back, lies inside the
        // 90-day period of request().
        DeviceModel d = records::ticket(QString::number(30'000'000 + ++m_tickets), clock.nowMs() - kDay);
        d.customerPhone = phone;
        d.customerName = name;
        d.estimatedCost = estimated;
        d.status = 2;
        insertRow(db(), Schema::table(u"devices"), withoutId(d.toMap()));
    }
    // Valid as a whole but untidy on purpose: a title of blanks, a negative minimum, a limit of 0
    // and a padded note, which the distribution has to put right.
    CouponDistribution request(bool send = false)
    {
        CouponDistribution r;
        r.coupon.title = QStringLiteral("  ");
        r.coupon.discountType = QStringLiteral("percent");
        r.coupon.discountValue = 10;
        r.coupon.minAmount = -5;
        r.coupon.usageLimit = 0;
        r.coupon.startsAt = clock.nowMs();
        r.coupon.expiresAt = clock.nowMs() + 30 * kDay;
        r.coupon.note = QStringLiteral(" thanks ");
        r.rule.startMs = clock.nowMs() - 90 * kDay;
        r.rule.endMs = clock.nowMs();
        r.rule.maintenance = {true, QStringLiteral("visits"), 0, 0};
        r.sendWhatsapp = send;
        return r;
    }
    qint64 count(const char* sql) { return db().queryCount(QString::fromLatin1(sql)); }

private:
    int m_tickets = 0;
};
