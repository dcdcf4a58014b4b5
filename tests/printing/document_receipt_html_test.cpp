/*
 * Checks the HTML page built for a full-size repair receipt, together with the escaping, colour,
 * initials and QR helpers behind it. The fixture saves Arabic workshop settings, a test changes
 * the setting or ticket field it is about, and html() builds the page whose text is then searched.
 * Settings must therefore be saved before html() is called. The QR test goes further and decodes
 * the embedded image back to its link.
 */
#include "printing_fixture.h"

#include "printing/document_receipt_html.h"
#include "printing/document_receipt_page.h"
#include "printing/printer_sizes.h"
#include "printing/receipt_qr.h"

#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include <QtCore/QFile>
#include <QtGui/QImage>

#include <gtest/gtest.h>

namespace {

class DocumentReceiptHtml : public PrintingFixture
{
protected:
    // The base set-up runs before the first use of workshop(). The note is cleared so that a test
    // sees the extra note block only if it saves a note itself.
    void SetUp() override
    {
        PrintingFixture::SetUp();
        workshop().saveSetting(Setting::appLanguage, QStringLiteral("ar"));
        workshop().saveSetting(Setting::workshopName, QStringLiteral("Ruzo Mobile Center"));
        workshop().saveSetting(Setting::printReceiptNote, QString());
    }
    static DeviceModel ticket()
    {
        DeviceModel t;
        t.ticketId = QStringLiteral("48213067");
        t.customerName = QStringLiteral("Sara");
        t.deviceModel = QStringLiteral("iPhone 13");
        t.issue = QStringLiteral("Battery");
        t.estimatedCost = 30000;
        t.paid = 5000;
        return t;
    }
    // The width selects the page format; the default of 148 mm gives the compact sheet and 210 mm
    // the regular one.
    QString html(const DeviceModel& t, double paperWidthMm = 148)
    {
        return buildDocumentReceiptHtml(workshop(), t, documentPageFormatForPaperWidthMm(paperWidthMm));
    }
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The file closes as it goes out of scope here, so the bytes are written out before the
        // caller uses the returned path.
        return file.fileName();
    }
};

TEST(HtmlEscape, EscapesAmpersandFirstSoNoEntityIsEscapedTwice)
{
    // If the ampersand were replaced last, the one in a fresh &lt; would be escaped again and the
    // page would show the entity instead of the sign.
    EXPECT_EQ(htmlEscape(QStringLiteral("<b>\"Ali\" & 'Sons'</b>")),
              QStringLiteral("&lt;b&gt;&quot;Ali&quot; &amp; &#39;Sons&#39;&lt;/b&gt;"));
    // An entity typed by the user is plain text too, so its ampersand is escaped and it prints as
    // typed.
    EXPECT_EQ(htmlEscape(QStringLiteral("&lt;")), QStringLiteral("&amp;lt;"));
}

TEST(DocumentColours, MixEveryChannelAndWriteWithoutAlpha)
{
    // The colour is half transparent, with alpha 128 and channels 16, 185 and 129. Darkening keeps
    // 0.68 of each channel: 185 * 0.68 = 125.8 gives 126, or 7e. Alpha becomes 128 * 0.68 + 255 *
    // 0.32, about 169, which cssColor leaves out of the text.
    const DocumentReceiptColors c = documentReceiptColors(QColor::fromRgba(0x8010B981u));
    EXPECT_EQ(cssColor(c.primary), QStringLiteral("#10b981"));
    EXPECT_EQ(cssColor(c.primaryDark), QStringLiteral("#0b7e58"));    // 0.68 of each channel
    EXPECT_EQ(c.primaryDark.alpha(), 169);                            // alpha moves toward opaque black too
    // The lighter tint matches 3 percent of the colour over white: 255 - 0.03 * 239 is about 248,
    // or f8.
    EXPECT_EQ(cssColor(c.primaryLighter), QStringLiteral("#f8fdfb"));
    // With the second argument true, the light tint matches 10 percent over white: 255 - 0.1 * 239
    // is about 231, or e7.
    EXPECT_EQ(cssColor(documentReceiptColors(QColor(0x10, 0xB9, 0x81), true).primaryLight), QStringLiteral("#e7f8f2"));
}

