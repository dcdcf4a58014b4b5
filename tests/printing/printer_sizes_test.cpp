/*
 * Table-driven checks of the pure functions that turn stored or typed printer settings into paper
 * widths, label presets, roles, raster widths and page formats. Each suite pairs a struct of
 * inputs and expected results with an empty fixture class and one TEST_P body, so a new case is
 * usually one more row. Plain tests cover the preset list, the label rasters and the document
 * formats, where single values matter more than a table. No state is shared between cases. The
 * expected numbers are written by hand, so a change to a preset or a snapping rule has to be
 * repeated here.
 */
#include "core/settings_values.h"
#include "printing/printer_sizes.h"
#include "support/named_case.h"

using SettingsValues::normalizePrinterPaperWidthMm;
using SettingsValues::normalizePrinterRole;

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The input is 64 bits wide while the result is an int, so the Extreme row can pass a value beyond
// the int range and still expect a paper width.
struct WidthCase { const char* name; qint64 input; int snapped; };
class PaperWidthSnap : public ::testing::TestWithParam<WidthCase> {};

TEST_P(PaperWidthSnap, GivesTheNearestWidthAndTheSmallerOnTies)
{
    EXPECT_EQ(normalizePrinterPaperWidthMm(GetParam().input), GetParam().snapped);
}

