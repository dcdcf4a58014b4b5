/*
 * Pins down the rules that work on locations, parts and retail products held in memory: code
 * normalising and collisions, labels, counts, filtering, the product finder and the link sheet.
 * Small builders make the models, so a test spells out just the fields it depends on. The finder
 * and link sheet tests first turn parts, products and locations into one index with
 * locatedProducts, then search, score or rank that index. Table-driven cases carry a name that
 * serves both as test suffix and as printed value. A recurring edge case is the dangling id, one
 * that is set but matches no location in the list.
 */
#include "inventory/rules/product_location_rules.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

const QString kNone = QStringLiteral("No location");

// Defaults to an active location without code or description. The filter and count tests depend on
// passing active as false explicitly.
ProductLocationModel location(qint64 id, const QString& name, const QString& code = {}, bool active = true,
                              const QString& description = {})
{
    ProductLocationModel l;
    l.id = id;
    l.name = name;
    l.code = code;
    l.isActive = active;
    l.description = description;
    return l;
}

// Without a third argument the part has no location at all, which is different from id 0. Passing
// {} for it, as the ranking test does, also gives an empty optional.
InventoryItemModel part(qint64 id, const QString& name, std::optional<qint64> at = std::nullopt, const QString& sku = {},
                        const QString& category = {})
{
    InventoryItemModel i;
    i.id = id;
    i.name = name;
    i.locationId = at;
    i.sku = sku;
    i.category = category;
    return i;
}

RetailProductModel product(qint64 id, const QString& name, std::optional<qint64> at = std::nullopt,
                           const QString& sku = {}, const QString& category = {})
{
    RetailProductModel p;
    p.id = id;
    p.name = name;
    p.locationId = at;
    p.sku = sku;
    p.category = category;
    return p;
}

// Shared by the PrintTo overloads below. GoogleTest finds PrintTo by argument-dependent lookup, so
// each overload has to stay in the same namespace as its case struct; otherwise a failure would
// print the raw bytes of the struct.
template <typename T>
void printName(const T& c, std::ostream* os)
{
    *os << c.name;
}

// --- codes -------------------------------------------------------------------------------

struct CodeCase
{
    const char* name;
    QString typed;
    QString stored;
};
void PrintTo(const CodeCase& c, std::ostream* os) { printName(c, os); }
class LocationCodeNormalisation : public ::testing::TestWithParam<CodeCase> {};

TEST_P(LocationCodeNormalisation, StoresTrimmedUpperCaseWhateverTheLocale)
{
    EXPECT_EQ(normalizeLocationCode(GetParam().typed), GetParam().stored);
}

// The name from each row becomes part of the test name, so it must be unique within the suite and
// hold only letters, digits or underscores. BlankStaysEmpty may expect a null QString because Qt
// compares null and empty strings as equal.
INSTANTIATE_TEST_SUITE_P(Codes, LocationCodeNormalisation, ::testing::Values(
    CodeCase{"LowerWithSpaces", QStringLiteral("  a1 "), QStringLiteral("A1")},
    // A Turkish locale would give a dotted capital I; the stored code must not depend on it.
    CodeCase{"DotlessLatinI", QStringLiteral("bin-i"), QStringLiteral("BIN-I")},
    CodeCase{"BlankStaysEmpty", QStringLiteral("   "), QString()},
    CodeCase{"ArabicUnchanged", QStringLiteral(" رف٣ "), QStringLiteral("رف٣")}),
    [](const auto& info) { return std::string(info.param.name); });

// ownId is the id of the location being edited, whose own code must not count as a collision; it
// is empty when a new location is being added.
struct CollisionCase
{
    const char* name;
    QString code;
    std::optional<qint64> ownId;
    bool taken;
};
void PrintTo(const CollisionCase& c, std::ostream* os) { printName(c, os); }
class LocationCodeCollision : public ::testing::TestWithParam<CollisionCase> {};

TEST_P(LocationCodeCollision, ComparesOtherLocationsNormalised)
{
    // The second code is stored untidied on purpose, to show that the stored side is normalised as
    // well as the typed one. The third location has no code, so a blank query would collide with
    // it if blank codes were compared.
    const std::vector<ProductLocationModel> all{location(1, QStringLiteral("Shelf A"), QStringLiteral("A1")),
                                                location(2, QStringLiteral("Drawer"), QStringLiteral(" b2 ")),
                                                location(3, QStringLiteral("Window"))};
    EXPECT_EQ(isLocationCodeTaken(all, GetParam().code, GetParam().ownId), GetParam().taken);
}

