/*
 * Tests the retail back office against a real database: the merged supplier list, supplier changes
 * and purchases as single transactions, product deletion, the products tab and the purchase form.
 * Rows are either written through the operations object, which reloads the lists itself, or put
 * straight into the tables, after which a test calls loadData() before it looks at the lists.
 * Failures are provoked in the database, by triggers that refuse a write or by a renamed table,
 * and the tests then compare rows, messages and the busy flag. Several table-driven suites share
 * the Backoffice fixture and describe their outcome as one text, so that a single comparison
 * covers order and content.
 */
#include "retail_fixture.h"
#include "support/refused_write.h"

#include "data/retail_stock_store.h"
#include "retail/retail_pos_page_state.h"
#include "retail/retail_purchase_form_state.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <QtCore/QDateTime>

#include <functional>

namespace {

// Adds direct row writers and text dumps to the retail fixture. The writers do not refresh the
// loaded lists; a test calls loadData() once its rows are in.
class Backoffice : public RetailFixture
{
protected:
    // Inserts the purchase row alone: the product's stock and cost price stay as they are, unlike
    // with addRetailSupplierPurchase(). The defaults suit tests that care about supplier and time
    // only.
    qint64 addPurchase(qint64 productId, const QString& supplier, const QString& phone, qint64 purchasedAt,
                       qint64 quantity = 1, double unitCost = 1.0)
    {
        RetailSupplierPurchaseModel p;
        p.productId = productId;
        // The name is made up from the id, for example "P1", and need not match the product's own
        // name.
        p.productName = QStringLiteral("P%1").arg(productId);
        p.supplierName = supplier;
        p.supplierPhone = phone;
        p.quantity = quantity;
        p.unitCost = unitCost;
        p.purchasedAt = purchasedAt;
        p.createdAt = purchasedAt;
        // The id is taken out of the map so that the database assigns one.
        return insertRow(db(), Schema::table(u"retail_supplier_purchases"), withoutId(p.toMap()));
    }
    // Saved under the 'retail' scope, the one supplierRows() reads back.
    void saveSupplier(const QString& name, const QString& phone)
    {
        db().execute(QStringLiteral("INSERT INTO supplier_directory (scope, name, phone, createdAt, updatedAt) "
                                    "VALUES ('retail', ?, ?, 1, 1)"),
                     {name, phone});
    }
    // Every supplier name and phone on the purchases and the retail directory, as one text.
    QString supplierRows()
    {
        // Gives texts such as "p1:Beta:0751|d2:Beta:0751", purchases first and then directory
        // entries, both by id. The fixed order lets two snapshots be compared as plain strings.
        QStringList rows;
        SqlStatement purchases(db(), QStringLiteral("SELECT id, supplierName, supplierPhone FROM retail_supplier_purchases ORDER BY id"));
        // Name and phone are filled in by one arg() call, so a percent sign followed by a digit in
        // a name is not taken for a placeholder.
        while (purchases.step())
            rows << QStringLiteral("p%1:%2:%3").arg(purchases.columnInteger(0)).arg(purchases.columnText(1), purchases.columnText(2));
        SqlStatement saved(db(), QStringLiteral("SELECT id, name, phone FROM supplier_directory WHERE scope = 'retail' ORDER BY id"));
        while (saved.step())
            rows << QStringLiteral("d%1:%2:%3").arg(saved.columnInteger(0)).arg(saved.columnText(1), saved.columnText(2));
        return rows.join(QLatin1Char('|'));
    }
    // Writes each supplier as name/phone/uses, in the order the operations object returns them, so
    // a comparison checks the sorting too.
    QString known()
    {
        QStringList out;
        for (const InventorySupplierProfile& s : ops().suppliers().knownRetailSuppliers())
            out << QStringLiteral("%1/%2/%3").arg(s.name, s.phone).arg(s.usageCount);
        return out.join(QLatin1Char(','));
    }
};

// --- the merged supplier list ----------------------------------------------------------

struct MergeCase : NamedCase
{
    // Name and phone of the directory entries, saved in this order; an empty phone stands for
    // none.
    std::vector<std::pair<const char*, const char*>> saved;
    // supplier, phone, purchasedAt
    std::vector<std::tuple<const char*, const char*, qint64>> purchases;
    // The text known() must return, for example "Gulf/0750/1".
    const char* expected;
};

class KnownSuppliers : public Backoffice, public ::testing::WithParamInterface<MergeCase>
{
};

TEST_P(KnownSuppliers, MergeTheDirectoryWithThePurchases)
{
    const MergeCase& c = GetParam();
    // One product is enough: the merge goes by supplier, and the purchases of a case all hang on
    // it.
    const qint64 product = addProduct(QStringLiteral("Cable"), QStringLiteral("1"), 1, 1.0);
    for (const auto& [name, phone] : c.saved)
        saveSupplier(QString::fromUtf8(name), QString::fromUtf8(phone));
    for (const auto& [name, phone, at] : c.purchases)
        addPurchase(product, QString::fromUtf8(name), QString::fromUtf8(phone), at);
    workshop().loadData();
    EXPECT_EQ(known(), QString::fromUtf8(c.expected));
}

// In the last case Beta co has two purchases and Omega one, while the blank name is left out
// although it has a phone. The two entries without purchases close the list as alpha, Zeta: the
// order ignores letter case and does not follow the order of saving.
INSTANTIATE_TEST_SUITE_P(
    Cases, KnownSuppliers,
    ::testing::Values(
        // Spelled as saved; the phone of the newest purchase that has one; three uses.
        MergeCase{"SavedSpellingNewestPhone", {{"Nour Trading", ""}},
                  {{"nour trading ", "0770 111", 300}, {"NOUR TRADING", "", 200}, {"nour trading", "0770 222", 100}},
                  "Nour Trading/0770 111/3"},
        // A saved phone wins over the purchases' phones.
        MergeCase{"SavedPhoneKept", {{"Gulf", "0750"}}, {{"gulf", "0999", 100}}, "Gulf/0750/1"},
        // Known only from purchases: the newest purchase's spelling; most used first, then by name.
        MergeCase{"ByCountThenName", {{"Zeta", ""}, {"alpha", ""}},
                  {{"Beta co", "", 300}, {"beta co", "", 200}, {"Omega", "", 100}, {"  ", "0700", 50}},
                  "Beta co//2,Omega//1,alpha//0,Zeta//0"}),
    CaseName());

// --- rename and delete, each one transaction --------------------------------------------

struct SupplierChange : NamedCase
{
    // What the operation does; the trigger that makes its second write fail.
    std::function<bool(RetailOperations&)> run;
    // What follows the trigger's name in CREATE TRIGGER: timing, event and table.
    const char* failingTrigger;
    // The supplierRows() text once the change has gone through without the trigger.
    const char* expectedAfter;
};

// Starts each case from two saved suppliers and three purchases. Two of the purchases belong to
// Alpha but are spelled "alpha " and "ALPHA", so a change has to match names without regard to
// case and outer blanks to reach them.
class SupplierChanges : public Backoffice, public ::testing::WithParamInterface<SupplierChange>
{
protected:
    void SetUp() override
    {
        Backoffice::SetUp();
        const qint64 product = addProduct(QStringLiteral("Cable"), QStringLiteral("1"), 1, 1.0);
        saveSupplier(QStringLiteral("Alpha"), QStringLiteral("0770"));      // d1
        saveSupplier(QStringLiteral("Beta"), QStringLiteral("0750"));       // d2
        addPurchase(product, QStringLiteral("alpha "), QStringLiteral("0770"), 300);  // p1
        addPurchase(product, QStringLiteral("Beta"), QString(), 200);                 // p2
        addPurchase(product, QStringLiteral("ALPHA"), QString(), 100);                // p3
        workshop().loadData();
        // Taken after the last setup write; this is the state a failed change has to restore.
        before = supplierRows();
    }
    QString before;
};

TEST_P(SupplierChanges, WriteEverythingOrNothing)
{
    const SupplierChange& c = GetParam();
    // A failure after the first statement: the purchases were already rewritten inside the
    // transaction, and must come back as they were.
    db().execute(QStringLiteral("CREATE TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                     .arg(QString::fromUtf8(c.failingTrigger)));
    // The first run meets the trigger and must report failure.
    EXPECT_FALSE(c.run(ops()));
    EXPECT_EQ(supplierRows(), before) << "a failed change leaves every row as it was";
    EXPECT_TRUE(lastSnack().contains(QStringLiteral("disk full"))) << lastSnack().toStdString();
    // The busy flag has to be released on the failing path as well.
    EXPECT_FALSE(workshop().status().isBusy());

    // The same change runs again on the same rows. That it now succeeds also shows that the failed
    // run left nothing behind to block it.
    db().execute(QStringLiteral("DROP TRIGGER refuse"));
    EXPECT_TRUE(c.run(ops()));
    EXPECT_EQ(supplierRows(), QString::fromUtf8(c.expectedAfter));
}

// In the first case p2 was already under Beta and keeps its empty phone, while p1 and p3 move over
// and take 0751. In the second, p3 had no phone and gains 0770 with the new spelling. In the
// third, the typed "alpha" is enough to clear name and phone on both p1 and p3.
INSTANTIATE_TEST_SUITE_P(
    Cases, SupplierChanges,
    ::testing::Values(
        // Onto a saved name: Alpha's entry goes, Beta takes the typed phone and every purchase.
        SupplierChange{"RenameOntoSavedName",
                       [](RetailOperations& o) { return o.suppliers().saveRetailSupplierProfile(QStringLiteral("Beta"), QStringLiteral("0751"), QStringLiteral("Alpha")); },
                       "BEFORE DELETE ON supplier_directory",
                       "p1:Beta:0751|p2:Beta:|p3:Beta:0751|d2:Beta:0751"},
        // By letter case only: no entry deleted, the new spelling everywhere.
        SupplierChange{"RenameByCaseOnly",
                       [](RetailOperations& o) { return o.suppliers().saveRetailSupplierProfile(QStringLiteral("ALPHA"), QStringLiteral("0770"), QStringLiteral("Alpha")); },
                       "BEFORE UPDATE ON supplier_directory",
                       "p1:ALPHA:0770|p2:Beta:|p3:ALPHA:0770|d1:ALPHA:0770|d2:Beta:0750"},
        // Delete: the purchases stay without a supplier, the entry goes.
        SupplierChange{"Delete",
                       [](RetailOperations& o) { return o.suppliers().deleteRetailSupplierProfile(QStringLiteral("alpha")); },
                       "BEFORE DELETE ON supplier_directory",
                       "p1::|p2:Beta:|p3::|d2:Beta:0750"}),
    CaseName());

TEST_F(Backoffice, AddingAKnownNameInAnotherCaseKeepsOneEntryWithTheNewSpellingAndPhone)
{
    // The entry is saved as "nour"; adding " Nour " has to find it despite the case and the
    // blanks, and update it.
    saveSupplier(QStringLiteral("nour"), QStringLiteral("0770"));
    workshop().loadData();
    ASSERT_TRUE(ops().suppliers().addRetailSupplierProfile(QStringLiteral(" Nour "), QStringLiteral("+964 750 123 4567")));
    ASSERT_EQ(workshop().lists().retail().retailSupplierDirectory().size(), 1u);
    EXPECT_EQ(workshop().lists().retail().retailSupplierDirectory().front().name, QStringLiteral("Nour"));
    // The expected phone comes from the same normalizer the workshop uses, so the test does not
    // fix the stored form itself.
    EXPECT_EQ(workshop().lists().retail().retailSupplierDirectory().front().phone, workshop().regional()->normalizePhoneNumber(QStringLiteral("+964 750 123 4567")));
    EXPECT_EQ(lastSnack(), QStringLiteral("Supplier profile updated successfully"));
}

// --- supplier purchases -----------------------------------------------------------------

TEST_F(Backoffice, APurchaseRefusedHalfWayKeepsTheStockAndTheDataVersion)
{
    const qint64 id = addProduct(QStringLiteral("Charger"), QStringLiteral("222"), 5, 12.0, 7.0);
    workshop().loadData();
    // The data version is watched in two places, the stored setting and the value held in memory;
    // a refused write must move neither.
    const QString version = storedDataVersion();
    const qint64 shown = workshop().settings().cloud().localDataVersionMs();
    // Time has to pass here. With the clock standing still, a version wrongly written again could
    // equal the old one and go unnoticed.
    clock.advance(1000);
    refuseRowChanges(db(), "INSERT", "retail_supplier_purchases");
    EXPECT_FALSE(ops().suppliers().addRetailSupplierPurchase(id, 10, 8.5, QStringLiteral("Gulf"), QString(), QString(), QString(), 0));
    // Read from the store and not from the loaded list, which could still show the old stock even
    // if the database had changed.
    EXPECT_EQ(store().reads().getRetailProducts().front().quantity, 5);
    EXPECT_DOUBLE_EQ(store().reads().getRetailProducts().front().costPrice, 7.0);
    EXPECT_EQ(storedDataVersion(), version);
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), shown);

    db().exec(QStringLiteral("DROP TRIGGER refuse_INSERT_retail_supplier_purchases"));
    ASSERT_TRUE(ops().suppliers().addRetailSupplierPurchase(id, 10, 8.5, QStringLiteral("Gulf"), QString(), QString(), QString(), 0));
    // 5 in stock plus 10 bought, counted once although the purchase was tried twice.
    EXPECT_EQ(stockOf(id), 15);
    EXPECT_EQ(storedDataVersion(), QString::number(clock.nowMs()));
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), clock.nowMs());
}

