/*
 * Checks that productsWithoutLocationCount counts a part or product as unplaced when its location
 * id is missing or matches none of the shelves passed in. Each parameter row runs once against the
 * same two shelves, ids 1 and 2.
 */
#include "inventory/rules/product_location_figures.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct LocationCase : NamedCase
{
    std::vector<std::optional<qint64>> partLocations;
    std::vector<std::optional<qint64>> productLocations;
    int unplaced;
};
class ProductsWithoutLocation : public ::testing::TestWithParam<LocationCase> {};

TEST_P(ProductsWithoutLocation, CountPartsAndProductsNoShelfHolds)
{
    std::vector<ProductLocationModel> shelves(2);
    shelves[0].id = 1;
    shelves[1].id = 2;
    std::vector<InventoryItemModel> parts;
    for (const auto& id : GetParam().partLocations) {
        InventoryItemModel part;
        part.locationId = id;
        parts.push_back(part);
    }
    std::vector<RetailProductModel> products;
    for (const auto& id : GetParam().productLocations) {
        RetailProductModel product;
        product.locationId = id;
        products.push_back(product);
    }
    EXPECT_EQ(productsWithoutLocationCount(parts, products, shelves), GetParam().unplaced);
}

// In DeletedShelfCountsAsNone the part's id 7 matches neither shelf, so it counts as unplaced,
// while the product on shelf 1 does not: the result is 1.
INSTANTIATE_TEST_SUITE_P(Locations, ProductsWithoutLocation, ::testing::Values(
    LocationCase{"Empty", {}, {}, 0},
    LocationCase{"AllPlaced", {1, 2}, {2}, 0},
    LocationCase{"PartsAndProductsBothCount", {std::nullopt, 1}, {std::nullopt}, 2},
    LocationCase{"DeletedShelfCountsAsNone", {7}, {1}, 1}),
    CaseName());

} // namespace
