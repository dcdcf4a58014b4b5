#pragma once

#include "data/records.h"
#include "tickets/device_form_section.h"

#include <optional>

// The received day, the expected delivery and the general notes. A picked calendar day sets
// its field to that day's local midnight; the warranty and the technician's schedule start
// from the received day.
class DeviceFormDates : public DeviceFormSection
{
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(double createdAt READ createdAtMs NOTIFY changed)
    Q_PROPERTY(bool hasExpectedDelivery READ hasExpectedDelivery NOTIFY changed)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY changed)
    // The dates as the page writes them.
    Q_PROPERTY(QString createdDateText READ createdDateText NOTIFY changed)
    Q_PROPERTY(QString expectedDateText READ expectedDateText NOTIFY changed)
    // The days the date pickers open on, as "yyyy-MM-dd" (a picker works in calendar days).
    Q_PROPERTY(QString createdPickerDay READ createdPickerDay NOTIFY changed)
    Q_PROPERTY(QString expectedPickerDay READ expectedPickerDay NOTIFY changed)

public:
    explicit DeviceFormDates(DeviceFormState& form);

    // A new ticket is received now.
    void load(const std::optional<DeviceModel>& device);
    void fillRecord(DeviceModel& record) const;

    qint64 createdAtMs() const { return m_createdAt; }
    void setCreatedAtMs(qint64 ms);
    std::optional<qint64> expectedDeliveryAt() const { return m_expectedDeliveryAt; }
    bool hasExpectedDelivery() const { return m_expectedDeliveryAt.has_value(); }
    void setExpectedDeliveryAt(std::optional<qint64> ms);
    Q_INVOKABLE void clearExpectedDelivery() { setExpectedDeliveryAt(std::nullopt); }
    const QString& note() const { return m_note; }
    void setNote(const QString& value);

    QString createdDateText() const;
    QString expectedDateText() const;
    QString createdPickerDay() const;
    QString expectedPickerDay() const;
    Q_INVOKABLE void pickCreatedDay(int year, int month, int day);
    Q_INVOKABLE void pickExpectedDay(int year, int month, int day);

private:
    qint64 m_createdAt = 0;
    std::optional<qint64> m_expectedDeliveryAt;
    QString m_note;
};
