/*
 * Follows a stock label from its size preset to paper and back: pixel and page geometry, Code 128
 * bars, PDF and ESC/POS bytes, then real jobs sent to a private CUPS queue. Drawn and printed
 * labels are read again with ZXing, so a check rests on the code being scannable as well as on
 * sizes. The print sheet is tested twice, first as a bare state object with its counting rules,
 * then in a QML window operated by mouse clicks. In both, printing asks the sheet to close first
 * and runs the print callback later, from the event loop.
 */
#include "receipt_fixture.h"

#include "printing/escpos_commands.h"
#include "printing/report_printing.h"
#include "printing/stock_barcode_print_sheet_state.h"
#include "printing/stock_labels.h"
#include "printing/stock_printing.h"
#include "support/required_part.h"
#include "support/cups_scheduler.h"
#include "support/named_case.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <ZXing/ReadBarcode.h>

#include <gtest/gtest.h>

namespace {

QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

// The Code 128 symbol ZXing reads in the image; empty when it finds none.
QString decodeCode128(const QImage& image)
{
    // ZXing is given one luminance byte for each pixel, so the image is converted to 8-bit grey.
    // The view only borrows those bytes, so grey has to live until the read is done.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    // The row stride is passed on its own because QImage pads rows to a multiple of four bytes: a
    // row 25 pixels wide takes 28. Without it, each row would be read shifted against the one
    // above.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    // Only Code 128 is searched for, so a symbol of another kind counts as nothing found. The
    // harder search costs time but copes better with small bars.
    const ZXing::Result result =
        ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::Code128).setTryHarder(true));
    return result.isValid() ? QString::fromStdWString(result.text()) : QString();
}

// The words are handed to the drawing as plain values, so the drawing tests need no workshop and
// no saved language.
StockLabelWords englishWords()
{
    return {QStringLiteral("Unnamed product"), QStringLiteral("Price"), false};
}

// Name, price and category stay fixed, so a test that passes just a code varies nothing but the
// bars.
StockBarcodeLabelData label(const QString& code, const QString& name = QStringLiteral("Screen A12"))
{
    return {name, code, QStringLiteral("12,500"), QStringLiteral("Spare part")};
}

// --- geometry --------------------------------------------------------------------------------

struct GeometryCase : NamedCase
{
    const char* preset;
    int width;
    int height;
    StockLabelLayout layout;
    double paperWidthMm;
    double paperHeightMm;
    double marginMm;
};

// Pixel width is 304 up to 58 mm of paper and 544 from 70 mm, and the height follows the paper's
// ratio: 25x15 gives 304 * 15 / 25 = 182.4, so 182. For 100x150 the ratio would give 816, but the
// image is held at 640 while the page keeps its 150 mm. The preset 40x57 lies on its side, 57 wide
// and 40 high.
const GeometryCase kGeometry[] = {
    {{"Auto38"}, "auto_38", 304, 220, StockLabelLayout::Normal, 38, 27.5, 1.2},
    {{"P25x15"}, "25x15", 304, 182, StockLabelLayout::Compact, 25, 15, 0.9},
    {{"P38x25"}, "38x25", 304, 200, StockLabelLayout::Normal, 38, 25, 1.2},
    {{"P40x20"}, "40x20", 304, 152, StockLabelLayout::VeryCompact, 40, 20, 0.9},
    {{"P40x30"}, "40x30", 304, 228, StockLabelLayout::Normal, 40, 30, 1.2},
    {{"P40x57"}, "40x57", 304, 213, StockLabelLayout::Normal, 57, 40, 1.5},
    {{"P50x25"}, "50x25", 304, 152, StockLabelLayout::VeryCompact, 50, 25, 1.2},
    {{"P50x30"}, "50x30", 304, 182, StockLabelLayout::Compact, 50, 30, 1.2},
    {{"P58x30"}, "58x30", 304, 157, StockLabelLayout::VeryCompact, 58, 30, 1.2},
    {{"P80x30"}, "80x30", 544, 204, StockLabelLayout::Normal, 80, 30, 1.2},
    {{"P70x40"}, "70x40", 544, 311, StockLabelLayout::Normal, 70, 40, 1.5},
    {{"P100x150"}, "100x150", 544, 640, StockLabelLayout::Normal, 100, 150, 1.5},
};

class LabelGeometry : public ::testing::TestWithParam<GeometryCase>
{
};