TEST_F(Backoffice, APurchaseAddsTheStockAndReplacesTheCost)
{
    const qint64 id = addProduct(QStringLiteral("Charger"), QStringLiteral("222"), 5, 12.0, 7.0);
    workshop().loadData();
    // The blanks around the supplier are trimmed before storing, as the row checked below shows.
    ASSERT_TRUE(ops().suppliers().addRetailSupplierPurchase(id, 10, 8.5, QStringLiteral(" Gulf "), QString(), QString(), QString(), 0));
    EXPECT_EQ(stockOf(id), 15);
    const RetailProductModel* p = ops().catalogue().retailProductById(id);
    ASSERT_TRUE(p);
    // The new unit cost replaces the old 7.0; it is not averaged with it.
    EXPECT_DOUBLE_EQ(p->costPrice, 8.5);
    ASSERT_EQ(workshop().lists().retail().retailSupplierPurchases().size(), 1u);
    const RetailSupplierPurchaseModel& row = workshop().lists().retail().retailSupplierPurchases().front();
    EXPECT_EQ(row.supplierName, QStringLiteral("Gulf"));
    EXPECT_EQ(row.purchasedAt, row.createdAt) << "no time given: now";
    EXPECT_EQ(lastSnack(), QStringLiteral("Supply of 10 for \"Charger\" recorded successfully"));

    // A unit cost of 0 adds units and keeps the cost; a quantity past the ceiling is refused
    // whole, never stored cut.
    ASSERT_TRUE(ops().suppliers().addRetailSupplierPurchase(id, 9'999'984, 0, QStringLiteral("Gulf"), QString(), QString(), QString(), 0));
    // 15 + 9,999,984 is exactly 9,999,999, so the ceiling itself is still allowed.
    EXPECT_EQ(stockOf(id), 9'999'999);
    EXPECT_DOUBLE_EQ(ops().catalogue().retailProductById(id)->costPrice, 8.5);
    EXPECT_EQ(lastSnack(), QStringLiteral("Supply of 9999984 for \"Charger\" recorded successfully"));
    EXPECT_FALSE(ops().suppliers().addRetailSupplierPurchase(id, 12'000'000, 0, QStringLiteral("Gulf"), QString(), QString(), QString(), 0));
    EXPECT_EQ(stockOf(id), 9'999'999);
    // The two accepted purchases; the refused one left no row.
    EXPECT_EQ(workshop().lists().retail().retailSupplierPurchases().size(), 2u);
    EXPECT_EQ(lastSnack(), QStringLiteral("Stock after this purchase would exceed 9,999,999"));
}

