#pragma once

#include "data/ticket_records.h"
#include "printing/document_receipt_page.h"

#include <QCoro/QCoroTask>

#include <QtCore/QByteArray>
#include <QtGui/QImage>

#include <optional>

class PrintService;
class WorkshopController;

// The document receipt as PDF bytes: the print service's HTML conversion first; when that is
// not offered or fails, one debug line and the PDF composed directly on an A4 canvas, scaled
// onto the page and centred, right to left in every language.

// The two faces the direct PDF embeds; throws std::runtime_error when one cannot be read.
QString loadReceiptPdfFonts();

// Throws when the fonts are missing or the writer cannot start.
QByteArray buildDocumentReceiptPdfDirect(const DocumentReceiptPage& page);

QCoro::Task<QByteArray> buildDocumentReceiptPdf(const WorkshopController& workshop, PrintService& service,
                                                DeviceModel ticket, double paperWidthMm);
// Page 0 of the PDF at 150 dpi; none when no page comes back.
std::optional<QImage> rasterFirstPdfPage(const QByteArray& pdf);
QCoro::Task<std::optional<QImage>> buildDocumentReceiptPdfPreviewImage(const WorkshopController& workshop,
                                                                       PrintService& service, DeviceModel ticket,
                                                                       double paperWidthMm);
