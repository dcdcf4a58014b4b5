#include "retail_fixture.h"

#include "support/named_case.h"

#include <gtest/gtest.h>

namespace {

// Everything the cashier and the back office read from the product catalog, as one text.
QString catalogAnswers(RetailOperations& ops, std::span<const RetailProductModel> products)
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
    out << QStringLiteral("cashier:") + positions(ops.cashierProductPositions(QString()));
    out << QStringLiteral("cashier-ca:") + positions(ops.cashierProductPositions(QStringLiteral("ca")));
    out << QStringLiteral("office:") + positions(ops.filteredRetailProductPositions(QString(), false));
    out << QStringLiteral("office-low:") + positions(ops.filteredRetailProductPositions(QString(), true));
    out << QStringLiteral("office-note:") + positions(ops.filteredRetailProductPositions(QStringLiteral("shelf"), false));
    QStringList codes{QStringLiteral("C-1"), QStringLiteral("c-1"), QStringLiteral("C-2"), QStringLiteral("c-3"),
                      QStringLiteral("C-9"), QStringLiteral("NEW")};
    for (const RetailProductModel& p : products)
        codes << p.sku << p.sku.toLower();
    for (const QString& code : codes) {
        const std::optional<size_t> found = ops.findProductByCode(code);
        out << code + QLatin1Char('=') + (found ? idAt(*found) : QStringLiteral("-"));
    }
    return out.join(QLatin1Char('\n'));
}

struct CatalogStep : NamedCase
{
    const char* sql;
};

class CatalogAfterWrite : public RetailFixture, public ::testing::WithParamInterface<CatalogStep>
{
};

// The catalog follows the rows a reload patched; whatever the write, it answers as a catalog
// built afresh from the new list does.
TEST_P(CatalogAfterWrite, AnswersAsAFreshBuild)
{
    addProduct(QStringLiteral("Cable"), QStringLiteral("C-1"), 4, 5.0);
    addProduct(QStringLiteral("Case"), QStringLiteral("C-2"), 0, 9.0);
    addProduct(QStringLiteral("Charger"), QStringLiteral("c-1"), 2, 12.0);
    addProduct(QStringLiteral("Earbuds"), QStringLiteral("C-3"), 7, 30.0);
    addProduct(QStringLiteral("Glass"), QString(), 1, 3.0);
    db().execute(QStringLiteral("UPDATE retail_products SET note = 'top shelf', minQuantity = 2 WHERE name = 'Earbuds'"));
    workshop().loadData();
    (void)catalogAnswers(ops(), workshop().retailProducts());  // built before the write

    db().execute(QString::fromUtf8(GetParam().sql));
    workshop().loadData();
    ASSERT_TRUE(workshop().retailProductsModel()->lastPatch().has_value()) << "the reload read the list whole";
    const QString patched = catalogAnswers(ops(), workshop().retailProducts());
    ops().invalidate();
    EXPECT_EQ(patched, catalogAnswers(ops(), workshop().retailProducts()));
}

INSTANTIATE_TEST_SUITE_P(
    Writes, CatalogAfterWrite,
    ::testing::Values(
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
                    "UPDATE retail_products SET quantity = 2, updatedAt = 7000 WHERE name = 'Earbuds'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CatalogAfterWrite, ReceiptNumbersFollowNewSales)
{
    addProduct(QStringLiteral("Cable"), QStringLiteral("C-1"), 40, 5.0);
    workshop().loadData();
    EXPECT_TRUE(ops().takenReceiptNumbers().empty());
    db().execute(QStringLiteral("INSERT INTO retail_sales (receiptNo, itemsCount, subtotal, discount, total, paidAmount, "
                                "costTotal, profit, createdAt) VALUES ('00004321', 1, 5, 0, 5, 5, 0, 5, 2000)"));
    workshop().loadData();
    EXPECT_EQ(ops().takenReceiptNumbers(), std::vector<quint32>{4321});
    EXPECT_TRUE(ops().isReceiptTaken(4321));
}

} // namespace
