/*
 * Tests the stock, purchase, sale, payment and return operations against a real store. A test
 * usually inserts a part, reloads the lists, runs an operation, then compares the message, the
 * stored rows and sometimes the reloaded lists. Writes through the second connection make the
 * loaded lists stale on purpose, which shows whether an operation trusts its own copy or the
 * stored row. Triggers that refuse a statement show whether a transaction that fails half way
 * leaves anything behind. Receipt numbers are drawn from a scripted random source, so a test can
 * choose the number, force a clash or use up the draws.
 */
#include "inventory_fixture.h"

#include "inventory/inventory_module.h"
#include "receivables/payment_recorder.h"
#include "data/store_error.h"
#include "inventory/rules/sale_money.h"
#include "platform/secure_random.h"
#include "support/named_case.h"
#include "support/records.h"
#include "support/refused_write.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// Four bytes at a time from a script; past its end the draws repeat the last value.
class ScriptedRandom final : public SecureRandom
{
public:
    // The instance is shared by the whole process, so only one of these may live at a time. The
    // destructor takes it out again, so that nobody draws from a destroyed object.
    ScriptedRandom() { SecureRandom::setInstance(this); }
    ~ScriptedRandom() override { SecureRandom::setInstance(nullptr); }
    // Counts the draws as well, the rejected ones included, so a test can tell how often the
    // generator tried.
    quint32 next32() override
    {
        ++draws;
        if (script.empty())
            return last;
        last = script.front();
        script.pop_front();
        return last;
    }
    // The draw that gives `number` for eight-digit receipts (past the rejected low values).
    static quint32 drawFor(quint32 number) { return 100'000'000 + number; }
    // 2^32 is 42 times 10^8 plus 94,967,296. Leaving out that many low values keeps 42 full rounds
    // of the eight-digit numbers, so each is equally likely. drawFor() adds 100,000,000, which
    // clears this bound and disappears in the remainder: 100,004,321 gives 4321.
    static constexpr quint32 kRejectedBelow = 94'967'296;  // 2^32 mod 10^8

    std::deque<quint32> script;
    // A test without a script still gets an acceptable draw, for receipt 1. As the value repeats,
    // setting it to a taken number makes each later draw a clash.
    quint32 last = drawFor(1);
    int draws = 0;
};

// Purchases, sales, payments and returns over a real store file; a second connection to the
// same file plays the other window, the sync pass or the cashier that changes rows meanwhile.
class PartSales : public InventoryFixture
{
protected:
    // Goes straight into the store; tests that use the operations call loadData() afterwards so
    // that the lists hold the part.
    qint64 addStockedPart(const QString& name, qint64 quantity, double cost = 0, const QString& supplier = {},
                          const QString& phone = {})
    {
        InventoryItemModel i = records::part(name, quantity);
        i.unitCost = cost;
        i.supplierName = supplier;
        i.supplierPhone = phone;
        return insertItem(i);
    }
    // Answers from the store, so the result holds even where the loaded list is stale.
    qint64 stock(qint64 id)
    {
        return db().queryCount(QStringLiteral("SELECT quantity FROM inventory_items WHERE id = ?"), {id});
    }
    qint64 rows(const char* table)
    {
        return db().queryCount(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
    }
    // The sale must still be stored, since the first row is read without a check.
    double storedPaid(qint64 saleId)
    {
        return db().query(QStringLiteral("SELECT paidAmount FROM inventory_sales WHERE id = ?"), {saleId}).front().value(0).toReal();
    }
    // A sale made through the operation; answers the loaded sale.
    InventorySaleModel sell(qint64 itemId, qint64 quantity, double unitPrice, double paid)
    {
        // The price goes in as the unit cost and no profit is set, so the total is simply quantity
        // times price: sell(id, 4, 25.0, 0.0) owes 100.
        InventorySaleInput in;
        in.buyerName = QStringLiteral("Karwan");
        in.itemId = itemId;
        in.quantity = quantity;
        in.unitCost = unitPrice;
        in.paidAmount = paid;
        EXPECT_TRUE(ops().partSales().addInventorySale(in)) << lastSnack().toStdString();
        // Returned by value: the copy stays as it is when the lists are reloaded or the row is
        // changed elsewhere, and tests pass it on as a stale sale.
        return workshop().lists().stock().inventorySales().front();
    }
    // The sale must be in the loaded lists, since the result is dereferenced at once.
    const InventorySaleModel& loadedSale(qint64 id) { return *ops().partSales().inventorySaleById(id); }
    // A message with the amount written as the workshop writes money.
    QString money(const char* message, double amount)
    {
        // Some messages in the case tables carry no amount. Calling arg() on a text without a
        // place marker makes Qt print a warning, so those are passed through unchanged.
        const QString text = QString::fromUtf8(message);
        return text.contains(QStringLiteral("%1")) ? text.arg(workshop().regional()->formatMoney(amount)) : text;
    }
    bool purchase(qint64 itemId, qint64 quantity, double cost, const QString& supplier = QStringLiteral("Rafidain"),
                  const QString& phone = {})
    {
        // Invoice number and note stay empty. The 0 at the end leaves the date to the operation,
        // which takes it from the clock.
        return ops().partSales().addInventoryPurchase(itemId, quantity, cost, supplier, phone, {}, {}, 0);
    }

    // Built before SetUp and destroyed after TearDown, so the scripted source is in place for the
    // whole test.
    ScriptedRandom random;
};

TEST_F(PartSales, APurchaseRefusedHalfWayKeepsTheStockAndTheDataVersion)
{
    const qint64 id = addStockedPart(QStringLiteral("Screen"), 5);
    workshop().loadData();
    const QString version = storedDataVersion();
    const qint64 shown = workshop().settings().cloud().localDataVersionMs();
    // Moves the clock on, so a data version written by mistake would differ from the one
    // remembered above.
    clock.advance(1000);
    refuseRowChanges(db(), "INSERT", "inventory_purchases");
    EXPECT_FALSE(purchase(id, 3, 4.0));
    EXPECT_EQ(store().reads().getInventoryItems().front().quantity, 5);
    EXPECT_TRUE(store().reads().getInventoryPurchases().empty());
    EXPECT_EQ(storedDataVersion(), version);
    // The version held in memory must not run ahead of the stored one when the write was undone.
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), shown);

    db().exec(QStringLiteral("DROP TRIGGER refuse_INSERT_inventory_purchases"));
    // The same purchase goes through once the trigger is gone, which shows that the trigger alone
    // refused it: 5 and 3 make 8, and both versions move to the clock's time.
    ASSERT_TRUE(purchase(id, 3, 4.0));
    EXPECT_EQ(store().reads().getInventoryItems().front().quantity, 8);
    EXPECT_EQ(storedDataVersion(), QString::number(clock.nowMs()));
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), clock.nowMs());
}