// Checks the computed geometry first, then draws a label with the same preset and holds the
// drawing to those numbers.
TEST_P(LabelGeometry, FollowsThePreset)
{
    const GeometryCase& c = GetParam();
    const PrinterLabelSizePreset& preset = printerLabelSizeById(QString::fromLatin1(c.preset));
    const StockBarcodeLabelGeometry g = stockBarcodeLabelGeometry(preset);
    EXPECT_EQ(g.widthPx, c.width);
    EXPECT_EQ(g.heightPx, c.height);
    EXPECT_EQ(g.layout, c.layout);
    EXPECT_DOUBLE_EQ(g.paperWidthMm, c.paperWidthMm);
    EXPECT_NEAR(g.paperHeightMm, c.paperHeightMm, 1e-9);
    EXPECT_DOUBLE_EQ(g.pdfMarginMm, c.marginMm);
    // The drawing is exactly that raster, black and white only.
    const std::optional<QImage> image = drawStockBarcodeLabelImage(label(QStringLiteral("SKU-1042")), preset, englishWords());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(c.width, c.height));
    // Looks at every third pixel in both directions. Smoothed edges would show up as values
    // between 0 and 255, which a thermal head, able only to burn or not, cannot print.
    for (int y = 0; y < image->height(); y += 3)
        for (int x = 0; x < image->width(); x += 3) {
            const int grey = qGray(image->pixel(x, y));
            ASSERT_TRUE(grey == 0 || grey == 255) << x << "," << y;
        }
    // The bars must still be readable in each layout, the very compact ones included.
    EXPECT_EQ(decodeCode128(*image), QStringLiteral("SKU-1042"));
}

INSTANTIATE_TEST_SUITE_P(Presets, LabelGeometry, ::testing::ValuesIn(kGeometry), CaseName());

TEST(LabelMargins, DocumentWidthsHaveNoneAndSmallSidesTheLeast)
{
    EXPECT_DOUBLE_EQ(stockBarcodeLabelPdfMarginMm(148, 100), 0);
    EXPECT_DOUBLE_EQ(stockBarcodeLabelPdfMarginMm(0, 30), 0);
    EXPECT_DOUBLE_EQ(stockBarcodeLabelPdfMarginMm(40, 20), 0.9);
    EXPECT_DOUBLE_EQ(stockBarcodeLabelPdfMarginMm(40, 20.5), 1.2);
    EXPECT_DOUBLE_EQ(stockBarcodeLabelPdfMarginMm(40, 30.5), 1.5);
}

// --- the symbol --------------------------------------------------------------------------------

// Every bar an exact multiple of the module width, the quiet zones white inside the frame.
TEST(Code128, ModulesAreWholeEqualPixelsCentredWithQuietZones)
{
    const QString code = QStringLiteral("1234567890");
    const std::optional<std::vector<bool>> modules = code128Modules(code);
    ASSERT_TRUE(modules);
    // The placement picks a whole number of pixels for each module. With 90 modules, for example,
    // 2 pixels give a symbol of 180 and quiet zones of 40 in all; 3 pixels would need 330, more
    // than the 304 available.
    const Code128Placement p = code128Placement(int(modules->size()), 304);
    ASSERT_TRUE(p.fits);
    EXPECT_TRUE(p.hasQuietZone);
    EXPECT_GE(p.moduleWidthPx, 2);
    // The 20 extra modules are the two quiet zones, ten on each side, which must fit between the
    // label's frame lines along with the symbol.
    EXPECT_LE(p.widthPx + 20 * p.moduleWidthPx, 304 - 2 * kLabelFrameInsetPx);
    // When the space left over is odd, the two sides cannot be equal, so a difference of one pixel
    // is allowed.
    EXPECT_LE(std::abs((304 - p.widthPx - 2 * p.leftPx)), 1);
    // One module more a side would not leave the quiet zones room.
    EXPECT_GT((p.moduleWidthPx + 1) * (int(modules->size()) + 20), 304 - 2 * kLabelFrameInsetPx);

    const PrinterLabelSizePreset& preset = printerLabelSizeById(QStringLiteral("auto_38"));
    const std::optional<QImage> image = drawStockBarcodeLabelImage(label(code), preset, englishWords());
    ASSERT_TRUE(image);
    // Read the bar row halfway down the bars: every run of one colour inside the symbol is a
    // whole number of modules, and the quiet zones are white.
    int row = -1;
    // A Code 128 symbol begins with a bar, so in a row that crosses the bars the pixel at leftPx
    // is black. The search moves down from the middle until it meets one; row stays -1 if there is
    // none, which the assertion after it catches.
    for (int y = image->height() / 2; y < image->height() && row < 0; ++y)
        if (qGray(image->pixel(p.leftPx, y)) == 0)
            row = y;
    ASSERT_GE(row, 0);
    for (int x = p.leftPx - 10 * p.moduleWidthPx; x < p.leftPx; ++x)
        EXPECT_EQ(qGray(image->pixel(x, row)), 255) << x;
    // leftPx + widthPx is the first pixel after the symbol, so this zone starts there without
    // skipping or repeating a pixel.
    for (int x = p.leftPx + p.widthPx; x < p.leftPx + p.widthPx + 10 * p.moduleWidthPx; ++x)
        EXPECT_EQ(qGray(image->pixel(x, row)), 255) << x;
    // The pixel at leftPx is already counted, so the loop starts one further on. It also goes one
    // step past the symbol, where the range test fails first and the last run gets closed and
    // checked like the others.
    int run = 1;
    for (int x = p.leftPx + 1; x <= p.leftPx + p.widthPx; ++x) {
        if (x < p.leftPx + p.widthPx && qGray(image->pixel(x, row)) == qGray(image->pixel(x - 1, row))) {
            ++run;
            continue;
        }
        // At 2 pixels a module, a bar of three modules is a run of 6. A run of 5 would leave a
        // remainder of 1 and mean that the drawing was scaled unevenly.
        EXPECT_EQ(run % p.moduleWidthPx, 0) << "run ending at " << x;
        run = 1;
    }
}

