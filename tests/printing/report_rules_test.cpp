/*
 * Runs shared report texts through the image renderer's and the PDF renderer's reading rules and
 * pins down where the two agree and where they differ. Tables of cases drive parameterized tests,
 * and a few single tests cover longer scenarios. Tests that need workshop data save the language
 * first, then build the rule objects, split the text into blocks and compare titles, line classes
 * or section headings. Table-line parsing and page placement are tested without a workshop.
 */
#include "printing_fixture.h"

#include "printing/report_image.h"
#include "printing/report_pdf.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

namespace {

// The case tables hold Arabic as UTF-8 bytes behind plain char pointers, so expected and input
// texts pass through here before they meet a QString.
QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

// Both renderers' readings of a report text, over one workshop whose name, phone and address
// the header shows.
class ReportRules : public PrintingFixture
{
protected:
    void SetUp() override
    {
        // The base fixture runs first, so the three settings below are written on top of whatever
        // it prepares.
        PrintingFixture::SetUp();
        workshop().saveSetting(Setting::workshopName, QStringLiteral("Fix Point"));
        workshop().saveSetting(Setting::workshopPhone, QStringLiteral("07701112233"));
        workshop().saveSetting(Setting::workshopAddress, QStringLiteral("Erbil, 60m Street"));
    }
    // Latin-1 is enough because the codes are plain ASCII. The tests call this before they
    // construct the rule objects, so keep that order in new tests.
    void useLanguage(const char* code) { workshop().saveSetting(Setting::appLanguage, QString::fromLatin1(code)); }
};

// --- titles ----------------------------------------------------------------------------------

struct StripCase : NamedCase
{
    const char* line;
    const char* image;  // the image's reading
    const char* pdf;    // the document's reading
};

// The inner braces fill the NamedCase base, the rest fill the fields in order. A lone "[" without
// its partner is left as it is, while a complete pair goes even when text follows it: "[Payments]
// 3" becomes "Payments 3".
const StripCase kStrips[] = {
    {{"Plain"}, "  Overview  ", "Overview", "Overview"},
    {{"Bracketed"}, "[ Overview ]", "Overview", "Overview"},
    {{"BracketedWithRest"}, "[Payments] 3", "Payments 3", "Payments 3"},
    {{"OnlyOpening"}, "[Payments", "[Payments", "[Payments"},
    {{"EmptyBrackets"}, "[]", "", ""},
    // The image takes a line that ends in "]" whole; the document stops at the first "]".
    {{"TwoClosings"}, "[a] b]", "a] b", "a b]"},
};

// The stripping functions are static, so these cases need no workshop and skip the ReportRules
// fixture.
class StripBracket : public ::testing::TestWithParam<StripCase>
{
};

TEST_P(StripBracket, EachRendererReadsTheBracketsByItsOwnRule)
{
    const StripCase& row = GetParam();
    EXPECT_EQ(ReportImageRules::stripBracketTitle(u8(row.line)), u8(row.image));
    EXPECT_EQ(ReportPdfRules::stripBracketTitle(u8(row.line)), u8(row.pdf));
}
// The last argument is the name generator. GoogleTest needs the names it yields to be unique
// within the suite and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Lines, StripBracket, ::testing::ValuesIn(kStrips), CaseName());

struct TitleCase : NamedCase
{
    const char* language;
    const char* text;
    // An empty expected title stands for the generic title in the current language, which the test
    // looks up through the workshop instead of spelling it out.
    const char* imageTitle;
    const char* pdfTitle;
};

// A known title has to end at a word boundary: in "All Devices Reports" the extra "s" defeats the
// match and both fall back to "Report". Words after a matched title are kept, as in "Customer
// Report Sara Ali", and the workshop name on the line above it is passed over. "Sales Receipt" is
// a title for the image only, so the document shows its fallback.
const TitleCase kTitles[] = {
    {{"WordsAfterTheTitle"}, "en", "Fix Point\nCustomer Report Sara Ali\nA: 1", "Customer Report Sara Ali",
     "Customer Report Sara Ali"},
    {{"TitleRunsIntoMoreLetters"}, "en", "All Devices Reports\nA: 1", "Report", "Report"},
    {{"BracketedWithYear"}, "en", "[All Devices Report] 2024\nA: 1", "All Devices Report 2024",
     "All Devices Report 2024"},
    {{"SalesReceiptOnlyInTheImage"}, "en", "Sales Receipt\nA: 1", "Sales Receipt", "Report"},
    {{"ArabicShortage"}, "ar", "[تقرير نواقص المخزون]\nA: 1", "تقرير نواقص المخزون", "تقرير نواقص المخزون"},
    {{"ArabicNone"}, "ar", "A: 1", "تقرير", "تقرير"},
    {{"SoraniUsesItsOwnTexts"}, "ckb", "A: 1", "", ""},
};

// ReportRules already derives from the GoogleTest base, so the parameter comes from
// WithParamInterface; TestWithParam would bring in that base a second time.
class ReportTitles : public ReportRules, public ::testing::WithParamInterface<TitleCase>
{
};

TEST_P(ReportTitles, TheFirstKnownTitleNamesTheReport)
{
    const TitleCase& row = GetParam();
    useLanguage(row.language);
    const ReportImageRules image(workshop());
    const ReportPdfRules pdf(workshop());
    const QString expectedImage = *row.imageTitle ? u8(row.imageTitle) : workshop().tr(u8("تقرير"), u8("Report"));
    const QString expectedPdf = *row.pdfTitle ? u8(row.pdfTitle) : workshop().tr(u8("تقرير"), u8("Report"));
    // The flag given to splitReportBlocks belongs to the renderer: false for the image, true for
    // the document. Keep the pairing when adding calls, as the expected values were set with it.
    EXPECT_EQ(image.reportTitle(splitReportBlocks(u8(row.text), false)), expectedImage);
    EXPECT_EQ(pdf.documentTitle(splitReportBlocks(u8(row.text), true), QString()), expectedPdf);
}
INSTANTIATE_TEST_SUITE_P(Texts, ReportTitles, ::testing::ValuesIn(kTitles), CaseName());

TEST_F(ReportRules, TitleOverrideWinsUnlessBlankAndTheTitleLineStaysOutOfTheCards)
{
    useLanguage("en");
    const ReportPdfRules pdf(workshop());
    const auto blocks = splitReportBlocks(QStringLiteral("Statistics Report\nDevices: 3"), true);
    // The override is trimmed before use, and one made only of spaces counts as absent, so the
    // next check gets the title found in the text.
    EXPECT_EQ(pdf.documentTitle(blocks, QStringLiteral("  Spare Sale Receipt ")), QStringLiteral("Spare Sale Receipt"));
    EXPECT_EQ(pdf.documentTitle(blocks, QStringLiteral("   ")), QStringLiteral("Statistics Report"));
    // The title line and "Devices: 3" share one block, yet only the second reaches the card. The
    // title is therefore removed from the lines and not just copied to the top.
    const auto sections = pdf.sections(blocks);
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].lines, QStringList{QStringLiteral("Devices: 3")});
}

