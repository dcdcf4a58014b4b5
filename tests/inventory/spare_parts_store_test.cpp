/*
 * Checks what the spare parts operations write to a real store: saving and deleting parts, giving
 * stock codes to rows without one, and renaming or deleting suppliers. A test seeds rows, reads
 * them into the workshop's lists with loadData(), may change a row through other() so that the
 * lists are out of date, and then calls the operation. Results are read from the database, from
 * the lists and from the last snack message. Triggers that abort a statement stand in for a
 * failing disk, to show that a write of several steps keeps all of them or none.
 */
#include "inventory_fixture.h"

#include "inventory/rules/stock_codes.h"
#include "support/named_case.h"
#include "support/records.h"

#include <gtest/gtest.h>

namespace {

// The spare parts' writes over a real store file; a second connection to the same file plays
// the other window, the sync pass or the cashier that changes a row meanwhile.
class SpareParts : public InventoryFixture
{
protected:
    // An empty sku stays empty in the stored row, which is what the completion tests start from.
    // The part shows in the lists after the next loadData().
    qint64 addStockedPart(const QString& name, qint64 quantity, const QString& sku = {}, const QString& supplier = {})
    {
        InventoryItemModel i = records::part(name, quantity);
        i.sku = sku;
        i.supplierName = supplier;
        return insertItem(i);
    }
    // Reads the list in memory, so it gives the part as of the last reload, not as another
    // connection has left it since. A missing id fails the test but still returns an empty part,
    // so the caller carries on.
    InventoryItemModel loaded(qint64 id)
    {
        for (const auto& item : workshop().lists().stock().inventoryItems()) {
            if (item.id == id)
                return item;
        }
        ADD_FAILURE() << "no part " << id;
        return {};
    }
    // A column name can't be bound as a parameter, so it is put into the SQL text while the id is
    // bound. The value comes back as a count, which limits this to columns holding whole numbers.
    qint64 stored(const char* column, qint64 id)
    {
        return db().queryCount(QStringLiteral("SELECT %1 FROM inventory_items WHERE id = ?").arg(QLatin1String(column)), {id});
    }
    // The row must exist: front() on an empty result is undefined.
    QString storedSku(qint64 id)
    {
        return db().query(QStringLiteral("SELECT sku FROM inventory_items WHERE id = ?"), {id}).front().value(0).toText();
    }
    // A key that was not stored gives an empty string, which the tests read as a counter nobody
    // has written.
    QString setting(const QString& key) { return store().getSettings().value(key); }
    // Once joined, a reload also codes the rows that lack a code. Tests that don't call this see
    // blank codes stay blank.
    void installCompletion()
    {
        ops().spareParts().joinStockCodeCompletion();
    }
};

TEST_F(SpareParts, NewPartGetsTheNextCodeAndTheCounterInOneWrite)
{
    // The highest code in use ends in 9 while the stored counter says 5. The next code must follow
    // the higher of the two, or it would repeat one already on a part.
    addStockedPart(QStringLiteral("Typed"), 1, QStringLiteral("100000000009"));
    store().saveSetting(StockCodes::kInventorySequenceKey, QStringLiteral("5"));
    workshop().loadData();

    InventoryItemModel item;
    // One item carries several things to correct: spaces around the name, a count over the limit
    // and a negative cost. The save trims the name and stores the cost as 0, but refuses the
    // count.
    item.name = QStringLiteral("  Screen ");
    item.supplierName = QStringLiteral("Rafidain");
    item.quantity = 12'345'678;
    item.unitCost = -3;
    // A quantity past the stock limit is refused and draws no code; the limit itself is kept.
    EXPECT_FALSE(ops().spareParts().saveInventoryItem(item));
    EXPECT_EQ(lastSnack(), QStringLiteral("Quantity exceeds the stock limit of 9,999,999"));
    EXPECT_EQ(setting(StockCodes::kInventorySequenceKey), QStringLiteral("5"));
    EXPECT_EQ(workshop().lists().stock().inventoryItems().size(), 1u);
    item.quantity = 9'999'999;
    ASSERT_TRUE(ops().spareParts().saveInventoryItem(item));
    // This refers into the list itself, so it must not be used after the next save, which changes
    // the list.
    const InventoryItemModel& saved = workshop().lists().stock().inventoryItems().front();
    EXPECT_EQ(saved.name, QStringLiteral("Screen"));
    EXPECT_EQ(saved.sku, QStringLiteral("100000000010"));
    EXPECT_EQ(saved.quantity, 9'999'999);
    EXPECT_EQ(saved.unitCost, 0.0);
    // The counter jumps from 5 to 10, the number at the end of the code just given, and is stored
    // with the part.
    EXPECT_EQ(setting(StockCodes::kInventorySequenceKey), QStringLiteral("10"));
    EXPECT_EQ(lastSnack(), QStringLiteral("Inventory item added successfully"));

    // A typed code is kept trimmed, even when another part has it.
    item.sku = QStringLiteral("  100000000010 ");
    ASSERT_TRUE(ops().spareParts().saveInventoryItem(item));
    // Codes need not be unique, so the second part is stored beside the first. No code was drawn
    // for it, and the counter stays at 10.
    EXPECT_EQ(db().queryCount(QStringLiteral("SELECT COUNT(*) FROM inventory_items WHERE sku = '100000000010'")), 2);
    EXPECT_EQ(setting(StockCodes::kInventorySequenceKey), QStringLiteral("10"));
}

// edit tells whether the item starts from the stored part or from an empty one. message is the
// exact text expected in the snack.
struct RefusalCase : NamedCase
{
    const char* itemName;
    const char* supplier;
    bool edit;
    qint64 quantity;
    const char* message;
};

class SparePartRefusals : public SpareParts, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SparePartRefusals, WriteNothingAndLeaveBusyAlone)
{
    const RefusalCase& c = GetParam();
    const qint64 id = addStockedPart(QStringLiteral("Old"), 2);
    workshop().loadData();
    InventoryItemModel item = c.edit ? loaded(id) : InventoryItemModel{};
    item.name = QString::fromLatin1(c.itemName);
    item.supplierName = QString::fromLatin1(c.supplier);
    item.quantity = c.quantity;
    // The spy starts after the reload, so changes of the busy flag during loading are not counted.
    // A refusal has to come before the operation marks itself busy.
    QSignalSpy busy(&workshop().status(), &WorkshopStatus::isBusyChanged);
    EXPECT_FALSE(ops().spareParts().saveInventoryItem(item));
    EXPECT_EQ(lastSnack(), QString::fromLatin1(c.message));
    EXPECT_EQ(busy.count(), 0);
    EXPECT_EQ(db().queryCount(QStringLiteral("SELECT COUNT(*) FROM inventory_items")), 1);
    EXPECT_EQ(stored("quantity", id), 2);
}