TEST(Code128, ZXingReadsNumericMixedAndTheLongestCodeOnTheSmallestLabel)
{
    const PrinterLabelSizePreset& smallest = printerLabelSizeById(QStringLiteral("25x15"));
    // One code has an odd number of digits, so they cannot all be packed in pairs. The other mixes
    // cases, a space and punctuation.
    for (const QString& code : {QStringLiteral("9780201379624"), QStringLiteral("Ab-7 x/9")}) {
        const std::optional<QImage> image = drawStockBarcodeLabelImage(label(code), smallest, englishWords());
        ASSERT_TRUE(image) << code.toStdString();
        EXPECT_EQ(decodeCode128(*image), code);
    }
    // Letters and digits in turn keep the writer in one code set: the longest such code that
    // fits draws at one pixel a module, and one more character is refused.
    const QString pattern = QStringLiteral("K7pQ2wZ9mR4tX8vB1nL5yH3cJ6");
    QString longest;
    for (int n = 1; n <= pattern.size(); ++n) {
        const auto modules = code128Modules(pattern.left(n));
        ASSERT_TRUE(modules);
        if (!code128Placement(int(modules->size()), 304).fits)
            break;
        longest = pattern.left(n);
    }
    // Proves that the loop ended at a code that did not fit. Only then is there one more character
    // to add for the refusal checked at the end.
    ASSERT_LT(longest.size(), pattern.size());
    const auto modules = code128Modules(longest);
    EXPECT_EQ(code128Placement(int(modules->size()), 304).moduleWidthPx, 1);
    const std::optional<QImage> image = drawStockBarcodeLabelImage(label(longest), smallest, englishWords());
    ASSERT_TRUE(image);
    EXPECT_EQ(decodeCode128(*image), longest);
    // A code that is too long yields no image at all, rather than a squeezed or cut symbol that
    // could not be scanned.
    EXPECT_FALSE(drawStockBarcodeLabelImage(label(pattern.left(longest.size() + 1)), smallest, englishWords()));
}

// Refusal means an empty optional. "é1" shows that the limit is ASCII and not Latin-1, and the
// single "A" shows that one character is enough.
TEST(Code128, CodesOutsideItsCharacterSetAreRefused)
{
    EXPECT_FALSE(code128Modules(u8("قطعة12")));
    EXPECT_FALSE(code128Modules(u8("é1")));
    EXPECT_FALSE(code128Modules(QString()));
    EXPECT_TRUE(code128Modules(QStringLiteral("A")));
}

// --- the PDF and the byte stream ---------------------------------------------------------------

TEST(LabelDocuments, ThePdfHoldsTheImageOnceAndTheBytesRepeatItPerCopy)
{
    const PrinterLabelSizePreset& preset = printerLabelSizeById(QStringLiteral("auto_38"));
    const std::optional<QImage> image = drawStockBarcodeLabelImage(label(QStringLiteral("P-77")), preset, englishWords());
    ASSERT_TRUE(image);
    const QByteArray pdf = buildStockBarcodeLabelsPdf(*image, preset, 3);
    // Three pages but a single picture object: the pages refer to the same image instead of
    // carrying a copy each.
    EXPECT_EQ(pdf.count("/Subtype /Image"), 1);
    // The character after "/Type /Page" is part of each search. Without it the page tree's own
    // "/Type /Pages" entry would be counted as one more page.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 3);
    const QByteArray one = buildStockBarcodeLabelsPdf(*image, preset, 1);
    // Each further page costs little beside the picture.
    EXPECT_LT(pdf.size() - one.size(), 2 * 1024);
    // A null image raises an error instead of producing a PDF with empty pages.
    EXPECT_THROW(buildStockBarcodeLabelsPdf(QImage(), preset, 1), std::runtime_error);

    const QByteArray bytes = buildStockBarcodeLabelBytes(*image, preset, 3);
    const QImage ready = makeLabelPrintReady(*image, 304);
    // One bit a pixel, rounded up to whole bytes: (304 + 7) / 8 = 38.
    const int widthBytes = (304 + 7) / 8;
    QByteArray copy;
    // The literal is split because a hex escape takes in all hex digits that follow, and "a" is
    // one: "\x1ba1" would be read as a single escape. The same holds for the "d" of the feed
    // command below.
    copy += QByteArray("\x1b" "a1", 3);
    // The length is passed because the command ends in a zero byte, at which a QByteArray built
    // from the bare literal would stop.
    copy += QByteArray("\x1d" "v0\x00", 4);
    // Width in bytes and height in dots are each sent low byte first. Here 38 becomes 38, 0 and a
    // height of 220 becomes 220, 0.
    copy += char(widthBytes % 256);
    copy += char(widthBytes / 256);
    copy += char(ready.height() % 256);
    copy += char(ready.height() / 256);
    copy += EscPosCommands::packRaster(ready);
    copy += QByteArray("\x1b" "d\x01", 3);
    copy += QByteArray(5, '\n');
    copy += QByteArray("\x1dV0", 3);
    // The reset ESC @ is sent once at the start, while centring, raster, feed and cut are repeated
    // for each copy.
    EXPECT_EQ(bytes, QByteArray("\x1b@", 2) + copy + copy + copy);
    // Cut commands are counted to find the number of copies. It is held between 1 and 200: 999
    // gives 200 and 0 gives 1.
    EXPECT_EQ(buildStockBarcodeLabelBytes(*image, preset, 999).count(QByteArray("\x1dV0", 3)), 200);
    EXPECT_EQ(buildStockBarcodeLabelBytes(*image, preset, 0).count(QByteArray("\x1dV0", 3)), 1);
}