TEST(WorkshopInitials, TakeTheFirstCodePointOfTwoWords)
{
    // Runs of spaces do not produce empty words, and words after the second are ignored.
    EXPECT_EQ(workshopInitials(QStringLiteral("  Ruzo   Mobile Center ")), QStringLiteral("RM"));
    EXPECT_EQ(workshopInitials(QStringLiteral("مركز الرازي للصيانة")), QStringLiteral("ما"));
    EXPECT_EQ(workshopInitials(QStringLiteral("\t \n")), QStringLiteral("K+"));
    // The emoji takes two UTF-16 units in a QString, so taking a single QChar would cut it in
    // half. The literal is split before F because F is a hex digit and would otherwise be read as
    // part of the \xB1 escape.
    EXPECT_EQ(workshopInitials(QString::fromUtf8("\xF0\x9F\x93\xB1 Fix")), QString::fromUtf8("\xF0\x9F\x93\xB1" "F"));
}

TEST_F(DocumentReceiptHtml, MarkupInACustomerNamePrintsLiterally)
{
    DeviceModel t = ticket();
    t.customerName = QStringLiteral("<b>Sara</b> & Co");
    const QString out = html(t);
    EXPECT_TRUE(out.contains(QStringLiteral("&lt;b&gt;Sara&lt;/b&gt; &amp; Co")));
    EXPECT_FALSE(out.contains(QStringLiteral("<b>Sara")));
}

// Guards against filling the template by repeated replacement over text already filled in, where a
// placeholder inside a customer name would be expanded in a later step. The two counts at the end
// show that the QR image and the extra note appear once, in their own places.
TEST_F(DocumentReceiptHtml, PlaceholdersTypedByTheUserStayAsTyped)
{
    workshop().saveSetting(Setting::printReceiptNote, QStringLiteral("Ask for {DEPOSIT}"));
    DeviceModel t = ticket();
    t.customerName = QStringLiteral("{TRACKING_QR} {REMAINING_AMOUNT}");
    t.issue = QStringLiteral("{OFFICIAL_NOTE_EXTRA}");
    const QString out = html(t);
    EXPECT_TRUE(out.contains(QStringLiteral("<td class=\"col-value\">{TRACKING_QR} {REMAINING_AMOUNT}</td>")));
    EXPECT_TRUE(out.contains(QStringLiteral("<td class=\"col-value\">{OFFICIAL_NOTE_EXTRA}</td>")));
    EXPECT_TRUE(out.contains(QStringLiteral("<div class=\"official-note-extra\">Ask for {DEPOSIT}</div>")));
    EXPECT_EQ(out.count(QStringLiteral("alt=\"QR\"")), 1);
    // The closing quote and bracket limit the count to the element itself, so a style rule naming
    // the class is not counted.
    EXPECT_EQ(out.count(QStringLiteral("official-note-extra\">")), 1);
}

// The html field is the expected opening tag, and warranty is the text shown for a ticket without
// a warranty.
struct LanguageCase
{
    const char* name;
    QString language;
    QString html;
    QString warranty;
};

