/*
 * Drives the parts inventory at two levels with hostile amounts and unit counts. The first fixture
 * seeds a part, a nearly full product, a deleted ticket and a credit sale, then calls the
 * page-level operations, which answer with a bool and a snack message. Refusal cases compare a
 * snapshot of the store's content taken before and after the call; accepted cases read the rows
 * back by SQL. A second table calls the store's own writes, which report a refusal by throwing
 * StoreError, and checks the part's stock afterwards. Rows changed directly by SQL need loadData()
 * before an operation that works from the loaded lists.
 */
#include "inventory_fixture.h"

#include "core/money_format.h"
#include "data/app_database.h"
#include "data/assembly_store.h"
#include "data/damage_store.h"
#include "data/part_sale_store.h"
#include "data/retail_stock.h"
#include "data/store_error.h"
#include "inventory/rules/spare_parts_rules.h"
#include "support/named_case.h"
#include "support/store_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

// The parts inventory's writes driven with values no page's formatter lets through: each is
// refused with its message and the store left as it was, or stored sound (whole cents, stock
// moved by exactly its units) with a backup that restores.

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// Comparisons such as greater-than are false for NaN, so a bound check by itself would let it
// through. The cases therefore expect a message of its own for NaN, while infinity is reported as
// too large.
const double kNaN = std::nan("");
// The smallest amount the cases expect to be refused for size alone; kMaxMoneyAmount, used further
// down, must still be accepted.
constexpr double kFirstPastBound = 1'000'000'000'000.00;
// The highest stock a purchase or an assembly may reach. It is no ceiling on what a row can hold:
// several tests start from kLimit + 5 and expect those units to survive.
constexpr qint64 kLimit = 9'999'999;

const QString kNotANumber = QStringLiteral("The amount is not a valid number");
const QString kTooLarge = QStringLiteral("The amount is larger than the largest amount that can be stored");
const QString kTicketGone = QStringLiteral("This device no longer exists");

// The using-declarations make the fixture's members public, because the case lambdas further down
// are not members of the class and reach them through a PartStoredValues reference.
class PartStoredValues : public InventoryFixture
{
public:
    using InventoryFixture::db;
    using InventoryFixture::store;
    using InventoryFixture::ops;
    using InventoryFixture::workshop;

    struct Ids
    {
        qint64 part = 0;     // 100 units at 2.5
        qint64 product = 0;  // 9,999,990 units
        qint64 ticket = 0;   // deleted after the lists were read
        qint64 sale = 0;     // 2 units sold on credit
    };

    // The order matters: rows are written first, loadData() then brings them into the lists, the
    // sale is made from those lists, and the ticket is deleted last so that the lists go stale on
    // purpose. A failed ASSERT here makes GoogleTest skip the test body.
    void SetUp() override
    {
        InventoryFixture::SetUp();
        ids.part = addPart(QStringLiteral("Screen"));
        db().execute(QStringLiteral("UPDATE inventory_items SET quantity = 100, unitCost = 2.5 WHERE id = ?"), {ids.part});
        ids.product = addProduct(QStringLiteral("Phone kit"), std::nullopt, QStringLiteral("KIT-1"));
        // Leaves room for exactly 9 more units: 9,999,990 + 9 reaches the limit, and an assembly
        // of 10 would go one past it.
        db().execute(QStringLiteral("UPDATE retail_products SET quantity = ? WHERE id = ?"), {kLimit - 9, ids.product});
        DeviceModel device;
        device.ticketId = QStringLiteral("10000001");
        device.customerName = QStringLiteral("Sara");
        device.customerPhone = QStringLiteral("07701234567");
        device.createdAt = 1000;
        device.updatedAt = 1000;
        ids.ticket = store().tickets().insertDevice(device);
        workshop().loadData();
        // Nothing is paid on 2 units at 2.5 cost plus 1.0 profit, so the invoice stays open and
        // the payment cases have something to pay against.
        InventorySaleInput sale = saleOf(2, 2.5, 1.0, 0.0);
        ASSERT_TRUE(ops().partSales().addInventorySale(sale));
        // Taking the front entry works because this is the single sale made so far in the new
        // store.
        ids.sale = *workshop().lists().stock().inventorySales().front().id;
        store().tickets().deleteDeviceById(ids.ticket);  // another window; the lists still hold it
        // Drops the messages from the setup, so lastSnack() in a test speaks for the call under
        // test.
        snacks->clear();
    }

