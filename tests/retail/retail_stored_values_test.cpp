/*
 * Feeds NaN, infinite, negative and oversized numbers into retail sales, supplier purchases and
 * product saves, and checks what is shown and what is stored. One table drives the operations a
 * page would call, which return false and show a message. A second table drives the store beneath
 * them, which throws a StoreError carrying a code. Refusals at the upper level are proved by
 * comparing the store's content before and after the call. Tests that change a product with SQL
 * reload the workshop before they sell it.
 */
#include "retail_fixture.h"

#include "core/money_format.h"
#include "data/retail_stock.h"
#include "data/retail_stock_store.h"
#include "data/store_error.h"
#include "support/named_case.h"
#include "support/store_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

// The cashier's and the back office's writes driven with values no page's formatter lets
// through: each is refused with its message and nothing stored, or stored sound; stock never
// moves by a clamp.

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// This is const rather than constexpr because std::nan is not a constant expression before C++23.
const double kNaN = std::nan("");
// One unit at this cost must already be refused, while kMaxMoneyAmount itself must still be kept,
// so the two pin the bound from both sides.
constexpr double kFirstPastBound = 1'000'000'000'000.00;
constexpr qint64 kLimit = RetailStock::kMaxStockQuantity;

const QString kNotANumber = QStringLiteral("The amount is not a valid number");
const QString kTooLarge = QStringLiteral("The amount is larger than the largest amount that can be stored");
const QString kPurchaseLimit = QStringLiteral("Stock after this purchase would exceed 9,999,999");

class RetailStoredValues : public RetailFixture
{
protected:
    void SetUp() override
    {
        RetailFixture::SetUp();
        // Successive numbers from 1000 replace the random draws, so runs repeat exactly and two
        // sales in one test draw different values.
        ops().sales().setRandomSource([this](quint32) { return m_nextReceipt++; });
        m_product = addProduct(QStringLiteral("Case"), QStringLiteral("C-1"), 10, 5.0, 2.0);
        workshop().loadData();
    }
    qint64 product() const { return m_product; }
    // The lookup result is dereferenced unchecked, so the product must be in the loaded catalogue.
    // The copy lets a test edit prices without touching the loaded one.
    RetailProductModel loadedProduct() { return *ops().catalogue().retailProductById(m_product); }

private:
    qint64 m_product = 0;
    quint32 m_nextReceipt = 1000;
};

struct RefusedRetailWrite : NamedCase
{
    // Returns the operation's own answer, true for accepted. The product comes by value so a case
    // can overwrite its prices.
    std::function<bool(RetailOperations&, qint64 productId, RetailProductModel loaded)> write;
    QString message;  // the start of the message shown
};

// RetailFixture already brings in the gtest Test base, so the parameter is added through
// WithParamInterface; TestWithParam would bring that base in a second time.
class RefusedRetailWriteTest : public RetailStoredValues, public ::testing::WithParamInterface<RefusedRetailWrite>
{
};

TEST_P(RefusedRetailWriteTest, RefusedWithItsMessageAndNothingStored)
{
    // The store's whole content is taken, so a refused purchase that had already moved stock or
    // left a row behind would show as a difference.
    const QString before = storeContent(store());
    snacks->clear();
    EXPECT_FALSE(GetParam().write(ops(), product(), loadedProduct()));
    EXPECT_TRUE(lastSnack().startsWith(GetParam().message)) << lastSnack().toStdString();
    EXPECT_EQ(storeContent(store()), before);
    // A refusal leaves the operation early, and the busy state must be released on that path too.
    EXPECT_FALSE(workshop().status().isBusy());
}

bool sell(RetailOperations& ops, qint64 id, qint64 units, double discount, double paid = 0.0)
{
    return ops.sales().createRetailSale(QStringLiteral("Sara"), {}, {}, {{id, units}}, discount, paid).has_value();
}

bool purchase(RetailOperations& ops, qint64 id, qint64 units, double unitCost)
{
    return ops.suppliers().addRetailSupplierPurchase(id, units, unitCost, QStringLiteral("Supplier"), {}, {}, {}, 0);
}

