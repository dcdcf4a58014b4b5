#pragma once

#include <QCoro/QCoroTask>

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>
#include <optional>

// A printer as the operating system's print service lists it.
struct PrinterDescription
{
    QString id;           // the service's own identifier (a CUPS queue name here)
    QString name;         // what people see (the queue's description, else its name)
    QString model;
    QString location;
    bool isDefault = false;
    bool isAvailable = true;

    friend bool operator==(const PrinterDescription&, const PrinterDescription&) = default;
};

// A page in PDF points with its four margins.
struct PrintPageFormat
{
    double widthPt = 0;
    double heightPt = 0;
    double marginLeftPt = 0;
    double marginTopPt = 0;
    double marginRightPt = 0;
    double marginBottomPt = 0;

    friend bool operator==(const PrintPageFormat&, const PrintPageFormat&) = default;
};

// One document for the service: the bytes go out exactly as built; the format and the
// dynamic-layout flag only describe them (the answer is always the same bytes).
struct PrintRequest
{
    QByteArray pdf;
    QString jobName;
    PrintPageFormat format;
    bool dynamicLayout = false;
};

// Where the person sent a document in the system print dialog.
struct PrintDialogChoice
{
    QString printerId;   // a queue of the service, or
    QString outputFile;  // a file the bytes are written to ("print to file")
};

// The system print dialog and the printer picker: windows that wait for a person. Tests
// script them; the real ones are Qt's print dialog.
class PrintDialogs
{
public:
    virtual ~PrintDialogs() = default;
    // None when the person closed the dialog without printing. The dialog opens on the
    // offered printer (the service's default queue) when one is given.
    virtual QCoro::Task<std::optional<PrintDialogChoice>> showPrintDialog(const PrintRequest& request,
                                                                          const QString& offeredPrinterId) = 0;
    virtual QCoro::Task<std::optional<PrinterDescription>> pickPrinter(const QList<PrinterDescription>& printers,
                                                                     const QString& title) = 0;
};

class PrintService
{
public:
    virtual ~PrintService() = default;

    // Whether the service can be asked for its printers at all.
    virtual bool canListPrinters() = 0;
    // Throws std::runtime_error when the service cannot be reached.
    virtual QList<PrinterDescription> listPrinters() = 0;
    // True once the service has accepted the job; false when it refused it.
    virtual QCoro::Task<bool> printDirect(const PrintRequest& request, const QString& printerId) = 0;
    // The system print dialog for the document, opened on the service's default printer:
    // true once it is printed where the person chose, false when they closed the dialog or
    // the job was refused.
    virtual QCoro::Task<bool> printWithDialog(const PrintRequest& request) = 0;
    // The printer picker, titled with what the person is choosing the printer for.
    virtual QCoro::Task<std::optional<PrinterDescription>> pickPrinter(const QString& title) = 0;
    // Whether this build can turn HTML into a PDF, and the conversion (none: not offered).
    virtual bool canConvertHtml() const { return false; }
    virtual QCoro::Task<std::optional<QByteArray>> convertHtmlToPdf(const QString& html)
    {
        Q_UNUSED(html);
        co_return std::nullopt;
    }
};

// The service over CUPS: queues listed and jobs submitted through libcups, at the server
// that CUPS_SERVER (or the client configuration) names. The dialogs are given.
class CupsPrintService final : public PrintService
{
public:
    explicit CupsPrintService(std::shared_ptr<PrintDialogs> dialogs);

    bool canListPrinters() override;
    QList<PrinterDescription> listPrinters() override;
    QCoro::Task<bool> printDirect(const PrintRequest& request, const QString& printerId) override;
    QCoro::Task<bool> printWithDialog(const PrintRequest& request) override;
    QCoro::Task<std::optional<PrinterDescription>> pickPrinter(const QString& title) override;

    // Submits the bytes unchanged to the queue, titled with the job name; the job id, or 0
    // when the queue is missing, stopped or refused them (the reason goes to the log).
    static int submitPdf(const QByteArray& pdf, const QString& jobName, const QString& queue);
    // The queue the service sends to when none is named; empty when it has none.
    static QString defaultQueue();

private:
    std::shared_ptr<PrintDialogs> m_dialogs;
};
