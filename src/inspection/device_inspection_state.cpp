/*
 * Runs the device check: a refresh resolves adb and lists the phones, a start inspects the
 * selected one, and both end in changed members and the signals that make QML read them again.
 * Each run is a coroutine that suspends while adb works; it holds the service by shared_ptr and
 * tests a QPointer before touching the page again, so the page may be destroyed meanwhile. The two
 * runs keep separate flags and can overlap. A page takes its service from a process-wide factory
 * in its constructor, so a factory set later does not reach it.
 */
#include "inspection/device_inspection_state.h"

#include "core/translation.h"
#include "core/workshop_controller.h"
#include "inspection/adb_inspection_service.h"
#include "inspection/rules/inspection_view_rules.h"
#include "platform/child_process.h"

#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

namespace {

DeviceInspectionState::ServiceFactory& serviceFactory()
{
    // Built on the first call, so setServiceFactory() can be used however early in the program it
    // runs.
    static DeviceInspectionState::ServiceFactory factory;
    return factory;
}

std::shared_ptr<AdbInspectionService> makeService()
{
    // An empty std::function tests false, which is how a null factory brings back the real
    // service.
    if (serviceFactory())
        return serviceFactory()();
    return std::make_shared<AdbInspectionService>(std::make_shared<QtChildProcessRunner>(),
                                                  ProcessEnvironment::system());
}

} // namespace

DeviceInspectionState::DeviceInspectionState(QObject* parent) : QObject(parent), m_service(makeService())
{
    // The findings never signal by themselves: code that changes the report or the language emits
    // reportChanged, and this connection passes it on.
    connect(this, &DeviceInspectionState::reportChanged, &m_findings, &DeviceInspectionFindings::changed);
}

void DeviceInspectionState::setWorkshop(WorkshopController* workshop)
{
    if (workshop == m_workshop)
        return;
    // Without this the previous workshop's language changes would go on refreshing the page. On
    // the first call the connection is still empty and disconnecting it does nothing.
    disconnect(m_languageChanged);
    m_workshop = workshop;
    // The report keeps the language it was made in; its grade labels and the "Unknown" figure
    // follow the page's.
    if (m_workshop) {
        m_languageChanged = connect(&m_workshop->settings().regional(), &RegionalSettingsGroup::appLanguageChanged, this, [this] {
            Q_EMIT adbPathChanged();
            Q_EMIT reportChanged();
        });
    }
    // These go out for a null workshop too, since the texts then fall back to English.
    Q_EMIT workshopChanged();
    Q_EMIT adbPathChanged();
    Q_EMIT reportChanged();
}

DeviceInspectionState::~DeviceInspectionState() = default;

void DeviceInspectionState::setServiceFactory(ServiceFactory factory)
{
    serviceFactory() = std::move(factory);
}

QString DeviceInspectionState::translate(const QString& ar, const QString& en) const
{
    return m_workshop ? m_workshop->tr(ar, en) : en;
}

InspectionTranslate DeviceInspectionState::translator() const
{
    // The language of this moment, not the controller: the report is built on a worker, and
    // keeps the language it was made in.
    return [language = m_workshop ? m_workshop->settings().regional().appLanguage() : QStringLiteral("en")](const QString& ar,
                                                                                                             const QString& en) {
        // The leading :: is needed: inside this class a plain translate would find the
        // two-argument member instead of the free function.
        return ::translate(language, ar, en);
    };
}

bool DeviceInspectionState::isRightToLeft() const
{
    return m_workshop && m_workshop->isArabicLanguage();
}

QVariantList DeviceInspectionState::devices() const
{
    QVariantList list;
    for (const AdbDeviceInfo& device : m_devices) {
        list.append(QVariantMap{
            {QStringLiteral("serial"), device.serial},
            {QStringLiteral("state"), device.state},
            {QStringLiteral("title"), device.title()},
            {QStringLiteral("isSelected"), m_selectedSerial && *m_selectedSerial == device.serial},
            {QStringLiteral("stateColor"), inspectionColorName(InspectionViewRules::deviceStateColor(device.state))},
        });
    }
    return list;
}

QVariantList DeviceInspectionState::readyDevices() const
{
    QVariantList list;
    for (const AdbDeviceInfo& device : m_devices) {
        if (device.isReady())
            list.append(QVariantMap{{QStringLiteral("serial"), device.serial}, {QStringLiteral("title"), device.title()}});
    }
    return list;
}

