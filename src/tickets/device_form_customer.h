#pragma once

#include "data/records.h"
#include "tickets/device_form_section.h"

#include <optional>

// Who brings the device: typed, or picked from the saved customers. Another customer drops
// the coupon state, since an offer belongs to one phone number.
class DeviceFormCustomer : public DeviceFormSection
{
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(QString customerName READ customerName WRITE setCustomerName NOTIFY changed)
    Q_PROPERTY(QString customerPhone READ customerPhone WRITE setCustomerPhone NOTIFY changed)
    // Whether the workshop holds any customer; the picker is offered by it.
    Q_PROPERTY(bool hasCustomers READ hasCustomers NOTIFY changed)

public:
    explicit DeviceFormCustomer(DeviceFormState& form);

    void load(const std::optional<DeviceModel>& device);
    void fillRecord(DeviceModel& record) const;

    const QString& customerName() const { return m_customerName; }
    void setCustomerName(const QString& value);
    const QString& customerPhone() const { return m_customerPhone; }
    void setCustomerPhone(const QString& value);
    bool hasCustomers() const;
    // Before the customer sheet opens: false (and its notice) when no customer is saved.
    Q_INVOKABLE bool canPickCustomer();
    Q_INVOKABLE void applyPickedCustomer(const QString& name, const QString& phone);

private:
    QString m_customerName;
    QString m_customerPhone;
};
