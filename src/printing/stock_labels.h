#pragma once

#include "printing/printer_sizes.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <optional>
#include <vector>

// The stock barcode label and the shelf-location label: their geometry by label preset, the
// Code 128 symbol, the black-and-white drawing, the labels PDF (one page a label, one image
// shared by every page) and the ESC/POS stream of the copies. Pure rules over values.

// What one barcode label shows, every text already trimmed.
struct StockBarcodeLabelData
{
    QString name;
    QString code;
    QString priceText;
    QString kindText;
};

enum class StockLabelLayout { VeryCompact, Compact, Normal };

struct StockBarcodeLabelGeometry
{
    int widthPx = 304;
    int heightPx = 220;
    StockLabelLayout layout = StockLabelLayout::Normal;
    double paperWidthMm = 38;
    double paperHeightMm = 27.5;
    double pdfMarginMm = 1.2;
};
StockBarcodeLabelGeometry stockBarcodeLabelGeometry(const PrinterLabelSizePreset& label);
int stockBarcodeLabelImageHeightPx(const PrinterLabelSizePreset& label);
double stockBarcodeLabelPaperHeightMm(const PrinterLabelSizePreset& label);
// The labels PDF's margin: by the smaller side below 148 mm wide, else none.
double stockBarcodeLabelPdfMarginMm(double widthMm, double paperHeightMm);

// Counts of labels are whole numbers from 1 to 200 everywhere.
inline constexpr int kMaxStockLabelCount = 200;
int clampStockLabelCount(long long count);

// The modules of the Code 128 symbol ZXing's writer makes for the code (start, data, check,
// stop; no quiet zone), true for a dark module; none when the writer refuses the code.
std::optional<std::vector<bool>> code128Modules(const QString& code);

// Where the bars go on a label `labelWidthPx` wide: every module `moduleWidthPx` whole pixels
// (the largest that leaves ten modules of white on each side inside the frame, at least one),
// the symbol centred from `leftPx`. `fits` is false when even one pixel a module leaves no
// room for the quiet zones inside the frame: such a label would not scan.
struct Code128Placement
{
    int moduleWidthPx = 1;
    int leftPx = 0;
    int widthPx = 0;
    bool fits = true;
    bool hasQuietZone = true;
};
Code128Placement code128Placement(int moduleCount, int labelWidthPx);
// The inner edge of the label frame from either side, in pixels.
inline constexpr int kLabelFrameInsetPx = 5;

// Black where the luminance 0.3 R + 0.59 G + 0.11 B is under 0.82, white elsewhere; first
// averaged to `targetWidth` (proportions kept) when that is given and differs.
QImage makeLabelPrintReady(const QImage& image, std::optional<int> targetWidth = std::nullopt);

// The texts of the drawing that depend on the language.
struct StockLabelWords
{
    QString unnamed;     // for an empty name
    QString priceLabel;  // before ": " and the price
    bool rightToLeft = false;
};
// The print-ready label; none when the drawing cannot be made (a code the writer refuses).
std::optional<QImage> drawStockBarcodeLabelImage(const StockBarcodeLabelData& data, const PrinterLabelSizePreset& label,
                                                 const StockLabelWords& words);

// `count` pages (1..200) of the label's paper size, the one image centred inside the margin.
QByteArray buildStockBarcodeLabelsPdf(const QImage& labelImage, const PrinterLabelSizePreset& label, int count);
// ESC @, then per copy: centre, the image as GS v 0, ESC d 1, five line feeds and the cut.
QByteArray buildStockBarcodeLabelBytes(const QImage& labelImage, const PrinterLabelSizePreset& label, int count);

// --- the product location label ----------------------------------------------------------

struct ProductLocationLabelTexts
{
    QString header;     // the workshop's name
    QString subtitle;   // "Product location"
    QString boxText;    // the code in upper case, else the name
    QString bottomText; // the name, else "No code"
    bool rightToLeft = false;
    double fontScale = 1.02;
};
// The code box's type size by the number of characters: 58, 46, 38 or 30.
double productLocationBoxTextSize(int characters);
// 304 × 220 below 70 mm, else 544 × 394.
QSize productLocationLabelSizePx(const PrinterLabelSizePreset& label);
std::optional<QImage> drawProductLocationLabelImage(const ProductLocationLabelTexts& texts,
                                                    const PrinterLabelSizePreset& label);