// --- line classes ----------------------------------------------------------------------------

enum Is : unsigned {
    // The values are separate bits because one line can belong to several classes at once, such as
    // Pair, Accent and Summary for "Final total: 5,000".
    Meta = 1,        // the image drops it as workshop meta
    PrintMeta = 2,
    Footer = 4,
    Pair = 8,        // a label and value row
    Accent = 16,
    Summary = 32,
    // One document predicate covers what the image splits over Meta, PrintMeta and Footer, so in
    // the table below a line with any of those three bits carries this one too.
    PdfMeta = 64,    // the document drops it
};

struct LineCase : NamedCase
{
    const char* language;
    const char* line;
    // This is the complete set, not a minimum: a class that is missing here but reported by the
    // rules fails the case.
    unsigned classes;
};

// A pair needs text on both sides of its first colon, so "Note:" and ": x" get no Pair bit and
// "Time: 10:30" does. Summary does not depend on a value: "Remaining:" has that bit alone.
// Matching is by exact wording: a space before the colon stops the workshop phone line from being
// meta, and "Printed by" is not print meta though "Printed at" is.
const LineCase kLines[] = {
    {{"WorkshopName"}, "en", "  Fix Point ", Meta | PdfMeta},
    {{"WorkshopPhoneLine"}, "en", "Workshop phone: {phone}", Meta | PdfMeta | Pair},
    {{"PhoneLineOtherForm"}, "en", "Workshop phone : {phone}", Pair},
    {{"Address"}, "en", "Erbil, 60m Street", Meta | PdfMeta},
    {{"PrintedAt"}, "en", "Printed at: 2024/01/01 10:00", PrintMeta | PdfMeta | Pair},
    {{"PrintedBy"}, "en", "Printed by: X", Pair},
    {{"ArabicPrintTime"}, "ar", "وقت الطباعة: 10:00", PrintMeta | PdfMeta | Pair},
    {{"FooterEnglish"}, "en", "Powered by Korvanta Ruzo | نظام كورفانتا rez", Footer | PdfMeta},
    {{"FooterArabicInEnglish"}, "en", "نظام كورفانتا rez | إدارة مراكز الصيانة", Footer | PdfMeta},
    {{"TimeOfDayKeepsItsColon"}, "en", "Time: 10:30", Pair},
    {{"ColonAtTheEnd"}, "en", "Note:", 0},
    {{"ColonAtTheStart"}, "en", ": x", 0},
    {{"FinalTotal"}, "en", "Final total: 5,000", Pair | Accent | Summary},
    {{"TotalPrefix"}, "en", "Total paid: 5,000", Pair | Accent | Summary},
    {{"Paid"}, "en", "Paid: 1,000", Pair | Summary},
    {{"RemainingNoValue"}, "en", "Remaining:", Summary},
    {{"ArabicTotalIsNoAccent"}, "ar", "الإجمالي: 5000", Pair | Summary},
    {{"ArabicTotalPrefix"}, "ar", "إجمالي الأجهزة: 12", Pair | Accent | Summary},
    {{"ArabicRemaining"}, "ar", "المتبقي: 200", Pair | Accent | Summary},
    {{"ArabicShortRemaining"}, "ar", "متبقي: 200", Pair | Accent | Summary},
    {{"ArabicDiscount"}, "ar", "الخصم: 10", Pair | Summary},
};

