#pragma once

#include "data/promotion_records.h"

#include <QtCore/QString>

class WorkshopController;
struct WriteAlongside;

// Records one use of a coupon on its own (the Discounts page's "Use"): the usability test runs
// on the record handed in; the store then raises the stored count by one while it is below the
// limit, in one transaction with the data version. True when the use was written, also when
// the reload after it fails.
bool markDiscountCouponUsed(WorkshopController& workshop, const DiscountCouponModel& coupon, bool showSnack = true);

// Puts one use of the applied `coupon` into the write `alongside` rides with (a ticket, a
// sale), so the use is spent in the write's own transaction or not at all. False, with the
// coupon's notice shown and nothing written, when the record handed in has no id or is not
// usable at `nowMs`.
bool spendCouponAlongside(WorkshopController& workshop, const DiscountCouponModel& coupon, qint64 nowMs,
                          WriteAlongside& alongside);

// The coupon's notice, "Coupon is not usable now".
void showCouponNotUsable(WorkshopController& workshop);
// A write the store refused with kCouponNotUsableCode (the coupon's last use was spent by
// another writer since the lists were read, or it is gone): the lists are read again, so the
// page no longer offers it, and the coupon's notice is shown.
void refuseCouponSpentMeanwhile(WorkshopController& workshop);
