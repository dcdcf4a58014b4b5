/*
 * Counts the list entries that pass a test at the caller's `nowMs`; no clock is read here, so two
 * counters given the same value describe the same moment.
 */
#include "promotions/rules/promotion_figures.h"

#include <algorithm>

int endedRaffleCampaignCount(RecordSpan<RaffleCampaignModel> campaigns, qint64 nowMs)
{
    return int(std::count_if(campaigns.begin(), campaigns.end(), [nowMs](const RaffleCampaignModel& c) {
        return c.isEnded(nowMs) && !c.isDrawn();
    }));
}

int activeDiscountCouponCount(RecordSpan<DiscountCouponModel> coupons, qint64 nowMs)
{
    return int(std::count_if(coupons.begin(), coupons.end(),
                             [nowMs](const DiscountCouponModel& c) { return c.isUsable(nowMs); }));
}
