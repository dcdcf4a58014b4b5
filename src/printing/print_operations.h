#pragma once

#include "platform/print_service.h"
#include "printing/print_preview_dialog_state.h"
#include "printing/printer_sizes.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtGui/QImage>
#include <QtQml/qqmlregistration.h>

#include <deque>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

class QJSEngine;
class QQmlEngine;
class StockBarcodePrintSheetState;
class TimerFactory;
class WorkshopController;

// A printer as the printer lists show it: its url, name, model, location and the default and
// available flags.
QVariantMap printerListRow(const PrinterDescription& printer);

// Whether a job's scope opens for a command, or the command runs inside the job that called
// it (a receipt command that prints its image through another command, say).
enum class PrintJobEntry { NewJob, InsideRunningJob };

// The print API every feature calls: the printer-role scope, the two print paths and the
// previews. Pages reach printing only through here, never the print service.
// What the running print job prints with: whether a role's scope is open (a print inside it
// joins the job), whether the secondary printer takes the role, and the sizes it puts in place
// of the primary printer's. Set when a scope opens and put back as it was when it closes.
struct PrintJobFields
{
    bool roleScopeActive = false;
    bool usesSecondaryPrinter = false;
    std::optional<int> paperWidthOverrideMm;
    std::optional<QString> labelSizeOverrideId;
};

class PrintOperations : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("printing/stock_barcode_print_sheet_state.h")
    QML_NAMED_ELEMENT(PrintOps)
    QML_SINGLETON
    Q_PROPERTY(bool isPrinting READ isPrinting NOTIFY printingChanged)
    Q_PROPERTY(QString printingJobName READ printingJobName NOTIFY printingChanged)

public:
    // The longest wait on the print service for one direct print.
    static constexpr qint64 kPrintServiceWaitMs = 25'000;

    PrintOperations(WorkshopController& workshop, PrintService& service, QObject* parent = nullptr);
    ~PrintOperations() override;

    static void setQmlInstance(PrintOperations* operations);
    static PrintOperations* qmlInstance();
    static PrintOperations* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    bool isPrinting() const { return !m_printingJobName.isNull(); }
    QString printingJobName() const { return m_printingJobName; }
    // Names the job the pages show as printing (a command sets it when it starts).
    void setPrintingJobName(const QString& name);

    // --- printer discovery: what the last scans found, for this run only -----------------
    // Rows of "name" and "address" (Bluetooth), and of the system printers' fields (desktop).
    const QVariantList& bluetoothPrinterRows() const { return m_bluetoothPrinterRows; }
    void setBluetoothPrinterRows(const QVariantList& rows);
    const QVariantList& desktopPrinterRows() const { return m_desktopPrinterRows; }
    void setDesktopPrinterRows(const QVariantList& rows);
    bool isScanningPrinters() const { return m_isScanningPrinters; }
    void setIsScanningPrinters(bool scanning);
    bool isScanningDesktopPrinters() const { return m_isScanningDesktopPrinters; }
    void setIsScanningDesktopPrinters(bool scanning);

    // --- sizes of the running job ----------------------------------------------------------
    const PrintJobFields& job() const { return m_job; }
    PrintJobFields& job() { return m_job; }
    bool secondaryPrinterHandles(const QString& role) const;
    int effectivePrinterPaperWidthMm() const;
    bool usesDocumentPrinterPaper() const;
    const PrinterLabelSizePreset& effectivePrinterLabelSize() const;
    int printRasterWidthPx() const;

    // --- the printer-role scope ------------------------------------------------------------
    // Runs the action with the printer values of the role and puts the four per-job fields
    // back on every way out; the action's result or error reaches the caller unchanged.
    // Jobs run one at a time: a new job waits until the running one has ended.
    template <typename T>
    QCoro::Task<T> withConfiguredPrinterForRole(QString role, std::function<QCoro::Task<T>()> action,
                                                PrintJobEntry entry = PrintJobEntry::NewJob);

    // --- the print paths -------------------------------------------------------------------
    using PdfBuilder = std::function<QCoro::Task<QByteArray>()>;
    using ImageBuilder = std::function<QCoro::Task<std::optional<QImage>>()>;

    // True when the job was handled (printed, cancelled in the preview, or a message shown);
    // false when it failed with an error and showed nothing, so the caller prints its image.
    QCoro::Task<bool> printPdfViaSystemDialog(PdfBuilder builder, QString jobName, QString doneAr, QString doneEn,
                                              double paperWidthMm, double paperHeightMm = 0);
    // Always true: every outcome is reported here.
    QCoro::Task<bool> printImageOnDesktopUsb(ImageBuilder builder, QString failedAr, QString failedEn, QString jobName,
                                             QString doneAr, QString doneEn, double paperHeightMm = 0,
                                             double paperWidthMm = 0);
    // A report text as the report PDF through the PDF path, on A5 or A4 paper only: false at
    // once on a roll, and false when the PDF could not be made (a line taller than a page),
    // so the caller prints the report's image instead.
    QCoro::Task<bool> printNativeReportPdfForDocumentPaper(QString jobName, QString reportText, QString doneAr,
                                                           QString doneEn);

    // --- previews --------------------------------------------------------------------------
    QCoro::Task<bool> confirmPrintPreview(QImage image, QString jobName, double paperHeightMm, double paperWidthMm);
    QCoro::Task<bool> confirmPdfPrintPreview(QString jobName, QByteArray pdf, double paperHeightMm, double paperWidthMm);
    QCoro::Task<bool> confirmPrintPreviewFromBuilder(ImageBuilder builder, QString failedAr, QString failedEn,
                                                     QString jobName, double paperHeightMm = 0, double paperWidthMm = 0);

    // --- desktop printers ------------------------------------------------------------------
    bool hasSelectedDesktopUsbPrinter(bool secondary) const;
    // The chosen printer as the service lists it now; none (with a notice) when it is gone.
    std::optional<PrinterDescription> resolveSelectedDesktopPrinter(bool secondary);
    std::optional<PrinterDescription> resolveActiveDesktopPrinterForPrint();
    static std::optional<PrinterDescription> findDesktopPrinter(const QString& name, const QList<PrinterDescription>& printers,
                                                                const QString& id);
    void selectDesktopPrinter(const PrinterDescription& printer);
    void selectSecondaryDesktopPrinter(const PrinterDescription& printer);
    QList<PrinterDescription> desktopPrinters() const;

    // The place where a chosen printer's identifier and name are written (the settings);
    // replaced in tests that watch it.
    using PrinterChoiceWriter = std::function<void(bool secondary, const QString& id, const QString& name)>;
    void setPrinterChoiceWriter(PrinterChoiceWriter writer) { m_storePrinterChoice = std::move(writer); }

