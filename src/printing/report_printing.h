#pragma once

#include "data/receivables_records.h"
#include "data/ticket_records.h"
#include "printing/report_texts.h"

#include <QCoro/QCoroTask>

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class PrintOperations;
class PrinterSettingsOperations;
class QJSEngine;
class QQmlEngine;
class WorkshopController;

// A text in Arabic and in English; the print shows the one of the current language.
struct ReportPrintText
{
    QString ar;
    QString en;
};

// What one report print says and where it goes.
struct ReportPrintJob
{
    QString jobName;
    ReportPrintText done;          // the PDF or image reached the desktop printer
    ReportPrintText usbFailed;     // no image could be made
    ReportPrintText printed;       // the Bluetooth printer took the bytes
    ReportPrintText printFailed;   // the Bluetooth printer refused them
    ReportPrintText couldNot;      // an error stopped the print, before ": " and the error
    // Empty: the print uses the main printer's settings (or those of a job it runs inside).
    QString role;
    // With nothing to print the notice is shown and nothing is printed.
    bool hasSomethingToPrint = true;
    ReportPrintText nothingToPrint;
    // The nothing-to-print notice in the error style (the whole-list reports) or the plain one.
    bool nothingToPrintIsError = false;
    // The desktop image at the thermal raster width (whole-list and shortage reports) rather
    // than at the selected paper's.
    bool thermalWidthImage = false;
};

// Every plain-text report prints through here: on A5 or A4 paper as the report PDF, else as
// the report image on the desktop printer, else after a preview as ESC/POS bytes to the
// Bluetooth printer. The collection receipt, the customer report and the installment history
// are this chain with their own texts.
class ReportPrinting : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ReportPrintOps)
    QML_SINGLETON

public:
    using TextBuilder = std::function<QString()>;

    ReportPrinting(WorkshopController& workshop, PrintOperations& printing, PrinterSettingsOperations& printers,
                   QObject* parent = nullptr);
    ~ReportPrinting() override;

    static void setQmlInstance(ReportPrinting* operations);
    static ReportPrinting* qmlInstance();
    static ReportPrinting* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // The whole chain for one report; the text is built inside the chain's error guard.
    // Completes when the print has ended; every outcome is reported to the user.
    QCoro::Task<void> printReportText(ReportPrintJob job, TextBuilder text);

    // The report texts features above printing provide (see PrintedReportTexts).
    void setTexts(const PrintedReportTexts& texts) { m_texts = texts; }
    const PrintedReportTexts& texts() const { return m_texts; }

    QCoro::Task<void> printCustomerCollectionReceipt(CustomerCollectionReceiptModel receipt);
    QCoro::Task<void> printCustomerReport(CustomerModel customer);
    QCoro::Task<void> printInstallmentHistory(InstallmentPlanModel plan);
    // The stock shortage sheets: the notice alone when nothing is short.
    QCoro::Task<void> printInventoryShortageSheetReport(TextBuilder text, ReportPrintJob job);

    // The report drawn as one image, at the thermal width when forced (360 px below 80 mm,
    // 544 from it), else at the job's raster width; none when nothing could be drawn.
    QCoro::Task<std::optional<QImage>> buildReportImage(QString text, bool forceThermalWidth = false);
    // ESC/POS for the job's roll: initialise, the forced-width image as one raster (else the
    // report's lines), five feeds and the cut.
    QCoro::Task<QByteArray> buildReportBytes(QString text);

    static QString installmentPlanLabel(const InstallmentPlanModel& plan);
    ReportPrintJob collectionReceiptJob(const CustomerCollectionReceiptModel& receipt) const;
    ReportPrintJob customerReportJob(const CustomerModel& customer) const;
    ReportPrintJob installmentHistoryJob(const InstallmentPlanModel& plan) const;

private:
    QCoro::Task<void> printInScope(ReportPrintJob job, TextBuilder text);
    QString tr(const ReportPrintText& text) const;

    WorkshopController& m_workshop;
    PrintOperations& m_printing;
    PrinterSettingsOperations& m_printers;
    PrintedReportTexts m_texts;
    int m_lastSectionsLeftOut = 0;
};
