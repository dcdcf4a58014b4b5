// The roadmap pane's texts in the interface's language.
#include "settings/roadmap_pane_state.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// The arguments are the Arabic text, the English text and whether Arabic is wanted. The wanted
// language is tried first and a text of blanks counts as missing, so "  " with " English " gives
// "English" even in Arabic. When both are blank the result is empty, which compares equal to a
// null QString.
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
    // Expected for the latest lines and for the group's items alike, since the test feeds both
    // from the same two lists.
    QStringList expectedLatest;
    QString expectedTitle;
};

// GoogleTest finds this by argument lookup and prints the case's name in a failure; without it the
// struct would be shown as raw bytes.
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
    // The group must survive even when its title and items are blank in both languages, as in
    // NothingInEitherIsEmpty. The assertion also guards the front() calls below.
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

// An empty map lacks each key that is read, and the missing ones must come out as empty values.
TEST(RoadmapInLanguage, MissingContentShowsNothing)
{
    const RoadmapText text = roadmapText({}, true);
    EXPECT_TRUE(text.tagline.isEmpty());
    EXPECT_TRUE(text.latest.isEmpty());
    EXPECT_TRUE(text.groups.isEmpty());
}

} // namespace