// The two greys pin the limit between the levels 209 and 210. Pure red has a full channel of 255
// but a low luminance, so it must turn black; a test on the brightest channel would leave it
// white.
TEST(LabelDocuments, PrintReadyIsBlackBelowTheLuminanceThreshold)
{
    QImage image(4, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 255, 255));
    image.setPixel(1, 0, qRgb(209, 209, 209));  // 0.8196: black
    image.setPixel(2, 0, qRgb(210, 210, 210));  // 0.8235: white
    image.setPixel(3, 0, qRgb(255, 0, 0));      // 0.3: black
    const QImage ready = makeLabelPrintReady(image);
    EXPECT_EQ(qGray(ready.pixel(0, 0)), 255);
    EXPECT_EQ(qGray(ready.pixel(1, 0)), 0);
    EXPECT_EQ(qGray(ready.pixel(2, 0)), 255);
    EXPECT_EQ(qGray(ready.pixel(3, 0)), 0);
    // Only the size is read here, so the pixels need no values. Halving the width from 608 to 304
    // halves the height too, from 440 to 220.
    EXPECT_EQ(makeLabelPrintReady(QImage(608, 440, QImage::Format_RGB32), 304).size(), QSize(304, 220));
}

// --- the sheet's rules -------------------------------------------------------------------------

TEST(BarcodeSheetRules, CountsAndChips)
{
    // The rules need neither a workshop nor a print callback, so both are left empty. The blank
    // name is replaced by "Unnamed product" for display.
    StockBarcodePrintSheetState sheet(nullptr, QStringLiteral("C1"), QString(), QStringLiteral("1"), 7, {});
    EXPECT_EQ(sheet.countText(), QStringLiteral("1"));
    EXPECT_EQ(sheet.displayName(), QStringLiteral("Unnamed product"));
    // Parsing does not limit the number: "0" stays 0 and "999" stays 999. Text without a number
    // falls back to 1, and the range of 1 to 200 is applied later, as the button texts show.
    const std::pair<QString, int> counts[] = {{QString(), 1}, {QStringLiteral("abc"), 1}, {QStringLiteral("0"), 0},
                                              {QStringLiteral("999"), 999}, {QStringLiteral(" 4 "), 4}};
    for (const auto& [text, count] : counts)
        EXPECT_EQ(StockBarcodePrintSheetState::parseCount(text), count) << text.toStdString();
    sheet.setCountText(QStringLiteral("999"));
    EXPECT_EQ(sheet.printButtonText(), QStringLiteral("Print 200 barcode(s)"));
    sheet.setCountText(QStringLiteral("0"));
    EXPECT_EQ(sheet.printButtonText(), QStringLiteral("Print 1 barcode(s)"));
    // The chips compare with the typed 0 and not with the 1 that would be printed, so not even the
    // chip for 1 is marked.
    for (const QVariant& chip : sheet.chips())
        EXPECT_FALSE(chip.toMap().value(QStringLiteral("selected")).toBool());
    sheet.setCountText(QString());
    EXPECT_EQ(sheet.printButtonText(), QStringLiteral("Print 1 barcode(s)"));
    sheet.chooseCount(1);
    sheet.decrement();
    EXPECT_EQ(sheet.countText(), QStringLiteral("1"));
    sheet.chooseCount(200);
    sheet.increment();
    EXPECT_EQ(sheet.countText(), QStringLiteral("200"));
    // Non-digits are dropped before the text is cut to three characters: "12ab345" becomes "12345"
    // and then "123".
    sheet.setCountText(QStringLiteral("12ab345"));
    EXPECT_EQ(sheet.countText(), QStringLiteral("123"));
    sheet.finishEditing();
    EXPECT_EQ(sheet.countText(), QStringLiteral("123"));
    // A zero may stand in the field while typing, and finishing the edit turns it into 1. The 123
    // just above was in range and stayed as it was.
    sheet.setCountText(QStringLiteral("0"));
    sheet.finishEditing();
    EXPECT_EQ(sheet.countText(), QStringLiteral("1"));

    // The stock is added behind the four fixed values, without sorting, if it is above zero and
    // not among them already. A stock of 500 is offered as 200, the most that one job prints.
    const std::pair<int, std::vector<int>> chips[] = {{7, {1, 2, 5, 10, 7}}, {10, {1, 2, 5, 10}}, {0, {1, 2, 5, 10}},
                                                      {-4, {1, 2, 5, 10}}, {35, {1, 2, 5, 10, 35}},
                                                      {500, {1, 2, 5, 10, 200}}};
    for (const auto& [stock, values] : chips)
        EXPECT_EQ(StockBarcodePrintSheetState::chipValues(stock), values) << stock;
    // A large stock gets a chip with a worded label that shows the limited count, while a stock of
    // 7 shows the bare number.
    StockBarcodePrintSheetState big(nullptr, QStringLiteral("C1"), QStringLiteral("X"), QString(), 500, {});
    EXPECT_EQ(big.chips().last().toMap().value(QStringLiteral("label")).toString(), QStringLiteral("Stock 200"));
    StockBarcodePrintSheetState seven(nullptr, QStringLiteral("C1"), QStringLiteral("X"), QString(), 7, {});
    EXPECT_EQ(seven.chips().last().toMap().value(QStringLiteral("label")).toString(), QStringLiteral("7"));
    seven.chooseCount(7);
    EXPECT_TRUE(seven.chips().last().toMap().value(QStringLiteral("selected")).toBool());
}

