#pragma once

#include "data/records.h"
#include "tickets/device_form_section.h"

#include <QtCore/QVariantList>

#include <optional>

// The technician the repair is scheduled for, typed or picked from the known ones.
class DeviceFormTechnician : public DeviceFormSection
{
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(bool technicianEnabled READ technicianEnabled WRITE setTechnicianEnabled NOTIFY changed)
    Q_PROPERTY(QString technicianName READ technicianName WRITE setTechnicianName NOTIFY changed)
    Q_PROPERTY(QString technicianPhone READ technicianPhone WRITE setTechnicianPhone NOTIFY changed)
    // The known technicians (most used first) and the chips of the first twelve, each with
    // whether the name input names it exactly.
    Q_PROPERTY(QVariantList technicianProfiles READ technicianProfiles NOTIFY techniciansChanged)
    Q_PROPERTY(QVariantList technicianChips READ technicianChips NOTIFY technicianChipsChanged)

public:
    static constexpr int kMaxTechnicianChips = 12;

    explicit DeviceFormTechnician(DeviceFormState& form);

    void load(const std::optional<DeviceModel>& device);
    // The technician fields of the record, the schedule read from the form's dates and note.
    void fillRecord(DeviceModel& record) const;

    bool technicianEnabled() const { return m_technicianEnabled; }
    void setTechnicianEnabled(bool on);
    const QString& technicianName() const { return m_technicianName; }
    void setTechnicianName(const QString& value);
    const QString& technicianPhone() const { return m_technicianPhone; }
    void setTechnicianPhone(const QString& value);

    std::optional<qint64> deriveTechnicianDurationMinutes() const;
    QVariantList technicianProfiles() const;
    QVariantList technicianChips() const;
    // Before the technician sheet opens: false (and its notice) when no technician is known.
    Q_INVOKABLE bool canPickSavedTechnician();
    // A technician returned by the sheet: the technician switch turns on as well.
    Q_INVOKABLE void applyPickedTechnician(const QString& name, const QString& phone);
    // A technician chip tapped.
    Q_INVOKABLE void applyTechnicianChip(const QString& name, const QString& phone);
    Q_INVOKABLE void openTechniciansManager();

Q_SIGNALS:
    void techniciansChanged();
    void technicianChipsChanged();

private:
    bool m_technicianEnabled = false;
    QString m_technicianName;
    QString m_technicianPhone;
};
