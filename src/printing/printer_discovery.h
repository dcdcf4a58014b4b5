#pragma once

#include <QCoro/QCoroTask>

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

class PrinterSettingsOperations;

// Finding the printers to choose from: the scan for paired Bluetooth printers, the scan for
// system printers, the system's own picker, and the connection to the chosen Bluetooth printer.
// Each reports its outcome in a snackbar; what it finds goes to the print operations' lists.
class PrinterDiscovery : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    // Whether a scan for paired Bluetooth or for system printers runs (the spinners).
    Q_PROPERTY(bool isScanningPrinters READ isScanningPrinters NOTIFY scanningChanged)
    Q_PROPERTY(bool isScanningDesktopPrinters READ isScanningDesktopPrinters NOTIFY scanningChanged)

public:
    PrinterDiscovery(PrinterSettingsOperations& settings, QObject* parent);

    bool isScanningPrinters() const;
    bool isScanningDesktopPrinters() const;
    Q_INVOKABLE void scanPrinters();
    Q_INVOKABLE void scanDesktopPrinters();
    Q_INVOKABLE void pickDesktopPrinter();
    Q_INVOKABLE void pickSecondaryDesktopPrinter();
    Q_INVOKABLE void connectMainPrinter();
    QCoro::Task<void> runPrinterScan();
    QCoro::Task<void> runDesktopPrinterScan();
    QCoro::Task<void> runPrinterPick(bool secondary);

Q_SIGNALS:
    void scanningChanged();

private:
    PrinterSettingsOperations& m_settings;
};
