/*
 * Holds the warranty switch, days and note, and turns the days into an end date counted from the
 * dates section's created time. The record stores the end date, not the days, so load works the
 * days back out of it. The form's field check, the saved record and the end text share one
 * derivation, so they agree on which inputs are valid.
 */
#include "tickets/device_form_warranty.h"

#include "core/money_format.h"
#include "core/workshop_controller.h"
#include "tickets/device_form_state.h"
#include "tickets/rules/ticket_rules.h"

#include <QtCore/QRegularExpression>

DeviceFormWarranty::DeviceFormWarranty(DeviceFormState& form) : DeviceFormSection(form) {}

void DeviceFormWarranty::load(const std::optional<DeviceModel>& device)
{
    const DeviceModel blank;
    const DeviceModel& d = device ? *device : blank;
    m_warrantyDays = d.warrantyUntilAt
                         ? QString::number(warrantyDaysFromUntil(form().dates()->createdAtMs(), *d.warrantyUntilAt))
                         : QString();
    m_warrantyNote = d.warrantyNote;
    m_warrantyEnabled = d.warrantyUntilAt.has_value();
}

void DeviceFormWarranty::fillRecord(DeviceModel& d) const
{
    // When off, the record keeps the empty warranty fields it was created with.
    if (m_warrantyEnabled) {
        d.warrantyUntilAt = deriveWarrantyUntilFromDays();
        d.warrantyNote = m_warrantyNote.trimmed();
    }
}

void DeviceFormWarranty::setWarrantyEnabled(bool on)
{
    m_warrantyEnabled = on;
    if (!on) {
        m_warrantyDays.clear();
        m_warrantyNote.clear();
        emitTextsChanged();
    }
    emitStateChanged();
}

void DeviceFormWarranty::setWarrantyDays(const QString& value)
{
    if (m_warrantyDays == value)
        return;
    m_warrantyDays = value;
    emitTextsChanged();
    // The days move the computed end date, so stateChanged goes out too; the note affects text
    // only.
    emitStateChanged();
}

void DeviceFormWarranty::setWarrantyNote(const QString& value)
{
    if (m_warrantyNote == value)
        return;
    m_warrantyNote = value;
    emitTextsChanged();
}

std::optional<qint64> DeviceFormWarranty::deriveWarrantyUntilFromDays() const
{
    // Only plain digits pass, so blank text or a sign or point left after normalizing gives no
    // date, while "0" is accepted.
    static const QRegularExpression whole(QStringLiteral("^\\d+$"));
    const QString text = normalizeMoneyText(m_warrantyDays).trimmed();
    if (!whole.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    // Digits alone can still overflow: 99999999999999999999 does not fit a qint64, so ok turns
    // false and no date results.
    const qint64 days = text.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return warrantyUntilFromDays(form().dates()->createdAtMs(), days);
}

QString DeviceFormWarranty::warrantyEndText() const
{
    const std::optional<qint64> end = deriveWarrantyUntilFromDays();
    const WorkshopController* w = workshop();
    if (!end || !w)
        return localized(QStringLiteral("سيتم حساب تاريخ نهاية الضمان تلقائياً"),
                  QStringLiteral("Warranty end date will be calculated automatically"));
    return localized(QStringLiteral("نهاية الضمان"), QStringLiteral("Warranty end")) + QStringLiteral(": ")
           + w->regional()->formatDateTimeFromMillis(*end);
}