// Typed "B2" meets stored " b2 ", both become B2, and the code is taken. Typed "a1" with own id 1
// skips location 1 and is free, while the same code with own id 2 still meets location 1 and is
// taken.
INSTANTIATE_TEST_SUITE_P(Codes, LocationCodeCollision, ::testing::Values(
    CollisionCase{"NewWithOtherCase", QStringLiteral(" a1"), std::nullopt, true},
    CollisionCase{"StoredWithSpacesAndCase", QStringLiteral("B2"), std::nullopt, true},
    CollisionCase{"EditKeepsItsOwnCode", QStringLiteral("a1"), 1, false},
    CollisionCase{"EditTakingAnothersCode", QStringLiteral("A1"), 2, true},
    CollisionCase{"EmptyNeverTaken", QStringLiteral("  "), std::nullopt, false},
    CollisionCase{"FreeCode", QStringLiteral("C3"), std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- label -------------------------------------------------------------------------------

struct LabelCase
{
    const char* name;
    std::optional<qint64> id;
    QString label;
};
void PrintTo(const LabelCase& c, std::ostream* os) { printName(c, os); }
class LocationLabel : public ::testing::TestWithParam<LabelCase> {};

TEST_P(LocationLabel, NameAndTrimmedCodeOrNoLocation)
{
    // The stored codes carry spaces so that the label has to trim them: " A1 " shows as A1, and a
    // code of spaces alone must not leave a dangling separator after the name.
    const std::vector<ProductLocationModel> all{location(1, QStringLiteral("Shelf A"), QStringLiteral(" A1 ")),
                                                location(2, QStringLiteral("Window"), QStringLiteral("  "))};
    EXPECT_EQ(productLocationLabel(all, GetParam().id, kNone), GetParam().label);
}

// No id, id 0 and an id that is not in the list all give the fallback text handed in by the
// caller, so a label is never blank for them.
INSTANTIATE_TEST_SUITE_P(Labels, LocationLabel, ::testing::Values(
    LabelCase{"WithCode", 1, QStringLiteral("Shelf A • A1")},
    LabelCase{"BlankCodeShowsNameAlone", 2, QStringLiteral("Window")},
    LabelCase{"None", std::nullopt, kNone},
    LabelCase{"Zero", 0, kNone},
    LabelCase{"DeletedLocation", 9, kNone}),
    [](const auto& info) { return std::string(info.param.name); });

// --- counts and lists ----------------------------------------------------------------------

TEST(LocationFigures, LinkedAndUnplacedAddUpToEveryProduct)
{
    // B is inactive, yet products on it still count as linked; only activeProductLocationCount
    // looks at the flag.
    const std::vector<ProductLocationModel> all{location(1, QStringLiteral("A")), location(2, QStringLiteral("B"), {}, false)};
    const std::vector<InventoryItemModel> parts{part(1, QStringLiteral("x"), 1), part(2, QStringLiteral("y")),
                                                part(3, QStringLiteral("z"), 7)};
    const std::vector<RetailProductModel> products{product(1, QStringLiteral("p"), 2), product(2, QStringLiteral("q"), 7)};
    // x sits on location 1 and p on location 2, which makes 2. y has no id, and z and q point at
    // 7, which is not in the list, so those three are left out.
    EXPECT_EQ(linkedProductsCount(parts, products, all), 2);
    EXPECT_EQ(activeProductLocationCount(all), 1);
    // The dangling id 7 still counts as linked to 7 (the delete check relies on it).
    EXPECT_EQ(productLocationLinkedCount(parts, products, 7), 2);
    // Part y has no location, but a missing id must not be read as 0, so asking for 0 finds
    // nothing.
    EXPECT_EQ(productLocationLinkedCount(parts, products, 0), 0);
}

TEST(LocationFigures, ProductsOfALocationSortByLowerCasedName)
{
    // The mixed case matters: a plain comparison of characters puts capitals first and would give
    // Adapter, Zoom lens, battery. The part named aux is on location 2 and must not appear.
    const std::vector<InventoryItemModel> parts{part(1, QStringLiteral("battery"), 1), part(2, QStringLiteral("Zoom lens"), 1),
                                                part(3, QStringLiteral("Adapter"), 1), part(4, QStringLiteral("aux"), 2)};
    std::vector<QString> names;
    for (const InventoryItemModel& i : inventoryItemsForLocation(parts, 1))
        names.push_back(i.name);
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("Adapter"), QStringLiteral("battery"), QStringLiteral("Zoom lens")}));
    // Asking for no location returns an empty list rather than the parts that have none.
    EXPECT_TRUE(inventoryItemsForLocation(parts, std::nullopt).empty());
}

