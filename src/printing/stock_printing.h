#pragma once

#include "data/inventory_records.h"
#include "data/retail_records.h"
#include "printing/stock_labels.h"

#include <QCoro/QCoroTask>

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class PrintOperations;
class PrinterSettingsOperations;
class QJSEngine;
class QQmlEngine;
class ReportMessages;
class ReportPrinting;
class StockBarcodePrintSheetState;
class WorkshopController;

// What the counter prints: the receipts of a cashier sale and of a spare-part sale on the
// "receipts" printer (document paper as the sale's PDF, else the receipt text as the report
// image), the cashier's stock shortage report, the barcode labels of spare parts and retail
// products on the "labels" printer (the labels PDF, else ESC/POS bytes over Bluetooth when
// that path failed with an error), and the shelf-location labels. Every print reports its
// own outcome and never throws; the Q_INVOKABLE starters return at once.
class StockPrinting : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(StockPrintOps)
    QML_SINGLETON

public:
    StockPrinting(WorkshopController& workshop, PrintOperations& printing, PrinterSettingsOperations& printers,
                  ReportPrinting& reports, QObject* parent = nullptr);
    ~StockPrinting() override;

    static void setQmlInstance(StockPrinting* operations);
    static StockPrinting* qmlInstance();
    static StockPrinting* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // --- receipts -----------------------------------------------------------------------------
    QCoro::Task<void> printRetailSaleReceipt(RetailSaleModel sale);
    QCoro::Task<void> printInventorySaleReceipt(InventorySaleModel sale);
    // The shortage report of the cashier's products on the main printer; its text comes from
    // the report messages the reports provide (without them the print says it is not there).
    QCoro::Task<void> printCashierStockShortageReport();
    Q_INVOKABLE void startCashierStockShortageReport();
    void setReportMessages(const ReportMessages* messages) { m_reportMessages = messages; }
    const ReportMessages* reportMessages() const { return m_reportMessages; }

    // The sale PDFs at the job's paper width; tests replace them to watch the fallback.
    std::function<QCoro::Task<QByteArray>(RetailSaleModel, int paperWidthMm)> retailSalePdf;
    std::function<QCoro::Task<QByteArray>(InventorySaleModel, int paperWidthMm)> inventorySalePdf;

    // --- barcode labels -----------------------------------------------------------------------
    // Shows the barcode print sheet; its print button runs `print` with the chosen count. The
    // window's print host shows the sheet (PrintOperations::barcodeSheetRequested).
    StockBarcodePrintSheetState* openStockBarcodePrintSheet(const QString& code, const QString& name,
                                                            const QString& priceText, qint64 stockQuantity,
                                                            std::function<void(int count)> print);
    // The sheet of a spare part or of a retail product, found by row id in the loaded lists.
    Q_INVOKABLE void openInventoryItemBarcodeSheet(double itemId);
    Q_INVOKABLE void openRetailProductBarcodeSheet(double productId);

    QCoro::Task<void> printInventoryItemBarcodeLabels(InventoryItemModel item, int count);
    QCoro::Task<void> printRetailProductBarcodeLabels(RetailProductModel product, int count);
    QCoro::Task<void> printStockBarcodeLabels(StockBarcodeLabelData data, int count);

    // The label at the job's label size; none when it cannot be drawn.
    std::optional<QImage> buildStockBarcodeLabelImage(const StockBarcodeLabelData& data) const;
    // Both throw "stock_barcode_label_image_failed" when the label cannot be drawn.
    QByteArray buildStockBarcodeLabelsPdf(const StockBarcodeLabelData& data, int count) const;
    QByteArray buildStockBarcodeLabelBytes(const StockBarcodeLabelData& data, int count) const;
    StockBarcodeLabelData labelData(const InventoryItemModel& item) const;
    StockBarcodeLabelData labelData(const RetailProductModel& product) const;

    // --- shelf locations ----------------------------------------------------------------------
    QCoro::Task<void> printProductLocationLabel(ProductLocationModel location);
    ProductLocationLabelTexts productLocationLabelTexts(const ProductLocationModel& location) const;
    std::optional<QImage> buildProductLocationLabelImage(const ProductLocationModel& location) const;

private:
    QCoro::Task<void> printRetailSaleReceiptInScope(RetailSaleModel sale);
    QCoro::Task<void> printInventorySaleReceiptInScope(InventorySaleModel sale);
    QCoro::Task<void> printStockBarcodeLabelsInScope(StockBarcodeLabelData data, int count);
    QCoro::Task<void> printProductLocationLabelInScope(ProductLocationModel location);
    QCoro::Task<void> printReceiptText(QString text, QString jobName, QString failedAr, QString failedEn, QString doneAr,
                                       QString doneEn);
    QString trText(const char* ar, const char* en) const;
    StockLabelWords labelWords() const;

    WorkshopController& m_workshop;
    PrintOperations& m_printing;
    PrinterSettingsOperations& m_printers;
    ReportPrinting& m_reports;
    const ReportMessages* m_reportMessages = nullptr;
    QPointer<StockBarcodePrintSheetState> m_sheet;
};
