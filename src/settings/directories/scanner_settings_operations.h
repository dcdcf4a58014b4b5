#pragma once

#include <QCoro/QCoroTask>

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class CommandRunner;
class QJSEngine;
class QQmlEngine;
class WorkshopController;

// The keyboard-wedge barcode scanner's settings: its connection mode, optional name, the
// cashier's auto-focus and the last successful test scan, each kept in its settings row and
// none of them a change of the workshop's data (no data-version bump, no cloud sync). Opens
// the system's Bluetooth settings through the command runner.
class ScannerSettingsOperations : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ScannerOps)
    QML_SINGLETON
    Q_PROPERTY(bool desktopBarcodeScannerUsesBluetooth READ desktopBarcodeScannerUsesBluetooth NOTIFY summaryChanged)
    Q_PROPERTY(QString desktopBarcodeScannerModeLabel READ desktopBarcodeScannerModeLabel NOTIFY summaryChanged)
    // The settings tile's line: mode • name • focus word (no name, no separator).
    Q_PROPERTY(QString desktopBarcodeScannerSummary READ desktopBarcodeScannerSummary NOTIFY summaryChanged)

public:
    explicit ScannerSettingsOperations(WorkshopController& workshop, QObject* parent = nullptr);

    static void setQmlInstance(ScannerSettingsOperations* operations);
    static ScannerSettingsOperations* qmlInstance();
    static ScannerSettingsOperations* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    WorkshopController& workshop() const { return m_workshop; }
    // The runner of the system command; none: the command cannot run here.
    void setCommandRunner(CommandRunner* runner) { m_runner = runner; }
    // Whether the Bluetooth settings open through Windows' own command: the Windows build's
    // answer by default; elsewhere nothing is run and the "Notice" asks to open them by hand.
    void setOpensWindowsSettings(bool opens) { m_opensWindowsSettings = opens; }
    // The cashier's beep on a successful test scan.
    void setScanFeedback(std::function<void()> play) { m_playScanFeedback = std::move(play); }

    bool desktopBarcodeScannerUsesBluetooth() const;
    QString desktopBarcodeScannerModeLabel() const;
    QString desktopBarcodeScannerSummary() const;

    Q_INVOKABLE bool updateDesktopBarcodeScannerMode(const QString& mode);
    Q_INVOKABLE bool updateDesktopBarcodeScannerName(const QString& name);
    Q_INVOKABLE bool updateDesktopBarcodeScannerAutoFocus(bool on);
    // The name as typed, shown at once without being stored (the field's live value).
    void showDesktopBarcodeScannerName(const QString& name);
    // A successful test: the code without CR and LF, trimmed; false (nothing kept) when blank.
    Q_INVOKABLE bool recordDesktopBarcodeScannerTest(const QString& code);
    void playScanFeedback() const;

    // Runs `cmd /c start "" ms-settings:bluetooth` on Windows; the "Notice" when it could not,
    // and at once on every other platform.
    Q_INVOKABLE void openDesktopBarcodeScannerSystemSettings();
    QCoro::Task<void> openSystemSettings();
    // True when "cmd" ran with the arguments and ended with exit code 0.
    QCoro::Task<bool> tryRunSystemCommand(QStringList arguments);

Q_SIGNALS:
    void summaryChanged();

private:
    QString tr(const QString& ar, const QString& en) const;

    WorkshopController& m_workshop;
    CommandRunner* m_runner = nullptr;
#if defined(Q_OS_WIN)
    bool m_opensWindowsSettings = true;
#else
    bool m_opensWindowsSettings = false;
#endif
    std::function<void()> m_playScanFeedback;
};
