#pragma once

#include <QCoro/QCoroTask>

#include <QtCore/QDate>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

class CustomerFiguresSource;
class CustomerFiguresIndex;
class PrintOperations;
class QJSEngine;
class QQmlEngine;
class ReportPrinting;
struct ReportPrintJob;
class WorkshopController;

// The report prints of the shell and the spare parts: the statistics of a period, all
// devices, all customers and the spare-parts shortage, each built as a report text and
// printed on the main printer (outside the printer roles) through the report print chain:
// as a PDF on document paper, else as the report image on the desktop printer. The shell's
// buttons ask for the sheets and confirmations through the `…Requested` signals; the host
// the shell loads shows them. Every print reports its own outcome and never throws.
class PrintedReports : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PrintedReportOps)
    QML_SINGLETON

public:
    // The whole lists by the number QML passes.
    enum WholeList { Devices = 0, Customers = 1 };
    Q_ENUM(WholeList)

    PrintedReports(WorkshopController& workshop, ReportPrinting& reports, PrintOperations& printing,
                   QObject* parent = nullptr);
    ~PrintedReports() override;

    static void setQmlInstance(PrintedReports* operations);
    static PrintedReports* qmlInstance();
    static PrintedReports* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    WorkshopController& workshop() const { return m_workshop; }
    int paperWidthMm() const;

    // The customers' figures of the last reload, which the customers keep and provide; without
    // them the all-customers report groups the records itself.
    void setCustomerFigures(const CustomerFiguresSource* figures) { m_customerFigures = figures; }
    const CustomerFiguresSource* customerFigures() const { return m_customerFigures; }

    // The shell's buttons: the period sheet, and each whole-list confirmation (or, with
    // nothing to print, the notice and no dialog).
    Q_INVOKABLE void requestStatisticsPrint();
    Q_INVOKABLE void requestAllDevicesPrint();
    Q_INVOKABLE void requestAllCustomersPrint();
    // The question of a whole-list confirmation.
    Q_INVOKABLE QString confirmationMessage(int list) const;
    // Starts a confirmed print and returns at once.
    Q_INVOKABLE void startWholeListPrint(int list);
    Q_INVOKABLE void printSparePartsShortageReport();

    QCoro::Task<void> printStatisticsRangeReport(QDate start, QString periodLabel, QDate end);
    QCoro::Task<void> printAllDevicesReport();
    QCoro::Task<void> printAllCustomersReport();
    QCoro::Task<void> printSparePartsShortage();

    // What each print says; tests read them.
    ReportPrintJob statisticsJob() const;
    ReportPrintJob allDevicesJob() const;
    ReportPrintJob allCustomersJob() const;
    ReportPrintJob sparePartsShortageJob() const;

Q_SIGNALS:
    void statisticsPrintRequested();
    void wholeListConfirmationRequested(int list);

private:
    void requestWholeList(WholeList list);

    WorkshopController& m_workshop;
    ReportPrinting& m_reports;
    PrintOperations& m_printing;
    const CustomerFiguresSource* m_customerFigures = nullptr;
};
