#pragma once

#include "data/promotion_records.h"

class WorkshopController;

// Records one use of a coupon after the ticket or sale that used it was saved: true when the
// use was written. The usability test runs on the record handed in. A use that was written
// stays written even when the reload after it fails.
bool markDiscountCouponUsed(WorkshopController& workshop, const DiscountCouponModel& coupon, bool showSnack = true);