TEST_F(Backoffice, APurchaseForAProductDeletedBehindTheListWritesNothing)
{
    const qint64 id = addProduct(QStringLiteral("Charger"), QStringLiteral("222"), 5, 12.0, 7.0);
    workshop().loadData();
    // Deleted in the database without a reload, so the loaded list still offers the product. The
    // refusal therefore has to come from a look at the database.
    db().execute(QStringLiteral("DELETE FROM retail_products WHERE id = ?"), {id});
    EXPECT_FALSE(ops().suppliers().addRetailSupplierPurchase(id, 3, 8.0, QStringLiteral("Gulf"), QString(), QString(), QString(), 0));
    EXPECT_EQ(lastSnack(), QStringLiteral("Product was not found"));
    EXPECT_EQ(count("retail_supplier_purchases"), 0);
    EXPECT_FALSE(workshop().status().isBusy());
    // The product is still gone here, yet the messages name the bad field: the fields are checked
    // before the product is looked for.
    for (const auto& [supplier, quantity, cost, message] :
         std::vector<std::tuple<QString, qint64, double, QString>>{
             {QStringLiteral("  "), 1, 1.0, QStringLiteral("Supplier name is required")},
             {QStringLiteral("Gulf"), 0, 1.0, QStringLiteral("Quantity must be greater than 0")},
             {QStringLiteral("Gulf"), 1, -1.0, QStringLiteral("Unit cost cannot be negative")}}) {
        EXPECT_FALSE(ops().suppliers().addRetailSupplierPurchase(id, quantity, cost, supplier, QString(), QString(), QString(), 0));
        EXPECT_EQ(lastSnack(), message);
    }
}

