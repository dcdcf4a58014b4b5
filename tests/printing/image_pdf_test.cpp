/*
 * Checks how receipt, label and document images become PDF pages, and how images are turned black
 * and white for thermal printers. The PDF tests paint an image, build the bytes, write them to a
 * temporary file and let pdfinfo report page count and size, so an outside reader judges the
 * result. Document paper is cut into slices of one page each, and the tests place their ink by the
 * slice height that the printing code computes. The thermal tests look at the pixels directly.
 */
#include "printing/image_pdf.h"
#include "printing/printer_sizes.h"
#include "support/temp_folder.h"
#include "support/named_case.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

namespace {

// The PDF writer stores page boxes in whole points, so a page is within half a point of its size.
constexpr double kBoxPt = 0.5;

struct PdfFacts
{
    int pages = 0;
    double widthPt = 0;
    double heightPt = 0;
};

// What poppler reads in the bytes.
class ImagePdf : public TempFolderTest
{
protected:
    // Each call overwrites the same doc.pdf, and the file is closed before pdfinfo starts so that
    // buffered bytes are on disk. Output that does not match gives zeros, so an unreadable PDF
    // fails the caller's page count.
    PdfFacts facts(const QByteArray& pdf)
    {
        const QString file = path(QStringLiteral("doc.pdf"));
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(pdf);
        out.close();
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {file});
        EXPECT_TRUE(info.waitForFinished(20000));
        const QString text = QString::fromUtf8(info.readAllStandardOutput());
        PdfFacts f;
        f.pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(text).captured(1).toInt();
        const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(text);
        f.widthPt = size.captured(1).toDouble();
        f.heightPt = size.captured(2).toDouble();
        return f;
    }
    static QImage white(int w, int h)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }
    static void ink(QImage& image, int y, int h, QColor colour = Qt::black)
    {
        // The temporary painter is destroyed at the end of the statement, so painting has ended
        // before the image is used.
        QPainter(&image).fillRect(0, y, image.width(), h, colour);
    }
};

TEST_F(ImagePdf, RollReceiptIsOnePageAsLongAsTheImage)
{
    QImage image = white(384, 1152);
    ink(image, 10, 20);
    const PdfFacts f = facts(buildImagePdf(image, 0, 58));
    EXPECT_EQ(f.pages, 1);
    EXPECT_NEAR(f.widthPt, 58 * kPointsPerMm, kBoxPt);
    // At 58 mm for 384 dots, 1152 rows are 58 × 1152 / 384 = 174 mm long; the page is 0.5 mm
    // longer.
    EXPECT_NEAR(f.heightPt, 174.5 * kPointsPerMm, kBoxPt);
    EXPECT_NEAR(rollImagePageHeightMm(image, 0, 58), 174.5, 1e-9);
}

struct LabelCase { const char* name; double w; double h; double marginMm; };
class LabelPage : public ImagePdf, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(LabelPage, IsExactlyTheLabelWithItsMargin)
{
    const LabelCase& c = GetParam();
    // The millimetre arguments are height first, then width; the receipt and document tests pass a
    // height of 0. One 304 × 180 image serves all the label sizes, so the page must follow the
    // label and not the image.
    const PdfFacts f = facts(buildImagePdf(white(304, 180), c.h, c.w));
    EXPECT_EQ(f.pages, 1);
    EXPECT_NEAR(f.widthPt, c.w * kPointsPerMm, kBoxPt);
    EXPECT_NEAR(f.heightPt, c.h * kPointsPerMm, kBoxPt);
    EXPECT_DOUBLE_EQ(labelPageMarginMm(c.w, c.h), c.marginMm);
}

INSTANTIATE_TEST_SUITE_P(Labels, LabelPage, ::testing::Values(
    LabelCase{"Small25x15", 25, 15, 0.9},
    LabelCase{"Common50x30", 50, 30, 1.2},
    LabelCase{"Shelf100x50", 100, 50, 1.5}),
    CaseName());

TEST_F(ImagePdf, DocumentPaperDropsOnlyTrailingBlankSlices)
{
    const PrintPageFormat a4 = documentPageFormatForPaperWidthMm(210);
    const int slice = imagePdfSliceHeightPx(1428, a4);
    EXPECT_EQ(slice, 2081);
    EXPECT_EQ(imagePdfSliceHeightPx(1008, documentPageFormatForPaperWidthMm(148)), 1496);

    // Ink, blank, ink, then two blank slices: the middle blank stays, the last two go.
    QImage image = white(1428, slice * 5);
    ink(image, 100, 40);
    ink(image, slice * 2 + 30, 40);
    const PdfFacts f = facts(buildImagePdf(image, 0, 210));
    EXPECT_EQ(f.pages, 3);
    EXPECT_NEAR(f.widthPt, 595.28, kBoxPt);
    EXPECT_NEAR(f.heightPt, 841.89, kBoxPt);
}

