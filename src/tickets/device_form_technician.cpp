/*
 * Holds the form's technician name, phone and switch, and offers the known technicians to fill
 * them from. The list is not cached: each read works it out from the workshop's technician
 * directory and its tickets, and the form emits techniciansChanged when either changes. On save,
 * the schedule, duration and note come from the dates section, not from inputs held here.
 */
#include "tickets/device_form_technician.h"

#include "core/number_date_format.h"
#include "core/workshop_controller.h"
#include "technicians/technician_directory.h"
#include "tickets/device_form_state.h"
#include "tickets/ticket_operations.h"
#include "tickets/rules/ticket_rules.h"

DeviceFormTechnician::DeviceFormTechnician(DeviceFormState& form) : DeviceFormSection(form) {}

void DeviceFormTechnician::load(const std::optional<DeviceModel>& device)
{
    const DeviceModel blank;
    const DeviceModel& d = device ? *device : blank;
    m_technicianName = d.technicianName;
    m_technicianPhone = d.technicianPhone;
    // The switch is derived from the record: a name or a phone alone turns it on, and text of
    // spaces only does not count.
    m_technicianEnabled = !d.technicianName.trimmed().isEmpty() || !d.technicianPhone.trimmed().isEmpty();
}

void DeviceFormTechnician::fillRecord(DeviceModel& d) const
{
    // When off, the record keeps the empty technician fields that buildRecord gave it.
    if (!m_technicianEnabled)
        return;
    const WorkshopController* w = workshop();
    d.technicianName = m_technicianName.trimmed();
    // Without a workshop there are no regional rules to apply, so the phone is only trimmed.
    d.technicianPhone = w ? w->regional()->normalizePhoneNumber(m_technicianPhone.trimmed()) : m_technicianPhone.trimmed();
    d.technicianScheduledAt = startOfLocalDayMs(form().dates()->createdAtMs());
    d.technicianDurationMin = deriveTechnicianDurationMinutes();
    d.technicianNote = form().dates()->note().trimmed();
}

void DeviceFormTechnician::setTechnicianEnabled(bool on)
{
    m_technicianEnabled = on;
    // Turning the switch off discards the typed values, so turning it on again starts from blank
    // inputs.
    if (!on) {
        m_technicianName.clear();
        m_technicianPhone.clear();
        emitTextsChanged();
    }
    emitStateChanged();
}

void DeviceFormTechnician::setTechnicianName(const QString& value)
{
    if (m_technicianName == value)
        return;
    m_technicianName = value;
    emitTextsChanged();
    // The chosen mark of each chip depends on the typed name, so the chips have to be read again
    // after an edit of it.
    Q_EMIT technicianChipsChanged();
}

void DeviceFormTechnician::setTechnicianPhone(const QString& value)
{
    if (m_technicianPhone == value)
        return;
    m_technicianPhone = value;
    emitTextsChanged();
}

std::optional<qint64> DeviceFormTechnician::deriveTechnicianDurationMinutes() const
{
    return technicianDurationMinutes(form().dates()->createdAtMs(), form().dates()->expectedDeliveryAt());
}

QVariantList DeviceFormTechnician::technicianProfiles() const
{
    const WorkshopController* w = workshop();
    if (!w)
        return {};
    const auto normalize = [w](const QString& phone) { return w->regional()->normalizePhoneNumber(phone); };
    return technicianProfilesToVariant(knownTechnicianProfiles(
        technicianProfilesFromVariant(w->settings().support().technicianDirectory()), w->lists().tickets().devices(), normalize));
}

QVariantList DeviceFormTechnician::technicianChips() const
{
    const QString typed = m_technicianName.trimmed();
    QVariantList chips;
    for (const QVariant& value : technicianProfiles()) {
        // Tested before the append, so the list stops at the limit and the order of the profiles
        // decides who gets a chip.
        if (chips.size() == kMaxTechnicianChips)
            break;
        QVariantMap chip = value.toMap();
        const QString label = chip.value(QStringLiteral("name")).toString().trimmed();
        chip.insert(QStringLiteral("label"), label);
        // Exactly the typed name: another letter case is another spelling the user chose.
        chip.insert(QStringLiteral("chosen"), !label.isEmpty() && label == typed);
        chips.append(chip);
    }
    return chips;
}

bool DeviceFormTechnician::canPickSavedTechnician()
{
    if (!technicianProfiles().isEmpty())
        return true;
    notice(QStringLiteral("تنبيه"), QStringLiteral("Notice"), QStringLiteral("لا يوجد فنيون مسجلون بعد"),
           QStringLiteral("No saved technicians yet"));
    return false;
}

void DeviceFormTechnician::applyPickedTechnician(const QString& name, const QString& phone)
{
    // Switched on before the texts are set, so handlers of the text signals already find the
    // section enabled.
    if (!m_technicianEnabled) {
        m_technicianEnabled = true;
        emitStateChanged();
    }
    setTechnicianName(name);
    if (!phone.trimmed().isEmpty())
        setTechnicianPhone(phone.trimmed());
}

// Unlike a pick from the sheet, a chip leaves the switch as it is. A blank phone leaves the phone
// input unchanged in both cases.
void DeviceFormTechnician::applyTechnicianChip(const QString& name, const QString& phone)
{
    setTechnicianName(name.trimmed());
    if (!phone.trimmed().isEmpty())
        setTechnicianPhone(phone.trimmed());
}

void DeviceFormTechnician::openTechniciansManager()
{
    if (operations())
        operations()->openTechniciansManagementPage();
}
