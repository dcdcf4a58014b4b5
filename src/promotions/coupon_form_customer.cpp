/*
 * Holds the name and phone a coupon is made out to and reports each change through one signal. The
 * setters stay silent on an equal value, while pick stores both fields before its single signal,
 * so no listener sees a name beside the previous phone.
 */
#include "promotions/coupon_form_customer.h"

#include "core/workshop_controller.h"
#include "promotions/promotion_operations.h"

CouponFormCustomer::CouponFormCustomer(QObject* parent) : QObject(parent)
{
}

void CouponFormCustomer::setName(const QString& name)
{
    if (m_name == name)
        return;
    m_name = name;
    Q_EMIT changed();
}

void CouponFormCustomer::setPhone(const QString& phone)
{
    if (m_phone == phone)
        return;
    m_phone = phone;
    Q_EMIT changed();
}

void CouponFormCustomer::pick(const QString& name, const QString& phone)
{
    m_name = name;
    m_phone = phone;
    Q_EMIT changed();
}

bool CouponFormCustomer::hasSaved() const
{
    return m_operations && !m_operations->workshop().lists().tickets().customers().empty();
}
