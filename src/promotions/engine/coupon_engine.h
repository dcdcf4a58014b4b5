#pragma once

#include "data/promotion_records.h"
#include "data/record_rows.h"

#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <functional>
#include <optional>
#include <span>
#include <vector>

// Which of a customer's coupons applies to a repair or a sale and how much it takes off. Pure
// rules over the loaded coupon list; the screens that take money ask anew at every redraw.

constexpr double kCouponDiscountEpsilon = 0.001;

struct DiscountCouponOffer
{
    DiscountCouponModel coupon;
    double amount = 0.0;    // finite and above 0, else 0
    double discount = 0.0;  // 2 decimals
    bool isApplicable() const { return discount > kCouponDiscountEpsilon; }
};

// The coupon's discount on `amount`: never above the amount, 0 below the coupon's minimum.
double discountAmountForCoupon(const DiscountCouponModel& coupon, double amount);
std::optional<DiscountCouponModel> discountCouponById(RecordSpan<DiscountCouponModel> coupons,
                                                      std::optional<qint64> id);
// The usable coupons whose phone normalises to `normalizedPhone` for `target`, in list order.
std::vector<DiscountCouponModel> activeDiscountCouponsForCustomer(
    RecordSpan<DiscountCouponModel> coupons, const QString& normalizedPhone, const QString& target,
    qint64 nowMs, const std::function<QString(const QString&)>& normalizePhone);
// The best coupon of the customer not in `ignoredCouponIds`; it may take nothing off (the
// banner then says why).
std::optional<DiscountCouponOffer> bestDiscountCouponOffer(
    RecordSpan<DiscountCouponModel> coupons, const QString& normalizedPhone,
    const QSet<qint64>& ignoredCouponIds, const QString& target, double amount, qint64 nowMs,
    const std::function<QString(const QString&)>& normalizePhone);

// 12 or 12.50: the text a discount input takes.
QString discountNumberInputText(double value);
// 15%, or the fixed amount through `formatMoney`.
QString discountCouponValueText(const DiscountCouponModel& coupon, const std::function<QString(double)>& formatMoney);

struct CouponText
{
    QString ar;
    QString en;
};
// Why an offer takes nothing off.
CouponText discountCouponBlockedReason(const DiscountCouponOffer& offer, const std::function<QString(double)>& formatMoney);

// What the coupon banner shows for an offer: title, detail, accent ("green" or "amber"),
// the two button labels and whether applying is possible. `tr` picks the language.
QVariantMap couponOfferView(const DiscountCouponOffer& offer, bool applied,
                            const std::function<QString(const QString&, const QString&)>& tr,
                            const std::function<QString(double)>& formatMoney);
