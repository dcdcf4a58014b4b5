#pragma once

#include "promotions/engine/coupon_engine.h"

#include <QtCore/QSet>
#include <QtCore/QString>

#include <optional>

class WorkshopController;

// The coupons a screen that takes money offers a customer, as it asks at every redraw.
class CouponOffers
{
public:
    virtual ~CouponOffers() = default;
    // The best coupon of the customer with `phone` for `target` and `amount`, leaving out
    // `ignoredIds`; none when the customer has no usable coupon.
    virtual std::optional<DiscountCouponOffer> bestOffer(const QString& phone, const QSet<qint64>& ignoredIds,
                                                         const QString& target, double amount) const = 0;
    // What `coupon` takes off `amount`.
    virtual double discountFor(const DiscountCouponModel& coupon, double amount) const = 0;
};

// The engine's rules over the workshop's loaded coupons, on today's date and the workshop's
// phone rule.
class LoadedCouponOffers final : public CouponOffers
{
public:
    explicit LoadedCouponOffers(WorkshopController& workshop) : m_workshop(workshop) {}

    std::optional<DiscountCouponOffer> bestOffer(const QString& phone, const QSet<qint64>& ignoredIds,
                                                 const QString& target, double amount) const override;
    double discountFor(const DiscountCouponModel& coupon, double amount) const override;

private:
    WorkshopController& m_workshop;
};