TEST(BarcodeSheetRules, PrintingClosesFirstAndRunsOnceClosingPrintsNothing)
{
    // The callbacks write to this vector by reference. It is declared before the sheets, so it is
    // destroyed after them.
    std::vector<int> printed;
    StockBarcodePrintSheetState sheet(nullptr, QStringLiteral("C1"), QStringLiteral("X"), QString(), 7,
                                      [&printed](int n) { printed.push_back(n); });
    QSignalSpy closed(&sheet, &StockBarcodePrintSheetState::closeRequested);
    sheet.setCountText(QStringLiteral("999"));
    // print() asks for closing at once but leaves the callback to the event loop. The second call
    // below comes before that loop has run and must not queue another job.
    sheet.print();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(printed.empty());  // not before the sheet has gone
    sheet.print();
    QCoreApplication::processEvents();
    // One entry shows that the second call did nothing, and its value shows that the typed 999
    // reached the callback as 200.
    EXPECT_EQ(printed, std::vector<int>{200});

    StockBarcodePrintSheetState dismissed(nullptr, QStringLiteral("C1"), QStringLiteral("X"), QString(), 7,
                                          [&printed](int n) { printed.push_back(n); });
    // Once closed, a sheet refuses to print. The shared vector still holds the one entry from the
    // first sheet, which is why a size of 1 is expected from here on.
    dismissed.close();
    dismissed.print();
    QCoreApplication::processEvents();
    EXPECT_EQ(printed.size(), 1u);

    // A code of blanks counts as no barcode, and print() then does nothing.
    StockBarcodePrintSheetState noCode(nullptr, QStringLiteral("  "), QStringLiteral("X"), QString(), 7,
                                       [&printed](int n) { printed.push_back(n); });
    EXPECT_FALSE(noCode.hasBarcode());
    noCode.print();
    QCoreApplication::processEvents();
    EXPECT_EQ(printed.size(), 1u);
}

// --- the location label ------------------------------------------------------------------------

TEST(LocationLabel, BoxTextSizeFollowsTheCodeLengthAndTheImageTheWidth)
{
    // The lengths sit on both sides of each step: 6 and 7, 9 and 10, 16 and 17. Longer codes get
    // smaller type to stay inside the box.
    const std::pair<int, double> sizes[] = {{1, 58}, {6, 58}, {7, 46}, {9, 46}, {10, 38}, {16, 38}, {17, 30}, {40, 30}};
    for (const auto& [characters, size] : sizes)
        EXPECT_DOUBLE_EQ(productLocationBoxTextSize(characters), size) << characters;
    // Unlike the barcode labels, the ratio is fixed, so 40x30 and 50x50 give the same image. Only
    // the width class matters: 544 * 220 / 304 = 393.7, hence 394.
    const std::pair<const char*, QSize> images[] = {{"40x30", QSize(304, 220)}, {"50x50", QSize(304, 220)},
                                                    {"60x40", QSize(304, 220)}, {"70x40", QSize(544, 394)},
                                                    {"100x150", QSize(544, 394)}, {"auto_38", QSize(304, 220)}};
    for (const auto& [preset, size] : images) {
        const PrinterLabelSizePreset& p = printerLabelSizeById(QString::fromLatin1(preset));
        EXPECT_EQ(productLocationLabelSizePx(p), size) << preset;
        const ProductLocationLabelTexts texts{QStringLiteral("Korvanta"), QStringLiteral("Product location"),
                                              QStringLiteral("A-12"), QStringLiteral("Shelf A"), false, 1.02};
        const std::optional<QImage> image = drawProductLocationLabelImage(texts, p);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size(), size) << preset;
    }
}

