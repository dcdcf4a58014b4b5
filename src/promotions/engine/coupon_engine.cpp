/*
 * Picks the coupon a customer gets on an amount and works out the discount and the banner for it.
 * An offer starts as the customer's usable coupons for the target, loses the ignored ones, and is
 * ranked by what each coupon takes off. The same discount function serves the ranking and the
 * final figure, so the two cannot disagree. The functions keep no state: time, phone rule,
 * language and money format are handed in by the caller.
 */
#include "promotions/engine/coupon_engine.h"

#include "data/record_codes.h"

#include <algorithm>
#include <cmath>

namespace {

// Two decimals the way the amount is shown and read back, so a saved discount equals the
// one on screen.
double roundTo2(double value)
{
    // Goes through text on purpose: 33.333 becomes "33.33" and is read back as the double nearest
    // to 33.33.
    return QString::number(value, 'f', 2).toDouble();
}

double normalizedAmount(double amount)
{
    // NaN, infinity and negative amounts all become 0, so the comparisons and the sort below work
    // on ordinary numbers.
    return std::isfinite(amount) && amount > 0 ? amount : 0.0;
}

} // namespace

double discountAmountForCoupon(const DiscountCouponModel& coupon, double amount)
{
    const double a = normalizedAmount(amount);
    // The minimum is inclusive: a coupon with a minimum of 100 applies at exactly 100 and gives 0
    // at 99.99.
    if (a <= 0 || coupon.minAmount > a)
        return 0.0;
    // A negative value counts as 0 and a percentage stops at 100. 15 percent of 80 gives 12, while
    // a fixed 50 on an amount of 30 is cut to 30 by the last line.
    const double v = std::max(coupon.discountValue, 0.0);
    const double raw = normalizeDiscountType(coupon.discountType) == QStringLiteral("percent")
                           ? a * std::min(v, 100.0) / 100.0
                           : v;
    return roundTo2(std::min(a, raw));
}

std::optional<DiscountCouponModel> discountCouponById(RecordSpan<DiscountCouponModel> coupons,
                                                      std::optional<qint64> id)
{
    // Without this test an empty id would compare equal to the empty id of an unsaved coupon and
    // return it.
    if (!id)
        return std::nullopt;
    for (const DiscountCouponModel& c : coupons) {
        if (c.id == id)
            return c;
    }
    return std::nullopt;
}

std::vector<DiscountCouponModel> activeDiscountCouponsForCustomer(
    RecordSpan<DiscountCouponModel> coupons, const QString& normalizedPhone, const QString& target,
    qint64 nowMs, const std::function<QString(const QString&)>& normalizePhone)
{
    std::vector<DiscountCouponModel> result;
    if (normalizedPhone.isEmpty())
        return result;
    const QString wanted = normalizeDiscountTarget(target);
    for (const DiscountCouponModel& c : coupons) {
        // Only the coupon's phone is normalised here, so the caller must pass a phone that went
        // through the same rule.
        if (!c.isUsable(nowMs) || normalizePhone(c.customerPhone) != normalizedPhone)
            continue;
        const QString own = normalizeDiscountTarget(c.target);
        // "both" on either side matches; otherwise the two targets have to be equal.
        if (own == QStringLiteral("both") || wanted == QStringLiteral("both") || own == wanted)
            result.push_back(c);
    }
    return result;
}

std::optional<DiscountCouponOffer> bestDiscountCouponOffer(
    RecordSpan<DiscountCouponModel> coupons, const QString& normalizedPhone,
    const QSet<qint64>& ignoredCouponIds, const QString& target, double amount, qint64 nowMs,
    const std::function<QString(const QString&)>& normalizePhone)
{
    const double a = normalizedAmount(amount);
    std::vector<DiscountCouponModel> candidates;
    for (DiscountCouponModel& c : activeDiscountCouponsForCustomer(coupons, normalizedPhone, target, nowMs, normalizePhone)) {
        // The loop runs over a fresh vector of copies, so moving from it leaves the loaded list
        // alone. A coupon without an id cannot be on the ignore list and stays in.
        if (!c.id || !ignoredCouponIds.contains(*c.id))
            candidates.push_back(std::move(c));
    }
    if (candidates.empty())
        return std::nullopt;
    // Coupons that take something off come first, the larger discount ahead: on 80, a fixed 12
    // beats 10 percent, which gives 8. Equal discounts, and coupons that take nothing off, go by
    // the lower minimum and then the earlier expiry. The stable sort leaves full ties in list
    // order.
    std::stable_sort(candidates.begin(), candidates.end(), [a](const DiscountCouponModel& x, const DiscountCouponModel& y) {
        const double dx = discountAmountForCoupon(x, a);
        const double dy = discountAmountForCoupon(y, a);
        const bool ax = dx > kCouponDiscountEpsilon;
        const bool ay = dy > kCouponDiscountEpsilon;
        if (ax != ay)
            return ax;
        if (ax && dx != dy)
            return dx > dy;
        if (x.minAmount != y.minAmount)
            return x.minAmount < y.minAmount;
        return x.expiresAt < y.expiresAt;
    });
    DiscountCouponOffer offer;
    offer.coupon = candidates.front();
    offer.amount = a;
    offer.discount = discountAmountForCoupon(offer.coupon, a);
    return offer;
}