TEST_F(PartSales, StockHelpersRefuseByCodeAndCountWhatOthersTook)
{
    const qint64 id = addStockedPart(QStringLiteral("Screen"), 5);
    // A null code means the stock is taken. The cases run in order on one part: 6 of 5 is refused,
    // a missing part changes nothing, and taking exactly 5 leaves 0.
    struct Case { qint64 itemId; qint64 take; const char* code; qint64 left; };
    const Case cases[] = {
        {id, 6, "INVENTORY_STOCK_INSUFFICIENT", 5},
        {id + 100, 1, "INVENTORY_ITEM_NOT_FOUND", 5},
        {id, 5, nullptr, 0},
    };
    for (const Case& c : cases) {
        try {
            store().stock().takeInventoryStock(c.itemId, c.take, 2000);
            EXPECT_EQ(c.code, nullptr) << "took " << c.take;
        } catch (const StoreError& e) {
            // For a case that should have succeeded the code is null, which matches no real error
            // code, so an unexpected refusal fails here.
            EXPECT_EQ(e.code(), QString::fromLatin1(c.code));
        }
        EXPECT_EQ(stock(id), c.left);
    }
    try {
        store().stock().addInventoryStock(id + 100, 1, 2000);
        // Without this line a call that throws nothing would pass unnoticed.
        ADD_FAILURE() << "gave stock to a missing part";
    } catch (const StoreError& e) {
        EXPECT_EQ(e.code(), QStringLiteral("INVENTORY_ITEM_NOT_FOUND"));
    }

    // The guard reads the stored row at the moment of the write: units another window took
    // after this one read the stock are never sold twice.
    store().stock().addInventoryStock(id, 3, 2000);
    other()->execute(QStringLiteral("UPDATE inventory_items SET quantity = 1 WHERE id = ?"), {id});
    // The stock was 3 after the addition and the other connection set it to 1, so taking 3 has to
    // fail as a whole and not take the 1 that is left.
    EXPECT_THROW(store().stock().takeInventoryStock(id, 3, 3000), StoreError);
    EXPECT_EQ(stock(id), 1);
    store().stock().takeInventoryStock(id, 1, 3000);
    EXPECT_EQ(stock(id), 0);
    // The last argument of the stock call is the time written to the row. It is 3000 from the
    // successful call.
    EXPECT_EQ(db().queryCount(QStringLiteral("SELECT updatedAt FROM inventory_items WHERE id = ?"), {id}), 3000);
}