    // Builds the input without sending it, so a case can put one bad value in any of the amounts
    // and keep the rest ordinary.
    InventorySaleInput saleOf(qint64 quantity, double unitCost, double profit, double paid)
    {
        InventorySaleInput in;
        in.buyerName = QStringLiteral("Omar");
        in.itemId = ids.part;
        in.quantity = quantity;
        in.unitCost = unitCost;
        in.profitPerUnit = profit;
        in.paidAmount = paid;
        in.addProfit = true;
        return in;
    }
    // Uses the seeded part as the one component and adds to the existing product instead of
    // creating one. A case may append the same part again to exercise merging.
    InventoryAssemblyInput assemblyOf(qint64 produced, qint64 perUnit, double extra = 0.0, double suggested = 0.0)
    {
        InventoryAssemblyInput in;
        in.finalName = QStringLiteral("Phone kit");
        in.finalProductId = ids.product;
        in.quantityProduced = produced;
        in.components = {{ids.part, perUnit}};
        in.extraUnitCost = extra;
        in.suggestedSellPrice = suggested;
        return in;
    }
    bool purchase(qint64 quantity, double unitCost)
    {
        return ops().partSales().addInventoryPurchase(ids.part, quantity, unitCost, QStringLiteral("Supplier"), {}, {}, {}, 0);
    }
    // Without a ticket the damage is tied to no device; passing ids.ticket names a device that the
    // lists hold but the store has lost.
    bool damage(double unitCost, qint64 quantity = 1, std::optional<qint64> ticket = std::nullopt)
    {
        return ops().damages().addInventoryDamage(0, ticket, {}, ids.part, {}, unitCost, quantity, InventoryDamageResolution::WorkshopLoss);
    }
    // Damage described by text, with no part id passed. The infinite-cost case also uses the
    // deleted ticket yet expects the amount message, so the amount has to be checked before the
    // ticket's existence.
    bool manualDamage(double unitCost, qint64 quantity, qint64 ticket)
    {
        return ops().damages().addManualDeviceDamage(0, ticket, QStringLiteral("10000001"), QStringLiteral("Glass"), {}, unitCost, quantity,
                                           InventoryDamageResolution::WorkshopLoss);
    }
    // Edits a copy of the loaded part and hands back its own quantity, so the cost is the one
    // value that differs. The part must be in the loaded lists, since the lookup is dereferenced
    // unchecked.
    bool saveCost(double unitCost)
    {
        InventoryItemModel item = *ops().spareParts().inventoryItemById(ids.part);
        item.unitCost = unitCost;
        return ops().spareParts().saveInventoryItem(item, item.quantity);
    }
    const InventorySaleModel& loadedSale() { return *ops().partSales().inventorySaleById(ids.sale); }

    Ids ids;
};

// An aggregate with a base class, which is why each case starts with the name in its own braces.
// The write returns the operation's own result, false meaning refused.
struct RefusedPartWrite : NamedCase
{
    std::function<bool(PartStoredValues&)> write;
    QString message;  // the start of the message shown
};

class RefusedPartWriteTest : public PartStoredValues, public ::testing::WithParamInterface<RefusedPartWrite>
{
};

TEST_P(RefusedPartWriteTest, RefusedWithItsMessageAndNothingStored)
{
    // Taken after SetUp, so the comparison below covers just the refused call.
    const QString before = storeContent(store());
    EXPECT_FALSE(GetParam().write(*this));
    EXPECT_TRUE(lastSnack().startsWith(GetParam().message)) << lastSnack().toStdString();
    // Comparing the store's content, not one table, also catches a write that was refused halfway
    // and left a row or a stock change behind.
    EXPECT_EQ(storeContent(store()), before);
    // A refusal leaves the operation early; the busy state must be released on that path too.
    EXPECT_FALSE(workshop().status().isBusy());
}

