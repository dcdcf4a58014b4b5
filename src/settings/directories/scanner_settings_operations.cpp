/*
 * Reads and writes the scanner settings through the workshop controller, and opens the system's
 * Bluetooth page. The mode, name and auto-focus feed one summary line, refreshed by a single
 * signal. Names have two paths: a live one that applies the typed text without storing it, and a
 * stored one that trims it. Opening the Bluetooth page is a coroutine that awaits the command and
 * falls back to a notice if it did not succeed.
 */
#include "settings/directories/scanner_settings_operations.h"

#include "core/qml_singleton.h"
#include "core/workshop_controller.h"
#include "platform/clock.h"
#include "core/settings_values.h"
#include "platform/command_runner.h"

#include <QtCore/QDebug>
#include <QtCore/QPointer>

ScannerSettingsOperations::ScannerSettingsOperations(WorkshopController& workshop, QObject* parent)
    : QObject(parent), m_workshop(workshop)
{
    // These three settings and the language below are what the summary is built from; the last
    // test is not part of it, so its changes are not connected.
    for (auto signal : {&ScannerSettingsGroup::desktopBarcodeScannerModeChanged,
                        &ScannerSettingsGroup::desktopBarcodeScannerNameChanged,
                        &ScannerSettingsGroup::desktopBarcodeScannerAutoFocusChanged})
        connect(&workshop.settings().scanner(), signal, this, &ScannerSettingsOperations::summaryChanged);
    connect(&workshop.settings().regional(), &RegionalSettingsGroup::appLanguageChanged, this,
            &ScannerSettingsOperations::summaryChanged);
}

void ScannerSettingsOperations::setQmlInstance(ScannerSettingsOperations* operations)
{
    QmlSingletonSlot<ScannerSettingsOperations>::install(operations);
}

ScannerSettingsOperations* ScannerSettingsOperations::qmlInstance()
{
    return QmlSingletonSlot<ScannerSettingsOperations>::installed();
}

// The constructor needs a workshop, so the QML engine cannot build this singleton itself; it is
// handed the instance installed through setQmlInstance.
ScannerSettingsOperations* ScannerSettingsOperations::create(QQmlEngine*, QJSEngine*)
{
    return QmlSingletonSlot<ScannerSettingsOperations>::forEngine("ScannerOps");
}

QString ScannerSettingsOperations::tr(const QString& ar, const QString& en) const
{
    return m_workshop.tr(ar, en);
}

bool ScannerSettingsOperations::desktopBarcodeScannerUsesBluetooth() const
{
    // An exact comparison: any other stored mode reads as USB. Modes are therefore normalized
    // before they are saved.
    return m_workshop.settings().scanner().desktopBarcodeScannerMode() == u"bluetooth_hid";
}

QString ScannerSettingsOperations::desktopBarcodeScannerModeLabel() const
{
    return desktopBarcodeScannerUsesBluetooth() ? tr(QStringLiteral("بلوتوث HID"), QStringLiteral("Bluetooth HID"))
                                                : QStringLiteral("USB HID");
}

QString ScannerSettingsOperations::desktopBarcodeScannerSummary() const
{
    // With Bluetooth, the name "Front desk" and auto focus on, the English line is "Bluetooth HID
    // • Front desk • Auto focus"; with USB, a blank name and auto focus off it is "USB HID •
    // Manual focus".
    QStringList parts{desktopBarcodeScannerModeLabel()};
    const QString name = m_workshop.settings().scanner().desktopBarcodeScannerName().trimmed();
    if (!name.isEmpty())
        parts.append(name);
    parts.append(m_workshop.settings().scanner().desktopBarcodeScannerAutoFocus() ? tr(QStringLiteral("تركيز تلقائي"), QStringLiteral("Auto focus"))
                                                                                  : tr(QStringLiteral("تركيز يدوي"), QStringLiteral("Manual focus")));
    return parts.join(QStringLiteral(" • "));
}

bool ScannerSettingsOperations::updateDesktopBarcodeScannerMode(const QString& mode)
{
    return m_workshop.saveSetting(Setting::desktopBarcodeScannerMode, SettingsValues::normalizeDesktopBarcodeScannerMode(mode),
                                  SettingSave(SettingSave::KeepDataVersion));
}

bool ScannerSettingsOperations::updateDesktopBarcodeScannerName(const QString& name)
{
    return m_workshop.saveSetting(Setting::desktopBarcodeScannerName, name.trimmed(), SettingSave(SettingSave::KeepDataVersion));
}

