#pragma once

#include "printing_fixture.h"

#include "platform/bluetooth_link.h"
#include "platform/qt_print_dialogs.h"
#include "platform/share_sheet.h"
#include "printing/printer_settings_operations.h"
#include "printing/receipt_printing.h"
#include "support/records.h"
#include "tickets/rules/ticket_ids.h"

#include <QtCore/QProcess>
#include <QtGui/QImage>

#include <ZXing/ReadBarcode.h>

#include <memory>

// The receipt prints over the real print service, with a recording Bluetooth link and share
// sheet, and the receipt PDFs written below the test's temporary folder. The print dialog is
// scripted, or Qt's own where a test sets realDialogs before this SetUp.
class ReceiptFixture : public PrintingFixture
{
protected:
    void SetUp() override
    {
        PrintingFixture::SetUp();
        dialogs = std::make_shared<ScriptedPrintDialogs>();
        service = realDialogs ? std::make_unique<CupsPrintService>(std::make_shared<QtPrintDialogs>())
                              : std::make_unique<CupsPrintService>(dialogs);
        useService(*service);
        printers = std::make_unique<PrinterSettingsOperations>(workshop(), *operations, *service, bluetooth);
        receipts = std::make_unique<ReceiptPrinting>(workshop(), *operations, *service, *printers, share,
                                                     path(QStringLiteral("app/shared-receipts")));
        receipts->setTicketIds(&ticketIds);
        workshop().saveSetting(Setting::printPreviewBeforePrint, false);
        workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
    }
    void TearDown() override
    {
        receipts.reset();
        printers.reset();
        PrintingFixture::TearDown();
    }

    static DeviceModel ticket(const QString& id = QStringLiteral("12345678"))
    {
        DeviceModel t = records::device(id, QStringLiteral("Sara Ali"), QStringLiteral("07701234567"),
                                        QStringLiteral("iPhone 13"), QStringLiteral("Broken screen"));
        t.estimatedCost = 45000;
        t.paid = 10000;
        t.createdAt = 1'765'000'000'000;
        t.updatedAt = t.createdAt;
        return t;
    }

    // The sample ticket's id, as the tickets' generator would give one.
    struct FixedTicketIds final : TicketIds
    {
        QString newTicketId() override { return QStringLiteral("00424242"); }
    };

    bool realDialogs = false;
    FixedTicketIds ticketIds;
    RecordingBluetoothLink bluetooth;
    RecordingShareSheet share;
    std::shared_ptr<ScriptedPrintDialogs> dialogs;
    std::unique_ptr<CupsPrintService> service;
    std::unique_ptr<PrinterSettingsOperations> printers;
    std::unique_ptr<ReceiptPrinting> receipts;
};

// The QR code ZXing reads in the image; empty when it finds none.
inline QString decodeQr(const QImage& image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    const ZXing::Result result =
        ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode).setTryHarder(true));
    return result.isValid() ? QString::fromStdWString(result.text()) : QString();
}

// A real child process: `program` over the PDF in `file`, its standard output.
inline QByteArray runOnPdf(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}
