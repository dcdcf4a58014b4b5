/*
 * Holds the coupon rules that need no stored state beyond what is passed in: drawing codes,
 * checking and cleaning a record for saving, and wording its status, discount and target. A save
 * asks discountCouponSaveRefusal first and writes what storedDiscountCoupon returns, since the
 * latter only cleans values and refuses nothing. Codes are compared trimmed and in upper case
 * throughout. The current time is a parameter, so one caller can judge a whole list at the same
 * instant.
 */
#include "promotions/coupon_rules.h"

#include "data/record_codes.h"
#include "platform/secure_random.h"

#include <algorithm>
#include <cmath>

namespace {

// Limits on redrawing after a code that is already taken. Past them a code built from the time is
// returned, so neither draw can loop for ever.
constexpr int kSingleAttempts = 40;
constexpr int kRunAttempts = 80;
// Keeps the last six digits of a millisecond time: 1700000123456 gives 123456. Leading zeros are
// lost, so 1700000000042 gives 42.
constexpr qint64 kFallbackModulo = 1'000'000;
const QString kCodePrefix = QStringLiteral("KRV-");

} // namespace

QString normalizedCouponCode(const QString& code)
{
    return code.trimmed().toUpper();
}

QString drawCouponCode(SecureRandom& random)
{
    // The last array element, the closing null of the text, is left out so that it can never be
    // drawn. The assertion stops the build if the alphabet changes length.
    constexpr quint32 alphabetSize = quint32(std::size(kCouponCodeAlphabet) - 1);
    static_assert(alphabetSize == 32);
    QString code = kCodePrefix;
    code.reserve(kCodePrefix.size() + kCouponCodeLength);
    for (int i = 0; i < kCouponCodeLength; ++i)
        code.append(QChar(kCouponCodeAlphabet[random.uniform(alphabetSize)]));
    return code;
}

CouponCodeSet::CouponCodeSet(RecordSpan<DiscountCouponModel> coupons)
{
    m_codes.reserve(qsizetype(coupons.size()));
    for (const DiscountCouponModel& c : coupons) {
        const QString code = normalizedCouponCode(c.code);
        // Blank codes are skipped, as they reserve nothing.
        if (!code.isEmpty())
            m_codes.insert(code);
    }
}

// Leaves the set unchanged, so the code returned is not reserved and a later call could draw it
// again. Use nextForRun when several codes are drawn before the coupons are reloaded.
QString CouponCodeSet::nextSingle(SecureRandom& random, qint64 nowMs) const
{
    for (int attempt = 0; attempt < kSingleAttempts; ++attempt) {
        QString code = drawCouponCode(random);
        if (!m_codes.contains(code))
            return code;
    }
    return kCodePrefix + QString::number(nowMs % kFallbackModulo);
}

// Adds each code it returns to the set, so that later draws of the same run avoid it.
QString CouponCodeSet::nextForRun(SecureRandom& random, qint64 runMs)
{
    for (int attempt = 0; attempt < kRunAttempts; ++attempt) {
        QString code = drawCouponCode(random);
        if (!m_codes.contains(code)) {
            m_codes.insert(code);
            return code;
        }
    }
    // The set's size tells apart fallbacks that share one run time: with 57 codes and a time
    // ending in 123456 the result is KRV-12345657, and once that is inserted the next ends in 58.
    QString code = kCodePrefix + QString::number(runMs % kFallbackModulo) + QString::number(m_codes.size());
    m_codes.insert(code);
    return code;
}