TEST(LocationFilter, MatchesNameCodeOrDescriptionAndSortsActiveFirst)
{
    // Location 1 matches by name, 3 only by its description and 2 by name though inactive; 4 does
    // not match. The active ones come first by name, Cabinet before shelf b, and the inactive
    // Shelf A goes last although its name sorts before shelf b, giving 3, 1, 2.
    const std::vector<ProductLocationModel> all{
        location(1, QStringLiteral("shelf b"), QStringLiteral("SB"), true),
        location(2, QStringLiteral("Shelf A"), QStringLiteral("SA"), false),
        location(3, QStringLiteral("Cabinet"), QStringLiteral("XR7"), true, QStringLiteral("Next to the SHELF")),
        location(4, QStringLiteral("Drawer"), QStringLiteral("D1"), true)};
    std::vector<qint64> ids;
    for (const ProductLocationModel& l : filteredProductLocations(all, QStringLiteral("  shelf ")))
        ids.push_back(*l.id);
    EXPECT_EQ(ids, (std::vector<qint64>{3, 1, 2}));
    // Only the code XR7 contains "xr", so this match comes from the code and ignores case.
    ASSERT_EQ(filteredProductLocations(all, QStringLiteral("xr")).size(), 1u);
    // An empty query filters nothing out, unlike in the product finder below, where it finds
    // nothing.
    EXPECT_EQ(filteredProductLocations(all, QString()).size(), 4u);
}

// --- the finder ----------------------------------------------------------------------------

TEST(ProductFinder, KeepsThirtyPlacedFirstThenByName)
{
    const std::vector<ProductLocationModel> all{location(1, QStringLiteral("Shelf"), QStringLiteral("S1"))};
    std::vector<InventoryItemModel> parts;
    std::vector<RetailProductModel> products;
    // 45 matches: every third one placed, names counting down so the scan order is not the answer.
    for (int i = 0; i < 45; ++i) {
        // The numbers run from 99 down to 55. All have two digits, so sorting them as text gives
        // the same order as sorting them as numbers.
        const QString name = QStringLiteral("Cable %1").arg(99 - i);
        // Odd steps become parts and even ones retail products, so both kinds contribute placed
        // and unplaced matches and the ordering has to work across them.
        if (i % 2)
            parts.push_back(part(i + 1, name, i % 3 == 0 ? std::optional<qint64>(1) : std::nullopt));
        else
            products.push_back(product(i + 1, name, i % 3 == 0 ? std::optional<qint64>(1) : std::nullopt));
    }
    // Does not contain the query, so it must be missing from the results.
    parts.push_back(part(100, QStringLiteral("Screen")));
    const auto index = locatedProducts(parts, products, all, kNone);
    const auto found = findLocatedProducts(index, QStringLiteral("cable"));
    // There are 45 matches, cut to 30. Asserted rather than expected because the loops below index
    // up to 29.
    ASSERT_EQ(found.size(), 30u);
    // i is a multiple of 3 for 15 of the 45 steps, so all placed matches fit and the other 15
    // places go to unplaced ones. Cutting before sorting would lose some of the placed ones.
    for (size_t i = 0; i < 15; ++i)
        EXPECT_TRUE(found[i]->hasLocation) << i;
    EXPECT_FALSE(found[15]->hasLocation);
    // Names are compared only between neighbours of the same group, since the order starts again
    // at the border: found[14] is Cable 99 and found[15] is Cable 55.
    for (size_t i = 1; i < found.size(); ++i) {
        if (found[i]->hasLocation == found[i - 1]->hasLocation) {
            EXPECT_LT(found[i - 1]->nameKey, found[i]->nameKey);
        }
    }
    EXPECT_TRUE(findLocatedProducts(index, QString()).empty());
}

