#pragma once

#include "data/promotion_records.h"
#include "data/record_rows.h"

#include <span>
#include <vector>

// Counters of the discounts-and-raffles lists that the shell's badges show, at `nowMs`.

// Campaigns past their end that nobody has drawn yet: the ones waiting for the workshop.
int endedRaffleCampaignCount(RecordSpan<RaffleCampaignModel> campaigns, qint64 nowMs);

// Coupons a customer could use right now: active, started, not expired, uses left.
int activeDiscountCouponCount(RecordSpan<DiscountCouponModel> coupons, qint64 nowMs);
