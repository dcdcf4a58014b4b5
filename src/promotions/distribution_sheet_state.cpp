#include "promotions/distribution_sheet_state.h"

#include "core/money_format.h"
#include "core/workshop_controller.h"
#include "data/record_codes.h"
#include "platform/clock.h"
#include "promotions/coupon_date_tiles.h"

#include <QtCore/QStringList>

namespace {

qint64 firstOfMonthMs(qint64 ms)
{
    const QDate day = QDateTime::fromMSecsSinceEpoch(ms).date();
    return QDateTime(QDate(day.year(), day.month(), 1), QTime(0, 0)).toMSecsSinceEpoch();
}

QString criterionOf(const QString& v)
{
    return normalizeRaffleCriterion(v);
}

} // namespace

DistributionSheetState::DistributionSheetState(QObject* parent) : QObject(parent) {}

void DistributionSheetState::setOperations(PromotionOperations* operations)
{
    if (m_operations == operations)
        return;
    if (m_operations) {
        disconnect(m_operations, nullptr, this, nullptr);
        disconnect(&m_operations->workshop(), nullptr, this, nullptr);
    }
    m_operations = operations;
    if (m_operations) {
        connect(m_operations, &PromotionOperations::eligibilitySourcesChanged, this, &DistributionSheetState::refreshPreview);
        connect(m_operations, &PromotionOperations::isSendingCouponsChanged, this, &DistributionSheetState::isRunningChanged);
        WorkshopController& w = m_operations->workshop();
        connect(&w, &WorkshopController::isBusyChanged, this, &DistributionSheetState::isRunningChanged);
        connect(&w, &WorkshopController::appLanguageChanged, this, &DistributionSheetState::refreshPreview);
        connect(&w, &WorkshopController::numberDateLocaleChanged, this, &DistributionSheetState::tilesChanged);
    }
    Q_EMIT operationsChanged();
    reset();
}

QString DistributionSheetState::tr(const QString& ar, const QString& en) const
{
    return m_operations ? m_operations->tr(ar, en) : en;
}

qint64 DistributionSheetState::earliestEligibleStart() const
{
    const std::optional<qint64> earliest = m_operations ? m_operations->earliestEligibleTransactionMs() : std::nullopt;
    return earliest ? startOfDayMs(*earliest) : firstOfMonthMs(Clock::instance().nowMs());
}

void DistributionSheetState::reset()
{
    const qint64 now = Clock::instance().nowMs();
    m_title = tr(QStringLiteral("خصم العملاء"), QStringLiteral("Customer discount"));
    m_discountType = QStringLiteral("percent");
    m_valueText = QStringLiteral("10");
    m_minimumText.clear();
    m_target = QStringLiteral("both");
    m_usesText = QStringLiteral("1");
    m_preset = QStringLiteral("all");
    m_eligibilityStartAt = earliestEligibleStart();
    m_eligibilityEndAt = now;
    m_repairsOn = true;
    m_repairsCriterion = QStringLiteral("visits");
    m_repairsVisitsText = QStringLiteral("1");
    m_repairsAmountText.clear();
    m_purchasesOn = true;
    m_purchasesCriterion = QStringLiteral("visits");
    m_purchasesVisitsText = QStringLiteral("1");
    m_purchasesAmountText.clear();
    m_couponStartsAt = startOfDayMs(now);
    m_couponExpiresAt = m_couponStartsAt + 30 * kDayMs;
    m_note.clear();
    m_sendWhatsapp = m_operations && m_operations->workshop().isWhatsappConnected();
    Q_EMIT fieldsChanged();
    Q_EMIT choicesChanged();
    Q_EMIT tilesChanged();
    refreshPreview();
}

void DistributionSheetState::applyPreset(const QString& preset)
{
    const qint64 now = Clock::instance().nowMs();
    if (preset == QLatin1String("all"))
        m_eligibilityStartAt = earliestEligibleStart();
    else if (preset == QLatin1String("90"))
        m_eligibilityStartAt = startOfDayMs(now - 90 * kDayMs);
    else if (preset == QLatin1String("30"))
        m_eligibilityStartAt = startOfDayMs(now - 30 * kDayMs);
    else if (preset == QLatin1String("month"))
        m_eligibilityStartAt = firstOfMonthMs(now);
    else
        return;
    m_preset = preset;
    m_eligibilityEndAt = now;
    Q_EMIT choicesChanged();
    Q_EMIT tilesChanged();
    refreshPreview();
}