TEST_F(Backoffice, AWriteWhoseReloadFailsIsDoneAndSaysSoOnItsOwn)
{
    const qint64 id = addProduct(QStringLiteral("Charger"), QStringLiteral("222"), 5, 12.0, 7.0);
    workshop().loadData();
    // Every reload from here on fails; the purchase itself does not read this table.
    db().execute(QStringLiteral("ALTER TABLE expenses RENAME TO expenses_gone"));
    snacks->clear();
    // The result is true because the purchase is already stored. Reporting a failure would invite
    // the user to enter it again and add the stock twice.
    EXPECT_TRUE(ops().suppliers().addRetailSupplierPurchase(id, 2, 8.0, QStringLiteral("Gulf"), QString(), QString(), QString(), 0));
    EXPECT_EQ(stockOf(id), 7) << "written once";
    // Two separate messages: the success of the write first, then a notice for the reload that
    // failed.
    ASSERT_EQ(snacks->size(), 2);
    EXPECT_EQ(snacks->at(0).at(0).toString(), QStringLiteral("Done"));
    EXPECT_EQ(snacks->at(1).at(0).toString(), QStringLiteral("Notice"));
    EXPECT_FALSE(workshop().status().isBusy());
    // Gives the table its name back before the fixture is torn down.
    db().execute(QStringLiteral("ALTER TABLE expenses_gone RENAME TO expenses"));
}

// --- product deletion ---------------------------------------------------------------------

TEST_F(Backoffice, DeletionTakesThePurchasesAndKeepsTheSales)
{
    const qint64 id = addProduct(QStringLiteral("Charger"), QStringLiteral("222"), 5, 12.0, 7.0);
    const qint64 other = addProduct(QStringLiteral("Cable"), QStringLiteral("111"), 5, 5.0, 2.0);
    addPurchase(id, QStringLiteral("Gulf"), QString(), 100);
    addPurchase(other, QStringLiteral("Gulf"), QString(), 100);
    workshop().loadData();
    // Two units at 12, paid in full. The sale is made before the subscription below, so it does
    // not add to the count.
    ASSERT_TRUE(ops().sales().createRetailSale(QString(), QString(), QString(), {{id, 2}}, 0, 24));
    // Counts catalogueChanged over both attempts. The total of 1 checked later means that the
    // refused deletion did not announce a change.
    int storeSyncs = 0;
    const Subscription joined =
        ops().events().catalogueChanged.subscribe(QStringLiteral("countSyncs"), [&storeSyncs] { ++storeSyncs; });

    // The trigger stops the deletion of the product row itself, so purchases removed in the same
    // transaction have to come back.
    db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON retail_products BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    EXPECT_FALSE(ops().products().deleteRetailProduct(*ops().catalogue().retailProductById(id)));
    EXPECT_EQ(count("retail_supplier_purchases"), 2) << "the purchases came back with the product";
    EXPECT_TRUE(lastSnack().startsWith(QStringLiteral("Failed to delete product: "))) << lastSnack().toStdString();
    EXPECT_TRUE(lastSnack().contains(QStringLiteral("locked")));
    db().execute(QStringLiteral("DROP TRIGGER refuse"));

    // The product is looked up afresh for the second attempt and not held in a pointer across the
    // first one.
    ASSERT_TRUE(ops().products().deleteRetailProduct(*ops().catalogue().retailProductById(id)));
    EXPECT_EQ(lastSnack(), QStringLiteral("Product deleted from stock"));
    EXPECT_EQ(storeSyncs, 1);
    EXPECT_EQ(count("retail_products"), 1);
    // The purchase that remains is the other product's.
    EXPECT_EQ(count("retail_supplier_purchases"), 1);
    EXPECT_EQ(count("retail_sales"), 1);
    ASSERT_EQ(workshop().lists().retail().retailSaleItems().size(), 1u);
    // The sale line carries the product's name itself, so it stays readable after the product is
    // gone.
    EXPECT_EQ(workshop().lists().retail().retailSaleItems().front().productName, QStringLiteral("Charger"));
    EXPECT_FALSE(ops().products().deleteRetailProduct(RetailProductModel{})) << "no id: nothing";
}