void ScannerSettingsOperations::showDesktopBarcodeScannerName(const QString& name)
{
    // Applies the change without saving it, and keeps the spaces as typed, so the text can differ
    // from the stored name until updateDesktopBarcodeScannerName runs.
    m_workshop.settingChange(Setting::desktopBarcodeScannerName, name).apply();
}

bool ScannerSettingsOperations::updateDesktopBarcodeScannerAutoFocus(bool on)
{
    return m_workshop.saveSetting(Setting::desktopBarcodeScannerAutoFocus, on, SettingSave(SettingSave::KeepDataVersion));
}

bool ScannerSettingsOperations::recordDesktopBarcodeScannerTest(const QString& code)
{
    QString cleaned = code;
    // Trimming alone reaches just the ends; line breaks inside the code go too, so "62\r\n81\r\n"
    // is kept as "6281".
    cleaned.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    cleaned = cleaned.trimmed();
    if (cleaned.isEmpty())
        return false;
    const qint64 now = Clock::instance().nowMs();
    // The code first, then its time, in one write.
    return m_workshop.saveSettings({m_workshop.settingChange(Setting::desktopBarcodeScannerLastTestCode, cleaned),
                                    m_workshop.settingChange(Setting::desktopBarcodeScannerLastTestAtMs, now)},
                                   SettingSave(SettingSave::KeepDataVersion));
}

void ScannerSettingsOperations::playScanFeedback() const
{
    // Calling an empty std::function throws, so having no sound set is checked first and simply
    // plays nothing.
    if (!m_playScanFeedback)
        return;
    // The test is already recorded when the sound plays; a failing sound is logged and does not
    // undo or interrupt the confirmation.
    try {
        m_playScanFeedback();
    } catch (const std::exception& e) {
        qWarning().noquote() << "The scan sound could not play:" << e.what();
    }
}

void ScannerSettingsOperations::openDesktopBarcodeScannerSystemSettings()
{
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle, so the QML caller does not wait.
    openSystemSettings();
}

QCoro::Task<void> ScannerSettingsOperations::openSystemSettings()
{
    // This object may be destroyed while the command runs; the pointer tells the resumed coroutine
    // whether its members can still be used.
    QPointer<ScannerSettingsOperations> self(this);
    // "start" takes its first quoted argument as the window's title: an empty one comes first.
    QStringList arguments;
    arguments << QStringLiteral("/c") << QStringLiteral("start") << QString() << QStringLiteral("ms-settings:bluetooth");
    // Stays false when the platform has no such command, when the run throws and when the command
    // fails, so the three cases share the notice below.
    bool opened = false;
    try {
        // cmd and its ms-settings: addresses are Windows' own: nothing is run elsewhere.
        if (m_opensWindowsSettings)
            opened = co_await tryRunSystemCommand(arguments);
    } catch (const std::exception& e) {
        qWarning().noquote() << "System command failed:" << e.what();
    }
    // self is tested before m_workshop or tr is touched, since both belong to an object that may
    // be gone by now.
    if (!self || opened)
        co_return;
    m_workshop.showSnack(tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                         tr(QStringLiteral("تعذر فتح إعدادات Bluetooth تلقائياً. افتح إعدادات النظام ثم اربط القارئ كلوحة مفاتيح."),
                            QStringLiteral("Could not open Bluetooth settings automatically. Open system settings and pair the "
                                           "scanner as a keyboard.")));
}

// The arguments are taken by value so that the coroutine holds its own copy across the wait; a
// reference could outlive the caller's list.
QCoro::Task<bool> ScannerSettingsOperations::tryRunSystemCommand(QStringList arguments)
{
    const QString program = QStringLiteral("cmd");
    // The outcome if no runner is set: not started, with a reason for the log line.
    CommandOutcome outcome{false, 0, QStringLiteral("no command runner")};
    if (m_runner)
        outcome = co_await m_runner->run(program, arguments);
    // Must come before the exit code is looked at: the default outcome carries exit code 0 and
    // would otherwise pass for a success.
    if (!outcome.started) {
        qDebug().noquote() << QStringLiteral("System command skipped: ") + program + QLatin1Char(' ')
                                  + arguments.join(QLatin1Char(' ')) + QStringLiteral(": ") + outcome.error;
        co_return false;
    }
    co_return outcome.exitCode == 0;
}
