// The catalog's pure readers: the filter and sort table, the category tree with unknown
// parents and cycles, typed prices, amounts, the banner ratio, the list reader and the message
// table.
#include "tools_store/rules/tools_store_catalog.h"
#include "support/named_case.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QtCore/QStringList>

using nlohmann::ordered_json;

namespace {

// Builds one service object. The price, groupId and categoryIds arrive as JSON values rather than
// C++ types, so a case can hand over a number, a text or a list and see how the readers take each;
// groupId is given below both as 12 and as "12".
ordered_json svc(const char* id, const char* name, ordered_json price, ordered_json groupId = 0,
                 ordered_json categoryIds = ordered_json::array(), const char* info = "", const char* groupName = "")
{
    ordered_json s{{"id", id}, {"name", name}, {"groupId", groupId}, {"categoryIds", categoryIds}, {"info", info},
                   {"groupName", groupName}};
    // A null price leaves the key out altogether, so the "none" row is a service without a price
    // field, not one whose price is null.
    if (!price.is_null())
        s["price"] = price;
    return s;
}

// Returns the ids of the kept services in their sorted order. filteredServices() answers positions
// in the list that toolsStoreMaps() makes, where entries that are not objects are already dropped.
// The ids must therefore be read from maps: indexing services directly would pick the wrong entry
// as soon as something was skipped.
QStringList filteredIds(const ordered_json& services, const ToolsStoreFilter& filter)
{
    const ordered_json data{{"services", services}};
    const ToolsStoreCatalog catalog(data);
    const std::vector<ordered_json> maps = toolsStoreMaps(services);
    QStringList ids;
    for (int position : filteredServices(catalog, filter))
        ids.append(toolsStoreText(maps[std::size_t(position)], "id"));
    return ids;
}

struct FilterCase : NamedCase
{
    ordered_json services;
    ToolsStoreFilter filter;
    QStringList expected;
};

class ServiceFilter : public ::testing::TestWithParam<FilterCase>
{
};

TEST_P(ServiceFilter, KeepsAndOrdersTheServices)
{
    EXPECT_EQ(filteredIds(GetParam().services, GetParam().filter), GetParam().expected);
}

// An absent bound leaves that side open. Both bounds are inclusive: the case with 10 and 10 keeps
// the services priced exactly 10.
ToolsStoreFilter withRange(std::optional<double> min, std::optional<double> max)
{
    ToolsStoreFilter f;
    f.minPrice = min;
    f.maxPrice = max;
    return f;
}
ToolsStoreFilter withSort(ToolsStoreProductSort sort)
{
    ToolsStoreFilter f;
    f.sort = sort;
    return f;
}
ToolsStoreFilter withCategory(const char* id)
{
    ToolsStoreFilter f;
    f.categoryId = QString::fromLatin1(id);
    return f;
}
ToolsStoreFilter withQuery(const char* query)
{
    ToolsStoreFilter f;
    f.query = QString::fromUtf8(query);
    return f;
}

// Under a maximum of 10, the missing price and "abc" both count as 0 and lead the result, "bad
// text" before "no price". The prices 10 and "10" then tie and go by name too, while 20.5 is
// dropped. That gives text, none, ten, tenText, and shows that an unset sort means ascending
// price.
const ordered_json kPriced = ordered_json::array(
    {svc("none", "no price", nullptr), svc("text", "bad text", "abc"), svc("ten", "ten", 10), svc("tenText", "ten text", "10"),
     svc("twenty", "twenty", 20.5)});
// The two prices of 5 tie. Sorting by descending price turns the prices round but not the tie:
// Alpha still precedes beta, then gamma follows at 1. With b listed before a, a sort that merely
// kept the input order of equal prices would fail.
const ordered_json kTies = ordered_json::array({svc("b", "beta", 5), svc("a", "Alpha", 5), svc("c", "gamma", 1)});
// Category 12 matches through a groupId of 12 or "12", or through an entry of the categoryIds
// list. The textIds row has the bare text "12" where a list belongs and is not kept. Asking for
// "1" must find nothing, because ids are compared whole and not by prefix.
const ordered_json kCategories = ordered_json::array(
    {svc("group", "group number", 1, 12), svc("list", "in list", 2, 7, ordered_json::array({"3", 12})),
     svc("textIds", "text ids", 3, 7, "12"), svc("groupText", "group text", 4, "12"), svc("other", "other", 5, 7)});
// The query is trimmed and lower-cased, so "  IMEI " finds "unlock by imei" in one service's info
// and "IMEI checks" in another's groupName. "service aunlock" would match only if "Service A" and
// "unlock by imei" were joined with nothing between them, so it must find nothing.
const ordered_json kSearch = ordered_json::array(
    {svc("info", "Service A", 1, 0, ordered_json::array(), "unlock by imei"),
     svc("group", "Service B", 2, 0, ordered_json::array(), "", "IMEI checks"),
     svc("arabic", "فك شبكة", 3, 0, ordered_json::array(), "خدمة سريعة"), svc("miss", "Other", 4)});

INSTANTIATE_TEST_SUITE_P(
    Catalog, ServiceFilter,
    ::testing::Values(
        FilterCase{"MissingAndUnreadablePricesCountAsZero", kPriced, withRange(std::nullopt, 10),
                   {"text", "none", "ten", "tenText"}},
        FilterCase{"AnyMinimumAboveZeroDropsUnpriced", kPriced, withRange(0.01, std::nullopt), {"ten", "tenText", "twenty"}},
        FilterCase{"EqualBoundsKeepExactlyThatPrice", kPriced, withRange(10, 10), {"ten", "tenText"}},
        FilterCase{"EqualPricesGoByNameAscending", kTies, withSort(ToolsStoreProductSort::PriceAscending), {"c", "a", "b"}},
        FilterCase{"EqualPricesGoByNameWhenDescending", kTies, withSort(ToolsStoreProductSort::PriceDescending),
                   {"a", "b", "c"}},
        FilterCase{"NameOrderIgnoresCase", kTies, withSort(ToolsStoreProductSort::Name), {"a", "b", "c"}},
        FilterCase{"CategoryMatchesGroupOrListedIdsOnly", kCategories, withCategory("12"), {"group", "list", "groupText"}},
        FilterCase{"NoAncestorMatchWithoutItsId", kCategories, withCategory("1"), {}},
        FilterCase{"QueryTrimmedAndLowerCasedMatchesInfo", kSearch, withQuery("  IMEI "), {"info", "group"}},
        FilterCase{"ArabicQueryMatchesInfo", kSearch, withQuery("سريعة"), {"arabic"}},
        FilterCase{"QueryDoesNotSpanFieldsWithoutTheBlank", kSearch, withQuery("service aunlock"), {}}),
    CaseName());

// The service y is entry 3 of the raw list but position 1 among the objects, since 7 and "text"
// are skipped. Its price of 1 puts it before x at 2 under the default sort.
TEST(ServiceCatalog, SkipsEntriesThatAreNotObjectsAndKeepsPositionsOfTheMaps)
{
    const ordered_json services = ordered_json::array({7, svc("x", "first", 2), "text", svc("y", "second", 1)});
    EXPECT_EQ(filteredIds(services, {}), (QStringList{"y", "x"}));
    // A services value that is not a list, and a root that is not an object, both give an empty
    // catalog.
    EXPECT_EQ(ToolsStoreCatalog(ordered_json{{"services", "not a list"}}).size(), 0);
    EXPECT_EQ(ToolsStoreCatalog(ordered_json::array()).size(), 0);
}

// Comparing dumps checks both the order of the objects and that each comes through unchanged.
TEST(ServiceCatalog, MapsKeepsObjectsInOrder)
{
    const auto maps = toolsStoreMaps(ordered_json::parse(R"([{"a":1},2,"t",{"b":2}])"));
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(maps[0].dump(), R"({"a":1})");
    EXPECT_EQ(maps[1].dump(), R"({"b":2})");
    // Only a list is read for its objects: a single object at the top is not taken as a list of
    // one.
    for (const char* other : {R"({"a":1})", R"("text")", "null"})
        EXPECT_TRUE(toolsStoreMaps(ordered_json::parse(other)).empty()) << other;
}

// --- the tree ------------------------------------------------------------------------------

std::vector<ToolsStoreCategory> tree(const char* json)
{
    return toolsStoreCategories(ordered_json::parse(json));
}
QStringList ids(const std::vector<ToolsStoreCategory>& categories)
{
    QStringList list;
    for (const ToolsStoreCategory& c : categories)
        list.append(c.id);
    return list;
}

// Parent 99 does not exist and the parent of "4" is empty, so both join 1 at the top instead of
// vanishing from the tree. Ids come out as texts whether the JSON had a number or a text.
TEST(CategoryTree, UnknownParentShowsAtTheTop)
{
    const auto categories = tree(R"([{"id":1},{"id":2,"parentId":1},{"id":3,"parentId":99},{"id":"4","parentId":""}])");
    EXPECT_EQ(ids(rootCategories(categories)), (QStringList{"1", "3", "4"}));
    EXPECT_EQ(ids(childCategories(categories, "1")), (QStringList{"2"}));
}

// The walk goes from the asked id up through its parents, 3, 2, 1, and is returned the other way
// round. Ids and parentIds mix numbers and texts here, so a link holds only if both sides are
// compared as text. An unknown or empty id gives an empty path, and an unknown one an empty root
// id.
TEST(CategoryTree, PathRunsFromTheRootAndNumbersMatchTexts)
{
    const auto categories = tree(R"([{"id":1,"parentId":null},{"id":"2","parentId":1},{"id":3,"parentId":"2"}])");
    EXPECT_EQ(ids(categoryPath(categories, "3")), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(selectedRootCategoryId(categories, "3"), "1");
    EXPECT_TRUE(categoryPath(categories, "42").empty());
    EXPECT_TRUE(categoryPath(categories, "").empty());
    EXPECT_EQ(selectedRootCategoryId(categories, "42"), "");
}

// From 3 the walk visits 2 and 1, then meets 3 again and stops, so the path is 1, 2, 3 with no id
// twice. A category that is its own parent gives just itself. Without the check for repeats, such
// data would keep the walk going for ever.
TEST(CategoryTree, CycleEndsAtTheFirstRepeatedId)
{
    const auto categories = tree(R"([{"id":1,"parentId":3},{"id":2,"parentId":1},{"id":3,"parentId":2}])");
    EXPECT_EQ(ids(categoryPath(categories, "3")), (QStringList{"1", "2", "3"}));
    const auto self = tree(R"([{"id":5,"parentId":5}])");
    EXPECT_EQ(ids(categoryPath(self, "5")), (QStringList{"5"}));
    // Every member of the cycle has a known parent: none is a root.
    EXPECT_TRUE(rootCategories(categories).empty());
}

// A count may be a whole number or a text holding one; "12.5" leaves it unset rather than rounded.
// A depth must be a number: 2.7 is cut to 2, 9 is held down to 3, -3 is raised to 0, and the text
// "1" falls back to 0.
TEST(CategoryTree, ReadsCountsAndDepthsCautiously)
{
    const auto categories = tree(
        R"([{"id":1,"serviceCount":"12","depth":2.7},{"id":2,"serviceCount":12,"depth":9},{"id":3,"serviceCount":"12.5","depth":"1"},{"id":4,"depth":-3}])");
    ASSERT_EQ(categories.size(), 4u);
    EXPECT_EQ(categories[0].serviceCount, 12);
    EXPECT_EQ(categories[0].depth, 2);
    EXPECT_EQ(categories[1].serviceCount, 12);
    EXPECT_EQ(categories[1].depth, 3);
    EXPECT_FALSE(categories[2].serviceCount.has_value());
    EXPECT_EQ(categories[2].depth, 0);
    EXPECT_EQ(categories[3].depth, 0);
}

// --- typed prices and amounts ----------------------------------------------------------------

struct PriceCase : NamedCase
{
    // UTF-16 text, so that the Arabic-Indic digits and their decimal separator reach the parser
    // exactly as written.
    const char16_t* text;
    std::optional<double> expected;
};
class TypedPrice : public ::testing::TestWithParam<PriceCase>
{
};
TEST_P(TypedPrice, Reads)
{
    EXPECT_EQ(parseProductPrice(QString::fromUtf16(GetParam().text)), GetParam().expected);
}
// Commas and blanks are removed before reading, so "  1,250.75 " gives 1250.75 and " , " leaves
// nothing to read. "inf" is refused although number parsers commonly accept it. A negative value
// is still read as a number. The expected values are exact in binary, which lets the test compare
// with plain equality.
INSTANTIATE_TEST_SUITE_P(Catalog, TypedPrice,
                         ::testing::Values(PriceCase{"ArabicIndicWithArabicSeparator", u"١٢٫٥", 12.5},
                                           PriceCase{"ThousandsCommaAndBlanks", u"  1,250.75 ", 1250.75},
                                           PriceCase{"ArabicIndicFifty", u"٥٠", 50.0},
                                           PriceCase{"Empty", u"", std::nullopt},
                                           PriceCase{"OnlyBlanksAndCommas", u" , ", std::nullopt},
                                           PriceCase{"TrailingLetter", u"12a", std::nullopt},
                                           PriceCase{"NotFinite", u"inf", std::nullopt},
                                           PriceCase{"Negative", u"-1", -1.0}),
                         CaseName());

struct AmountCase : NamedCase
{
    double amount;
    const char* currency;
    const char* expected;
};
class AmountText : public ::testing::TestWithParam<AmountCase>
{
};
TEST_P(AmountText, UsesEnglishSymbols)
{
    EXPECT_EQ(toolsStoreFormatAmount(GetParam().amount, QString::fromLatin1(GetParam().currency)),
              QString::fromLatin1(GetParam().expected));
}
// The currency decides the decimals after trimming and ignoring case: "iqd " prints 2500 as
// "2,500" and rounds 1499.6 to "1,500", while the other codes, and an empty one, get two decimals.
// -0.001 rounds to zero at two decimals and must not keep its minus sign.
INSTANTIATE_TEST_SUITE_P(Catalog, AmountText,
                         ::testing::Values(AmountCase{"DinarWithoutDecimalsAnyCase", 2500, "iqd ", "2,500"},
                                           AmountCase{"DollarTwoDecimals", 1250.5, "USD", "1,250.50"},
                                           AmountCase{"MissingCodeTwoDecimals", 25, "", "25.00"},
                                           AmountCase{"DinarRounds", 1499.6, "IQD", "1,500"},
                                           AmountCase{"Millions", 1234567.891, "EUR", "1,234,567.89"},
                                           AmountCase{"TinyNegativeIsZero", -0.001, "USD", "0.00"}),
                         CaseName());

// --- banners ----------------------------------------------------------------------------------

struct RatioCase : NamedCase
{
    const char* banner;
    bool desktop;
    double expected;
};
class BannerRatio : public ::testing::TestWithParam<RatioCase>
{
};
TEST_P(BannerRatio, IsHeldWithinItsRange)
{
    EXPECT_DOUBLE_EQ(toolsStoreBannerAspectRatio(ordered_json::parse(GetParam().banner), GetParam().desktop),
                     GetParam().expected);
}
// The ratio is width over height, held within limits that depend on which image is used. 1000 by
// 200 is 5 and comes down to 4; 1200 by 1000 is 1.2 and goes up to 1.5, or to 2.2 for the wide
// image. Without sizes the defaults are 16:9 and 3. A flag given as the text "true" does not
// count, so the last case yields 1600/900 and not 3000/1000.
INSTANTIATE_TEST_SUITE_P(
    Catalog, BannerRatio,
    ::testing::Values(RatioCase{"WideHeldDown", R"({"width":1000,"height":200})", false, 4.0},
                      RatioCase{"TallHeldUp", R"({"width":1200,"height":1000})", false, 1.5},
                      RatioCase{"TallWideImageHeldUp",
                                R"({"hasDesktopImage":true,"desktopWidth":1200,"desktopHeight":1000})", true, 2.2},
                      RatioCase{"NoSizes", R"({})", false, 16.0 / 9.0},
                      RatioCase{"NoSizesWideImage", R"({"hasDesktopImage":true})", true, 3.0},
                      RatioCase{"SizesAsTexts", R"({"width":"1200","height":"500"})", false, 2.4},
                      RatioCase{"FlagAsTextIsNotTheWideImage",
                                R"({"hasDesktopImage":"true","width":1600,"height":900,"desktopWidth":3000,"desktopHeight":1000})",
                                true, 1600.0 / 900.0}),
    CaseName());

// The choice follows the same flag rule as the ratio, so the picture and the space kept for it
// agree. The blanks around imageUrl are trimmed off.
TEST(BannerImage, WideImageOnlyWithTheBooleanFlagOnTheDesktop)
{
    const auto banner = ordered_json::parse(
        R"({"imageUrl":" https://cdn.example.com/a.png ","desktopImageUrl":"https://cdn.example.com/b.png","hasDesktopImage":true})");
    EXPECT_EQ(toolsStoreBannerImage(banner, true), "https://cdn.example.com/b.png");
    EXPECT_EQ(toolsStoreBannerImage(banner, false), "https://cdn.example.com/a.png");
    const auto textFlag = ordered_json::parse(
        R"({"imageUrl":"https://cdn.example.com/a.png","desktopImageUrl":"https://cdn.example.com/b.png","hasDesktopImage":"true"})");
    EXPECT_EQ(toolsStoreBannerImage(textFlag, true), "https://cdn.example.com/a.png");
}

// --- messages -----------------------------------------------------------------------------------

TEST(ErrorMessages, ExactCodesOnlyAndSharedRowsAgree)
{
    const auto fallback = toolsStoreErrorMessage(QStringLiteral("request_failed"));
    EXPECT_EQ(fallback.second, "Something went wrong while contacting the store. Try again.");
    // Codes are matched with their case, so "SESSION_REQUIRED" gets the general text.
    // "api_url_missing" and "invalid_response" have no text of their own either.
    for (const char* code : {"", "SESSION_REQUIRED", "api_url_missing", "invalid_response"})
        EXPECT_EQ(toolsStoreErrorMessage(QString::fromLatin1(code)), fallback) << code;
    EXPECT_EQ(toolsStoreErrorMessage("session_invalid"), toolsStoreErrorMessage("session_required"));
    EXPECT_EQ(toolsStoreErrorMessage("invalid_country").second, "Choose your country to complete registration.");
    EXPECT_EQ(toolsStoreErrorMessage("country_already_selected").second,
              "This account country was already confirmed. Reopen the store.");
    // Guards the list against the table: a code listed as known but lacking its own row would
    // answer the fallback and fail here.
    for (const QString& code : toolsStoreKnownErrorCodes())
        EXPECT_NE(toolsStoreErrorMessage(code), fallback) << code.toStdString();
}

} // namespace
