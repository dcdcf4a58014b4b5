#pragma once

#include "data/promotion_records.h"

#include <vector>

class AppDatabase;

// The writes of discount coupons, their uses, and raffle campaigns.
class PromotionWrites
{
public:
    explicit PromotionWrites(AppDatabase& store) : m_store(store) {}

    int deleteDiscountCouponById(qint64 id);
    // Every column of the coupon's row by its id (abort on a conflict); answers the rows changed.
    int updateDiscountCoupon(const DiscountCouponModel& coupon);
    // A new coupon row from the record's map without its id (abort on a conflict: a code
    // already stored raises an error); answers the new row id.
    qint64 insertDiscountCoupon(const DiscountCouponModel& coupon);
    // Every coupon of one distribution in one transaction: a failure on any of them (a
    // duplicate code) leaves none. Answers the new row ids in order.
    std::vector<qint64> insertDiscountCoupons(const std::vector<DiscountCouponModel>& coupons);
    // One more use of the stored coupon, relative and guarded (never a count read earlier): it
    // rises by one while it is below the coupon's limit, with `timeMs` as its update time.
    // kCouponNotUsableCode when no row changed (used up meanwhile or gone). No transaction of
    // its own: callers put it in theirs (WriteAlongside).
    void useDiscountCoupon(qint64 couponId, qint64 timeMs);
    // useDiscountCoupon on its own, in one transaction.
    void markDiscountCouponUsed(qint64 couponId, qint64 timeMs);
    int deleteRaffleCampaignById(qint64 id);
    // A new campaign row from the record's map without its id (abort on a conflict); answers
    // the new row id.
    qint64 insertRaffleCampaign(const RaffleCampaignModel& campaign);
    // Every column of the campaign's row by its id (abort on a conflict); answers the rows
    // changed (0 when it is gone).
    int updateRaffleCampaign(const RaffleCampaignModel& campaign);

private:
    AppDatabase& m_store;
};