// Returns the first failed check only, or nothing when the coupon may be saved. The cheap field
// checks come before the walk over the loaded coupons.
std::optional<PromotionText> discountCouponSaveRefusal(const DiscountCouponModel& coupon, const QString& normalizedPhone,
                                                       RecordSpan<DiscountCouponModel> loaded)
{
    const QString code = normalizedCouponCode(coupon.code);
    if (code.isEmpty())
        return PromotionText{QStringLiteral("أدخل رمز الكوبون"), QStringLiteral("Enter coupon code")};
    if (normalizedPhone.isEmpty())
        return PromotionText{QStringLiteral("اختر عميلاً أو أدخل رقم الهاتف"), QStringLiteral("Choose a customer or enter phone")};
    const double value = std::max(coupon.discountValue, 0.0);
    // Written as a negated comparison so that NaN, which passes through std::max here, is refused
    // along with zero and negative values.
    if (!(value > 0))
        return PromotionText{QStringLiteral("أدخل قيمة الخصم"), QStringLiteral("Enter discount value")};
    // Exactly 100 is accepted and 100.5 is refused; a fixed amount has no upper limit here.
    if (normalizeDiscountType(coupon.discountType) == QLatin1String("percent") && value > 100)
        return PromotionText{QStringLiteral("نسبة الخصم لا يمكن أن تتجاوز 100%"), QStringLiteral("Percent cannot exceed 100%")};
    if (coupon.startsAt >= coupon.expiresAt)
        return PromotionText{QStringLiteral("يجب أن يكون انتهاء الكوبون بعد تاريخ البدء."),
                             QStringLiteral("Coupon expiry must be after the start date.")};
    for (const DiscountCouponModel& other : loaded) {
        // An edited coupon skips its own stored row, or it could not keep its code. One without an
        // id is compared with every row.
        if (coupon.id && other.id == coupon.id)
            continue;
        if (normalizedCouponCode(other.code) == code)
            return PromotionText{QStringLiteral("رمز الكوبون مستخدم مسبقاً"), QStringLiteral("Coupon code is already used")};
    }
    return std::nullopt;
}

DiscountCouponModel storedDiscountCoupon(const DiscountCouponModel& coupon, const QString& normalizedPhone, qint64 nowMs)
{
    DiscountCouponModel stored = coupon;
    stored.code = normalizedCouponCode(coupon.code);
    stored.title = coupon.title.trimmed();
    stored.customerName = coupon.customerName.trimmed();
    stored.customerPhone = normalizedPhone;
    stored.target = normalizeDiscountTarget(coupon.target);
    stored.discountType = normalizeDiscountType(coupon.discountType);
    stored.discountValue = std::max(coupon.discountValue, 0.0);
    stored.minAmount = std::max(coupon.minAmount, 0.0);
    stored.usageLimit = std::max<qint64>(coupon.usageLimit, 1);
    stored.usedCount = std::max<qint64>(coupon.usedCount, 0);
    stored.note = coupon.note.trimmed();
    stored.updatedAt = nowMs;
    // Only a coupon without an id gets a creation time; an edited one keeps the time it arrived
    // with.
    if (!coupon.id)
        stored.createdAt = nowMs;
    return stored;
}

QString oneDecimalNumberText(double value)
{
    const double rounded = std::round(value * 10.0) / 10.0;
    if (rounded == std::floor(rounded))
        return QString::number(qint64(rounded));
    return QString::number(rounded, 'f', 1);
}

QString couponNumberFieldText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // Whole values lose their decimals and others keep two: 12 gives 12, 12.4 gives 12.40. The
    // size limit keeps the cast within qint64; larger values are printed from the double.
    if (value == std::floor(value) && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'f', 2);
}

// The first match wins: a paused coupon reads Paused even after its expiry, and one both used up
// and expired reads Used. Scheduled is what remains, an active coupon whose start is still ahead.
CouponStatus discountCouponStatus(const DiscountCouponModel& coupon, qint64 nowMs)
{
    if (!coupon.isActive)
        return CouponStatus::Paused;
    if (coupon.isUsedUp())
        return CouponStatus::Used;
    if (coupon.isExpired(nowMs))
        return CouponStatus::Expired;
    if (coupon.hasStarted(nowMs))
        return CouponStatus::Active;
    return CouponStatus::Scheduled;
}

PromotionText discountCouponStatusText(CouponStatus status)
{
    switch (status) {
    case CouponStatus::Paused:
        return {QStringLiteral("موقوف"), QStringLiteral("Paused")};
    case CouponStatus::Used:
        return {QStringLiteral("مستخدم"), QStringLiteral("Used")};
    case CouponStatus::Expired:
        return {QStringLiteral("منتهي"), QStringLiteral("Expired")};
    case CouponStatus::Active:
        return {QStringLiteral("فعال"), QStringLiteral("Active")};
    case CouponStatus::Scheduled:
        break;
    }
    return {QStringLiteral("مجدول"), QStringLiteral("Scheduled")};
}

