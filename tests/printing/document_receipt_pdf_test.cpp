/*
 * Checks the PDF of a repair receipt along both ways of making it: through the print service's
 * HTML converter, or drawn directly when the converter is absent or fails. build() runs the
 * coroutine to its end with a converter in a chosen state, and the bytes are saved and inspected
 * with poppler's command-line tools. Fallbacks are recognised by the debug lines collected through
 * a message handler, which the fixture installs for each test and removes afterwards.
 */
#include "printing_fixture.h"

#include "printing/document_receipt_page.h"
#include "printing/document_receipt_pdf.h"
#include "printing/service_receipt.h"
#include "support/records.h"

#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include <QCoro/QCoroTask>

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtGui/QImage>

#include <gtest/gtest.h>

namespace {

// The print service as the direct PDF meets it: listing and printing unused; the HTML
// converter absent, failing, or answering with fixed bytes.
class ConverterService final : public PrintService
{
public:
    enum class Converter { Missing, Failing, Working };
    explicit ConverterService(Converter converter) : m_converter(converter) {}

    bool canListPrinters() override { return false; }
    QList<PrinterDescription> listPrinters() override { return {}; }
    QCoro::Task<bool> printDirect(const PrintRequest&, const QString&) override { co_return false; }
    QCoro::Task<bool> printWithDialog(const PrintRequest&) override { co_return false; }
    QCoro::Task<std::optional<PrinterDescription>> pickPrinter(const QString&) override { co_return std::nullopt; }
    bool canConvertHtml() const override { return m_converter != Converter::Missing; }
    QCoro::Task<std::optional<QByteArray>> convertHtmlToPdf(const QString& html) override
    {
        // Stored before the failure check, so the HTML is available even when the conversion
        // fails.
        lastHtml = html;
        if (m_converter == Converter::Failing)
            co_return std::nullopt;
        // Starts like a PDF but has no version number, so the tests can tell it from a directly
        // drawn file, which starts with %PDF-1.
        co_return QByteArray("%PDF-converted");
    }
    QString lastHtml;

private:
    Converter m_converter;
};

// Kept outside the fixture because a Qt message handler is a plain function and cannot carry a
// reference to the running test. SetUp empties it, so counts do not carry over between tests.
QStringList g_debugLines;

void recordDebug(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg)
        g_debugLines.append(message);
}

