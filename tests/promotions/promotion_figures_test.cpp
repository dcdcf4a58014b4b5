/*
 * Runs two tables of edge cases through the functions that count raffle campaigns waiting for
 * their draw and coupons that can be used. A row fills one model, which goes in as a list of one
 * together with the fixed moment kNow, so the expected count is 1 or 0 and a failing row names the
 * rule that changed. The time is passed in as a value, so the results do not depend on the day of
 * the run.
 */
#include "promotions/rules/promotion_figures.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

constexpr qint64 kNow = 1'800'000'000'000;
constexpr qint64 kDay = 86'400'000;

struct RaffleCase : NamedCase
{
    qint64 endAt;
    std::optional<qint64> drawnAt;
    bool waitsForDraw;
};
class EndedRaffles : public ::testing::TestWithParam<RaffleCase> {};

TEST_P(EndedRaffles, CountCampaignsPastTheirEndNotDrawnYet)
{
    RaffleCampaignModel campaign;
    campaign.startAt = kNow - 10 * kDay;
    campaign.endAt = GetParam().endAt;
    campaign.drawnAt = GetParam().drawnAt;
    EXPECT_EQ(endedRaffleCampaignCount({campaign}, kNow), GetParam().waitsForDraw ? 1 : 0);
}

// An end equal to kNow still counts as running; one day earlier it counts as ended. A drawnAt
// holding 0 is treated like a missing one, so that campaign still waits.
INSTANTIATE_TEST_SUITE_P(Raffles, EndedRaffles, ::testing::Values(
    RaffleCase{"EndedYesterday", kNow - kDay, std::nullopt, true},
    RaffleCase{"EndsThisVeryMomentStillRuns", kNow, std::nullopt, false},
    RaffleCase{"StillRunning", kNow + kDay, std::nullopt, false},
    RaffleCase{"EndedAndDrawn", kNow - kDay, kNow - 1000, false},
    RaffleCase{"DrawnAtZeroMeansNotDrawn", kNow - kDay, 0, true}),
    CaseName());

struct CouponCase : NamedCase
{
    bool active;
    qint64 startsAt;
    qint64 expiresAt;
    qint64 usageLimit;
    qint64 usedCount;
    bool usable;
};
class ActiveCoupons : public ::testing::TestWithParam<CouponCase> {};

TEST_P(ActiveCoupons, CountCouponsUsableNow)
{
    const CouponCase& c = GetParam();
    DiscountCouponModel coupon;
    coupon.isActive = c.active;
    coupon.startsAt = c.startsAt;
    coupon.expiresAt = c.expiresAt;
    coupon.usageLimit = c.usageLimit;
    coupon.usedCount = c.usedCount;
    EXPECT_EQ(activeDiscountCouponCount({coupon}, kNow), c.usable ? 1 : 0);
}

// Both ends of a coupon's period are inside it: a start or an expiry equal to kNow is usable, a
// start at kNow + 1 or an expiry at kNow - 1 is not. Two uses of a limit of 2 leave nothing.
INSTANTIATE_TEST_SUITE_P(Coupons, ActiveCoupons, ::testing::Values(
    CouponCase{"Usable", true, kNow - kDay, kNow + kDay, 3, 1, true},
    CouponCase{"SwitchedOff", false, kNow - kDay, kNow + kDay, 3, 1, false},
    CouponCase{"NotStartedYet", true, kNow + 1, kNow + kDay, 3, 0, false},
    CouponCase{"StartsNow", true, kNow, kNow + kDay, 1, 0, true},
    CouponCase{"ExpiresNowStillUsable", true, kNow - kDay, kNow, 1, 0, true},
    CouponCase{"Expired", true, kNow - kDay, kNow - 1, 1, 0, false},
    CouponCase{"UsedUp", true, kNow - kDay, kNow + kDay, 2, 2, false}),
    CaseName());

} // namespace