// --- the jobs over the real print service ------------------------------------------------------

class LabelPrints : public ReceiptFixture
{
protected:
    void SetUp() override
    {
        ReceiptFixture::SetUp();
        // The report printing has to exist first, because the stock printing is constructed with a
        // reference to it.
        reports = std::make_unique<ReportPrinting>(workshop(), *operations, *printers);
        prints = std::make_unique<StockPrinting>(workshop(), *operations, *printers, *reports);
    }
    void TearDown() override
    {
        // The scheduler is shared between tests, so the queue is removed here or it would still be
        // there for the next one. The pointer is null in tests that never asked for the queue.
        if (cups)
            cups->removeQueue(QStringLiteral("labels_main"));
        // Taken down in the reverse order of construction, and before the base, whose operations
        // and printers both objects were given.
        prints.reset();
        reports.reset();
        ReceiptFixture::TearDown();
    }
    // Adds the queue and selects it as the desktop printer through the saved settings. Returns
    // false with the reason in queueError, so a test must check the result before it prints.
    bool useQueue()
    {
        cups = PrivateCupsScheduler::shared(&queueError);
        if (!cups)
            return false;
        if (!cups->addQueue(QStringLiteral("labels_main"), QStringLiteral("Label printer"))) {
            queueError = QStringLiteral("the queue labels_main could not be added");
            return false;
        }
        workshop().saveSetting(Setting::selectedDesktopPrinterUrl, QStringLiteral("labels_main"));
        workshop().saveSetting(Setting::selectedDesktopPrinterName, QStringLiteral("Label printer"));
        return true;
    }
    QString writeFile(const QByteArray& bytes, const QString& name)
    {
        const QString file = path(name);
        // The file is closed, and its buffer written out, when this object goes out of scope. The
        // path returned can therefore be given to another program straight away.
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        return file;
    }
    QStringList messages() const
    {
        QStringList out;
        for (const Snack& s : snacks)
            out << s.message;
        return out;
    }

    // Not owned: it points to the shared scheduler, so TearDown removes the queue but never
    // deletes the object.
    PrivateCupsScheduler* cups = nullptr;
    QString queueError;
    std::unique_ptr<ReportPrinting> reports;
    std::unique_ptr<StockPrinting> prints;
};

TEST_F(LabelPrints, AMissingOrUnscannableCodePrintsNothingAndSaysWhy)
{
    InventoryItemModel item;
    item.name = QStringLiteral("Screen");
    // The blank code and the Arabic one are refused with different messages. The first is a plain
    // hint and not an error.
    item.sku = QStringLiteral("   ");
    // waitFor runs the event loop until the coroutine has finished, so the messages are complete
    // when they are read.
    QCoro::waitFor(prints->printInventoryItemBarcodeLabels(item, 3));
    item.sku = u8("شاشة-1");
    QCoro::waitFor(prints->printInventoryItemBarcodeLabels(item, 3));
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Add an SKU / code before printing the barcode"),
                                       QStringLiteral("Barcode value must use scannable English letters or numbers")}));
    EXPECT_FALSE(snacks.first().isError);
    // A refused job must not leave its role scope open, nor send a single chunk to the Bluetooth
    // printer.
    EXPECT_FALSE(operations->job().roleScopeActive);
    EXPECT_TRUE(bluetooth.chunks.isEmpty());
}