void DistributionSheetState::pickDateTime(const QString& tile, int year, int month, int day, int hour, int minute)
{
    const qint64 picked = pickedDateTimeMs(year, month, day, hour, minute);
    if (tile == QLatin1String("start")) {
        m_preset = QStringLiteral("custom");
        m_eligibilityStartAt = picked;
        if (m_eligibilityEndAt <= picked)
            m_eligibilityEndAt = picked + kDayMs;
    } else if (tile == QLatin1String("end")) {
        m_preset = QStringLiteral("custom");
        m_eligibilityEndAt = picked;
    } else if (tile == QLatin1String("starts")) {
        m_couponStartsAt = picked;
        if (m_couponExpiresAt <= picked)
            m_couponExpiresAt = picked + 30 * kDayMs;
    } else if (tile == QLatin1String("expires")) {
        m_couponExpiresAt = picked;
    } else {
        return;
    }
    Q_EMIT choicesChanged();
    Q_EMIT tilesChanged();
    refreshPreview();
}

#define KORVANTA_SHEET_CHOICE(Type, name, Name, normalize)                                       \
    void DistributionSheetState::set##Name(Type v)                                               \
    {                                                                                            \
        const auto value = normalize(v);                                                         \
        if (m_##name == value)                                                                   \
            return;                                                                              \
        m_##name = value;                                                                        \
        Q_EMIT choicesChanged();                                                                 \
        refreshPreview();                                                                        \
    }
KORVANTA_SHEET_CHOICE(const QString&, discountType, DiscountType, normalizeDiscountType)
KORVANTA_SHEET_CHOICE(const QString&, target, Target, normalizeDiscountTarget)
KORVANTA_SHEET_CHOICE(bool, repairsOn, RepairsOn, bool)
KORVANTA_SHEET_CHOICE(const QString&, repairsCriterion, RepairsCriterion, criterionOf)
KORVANTA_SHEET_CHOICE(bool, purchasesOn, PurchasesOn, bool)
KORVANTA_SHEET_CHOICE(const QString&, purchasesCriterion, PurchasesCriterion, criterionOf)
KORVANTA_SHEET_CHOICE(bool, sendWhatsapp, SendWhatsapp, bool)
#undef KORVANTA_SHEET_CHOICE

QVariantMap DistributionSheetState::tiles() const
{
    if (!m_operations)
        return {};
    const WorkshopController& w = m_operations->workshop();
    return {{QStringLiteral("start"), couponDateTile(w, m_eligibilityStartAt)},
            {QStringLiteral("end"), couponDateTile(w, m_eligibilityEndAt)},
            {QStringLiteral("starts"), couponDateTile(w, m_couponStartsAt)},
            {QStringLiteral("expires"), couponDateTile(w, m_couponExpiresAt)}};
}

EligibilityRule DistributionSheetState::previewRule() const
{
    EligibilityRule rule;
    rule.startMs = m_eligibilityStartAt;
    rule.endMs = m_eligibilityEndAt;
    rule.maintenance = {m_repairsOn, m_repairsCriterion, parsePositiveWholeNumber(m_repairsVisitsText), parseMoneyText(m_repairsAmountText)};
    rule.purchases = {m_purchasesOn, m_purchasesCriterion, parsePositiveWholeNumber(m_purchasesVisitsText),
                      parseMoneyText(m_purchasesAmountText)};
    return rule;
}

CouponDistribution DistributionSheetState::request() const
{
    CouponDistribution r;
    r.coupon.title = m_title.trimmed();
    r.coupon.target = m_target;
    r.coupon.discountType = m_discountType;
    r.coupon.discountValue = parseMoneyText(m_valueText);
    r.coupon.minAmount = parseMoneyText(m_minimumText);
    r.coupon.usageLimit = parsePositiveWholeNumber(m_usesText);
    r.coupon.startsAt = m_couponStartsAt;
    r.coupon.expiresAt = m_couponExpiresAt;
    r.coupon.note = m_note.trimmed();
    r.rule = previewRule();
    r.sendWhatsapp = m_sendWhatsapp;
    return r;
}

void DistributionSheetState::refreshPreview()
{
    m_eligible.clear();
    if (m_operations && (m_repairsOn || m_purchasesOn)) {
        const EligibilityRule rule = previewRule();
        m_eligible = m_operations->discountEligibleCustomersFor(rule);
        if (m_eligible.empty())
            m_reason = m_operations->zeroEligibleReason(rule);
    } else {
        m_reason = ZeroEligibleReason::NoSourceIncluded;
    }
    Q_EMIT previewChanged();
    Q_EMIT isRunningChanged();
}

QString DistributionSheetState::eligibleHeadline() const
{
    return m_eligible.empty() ? tr(QStringLiteral("لا يوجد عملاء مؤهلون الآن"), QStringLiteral("No eligible customers now"))
                              : tr(QStringLiteral("العملاء المؤهلون حسب الشروط الحالية"), QStringLiteral("Eligible customers with current rules"));
}

QString DistributionSheetState::eligibleNames() const
{
    QStringList names;
    for (size_t i = 0; i < m_eligible.size() && i < 3; ++i)
        if (!m_eligible[i].customerName.trimmed().isEmpty())
            names.append(m_eligible[i].customerName.trimmed());
    return names.join(QStringLiteral("، "));
}

QString DistributionSheetState::zeroReason() const
{
    if (!m_eligible.empty())
        return {};
    switch (m_reason) {
    case ZeroEligibleReason::NoSourceIncluded:
        return tr(QStringLiteral("فعّل الصيانة أو المشتريات لتأهيل العملاء."), QStringLiteral("Enable repairs or purchases to qualify customers."));
    case ZeroEligibleReason::NoTransactionInPeriod:
        return tr(QStringLiteral("لا توجد معاملات في الفترة المحددة. جرّب \"كل البيانات\" أو وسّع الفترة."),
                  QStringLiteral("No transactions in the selected period. Try \"All data\" or expand the period."));
    case ZeroEligibleReason::NoPhoneInPeriod:
        return tr(QStringLiteral("توجد معاملات، لكن بدون أرقام هواتف للعملاء؛ الكوبونات تحتاج رقم هاتف العميل."),
                  QStringLiteral("Transactions exist, but without customer phone numbers; coupons need a customer phone."));
    case ZeroEligibleReason::NoRuleMet:
        break;
    }
    return tr(QStringLiteral("توجد معاملات، لكن لا يوجد عميل يحقق شرط العدد أو المبلغ الحالي."),
              QStringLiteral("Transactions exist, but no customer meets the current count or amount rule."));
}

QString DistributionSheetState::buttonText() const
{
    if (m_eligible.empty())
        return tr(QStringLiteral("لا يوجد عملاء مؤهلون"), QStringLiteral("No eligible customers"));
    const QString n = QString::number(m_eligible.size());
    if (m_sendWhatsapp)
        return tr(QStringLiteral("توزيع وإرسال %1 كوبون"), QStringLiteral("Distribute and send %1 coupons")).arg(n);
    return tr(QStringLiteral("توزيع %1 كوبون"), QStringLiteral("Distribute %1 coupons")).arg(n);
}

QString DistributionSheetState::messagesChipText() const
{
    if (!m_sendWhatsapp)
        return tr(QStringLiteral("تسليم يدوي فقط"), QStringLiteral("Manual delivery only"));
    return tr(QStringLiteral("%1 رسالة واتساب"), QStringLiteral("%1 WhatsApp messages")).arg(m_eligible.size());
}

bool DistributionSheetState::isRunning() const
{
    return m_running
           || (m_operations && (m_operations->workshop().isBusy() || m_operations->isSendingCoupons()));
}

void DistributionSheetState::distribute()
{
    if (!m_operations || isRunning())
        return;
    run(request());
}

QCoro::Task<void> DistributionSheetState::run(CouponDistribution request)
{
    QPointer<DistributionSheetState> self(this);
    QPointer<PromotionOperations> operations = m_operations;
    m_running = true;
    Q_EMIT isRunningChanged();
    int created = 0;
    try {
        created = co_await operations->distributeDiscountCoupons(std::move(request));
    } catch (const std::exception& e) {
        qWarning().noquote() << "Distributing discount coupons failed:" << e.what();
    }
    if (!self)
        co_return;
    m_running = false;
    Q_EMIT isRunningChanged();
    if (created > 0)
        Q_EMIT distributed(created);
}
