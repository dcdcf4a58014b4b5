/*
 * Turns the loaded coupons into finished card texts and four counts for a QML page. A change of
 * the coupon list or of the number and date locale leads to rebuild(), which formats each coupon
 * through cardFor(), swaps the cards into the model and then announces the figures. The model only
 * hands out stored values, so reading a role formats nothing. Texts that depend on time, such as
 * the status, hold as of the last rebuild.
 */
#include "promotions/discounts_page_state.h"

#include "core/held_operations.h"
#include "core/workshop_controller.h"
#include "platform/clock.h"

#include <QtGui/QColor>

namespace {

// Codes, phones and money stay left to right inside an Arabic sentence.
QString isolated(const QString& text)
{
    // U+2066 opens a left-to-right isolate and U+2069 closes it. The two must stay paired, or the
    // direction would run on into the words that follow.
    return QChar(0x2066) + text + QChar(0x2069);
}

} // namespace

QVariant DiscountCardsModel::data(const QModelIndex& index, int role) const
{
    // An invalid index has row -1, which the cast to size_t below would turn into a huge
    // subscript, so the check has to come first.
    if (!holdsRow(index))
        return {};
    const Card& c = m_cards[size_t(index.row())];
    switch (role) {
    case CouponIdRole: return c.couponId;
    case TitleRole: return c.title;
    case SubtitleRole: return c.subtitle;
    case StatusTextRole: return c.statusText;
    // Kept as text in the card and converted here, so QML receives a color value.
    case StatusColorRole: return QColor(c.statusColor);
    case CodeRole: return c.code;
    case DiscountTextRole: return c.discountText;
    case TargetTextRole: return c.targetText;
    case UsesLeftTextRole: return c.usesLeftText;
    case ValidTextRole: return c.validText;
    case MinimumTextRole: return c.minimumText;
    case NoteRole: return c.note;
    case IsUsableRole: return c.isUsable;
    case IsActiveRole: return c.isActive;
    default: return {};
    }
}

QHash<int, QByteArray> DiscountCardsModel::roleNames() const
{
    // QML delegates bind to these names as text, so renaming one breaks them without a compile
    // error here.
    return {{CouponIdRole, "couponId"},       {TitleRole, "title"},           {SubtitleRole, "subtitle"},
            {StatusTextRole, "statusText"},   {StatusColorRole, "statusColor"}, {CodeRole, "code"},
            {DiscountTextRole, "discountText"}, {TargetTextRole, "targetText"}, {UsesLeftTextRole, "usesLeftText"},
            {ValidTextRole, "validText"},     {MinimumTextRole, "minimumText"}, {NoteRole, "note"},
            {IsUsableRole, "isUsable"},       {IsActiveRole, "isActive"}};
}

void DiscountCardsModel::reset(std::vector<Card> cards)
{
    // The new count is read before the callback can move the vector away. Passing the replacement
    // as a callback leaves resetRows to place it within the reset.
    resetRows(cards.size(), [&] { m_cards = std::move(cards); });
}

DiscountsPageState::DiscountsPageState(QObject* parent) : QObject(parent), m_cards(this) {}

void DiscountsPageState::setOperations(PromotionOperations* operations)
{
    // A false result ends the setter before anything is connected or announced.
    if (!holdOperations(*this, m_operations, operations))
        return;
    if (m_operations) {
        connect(m_operations, &PromotionOperations::couponsChanged, this, &DiscountsPageState::rebuild);
        // Dates and money are baked into the card texts, so a new locale needs new cards.
        connect(&m_operations->workshop(), &WorkshopController::numberDateLocaleChanged, this, &DiscountsPageState::rebuild);
    }
    Q_EMIT operationsChanged();
    // Also runs for a null pointer, which leaves the card list empty.
    rebuild();
}

DiscountCardsModel::Card DiscountsPageState::cardFor(const PromotionOperations& operations, const DiscountCouponModel& coupon,
                                                     qint64 nowMs)
{
    const WorkshopController& w = operations.workshop();
    // Borrows the controller by reference, so this formatter must not outlive the call.
    auto money = [&w](double amount) { return w.regional()->formatMoney(amount); };
    DiscountCardsModel::Card card;
    // QML numbers are doubles, which hold whole numbers exactly up to 2^53. A coupon without an id
    // gets 0.
    card.couponId = coupon.id ? double(*coupon.id) : 0;
    card.title = coupon.displayTitle();
    // A name of blanks counts as missing, and the phone then takes its place.
    card.subtitle = coupon.customerName.trimmed().isEmpty() ? isolated(coupon.customerPhone) : coupon.customerName.trimmed();
    card.statusText = operations.tr(discountCouponStatusText(discountCouponStatus(coupon, nowMs)));
    card.statusColor = discountCouponStatusColor(coupon, nowMs);
    card.code = coupon.code;
    card.discountText = operations.tr(discountCouponDiscountText(coupon, money));
    card.targetText = operations.tr(discountCouponTargetText(coupon.target));
    card.usesLeftText = operations.tr(QStringLiteral("متبقي %1"), QStringLiteral("%1 left")).arg(discountCouponUsesLeft(coupon));
    // The two-argument arg() fills both places in one pass, so a percent sign inside the first
    // date is not taken for a placeholder.
    card.validText = operations.tr(QStringLiteral("صالح %1 - %2"), QStringLiteral("Valid %1 - %2"))
                         .arg(w.regional()->formatDateTimeFromMillis(coupon.startsAt), w.regional()->formatDateTimeFromMillis(coupon.expiresAt));
    // With a minimum of 0 or less the text stays empty.
    if (coupon.minAmount > 0)
        card.minimumText = operations.tr(QStringLiteral("الحد الأدنى: %1"), QStringLiteral("Minimum: %1")).arg(w.regional()->formatMoney(coupon.minAmount));
    card.note = coupon.note.trimmed();
    card.isUsable = coupon.isUsable(nowMs);
    card.isActive = coupon.isActive;
    return card;
}

void DiscountsPageState::rebuild()
{
    std::vector<DiscountCardsModel::Card> cards;
    if (m_operations) {
        // One clock reading serves the whole list, so two coupons with the same dates cannot fall
        // on different sides of an expiry.
        const qint64 now = Clock::instance().nowMs();
        const auto& coupons = m_operations->workshop().lists().promotions().discountCoupons();
        cards.reserve(coupons.size());
        for (const DiscountCouponModel& c : coupons)
            cards.push_back(cardFor(*m_operations, c, now));
        m_all = m_operations->allDiscountCouponCount();
        m_active = m_operations->activeDiscountCouponCount();
        m_expired = m_operations->expiredDiscountCouponCount();
        m_used = m_operations->usedDiscountCouponCount();
    }
    // The counts are already stored at this point, so handlers of the model reset and of
    // figuresChanged both see cards and figures from the same rebuild.
    m_cards.reset(std::move(cards));
    Q_EMIT figuresChanged();
}

QString DiscountsPageState::deleteQuestion(double couponId) const
{
    // Takes the id as the card carries it, a double. Without operations the question is empty.
    const QString code = m_operations ? m_operations->couponCode(couponId) : QString();
    return m_operations ? m_operations->tr(QStringLiteral("حذف كوبون الخصم \"%1\"؟"), QStringLiteral("Delete discount coupon \"%1\"?"))
                              .arg(isolated(code))
                        : QString();
}
