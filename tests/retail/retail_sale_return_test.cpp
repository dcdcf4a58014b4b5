/*
 * Sales are made through the operations over a real store, then returned or paid, and the result
 * is checked in the stored rows, the loaded lists, the messages and the page states. Many tests
 * keep one state open through a series of writes and compare it after each with a state built
 * afresh, or with a sum over the whole lists, so that anything kept from before shows up when it
 * is stale. The steps of such a series build on one another and have to stay in order. SQL run
 * directly changes the store behind the lists until `loadData()` is called.
 */
#include "retail_fixture.h"

#include "data/retail_sale_store.h"
#include "data/store_error.h"
#include "retail/retail_pos_page_state.h"
#include "retail/retail_sales_log_state.h"

#include <gtest/gtest.h>

#include <QtTest/QAbstractItemModelTester>

#include <functional>

namespace {

// Returns and later payments of retail sales over a real store: the stored rows, the split
// between debt and cash, the stock, and what a stale list or a failed reload may not do.
class SaleReturns : public RetailFixture
{
protected:
    // 4 units of a case at 25 (cost 15) and 2 cables at 5 (cost 2); discount 10 or as given.
    RetailSaleModel sell(const RetailCartQuantities& cart, double discount, double paid)
    {
        auto sale = ops().sales().createRetailSale(QStringLiteral("Huda"), QStringLiteral("07701234567"), QString(), cart, discount, paid);
        EXPECT_TRUE(sale);
        // The checkout's own messages are dropped here, so the tests that count messages see only
        // those of the return or payment that follows.
        snacks->clear();
        // The sale is looked up again by id, so a test holds the record as the lists have it. A
        // checkout that failed has already been reported above and gives an empty record instead
        // of a read through an empty result.
        return sale ? *ops().sales().retailSaleById(sale->id) : RetailSaleModel();
    }
    std::vector<RetailSaleItemModel> lines(const RetailSaleModel& sale) { return ops().sales().saleItemsForRetailSale(sale.id); }
    qint64 lineOf(const RetailSaleModel& sale, qint64 productId)
    {
        for (const RetailSaleItemModel& l : lines(sale))
            if (l.productId == productId)
                return *l.id;
        return 0;
    }
    std::vector<RetailSaleReturnModel> storedReturns()
    {
        // Read from the store and not from the loaded lists, so the result does not depend on a
        // reload having worked.
        return store().reads().getRetailSaleReturns();
    }
    double paidOf(qint64 saleId)
    {
        SqlStatement st(db(), QStringLiteral("SELECT paidAmount FROM retail_sales WHERE id = ?"));
        st.bind(1, saleId);
        // The amount is read from the row itself; -1 stands for a sale that no longer exists and
        // differs from the amounts the tests expect.
        return st.step() ? st.column(0).toReal() : -1;
    }
    // The return sheet shows what one opened afresh on `sale` with the same choice shows.
    void expectAsFresh(const RetailSaleReturnState& sheet, const RetailSaleModel& sale)
    {
        // The open sheet's choice is copied unit by unit into a new sheet. `setQuantity` holds a
        // number to what the line can still give back, so if the open sheet kept more units than
        // are returnable, the new sheet would hold fewer and the texts would differ.
        RetailSaleReturnState fresh;
        fresh.setOperations(&ops());
        fresh.load(double(*sale.id));
        for (const auto& [lineId, units] : sheet.quantities())
            fresh.setQuantity(double(lineId), int(units));
        EXPECT_EQ(sheet.lines(), fresh.lines());
        EXPECT_EQ(sheet.subtitle(), fresh.subtitle());
        EXPECT_EQ(sheet.refundText(), fresh.refundText());
        EXPECT_EQ(sheet.cashRefundText(), fresh.cashRefundText());
        EXPECT_EQ(sheet.profitImpactText(), fresh.profitImpactText());
    }
    // Every reload from here on fails; the writes under test do not touch this table.
    void breakReloads() { db().execute(QStringLiteral("ALTER TABLE expenses RENAME TO expenses_gone")); }
    void mendReloads() { db().execute(QStringLiteral("ALTER TABLE expenses_gone RENAME TO expenses")); }

    void SetUp() override
    {
        RetailFixture::SetUp();
        caseId = addProduct(QStringLiteral("Case"), QStringLiteral("111"), 10, 25.0, 15.0);
        cableId = addProduct(QStringLiteral("Cable"), QStringLiteral("222"), 10, 5.0, 2.0);
        // The two products were inserted straight into the table, so the lists are loaded before a
        // test sells them.
        workshop().loadData();
    }

    qint64 caseId = 0;
    qint64 cableId = 0;
};

TEST_F(SaleReturns, DiscountedPartPaidSaleReturnedTwiceSplitsDebtThenCash)
{
    const RetailSaleModel sale = sell({{caseId, 4}}, 10, 50);
    ASSERT_DOUBLE_EQ(sale.total, 90);
    int storeSyncs = 0;
    const Subscription joined =
        ops().events().catalogueChanged.subscribe(QStringLiteral("countSyncs"), [&storeSyncs] { ++storeSyncs; });

    // Two cases at 25 are 50, and the discount of 10 on 100 leaves 90 percent of that, a refund of
    // 45. The sale still owes 90 - 50 = 40, so 40 comes off the debt and only the remaining 5 is
    // cash. The cost is 2 * 15 = 30, which makes the profit taken back 45 - 30 = 15.
    ASSERT_TRUE(ops().sales().returnRetailSale(sale, {{lineOf(sale, caseId), 2}}, QStringLiteral("  scratched  ")));
    auto returns = storedReturns();
    ASSERT_EQ(returns.size(), 1u);
    EXPECT_DOUBLE_EQ(returns[0].refundAmount, 45.0);
    EXPECT_DOUBLE_EQ(returns[0].costAmount, 30.0);
    EXPECT_DOUBLE_EQ(returns[0].profitImpact, 15.0);
    EXPECT_DOUBLE_EQ(returns[0].debtReductionAmount, 40.0);
    EXPECT_DOUBLE_EQ(returns[0].cashRefundAmount, 5.0);
    EXPECT_EQ(returns[0].note, QStringLiteral("scratched"));
    EXPECT_EQ(returns[0].receiptNo, sale.receiptNo);
    EXPECT_EQ(stockOf(caseId), 8);
    // The first argument of a message is its title; `lastSnack()` gives the text under it.
    EXPECT_EQ(snacks->last().at(0).toString(), QStringLiteral("Return saved"));
    EXPECT_EQ(lastSnack(), QStringLiteral("Return saved • Cash refund ") + workshop().regional()->formatMoney(5));
    // The return writes a header, a line and the stock, but listeners hear of the changed
    // catalogue once.
    EXPECT_EQ(storeSyncs, 1);
    EXPECT_FALSE(workshop().status().isBusy());

    // The second return sees the first: nothing is owed any more, so all of it is cash.
    ASSERT_TRUE(ops().sales().returnRetailSale(*ops().sales().retailSaleById(sale.id), {{lineOf(sale, caseId), 1}}, QString()));
    returns = storedReturns();
    ASSERT_EQ(returns.size(), 2u);
    // The clock stands still, so both returns carry the same time and the order they are read in
    // says little; the higher id is the later one.
    const RetailSaleReturnModel& second = returns[0].id > returns[1].id ? returns[0] : returns[1];
    // One more case is 25 * 0.9 = 22.5. The first return left a net total of 45 and 50 - 5 = 45
    // paid, so there is no debt to take it from.
    EXPECT_DOUBLE_EQ(second.refundAmount, 22.5);
    EXPECT_DOUBLE_EQ(second.debtReductionAmount, 0.0);
    EXPECT_DOUBLE_EQ(second.cashRefundAmount, 22.5);
    EXPECT_EQ(stockOf(caseId), 9);
    EXPECT_EQ(count("retail_sale_return_items"), 2);
    EXPECT_DOUBLE_EQ(paidOf(*sale.id), 50.0) << "the sale row never changes";
    const RetailSaleItemModel line = lines(sale).front();
    // Both returns count against the line: 2 + 1 = 3 of the 4 units are back.
    EXPECT_EQ(ops().sales().retailSaleItemReturnedQuantity(line), 3);
    EXPECT_EQ(ops().sales().retailSaleItemReturnableQuantity(line), 1);
}

// The return's transaction reads back only what it works from: each stored return line
// carries its sale line's product, name, units and prices, and the header its sale's receipt.
TEST_F(SaleReturns, AStoredReturnCarriesItsSaleLinesAndReceipt)
{
    const RetailSaleModel sale = sell({{caseId, 4}, {cableId, 2}}, 10, 60);
    // The cable is named before the case, the reverse of the order in which the products were
    // added, and each line must still get the data of its own sale line.
    ASSERT_TRUE(ops().sales().returnRetailSale(sale, {{lineOf(sale, cableId), 1}, {lineOf(sale, caseId), 3}}, QString()));
    const auto returns = storedReturns();
    ASSERT_EQ(returns.size(), 1u);
    EXPECT_EQ(returns[0].saleId, *sale.id);
    EXPECT_EQ(returns[0].receiptNo, sale.receiptNo);
    std::vector<RetailSaleReturnItemModel> items = store().reads().getRetailSaleReturnItems();
    ASSERT_EQ(items.size(), 2u);
    // Sorted so that the checks do not depend on the order in which the lines were stored or read.
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.productId < b.productId; });
    for (const RetailSaleReturnItemModel& item : items) {
        SCOPED_TRACE(item.productName.toStdString());
        const bool isCase = item.productId == caseId;
        EXPECT_EQ(item.returnId, *returns[0].id);
        EXPECT_EQ(item.saleId, *sale.id);
        EXPECT_EQ(item.saleItemId, lineOf(sale, item.productId));
        EXPECT_EQ(item.productName, isCase ? QStringLiteral("Case") : QStringLiteral("Cable"));
        EXPECT_EQ(item.quantity, isCase ? 3 : 1);
        // The stored price is the sale line's own, 25 or 5, although the sale has a discount of
        // 10; the discount goes into the refund in the header and not into the line.
        EXPECT_DOUBLE_EQ(item.sellPrice, isCase ? 25.0 : 5.0);
        EXPECT_DOUBLE_EQ(item.costPrice, isCase ? 15.0 : 2.0);
    }
}

