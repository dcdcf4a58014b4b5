/*
 * Loads whole tables into vectors of records, taking the sort order from the shared list of reader
 * orders instead of spelling it out here. The record getters hand their record type and table name
 * to readAll(), which looks the order up by name and runs the read. The two directory readers at
 * the end work differently: they run their own SELECT for one scope, sort by name and drop blank
 * names. The class holds only a reference to the store and keeps no rows between calls.
 */
#include "data/app_database.h"
#include "data/table_reads.h"

namespace {

// The table name needs an entry in the list of reader orders: tableOrder() throws std::logic_error
// for a name it does not know, so a misspelling shows at the first call and not at build time.
// Record cannot be deduced from the arguments, so each getter names it and must pair it with the
// right table itself.
template <typename Record>
std::vector<Record> readAll(SqlConnection& db, const char* table)
{
    return readTable<Record>(db, tableOrder(QString::fromLatin1(table)));
}

} // namespace

std::vector<DeviceModel> StoreReads::getDevices()
{
    return readAll<DeviceModel>(m_store.database(), "devices");
}

std::vector<CustomerModel> StoreReads::getCustomers()
{
    return readAll<CustomerModel>(m_store.database(), "customers");
}

std::vector<DevicePaymentModel> StoreReads::getDevicePayments()
{
    return readAll<DevicePaymentModel>(m_store.database(), "device_payments");
}

// Nothing is filtered on isActive: rows with 0 are returned too, after those with 1.
std::vector<ProductLocationModel> StoreReads::getProductLocations()
{
    return readAll<ProductLocationModel>(m_store.database(), "product_locations");
}

// updatedAt leads this order, and the stock moves stamp it, so a part moved with the current time
// comes near the front of the next read.
std::vector<InventoryItemModel> StoreReads::getInventoryItems()
{
    return readAll<InventoryItemModel>(m_store.database(), "inventory_items");
}

std::vector<InventoryPurchaseModel> StoreReads::getInventoryPurchases()
{
    return readAll<InventoryPurchaseModel>(m_store.database(), "inventory_purchases");
}

std::vector<InventorySaleModel> StoreReads::getInventorySales()
{
    return readAll<InventorySaleModel>(m_store.database(), "inventory_sales");
}

std::vector<InventorySaleReturnModel> StoreReads::getInventorySaleReturns()
{
    return readAll<InventorySaleReturnModel>(m_store.database(), "inventory_sale_returns");
}

std::vector<InventoryDamageModel> StoreReads::getInventoryDamages()
{
    return readAll<InventoryDamageModel>(m_store.database(), "inventory_damages");
}

std::vector<InventoryAssemblyModel> StoreReads::getInventoryAssemblies()
{
    return readAll<InventoryAssemblyModel>(m_store.database(), "inventory_assemblies");
}

std::vector<RetailProductModel> StoreReads::getRetailProducts()
{
    return readAll<RetailProductModel>(m_store.database(), "retail_products");
}

std::vector<RetailSaleModel> StoreReads::getRetailSales()
{
    return readAll<RetailSaleModel>(m_store.database(), "retail_sales");
}

std::vector<RetailSaleItemModel> StoreReads::getRetailSaleItems()
{
    return readAll<RetailSaleItemModel>(m_store.database(), "retail_sale_items");
}

std::vector<RetailSaleReturnModel> StoreReads::getRetailSaleReturns()
{
    return readAll<RetailSaleReturnModel>(m_store.database(), "retail_sale_returns");
}

std::vector<RetailSaleReturnItemModel> StoreReads::getRetailSaleReturnItems()
{
    return readAll<RetailSaleReturnItemModel>(m_store.database(), "retail_sale_return_items");
}

std::vector<RetailSupplierPurchaseModel> StoreReads::getRetailSupplierPurchases()
{
    return readAll<RetailSupplierPurchaseModel>(m_store.database(), "retail_supplier_purchases");
}

std::vector<ExpenseCategoryModel> StoreReads::getExpenseCategories()
{
    return readAll<ExpenseCategoryModel>(m_store.database(), "expense_categories");
}

std::vector<ExpenseModel> StoreReads::getExpenses()
{
    return readAll<ExpenseModel>(m_store.database(), "expenses");
}

std::vector<ExternalDebtModel> StoreReads::getExternalDebts()
{
    return readAll<ExternalDebtModel>(m_store.database(), "external_debts");
}

std::vector<ExternalDebtPaymentModel> StoreReads::getExternalDebtPayments()
{
    return readAll<ExternalDebtPaymentModel>(m_store.database(), "external_debt_payments");
}

// Within one isActive value the plans start with the earliest firstDueAtMs, while getExpenses()
// starts with the latest firstDueAt.
std::vector<InstallmentPlanModel> StoreReads::getInstallmentPlans()
{
    return readAll<InstallmentPlanModel>(m_store.database(), "installment_plans");
}

std::vector<InstallmentPaymentModel> StoreReads::getInstallmentPayments()
{
    return readAll<InstallmentPaymentModel>(m_store.database(), "installment_payments");
}

std::vector<RaffleCampaignModel> StoreReads::getRaffleCampaigns()
{
    return readAll<RaffleCampaignModel>(m_store.database(), "raffle_campaigns");
}

std::vector<DiscountCouponModel> StoreReads::getDiscountCoupons()
{
    return readAll<DiscountCouponModel>(m_store.database(), "discount_coupons");
}

// The scope is bound as a value, so a scope without rows gives an empty vector and no error. The
// id ends the sort, which keeps names that differ only in ASCII case in a stable order.
std::vector<InventorySupplierProfile> StoreReads::getSupplierDirectory(const QString& scope)
{
    SqlStatement st(m_store.database(), QStringLiteral("SELECT name, phone FROM supplier_directory "
                                               "WHERE scope = ? ORDER BY name COLLATE NOCASE ASC, id ASC"));
    st.bind(1, scope);
    std::vector<InventorySupplierProfile> profiles;
    while (st.step()) {
        InventorySupplierProfile p;
        p.name = st.column(0).toText();
        p.phone = st.column(1).toText();
        // Only the test trims: " Parts " is kept with its spaces, while a name made of spaces
        // alone is skipped. Skipping leaves the order of the rest as SQL gave it.
        if (!p.name.trimmed().isEmpty())
            profiles.push_back(std::move(p));
    }
    return profiles;
}

// Works as getSupplierDirectory() does, but fills in only the name; the other fields of the
// profile, if it has them, keep their defaults.
std::vector<CategoryUsageProfile> StoreReads::getCategoryDirectory(const QString& scope)
{
    SqlStatement st(m_store.database(), QStringLiteral("SELECT name FROM category_directory "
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
