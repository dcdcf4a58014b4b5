#pragma once

#include "data/promotion_records.h"
#include "data/record_rows.h"

#include <QtCore/QSet>
#include <QtCore/QString>

#include <functional>
#include <optional>

class SecureRandom;

// The rules of one coupon record: what a savable coupon is, how a code is drawn, and the short
// texts the Discounts page and the customer's message show of a coupon.

struct PromotionText
{
    QString ar;
    QString en;
};

// --- codes ---------------------------------------------------------------------------------
inline constexpr char16_t kCouponCodeAlphabet[] = u"ABCDEFGHJKLMNPQRSTUVWXYZ23456789";  // no I, no O
inline constexpr int kCouponCodeLength = 6;

// How a code is compared and stored: trimmed, upper-cased.
QString normalizedCouponCode(const QString& code);
// "KRV-" and six characters of the alphabet, each drawn uniformly from `random`.
QString drawCouponCode(SecureRandom& random);

// The codes in use, starting with the loaded coupons' (trimmed, upper-cased, blanks dropped).
class CouponCodeSet
{
public:
    explicit CouponCodeSet(RecordSpan<DiscountCouponModel> coupons);
    bool contains(const QString& code) const { return m_codes.contains(normalizedCouponCode(code)); }
    qsizetype size() const { return m_codes.size(); }

    // The form's "Generate code": up to 40 draws; after 40 taken ones "KRV-" and `nowMs`
    // modulo 1,000,000, unchecked (32^6 codes make that out of reach).
    QString nextSingle(SecureRandom& random, qint64 nowMs) const;
    // One code of a distribution, added to the set: up to 80 draws; then "KRV-", the run's
    // time modulo 1,000,000 and the number of codes in the set, unchecked.
    QString nextForRun(SecureRandom& random, qint64 runMs);

private:
    QSet<QString> m_codes;
};

// --- save checks ---------------------------------------------------------------------------
// The first refusal of a coupon about to be saved, in the order the user reads them; none
// when it can be saved. `normalizedPhone` is the coupon's phone as stored.
std::optional<PromotionText> discountCouponSaveRefusal(const DiscountCouponModel& coupon, const QString& normalizedPhone,
                                                       RecordSpan<DiscountCouponModel> loaded);
// The record as stored: texts trimmed, code upper-cased, phone normalised, target and type
// normalised, no negative value or minimum, limit at least 1, uses at least 0, updated now.
DiscountCouponModel storedDiscountCoupon(const DiscountCouponModel& coupon, const QString& normalizedPhone, qint64 nowMs);

// --- texts ---------------------------------------------------------------------------------
// Whole or one decimal: 10, 12.5, 12.3 for 12.34.
QString oneDecimalNumberText(double value);
// What the form's value field shows: without decimals when whole, else with 2.
QString couponNumberFieldText(double value);

enum class CouponStatus { Paused, Used, Expired, Active, Scheduled };
CouponStatus discountCouponStatus(const DiscountCouponModel& coupon, qint64 nowMs);
PromotionText discountCouponStatusText(CouponStatus status);
// Worked out apart from the text: a paused coupon past its expiry reads "Paused" in slate.
QString discountCouponStatusColor(const DiscountCouponModel& coupon, qint64 nowMs);
// "10% OFF", "12.5% OFF" (the stored value, uncapped), or the money text and " off".
PromotionText discountCouponDiscountText(const DiscountCouponModel& coupon, const std::function<QString(double)>& formatMoney);
// "Next repair", "Next purchase", "Repair or purchase".
PromotionText discountCouponTargetText(const QString& target);
// Uses left, never below 0.
qint64 discountCouponUsesLeft(const DiscountCouponModel& coupon);

// The customer's message pieces: "15%" in every language, or the money text.
QString discountCouponValueLabel(const DiscountCouponModel& coupon, const std::function<QString(double)>& formatMoney);
PromotionText discountCouponTargetLabel(const QString& target);

// --- counters ------------------------------------------------------------------------------
int usedDiscountCouponCount(RecordSpan<DiscountCouponModel> coupons);
int expiredDiscountCouponCount(RecordSpan<DiscountCouponModel> coupons, qint64 nowMs);

// A whole number typed into a uses or transactions field: every character but 0 to 9 dropped;
// nothing readable, or anything below 1, gives 1 ("1 2" gives 12).
qint64 parsePositiveWholeNumber(const QString& text);