class LineClasses : public ReportRules, public ::testing::WithParamInterface<LineCase>
{
};

TEST_P(LineClasses, EachLineFallsInItsClasses)
{
    const LineCase& row = GetParam();
    useLanguage(row.language);
    const ReportImageRules image(workshop());
    const ReportPdfRules pdf(workshop());
    // The phone is taken from the renderer's own identity, so the row matches the form the rules
    // compare against, whatever that form is.
    const QString line = u8(row.line).replace(QStringLiteral("{phone}"), image.identity().phone);
    // With an empty phone the placeholder rows would lose their value and test a different line,
    // so the case stops here.
    ASSERT_FALSE(image.identity().phone.isEmpty());
    unsigned got = 0;
    got |= image.isWorkshopMeta(line) ? unsigned(Meta) : 0u;
    got |= image.isPrintMetaLine(line) ? unsigned(PrintMeta) : 0u;
    got |= image.isFooterLine(line) ? unsigned(Footer) : 0u;
    got |= ReportImageRules::isLabelValueRow(line) ? unsigned(Pair) : 0u;
    got |= image.isAccentRow(line) ? unsigned(Accent) : 0u;
    got |= image.isFinancialSummaryLine(line) ? unsigned(Summary) : 0u;
    got |= pdf.isMetaLine(line) ? unsigned(PdfMeta) : 0u;
    // Comparing the whole mask checks the classes the line must not have along with those it must
    // have.
    EXPECT_EQ(got, row.classes);
}
INSTANTIATE_TEST_SUITE_P(Lines, LineClasses, ::testing::ValuesIn(kLines), CaseName());

// --- sections --------------------------------------------------------------------------------

struct SectionCase : NamedCase
{
    const char* text;
    // Headings are listed in card order, and an empty list means that no card is expected.
    std::vector<const char*> imageHeadings;
    std::vector<const char*> pdfHeadings;
};