TEST_F(SaleReturns, NothingPaidReducesTheDebtOnly)
{
    const RetailSaleModel sale = sell({{caseId, 2}, {cableId, 2}}, 0, 0);
    ASSERT_TRUE(ops().sales().returnRetailSale(sale, {{lineOf(sale, cableId), 1}, {0, 3}, {lineOf(sale, caseId), 0}}, QString()));
    const auto returns = storedReturns();
    ASSERT_EQ(returns.size(), 1u);
    EXPECT_DOUBLE_EQ(returns[0].refundAmount, 5.0);
    EXPECT_DOUBLE_EQ(returns[0].debtReductionAmount, 5.0);
    EXPECT_DOUBLE_EQ(returns[0].cashRefundAmount, 0.0);
    // Without cash the message names the debt reduction. When there is cash to hand over, it names
    // that amount alone, even if part of the refund went against the debt.
    EXPECT_EQ(lastSnack(), QStringLiteral("Return saved and debt reduced by ") + workshop().regional()->formatMoney(5));
    EXPECT_EQ(count("retail_sale_return_items"), 1) << "entries of line 0 or quantity 0 are skipped";
}

struct Refusal
{
    const char* name;
    // Run after the sale is loaded and before the return is asked for. It changes the store
    // without a reload, so the request is made from lists that are out of date; null where a case
    // needs no such change.
    std::function<void(SqlConnection&, qint64 caseId, qint64 cableId)> meanwhile;
    // The request: per product, the units (line ids are looked up).
    std::vector<std::pair<int, qint64>> request;  // 0: case line, 1: cable line, -1: an unknown line
    QString message;
};

class SaleReturnRefusals : public SaleReturns, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SaleReturnRefusals, WriteNothing)
{
    const RetailSaleModel sale = sell({{caseId, 2}, {cableId, 2}}, 0, 60);
    const Refusal& c = GetParam();
    if (c.meanwhile)
        c.meanwhile(db(), caseId, cableId);
    RetailReturnQuantities quantities;
    // The line ids exist only once the sale is made, so a case names its lines by small numbers.
    // An entry of -1 becomes 999, an id that no line has in a store this small.
    for (const auto& [which, units] : c.request)
        quantities.emplace_back(which == 0 ? lineOf(sale, caseId) : which == 1 ? lineOf(sale, cableId) : 999, units);
    // Stock and row counts are taken after `meanwhile`, which may itself store a return or delete
    // a product. They are then what the refused request has to leave as it found them.
    const qint64 caseStock = stockOf(caseId);
    const qint64 cableStock = stockOf(cableId);
    const qint64 returnsBefore = count("retail_sale_returns");
    const qint64 linesBefore = count("retail_sale_return_items");
    EXPECT_FALSE(ops().sales().returnRetailSale(sale, quantities, QString()));
    EXPECT_EQ(lastSnack(), c.message);
    // The title tells a refusal apart from the saved return, whose title is "Return saved".
    EXPECT_EQ(snacks->last().at(0).toString(), QStringLiteral("Error"));
    EXPECT_EQ(count("retail_sale_returns"), returnsBefore);
    EXPECT_EQ(count("retail_sale_return_items"), linesBefore);
    // A request may hold a line that is in order beside one that is not, as when the cable is
    // deleted and the case is fine. The good line must not be restocked either: a return is stored
    // whole or not at all.
    EXPECT_EQ(stockOf(caseId), caseStock);
    EXPECT_EQ(stockOf(cableId), cableStock);
    // A refusal has to give up the busy state as well, just as a stored return does.
    EXPECT_FALSE(workshop().status().isBusy());
}

// Units returned by another installation (a sync) or a second window, not yet in the lists.
void returnBehindTheLists(SqlConnection& db, qint64, qint64 cableId)
{
    SqlStatement st(db, QStringLiteral("SELECT id, saleId FROM retail_sale_items WHERE productId = ?"));
    st.bind(1, cableId);
    // Inside a helper this assertion leaves only the helper; the test goes on, and its later
    // checks then fail too.
    ASSERT_TRUE(st.step());
    RetailSaleReturnItemModel line;
    // Only the line, the units and the sale are filled in; the store works out the rest from the
    // rows of the sale.
    line.saleItemId = st.column(0).toInteger();
    line.quantity = 2;
    RetailSaleReturnModel request;
    request.saleId = st.column(1).toInteger();
    // The call goes straight to the store layer, so the loaded lists still show both cables as
    // returnable. That lets the request for one cable pass the check on the lists and be refused
    // by the one in the store.
    RetailSaleStore::insertRetailSaleReturnAndRestock(AppDatabase::instance(), {line}, request);
}

