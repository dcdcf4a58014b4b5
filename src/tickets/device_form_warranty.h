/*
 * Warranty part of a ticket form, bound to QML through properties that share one change signal, so
 * a change to the day count can also refresh the derived end text. A load takes the values in from
 * an optional ticket, and the fill step writes them out into a record the caller owns.
 */
#pragma once

#include "data/records.h"
#include "tickets/device_form_section.h"

#include <optional>

// The warranty: a number of days from the received day, and its note.
class DeviceFormWarranty : public DeviceFormSection
{
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(bool warrantyEnabled READ warrantyEnabled WRITE setWarrantyEnabled NOTIFY changed)
    Q_PROPERTY(QString warrantyDays READ warrantyDays WRITE setWarrantyDays NOTIFY changed)
    Q_PROPERTY(QString warrantyNote READ warrantyNote WRITE setWarrantyNote NOTIFY changed)
    Q_PROPERTY(QString warrantyEnd READ warrantyEndText NOTIFY changed)

public:
    explicit DeviceFormWarranty(DeviceFormState& form);

    // Reads the form's received time: load it first.
    void load(const std::optional<DeviceModel>& device);
    void fillRecord(DeviceModel& record) const;

    bool warrantyEnabled() const { return m_warrantyEnabled; }
    void setWarrantyEnabled(bool on);
    const QString& warrantyDays() const { return m_warrantyDays; }
    void setWarrantyDays(const QString& value);
    const QString& warrantyNote() const { return m_warrantyNote; }
    void setWarrantyNote(const QString& value);

    std::optional<qint64> deriveWarrantyUntilFromDays() const;
    Q_INVOKABLE QString warrantyEndText() const;

private:
    bool m_warrantyEnabled = false;
    // Kept as text, so code that needs a number of days has to parse it first.
    QString m_warrantyDays;
    QString m_warrantyNote;
};
