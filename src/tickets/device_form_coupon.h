#pragma once

#include "promotions/engine/coupon_engine.h"
#include "tickets/device_form_section.h"

#include <QtCore/QSet>
#include <QtCore/QVariantMap>

#include <optional>

// The repair coupon the typed customer holds: the offer, its apply and ignore, and the amounts
// before and after the discount once it is applied.
class DeviceFormCoupon : public DeviceFormSection
{
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(QVariantMap couponOffer READ couponOffer NOTIFY changed)
    Q_PROPERTY(QVariantMap discountSummary READ discountSummary NOTIFY changed)

public:
    explicit DeviceFormCoupon(DeviceFormState& form);

    // A form opens with no coupon applied and none ignored: a stored ticket carries none.
    void load();

    std::optional<DiscountCouponOffer> currentMaintenanceDiscountCouponOffer() const;
    QVariantMap couponOffer() const;
    Q_INVOKABLE void applyDiscountCouponOffer();
    Q_INVOKABLE void ignoreDiscountCouponOffer();
    std::optional<qint64> appliedCouponId() const { return m_appliedCouponId; }
    double appliedMaintenanceDiscountAmount() const;
    QVariantMap discountSummary() const;
    // Another customer typed or picked: the offers start over.
    void handleDiscountCustomerChanged();

private:
    QSet<qint64> m_dismissedCouponIds;
    std::optional<qint64> m_appliedCouponId;
};
