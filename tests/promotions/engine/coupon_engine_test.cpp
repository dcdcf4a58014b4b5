/*
 * Checks what a coupon takes off an amount, which coupon a customer is offered, and the texts
 * shown for both. The inputs are all built in memory by coupon(), so no store or clock takes part:
 * the current time is just the number 5, inside a window from 0 to 10,000. The phone normaliser
 * and the money formatter are arguments of the functions under test, and same() and money() fill
 * those places with the plainest versions.
 */
#include "promotions/engine/coupon_engine.h"

#include <gtest/gtest.h>

namespace {

DiscountCouponModel coupon(const char* type, double value, double minAmount = 0, qint64 id = 1)
{
    DiscountCouponModel c;
    c.id = id;
    c.code = QStringLiteral("C%1").arg(id);
    c.customerPhone = QStringLiteral("+9647701234567");
    c.target = QStringLiteral("maintenance");
    c.discountType = QString::fromLatin1(type);
    c.discountValue = value;
    c.minAmount = minAmount;
    c.startsAt = 0;
    c.expiresAt = 10'000;
    c.usageLimit = 1;
    return c;
}

// Returns the phone unchanged, so the phones have to be written alike in the coupon and in the
// call to match.
QString same(const QString& phone)
{
    return phone;
}

QString money(double v)
{
    return QString::number(v, 'f', 2);
}

} // namespace

struct DiscountCase
{
    const char* name;
    DiscountCouponModel coupon;
    double amount;
    double discount;
};

class CouponDiscount : public ::testing::TestWithParam<DiscountCase>
{
};

TEST_P(CouponDiscount, NeverTakesMoreThanTheAmountOrBelowTheMinimum)
{
    // Compares with a tolerance of a few units in the last place, since amounts in cents are
    // seldom exact in binary.
    EXPECT_DOUBLE_EQ(discountAmountForCoupon(GetParam().coupon, GetParam().amount), GetParam().discount);
}

// 150 percent of 80 would be 120 and stops at 80. 12.5 percent of 99.99 is 12.49875, which rounds
// to 12.50. An amount equal to the minimum counts as reaching it, 200 against 200, while 199 gets
// nothing.
INSTANTIATE_TEST_SUITE_P(Coupons, CouponDiscount, ::testing::Values(
    DiscountCase{"FixedAboveTheAmount", coupon("fixed", 20'000), 15'000, 15'000},
    DiscountCase{"PercentAboveHundred", coupon("percent", 150), 80, 80},
    DiscountCase{"PercentRoundsToCents", coupon("percent", 12.5), 99.99, 12.5},
    DiscountCase{"AmountEqualToTheMinimum", coupon("fixed", 10, 200), 200, 10},
    DiscountCase{"AmountBelowTheMinimum", coupon("fixed", 10, 200), 199, 0},
    DiscountCase{"UnknownTypeIsFixed", coupon("odd", 7), 100, 7},
    DiscountCase{"NegativeValue", coupon("fixed", -5), 100, 0},
    DiscountCase{"NoAmount", coupon("fixed", 5), 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CouponOffer, PrefersACouponThatTakesSomethingOffThenTheLargerThenTheLowerMinimum)
{
    // For an amount of 100, coupon 1 is worth nothing because it needs 500. Coupons 2 and 3 both
    // take 10 off with the same minimum, and coupon 4 only 5, so the tie goes to coupon 2, the
    // earlier one.
    const std::vector<DiscountCouponModel> coupons = {coupon("fixed", 50, 500, 1), coupon("fixed", 10, 0, 2),
                                                      coupon("fixed", 10, 0, 3), coupon("fixed", 5, 0, 4)};
    const QString phone = QStringLiteral("+9647701234567");
    auto offer = bestDiscountCouponOffer(coupons, phone, {}, QStringLiteral("maintenance"), 100, 5, same);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->coupon.id, 2);
    // The ids in the set are passed over, which leaves only coupon 1. It is still offered, though
    // it cannot be applied, so that the reason can be shown.
    offer = bestDiscountCouponOffer(coupons, phone, {2, 3, 4}, QStringLiteral("maintenance"), 100, 5, same);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->coupon.id, 1);
    EXPECT_FALSE(offer->isApplicable());
    EXPECT_EQ(discountCouponBlockedReason(*offer, money).en, QStringLiteral("Minimum amount for this discount is 500.00."));
    // An empty phone gets no offer at all, and neither does a purchase when the coupons are for
    // maintenance.
    EXPECT_FALSE(bestDiscountCouponOffer(coupons, QString(), {}, QStringLiteral("maintenance"), 100, 5, same));
    EXPECT_FALSE(bestDiscountCouponOffer(coupons, phone, {}, QStringLiteral("purchases"), 100, 5, same));
}

TEST(CouponOffer, ZeroAmountStillOffersTheCouponWithItsReason)
{
    // The coupon has no minimum, so the reason is the missing amount and not a minimum that was
    // not reached.
    const auto offer = bestDiscountCouponOffer({coupon("fixed", 5)}, QStringLiteral("+9647701234567"), {},
                                               QStringLiteral("maintenance"), 0, 5, same);
    ASSERT_TRUE(offer);
    EXPECT_FALSE(offer->isApplicable());
    EXPECT_EQ(discountCouponBlockedReason(*offer, money).en,
              QStringLiteral("Enter the transaction amount to calculate the discount."));
}

TEST(CouponTexts, ValueAndInputTexts)
{
    // Here the percentage stops at 100, unlike discountCouponDiscountText(), which shows 150 as
    // stored.
    EXPECT_EQ(discountCouponValueText(coupon("percent", 150), money), QStringLiteral("100%"));
    EXPECT_EQ(discountCouponValueText(coupon("percent", 12.5), money), QStringLiteral("12.50%"));
    EXPECT_EQ(discountNumberInputText(12), QStringLiteral("12"));
    EXPECT_EQ(discountNumberInputText(-3), QStringLiteral("0"));
}