// Runs one of poppler's tools on a PDF file and gives its standard output.
QString poppler(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    EXPECT_TRUE(process.waitForFinished(60'000)) << qPrintable(tool);
    EXPECT_EQ(process.exitCode(), 0) << qPrintable(QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

class DocumentReceiptPdf : public PrintingFixture
{
protected:
    void SetUp() override
    {
        PrintingFixture::SetUp();
        workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
        workshop().saveSetting(Setting::workshopName, QStringLiteral("Ruzo Mobile"));
        workshop().saveSetting(Setting::workshopPhone, QStringLiteral("07501234567"));
        workshop().saveSetting(Setting::workshopAddress, QStringLiteral("Erbil, 100m Street"));
        g_debugLines.clear();
        m_previousHandler = qInstallMessageHandler(recordDebug);
    }
    void TearDown() override
    {
        // The earlier handler goes back first, so messages from the base tear-down reach it again.
        qInstallMessageHandler(m_previousHandler);
        PrintingFixture::TearDown();
    }
    static DeviceModel ticket()
    {
        DeviceModel t = records::device(QStringLiteral("48213067"), QStringLiteral("سارة أحمد"), QStringLiteral("07701234567"),
                                        QStringLiteral("Galaxy A54"), QStringLiteral("شاشة مكسورة"));
        t.estimatedCost = 50000;
        t.paid = 10000;
        t.createdAt = QDateTime(QDate(2026, 3, 12), QTime(9, 15)).toMSecsSinceEpoch();
        t.intakePowerState = 1;
        return t;
    }
    // By default the converter is missing, so the result is the directly drawn PDF. The service is
    // local, which works because waitFor finishes the coroutine before it goes out of scope.
    QByteArray build(const DeviceModel& t, double paperWidthMm, ConverterService::Converter converter =
                                                                    ConverterService::Converter::Missing)
    {
        ConverterService service(converter);
        return QCoro::waitFor(buildDocumentReceiptPdf(workshop(), service, t, paperWidthMm));
    }
    QString save(const QByteArray& pdf, const QString& name = QStringLiteral("receipt.pdf"))
    {
        // Opening for writing empties an existing file, so repeated calls with the default name
        // replace the previous receipt.
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pdf);
        return file.fileName();
    }
    // The dash makes pdftotext write to standard output, which poppler() returns.
    QString pageText(const QByteArray& pdf) { return poppler(QStringLiteral("pdftotext"), {save(pdf), QStringLiteral("-")}); }

private:
    QtMessageHandler m_previousHandler = nullptr;
};

// pageSize is the end of the size line from pdfinfo. For A5 the width is left out, since 148 mm is
// about 419.5 points and not a whole number.
struct PageSizeCase
{
    const char* name;
    double paperWidthMm;
    QString pageSize;
};

class DirectPdfPage : public DocumentReceiptPdf, public ::testing::WithParamInterface<PageSizeCase> {};

TEST_P(DirectPdfPage, HasOnePageOfThePaperWithBothFacesEmbedded)
{
    const QString file = save(build(ticket(), GetParam().paperWidthMm));
    const QString info = poppler(QStringLiteral("pdfinfo"), {file});
    EXPECT_TRUE(info.contains(GetParam().pageSize)) << qPrintable(info);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    const QString fonts = poppler(QStringLiteral("pdffonts"), {file});
    QStringList embedded;
    // The first two lines are the table heading. The embedded flag is taken as the fifth column
    // from the end, because a font type can contain spaces and shift the columns counted from the
    // start.
    for (const QString& line : fonts.split('\n').mid(2)) {
        const QStringList columns = line.simplified().split(' ');
        if (columns.size() > 4 && columns.first().contains(QStringLiteral("IBMPlexSansArabic")))
            embedded.append(columns.first() + QLatin1Char(' ') + line.simplified().section(' ', -5, -5));
    }
    EXPECT_TRUE(embedded.filter(QRegularExpression(QStringLiteral("Bold.* yes$"))).size() >= 1) << qPrintable(fonts);
    // The lookbehind accepts a face whose name does not end in Bold, so the regular face must be
    // embedded as well as the bold one.
    EXPECT_TRUE(embedded.filter(QRegularExpression(QStringLiteral("^[^ ]*(?<!Bold) yes$"))).size() >= 1)
        << qPrintable(fonts);
    // No font may have no in all three flag columns: embedded, subset and Unicode map.
    EXPECT_FALSE(fonts.contains(QRegularExpression(QStringLiteral(" no +no +no"))));
}

INSTANTIATE_TEST_SUITE_P(Papers, DirectPdfPage,
                         ::testing::Values(PageSizeCase{"A5", 148, QStringLiteral("x 595 pts (A5)")},
                                           PageSizeCase{"A4", 210, QStringLiteral("595 x 842 pts (A4)")}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentReceiptPdf, TrackingLinkReadsBackFromTheRenderedPage)
{
    const QString file = save(build(ticket(), 148));
    // Renders at 200 dpi. With -singlefile poppler adds no page number, so the output is exactly
    // page.png.
    poppler(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), file, path(QStringLiteral("page"))});
    const QImage page = QImage(path(QStringLiteral("page.png"))).convertToFormat(QImage::Format_Grayscale8);
    ASSERT_FALSE(page.isNull());
    const ZXing::ImageView view(page.constBits(), page.width(), page.height(), ZXing::ImageFormat::Lum,
                                int(page.bytesPerLine()));
    const ZXing::Result result = ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
    ASSERT_TRUE(result.isValid());
    const QString link = QString::fromStdString(result.text());
    EXPECT_EQ(link, receiptTrackingLink(workshop(), QStringLiteral("48213067")));
    EXPECT_TRUE(link.contains(QStringLiteral("ticket=48213067")));
    // The customer's link must not carry the installation id.
    EXPECT_FALSE(link.contains(QStringLiteral("installId")));
}

TEST_F(DocumentReceiptPdf, BlankTicketIdShowsTheKPlusSquareInsteadOfACode)
{
    DeviceModel t = ticket();
    // Shows first that K+ is absent with a normal id, so finding it below can only come from the
    // blank one.
    EXPECT_FALSE(pageText(build(t, 210)).contains(QStringLiteral("K+")));
    t.ticketId = QStringLiteral("  ");
    const QString text = pageText(build(t, 210));
    EXPECT_TRUE(text.contains(QStringLiteral("K+")));
    EXPECT_TRUE(text.contains(QStringLiteral("RM")));  // the brand block keeps the initials
}

TEST_F(DocumentReceiptPdf, EmptyContactsAreLeftOutAndNotesPrinted)
{
    workshop().saveSetting(Setting::workshopPhone, QString());
    // An address of spaces must be dropped just like the empty phone number.
    workshop().saveSetting(Setting::workshopAddress, QStringLiteral("   "));
    DeviceModel t = ticket();
    t.note = QStringLiteral("Back cover scratched");
    t.warrantyNote = QStringLiteral("Screen only");
    const QString text = pageText(build(t, 148));
    EXPECT_FALSE(text.contains(QStringLiteral("Erbil")));
    // The ticket note and the warranty note share one text, joined by a dash.
    EXPECT_TRUE(text.contains(QStringLiteral("Back cover scratched - Screen only")));
}

TEST_F(DocumentReceiptPdf, MissingConverterLogsOnceForEachReceiptBuilt)
{
    // The two widths show that the log line belongs to each build and is not written just once per
    // run.
    const QByteArray first = build(ticket(), 148);
    const QByteArray second = build(ticket(), 210);
    EXPECT_TRUE(first.startsWith("%PDF"));
    EXPECT_TRUE(second.startsWith("%PDF"));
    const QStringList fallbacks =
        g_debugLines.filter(QStringLiteral("Document receipt HTML conversion failed, using PDF fallback: "));
    EXPECT_EQ(fallbacks.size(), 2);
}

TEST_F(DocumentReceiptPdf, ConverterIsAskedFirstAndAFailureFallsBack)
{
    // Created here and not through build(), because lastHtml has to be read after the call. The
    // compact sheet shows that the converter received the page for 148 mm.
    ConverterService working(ConverterService::Converter::Working);
    EXPECT_EQ(QCoro::waitFor(buildDocumentReceiptPdf(workshop(), working, ticket(), 148)), QByteArray("%PDF-converted"));
    EXPECT_TRUE(working.lastHtml.contains(QStringLiteral("<div class=\"sheet compact\">")));
    EXPECT_TRUE(g_debugLines.filter(QStringLiteral("PDF fallback")).isEmpty());

    EXPECT_TRUE(build(ticket(), 148, ConverterService::Converter::Failing).startsWith("%PDF-1."));
    // The successful conversion above logged nothing, so the single line belongs to the failed
    // one.
    EXPECT_EQ(g_debugLines.filter(QStringLiteral("PDF fallback")).size(), 1);
}

TEST_F(DocumentReceiptPdf, PreviewImageIsTheFirstPageAt150Dpi)
{
    ConverterService service(ConverterService::Converter::Missing);
    const std::optional<QImage> a5 = QCoro::waitFor(buildDocumentReceiptPdfPreviewImage(workshop(), service, ticket(), 148));
    ASSERT_TRUE(a5);
    // 148 mm at 150 dpi is 148 / 25.4 * 150, about 874 pixels, and 210 mm is about 1240. One pixel
    // is allowed for rounding.
    EXPECT_NEAR(a5->width(), 874, 1);
    EXPECT_NEAR(a5->height(), 1240, 1);
    // Bytes that cannot be read as a PDF give no image, and so does an empty array.
    EXPECT_FALSE(rasterFirstPdfPage(QByteArray("not a pdf")));
    EXPECT_FALSE(rasterFirstPdfPage(QByteArray()));
}

} // namespace
