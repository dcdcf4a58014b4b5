#pragma once

#include "data/retail_records.h"
#include "data/ticket_records.h"
#include "platform/share_sheet.h"

#include <QCoro/QCoroTask>

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class EscPosCommands;
struct EscPosTextStyle;
class PrintOperations;
class PrintService;
class PrinterSettingsOperations;
class QJSEngine;
class QQmlEngine;
class TicketIds;
class WorkshopController;

// One text line for a thermal printer: as text when Latin-1 carries it, else (Arabic labels,
// names, the footer's Arabic half) as a raster of that one line at the print head's width in
// the line's own style, so the printer needs no Arabic code page and the lines keep their order.
void sendEscPosLine(EscPosCommands& out, const QString& text, const EscPosTextStyle& style, int rasterWidthPx);

// A ticket's service receipt and device label on paper: the receipt on the "receipts"
// printer (document paper as a PDF, else the image, else ESC/POS bytes over Bluetooth), the
// label on the "labels" printer, the receipt as a PDF handed to the share sheet, and the
// settings' test print of a sample ticket that is never saved.
class ReceiptPrinting : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ReceiptPrintOps)
    QML_SINGLETON

public:
    using DocumentPdfBuilder = std::function<QCoro::Task<QByteArray>(DeviceModel, double paperWidthMm)>;

    // `shareFolder` is the application's own folder for receipt PDFs; earlier receipts left
    // there are removed now.
    ReceiptPrinting(WorkshopController& workshop, PrintOperations& printing, PrintService& service,
                    PrinterSettingsOperations& printers, ShareSheet& share, QString shareFolder,
                    QObject* parent = nullptr);
    ~ReceiptPrinting() override;

    static void setQmlInstance(ReceiptPrinting* operations);
    static ReceiptPrinting* qmlInstance();
    static ReceiptPrinting* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // The ids the sample ticket takes, the tickets' generator; without the tickets it has none.
    void setTicketIds(TicketIds* ids) { m_ticketIds = ids; }
    TicketIds* ticketIds() const { return m_ticketIds; }
    // The A5/A4 receipt PDF; the document receipt unless a test replaces it.
    DocumentPdfBuilder documentPdf;

    // --- prints (each reports through snackbars and completes when the print has ended) --
    QCoro::Task<void> printReceipt(DeviceModel ticket);
    QCoro::Task<void> printTest();
    Q_INVOKABLE void startPrintTest();
    QCoro::Task<void> printReceiptAndConfiguredLabel(DeviceModel ticket);
    QCoro::Task<void> printDeviceLabel(DeviceModel ticket);
    QCoro::Task<void> shareReceiptPdf(DeviceModel ticket);

    // --- what is printed ---------------------------------------------------------------
    DeviceModel sampleTicket();
    // The thermal strip (forced or on thermal paper), else the document receipt's page.
    QCoro::Task<std::optional<QImage>> buildReceiptImage(DeviceModel ticket, bool forceThermalWidth = false);
    QCoro::Task<QByteArray> buildReceiptBytes(DeviceModel ticket);
    std::optional<QImage> buildDeviceLabelImage(const DeviceModel& ticket);
    QByteArray buildDeviceLabelBytes(const DeviceModel& ticket);
    // The receipt PDF written into the share folder; none when no thermal image was made.
    QCoro::Task<std::optional<QString>> generateReceiptPdf(DeviceModel ticket);

    QString shareFolder() const { return m_shareFolder; }
    // "receipt_", the ticket id with anything but A–Z, a–z, 0–9, "_" and "-" as "_", ".pdf".
    static QString receiptPdfFileName(const QString& ticketId);
    // One page 55 mm wide and as tall as the image at that width plus 0.5 mm, no margins.
    static QByteArray thermalReceiptPdf(const QImage& image);
    static constexpr double kSharedPdfWidthMm = 55;

private:
    QCoro::Task<void> printReceiptInScope(DeviceModel ticket);
    QCoro::Task<void> printDeviceLabelInScope(DeviceModel ticket);
    QCoro::Task<std::optional<QImage>> labelImageTask(DeviceModel ticket);
    QCoro::Task<void> shareReceiptPdfTo(DeviceModel ticket, QString targetName);
    QString tr(const QString& ar, const QString& en) const;
    void removeEarlierReceipts();

    WorkshopController& m_workshop;
    PrintOperations& m_printing;
    PrintService& m_service;
    PrinterSettingsOperations& m_printers;
    ShareSheet& m_share;
    QString m_shareFolder;
    TicketIds* m_ticketIds = nullptr;
};
