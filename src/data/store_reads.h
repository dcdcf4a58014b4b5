#pragma once

#include "data/records.h"

#include <QtCore/QString>

#include <vector>

class AppDatabase;

// Table readers: every row of one table, in the order the pages first show them.
// A row its record cannot read fails the whole read (RecordError).
class StoreReads
{
public:
    explicit StoreReads(AppDatabase& store) : m_store(store) {}

    std::vector<DeviceModel> getDevices();
    std::vector<CustomerModel> getCustomers();
    std::vector<DevicePaymentModel> getDevicePayments();
    std::vector<ProductLocationModel> getProductLocations();
    std::vector<InventoryItemModel> getInventoryItems();
    std::vector<InventoryPurchaseModel> getInventoryPurchases();
    std::vector<InventorySaleModel> getInventorySales();
    std::vector<InventorySaleReturnModel> getInventorySaleReturns();
    std::vector<InventoryDamageModel> getInventoryDamages();
    std::vector<InventoryAssemblyModel> getInventoryAssemblies();
    std::vector<RetailProductModel> getRetailProducts();
    std::vector<RetailSaleModel> getRetailSales();
    std::vector<RetailSaleItemModel> getRetailSaleItems();
    std::vector<RetailSaleReturnModel> getRetailSaleReturns();
    std::vector<RetailSaleReturnItemModel> getRetailSaleReturnItems();
    std::vector<RetailSupplierPurchaseModel> getRetailSupplierPurchases();
    std::vector<ExpenseCategoryModel> getExpenseCategories();
    std::vector<ExpenseModel> getExpenses();
    std::vector<ExternalDebtModel> getExternalDebts();
    std::vector<ExternalDebtPaymentModel> getExternalDebtPayments();
    std::vector<InstallmentPlanModel> getInstallmentPlans();
    std::vector<InstallmentPaymentModel> getInstallmentPayments();
    std::vector<RaffleCampaignModel> getRaffleCampaigns();
    std::vector<DiscountCouponModel> getDiscountCoupons();
    // The saved names of one scope ("inventory" or "retail"); blank names are left out.
    std::vector<InventorySupplierProfile> getSupplierDirectory(const QString& scope);
    std::vector<CategoryUsageProfile> getCategoryDirectory(const QString& scope);

private:
    AppDatabase& m_store;
};