// --- the products tab ---------------------------------------------------------------------

// The page's low-stock count after each kind of write that moves a product across its minimum,
// or adds or takes out a low one: it must be the number of stored products at or below their
// minimum.
TEST_F(Backoffice, TheLowStockCountFollowsEveryWriteThatMovesAProductAcrossItsMinimum)
{
    // With a minimum of 2 for all three, the stocks 5, 3 and 1 leave just Case low at the start.
    const qint64 a = addProduct(QStringLiteral("Cable"), QStringLiteral("111"), 5, 5.0, 2.0);
    addProduct(QStringLiteral("Charger"), QStringLiteral("222"), 3, 8.0, 4.0);
    const qint64 c = addProduct(QStringLiteral("Case"), QStringLiteral("333"), 1, 3.0, 1.0);
    db().execute(QStringLiteral("UPDATE retail_products SET minQuantity = 2"));
    workshop().loadData();
    // Stays open through the whole table, so its count has to follow the writes and cannot come
    // from a fresh start.
    RetailPosPageState page;
    page.setOperations(&ops());
    // Filled in by the step that adds Glass and used by the step that deletes it; the lambdas hold
    // it by reference, so the order of the steps matters.
    qint64 d = 0;
    struct Write
    {
        const char* name;
        std::function<void()> write;
        // Number of low products expected after this step.
        int low;
    };
    // The steps build on one another: Cable drops to 5 - 3 = 2 and counts as low, since equal to
    // the minimum is low. Case rises to 11 and leaves, Glass joins with 0. Cable leaves when its
    // minimum falls to 0, and deleting Glass leaves none.
    const std::vector<Write> writes = {
        {"nothing written yet", [] {}, 1},
        {"a sale takes a product down to its minimum",
         [&] { ASSERT_TRUE(ops().sales().createRetailSale(QString(), QString(), QString(), {{a, 3}}, 0, 15)); }, 2},
        {"a purchase restocks a low product",
         [&] {
             ASSERT_TRUE(ops().suppliers().addRetailSupplierPurchase(c, 10, 1.0, QStringLiteral("Gulf"), QString(), QString(),
                                                                     QString(), 0));
         },
         1},
        {"a new product with no stock",
         [&] {
             d = addProduct(QStringLiteral("Glass"), QStringLiteral("444"), 0, 2.0, 1.0);
             db().execute(QStringLiteral("UPDATE retail_products SET minQuantity = 2 WHERE id = ?"), {d});
             workshop().loadData();
         },
         2},
        {"a low product's minimum lowered",
         [&] {
             db().execute(QStringLiteral("UPDATE retail_products SET minQuantity = 0 WHERE id = ?"), {a});
             workshop().loadData();
         },
         1},
        {"a low product deleted",
         [&] {
             db().execute(QStringLiteral("DELETE FROM retail_products WHERE id = ?"), {d});
             workshop().loadData();
         },
         0},
    };
    for (const Write& write : writes) {
        SCOPED_TRACE(write.name);
        write.write();
        // Counted here straight from the loaded list, then held against the fixed number and the
        // page. This tells a wrong stock from a wrong page count.
        int walked = 0;
        for (const RetailProductModel& p : workshop().lists().retail().retailProducts())
            walked += p.quantity <= p.minQuantity ? 1 : 0;
        EXPECT_EQ(walked, write.low);
        EXPECT_EQ(page.lowStockCount(), walked);
        EXPECT_EQ(page.productCount(), int(workshop().lists().retail().retailProducts().size()));
    }
}