TEST(ProductFinder, FindsByLocationLabelIncludingNoLocation)
{
    const std::vector<ProductLocationModel> all{location(1, QStringLiteral("Shelf"), QStringLiteral("A1"))};
    // Glass points at 9, which is not in the list, so it is searched under the fallback label just
    // like Case, which has no id.
    const std::vector<InventoryItemModel> parts{part(1, QStringLiteral("Battery"), 1), part(2, QStringLiteral("Glass"), 9)};
    const std::vector<RetailProductModel> products{product(3, QStringLiteral("Case"))};
    const auto index = locatedProducts(parts, products, all, kNone);
    // The query is in neither name nor sku, so Battery can be found only through the code in its
    // location's label.
    const auto byCode = findLocatedProducts(index, QStringLiteral("a1"));
    ASSERT_EQ(byCode.size(), 1u);
    EXPECT_EQ(byCode[0]->name, QStringLiteral("Battery"));
    // A dangling id reads "No location", like a product without one.
    EXPECT_EQ(findLocatedProducts(index, QStringLiteral("no location")).size(), 2u);
}

// --- the link sheet ------------------------------------------------------------------------

struct ScoreCase
{
    const char* name;
    QString productName;
    QString sku;
    QString category;
    bool chosen;
    QString query;
    int score;
};
void PrintTo(const ScoreCase& c, std::ostream* os) { printName(c, os); }
class LocationLinkScore : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(LocationLinkScore, AddsThePointsOfEveryRuleThatHolds)
{
    // One part goes in, so index[0] is the row under test. It has no location and its label is the
    // fallback text.
    const auto index = locatedProducts({part(1, GetParam().productName, std::nullopt, GetParam().sku, GetParam().category)},
                                       {}, {}, kNone);
    EXPECT_EQ(scoreLocationLink(index[0], GetParam().chosen, GetParam().query), GetParam().score);
}

// Points add up: a barcode match scores 303, and the same match on a chosen row 323, so being
// chosen is worth 20. With an empty query those 20 are all that is left. The sku and name are
// compared trimmed and without regard to case, as " X100 " against "x100" shows.
INSTANTIATE_TEST_SUITE_P(Scores, LocationLinkScore, ::testing::Values(
    ScoreCase{"BarcodeEqual", QStringLiteral("Screen"), QStringLiteral(" X100 "), {}, false, QStringLiteral("x100"), 303},
    ScoreCase{"NameEqual", QStringLiteral(" Screen "), QStringLiteral("Z9"), {}, false, QStringLiteral("screen"), 253},
    ScoreCase{"CategoryOnly", QStringLiteral("Glass"), QStringLiteral("G1"), QStringLiteral("Screens"), false,
              QStringLiteral("screens"), 18},
    ScoreCase{"NamePrefix", QStringLiteral("Screen guard"), {}, {}, false, QStringLiteral("scr"), 133},
    ScoreCase{"ChosenWithEmptyQuery", QStringLiteral("Case"), {}, {}, true, QString(), 20},
    ScoreCase{"ChosenAddsTwenty", QStringLiteral("Screen"), QStringLiteral("X100"), {}, true, QStringLiteral("x100"), 323}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LocationLinkEntries, RankBarcodeMatchAboveNameMatchAboveLabelMatch)
{
    // Each row matches "top" by a different route: Lens by its sku, Top by its name, and Glass
    // only through the code of the location it sits on. The input order is Glass, Lens, Top, so
    // the expected order can come only from the scores.
    const std::vector<ProductLocationModel> all{location(5, QStringLiteral("Back room"), QStringLiteral("TOP"))};
    const std::vector<InventoryItemModel> parts{part(1, QStringLiteral("Glass"), 5), part(2, QStringLiteral("Lens"), {}, QStringLiteral("top"))};
    const std::vector<RetailProductModel> products{product(3, QStringLiteral("Top"), {}, QStringLiteral("R1"))};
    const auto index = locatedProducts(parts, products, all, kNone);
    const auto rows = locationLinkEntries(index, {}, LocationLinkFilter::All, QStringLiteral("top"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->name, QStringLiteral("Lens"));
    EXPECT_EQ(rows[1]->name, QStringLiteral("Top"));
    EXPECT_EQ(rows[2]->name, QStringLiteral("Glass"));
}

TEST(LocationLinkEntries, ChosenFirstThenRetailByNameThenPartsByName)
{
    const std::vector<InventoryItemModel> parts{part(1, QStringLiteral("b part")), part(2, QStringLiteral("A part")),
                                                part(3, QStringLiteral("z part"))};
    const std::vector<RetailProductModel> products{product(1, QStringLiteral("y product")), product(2, QStringLiteral("C product"))};
    const auto index = locatedProducts(parts, products, {}, kNone);
    LocationLinkChoice choice;
    // items holds the ids of chosen parts, so this picks "z part", which would otherwise come
    // last.
    choice.items.insert(3);
    std::vector<QString> names;
    for (const LocatedProduct* p : locationLinkEntries(index, choice, LocationLinkFilter::All, QString()))
        names.push_back(p->name);
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("z part"), QStringLiteral("C product"), QStringLiteral("y product"),
                                           QStringLiteral("A part"), QStringLiteral("b part")}));
    // The filters split the same five rows: two retail products, three parts, and one chosen row.
    // The Chosen filter follows the choice, so with an empty choice it gives no rows.
    EXPECT_EQ(locationLinkEntries(index, choice, LocationLinkFilter::Retail, QString()).size(), 2u);
    EXPECT_EQ(locationLinkEntries(index, choice, LocationLinkFilter::SpareParts, QString()).size(), 3u);
    EXPECT_EQ(locationLinkEntries(index, choice, LocationLinkFilter::Chosen, QString()).size(), 1u);
    EXPECT_TRUE(locationLinkEntries(index, {}, LocationLinkFilter::Chosen, QString()).empty());
}

