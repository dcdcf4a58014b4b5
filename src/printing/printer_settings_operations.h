#pragma once

#include "platform/bluetooth_link.h"
#include "platform/print_service.h"
#include "printing/printer_discovery.h"
#include "printing/printer_sizes.h"

#include <QCoro/QCoroTask>

#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class PrintOperations;
class QJSEngine;
class QQmlEngine;
class WorkshopController;

// The printer settings of this installation: sizes, preview, the secondary printer, the
// document colour, the receipt note, the printer choices and scans (`discovery`), and the
// Bluetooth link.
// Every update writes its row first; a refused write shows "Error" and the stored value
// stays on screen.
class PrinterSettingsOperations : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PrinterSettingsOps)
    QML_SINGLETON
    Q_PROPERTY(QString secondaryPrinterSummary READ secondaryPrinterSummary NOTIFY summariesChanged)
    Q_PROPERTY(QString secondaryPrinterRoleLabel READ secondaryPrinterRoleLabel NOTIFY summariesChanged)
    Q_PROPERTY(QString secondaryPrinterSizeLabel READ secondaryPrinterSizeLabel NOTIFY summariesChanged)
    Q_PROPERTY(QString printSettingsSummary READ printSettingsSummary NOTIFY summariesChanged)
    Q_PROPERTY(bool canOpenPermissionSettings READ canOpenPermissionSettings CONSTANT)
    // The scans, the system's picker and the connection to the chosen Bluetooth printer.
    Q_PROPERTY(PrinterDiscovery* discovery READ discovery CONSTANT)

public:
    static constexpr qint64 kDocumentColourSwatches[] = {0xFF10B981, 0xFF0F766E, 0xFF2563EB,
                                                         0xFF7C3AED, 0xFFEA580C, 0xFFDC2626};

    PrinterSettingsOperations(WorkshopController& workshop, PrintOperations& printing, PrintService& service,
                              BluetoothPrinterLink& link, QObject* parent = nullptr);
    ~PrinterSettingsOperations() override;

    static void setQmlInstance(PrinterSettingsOperations* operations);
    static PrinterSettingsOperations* qmlInstance();
    static PrinterSettingsOperations* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    WorkshopController& workshop() const { return m_workshop; }
    // The print operations these settings choose for (the listed printers live there).
    PrintOperations& printing() const { return m_printing; }

    // The printer the Bluetooth link was last connected to from here (empty: none, or not known
    // since the start), so that a print to the same printer does not connect again.
    QString connectedPrinterMac() const { return m_connectedPrinterMac; }
    void setConnectedPrinterMac(const QString& address) { m_connectedPrinterMac = address; }

    // --- summaries ------------------------------------------------------------------------
    QString secondaryPrinterSummary() const;
    QString secondaryPrinterRoleLabel() const;
    QString secondaryPrinterSizeLabel() const;
    QString secondaryPrinterPaperSizeLabel() const;
    QString secondaryPrinterLabelSizeLabel() const;
    int effectiveSecondaryPrinterPaperWidthMm() const;
    const PrinterLabelSizePreset& effectiveSecondaryPrinterLabelSize() const;
    // The line under the "Print Settings" entry of the settings pane.
    QString printSettingsSummary() const;
    bool canOpenPermissionSettings() const;
    static QString printerLabelSizeLabelForPreset(const PrinterLabelSizePreset& preset, bool arabicSide);

    // --- updates (false: nothing stored, "Error" shown) -----------------------------------
    Q_INVOKABLE bool updatePrinterPaperWidthMm(int widthMm);
    Q_INVOKABLE bool updatePrinterLabelSize(const QString& id);
    Q_INVOKABLE bool updatePrintPreviewBeforePrint(bool on);
    // Stored opaque; bumps the data version and says so only when the colour changed.
    Q_INVOKABLE bool updateDocumentReceiptPrimaryColorValue(qint64 argb);
    // CR LF stored as LF; the note travels with cloud sync but bumps nothing.
    Q_INVOKABLE bool updatePrintReceiptNote(const QString& note);
    // Shows the note at once, before it is stored.
    void showPrintReceiptNote(const QString& note);
    Q_INVOKABLE bool updateSecondaryPrinterEnabled(bool on);
    Q_INVOKABLE bool updateSecondaryPrinterRole(const QString& role);
    Q_INVOKABLE bool updateSecondaryPrinterPaperWidthMm(int widthMm);
    Q_INVOKABLE bool updateSecondaryPrinterLabelSize(const QString& id);

    // --- choices ---------------------------------------------------------------------------
    Q_INVOKABLE bool selectPrinter(const QString& mac);
    Q_INVOKABLE bool selectSecondaryPrinter(const QString& mac);
    Q_INVOKABLE bool clearSecondaryPrinterSelection();
    Q_INVOKABLE bool clearDesktopPrinterSelection();
    Q_INVOKABLE bool clearSecondaryDesktopPrinterSelection();
    // The listed system printer at this row of `desktopPrinters`.
    Q_INVOKABLE void selectDesktopPrinterAt(int index);

    PrinterDiscovery* discovery() { return &m_discovery; }

    // --- the Bluetooth link ----------------------------------------------------------------
    QCoro::Task<bool> ensureBluetoothPermissions();
    // None: the running job's printer decides.
    QCoro::Task<bool> connectSelectedPrinter(std::optional<bool> useSecondaryPrinter = std::nullopt);
    QCoro::Task<bool> writeBluetoothBytesReliable(QByteArray bytes);

Q_SIGNALS:
    void summariesChanged();

private:
    // The scans run through this installation's print service and Bluetooth link, in its
    // language and with its notices.
    friend class PrinterDiscovery;

    void showPermissionNotice(const QString& ar, const QString& en);
    QString tr(const QString& ar, const QString& en) const;

    WorkshopController& m_workshop;
    PrintOperations& m_printing;
    PrintService& m_service;
    BluetoothPrinterLink& m_link;
    QString m_connectedPrinterMac;
    PrinterDiscovery m_discovery;
};