TEST_F(LabelPrints, LabelsReachThePaperAtTheirSizeAndScanBack)
{
    if (!useQueue())
        KORVANTA_REAL_PART_MISSING("no private print scheduler: " << queueError.toStdString());
    // The presets cover three different layouts or page shapes, each with its own count, so a
    // mixed-up page count would show.
    const std::pair<const char*, int> jobs[] = {{"auto_38", 3}, {"100x150", 1}, {"40x20", 2}};
    for (const auto& [preset, count] : jobs) {
        workshop().saveSetting(Setting::printerLabelSizeId, QString::fromLatin1(preset));
        RetailProductModel product;
        product.name = QStringLiteral("Case %1").arg(QString::fromLatin1(preset));
        // The code is made from the count, RT-3007 for three copies for example, so that the jobs
        // carry different codes and a label from another job would not pass.
        product.sku = QStringLiteral("RT-%1").arg(count * 1000 + 7);
        product.sellPrice = 2500;
        // Cleared for each job, so that messages() holds only what this one reported.
        snacks.clear();
        QCoro::waitFor(prints->printRetailProductBarcodeLabels(product, count));
        // The job is found in the queue by its title. The product name contains the preset, which
        // keeps the titles apart.
        const QString title = QStringLiteral("Barcode ") + product.name + QStringLiteral(" ×") + QString::number(count);
        const auto job = cups->waitForTitle(title);
        ASSERT_TRUE(job) << preset;
        EXPECT_EQ(messages(), QStringList{QStringLiteral("Barcode labels sent to USB printer")}) << preset;
        const QString file = writeFile(job->bytes, QString::fromLatin1(preset) + QStringLiteral(".pdf"));
        const QString info = QString::fromUtf8(runOnPdf(QStringLiteral("pdfinfo"), {file}));
        // Copies are separate pages in the PDF, so the page count must equal the number of labels
        // asked for.
        EXPECT_EQ(QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt(), count);
        const StockBarcodeLabelGeometry g = stockBarcodeLabelGeometry(printerLabelSizeById(QString::fromLatin1(preset)));
        const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
        // PDF sizes are in points, 72 to an inch of 25.4 mm: a width of 38 mm is about 107.7. Half
        // a point is allowed for rounding.
        EXPECT_NEAR(size.captured(1).toDouble(), g.paperWidthMm * 72 / 25.4, 0.5) << preset;
        EXPECT_NEAR(size.captured(2).toDouble(), g.paperHeightMm * 72 / 25.4, 0.5) << preset;
        const QString prefix = path(QStringLiteral("page_") + QString::fromLatin1(preset));
        // With -singlefile only one page is drawn and no page number is added, so the name is
        // exactly the prefix plus ".png". At 600 dpi a width of 38 mm gives about 898 pixels,
        // enough for narrow bars to stay apart.
        runOnPdf(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("600"), QStringLiteral("-png"),
                                              QStringLiteral("-singlefile"), file, prefix});
        EXPECT_EQ(decodeCode128(QImage(prefix + QStringLiteral(".png"))), product.sku) << preset;
    }
    EXPECT_FALSE(operations->job().roleScopeActive);
}

TEST_F(LabelPrints, ALocationLabelGoesThroughTheImagePath)
{
    if (!useQueue())
        KORVANTA_REAL_PART_MISSING("no private print scheduler: " << queueError.toStdString());
    workshop().saveSetting(Setting::printerLabelSizeId, QStringLiteral("50x30"));
    workshop().saveSetting(Setting::workshopName, QStringLiteral("  "));
    ProductLocationModel location;
    location.name = QStringLiteral("Top shelf");
    // The box shows the code trimmed and in capitals, "A-12". The job title further down is
    // trimmed as well but keeps the small letter, so the two must not be compared as equal.
    location.code = QStringLiteral(" a-12 ");
    const ProductLocationLabelTexts texts = prints->productLocationLabelTexts(location);
    EXPECT_EQ(texts.boxText, QStringLiteral("A-12"));
    EXPECT_EQ(texts.bottomText, QStringLiteral("Top shelf"));
    // The workshop name was saved as blanks, so the header falls back to a fixed name.
    EXPECT_EQ(texts.header, QStringLiteral("Korvanta"));
    QCoro::waitFor(prints->printProductLocationLabel(location));
    const auto job = cups->waitForTitle(QStringLiteral("Product location label a-12"));
    ASSERT_TRUE(job);
    const QString info = QString::fromUtf8(runOnPdf(QStringLiteral("pdfinfo"), {writeFile(job->bytes, QStringLiteral("loc.pdf"))}));
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    EXPECT_NEAR(size.captured(1).toDouble(), 50 * 72 / 25.4, 0.5);
    EXPECT_NEAR(size.captured(2).toDouble(), 30 * 72 / 25.4, 0.5);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Product location label sent to USB printer")});

    // The box takes the code, then the name, then a fixed text. A name that stands in for the code
    // is not put in capitals.
    ProductLocationModel bare;
    EXPECT_EQ(prints->productLocationLabelTexts(bare).boxText, QStringLiteral("Product location"));
    EXPECT_EQ(prints->productLocationLabelTexts(bare).bottomText, QStringLiteral("No code"));
    bare.name = QStringLiteral("back room");
    EXPECT_EQ(prints->productLocationLabelTexts(bare).boxText, QStringLiteral("back room"));
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("ar"));
    EXPECT_DOUBLE_EQ(prints->productLocationLabelTexts(bare).fontScale, 1.1);
}

} // namespace

// --- the sheet on screen -----------------------------------------------------------------------

#include "support/page_look.h"
#include "support/qml_loader.h"

#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

