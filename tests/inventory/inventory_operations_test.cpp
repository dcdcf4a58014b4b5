/*
 * Checks saving, deleting, linking and label printing of product locations through the operations,
 * against a real store with a clock the tests move by hand. Tests add rows through the fixture,
 * reload the lists, call an operation and then look at the stored or loaded location, the last
 * message and the local data version. That version takes the clock's time after a successful write
 * and must stay the same after a refusal.
 */
#include "inventory_fixture.h"

#include <gtest/gtest.h>

namespace {

class LocationOperations : public InventoryFixture
{
protected:
    // Reloads the lists first, so the result reflects the store and the operations called next see
    // the same rows. It returns a copy because the pointer leads into a list that a later load may
    // replace. An unknown id gives a default model.
    ProductLocationModel stored(qint64 id)
    {
        workshop().loadData();
        const ProductLocationModel* l = ops().locations().productLocationById(id);
        return l ? *l : ProductLocationModel();
    }
    qint64 dataVersion() { return workshop().settings().cloud().localDataVersionMs(); }
};

TEST_F(LocationOperations, SaveStoresTrimmedUpperCaseCodeAndStampsTimes)
{
    ProductLocationModel l;
    l.name = QStringLiteral("  Shelf A ");
    // Outer blanks go from all three texts, but only the code is also put in upper case: " a1 "
    // becomes "A1", while "Shelf A" keeps its spelling.
    l.code = QStringLiteral(" a1 ");
    l.description = QStringLiteral(" screens ");
    ASSERT_TRUE(ops().locations().saveProductLocation(l));
    ASSERT_EQ(workshop().lists().stock().productLocations().size(), 1u);
    const ProductLocationModel& saved = workshop().lists().stock().productLocations().front();
    EXPECT_EQ(saved.name, QStringLiteral("Shelf A"));
    EXPECT_EQ(saved.code, QStringLiteral("A1"));
    EXPECT_EQ(saved.description, QStringLiteral("screens"));
    // A new location gets the same time for creation and change, and the data version moves to
    // that time too.
    EXPECT_EQ(saved.createdAt, clock.nowMs());
    EXPECT_EQ(saved.updatedAt, clock.nowMs());
    EXPECT_EQ(dataVersion(), clock.nowMs());
    EXPECT_EQ(lastSnack(), QStringLiteral("Product location added"));
    EXPECT_FALSE(workshop().status().isBusy());
}

TEST_F(LocationOperations, RefusalsWriteNothing)
{
    addLocation(QStringLiteral("Shelf"), QStringLiteral("A1"));
    workshop().loadData();
    const qint64 version = dataVersion();
    ProductLocationModel blank;
    blank.name = QStringLiteral("   ");
    EXPECT_FALSE(ops().locations().saveProductLocation(blank));
    EXPECT_EQ(lastSnack(), QStringLiteral("Location name is required"));
    ProductLocationModel twin;
    twin.name = QStringLiteral("Other");
    // This equals the stored "A1" only after trimming and upper-casing, so the duplicate check has
    // to run on the cleaned code.
    twin.code = QStringLiteral(" a1");
    EXPECT_FALSE(ops().locations().saveProductLocation(twin));
    EXPECT_EQ(lastSnack(), QStringLiteral("Location code is already used"));
    EXPECT_EQ(db().queryCount(QStringLiteral("SELECT COUNT(*) FROM product_locations")), 1);
    EXPECT_EQ(dataVersion(), version);
}

TEST_F(LocationOperations, EditKeepsIdCreatedAtAndOwnCode)
{
    const qint64 id = addLocation(QStringLiteral("Shelf"), QStringLiteral("A1"));
    // The edit carries the code "A1" that its own row already holds, so the duplicate check must
    // leave out the location being saved.
    ProductLocationModel edit = stored(id);
    // Moves the clock so the new change time can be told from any earlier stamp, while createdAt
    // must stay at the fixture's 1000.
    clock.advance(60'000);
    edit.name = QStringLiteral("Shelf one");
    edit.isActive = false;
    ASSERT_TRUE(ops().locations().saveProductLocation(edit));
    const ProductLocationModel after = stored(id);
    EXPECT_EQ(after.name, QStringLiteral("Shelf one"));
    EXPECT_EQ(after.code, QStringLiteral("A1"));
    EXPECT_EQ(after.createdAt, 1000);
    EXPECT_EQ(after.updatedAt, clock.nowMs());
    EXPECT_FALSE(after.isActive);
    EXPECT_EQ(lastSnack(), QStringLiteral("Product location updated"));
}

TEST_F(LocationOperations, ZeroCreatedAtTakesTheSaveTime)
{
    const qint64 id = addLocation(QStringLiteral("Shelf"));
    ProductLocationModel edit = stored(id);
    // A creation time of 0 counts as missing even on an existing row, so the save fills it in
    // instead of keeping it.
    edit.createdAt = 0;
    ASSERT_TRUE(ops().locations().saveProductLocation(edit));
    EXPECT_EQ(stored(id).createdAt, clock.nowMs());
}

// The location was deleted (here or by a sync) while its form was open: the update changes
// no row, which must not read as "updated".
TEST_F(LocationOperations, EditOfADeletedLocationFailsAndSaysWhy)
{
    const qint64 id = addLocation(QStringLiteral("Shelf"));
    const ProductLocationModel edit = stored(id);
    // Deletes through the store, past the operations, so the loaded list still holds the location
    // when the save starts.
    store().stock().deleteProductLocationById(id);
    // If the failed save stamped the data version anyway, it would now take a later time and the
    // comparison below would catch it.
    clock.advance(60'000);
    const qint64 version = dataVersion();
    EXPECT_FALSE(ops().locations().saveProductLocation(edit));
    EXPECT_EQ(lastSnack(), QStringLiteral("Failed to save product location: This location no longer exists"));
    EXPECT_EQ(db().queryCount(QStringLiteral("SELECT COUNT(*) FROM product_locations")), 0);
    EXPECT_EQ(dataVersion(), version);
    EXPECT_FALSE(workshop().status().isBusy());
}

TEST_F(LocationOperations, DeleteInUseShowsTheMoveFirstNotice)
{
    const qint64 id = addLocation(QStringLiteral("Shelf"));
    // One linked retail product is enough to block the delete, and the location row must survive.
    addProduct(QStringLiteral("Case"), id);
    EXPECT_FALSE(ops().locations().deleteProductLocation(stored(id)));
    EXPECT_EQ(lastSnack(), QStringLiteral("This location has linked products. Move products to another location first."));
    EXPECT_EQ(db().queryCount(QStringLiteral("SELECT COUNT(*) FROM product_locations")), 1);
    EXPECT_FALSE(workshop().status().isBusy());
    // A model that was never stored has nothing to delete and is refused too.
    EXPECT_FALSE(ops().locations().deleteProductLocation(ProductLocationModel()));
}

TEST_F(LocationOperations, ReplaceLinksReloadsTheListsAndCounts)
{
    const qint64 id = addLocation(QStringLiteral("Shelf"));
    const qint64 partId = addPart(QStringLiteral("Battery"));
    // No location 77 exists, so this product counts as having none. Together with the unlinked
    // battery that makes 2.
    const qint64 productId = addProduct(QStringLiteral("Case"), 77);
    // stored() also reloads the lists, which the counts below are taken from.
    const ProductLocationModel shelf = stored(id);
    EXPECT_EQ(ops().locations().productsWithoutLocationCount(), 2);
    // Parts come before the location and retail products after it. Each group has one id, so the
    // linked count becomes 2 and none are left without a location.
    ASSERT_TRUE(ops().locations().replaceProductLocationLinks({partId}, shelf, {productId}));
    EXPECT_EQ(ops().locations().productLocationLinkedCount(id), 2);
    EXPECT_EQ(ops().locations().linkedProductsCount(), 2);
    EXPECT_EQ(ops().locations().productsWithoutLocationCount(), 0);
    EXPECT_EQ(ops().locations().productLocationLabel(workshop().lists().stock().inventoryItems().front().locationId), QStringLiteral("Shelf"));
    EXPECT_EQ(lastSnack(), QStringLiteral("Location products updated"));
    EXPECT_EQ(dataVersion(), clock.nowMs());
}

TEST_F(LocationOperations, LabelPrintSaysNotAvailableUntilAPrintPathIsInstalled)
{
    const qint64 id = addLocation(QStringLiteral("Shelf"));
    ops().locations().printProductLocationLabel(stored(id));
    EXPECT_EQ(lastSnack(), QStringLiteral("This feature is not available in this version yet"));

    // Only the location label is the point here: the part prints are never asked for.
    struct LabelPrints final : SparePartPrints
    {
        // Refers to the test's own variable, so the test can read the printed id after the call.
        std::optional<qint64>& printed;
        explicit LabelPrints(std::optional<qint64>& p) : printed(p) {}
        // An empty body would hide a wrong call, so the two part prints fail the test when
        // reached.
        void printInventoryItemBarcodeLabels(const InventoryItemModel&, int) override { ADD_FAILURE(); }
        void printInventorySaleReceipt(const InventorySaleModel&) override { ADD_FAILURE(); }
        void printProductLocationLabel(const ProductLocationModel& l) override { printed = l.id; }
    };
    std::optional<qint64> printed;
    LabelPrints prints(printed);
    ops().setPrints(&prints);
    // Clears the "not available" message, so an empty list at the end shows that the installed
    // print path gives no notice.
    snacks->clear();
    ops().locations().printProductLocationLabel(stored(id));
    EXPECT_EQ(printed, id);
    EXPECT_TRUE(snacks->isEmpty());
}

} // namespace