// The product is a by-value copy, so the prices set here reach the store through the save alone.
bool saveWithPrices(RetailOperations& ops, RetailProductModel product, double cost, double sell)
{
    product.costPrice = cost;
    product.sellPrice = sell;
    return ops.products().saveRetailProduct(product);
}

// Some rows use values that are acceptable one by one. 1000 units at 1,000,000,000 make
// 1,000,000,000,000, which is past the bound though the unit cost is not. With 10 in stock, buying
// kLimit - 9 gives kLimit + 1, one unit too many. An infinite amount counts as too large, whereas
// NaN gets its own message because it compares false with any bound.
INSTANTIATE_TEST_SUITE_P(RetailStoredValues, RefusedRetailWriteTest, ::testing::Values(
    RefusedRetailWrite{{"DiscountNaN"}, [](auto& o, qint64 id, auto) { return sell(o, id, 1, kNaN); }, kNotANumber},
    RefusedRetailWrite{{"DiscountInfinite"}, [](auto& o, qint64 id, auto) { return sell(o, id, 1, kInf); }, kTooLarge},
    RefusedRetailWrite{{"Discount1e308"}, [](auto& o, qint64 id, auto) { return sell(o, id, 1, 1e308); }, kTooLarge},
    RefusedRetailWrite{{"PaidNaN"}, [](auto& o, qint64 id, auto) { return sell(o, id, 1, 0, kNaN); }, kNotANumber},
    RefusedRetailWrite{{"PurchaseCostNaN"}, [](auto& o, qint64 id, auto) { return purchase(o, id, 1, kNaN); }, kNotANumber},
    RefusedRetailWrite{{"PurchaseCostInfinite"}, [](auto& o, qint64 id, auto) { return purchase(o, id, 1, kInf); }, kTooLarge},
    RefusedRetailWrite{{"PurchaseCostFirstPastBound"},
                       [](auto& o, qint64 id, auto) { return purchase(o, id, 1, kFirstPastBound); }, kTooLarge},
    RefusedRetailWrite{{"PurchaseCostTimesUnitsPastBound"},
                       [](auto& o, qint64 id, auto) { return purchase(o, id, 1000, 1'000'000'000.0); }, kTooLarge},
    RefusedRetailWrite{{"PurchaseCostNegative"}, [](auto& o, qint64 id, auto) { return purchase(o, id, 1, -5); },
                       QStringLiteral("Unit cost cannot be negative")},
    RefusedRetailWrite{{"PurchasePastStockLimit"}, [](auto& o, qint64 id, auto) { return purchase(o, id, kLimit - 9, 1); },
                       kPurchaseLimit},
    RefusedRetailWrite{{"PurchaseQuantityPastLimit"}, [](auto& o, qint64 id, auto) { return purchase(o, id, kLimit + 1, 1); },
                       kPurchaseLimit},
    RefusedRetailWrite{{"ProductCostNaN"}, [](auto& o, qint64, auto p) { return saveWithPrices(o, p, kNaN, 5); }, kNotANumber},
    RefusedRetailWrite{{"ProductSellInfinite"}, [](auto& o, qint64, auto p) { return saveWithPrices(o, p, 1, kInf); }, kTooLarge},
    RefusedRetailWrite{{"ProductSell1e308"}, [](auto& o, qint64, auto p) { return saveWithPrices(o, p, 1, 1e308); }, kTooLarge},
    RefusedRetailWrite{{"ProductCostNegative"}, [](auto& o, qint64, auto p) { return saveWithPrices(o, p, -5, 5); },
                       QStringLiteral("Prices cannot be negative")},
    RefusedRetailWrite{{"TwoLinesOfOneProductPastItsStock"},
                       [](auto& o, qint64 id, auto) {
                           // Either line fits the stock of 10, but 6 + 5 = 11 does not, so the
                           // units of one product have to be added up before the check.
                           return o.sales().createRetailSale(QStringLiteral("Sara"), {}, {}, {{id, 6}, {id, 5}}, 0, 0).has_value();
                       },
                       QStringLiteral("Insufficient stock for")}),
    CaseName());

TEST_F(RetailStoredValues, SaleWhosePriceTimesUnitsPassesTheBoundIsRefused)
{
    // The price alone is under the bound; three units make 1,500,000,000,000, which is over it.
    // The reload makes the operations see the price written by SQL.
    db().execute(QStringLiteral("UPDATE retail_products SET sellPrice = 500000000000 WHERE id = ?"), {product()});
    workshop().loadData();
    const QString before = storeContent(store());
    EXPECT_FALSE(sell(ops(), product(), 3, 0));
    EXPECT_TRUE(lastSnack().startsWith(kTooLarge)) << lastSnack().toStdString();
    EXPECT_EQ(storeContent(store()), before);
}

TEST_F(RetailStoredValues, TwoLinesOfOneProductSellBothAndTakeBothFromStock)
{
    // 2 + 3 = 5 units at 5.00 come to 25.00, and the stock falls from 10 to 5. If the second line
    // overwrote the first, stock or total would differ.
    const std::optional<RetailSaleModel> sale =
        ops().sales().createRetailSale(QStringLiteral("Sara"), {}, {}, {{product(), 2}, {product(), 3}}, 0, 25);
    ASSERT_TRUE(sale) << lastSnack().toStdString();
    EXPECT_EQ(stockOf(product()), 5);
    EXPECT_EQ(sale->itemsCount, 5);
    EXPECT_DOUBLE_EQ(sale->total, 25.0);
    // Summing the quantities holds whether the two lines are stored as one row or as two.
    EXPECT_EQ(db().queryCount(QStringLiteral("SELECT SUM(quantity) FROM retail_sale_items")), 5);
}

TEST_F(RetailStoredValues, LargestStorableDiscountAndPricesAreKeptAndTheBackupRestores)
{
    RetailProductModel p = loadedProduct();
    p.sellPrice = kMaxMoneyAmount;
    p.costPrice = 0.005;  // kept in cents
    ASSERT_TRUE(ops().products().saveRetailProduct(p)) << lastSnack().toStdString();
    EXPECT_DOUBLE_EQ(loadedProduct().costPrice, 0.01);
    // The discount equals the price of the single unit sold, so both stand at the largest amount
    // at once.
    ASSERT_TRUE(ops().sales().createRetailSale(QStringLiteral("Sara"), {}, {}, {{product(), 1}}, kMaxMoneyAmount, 0)) << lastSnack().toStdString();
    ASSERT_TRUE(purchase(ops(), product(), 1, 5.557)) << lastSnack().toStdString();
    const auto row = firstRow(db(), QStringLiteral("SELECT unitCost FROM retail_supplier_purchases"), {});
    ASSERT_TRUE(row);
    // The comparison is exact: 5.557 must have been rounded to cents before storing, giving the
    // same double as the literal 5.56.
    EXPECT_EQ(row->value(0).toReal(), 5.56);
    EXPECT_EQ(backupRoundTrip(store()), QString());
}

// ---- the stock rule over the store's writes -----------------------------------------------

struct StockMove : NamedCase
{
    qint64 before;
    // Runs against the store directly; a refusal leaves it as a StoreError, not as a return value.
    std::function<void(AppDatabase&, qint64 productId)> write;
    qint64 after;     // the stock afterwards
    QString refusal;  // the store's code, or empty when the write is kept
};

class RetailStockRule : public RetailFixture, public ::testing::WithParamInterface<StockMove>
{
};

TEST_P(RetailStockRule, StockMovesByExactlyTheUnitsOrTheWriteIsRefused)
{
    const qint64 id = addProduct(QStringLiteral("Cable"), QStringLiteral("K-1"), GetParam().before, 3.0);
    // The code stays empty when nothing is thrown, so kept and refused writes are compared by the
    // same line.
    QString code;
    try {
        GetParam().write(store(), id);
    } catch (const StoreError& e) {
        code = e.code();
    }
    EXPECT_EQ(code, GetParam().refusal);
    EXPECT_EQ(stockOf(id), GetParam().after);
}

// Builds the least a sale needs and hands it to the store, bypassing the checks of the sales
// operations. The price of 3 matches the product the test adds.
void storeSale(AppDatabase& store, qint64 id, qint64 units)
{
    RetailSaleItemModel line;
    line.productId = id;
    line.productName = QStringLiteral("Cable");
    line.quantity = units;
    line.sellPrice = 3;
    line.lineTotal = 3.0 * double(units);
    RetailSaleModel sale;
    sale.receiptNo = QStringLiteral("00000001");
    sale.itemsCount = units;
    sale.createdAt = 1000;
    store.cashier().insertRetailSaleAndConsumeStock({line}, sale);
}

// Bypasses the supplier operations in the same way, so a refusal seen here comes from the store's
// own rule.
void storePurchase(AppDatabase& store, qint64 id, qint64 units)
{
    RetailSupplierPurchaseModel p;
    p.productId = id;
    p.productName = QStringLiteral("Cable");
    p.supplierName = QStringLiteral("Supplier");
    p.quantity = units;
    p.unitCost = 1;
    RetailStockStore::insertRetailSupplierPurchaseAndRestock(store, p);
}

// Returns may carry stock past the limit, since the goods are physically back, while purchases and
// assemblies may reach kLimit but not pass it. Selling one from kLimit + 5 must leave kLimit + 4;
// a clamp to the limit would lose four units. Refused rows expect the starting stock unchanged.
INSTANTIATE_TEST_SUITE_P(RetailStoredValues, RetailStockRule, ::testing::Values(
    StockMove{{"SaleBelowLimit"}, 10, [](auto& s, qint64 id) { storeSale(s, id, 1); }, 9, {}},
    StockMove{{"SaleAtLimit"}, kLimit, [](auto& s, qint64 id) { storeSale(s, id, 1); }, kLimit - 1, {}},
    StockMove{{"SalePastLimitAfterReturnsKeepsEveryUnit"}, kLimit + 5, [](auto& s, qint64 id) { storeSale(s, id, 1); },
              kLimit + 4, {}},
    StockMove{{"SaleOfMoreThanStock"}, 3, [](auto& s, qint64 id) { storeSale(s, id, 4); }, 3,
              QStringLiteral("RETAIL_STOCK_INSUFFICIENT")},
    StockMove{{"ReturnPastLimit"}, kLimit, [](auto& s, qint64 id) { RetailStock::add(s, id, 5, 1000); }, kLimit + 5, {}},
    StockMove{{"PurchaseUpToLimit"}, kLimit - 5, [](auto& s, qint64 id) { storePurchase(s, id, 5); }, kLimit, {}},
    StockMove{{"PurchasePastLimit"}, kLimit - 5, [](auto& s, qint64 id) { storePurchase(s, id, 6); }, kLimit - 5,
              QStringLiteral("RETAIL_STOCK_LIMIT")},
    StockMove{{"PurchaseOntoStockPastLimit"}, kLimit + 5, [](auto& s, qint64 id) { storePurchase(s, id, 1); }, kLimit + 5,
              QStringLiteral("RETAIL_STOCK_LIMIT")},
    StockMove{{"PurchaseOfNoUnits"}, 5, [](auto& s, qint64 id) { storePurchase(s, id, 0); }, 5,
              QStringLiteral("RETAIL_PURCHASE_QUANTITY_INVALID")},
    StockMove{{"AssemblyUpToLimit"}, kLimit - 5, [](auto& s, qint64 id) { RetailStock::addWithinLimit(s, id, 5, 1000); }, kLimit, {}},
    StockMove{{"AssemblyPastLimit"}, kLimit - 9, [](auto& s, qint64 id) { RetailStock::addWithinLimit(s, id, 10, 1000); },
              kLimit - 9, QStringLiteral("RETAIL_STOCK_LIMIT")}),
    CaseName());

TEST_F(RetailStoredValues, ProductPastTheLimitAfterReturnsSoldAtTheCashierKeepsEveryOtherUnit)
{
    // The surplus is written by SQL because a purchase could not reach it; the sale then goes
    // through the cashier's operation instead of the store call used in the table.
    db().execute(QStringLiteral("UPDATE retail_products SET quantity = ? WHERE id = ?"), {kLimit + 5, product()});
    workshop().loadData();
    ASSERT_TRUE(ops().sales().createRetailSale(QStringLiteral("Sara"), {}, {}, {{product(), 1}}, 0, 5)) << lastSnack().toStdString();
    EXPECT_EQ(stockOf(product()), kLimit + 4);
}

} // namespace
