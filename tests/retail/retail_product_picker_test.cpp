/*
 * The ranking of products in the picker is checked in two layers. The first fixes the points a
 * single product gets for a query. The second opens a picker on a small list and checks which
 * names remain and in what order, by score and then by name, as the query changes.
 */
#include "retail/engine/retail_product_picker_state.h"

#include "support/named_case.h"

#include <gtest/gtest.h>

namespace {

RetailProductModel product(qint64 id, const QString& name, const QString& sku = {}, const QString& category = {})
{
    RetailProductModel p;
    p.id = id;
    p.name = name;
    p.sku = sku;
    p.category = category;
    return p;
}

struct ScoreCase : NamedCase
{
    RetailProductModel product;
    QString query;
    bool held;
    // The points of the rules that hold are added up. The code "AB" against "ab" is equal, starts
    // with the query and contains it: 140 + 90 + 55 = 285. A name gives 120 + 70 + 45 = 235 in the
    // same way, a category match 25, and being held 10, or 8 on an empty query.
    int score;
};

class RetailProductScore : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(RetailProductScore, AddsEveryRowThatHolds)
{
    const ScoreCase& c = GetParam();
    EXPECT_EQ(scoreRetailProduct(c.product, c.query, c.held), c.score);
}

INSTANTIATE_TEST_SUITE_P(Picker, RetailProductScore, ::testing::Values(
    ScoreCase{"EmptyQueryHeld", product(1, QStringLiteral("Cable")), QString(), true, 8},
    ScoreCase{"EmptyQueryOther", product(1, QStringLiteral("Cable")), QStringLiteral("   "), false, 0},
    ScoreCase{"ExactSku", product(1, QStringLiteral("Screen"), QStringLiteral("AB")), QStringLiteral("ab"), false, 140 + 90 + 55},
    ScoreCase{"ExactName", product(1, QStringLiteral(" Ab "), QString()), QStringLiteral("AB"), false, 120 + 70 + 45},
    ScoreCase{"NamePrefix", product(1, QStringLiteral("Charger"), QStringLiteral("X1")), QStringLiteral("cha"), false, 70 + 45},
    ScoreCase{"NameInside", product(1, QStringLiteral("Fast charger")), QStringLiteral("charg"), false, 45},
    ScoreCase{"SkuInside", product(1, QStringLiteral("Box"), QStringLiteral("X-AB-9")), QStringLiteral("ab"), false, 55},
    ScoreCase{"CategoryOnly", product(1, QStringLiteral("Box"), QString(), QStringLiteral("Cables")), QStringLiteral("cab"), false, 25},
    ScoreCase{"HeldAddsTen", product(1, QStringLiteral("Box"), QString(), QStringLiteral("Cables")), QStringLiteral("cab"), true, 35},
    ScoreCase{"BlanksAndCaseIgnored", product(1, QStringLiteral("Case")), QStringLiteral("  CASE  "), false, 235},
    ScoreCase{"NoMatchHeld", product(1, QStringLiteral("Box")), QStringLiteral("zz"), true, 10}),
    CaseName());

QStringList names(const RetailProductPickerState& picker)
{
    QStringList list;
    for (const RetailProductModel& p : picker.filteredProducts())
        list << p.name;
    return list;
}

TEST(RetailProductPicker, OrdersByScoreThenNameWithTheHeldProductFirstOnAnEmptyQuery)
{
    RetailProductPickerState picker;
    RetailProductModel noId = product(0, QStringLiteral("Aardvark"));
    // An id of 0 is still an id, so it is reset to get a product that has none.
    noId.id.reset();
    picker.open({product(1, QStringLiteral("cable")), product(2, QStringLiteral("Screen"), QStringLiteral("AB")),
                 product(3, QStringLiteral("Ab")), product(4, QStringLiteral("Box"), QString(), QStringLiteral("Abacus")),
                 noId, product(5, QStringLiteral("Zed"), QStringLiteral("ZZ"))},
                5);
    // Six products go in and five are offered, as the one without an id is left out.
    EXPECT_EQ(picker.offeredCount(), 5);
    // Zed is held and leads with 8 points; the others have 0 and follow by name without regard to
    // case, so "cable" comes before "Screen".
    EXPECT_EQ(names(picker), (QStringList{"Zed", "Ab", "Box", "cable", "Screen"}));
    // The exact code beats the exact name; the category match comes after both.
    picker.setQuery(QStringLiteral(" AB "));
    // The scores are 285, 235, 45 and 25. Zed is held but does not match, so its points do not
    // bring it into the list.
    EXPECT_EQ(names(picker), (QStringList{"Screen", "Ab", "cable", "Box"}));
    // End of the name, a blank and the start of the code: passes through the joined text, scores 0.
    picker.setQuery(QStringLiteral("ed z"));
    EXPECT_EQ(names(picker), (QStringList{"Zed"}));
    picker.setQuery(QStringLiteral("nothing"));
    EXPECT_TRUE(picker.filteredProducts().empty());
    // The lookup by id does not depend on the query: nothing passes the filter here, yet product 3
    // is still found below.
    EXPECT_FALSE(picker.offeredProduct(6).has_value());
    EXPECT_EQ(picker.offeredProduct(3)->name, QStringLiteral("Ab"));
}

TEST(RetailProductPicker, NoProductWithAnIdOffersNothing)
{
    RetailProductPickerState picker;
    RetailProductModel noId = product(0, QStringLiteral("A"));
    noId.id.reset();
    picker.open({noId}, std::nullopt);
    EXPECT_EQ(picker.offeredCount(), 0);
    EXPECT_TRUE(picker.rows().isEmpty());
}

} // namespace
