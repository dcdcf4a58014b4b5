/*
 * Ties a section to its form in both directions. A section is a QObject child of the form, so the
 * form deletes it, and its changed signal repeats both of the form's change signals. Section
 * setters emit on the form itself, so an edit in one section reaches its siblings too. Without
 * operations, localized falls back to English and notice does nothing.
 */
#include "tickets/device_form_section.h"

#include "core/money_input_formatter.h"
#include "core/workshop_controller.h"
#include "tickets/device_form_state.h"
#include "tickets/ticket_operations.h"

DeviceFormSection::DeviceFormSection(DeviceFormState& form) : QObject(&form), m_form(form)
{
    connect(&form, &DeviceFormState::textsChanged, this, &DeviceFormSection::changed);
    connect(&form, &DeviceFormState::stateChanged, this, &DeviceFormSection::changed);
}

TicketOperations* DeviceFormSection::operations() const
{
    return m_form.operations();
}

WorkshopController* DeviceFormSection::workshop() const
{
    TicketOperations* ops = m_form.operations();
    return ops ? &ops->workshop() : nullptr;
}

QString DeviceFormSection::localized(const QString& ar, const QString& en) const
{
    const WorkshopController* w = workshop();
    return w ? w->tr(ar, en) : en;
}

void DeviceFormSection::notice(const QString& titleAr, const QString& titleEn, const QString& ar,
                               const QString& en) const
{
    if (WorkshopController* w = workshop())
        w->showSnack(w->tr(titleAr, titleEn), w->tr(ar, en), false);
}

void DeviceFormSection::emitTextsChanged() const
{
    Q_EMIT m_form.textsChanged();
}

void DeviceFormSection::emitStateChanged() const
{
    Q_EMIT m_form.stateChanged();
}

void DeviceFormSection::setMoneyText(QString& field, const QString& value) const
{
    const QString formatted = MoneyInputFormatter::format(value);
    // The stored value is unchanged but the input may still show the raw text, so textsChanged
    // makes it read the field again; stateChanged is left out because no figure moved.
    if (field == formatted) {
        if (value != formatted)
            emitTextsChanged();
        return;
    }
    field = formatted;
    emitTextsChanged();
    emitStateChanged();
}