class HtmlLanguage : public DocumentReceiptHtml, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(HtmlLanguage, StatesLanguageAndDirectionWithArabicFixedTexts)
{
    // Replaces the Arabic setting saved by the fixture. The receipt title is expected in Arabic in
    // all three languages, while the warranty text follows the setting.
    workshop().saveSetting(Setting::appLanguage, GetParam().language);
    const QString out = html(ticket());
    EXPECT_TRUE(out.contains(GetParam().html)) << qPrintable(out.left(200));
    EXPECT_TRUE(out.contains(QStringLiteral("وصل استلام صيانة")));
    EXPECT_TRUE(out.contains(QStringLiteral("<td class=\"col-value\">") + GetParam().warranty + QStringLiteral("</td>")));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, HtmlLanguage,
    ::testing::Values(LanguageCase{"Arabic", QStringLiteral("ar"), QStringLiteral("<html lang=\"ar\" dir=\"rtl\">"),
                                   QStringLiteral("غير محدد")},
                      LanguageCase{"English", QStringLiteral("en"), QStringLiteral("<html lang=\"en\" dir=\"ltr\">"),
                                   QStringLiteral("Not set")},
                      LanguageCase{"Sorani", QStringLiteral("ckb"), QStringLiteral("<html lang=\"ckb\" dir=\"rtl\">"),
                                   QStringLiteral("دیاری نەکراوە")}),
    [](const auto& info) { return std::string(info.param.name); });

struct PageCase
{
    const char* name;
    double paperWidthMm;
    QString pageRule;
    QString sheet;
};

class HtmlPage : public DocumentReceiptHtml, public ::testing::WithParamInterface<PageCase> {};

TEST_P(HtmlPage, SizesThePageAndPicksTheVariant)
{
    const QString out = html(ticket(), GetParam().paperWidthMm);
    EXPECT_TRUE(out.contains(GetParam().pageRule)) << qPrintable(out.mid(out.indexOf("@page"), 80));
    EXPECT_TRUE(out.contains(GetParam().sheet));
}

// The A5 rule is matched only up to its width, which leaves the exact height open; the A4 rule is
// matched in full.
INSTANTIATE_TEST_SUITE_P(
    Pages, HtmlPage,
    ::testing::Values(PageCase{"A5", 148, QStringLiteral("@page { size: 148"), QStringLiteral("<div class=\"sheet compact\">")},
                      PageCase{"A4", 210, QStringLiteral("@page { size: 210mm 297mm;"), QStringLiteral("<div class=\"sheet regular\">")}),
    [](const auto& info) { return std::string(info.param.name); });

struct LogoCase
{
    const char* name;
    QString file;
    QString mediaType;
};

class HtmlLogo : public DocumentReceiptHtml, public ::testing::WithParamInterface<LogoCase> {};

TEST_P(HtmlLogo, EmbedsTheLogoByItsExtension)
{
    // The bytes are not a real image, so the media type can only come from the file name. The
    // extension is matched without regard to case, and one without its own type, such as gif, is
    // labelled image/png.
    const QString file = writeFile(GetParam().file, QByteArray("\x89PNG-ish bytes", 14));
    workshop().saveSetting(Setting::workshopLogoPath, file);
    const QString out = html(ticket());
    EXPECT_TRUE(out.contains(QStringLiteral("<img class=\"logo-img\" src=\"data:") + GetParam().mediaType
                             + QStringLiteral(";base64,")));
    EXPECT_FALSE(out.contains(QStringLiteral("logo-fallback\">")));
}