TEST_F(Backoffice, TheProductsTabFiltersLowFirstThenNewestAndCountsSoldUnits)
{
    const qint64 a = addProduct(QStringLiteral("Cable"), QStringLiteral("111"), 9, 5.0, 2.0);
    // One in stock against the minimum of 2 set below makes it low, and its cost of 9 above its
    // price of 8 gives it a negative margin.
    const qint64 b = addProduct(QStringLiteral("Charger"), QStringLiteral("222"), 1, 8.0, 9.0);
    const qint64 c = addProduct(QStringLiteral("Case"), QStringLiteral("333"), 4, 3.0, 1.0);
    db().execute(QStringLiteral("UPDATE retail_products SET minQuantity = 2 WHERE id = ?"), {b});
    db().execute(QStringLiteral("UPDATE retail_products SET updatedAt = 5000, note = 'Blue shelf' WHERE id = ?"), {c});
    workshop().loadData();
    ASSERT_TRUE(ops().sales().createRetailSale(QString(), QString(), QString(), {{a, 3}}, 0, 15));

    RetailPosPageState page;
    page.setOperations(&ops());
    // The cards model holds positions into the loaded product list, not ids. They are resolved at
    // each call, as a position means nothing once the list has changed.
    const auto ids = [&page, this] {
        QList<qint64> out;
        for (size_t position : page.products()->positions())
            out << *workshop().lists().retail().retailProducts()[position].id;
        return out;
    };
    ASSERT_EQ(ids().size(), 3);
    EXPECT_EQ(ids().front(), b) << "low first";
    EXPECT_EQ(page.productCount(), 3);
    EXPECT_EQ(page.lowStockCount(), 1);

    // The blanks and capitals must not matter for finding "Blue shelf".
    page.setSearchQuery(QStringLiteral("  BLUE "));
    EXPECT_EQ(ids(), QList<qint64>{c}) << "the note is searched";
    // The operations object keeps the query as it was typed, blanks included; trimming is left to
    // the matching.
    EXPECT_EQ(ops().retailProductSearchQuery(), QStringLiteral("  BLUE "));
    page.setSearchQuery(QString());
    page.setLowStockOnly(true);
    EXPECT_EQ(ids(), QList<qint64>{b});
    // Search and low-stock switch apply together: Cable matches the text but is not low, so
    // nothing remains.
    page.setSearchQuery(QStringLiteral("cable"));
    EXPECT_EQ(page.products()->count(), 0);

    page.setLowStockOnly(false);
    ASSERT_EQ(page.products()->count(), 1);
    const QModelIndex row = page.products()->index(0);
    EXPECT_EQ(row.data(RetailProductCardsModel::SoldTextRole).toString(), QStringLiteral("Sold: 3"));
    EXPECT_FALSE(row.data(RetailProductCardsModel::MarginNegativeRole).toBool());
    // Three cables at 5, sold today by the fixture's clock.
    EXPECT_TRUE(page.todaySalesText().contains(QStringLiteral("15")));
    page.setSearchQuery(QStringLiteral("charger"));
    EXPECT_TRUE(page.products()->index(0).data(RetailProductCardsModel::MarginNegativeRole).toBool());
    // The id is passed as a double, the number type QML hands over.
    EXPECT_EQ(page.deleteQuestion(double(b)), QStringLiteral("\"Charger\" will be deleted from sales inventory. Continue?"));
}

TEST_F(Backoffice, OnlyTheTwentyLatestPurchasesAreListed)
{
    // The 25 purchases are stamped 1000 to 1024, so the first row listed must be the one at 1024
    // and the five oldest drop out.
    const qint64 id = addProduct(QStringLiteral("Cable"), QStringLiteral("111"), 9, 5.0, 2.0);
    for (int i = 0; i < 25; ++i)
        addPurchase(id, QStringLiteral("Gulf"), QString(), 1000 + i);
    workshop().loadData();
    RetailPosPageState page;
    page.setOperations(&ops());
    ASSERT_EQ(page.recentPurchases().size(), 20);
    EXPECT_EQ(page.recentPurchases().front().toMap().value(QStringLiteral("dateText")).toString(),
              workshop().regional()->formatDateTimeFromMillis(1024));
}

