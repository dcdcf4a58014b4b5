#pragma once

#include "platform/print_service.h"

#include <QtCore/QByteArray>
#include <QtGui/QImage>

#include <vector>

// Raster images made into the PDFs the print service takes: one page as large as the image
// on a roll, one page of the label's size for a label, and document pages cut from a long
// image in horizontal slices.

struct ImageSlice
{
    int y = 0;
    int height = 0;
};

// `paperWidthMm` must already be resolved (the caller puts in the effective width for 0).
QByteArray buildImagePdf(const QImage& image, double paperHeightMm, double paperWidthMm);
QByteArray buildSlicedImagePdf(const QImage& image, const PrintPageFormat& format);
int imagePdfSliceHeightPx(int imageWidthPx, const PrintPageFormat& format);
// Whether a band holds anything darker than near-white (any channel below 245), sampled on a
// grid of about 90 × 90 points, so the cost does not grow with the image.
bool imageSliceHasInk(const QImage& image, int rows, int firstRow);
// The slices of an image on pages of the format, trailing blank slices left out.
std::vector<ImageSlice> imagePdfSlices(const QImage& image, const PrintPageFormat& format);
double rollImagePageHeightMm(const QImage& image, double paperHeightMm, double paperWidthMm);
// The margin of a label page by its smaller side.
double labelPageMarginMm(double widthMm, double heightMm);
// The page an image job hands the print service.
PrintPageFormat systemPrintPageFormatForImage(const QImage& image, double paperHeightMm, double paperWidthMm);

// An image made ready for a thermal roll: 576 dots wide from 80 mm, 384 below, resized
// bicubically when it is not that wide, then black where its luminance is under 0.76.
QImage prepareDesktopThermalReceiptImage(const QImage& image, double paperWidthMm);
// A label image made ready for an ESC/POS label printer: averaged to the label raster width
// when it is not that wide, then black where its luminance is under 0.82.
QImage prepareLabelEscPosImage(const QImage& image, int rasterWidthPx);
// Bicubic (Catmull-Rom) resize of the luminance, the height in proportion.
QImage resizeLuminanceBicubic(const QImage& image, int targetWidth);
QImage thresholdLuminance(const QImage& grey, double level);
