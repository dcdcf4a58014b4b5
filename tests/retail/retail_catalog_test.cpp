#include "retail_fixture.h"

#include "core/record_list_model.h"

#include "retail/engine/retail_sale_figures.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

namespace {

// Everything the cashier and the back office read from the product catalog, as one text.
QString catalogAnswers(const RetailCatalogue& catalogue, std::span<const RetailProductModel> products)
{
    // A position past the list reads as such, so it differs from any answer of a fresh build.
    const auto idAt = [&products](size_t position) {
        return position < products.size() ? QString::number(products[position].id.value_or(-1)) : QStringLiteral("past the end");
    };
    const auto positions = [&idAt](const std::vector<size_t>& list) {
        QStringList ids;
        for (size_t position : list)
            ids << idAt(position);
        return ids.join(QLatin1Char(','));
    };
    QStringList out;
    out << QStringLiteral("cashier:") + positions(catalogue.cashierProductPositions(QString()));
    out << QStringLiteral("cashier-ca:") + positions(catalogue.cashierProductPositions(QStringLiteral("ca")));
    out << QStringLiteral("office:") + positions(catalogue.filteredRetailProductPositions(QString(), false));
    out << QStringLiteral("office-low:") + positions(catalogue.filteredRetailProductPositions(QString(), true));
    out << QStringLiteral("office-note:") + positions(catalogue.filteredRetailProductPositions(QStringLiteral("shelf"), false));
    QStringList codes{QStringLiteral("C-1"), QStringLiteral("c-1"), QStringLiteral("C-2"), QStringLiteral("c-3"),
                      QStringLiteral("C-9"), QStringLiteral("NEW"), QStringLiteral("ST-1")};
    for (const RetailProductModel& p : products)
        codes << p.sku << p.sku.toLower();
    for (const QString& code : codes) {
        const std::optional<size_t> found = catalogue.findProductByCode(code);
        out << code + QLatin1Char('=') + (found ? idAt(*found) : QStringLiteral("-"));
    }
    return out.join(QLatin1Char('\n'));
}

// Every field of every product, in the list's order: a patched list against a whole read.
QStringList productRows(std::span<const RetailProductModel> products)
{
    QStringList out;
    for (const RetailProductModel& p : products) {
        const SqlRow row = p.toMap();
        QStringList fields;
        for (int i = 0; i < row.size(); ++i)
            fields << row.name(i) + QLatin1Char('=') + toVariant(row.value(i)).toString();
        out << fields.join(QLatin1Char(';'));
    }
    return out;
}

struct CatalogStep : NamedCase
{
    const char* sql;
};

class CatalogAfterWrite : public RetailFixture, public ::testing::WithParamInterface<CatalogStep>
{
protected:
    void addProducts()
    {
        // At the bottom of the list: two codes alike but for their case, so that only the
        // lower-cased code's holder (the first of them in the list) answers "ST-1".
        addProduct(QStringLiteral("Strap"), QStringLiteral("St-1"), 2, 4.0);
        addProduct(QStringLiteral("Sleeve"), QStringLiteral("sT-1"), 2, 6.0);
        addProduct(QStringLiteral("Cable"), QStringLiteral("C-1"), 4, 5.0);
        addProduct(QStringLiteral("Case"), QStringLiteral("C-2"), 0, 9.0);
        addProduct(QStringLiteral("Charger"), QStringLiteral("c-1"), 2, 12.0);
        addProduct(QStringLiteral("Earbuds"), QStringLiteral("C-3"), 7, 30.0);
        addProduct(QStringLiteral("Glass"), QString(), 1, 3.0);
        // Rows below the ones most writes move, so a patch that maps only the rows between the
        // moves must still leave these right; "Stand" shares the lower-cased code of "Earbuds".
        addProduct(QStringLiteral("Hub"), QStringLiteral("H-1"), 3, 15.0);
        addProduct(QStringLiteral("Stand"), QStringLiteral("c-3"), 6, 8.0);
        addProduct(QStringLiteral("Tripod"), QStringLiteral("T-1"), 0, 20.0);
        db().execute(QStringLiteral("UPDATE retail_products SET note = 'top shelf', minQuantity = 2 WHERE name = 'Earbuds'"));
        workshop().loadData();
    }
    // The catalog as patched, then as built afresh from the same list.
    std::pair<QString, QString> patchedAndFresh()
    {
        const QString patched = catalogAnswers(ops().catalogue(), workshop().lists().retail().retailProducts());
        ops().invalidate();
        const QString fresh = catalogAnswers(ops().catalogue(), workshop().lists().retail().retailProducts());
        return {patched, fresh};
    }
};

// The catalog follows the rows a reload patched; whatever the write, it answers as a catalog
// built afresh from the new list does.
TEST_P(CatalogAfterWrite, AnswersAsAFreshBuild)
{
    addProducts();
    (void)catalogAnswers(ops().catalogue(), workshop().lists().retail().retailProducts());  // built before the write

    db().execute(QString::fromUtf8(GetParam().sql));
    workshop().loadData();
    ASSERT_TRUE(workshop().lists().retail().retailProductsModel()->lastPatch().has_value()) << "the reload read the list whole";
    EXPECT_EQ(productRows(workshop().lists().retail().retailProducts()), productRows(store().reads().getRetailProducts()));
    const auto [patched, fresh] = patchedAndFresh();
    EXPECT_EQ(patched, fresh);

    // The products tab without a query shows every product, its low filter the low ones of
    // that order, as a walk over it with the filter's own rule picks them.
    const auto& products = workshop().lists().retail().retailProducts();
    const std::vector<size_t> all = ops().catalogue().filteredRetailProductPositions(QString(), false);
    EXPECT_EQ(all.size(), products.size());
    std::vector<size_t> low;
    for (size_t position : all)
        if (position < products.size() && RetailSaleFigures::isLowStock(products[position]))
            low.push_back(position);
    EXPECT_FALSE(low.empty()) << "the fixture has no low product for the filter to find";
    EXPECT_EQ(ops().catalogue().filteredRetailProductPositions(QString(), true), low);
    EXPECT_EQ(ops().catalogue().lowStockCount(), int(low.size()));
}

const CatalogStep kCatalogSteps[] = {
    CatalogStep{"SaleMovesSoldProductsToTheTop",
                "UPDATE retail_products SET quantity = quantity - 1, updatedAt = 5000 WHERE name IN ('Cable', 'Glass')"},
    CatalogStep{"LastUnitSoldLeavesTheCashierList",
                "UPDATE retail_products SET quantity = 0, updatedAt = 5000 WHERE name = 'Charger'"},
    CatalogStep{"BackInStock", "UPDATE retail_products SET quantity = 3, updatedAt = 5000 WHERE name = 'Case'"},
    CatalogStep{"RenameKeepsItsPlace", "UPDATE retail_products SET name = 'Adapter' WHERE name = 'Earbuds'"},
    CatalogStep{"CodeChanges", "UPDATE retail_products SET sku = 'C-9', updatedAt = 5000 WHERE name = 'Case'"},
    CatalogStep{"SharedCodeHolderDeleted", "DELETE FROM retail_products WHERE name = 'Cable'"},
    CatalogStep{"SharedCodeLaterProductDeleted", "DELETE FROM retail_products WHERE name = 'Charger'"},
    CatalogStep{"NewProductTakesASharedCode",
                "INSERT INTO retail_products (name, sku, quantity, sellPrice, costPrice, createdAt, updatedAt) "
                "VALUES ('Cap', 'C-1', 1, 1, 0, 9000, 9000)"},
    CatalogStep{"NewProductWithANewCode",
                "INSERT INTO retail_products (name, sku, quantity, sellPrice, costPrice, createdAt, updatedAt) "
                "VALUES ('Mount', 'NEW', 5, 1, 0, 10, 10)"},
    CatalogStep{"LowStockAfterASale",
                "UPDATE retail_products SET quantity = 2, updatedAt = 7000 WHERE name = 'Earbuds'"},
    CatalogStep{"PurchaseMovesAMiddleRowToTheTop",
                "UPDATE retail_products SET quantity = quantity + 10, costPrice = 4, updatedAt = 5000 WHERE name = 'Hub'"},
    CatalogStep{"ReturnRestocksAnEmptyProduct",
                "UPDATE retail_products SET quantity = 1, updatedAt = 5000 WHERE name = 'Tripod'"},
    CatalogStep{"LaterSharedCodeMovesAboveItsHolder",
                "UPDATE retail_products SET quantity = 5, updatedAt = 5000 WHERE name = 'Stand'"},
    CatalogStep{"PriceChangeInPlace", "UPDATE retail_products SET sellPrice = 99 WHERE name = 'Charger'"},
    CatalogStep{"RenameMovesInBothOrders", "UPDATE retail_products SET name = 'Zoom' WHERE name = 'Cable'"},
    CatalogStep{"RowSinksToTheBottom", "UPDATE retail_products SET updatedAt = 10 WHERE name = 'Case'"},
    CatalogStep{"OneRowUpAnotherDown",
                "UPDATE retail_products SET updatedAt = CASE name WHEN 'Glass' THEN 5000 ELSE 10 END "
                "WHERE name IN ('Glass', 'Charger')"},
    CatalogStep{"OneRowUpAnotherInPlace",
                "UPDATE retail_products SET updatedAt = CASE name WHEN 'Stand' THEN 5000 ELSE updatedAt END, "
                "sellPrice = sellPrice + 1 WHERE name IN ('Stand', 'Case')"},
    CatalogStep{"UnlistedFromTheCashierAtTheTop",
                "UPDATE retail_products SET quantity = 0, updatedAt = 5000 WHERE name = 'Hub'"},
    CatalogStep{"NewProductInTheMiddle",
                "INSERT INTO retail_products (name, sku, quantity, sellPrice, costPrice, createdAt, updatedAt) "
                "VALUES ('Dock', 'D-1', 2, 1, 0, 1000, 1000)"},
    CatalogStep{"MiddleProductDeleted", "DELETE FROM retail_products WHERE name = 'Glass'"},
    CatalogStep{"StockChangeInPlace", "UPDATE retail_products SET quantity = quantity + 1 WHERE name = 'Hub'"},
    CatalogStep{"StockChangeInPlaceTurnsLow", "UPDATE retail_products SET quantity = 1 WHERE name = 'Earbuds'"},
    CatalogStep{"RenameMovesInTheListAndByName",
                "UPDATE retail_products SET name = 'Bolt', updatedAt = 5000 WHERE name = 'Stand'"},
    CatalogStep{"RenameToTheEndByName", "UPDATE retail_products SET name = 'Zzz', updatedAt = 6000 WHERE name = 'Cable'"},
    CatalogStep{"NoteChangeKeepsEveryPlace", "UPDATE retail_products SET note = 'back shelf' WHERE name = 'Glass'"},
    CatalogStep{"LowerCasedCodeChangesHolder", "UPDATE retail_products SET quantity = 3, updatedAt = 5000 WHERE name = 'Strap'"},
    CatalogStep{"LastUnitOfTheLastRowSold",
                "UPDATE retail_products SET quantity = 0, updatedAt = 8000 WHERE name = 'Stand'"},
    // One row moved and nothing else changed: every order and the codes move only the rows
    // between its two places.
    CatalogStep{"OutOfStockProductMovesToTheTop", "UPDATE retail_products SET costPrice = 8, updatedAt = 5000 WHERE name = 'Case'"},
    CatalogStep{"RenameMovesOneRowDown", "UPDATE retail_products SET name = 'Cz' WHERE name = 'Case'"},
    CatalogStep{"BottomRowMovesToTheTop", "UPDATE retail_products SET updatedAt = 5000 WHERE name = 'Tripod'"},
    CatalogStep{"ProductWithoutACodeMovesToTheTop", "UPDATE retail_products SET quantity = 2, updatedAt = 5000 WHERE name = 'Glass'"},
    CatalogStep{"ProductWithoutACodeSinksToTheBottom", "UPDATE retail_products SET updatedAt = 10 WHERE name = 'Glass'"}
};

INSTANTIATE_TEST_SUITE_P(
    Writes, CatalogAfterWrite,
    ::testing::ValuesIn(kCatalogSteps),
    [](const auto& info) { return std::string(info.param.name); });

// The catalog keeps each order's places from one patch to the next: every write of the table,
// one after another on the same catalog, leaves it answering as a fresh build.
TEST_F(CatalogAfterWrite, EveryWriteInTurnAnswersAsAFreshBuild)
{
    addProducts();
    (void)catalogAnswers(ops().catalogue(), workshop().lists().retail().retailProducts());
    for (const CatalogStep& step : kCatalogSteps) {
        db().execute(QString::fromUtf8(step.sql));
        workshop().loadData();
        ASSERT_TRUE(workshop().lists().retail().retailProductsModel()->lastPatch().has_value()) << step.name;
        EXPECT_EQ(productRows(workshop().lists().retail().retailProducts()), productRows(store().reads().getRetailProducts()))
            << step.name;
        // The operations' catalog is only ever patched; a catalog of its own is built afresh.
        const QString patched = catalogAnswers(ops().catalogue(), workshop().lists().retail().retailProducts());
        const RetailCatalogue fresh(workshop());
        EXPECT_EQ(patched, catalogAnswers(fresh, workshop().lists().retail().retailProducts())) << step.name;
    }
}

TEST_F(CatalogAfterWrite, ReceiptNumbersFollowNewSales)
{
    addProduct(QStringLiteral("Cable"), QStringLiteral("C-1"), 40, 5.0);
    workshop().loadData();
    EXPECT_TRUE(ops().sales().takenReceiptNumbers().empty());
    db().execute(QStringLiteral("INSERT INTO retail_sales (receiptNo, itemsCount, subtotal, discount, total, paidAmount, "
                                "costTotal, profit, createdAt) VALUES ('00004321', 1, 5, 0, 5, 5, 0, 5, 2000)"));
    workshop().loadData();
    EXPECT_EQ(ops().sales().takenReceiptNumbers(), std::vector<quint32>{4321});
    EXPECT_TRUE(ops().sales().isReceiptTaken(4321));
}

} // namespace

