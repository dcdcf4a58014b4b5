/*
 * Runs the stock store against a database to check deleting, updating and relinking locations.
 * Tests add rows through the fixture, call the store, then read the tables back, so they see what
 * was really written and not only what the call returned. The refusal and failure cases also check
 * that the rows are as before and that no transaction is left open. Relinking sets the complete
 * choice for one location: chosen rows are moved there, and rows that are there but not chosen
 * lose their location.
 */
#include "inventory_fixture.h"

#include "data/store_error.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

class LocationStore : public InventoryFixture {};

struct InUseCase
{
    const char* name;
    bool linkPart;
    bool linkProduct;
};
void PrintTo(const InUseCase& c, std::ostream* os)
{
    *os << c.name;
}
// Takes its parameter through WithParamInterface because InventoryFixture already brings in the
// GoogleTest base; TestWithParam would bring in a second one.
class LocationDeleteInUse : public InventoryFixture, public ::testing::WithParamInterface<InUseCase> {};

TEST_P(LocationDeleteInUse, RefusesAndChangesNothing)
{
    const qint64 shelf = addLocation(QStringLiteral("Shelf"), QStringLiteral("A1"));
    const qint64 partId = addPart(QStringLiteral("Battery"), GetParam().linkPart ? std::optional<qint64>(shelf) : std::nullopt);
    const qint64 productId =
        addProduct(QStringLiteral("Case"), GetParam().linkProduct ? std::optional<qint64>(shelf) : std::nullopt);
    try {
        store().stock().deleteProductLocationById(shelf);
        // Reached only if the delete did not throw. FAIL ends the test here, so the checks below
        // do not run on a deleted shelf.
        FAIL() << "deleted a location still in use";
    } catch (const StoreError& e) {
        EXPECT_EQ(e.code(), QStringLiteral("PRODUCT_LOCATION_IN_USE"));
    }
    EXPECT_EQ(db().queryCount(QStringLiteral("SELECT COUNT(*) FROM product_locations WHERE id = ?"), {shelf}), 1);
    // locationOf gives 0 for a row without a location, so 0 is the expected value for the side
    // that was not linked.
    EXPECT_EQ(locationOf("inventory_items", partId), GetParam().linkPart ? shelf : 0);
    EXPECT_EQ(locationOf("retail_products", productId), GetParam().linkProduct ? shelf : 0);
    EXPECT_FALSE(db().inTransaction());
}

