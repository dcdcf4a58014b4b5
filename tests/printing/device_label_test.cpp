/*
 * Checks the printed device label from its layout numbers to the bytes sent to the printer. Each
 * preset is looked up, measured, saved as the chosen size and then rendered, so the image and the
 * byte stream must match the geometry of the same row. A second table covers the texts that stand
 * in for blank values.
 */
#include "receipt_fixture.h"

#include "printing/device_label.h"
#include "printing/image_pdf.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

namespace {

// Layout values are in a design space 304 wide, scaled to the raster: 70x40 has 311 * 304 / 544,
// about 174, as its design height. On the wide labels the code ends 16 before the right edge and
// the fields stop 12 before it (196 + 92 = 288, 196 - 12 = 184). On the tall one it is centred:
// 88.16 * 2 + 127.68 = 304.
struct LabelCase : NamedCase
{
    const char* preset;
    int rasterWidth;
    int rasterHeight;
    int designHeight;
    bool tall;
    double qrSide;
    double qrLeft;
    double fieldRight;
    double fieldHeight;
    int issueLines;
    int escWidthBytes;
};

class DeviceLabelAtPreset : public ReceiptFixture, public ::testing::WithParamInterface<LabelCase>
{
};

TEST_P(DeviceLabelAtPreset, GeometryImageAndBytes)
{
    const LabelCase& row = GetParam();
    const PrinterLabelSizePreset& preset = printerLabelSizeById(QString::fromLatin1(row.preset));
    // Makes sure the lookup found the row's own preset before its numbers are compared.
    ASSERT_EQ(preset.id, QString::fromLatin1(row.preset));
    const DeviceLabelGeometry g = deviceLabelGeometry(preset);
    EXPECT_EQ(g.rasterWidth, row.rasterWidth);
    EXPECT_EQ(g.rasterHeight, row.rasterHeight);
    EXPECT_EQ(g.designHeight, row.designHeight);
    EXPECT_EQ(g.tall, row.tall);
    EXPECT_NEAR(g.qrBox.width(), row.qrSide, 0.01);
    EXPECT_NEAR(g.qrBox.height(), row.qrSide, 0.01);
    EXPECT_NEAR(g.qrBox.left(), row.qrLeft, 0.01);
    EXPECT_NEAR(g.fieldRight, row.fieldRight, 0.01);
    EXPECT_NEAR(g.fieldHeight, row.fieldHeight, 0.01);
    EXPECT_EQ(g.issueLines, row.issueLines);

    // The image and byte builders receive only the ticket, so the label size reaches them through
    // this setting.
    workshop().saveSetting(Setting::printerLabelSizeId, preset.id);
    const DeviceModel t = ticket(QStringLiteral("55501234"));
    const std::optional<QImage> image = receipts->buildDeviceLabelImage(t);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(row.rasterWidth, row.rasterHeight));
    // Black and white only, and the code is the bare ticket id, never the tracking link.
    const QImage grey = image->convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); y += 7)
        for (int x = 0; x < grey.width(); x += 5)
            ASSERT_TRUE(grey.pixelColor(x, y).value() == 0 || grey.pixelColor(x, y).value() == 255);
    EXPECT_EQ(decodeQr(*image), QStringLiteral("55501234"));

    const QByteArray bytes = receipts->buildDeviceLabelBytes(t);
    // Keeps the fixed byte positions read below inside the array.
    ASSERT_GT(bytes.size(), 20);
    EXPECT_EQ(bytes.left(5), QByteArray("\x1B\x40\x1B\x61\x31", 5));
    // The width is counted in bytes of eight dots: 304 / 8 = 38 and 544 / 8 = 68.
    EXPECT_EQ(uchar(bytes[11]), row.escWidthBytes);
    // The height is stored low byte first, so 816 arrives as 48 and 3. The uchar casts keep bytes
    // above 127 from turning negative.
    EXPECT_EQ(uchar(bytes[13]) + 256 * uchar(bytes[14]), row.rasterHeight);
    EXPECT_TRUE(bytes.endsWith(QByteArray("\x1B\x64\x01\n\n\n\n\n\x1D\x56\x30", 11)));
}

const LabelCase kLabels[] = {
    {{"Auto38"}, "auto_38", 304, 220, 220, false, 112, 176, 164, 50, 2, 38},
    {{"Size25x15"}, "25x15", 304, 182, 182, false, 100, 188, 176, 112.0 / 3, 1, 38},
    {{"Size70x40"}, "70x40", 544, 311, 174, false, 92, 196, 184, 104.0 / 3, 1, 68},
    {{"Size100x150"}, "100x150", 544, 816, 456, true, 127.68, 88.16, 288, 82.7733, 3, 68},
};
INSTANTIATE_TEST_SUITE_P(Presets, DeviceLabelAtPreset, ::testing::ValuesIn(kLabels), CaseName());

struct LabelTextCase : NamedCase
{
    const char* language;
    const char* customerName;
    const char* issue;
    const char* owner;
    const char* shownIssue;
};

class DeviceLabelValuesCase : public ReceiptFixture, public ::testing::WithParamInterface<LabelTextCase>
{
};

TEST_P(DeviceLabelValuesCase, EmptyValuesGetTheirNoneTexts)
{
    workshop().saveSetting(Setting::appLanguage, QString::fromLatin1(GetParam().language));
    DeviceModel t = ticket();
    t.customerName = QString::fromUtf8(GetParam().customerName);
    t.issue = QString::fromUtf8(GetParam().issue);
    const DeviceLabelValues v = deviceLabelValues(workshop(), t);
    EXPECT_EQ(v.owner, QString::fromUtf8(GetParam().owner));
    EXPECT_EQ(v.issue, QString::fromUtf8(GetParam().shownIssue));
    EXPECT_EQ(v.ticketId, t.ticketId);
}

// Values made only of spaces or tabs count as blank, and others are trimmed.
const LabelTextCase kLabelTexts[] = {
    {{"EnglishBlanks"}, "en", "  ", "", "No name", "No issue"},
    {{"ArabicBlanks"}, "ar", "", " \t", "بدون اسم", "بدون عطل"},
    {{"TrimmedValues"}, "en", "  Sara ", " Screen ", "Sara", "Screen"},
};
INSTANTIATE_TEST_SUITE_P(Values, DeviceLabelValuesCase, ::testing::ValuesIn(kLabelTexts), CaseName());

} // namespace
