// The tolerant readers of the compatibility service's replies: one table per reader, then the
// whole reply.
#include "compatibility/rules/compatibility_records.h"
#include "support/named_case.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using nlohmann::ordered_json;

namespace {

// A malformed literal makes parse throw, so a typing error in a table fails its own case instead
// of reading as null.
ordered_json parsed(const char* text)
{
    return ordered_json::parse(text);
}

// NamedCase is an aggregate base, so each row opens with its name in inner braces. That name goes
// through CaseName() into the test's name, so within one table it must be unique and hold only
// letters, digits and underscores.
struct StringCase : NamedCase
{
    const char* json;
    const char* expected;
};
class CompatString : public ::testing::TestWithParam<StringCase> {};

TEST_P(CompatString, GivesTheUsualTextForm)
{
    // QString treats null and empty as equal, so an expected "" accepts either form.
    EXPECT_EQ(compatString(parsed(GetParam().json)), QString::fromUtf8(GetParam().expected));
}

// A real keeps its type in the text: 12.0 gives "12.0", not "12". Null, lists and objects have no
// text form and give an empty string, which is what lets the list readers below drop such entries.
INSTANTIATE_TEST_SUITE_P(Readers, CompatString, ::testing::Values(
    StringCase{{"Null"}, "null", ""},
    StringCase{{"TextTrimmed"}, R"("  Galaxy A12 ")", "Galaxy A12"},
    StringCase{{"Integer"}, "12", "12"},
    StringCase{{"RealKeepsItsFraction"}, "12.5", "12.5"},
    StringCase{{"WholeRealStaysReal"}, "12.0", "12.0"},
    StringCase{{"Boolean"}, "true", "true"},
    StringCase{{"List"}, "[1,2]", ""},
    StringCase{{"Object"}, R"({"a":1})", ""}), CaseName());

struct IntCase : NamedCase
{
    const char* json;
    qint64 expected;
};
class CompatInt : public ::testing::TestWithParam<IntCase> {};

TEST_P(CompatInt, ReadsWholeNumbersOnly)
{
    EXPECT_EQ(compatInt(parsed(GetParam().json)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Readers, CompatInt, ::testing::Values(
    IntCase{{"Integer"}, "12", 12},
    IntCase{{"Text"}, R"(" 12 ")", 12},
    IntCase{{"SignedText"}, R"("-7")", -7},
    IntCase{{"RealTruncated"}, "12.9", 12},
    IntCase{{"NegativeRealTowardZero"}, "-3.7", -3},
    IntCase{{"FractionText"}, R"("12.5")", 0},
    IntCase{{"BooleanText"}, R"("true")", 0},
    IntCase{{"Boolean"}, "true", 0},
    IntCase{{"EmptyText"}, R"("")", 0},
    IntCase{{"RealBeyondRange"}, "1e30", 0},
    IntCase{{"Null"}, "null", 0}), CaseName());

struct ListCase : NamedCase
{
    const char* json;
    QStringList expected;
};
class CompatStringList : public ::testing::TestWithParam<ListCase> {};

TEST_P(CompatStringList, KeepsEachTextOnceInItsFirstPlace)
{
    EXPECT_EQ(compatStringList(parsed(GetParam().json)), GetParam().expected);
}

// A lone text is one entry even with a comma in it. In MixedEntries " A " is trimmed first, so the
// following "A" counts as its repeat; the object gives its model, 5 and true give their text, and
// null and the nested list vanish. Among objects, a null model passes on to title and gives "T",
// while a model that is itself an object yields nothing.
INSTANTIATE_TEST_SUITE_P(Readers, CompatStringList, ::testing::Values(
    ListCase{{"SingleTextStaysWhole"}, R"("Redmi 9, Redmi 9A")", {"Redmi 9, Redmi 9A"}},
    ListCase{{"MixedEntries"}, R"([" A ", "A", {"model": "B"}, 5, true, null, [1]])", {"A", "B", "5", "true"}},
    ListCase{{"ObjectMembersInOrder"}, R"([{"name": "N", "device": "D"}, {"model": null, "title": "T"}, {"model": {}}])",
             {"N", "T"}},
    ListCase{{"Null"}, "null", {}},
    ListCase{{"Number"}, "7", {"7"}}), CaseName());

struct MatchesCase : NamedCase
{
    const char* json;
    QStringList titles;
};
class CompatMatches : public ::testing::TestWithParam<MatchesCase> {};

TEST_P(CompatMatches, KeepsEntriesWithATitleInOrder)
{
    QStringList titles;
    // Only title() is compared, so the table fixes which entries survive and how brand and model
    // are joined, not the status.
    for (const CompatibilityMatch& match : compatMatches(parsed(GetParam().json)))
        titles.append(match.title());
    EXPECT_EQ(titles, GetParam().titles);
}

// An entry whose brand and model are both blank has no title and is dropped. Unlike
// compatStringList, repeats are kept, so "A" appears twice. The model may also come from
// modell_name or name, and the brand from brand_name, which gives "B N1". A lone object is not
// taken as a list of one.
INSTANTIATE_TEST_SUITE_P(Readers, CompatMatches, ::testing::Values(
    MatchesCase{{"TextsObjectsAndBlanks"},
                R"(["Redmi 9", {"brand": "Xiaomi", "model": "Redmi 9A", "status": "tested"}, {"brand": " ", "model": ""}])",
                {"Redmi 9", "Xiaomi Redmi 9A"}},
    MatchesCase{{"RepeatsStay"}, R"(["A", "A", 12, null, [1]])", {"A", "A", "12"}},
    MatchesCase{{"ModelUnderOlderNames"}, R"([{"modell_name": "M1"}, {"name": "N1", "brand_name": "B"}])", {"M1", "B N1"}},
    MatchesCase{{"NotAList"}, R"({"model": "A"})", {}}), CaseName());

// Of the four entries the blank one falls away, leaving three matches. The repeated "Redmi 9"
// still counts in matchCount() but appears once in compatibleWith, so the two sizes differ on
// purpose: 3 against 2.
TEST(CompatibilityRecord, MatchesFillTheCompatibleListAndTheCount)
{
    const CompatibilityRecord record = CompatibilityRecord::fromJson(parsed(
        R"({"device": "Redmi 9", "matches": ["Redmi 9", {"brand": "Xiaomi", "model": "Redmi 9A", "status": "tested"},
                                              {"brand": " ", "model": ""}, "Redmi 9"]})"));
    EXPECT_EQ(record.compatibleWith, (QStringList{"Redmi 9", "Xiaomi Redmi 9A"}));
    EXPECT_EQ(record.matchCount(), 3);
    // The status appears only in the visible lines; compatibleWith holds bare titles.
    EXPECT_EQ(compatibilityVisibleMatches(record), (QStringList{"Redmi 9", "Xiaomi Redmi 9A • tested"}));
}

struct KeyCase : NamedCase
{
    const char* json;
    const char* brand;
    const char* device;
};
class MatchKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(MatchKeys, FirstPresentKeyWinsEvenWhenEmpty)
{
    const ordered_json json = parsed(GetParam().json);
    // One object is read both as a match and as a record, because both readers choose among
    // several keys by the same rule.
    EXPECT_EQ(CompatibilityMatch::fromJson(json).brand, QString::fromUtf8(GetParam().brand));
    EXPECT_EQ(CompatibilityRecord::fromJson(json).device, QString::fromUtf8(GetParam().device));
}

// Null counts as absent, so brand falls through to brand_name and device to model. An empty text
// counts as present: brand "" stops the search and "Apple" is not used. In the second row
// source_device also comes before model, giving "X".
INSTANTIATE_TEST_SUITE_P(Readers, MatchKeys, ::testing::Values(
    KeyCase{{"NullPassesOn"}, R"({"brand": null, "brand_name": "Apple", "device": null, "model": "iPhone 11"})", "Apple",
            "iPhone 11"},
    KeyCase{{"EmptyTextWins"}, R"({"brand": "", "brand_name": "Apple", "source_device": "X", "model": "Y"})", "", "X"}),
    CaseName());

struct VisibleCase : NamedCase
{
    const char* json;
    QStringList lines;
};
class VisibleMatches : public ::testing::TestWithParam<VisibleCase> {};

TEST_P(VisibleMatches, ShowsStatusUnlessTheTitleHoldsIt)
{
    EXPECT_EQ(compatibilityVisibleMatches(CompatibilityRecord::fromJson(parsed(GetParam().json))), GetParam().lines);
}

// The status is left out when the title already contains it: "9A" is inside "Xiaomi Redmi 9A", but
// "9a" is not, as case matters. A blank status adds nothing, so the third "A" equals the first two
// and one line remains. Without matches the lines come from compatible_with, trimmed.
INSTANTIATE_TEST_SUITE_P(Readers, VisibleMatches, ::testing::Values(
    VisibleCase{{"StatusAdded"}, R"({"matches": [{"brand": "Xiaomi", "model": "Redmi 9A", "status": "tested"}]})",
                {"Xiaomi Redmi 9A • tested"}},
    VisibleCase{{"StatusInTitle"}, R"({"matches": [{"brand": "Xiaomi", "model": "Redmi 9A", "status": "9A"}]})",
                {"Xiaomi Redmi 9A"}},
    VisibleCase{{"StatusCaseMatters"}, R"({"matches": [{"model": "Redmi 9A", "status": "9a"}]})", {"Redmi 9A • 9a"}},
    VisibleCase{{"RepeatsOnce"}, R"({"matches": ["A", "A", {"model": "A", "status": " "}]})", {"A"}},
    VisibleCase{{"CompatibleWithoutMatches"}, R"({"device": "D", "compatible_with": ["B", " C "]})", {"B", "C"}}),
    CaseName());

struct ReplyCase : NamedCase
{
    const char* json;
    std::size_t records;
    std::size_t categories;
    // Zero also stands for a total or a time that the reply does not give.
    qint64 totalRecords;
    qint64 updatedAtMs;
    const char* error;
};
class SearchReply : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(SearchReply, ReadsWhatIsThereAndDropsEmptyEntries)
{
    const CompatibilitySearchResult result = CompatibilitySearchResult::fromJson(parsed(GetParam().json));
    EXPECT_EQ(result.records.size(), GetParam().records);
    EXPECT_EQ(result.categories.size(), GetParam().categories);
    EXPECT_EQ(result.totalRecords, GetParam().totalRecords);
    EXPECT_EQ(result.updatedAtMs, GetParam().updatedAtMs);
    EXPECT_EQ(result.error, QString::fromUtf8(GetParam().error));
}

// A record needs a device, a compatible list or matches: of the four items in
// RecordKeptByAnyOfThree only the one with a blank device and an empty list goes, leaving 3.
// Totals count only inside summary, so a top-level total_records of 5 reads as 0, while
// updated_at_ms is also read at the top level and gives 99; when both places have a time, the
// summary's 5 beats 9. A summary that is not an object leaves the top-level categories in use.
INSTANTIATE_TEST_SUITE_P(Readers, SearchReply, ::testing::Values(
    ReplyCase{{"OnlyOk"}, R"({"ok": true})", 0, 0, 0, 0, ""},
    ReplyCase{{"ItemsAsText"}, R"({"items": "x"})", 0, 0, 0, 0, ""},
    ReplyCase{{"ItemsOfTexts"}, R"({"items": ["a", "b"]})", 0, 0, 0, 0, ""},
    ReplyCase{{"NullItemsLetDataRead"}, R"({"items": null, "data": [{"device": "A"}]})", 1, 0, 0, 0, ""},
    ReplyCase{{"RecordKeptByAnyOfThree"},
              R"({"items": [{"device": "A"}, {"device": " ", "compatible_with": []}, {"compatible_with": ["B"]},
                            {"matches": ["C"]}]})", 3, 0, 0, 0, ""},
    ReplyCase{{"TotalsOnlyInSummary"}, R"({"total_records": 5, "updated_at_ms": 99})", 0, 0, 0, 99, ""},
    ReplyCase{{"SummaryTotals"}, R"({"summary": {"totalRecords": "7", "updatedAtMs": 5}, "updated_at_ms": 9})", 0, 0, 7, 5,
              ""},
    ReplyCase{{"SummaryAsListUsesTopCategories"}, R"({"summary": [1], "categories": [{"id": "screens"}]})", 0, 1, 0, 0, ""},
    ReplyCase{{"BlankCategoryDropped"}, R"({"summary": {"categories": [{"key": " ", "label": ""}, {"name": "X"}, 5]}})",
              0, 1, 0, 0, ""},
    ReplyCase{{"ErrorCode"}, R"({"ok": false, "error": "google_session_required"})", 0, 0, 0, 0,
              "google_session_required"}), CaseName());

TEST(CompatibilityCategory, ReadsKeysCountsAndSubcategories)
{
    // id and name stand in for key and label. Counts follow compatInt: the text "12" gives 12,
    // 12.9 is cut to 12 and true gives 0. Of the four subcategories the blank one and the bare
    // text are dropped.
    const CompatibilityCategory category = CompatibilityCategory::fromJson(parsed(
        R"({"id": "ic", "name": "IC", "count": "12", "matchCount": 12.9,
            "subCategories": [{"key": "power_ic", "count": true}, {"key": "", "label": " "}, "x", {"name": "Other"}]})"));
    EXPECT_EQ(category.key, u"ic");
    EXPECT_EQ(category.label, u"IC");
    EXPECT_EQ(category.count, 12);
    EXPECT_EQ(category.matchCount, 12);
    // This must stop the test on failure, since the lines below index both elements.
    ASSERT_EQ(category.subCategories.size(), 2u);
    EXPECT_EQ(category.subCategories[0].count, 0);
    EXPECT_EQ(category.subCategories[1].label, u"Other");
}

} // namespace
