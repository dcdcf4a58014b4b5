/*
 * Tests reports from their plain text to the printed page: a PDF for document paper, a single tall
 * image for rolls, and the print chain that picks between them. Helper functions build report
 * texts in a line format of dashed rules, bracketed headings, "label: value" pairs and piped table
 * rows. ReportOutput turns such text into a PDF or image and reads PDFs back with the poppler
 * tools; the classes derived from it add tall cards, bare page flow and real print queues. Later
 * parts check the collection receipt text, job names and the raw printer bytes.
 */
#include "receipt_fixture.h"

#include "printing/collection_receipt.h"
#include "printing/document_receipt_pdf.h"
#include "printing/pdf_layout.h"
#include "printing/report_image.h"
#include "printing/report_pdf.h"
#include "printing/report_printing.h"
#include "support/required_part.h"
#include "support/cups_scheduler.h"
#include "support/named_case.h"
#include "support/scripted_report_messages.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

namespace {

QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

// A report text of `sections` cards of two pairs each, in the report form.
QString statisticsReport(int sections, const QString& longValue = QString())
{
    // The first three lines make the page header: workshop, title and print time. The dashed rule
    // that opens each section below starts a new card.
    QStringList lines{QStringLiteral("Fix Point"), QStringLiteral("Statistics Report"),
                      QStringLiteral("Printed at: 2026/12/15 10:00")};
    for (int i = 0; i < sections; ++i) {
        // The index starts at 0 while months start at 1, so the last of 40 cards is Month 40 with
        // 10 + 39 = 49 devices received. A given longValue takes the place of the total in all
        // cards, to make them tall.
        lines << QStringLiteral("----------------") << QStringLiteral("[Month %1]").arg(i + 1)
              << QStringLiteral("Devices received: %1").arg(10 + i)
              << QStringLiteral("Total paid: %1").arg(longValue.isEmpty() ? QString::number(1000 * i) : longValue);
    }
    lines << QStringLiteral("Powered by Korvanta Ruzo | نظام كورفانتا rez");
    return lines.join(QLatin1Char('\n'));
}

// A report whose one value wraps past the hundred-line limit of a cell: a line of a card
// taller than any page.
QString overTallLineReport()
{
    // The words all belong to one pair, so the card cannot be divided inside them; the short
    // second pair keeps the card from being that one line alone.
    return QStringLiteral("Statistics Report\n----------------\n[Notes]\nNote: %1\nDevices: 2")
        .arg(QString(QStringLiteral("word ")).repeated(3000));
}

QString shortageReport(int rows)
{
    // The first piped row names the columns and the numbered rows follow it. In those rows the
    // number fills both %1 places: row 7 is "7 | Screen model 7 | 0 | 2 |".
    QStringList lines{QStringLiteral("Spare Parts Shortage Report"), QStringLiteral("----------------"),
                      QStringLiteral("[Items]"), QStringLiteral("# | Item | Current | Required |")};
    for (int i = 0; i < rows; ++i)
        lines << QStringLiteral("%1 | Screen model %1 | 0 | 2 |").arg(i + 1);
    return lines.join(QLatin1Char('\n'));
}

class ReportOutput : public ReceiptFixture
{
protected:
    void SetUp() override
    {
        // The base comes first because the settings are saved through its workshop. The known
        // name, phone and address let tests look for the header on a page.
        ReceiptFixture::SetUp();
        workshop().saveSetting(Setting::workshopName, QStringLiteral("Fix Point"));
        workshop().saveSetting(Setting::workshopPhone, QStringLiteral("07701112233"));
        workshop().saveSetting(Setting::workshopAddress, QStringLiteral("Erbil, 60m Street"));
    }