QString discountCouponStatusColor(const DiscountCouponModel& coupon, qint64 nowMs)
{
    if (coupon.isUsable(nowMs))
        return QStringLiteral("#16A34A");
    // Expiry and use are tested before the active flag, unlike in discountCouponStatus, so the
    // colour does not follow the status one to one.
    if (coupon.isExpired(nowMs) || coupon.isUsedUp())
        return QStringLiteral("#64748B");
    if (coupon.isActive)
        return QStringLiteral("#2563EB");
    return QStringLiteral("#F97316");
}

PromotionText discountCouponDiscountText(const DiscountCouponModel& coupon, const std::function<QString(double)>& formatMoney)
{
    if (normalizeDiscountType(coupon.discountType) == QLatin1String("percent")) {
        const QString value = oneDecimalNumberText(coupon.discountValue);
        // Only %1 is replaced and the second percent sign stays, so 12.5 reads 12.5% OFF.
        return {QStringLiteral("خصم %1%").arg(value), QStringLiteral("%1% OFF").arg(value)};
    }
    const QString money = formatMoney(coupon.discountValue);
    return {QStringLiteral("خصم %1").arg(money), QStringLiteral("%1 off").arg(money)};
}

PromotionText discountCouponTargetText(const QString& target)
{
    const QString t = normalizeDiscountTarget(target);
    if (t == QLatin1String("maintenance"))
        return {QStringLiteral("الصيانة القادمة"), QStringLiteral("Next repair")};
    if (t == QLatin1String("purchases"))
        return {QStringLiteral("الشراء القادم"), QStringLiteral("Next purchase")};
    return {QStringLiteral("صيانة أو شراء"), QStringLiteral("Repair or purchase")};
}

qint64 discountCouponUsesLeft(const DiscountCouponModel& coupon)
{
    // Never negative: a limit lowered to 3 after 5 uses leaves 0.
    return std::max<qint64>(coupon.usageLimit - coupon.usedCount, 0);
}

QString discountCouponValueLabel(const DiscountCouponModel& coupon, const std::function<QString(double)>& formatMoney)
{
    if (normalizeDiscountType(coupon.discountType) == QLatin1String("percent"))
        return oneDecimalNumberText(coupon.discountValue) + QLatin1Char('%');
    return formatMoney(coupon.discountValue);
}

PromotionText discountCouponTargetLabel(const QString& target)
{
    const QString t = normalizeDiscountTarget(target);
    if (t == QLatin1String("maintenance"))
        return {QStringLiteral("الصيانة القادمة"), QStringLiteral("next repair")};
    if (t == QLatin1String("purchases"))
        return {QStringLiteral("المشتريات القادمة"), QStringLiteral("next purchase")};
    return {QStringLiteral("الصيانة أو المشتريات القادمة"), QStringLiteral("next repair or purchase")};
}

// Looks at use alone, so a coupon that is also expired is counted here and in
// expiredDiscountCouponCount.
int usedDiscountCouponCount(RecordSpan<DiscountCouponModel> coupons)
{
    return int(std::count_if(coupons.begin(), coupons.end(), [](const DiscountCouponModel& c) { return c.isUsedUp(); }));
}

int expiredDiscountCouponCount(RecordSpan<DiscountCouponModel> coupons, qint64 nowMs)
{
    return int(std::count_if(coupons.begin(), coupons.end(), [nowMs](const DiscountCouponModel& c) { return c.isExpired(nowMs); }));
}

// Keeps the digits 0 to 9 and drops everything else, so 1,250 reads as 1250. Blank text, text
// without such digits and 0 all give 1, the smallest usage limit.
qint64 parsePositiveWholeNumber(const QString& text)
{
    QString digits;
    for (const QChar c : text.trimmed())
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    bool ok = false;
    // Fifteen digits always fit a qint64, so a longer entry is cut instead of overflowing and
    // falling back to 1.
    const qint64 value = digits.left(15).toLongLong(&ok);
    return ok && value >= 1 ? value : 1;
}
