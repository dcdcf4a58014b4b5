/*
 * Turns a raster image into PDF bytes, or into a pure black-and-white raster for a thermal head.
 * buildImagePdf chooses among paged slices for paper from 148 mm wide, one centred label page when
 * a paper height is given, and otherwise one roll page as tall as the image needs. Both PDF
 * builders draw through PdfPages, whose finish() has to come last because it completes the bytes.
 * The thermal path is separate: the image is reduced to luminance, resized along rows and then
 * along columns, and finally cut to 0 or 255 at a threshold.
 */
#include "printing/image_pdf.h"

#include "printing/printer_sizes.h"

#include <QtCore/QBuffer>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr int kResolution = 720;  // ten device units per point: exact enough for every box
constexpr double kSliceMarginPt = 10 * kPointsPerMm;

QPageLayout exactPage(double widthPt, double heightPt)
{
    // ExactMatch stops Qt from swapping a size that is merely close to a standard one for that
    // standard size.
    const QPageSize size(QSizeF(widthPt, heightPt), QPageSize::Point, QString(), QPageSize::ExactMatch);
    // Portrait keeps width and height as given, even for a label wider than it is tall. With zero
    // margins the painter's origin is the corner of the page.
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

// Points to the painter's device units.
double units(double pt)
{
    return pt * kResolution / 72.0;
}

// One PDF being written into memory. The member order matters: the buffer points at the bytes, the
// writer at the buffer and the painter at the writer, so destruction in reverse order takes each
// user down before the thing it uses, also when an exception cuts the drawing short.
struct PdfPages
{
    QByteArray bytes;
    QBuffer buffer{&bytes};
    std::unique_ptr<QPdfWriter> writer;
    QPainter painter;

    explicit PdfPages(const QPageLayout& layout)
    {
        buffer.open(QIODevice::WriteOnly);
        writer = std::make_unique<QPdfWriter>(&buffer);
        // Set before the painter begins, so that units() and the painter agree on 720 units an
        // inch.
        writer->setResolution(kResolution);
        writer->setPageLayout(layout);
        writer->setCreator(QStringLiteral("Korvanta"));
        if (!painter.begin(writer.get()))
            throw std::runtime_error("The PDF writer could not start a document");
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    }
    QByteArray finish()
    {
        // Ending the painter writes the closing part of the PDF, so the bytes are complete only
        // after this.
        painter.end();
        buffer.close();
        return bytes;
    }
};

} // namespace

double labelPageMarginMm(double widthMm, double heightMm)
{
    const double side = std::min(widthMm, heightMm);
    if (side <= 20)
        return 0.9;
    if (side <= 30)
        return 1.2;
    return 1.5;
}

// A given paper height wins. On a roll the height follows the image's proportions: 384 × 960 px on
// 58 mm gives 58 × 960 / 384 + 0.5 = 145.5 mm.
double rollImagePageHeightMm(const QImage& image, double paperHeightMm, double paperWidthMm)
{
    if (paperHeightMm > 0)
        return paperHeightMm;
    if (image.width() <= 0)
        return 0.5;
    return paperWidthMm * image.height() / image.width() + 0.5;
}

// Takes the same 148 mm branch and the same roll formula as buildImagePdf, so the format announced
// to the print service matches the PDF's page. Change the two together.
PrintPageFormat systemPrintPageFormatForImage(const QImage& image, double paperHeightMm, double paperWidthMm)
{
    if (paperWidthMm >= 148)
        return documentPageFormatForPaperWidthMm(paperWidthMm);
    return pageFormatMm(paperWidthMm, rollImagePageHeightMm(image, paperHeightMm, paperWidthMm));
}

