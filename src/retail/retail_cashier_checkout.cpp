/*
 * Holds the checkout inputs and keeps the discount text in step with the coupon it came from. The
 * applied coupon is remembered by id alone: applying an offer sets it, while typing a discount,
 * switching the mode or changing the customer drops it. Offers are worked out on request from the
 * phone, the ignored coupons and the cart subtotal. Inputs that affect the figures signal through
 * changedWithFigures, so the cashier's figures are announced along with this object's own change.
 */
#include "retail/retail_cashier_checkout.h"

#include "core/workshop_controller.h"
#include "promotions/engine/coupon_engine.h"
#include "retail/retail_cashier_state.h"

#include <algorithm>

namespace {

const QString kPurchasesTarget = QStringLiteral("purchases");

bool isPercentCoupon(const DiscountCouponModel& coupon)
{
    return coupon.discountType.trimmed().toLower() == u"percent";
}

} // namespace

RetailCashierCheckout::RetailCashierCheckout(RetailCashierState& cashier, QObject* parent)
    : QObject(parent), m_cashier(cashier)
{
}

// Call it once the fields hold their final values, since directly connected slots read them during
// the emit.
void RetailCashierCheckout::changedWithFigures()
{
    Q_EMIT changed();
    Q_EMIT m_cashier.figures()->changed();
}

void RetailCashierCheckout::setCustomerName(const QString& name)
{
    // Writing the same name back must stop here, or it would drop the applied coupon and its
    // discount.
    if (name == m_customerName)
        return;
    m_customerName = name;
    customerChanged();
}

void RetailCashierCheckout::setCustomerPhone(const QString& phone)
{
    if (phone == m_customerPhone)
        return;
    m_customerPhone = phone;
    customerChanged();
}

void RetailCashierCheckout::customerChanged()
{
    // Tested before the id is reset below, because the id alone tells a coupon's discount from a
    // typed one. A typed discount survives a change of customer.
    if (m_appliedCouponId)
        m_discountInput.clear();
    m_appliedCouponId.reset();
    // Coupons were ignored for the previous customer, so the new one starts with none ignored.
    m_ignoredCouponIds.clear();
    changedWithFigures();
}

void RetailCashierCheckout::setDiscountInput(const QString& text)
{
    if (text == m_discountInput)
        return;
    m_discountInput = text;
    // Cuts the tie to the coupon; otherwise the next syncAppliedCoupon would overwrite the typed
    // text.
    m_appliedCouponId.reset();
    changedWithFigures();
}

void RetailCashierCheckout::setPercentMode(bool percent)
{
    if (percent == m_percentMode)
        return;
    m_appliedCouponId.reset();
    m_percentMode = percent;
    changedWithFigures();
}

void RetailCashierCheckout::setPaidInput(const QString& text)
{
    if (text == m_paidInput)
        return;
    m_paidInput = text;
    changedWithFigures();
}

void RetailCashierCheckout::setNotes(const QString& notes)
{
    if (notes == m_notes)
        return;
    m_notes = notes;
    // The notes play no part in the figures, so only this object's signal is sent.
    Q_EMIT changed();
}

std::optional<DiscountCouponModel> RetailCashierCheckout::appliedCoupon() const
{
    if (!m_appliedCouponId || !m_cashier.operations())
        return std::nullopt;
    return discountCouponById(m_cashier.operations()->workshop().lists().promotions().discountCoupons(), m_appliedCouponId);
}

// Works the applied coupon's discount out again for the present cart subtotal and rewrites the
// input from it. It sends no signal, so the caller has to announce the change.
void RetailCashierCheckout::syncAppliedCoupon()
{
    const auto coupon = appliedCoupon();
    if (!coupon)
        return;
    const double discount = m_cashier.operations()->couponOffers().discountFor(*coupon, m_cashier.figures()->cartSubtotal());
    // A coupon that takes practically nothing off this cart is dropped together with its text.
    if (discount <= RetailCashierFigures::kEpsilon) {
        m_discountInput.clear();
        m_appliedCouponId.reset();
        return;
    }
    if (isPercentCoupon(*coupon)) {
        m_percentMode = true;
        // A percent coupon writes its rate, capped at 100, not the amount: 10 percent of a 200
        // subtotal is entered as 10, and the percent mode makes it a share. Other coupons write
        // the amount itself.
        m_discountInput = discountNumberInputText(std::min(coupon->discountValue, 100.0));
    } else {
        m_percentMode = false;
        m_discountInput = discountNumberInputText(discount);
    }
}