// The latest purchases take again the rows they showed before: after a new purchase (the
// others move down a place), one edited by hand, two alike, a change of language and one of
// the money's format, purchases of the same and of the next day, and a change of the date's
// digits, the page open all along must list what a page opened afresh lists.
TEST_F(Backoffice, TheLatestPurchasesFollowEveryWriteAndFormatAsAFreshPageWould)
{
    const qint64 id = addProduct(QStringLiteral("Cable"), QStringLiteral("111"), 9, 5.0, 2.0);
    // 22 purchases a minute apart, two more than the page lists, with quantities going round 1, 2,
    // 3 so that neighbouring rows differ.
    for (int i = 0; i < 22; ++i)
        addPurchase(id, QStringLiteral("Gulf"), QString(), 100'000 + i * 60'000, 1 + i % 3, 1.25);
    workshop().loadData();
    RetailPosPageState page;
    page.setOperations(&ops());
    // Dates the purchase from the newest one loaded, whatever the clock says, so with a positive
    // offset it lands at the head of the list.
    const auto addLatestPurchase = [&](qint64 later) {
        const qint64 latest = workshop().lists().retail().retailSupplierPurchases().front().purchasedAt;
        addPurchase(id, QStringLiteral("Nour"), QString(), latest + later, 2, 1.5);
        workshop().loadData();
    };
    struct Write
    {
        const char* name;
        std::function<void()> write;
    };
    const std::vector<Write> writes = {
        {"a new purchase", [&] { ASSERT_TRUE(ops().suppliers().addRetailSupplierPurchase(id, 4, 2.5, QStringLiteral("Nour"), QString(), QString(), QString(), 0)); }},
        {"a purchase edited by hand",
         [&] {
             // 100,000 + 20 x 60,000 picks the last but one of the 22, a row that is on show when
             // it is edited.
             db().execute(QStringLiteral("UPDATE retail_supplier_purchases SET quantity = 7, supplierName = 'Sama' "
                                         "WHERE purchasedAt = ?"),
                          {100'000 + 20 * 60'000});
             workshop().loadData();
         }},
        {"one like the latest, at its time",
         [&] {
             // Supplier, time, quantity and unit cost repeat those of the latest, so these fields
             // alone do not tell the two rows apart.
             const RetailSupplierPurchaseModel latest = workshop().lists().retail().retailSupplierPurchases().front();
             addPurchase(id, latest.supplierName, QString(), latest.purchasedAt, latest.quantity, latest.unitCost);
             workshop().loadData();
         }},
        {"the language", [&] { ASSERT_TRUE(workshop().regional()->updateAppLanguage(QStringLiteral("ar"))); }},
        {"the money's format", [&] { ASSERT_TRUE(workshop().regional()->updateManualCurrencyEnabled(true)); }},
        {"a purchase in the new format", [&] { ASSERT_TRUE(ops().suppliers().addRetailSupplierPurchase(id, 2, 3.75, QStringLiteral("Gulf"), QString(), QString(), QString(), 0)); }},
        // A new purchase of the day already shown takes that day's date; of the next day, not.
        {"a purchase of the next day", [&] { addLatestPurchase(86'400'000); }},
        {"the number and date format", [&] { ASSERT_TRUE(workshop().regional()->updateNumberDateFormatPreference(QStringLiteral("ar"))); }},
        {"a purchase of that day in its digits", [&] { addLatestPurchase(1000); }},
    };
    for (const Write& write : writes) {
        SCOPED_TRACE(write.name);
        write.write();
        // Built after the write, so it has no earlier rows to take over and serves as the measure
        // for the page that stayed open.
        RetailPosPageState fresh;
        fresh.setOperations(&ops());
        // Makes sure that the comparison below is between two full lists and not two empty ones.
        ASSERT_EQ(page.recentPurchases().size(), 20);
        EXPECT_EQ(page.recentPurchases(), fresh.recentPurchases());
    }
}

// --- the purchase form ------------------------------------------------------------------

TEST_F(Backoffice, TheFormPrefillsAndAProductSwitchFillsOnlyEmptyFields)
{
    // Has two purchases, so the prefill has to choose between "Old supplier" at 100 and "Nour" at
    // 200.
    const qint64 withHistory = addProduct(QStringLiteral("Charger"), QStringLiteral("222"), 5, 20.0, 12.0);
    const qint64 cheap = addProduct(QStringLiteral("Case"), QStringLiteral("333"), 5, 8.0, 3.25);
    addPurchase(withHistory, QStringLiteral("Old supplier"), QStringLiteral("0700"), 100);
    addPurchase(withHistory, QStringLiteral("Nour"), QStringLiteral("0770"), 200);
    addPurchase(cheap, QStringLiteral("Gulf"), QStringLiteral("0750"), 300);
    workshop().loadData();

    RetailPurchaseFormState form;
    form.setOperations(&ops());
    form.load(double(withHistory));
    EXPECT_EQ(form.quantityText(), QStringLiteral("1"));
    // The cost comes from the product's cost price of 12, written with two decimals, and not from
    // the unit cost of 1 on its purchases.
    EXPECT_EQ(form.unitCostText(), QStringLiteral("12.00"));
    EXPECT_EQ(form.supplierName(), QStringLiteral("Nour")) << "the latest purchase";
    EXPECT_EQ(form.supplierPhone(), QStringLiteral("0770"));

    // A typed cost and name stay; an empty phone takes the other product's.
    form.setUnitCostText(QStringLiteral("5"));
    form.setSupplierPhone(QString());
    // Of the three fields just the phone is empty at this point, so the switch may fill that one
    // alone.
    form.pickProduct(double(cheap));
    EXPECT_EQ(form.unitCostText(), QStringLiteral("5"));
    EXPECT_EQ(form.supplierName(), QStringLiteral("Nour"));
    EXPECT_EQ(form.supplierPhone(), QStringLiteral("0750"));

    // An empty cost takes the product's cost price.
    form.setUnitCostText(QString());
    form.pickProduct(double(withHistory));
    EXPECT_EQ(form.unitCostText(), QStringLiteral("12.00"));
    form.pickProduct(double(cheap));
    EXPECT_EQ(form.unitCostText(), QStringLiteral("12.00")) << "a cost already there is the user's";

    // An unknown id starts on the first loaded product instead.
    form.load(999);
    EXPECT_EQ(form.selectedProductId(), double(*workshop().lists().retail().retailProducts().front().id));
}