TEST_F(ImagePdf, PaleGreyBandKeepsItsSliceAndAllWhiteKeepsOnePage)
{
    const PrintPageFormat a5 = documentPageFormatForPaperWidthMm(148);
    const int slice = imagePdfSliceHeightPx(1008, a5);
    QImage image = white(1008, slice * 2);
    ink(image, 0, 30);
    // The sampler steps rows of n / 90: a band a few steps tall is always sampled.
    ink(image, slice + slice / 2, 60, QColor(244, 244, 244));
    // Grey 244 still counts as ink while 245 below does not, so the two halves of this test hold
    // the cut from both sides.
    EXPECT_EQ(facts(buildImagePdf(image, 0, 148)).pages, 2);

    QImage nearlyWhite = white(1008, slice * 2);
    ink(nearlyWhite, 0, 30);
    ink(nearlyWhite, slice + slice / 2, 60, QColor(245, 245, 245));
    EXPECT_EQ(facts(buildImagePdf(nearlyWhite, 0, 148)).pages, 1);

    // One page is kept even without ink, so a blank document still gives a page. The 200-row image
    // covers the case of less than one slice.
    EXPECT_EQ(facts(buildImagePdf(white(1008, slice * 3), 0, 148)).pages, 1);
    EXPECT_EQ(facts(buildImagePdf(white(1008, 200), 0, 148)).pages, 1);
}

TEST_F(ImagePdf, InkTestClampsItsBand)
{
    QImage image = white(100, 100);
    // Only rows 90 to 99 are black, so a band has ink just when it reaches into the last ten rows.
    ink(image, 90, 10);
    EXPECT_TRUE(imageSliceHasInk(image, 500, 50));
    EXPECT_FALSE(imageSliceHasInk(image, 10, 200));
    EXPECT_FALSE(imageSliceHasInk(image, 0, 0));
    EXPECT_FALSE(imageSliceHasInk(image, 50, 0));
}

TEST(ThermalPreparation, ResizesToTheDotWidthAndThresholds)
{
    QImage wide(544, 300, QImage::Format_RGB32);
    wide.fill(QColor(200, 200, 200));  // luminance 0.78: above the cut, so white
    QPainter(&wide).fillRect(0, 100, 544, 50, QColor(120, 120, 120));
    const QImage prepared = prepareDesktopThermalReceiptImage(wide, 80);
    EXPECT_EQ(prepared.width(), 576);
    // 300 × 576 / 544 = 317.6, rounded to 318. The dark band, rows 100 to 149, lands at about 106
    // to 159, so row 132 is well inside it.
    EXPECT_EQ(prepared.height(), 318);
    EXPECT_EQ(qGray(prepared.pixel(10, 10)), 255);
    EXPECT_EQ(qGray(prepared.pixel(300, 132)), 0);
    // Resizing can blend greys along the band's edges, so the threshold has to run after the
    // resize. The scan takes every row but only each 37th column.
    for (int y = 0; y < prepared.height(); ++y)
        for (int x = 0; x < prepared.width(); x += 37) {
            const int g = qGray(prepared.pixel(x, y));
            ASSERT_TRUE(g == 0 || g == 255) << "grey left at " << x << "," << y;
        }

    // Already at the dot width: same size, still thresholded.
    QImage exact(576, 40, QImage::Format_RGB32);
    exact.fill(QColor(150, 150, 150));
    const QImage kept = prepareDesktopThermalReceiptImage(exact, 80);
    EXPECT_EQ(kept.size(), QSize(576, 40));
    // 150 / 255 is about 0.59, below the receipt cut, so the whole image turns black.
    EXPECT_EQ(qGray(kept.pixel(5, 5)), 0);

    EXPECT_EQ(prepareDesktopThermalReceiptImage(exact, 58).width(), 384);

    // Labels cut at 0.82: a light grey that a receipt keeps white prints black on a label.
    QImage label(608, 100, QImage::Format_RGB32);
    label.fill(QColor(200, 200, 200));
    const QImage ready = prepareLabelEscPosImage(label, labelEscRasterWidthPx(normalizePrinterLabelSize(QStringLiteral("50x30"))));
    EXPECT_EQ(ready.width(), 304);
    EXPECT_EQ(qGray(ready.pixel(100, 20)), 0);
}

} // namespace