// The first card left after title and meta lines are removed is "Basic details" unless it has its
// own heading. Later cards are "Details", except that the image calls a card of money lines
// "Financial summary". In the first case the identity block vanishes, "Devices: 12" becomes the
// first card and "Paid: 4" the second, which the two renderers name differently. A colon-free
// first line is a heading only if more lines follow: "Totals" alone is content. Blank text gives
// the image no card but the document one.
const SectionCase kSections[] = {
    {{"IdentityBlockMakesNoCard"},
     "Fix Point\nWorkshop phone: {phone}\nErbil, 60m Street\nStatistics Report\nPrinted at: 2024/01/01 10:00\n"
     "----------------\nDevices: 12\n----------------\nPaid: 4",
     {"Basic details", "Financial summary"}, {"Basic details", "Details"}},
    {{"SeparatorsAtTheEndsAndInARow"}, "----------------\nA: 1\n----------------\n----------------\nB: 2\n----------------",
     {"Basic details", "Details"}, {"Basic details", "Details"}},
    {{"BracketHeading"}, "[Overview]\nDevices: 12\nReady: 3", {"Overview"}, {"Overview"}},
    // A heading left alone makes no card, and the next card is still the first.
    {{"LoneBracketHeading"}, "[Overview]\n----------------\nA: 1", {"Basic details"}, {"Basic details"}},
    {{"HeadingWithoutColon"}, "Totals\nA: 1\nB: 2", {"Totals"}, {"Totals"}},
    {{"SingleLineWithoutColon"}, "Totals", {"Basic details"}, {"Basic details"}},
    // A colon at the end is still a colon: such a first line is a row, not a heading.
    {{"ColonAtEndIsNoHeading"}, "Note:\nA: 1", {"Basic details"}, {"Basic details"}},
    {{"ColonAtStartIsAHeading"}, ": x\nA: 1", {": x"}, {": x"}},
    {{"PairFirstKeepsTheDefault"}, "A: 1\nTotals", {"Basic details"}, {"Basic details"}},
    {{"FirstCardIsNeverASummary"}, "Paid: 1\n----------------\nNote", {"Basic details", "Details"},
     {"Basic details", "Details"}},
    {{"EmptyText"}, "  \n\n", {}, {"Details"}},
};

class Sections : public ReportRules, public ::testing::WithParamInterface<SectionCase>
{
};

TEST_P(Sections, BlocksBecomeCardsUnderTheirHeadings)
{
    const SectionCase& row = GetParam();
    useLanguage("en");
    const ReportImageRules image(workshop());
    const ReportPdfRules pdf(workshop());
    const QString text = u8(row.text).replace(QStringLiteral("{phone}"), image.identity().phone);
    const auto imageGroups = splitReportBlocks(text, false);
    QStringList imageHeadings;
    // The image needs the report title to build its sections, and it must come from the same
    // groups. The document's sections take the blocks alone.
    for (const ReportImageSection& section : image.sections(imageGroups, image.reportTitle(imageGroups)))
        imageHeadings << section.heading;
    QStringList pdfHeadings;
    for (const ReportPdfSection& section : pdf.sections(splitReportBlocks(text, true)))
        pdfHeadings << section.heading;
    QStringList expectedImage, expectedPdf;
    for (const char* h : row.imageHeadings)
        expectedImage << u8(h);
    for (const char* h : row.pdfHeadings)
        expectedPdf << u8(h);
    // List equality checks the number and order of cards as well as their headings.
    EXPECT_EQ(imageHeadings, expectedImage);
    EXPECT_EQ(pdfHeadings, expectedPdf);
}
INSTANTIATE_TEST_SUITE_P(Texts, Sections, ::testing::ValuesIn(kSections), CaseName());

TEST_F(ReportRules, ADocumentCardKeepsPairsBeforeStripsAndTurnsIntoATableFromTwoTableLines)
{
    // Only one line here has table cells, which is not enough for a table. The card therefore
    // sorts its lines into two lists: label and value rows go to pairs, and the rest, including
    // the barred line, go to strips. "Time: 10:30" splits at its first colon.
    const ReportPdfCard pairs = reportPdfCard({QStringLiteral("H"), {QStringLiteral("Intro"), QStringLiteral("A: 1"),
                                                                     QStringLiteral("Time: 10:30"),
                                                                     QStringLiteral("1 | a | b | c | d")}});
    EXPECT_TRUE(pairs.table.empty());
    ASSERT_EQ(pairs.pairs.size(), 2u);
    EXPECT_EQ(pairs.pairs[1], std::make_pair(QStringLiteral("Time"), QStringLiteral("10:30")));
    EXPECT_EQ(pairs.strips, (QStringList{QStringLiteral("Intro"), QStringLiteral("1 | a | b | c | d")}));

    // Two barred lines turn the whole card into a table, even with "A: 1" between them. That line
    // then appears in neither pairs nor strips.
    const ReportPdfCard table =
        reportPdfCard({QStringLiteral("H"), {QStringLiteral("# | Item | Qty | Need | Note"), QStringLiteral("A: 1"),
                                             QStringLiteral("1 | Screen | 0 | 2 | x | y | z")}});
    ASSERT_EQ(table.table.size(), 2u);
    // Row 0 is the "#" header line, so this is the data row. Rows stop at five cells, which drops
    // "y" and "z".
    EXPECT_EQ(table.table[1], (QStringList{"1", "Screen", "0", "2", "x"}));
    EXPECT_TRUE(table.pairs.empty());
    EXPECT_TRUE(table.strips.isEmpty());
}