TEST_F(Backoffice, TheFormChecksItsFieldsAndSavesOnTheChosenDay)
{
    // The cost price of 0 leaves the cost field empty on load, which the first save needs in order
    // to meet that error.
    const qint64 id = addProduct(QStringLiteral("Charger"), QStringLiteral("222"), 5, 20.0, 0.0);
    workshop().loadData();
    RetailPurchaseFormState form;
    form.setOperations(&ops());
    form.load(double(id));
    form.setQuantityText(QStringLiteral("0"));
    // One attempt reports all three fields together; it does not stop at the first bad one.
    EXPECT_FALSE(form.save());
    EXPECT_EQ(form.supplierError(), QStringLiteral("Supplier name is required"));
    EXPECT_EQ(form.quantityError(), QStringLiteral("Enter quantity greater than zero"));
    EXPECT_EQ(form.unitCostError(), QStringLiteral("Enter a valid unit cost")) << "an empty cost is refused";
    EXPECT_EQ(count("retail_supplier_purchases"), 0);

    // Asking whether the picker can open also shows the message when there is nothing to pick.
    EXPECT_FALSE(form.canPickSupplier());
    EXPECT_EQ(lastSnack(), QStringLiteral("No saved suppliers yet"));

    form.setSupplierName(QStringLiteral("Gulf"));
    form.setQuantityText(QStringLiteral("3"));
    // A typed 0 is a valid cost, while the empty field was refused above.
    form.setUnitCostText(QStringLiteral("0"));
    // Taken from the fixture's clock, so the test does not depend on the day it runs.
    const QDate yesterday = clock.nowLocal().date().addDays(-1);
    form.pickDay(yesterday.year(), yesterday.month(), yesterday.day());
    QSignalSpy saved(&form, &RetailPurchaseFormState::saved);
    ASSERT_TRUE(form.save());
    EXPECT_EQ(saved.count(), 1);
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(workshop().lists().retail().retailSupplierPurchases().front().purchasedAt);
    EXPECT_EQ(at.date(), yesterday);
    // Picking a day changes the date alone. The time is the current hour and minute, with the
    // seconds at zero.
    EXPECT_EQ(at.time(), QTime(clock.nowLocal().time().hour(), clock.nowLocal().time().minute()));
    EXPECT_FALSE(form.save()) << "a saved form never saves twice";
    EXPECT_EQ(count("retail_supplier_purchases"), 1);

    // The purchase just saved has made Gulf a known supplier, without a phone.
    ASSERT_TRUE(form.canPickSupplier());
    form.setSupplierPhone(QStringLiteral("0799"));
    form.pickSupplier(0);
    EXPECT_EQ(form.supplierPhone(), QStringLiteral("0799")) << "a supplier without a phone keeps the typed one";
}

// The purchase quantity is kept as typed: a whole number is written as it is, anything else
// shows the note at once and is refused by Save with nothing stored.
struct PurchaseCountCase : NamedCase
{
    const char* typed;
    // The quantity that must be stored, or nothing when the save has to be refused.
    std::optional<qint64> written;
};
class PurchaseCount : public Backoffice, public ::testing::WithParamInterface<PurchaseCountCase> {};

TEST_P(PurchaseCount, IsWrittenAsTypedOrRefusedWithTheNote)
{
    const QString note = QStringLiteral("Enter a whole number, digits only");
    // The supplier and the cost are filled in with valid values below, so the quantity alone
    // decides whether the save goes through.
    const qint64 id = addProduct(QStringLiteral("Charger"), QStringLiteral("222"), 5, 20.0, 0.0);
    workshop().loadData();
    RetailPurchaseFormState form;
    form.setOperations(&ops());
    form.load(double(id));
    form.setSupplierName(QStringLiteral("Gulf"));
    form.setUnitCostText(QStringLiteral("3"));
    const QString typed = QString::fromUtf8(GetParam().typed);
    form.setQuantityText(typed);
    EXPECT_EQ(form.quantityText(), typed) << "no character is dropped";
    // Checked before save() is called: the note must appear on typing for a bad count, and must
    // not appear for a good one.
    EXPECT_EQ(form.quantityError() == note, !GetParam().written);
    EXPECT_EQ(form.save(), GetParam().written.has_value());
    // Saving must not rewrite the field either, whether it succeeds or not.
    EXPECT_EQ(form.quantityText(), typed);
    if (GetParam().written) {
        ASSERT_EQ(count("retail_supplier_purchases"), 1);
        EXPECT_EQ(workshop().lists().retail().retailSupplierPurchases().front().quantity, *GetParam().written);
        EXPECT_TRUE(form.quantityError().isEmpty());
    } else {
        EXPECT_EQ(form.quantityError(), note);
        EXPECT_EQ(count("retail_supplier_purchases"), 0);
    }
}

// The grouping comma in "1,000" is accepted and the Arabic-Indic three is read as 3. "2.5" is
// refused whole and not rounded, and "5a.7" is not reduced to its digits.
INSTANTIATE_TEST_SUITE_P(Typed, PurchaseCount, ::testing::Values(
    PurchaseCountCase{"Digits", "12", 12},
    PurchaseCountCase{"Grouped", "1,000", 1000},
    PurchaseCountCase{"ArabicIndicDigits", "\u0663", 3},
    PurchaseCountCase{"LettersAndPoint", "5a.7", std::nullopt},
    PurchaseCountCase{"Fraction", "2.5", std::nullopt},
    PurchaseCountCase{"Minus", "-4", std::nullopt}),
    CaseName());

TEST_F(Backoffice, NoProductNoPurchaseForm)
{
    // No product has been added in this test. The check refuses and tells the user why in the same
    // call.
    EXPECT_FALSE(ops().canOpenPurchaseForm());
    EXPECT_EQ(lastSnack(), QStringLiteral("Add a product first before recording purchase"));
}

} // namespace
