/*
 * Holds the inputs of a coupon distribution, previews who qualifies and starts the run. Switches,
 * presets and date picks change the stored choices, emit their signals and end in
 * refreshPreview(), which asks PromotionOperations for the eligible customers. distribute() does
 * not reuse that list: it builds a new request from the current fields and passes it to the
 * coroutine run(). The running state combines this sheet's own flag with the workshop's and the
 * sending state.
 */
#include "promotions/distribution_sheet_state.h"

#include "core/held_operations.h"
#include "core/money_format.h"
#include "core/workshop_controller.h"
#include "data/record_codes.h"
#include "platform/clock.h"
#include "promotions/coupon_date_tiles.h"

#include <QtCore/QStringList>

namespace {

qint64 firstOfMonthMs(qint64 ms)
{
    // Works in local time: 17 March 15:20 gives 1 March 00:00.
    const QDate day = QDateTime::fromMSecsSinceEpoch(ms).date();
    return QDateTime(QDate(day.year(), day.month(), 1), QTime(0, 0)).toMSecsSinceEpoch();
}

} // namespace

DistributionSheetState::DistributionSheetState(QObject* parent) : QObject(parent)
{
    // The preview has no data of its own to watch, so the sheet's signal is passed on as its
    // changed signal.
    connect(this, &DistributionSheetState::previewChanged, &m_preview, &DistributionSheetPreview::changed);
    // A switch or a criterion refreshes the preview; typing does not.
    for (EligibilitySourceInputs* source : {&m_repairs, &m_purchases})
        connect(source, &EligibilitySourceInputs::choicesChanged, this, &DistributionSheetState::refreshPreview);
}

void DistributionSheetState::setOperations(PromotionOperations* operations)
{
    if (!holdOperations(*this, m_operations, operations))
        return;
    if (m_operations) {
        connect(m_operations, &PromotionOperations::eligibilitySourcesChanged, this, &DistributionSheetState::refreshPreview);
        // isRunning() also reads the sending and busy states, so their changes are passed on as
        // its own signal.
        connect(m_operations, &PromotionOperations::isSendingCouponsChanged, this, &DistributionSheetState::isRunningChanged);
        WorkshopController& w = m_operations->workshop();
        connect(&w.status(), &WorkshopStatus::isBusyChanged, this, &DistributionSheetState::isRunningChanged);
        // The preview texts are worded through tr(), so a new language has to announce them again.
        connect(&w.settings().regional(), &RegionalSettingsGroup::appLanguageChanged, this,
                &DistributionSheetState::refreshPreview);
        connect(&w, &WorkshopController::numberDateLocaleChanged, this, &DistributionSheetState::tilesChanged);
    }
    Q_EMIT operationsChanged();
    // Comes after the operations are in place, because the title's language, the earliest date and
    // the WhatsApp default are read from them.
    reset();
}

QString DistributionSheetState::tr(const QString& ar, const QString& en) const
{
    // Falls back to English while no operations are set.
    return m_operations ? m_operations->tr(ar, en) : en;
}

qint64 DistributionSheetState::earliestEligibleStart() const
{
    const std::optional<qint64> earliest = m_operations ? m_operations->earliestEligibleTransactionMs() : std::nullopt;
    // Going back to the start of the day takes in the whole day of the earliest transaction. With
    // none known, the period starts at the first of the current month.
    return earliest ? startOfDayMs(*earliest) : firstOfMonthMs(Clock::instance().nowMs());
}

void DistributionSheetState::reset()
{
    const qint64 now = Clock::instance().nowMs();
    // Worded once, in the language of this moment. It is an editable field, and a later language
    // change leaves it as it is.
    m_title = tr(QStringLiteral("خصم العملاء"), QStringLiteral("Customer discount"));
    m_discountType = QStringLiteral("percent");
    m_valueText = QStringLiteral("10");
    m_minimumText.clear();
    m_target = QStringLiteral("both");
    m_usesText = QStringLiteral("1");
    m_preset = QStringLiteral("all");
    m_eligibilityStartAt = earliestEligibleStart();
    m_eligibilityEndAt = now;
    m_repairs.assign(true, QStringLiteral("visits"), QStringLiteral("1"), QString());
    m_purchases.assign(true, QStringLiteral("visits"), QStringLiteral("1"), QString());
    m_couponStartsAt = startOfDayMs(now);
    // Counted from the start of today, not from the current time, so the hour at which the sheet
    // is opened does not move the expiry.
    m_couponExpiresAt = m_couponStartsAt + 30 * kDayMs;
    m_note.clear();
    m_sendWhatsapp = m_operations && m_operations->isWhatsappConnected();
    // Emitted only after every field is set, so a handler that reads several of them does not meet
    // a mix of old and new values.
    Q_EMIT fieldsChanged();
    Q_EMIT choicesChanged();
    Q_EMIT tilesChanged();
    refreshPreview();
}