Q_SIGNALS:
    void printingChanged();
    // A scan or a choice changed the listed printers; a scan started or ended.
    void listedPrintersChanged();
    void scanningChanged();
    // A preview waits for its answer: the window's preview host shows it and answers it.
    void previewRequested(PrintPreviewDialogState* state);
    // A barcode print sheet waits to be shown: the window's print host shows it.
    void barcodeSheetRequested(StockBarcodePrintSheetState* sheet);

private:
    PrintJobFields enterScope(const QString& role);
    void leaveScope(const PrintJobFields& saved);
    QCoro::Task<void> waitForTurn();
    void releaseTurn();

    // The direct print, bounded: none when the service did not answer in time.
    QCoro::Task<std::optional<bool>> printDirectWithin(PrintRequest request, QString printerId);
    // Direct print (when a printer is given), then the dialog; reports the outcome.
    QCoro::Task<void> sendToPrinter(PrintRequest request, std::optional<PrinterDescription> printer,
                                    QString doneText, QString directFailureLog);
    QCoro::Task<bool> showPreview(PrintPreviewDialogState* state);
    void writePrinterChoice(bool secondary, const QString& id, const QString& name);

    WorkshopController& m_workshop;
    PrintService& m_service;
    QString m_printingJobName;
    PrintJobFields m_job;
    bool m_jobRunning = false;
    std::deque<std::function<void()>> m_waiting;
    PrinterChoiceWriter m_storePrinterChoice;
    QVariantList m_bluetoothPrinterRows;
    QVariantList m_desktopPrinterRows;
    bool m_isScanningPrinters = false;
    bool m_isScanningDesktopPrinters = false;
};


// Names the job the pages show as printing while it lives, and puts the earlier name back
// when it ends.
class PrintingJobName
{
public:
    PrintingJobName(PrintOperations& operations, const QString& jobName)
        : m_operations(&operations), m_previous(operations.printingJobName())
    {
        operations.setPrintingJobName(jobName);
    }
    ~PrintingJobName()
    {
        if (m_operations)
            m_operations->setPrintingJobName(m_previous);
    }
    PrintingJobName(const PrintingJobName&) = delete;
    PrintingJobName& operator=(const PrintingJobName&) = delete;

private:
    QPointer<PrintOperations> m_operations;
    QString m_previous;
};

// Wakes one waiting job.
class PrintTurn : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void granted();
};

template <typename T>
QCoro::Task<T> PrintOperations::withConfiguredPrinterForRole(QString role, std::function<QCoro::Task<T>()> action,
                                                             PrintJobEntry entry)
{
    if (entry == PrintJobEntry::InsideRunningJob && m_jobRunning)
        co_return co_await action();
    co_await waitForTurn();
    // Puts the four fields back and hands the turn on, on every way out of the action.
    struct Restore
    {
        PrintOperations* operations;
        PrintJobFields saved;
        ~Restore()
        {
            operations->leaveScope(saved);
            operations->releaseTurn();
        }
    };
    const Restore restore{this, enterScope(role)};
    co_return co_await action();
}
