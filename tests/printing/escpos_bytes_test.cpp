/*
 * Pins the exact bytes sent to an ESC/POS thermal printer, first for a whole receipt, then for the
 * command writer alone. The receipt tests store a paper width, build the ticket once as bytes and
 * once as an image, and check that header, size and trailer agree with that image. The later tests
 * drive EscPosCommands directly: raster packing, the QR function, text encoding and the style
 * state it carries from line to line.
 */
#include "receipt_fixture.h"

#include "printing/escpos_commands.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

namespace {

// Takes ints because a value such as 0xD2 does not fit a signed char, and a braced list of char
// would reject the narrowing.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// Five line feeds, then the GS V 0 cut: eight bytes in all.
const QByteArray kTrailer = bytes({0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x1D, 0x56, 0x30});

// --- the receipt's raster header by paper -----------------------------------------------

struct RasterHeaderCase : NamedCase
{
    int paperMm;
    int widthBytes;
};

class ReceiptRasterHeader : public ReceiptFixture, public ::testing::WithParamInterface<RasterHeaderCase>
{
};

TEST_P(ReceiptRasterHeader, InitialisesCentresAndSendsTheForcedWidthImage)
{
    workshop().saveSetting(Setting::printerPaperWidthMm, GetParam().paperMm);
    const DeviceModel t = ticket();
    const QByteArray out = QCoro::waitFor(receipts->buildReceiptBytes(t));
    const std::optional<QImage> image = QCoro::waitFor(receipts->buildReceiptImage(t, true));
    ASSERT_TRUE(image);
    ASSERT_GT(out.size(), 20);
    const int h = image->height();
    // ESC @, ESC a "1", FS ., GS v 0 with mode 0, the width in bytes and the height, low first.
    EXPECT_EQ(out.left(13), bytes({0x1B, 0x40, 0x1B, 0x61, 0x31, 0x1C, 0x2E, 0x1D, 0x76, 0x30, 0x00,
                                   GetParam().widthBytes, 0x00}));
    EXPECT_EQ(out.mid(13, 2), bytes({h % 256, h / 256}));
    // The header is 15 bytes, 13 fixed ones and two for the height. On 58 mm paper a 100-row image
    // would give 15 + 45 × 100 + 8 = 4523 bytes.
    EXPECT_EQ(out.size(), 15 + GetParam().widthBytes * h + kTrailer.size());
    EXPECT_TRUE(out.endsWith(kTrailer));
}

// The widths count bytes of eight dots: 45 × 8 = 360 dots for 58 mm paper, 68 × 8 = 544 for 80 mm.
const RasterHeaderCase kRasterHeaders[] = {
    {{"Paper58"}, 58, 45},
    {{"Paper80"}, 80, 68},
    // The Bluetooth stage prints a thermal strip even when the main paper is a document.
    {{"A4PaperStillGivesTheWideStrip"}, 210, 68},
    {{"A5PaperStillGivesTheWideStrip"}, 148, 68},
};
INSTANTIATE_TEST_SUITE_P(Papers, ReceiptRasterHeader, ::testing::ValuesIn(kRasterHeaders), CaseName());

// --- the raster itself -------------------------------------------------------------------

TEST(EscPosRaster, HeightOf1234DotsIsD2Then04)
{
    // 1234 = 4 × 256 + 210, hence D2 before 04; 360 dots fill 45 bytes a row without padding.
    QImage image(360, 1234, QImage::Format_RGB32);
    image.fill(Qt::white);
    EscPosCommands out;
    out.rasterImage(image);
    EXPECT_EQ(out.bytes().left(8), bytes({0x1D, 0x76, 0x30, 0x00, 45, 0x00, 0xD2, 0x04}));
    EXPECT_EQ(out.bytes().size(), 8 + 45 * 1234);
}

TEST(EscPosRaster, LeftmostPixelIsTheHighBitAndBlackIsBelowGrey128)
{
    // Ten pixels: two bytes a row, the last byte padded with white.
    QImage image(10, 1, QImage::Format_Grayscale8);
    image.fill(255);
    uchar* row = image.scanLine(0);
    row[0] = 0;
    row[7] = 127;
    row[8] = 128;
    row[9] = 30;
    // Pixels 0 and 7 are dark: 1000 0001 = 0x81. In the second byte 128 counts as white and 30 as
    // black: 0100 0000 = 0x40, with the six padding bits left at 0.
    EXPECT_EQ(EscPosCommands::packRaster(image), bytes({0x81, 0x40}));
}

// --- the printer's QR function -------------------------------------------------------------

struct QrCase : NamedCase
{
    int linkLength;
    // Low and high byte of the link length plus 3; the extra three are the bytes 49, 80, 48 that
    // precede the link.
    int pL;
    int pH;
};

class EscPosQr : public ::testing::TestWithParam<QrCase>
{
};

TEST_P(EscPosQr, StoresTheLinkWithBothLengthBytes)
{
    const QString link = QStringLiteral("https://t.example/") + QString(GetParam().linkLength - 18, QLatin1Char('a'));
    EscPosCommands out;
    out.qrCode(link);
    const QByteArray expected = bytes({0x1D, 0x28, 0x6B, 3, 0, 49, 67, 5,            // module size 5
                                       0x1D, 0x28, 0x6B, 3, 0, 49, 69, 48,           // level L
                                       0x1D, 0x28, 0x6B, GetParam().pL, GetParam().pH, 49, 80, 48})
        + link.toLatin1() + bytes({0x1D, 0x28, 0x6B, 3, 0, 49, 81, 48});             // print
    EXPECT_EQ(out.bytes(), expected);
}

const QrCase kQrCases[] = {
    {{"ShortLink"}, 40, 43, 0},
    // 300 + 3 = 303 = 1 × 256 + 47: a single length byte would store a corrupt symbol.
    {{"Link300Bytes"}, 300, 47, 1},
    {{"Link253BytesJustPastOneByte"}, 253, 0, 1},
};
INSTANTIATE_TEST_SUITE_P(Links, EscPosQr, ::testing::ValuesIn(kQrCases), CaseName());

// --- text ----------------------------------------------------------------------------------

TEST(EscPosText, TypographicMarksBecomePlainAndArabicIsRefused)
{
    EXPECT_EQ(EscPosCommands::encodeLatin1(QStringLiteral("it’s ´a´ »b» • café")),
              QByteArray("it's 'a' \"b\" . caf\xE9"));
    EXPECT_THROW(EscPosCommands::encodeLatin1(QStringLiteral("الزبون")), std::runtime_error);
}

TEST(EscPosText, ALineSendsOnlyTheStyleChangesItNeeds)
{
    EscPosCommands out;
    out.initialise();
    out.textLine(QStringLiteral("Shop"), {EscPosCommands::Align::Centre, true, true, true});
    // The same style again needs just the position and FS . before the text, so the writer has to
    // remember what it last sent. The plain line that follows must undo alignment, bold and size.
    out.textLine(QStringLiteral("Shop"), {EscPosCommands::Align::Centre, true, true, true});
    out.textLine(QStringLiteral("x"));
    const QByteArray position = bytes({0x1B, 0x24, 0, 0});
    const QByteArray expected = bytes({0x1B, 0x40}) + position
        + bytes({0x1B, 0x61, 0x31, 0x1B, 0x45, 1, 0x1D, 0x21, 0x11, 0x1C, 0x2E}) + "Shop\n" + position
        + bytes({0x1C, 0x2E}) + "Shop\n" + position
        + bytes({0x1B, 0x61, 0x30, 0x1B, 0x45, 0, 0x1D, 0x21, 0x00, 0x1C, 0x2E}) + "x\n";
    EXPECT_EQ(out.bytes(), expected);
}

TEST(EscPosText, ALineThatCannotBeEncodedLeavesNoBytes)
{
    EscPosCommands out;
    // Encoding has to come before the first append, or a position or style command would stay in
    // the buffer when the exception passes.
    EXPECT_THROW(out.textLine(QStringLiteral("رقم")), std::runtime_error);
    EXPECT_TRUE(out.bytes().isEmpty());
}

} // namespace
