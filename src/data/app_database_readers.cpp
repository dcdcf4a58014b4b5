#include "data/app_database.h"

namespace {

template <typename Record>
std::vector<Record> readAll(SqlConnection& db, const char* table, const char* order)
{
    // Table and order are fixed texts of this file, never outside input.
    SqlStatement st(db, QStringLiteral("SELECT * FROM %1 ORDER BY %2")
                            .arg(QLatin1String(table), QLatin1String(order)));
    std::vector<Record> records;
    while (st.step())
        records.push_back(Record::fromMap(st.row()));
    return records;
}

} // namespace

std::vector<DeviceModel> AppDatabase::getDevices()
{
    return readAll<DeviceModel>(database(), "devices", "createdAt DESC");
}

std::vector<CustomerModel> AppDatabase::getCustomers()
{
    return readAll<CustomerModel>(database(), "customers", "name COLLATE NOCASE ASC");
}

std::vector<DevicePaymentModel> AppDatabase::getDevicePayments()
{
    return readAll<DevicePaymentModel>(database(), "device_payments", "createdAt DESC");
}

std::vector<ProductLocationModel> AppDatabase::getProductLocations()
{
    return readAll<ProductLocationModel>(
        database(), "product_locations",
        "isActive DESC, name COLLATE NOCASE ASC, code COLLATE NOCASE ASC");
}

std::vector<InventoryItemModel> AppDatabase::getInventoryItems()
{
    return readAll<InventoryItemModel>(database(), "inventory_items",
                                       "updatedAt DESC, name COLLATE NOCASE ASC");
}

std::vector<InventoryPurchaseModel> AppDatabase::getInventoryPurchases()
{
    return readAll<InventoryPurchaseModel>(database(), "inventory_purchases", "purchasedAt DESC, id DESC");
}

std::vector<InventorySaleModel> AppDatabase::getInventorySales()
{
    return readAll<InventorySaleModel>(database(), "inventory_sales", "soldAt DESC, id DESC");
}

std::vector<InventorySaleReturnModel> AppDatabase::getInventorySaleReturns()
{
    return readAll<InventorySaleReturnModel>(database(), "inventory_sale_returns",
                                             "returnedAt DESC, id DESC");
}

std::vector<InventoryDamageModel> AppDatabase::getInventoryDamages()
{
    return readAll<InventoryDamageModel>(database(), "inventory_damages", "damagedAt DESC, id DESC");
}

std::vector<InventoryAssemblyModel> AppDatabase::getInventoryAssemblies()
{
    return readAll<InventoryAssemblyModel>(database(), "inventory_assemblies",
                                           "assembledAt DESC, id DESC");
}

std::vector<RetailProductModel> AppDatabase::getRetailProducts()
{
    return readAll<RetailProductModel>(database(), "retail_products",
                                       "updatedAt DESC, name COLLATE NOCASE ASC");
}

std::vector<RetailSaleModel> AppDatabase::getRetailSales()
{
    return readAll<RetailSaleModel>(database(), "retail_sales", "createdAt DESC");
}

std::vector<RetailSaleItemModel> AppDatabase::getRetailSaleItems()
{
    return readAll<RetailSaleItemModel>(database(), "retail_sale_items", "createdAt DESC, id DESC");
}

std::vector<RetailSaleReturnModel> AppDatabase::getRetailSaleReturns()
{
    return readAll<RetailSaleReturnModel>(database(), "retail_sale_returns", "returnedAt DESC, id DESC");
}

std::vector<RetailSaleReturnItemModel> AppDatabase::getRetailSaleReturnItems()
{
    return readAll<RetailSaleReturnItemModel>(database(), "retail_sale_return_items",
                                              "createdAt DESC, id DESC");
}

std::vector<RetailSupplierPurchaseModel> AppDatabase::getRetailSupplierPurchases()
{
    return readAll<RetailSupplierPurchaseModel>(database(), "retail_supplier_purchases",
                                                "purchasedAt DESC, id DESC");
}

std::vector<ExpenseCategoryModel> AppDatabase::getExpenseCategories()
{
    return readAll<ExpenseCategoryModel>(database(), "expense_categories",
                                         "name COLLATE NOCASE ASC, id ASC");
}

std::vector<ExpenseModel> AppDatabase::getExpenses()
{
    return readAll<ExpenseModel>(database(), "expenses", "isActive DESC, firstDueAt DESC, id DESC");
}

std::vector<ExternalDebtModel> AppDatabase::getExternalDebts()
{
    return readAll<ExternalDebtModel>(database(), "external_debts",
                                      "isActive DESC, updatedAt DESC, id DESC");
}

std::vector<ExternalDebtPaymentModel> AppDatabase::getExternalDebtPayments()
{
    return readAll<ExternalDebtPaymentModel>(database(), "external_debt_payments",
                                             "createdAt DESC, id DESC");
}

std::vector<InstallmentPlanModel> AppDatabase::getInstallmentPlans()
{
    return readAll<InstallmentPlanModel>(database(), "installment_plans",
                                         "isActive DESC, firstDueAtMs ASC, createdAtMs DESC");
}

std::vector<InstallmentPaymentModel> AppDatabase::getInstallmentPayments()
{
    return readAll<InstallmentPaymentModel>(database(), "installment_payments",
                                            "createdAtMs DESC, id DESC");
}

std::vector<RaffleCampaignModel> AppDatabase::getRaffleCampaigns()
{
    return readAll<RaffleCampaignModel>(database(), "raffle_campaigns",
                                        "updatedAt DESC, endAt DESC, id DESC");
}

std::vector<DiscountCouponModel> AppDatabase::getDiscountCoupons()
{
    return readAll<DiscountCouponModel>(database(), "discount_coupons",
                                        "updatedAt DESC, expiresAt DESC, id DESC");
}

std::vector<InventorySupplierProfile> AppDatabase::getSupplierDirectory(const QString& scope)
{
    SqlStatement st(database(), QStringLiteral("SELECT name, phone FROM supplier_directory "
                                               "WHERE scope = ? ORDER BY name COLLATE NOCASE ASC, id ASC"));
    st.bind(1, scope);
    std::vector<InventorySupplierProfile> profiles;
    while (st.step()) {
        InventorySupplierProfile p;
        p.name = st.column(0).toText();
        p.phone = st.column(1).toText();
        if (!p.name.trimmed().isEmpty())
            profiles.push_back(std::move(p));
    }
    return profiles;
}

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
