/*
 * Checks the printed receipts by measuring the drawings themselves. Each test saves the settings
 * it needs through workshop(), builds an image or a block layout from ticket(), then looks at
 * sizes, ink, the decoded QR or text rectangles. Settings go in before the drawing, because paper
 * width, language and note reach it through the workshop and not as arguments, except where a
 * width or paper size is passed outright. The parameterized suites pair a small case struct with a
 * table, so a new paper or language is one more row.
 */
#include "receipt_fixture.h"

#include "printing/document_receipt_image.h"
#include "printing/service_receipt.h"
#include "printing/thermal_receipt_image.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

namespace {

struct WidthCase : NamedCase
{
    // Millimetres saved as the printer's paper setting.
    int paperMm;
    // Passed on to buildReceiptImage(): true asks for the roll layout even on A4 or A5.
    bool forced;
    int width;
};

class ReceiptImageWidth : public ReceiptFixture, public ::testing::WithParamInterface<WidthCase>
{
};

TEST_P(ReceiptImageWidth, FollowsThePaperUnlessForced)
{
    // buildReceiptImage() is given only the ticket and the force flag, so the paper has to be in
    // the settings before the call.
    workshop().saveSetting(Setting::printerPaperWidthMm, GetParam().paperMm);
    const std::optional<QImage> image = QCoro::waitFor(receipts->buildReceiptImage(ticket(), GetParam().forced));
    ASSERT_TRUE(image);
    // A page image is the PDF page's whole points at 150 dpi: within a pixel of the paper.
    EXPECT_NEAR(image->width(), GetParam().width, GetParam().paperMm >= 148 && !GetParam().forced ? 1 : 0);
    EXPECT_GE(image->height(), kThermalReceiptMinHeightPx);
}

// Force only matters for document paper: 58 mm gives 360 pixels with or without it, while A4 drops
// from a 1240 pixel page to the 544 pixel roll. For the page images, 210 mm / 25.4 * 150 is about
// 1240 and 148 mm gives about 874.
const WidthCase kWidths[] = {
    {{"Paper58"}, 58, false, 360},
    {{"Paper80"}, 80, false, 544},
    {{"Paper58Forced"}, 58, true, 360},
    {{"A4Forced"}, 210, true, 544},
    {{"A5Forced"}, 148, true, 544},
    // Without the force, document paper gives the receipt PDF's first page at 150 dpi.
    {{"A4PageImage"}, 210, false, 1240},
    {{"A5PageImage"}, 148, false, 874},
};
INSTANTIATE_TEST_SUITE_P(Papers, ReceiptImageWidth, ::testing::ValuesIn(kWidths), CaseName());

// Rows of ink below `from`, a band at a time: where the drawing stops.
int lastInkRow(const QImage& image, int margin)
{
    // One grey byte per pixel lets the scan compare line[x] directly. It runs from the bottom row
    // upwards and stops at the first value under 128, skipping `margin` columns on both sides so
    // that upright frame lines there don't count as ink. A blank image gives -1.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    for (int y = grey.height() - 1; y >= 0; --y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = margin; x < grey.width() - margin; ++x)
            if (line[x] < 128)
                return y;
    }
    return -1;
}

TEST_F(ReceiptFixture, AReceiptLongerThan4200PixelsKeepsItsQrAndFooter)
{
    DeviceModel t = ticket();
    t.hasAttachments = true;
    // The long attachment list is what pushes the height over 4200; the assertion on the height
    // below proves that it did.
    for (int i = 0; i < 160; ++i)
        t.attachments.append(QStringLiteral("Charger cable number %1").arg(i));
    workshop().saveSetting(Setting::printReceiptNote, QStringLiteral("Devices left over 30 days are recycled."));
    const std::optional<QImage> image = QCoro::waitFor(receipts->buildReceiptImage(t));
    ASSERT_TRUE(image);
    EXPECT_GT(image->height(), 4200);
    EXPECT_EQ(decodeQr(*image), receiptTrackingLink(workshop(), t.ticketId));
    // The footer's frames end a few pixels above the outer frame, whatever the height.
    const int ink = lastInkRow(*image, 12);
    // The last ink must lie in the bottom 15 rows: at a height of 5000 it has to be at row 4985 or
    // lower. A drawing cut short would leave a taller blank strip.
    EXPECT_GT(ink, image->height() - 16);

    const std::optional<QImage> shortOne = QCoro::waitFor(receipts->buildReceiptImage(ticket()));
    ASSERT_TRUE(shortOne);
    EXPECT_LT(shortOne->height(), 4200);
    // ticket() is called again here, so this relies on it giving the same ticketId on each call.
    EXPECT_EQ(decodeQr(*shortOne), receiptTrackingLink(workshop(), ticket().ticketId));
}

struct DirectionCase : NamedCase
{
    const char* language;
    bool labelOnTheRight;
};

class ReceiptTableDirection : public ReceiptFixture, public ::testing::WithParamInterface<DirectionCase>
{
};

