#pragma once

#include "platform/print_service.h"

#include <QtCore/QList>
#include <QtCore/QString>

// The label sizes, paper widths, roles and page formats every print job is sized by. Pure
// rules over values: no controller, no printer.

struct PrinterLabelSizePreset
{
    QString id;
    int widthMm = 0;
    int heightMm = 0;  // 0: the label is as long as its content
    QString labelAr;
    QString labelEn;
};

inline constexpr double kPointsPerMm = 72.0 / 25.4;

// The 28 presets in menu order (the order of every look-up).
const QList<PrinterLabelSizePreset>& printerLabelSizePresets();
// Never fails: an unknown text gives the first preset, "auto_38".
const PrinterLabelSizePreset& normalizePrinterLabelSize(const QString& text);
// The preset with exactly this id, else "auto_38".
const PrinterLabelSizePreset& printerLabelSizeById(const QString& id);

// "58mm", "80mm", "A5" or "A4" for the snapped width.
QString printerPaperSizeLabelForWidth(int widthMm);
// The raster width of an image for a paper width: 360, 544, 1008 or 1428 px.
int printRasterWidthPx(int paperWidthMm);
// Label rasters and the ESC/POS paper of labels: narrow below 70 mm.
int labelEscRasterWidthPx(const PrinterLabelSizePreset& label);
int labelEscPaperSizeMm(const PrinterLabelSizePreset& label);
bool isDocumentPaper(int paperWidthMm);

// Document pages: A4 with 20 mm margins from 210 mm, else A5 without margins.
PrintPageFormat documentPageFormatForPaperWidthMm(double widthMm);
// What a PDF job hands the print service: the document page from 148 mm, else A4 (the PDF
// keeps the page size its builder gave it).
PrintPageFormat systemPrintPageFormatForPaperWidthMm(double widthMm);
// The page the preview's PDF view lays its pages on.
PrintPageFormat pdfPreviewPageFormat(double widthMm, double heightMm);
PrintPageFormat pageFormatMm(double widthMm, double heightMm, double marginMm = 0);

// The name of the paper in the preview: "50×30mm", "A4", "A5", "80mm", "58mm", "40mm".
QString printPreviewPaperLabel(double widthMm, double heightMm);
