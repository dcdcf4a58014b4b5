#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

// The devices section's search and filters and the warranties pane's, held by the ticket
// operations (`TicketOps.filters`) so that they outlive the pages and the home canvas's tiles
// can set them; a keystroke notifies the tickets only.
class TicketListFilters : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString deviceSearchQuery READ deviceSearchQuery WRITE setDeviceSearchQuery NOTIFY deviceSearchQueryChanged)
    Q_PROPERTY(int deviceStatusFilter READ deviceStatusFilter WRITE setDeviceStatusFilter NOTIFY deviceStatusFilterChanged)
    Q_PROPERTY(DateFilter deviceDateFilter READ deviceDateFilter WRITE setDeviceDateFilter NOTIFY deviceDateFilterChanged)
    Q_PROPERTY(DeviceSpecialFilter deviceSpecialFilter READ deviceSpecialFilter WRITE setDeviceSpecialFilter
               NOTIFY deviceSpecialFilterChanged)
    Q_PROPERTY(QString warrantySearchQuery READ warrantySearchQuery WRITE setWarrantySearchQuery NOTIFY warrantySearchQueryChanged)
    Q_PROPERTY(WarrantyFilter warrantyFilter READ warrantyFilter WRITE setWarrantyFilter NOTIFY warrantyFilterChanged)

public:
    enum class DateFilter { All, Today, Week, Month };
    Q_ENUM(DateFilter)
    enum class DeviceSpecialFilter { None, Overdue, ScheduledToday };
    Q_ENUM(DeviceSpecialFilter)
    enum class WarrantyFilter { All, Active, ExpiringSoon, Expired };
    Q_ENUM(WarrantyFilter)

    using QObject::QObject;

    // The devices section's filters: the search, one status (-1: every status), the date range
    // and a special view; the warranties pane's search and view.
    QString deviceSearchQuery() const { return m_deviceSearchQuery; }
    void setDeviceSearchQuery(const QString& value);
    int deviceStatusFilter() const { return m_deviceStatusFilter; }
    void setDeviceStatusFilter(int value);
    DateFilter deviceDateFilter() const { return m_deviceDateFilter; }
    void setDeviceDateFilter(DateFilter value);
    DeviceSpecialFilter deviceSpecialFilter() const { return m_deviceSpecialFilter; }
    void setDeviceSpecialFilter(DeviceSpecialFilter value);
    QString warrantySearchQuery() const { return m_warrantySearchQuery; }
    void setWarrantySearchQuery(const QString& value);
    WarrantyFilter warrantyFilter() const { return m_warrantyFilter; }
    void setWarrantyFilter(WarrantyFilter value);

Q_SIGNALS:
    void deviceSearchQueryChanged();
    void deviceStatusFilterChanged();
    void deviceDateFilterChanged();
    void deviceSpecialFilterChanged();
    void warrantySearchQueryChanged();
    void warrantyFilterChanged();

private:
    QString m_deviceSearchQuery;
    int m_deviceStatusFilter = -1;
    DateFilter m_deviceDateFilter = DateFilter::Month;
    DeviceSpecialFilter m_deviceSpecialFilter = DeviceSpecialFilter::None;
    QString m_warrantySearchQuery;
    WarrantyFilter m_warrantyFilter = WarrantyFilter::All;
};