TEST_F(ReportRules, TableSectionsGoToTheirRenderersOnlyInTheirReports)
{
    useLanguage("en");
    const ReportImageRules image(workshop());
    const QString text = QStringLiteral(
        "Sales Receipt\n----------------\n[Products details]\n1 | Cable | 2 | 5,000\n----------------\nNote only");
    auto groups = splitReportBlocks(text, false);
    // The title passed in decides which table renderer may be used, so it has to be worked out
    // again whenever the groups change.
    auto sections = image.sections(groups, image.reportTitle(groups));
    // The title's own block makes no card, so index 0 is the products block. The assertion also
    // guards the indexing below.
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].kind, ReportImageSection::Kind::SalesItems);
    EXPECT_EQ(sections[1].kind, ReportImageSection::Kind::Rows);

    const QString shortage = QStringLiteral(
        "[Spare Parts Shortage Report]\n----------------\n[Items]\n# | Item | Qty | Need |\n1 | Screen | 0 | 2 |\n"
        "----------------\n[Notes]\nOrder on Monday");
    groups = splitReportBlocks(shortage, false);
    sections = image.sections(groups, image.reportTitle(groups));
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].kind, ReportImageSection::Kind::Shortage);
    EXPECT_EQ(sections[1].kind, ReportImageSection::Kind::Rows);

    // The same shortage lines in a report of another title stay label and value cards.
    groups = splitReportBlocks(QStringLiteral("Statistics Report\n----------------\n1 | Screen | 0 | 2 |"), false);
    sections = image.sections(groups, image.reportTitle(groups));
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].kind, ReportImageSection::Kind::Rows);
}

// --- table lines -----------------------------------------------------------------------------

struct CellsCase : NamedCase
{
    const char* line;
    // No value means the parser must reject the line. The array size is deduced from the
    // initializers, so a row with the wrong number of cells does not compile.
    std::optional<std::array<const char*, 4>> sales;  // sequence, item, quantity, price
    std::optional<std::array<const char*, 5>> shortage;
};

// Sales drops empty cells and then needs at least four: the first is the sequence, the last two
// are quantity and price, and those between are rejoined as the item. "1 | a | b | c | d | e"
// gives item "a | b | c", quantity "d" and price "e". Shortage works by position: empty cells
// count, at least four are needed, a missing fifth is filled with an empty text and cells past the
// fifth are cut. So " | | | " is a shortage row but not a sales row.
const CellsCase kCells[] = {
    {{"ThreeCells"}, "1 | Cable | 5,000", std::nullopt, std::nullopt},
    {{"FourCells"}, "1 | Cable | 2 | 5,000", std::array{"1", "Cable", "2", "5,000"},
     std::array{"1", "Cable", "2", "5,000", ""}},
    {{"FiveCellsJoinTheItem"}, "1 | iPhone | Black | 1 | 900", std::array{"1", "iPhone | Black", "1", "900"},
     std::array{"1", "iPhone", "Black", "1", "900"}},
    {{"SixCells"}, "1 | a | b | c | d | e", std::array{"1", "a | b | c", "d", "e"},
     std::array{"1", "a", "b", "c", "d"}},
    {{"EmptyCellsDropForSales"}, "1 |  | Cable | 2 | 5,000", std::array{"1", "Cable", "2", "5,000"},
     std::array{"1", "", "Cable", "2", "5,000"}},
    {{"ShortageLineEndsInABar"}, "1 | Screen | 0 | 2 |", std::array{"1", "Screen", "0", "2"},
     std::array{"1", "Screen", "0", "2", ""}},
    {{"EmptyCellsCountForShortage"}, " | | | ", std::nullopt, std::array{"", "", "", "", ""}},
    {{"NoBars"}, "Screen 0 2", std::nullopt, std::nullopt},
};