// Each row breaks one rule and satisfies the others, so the message shows which check refused it.
// The supplier rule is tried on a new part and the negative count on an edit.
const RefusalCase kRefusals[] = {
    {"BlankName", "  ", "S", false, 1, "Item name is required"},
    {"NewWithoutSupplier", "Glass", " ", false, 1, "You must enter supplier details or choose a saved supplier"},
    {"NegativeQuantity", "Glass", "S", true, -1, "Quantity cannot be negative"},
};
INSTANTIATE_TEST_SUITE_P(Checks, SparePartRefusals, ::testing::ValuesIn(kRefusals), CaseName());

TEST_F(SpareParts, EditKeepsASaleMadeMeanwhileWhenTheQuantityWasNotTouched)
{
    const qint64 id = addStockedPart(QStringLiteral("Battery"), 5, QStringLiteral("B-1"));
    workshop().loadData();
    InventoryItemModel opened = loaded(id);
    // The opened copy still says 5 while the stored row now says 3, as if two were sold while the
    // form was open.
    other()->execute(QStringLiteral("UPDATE inventory_items SET quantity = 3 WHERE id = ?"), {id});

    opened.note = QStringLiteral("checked");
    // nullopt says that the user left the quantity alone. The stored 3 is then kept, even though
    // the item passed in still carries 5; writing that back would undo the sale.
    ASSERT_TRUE(ops().spareParts().saveInventoryItem(opened, std::nullopt));
    EXPECT_EQ(stored("quantity", id), 3);
    EXPECT_EQ(loaded(id).note, QStringLiteral("checked"));
}

