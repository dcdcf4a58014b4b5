/*
 * Keeps the estimate and the deposit as typed text and works out the amounts from it on each call,
 * so no computed figure can go stale. The coupon section supplies the discount and the parts
 * section the cost. The profit preview first checks that revenue and cost are both known, then
 * subtracts one from the other and picks a title and tone.
 */
#include "tickets/device_form_pricing.h"

#include "core/money_format.h"
#include "core/workshop_controller.h"
#include "promotions/engine/coupon_engine.h"
#include "tickets/device_form_state.h"

#include <algorithm>

DeviceFormPricing::DeviceFormPricing(DeviceFormState& form) : DeviceFormSection(form) {}

void DeviceFormPricing::load(const std::optional<DeviceModel>& device)
{
    // A new ticket starts with empty text, not with a formatted zero.
    m_estimatedCost = device ? DeviceFormState::formatMoneyValueForInput(device->estimatedCost) : QString();
    m_paid = device ? DeviceFormState::formatMoneyValueForInput(device->paid) : QString();
}

void DeviceFormPricing::setEstimatedCost(const QString& value)
{
    setMoneyText(m_estimatedCost, value);
}

void DeviceFormPricing::setPaid(const QString& value)
{
    setMoneyText(m_paid, value);
}

double DeviceFormPricing::maintenanceSubtotal() const
{
    // Text that does not parse counts as 0 here, whereas the profit preview treats it as unknown.
    return tryParseMoneyText(m_estimatedCost).value_or(0.0);
}

double DeviceFormPricing::maintenanceTotalAfterDiscount() const
{
    // A discount above the subtotal stops at 0: 50 less 80 gives 0, not -30.
    return roundMoney(std::max(maintenanceSubtotal() - form().coupon()->appliedMaintenanceDiscountAmount(), 0.0));
}

std::optional<double> DeviceFormPricing::maintenanceRevenueForProfitPreview() const
{
    const std::optional<double> estimate = tryParseMoneyText(m_estimatedCost);
    // No readable estimate means no revenue, which hides the preview.
    if (!estimate)
        return std::nullopt;
    const WorkshopController* w = workshop();
    const auto coupon = w ? discountCouponById(w->lists().promotions().discountCoupons(), form().coupon()->appliedCouponId()) : std::nullopt;
    // With no coupon found, or no controller to look in, the estimate is returned unrounded.
    if (!coupon)
        return estimate;
    // The discount is worked out from the coupon against the whole estimate, then held at 0 or
    // above.
    return roundMoney(std::max(*estimate - discountAmountForCoupon(*coupon, *estimate), 0.0));
}

bool DeviceFormPricing::shouldShowExpectedRepairProfitPreview() const
{
    const DeviceFormParts& parts = *form().parts();
    // The mode decides what counts as a given part: a chosen stock id, or cost text that is not
    // blank.
    const bool partGiven = parts.usesInventoryPart() ? !parts.selectedInventoryItemIds().empty()
                                                     : !parts.partCost().trimmed().isEmpty();
    if (!partGiven)
        return false;
    const std::optional<double> revenue = maintenanceRevenueForProfitPreview();
    const std::optional<double> cost = tryParseMoneyText(parts.partCost());
    // The cost text must also parse to more than 0 in stock mode, so items without a price show no
    // preview unless the text holds a cost from the ticket.
    return revenue && cost && *cost > 0;
}

QVariantMap DeviceFormPricing::profitPreview() const
{
    if (!shouldShowExpectedRepairProfitPreview())
        return {{QStringLiteral("visible"), false}};
    const WorkshopController* w = workshop();
    const DeviceFormParts& parts = *form().parts();
    // Stock mode sums the current item prices and does not parse the text.
    const double cost = parts.usesInventoryPart() ? parts.selectedUnitCostSum()
                                                  : tryParseMoneyText(parts.partCost()).value_or(0.0);
    // The check above guarantees a revenue, so the optional can be read directly. Revenue of 180
    // with a cost of 150 gives a profit of 30.
    const double profit = *maintenanceRevenueForProfitPreview() - cost;
    QString title;
    QString tone;
    // A loss keeps its own title even with a discount; a result of exactly 0 takes the profit
    // title with the "zero" tone.
    if (profit < 0) {
        title = localized(QStringLiteral("أنت تخسر!"), QStringLiteral("You are losing!"));
        tone = QStringLiteral("loss");
    } else {
        title = form().coupon()->appliedMaintenanceDiscountAmount() > kCouponDiscountEpsilon
                    ? localized(QStringLiteral("ربحك المتوقع بعد الخصم"), QStringLiteral("Expected profit after discount"))
                    : localized(QStringLiteral("ربحك المتوقع"), QStringLiteral("Your expected profit"));
        tone = profit > 0 ? QStringLiteral("profit") : QStringLiteral("zero");
    }
    return {{QStringLiteral("visible"), true},
            {QStringLiteral("title"), title},
            {QStringLiteral("tone"), tone},
            {QStringLiteral("profit"), profit},
            {QStringLiteral("amountText"), w ? w->regional()->formatMoney(profit) : QString::number(profit)}};
}