int DeviceInspectionState::readyCount() const
{
    return int(std::count_if(m_devices.begin(), m_devices.end(), [](const AdbDeviceInfo& d) { return d.isReady(); }));
}

QString DeviceInspectionState::devicesFigure() const
{
    // Ready phones over all listed ones: one ready and one unauthorized phone read "1/2".
    return QStringLiteral("%1/%2").arg(readyCount()).arg(m_devices.size());
}

int DeviceInspectionState::selectedIndex() const
{
    if (!m_selectedSerial)
        return -1;
    int index = 0;
    for (const AdbDeviceInfo& device : m_devices) {
        // Phones that are not ready are skipped without counting, so the index fits readyDevices()
        // and not devices(). With an unauthorized phone followed by two ready ones, the last has
        // index 1.
        if (!device.isReady())
            continue;
        if (device.serial == *m_selectedSerial)
            return index;
        ++index;
    }
    return -1;
}

QString DeviceInspectionState::adbName() const
{
    if (m_adbPath.isEmpty())
        return translate(QStringLiteral("غير مؤكد"), QStringLiteral("Unknown"));
    return QFileInfo(m_adbPath).fileName();
}

void DeviceInspectionState::setTechnicianName(const QString& name)
{
    if (name == m_technicianName)
        return;
    m_technicianName = name;
    Q_EMIT technicianNameChanged();
}

void DeviceInspectionState::setErrorMessage(const QString& message)
{
    if (message == m_errorMessage)
        return;
    m_errorMessage = message;
    Q_EMIT errorMessageChanged();
}

void DeviceInspectionState::setSelectedSerial(std::optional<QString> serial)
{
    if (serial == m_selectedSerial)
        return;
    m_selectedSerial = std::move(serial);
    Q_EMIT selectionChanged();
    Q_EMIT devicesChanged();  // the list's markers follow the selection
}

void DeviceInspectionState::setBusy(bool refreshing, bool inspecting)
{
    // Both flags share one signal, which canStart and canRefresh also rely on, so it is sent once
    // for a change of either.
    if (refreshing == m_refreshing && inspecting == m_inspecting)
        return;
    m_refreshing = refreshing;
    m_inspecting = inspecting;
    Q_EMIT busyChanged();
}

void DeviceInspectionState::chooseDevice(const QString& serial)
{
    if (m_inspecting)
        return;
    // An empty serial is how selectedSerial() reports no selection, so it clears the choice here.
    setSelectedSerial(serial.isEmpty() ? std::nullopt : std::optional<QString>(serial));
}

std::optional<AdbDeviceInfo> DeviceInspectionState::preferredUiDevice(const std::vector<AdbDeviceInfo>& readyDevices)
{
    // The first device that does not look like an emulator wins, so an emulator listed before a
    // phone is passed over. If all look like emulators the first is taken; an empty list gives
    // nothing.
    for (const AdbDeviceInfo& device : readyDevices) {
        if (!device.looksLikeEmulator())
            return device;
    }
    if (readyDevices.empty())
        return std::nullopt;
    return readyDevices.front();
}

void DeviceInspectionState::refresh()
{
    if (m_refreshing)
        return;
    // Dropping the returned task does not cancel it: a QCoro task starts at once and runs on by
    // itself. It sets the refreshing flag before it first suspends, so a second call right after
    // this one is already turned away.
    runRefresh();
}