void DistributionSheetState::applyPreset(const QString& preset)
{
    const qint64 now = Clock::instance().nowMs();
    // "90" and "30" go back that many days and then to the start of that day, so "30" covers 30
    // earlier days and today up to now. Any other text, "custom" included, returns with nothing
    // changed.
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
    // A preset also moves the end to now, replacing an end picked by hand.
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
        // Keeps the period from ending at or before its start: with the end at 8 May, picking 10
        // May 09:00 as the start moves the end to 11 May 09:00. A later end stays.
        if (m_eligibilityEndAt <= picked)
            m_eligibilityEndAt = picked + kDayMs;
    } else if (tile == QLatin1String("end")) {
        m_preset = QStringLiteral("custom");
        m_eligibilityEndAt = picked;
    } else if (tile == QLatin1String("starts")) {
        // The coupon's own validity is separate from the eligibility period, so the preset is
        // kept. An expiry not after the new start moves to 30 days past it.
        m_couponStartsAt = picked;
        if (m_couponExpiresAt <= picked)
            m_couponExpiresAt = picked + 30 * kDayMs;
    } else if (tile == QLatin1String("expires")) {
        m_couponExpiresAt = picked;
    } else {
        // An unknown tile name changes nothing and emits nothing.
        return;
    }
    Q_EMIT choicesChanged();
    Q_EMIT tilesChanged();
    refreshPreview();
}

// Defines a setter that normalises the value before comparing it, so another spelling of the
// stored choice emits nothing. `name` and `Name` must match the member and the declared setter.
// For the switch, `bool` stands in as the normaliser and acts as a plain cast.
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
KORVANTA_SHEET_CHOICE(bool, sendWhatsapp, SendWhatsapp, bool)
#undef KORVANTA_SHEET_CHOICE

QVariantMap DistributionSheetState::tiles() const
{
    // The tiles are formatted through the workshop, so without operations the map is empty.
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
    // Shared by the preview and the request, so both read the period and the two sources in the
    // same way.
    EligibilityRule rule;
    rule.startMs = m_eligibilityStartAt;
    rule.endMs = m_eligibilityEndAt;
    rule.maintenance = m_repairs.condition();
    rule.purchases = m_purchases.condition();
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
    // An empty or unreadable field gives 1, and "3x" gives 3.
    r.coupon.usageLimit = parsePositiveWholeNumber(m_usesText);
    r.coupon.startsAt = m_couponStartsAt;
    r.coupon.expiresAt = m_couponExpiresAt;
    r.coupon.note = m_note.trimmed();
    // Read again here, so a figure typed since the last preview counts, and the customers reached
    // can differ from those previewed.
    r.rule = previewRule();
    r.sendWhatsapp = m_sendWhatsapp;
    return r;
}

void DistributionSheetState::refreshPreview()
{
    // Cleared first, so when no source is on the previous customers do not remain in the list.
    m_eligible.clear();
    if (m_operations && (m_repairs.on() || m_purchases.on())) {
        const EligibilityRule rule = previewRule();
        m_eligible = m_operations->discountEligibleCustomersFor(rule);
        // The reason is asked for only when nobody qualifies; otherwise the old value stays and
        // must be ignored.
        if (m_eligible.empty())
            m_reason = m_operations->zeroEligibleReason(rule);
    } else {
        m_reason = ZeroEligibleReason::NoSourceIncluded;
    }
    Q_EMIT previewChanged();
    // canDistribute depends on the eligible list but notifies through this signal, so it is
    // emitted even when the running state is the same.
    Q_EMIT isRunningChanged();
}

bool DistributionSheetState::isRunning() const
{
    return m_running
           || (m_operations && (m_operations->workshop().status().isBusy() || m_operations->isSendingCoupons()));
}

void DistributionSheetState::distribute()
{
    // run() sets m_running before it first waits, so a second press already stops here.
    if (!m_operations || isRunning())
        return;
    run(request());
}

QCoro::Task<void> DistributionSheetState::run(CouponDistribution request)
{
    // The sheet can be destroyed while the distribution is awaited. This guarded pointer turns
    // null then, whereas `this` would dangle.
    QPointer<DistributionSheetState> self(this);
    QPointer<PromotionOperations> operations = m_operations;
    m_running = true;
    Q_EMIT isRunningChanged();
    // Stays 0 when the distribution throws, so `distributed` is not emitted after a failure.
    int created = 0;
    try {
        created = co_await operations->distributeDiscountCoupons(std::move(request));
    } catch (const std::exception& e) {
        // Logged and not rethrown, so control reaches the lines below that clear the running flag;
        // otherwise the button would stay blocked.
        qWarning().noquote() << "Distributing discount coupons failed:" << e.what();
    }
    // Must come before any member is touched after the wait.
    if (!self)
        co_return;
    m_running = false;
    Q_EMIT isRunningChanged();
    if (created > 0)
        Q_EMIT distributed(created);
}