INSTANTIATE_TEST_SUITE_P(Links, LocationDeleteInUse, ::testing::Values(
    InUseCase{"SparePart", true, false},
    InUseCase{"RetailProduct", false, true},
    InUseCase{"Both", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocationStore, DeletesAnUnusedLocationAndAnswersZeroForOneGone)
{
    const qint64 shelf = addLocation(QStringLiteral("Shelf"));
    // This part has no location, so it must not block the delete.
    addPart(QStringLiteral("Battery"));
    EXPECT_EQ(store().stock().deleteProductLocationById(shelf), 1);
    // The row is already gone: the answer is a count of 0, not an error.
    EXPECT_EQ(store().stock().deleteProductLocationById(shelf), 0);
}

TEST_F(LocationStore, UpdateOfAGoneLocationChangesNoRow)
{
    ProductLocationModel gone;
    gone.id = 42;
    gone.name = QStringLiteral("Gone");
    // An update must not insert the missing row, which the count of the whole table confirms.
    EXPECT_EQ(store().stock().updateProductLocation(gone), 0);
    EXPECT_EQ(db().queryCount(QStringLiteral("SELECT COUNT(*) FROM product_locations")), 0);
}

// --- link replacement ----------------------------------------------------------------------

class LocationLinkReplacement : public InventoryFixture
{
protected:
    void SetUp() override
    {
        // Sets up one part and one product on each of two locations plus a loose part. New rows
        // carry the update time 1000, so a test that passes 5000 can tell which rows the
        // replacement wrote.
        InventoryFixture::SetUp();
        here = addLocation(QStringLiteral("Here"));
        there = addLocation(QStringLiteral("There"));
        partHere = addPart(QStringLiteral("part here"), here);
        partThere = addPart(QStringLiteral("part there"), there);
        partLoose = addPart(QStringLiteral("part loose"));
        productHere = addProduct(QStringLiteral("product here"), here);
        productThere = addProduct(QStringLiteral("product there"), there);
    }
    qint64 here = 0, there = 0, partHere = 0, partThere = 0, partLoose = 0, productHere = 0, productThere = 0;
};

TEST_F(LocationLinkReplacement, MovesFromAnotherLocationAndKeepsItsOtherProducts)
{
    const qint64 otherThere = addPart(QStringLiteral("stays there"), there);
    // The arguments are the chosen parts, the target location, the chosen products and the time to
    // stamp. partThere has to leave its old location, while otherThere, which is not chosen, must
    // stay and keep its stamp.
    store().stock().replaceProductLocationLinks({partHere, partThere}, here, {productHere}, 5000);
    EXPECT_EQ(locationOf("inventory_items", partThere), here);
    EXPECT_EQ(locationOf("inventory_items", partHere), here);
    EXPECT_EQ(locationOf("inventory_items", otherThere), there);
    EXPECT_EQ(locationOf("retail_products", productThere), there);
    // Every chosen row is stamped, the one already here too, so the lists show them on top.
    EXPECT_EQ(updatedAtOf("inventory_items", partHere), 5000);
    EXPECT_EQ(updatedAtOf("inventory_items", otherThere), 1000);
}

TEST_F(LocationLinkReplacement, UnlinksWhatIsNotChosen)
{
    store().stock().replaceProductLocationLinks({partLoose}, here, {productThere}, 5000);
    EXPECT_EQ(locationOf("inventory_items", partHere), 0);
    // Losing the location is a change too, so the unlinked row gets the new time.
    EXPECT_EQ(updatedAtOf("inventory_items", partHere), 5000);
    EXPECT_EQ(locationOf("inventory_items", partLoose), here);
    EXPECT_EQ(locationOf("retail_products", productHere), 0);
    EXPECT_EQ(locationOf("retail_products", productThere), here);
}

TEST_F(LocationLinkReplacement, BothSetsEmptyUnlinksEverythingHereOnly)
{
    // Empty sets are a valid choice meaning that nothing belongs here. They must clear this
    // location and leave rows of the other one untouched, stamp included.
    store().stock().replaceProductLocationLinks({}, here, {}, 5000);
    EXPECT_EQ(locationOf("inventory_items", partHere), 0);
    EXPECT_EQ(locationOf("retail_products", productHere), 0);
    EXPECT_EQ(updatedAtOf("retail_products", productHere), 5000);
    EXPECT_EQ(locationOf("inventory_items", partThere), there);
    EXPECT_EQ(updatedAtOf("inventory_items", partThere), 1000);
}

// Past SQLite's parameter limit (32,766 here, 999 in older builds) a placeholder list would
// fail; the ids travel as one bound array instead.
TEST_F(LocationLinkReplacement, SeveralThousandIdsSaveInOneGo)
{
    std::vector<qint64> parts;
    {
        // One transaction around the 40,000 inserts spares a commit for each row. The block closes
        // it before the replacement runs.
        SqlTransaction transaction(db());
        for (int i = 0; i < 40000; ++i)
            parts.push_back(addPart(QStringLiteral("bulk %1").arg(i), i % 2 ? std::optional<qint64>(there) : std::nullopt));
        transaction.commit();
    }
    store().stock().replaceProductLocationLinks(parts, here, {}, 5000);
    // Odd rows came from the other location and even ones had none. The count is exactly 40,000
    // because partHere, which is not in the list, has been unlinked; otherwise it would be 40,001.
    EXPECT_EQ(db().queryCount(QStringLiteral("SELECT COUNT(*) FROM inventory_items WHERE locationId = ?"), {here}), 40000);
    EXPECT_EQ(locationOf("inventory_items", partHere), 0);
    EXPECT_EQ(locationOf("retail_products", productHere), 0);
}

TEST_F(LocationLinkReplacement, FailureInTheSecondTableRollsBackTheFirst)
{
    // The trigger makes any update of a retail product fail. In SQLite, RAISE(ABORT) undoes only
    // the failing statement and leaves the transaction open, so the changes to inventory_items
    // disappear only if the store rolls back.
    db().exec(QStringLiteral("CREATE TEMP TRIGGER refuse_products BEFORE UPDATE ON retail_products "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_ANY_THROW(store().stock().replaceProductLocationLinks({partLoose}, here, {productThere}, 5000));
    EXPECT_EQ(locationOf("inventory_items", partLoose), 0);
    EXPECT_EQ(locationOf("inventory_items", partHere), here);
    EXPECT_EQ(updatedAtOf("inventory_items", partHere), 1000);
    EXPECT_EQ(locationOf("retail_products", productThere), there);
    EXPECT_FALSE(db().inTransaction());
}

} // namespace