QCoro::Task<void> DeviceInspectionState::runRefresh()
{
    QPointer<DeviceInspectionState> self(this);
    const std::shared_ptr<AdbInspectionService> service = m_service;
    setBusy(true, m_inspecting);
    setErrorMessage(QString());
    QString path;
    std::vector<AdbDeviceInfo> devices;
    QString failure;
    try {
        path = co_await service->resolveAdbExecutable();
        devices = co_await service->listDevices();
    } catch (const AdbStateError& e) {
        // This handler must stay first: AdbStateError is a std::exception too, and the general
        // handler would not use text() with its "Bad state: " prefix.
        failure = e.text();
    } catch (const std::exception& e) {
        failure = QString::fromStdString(e.what());
    }
    // Both outcomes pass this test, as the page may be gone after a failure as well. Results wait
    // in locals until here because no member may be touched before it.
    if (!self)
        co_return;
    // On failure only the notice changes; a path found before the listing failed is dropped with
    // the locals.
    if (failure.isEmpty()) {
        std::vector<AdbDeviceInfo> ready;
        // The ready phones are copied out before the next statement moves the vector away.
        std::copy_if(devices.begin(), devices.end(), std::back_inserter(ready),
                     [](const AdbDeviceInfo& d) { return d.isReady(); });
        m_devices = std::move(devices);
        if (m_adbPath != path) {
            m_adbPath = path;
            Q_EMIT adbPathChanged();
        }
        Q_EMIT devicesChanged();
        Q_EMIT busyChanged();  // whether Start is enabled follows the ready devices
        if (ready.empty()) {
            // The selection goes even when its phone is still listed, for example after it turned
            // unauthorized.
            setSelectedSerial(std::nullopt);
            setErrorMessage(m_devices.empty()
                                ? translate(QStringLiteral("لم يتم العثور على أجهزة ADB. تأكد من الكابل وUSB Debugging."),
                                            QStringLiteral("No ADB devices were found. Check cable and USB Debugging."))
                                : translate(QStringLiteral("يوجد جهاز متصل لكنه غير جاهز. افحص الحالة الظاهرة أسفل القائمة."),
                                            QStringLiteral("A device is connected but not ready. Check the state shown under the list.")));
        } else {
            // A choice survives as long as its phone is still ready; otherwise the preferred
            // device replaces it.
            const bool kept = m_selectedSerial
                && std::any_of(ready.begin(), ready.end(),
                               [this](const AdbDeviceInfo& d) { return d.serial == *m_selectedSerial; });
            // value_or evaluates ready.front() even when it is not needed, which is valid because
            // ready is not empty in this branch.
            if (!kept)
                setSelectedSerial(preferredUiDevice(ready).value_or(ready.front()).serial);
        }
    } else {
        setErrorMessage(InspectionViewRules::friendlyError(failure, translator(), isRightToLeft()));
    }
    // m_inspecting is read now, not remembered from the start, because an inspection may have
    // begun or ended while this run was suspended. The flag falls before refreshFinished, so a
    // handler of that signal can refresh again.
    setBusy(false, m_inspecting);
    Q_EMIT refreshFinished();
}

void DeviceInspectionState::start()
{
    if (m_inspecting)
        return;
    runInspection();
}

QCoro::Task<void> DeviceInspectionState::runInspection()
{
    QPointer<DeviceInspectionState> self(this);
    const std::shared_ptr<AdbInspectionService> service = m_service;
    setBusy(m_refreshing, true);
    setErrorMessage(QString());
    std::optional<DeviceInspectionReport> report;
    QString failure;
    try {
        // Language and serial are taken here, before the first suspension, so later changes on the
        // page do not affect this run. With nothing selected the serial is empty.
        report = co_await service->inspect(translator(), selectedSerial());
    } catch (const AdbStateError& e) {
        failure = e.text();
    } catch (const std::exception& e) {
        failure = QString::fromStdString(e.what());
    }
    if (!self)
        co_return;
    // The optional is filled only when inspect() returned normally, so it alone decides between a
    // new report and a notice.
    if (report) {
        m_report = std::move(report);
        Q_EMIT reportChanged();
    } else {
        // The notice uses the language of this moment, which may differ from the one the run
        // started with.
        setErrorMessage(InspectionViewRules::friendlyError(failure, translator(), isRightToLeft()));
    }
    setBusy(m_refreshing, false);
    Q_EMIT inspectionFinished();
}

void DeviceInspectionState::copyImei(const QString& value)
{
    const QStringList runs = InspectionViewRules::imeiRuns(value);
    if (runs.isEmpty())
        return;
    // Several numbers are copied one per line, so a dual-SIM value yields two lines.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(runs.join(u'\n'));
    // Without a workshop the copy still happens, only unannounced.
    if (m_workshop)
        m_workshop->showSnack(translate(QStringLiteral("تم النسخ"), QStringLiteral("Copied")),
                              translate(QStringLiteral("تم نسخ IMEI."), QStringLiteral("IMEI copied.")), false);
}