// Where the first customer row's ink sits: the label is bold and long, the value short.
TEST_P(ReceiptTableDirection, LabelCellFollowsTheLanguage)
{
    workshop().saveSetting(Setting::appLanguage, QString::fromLatin1(GetParam().language));
    DeviceModel t = ticket();
    t.customerName = QStringLiteral("A");
    const QImage withName = drawThermalReceiptImage(workshop(), t, 544, std::nullopt);
    t.customerName = QStringLiteral("AAAAAA");
    const QImage longName = drawThermalReceiptImage(workshop(), t, 544, std::nullopt);
    // The loop below reads the same x and y from both images, so a longer name must not have
    // changed the size.
    ASSERT_EQ(withName.size(), longName.size());
    // The two differ only in the value cell: its side tells where values stand.
    int left = 0;
    int right = 0;
    // Each differing pixel is counted for its half of the image; at 544 wide, columns 0 to 271 are
    // left and 272 onwards right.
    for (int y = 0; y < withName.height(); ++y)
        for (int x = 0; x < withName.width(); ++x)
            if (withName.pixel(x, y) != longName.pixel(x, y))
                (x < withName.width() / 2 ? left : right) += 1;
    ASSERT_GT(left + right, 0);
    // The label and the value stand on opposite sides, so a label on the right means the changes
    // are on the left. The factor of ten tolerates a few strays: 300 changes on one side allow at
    // most 29 on the other.
    if (GetParam().labelOnTheRight)
        EXPECT_GT(left, right * 10);
    else
        EXPECT_GT(right, left * 10);
}

const DirectionCase kDirections[] = {
    {{"Arabic"}, "ar", true},
    {{"Kurdish"}, "ckb", true},
    {{"English"}, "en", false},
};
INSTANTIATE_TEST_SUITE_P(Languages, ReceiptTableDirection, ::testing::ValuesIn(kDirections), CaseName());

// The closing blocks at both print-head widths, in each language: the receipt note and the
// footer lines wrap inside their frames rather than cross them.
struct ClosingCase : NamedCase
{
    const char* language;
    int widthPx;
};

class ReceiptClosingBlocks : public ReceiptFixture, public ::testing::WithParamInterface<ClosingCase>
{
};

std::string rectOf(const QRectF& r)
{
    return QStringLiteral("(%1, %2 %3×%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

TEST_P(ReceiptClosingBlocks, TheNoteAndFooterTextsStayInsideTheirFrames)
{
    workshop().saveSetting(Setting::appLanguage, QString::fromLatin1(GetParam().language));
    workshop().saveSetting(Setting::printReceiptNote,
                           QString::fromUtf8("الأجهزة غير المستلمة خلال 30 يوماً لا يتحمل المحل مسؤوليتها. "
                                             "Devices left over 30 days are recycled."));
    // This returns the rectangles of the layout, so the test compares geometry and needs no
    // pixels.
    const ThermalReceiptBlocks blocks = thermalReceiptBlocks(workshop(), ticket(), GetParam().widthPx, std::nullopt);
    ASSERT_TRUE(blocks.note);
    // The comparisons are strict: a text that just touches its frame fails.
    const auto holds = [](const QRectF& frame, const QRectF& text) {
        return frame.left() < text.left() && text.right() < frame.right() && frame.top() < text.top()
            && text.bottom() < frame.bottom();
    };
    for (const QRectF& text : blocks.note->texts)
        EXPECT_TRUE(holds(blocks.note->frame, text)) << rectOf(text) << " in " << rectOf(blocks.note->frame);
    ASSERT_EQ(blocks.footer.texts.size(), 2u);
    for (const QRectF& text : blocks.footer.texts)
        EXPECT_TRUE(holds(blocks.footer.frame, text)) << rectOf(text) << " in " << rectOf(blocks.footer.frame);
    EXPECT_TRUE(blocks.footerDashed.contains(blocks.footer.frame));
    EXPECT_LT(blocks.note->frame.bottom(), blocks.footerDashed.top()) << "the note's frame runs into the footer's";
    EXPECT_LE(blocks.footerDashed.bottom(), blocks.height);
}

const ClosingCase kClosings[] = {
    {{"Roll58English"}, "en", 360}, {{"Roll58Arabic"}, "ar", 360}, {{"Roll58Kurdish"}, "ckb", 360},
    {{"Roll80English"}, "en", 544}, {{"Roll80Arabic"}, "ar", 544},
};
INSTANTIATE_TEST_SUITE_P(Papers, ReceiptClosingBlocks, ::testing::ValuesIn(kClosings), CaseName());

struct CanvasCase : NamedCase
{
    int paperMm;
    QSize size;
};

class DocumentCanvas : public ReceiptFixture, public ::testing::WithParamInterface<CanvasCase>
{
};

TEST_P(DocumentCanvas, PageSizedImageWithTheTrackingQr)
{
    const QImage image = drawDocumentReceiptImage(workshop(), ticket(), GetParam().paperMm, std::nullopt);
    EXPECT_EQ(image.size(), GetParam().size);
    EXPECT_EQ(decodeQr(image), receiptTrackingLink(workshop(), ticket().ticketId));
}

// Both sizes come to about 6.8 pixels per millimetre of width, so they differ from the 150 dpi
// page images above: A4 is 1428 wide here and 1240 there.
const CanvasCase kCanvases[] = {
    {{"A5"}, 148, QSize(1008, 1430)},
    {{"A4"}, 210, QSize(1428, 2020)},
};
INSTANTIATE_TEST_SUITE_P(Papers, DocumentCanvas, ::testing::ValuesIn(kCanvases), CaseName());

} // namespace