// The "TimesUnits" cases use a unit amount that is within bounds by itself and passes them once
// multiplied: 1000 × 1e10 is 1e13, 50 × 1e11 is 5e12, and 5 × 5e11 is 2.5e12. In the 2^62 case, 4
// products × 2^62 units is 2^64, which wraps to 0 in 64 bits and would look like needing no stock,
// so the units per product must be range-checked before multiplying.
INSTANTIATE_TEST_SUITE_P(PartStoredValues, RefusedPartWriteTest, ::testing::Values(
    RefusedPartWrite{{"PurchaseCostNaN"}, [](auto& t) { return t.purchase(1, kNaN); }, kNotANumber},
    RefusedPartWrite{{"PurchaseCostInfinite"}, [](auto& t) { return t.purchase(1, kInf); }, kTooLarge},
    RefusedPartWrite{{"PurchaseCost1e308"}, [](auto& t) { return t.purchase(1, 1e308); }, kTooLarge},
    RefusedPartWrite{{"PurchaseCostFirstPastBound"}, [](auto& t) { return t.purchase(1, kFirstPastBound); }, kTooLarge},
    RefusedPartWrite{{"PurchaseCostTimesUnitsPastBound"}, [](auto& t) { return t.purchase(1000, 1e10); }, kTooLarge},
    RefusedPartWrite{{"PurchaseCostNegative"}, [](auto& t) { return t.purchase(1, -5); },
                     QStringLiteral("Unit cost cannot be negative")},
    RefusedPartWrite{{"PurchaseQuantityPastLimit"}, [](auto& t) { return t.purchase(kLimit + 1, 1); },
                     QStringLiteral("Stock after this purchase would exceed 9,999,999")},
    RefusedPartWrite{{"SaleCostNaN"}, [](auto& t) { return t.ops().partSales().addInventorySale(t.saleOf(1, kNaN, 0, 0)); }, kNotANumber},
    RefusedPartWrite{{"SaleProfitInfinite"}, [](auto& t) { return t.ops().partSales().addInventorySale(t.saleOf(1, 1, kInf, 0)); }, kTooLarge},
    RefusedPartWrite{{"SalePaidNaN"}, [](auto& t) { return t.ops().partSales().addInventorySale(t.saleOf(1, 1, 0, kNaN)); }, kNotANumber},
    RefusedPartWrite{{"SalePriceTimesUnitsPastBound"},
                     [](auto& t) { return t.ops().partSales().addInventorySale(t.saleOf(50, 100'000'000'000.0, 0, 0)); }, kTooLarge},
    RefusedPartWrite{{"SalePaymentNaN"}, [](auto& t) { return t.ops().partSales().addInventorySalePayment(t.loadedSale(), kNaN); }, kNotANumber},
    RefusedPartWrite{{"SalePaymentInfinite"}, [](auto& t) { return t.ops().partSales().addInventorySalePayment(t.loadedSale(), kInf); }, kTooLarge},
    RefusedPartWrite{{"PartCostInfinite"}, [](auto& t) { return t.saveCost(kInf); }, kTooLarge},
    RefusedPartWrite{{"PartCostNaN"}, [](auto& t) { return t.saveCost(kNaN); }, kNotANumber},
    RefusedPartWrite{{"DamageCostInfinite"}, [](auto& t) { return t.damage(kInf); }, kTooLarge},
    RefusedPartWrite{{"DamageCostNaN"}, [](auto& t) { return t.damage(kNaN); }, kNotANumber},
    RefusedPartWrite{{"DamageCostTimesUnitsPastBound"}, [](auto& t) { return t.damage(1e11, 50); }, kTooLarge},
    RefusedPartWrite{{"DamageOfADeletedTicket"}, [](auto& t) { return t.damage(1, 1, t.ids.ticket); }, kTicketGone},
    RefusedPartWrite{{"ManualDamageOfADeletedTicket"}, [](auto& t) { return t.manualDamage(1, 1, t.ids.ticket); }, kTicketGone},
    RefusedPartWrite{{"ManualDamageCostInfinite"}, [](auto& t) { return t.manualDamage(kInf, 1, t.ids.ticket); }, kTooLarge},
    RefusedPartWrite{{"AssemblyExtraCostInfinite"},
                     [](auto& t) { return t.ops().assemblies().createInventoryAssembly(t.assemblyOf(1, 1, kInf)); }, kTooLarge},
    RefusedPartWrite{{"AssemblyExtraCostNaN"},
                     [](auto& t) { return t.ops().assemblies().createInventoryAssembly(t.assemblyOf(1, 1, kNaN)); }, kNotANumber},
    RefusedPartWrite{{"AssemblySuggestedPriceFirstPastBound"},
                     [](auto& t) { return t.ops().assemblies().createInventoryAssembly(t.assemblyOf(1, 1, 0, kFirstPastBound)); }, kTooLarge},
    RefusedPartWrite{{"AssemblySuggestedPriceTimesUnitsPastBound"},
                     [](auto& t) { return t.ops().assemblies().createInventoryAssembly(t.assemblyOf(5, 1, 0, 500'000'000'000.0)); }, kTooLarge},
    RefusedPartWrite{{"AssemblyComponentUnits2To62"},
                     [](auto& t) { return t.ops().assemblies().createInventoryAssembly(t.assemblyOf(4, qint64(1) << 62)); },
                     QStringLiteral("Units of a part per product must be between 1 and 9,999,999")},
    RefusedPartWrite{{"AssemblyMergedComponentUnitsOverflow"},
                     [](auto& t) {
                         InventoryAssemblyInput in = t.assemblyOf(1, std::numeric_limits<qint64>::max());
                         // The same part twice at the largest integer: a wrapped sum would be -2.
                         // The merge has to hold it at the maximum so that the range check still
                         // sees a value far too large.
                         in.components.emplace_back(t.ids.part, std::numeric_limits<qint64>::max());
                         return t.ops().assemblies().createInventoryAssembly(in);
                     },
                     QStringLiteral("Units of a part per product must be between 1 and 9,999,999")},
    RefusedPartWrite{{"AssemblyIntoProductPastStockLimit"},
                     [](auto& t) { return t.ops().assemblies().createInventoryAssembly(t.assemblyOf(10, 1)); },
                     QStringLiteral("The final product's stock after this assembly would exceed 9,999,999")}),
    CaseName());

// Covers the accepting side of the same bounds: fractions of a cent are rounded, the largest
// amount is taken, and the product's stock lands exactly on the limit.
TEST_F(PartStoredValues, AcceptedAmountsAreStoredInCentsAndTheBackupRestores)
{
    ASSERT_TRUE(purchase(3, 1.237)) << lastSnack().toStdString();
    // Saved after the purchase, so the cost read back below is this one, 4.444 rounded to 4.44,
    // whatever the purchase did to the part's cost.
    ASSERT_TRUE(saveCost(4.444)) << lastSnack().toStdString();
    ASSERT_TRUE(damage(kMaxMoneyAmount)) << lastSnack().toStdString();
    // Brings the product from 9,999,990 to 9,999,999. The two amounts round in different
    // directions, 0.333 down to 0.33 and 7.777 up to 7.78, so plain truncation would fail.
    ASSERT_TRUE(ops().assemblies().createInventoryAssembly(assemblyOf(9, 1, 0.333, 7.777))) << lastSnack().toStdString();
    EXPECT_EQ(db().queryCount(QStringLiteral("SELECT quantity FROM retail_products WHERE id = ?"), {ids.product}), kLimit);

    const auto cost = firstRow(db(), QStringLiteral("SELECT unitCost FROM inventory_items WHERE id = ?"), {ids.part});
    ASSERT_TRUE(cost);
    // Compared exactly and not within a tolerance, because a leftover fraction of a cent is what
    // the test looks for.
    EXPECT_EQ(cost->value(0).toReal(), 4.44);
    const auto assembly = firstRow(db(), QStringLiteral("SELECT extraUnitCost, suggestedSellPrice FROM inventory_assemblies"), {});
    ASSERT_TRUE(assembly);
    EXPECT_EQ(assembly->value(0).toReal(), 0.33);
    EXPECT_EQ(assembly->value(1).toReal(), 7.78);
    // An empty string is the expected outcome of the round trip.
    EXPECT_EQ(backupRoundTrip(store()), QString());
}

// A stock of 10,000,004 can't be reached by purchase, so it is set by SQL. Renaming the part
// passes the quantity back unchanged, and the save must neither refuse it nor trim it to
// 9,999,999.
TEST_F(PartStoredValues, EditLeavingAStockPastTheLimitUntouchedKeepsEveryUnit)
{
    db().execute(QStringLiteral("UPDATE inventory_items SET quantity = ? WHERE id = ?"), {kLimit + 5, ids.part});
    workshop().loadData();
    InventoryItemModel item = *ops().spareParts().inventoryItemById(ids.part);
    item.name = QStringLiteral("Screen 6.1");
    ASSERT_TRUE(ops().spareParts().saveInventoryItem(item, item.quantity)) << lastSnack().toStdString();
    EXPECT_EQ(db().queryCount(QStringLiteral("SELECT quantity FROM inventory_items WHERE id = ?"), {ids.part}), kLimit + 5);
}

// The part holds 10,000,004 units and 10,000,001 are asked for, so there is enough stock and the
// limit is the reason for refusal. Cutting the quantity to the limit would record a different sale
// from the one requested.
TEST_F(PartStoredValues, SaleOfMoreUnitsThanTheLimitIsRefusedNotCut)
{
    db().execute(QStringLiteral("UPDATE inventory_items SET quantity = ? WHERE id = ?"), {kLimit + 5, ids.part});
    workshop().loadData();
    const QString before = storeContent(store());
    EXPECT_FALSE(ops().partSales().addInventorySale(saleOf(kLimit + 2, 1, 0, 0)));
    EXPECT_EQ(lastSnack(), QStringLiteral("Quantity exceeds the stock limit of 9,999,999"));
    EXPECT_EQ(storeContent(store()), before);
}

TEST_F(PartStoredValues, PaymentOfASaleDeletedMeanwhileNamesTheInvoice)
{
    // A copy, so the sale stays usable here however the calls below treat the loaded list.
    const InventorySaleModel sale = loadedSale();
    store().database().execute(QStringLiteral("DELETE FROM inventory_sales WHERE id = ?"), {ids.sale});
    // Taken after the delete, so both the payment and the return are measured against a store that
    // already lacks the invoice.
    const QString before = storeContent(store());
    EXPECT_FALSE(ops().partSales().addInventorySalePayment(sale, 1));
    EXPECT_EQ(lastSnack(), QStringLiteral("This invoice no longer exists"));
    EXPECT_EQ(storeContent(store()), before);
    EXPECT_FALSE(ops().partSales().returnInventorySale(sale, 1, {}));
    EXPECT_EQ(lastSnack(), QStringLiteral("This invoice no longer exists"));
    EXPECT_EQ(storeContent(store()), before);
}

// Units of the same part are added up, 2 + 3 giving 5 for part 8. For part 7 the sum would pass
// the largest integer by 4, so it stops at that integer; wrapped, it would turn negative.
TEST(AssemblyComponents, MergedUnitsPastTheLargestIntegerAreHeldThereNotWrapped)
{
    const qint64 most = std::numeric_limits<qint64>::max();
    const auto merged = SpareParts::mergeAssemblyComponents({{7, most - 1}, {7, 5}, {8, 2}, {8, 3}});
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0].second, most);
    EXPECT_EQ(merged[1].second, 5);
}

// ---- the stock rule over the store's part writes ------------------------------------------

struct PartStockMove : NamedCase
{
    qint64 before;
    // Returns nothing, since a store write signals refusal by throwing.
    std::function<void(AppDatabase&, qint64 itemId)> write;
    qint64 after;     // the part's stock afterwards
    QString refusal;  // the store's code, or empty when the write is kept
};

// Builds on the plain fixture, as these cases need just one part and no loaded lists.
class PartStockRule : public InventoryFixture, public ::testing::WithParamInterface<PartStockMove>
{
};

TEST_P(PartStockRule, StockMovesByExactlyTheUnitsOrTheWriteIsRefused)
{
    const qint64 id = addPart(QStringLiteral("Battery"));
    db().execute(QStringLiteral("UPDATE inventory_items SET quantity = ? WHERE id = ?"), {GetParam().before, id});
    QString code;
    // The code stays empty when nothing is thrown, which matches the empty refusal of the accepted
    // cases. An exception of another type is not caught here and fails the test.
    try {
        GetParam().write(store(), id);
    } catch (const StoreError& e) {
        code = e.code();
    }
    EXPECT_EQ(code, GetParam().refusal);
    // Read back after a refusal as well: the stock must then equal its starting value, so a
    // refused write can't leave units moved.
    EXPECT_EQ(db().queryCount(QStringLiteral("SELECT quantity FROM inventory_items WHERE id = ?"), {id}), GetParam().after);
}

// Calls the store beneath the page-level operation, so the store's own stock rule is what answers.
void partPurchase(AppDatabase& store, qint64 id, qint64 units)
{
    InventoryPurchaseModel p;
    p.itemId = id;
    p.itemName = QStringLiteral("Battery");
    p.supplierName = QStringLiteral("Supplier");
    p.quantity = units;
    PartSaleStore::insertInventoryPurchaseAndRestock(store, p);
}

// Records the damage and takes its units in one store call, so asking for 3 of 2 must leave both
// units in place.
void partDamage(AppDatabase& store, qint64 id, qint64 units)
{
    InventoryDamageModel d;
    d.itemId = id;
    d.itemName = QStringLiteral("Battery");
    d.quantity = units;
    DamageStore::insertInventoryDamageAndConsumeStock(store, d);
}

// Saves a new device that lists the part once, which takes one unit from its stock.
void ticketTaking(AppDatabase& store, qint64 id)
{
    DeviceModel device;
    device.ticketId = QStringLiteral("20000001");
    device.customerPhone = QStringLiteral("0770");
    store.tickets().saveDeviceWithCustomer(device, {id}, 1000);
}

// The limit applies to purchases: from 9,999,994, adding 5 is kept and adding 6 is refused. Stock
// put back by a return may go past it, and taking units from a stock above it subtracts exactly
// those units, 10,000,004 becoming 10,000,003, without first cutting to the limit.
INSTANTIATE_TEST_SUITE_P(PartStoredValues, PartStockRule, ::testing::Values(
    PartStockMove{{"PurchaseUpToLimit"}, kLimit - 5, [](auto& s, qint64 id) { partPurchase(s, id, 5); }, kLimit, {}},
    PartStockMove{{"PurchasePastLimit"}, kLimit - 5, [](auto& s, qint64 id) { partPurchase(s, id, 6); }, kLimit - 5,
                  QStringLiteral("INVENTORY_STOCK_LIMIT")},
    PartStockMove{{"ReturnPastLimit"}, kLimit, [](auto& s, qint64 id) { s.stock().addInventoryStock(id, 5, 1000); }, kLimit + 5, {}},
    PartStockMove{{"DamagePastLimitKeepsTheRest"}, kLimit + 5, [](auto& s, qint64 id) { partDamage(s, id, 1); }, kLimit + 4, {}},
    PartStockMove{{"DamageOfMoreThanStock"}, 2, [](auto& s, qint64 id) { partDamage(s, id, 3); }, 2,
                  QStringLiteral("INVENTORY_STOCK_INSUFFICIENT")},
    PartStockMove{{"TicketUseAtLimit"}, kLimit, [](auto& s, qint64 id) { ticketTaking(s, id); }, kLimit - 1, {}},
    PartStockMove{{"TicketUsePastLimit"}, kLimit + 2, [](auto& s, qint64 id) { ticketTaking(s, id); }, kLimit + 1, {}},
    PartStockMove{{"TicketUseOfAnEmptyPart"}, 0, [](auto& s, qint64 id) { ticketTaking(s, id); }, 0,
                  QStringLiteral("INVENTORY_OUT_OF_STOCK:1")}),
    CaseName());

} // namespace
