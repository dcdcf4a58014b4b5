#pragma once

#include "core/page_state.h"
#include "printing/printer_settings_operations.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

#include <memory>

class PrinterSettingsOperations;
class Timer;
class WorkshopController;

// Behind the printing section of the settings: the menus' rows and choices, the texts that
// follow a switch, the printer rows and the receipt note. Everything it shows comes from the
// controller and notifies on `changed` (one signal: the section is drawn again on any change).
class PrintingSettingsState : public PageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PrinterSettingsOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged REQUIRED)
    Q_PROPERTY(QVariantList paperSizes READ paperSizes NOTIFY changed)
    Q_PROPERTY(QVariantList labelSizes READ labelSizes NOTIFY changed)
    Q_PROPERTY(int paperIndex READ paperIndex NOTIFY changed)
    Q_PROPERTY(int labelIndex READ labelIndex NOTIFY changed)
    Q_PROPERTY(int secondaryPaperIndex READ secondaryPaperIndex NOTIFY changed)
    Q_PROPERTY(int secondaryLabelIndex READ secondaryLabelIndex NOTIFY changed)
    Q_PROPERTY(bool secondaryHandlesReceipts READ secondaryHandlesReceipts NOTIFY changed)
    Q_PROPERTY(QString previewSubtitle READ previewSubtitle NOTIFY changed)
    Q_PROPERTY(QString previewIcon READ previewIcon NOTIFY changed)
    Q_PROPERTY(QString secondaryHint READ secondaryHint NOTIFY changed)
    Q_PROPERTY(bool hasSecondaryDesktopPrinter READ hasSecondaryDesktopPrinter NOTIFY changed)
    Q_PROPERTY(QString secondaryDesktopPrinterText READ secondaryDesktopPrinterText NOTIFY changed)
    Q_PROPERTY(QVariantList colourSwatches READ colourSwatches NOTIFY changed)
    Q_PROPERTY(QColor documentColour READ documentColour NOTIFY changed)
    Q_PROPERTY(QString documentColourName READ documentColourName NOTIFY changed)
    Q_PROPERTY(QVariantList desktopPrinterRows READ desktopPrinterRows NOTIFY changed)
    Q_PROPERTY(QVariantList bluetoothPrinterRows READ bluetoothPrinterRows NOTIFY changed)
    Q_PROPERTY(QVariantList secondaryBluetoothPrinterRows READ secondaryBluetoothPrinterRows NOTIFY changed)
    Q_PROPERTY(QString noteText READ noteText WRITE setNoteText NOTIFY noteTextChanged)
    // The line under the "Print Settings" entry of the settings pane.
    Q_PROPERTY(QString printSettingsSummary READ printSettingsSummary NOTIFY changed)

public:
    // The note is written this long after the last key.
    static constexpr qint64 kNoteSaveDelayMs = 450;

    explicit PrintingSettingsState(QObject* parent = nullptr);
    // Tests give the controller and operations; the section sets the operations.
    PrintingSettingsState(WorkshopController& workshop, PrinterSettingsOperations& operations, QObject* parent = nullptr);
    ~PrintingSettingsState() override;

    PrinterSettingsOperations* operations() const { return m_operations; }
    void setOperations(PrinterSettingsOperations* operations);

    QVariantList paperSizes() const;
    QVariantList labelSizes() const;
    int paperIndex() const;
    int labelIndex() const;
    int secondaryPaperIndex() const;
    int secondaryLabelIndex() const;
    bool secondaryHandlesReceipts() const;
    QString previewSubtitle() const;
    QString previewIcon() const;
    QString secondaryHint() const;
    bool hasSecondaryDesktopPrinter() const;
    QString secondaryDesktopPrinterText() const;
    QVariantList colourSwatches() const;
    QColor documentColour() const;
    QString documentColourName() const;
    QVariantList desktopPrinterRows() const;
    QVariantList bluetoothPrinterRows() const;
    QVariantList secondaryBluetoothPrinterRows() const;

    QString printSettingsSummary() const;
    QString noteText() const { return m_noteText; }
    // The note field's every change: shown in the controller at once, stored 450 ms after
    // the last one.
    void setNoteText(const QString& text);
    // Writes a waiting note now (the dialog closes).
    Q_INVOKABLE void flushNote();

    Q_INVOKABLE QString colourName(qint64 argb) const;

Q_SIGNALS:
    void operationsChanged();
    void changed();
    void noteTextChanged();

private:
    void attach();
    void saveNote();
    // A note stored elsewhere (a cloud pull, a restore) reaches the field, unless the person
    // is typing.
    void syncNote();
    using PageState::tr;
    void retranslate() override { Q_EMIT changed(); }
    QVariantList bluetoothRows(const QString& selectedMac) const;

    QPointer<WorkshopController> m_workshop;
    QPointer<PrinterSettingsOperations> m_operations;
    std::unique_ptr<Timer> m_noteTimer;
    QString m_noteText;
    QString m_storedNote;
    bool m_syncingNote = false;
};