TEST_F(PartSales, PurchaseRestocksAndMovesSupplierAndLastCostOntoThePart)
{
    const qint64 id = addStockedPart(QStringLiteral("Battery"), 4, 7.5, QStringLiteral("Old"), QStringLiteral("0770"));
    workshop().loadData();
    // Another window sold two meanwhile: the purchase adds to what is stored.
    other()->execute(QStringLiteral("UPDATE inventory_items SET quantity = 2 WHERE id = ?"), {id});

    // Names and notes come with spaces around them, and the cost has a third decimal; the checks
    // below expect them trimmed and rounded to cents.
    ASSERT_TRUE(ops().partSales().addInventoryPurchase(id, 10, 9.999, QStringLiteral("  New Supplier "), QStringLiteral(" "),
                                           QStringLiteral(" INV-7 "), QStringLiteral(" fast "), 0));
    EXPECT_EQ(lastSnack(), QStringLiteral("Purchase of 10 for \"Battery\" recorded successfully"));
    const InventoryItemModel& item = *ops().spareParts().inventoryItemById(id);
    // 2 stored and 10 bought make 12. Counting from the loaded 4 would give 14 and bring back the
    // units sold elsewhere.
    EXPECT_EQ(item.quantity, 12);
    EXPECT_EQ(item.supplierName, QStringLiteral("New Supplier"));
    EXPECT_EQ(item.supplierPhone, QStringLiteral("0770"));  // a blank phone keeps the old one
    // 9.999 rounds to 10.00.
    EXPECT_DOUBLE_EQ(item.unitCost, 10.0);
    const InventoryPurchaseModel& row = workshop().lists().stock().inventoryPurchases().front();
    EXPECT_EQ(row.itemName, QStringLiteral("Battery"));
    EXPECT_EQ(row.invoiceNo, QStringLiteral("INV-7"));
    EXPECT_EQ(row.note, QStringLiteral("fast"));
    EXPECT_EQ(row.quantity, 10);
    // The purchase was passed 0 as its time, and the row has the clock's time instead.
    EXPECT_EQ(row.purchasedAt, clock.nowMs());

    // A purchase at cost 0 leaves the cost of the last priced one; no averaging.
    ASSERT_TRUE(purchase(id, 1, 0));
    EXPECT_DOUBLE_EQ(ops().spareParts().inventoryItemById(id)->unitCost, 10.0);
}

TEST_F(PartSales, PurchasePastTheStockLimitIsRefusedWithNothingWritten)
{
    const qint64 id = addStockedPart(QStringLiteral("Screw"), 9'999'995, 1.0, QStringLiteral("Old"));
    workshop().loadData();
    // 9,999,995 and 10 make 10,000,005, which is past the limit.
    EXPECT_FALSE(purchase(id, 10, 2.0, QStringLiteral("New")));
    EXPECT_EQ(lastSnack(), QStringLiteral("Stock after this purchase would exceed 9,999,999"));
    EXPECT_EQ(stock(id), 9'999'995);
    EXPECT_EQ(rows("inventory_purchases"), 0);
    // The new supplier belongs to the refused purchase, so the part keeps the old one.
    EXPECT_EQ(ops().spareParts().inventoryItemById(id)->supplierName, QStringLiteral("Old"));
    // A refusal must end the busy state as well, or the operations after it would meet a workshop
    // that still looks busy.
    EXPECT_FALSE(workshop().status().isBusy());

    ASSERT_TRUE(purchase(id, 4, 2.0));
    // The limit itself is allowed: 9,999,995 and 4 make exactly 9,999,999.
    EXPECT_EQ(stock(id), 9'999'999);
}

