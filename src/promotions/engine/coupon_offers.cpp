/*
 * Supplies the engine with the loaded coupons, the current time and the phone rule, read afresh on
 * each call.
 */
#include "promotions/engine/coupon_offers.h"

#include "core/workshop_controller.h"
#include "platform/clock.h"

std::optional<DiscountCouponOffer> LoadedCouponOffers::bestOffer(const QString& phone, const QSet<qint64>& ignoredIds,
                                                                 const QString& target, double amount) const
{
    // One rule serves both the customer's phone and the coupons' phones; with two different ones,
    // equal numbers might not match.
    const auto normalize = [this](const QString& p) { return m_workshop.regional()->normalizePhoneNumber(p); };
    return bestDiscountCouponOffer(m_workshop.lists().promotions().discountCoupons(), normalize(phone), ignoredIds, target, amount,
                                   Clock::instance().nowMs(), normalize);
}

double LoadedCouponOffers::discountFor(const DiscountCouponModel& coupon, double amount) const
{
    return discountAmountForCoupon(coupon, amount);
}
