/*
 * Holds the customer's name and phone while the form is edited and writes them, trimmed, to the
 * ticket record. A changed name or phone first signals the new text and then resets the coupon
 * section, whose offer search reads the phone from here.
 */
#include "tickets/device_form_customer.h"

#include "core/workshop_controller.h"
#include "tickets/device_form_state.h"

DeviceFormCustomer::DeviceFormCustomer(DeviceFormState& form) : DeviceFormSection(form)
{
    // Table changes can alter hasCustomers, so they are passed on as this section's own change
    // signal.
    connect(&form, &DeviceFormState::tablesChanged, this, &DeviceFormSection::changed);
}

void DeviceFormCustomer::load(const std::optional<DeviceModel>& device)
{
    m_customerName = device ? device->customerName.toString() : QString();
    m_customerPhone = device ? device->customerPhone.toString() : QString();
}

void DeviceFormCustomer::fillRecord(DeviceModel& d) const
{
    const WorkshopController* w = workshop();
    d.customerName = m_customerName.trimmed();
    // The phone is normalized only on saving, so the field keeps what was typed; without a
    // controller it is just trimmed.
    d.customerPhone = w ? w->regional()->normalizePhoneNumber(m_customerPhone.trimmed()) : m_customerPhone.trimmed();
}

void DeviceFormCustomer::setCustomerName(const QString& value)
{
    if (m_customerName == value)
        return;
    m_customerName = value;
    emitTextsChanged();
    form().coupon()->handleDiscountCustomerChanged();
}

void DeviceFormCustomer::setCustomerPhone(const QString& value)
{
    if (m_customerPhone == value)
        return;
    m_customerPhone = value;
    emitTextsChanged();
    form().coupon()->handleDiscountCustomerChanged();
}

bool DeviceFormCustomer::hasCustomers() const
{
    WorkshopController* w = workshop();
    return w && w->lists().tickets().customersModel()->count() > 0;
}

bool DeviceFormCustomer::canPickCustomer()
{
    if (hasCustomers())
        return true;
    notice(QStringLiteral("تنبيه"), QStringLiteral("Notice"), QStringLiteral("لا يوجد عملاء مسجلون بعد"),
           QStringLiteral("No saved customers yet"));
    return false;
}

void DeviceFormCustomer::applyPickedCustomer(const QString& name, const QString& phone)
{
    // Both fields are set before any signal, so listeners never see the new name with the old
    // phone, and the coupons reset once. Picking the same customer again also resets them, as
    // there is no equality check.
    m_customerName = name;
    m_customerPhone = phone;
    emitTextsChanged();
    form().coupon()->handleDiscountCustomerChanged();
}