QByteArray buildImagePdf(const QImage& image, double paperHeightMm, double paperWidthMm)
{
    if (image.isNull())
        throw std::invalid_argument("No image to put in a PDF");
    if (paperWidthMm >= 148)
        return buildSlicedImagePdf(image, documentPageFormatForPaperWidthMm(paperWidthMm));

    // A paper height above zero is what marks a label; zero or less means a roll.
    const bool label = paperHeightMm > 0;
    const double pageWidth = paperWidthMm * kPointsPerMm;
    // The half millimetre keeps a rounding printer from cutting the last row of a receipt.
    const double pageHeight = label ? paperHeightMm * kPointsPerMm
                                    : pageWidth * image.height() / image.width() + 0.5 * kPointsPerMm;
    const double margin = label ? labelPageMarginMm(paperWidthMm, paperHeightMm) * kPointsPerMm : 0;
    // The floor of one point keeps the scale positive when the margins use up the whole page.
    const double boxWidth = std::max(pageWidth - 2 * margin, 1.0);

    PdfPages pdf(exactPage(pageWidth, pageHeight));
    QRectF target;
    if (label) {
        const double boxHeight = std::max(pageHeight - 2 * margin, 1.0);
        // The smaller ratio fits the whole image. On a 58 × 40 mm label the margin is 1.5 mm and
        // the box 55 × 37 mm, so a 400 × 200 px image becomes 55 × 27.5 mm with its top at 6.25
        // mm.
        const double scale = std::min(boxWidth / image.width(), boxHeight / image.height());
        const double w = image.width() * scale;
        const double h = image.height() * scale;
        target = QRectF(margin + (boxWidth - w) / 2, margin + (boxHeight - h) / 2, w, h);
    } else {
        target = QRectF(0, 0, boxWidth, boxWidth * image.height() / image.width());
    }
    pdf.painter.drawImage(QRectF(units(target.x()), units(target.y()), units(target.width()), units(target.height())),
                          image);
    return pdf.finish();
}

// The pixel rows that fill one page's content box at full content width. For 1000 px on a 210 ×
// 297 mm page that is 1000 × 277 / 190, floored to 1457, so a slice never runs past the box.
int imagePdfSliceHeightPx(int imageWidthPx, const PrintPageFormat& format)
{
    const double d = std::max(format.widthPt - 2 * kSliceMarginPt, 1.0);
    const double e = std::max(format.heightPt - 2 * kSliceMarginPt, 1.0);
    // At least one row, because imagePdfSlices steps by this value and would not advance on zero.
    return std::max(int(std::floor(imageWidthPx * e / d)), 1);
}

bool imageSliceHasInk(const QImage& image, int rows, int firstRow)
{
    // Clamping both ends keeps the scan inside the image; a band wholly outside it comes out empty
    // and counts as blank.
    const int y = std::clamp(firstRow, 0, image.height());
    const int n = std::clamp(rows, 0, image.height() - y);
    if (n <= 0 || image.width() <= 0)
        return false;
    // Both of these formats store one QRgb per pixel, so their scan lines can be read directly
    // without a conversion.
    const QImage rgb = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
        ? image
        : image.convertToFormat(QImage::Format_RGB32);
    // Below 180 rows the step is 1 and each row is looked at; 1457 rows give a step of 16.
    const int rowStep = std::max(n / 90, 1);
    const int columnStep = std::max(rgb.width() / 90, 1);
    for (int row = y; row < y + n; row += rowStep) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(row));
        for (int x = 0; x < rgb.width(); x += columnStep) {
            const QRgb p = line[x];
            if (qRed(p) < 245 || qGreen(p) < 245 || qBlue(p) < 245)
                return true;
        }
    }
    return false;
}

// A 1000 × 3000 px image with 1457 rows a page gives slices at 0, 1457 and 2914, the last only 86
// rows high.
std::vector<ImageSlice> imagePdfSlices(const QImage& image, const PrintPageFormat& format)
{
    const int h = imagePdfSliceHeightPx(image.width(), format);
    std::vector<ImageSlice> slices;
    for (int y = 0; y < image.height(); y += h)
        slices.push_back({y, std::min(h, image.height() - y)});
    // Works back from the end and stops at the first slice with ink, so blank slices between inked
    // ones stay. The size check keeps one page for an image that is blank throughout.
    while (slices.size() > 1 && !imageSliceHasInk(image, slices.back().height, slices.back().y))
        slices.pop_back();
    return slices;
}

