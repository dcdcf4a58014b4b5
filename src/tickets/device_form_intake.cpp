/*
 * Holds the device name, the fault text, the status and the power state between load and
 * fillRecord. Each setter skips an unchanged value; the text setters report through
 * emitTextsChanged, the numeric ones through emitStateChanged.
 */
#include "tickets/device_form_intake.h"

DeviceFormIntake::DeviceFormIntake(DeviceFormState& form) : DeviceFormSection(form) {}

void DeviceFormIntake::load(const std::optional<DeviceModel>& device)
{
    const DeviceModel blank;
    // A new ticket reads its defaults from a blank record, so its status comes from DeviceModel.
    const DeviceModel& d = device ? *device : blank;
    m_deviceModel = d.deviceModel;
    m_issue = d.issue;
    m_status = int(d.status);
    // A ticket stored without a power state counts as powered on.
    m_intakePowerState = int(d.intakePowerState.value_or(1));
}

void DeviceFormIntake::fillRecord(DeviceModel& record) const
{
    record.deviceModel = m_deviceModel.trimmed();
    record.issue = m_issue.trimmed();
    record.status = m_status;
    record.intakePowerState = m_intakePowerState;
}

void DeviceFormIntake::setDeviceModel(const QString& value)
{
    if (m_deviceModel == value)
        return;
    m_deviceModel = value;
    emitTextsChanged();
}

void DeviceFormIntake::setIssue(const QString& value)
{
    if (m_issue == value)
        return;
    m_issue = value;
    emitTextsChanged();
}

void DeviceFormIntake::setStatus(int status)
{
    if (m_status == status)
        return;
    m_status = status;
    emitStateChanged();
}

void DeviceFormIntake::setIntakePowerState(int state)
{
    // Values other than 0 and 1 are ignored, so passing 2 keeps the current state.
    if ((state != 0 && state != 1) || m_intakePowerState == state)
        return;
    m_intakePowerState = state;
    emitStateChanged();
}
