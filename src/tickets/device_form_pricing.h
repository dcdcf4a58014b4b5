#pragma once

#include "data/records.h"
#include "tickets/device_form_section.h"

#include <QtCore/QVariantMap>

#include <optional>

// The Financials amounts: the estimate and the deposit as typed, and what the repair is
// expected to earn once the part cost and an applied coupon are taken off.
class DeviceFormPricing : public DeviceFormSection
{
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(QString estimatedCost READ estimatedCost WRITE setEstimatedCost NOTIFY changed)
    Q_PROPERTY(QString paid READ paid WRITE setPaid NOTIFY changed)
    Q_PROPERTY(QVariantMap profitPreview READ profitPreview NOTIFY changed)

public:
    explicit DeviceFormPricing(DeviceFormState& form);

    void load(const std::optional<DeviceModel>& device);

    const QString& estimatedCost() const { return m_estimatedCost; }
    void setEstimatedCost(const QString& value);
    const QString& paid() const { return m_paid; }
    void setPaid(const QString& value);

    double maintenanceSubtotal() const;
    double maintenanceTotalAfterDiscount() const;
    std::optional<double> maintenanceRevenueForProfitPreview() const;
    bool shouldShowExpectedRepairProfitPreview() const;
    QVariantMap profitPreview() const;

private:
    QString m_estimatedCost;
    QString m_paid;
};