QByteArray buildSlicedImagePdf(const QImage& image, const PrintPageFormat& format)
{
    if (image.isNull())
        throw std::invalid_argument("No image to put in a PDF");
    // Every slice page keeps 10 mm margins whatever the format carries (A4 carries 20 mm).
    const double contentWidth = std::max(format.widthPt - 2 * kSliceMarginPt, 1.0);
    PdfPages pdf(exactPage(format.widthPt, format.heightPt));
    bool first = true;
    for (const ImageSlice& slice : imagePdfSlices(image, format)) {
        // The writer already stands on its first page once the painter has begun, so a page is
        // added only from the second slice on.
        if (!first && !pdf.writer->newPage())
            throw std::runtime_error("The PDF writer could not add a page");
        first = false;
        const QImage crop = image.copy(0, slice.y, image.width(), slice.height);
        // Derived from the slice's own height, so a short last slice keeps the scale of the others
        // instead of being stretched.
        const double height = contentWidth * crop.height() / crop.width();
        pdf.painter.drawImage(QRectF(units(kSliceMarginPt), units(kSliceMarginPt), units(contentWidth), units(height)),
                              crop);
    }
    return pdf.finish();
}

namespace {

// The weight of a sample at distance x from the centre: 1 at 0, 0.5625 at 0.5, 0 at 1, -0.0625 at
// 1.5 and 0 from 2 on. The negative part sharpens edges and can push results outside 0 to 255.
double cubicWeight(double x)
{
    // Catmull-Rom (a = -0.5): sharp edges without the ringing of larger a.
    constexpr double a = -0.5;
    x = std::abs(x);
    if (x < 1)
        return (a + 2) * x * x * x - (a + 3) * x * x + 1;
    if (x < 2)
        return a * x * x * x - 5 * a * x * x + 8 * a * x - 4 * a;
    return 0;
}

// The source samples and weights that make one output sample of a resize from `srcLength`
// to `dstLength` samples.
struct Taps
{
    std::vector<std::pair<int, double>> taps;
    // Divides the weighted total, so a flat area keeps its value; when halving, the weights add up
    // to 2, not 1.
    double sum = 0;
};

std::vector<Taps> cubicTaps(int srcLength, int dstLength)
{
    std::vector<Taps> out(static_cast<size_t>(dstLength));
    const double scale = double(srcLength) / dstLength;
    // A wider kernel when shrinking, so that thin lines are averaged, not skipped.
    const double support = std::max(scale, 1.0);
    for (int x = 0; x < dstLength; ++x) {
        // Maps the middle of the output sample to source coordinates. Going from 4 samples to 2,
        // output 0 lies at 0.5, halfway between sources 0 and 1.
        const double centre = (x + 0.5) * scale - 0.5;
        // The kernel reaches two supports to each side; in that 4 to 2 case the range is -3 to 4.
        const int left = int(std::floor(centre - 2 * support)) + 1;
        const int right = int(std::floor(centre + 2 * support));
        Taps& t = out[size_t(x)];
        for (int i = left; i <= right; ++i) {
            const double wgt = cubicWeight((i - centre) / support);
            if (wgt == 0)
                continue;
            // Positions past an end take the edge sample, so one index may appear in several taps.
            t.taps.emplace_back(std::clamp(i, 0, srcLength - 1), wgt);
            t.sum += wgt;
        }
    }
    return out;
}

// One pass along rows: `src` is w × h luminance, the result dstW × h. Rows are walked in
// memory order, each output sample summed over its taps in the taps' order.
std::vector<float> resizeRows(const std::vector<float>& src, int w, int h, int dstW)
{
    std::vector<float> dst(size_t(dstW) * size_t(h));
    const std::vector<Taps> columns = cubicTaps(w, dstW);
    for (int y = 0; y < h; ++y) {
        const float* in = src.data() + size_t(y) * w;
        float* out = dst.data() + size_t(y) * dstW;
        for (int x = 0; x < dstW; ++x) {
            const Taps& t = columns[size_t(x)];
            double v = 0;
            for (const auto& [i, wgt] : t.taps)
                v += in[i] * wgt;
            out[x] = float(v / t.sum);
        }
    }
    return dst;
}

// One pass along columns: `src` is w × h, the result w × dstH. Each output row adds whole
// source rows, so the image is read in memory order; every sample sums its taps in the
// same order as the row pass does.
std::vector<float> resizeColumns(const std::vector<float>& src, int w, int h, int dstH)
{
    std::vector<float> dst(size_t(w) * size_t(dstH));
    const std::vector<Taps> rows = cubicTaps(h, dstH);
    std::vector<double> acc(static_cast<size_t>(w));
    for (int y = 0; y < dstH; ++y) {
        std::fill(acc.begin(), acc.end(), 0.0);
        const Taps& t = rows[size_t(y)];
        for (const auto& [i, wgt] : t.taps) {
            const float* in = src.data() + size_t(i) * w;
            for (int x = 0; x < w; ++x)
                acc[size_t(x)] += in[x] * wgt;
        }
        float* out = dst.data() + size_t(y) * w;
        for (int x = 0; x < w; ++x)
            out[x] = float(acc[size_t(x)] / t.sum);
    }
    return dst;
}

} // namespace

