#include "shell/rules/desktop_utility_rules.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct StockRowCase : NamedCase
{
    int quantity;
    int minimum;
    double fill;
    int shortage;
    bool empty;
};

class LowStockRow : public ::testing::TestWithParam<StockRowCase> {};

TEST_P(LowStockRow, FillShortageAndColour)
{
    const auto& c = GetParam();
    const auto figures = lowStockRowFigures(c.quantity, c.minimum);
    EXPECT_DOUBLE_EQ(figures.fillRatio, c.fill);
    EXPECT_EQ(figures.shortage, c.shortage);
    EXPECT_EQ(figures.isEmpty, c.empty);
}

INSTANTIATE_TEST_SUITE_P(Rows, LowStockRow, ::testing::Values(
    StockRowCase{"RetailOutOfThree", 0, 3, 0, 3, true},
    StockRowCase{"NoMinimumAndEmptyIsFullBar", 0, 0, 1, 0, true},
    StockRowCase{"TwoOfFive", 2, 5, 0.4, 3, false},
    StockRowCase{"NegativeQuantityClampsBar", -1, 4, 0, 5, true},
    StockRowCase{"AtMinimum", 4, 4, 1, 0, false}),
    CaseName());

TEST(PaneHeader, ActionsMoveUnderTheTitleBelow720)
{
    EXPECT_FALSE(paneHeaderActionsBeside(719.9));
    EXPECT_TRUE(paneHeaderActionsBeside(720));
}

TEST(RoadmapTagline, FallsBackToTheOtherLanguageAndTrims)
{
    EXPECT_EQ(roadmapTagline(QStringLiteral(" عربي "), QStringLiteral("English"), true), QStringLiteral("عربي"));
    EXPECT_EQ(roadmapTagline(QStringLiteral("  "), QStringLiteral(" English "), true), QStringLiteral("English"));
    EXPECT_EQ(roadmapTagline(QStringLiteral("عربي"), QString(), false), QStringLiteral("عربي"));
    EXPECT_EQ(roadmapTagline(QStringLiteral(" "), QStringLiteral(" "), false), QString());
}

struct RoadmapCase
{
    const char* name;
    bool arabic;
    QStringList latestAr;
    QStringList latestEn;
    QString groupTitleAr;
    QString groupTitleEn;
    QStringList expectedLatest;
    QString expectedTitle;
};

void PrintTo(const RoadmapCase& c, std::ostream* os) { *os << c.name; }

class RoadmapInLanguage : public ::testing::TestWithParam<RoadmapCase> {};

// A roadmap is often written in one language only: the pane must show it in the other
// rather than an empty card, and never mix a blank list of its own language into it.
TEST_P(RoadmapInLanguage, TakesTheOtherLanguageOnlyWhereItsOwnIsBlank)
{
    const auto& c = GetParam();
    const QVariantMap group{{QStringLiteral("titleAr"), c.groupTitleAr}, {QStringLiteral("titleEn"), c.groupTitleEn},
                            {QStringLiteral("itemsAr"), c.latestAr}, {QStringLiteral("itemsEn"), c.latestEn}};
    const QVariantMap content{{QStringLiteral("latestFeaturesAr"), c.latestAr},
                              {QStringLiteral("latestFeaturesEn"), c.latestEn},
                              {QStringLiteral("activeGroups"), QVariantList{group}}};
    const RoadmapText text = roadmapText(content, c.arabic);
    EXPECT_EQ(text.latest, c.expectedLatest);
    ASSERT_EQ(text.groups.size(), 1);
    EXPECT_EQ(text.groups.front().title, c.expectedTitle);
    EXPECT_EQ(text.groups.front().items, c.expectedLatest);
}

INSTANTIATE_TEST_SUITE_P(Roadmaps, RoadmapInLanguage, ::testing::Values(
    RoadmapCase{"ArabicInArabic", true, {"أ"}, {"A"}, "عنوان", "Title", {"أ"}, "عنوان"},
    RoadmapCase{"EnglishInEnglish", false, {"أ"}, {"A"}, "عنوان", "Title", {"A"}, "Title"},
    RoadmapCase{"ArabicOnlyShowsInEnglish", false, {"أ", "ب"}, {}, "عنوان", "", {"أ", "ب"}, "عنوان"},
    RoadmapCase{"EnglishOnlyShowsInArabic", true, {}, {"A"}, "", "Title", {"A"}, "Title"},
    RoadmapCase{"NothingInEitherIsEmpty", true, {}, {}, "", "", {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RoadmapInLanguage, MissingContentShowsNothing)
{
    const RoadmapText text = roadmapText({}, true);
    EXPECT_TRUE(text.tagline.isEmpty());
    EXPECT_TRUE(text.latest.isEmpty());
    EXPECT_TRUE(text.groups.isEmpty());
}

} // namespace

namespace {

struct LineCase : NamedCase
{
    QStringList parts;
    bool rightToLeft;
    QString expected;
};

class DisplayLine : public ::testing::TestWithParam<LineCase> {};

// An Arabic name before a Latin model keeps its place only when each part is isolated and the
// line opens with the page's direction mark; blank parts leave no dangling separator.
TEST_P(DisplayLine, IsolatesEachPartAndSkipsBlanks)
{
    EXPECT_EQ(joinedDisplayLine(GetParam().parts, GetParam().rightToLeft), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Lines, DisplayLine, ::testing::Values(
    LineCase{"ArabicNameInEnglishPage", {QStringLiteral("سارة محمود"), QStringLiteral("Galaxy A54")}, false,
             QStringLiteral("\u200E\u2068سارة محمود\u2069 • \u2068Galaxy A54\u2069")},
    LineCase{"LatinNameInArabicPage", {QStringLiteral("Karwan"), QStringLiteral("Pixel 7")}, true,
             QStringLiteral("\u200F\u2068Karwan\u2069 • \u2068Pixel 7\u2069")},
    LineCase{"BlankPartsLeftOut", {QStringLiteral("  "), QStringLiteral(" CSE-1 "), QString()}, false,
             QStringLiteral("\u200E\u2068CSE-1\u2069")}),
    CaseName());

} // namespace