std::optional<RetailCouponOffer> RetailCashierCheckout::currentCouponOffer() const
{
    if (!m_cashier.operations())
        return std::nullopt;
    return m_cashier.operations()->couponOffers().bestOffer(m_customerPhone, m_ignoredCouponIds, kPurchasesTarget,
                                                            m_cashier.figures()->cartSubtotal());
}

bool RetailCashierCheckout::hasCouponOffer() const
{
    return currentCouponOffer().has_value();
}

QVariantMap RetailCashierCheckout::couponOffer() const
{
    const auto offer = currentCouponOffer();
    if (!offer || !m_cashier.operations())
        return {};
    const WorkshopController& w = m_cashier.operations()->workshop();
    const DiscountCouponOffer view{offer->coupon, offer->amount, offer->discount};
    // The first test keeps a coupon without an id from counting as applied when no coupon is, as
    // two empty ids compare equal.
    return couponOfferView(view, offer->coupon.id && offer->coupon.id == m_appliedCouponId,
                           [&w](const QString& ar, const QString& en) { return w.tr(ar, en); },
                           [&w](double amount) { return w.regional()->formatMoney(amount); });
}

void RetailCashierCheckout::applyCouponOffer()
{
    const auto offer = currentCouponOffer();
    // An offer without an id cannot be applied, since the id is the only link back to the coupon.
    if (!offer || offer->discount <= RetailCashierFigures::kEpsilon || !offer->coupon.id)
        return;
    if (isPercentCoupon(offer->coupon)) {
        m_percentMode = true;
        m_discountInput = discountNumberInputText(std::min(offer->coupon.discountValue, 100.0));
    } else {
        m_percentMode = false;
        m_discountInput = discountNumberInputText(offer->discount);
    }
    // The fields are written directly because setDiscountInput and setPercentMode would each reset
    // this id and signal halfway through.
    m_appliedCouponId = offer->coupon.id;
    changedWithFigures();
}

void RetailCashierCheckout::ignoreCouponOffer()
{
    const auto offer = currentCouponOffer();
    if (!offer)
        return;
    // The text is cleared only when it came from this coupon, so ignoring an offer that was not
    // applied leaves a typed discount in place.
    if (offer->coupon.id && offer->coupon.id == m_appliedCouponId)
        m_discountInput.clear();
    m_appliedCouponId.reset();
    // Remembering the id keeps the coupon out of later searches for the best offer, until the
    // customer changes or the sheet is cleared.
    if (offer->coupon.id)
        m_ignoredCouponIds.insert(*offer->coupon.id);
    changedWithFigures();
}

bool RetailCashierCheckout::canPickCustomer()
{
    if (!m_cashier.operations())
        return false;
    if (m_cashier.operations()->workshop().lists().tickets().customers().empty()) {
        m_cashier.notice(m_cashier.tr(QStringLiteral("لا يوجد عملاء مسجلون بعد"), QStringLiteral("No saved customers yet")));
        return false;
    }
    return true;
}

void RetailCashierCheckout::pickCustomer(const QString& name, const QString& phone)
{
    m_customerName = name;
    m_customerPhone = phone;
    // The picked customer is someone else than the coupon was offered to: its discount goes
    // with it, as it does when the name or phone is typed.
    customerChanged();
}

// Sends no signal, so the caller announces the emptied inputs.
void RetailCashierCheckout::clear()
{
    m_discountInput.clear();
    m_customerName.clear();
    m_customerPhone.clear();
    m_paidInput.clear();
    m_notes.clear();
    m_appliedCouponId.reset();
    m_ignoredCouponIds.clear();
}
