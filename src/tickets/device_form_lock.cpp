/*
 * Edits the lock switch, the lock type and the code as one group, where type 1 goes with a pattern
 * such as "1-5-9" and type 2 with other codes. Switching the lock off or changing its type can
 * clear the code, so callers set the type before the code.
 */
#include "tickets/device_form_lock.h"

#include "tickets/device_form_state.h"

#include <QtCore/QRegularExpression>

DeviceFormLock::DeviceFormLock(DeviceFormState& form) : DeviceFormSection(form) {}

void DeviceFormLock::load(const std::optional<DeviceModel>& device)
{
    const DeviceModel blank;
    const DeviceModel& d = device ? *device : blank;
    m_deviceLockCode = d.deviceLockCode;
    m_deviceLockEnabled = d.hasDeviceLock;
    m_selectedLockType = int(d.deviceLockType.value_or(1));
}

void DeviceFormLock::fillRecord(DeviceModel& d) const
{
    d.hasDeviceLock = m_deviceLockEnabled;
    // With the lock off, the record keeps the type and code it was passed with.
    if (m_deviceLockEnabled) {
        d.deviceLockType = m_selectedLockType;
        d.deviceLockCode = m_deviceLockCode.trimmed();
    }
}

void DeviceFormLock::setDeviceLockEnabled(bool on)
{
    m_deviceLockEnabled = on;
    // Switching off goes back to type 1 with no code, so switching on again starts empty.
    if (!on) {
        m_selectedLockType = 1;
        m_deviceLockCode.clear();
        emitTextsChanged();
    }
    emitStateChanged();
}

bool DeviceFormLock::looksLikePattern(const QString& code)
{
    // Needs at least two single digits from 1 to 9 joined by dashes: "1-5-9" matches, while "5",
    // "1234" and "1-10" do not.
    static const QRegularExpression pattern(QStringLiteral("^[1-9](?:-[1-9])+$"));
    return pattern.match(code.trimmed()).hasMatch();
}

void DeviceFormLock::setSelectedLockType(int type)
{
    m_selectedLockType = type;
    const bool pattern = looksLikePattern(m_deviceLockCode);
    // Drops a code that does not fit the new type: "1234" goes on a change to 1, "1-5-9" on a
    // change to 2.
    if ((type == 1 && !pattern) || (type == 2 && pattern)) {
        m_deviceLockCode.clear();
        emitTextsChanged();
    }
    emitStateChanged();
}

void DeviceFormLock::setDeviceLockCode(const QString& value)
{
    if (m_deviceLockCode == value)
        return;
    m_deviceLockCode = value;
    emitTextsChanged();
    emitStateChanged();
}

QString DeviceFormLock::currentPatternText() const
{
    const QString code = m_deviceLockCode.trimmed();
    if (code.isEmpty())
        return localized(QStringLiteral("لم يتم حفظ نقش بعد"), QStringLiteral("No pattern saved yet"));
    // Isolated left to right: a right-to-left line would otherwise show "1-5-9" as "9-5-1".
    return localized(QStringLiteral("النقش الحالي"), QStringLiteral("Current pattern")) + QStringLiteral(": \u2066") + code
           + QStringLiteral("\u2069");
}