TEST(LocationLinkEntries, ChoiceKeepsPartsAndProductsWithTheSameIdApart)
{
    // The index lists parts before products, so index[0] is the part and index[1] the product,
    // both with id 7. A choice kept as one set of ids would mark both.
    const auto index = locatedProducts({part(7, QStringLiteral("part"))}, {product(7, QStringLiteral("product"))}, {}, kNone);
    LocationLinkChoice choice;
    choice.toggle(index[0]);
    EXPECT_TRUE(choice.contains(index[0]));
    EXPECT_FALSE(choice.contains(index[1]));
    // A second toggle takes the row out again, leaving the choice empty.
    choice.toggle(index[0]);
    EXPECT_EQ(choice.size(), 0u);
}

// at is the location stored on the part now, and chosen is its tick in the sheet; the status
// follows from comparing the two.
struct StatusCase
{
    const char* name;
    bool chosen;
    std::optional<qint64> at;
    LocationLinkStatus status;
};
void PrintTo(const StatusCase& c, std::ostream* os) { printName(c, os); }
class LocationLinkStatusOf : public ::testing::TestWithParam<StatusCase> {};

TEST_P(LocationLinkStatusOf, TellsWhatSavingWillDo)
{
    const std::vector<ProductLocationModel> all{location(1, QStringLiteral("Here")), location(2, QStringLiteral("There"))};
    const auto index = locatedProducts({part(1, QStringLiteral("p"), GetParam().at)}, {}, all, kNone);
    // The last argument is the location whose sheet is open, id 1, so at = 1 means here and at = 2
    // means elsewhere.
    EXPECT_EQ(locationLinkStatus(index[0], GetParam().chosen, 1), GetParam().status);
}

// A chosen part on location 2 will move, while an unchosen one simply stays elsewhere. Id 9
// matches no location but is still set, so it reads Elsewhere and not Unassigned.
INSTANTIATE_TEST_SUITE_P(Statuses, LocationLinkStatusOf, ::testing::Values(
    StatusCase{"ChosenHere", true, 1, LocationLinkStatus::LinkedHere},
    StatusCase{"ChosenUnplaced", true, std::nullopt, LocationLinkStatus::WillLink},
    StatusCase{"ChosenElsewhere", true, 2, LocationLinkStatus::WillMove},
    StatusCase{"UnchosenHere", false, 1, LocationLinkStatus::WillUnlink},
    StatusCase{"UnchosenUnplaced", false, std::nullopt, LocationLinkStatus::Unassigned},
    StatusCase{"UnchosenElsewhere", false, 2, LocationLinkStatus::Elsewhere},
    StatusCase{"DanglingIdIsElsewhere", false, 9, LocationLinkStatus::Elsewhere}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
