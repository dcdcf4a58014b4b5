/*
 * Holds what the backup's export and import have to agree on: the tables in the document, the
 * settings kept out of it, and the wording of a refused import. The export builds its column plan
 * and queries by walking the table list, while an import addresses a table by its index in that
 * same list. The settings test is asked for each key before the export writes it.
 */
#include "data/database_json.h"

#include "data/schema.h"

#include <QtCore/QString>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace DatabaseJson {

const std::vector<std::pair<QString, QString>>& exportedTables()
{
    // Built on the first call and kept for the life of the program, so callers may hold the
    // reference. The left name is the document's member, the right one the SQL table; changing a
    // left name changes what a backup's reader has to look for.
    static const std::vector<std::pair<QString, QString>> tables = {
        {QStringLiteral("devices"), QStringLiteral("devices")},
        {QStringLiteral("devicePayments"), QStringLiteral("device_payments")},
        {QStringLiteral("customers"), QStringLiteral("customers")},
        {QStringLiteral("productLocations"), QStringLiteral("product_locations")},
        {QStringLiteral("inventoryItems"), QStringLiteral("inventory_items")},
        {QStringLiteral("inventoryPurchases"), QStringLiteral("inventory_purchases")},
        {QStringLiteral("inventorySales"), QStringLiteral("inventory_sales")},
        {QStringLiteral("inventorySaleReturns"), QStringLiteral("inventory_sale_returns")},
        {QStringLiteral("inventoryDamages"), QStringLiteral("inventory_damages")},
        {QStringLiteral("inventoryAssemblies"), QStringLiteral("inventory_assemblies")},
        {QStringLiteral("retailProducts"), QStringLiteral("retail_products")},
        {QStringLiteral("retailSales"), QStringLiteral("retail_sales")},
        {QStringLiteral("retailSaleItems"), QStringLiteral("retail_sale_items")},
        {QStringLiteral("retailSaleReturns"), QStringLiteral("retail_sale_returns")},
        {QStringLiteral("retailSaleReturnItems"), QStringLiteral("retail_sale_return_items")},
        {QStringLiteral("retailSupplierPurchases"), QStringLiteral("retail_supplier_purchases")},
        {QStringLiteral("expenseCategories"), QStringLiteral("expense_categories")},
        {QStringLiteral("expenses"), QStringLiteral("expenses")},
        {QStringLiteral("externalDebts"), QStringLiteral("external_debts")},
        {QStringLiteral("externalDebtPayments"), QStringLiteral("external_debt_payments")},
        {QStringLiteral("installmentPlans"), QStringLiteral("installment_plans")},
        {QStringLiteral("installmentPayments"), QStringLiteral("installment_payments")},
        {QStringLiteral("raffleCampaigns"), QStringLiteral("raffle_campaigns")},
        {QStringLiteral("discountCoupons"), QStringLiteral("discount_coupons")},
    };
    return tables;
}

bool isInstallationSecretSetting(const QString& key)
{
    // These names are compared whole and with case, while the prefix test below also covers keys
    // that are not listed, such as "sec_abc".
    static const QStringList keys = {
        QStringLiteral("installId"),
        QStringLiteral("cloudSessionTokenLocalV1"),
        QStringLiteral("cloudSessionEmailLocalV1"),
        QStringLiteral("cloudAuthProviderLocalV1"),
        QStringLiteral("appleCloudUserIdentifierLocalV1"),
        QStringLiteral("cloudWorkshopIdLocalV1"),
        QStringLiteral("cloudServerRevisionLocalV1"),
    };
    return keys.contains(key) || key.startsWith(QLatin1String("sec_"));
}

} // namespace DatabaseJson

// The message names the narrowest place given. Table "expenses", row 3 and column "amount" read
// as: expenses, row 3, column "amount". With row 0 the row is left out, and with an empty column
// as well only the table is named. A row above 0 uses the first form even when the column is
// empty.
ImportError::ImportError(const QString& table, int row, const QString& column, const QString& problem)
    : std::runtime_error(
          (row > 0 ? QStringLiteral("The backup cannot be restored: %1, row %2, column \"%3\": %4")
                         .arg(table)
                         .arg(row)
                         .arg(column, problem)
           : !column.isEmpty() ? QStringLiteral("The backup cannot be restored: %1, \"%2\": %3").arg(table, column, problem)
                               : QStringLiteral("The backup cannot be restored: %1: %2").arg(table, problem))
              .toStdString()),
      m_table(table), m_row(row), m_column(column)
{
}

// For a fault with no place in a table: table() and column() stay empty and row() stays 0.
ImportError::ImportError(const QString& problem)
    : std::runtime_error(QStringLiteral("The backup cannot be restored: %1").arg(problem).toStdString())
{
}