// The tie rows sit exactly midway: 69 is 11 from both 58 and 80, 114 is 34 from both 80 and 148,
// and 179 is 31 from both 148 and 210. One step further, 70 is 12 from 58 but 10 from 80, so it
// goes up. Values outside the range end at the nearest end, 58 or 210.
INSTANTIATE_TEST_SUITE_P(Widths, PaperWidthSnap, ::testing::Values(
    WidthCase{"TieBetween58And80", 69, 58},
    WidthCase{"TieBetween80And148", 114, 80},
    WidthCase{"TieBetween148And210", 179, 148},
    WidthCase{"JustPastTheTie", 70, 80},
    WidthCase{"Zero", 0, 58},
    WidthCase{"Negative", -40, 58},
    WidthCase{"Huge", 500, 210},
    WidthCase{"Extreme", 9'000'000'000LL, 210},
    WidthCase{"Exact80", 80, 80}),
    CaseName());

struct LabelCase { const char* name; QString input; QString id; };
class LabelSizeLookUp : public ::testing::TestWithParam<LabelCase> {};

// Only the id of the returned preset is compared, so a row cannot tell a real match on auto_38
// from the fallback to it.
TEST_P(LabelSizeLookUp, FindsThePresetByIdThenBySize)
{
    EXPECT_EQ(normalizePrinterLabelSize(GetParam().input).id, GetParam().id);
}

// The preset with id 40x57 is 57 wide and 40 high, so it is reached by two routes: "40x57" matches
// its id, and "57x40" matches no id but equals its width and height. Case, outer blanks and the ×
// sign make no difference. Text that matches neither way, blank text included, ends at auto_38.
INSTANTIATE_TEST_SUITE_P(Labels, LabelSizeLookUp, ::testing::Values(
    LabelCase{"UpperCaseAuto", QStringLiteral("AUTO_38"), QStringLiteral("auto_38")},
    LabelCase{"AutoWithBlanks", QStringLiteral("  auto_38 "), QStringLiteral("auto_38")},
    LabelCase{"UpperCaseX", QStringLiteral("40X30"), QStringLiteral("40x30")},
    LabelCase{"HorizontalBySize", QStringLiteral("57x40"), QStringLiteral("40x57")},
    LabelCase{"HorizontalByTimesSign", QStringLiteral("57×40"), QStringLiteral("40x57")},
    LabelCase{"HorizontalById", QStringLiteral("40x57"), QStringLiteral("40x57")},
    LabelCase{"TimesSignById", QStringLiteral("50×30"), QStringLiteral("50x30")},
    LabelCase{"ThreeDigitSizes", QStringLiteral("100x150"), QStringLiteral("100x150")},
    LabelCase{"ZeroHeight", QStringLiteral("38x0"), QStringLiteral("auto_38")},
    LabelCase{"OneDigit", QStringLiteral("1x1"), QStringLiteral("auto_38")},
    LabelCase{"UnknownSize", QStringLiteral("99x99"), QStringLiteral("auto_38")},
    LabelCase{"NoPresetOfThatSize", QStringLiteral("90x60"), QStringLiteral("auto_38")},
    LabelCase{"FourDigits", QStringLiteral("1000x50"), QStringLiteral("auto_38")},
    LabelCase{"Blank", QStringLiteral("   "), QStringLiteral("auto_38")},
    LabelCase{"Garbage", QStringLiteral("label"), QStringLiteral("auto_38")}),
    CaseName());

TEST(LabelPresets, KeepTheirMenuOrderAndTheTwoExceptions)
{
    const auto& presets = printerLabelSizePresets();
    // An ASSERT, because the fixed indexes below would be out of range in a shorter list.
    ASSERT_EQ(presets.size(), 28);
    EXPECT_EQ(presets.front().id, QStringLiteral("auto_38"));
    EXPECT_EQ(presets.front().heightMm, 0);
    EXPECT_EQ(presets.back().id, QStringLiteral("100x150"));
    // The one preset whose id reads height first, pinned by position and by both measures.
    EXPECT_EQ(presets.at(10).id, QStringLiteral("40x57"));
    EXPECT_EQ(presets.at(10).widthMm, 57);
    EXPECT_EQ(presets.at(10).heightMm, 40);
    // 80x30 comes before 70x40, so the list is not sorted by width and sorting it would break this
    // order.
    EXPECT_EQ(presets.at(18).id, QStringLiteral("80x30"));
    EXPECT_EQ(presets.at(19).id, QStringLiteral("70x40"));
    // Two presets share one English label, so that label cannot serve as a key; the id can.
    EXPECT_EQ(presets.at(23).labelEn, presets.at(26).labelEn);
    // Every other id reads as its width, x and height.
    for (const PrinterLabelSizePreset& p : presets) {
        // Built from its measures, 40x57 would read 57x40, and auto_38 would end in x0 because its
        // height is 0.
        if (p.id != QLatin1String("auto_38") && p.id != QLatin1String("40x57")) {
            EXPECT_EQ(p.id, QStringLiteral("%1x%2").arg(p.widthMm).arg(p.heightMm));
        }
    }
}

struct RoleCase { const char* name; QString input; QString role; };
class PrinterRole : public ::testing::TestWithParam<RoleCase> {};

TEST_P(PrinterRole, IsReceiptsOnlyForReceiptWords)
{
    EXPECT_EQ(normalizePrinterRole(GetParam().input), GetParam().role);
}

// Case and outer blanks are ignored for the receipt words. Everything else, an empty or null
// string too, falls to labels.
INSTANTIATE_TEST_SUITE_P(Roles, PrinterRole, ::testing::Values(
    RoleCase{"Receipt", QStringLiteral(" Receipt "), QStringLiteral("receipts")},
    RoleCase{"UpperReceipts", QStringLiteral(" RECEIPTS"), QStringLiteral("receipts")},
    RoleCase{"Label", QStringLiteral("label"), QStringLiteral("labels")},
    RoleCase{"Labels", QStringLiteral("labels"), QStringLiteral("labels")},
    RoleCase{"Other", QStringLiteral("printer"), QStringLiteral("labels")},
    RoleCase{"Blank", QStringLiteral(""), QStringLiteral("labels")},
    RoleCase{"None", QString(), QStringLiteral("labels")}),
    CaseName());

struct PaperCase { const char* name; int width; const char* label; int rasterPx; bool document; };
class PaperSizes : public ::testing::TestWithParam<PaperCase> {};

TEST_P(PaperSizes, NameRasterAndDocumentFlagFollowTheSnappedWidth)
{
    const PaperCase& c = GetParam();
    EXPECT_EQ(printerPaperSizeLabelForWidth(c.width), QString::fromLatin1(c.label));
    EXPECT_EQ(printRasterWidthPx(c.width), c.rasterPx);
    // The flag is asked of the snapped width, whereas the two calls above take the raw one and so
    // must snap for themselves. For 100, which is 20 from 80 and 48 from 148, all three answer as
    // for 80.
    EXPECT_EQ(isDocumentPaper(normalizePrinterPaperWidthMm(c.width)), c.document);
}

INSTANTIATE_TEST_SUITE_P(Papers, PaperSizes, ::testing::Values(
    PaperCase{"Roll58", 58, "58mm", 360, false},
    PaperCase{"Roll80", 80, "80mm", 544, false},
    PaperCase{"A5", 148, "A5", 1008, true},
    PaperCase{"A4", 210, "A4", 1428, true},
    PaperCase{"HundredSnapsTo80", 100, "80mm", 544, false}),
    CaseName());

// The 60 mm label gets 304 pixels on 58 mm paper, not the 360 of a 58 mm receipt roll. At 70 mm
// the label moves to 80 mm paper and the same 544 pixels as that roll.
TEST(LabelRasters, AreNarrowBelowSeventyMillimetres)
{
    EXPECT_EQ(labelEscRasterWidthPx(normalizePrinterLabelSize(QStringLiteral("60x40"))), 304);
    EXPECT_EQ(labelEscPaperSizeMm(normalizePrinterLabelSize(QStringLiteral("60x40"))), 58);
    EXPECT_EQ(labelEscRasterWidthPx(normalizePrinterLabelSize(QStringLiteral("70x40"))), 544);
    EXPECT_EQ(labelEscPaperSizeMm(normalizePrinterLabelSize(QStringLiteral("70x40"))), 80);
}

// Sizes are expected in millimetres and scaled to points in the test body; marginMm stands for the
// left and bottom margins alike.
struct FormatCase { const char* name; double width; double height; double wMm; double hMm; double marginMm; };
class PreviewPageFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(PreviewPageFormat, FollowsThePaperOfTheJob)
{
    const FormatCase& c = GetParam();
    const PrintPageFormat f = pdfPreviewPageFormat(c.width, c.height);
    EXPECT_NEAR(f.widthPt, c.wMm * kPointsPerMm, 1e-6);
    EXPECT_NEAR(f.heightPt, c.hMm * kPointsPerMm, 1e-6);
    EXPECT_NEAR(f.marginLeftPt, c.marginMm * kPointsPerMm, 1e-6);
    EXPECT_NEAR(f.marginBottomPt, c.marginMm * kPointsPerMm, 1e-6);
}

// With no height given, the page is 2.2 times as high as wide: 80 gives 176, 58 gives 127.6 and 38
// gives 83.6. A width of zero or NaN counts as 80. The A4 and A5 widths override the height passed
// in, and of these rows only A4 has a margin.
INSTANTIATE_TEST_SUITE_P(Formats, PreviewPageFormat, ::testing::Values(
    FormatCase{"A4AnyHeight", 210, 50, 210, 297, 20},
    FormatCase{"A5IgnoresHeight", 148, 100, 148, 210, 0},
    FormatCase{"NothingGiven", 0, 0, 80, 176, 0},
    FormatCase{"NotANumber", std::nan(""), 0, 80, 176, 0},
    FormatCase{"Label", 40, 57, 40, 57, 0},
    FormatCase{"Roll58", 58, 0, 58, 127.6, 0},
    FormatCase{"AutoLabel", 38, 0, 38, 83.6, 0}),
    CaseName());

TEST(DocumentPageFormats, AreA4WithMarginsElseA5WithoutAndA4ForRollJobs)
{
    const PrintPageFormat a4 = documentPageFormatForPaperWidthMm(210);
    // Written out in points rather than through kPointsPerMm, so these values do not move with
    // that constant: 210 mm × 72 / 25.4 is 595.2756, and the 20 mm margin is 56.6929.
    EXPECT_NEAR(a4.widthPt, 595.275590551181, 1e-6);
    EXPECT_NEAR(a4.heightPt, 841.8897637795275, 1e-6);
    EXPECT_NEAR(a4.marginTopPt, 56.69291338582677, 1e-6);
    const PrintPageFormat a5 = documentPageFormatForPaperWidthMm(148);
    EXPECT_NEAR(a5.widthPt, 419.52755905511816, 1e-6);
    EXPECT_EQ(a5.marginTopPt, 0);
    // A PDF job on a roll hands the service A4: the PDF keeps its own page size.
    EXPECT_EQ(systemPrintPageFormatForPaperWidthMm(58), a4);
    EXPECT_EQ(systemPrintPageFormatForPaperWidthMm(148), a5);
}

struct LabelTextCase { const char* name; double width; double height; QString label; };
class PreviewPaperLabel : public ::testing::TestWithParam<LabelTextCase> {};

TEST_P(PreviewPaperLabel, NamesThePaper)
{
    EXPECT_EQ(printPreviewPaperLabel(GetParam().width, GetParam().height), GetParam().label);
}

// Both measures are rounded, 49.6 to 50 and 29.5 to 30. Without a height the width is read as a
// roll, and this is not the nearest-width rule: 60 reads as 58mm, but 40 stays 40mm.
INSTANTIATE_TEST_SUITE_P(PaperLabels, PreviewPaperLabel, ::testing::Values(
    LabelTextCase{"Label", 50, 30, QStringLiteral("50×30mm")},
    LabelTextCase{"LabelRounded", 49.6, 29.5, QStringLiteral("50×30mm")},
    LabelTextCase{"A4", 210, 0, QStringLiteral("A4")},
    LabelTextCase{"A5WithHeight", 148, 100, QStringLiteral("A5")},
    LabelTextCase{"Roll80", 80, 0, QStringLiteral("80mm")},
    LabelTextCase{"SixtyReadsAs58", 60, 0, QStringLiteral("58mm")},
    LabelTextCase{"Narrow", 40, 0, QStringLiteral("40mm")}),
    CaseName());

} // namespace