namespace {

// The sheet state is a required property, so the window cannot be created without it. The sheet
// opens itself once it is complete, so no test has to open it by hand.
constexpr char kSheetInWindow[] = "import QtQuick\nimport Korvanta.Printing\n"
                                  "Window {\n    id: root\n    width: 1366; height: 820; visible: true\n"
                                  "    required property StockBarcodePrintSheetState sheet\n"
                                  "    StockBarcodePrintSheet { sheet: root.sheet; Component.onCompleted: open() }\n}\n";

struct SheetCase : NamedCase
{
    const char* language;
    const char* theme;
};

// Covers both writing directions and both themes. Arabic and Sorani Kurdish run from right to
// left.
const SheetCase kSheetLooks[] = {{{"ArabicLight"}, "ar", "light"}, {{"EnglishDark"}, "en", "dark"},
                                 {{"KurdishLight"}, "ckb", "light"}};

class BarcodeSheetPage : public PrintingFixture, public ::testing::WithParamInterface<SheetCase>
{
protected:
    void SetUp() override
    {
        PrintingFixture::SetUp();
        // Language and theme are applied before a window is loaded, so the sheet is built in that
        // look from the start.
        showInLook(workshop(), {GetParam().language, GetParam().theme});
        // Lets the engine find the Korvanta.Printing module among the compiled-in resources.
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
    }
    // The sheet outlives the window showing it, as it does under the print host.
    StockBarcodePrintSheetState* make(const QString& code, const QString& name, int stock, std::vector<int>& printed)
    {
        // Replaces the previous sheet and stays its owner; the caller gets a plain pointer. The
        // vector is captured by reference and has to outlive the sheet.
        sheetState = std::make_unique<StockBarcodePrintSheetState>(&workshop(), code, name, QStringLiteral("12,500"), stock,
                                                                   [&printed](int n) { printed.push_back(n); });
        return sheetState.get();
    }
    QObject* open(StockBarcodePrintSheetState* state)
    {
        QObject* root = loader.loadText(kSheetInWindow, {{QStringLiteral("sheet"), QVariant::fromValue(state)}});
        // ADD_FAILURE records the problem without leaving the function, which the ASSERT macros
        // cannot do where a value is returned. A failed load gives null, and the caller has to
        // check for it.
        if (root && !QTest::qWaitForWindowExposed(loader.window()))
            ADD_FAILURE() << "the sheet's window was never exposed";
        loader.settle();
        return root;
    }
    void click(const char* name)
    {
        QQuickItem* item = loader.find(QString::fromLatin1(name));
        // A failed ASSERT only leaves this helper. The calling test goes on, with the failure
        // already recorded.
        ASSERT_TRUE(item) << name;
        // The item's centre is converted to scene coordinates, because the click is sent to the
        // window and not to the item.
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(loader.window(), Qt::LeftButton, {}, centre.toPoint());
        loader.settle(2);
    }

    // Declared before the loader, so it is destroyed after it: the window goes first and never
    // refers to a deleted sheet.
    std::unique_ptr<StockBarcodePrintSheetState> sheetState;
    QmlLoader loader;
};

TEST_P(BarcodeSheetPage, CountsThenPrintsOnceAfterClosing)
{
    std::vector<int> printed;
    StockBarcodePrintSheetState& state = *make(QStringLiteral("SKU-7"), QStringLiteral("Screen A12"), 7, printed);
    ASSERT_TRUE(open(&state));
    // The four fixed counts and the stock of 7 make five chips.
    EXPECT_EQ(loader.findAll(QStringLiteral("barcodeCountChip")).size(), 5);
    QQuickItem* warning = loader.find(QStringLiteral("barcodeSheetWarning"));
    ASSERT_TRUE(warning);
    EXPECT_FALSE(warning->isVisible());
    // The count starts at 1, so two clicks on plus give 3.
    click("barcodeCountPlus");
    click("barcodeCountPlus");
    EXPECT_EQ(state.countText(), QStringLiteral("3"));
    loader.grabTo(path(QStringLiteral("sheet_%1.png").arg(QString::fromLatin1(GetParam().name))));
    click("barcodePrintButton");
    // The callback waits in the event loop until the sheet has asked to close, so events are
    // processed before the result is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(printed, std::vector<int>{3});
    loader.settle(4);
    QQuickItem* sheet = loader.find(QStringLiteral("stockBarcodePrintSheet"));
    // After closing, the item may be gone from the scene or merely hidden; either is accepted.
    EXPECT_TRUE(!sheet || !sheet->isVisible());
    loader.expectNoWarnings();
}

TEST_P(BarcodeSheetPage, WithoutACodeTheWarningShowsAndPrintIsOff)
{
    std::vector<int> printed;
    // The stock is 500 but there is no code, so a count alone must not make printing possible.
    StockBarcodePrintSheetState& state = *make(QString(), QString(), 500, printed);
    ASSERT_TRUE(open(&state));
    QQuickItem* warning = loader.find(QStringLiteral("barcodeSheetWarning"));
    ASSERT_TRUE(warning);
    EXPECT_TRUE(warning->isVisible());
    QQuickItem* button = loader.find(QStringLiteral("barcodePrintButton"));
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->isEnabled());
    // Leaves by the close button. The events are then processed so that a print queued by mistake
    // would appear in the vector.
    click("barcodeSheetClose");
    QCoreApplication::processEvents();
    EXPECT_TRUE(printed.empty());
    loader.expectNoWarnings();
}

INSTANTIATE_TEST_SUITE_P(Looks, BarcodeSheetPage, ::testing::ValuesIn(kSheetLooks), CaseName());

} // namespace