class TableLines : public ::testing::TestWithParam<CellsCase>
{
};

TEST_P(TableLines, EachTableParsesItsCellsByItsOwnRule)
{
    const CellsCase& row = GetParam();
    const auto sales = parseSalesItemLine(u8(row.line));
    // Equal presence is required first, so the expected array can be dereferenced inside the
    // branch. A mismatch ends the case before the shortage parser runs.
    ASSERT_EQ(sales.has_value(), row.sales.has_value());
    if (sales) {
        EXPECT_EQ(sales->sequence, u8((*row.sales)[0]));
        EXPECT_EQ(sales->item, u8((*row.sales)[1]));
        EXPECT_EQ(sales->quantity, u8((*row.sales)[2]));
        EXPECT_EQ(sales->price, u8((*row.sales)[3]));
    }
    const auto shortage = parseInventoryShortageTableLine(u8(row.line));
    ASSERT_EQ(shortage.has_value(), row.shortage.has_value());
    if (shortage) {
        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ((*shortage)[i], u8((*row.shortage)[i])) << i;
    }
}
INSTANTIATE_TEST_SUITE_P(Lines, TableLines, ::testing::ValuesIn(kCells), CaseName());

// --- the page model --------------------------------------------------------------------------

struct PageCase : NamedCase
{
    double y;
    double height;
    double expected;  // where the card starts
};

// A4: W = 1428, s = 1.19, g = 49.98, page 2081 px; a page's usable bottom is 2031.02 and the
// reserve 85.68.
const double kS = 1428 / 1200.0;
const double kG = 42 * kS;
// A card should end above 2031.02 - 85.68 = 1945.34 on the first page. One from 600 to 1000 stays,
// while one from 1500 to 2000 moves to the next page's top margin, 2081 + 49.98 = 2130.98. The
// third height, 1896.36, is one pixel more than a page can hold, so moving would not help and the
// card stays. On the second page the same limits lie 2081 px lower.
const PageCase kPages[] = {
    {{"FitsWithRoom"}, 600, 400, 600},
    {{"EndsInTheReserveMoves"}, 1500, 500, 2081 + kG},
    {{"TallerThanAPageStays"}, 1500, 2081 - 2 * kG - 72 * kS + 1, 1500},
    {{"JustUnderAPageTopNeverMoves"}, 2081 + kG + 12 * kS - 0.5, 1900, 2081 + kG + 12 * kS - 0.5},
    {{"SecondPageMovesToTheThird"}, 2081 + 1800, 300, 2 * 2081 + kG},
};

class PageModel : public ::testing::TestWithParam<PageCase>
{
};

TEST_P(PageModel, CardsKeepOffThePageCuts)
{
    const PageCase& row = GetParam();
    ReportPageModel model;
    model.pageHeight = reportImagePageHeightPx(1428, 210);
    // The expected positions in the table are built on 2081, so a different page height would make
    // the comparison below meaningless.
    ASSERT_EQ(model.pageHeight, 2081);
    model.margin = kG;
    model.scale = kS;
    // Positions are sums of scaled doubles, so a tiny tolerance absorbs rounding.
    EXPECT_NEAR(model.placeCard(row.y, row.height), row.expected, 1e-9);
}
INSTANTIATE_TEST_SUITE_P(A4, PageModel, ::testing::ValuesIn(kPages), CaseName());

TEST(ReportPageHeights, A5AndA4PagesAndNoneOnARoll)
{
    // The arguments are the image width in pixels and the paper width in millimetres. A result of
    // 0 means the paper has no pages, as on the 80 mm roll.
    EXPECT_EQ(reportImagePageHeightPx(1008, 148), 1496);
    EXPECT_EQ(reportImagePageHeightPx(1428, 210), 2081);
    EXPECT_EQ(reportImagePageHeightPx(544, 80), 0);
    // A default model has no page height and acts as a roll: with no cuts to avoid, even a 5000 px
    // card stays at the position it was given.
    ReportPageModel roll;
    EXPECT_EQ(roll.placeCard(8000, 5000), 8000);
}

} // namespace
