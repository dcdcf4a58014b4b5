/*
 * Holds the draft of a customer's name and phone and turns a submit into one save. A load call
 * fills the draft and fixes the mode, edits go through the setters, and save() checks both fields
 * before handing them to the operations object. The phone remembered at loading travels with the
 * new one, so a changed number is treated as a move of that customer.
 */
#include "receivables/customer_form_state.h"

#include "core/workshop_controller.h"
#include "receivables/customer_operations.h"

CustomerFormState::CustomerFormState(QObject* parent) : QObject(parent) {}

void CustomerFormState::setOperations(CustomerOperations* operations)
{
    if (m_operations == operations)
        return;
    if (m_operations)
        disconnect(&m_operations->workshop(), nullptr, this, nullptr);
    m_operations = operations;
    if (m_operations)
        connect(&m_operations->workshop().status(), &WorkshopStatus::isBusyChanged, this, &CustomerFormState::busyChanged);
    Q_EMIT operationsChanged();
    Q_EMIT busyChanged();
}

void CustomerFormState::setName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    Q_EMIT nameChanged();
    // An error of a refused save goes once its field is filled.
    if (!m_nameError.isEmpty() && !m_name.trimmed().isEmpty()) {
        m_nameError.clear();
        Q_EMIT errorsChanged();
    }
}

void CustomerFormState::setPhone(const QString& phone)
{
    if (phone == m_phone)
        return;
    m_phone = phone;
    Q_EMIT phoneChanged();
    if (!m_phoneError.isEmpty() && !m_phone.trimmed().isEmpty()) {
        m_phoneError.clear();
        Q_EMIT errorsChanged();
    }
}

bool CustomerFormState::busy() const
{
    return m_operations && m_operations->workshop().status().isBusy();
}

void CustomerFormState::loadCustomer(const QString& name, const QString& phone)
{
    m_storedPhone = phone;
    setName(name);
    setPhone(phone);
    Q_EMIT loaded();
}

void CustomerFormState::loadNew()
{
    // Cleared before the setters emit, so a slot on nameChanged already reads isEdit() as false.
    m_storedPhone.reset();
    setName({});
    setPhone({});
    Q_EMIT loaded();
}

bool CustomerFormState::save()
{
    if (!m_operations || busy())
        return false;
    const WorkshopController& w = m_operations->workshop();
    const QString required = w.tr(QStringLiteral("هذا الحقل مطلوب"), QStringLiteral("Required"));
    // Both fields are judged before the return below, so one submit can mark two errors. Blanks
    // count as empty: "  " trims to "" and is refused.
    m_nameError = m_name.trimmed().isEmpty() ? required : QString();
    m_phoneError = m_phone.trimmed().isEmpty() ? required : QString();
    Q_EMIT errorsChanged();
    if (!m_nameError.isEmpty() || !m_phoneError.isEmpty()) {
        Q_EMIT refused();
        return false;
    }
    if (!m_operations->saveCustomer(m_name, m_storedPhone, m_phone))
        return false;
    Q_EMIT saved();
    return true;
}