INSTANTIATE_TEST_SUITE_P(Return, SaleReturnRefusals, ::testing::Values(
    Refusal{"MoreThanReturnableNamesTheProduct", nullptr, {{0, 1}, {1, 3}},
            QStringLiteral("Return quantity is greater than remaining for \"Cable\"")},
    Refusal{"UnknownLine", nullptr, {{-1, 1}}, QStringLiteral("One invoice item was not found")},
    Refusal{"NothingChosen", nullptr, {{0, 0}}, QStringLiteral("Select at least one item")},
    Refusal{"UnitsReturnedBehindTheLoadedList", returnBehindTheLists, {{1, 1}},
            QStringLiteral("Cannot return more than the remaining invoice quantity")},
    Refusal{"ProductDeletedSinceTheSale",
            [](SqlConnection& db, qint64, qint64 cableId) { db.execute(QStringLiteral("DELETE FROM retail_products WHERE id = ?"), {cableId}); },
            {{0, 1}, {1, 1}}, QStringLiteral("A product was not found")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaleReturns, TheSplitFollowsTheStoredSaleNotTheLoadedOne)
{
    const RetailSaleModel sale = sell({{caseId, 4}}, 10, 50);
    // Another installation took the rest of the debt; the loaded sale still owes 40.
    db().execute(QStringLiteral("UPDATE retail_sales SET paidAmount = 90 WHERE id = ?"), {*sale.id});
    // By the loaded sale, 40 of the 45 would come off the debt. The stored row is paid in full, so
    // the whole refund has to be cash, and the message has to name the amount that was stored.
    ASSERT_TRUE(ops().sales().returnRetailSale(sale, {{lineOf(sale, caseId), 2}}, QString()));
    const auto returns = storedReturns();
    ASSERT_EQ(returns.size(), 1u);
    EXPECT_DOUBLE_EQ(returns[0].debtReductionAmount, 0.0);
    EXPECT_DOUBLE_EQ(returns[0].cashRefundAmount, 45.0);
    EXPECT_EQ(lastSnack(), QStringLiteral("Return saved • Cash refund ") + workshop().regional()->formatMoney(45));
}

TEST_F(SaleReturns, UnitsReturnedOneAtATimeNeverRefundMoreThanTheTotal)
{
    // 3 units at 10 discounted to 20: each unit is worth 6.666..., rounded to 6.67.
    const qint64 glassId = addProduct(QStringLiteral("Glass"), QStringLiteral("333"), 10, 10.0, 4.0);
    workshop().loadData();
    const RetailSaleModel glassSale = sell({{glassId, 3}}, 10, 20);
    ASSERT_DOUBLE_EQ(glassSale.total, 20.0);
    const qint64 line = lineOf(glassSale, glassId);
    // The sale is fetched again for each unit. The first two refund 6.67 each, and the third gets
    // what is left of the total, 20 - 13.34 = 6.66; a third 6.67 would give back 20.01 for a sale
    // of 20.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(ops().sales().returnRetailSale(*ops().sales().retailSaleById(glassSale.id), {{line, 1}}, QString())) << i;
    double refunded = 0.0;
    double cash = 0.0;
    double impact = 0.0;
    for (const RetailSaleReturnModel& r : storedReturns()) {
        refunded += r.refundAmount;
        cash += r.cashRefundAmount;
        impact += r.profitImpact;
    }
    // The sum of amounts rounded to cents is not exact in binary, so it is compared within a small
    // margin.
    EXPECT_NEAR(refunded, 20.0, 1e-9) << "6.67 + 6.67 + 6.66";
    EXPECT_NEAR(cash, 20.0, 1e-9) << "no more cash back than was paid";
    // The three units cost 3 * 4 = 12, so the profit taken back over the three returns is the
    // whole profit of the sale, 20 - 12 = 8.
    EXPECT_NEAR(impact, 20.0 - 12.0, 1e-9);
    const RetailSaleFigures::ReturnSums& sums = ops().sales().returnSumsForSale(glassSale.id);
    EXPECT_DOUBLE_EQ(RetailSaleFigures::netTotal(glassSale, sums), 0.0);
    // 20 was paid and 20 given back, so the sale counts as neither paid nor owing, although its
    // row still says 20.
    EXPECT_DOUBLE_EQ(RetailSaleFigures::effectivePaid(glassSale, sums), 0.0);
    EXPECT_EQ(stockOf(glassId), 10);
}

TEST_F(SaleReturns, TheStoreSumsEntriesOfOneLineBeforeChecking)
{
    const RetailSaleModel sale = sell({{caseId, 3}}, 0, 75);
    RetailSaleReturnItemModel entry;
    entry.saleItemId = lineOf(sale, caseId);
    entry.quantity = 2;
    RetailSaleReturnModel request;
    request.saleId = *sale.id;
    try {
        // Each entry of 2 units fits the 3 sold, but together they ask for 4. A check made entry
        // by entry against the sold quantity would let both through.
        RetailSaleStore::insertRetailSaleReturnAndRestock(store(), {entry, entry}, request);
        FAIL() << "two entries of 2 units of a 3-unit line were accepted";
    } catch (const StoreError& e) {
        EXPECT_EQ(e.code(), QStringLiteral("RETURN_QUANTITY_INVALID"));
    }
    EXPECT_EQ(count("retail_sale_returns"), 0);
    EXPECT_EQ(stockOf(caseId), 7);

    // Two entries that fit are both stored and both restock.
    entry.quantity = 1;
    const auto stored = RetailSaleStore::insertRetailSaleReturnAndRestock(store(), {entry, entry}, request);
    // Entries for the same line are added up for the check but stored as they came, one return
    // line each; both units go back on the shelf, 7 + 2 = 9.
    EXPECT_EQ(stored.lines.size(), 2u);
    EXPECT_DOUBLE_EQ(stored.header.refundAmount, 50.0);
    EXPECT_EQ(stockOf(caseId), 9);
    // One of the three units is still returnable, so the entry itself is in order, and each error
    // code comes from the one thing the call changes: no entries, an unknown sale, an unknown
    // line.
    for (const auto& [code, call] : std::vector<std::pair<QString, std::function<void()>>>{
             {QStringLiteral("RETAIL_RETURN_ITEMS_EMPTY"), [&] { RetailSaleStore::insertRetailSaleReturnAndRestock(store(), {}, request); }},
             {QStringLiteral("RETAIL_SALE_NOT_FOUND"), [&] {
                  RetailSaleReturnModel gone = request;
                  gone.saleId = 9999;
                  RetailSaleStore::insertRetailSaleReturnAndRestock(store(), {entry}, gone);
              }},
             {QStringLiteral("RETAIL_SALE_ITEM_NOT_FOUND"), [&] {
                  RetailSaleReturnItemModel other = entry;
                  other.saleItemId = 9999;
                  RetailSaleStore::insertRetailSaleReturnAndRestock(store(), {other}, request);
              }}}) {
        try {
            call();
            // Adds a failure and carries on, so the codes after this one are still checked; a
            // fatal failure would leave the test.
            ADD_FAILURE() << code.toStdString();
        } catch (const StoreError& e) {
            EXPECT_EQ(e.code(), code);
        }
    }
}

TEST_F(SaleReturns, AReturnWhoseReloadFailsIsDoneAndASecondConfirmWritesNothing)
{
    const RetailSaleModel sale = sell({{caseId, 2}}, 0, 50);
    // Kept for both attempts, so the second confirm asks for exactly what the first one did.
    const RetailReturnQuantities all{{lineOf(sale, caseId), 2}};
    breakReloads();
    ASSERT_TRUE(ops().sales().returnRetailSale(sale, all, QString())) << "committed, so reported as done";
    // The return is committed before the lists are read again. The cashier is therefore told first
    // that it was saved and then, in a second message, about the reload; a plain failure would
    // invite a second return of the same goods.
    ASSERT_EQ(snacks->size(), 2);
    EXPECT_EQ(snacks->at(0).at(0).toString(), QStringLiteral("Return saved"));
    EXPECT_EQ(snacks->at(1).at(0).toString(), QStringLiteral("Notice"));
    EXPECT_FALSE(workshop().status().isBusy());
    // The lists still show the units as returnable; the store knows better.
    EXPECT_FALSE(ops().sales().returnRetailSale(sale, all, QString()));
    EXPECT_EQ(lastSnack(), QStringLiteral("Cannot return more than the remaining invoice quantity"));
    mendReloads();
    EXPECT_EQ(count("retail_sale_returns"), 1);
    EXPECT_EQ(stockOf(caseId), 10) << "restocked once";
}

// --- payments -------------------------------------------------------------------------------

TEST_F(SaleReturns, PaymentChecksAndMessages)
{
    const RetailSaleModel sale = sell({{caseId, 4}}, 0, 40);  // 100, 40 paid
    RetailSaleModel noId = sale;
    noId.id.reset();
    struct Case { RetailSaleModel sale; double amount; QString message; };
    // The first record has no id to pay on. The 0.004 is nothing once rounded to cents, and 60.01
    // is one cent over the 60 owed, so it is refused and not cut down to 60.
    for (const Case& c : std::vector<Case>{
             {noId, 10, QStringLiteral("Cannot record payment for this debt")},
             {sale, 0.004, QStringLiteral("Enter a valid amount greater than zero")},
             {sale, 60.01, QStringLiteral("Amount is greater than remaining (%1)").arg(workshop().regional()->formatMoney(60))}}) {
        EXPECT_FALSE(ops().sales().addRetailSalePayment(c.sale, c.amount));
        EXPECT_EQ(lastSnack(), c.message);
    }
    // The three refusals have to leave the stored amount alone.
    EXPECT_DOUBLE_EQ(paidOf(*sale.id), 40.0);
    ASSERT_TRUE(ops().sales().addRetailSalePayment(sale, 60));
    EXPECT_EQ(lastSnack(), QStringLiteral("Payment recorded successfully"));
    EXPECT_DOUBLE_EQ(paidOf(*sale.id), 100.0);
    // The sale is fetched again and owes nothing, which is said as information and not as an
    // error.
    EXPECT_FALSE(ops().sales().addRetailSalePayment(*ops().sales().retailSaleById(sale.id), 1));
    EXPECT_EQ(lastSnack(), QStringLiteral("No remaining amount for this sale"));
    EXPECT_EQ(snacks->last().at(0).toString(), QStringLiteral("Info"));
    EXPECT_FALSE(workshop().status().isBusy());
}

TEST_F(SaleReturns, APaymentOnAReturnedSaleCountsWhatIsOwedNow)
{
    const RetailSaleModel sale = sell({{caseId, 4}}, 0, 40);  // 100, 40 paid, 60 owed
    ASSERT_TRUE(ops().sales().returnRetailSale(sale, {{lineOf(sale, caseId), 1}}, QString()));  // 25 off the debt
    const RetailSaleModel loaded = *ops().sales().retailSaleById(sale.id);
    // The return took 25 off the total of 100, so 75 - 40 = 35 is still owed. One cent more is
    // refused although the row's own total and paid amount would leave room for 60.
    EXPECT_FALSE(ops().sales().addRetailSalePayment(loaded, 35.01));
    ASSERT_TRUE(ops().sales().addRetailSalePayment(loaded, 35));
    // Paid up now means the net total of 75, not the 100 the sale was made for.
    EXPECT_DOUBLE_EQ(paidOf(*sale.id), 75.0);
}

TEST_F(SaleReturns, AStaleRecordAddsToTheStoredPaidAmountOrIsRefused)
{
    const RetailSaleModel stale = sell({{caseId, 4}}, 0, 40);  // 100, 40 paid
    // The stored amount becomes 70, while `stale` goes on saying 40 for the rest of the test.
    ASSERT_TRUE(ops().sales().addRetailSalePayment(stale, 30));         // the debts page, a first time
    // A dialog left open with the old record (paid 40, owing 60) pays 50: the stored sale owes 30.
    EXPECT_FALSE(ops().sales().addRetailSalePayment(stale, 50));
    EXPECT_EQ(lastSnack(), QStringLiteral("Amount is greater than remaining (%1)").arg(workshop().regional()->formatMoney(30)));
    EXPECT_DOUBLE_EQ(paidOf(*stale.id), 70.0);
    ASSERT_TRUE(ops().sales().addRetailSalePayment(stale, 20));
    EXPECT_DOUBLE_EQ(paidOf(*stale.id), 90.0) << "added to the stored 70, not to the stale 40";

    // With the row gone there is nothing to add to; the message is the one a sale without an id
    // gets.
    db().execute(QStringLiteral("DELETE FROM retail_sales WHERE id = ?"), {*stale.id});
    EXPECT_FALSE(ops().sales().addRetailSalePayment(stale, 5));
    EXPECT_EQ(lastSnack(), QStringLiteral("Cannot record payment for this debt"));
    EXPECT_FALSE(workshop().status().isBusy());
}

TEST_F(SaleReturns, APaymentWhoseReloadFailsIsDoneAndNotPaidTwice)
{
    const RetailSaleModel sale = sell({{caseId, 4}}, 0, 40);
    breakReloads();
    // The amount is written before the reload fails, so the payment counts as done and the notice
    // comes after it. Reported as failed, it could lead the cashier to take the 60 a second time.
    ASSERT_TRUE(ops().sales().addRetailSalePayment(sale, 60));
    ASSERT_EQ(snacks->size(), 2);
    EXPECT_EQ(snacks->at(0).at(0).toString(), QStringLiteral("Done"));
    EXPECT_EQ(snacks->at(1).at(0).toString(), QStringLiteral("Notice"));
    EXPECT_FALSE(ops().sales().addRetailSalePayment(sale, 60)) << "the lists still owe 60; the store does not";
    EXPECT_EQ(lastSnack(), QStringLiteral("No remaining amount for this sale"));
    mendReloads();
    EXPECT_DOUBLE_EQ(paidOf(*sale.id), 100.0);
}

// A payment writes its sale's paid amount alone, and the reload gives the listed sale that
// amount without reading it back while the list holds the sales as stored. Whatever the page
// or another window did before the payment, the sales list must be what a whole read gives.
struct ListedAfterRetailPayment
{
    const char* name;
    // It gets the record the page holds, by reference, and may age that record or write to the
    // store behind the lists before the payment is made.
    std::function<void(SqlConnection&, RetailSaleModel& held)> before;
};

TEST_F(SaleReturns, SalesListEqualsAWholeReadAfterEachPayment)
{
    // Turns each sale into the values of its columns, so that two lists are compared in every
    // column `toMap` gives and in order, not in the paid amount alone.
    const auto cells = [](std::span<const RetailSaleModel> sales) {
        std::vector<std::vector<SqlValue>> out;
        for (const RetailSaleModel& sale : sales) {
            const SqlRow row = sale.toMap();
            std::vector<SqlValue> values;
            for (int i = 0; i < row.size(); ++i)
                values.push_back(row.value(i));
            out.push_back(std::move(values));
        }
        return out;
    };
    const std::vector<ListedAfterRetailPayment> cases = {
        {"NothingElseWritten", [](SqlConnection&, RetailSaleModel&) {}},
        // The page holds the sale as it was before an earlier payment: the listed amount is the
        // stored one plus this payment, not the page's.
        {"PageHoldsAnOlderPaidAmount", [](SqlConnection&, RetailSaleModel& held) { held.paidAmount -= 1; }},
        // The hint by creation time misses: the sale is found all the same.
        {"PageHoldsAnotherCreationTime", [](SqlConnection&, RetailSaleModel& held) { held.createdAt -= 7'000; }},
        {"SaleWrittenUnreloaded",
         [](SqlConnection& db, RetailSaleModel& held) {
             // The same row gets a new note that the list has not seen. Setting only the paid
             // amount in the list would leave the old note standing.
             db.execute(QStringLiteral("UPDATE retail_sales SET note = 'unseen' WHERE id = ?"), {*held.id});
         }},
        {"AnotherSaleWrittenUnreloaded",
         [](SqlConnection& db, RetailSaleModel& held) {
             // Here the paid sale itself is up to date in the list, but the others are not, so
             // checking only the paid row would not be enough.
             db.execute(QStringLiteral("UPDATE retail_sales SET note = 'unseen' WHERE id <> ?"), {*held.id});
         }},
        {"AnotherConnectionWroteTheSale",
         [](SqlConnection& db, RetailSaleModel& held) {
             // A second connection to the same database writes the note, so the connection the
             // page works with had no part in the change; the list still has to pick it up.
             SqlConnection other(db.path(), SqlConnection::Mode::ReadWrite);
             other.execute(QStringLiteral("UPDATE retail_sales SET note = 'elsewhere' WHERE id = ?"), {*held.id});
         }},
    };
    // Sales that share their creation time, and an older and a newer one around them.
    std::vector<qint64> sales;
    // The clock does not move between these three, which gives them equal creation times; only the
    // id tells them apart.
    for (int i = 0; i < 3; ++i)
        sales.push_back(*sell({{cableId, 1}}, 0, 0).id);
    // One minute before the three, and after the next step one minute after them.
    clock.advance(-60'000);
    sales.push_back(*sell({{cableId, 1}}, 0, 0).id);
    clock.advance(120'000);
    sales.push_back(*sell({{cableId, 1}}, 0, 0).id);
    for (const ListedAfterRetailPayment& c : cases) {
        // Each of these sales is paid once per case: 6 * 0.25 = 1.50 of the 5 owed, so a payment
        // is never refused for want of debt. The third sale is not paid, but it shares its time
        // with two that are and is compared every time.
        for (const qint64 id : {sales[1], sales[3], sales[4], sales[0]}) {
            SCOPED_TRACE(std::string(c.name) + " on sale " + std::to_string(id));
            RetailSaleModel held = *ops().sales().retailSaleById(id);
            c.before(db(), held);
            ASSERT_TRUE(ops().sales().addRetailSalePayment(held, 0.25)) << lastSnack().toStdString();
            // The list is compared with a full read of the table, so both the values and the order
            // of the sales have to agree.
            EXPECT_EQ(cells(workshop().lists().retail().retailSales()), cells(store().reads().getRetailSales()));
        }
    }
}

// --- the sheets -------------------------------------------------------------------------------

TEST_F(SaleReturns, TheReturnSheetShowsTheRowItStores)
{
    const qint64 glassId = addProduct(QStringLiteral("Glass"), QStringLiteral("333"), 10, 10.0, 4.0);
    workshop().loadData();
    const RetailSaleModel sale = sell({{glassId, 3}, {caseId, 1}}, 7, 20);  // 55 → 48, ratio 0.8727...
    RetailSaleReturnState sheet;
    sheet.setOperations(&ops());
    sheet.load(double(*sale.id));
    EXPECT_EQ(sheet.lines().size(), 2);
    EXPECT_EQ(sheet.subtitle(), QStringLiteral("#") + sale.receiptNo + QStringLiteral(" • Select items"));
    EXPECT_FALSE(sheet.canConfirm());
    const double glassLine = double(lineOf(sale, glassId));
    sheet.increase(glassLine);
    sheet.increase(glassLine);
    sheet.setQuantity(double(lineOf(sale, caseId)), 5);  // held to the 1 unit sold
    EXPECT_EQ(sheet.selectedUnits(), 3);
    EXPECT_EQ(sheet.subtitle(), QStringLiteral("#") + sale.receiptNo + QStringLiteral(" • Selected: 3"));
    // Taken before confirming. Two glasses give 20 * 0.8727 = 17.45 and the case 21.82, a refund
    // of 39.27. The sale owes 48 - 20 = 28, so 28 comes off the debt and 11.27 is cash; the cost
    // is 2 * 4 + 15 = 23. The stored row has to carry the same figures the cashier saw.
    const RetailSaleMoney::ReturnFigures preview = sheet.figures();
    sheet.setProperty("note", QStringLiteral("box opened"));
    QSignalSpy saved(&sheet, &RetailSaleReturnState::saved);
    ASSERT_TRUE(sheet.confirm());
    EXPECT_EQ(saved.count(), 1);
    const auto returns = storedReturns();
    ASSERT_EQ(returns.size(), 1u);
    EXPECT_DOUBLE_EQ(returns[0].refundAmount, preview.refund);
    EXPECT_DOUBLE_EQ(returns[0].debtReductionAmount, preview.debtReduction);
    EXPECT_DOUBLE_EQ(returns[0].cashRefundAmount, preview.cashRefund);
    EXPECT_DOUBLE_EQ(returns[0].costAmount, preview.cost);
    EXPECT_DOUBLE_EQ(returns[0].profitImpact, preview.profitImpact);
    EXPECT_EQ(returns[0].note, QStringLiteral("box opened"));

    // Redrawn from the reloaded lists: one glass left, the case gone from the tiles.
    ASSERT_EQ(sheet.lines().size(), 1);
    EXPECT_EQ(sheet.lines().front().toMap().value(QStringLiteral("returnableText")).toString(), QStringLiteral("Returnable: 1 / 3"));
    EXPECT_EQ(sheet.lines().front().toMap().value(QStringLiteral("alreadyText")).toString(), QStringLiteral("Already returned: 2"));
    // Loaded again as when the sheet is opened a second time; the line id taken earlier is still
    // valid, because a return does not rewrite the sale's lines.
    sheet.load(double(*sale.id));
    sheet.returnAll();
    // Taking everything back means what is left, one glass, and not the three that were sold.
    EXPECT_EQ(sheet.selectedUnits(), 1);
    sheet.decrease(glassLine);
    EXPECT_FALSE(sheet.hasSelection());
    EXPECT_EQ(sheet.subtitle(), QStringLiteral("#") + sale.receiptNo + QStringLiteral(" • Select items"));
}

// The return sheet shows again each line row whose line, units and refund did not change:
// after every choice and write, one after another, it must show what a sheet opened afresh on
// the same sale with the same choice shows.
TEST_F(SaleReturns, TheReturnSheetShowsWhatAFreshSheetShowsAfterEveryChoiceAndWrite)
{
    const qint64 glassId = addProduct(QStringLiteral("Glass"), QStringLiteral("333"), 10, 10.0, 4.0);
    workshop().loadData();
    // The lines come to 30 + 50 + 10 = 90, less 7 is 83, with 20 paid. There is enough debt for
    // the early returns, and the discount makes each refund a rounded share.
    const RetailSaleModel sale = sell({{glassId, 3}, {caseId, 2}, {cableId, 2}}, 7, 20);
    RetailSaleReturnState sheet;
    sheet.setOperations(&ops());
    sheet.load(double(*sale.id));
    const double glass = double(lineOf(sale, glassId));
    const double box = double(lineOf(sale, caseId));
    const qint64 cable = lineOf(sale, cableId);
    struct Step
    {
        const char* name;
        // An assertion that fails in here leaves only the step, so the comparison with the fresh
        // sheet still runs after it.
        std::function<void()> act;
        bool reopen;  // the sheet is opened again after it (it closes once a return is stored)
    };
    const std::vector<Step> steps = {
        {"one glass chosen", [&] { sheet.increase(glass); }, false},
        {"a second glass", [&] { sheet.increase(glass); }, false},
        {"more cases than were sold", [&] { sheet.setQuantity(box, 5); }, false},
        {"one glass less", [&] { sheet.decrease(glass); }, false},
        {"part of two lines returned", [&] { ASSERT_TRUE(sheet.confirm()); }, true},
        {"the whole glass line chosen", [&] { sheet.selectAll(glass); }, false},
        {"a cable returned elsewhere",
         [&] { ASSERT_TRUE(ops().sales().returnRetailSale(*ops().sales().retailSaleById(sale.id), {{cable, 1}}, QString())); },
         false},
        {"every line chosen", [&] { sheet.returnAll(); }, false},
        {"a checkout meanwhile", [&] { sell({{glassId, 1}}, 0, 10); }, false},
        {"another language", [&] { workshop().saveSetting(Setting::appLanguage, QStringLiteral("ar")); }, false},
        {"another currency, then one glass less",
         [&] {
             // A new currency leaves the line, its units and its refund as they were, yet the
             // texts have to change, so a kept row may not be shown again on those three alone.
             ASSERT_TRUE(workshop().regional()->updateManualCurrencyEnabled(true));
             ASSERT_TRUE(workshop().regional()->updateManualCurrencyCode(QStringLiteral("EUR")));
             sheet.decrease(glass);
         },
         false},
        {"another date format", [&] { ASSERT_TRUE(workshop().regional()->updateNumberDateFormatPreference(QStringLiteral("ar"))); }, false},
        {"the cable stored, two glasses left", [&] {
             // After "every line chosen" two glasses were picked and an earlier step took one off.
             // This takes off the other, so only the cable is stored and both glasses are left for
             // the last step.
             sheet.decrease(glass);
             ASSERT_TRUE(sheet.confirm());
         }, true},
        {"the last unit chosen and stored", [&] {
             sheet.returnAll();
             ASSERT_TRUE(sheet.confirm());
         }, true},
    };
    // The sheet stays the same object throughout. Each step starts from the choice and the lists
    // the one before it left, so a step cannot be moved or dropped without changing what the later
    // ones do.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        if (step.reopen)
            sheet.load(double(*sale.id));
        expectAsFresh(sheet, sale);
    }
    // By now 3 glasses, 2 cases and 2 cables have come back over four returns, one of them made
    // outside the sheet.
    EXPECT_FALSE(sheet.hasLines());
}

// A line's refund changes with the same units chosen once the sale's total caps it (three
// units at 1 with 0.01 off refund 1.00 each, 3.00 over a 2.99 total): the line must show the
// capped refund, as a fresh sheet does.
TEST_F(SaleReturns, TheReturnSheetShowsTheCappedRefundOfAnUnchangedChoice)
{
    std::vector<qint64> ids;
    for (const char* name : {"Pin", "Tip", "Cap"})
        ids.push_back(addProduct(QString::fromLatin1(name), QString::fromLatin1(name), 5, 1.0, 0.5));
    workshop().loadData();
    const RetailSaleModel sale = sell({{ids[0], 1}, {ids[1], 1}, {ids[2], 1}}, 0.01, 0);
    RetailSaleReturnState sheet;
    sheet.setOperations(&ops());
    sheet.load(double(*sale.id));
    // One Cap is chosen and the choice is not touched again. Its share is 1 * 2.99 / 3, rounded to
    // 1.00.
    sheet.increase(double(lineOf(sale, ids[2])));
    expectAsFresh(sheet, sale);
    EXPECT_EQ(sheet.refundText(), workshop().regional()->formatMoney(1.0));
    // The other two units are returned past the open sheet for 1.00 each. That leaves 2.99 - 2.00
    // = 0.99, so the refund of the same one unit drops by a cent and the sheet has to follow
    // without a new choice.
    ASSERT_TRUE(ops().sales().returnRetailSale(sale, {{lineOf(sale, ids[0]), 1}, {lineOf(sale, ids[1]), 1}}, QString()));
    expectAsFresh(sheet, sale);
    EXPECT_EQ(sheet.refundText(), workshop().regional()->formatMoney(0.99));
}

TEST_F(SaleReturns, TheDetailsFollowAReturnWithoutReopening)
{
    const RetailSaleModel sale = sell({{caseId, 2}}, 0, 0);
    RetailSaleDetailsState details;
    details.setOperations(&ops());
    details.load(double(*sale.id));
    // Finds a summary row by its name and gives an empty map when it is not shown, which is how
    // the test sees that a sale without returns has no "returned" row.
    const auto row = [&details](const QString& name) {
        for (const QVariant& v : details.summaryRows())
            if (v.toMap().value(QStringLiteral("name")).toString() == name)
                return v.toMap();
        return QVariantMap();
    };
    EXPECT_TRUE(row(QStringLiteral("returned")).isEmpty());
    // Red while money is owed; the same row turns grey below once the return has cleared the debt.
    EXPECT_EQ(row(QStringLiteral("remaining")).value(QStringLiteral("tone")).toString(), QStringLiteral("red"));
    EXPECT_TRUE(details.returnable());
    EXPECT_TRUE(details.returns().isEmpty());

    // The sheet is not loaded again after this; the checks that follow read what it shows on its
    // own once the lists have changed.
    ASSERT_TRUE(ops().sales().returnRetailSale(sale, {{lineOf(sale, caseId), 2}}, QString()));
    EXPECT_EQ(row(QStringLiteral("returned")).value(QStringLiteral("value")).toString(), workshop().regional()->formatMoney(50));
    EXPECT_EQ(row(QStringLiteral("netTotal")).value(QStringLiteral("value")).toString(), workshop().regional()->formatMoney(0));
    EXPECT_EQ(row(QStringLiteral("remaining")).value(QStringLiteral("tone")).toString(), QStringLiteral("grey"));
    EXPECT_FALSE(details.returnable()) << "every unit is back";
    ASSERT_EQ(details.returns().size(), 1);
    // Nothing was paid, so the refund of 50 went against the debt and no cash changed hands.
    EXPECT_EQ(details.returns().front().toMap().value(QStringLiteral("tagText")).toString(), QStringLiteral("Debt reduced"));
    // The quantity reads as units kept out of units sold: both cases are back, hence 0/2, while
    // the price stays the one of the sale.
    EXPECT_EQ(details.items().front().toMap().value(QStringLiteral("detail")).toString(),
              QStringLiteral("Net qty: 0/2 • Sell: ") + workshop().regional()->formatMoney(25));
    snacks->clear();
    // The request to open a return is refused and explained in a message, so messages from before
    // are cleared first.
    EXPECT_FALSE(details.canOpenReturn());
    EXPECT_EQ(lastSnack(), QStringLiteral("All items in this invoice have already been returned"));
}

// The open details sheet takes again each row, line and return it built before whose inputs
// did not change: after every write, one after another, each text must be the one a sheet
// opened afresh on the same sale shows.
TEST_F(SaleReturns, TheOpenDetailsShowWhatAFreshSheetShowsAfterEveryWrite)
{
    const qint64 glassId = addProduct(QStringLiteral("Glass"), QStringLiteral("333"), 10, 10.0, 4.0);
    workshop().loadData();
    // The lines come to 75 + 10 + 20 = 105, less 4.5 is 100.5, with 30 paid; the early returns
    // therefore reduce the debt.
    const RetailSaleModel sale = sell({{caseId, 3}, {cableId, 2}, {glassId, 2}}, 4.5, 30);
    RetailSaleDetailsState details;
    details.setOperations(&ops());
    details.load(double(*sale.id));
    // The sale is fetched by id each time, because the record held from the checkout does not know
    // the later payment.
    const auto giveBack = [&](qint64 productId, qint64 units) {
        ASSERT_TRUE(ops().sales().returnRetailSale(*ops().sales().retailSaleById(sale.id), {{lineOf(sale, productId), units}}, QString()));
    };
    struct Write
    {
        const char* name;
        std::function<void()> write;
    };
    const std::vector<Write> writes = {
        {"part of a line", [&] { giveBack(caseId, 1); }},
        {"more of the same line", [&] { giveBack(caseId, 1); }},
        {"a whole line", [&] { giveBack(cableId, 2); }},
        {"a payment", [&] { ASSERT_TRUE(ops().sales().addRetailSalePayment(*ops().sales().retailSaleById(sale.id), 5)); }},
        {"a checkout after a return", [&] { sell({{glassId, 1}}, 0, 10); }},
        {"a return on another day",
         [&] {
             // A day and an hour further, so this return falls on another date than the ones
             // before it.
             clock.advance(86'400'000 + 3'600'000);
             giveBack(glassId, 1);
         }},
        {"a line's price edited by hand",
         [&] {
             // The price of a sold line changes under the open sheet. The line was built from the
             // old price, so it has to be built again, and the next return of this glass starts
             // from 9.5.
             db().execute(QStringLiteral("UPDATE retail_sale_items SET sellPrice = 9.5 WHERE id = ?"), {lineOf(sale, glassId)});
             workshop().loadData();
         }},
        {"another currency, then a return",
         [&] {
             ASSERT_TRUE(workshop().regional()->updateManualCurrencyEnabled(true));
             ASSERT_TRUE(workshop().regional()->updateManualCurrencyCode(QStringLiteral("EUR")));
             giveBack(glassId, 1);
         }},
        {"a return taken back by hand",
         [&] {
             // The lines go first, while the highest header id still names their return. With the
             // header deleted first, the same query would name an older return and take its lines
             // away.
             db().execute(QStringLiteral("DELETE FROM retail_sale_return_items WHERE returnId = (SELECT MAX(id) FROM retail_sale_returns)"));
             db().execute(QStringLiteral("DELETE FROM retail_sale_returns WHERE id = (SELECT MAX(id) FROM retail_sale_returns)"));
             workshop().loadData();
         }},
        {"another language, then the rest of the sale",
         [&] {
             workshop().saveSetting(Setting::appLanguage, QStringLiteral("ar"));
             // Two cases had been returned, and one glass became returnable again through the
             // return taken back, so one of each completes the sale. Without that deletion this
             // request would ask for a glass too many.
             ASSERT_TRUE(ops().sales().returnRetailSale(*ops().sales().retailSaleById(sale.id),
                                                        {{lineOf(sale, caseId), 1}, {lineOf(sale, glassId), 1}}, QString()));
         }},
    };
    for (const Write& write : writes) {
        SCOPED_TRACE(write.name);
        write.write();
        RetailSaleDetailsState fresh;
        fresh.setOperations(&ops());
        fresh.load(double(*sale.id));
        EXPECT_EQ(details.receiptLine(), fresh.receiptLine());
        EXPECT_EQ(details.summaryRows(), fresh.summaryRows());
        EXPECT_EQ(details.items(), fresh.items());
        EXPECT_EQ(details.returns(), fresh.returns());
        EXPECT_EQ(details.returnable(), fresh.returnable());
    }
    EXPECT_FALSE(details.returnable());
    // Five returns of the sale are stored at this point: six were made and one was taken back. The
    // sheet shows `kReturnRows` of them.
    EXPECT_EQ(details.returns().size(), qsizetype(RetailSaleDetailsState::kReturnRows));
}

// One details sheet opened on sale after sale, and followed through returns at either edge of
// a day, keeps the words and a day's date text it made before: each time it must show what a
// sheet opened afresh on the same sale shows.
TEST_F(SaleReturns, ADetailsSheetOpenedOnSaleAfterSaleShowsWhatAFreshSheetShows)
{
    const qint64 glassId = addProduct(QStringLiteral("Glass"), QStringLiteral("333"), 10, 10.0, 4.0);
    workshop().loadData();
    // Day 0 is 14 March 2026. The clock is set to exact times, so that the returns can be placed
    // on either side of midnight.
    const auto at = [&](int day, QTime time) { clock.set(QDateTime(QDate(2026, 3, 14).addDays(day), time)); };
    at(0, QTime(10, 30));
    const RetailSaleModel first = sell({{caseId, 3}, {glassId, 2}}, 0, 0);
    // The first moment of the next day, which must get the new date and not the one kept from the
    // first sale.
    at(1, QTime(0, 0));
    const RetailSaleModel second = sell({{cableId, 4}, {glassId, 3}}, 0, 100);
    RetailSaleDetailsState details;
    details.setOperations(&ops());
    const auto giveBack = [&](const RetailSaleModel& sale, qint64 productId, qint64 units) {
        ASSERT_TRUE(ops().sales().returnRetailSale(*ops().sales().retailSaleById(sale.id), {{lineOf(sale, productId), units}}, QString()));
    };
    struct Step
    {
        const char* name;
        // Null leaves the sheet open on its current sale without a load, so that step checks the
        // sheet following the change by itself.
        const RetailSaleModel* open;  // the sale the sheet is opened on after the write
        std::function<void()> write;
    };
    const std::vector<Step> steps = {
        {"the first sale", &first, [] {}},
        {"the second sale, of the next day", &second, [] {}},
        {"a return at the day's last moment", &second, [&] {
             // The last millisecond of the second sale's own day, so this return still carries the
             // date of the sale.
             at(1, QTime(23, 59, 59, 999));
             giveBack(second, cableId, 1);
         }},
        {"a return at the next day's first moment", &second, [&] {
             // One millisecond after the return before it, but on the next date. A date text kept
             // for a day may not reach past that day's end.
             at(2, QTime(0, 0));
             giveBack(second, glassId, 1);
         }},
        {"the first sale again, returned the same day", &first, [&] {
             // The same day as the previous return but another sale, so a date text kept from one
             // sale may be used for the other and has to fit it.
             at(2, QTime(8, 0));
             giveBack(first, caseId, 3);
         }},
        {"a return a day later on the open sale", nullptr, [&] {
             at(3, QTime(9, 0));
             giveBack(first, glassId, 1);
         }},
        {"another language", &second, [&] { workshop().saveSetting(Setting::appLanguage, QStringLiteral("ar")); }},
        {"Egypt's Arabic digits", &first, [&] {
             // The digits change while the dates themselves do not, so date texts kept by day
             // alone would show the old digits.
             workshop().regional()->updateCountrySelection(QStringLiteral("EG"));
             ASSERT_TRUE(workshop().regional()->updateNumberDateFormatPreference(QStringLiteral("ar")));
         }},
        {"English again, and a return that brings the glass back", &second, [&] {
             // Going back to English must not bring back words kept from the Arabic display. With
             // two glasses returned after the one from before, all three of this sale are back in
             // stock.
             workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
             giveBack(second, glassId, 2);
         }},
        {"a checkout after the returns", &first, [&] { sell({{glassId, 1}}, 0, 10); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.write();
        if (step.open)
            details.load(double(*step.open->id));
        RetailSaleDetailsState fresh;
        fresh.setOperations(&ops());
        // The fresh sheet asks the open one which sale it shows, which also serves the step that
        // opens nothing.
        fresh.load(details.saleId());
        EXPECT_EQ(details.receiptLine(), fresh.receiptLine());
        EXPECT_EQ(details.summaryRows(), fresh.summaryRows());
        EXPECT_EQ(details.items(), fresh.items());
        EXPECT_EQ(details.returns(), fresh.returns());
        EXPECT_EQ(details.returnable(), fresh.returnable());
    }
    // The sheet ends on the first sale, which had three cases returned at once and a glass a day
    // later; the three returns of the second sale must not be among them.
    EXPECT_EQ(details.returns().size(), 2);
}

// The returns of a sale come from an index by sale kept across reloads: after every write,
// one after another, each sale's returns must be those a walk over the loaded returns and a
// read of the stored ones find, in the same order.
TEST_F(SaleReturns, EachSalesReturnsFollowEveryWriteAsAWalkOverEveryReturnWould)
{
    // Only one glass is in stock, and the second sale takes it. It has to be returned before the
    // third sale can sell it again, which ties the order of the writes below.
    const qint64 glassId = addProduct(QStringLiteral("Glass"), QStringLiteral("333"), 1, 10.0, 4.0);
    workshop().loadData();
    const RetailSaleModel first = sell({{caseId, 4}, {cableId, 2}}, 4.5, 30);
    const RetailSaleModel second = sell({{caseId, 2}, {glassId, 1}}, 0, 35);  // the last glass
    // Grows when the third sale is made, so from then on `sales.back()` is that sale.
    std::vector<qint64> sales = {*first.id, *second.id};
    // Opened before any return: the index is built while it is empty and patched from then on.
    EXPECT_TRUE(ops().sales().returnsForRetailSale(first.id).empty());
    const auto giveBack = [&](const RetailSaleModel& sale, qint64 productId, qint64 units) {
        ASSERT_TRUE(ops().sales().returnRetailSale(*ops().sales().retailSaleById(sale.id), {{lineOf(sale, productId), units}}, QString()))
            << lastSnack().toStdString();
    };
    struct Write
    {
        const char* name;
        std::function<void()> write;
    };
    const std::vector<Write> writes = {
        {"part of a line", [&] { giveBack(first, caseId, 1); }},
        {"part of a line of another sale", [&] { giveBack(second, caseId, 1); }},
        {"a whole line", [&] { giveBack(first, cableId, 2); }},
        {"a return that brings a product back in stock", [&] { giveBack(second, glassId, 1); }},
        {"a checkout after a return",
         [&] {
             // Possible only because the step before brought the glass back. The new sale has no
             // returns when it is first looked up.
             const RetailSaleModel third = sell({{glassId, 1}, {cableId, 1}}, 0, 15);
             sales.push_back(*third.id);
         }},
        {"a return on another day",
         [&] {
             clock.advance(86'400'000 + 3'600'000);
             giveBack(first, caseId, 1);
         }},
        {"two returns in the same instant",
         [&] {
             // The clock stands still between the two, so they share their time and the order has
             // to come from something other than the date.
             giveBack(*ops().sales().retailSaleById(sales.back()), cableId, 1);
             giveBack(first, caseId, 1);
         }},
        {"a return dated earlier by hand",
         [&] {
             // Two days back, 172,800,000 ms, for the newest return. It keeps its id but changes
             // its place by date, so an index that is only added to at one end would go wrong
             // here.
             db().execute(QStringLiteral("UPDATE retail_sale_returns SET returnedAt = returnedAt - 172800000 WHERE id = "
                                         "(SELECT MAX(id) FROM retail_sale_returns)"));
             workshop().loadData();
         }},
        {"the rest of a sale after that", [&] { giveBack(*ops().sales().retailSaleById(sales.back()), glassId, 1); }},
        {"a return taken back by hand",
         [&] {
             // Takes away the first return ever stored, one case of the first sale, lines before
             // header so that the lowest header id still names it. Its removal has to reach the
             // index although nothing was added.
             db().execute(QStringLiteral("DELETE FROM retail_sale_return_items WHERE returnId = (SELECT MIN(id) FROM retail_sale_returns)"));
             db().execute(QStringLiteral("DELETE FROM retail_sale_returns WHERE id = (SELECT MIN(id) FROM retail_sale_returns)"));
             workshop().loadData();
         }},
        {"a return after that", [&] { giveBack(second, caseId, 1); }},
    };
    // The returns are compared by id and in order; a return without an id would count as 0.
    const auto ids = [](const std::vector<RetailSaleReturnModel>& returns) {
        std::vector<qint64> out;
        for (const RetailSaleReturnModel& r : returns)
            out.push_back(r.id.value_or(0));
        return out;
    };
    for (const Write& write : writes) {
        SCOPED_TRACE(write.name);
        write.write();
        const std::vector<RetailSaleReturnModel> stored = storedReturns();
        for (qint64 sale : sales) {
            SCOPED_TRACE(sale);
            const std::vector<RetailSaleReturnModel> kept = ops().sales().returnsForRetailSale(sale);
            // Two comparisons, because the loaded list could itself be out of date: the walk over
            // it shows that the index fits the list, and the stored rows show that the list fits
            // the store.
            EXPECT_EQ(ids(kept), ids(RetailSaleFigures::returnsForRetailSale(workshop().lists().retail().retailSaleReturns(), sale)));
            EXPECT_EQ(ids(kept), ids(RetailSaleFigures::returnsForRetailSale(stored, sale)));
            for (const RetailSaleReturnModel& r : kept)
                EXPECT_EQ(r.saleId, sale);
        }
    }
    // The first sale ends with returns of its own, so the comparisons above were not all made
    // between empty lists.
    EXPECT_FALSE(ops().sales().returnsForRetailSale(first.id).empty());
}

TEST_F(SaleReturns, TheLogShowsEverySaleLatestFirstWithItsFigures)
{
    const RetailSaleModel first = sell({{caseId, 4}}, 0, 40);
    clock.advance(60'000);
    const RetailSaleModel second = sell({{cableId, 1}}, 0, 5);
    RetailSalesLogState log;
    log.setOperations(&ops());
    // Watches the model through the reload after the return as well, and ends the run at the first
    // signal or index that breaks the rules of an item model.
    QAbstractItemModelTester tester(log.sales(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(log.sales()->rowCount(), 2);
    const auto text = [&log](int row, int role) { return log.sales()->data(log.sales()->index(row), role).toString(); };
    EXPECT_EQ(text(0, RetailSalesLogModel::ReceiptTextRole), QStringLiteral("Receipt #") + second.receiptNo);
    EXPECT_EQ(text(1, RetailSalesLogModel::DebtTextRole), QStringLiteral("Debt: ") + workshop().regional()->formatMoney(60));
    // The later sale is paid in full, so its debt text is empty and not a debt of zero.
    EXPECT_TRUE(text(0, RetailSalesLogModel::DebtTextRole).isEmpty());
    EXPECT_TRUE(text(1, RetailSalesLogModel::ReturnedTextRole).isEmpty());
    // Revenue counts what was sold and not what was paid: 100 + 5, although only 45 has come in.
    EXPECT_DOUBLE_EQ(log.monthRevenue(), 105.0);
    // The first sale earns 100 - 60 = 40, of which the paid 40 percent counts, 16; the second is
    // paid in full and adds 5 - 2 = 3.
    EXPECT_DOUBLE_EQ(log.totalProfit(), 40.0 * 0.4 + 3.0);

    ASSERT_TRUE(ops().sales().returnRetailSale(first, {{lineOf(first, caseId), 1}}, QString()));
    // The open log shows the return without being opened again: 25 off the debt of 60 leaves 35,
    // and the month falls from 105 to 80.
    EXPECT_EQ(text(1, RetailSalesLogModel::ReturnedTextRole), QStringLiteral("Returned: ") + workshop().regional()->formatMoney(25));
    EXPECT_EQ(text(1, RetailSalesLogModel::DebtTextRole), QStringLiteral("Debt: ") + workshop().regional()->formatMoney(35));
    EXPECT_DOUBLE_EQ(log.monthRevenue(), 80.0);
}

// The log's total adds up the profit shares the operations keep per sale: after every kind of
// write, one after another, it equals the sum over the loaded lists (the same shares added in
// the same order), and the month's figures those over this month's sales.
TEST_F(SaleReturns, TheLogsFiguresFollowEveryWriteAsASumOverTheListsWould)
{
    // Opened while there are no sales, so each figure below has been reached through changes and
    // not through a first full count.
    RetailSalesLogState log;
    log.setOperations(&ops());
    const RetailSaleModel first = sell({{caseId, 2}}, 3.33, 10);
    clock.advance(60'000);
    const RetailSaleModel second = sell({{cableId, 3}}, 0, 7.77);
    struct Write
    {
        const char* name;
        std::function<void()> write;
    };
    const std::vector<Write> writes = {
        {"a sale paid in part", [&] { sell({{caseId, 1}, {cableId, 1}}, 0.5, 11.11); }},
        {"a later payment", [&] { ASSERT_TRUE(ops().sales().addRetailSalePayment(*ops().sales().retailSaleById(first.id), 7.5)); }},
        {"a return", [&] { ASSERT_TRUE(ops().sales().returnRetailSale(*ops().sales().retailSaleById(first.id), {{lineOf(first, caseId), 1}}, QString())); }},
        {"a second return of another sale",
         [&] { ASSERT_TRUE(ops().sales().returnRetailSale(*ops().sales().retailSaleById(second.id), {{lineOf(second, cableId), 2}}, QString())); }},
        {"a sale last month",
         [&] {
             db().execute(QStringLiteral("INSERT INTO retail_sales (receiptNo, itemsCount, total, paidAmount, profit, createdAt) "
                                         "VALUES ('OLD1', 1, 30, 10, 12.5, ?)"),
                          {clock.nowMs() - 40LL * 86'400'000});
             workshop().loadData();
         }},
        {"a sale edited by hand",
         [&] {
             db().execute(QStringLiteral("UPDATE retail_sales SET paidAmount = 3.3 WHERE receiptNo = 'OLD1'"));
             workshop().loadData();
         }},
        {"a return taken back",
         [&] {
             // Only the header is deleted by this statement, and the figures are summed from the
             // headers, so the sale's profit share has to rise again.
             db().execute(QStringLiteral("DELETE FROM retail_sale_returns WHERE saleId = ?"), {*second.id});
             workshop().loadData();
         }},
        {"a sale deleted",
         [&] {
             db().execute(QStringLiteral("DELETE FROM retail_sales WHERE receiptNo = 'OLD1'"));
             workshop().loadData();
         }},
        {"a return of a sale of an earlier month",
         [&] {
             // The whole store moves into the past: the sales made so far now belong to an earlier
             // month, and this return changes the total but not the revenue of the new month.
             clock.advance(40LL * 86'400'000);
             ASSERT_TRUE(ops().sales().returnRetailSale(*ops().sales().retailSaleById(second.id), {{lineOf(second, cableId), 1}}, QString()));
         }},
        {"another currency, then a return of an earlier month's sale",
         [&] {
             // The sale returned here is not in the current month, so the month's amounts stay as
             // they were while their texts have to take the new currency.
             ASSERT_TRUE(workshop().regional()->updateManualCurrencyEnabled(true));
             ASSERT_TRUE(workshop().regional()->updateManualCurrencyCode(QStringLiteral("EUR")));
             ASSERT_TRUE(ops().sales().returnRetailSale(*ops().sales().retailSaleById(first.id), {{lineOf(first, caseId), 1}}, QString()));
         }},
    };
    for (const Write& write : writes) {
        SCOPED_TRACE(write.name);
        write.write();
        const auto& sales = workshop().lists().retail().retailSales();
        const auto sums = RetailSaleFigures::returnSumsBySale(workshop().lists().retail().retailSaleReturns());
        const auto month = RetailSaleFigures::monthBounds(clock.nowMs());
        // Compared for exact equality. Sums of doubles depend on the order of adding, so this
        // holds only while the log adds the same shares in the same order as the plain sum.
        EXPECT_EQ(log.totalProfit(), RetailSaleFigures::totalRetailProfit(sales, sums));
        EXPECT_EQ(log.monthRevenue(), RetailSaleFigures::retailRevenueBetween(sales, sums, month.fromMs, month.toMs));
        EXPECT_EQ(log.sales()->rowCount(), int(sales.size()));
        // The texts kept from the last reload are the ones a log opened now shows.
        RetailSalesLogState fresh;
        fresh.setOperations(&ops());
        EXPECT_EQ(log.monthSalesText(), fresh.monthSalesText());
        EXPECT_EQ(log.monthProfitText(), fresh.monthProfitText());
        EXPECT_EQ(log.monthProfitNegative(), fresh.monthProfitNegative());
        EXPECT_EQ(log.totalProfitText(), fresh.totalProfitText());
    }
}

// The cashier's today tiles and the log's month tiles add up shares kept per sale of the
// period, which each reload patches: after every kind of write, one after another, each
// figure must equal the sum over the whole loaded lists to the bit (the same amounts added
// newest first), and the tiles show it.
TEST_F(SaleReturns, TheDayAndMonthFiguresFollowEveryWriteAsASumOverTheListsWould)
{
    // The page and the log are both opened before the first sale and never opened again, so their
    // tiles depend on each reload reaching them.
    RetailPosPageState page;
    page.setOperations(&ops());
    RetailSalesLogState log;
    log.setOperations(&ops());
    const RetailSaleModel first = sell({{caseId, 2}}, 3.33, 10.01);
    clock.advance(60'000);
    const RetailSaleModel second = sell({{cableId, 3}}, 0.1, 7.77);
    // The SQL alone would change the store and nothing on the pages; the reload that follows is
    // what brings the change into the lists and the figures.
    const auto byHand = [this](const QString& sql, const std::vector<SqlValue>& values = {}) {
        db().execute(sql, values);
        workshop().loadData();
    };
    struct Write
    {
        const char* name;
        std::function<void()> write;
        bool patched;  // the sales list was patched, not read whole
    };
    const std::vector<Write> writes = {
        {"a sale paid in part", [&] { sell({{caseId, 1}, {cableId, 1}}, 0.2, 11.11); }, true},
        {"a sale paid in full", [&] { sell({{cableId, 1}}, 0.3, 4.7); }, true},
        {"a later payment", [&] { ASSERT_TRUE(ops().sales().addRetailSalePayment(*ops().sales().retailSaleById(first.id), 7.5)); }, true},
        {"a return", [&] { ASSERT_TRUE(ops().sales().returnRetailSale(*ops().sales().retailSaleById(first.id), {{lineOf(first, caseId), 1}}, QString())); }, true},
        {"a second return of another sale",
         [&] { ASSERT_TRUE(ops().sales().returnRetailSale(*ops().sales().retailSaleById(second.id), {{lineOf(second, cableId), 2}}, QString())); }, true},
        {"a sale yesterday",
         [&] {
             // Dated one day back, so it has to stay out of today's figures; whether it belongs to
             // the month depends on the date, and the expected sum is worked out with the same
             // bounds.
             byHand(QStringLiteral("INSERT INTO retail_sales (receiptNo, itemsCount, total, paidAmount, profit, createdAt) "
                                   "VALUES ('DAY1', 1, 30.3, 10.1, 12.51, ?)"),
                    {clock.nowMs() - 86'400'000});
         }, true},
        {"a sale last month",
         [&] {
             // Outside both periods, so neither today's nor the month's figures may move.
             byHand(QStringLiteral("INSERT INTO retail_sales (receiptNo, itemsCount, total, paidAmount, profit, createdAt) "
                                   "VALUES ('OLD1', 1, 30, 10, 12.5, ?)"),
                    {clock.nowMs() - 40LL * 86'400'000});
         }, true},
        {"today's sale edited by hand", [&] { byHand(QStringLiteral("UPDATE retail_sales SET paidAmount = 3.3 WHERE id = ?"), {*second.id}); }, true},
        {"yesterday's sale moved to today",
         [&] { byHand(QStringLiteral("UPDATE retail_sales SET createdAt = ? WHERE receiptNo = 'DAY1'"), {clock.nowMs() - 1000}); }, true},
        {"a return taken back", [&] { byHand(QStringLiteral("DELETE FROM retail_sale_returns WHERE saleId = ?"), {*second.id}); }, true},
        {"a sale deleted", [&] { byHand(QStringLiteral("DELETE FROM retail_sales WHERE receiptNo = 'DAY1'")); }, true},
        {"the first sale of the next day",
         [&] {
             // All the sales so far become yesterday's or older, so the day's figures start again
             // with this sale alone.
             clock.advance(86'400'000);
             sell({{caseId, 1}}, 0.4, 20.2);
         }, true},
        {"another one", [&] { sell({{cableId, 1}}, 0, 5); }, true},
        {"a return of yesterday's sale", [&] { ASSERT_TRUE(ops().sales().returnRetailSale(*ops().sales().retailSaleById(second.id), {{lineOf(second, cableId), 1}}, QString())); }, true},
        // Past midnight the tiles start the new day at the next reload, whichever table it read.
        {"the next day, an expense alone",
         [&] {
             // No sale carries this date, so today's revenue and profit both have to come out as
             // 0, although the write did not touch the sales.
             clock.advance(86'400'000);
             byHand(QStringLiteral("INSERT INTO expenses (categoryId, title, amount, firstDueAt, createdAt, updatedAt) "
                                   "VALUES (1, 'Rent', 50, ?1, ?1, ?1)"),
                    {clock.nowMs()});
         }, true},
    };
    for (const Write& write : writes) {
        SCOPED_TRACE(write.name);
        write.write();
        const auto& sales = workshop().lists().retail().retailSales();
        const auto sums = RetailSaleFigures::returnSumsBySale(workshop().lists().retail().retailSaleReturns());
        // The bounds are taken after each write, because some writes move the clock to another
        // day.
        const auto today = RetailSaleFigures::todayBounds(clock.nowMs());
        const auto month = RetailSaleFigures::monthBounds(clock.nowMs());
        const double todayRevenue = RetailSaleFigures::retailRevenueBetween(sales, sums, today.fromMs, today.toMs);
        const double todayProfit = RetailSaleFigures::retailProfitBetween(sales, sums, today.fromMs, today.toMs);
        EXPECT_EQ(ops().sales().todayRetailRevenue(), todayRevenue);
        EXPECT_EQ(ops().sales().todayRetailProfit(), todayProfit);
        EXPECT_EQ(page.todaySalesText(), workshop().regional()->formatMoney(todayRevenue));
        EXPECT_EQ(page.todayProfitText(), workshop().regional()->formatMoney(todayProfit));
        EXPECT_EQ(log.monthRevenue(), RetailSaleFigures::retailRevenueBetween(sales, sums, month.fromMs, month.toMs));
        EXPECT_EQ(log.monthProfit(), RetailSaleFigures::retailProfitBetween(sales, sums, month.fromMs, month.toMs));
        // Shows which way the list was brought up to date. If it were read whole each time, the
        // figures could be right without the patching of the kept shares ever being put to use.
        EXPECT_EQ(bool(workshop().lists().retail().retailSalesModel()->lastPatch()), write.patched);
    }
}

// Past a few thousand sales the log's total adds the profit shares block by block, and a write
// adds up again only the blocks it changed: after writes to the oldest block, the newest and
// one between, and a new sale opening a block, the total must equal the one operations built
// afresh over the same lists give, and the sum over the lists to far below a fils.
TEST_F(SaleReturns, TheLogsTotalOverManySalesFollowsEveryWriteAsAFreshCountWould)
{
    // Makes 8191 sales, one short of 8192. The first write below brings the count to 8192, and the
    // later sale, number 8193, is the one that opens a block. They lie one second apart going back
    // in time, so "M1" is the newest and "M8191" the oldest. They are paid in full, so each counts
    // its whole profit.
    db().execute(QStringLiteral("WITH RECURSIVE n(value) AS (SELECT 1 UNION ALL SELECT value + 1 FROM n WHERE value < 8191) "
                                "INSERT INTO retail_sales (receiptNo, itemsCount, total, paidAmount, profit, createdAt) "
                                "SELECT 'M' || value, 1, 30, 30, value * 0.37 + 0.013, ? - value * 1000 FROM n"),
                 {clock.nowMs()});
    workshop().loadData();
    RetailSalesLogState log;
    log.setOperations(&ops());
    // Gives the id of the sale with the given receipt, whichever that is; it also serves for the
    // one in the middle.
    const auto oldest = [this](const char* receipt) {
        return db().queryCount(QStringLiteral("SELECT id FROM retail_sales WHERE receiptNo = '%1'").arg(QLatin1String(receipt)));
    };
    struct Write
    {
        const char* name;
        std::function<void()> write;
    };
    const std::vector<Write> writes = {
        {"a sale in the newest block", [&] { sell({{caseId, 1}}, 0.25, 24.75); }},
        {"the oldest sale edited by hand",
         [&] {
             // A change at the far end of the list, away from the block where new sales arrive.
             db().execute(QStringLiteral("UPDATE retail_sales SET profit = 1.111 WHERE id = ?"), {oldest("M8191")});
             workshop().loadData();
         }},
        {"a return of a sale of a middle block",
         [&] {
             // A header without lines is enough here, because the profit shares work from the
             // amounts in the headers: 10 of the 30 is refunded and 3.3 of the profit taken back.
             db().execute(QStringLiteral("INSERT INTO retail_sale_returns (saleId, refundAmount, profitImpact, returnedAt, "
                                         "createdAt) VALUES (?, 10, 3.3, 1, 1)"),
                          {oldest("M5000")});
             workshop().loadData();
         }},
        {"the sale that opens a block", [&] { sell({{cableId, 1}}, 0, 5); }},
        {"one more in it", [&] { sell({{cableId, 1}}, 0.5, 4.5); }},
    };
    for (const Write& write : writes) {
        SCOPED_TRACE(write.name);
        write.write();
        // New operations over the same lists have no sums kept from before and count every block,
        // so they give the same total to the bit if the kept blocks are right.
        RetailOperations fresh(workshop());
        EXPECT_EQ(log.totalProfit(), fresh.sales().totalRetailProfit());
        const auto sums = RetailSaleFigures::returnSumsBySale(workshop().lists().retail().retailSaleReturns());
        // The plain sum adds sale by sale and not by blocks, so its rounding may differ in the
        // last digits; it is compared within a margin and not for equality.
        EXPECT_NEAR(log.totalProfit(), RetailSaleFigures::totalRetailProfit(workshop().lists().retail().retailSales(), sums), 1e-6);
        // The shares were patched, not counted again.
        EXPECT_TRUE(workshop().lists().retail().retailSalesModel()->lastPatch());
    }
}

} // namespace