INSTANTIATE_TEST_SUITE_P(Logos, HtmlLogo,
                         ::testing::Values(LogoCase{"CapitalJpg", QStringLiteral("logo.JPG"), QStringLiteral("image/jpeg")},
                                           LogoCase{"Jpeg", QStringLiteral("logo.jpeg"), QStringLiteral("image/jpeg")},
                                           LogoCase{"Webp", QStringLiteral("logo.webp"), QStringLiteral("image/webp")},
                                           LogoCase{"GifAsPng", QStringLiteral("logo.gif"), QStringLiteral("image/png")},
                                           LogoCase{"Png", QStringLiteral("logo.png"), QStringLiteral("image/png")}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentReceiptHtml, DeletedOrEmptyLogoShowsTheInitials)
{
    const QString empty = writeFile(QStringLiteral("empty.png"), QByteArray());
    // A path to a missing file and a path to an empty file must both end in the initials, not in a
    // broken image.
    for (const QString& logo : {path(QStringLiteral("deleted.png")), empty}) {
        workshop().saveSetting(Setting::workshopLogoPath, logo);
        const QString out = html(ticket());
        EXPECT_TRUE(out.contains(QStringLiteral("<div class=\"logo-fallback\">RM</div>")));
        EXPECT_FALSE(out.contains(QStringLiteral("class=\"logo-img\"")));
    }
}

TEST_F(DocumentReceiptHtml, BlankTicketIdLeavesTheCaptionWithoutAQrAndADashNumber)
{
    DeviceModel t = ticket();
    // Spaces alone count as no ticket id: the QR box stays in the layout but is empty, its caption
    // remains, and the number becomes a dash.
    t.ticketId = QStringLiteral("   ");
    const QString out = html(t);
    EXPECT_TRUE(out.contains(QStringLiteral("<div class=\"qr-img\"></div><div class=\"qr-text\">امسح لتتبع<br>حالة جهازك")));
    EXPECT_TRUE(out.contains(QStringLiteral("<div class=\"receipt-number\">-</div>")));
    EXPECT_FALSE(out.contains(QStringLiteral("alt=\"QR\"")));
}

TEST_F(DocumentReceiptHtml, ReceiptNoteAddsItsEscapedBlockOnlyWhenSet)
{
    // Checked before a note is saved, while the fixture's empty note still applies.
    EXPECT_FALSE(html(ticket()).contains(QStringLiteral("class=\"official-note-extra\"")));
    workshop().saveSetting(Setting::printReceiptNote, QStringLiteral("  Parts & labour  "));
    EXPECT_TRUE(html(ticket()).contains(QStringLiteral("<div class=\"official-note-extra\">Parts &amp; labour</div>")));
}

TEST_F(DocumentReceiptHtml, BlankWorkshopNameFallsBackByLanguage)
{
    workshop().saveSetting(Setting::workshopName, QStringLiteral("  "));
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
    const QString out = html(ticket());
    EXPECT_TRUE(out.contains(QStringLiteral("<div class=\"shop-name\">Korvanta</div>")));
    // The initials come from the blank setting, not from the name shown in its place, so they use
    // the fixed K+ mark.
    EXPECT_TRUE(out.contains(QStringLiteral("<div class=\"logo-fallback\">K+</div>")));
}

TEST(TrackingQr, PngHasTheScaleAndMarginAndReadsBackAsTheLink)
{
    const QString link = QStringLiteral("https://t.example/track/?ticket=48213067&search=1#");
    const QString uri = qrPngDataUri(link);
    ASSERT_TRUE(uri.startsWith(QStringLiteral("data:image/png;base64,")));
    // 22 is the length of the data:image/png;base64, prefix checked above, so decoding starts at
    // the first base64 character.
    const QImage image = QImage::fromData(QByteArray::fromBase64(uri.mid(22).toLatin1()), "PNG");
    ASSERT_FALSE(image.isNull());
    const std::optional<QrModules> modules = encodeQr(link, QrErrorCorrection::Low);
    ASSERT_TRUE(modules);
    // The 8 is a margin of four modules on each side. A code of 29 modules, for example, gets 360
    // / 37 = 9 pixels a module and an image 333 pixels wide.
    const int scale = std::max(1, 360 / (modules->size + 8));
    EXPECT_EQ(image.width(), (modules->size + 8) * scale);
    EXPECT_EQ(image.height(), image.width());
    // Walks the diagonal through the whole margin. The first dark pixel must come right after it,
    // which fixes both the margin and the scale.
    for (int i = 0; i < 4 * scale; ++i)
        EXPECT_EQ(image.pixel(i, i), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(4 * scale, 4 * scale), qRgb(0, 0, 0));  // the finder pattern's corner
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    // The view only points at the pixels of grey, so grey must outlive the read. The row length is
    // passed because QImage may pad its rows beyond the width.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    const ZXing::Result result = ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
    ASSERT_TRUE(result.isValid());
    EXPECT_EQ(QString::fromStdString(result.text()), link);
    EXPECT_TRUE(qrPngDataUri(QStringLiteral("   ")).isEmpty());
}

} // namespace
