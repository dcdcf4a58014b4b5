#pragma once

#include "core/workshop_controller.h"
#include "inspection/device_inspection_sections.h"
#include "inspection/rules/adb_devices.h"
#include "inspection/rules/inspection_report.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AdbInspectionService;

// The device-check page: finds adb, lists the phones it sees, keeps the chosen ready phone,
// runs one inspection at a time and holds the last report. A failure shows as the notice and
// keeps the devices, the adb path and the report; an answer that comes after the page closed
// is dropped.
class DeviceInspectionState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Its language and its notices; without one the page speaks English and shows no notice.
    Q_PROPERTY(WorkshopController* workshop READ workshop WRITE setWorkshop NOTIFY workshopChanged REQUIRED)
    Q_PROPERTY(QVariantList devices READ devices NOTIFY devicesChanged)
    Q_PROPERTY(QVariantList readyDevices READ readyDevices NOTIFY devicesChanged)
    Q_PROPERTY(int readyCount READ readyCount NOTIFY devicesChanged)
    Q_PROPERTY(QString devicesFigure READ devicesFigure NOTIFY devicesChanged)
    Q_PROPERTY(QString selectedSerial READ selectedSerial NOTIFY selectionChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectionChanged)
    Q_PROPERTY(QString adbPath READ adbPath NOTIFY adbPathChanged)
    Q_PROPERTY(QString adbName READ adbName NOTIFY adbPathChanged)
    Q_PROPERTY(bool showsDeviceList READ showsDeviceList NOTIFY devicesChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY busyChanged)
    Q_PROPERTY(bool inspecting READ inspecting NOTIFY busyChanged)
    Q_PROPERTY(bool canStart READ canStart NOTIFY busyChanged)
    Q_PROPERTY(bool canRefresh READ canRefresh NOTIFY busyChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(QString technicianName READ technicianName WRITE setTechnicianName NOTIFY technicianNameChanged)
    Q_PROPERTY(DeviceInspectionFindings* findings READ findings CONSTANT)
    Q_PROPERTY(InspectionLayoutSteps* layout READ layout CONSTANT)

public:
    using ServiceFactory = std::function<std::shared_ptr<AdbInspectionService>()>;

    explicit DeviceInspectionState(QObject* parent = nullptr);
    ~DeviceInspectionState() override;

    // How new pages build their service (tests point it at a fake adb); null restores the
    // real one over QProcess and the process environment.
    static void setServiceFactory(ServiceFactory factory);

    WorkshopController* workshop() const { return m_workshop; }
    void setWorkshop(WorkshopController* workshop);

    QVariantList devices() const;
    QVariantList readyDevices() const;
    int readyCount() const;
    QString devicesFigure() const;
    QString selectedSerial() const { return m_selectedSerial.value_or(QString()); }
    int selectedIndex() const;
    QString adbPath() const { return m_adbPath; }
    QString adbName() const;
    bool showsDeviceList() const { return !m_devices.empty() || !m_adbPath.isEmpty(); }
    bool refreshing() const { return m_refreshing; }
    bool inspecting() const { return m_inspecting; }
    bool canStart() const { return !m_inspecting && readyCount() > 0; }
    bool canRefresh() const { return !m_inspecting && !m_refreshing; }
    QString errorMessage() const { return m_errorMessage; }
    const std::optional<DeviceInspectionReport>& report() const { return m_report; }
    DeviceInspectionFindings* findings() { return &m_findings; }
    InspectionLayoutSteps* layout() { return &m_layout; }
    const std::vector<AdbDeviceInfo>& deviceList() const { return m_devices; }
    AdbInspectionService& service() const { return *m_service; }
    QString technicianName() const { return m_technicianName; }
    void setTechnicianName(const QString& name);

    // Lists the devices again; ignored while a refresh runs.
    Q_INVOKABLE void refresh();
    // Inspects the selected phone; ignored while an inspection runs.
    Q_INVOKABLE void start();
    Q_INVOKABLE void chooseDevice(const QString& serial);
    // Puts every 15-digit run of the value on the clipboard and says so.
    Q_INVOKABLE void copyImei(const QString& value);

    // The device the page preselects among the ready ones.
    static std::optional<AdbDeviceInfo> preferredUiDevice(const std::vector<AdbDeviceInfo>& readyDevices);

Q_SIGNALS:
    void workshopChanged();
    void devicesChanged();
    void selectionChanged();
    void adbPathChanged();
    void busyChanged();
    void errorMessageChanged();
    void reportChanged();
    void technicianNameChanged();
    // Each run's end, for tests and the benchmark.
    void refreshFinished();
    void inspectionFinished();

private:
    friend class DeviceInspectionFindings;

    QCoro::Task<void> runRefresh();
    QCoro::Task<void> runInspection();
    QString translate(const QString& ar, const QString& en) const;
    InspectionTranslate translator() const;
    bool isRightToLeft() const;
    void setErrorMessage(const QString& message);
    void setSelectedSerial(std::optional<QString> serial);
    void setBusy(bool refreshing, bool inspecting);

    QPointer<WorkshopController> m_workshop;
    QMetaObject::Connection m_languageChanged;
    std::shared_ptr<AdbInspectionService> m_service;
    std::vector<AdbDeviceInfo> m_devices;
    std::optional<QString> m_selectedSerial;
    QString m_adbPath;
    std::optional<DeviceInspectionReport> m_report;
    bool m_refreshing = false;
    bool m_inspecting = false;
    QString m_errorMessage;
    QString m_technicianName;
    DeviceInspectionFindings m_findings{*this};
    InspectionLayoutSteps m_layout;
};
