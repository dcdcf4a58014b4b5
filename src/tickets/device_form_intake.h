#pragma once

#include "data/records.h"
#include "tickets/device_form_section.h"

#include <optional>

// The device, its fault, its status and whether it powered on when it came in.
class DeviceFormIntake : public DeviceFormSection
{
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(QString deviceModel READ deviceModel WRITE setDeviceModel NOTIFY changed)
    Q_PROPERTY(QString issue READ issue WRITE setIssue NOTIFY changed)
    Q_PROPERTY(int status READ status WRITE setStatus NOTIFY changed)
    // 1: it powered on, 0: it did not.
    Q_PROPERTY(int intakePowerState READ intakePowerState WRITE setIntakePowerState NOTIFY changed)

public:
    explicit DeviceFormIntake(DeviceFormState& form);

    // A new ticket is received and powered on.
    void load(const std::optional<DeviceModel>& device);
    void fillRecord(DeviceModel& record) const;

    const QString& deviceModel() const { return m_deviceModel; }
    void setDeviceModel(const QString& value);
    const QString& issue() const { return m_issue; }
    void setIssue(const QString& value);
    int status() const { return m_status; }
    void setStatus(int status);
    int intakePowerState() const { return m_intakePowerState; }
    void setIntakePowerState(int state);

private:
    QString m_deviceModel, m_issue;
    int m_status = 0;
    int m_intakePowerState = 1;
};