TEST_F(SpareParts, EditOfAChangedQuantityIsRefusedWhenTheStockMovedMeanwhile)
{
    const qint64 id = addStockedPart(QStringLiteral("Battery"), 5, QStringLiteral("B-1"));
    workshop().loadData();
    InventoryItemModel edited = loaded(id);
    other()->execute(QStringLiteral("UPDATE inventory_items SET quantity = 3 WHERE id = ?"), {id});

    edited.quantity = 8;
    edited.note = QStringLiteral("recount");
    // The second argument is the quantity the form opened with. It is 5 and the row holds 3, so
    // the recount of 8 was made against stock that has moved.
    EXPECT_FALSE(ops().spareParts().saveInventoryItem(edited, 5));
    EXPECT_EQ(lastSnack(), QStringLiteral("This part's stock changed while you were editing; check it and save again"));
    EXPECT_EQ(stored("quantity", id), 3);
    // The note was edited in the same form and must be refused together with the quantity; a
    // half-saved edit would look like a success.
    EXPECT_EQ(db().query(QStringLiteral("SELECT note FROM inventory_items WHERE id = ?"), {id}).front().value(0).toText(),
              QString());

    // With the stock unchanged since the form opened, the recount is written.
    workshop().loadData();
    edited = loaded(id);
    edited.quantity = 8;
    // The form's starting quantity now matches the stored 3, so 8 goes in.
    ASSERT_TRUE(ops().spareParts().saveInventoryItem(edited, 3));
    EXPECT_EQ(stored("quantity", id), 8);
}

TEST_F(SpareParts, EditOfAPartDeletedMeanwhileFailsAndWritesNothing)
{
    const qint64 id = addStockedPart(QStringLiteral("Battery"), 5);
    workshop().loadData();
    InventoryItemModel edited = loaded(id);
    other()->execute(QStringLiteral("DELETE FROM inventory_items WHERE id = ?"), {id});
    // Without a code the save has to draw a new one, and then finds that the row is gone. Both
    // belong to one write, so the counter must go back as well.
    edited.sku.clear();
    EXPECT_FALSE(ops().spareParts().saveInventoryItem(edited));
    EXPECT_EQ(lastSnack(), QStringLiteral("Inventory item was not found"));
    EXPECT_EQ(db().queryCount(QStringLiteral("SELECT COUNT(*) FROM inventory_items")), 0);
    // The code drawn for it was not kept either.
    EXPECT_TRUE(setting(StockCodes::kInventorySequenceKey).isEmpty());
}

