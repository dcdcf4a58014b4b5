/*
 * Keeps the received time and the optional expected delivery as epoch milliseconds, together with
 * the note, and turns the two times into local calendar days for display and for the pickers. load
 * fills the fields from a ticket or from the clock, the setters change them and announce it, and
 * fillRecord writes them back. The pick methods go through the setters, so a picked day follows
 * the same path as a value set directly.
 */
#include "tickets/device_form_dates.h"

#include "core/number_date_format.h"
#include "core/workshop_controller.h"
#include "platform/clock.h"
#include "tickets/device_form_state.h"

#include <QtCore/QDateTime>

namespace {

QDate localDayOf(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).date();
}

qint64 localMidnightOf(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(0, 0)).toMSecsSinceEpoch();
}

} // namespace

DeviceFormDates::DeviceFormDates(DeviceFormState& form) : DeviceFormSection(form)
{
    // Gives the form a usable received time even before load runs.
    m_createdAt = Clock::instance().nowMs();
}

// Replaces all three fields without emitting a change signal.
void DeviceFormDates::load(const std::optional<DeviceModel>& device)
{
    m_createdAt = device ? device->createdAt : Clock::instance().nowMs();
    m_expectedDeliveryAt = device ? device->expectedDeliveryAt : std::nullopt;
    m_note = device ? device->note.toString() : QString();
}

void DeviceFormDates::fillRecord(DeviceModel& d) const
{
    d.createdAt = m_createdAt;
    // The note is trimmed only here, so spaces typed at its end stay in the field during editing.
    d.note = m_note.trimmed();
    d.expectedDeliveryAt = m_expectedDeliveryAt;
}

void DeviceFormDates::setCreatedAtMs(qint64 ms)
{
    if (m_createdAt == ms)
        return;
    m_createdAt = ms;
    emitStateChanged();
}

void DeviceFormDates::setExpectedDeliveryAt(std::optional<qint64> ms)
{
    // Two empty optionals compare equal, so clearing a delivery that is not set emits nothing.
    if (m_expectedDeliveryAt == ms)
        return;
    m_expectedDeliveryAt = ms;
    emitStateChanged();
}

void DeviceFormDates::setNote(const QString& value)
{
    if (m_note == value)
        return;
    m_note = value;
    emitTextsChanged();
}

QString DeviceFormDates::createdDateText() const
{
    const WorkshopController* w = workshop();
    const QString text = localDayOf(m_createdAt).toString(QStringLiteral("yyyy/MM/dd"));
    // The date keeps its year/month/day order; only the digits follow the regional settings, and
    // without a controller they stay as formatted.
    return w ? withLocaleDigits(text, numberFormattingLocale(w->regional()->settings())) : text;
}

QString DeviceFormDates::expectedDateText() const
{
    if (!m_expectedDeliveryAt)
        return localized(QStringLiteral("غير محدد"), QStringLiteral("Not set"));
    const WorkshopController* w = workshop();
    const QString text = localDayOf(*m_expectedDeliveryAt).toString(QStringLiteral("yyyy/MM/dd"));
    return w ? withLocaleDigits(text, numberFormattingLocale(w->regional()->settings())) : text;
}

QString DeviceFormDates::createdPickerDay() const
{
    return localDayOf(m_createdAt).toString(Qt::ISODate);
}

QString DeviceFormDates::expectedPickerDay() const
{
    // With no delivery set, the picker opens on the received day.
    return localDayOf(m_expectedDeliveryAt.value_or(m_createdAt)).toString(Qt::ISODate);
}

void DeviceFormDates::pickCreatedDay(int year, int month, int day)
{
    // An impossible day such as 2023/2/30 is dropped and the old value stays.
    if (!QDate::isValid(year, month, day))
        return;
    // The time of day is lost: a ticket received at 14:30 moves to 00:00 even when the same day is
    // picked again.
    setCreatedAtMs(localMidnightOf(year, month, day));
}

void DeviceFormDates::pickExpectedDay(int year, int month, int day)
{
    if (!QDate::isValid(year, month, day))
        return;
    setExpectedDeliveryAt(localMidnightOf(year, month, day));
}