namespace {

// Everything the sales log, its sheets and the back office read from the indexes over the
// sales, their lines and returns, as one text.
QString saleReadAnswers(RetailOperations& ops, const WorkshopController& w)
{
    QStringList out;
    for (qint64 id = 0; id <= qint64(w.lists().retail().retailSales().size()) + 2; ++id) {
        const RetailSaleModel* sale = ops.sales().retailSaleById(id);
        QStringList lines;
        for (const RetailSaleItemModel& line : ops.sales().saleItemsForRetailSale(std::optional<qint64>(id)))
            lines << QStringLiteral("%1x%2-%3").arg(line.id.value_or(-1)).arg(line.quantity).arg(ops.sales().retailSaleItemReturnedQuantity(line));
        const RetailSaleFigures::ReturnSums& sums = ops.sales().returnSumsForSale(id);
        out << QStringLiteral("sale %1: %2 lines [%3] returned %4/%5/%6")
                   .arg(id)
                   .arg(sale ? QString(sale->receiptNo) : QStringLiteral("none"), lines.join(QLatin1Char(',')))
                   .arg(sums.refund)
                   .arg(sums.cashRefund)
                   .arg(sums.profitImpact);
    }
    for (const RetailProductModel& p : w.lists().retail().retailProducts())
        out << QStringLiteral("product %1 sold %2").arg(p.id.value_or(-1)).arg(ops.sales().soldUnitsForRetailProduct(p.id));
    return out.join(QLatin1Char('\n'));
}

struct SaleReadStep : NamedCase
{
    // Either a sale through the cashier's operation (`sell`), a return of its first line
    // (`giveBack`), or a raw write.
    bool sell;
    bool giveBack;
    const char* sql;
};

class SaleReadsAfterWrite : public RetailFixture, public ::testing::WithParamInterface<SaleReadStep>
{
};

// The indexes over the sales take the rows a reload put in; whatever the write, they answer
// as indexes built afresh from the reloaded lists do.
TEST_P(SaleReadsAfterWrite, AnswerAsAFreshBuild)
{
    const qint64 cable = addProduct(QStringLiteral("Cable"), QStringLiteral("C-1"), 40, 5.0, 2.0);
    const qint64 glass = addProduct(QStringLiteral("Glass"), QStringLiteral("C-2"), 40, 3.0, 1.0);
    clock.set(1'000'000);
    workshop().loadData();
    const auto first = ops().sales().createRetailSale(QStringLiteral("Huda"), QStringLiteral("07701234567"), QString(),
                                              {{cable, 2}, {glass, 1}}, 0, 13.0);
    clock.set(2'000'000);
    const auto second = ops().sales().createRetailSale(QString(), QString(), QString(), {{glass, 3}}, 0, 9.0);
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(ops().sales().returnRetailSale(*ops().sales().retailSaleById(first->id), {{ops().sales().saleItemsForRetailSale(first->id).front().id.value(), 1}},
                                       QString()));
    (void)saleReadAnswers(ops(), workshop());  // every index built before the write

    clock.set(3'000'000);
    if (GetParam().sell) {
        ASSERT_TRUE(ops().sales().createRetailSale(QString(), QString(), QString(), {{cable, 1}, {glass, 2}}, 0, 11.0));
    }
    if (GetParam().giveBack) {
        const RetailSaleModel sale = *ops().sales().retailSaleById(second->id);
        ASSERT_TRUE(ops().sales().returnRetailSale(sale, {{ops().sales().saleItemsForRetailSale(sale.id).front().id.value(), 2}}, QString()));
    }
    if (GetParam().sql) {
        db().execute(QString::fromUtf8(GetParam().sql));
        workshop().loadData();
    }
    const QString patched = saleReadAnswers(ops(), workshop());
    ops().invalidate();
    EXPECT_EQ(patched, saleReadAnswers(ops(), workshop()));
}

INSTANTIATE_TEST_SUITE_P(
    Writes, SaleReadsAfterWrite,
    ::testing::Values(
        SaleReadStep{"Checkout", true, false, nullptr},
        SaleReadStep{"Return", false, true, nullptr},
        SaleReadStep{"SaleWithoutLinesWrittenElsewhere", false, false,
                     "INSERT INTO retail_sales (receiptNo, itemsCount, subtotal, discount, total, paidAmount, costTotal, "
                     "profit, createdAt) VALUES ('00000077', 1, 5, 0, 5, 5, 2, 3, 3000000)"},
        SaleReadStep{"BackDatedSaleGoesBelowTheNewest", false, false,
                     "INSERT INTO retail_sales (receiptNo, itemsCount, subtotal, discount, total, paidAmount, costTotal, "
                     "profit, createdAt) VALUES ('00000088', 1, 5, 0, 5, 5, 2, 3, 1500000)"},
        SaleReadStep{"LineAddedToAnOlderSale", false, false,
                     "INSERT INTO retail_sale_items (saleId, productId, productName, productSku, quantity, costPrice, "
                     "sellPrice, lineTotal, lineCost, lineProfit, createdAt) "
                     "VALUES (1, 1, 'Cable', 'C-1', 4, 2, 5, 20, 8, 12, 3000000)"},
        SaleReadStep{"SaleDeleted", false, false, "DELETE FROM retail_sales WHERE id = 1"},
        SaleReadStep{"LineQuantityChanged", false, false, "UPDATE retail_sale_items SET quantity = 9 WHERE id = 1"},
        SaleReadStep{"ReturnLineDeleted", false, false, "DELETE FROM retail_sale_return_items"},
        SaleReadStep{"ReturnRefundChanged", false, false, "UPDATE retail_sale_returns SET refundAmount = 1"},
        SaleReadStep{"SalePaidInPlace", false, false, "UPDATE retail_sales SET paidAmount = total WHERE id = 1"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