    QString writePdf(const QByteArray& pdf, const QString& name)
    {
        const QString file = path(name + QStringLiteral(".pdf"));
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(pdf);
        // The QFile is destroyed on return, which flushes and closes it, so the file is complete
        // before a caller hands the path to a tool.
        return file;
    }
    static int pages(const QString& file)
    {
        const QString info = QString::fromUtf8(runOnPdf(QStringLiteral("pdfinfo"), {file}));
        // Without a match the capture is empty and toInt gives 0, so output that cannot be read
        // counts as no pages and fails the checks on page counts.
        return QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
    }
    static QSizeF pageSizePt(const QString& file)
    {
        const QString info = QString::fromUtf8(runOnPdf(QStringLiteral("pdfinfo"), {file}));
        const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
        // In points, unlike the millimetre sizes of the receipt tests. No match gives 0 by 0.
        return QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    static QString pageText(const QString& file, int page)
    {
        // The final "-" sends the text to standard output. simplified() then folds line breaks and
        // runs of blanks into single spaces, so a phrase that wraps within its own text block can
        // still be found.
        return QString::fromUtf8(runOnPdf(QStringLiteral("pdftotext"),
                                          {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                           QString::number(page), file, QStringLiteral("-")}))
            .simplified();
    }
    // The first column from the left, at 72 dpi, that holds anything darker than near-white.
    int firstInkColumn(const QString& file)
    {
        const QString prefix = path(QStringLiteral("margin"));
        // At 72 dpi one pixel is one point, so the column returned can be compared with a margin
        // in points. -singlefile limits the search to the first page.
        runOnPdf(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                              QStringLiteral("-singlefile"), file, prefix});
        const QImage image(prefix + QStringLiteral(".png"));
        // Columns form the outer loop, so the first dark pixel met is the leftmost one whatever
        // its height. A blank or unreadable page gives -1.
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (qGray(image.pixel(x, y)) < 235)
                    return x;
        return -1;
    }
    QByteArray reportPdf(const QString& text, int paperMm, const QString& titleOverride = QString())
    {
        ReportPdfOptions options;
        options.paperWidthMm = paperMm;
        options.titleOverride = titleOverride;
        return buildNativeReportPdf(workshop(), text, options);
    }
    ReportImage reportImage(const QString& text, int widthPx, int paperMm)
    {
        ReportImageOptions options;
        options.rasterWidthPx = widthPx;
        options.paperWidthMm = paperMm;
        return drawReportImage(workshop(), text, options);
    }
};

// --- the PDF ---------------------------------------------------------------------------------

TEST_F(ReportOutput, AnEmptyTextIsOnePageThatSaysThereIsNothingToPrint)
{
    // Blank lines and a rule hold no content, so no card results. The page still has to carry the
    // header, a message and the footer; the word "Report" cannot come from the text, which has no
    // title.
    const QString file = writePdf(reportPdf(QStringLiteral("\n  \n----------------\n"), 210), QStringLiteral("empty"));
    EXPECT_EQ(pages(file), 1);
    const QString text = pageText(file, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("No data to print"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Fix Point")));
    EXPECT_TRUE(text.contains(QStringLiteral("Report")));
    EXPECT_TRUE(text.contains(QStringLiteral("Thank you")));
}

struct PaperCase : NamedCase
{
    int paperMm;
    QSizeF pagePt;
    double marginMm;
};

// Sizes are the paper in points: 148 × 72 / 25.4 = 419.53 and 297 × 72 / 25.4 = 841.89.
const PaperCase kPapers[] = {
    {{"A5Compact"}, 148, QSizeF(419.53, 595.28), 8},
    {{"A4Regular"}, 210, QSizeF(595.28, 841.89), 12},
};

class ReportPdfPaper : public ReportOutput, public ::testing::WithParamInterface<PaperCase>
{
};

TEST_P(ReportPdfPaper, PagesMarginsHeaderAndFooterOnEveryPage)
{
    const PaperCase& row = GetParam();
    const QString file = writePdf(reportPdf(statisticsReport(40), row.paperMm), QStringLiteral("stats"));
    const QSizeF size = pageSizePt(file);
    EXPECT_NEAR(size.width(), row.pagePt.width(), 0.5);
    EXPECT_NEAR(size.height(), row.pagePt.height(), 0.5);
    const int count = pages(file);
    // With a single page the loop below could not show that header and footer repeat.
    ASSERT_GE(count, 2);
    for (int page = 1; page <= count; ++page) {
        const QString text = pageText(file, page);
        EXPECT_TRUE(text.contains(QStringLiteral("Statistics Report"))) << page;
        EXPECT_TRUE(text.contains(QStringLiteral("Fix Point"))) << page;
        EXPECT_TRUE(text.contains(QStringLiteral("Thank you for trusting us"))) << page;
    }
    // Every card made it, in order; none is split, so each heading stands with its rows.
    const QString last = pageText(file, count);
    EXPECT_TRUE(last.contains(QStringLiteral("Month 40")));
    EXPECT_TRUE(last.contains(QStringLiteral("49")));
    const int margin = firstInkColumn(file);
    // 12 mm is 34.0 points and 8 mm is 22.7. Two points of slack cover pixel rounding and a first
    // stroke that does not start exactly on the margin.
    EXPECT_NEAR(margin, row.marginMm * 72 / 25.4, 2.0);
}
INSTANTIATE_TEST_SUITE_P(Papers, ReportPdfPaper, ::testing::ValuesIn(kPapers), CaseName());

TEST_F(ReportOutput, TheDocumentEmbedsBothFacesAndShowsItsHeadings)
{
    // The title's brackets go away and its tail stays: "All Devices Report 2024". Two of the three
    // cards have no heading in the text, yet the page must show "Basic details" and "Details",
    // which appear nowhere in it; "Totals" is a plain line that becomes the heading of the pair
    // under it.
    const QString text = QStringLiteral(
        "Fix Point\nWorkshop phone: %1\n[All Devices Report] 2024\n----------------\nDevices: 12\nReady: 3\n"
        "----------------\nTotals\nA: 1\n----------------\nA: 1\nPlain note line")
                             .arg(workshop().regional()->normalizePhoneNumber(QStringLiteral("07701112233")));
    const QString file = writePdf(reportPdf(text, 210), QStringLiteral("headings"));
    const QString fonts = QString::fromUtf8(runOnPdf(QStringLiteral("pdffonts"), {file}));
    QSet<QString> embedded;
    // pdffonts puts the font name in the first column, with a tag before a plus sign when the font
    // is a subset. Cutting at the blank and then at the plus leaves the bare face name, and the
    // set counts a face once even if it is listed twice.
    for (const QString& line : fonts.split(QLatin1Char('\n')))
        if (line.contains(QStringLiteral("IBMPlexSansArabic")) && line.contains(QStringLiteral(" yes ")))
            embedded << line.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('+'), -1);
    EXPECT_EQ(embedded.size(), 2) << fonts.toStdString();
    const QString shown = pageText(file, 1);
    for (const char* expected : {"All Devices Report 2024", "Basic details", "Totals", "Details", "Plain note line"})
        EXPECT_TRUE(shown.contains(u8(expected))) << expected << "\n" << shown.toStdString();
    // The workshop lines and the phone row stay in the header only.
    EXPECT_EQ(shown.count(QStringLiteral("Fix Point")), 1) << shown.toStdString();
}

TEST_F(ReportOutput, OnlyALineTallerThanAPageFailsTheDocument)
{
    // A card can be divided between its lines, but one line cannot be divided. The 120-row table
    // is also longer than a page and must still pass.
    EXPECT_THROW(reportPdf(overTallLineReport(), 210), PdfBlockTooTall);
    EXPECT_NO_THROW(reportPdf(shortageReport(120), 210));
    EXPECT_NO_THROW(reportPdf(shortageReport(10), 210));
}

// --- a card taller than a page -----------------------------------------------------------------

enum class TallKind
{
    Pairs,           // "Entry 001: Value 001"
    Strips,          // "Plain line 001"
    PairsThenStrips, // the first half pairs, the rest strips
    Grid,            // "001 | Screen model 001 | 0 | 2 |" under the column names
};

struct TallCardCase : NamedCase
{
    TallKind kind;
    int paperMm;
    const char* language;
};

const TallCardCase kTallCards[] = {
    {{"PairsA4"}, TallKind::Pairs, 210, "en"},
    {{"PairsA4Arabic"}, TallKind::Pairs, 210, "ar"},
    {{"PairsA5"}, TallKind::Pairs, 148, "en"},
    {{"StripsA4"}, TallKind::Strips, 210, "en"},
    {{"PairsThenStripsA5"}, TallKind::PairsThenStrips, 148, "ar"},
    {{"GridA4"}, TallKind::Grid, 210, "en"},
    {{"GridA5Arabic"}, TallKind::Grid, 148, "ar"},
};

class TallCard : public ReportOutput, public ::testing::WithParamInterface<TallCardCase>
{
protected:
    // Enough lines for at least three pages on either paper, so that one page lies wholly inside
    // the card; the test asserts that count.
    static constexpr int kLines = 200;

    // Pads to three digits, 7 to "007". The order check uses a plain indexOf, where "Entry 1"
    // would also be found inside "Entry 10"; with equal lengths no number is the start of another.
    static QString number(int i) { return QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')); }
    // The words of line i that pdftotext gives back, whatever order it reads the columns in.
    QStringList lineWords(int i) const
    {
        // A pair gives two separate phrases because its label and value are drawn apart and may be
        // read in either order. The default branch stands for the grid: kind() has already turned
        // the mixed case into pairs or strips.
        switch (kind(i)) {
        case TallKind::Pairs:
            return {QStringLiteral("Entry ") + number(i), QStringLiteral("Value ") + number(i)};
        case TallKind::Strips:
            return {QStringLiteral("Plain line ") + number(i)};
        default:
            return {QStringLiteral("Screen model ") + number(i)};
        }
    }
    TallKind kind(int i) const
    {
        const TallKind k = GetParam().kind;
        if (k == TallKind::PairsThenStrips)
            return i <= kLines / 2 ? TallKind::Pairs : TallKind::Strips;
        return k;
    }
    QString text() const
    {
        // A short summary card comes first and the tall card's heading last, so the lines added
        // below belong to the tall card. The summary lets the test check that cards before the
        // tall one keep their place.
        QStringList lines{QStringLiteral("Fix Point"), QStringLiteral("Customer Report"), QStringLiteral("----------------"),
                          QStringLiteral("Name: Sara"), QStringLiteral("Devices count: 1"), QStringLiteral("----------------"),
                          QStringLiteral("[Ticket history] 50000001")};
        // Column names have to follow the heading directly, ahead of the numbered rows, to be read
        // as the table's head.
        if (GetParam().kind == TallKind::Grid)
            lines << QStringLiteral("# | Item | Current | Required |");
        for (int i = 1; i <= kLines; ++i) {
            switch (kind(i)) {
            case TallKind::Pairs:
                lines << QStringLiteral("Entry %1: Value %1").arg(number(i));
                break;
            case TallKind::Strips:
                lines << QStringLiteral("Plain line %1").arg(number(i));
                break;
            default:
                lines << QStringLiteral("%1 | Screen model %1 | 0 | 2 |").arg(number(i));
            }
        }
        // A card after the tall one shows that the flow goes on normally once the last piece is
        // placed.
        lines << QStringLiteral("----------------") << QStringLiteral("[After]") << QStringLiteral("Closing: done");
        return lines.join(QLatin1Char('\n'));
    }
};

TEST_P(TallCard, ContinuesOnTheNextPagesUnderItsHeadingWithEveryLineOnce)
{
    const TallCardCase& row = GetParam();
    // Saved before the PDF is built, since the language sets the header, the footer and the
    // reading direction.
    workshop().saveSetting(Setting::appLanguage, QString::fromLatin1(row.language));
    QByteArray pdf;
    // The variable is declared outside because the macro puts its statement in a block of its own.
    ASSERT_NO_THROW(pdf = reportPdf(text(), row.paperMm));
    const QString file = writePdf(pdf, QStringLiteral("tall"));
    const int count = pages(file);
    ASSERT_GE(count, 3);
    QStringList texts;
    for (int page = 1; page <= count; ++page)
        texts << pageText(file, page);
    // The line break keeps the last word of a page from joining the first of the next, which would
    // defeat the word boundaries used below.
    const QString all = texts.join(QLatin1Char('\n'));
    // Every line once, in order.
    qsizetype last = -1;
    for (int i = 1; i <= kLines; ++i) {
        for (const QString& word : lineWords(i)) {
            // The boundaries keep a match from being part of a longer word; the count of exactly
            // one catches both a line lost at a page break and a line drawn on both sides of it.
            const QRegularExpression exact(QStringLiteral("\\b") + QRegularExpression::escape(word) + QStringLiteral("\\b"));
            EXPECT_EQ(all.count(exact), 1) << word.toStdString();
        }
        // The order is judged by the first phrase alone, as values may be read as a column of
        // their own. A missing line gives -1, which is never above last.
        const qsizetype at = all.indexOf(lineWords(i).first());
        EXPECT_GT(at, last) << "line " << i << " out of order";
        // Taking the larger value keeps the mark in place after a missing or misplaced line, so
        // one fault does not lower the bar for the lines after it.
        last = std::max(last, at);
    }
    // The card covers every page from its first line's to its last; each starts with its
    // heading, and a table with its column names, once.
    int first = 0;
    int lastPage = 0;
    // Pages count from 1, so a first of 0 means that the line was found nowhere, which is what the
    // assertion after the loop rules out.
    for (int page = 1; page <= count; ++page) {
        if (texts[page - 1].contains(lineWords(1).first()))
            first = page;
        if (texts[page - 1].contains(lineWords(kLines).first()))
            lastPage = page;
    }
    ASSERT_GT(first, 0);
    ASSERT_GT(lastPage, first);
    for (int page = first; page <= lastPage; ++page) {
        const QString& shown = texts[page - 1];
        // Once, not at least once: a repeated heading must not be drawn twice on the page where
        // the card begins or ends.
        EXPECT_EQ(shown.count(QStringLiteral("Ticket history 50000001")), 1) << "page " << page << "\n" << shown.toStdString();
        if (row.kind == TallKind::Grid) {
            EXPECT_EQ(shown.count(QStringLiteral("Required")), 1) << "page " << page;
        }
        EXPECT_TRUE(shown.contains(QStringLiteral("Fix Point"))) << page;
        // The closing phrase is translated, so the English words are looked for in English rows
        // alone.
        if (QLatin1String(row.language) == QLatin1String("en")) {
            EXPECT_TRUE(shown.contains(QStringLiteral("Thank you"))) << page;
        }
    }
    // The cards around it keep their places: the summary before, the next card after.
    EXPECT_LT(all.indexOf(QStringLiteral("Sara")), all.indexOf(lineWords(1).first()));
    EXPECT_GT(all.indexOf(QStringLiteral("Closing")), last);
}
INSTANTIATE_TEST_SUITE_P(Cards, TallCard, ::testing::ValuesIn(kTallCards), CaseName());

// The flow on its own: how blocks of a head and lines land on pages.
class BlockFlow : public ReportOutput
{
protected:
    void SetUp() override
    {
        // Fonts and page format are set up after the base, and each test gets a new document and
        // flow, so the page index starts at 0.
        ReportOutput::SetUp();
        document = std::make_unique<PdfDocument>(documentPageFormatForPaperWidthMm(148), loadReceiptPdfFonts());
        const PrintPageFormat a5 = documentPageFormatForPaperWidthMm(148);
        // A body of 400 pt between the bands.
        flow = std::make_unique<PdfPageFlow>(*document, QRectF(20, 20, a5.widthPt - 40, 460), 40, 20,
                                             PdfPageFlow::Band{}, PdfPageFlow::Band{});
    }
    // Runs the flow and notes, for each piece, the page it was handed over on. pageOf is not
    // cleared, so its indexes match the returned pieces for one call per test.
    std::vector<PdfBlockPiece> flowLines(double head, const std::vector<double>& lines)
    {
        std::vector<PdfBlockPiece> pieces;
        flow->flowLines(head, lines, [&](const PdfBlockPiece& piece) {
            pieces.push_back(piece);
            pageOf.push_back(flow->pageIndex());
        });
        return pieces;
    }

    // Declared before the flow, which is built on it, so that it is destroyed after it.
    std::unique_ptr<PdfDocument> document;
    std::unique_ptr<PdfPageFlow> flow;
    std::vector<int> pageOf;
};

TEST_F(BlockFlow, ABlockThatFitsAPageMovesWholeToTheNextPage)
{
    // 100 pt are left on the page. The block needs 30 + 10 × 20 = 230, too much for the rest but
    // less than a full 400, so it moves as one piece instead of being split.
    flow->advance(300);
    const std::vector<PdfBlockPiece> pieces = flowLines(30, std::vector<double>(10, 20));
    ASSERT_EQ(pieces.size(), 1u);
    // Page indexes start at 0, so this is the second page.
    EXPECT_EQ(pageOf[0], 1);
    EXPECT_DOUBLE_EQ(pieces[0].top, flow->top());
    EXPECT_DOUBLE_EQ(pieces[0].height, 230);
    EXPECT_EQ(pieces[0].from, 0u);
    EXPECT_EQ(pieces[0].to, 10u);
    EXPECT_DOUBLE_EQ(flow->y(), flow->top() + 230);
}

TEST_F(BlockFlow, ATallerBlockStartsHereAndSplitsBetweenLinesUnderItsHead)
{
    // A block that no page can hold gains nothing from moving, so unlike the one in the test above
    // it uses the 100 pt still free.
    flow->advance(300);
    // 30 + 50 × 20 = 1030 pt: more than two pages of 400.
    const std::vector<PdfBlockPiece> pieces = flowLines(30, std::vector<double>(50, 20));
    ASSERT_GE(pieces.size(), 3u);
    // The first piece takes the room left: the head and three lines in 100 pt.
    EXPECT_EQ(pageOf[0], 0);
    EXPECT_DOUBLE_EQ(pieces[0].top, flow->top() + 300);
    EXPECT_EQ(pieces[0].to, 3u);
    EXPECT_FALSE(pieces[0].continued);
    size_t next = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        // Pieces are half-open ranges: each begins at the line where the last one stopped, so no
        // line is lost or drawn twice. Together with the final check on next, this covers all 50
        // lines.
        EXPECT_EQ(pieces[i].from, next);
        EXPECT_GT(pieces[i].to, pieces[i].from);
        // The head's 30 pt count in every piece, the continued ones too, because the heading is
        // drawn again on each page.
        EXPECT_DOUBLE_EQ(pieces[i].height, 30 + 20.0 * double(pieces[i].to - pieces[i].from));
        EXPECT_LE(pieces[i].top + pieces[i].height, flow->bottom() + 1e-6);
        EXPECT_EQ(pageOf[i], int(i));
        if (i > 0) {
            EXPECT_TRUE(pieces[i].continued);
            EXPECT_DOUBLE_EQ(pieces[i].top, flow->top());
        }
        next = pieces[i].to;
    }
    EXPECT_EQ(next, 50u);
    // A full page holds the head and eighteen lines.
    EXPECT_EQ(pieces[1].to - pieces[1].from, 18u);
}

TEST_F(BlockFlow, AHeadWithoutRoomForItsFirstLineStartsOnTheNextPage)
{
    // 40 pt are left, while the head and one line need 50. The block as a whole takes 630 pt and
    // must be split anyway, so it is the rule against a lone heading that sends it on, not the
    // rule for blocks that fit a page.
    flow->advance(360);
    const std::vector<PdfBlockPiece> pieces = flowLines(30, std::vector<double>(30, 20));
    ASSERT_GE(pieces.size(), 2u);
    EXPECT_EQ(pageOf[0], 1);
    EXPECT_DOUBLE_EQ(pieces[0].top, flow->top());
}

TEST_F(BlockFlow, ALineTallerThanAPageUnderTheHeadThrowsBeforeAnythingIsDrawn)
{
    std::vector<double> lines(40, 20);
    // 380 pt would fit an empty page of 400, but not under the 30 pt head that repeats there: 410
    // is too much.
    lines[30] = 380;
    EXPECT_THROW(flowLines(30, lines), PdfBlockTooTall);
    // The tall line is the 31st, so lines before it could have been placed. No recorded piece
    // means that all heights are checked before the first one is handed out, and a caller may fall
    // back to another form without a half-drawn document.
    EXPECT_TRUE(pageOf.empty());
    EXPECT_EQ(flow->pageIndex(), 0);
}

TEST_F(ReportOutput, AFlowedTableRepeatsItsHeaderRowOnEveryPage)
{
    const PrintPageFormat a5 = documentPageFormatForPaperWidthMm(148);
    PdfDocument document(a5, loadReceiptPdfFonts());
    const QRectF body(20, 20, a5.widthPt - 40, a5.heightPt - 40);
    int footers = 0;
    // No header band here, and a footer that counts its calls instead of drawing; the count is
    // compared with the pages pdfinfo finds in the finished file.
    PdfPageFlow flow(document, body, 30, 20, {}, [&](PdfDocument&, int) { ++footers; });
    PdfTable table;
    table.columnShares = {0.3, 0.7};
    PdfTableRow head;
    head.cells = {{QStringLiteral("Qty"), {}}, {QStringLiteral("Item name"), {}}};
    table.rows.push_back(head);
    for (int i = 0; i < 90; ++i) {
        PdfTableRow row;
        row.cells = {{QString::number(i + 1), {}}, {QStringLiteral("Cable %1").arg(i + 1), {}}};
        table.rows.push_back(row);
    }
    // The 1 is the number of leading rows treated as the header and repeated after each page
    // break.
    flow.flowTable(table, 1);
    const QString file = writePdf(document.finish(), QStringLiteral("flow"));
    const int count = pages(file);
    ASSERT_GE(count, 2);
    // Read after finish(), so the footer of the last page is included; one call too many or too
    // few would show here.
    EXPECT_EQ(footers, count);
    QString all;
    for (int page = 1; page <= count; ++page) {
        const QString text = pageText(file, page);
        EXPECT_TRUE(text.contains(QStringLiteral("Item name"))) << page;
        all += text + QLatin1Char('\n');
    }
    // The word boundary keeps "Cable 1" from also counting "Cable 10" to "Cable 19".
    for (int i = 1; i <= 90; ++i)
        EXPECT_EQ(all.count(QRegularExpression(QStringLiteral("\\bCable %1\\b").arg(i))), 1) << i;
}

// --- the image -------------------------------------------------------------------------------

struct ImageCase : NamedCase
{
    int widthPx;
    int paperMm;
    double pageHeight;  // 0 on a roll
};

const ImageCase kImages[] = {
    {{"Roll58"}, 360, 58, 0},
    {{"Roll80"}, 544, 80, 0},
    {{"A5"}, 1008, 148, 1496},
    {{"A4"}, 1428, 210, 2081},
};

class ReportImagePaper : public ReportOutput, public ::testing::WithParamInterface<ImageCase>
{
};

TEST_P(ReportImagePaper, TheImageIsAsWideAsThePaperAndWholePagesOnDocumentPaper)
{
    const ImageCase& row = GetParam();
    // The empty report is the baseline: it still has the full width and a minimum height, and the
    // filled one must come out taller.
    const ReportImage empty = reportImage(QString(), row.widthPx, row.paperMm);
    EXPECT_EQ(empty.heightCapPx, 8600);
    EXPECT_EQ(empty.image.width(), row.widthPx);
    EXPECT_GE(empty.image.height(), 220);

    // Cards and a table in one text, so both layouts pass through the same image. Nothing may be
    // left out, which means that the content has to fit under the cap of 8600 px on all four
    // papers.
    const ReportImage drawn = reportImage(statisticsReport(30) + QStringLiteral("\n") + shortageReport(12), row.widthPx,
                                          row.paperMm);
    EXPECT_EQ(drawn.sectionsLeftOut, 0);
    EXPECT_EQ(drawn.image.width(), row.widthPx);
    if (row.pageHeight > 0) {
        EXPECT_EQ(drawn.pageHeightPx, row.pageHeight);
        // Document paper gets whole pages: an A4 image is 4162 px high for two pages or 6243 for
        // three, so cutting it at the page height leaves no partial page.
        EXPECT_EQ(drawn.image.height() % int(row.pageHeight), 0);
        EXPECT_GE(drawn.image.height(), 2 * row.pageHeight);
    }
    EXPECT_GT(drawn.image.height(), empty.image.height());
    // The thank-you bar at the foot is drawn in the dark document colour.
    bool footer = false;
    // Walks up the middle column from the bottom edge and stops at the first pixel darker than
    // grey 110. It stays in the lower half, so the header cannot pass for the footer.
    for (int y = drawn.image.height() - 1; y > drawn.image.height() / 2 && !footer; --y)
        footer = qGray(drawn.image.pixel(drawn.image.width() / 2, y)) < 110;
    EXPECT_TRUE(footer);
}
INSTANTIATE_TEST_SUITE_P(Papers, ReportImagePaper, ::testing::ValuesIn(kImages), CaseName());

// Texts keep their sizes at every paper width while the bands shrink with it: on a roll the
// badge's title, "Printed" and the time, and the footer's product line and thank-you text,
// each need room of their own.
struct BlockCase : NamedCase
{
    const char* language;
    int widthPx;
    int paperMm;
};

class ReportImageFit : public ReportOutput, public ::testing::WithParamInterface<BlockCase>
{
};

bool blockHolds(const QRectF& outer, const QRectF& inner)
{
    // Half a pixel of slack on each side absorbs rounding. Qt does not count a null rectangle as
    // contained, so a box that was never filled in fails as well.
    return outer.adjusted(-0.5, -0.5, 0.5, 0.5).contains(inner);
}

std::string rectText(const QRectF& r)
{
    return QStringLiteral("(%1, %2 %3×%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

TEST_P(ReportImageFit, TheBadgeLinesStackAndTheFooterTextsStayInTheirBoxes)
{
    const BlockCase& row = GetParam();
    workshop().saveSetting(Setting::appLanguage, QString::fromLatin1(row.language));
    // The title and the label are chosen by the language just saved, so the badge is measured with
    // text of that language and not with English under an Arabic layout.
    const QString text = workshop().tr(u8("وصل مبيعات"), QStringLiteral("Sales Receipt")) + QStringLiteral("\n")
        + QStringLiteral("----------------\n") + workshop().tr(u8("رقم الوصل"), QStringLiteral("Receipt no"))
        + QStringLiteral(": 00550001");
    const ReportImage drawn = reportImage(text, row.widthPx, row.paperMm);
    ASSERT_FALSE(drawn.image.isNull());
    const ReportImageBlocks& b = drawn.blocks;
    // Fatal, because the boxes are indexed below. They are in order from top to bottom, which the
    // comparison of neighbours relies on.
    ASSERT_EQ(b.badgeTexts.size(), 3u);
    for (size_t i = 0; i < b.badgeTexts.size(); ++i) {
        EXPECT_TRUE(blockHolds(b.badge, b.badgeTexts[i])) << "line " << i << " " << rectText(b.badgeTexts[i]) << " in " << rectText(b.badge);
        if (i + 1 < b.badgeTexts.size()) {
            // Touching is allowed, overlapping is not; the hundredth covers floating-point error
            // in adding up the line heights.
            EXPECT_LE(b.badgeTexts[i].bottom(), b.badgeTexts[i + 1].top() + 0.01)
                << "line " << i << " " << rectText(b.badgeTexts[i]) << " runs into " << rectText(b.badgeTexts[i + 1]);
        }
    }
    // Only the title is compared with the glyph.
    EXPECT_FALSE(b.badgeTexts[0].intersects(b.badgeGlyph)) << rectText(b.badgeTexts[0]) << " over " << rectText(b.badgeGlyph);
    EXPECT_TRUE(blockHolds(b.footerPill, b.footerLine)) << rectText(b.footerLine) << " in " << rectText(b.footerPill);
    EXPECT_LE(b.footerLine.bottom(), b.thanksBar.top()) << "the product line runs into the closing bar";
    EXPECT_TRUE(blockHolds(b.thanksBar, b.thanksText)) << rectText(b.thanksText) << " in " << rectText(b.thanksBar);
    // The bar has to end inside the image, or its lower edge would be cut off in print.
    EXPECT_LE(b.thanksBar.bottom(), drawn.image.height());
}

const BlockCase kBlocks[] = {
    {{"Roll58English"}, "en", 360, 58},   {{"Roll58Arabic"}, "ar", 360, 58},   {{"Roll58Kurdish"}, "ckb", 360, 58},
    {{"Roll80English"}, "en", 544, 80},   {{"Roll80Arabic"}, "ar", 544, 80},   {{"Roll80Kurdish"}, "ckb", 544, 80},
    {{"A5English"}, "en", 1008, 148},     {{"A5Arabic"}, "ar", 1008, 148},     {{"A4Kurdish"}, "ckb", 1428, 210},
};
INSTANTIATE_TEST_SUITE_P(Papers, ReportImageFit, ::testing::ValuesIn(kBlocks), CaseName());

TEST_F(ReportOutput, SectionsPastTheHeightLimitAreCountedAndTheFooterStillFits)
{
    // 120 words, 600 characters, wrap over several lines and make each card tall enough for 400 of
    // them to pass the cap.
    const QString longValue = QString(QStringLiteral("word ")).repeated(120);
    const ReportImage cut = reportImage(statisticsReport(400, longValue), 1428, 210);
    EXPECT_GT(cut.sectionsLeftOut, 0);
    // Fewer than 400 left out means that at least one card was drawn; the cap must not empty the
    // report.
    EXPECT_LT(cut.sectionsLeftOut, 400);
    EXPECT_LE(cut.image.height(), cut.heightCapPx);
    bool footer = false;
    // Looks along the middle column, 714 of 1428, within the last 2081 rows, which is one A4 page
    // of the image. The footer's space has to be held back while sections are being added, or the
    // cut would take it.
    for (int y = cut.image.height() - 1; y > cut.image.height() - 2081 && !footer; --y)
        footer = qGray(cut.image.pixel(714, y)) < 110;
    EXPECT_TRUE(footer);
    // The same tall cards fit when there are 40 of them, so it is the total height that drops
    // sections and not the length of a value.
    EXPECT_EQ(reportImage(statisticsReport(40, longValue), 1428, 210).sectionsLeftOut, 0);
}

// --- the collection receipt text ---------------------------------------------------------------

TEST_F(ReportOutput, TheCollectionReceiptListsEveryTicketInItsOrder)
{
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
    CustomerCollectionReceiptModel receipt;
    receipt.receiptNo = QStringLiteral("00451234");
    receipt.customerName = QStringLiteral("Sara Ali");
    receipt.customerPhone = QStringLiteral("07701234567");
    receipt.createdAt = 1'765'000'000'000;
    receipt.totalAmount = 30000;
    receipt.remainingBefore = 50000;
    receipt.remainingAfter = 20000;
    receipt.distributionMethod = CustomerCollectionDistributionMethod::Equal;
    // Read as amount, remaining before and remaining after, the three items add up to the totals
    // above: 30000 collected, 50000 before and 20000 after. The second ticket is paid in full and
    // must still be listed.
    receipt.items = {{1, QStringLiteral("10000001"), QStringLiteral("iPhone 13"), 10000, 20000, 10000},
                     {2, QStringLiteral("10000002"), QStringLiteral("Galaxy S22"), 10000, 10000, 0},
                     {3, QStringLiteral("10000003"), QStringLiteral("Redmi 12"), 10000, 20000, 10000}};
    const QStringList lines = buildCustomerCollectionReceiptMessage(workshop(), receipt).split(QLatin1Char('\n'));
    // Amounts are formatted by the workshop's own rules, so the test fixes the lines and their
    // order but not the digit grouping or currency.
    const auto money = [&](double v) { return workshop().regional()->formatMoney(v); };
    QStringList expected{QStringLiteral("Fix Point"),
                         QStringLiteral("Workshop phone: ") + workshop().regional()->normalizePhoneNumber(QStringLiteral("07701112233")),
                         QStringLiteral("Erbil, 60m Street"),
                         QStringLiteral("----------------"),
                         QStringLiteral("Collection Receipt"),
                         QStringLiteral("Receipt no: 00451234"),
                         QStringLiteral("Date: ") + workshop().regional()->formatDateTimeWithClockFromMillis(receipt.createdAt),
                         QStringLiteral("Customer: Sara Ali"),
                         QStringLiteral("Phone: ") + workshop().regional()->normalizePhoneNumber(receipt.customerPhone),
                         QStringLiteral("Distribution method: Equal distribution"),
                         QStringLiteral("Collected amount: ") + money(30000),
                         QStringLiteral("Remaining before payment: ") + money(50000),
                         QStringLiteral("Remaining after payment: ") + money(20000),
                         QStringLiteral("----------------"),
                         QStringLiteral("Distribution details by device"),
                         QStringLiteral("----------------")};
    // Five lines per ticket: heading, before, paid, after and a closing rule. The rule after the
    // last ticket stays and separates it from the closing note.
    for (const CustomerCollectionReceiptItem& item : receipt.items)
        expected << QStringLiteral("[") + item.ticketId + QStringLiteral("] ") + item.deviceModel
                 << QStringLiteral("Before payment: ") + money(item.remainingBefore)
                 << QStringLiteral("Paid: ") + money(item.amount)
                 << QStringLiteral("After payment: ") + money(item.remainingAfter) << QStringLiteral("----------------");
    expected << QStringLiteral("Please keep this collection receipt for future reference");
    // The two extra lines are the print time and the product line. The check is fatal because at()
    // below must not run past the end.
    ASSERT_EQ(lines.size(), expected.size() + 2);
    EXPECT_EQ(lines.mid(0, expected.size()), expected);
    EXPECT_TRUE(lines.at(expected.size()).startsWith(QStringLiteral("Printed at: ")));
    EXPECT_EQ(lines.last(), QStringLiteral("Powered by Korvanta Ruzo | نظام كورفانتا rez"));

    // Both renderers read it: the image names it, the document shows every ticket's heading.
    const QString text = lines.join(QLatin1Char('\n'));
    // The workshop's name comes first in the text, so the title has to be found behind the header
    // lines and not taken from line one.
    EXPECT_EQ(ReportImageRules(workshop()).reportTitle(splitReportBlocks(text, false)), QStringLiteral("Collection Receipt"));
    const QString file = writePdf(reportPdf(text, 148), QStringLiteral("collection"));
    // Tickets may fall on either of the first two A5 pages, so both are searched as one text.
    const QString shown = pageText(file, 1) + QLatin1Char(' ') + pageText(file, 2);
    // The page runs right to left, so the number and the model may come out in either order.
    for (const char* part : {"10000001", "iPhone 13", "10000002", "Galaxy S22", "10000003", "Redmi 12"})
        EXPECT_TRUE(shown.contains(u8(part))) << part << "\n" << shown.toStdString();
}

TEST_F(ReportOutput, ABlankWorkshopInArabicStartsWithKorvantaAndTheManualMethod)
{
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("ar"));
    // A name of blanks counts as missing and is replaced by "Korvanta". A blank phone or address
    // has no substitute: its line is dropped, which is why the rule and the title follow the name
    // at once.
    workshop().saveSetting(Setting::workshopName, QStringLiteral("   "));
    workshop().saveSetting(Setting::workshopPhone, QString());
    workshop().saveSetting(Setting::workshopAddress, QStringLiteral("  "));
    CustomerCollectionReceiptModel receipt;
    receipt.receiptNo = QStringLiteral("00000042");
    receipt.distributionMethod = CustomerCollectionDistributionMethod::Manual;
    const QStringList lines = buildCustomerCollectionReceiptMessage(workshop(), receipt).split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines.mid(0, 3), (QStringList{QStringLiteral("Korvanta"), QStringLiteral("----------------"), u8("سند قبض")}));
    EXPECT_TRUE(lines.contains(u8("طريقة التوزيع: توزيع يدوي")));
    EXPECT_EQ(collectionMethodLabel(workshop(), CustomerCollectionDistributionMethod::Equal), u8("توزيع بالتساوي"));
}

// --- job names -------------------------------------------------------------------------------

struct PlanCase : NamedCase
{
    std::optional<qint64> id;
    const char* reference;
    const char* customer;
    const char* jobName;
};

// The label is the first of three that is not blank after trimming: the reference, the customer's
// name, the row id. The first three rows all have id 7, so they show that the id comes last; with
// none of them, the job name has no trailing blank.
const PlanCase kPlans[] = {
    {{"Reference"}, 7, " INS-2024-01 ", "Sara", "Installment history INS-2024-01"},
    {{"CustomerName"}, 7, "  ", " Sara Ali ", "Installment history Sara Ali"},
    {{"RowId"}, 7, "", "", "Installment history 7"},
    {{"Nothing"}, std::nullopt, "", "", "Installment history"},
};

class InstallmentJobs : public ReportOutput, public ::testing::WithParamInterface<PlanCase>
{
};

TEST_P(InstallmentJobs, TheJobIsNamedByThePlansLabel)
{
    const PlanCase& row = GetParam();
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
    // Building the job is enough here; nothing is sent, so this test needs no print queue.
    ReportPrinting reports(workshop(), *operations, *printers);
    InstallmentPlanModel plan;
    plan.id = row.id;
    plan.referenceNo = u8(row.reference);
    plan.customerName = u8(row.customer);
    EXPECT_EQ(reports.installmentHistoryJob(plan).jobName, u8(row.jobName));
}
INSTANTIATE_TEST_SUITE_P(Plans, InstallmentJobs, ::testing::ValuesIn(kPlans), CaseName());

// --- the print chain on real queues ------------------------------------------------------------

class ReportPrints : public ReportOutput
{
protected:
    void SetUp() override
    {
        ReportOutput::SetUp();
        QString error;
        cups = PrivateCupsScheduler::shared(&error);
        if (!cups)
            KORVANTA_REAL_PART_MISSING("no private print scheduler: " << error.toStdString());
        ASSERT_TRUE(cups->addQueue(QStringLiteral("reports_main"), QStringLiteral("Office")));
        ASSERT_TRUE(cups->addQueue(QStringLiteral("reports_second"), QStringLiteral("Counter")));
        // The main and the secondary printer get queues of their own, so a job's queue tells which
        // role it was printed under. The secondary stays unused until a test enables it.
        workshop().saveSetting(Setting::selectedDesktopPrinterUrl, QStringLiteral("reports_main"));
        workshop().saveSetting(Setting::selectedDesktopPrinterName, QStringLiteral("Office"));
        workshop().saveSetting(Setting::secondarySelectedDesktopPrinterUrl, QStringLiteral("reports_second"));
        workshop().saveSetting(Setting::secondarySelectedDesktopPrinterName, QStringLiteral("Counter"));
        // Built after the base has made the operations and printers it is given.
        reports = std::make_unique<ReportPrinting>(workshop(), *operations, *printers);
    }
    void TearDown() override
    {
        // Dropped before the base is torn down, because it was built on the base's workshop,
        // operations and printers.
        reports.reset();
        if (cups) {
            cups->removeQueue(QStringLiteral("reports_main"));
            cups->removeQueue(QStringLiteral("reports_second"));
        }
        ReportOutput::TearDown();
    }
    QStringList messages() const
    {
        QStringList out;
        for (const Snack& snack : snacks)
            out << snack.message;
        return out;
    }

    PrivateCupsScheduler* cups = nullptr;
    std::unique_ptr<ReportPrinting> reports;
};

TEST_F(ReportPrints, OnA4TheReportIsADocumentAndOn58mmAnImage)
{
    workshop().saveSetting(Setting::printerPaperWidthMm, 210);
    CustomerModel customer;
    customer.name = QStringLiteral("Sara Ali");
    ScriptedReportMessages texts;
    texts.buildCustomerReportMessage = [](const CustomerModel& c) {
        return QStringLiteral("Customer Report %1\n----------------\nDevices: 2\nPaid: 5,000").arg(c.name);
    };
    // The reports receive a pointer to the local object, so texts has to live until the last print
    // of the test has ended.
    reports->setTexts({&texts, nullptr});
    bool printingAtStart = false;
    // The job name is caught while printing is under way, since printing is already over when
    // waitFor returns. The flag stays set once the right name has been seen, so later changes of
    // state do not clear it.
    QObject::connect(operations.get(), &PrintOperations::printingChanged, [&] {
        if (operations->isPrinting() && !printingAtStart)
            printingAtStart = operations->printingJobName() == QStringLiteral("Customer report Sara Ali");
    });
    QCoro::waitFor(reports->printCustomerReport(customer));
    EXPECT_TRUE(printingAtStart);
    EXPECT_FALSE(operations->isPrinting());
    auto job = cups->waitForTitle(QStringLiteral("Customer report Sara Ali"));
    ASSERT_TRUE(job);
    EXPECT_EQ(job->queue, QStringLiteral("reports_main"));
    QString file = writePdf(job->bytes, QStringLiteral("a4"));
    EXPECT_EQ(pages(file), 1);
    EXPECT_NEAR(pageSizePt(file).width(), 595.28, 0.5);
    // Text that can be read back proves that the document path was taken; an image page would give
    // none.
    EXPECT_TRUE(pageText(file, 1).contains(QStringLiteral("Customer Report Sara Ali")));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Customer report printed via USB")});

    // On a roll the same report goes as one image page as wide as the paper.
    snacks.clear();
    workshop().saveSetting(Setting::printerPaperWidthMm, 58);
    // A new name gives a new job title, so the wait below cannot be answered by the A4 job that
    // was captured first.
    customer.name = QStringLiteral("Omar");
    QCoro::waitFor(reports->printCustomerReport(customer));
    job = cups->waitForTitle(QStringLiteral("Customer report Omar"));
    ASSERT_TRUE(job);
    file = writePdf(job->bytes, QStringLiteral("roll"));
    EXPECT_EQ(pages(file), 1);
    // 58 mm is 164.4 points; the tolerance leaves room for a width rounded to whole points.
    EXPECT_NEAR(pageSizePt(file).width(), 58 * 72 / 25.4, 0.6);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Customer report printed via USB")});
}

TEST_F(ReportPrints, AnA4TableTallerThanAPagePrintsAsADocumentOverItsPages)
{
    workshop().saveSetting(Setting::printerPaperWidthMm, 210);
    // Any job will do as a starting point; the name is replaced because it becomes the title under
    // which the print is found.
    ReportPrintJob job = reports->customerReportJob(CustomerModel{});
    job.jobName = QStringLiteral("Spare Parts Shortage Report");
    const QString text = shortageReport(120);
    // The lambda holds its own copy of the text, so it does not depend on the local variable while
    // the print task runs.
    QCoro::waitFor(reports->printInventoryShortageSheetReport([text] { return text; }, job));
    const auto printed = cups->waitForTitle(QStringLiteral("Spare Parts Shortage Report"));
    ASSERT_TRUE(printed);
    const QString file = writePdf(printed->bytes, QStringLiteral("table"));
    const int count = pages(file);
    ASSERT_GE(count, 2);
    // "Required" occurs only among the column names, so finding it on each page shows that the
    // head row was repeated.
    for (int page = 1; page <= count; ++page)
        EXPECT_TRUE(pageText(file, page).contains(QStringLiteral("Required"))) << page;
    EXPECT_TRUE(pageText(file, count).contains(QStringLiteral("Screen model 120")));
}

TEST_F(ReportPrints, AnA4LineTallerThanAPageFallsBackToSlicedImagePages)
{
    workshop().saveSetting(Setting::printerPaperWidthMm, 210);
    ReportPrintJob job = reports->customerReportJob(CustomerModel{});
    job.jobName = QStringLiteral("Statistics Report");
    const QString text = overTallLineReport();
    // The document cannot be laid out, as one line is taller than a page. The chain must then draw
    // the report as an image and cut it into A4 pages rather than give up.
    QCoro::waitFor(reports->printReportText(job, [text] { return text; }));
    const auto printed = cups->waitForTitle(QStringLiteral("Statistics Report"));
    ASSERT_TRUE(printed);
    const QString file = writePdf(printed->bytes, QStringLiteral("sliced"));
    EXPECT_GE(pages(file), 1);
    EXPECT_NEAR(pageSizePt(file).width(), 595.28, 0.5);
    EXPECT_NEAR(pageSizePt(file).height(), 841.89, 0.5);
    // Image pages carry no text.
    EXPECT_TRUE(pageText(file, 1).trimmed().isEmpty());
}

TEST_F(ReportPrints, TheCollectionReceiptTakesTheReceiptsPrinterWhileTheReportKeepsTheMainOne)
{
    workshop().saveSetting(Setting::printerPaperWidthMm, 210);
    // The secondary printer takes receipts at 80 mm while the main one stays on A4, so a job at
    // the wrong printer shows in both the queue and the page width.
    workshop().saveSetting(Setting::secondaryPrinterEnabled, true);
    workshop().saveSetting(Setting::secondaryPrinterRole, QStringLiteral("receipts"));
    workshop().saveSetting(Setting::secondaryPrinterPaperWidthMm, 80);
    CustomerCollectionReceiptModel receipt;
    receipt.receiptNo = QStringLiteral("00770001");
    receipt.items = {{1, QStringLiteral("10000001"), QStringLiteral("iPhone 13"), 5000, 5000, 0}};
    QCoro::waitFor(reports->printCustomerCollectionReceipt(receipt));
    // The role scope lasts for the receipt's job alone. If it stayed active, the customer report
    // printed next could go to the secondary queue.
    EXPECT_FALSE(operations->job().roleScopeActive);
    auto job = cups->waitForTitle(QStringLiteral("Collection receipt 00770001"));
    ASSERT_TRUE(job);
    EXPECT_EQ(job->queue, QStringLiteral("reports_second"));
    // 80 mm is 226.8 points.
    EXPECT_NEAR(pageSizePt(writePdf(job->bytes, QStringLiteral("c80"))).width(), 80 * 72 / 25.4, 0.6);

    ScriptedReportMessages texts;
    texts.buildCustomerReportMessage = [](const CustomerModel&) { return QStringLiteral("Customer Report"); };
    reports->setTexts({&texts, nullptr});
    CustomerModel customer;
    customer.name = QStringLiteral("Lana");
    QCoro::waitFor(reports->printCustomerReport(customer));
    job = cups->waitForTitle(QStringLiteral("Customer report Lana"));
    ASSERT_TRUE(job);
    // The secondary is still enabled for receipts at this point, so the report reaches the main
    // queue because of its kind and not because of changed settings.
    EXPECT_EQ(job->queue, QStringLiteral("reports_main"));
    EXPECT_NEAR(pageSizePt(writePdf(job->bytes, QStringLiteral("lana"))).width(), 595.28, 0.5);
}

TEST_F(ReportPrints, NothingToPrintAMissingTextAndACutImageEachSaySo)
{
    workshop().saveSetting(Setting::printerPaperWidthMm, 80);
    ReportPrintJob job = reports->customerReportJob(CustomerModel{});
    job.jobName = QStringLiteral("Inventory Shortage Report");
    // The flag decides by itself: the text function would return something, yet the result is the
    // notice and not a print.
    job.hasSomethingToPrint = false;
    job.nothingToPrint = {u8("لا توجد نواقص"), QStringLiteral("Nothing is short")};
    QCoro::waitFor(reports->printInventoryShortageSheetReport([] { return QStringLiteral("x"); }, job));
    ASSERT_EQ(snacks.size(), 1);
    EXPECT_EQ(snacks[0].title, QStringLiteral("Notice"));
    EXPECT_EQ(snacks[0].message, QStringLiteral("Nothing is short"));
    EXPECT_FALSE(snacks[0].isError);

    // The customer report's text comes with the customers feature; until then it says so.
    snacks.clear();
    // setTexts has not been called in this test, so there is no source for the customer report;
    // the reason becomes part of the message.
    QCoro::waitFor(reports->printCustomerReport(CustomerModel{}));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Could not print customer report: The customer report is not available yet")});

    // A report too long for one image on a roll prints what fits and tells how much is left out.
    snacks.clear();
    const QString longValue = QString(QStringLiteral("word ")).repeated(120);
    ReportPrintJob stats = reports->customerReportJob(CustomerModel{});
    stats.jobName = QStringLiteral("Statistics long");
    // 700 tall cards are far more than one roll image can hold under its height cap.
    const QString text = statisticsReport(700, longValue);
    QCoro::waitFor(reports->printReportText(stats, [text] { return text; }));
    ASSERT_TRUE(cups->waitForTitle(QStringLiteral("Statistics long")));
    const QStringList shown = messages();
    // The print still succeeds, so the usual message comes first and the one about missing
    // sections second. Fatal, as the second is indexed next.
    ASSERT_EQ(shown.size(), 2) << shown.join(QLatin1Char('|')).toStdString();
    // The number of sections depends on how the text wraps, so any number is accepted.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+ sections of the report did not fit in the image. Choose A4 paper"))
                    .match(shown[1])
                    .hasMatch())
        << shown[1].toStdString();
}

TEST_F(ReportPrints, ReportBytesAreOneRasterBetweenInitialiseAndCut)
{
    workshop().saveSetting(Setting::printerPaperWidthMm, 80);
    const QByteArray bytes = QCoro::waitFor(reports->buildReportBytes(statisticsReport(3)));
    ASSERT_GT(bytes.size(), 100);
    // ESC @ resets the printer. The length is given so that the comparison covers exactly these
    // two bytes.
    EXPECT_TRUE(bytes.startsWith(QByteArray("\x1b@", 2)));
    // Five line feeds move the paper on before GS V 0 cuts it: 5 + 3 = 8 bytes.
    EXPECT_TRUE(bytes.endsWith(QByteArray("\n\n\n\n\n\x1dV0", 8)));
    // GS v 0 with the forced 544-px width: 68 bytes a row.
    const qsizetype raster = bytes.indexOf(QByteArray("\x1dv0", 3));
    ASSERT_GE(raster, 0);
    // After the three command bytes and a mode byte comes the row width in bytes, low byte first:
    // 544 / 8 = 68, so 68 and 0. The casts to quint8 matter because char may be signed, and a byte
    // above 127 would turn negative and spoil the sum.
    EXPECT_EQ(quint8(bytes[raster + 4]) | (quint8(bytes[raster + 5]) << 8), 68);
}

} // namespace
