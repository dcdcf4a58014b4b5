/*
 * Declares the section that ties the lock switch, type and code together. Every property shares
 * one changed signal, so a page reads them all again after an edit to one of them.
 */
#pragma once

#include "data/records.h"
#include "tickets/device_form_section.h"

#include <optional>

// How the device is locked: a pattern drawn on the grid or a passcode.
class DeviceFormLock : public DeviceFormSection
{
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(bool deviceLockEnabled READ deviceLockEnabled WRITE setDeviceLockEnabled NOTIFY changed)
    Q_PROPERTY(int selectedLockType READ selectedLockType WRITE setSelectedLockType NOTIFY changed)
    Q_PROPERTY(QString deviceLockCode READ deviceLockCode WRITE setDeviceLockCode NOTIFY changed)
    Q_PROPERTY(QString currentPatternText READ currentPatternText NOTIFY changed)

public:
    explicit DeviceFormLock(DeviceFormState& form);

    void load(const std::optional<DeviceModel>& device);
    void fillRecord(DeviceModel& record) const;

    bool deviceLockEnabled() const { return m_deviceLockEnabled; }
    void setDeviceLockEnabled(bool on);
    int selectedLockType() const { return m_selectedLockType; }
    // May clear the code as a side effect, so a new code has to be set after the type.
    void setSelectedLockType(int type);
    const QString& deviceLockCode() const { return m_deviceLockCode; }
    void setDeviceLockCode(const QString& value);
    QString currentPatternText() const;

private:
    // Judges the trimmed text alone, whatever type is selected.
    static bool looksLikePattern(const QString& code);

    bool m_deviceLockEnabled = false;
    // 1 is the pattern and also the fallback for a record without a type.
    int m_selectedLockType = 1;
    QString m_deviceLockCode;
};