QString discountNumberInputText(double value)
{
    const double v = roundTo2(normalizedAmount(value));
    // A whole value drops its decimals, so 12.0 gives "12" and 12.5 gives "12.50".
    if (v == std::floor(v))
        return QString::number(qint64(v));
    return QString::number(v, 'f', 2);
}

QString discountCouponValueText(const DiscountCouponModel& coupon, const std::function<QString(double)>& formatMoney)
{
    if (normalizeDiscountType(coupon.discountType) == QStringLiteral("percent"))
        return discountNumberInputText(std::min(coupon.discountValue, 100.0)) + QStringLiteral("%");
    return formatMoney(coupon.discountValue);
}

CouponText discountCouponBlockedReason(const DiscountCouponOffer& offer, const std::function<QString(double)>& formatMoney)
{
    // Tested before the minimum, since an amount of 0 would also fall below it and show the less
    // helpful text.
    if (offer.amount <= kCouponDiscountEpsilon)
        return {QStringLiteral("أدخل مبلغ المعاملة لحساب الخصم."),
                QStringLiteral("Enter the transaction amount to calculate the discount.")};
    if (offer.amount < offer.coupon.minAmount) {
        const QString min = formatMoney(offer.coupon.minAmount);
        return {QStringLiteral("الحد الأدنى للمبلغ لهذا الخصم هو %1.").arg(min),
                QStringLiteral("Minimum amount for this discount is %1.").arg(min)};
    }
    return {QStringLiteral("لا يمكن تطبيق هذا الخصم على هذه المعاملة."),
            QStringLiteral("This discount cannot be applied to this transaction.")};
}

QVariantMap couponOfferView(const DiscountCouponOffer& offer, bool applied,
                            const std::function<QString(const QString&, const QString&)>& tr,
                            const std::function<QString(double)>& formatMoney)
{
    const bool applicable = offer.isApplicable();
    QString detail;
    if (applicable) {
        // One arg call fills the three places together, so a "%2" inside a coupon code is not
        // taken for a placeholder.
        detail = tr(QStringLiteral("كوبون %1 • %2 • خصم %3"), QStringLiteral("Coupon %1 • %2 • Discount %3"))
                     .arg(offer.coupon.code, discountCouponValueText(offer.coupon, formatMoney), formatMoney(offer.discount));
    } else {
        const CouponText reason = discountCouponBlockedReason(offer, formatMoney);
        detail = tr(reason.ar, reason.en);
    }
    return {
        {QStringLiteral("couponId"), offer.coupon.id ? double(*offer.coupon.id) : 0.0},
        {QStringLiteral("applied"), applied},
        {QStringLiteral("applicable"), applicable},
        {QStringLiteral("accent"), applied || applicable ? QStringLiteral("green") : QStringLiteral("amber")},
        {QStringLiteral("title"), applied ? tr(QStringLiteral("تم تطبيق الخصم المستحق"), QStringLiteral("Eligible discount applied"))
                                          : tr(QStringLiteral("لدى الزبون خصم"), QStringLiteral("Customer has a discount"))},
        {QStringLiteral("detail"), detail},
        {QStringLiteral("skipLabel"), applied ? tr(QStringLiteral("إزالة الخصم"), QStringLiteral("Remove discount"))
                                              : tr(QStringLiteral("عدم التطبيق"), QStringLiteral("Do not apply"))},
        {QStringLiteral("applyLabel"), applied ? tr(QStringLiteral("تم التطبيق"), QStringLiteral("Applied"))
                                               : tr(QStringLiteral("تطبيق الخصم"), QStringLiteral("Apply discount"))},
    };
}
