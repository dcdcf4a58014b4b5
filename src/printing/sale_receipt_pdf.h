#pragma once

#include "data/inventory_records.h"
#include "data/retail_records.h"

#include <QCoro/QCoroTask>

#include <QtCore/QByteArray>
#include <QtGui/QImage>

#include <optional>

class WorkshopController;

// The sale receipts on document paper (A5 or A4). The cashier sale is an invoice on the
// report PDF's frame: its badge with the receipt number, the invoice and customer boxes, the
// items table continuing over pages under its repeated header row, the money summary and the
// note. The part sale is its receipt text through the report PDF under a fixed title.

// Throws std::runtime_error when the fonts cannot be read and PdfBlockTooTall when a block
// other than the table does not fit on a page.
QByteArray buildRetailSaleReceiptPdf(const WorkshopController& workshop, const RetailSaleModel& sale, int paperWidthMm,
                                     const std::optional<QImage>& logo = std::nullopt);
// The same with the workshop's logo read first, off the window's thread.
QCoro::Task<QByteArray> buildRetailSaleReceiptPdfAsync(const WorkshopController& workshop, RetailSaleModel sale,
                                                       int paperWidthMm);
QCoro::Task<QByteArray> buildInventorySaleReceiptPdfAsync(const WorkshopController& workshop, InventorySaleModel sale,
                                                          int paperWidthMm);