TEST_F(PartSales, PurchaseChecksRefuseBeforeAnythingIsWritten)
{
    const qint64 id = addStockedPart(QStringLiteral("Cable"), 1);
    workshop().loadData();
    // Each case breaks one rule and keeps the other values valid, so the message can come from
    // just one check. A supplier of two spaces counts as none.
    struct Case { qint64 itemId; qint64 quantity; double cost; const char* supplier; const char* message; };
    const Case cases[] = {
        {id, 1, 1, "  ", "Supplier name is required"},
        {id, 0, 1, "S", "Quantity must be greater than 0"},
        {id, 1, -0.01, "S", "Unit cost cannot be negative"},
        {id + 50, 1, 1, "S", "Inventory item was not found"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(purchase(c.itemId, c.quantity, c.cost, QString::fromLatin1(c.supplier))) << c.message;
        EXPECT_EQ(lastSnack(), QString::fromLatin1(c.message));
    }
    // Deleted behind the loaded list: the transaction finds no row.
    other()->execute(QStringLiteral("DELETE FROM inventory_items WHERE id = ?"), {id});
    EXPECT_FALSE(purchase(id, 1, 1));
    EXPECT_EQ(lastSnack(), QStringLiteral("Inventory item was not found"));
    EXPECT_EQ(rows("inventory_purchases"), 0);
}

// A failure after the first write of each transaction (a trigger refuses its last statement)
// keeps nothing of it: stock, supplier, sale and paid amount stay as they were.
TEST_F(PartSales, FailureInTheMiddleOfEachTransactionLeavesEverythingAsItWas)
{
    // 10 in stock less the 4 sold leaves the 6 that each case must find again. The sale is unpaid
    // and owes 100, so a payment of 10 passes the checks and reaches the trigger.
    const qint64 id = addStockedPart(QStringLiteral("Screen"), 10, 5.0, QStringLiteral("Old"));
    workshop().loadData();
    const InventorySaleModel sale = sell(id, 4, 25.0, 0.0);
    ASSERT_EQ(stock(id), 6);

    // Each trigger refuses one statement of its operation. The payment's trigger fires after the
    // update, when the paid amount has already been changed inside the statement.
    struct Case { const char* trigger; std::function<bool()> run; };
    const Case cases[] = {
        {"BEFORE INSERT ON inventory_purchases", [&] { return purchase(id, 3, 9.0, QStringLiteral("New")); }},
        {"BEFORE INSERT ON inventory_sales", [&] { InventorySaleInput in; in.buyerName = QStringLiteral("B"); in.itemId = id;
                                                   in.quantity = 2; in.unitCost = 5; return ops().partSales().addInventorySale(in); }},
        {"BEFORE INSERT ON inventory_sale_returns", [&] { return ops().partSales().returnInventorySale(loadedSale(*sale.id), 2, {}); }},
        {"AFTER UPDATE ON inventory_sales", [&] { return ops().partSales().addInventorySalePayment(loadedSale(*sale.id), 10.0); }},
    };
    for (const Case& c : cases) {
        // RAISE(ABORT) undoes the refused statement only and leaves the transaction's earlier
        // writes standing, so taking those back is up to the operation's own rollback.
        db().execute(QStringLiteral("CREATE TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                         .arg(QLatin1String(c.trigger)));
        EXPECT_FALSE(c.run()) << c.trigger;
        EXPECT_TRUE(lastSnack().contains(QStringLiteral("disk full"))) << lastSnack().toStdString();
        // Dropped before the checks, because the next case creates a trigger of the same name.
        db().execute(QStringLiteral("DROP TRIGGER refuse"));
        EXPECT_EQ(stock(id), 6) << c.trigger;
        EXPECT_EQ(rows("inventory_sales"), 1);
        EXPECT_EQ(rows("inventory_purchases"), 0);
        EXPECT_EQ(rows("inventory_sale_returns"), 0);
        EXPECT_DOUBLE_EQ(storedPaid(*sale.id), 0.0);
        // The purchase case passes "New" as supplier; finding "Old" shows that the part's update
        // was undone along with the stock.
        EXPECT_EQ(db().query(QStringLiteral("SELECT supplierName FROM inventory_items WHERE id = ?"), {id}).front().value(0).toText(),
                  QStringLiteral("Old"));
        EXPECT_FALSE(workshop().status().isBusy());
    }
}

// The first five values after the name are the inputs, the other five the expected figures, in the
// order of the fields.
struct FiguresCase : NamedCase
{
    qint64 quantity;
    double unitCost, profitPerUnit, paid;
    bool addProfit;
    double sellUnitPrice, totalCost, totalAmount, paidAmount, profit;
};
// Works on the calculation alone and needs no store, so it does not build on the fixture above.
class SaleFigures : public ::testing::TestWithParam<FiguresCase> {};

TEST_P(SaleFigures, RoundInTheOrderTheRowIsBuilt)
{
    const FiguresCase& c = GetParam();
    const InventorySaleFigures f = inventorySaleFigures(c.quantity, c.unitCost, c.profitPerUnit, c.paid, c.addProfit);
    EXPECT_DOUBLE_EQ(f.sellUnitPrice, c.sellUnitPrice);
    EXPECT_DOUBLE_EQ(f.totalCost, c.totalCost);
    EXPECT_DOUBLE_EQ(f.totalAmount, c.totalAmount);
    EXPECT_DOUBLE_EQ(f.paidAmount, c.paidAmount);
    EXPECT_DOUBLE_EQ(f.profit, c.profit);
}

// In the first case 12.345 becomes 12.35 before it is multiplied, which gives 37.05; multiplying
// first would give 37.035. With the switch on, 10 and 2.5 sell at 12.5, so four make 50 against a
// cost of 40. With it off the same 2.5 is ignored. The paid amount is held between 0 and the
// total.
INSTANTIATE_TEST_SUITE_P(PartSales, SaleFigures, ::testing::Values(
    FiguresCase{{"CostRoundedFirst"}, 3, 12.345, 0, 37.05, false, 12.35, 37.05, 37.05, 37.05, 0},
    FiguresCase{{"ProfitSwitchOn"}, 4, 10, 2.5, 20, true, 12.5, 40, 50, 20, 10},
    FiguresCase{{"ProfitSwitchOffSellsAtCost"}, 4, 10, 2.5, 40, false, 10, 40, 40, 40, 0},
    FiguresCase{{"ZeroPaidOwesAll"}, 2, 15, 0, 0, false, 15, 30, 30, 0, 0},
    FiguresCase{{"PaidAboveTotalIsHeld"}, 1, 8, 0, 100, false, 8, 8, 8, 8, 0},
    FiguresCase{{"NegativePaidIsZero"}, 1, 8, 0, -1, false, 8, 8, 8, 0, 0}),
    CaseName());

TEST_F(PartSales, SaleTakesStockWritesItsReceiptAndOwesWhatIsNotPaid)
{
    const qint64 id = addStockedPart(QStringLiteral("Charger"), 5, 10.0);
    workshop().loadData();
    // The draw is 100,004,321; its remainder is 4321, padded with zeros to eight digits.
    random.script = {ScriptedRandom::drawFor(4321)};
    InventorySaleInput in;
    in.buyerName = QStringLiteral(" Hama ");
    in.buyerPhone = QStringLiteral("0750 123 4567");
    in.itemId = id;
    in.quantity = 5;
    in.unitCost = 10;
    in.profitPerUnit = 2.5;
    in.addProfit = true;
    in.paidAmount = 20;
    // A time that is given is kept, unlike the 0 that purchase() passes.
    in.soldAt = 5000;
    ASSERT_TRUE(ops().partSales().addInventorySale(in));
    EXPECT_EQ(lastSnack(), QStringLiteral("Sold 5 of \"Charger\" • Receipt: 00004321"));
    EXPECT_EQ(stock(id), 0);
    const InventorySaleModel& sale = workshop().lists().stock().inventorySales().front();
    EXPECT_EQ(sale.receiptNo, QStringLiteral("00004321"));
    EXPECT_EQ(sale.buyerName, QStringLiteral("Hama"));
    EXPECT_EQ(sale.buyerPhone, workshop().regional()->normalizePhoneNumber(QStringLiteral("0750 123 4567")));
    EXPECT_EQ(sale.soldAt, 5000);
    // Five at 12.5 make 62.5, and 20 paid leaves 42.5 owed. Selling all 5 in stock is allowed.
    EXPECT_DOUBLE_EQ(sale.totalAmount, 62.5);
    EXPECT_DOUBLE_EQ(ops().partSales().saleReturns().remaining(sale), 42.5);
}

TEST_F(PartSales, StaleStockOrATakenReceiptWritesNothing)
{
    const qint64 id = addStockedPart(QStringLiteral("Speaker"), 3, 4.0);
    workshop().loadData();
    // Another window sold two after this one loaded the list.
    other()->execute(QStringLiteral("UPDATE inventory_items SET quantity = 1 WHERE id = ?"), {id});
    InventorySaleInput in;
    in.buyerName = QStringLiteral("Ali");
    in.itemId = id;
    in.quantity = 2;
    in.unitCost = 4;
    // The loaded list still shows 3, enough for 2; the stored row has 1 and decides.
    EXPECT_FALSE(ops().partSales().addInventorySale(in));
    EXPECT_EQ(lastSnack(), QStringLiteral("Not enough stock to complete sale"));
    EXPECT_EQ(stock(id), 1);
    EXPECT_EQ(rows("inventory_sales"), 0);

    // A number a peer stored after the last reload is refused by the unique column.
    other()->execute(QStringLiteral("INSERT INTO inventory_sales (receiptNo, itemId, itemName, buyerName, quantity, soldAt, createdAt) "
                                    "VALUES ('00000077', ?, 'Speaker', 'Peer', 1, 1, 1)"), {id});
    // The lists were loaded before the peer's row came in, so the generator takes 77 for free and
    // the clash appears only at the insert.
    random.script = {ScriptedRandom::drawFor(77)};
    in.quantity = 1;
    EXPECT_FALSE(ops().partSales().addInventorySale(in));
    EXPECT_TRUE(lastSnack().startsWith(QStringLiteral("Failed to record sale: "))) << lastSnack().toStdString();
    // The stock is taken in the same transaction as the insert, so the failed insert gives the
    // unit back. The one sale counted below is the peer's.
    EXPECT_EQ(stock(id), 1);
    EXPECT_EQ(rows("inventory_sales"), 1);
}

TEST_F(PartSales, ARefusedSaleLeavesTheSequenceAndTwoSalesTakeConsecutiveNumbers)
{
    const qint64 id = addStockedPart(QStringLiteral("Glass"), 5);
    other()->execute(QStringLiteral("INSERT INTO inventory_sales (receiptNo, itemId, itemName, buyerName, quantity, soldAt, createdAt) "
                                    "VALUES ('00000005', ?, 'Glass', 'A', 1, 1, 1)"),
                     {id});
    workshop().loadData();
    ASSERT_TRUE(workshop().saveSetting(Setting::inventorySaleReceiptSequence, qint64(7), SettingSave(SettingSave::KeepDataVersion)));
    const QString sequenceKey = QStringLiteral("inventorySaleReceiptSequence");
    random.last = ScriptedRandom::drawFor(5);  // every random draw taken: the sequence gives the number
    InventorySaleInput in;
    in.buyerName = QStringLiteral("Ali");
    in.itemId = id;
    in.quantity = 1;
    in.unitCost = 4;

    refuseRowChanges(db(), "INSERT", "inventory_sales");
    EXPECT_FALSE(ops().partSales().addInventorySale(in));
    // The step from 7 to 8 must be undone in memory as well as in the store; a change in one place
    // alone would let the two drift apart.
    EXPECT_EQ(workshop().plain().inventorySaleReceiptSequence, 7);
    EXPECT_EQ(store().getSettings().value(sequenceKey), QStringLiteral("7"));
    EXPECT_EQ(rows("inventory_sales"), 1);
    EXPECT_EQ(stock(id), 5);

    // The sequence's step and the sale go in together, one number after the other.
    db().exec(QStringLiteral("DROP TRIGGER refuse_INSERT_inventory_sales"));
    ASSERT_TRUE(ops().partSales().addInventorySale(in));
    // The second sale must see the number the first one used, both in the sequence and among the
    // taken receipts.
    ASSERT_TRUE(ops().partSales().addInventorySale(in));
    QStringList numbers;
    for (const InventorySaleModel& sale : workshop().lists().stock().inventorySales())
        numbers << sale.receiptNo.toString().trimmed();
    // The test does not depend on the order of the list. With eight digits each, sorting as text
    // is also sorting by number.
    numbers.sort();
    EXPECT_EQ(numbers, (QStringList{QStringLiteral("00000005"), QStringLiteral("00000008"), QStringLiteral("00000009")}));
    EXPECT_EQ(workshop().plain().inventorySaleReceiptSequence, 9);
    EXPECT_EQ(store().getSettings().value(sequenceKey), QStringLiteral("9"));
}

TEST_F(PartSales, ReceiptDrawsSkipBiasAndTakenNumbersThenFallBackToTheSequence)
{
    const qint64 id = addStockedPart(QStringLiteral("Glass"), 1);
    // The first number is stored with spaces around it and still has to count as 5. The second
    // takes the last eight-digit number, which the wrap below needs.
    other()->execute(QStringLiteral("INSERT INTO inventory_sales (receiptNo, itemId, itemName, buyerName, quantity, soldAt, createdAt) "
                                    "VALUES (' 00000005 ', ?, 'Glass', 'A', 1, 1, 1), ('99999999', ?, 'Glass', 'B', 1, 1, 1)"),
                     {id, id});
    workshop().loadData();
    const QString sequenceKey = QStringLiteral("inventorySaleReceiptSequence");

    // Low values would favour small numbers: drawn again. A taken number: drawn again.
    random.script = {0, ScriptedRandom::kRejectedBelow - 1, ScriptedRandom::drawFor(5), ScriptedRandom::drawFor(6)};
    EXPECT_EQ(ops().partSales().generateInventorySaleReceiptNo(), QStringLiteral("00000006"));
    EXPECT_EQ(random.draws, 4);
    // A number found by drawing leaves the sequence alone.
    EXPECT_FALSE(store().getSettings().contains(sequenceKey));

    // Every random draw taken: the sequence's next free number, stored; it wraps past the end.
    struct Case { qint64 stored; const char* expected; qint64 saved; };
    // From 4 the next number, 5, is taken, so 6 is used and saved. From 99,999,998 the next,
    // 99,999,999, is taken too, and the count goes on at 1, not 0.
    const Case cases[] = {{4, "00000006", 6}, {99'999'998, "00000001", 1}};
    for (const Case& c : cases) {
        // Set in memory only. The sequence is counted from there: in the second case the store
        // still holds 6 from the first.
        workshop().plain().inventorySaleReceiptSequence = c.stored;
        random.script.clear();
        random.last = ScriptedRandom::drawFor(5);
        random.draws = 0;
        EXPECT_EQ(ops().partSales().generateInventorySaleReceiptNo(), QString::fromLatin1(c.expected));
        // The number of tries is bounded; without that, a source that gives only taken numbers
        // would never let the sequence have its turn.
        EXPECT_EQ(random.draws, InventoryPartSales::kReceiptRandomTries);
        EXPECT_EQ(store().getSettings().value(sequenceKey), QString::number(c.saved));
    }
}

// The sale is always one unit at 100, so paidAtSale decides what is owed: 80 leaves 20, and 100
// leaves nothing.
struct PaymentCase : NamedCase
{
    double paidAtSale;
    double amount;
    bool recorded;
    const char* message;
    double storedPaid;
};
class SalePayments : public PartSales, public ::testing::WithParamInterface<PaymentCase> {};

TEST_P(SalePayments, AreBoundByWhatIsStillOwed)
{
    const PaymentCase& c = GetParam();
    const qint64 id = addStockedPart(QStringLiteral("Board"), 5);
    workshop().loadData();
    const InventorySaleModel sale = sell(id, 1, 100.0, c.paidAtSale);
    EXPECT_EQ(ops().partSales().addInventorySalePayment(sale, c.amount), c.recorded);
    // The amount matters only for the message with a place marker, and there 20 is owed.
    EXPECT_EQ(lastSnack(), money(c.message, 20.0));
    EXPECT_DOUBLE_EQ(storedPaid(*sale.id), c.storedPaid);
    EXPECT_FALSE(workshop().status().isBusy());
}

// The amount is rounded to cents before it is compared: 20.004 becomes 20.00 and settles the debt,
// while 20.01 is one cent above it and is refused.
INSTANTIATE_TEST_SUITE_P(PartSales, SalePayments, ::testing::Values(
    PaymentCase{{"SettlesExactly"}, 80, 20, true, "Payment recorded successfully", 100},
    PaymentCase{{"TenthOfACentRoundsAway"}, 80, 20.004, true, "Payment recorded successfully", 100},
    PaymentCase{{"ACentTooMuch"}, 80, 20.01, false, "Amount is greater than remaining (%1)", 80},
    PaymentCase{{"Zero"}, 80, 0, false, "Enter a valid amount greater than zero", 80},
    PaymentCase{{"NothingOwed"}, 100, 5, false, "No remaining amount for this sale", 100}),
    CaseName());

TEST_F(PartSales, PaymentIsJudgedByTheStoredSaleNotTheLoadedOne)
{
    const qint64 id = addStockedPart(QStringLiteral("Board"), 5);
    workshop().loadData();
    const InventorySaleModel sale = sell(id, 1, 100.0, 30.0);  // owes 70

    // Another window took 50 meanwhile: 70 would now be more than is owed.
    other()->execute(QStringLiteral("UPDATE inventory_sales SET paidAmount = 80 WHERE id = ?"), {*sale.id});
    // The copy passed in still says 30 paid and would allow 70. By the stored 80 only 20 is owed,
    // and the message names that 20.
    EXPECT_FALSE(ops().partSales().addInventorySalePayment(sale, 70.0));
    EXPECT_EQ(lastSnack(), money("Amount is greater than remaining (%1)", 20.0));
    EXPECT_DOUBLE_EQ(storedPaid(*sale.id), 80.0);

    // The paid amount grows from the stored value, never the copy the caller passed.
    EXPECT_TRUE(ops().partSales().addInventorySalePayment(sale, 20.0));
    // 80 and 20 make 100; adding to the copy's 30 would have written 50 and lost the other
    // window's payment.
    EXPECT_DOUBLE_EQ(storedPaid(*sale.id), 100.0);
    EXPECT_FALSE(ops().partSales().addInventorySalePayment(sale, 1.0));
    EXPECT_EQ(lastSnack(), QStringLiteral("No remaining amount for this sale"));
}

TEST_F(PartSales, DebtsPageReachesThePaymentThroughTheInstalledRoutine)
{
    // A context of its own, with just the payment routine installed, shows that the recorder can
    // be found by its type without the rest of the module connected.
    AppContext app(workshop());
    InventoryModule::providePartSalePayments(app, ops());
    const qint64 id = addStockedPart(QStringLiteral("Board"), 5);
    workshop().loadData();
    const InventorySaleModel sale = sell(id, 2, 10.0, 0.0);
    PartSalePaymentRecorder* recorder = app.find<PartSalePaymentRecorder>();
    ASSERT_TRUE(recorder);
    ASSERT_TRUE(recorder->recordPayment(sale, 5.0));
    EXPECT_DOUBLE_EQ(storedPaid(*sale.id), 5.0);
}

// The sale's figures come first, then the returns, then what the last return must give. The refund
// is always the sum of the debt reduction and the cash.
struct ReturnCase : NamedCase
{
    qint64 sold;
    double unitPrice, unitCost, paid;
    qint64 firstReturn;   // 0: none
    qint64 returned;
    double refund, debtReduction, cashRefund, profitImpact, remainingAfter;
    const char* message;
};
class SaleReturns : public PartSales, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(SaleReturns, SetTheValueAgainstTheDebtFirstThenRefundCash)
{
    const ReturnCase& c = GetParam();
    const qint64 id = addStockedPart(QStringLiteral("Lens"), 10);
    workshop().loadData();
    InventorySaleInput in;
    in.buyerName = QStringLiteral("Dara");
    in.itemId = id;
    in.quantity = c.sold;
    in.unitCost = c.unitCost;
    // The operation takes cost and profit, so the price is split: 12 with a cost of 10 goes in as
    // 10 and 2. For equal values the profit is 0.
    in.profitPerUnit = c.unitPrice - c.unitCost;
    in.addProfit = true;
    in.paidAmount = c.paid;
    ASSERT_TRUE(ops().partSales().addInventorySale(in));
    const qint64 saleId = *workshop().lists().stock().inventorySales().front().id;
    if (c.firstReturn > 0) {
        ASSERT_TRUE(ops().partSales().returnInventorySale(loadedSale(saleId), c.firstReturn, {}));
    }
    // Read after the first return, so the check below counts only the units of the second.
    const qint64 before = stock(id);

    ASSERT_TRUE(ops().partSales().returnInventorySale(loadedSale(saleId), c.returned, QStringLiteral("  box damaged ")));
    // A message with a cash refund names the cash, even where a part went against the debt;
    // otherwise it names the debt reduction.
    EXPECT_EQ(lastSnack(), money(c.message, c.cashRefund > 0 ? c.cashRefund : c.debtReduction));
    // The newest return stands first: in the case with two returns this is the one of 2 units
    // worth 40, not the earlier one worth 20.
    const InventorySaleReturnModel& r = ops().partSales().saleReturns().returnsFor(saleId).front();
    EXPECT_DOUBLE_EQ(r.refundAmount, c.refund);
    EXPECT_DOUBLE_EQ(r.debtReductionAmount, c.debtReduction);
    EXPECT_DOUBLE_EQ(r.cashRefundAmount, c.cashRefund);
    EXPECT_DOUBLE_EQ(r.profitImpact, c.profitImpact);
    EXPECT_EQ(r.note, QStringLiteral("box damaged"));
    EXPECT_EQ(stock(id), before + c.returned);
    EXPECT_DOUBLE_EQ(ops().partSales().saleReturns().remaining(loadedSale(saleId)), c.remainingAfter);
}

// In the last case 5 at 20 make 100 with 50 paid. The first return of 1 lowers the debt from 50 to
// 30; the next 2 are worth 40, so 30 goes against the debt and 10 is cash. At a profit, 3 units
// with 2 profit each take back 6.
INSTANTIATE_TEST_SUITE_P(PartSales, SaleReturns, ::testing::Values(
    ReturnCase{{"PaidInFull"}, 5, 20, 20, 100, 0, 2, 40, 0, 40, 0, 0, "Returned 2 • Cash refund %1"},
    ReturnCase{{"Unpaid"}, 5, 20, 20, 0, 0, 2, 40, 40, 0, 0, 60, "Returned 2 and reduced debt by %1"},
    ReturnCase{{"PartlyPaid"}, 5, 20, 20, 80, 0, 2, 40, 20, 20, 0, 0, "Returned 2 • Cash refund %1"},
    ReturnCase{{"AtAProfit"}, 3, 12, 10, 36, 0, 3, 36, 0, 36, 6, 0, "Returned 3 • Cash refund %1"},
    ReturnCase{{"SecondReturnOfAPartlyPaidSale"}, 5, 20, 20, 50, 1, 2, 40, 30, 10, 0, 0, "Returned 2 • Cash refund %1"}),
    CaseName());

TEST_F(PartSales, ReturnCountsTheStoredReturnsAndTheStoredDebt)
{
    const qint64 id = addStockedPart(QStringLiteral("Lens"), 9'999'999);
    workshop().loadData();
    const InventorySaleModel sale = sell(id, 4, 25.0, 0.0);  // owes 100
    const InventorySaleModel loaded = loadedSale(*sale.id);

    // Another window returned three meanwhile: two more would pass what was sold.
    other()->execute(QStringLiteral("INSERT INTO inventory_sale_returns (saleId, receiptNo, itemId, itemName, quantity, "
                                    "refundAmount, debtReductionAmount, returnedAt, createdAt) "
                                    "VALUES (?, ?, ?, 'Lens', 3, 75, 75, 1, 1)"),
                     {*sale.id, sale.receiptNo, id});
    // The loaded copy knows of no return and would allow 2 of 4. With the 3 stored ones it would
    // be 5.
    EXPECT_FALSE(ops().partSales().returnInventorySale(loaded, 2, {}));
    EXPECT_EQ(lastSnack(), QStringLiteral("Cannot return more than the remaining invoice quantity"));
    EXPECT_EQ(rows("inventory_sale_returns"), 1);

    // A payment made behind the lists: the debt it settled is not reduced again, so the
    // last unit comes back as cash (the loaded figures would have said debt).
    workshop().loadData();
    other()->execute(QStringLiteral("UPDATE inventory_sales SET paidAmount = 25 WHERE id = ?"), {*sale.id});
    // Returns restock past the purchase limit: what left the shelf comes back whole.
    other()->execute(QStringLiteral("UPDATE inventory_items SET quantity = 9999999 WHERE id = ?"), {id});
    // The list was reloaded before the payment, so it shows 100 less 75, that is 25 owed. The
    // stored sale has those 25 paid, nothing is owed, and the unit's 25 goes back as cash.
    ASSERT_TRUE(ops().partSales().returnInventorySale(loadedSale(*sale.id), 1, {}));
    EXPECT_EQ(lastSnack(), money("Returned 1 • Cash refund %1", 25.0));
    // One above the 9,999,999 that stops a purchase.
    EXPECT_EQ(stock(id), 10'000'000);
}

TEST_F(PartSales, ReturnOfAGoneSaleOrPartIsRefusedByItsCode)
{
    const qint64 id = addStockedPart(QStringLiteral("Lens"), 4);
    workshop().loadData();
    const InventorySaleModel sale = sell(id, 2, 5.0, 10.0);
    // The deletions add up: the second case runs with the part already gone. It still has to name
    // the invoice, so the sale is looked up before the part.
    struct Case { const char* sql; const char* message; };
    const Case cases[] = {
        {"DELETE FROM inventory_items", "Inventory item was not found"},
        {"DELETE FROM inventory_sales", "This invoice no longer exists"},
    };
    for (const Case& c : cases) {
        other()->execute(QString::fromLatin1(c.sql));
        EXPECT_FALSE(ops().partSales().returnInventorySale(sale, 1, {}));
        EXPECT_EQ(lastSnack(), QString::fromLatin1(c.message));
        EXPECT_EQ(rows("inventory_sale_returns"), 0);
    }
    // A sale that was never stored has no id, and is refused with its own message before anything
    // is looked up.
    InventorySaleModel unsaved;
    EXPECT_FALSE(ops().partSales().returnInventorySale(unsaved, 1, {}));
    EXPECT_EQ(lastSnack(), QStringLiteral("Could not identify the invoice"));
}

} // namespace
