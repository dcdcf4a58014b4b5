/*
 * Finds the best maintenance coupon for the customer's phone and tracks which coupon is applied
 * and which were ignored. Only the applied id is kept, not the amount: the offer and the discount
 * are worked out again on each read from the current coupon list and the pricing section's
 * subtotal. Applying, ignoring or changing the customer alters that small state and then signals
 * it.
 */
#include "tickets/device_form_coupon.h"

#include "core/workshop_controller.h"
#include "platform/clock.h"
#include "tickets/device_form_state.h"

DeviceFormCoupon::DeviceFormCoupon(DeviceFormState& form) : DeviceFormSection(form) {}

void DeviceFormCoupon::load()
{
    m_dismissedCouponIds.clear();
    m_appliedCouponId.reset();
}

double DeviceFormCoupon::appliedMaintenanceDiscountAmount() const
{
    const WorkshopController* w = workshop();
    if (!w)
        return 0.0;
    // Looked up by id on each call, so the discount follows edits to the coupon or the subtotal. A
    // coupon no longer in the list gives 0.
    const auto coupon = discountCouponById(w->lists().promotions().discountCoupons(), m_appliedCouponId);
    return coupon ? discountAmountForCoupon(*coupon, form().pricing()->maintenanceSubtotal()) : 0.0;
}

QVariantMap DeviceFormCoupon::discountSummary() const
{
    const double discount = appliedMaintenanceDiscountAmount();
    const WorkshopController* w = workshop();
    // A discount at or below the epsilon counts as none, and the map then carries only the visible
    // key.
    if (!w || !m_appliedCouponId || discount <= kCouponDiscountEpsilon)
        return {{QStringLiteral("visible"), false}};
    const DeviceFormPricing& pricing = *form().pricing();
    return {{QStringLiteral("visible"), true},
            {QStringLiteral("subtotalText"), w->regional()->formatMoney(pricing.maintenanceSubtotal())},
            {QStringLiteral("discountText"), w->regional()->formatMoney(discount)},
            {QStringLiteral("totalText"), w->regional()->formatMoney(pricing.maintenanceTotalAfterDiscount())}};
}

std::optional<DiscountCouponOffer> DeviceFormCoupon::currentMaintenanceDiscountCouponOffer() const
{
    const WorkshopController* w = workshop();
    if (!w)
        return std::nullopt;
    // The typed phone is normalized here, and the same function goes to the engine as its last
    // argument.
    auto normalize = [w](const QString& phone) { return w->regional()->normalizePhoneNumber(phone); };
    return bestDiscountCouponOffer(w->lists().promotions().discountCoupons(), normalize(form().customer()->customerPhone()), m_dismissedCouponIds,
                                   QStringLiteral("maintenance"), form().pricing()->maintenanceSubtotal(),
                                   Clock::instance().nowMs(), normalize);
}

QVariantMap DeviceFormCoupon::couponOffer() const
{
    const WorkshopController* w = workshop();
    const auto offer = currentMaintenanceDiscountCouponOffer();
    if (!w || !offer)
        return {};
    // The id must be present first: an offer without an id and no applied coupon are both empty
    // optionals, which would compare equal and show as applied.
    const bool applied = offer->coupon.id && offer->coupon.id == m_appliedCouponId;
    return couponOfferView(*offer, applied, [w](const QString& ar, const QString& en) { return w->tr(ar, en); },
                           [w](double amount) { return w->regional()->formatMoney(amount); });
}

void DeviceFormCoupon::applyDiscountCouponOffer()
{
    // Worked out afresh rather than taken from the view, since the subtotal, the time or the
    // coupon list may have changed since it was shown.
    const auto offer = currentMaintenanceDiscountCouponOffer();
    if (!offer || !offer->isApplicable())
        return;
    m_appliedCouponId = offer->coupon.id;
    emitStateChanged();
}

void DeviceFormCoupon::ignoreDiscountCouponOffer()
{
    // Read before the dismissed set grows, because that set is an input to the search and the id
    // to ignore must be the one on offer now.
    const auto offer = currentMaintenanceDiscountCouponOffer();
    m_appliedCouponId.reset();
    if (offer && offer->coupon.id)
        m_dismissedCouponIds.insert(*offer->coupon.id);
    emitStateChanged();
}

void DeviceFormCoupon::handleDiscountCustomerChanged()
{
    m_appliedCouponId.reset();
    m_dismissedCouponIds.clear();
    emitStateChanged();
}
