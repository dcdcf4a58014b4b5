/*
 * Checks the small helpers behind a printed receipt: colour conversion, the contact icons, loading
 * the workshop's logo and the printed-at line. The colour and icon tests are plain calls, while
 * the logo and time tests take a file folder, a workshop and a settable clock from the printing
 * fixture. Logo tests first write a file, then load it by path or save its path as a setting and
 * await the workshop overloads.
 */
#include "printing_fixture.h"

#include "printing/receipt_pdf_helpers.h"

#include <QtCore/QFile>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>

#include <gtest/gtest.h>

namespace {

TEST(DocumentColour, KeepsEveryChannelAndAlpha)
{
    // The value is packed as alpha, red, green, blue: FF, 10, B9, 81 gives 255, 16, 185 and 129,
    // each divided by 255.
    const PdfColor accent = pdfColor(0xFF10B981u);
    EXPECT_DOUBLE_EQ(accent.red, 16 / 255.0);
    EXPECT_DOUBLE_EQ(accent.green, 185 / 255.0);
    EXPECT_DOUBLE_EQ(accent.blue, 129 / 255.0);
    EXPECT_DOUBLE_EQ(accent.alpha, 1.0);
    EXPECT_DOUBLE_EQ(pdfColor(0x80FFFFFFu).alpha, 128 / 255.0);
    EXPECT_EQ(pdfColorHex(accent), QStringLiteral("#10b981"));
    // The braces fill alpha, red, green, blue, so this is an opaque colour with red 0.5, green 0
    // and blue 1, written 80, 00, ff.
    EXPECT_EQ(pdfColorHex(PdfColor{1, 0.5, 0, 1}), QStringLiteral("#8000ff"));  // 127.5 rounds up
    // Alpha 0 leaves no trace: the hex form has six digits for the three colours.
    EXPECT_EQ(pdfColorHex(PdfColor{0, 1, 1, 1}), QStringLiteral("#ffffff"));
}

TEST(ContactIcons, ComparesKindsExactlyAndDrawsWhite)
{
    EXPECT_NE(receiptPdfSvgIcon(QStringLiteral("phone")), receiptPdfSvgIcon(QStringLiteral("location")));
    // Matching is case-sensitive, so a capital P falls through to the icon an unknown kind gets.
    EXPECT_EQ(receiptPdfSvgIcon(QStringLiteral("Phone")), receiptPdfSvgIcon(QStringLiteral("other")));
    const QByteArray svg = receiptPdfSvgIcon(QStringLiteral("location"));
    EXPECT_TRUE(svg.contains("viewBox=\"0 0 24 24\""));
    EXPECT_TRUE(svg.contains("fill=\"#ffffff\""));
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    QImage image(48, 48, QImage::Format_ARGB32);
    // The black ground makes the white strokes countable; 100 of the 2304 pixels above grey 200
    // prove that something was drawn, without fixing its exact outline.
    image.fill(Qt::black);
    QPainter painter(&image);
    drawReceiptPdfSvgIcon(painter, QStringLiteral("phone"), QRectF(0, 0, 48, 48));
    painter.end();
    int white = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            white += qGray(image.pixel(x, y)) > 200;
    EXPECT_GT(white, 100);
}

class WorkshopLogo : public PrintingFixture {};

TEST_F(WorkshopLogo, GivesNoneForEveryMissingOrUnreadableFile)
{
    EXPECT_FALSE(loadWorkshopLogoPdfImage(QStringLiteral("   ")));
    EXPECT_FALSE(loadWorkshopLogoPdfImage(path(QStringLiteral("missing.png"))));
    QFile empty(path(QStringLiteral("empty.png")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_FALSE(loadWorkshopLogoPdfImage(path(QStringLiteral("empty.png"))));
    QFile text(path(QStringLiteral("notes.png")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not an image at all");
    text.close();
    EXPECT_FALSE(loadWorkshopLogoPdfImage(path(QStringLiteral("notes.png"))));
    EXPECT_FALSE(loadWorkshopLogoUiImage(path(QStringLiteral("notes.png"))));

    // A JPEG named .png: the type comes from the bytes.
    QImage logo(20, 10, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(path(QStringLiteral("logo.png")), "JPEG"));
    // Blanks around the path are trimmed before the file is opened.
    const auto bytes = loadWorkshopLogoPdfImage(QStringLiteral("  ") + path(QStringLiteral("logo.png")) + QStringLiteral(" "));
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(bytes->startsWith("\xFF\xD8"));
    const auto image = loadWorkshopLogoUiImage(path(QStringLiteral("logo.png")));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(20, 10));
}

TEST_F(WorkshopLogo, RenderersAwaitTheSettingsLogo)
{
    EXPECT_FALSE(QCoro::waitFor(loadWorkshopLogoPdfImage(workshop())));
    EXPECT_FALSE(QCoro::waitFor(loadWorkshopLogoUiImage(workshop())));

    QImage logo(24, 12, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(path(QStringLiteral("logo.png")), "PNG"));
    QFile file(path(QStringLiteral("logo.png")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Read back from disk so that the loader's result is compared byte for byte: the logo must not
    // be encoded again.
    const QByteArray bytes = file.readAll();
    workshop().saveSetting(Setting::workshopLogoPath, path(QStringLiteral("logo.png")));
    ASSERT_FALSE(workshop().settings().identity().workshopLogoPath().isEmpty());

    EXPECT_EQ(QCoro::waitFor(loadWorkshopLogoPdfImage(workshop())), bytes);
    const auto image = QCoro::waitFor(loadWorkshopLogoUiImage(workshop()));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(24, 12));
}

TEST_F(WorkshopLogo, PrintedAtLineUsesTheClockAndTheLanguage)
{
    // 9:05 shows the zero padding: the line must say 09:05.
    clock.set(QDateTime(QDate(2026, 3, 14), QTime(9, 5)));
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
    EXPECT_EQ(receiptPrintedAtLine(workshop()), QStringLiteral("Printed at: 2026/03/14 09:05"));
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("ar"));
    EXPECT_TRUE(receiptPrintedAtLine(workshop()).startsWith(QStringLiteral("تاريخ ووقت الطباعة: ")));
    EXPECT_FALSE(receiptPrintedAtLocale(workshop()).isEmpty());
}

} // namespace