TEST_F(SpareParts, EditKeepsCreatedAtAndLocationAndGivesAMissingCreationTimeNow)
{
    clock.set(50'000);
    const qint64 shelf = addLocation(QStringLiteral("Shelf"));
    const qint64 id = addStockedPart(QStringLiteral("Glass"), 1, QStringLiteral("G"));
    // A createdAt of 0 counts as no creation time, and the save fills it from the clock. The
    // location is set by SQL to show that an edit carries it through.
    db().execute(QStringLiteral("UPDATE inventory_items SET locationId = ?, createdAt = 0 WHERE id = ?"), {shelf, id});
    workshop().loadData();
    ASSERT_TRUE(ops().spareParts().saveInventoryItem(loaded(id)));
    EXPECT_EQ(stored("createdAt", id), 50'000);
    EXPECT_EQ(stored("locationId", id), shelf);
    EXPECT_EQ(lastSnack(), QStringLiteral("Inventory item updated successfully"));
}

TEST_F(SpareParts, DeletingAPartTakesItsHistoryAndKeepsTheReturns)
{
    const qint64 id = addStockedPart(QStringLiteral("Battery"), 5);
    const qint64 keep = addStockedPart(QStringLiteral("Glass"), 5);
    // Two purchases for the battery and one for the glass: one must be left after the battery is
    // deleted, which shows that the other part's history isn't touched.
    for (qint64 item : {id, id, keep})
        db().execute(QStringLiteral("INSERT INTO inventory_purchases (itemId, supplierName, quantity, purchasedAt, createdAt) VALUES (?, '', 1, 1, 1)"), {item});
    db().execute(QStringLiteral("INSERT INTO inventory_sales (receiptNo, itemId, quantity, totalAmount, paidAmount, soldAt, createdAt) "
                                "VALUES ('R-1', ?, 2, 100, 40, 1, 1)"),
                 {id});
    // Read straight after the sale's insert, because the next insert on this connection replaces
    // the value.
    const qint64 sale = db().lastInsertRowId();
    db().execute(QStringLiteral("INSERT INTO inventory_sale_returns (saleId, itemId, quantity, refundAmount, returnedAt, createdAt) "
                                "VALUES (?, ?, 1, 10, 2, 2)"),
                 {sale, id});
    db().execute(QStringLiteral("INSERT INTO inventory_damages (itemId, quantity, damagedAt, createdAt) VALUES (?, 1, 1, 1)"), {id});
    workshop().loadData();

    // The sale still owes 100 - 10 returned - 40 paid.
    EXPECT_NEAR(ops().spareParts().outstandingCreditForItem(id), 50.0, 1e-9);
    ASSERT_TRUE(ops().spareParts().deleteInventoryItem(loaded(id)));
    EXPECT_EQ(db().queryCount(QStringLiteral("SELECT COUNT(*) FROM inventory_items")), 1);
    EXPECT_EQ(db().queryCount(QStringLiteral("SELECT COUNT(*) FROM inventory_purchases")), 1);
    EXPECT_EQ(db().queryCount(QStringLiteral("SELECT COUNT(*) FROM inventory_sales")), 0);
    EXPECT_EQ(db().queryCount(QStringLiteral("SELECT COUNT(*) FROM inventory_damages")), 0);
    // The sale is gone but its return stays, so a return row can point at a sale and a part that
    // no longer exist.
    EXPECT_EQ(db().queryCount(QStringLiteral("SELECT COUNT(*) FROM inventory_sale_returns")), 1);
    EXPECT_EQ(workshop().lists().stock().inventorySales().size(), 0u);
    EXPECT_EQ(lastSnack(), QStringLiteral("Inventory item deleted"));
    // A part without an id was not stored, so there is nothing to delete and the call reports
    // failure.
    EXPECT_FALSE(ops().spareParts().deleteInventoryItem(InventoryItemModel{}));
}

TEST_F(SpareParts, DeletionThatFailsMidwayKeepsEveryRow)
{
    const qint64 id = addStockedPart(QStringLiteral("Battery"), 5);
    db().execute(QStringLiteral("INSERT INTO inventory_purchases (itemId, supplierName, quantity, purchasedAt, createdAt) VALUES (?, '', 1, 1, 1)"), {id});
    // The trigger stops the deletion of the part itself. RAISE(ABORT) undoes just its own
    // statement, so the purchase can survive only if its deletion shares a transaction with the
    // part's.
    db().exec(QStringLiteral("CREATE TRIGGER refuse_part_delete BEFORE DELETE ON inventory_items "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    workshop().loadData();
    EXPECT_FALSE(ops().spareParts().deleteInventoryItem(loaded(id)));
    EXPECT_EQ(db().queryCount(QStringLiteral("SELECT COUNT(*) FROM inventory_purchases")), 1);
    EXPECT_EQ(db().queryCount(QStringLiteral("SELECT COUNT(*) FROM inventory_items")), 1);
    // Just the start is compared, since the rest of the message is the error's own text.
    EXPECT_TRUE(lastSnack().startsWith(QStringLiteral("Failed to delete inventory item: ")));
}

TEST_F(SpareParts, CompletionGivesConsecutiveCodesAndWritesOnlyTheCode)
{
    installCompletion();
    const qint64 a = addStockedPart(QStringLiteral("A"), 5);
    // A code made of spaces counts as missing, the same as an empty one.
    const qint64 b = addStockedPart(QStringLiteral("B"), 5, QStringLiteral("  "));
    // Products are coded in the same pass, but from their own series and counter: 200000000001
    // with the counter at 1.
    const qint64 product = addProduct(QStringLiteral("Case"));
    // The lists are read; then the cashier sells two of B through the other connection.
    ops().spareParts().leaveStockCodeCompletion();
    workshop().loadData();
    installCompletion();
    other()->execute(QStringLiteral("UPDATE inventory_items SET quantity = 3 WHERE id = ?"), {b});
    const qint64 versionBefore = workshop().settings().cloud().localDataVersionMs();
    // The clock moves far ahead so that a change of updatedAt by the coding would show: it must
    // still be 1000 afterwards.
    clock.set(777'000);
    QSignalSpy version(&workshop().settings().cloud(), &CloudSettingsGroup::localDataVersionMsChanged);

    workshop().loadData();
    // Both parts are coded in list order (latest update first, then id) and B kept its sale.
    EXPECT_EQ(stored("quantity", b), 3);
    EXPECT_EQ(stored("updatedAt", a), 1000);
    const QString codeA = storedSku(a);
    const QString codeB = storedSku(b);
    // Compared as a set, so the check is that the two codes are consecutive and distinct,
    // whichever part got the first.
    EXPECT_EQ(QSet<QString>({codeA, codeB}), QSet<QString>({QStringLiteral("100000000001"), QStringLiteral("100000000002")}));
    EXPECT_EQ(db().query(QStringLiteral("SELECT sku FROM retail_products WHERE id = ?"), {product}).front().value(0).toText(),
              QStringLiteral("200000000001"));
    EXPECT_EQ(setting(StockCodes::kInventorySequenceKey), QStringLiteral("2"));
    EXPECT_EQ(setting(StockCodes::kRetailSequenceKey), QStringLiteral("1"));
    // The list already holds the new code, with no second reload.
    EXPECT_EQ(loaded(b).sku, codeB);
    // Two parts and a product were coded, yet the data version changes once, for the pass as a
    // whole.
    EXPECT_EQ(version.count(), 1);
    EXPECT_NE(workshop().settings().cloud().localDataVersionMs(), versionBefore);
    EXPECT_FALSE(workshop().plain().isEnsuringStockCodes);
}

TEST_F(SpareParts, CompletionThatFailsMidwayKeepsNothingAndTheNextReloadRetries)
{
    const qint64 a = addStockedPart(QStringLiteral("A"), 5);
    const qint64 b = addStockedPart(QStringLiteral("B"), 5);
    const qint64 c = addStockedPart(QStringLiteral("C"), 5);
    // The trigger refuses just the part named B, so whichever of A and C is coded before it must
    // lose its code again.
    db().exec(QStringLiteral("CREATE TRIGGER refuse_code BEFORE UPDATE OF sku ON inventory_items WHEN OLD.name = 'B' "
                             "BEGIN SELECT RAISE(ABORT, 'disk says no'); END"));
    installCompletion();
    workshop().loadData();
    for (qint64 id : {a, b, c})
        EXPECT_TRUE(storedSku(id).isEmpty()) << id;
    EXPECT_TRUE(setting(StockCodes::kInventorySequenceKey).isEmpty());
    // The flag has to be cleared on failure too.
    EXPECT_FALSE(workshop().plain().isEnsuringStockCodes);

    db().exec(QStringLiteral("DROP TRIGGER refuse_code"));
    // With the trigger gone, an ordinary reload is enough to try again. The counter was never
    // kept, so three parts bring it to 3.
    workshop().loadData();
    for (qint64 id : {a, b, c})
        EXPECT_TRUE(storedSku(id).startsWith(QStringLiteral("10"))) << id;
    EXPECT_EQ(setting(StockCodes::kInventorySequenceKey), QStringLiteral("3"));
}

// Once every row has a code, a pass looks only at the rows the reload read again: a part put
// in or written without a code through this connection still gets one, in a patched reload.
TEST_F(SpareParts, CompletionAfterAPatchedReloadCodesTheRowsItRead)
{
    installCompletion();
    const qint64 a = addStockedPart(QStringLiteral("A"), 5, QStringLiteral("100000000001"));
    addStockedPart(QStringLiteral("B"), 5, QStringLiteral("100000000002"));
    workshop().loadData();
    // Brings the counter in line with the two codes already in use, so the next one is 3.
    store().saveSetting(StockCodes::kInventorySequenceKey, QStringLiteral("2"));
    const qint64 c = addStockedPart(QStringLiteral("C"), 5);
    workshop().loadData();
    // If the list had been read whole, the new part would be found without the narrower pass, and
    // the test would prove nothing about it.
    ASSERT_TRUE(workshop().lists().stock().inventoryItemsModel()->lastPatch()) << "the reload read the parts whole";
    EXPECT_EQ(storedSku(c), QStringLiteral("100000000003"));
    // The code is blanked and updatedAt raised, as a later write to the row would do. The part
    // then gets the next number, 4, and not its earlier 1 back.
    db().execute(QStringLiteral("UPDATE inventory_items SET sku = '  ', updatedAt = 5000 WHERE id = ?"), {a});
    workshop().loadData();
    EXPECT_EQ(storedSku(a), QStringLiteral("100000000004"));
    EXPECT_EQ(setting(StockCodes::kInventorySequenceKey), QStringLiteral("4"));
}

TEST_F(SpareParts, CompletionLeavesACodeTypedMeanwhile)
{
    const qint64 a = addStockedPart(QStringLiteral("A"), 5);
    workshop().loadData();
    other()->execute(QStringLiteral("UPDATE inventory_items SET sku = 'TYPED' WHERE id = ?"), {a});
    // The list still shows the part without a code, so the pass picks it. The write has to look at
    // the stored row again, or it would replace the typed code.
    ops().spareParts().ensureStockCodesForExistingItems();
    EXPECT_EQ(storedSku(a), QStringLiteral("TYPED"));
}

TEST_F(SpareParts, SupplierRenameMergesCaselessNamesInOneTransaction)
{
    addStockedPart(QStringLiteral("A"), 1, {}, QStringLiteral("Éclair"));
    addStockedPart(QStringLiteral("B"), 1, {}, QStringLiteral(" ÉCLAIR "));
    addStockedPart(QStringLiteral("C"), 1, {}, QStringLiteral("Other"));
    // itemId 1 is the first part inserted into the fresh database. The purchase spells the
    // supplier in a third way, so the rename has to match it regardless of letter case.
    db().execute(QStringLiteral("INSERT INTO inventory_purchases (itemId, supplierName, supplierPhone, quantity, purchasedAt, createdAt) "
                                "VALUES (1, 'éclair', '0770', 1, 1, 1)"));
    ASSERT_TRUE(ops().spareParts().addInventorySupplierProfile(QStringLiteral("éclair"), QStringLiteral("0750 111")));
    ASSERT_TRUE(ops().spareParts().addInventorySupplierProfile(QStringLiteral("Other"), {}));
    ASSERT_EQ(workshop().lists().stock().inventorySupplierDirectory().size(), 2u);

    // Renaming onto another known supplier merges them into one directory row.
    ASSERT_TRUE(ops().spareParts().saveInventorySupplierProfile(QStringLiteral("Other"), {}, QStringLiteral("ÉCLAIR")));
    // The arguments of the save are the new name, the new phone and the name being replaced. Parts
    // A and B change over to Other and C already had it, which makes 3; the empty phone is written
    // too.
    EXPECT_EQ(db().queryCount(QStringLiteral("SELECT COUNT(*) FROM inventory_items WHERE supplierName = 'Other' AND supplierPhone = ''")), 3);
    EXPECT_EQ(db().queryCount(QStringLiteral("SELECT COUNT(*) FROM inventory_purchases WHERE supplierName = 'Other'")), 1);
    EXPECT_EQ(db().queryCount(QStringLiteral("SELECT COUNT(*) FROM supplier_directory WHERE scope = 'inventory'")), 1);
    const auto known = ops().spareParts().knownInventorySuppliers();
    ASSERT_EQ(known.size(), 1u);
    // Four uses are the three parts and the one purchase, now under one name.
    EXPECT_EQ(known.front().usageCount, 4);

    // A rename in another letter case keeps the one row and takes the new spelling.
    ASSERT_TRUE(ops().spareParts().saveInventorySupplierProfile(QStringLiteral("OTHER"), QStringLiteral("0780"), QStringLiteral("other")));
    // front() needs exactly this one row to be left. It must show the new spelling, though the old
    // and new names are equal when case is ignored.
    EXPECT_EQ(db().query(QStringLiteral("SELECT name FROM supplier_directory")).front().value(0).toText(), QStringLiteral("OTHER"));

    // Deleting blanks the supplier on parts and purchases and removes the directory row.
    ASSERT_TRUE(ops().spareParts().deleteInventorySupplierProfile(QStringLiteral("other")));
    EXPECT_EQ(lastSnack(), QStringLiteral("Supplier data removed from records"));
    EXPECT_EQ(db().queryCount(QStringLiteral("SELECT COUNT(*) FROM inventory_items WHERE supplierName = ''")), 3);
    EXPECT_EQ(db().queryCount(QStringLiteral("SELECT COUNT(*) FROM supplier_directory")), 0);
    // Deleting a supplier that nothing names still succeeds, and just the notice differs. A blank
    // name, by contrast, is refused when a profile is added.
    ASSERT_TRUE(ops().spareParts().deleteInventorySupplierProfile(QStringLiteral("nobody")));
    EXPECT_EQ(lastSnack(), QStringLiteral("No records found for supplier"));
    EXPECT_FALSE(ops().spareParts().addInventorySupplierProfile(QStringLiteral("  "), {}));
    EXPECT_EQ(lastSnack(), QStringLiteral("Supplier name is required"));
}

// A deleted supplier's notice says whether any part or purchase named it, counted from the
// rows the blanking updates changed, with no directory row to count.
TEST_F(SpareParts, DeletingASupplierCountsTheRecordsThatNamedIt)
{
    addStockedPart(QStringLiteral("A"), 1, {}, QStringLiteral("On A Part"));
    addStockedPart(QStringLiteral("B"), 1);
    db().execute(QStringLiteral("INSERT INTO inventory_purchases (itemId, supplierName, supplierPhone, quantity, purchasedAt, createdAt) "
                                "VALUES (2, 'On A Purchase', '', 1, 1, 1)"));
    // With the directory empty, the notice can depend on nothing but the parts and purchases.
    ASSERT_EQ(db().queryCount(QStringLiteral("SELECT COUNT(*) FROM supplier_directory")), 0);
    // The order of the cases matters: the third finds nothing because the first has already
    // blanked that supplier. The first is spelled in lower case, so it also shows that letter case
    // is ignored.
    const struct
    {
        const char* supplier;
        const char* notice;
    } cases[] = {
        {"on a part", "Supplier data removed from records"},
        {"On A Purchase", "Supplier data removed from records"},
        {"On A Part", "No records found for supplier"},  // blanked already
        {"Nobody", "No records found for supplier"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(ops().spareParts().deleteInventorySupplierProfile(QString::fromUtf8(c.supplier))) << c.supplier;
        EXPECT_EQ(lastSnack(), QString::fromUtf8(c.notice)) << c.supplier;
    }
}

TEST_F(SpareParts, SupplierRenameThatFailsMidwayChangesNothing)
{
    addStockedPart(QStringLiteral("A"), 1, {}, QStringLiteral("Old"));
    ASSERT_TRUE(ops().spareParts().addInventorySupplierProfile(QStringLiteral("Old"), {}));
    // The trigger refuses the new directory row. By then other steps of the rename may have run,
    // so the part and the directory must both still say Old.
    db().exec(QStringLiteral("CREATE TRIGGER refuse_directory BEFORE INSERT ON supplier_directory "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_FALSE(ops().spareParts().saveInventorySupplierProfile(QStringLiteral("New"), {}, QStringLiteral("Old")));
    EXPECT_TRUE(lastSnack().startsWith(QStringLiteral("Failed to update supplier: ")));
    EXPECT_EQ(db().queryCount(QStringLiteral("SELECT COUNT(*) FROM inventory_items WHERE supplierName = 'Old'")), 1);
    EXPECT_EQ(db().queryCount(QStringLiteral("SELECT COUNT(*) FROM supplier_directory WHERE name = 'Old'")), 1);
    // The failed save has to release the busy state.
    EXPECT_FALSE(workshop().status().isBusy());
}

} // namespace