// The two passes give the same kind of result as a two-dimensional kernel at far less cost. The
// image must not be empty, as the height is found by dividing by its width: 800 × 1000 px at 576
// wide becomes 720 high.
QImage resizeLuminanceBicubic(const QImage& image, int targetWidth)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width();
    const int h = rgb.height();
    const int targetHeight = std::max(int(std::lround(double(h) * targetWidth / w)), 1);
    std::vector<float> lum(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < w; ++x)
            lum[size_t(y) * w + x] = float(0.299 * qRed(line[x]) + 0.587 * qGreen(line[x]) + 0.114 * qBlue(line[x]));
    }
    std::vector<float> wide = resizeRows(lum, w, h, targetWidth);
    std::vector<float> tall = resizeColumns(wide, targetWidth, h, targetHeight);
    QImage out(targetWidth, targetHeight, QImage::Format_Grayscale8);
    for (int y = 0; y < targetHeight; ++y) {
        uchar* line = out.scanLine(y);
        // The kernel can overshoot at sharp edges, so the value is clamped before it is narrowed
        // to a byte; otherwise it would wrap round.
        for (int x = 0; x < targetWidth; ++x)
            line[x] = uchar(std::clamp(std::lround(tall[size_t(y) * targetWidth + x]), 0L, 255L));
    }
    return out;
}

// Pixels strictly below the cut turn black. Level 0.76 gives a cut of 194, so 193 prints and 194
// stays white.
QImage thresholdLuminance(const QImage& image, double level)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    QImage out(grey.size(), QImage::Format_Grayscale8);
    const int cut = int(std::lround(level * 255));
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* in = grey.constScanLine(y);
        uchar* line = out.scanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            line[x] = in[x] < cut ? 0 : 255;
    }
    return out;
}

QImage prepareDesktopThermalReceiptImage(const QImage& image, double paperWidthMm)
{
    // The printable dot widths of 80 mm and 58 mm heads.
    const int target = paperWidthMm >= 80 ? 576 : 384;
    // An image already at head width skips resampling, which would only soften edges that fit the
    // dots.
    const QImage sized = image.width() == target ? image.copy() : resizeLuminanceBicubic(image, target);
    return thresholdLuminance(sized, 0.76);
}

QImage prepareLabelEscPosImage(const QImage& image, int rasterWidthPx)
{
    // Qt's smooth scaling averages the covered pixels when it shrinks.
    const QImage sized = image.width() == rasterWidthPx
        ? image
        : image.scaledToWidth(rasterWidthPx, Qt::SmoothTransformation);
    // The cut here is 209, higher than the receipt's 194, so lighter greys still print on a label.
    return thresholdLuminance(sized, 0.82);
}
