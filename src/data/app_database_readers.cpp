/*
 * Loads whole tables, and two scoped directories, into vectors of records. The table getters
 * differ only in the record type and table name they pass to readAll, which asks tableOrder for
 * the ordering and readTable for the rows. The two directory readers at the end run their own SQL
 * instead, because they filter by scope and drop blank names. Each method goes through database(),
 * so the first one called may open the store and can throw if that fails.
 */
#include "data/app_database.h"
#include "data/table_reads.h"

namespace {

// Record cannot be deduced from the arguments, so each caller names it. The table is a plain
// string, and the compiler cannot tell whether it fits the record type: a new getter must pair the
// two correctly itself.
template <typename Record>
std::vector<Record> readAll(SqlConnection& db, const char* table)
{
    return readTable<Record>(db, tableOrder(QString::fromLatin1(table)));
}

} // namespace

std::vector<DeviceModel> AppDatabase::getDevices()
{
    return readAll<DeviceModel>(database(), "devices");
}

std::vector<CustomerModel> AppDatabase::getCustomers()
{
    return readAll<CustomerModel>(database(), "customers");
}

std::vector<DevicePaymentModel> AppDatabase::getDevicePayments()
{
    return readAll<DevicePaymentModel>(database(), "device_payments");
}

std::vector<ProductLocationModel> AppDatabase::getProductLocations()
{
    return readAll<ProductLocationModel>(database(), "product_locations");
}

std::vector<InventoryItemModel> AppDatabase::getInventoryItems()
{
    return readAll<InventoryItemModel>(database(), "inventory_items");
}

std::vector<InventoryPurchaseModel> AppDatabase::getInventoryPurchases()
{
    return readAll<InventoryPurchaseModel>(database(), "inventory_purchases");
}

std::vector<InventorySaleModel> AppDatabase::getInventorySales()
{
    return readAll<InventorySaleModel>(database(), "inventory_sales");
}

std::vector<InventorySaleReturnModel> AppDatabase::getInventorySaleReturns()
{
    return readAll<InventorySaleReturnModel>(database(), "inventory_sale_returns");
}

std::vector<InventoryDamageModel> AppDatabase::getInventoryDamages()
{
    return readAll<InventoryDamageModel>(database(), "inventory_damages");
}

std::vector<InventoryAssemblyModel> AppDatabase::getInventoryAssemblies()
{
    return readAll<InventoryAssemblyModel>(database(), "inventory_assemblies");
}

std::vector<RetailProductModel> AppDatabase::getRetailProducts()
{
    return readAll<RetailProductModel>(database(), "retail_products");
}

std::vector<RetailSaleModel> AppDatabase::getRetailSales()
{
    return readAll<RetailSaleModel>(database(), "retail_sales");
}

// This and getRetailSales are separate reads with no transaction around them here, so a write
// between the two calls shows up in only one of the results.
std::vector<RetailSaleItemModel> AppDatabase::getRetailSaleItems()
{
    return readAll<RetailSaleItemModel>(database(), "retail_sale_items");
}

std::vector<RetailSaleReturnModel> AppDatabase::getRetailSaleReturns()
{
    return readAll<RetailSaleReturnModel>(database(), "retail_sale_returns");
}

std::vector<RetailSaleReturnItemModel> AppDatabase::getRetailSaleReturnItems()
{
    return readAll<RetailSaleReturnItemModel>(database(), "retail_sale_return_items");
}

std::vector<RetailSupplierPurchaseModel> AppDatabase::getRetailSupplierPurchases()
{
    return readAll<RetailSupplierPurchaseModel>(database(), "retail_supplier_purchases");
}

std::vector<ExpenseCategoryModel> AppDatabase::getExpenseCategories()
{
    return readAll<ExpenseCategoryModel>(database(), "expense_categories");
}

std::vector<ExpenseModel> AppDatabase::getExpenses()
{
    return readAll<ExpenseModel>(database(), "expenses");
}

std::vector<ExternalDebtModel> AppDatabase::getExternalDebts()
{
    return readAll<ExternalDebtModel>(database(), "external_debts");
}

std::vector<ExternalDebtPaymentModel> AppDatabase::getExternalDebtPayments()
{
    return readAll<ExternalDebtPaymentModel>(database(), "external_debt_payments");
}

std::vector<InstallmentPlanModel> AppDatabase::getInstallmentPlans()
{
    return readAll<InstallmentPlanModel>(database(), "installment_plans");
}

std::vector<InstallmentPaymentModel> AppDatabase::getInstallmentPayments()
{
    return readAll<InstallmentPaymentModel>(database(), "installment_payments");
}

std::vector<RaffleCampaignModel> AppDatabase::getRaffleCampaigns()
{
    return readAll<RaffleCampaignModel>(database(), "raffle_campaigns");
}

std::vector<DiscountCouponModel> AppDatabase::getDiscountCoupons()
{
    return readAll<DiscountCouponModel>(database(), "discount_coupons");
}

// NOCASE folds only ASCII letters, and the id settles ties: "Ali" with id 3 comes before "ali"
// with id 7. Both are returned, as equal names are not merged. A scope without rows gives an empty
// vector.
std::vector<InventorySupplierProfile> AppDatabase::getSupplierDirectory(const QString& scope)
{
    SqlStatement st(database(), QStringLiteral("SELECT name, phone FROM supplier_directory "
                                               "WHERE scope = ? ORDER BY name COLLATE NOCASE ASC, id ASC"));
    // Parameters are numbered from 1, while the result columns below are numbered from 0.
    st.bind(1, scope);
    std::vector<InventorySupplierProfile> profiles;
    while (st.step()) {
        InventorySupplierProfile p;
        p.name = st.column(0).toText();
        p.phone = st.column(1).toText();
        // Trimming serves the test only: a name of spaces is dropped, but " Oil " is returned with
        // its spaces. The test must come before the move, which may empty the name.
        if (!p.name.trimmed().isEmpty())
            profiles.push_back(std::move(p));
    }
    return profiles;
}

// Works like getSupplierDirectory, with the same order and the same blank-name rule, but fills in
// only the name; the other members of the profile, if it has any, keep their initial values.
std::vector<CategoryUsageProfile> AppDatabase::getCategoryDirectory(const QString& scope)
{
    SqlStatement st(database(), QStringLiteral("SELECT name FROM category_directory "
                                               "WHERE scope = ? ORDER BY name COLLATE NOCASE ASC, id ASC"));
    st.bind(1, scope);
    std::vector<CategoryUsageProfile> profiles;
    while (st.step()) {
        CategoryUsageProfile p;
        p.name = st.column(0).toText();
        if (!p.name.trimmed().isEmpty())
            profiles.push_back(std::move(p));
    }
    return profiles;
}
