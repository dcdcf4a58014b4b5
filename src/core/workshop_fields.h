#pragma once

// The controller's observable fields, declared once. Each row is
//   X(type, name, Name, initial value)
// and becomes a Q_PROPERTY `name` with the getter `name()`, the setter `setName()` (which
// compares, stores and emits) and the signal `nameChanged()`. Settings-backed rows add their
// settings key and codec; the fields bear the name of their key, and they live in the settings
// groups of core/settings_groups.h (`settings().printing()`). Types with commas go through an
// alias.

#include "core/fields/appearance_fields.h"
#include "core/fields/cloud_fields.h"
#include "core/fields/counter_fields.h"
#include "core/fields/home_fields.h"
#include "core/fields/identity_fields.h"
#include "core/fields/online_store_fields.h"
#include "core/fields/printing_fields.h"
#include "core/fields/receivables_fields.h"
#include "core/fields/region_fields.h"
#include "core/fields/startup_fields.h"
#include "core/fields/support_fields.h"
#include "core/fields/whatsapp_fields.h"

// The settings-backed fields, in the order the settings load reads them (one header per
// subsystem under core/fields; a feature adds its header's rows here and to a group of
// core/settings_groups.h). Their setters are private: every write goes through saveSetting,
// which stores first and only then shows.
#define KORVANTA_FIRST_FRAME_SETTINGS(X)                                                         \
    KORVANTA_LANGUAGE_SETTINGS(X)                                                                \
    KORVANTA_APPEARANCE_SETTINGS(X)                                                              \
    KORVANTA_IDENTITY_FIRST_FRAME_SETTINGS(X)                                                    \
    KORVANTA_ONLINE_STORE_SETTINGS(X)

#define KORVANTA_SETTINGS(X)                                                                     \
    KORVANTA_FIRST_FRAME_SETTINGS(X)                                                             \
    KORVANTA_IDENTITY_SETTINGS(X)                                                                \
    KORVANTA_STARTUP_SETTINGS(X)                                                                 \
    KORVANTA_HOME_SETTINGS(X)                                                                    \
    KORVANTA_SUPPORT_SETTINGS(X)                                                                 \
    KORVANTA_REGION_SETTINGS(X)                                                                  \
    KORVANTA_PRINTING_SETTINGS(X)                                                                \
    KORVANTA_SCANNER_SETTINGS(X)                                                                 \
    KORVANTA_CLOUD_SETTINGS(X)                                                                   \
    KORVANTA_WHATSAPP_SETTINGS(X)                                                                \
    KORVANTA_REMINDER_SETTINGS(X)                                                                \
    KORVANTA_SYNC_STATE_SETTINGS(X)

// Plain fields backed by settings rows: X(type, name, initial value, settings key, codec).
#define KORVANTA_PLAIN_SETTINGS(X) KORVANTA_COUNTER_SETTINGS(X)

// Fields that operations set (the status of the background services) and that no setting
// backs. QML reads them; C++ writes them, so a value shown is always one that an operation
// decided.
#define KORVANTA_OBSERVED_FIELDS(X)                                                              \
    /* Install id */                                                                             \
    X(QString, installId, InstallId, QString())                                                  \
    /* Busy flags and start-up */                                                                \
    X(bool, isBusy, IsBusy, false)                                                               \
    X(bool, isBootstrapped, IsBootstrapped, false)

// Page state kept in the controller so that it survives page rebuilds: QML may write these
// directly. (The features' searches and filters live in their operations.)
#define KORVANTA_PAGE_STATE_FIELDS(X)                                                            \
    X(int, shellIndex, ShellIndex, 0)

// Plain fields: state that notifies nobody (guards, counters, caches, the backend
// configuration). Rows are X(type, name, initial); they become public members of
// WorkshopController::Plain.
#define KORVANTA_PLAIN_FIELDS(X)                                                                 \
    X(QString, trackingApiUrl, QString())                                                        \
    X(QString, trackingApiToken, QString())                                                      \
    X(bool, aiEnvConfigLoaded, false)                                                            \
    X(bool, isAppInForeground, true)                                                             \
    X(bool, isEnsuringStockCodes, false)                                                         \
    X(bool, officialPagePromptPending, false)                                                    \
    X(bool, officialPagePromptShowing, false)

// One observable list per table, in the order of a full reload. Rows are
//   X(record type, list name, table, reader call on StoreReads)
// and become the C++ getter `name()` (the records), the QML property `name` (a list model
// over them) and the reload step of that table.
#define KORVANTA_TABLE_LISTS(X)                                                                  \
    X(DeviceModel, devices, "devices", getDevices())                                             \
    X(CustomerModel, customers, "customers", getCustomers())                                     \
    X(DevicePaymentModel, devicePayments, "device_payments", getDevicePayments())                \
    X(ProductLocationModel, productLocations, "product_locations", getProductLocations())        \
    X(InventoryItemModel, inventoryItems, "inventory_items", getInventoryItems())                \
    X(InventoryPurchaseModel, inventoryPurchases, "inventory_purchases", getInventoryPurchases()) \
    X(InventorySaleModel, inventorySales, "inventory_sales", getInventorySales())                \
    X(InventorySaleReturnModel, inventorySaleReturns, "inventory_sale_returns", getInventorySaleReturns()) \
    X(InventoryDamageModel, inventoryDamages, "inventory_damages", getInventoryDamages())         \
    X(InventoryAssemblyModel, inventoryAssemblies, "inventory_assemblies", getInventoryAssemblies()) \
    X(RetailProductModel, retailProducts, "retail_products", getRetailProducts())                \
    X(RetailSaleModel, retailSales, "retail_sales", getRetailSales())                            \
    X(RetailSaleItemModel, retailSaleItems, "retail_sale_items", getRetailSaleItems())           \
    X(RetailSaleReturnModel, retailSaleReturns, "retail_sale_returns", getRetailSaleReturns())   \
    X(RetailSaleReturnItemModel, retailSaleReturnItems, "retail_sale_return_items", getRetailSaleReturnItems()) \
    X(RetailSupplierPurchaseModel, retailSupplierPurchases, "retail_supplier_purchases", getRetailSupplierPurchases()) \
    X(InventorySupplierProfile, inventorySupplierDirectory, "supplier_directory", getSupplierDirectory(QStringLiteral("inventory"))) \
    X(InventorySupplierProfile, retailSupplierDirectory, "supplier_directory", getSupplierDirectory(QStringLiteral("retail"))) \
    X(CategoryUsageProfile, inventoryCategoryDirectory, "category_directory", getCategoryDirectory(QStringLiteral("inventory"))) \
    X(CategoryUsageProfile, retailCategoryDirectory, "category_directory", getCategoryDirectory(QStringLiteral("retail"))) \
    X(ExpenseCategoryModel, expenseCategories, "expense_categories", getExpenseCategories())     \
    X(ExpenseModel, expenses, "expenses", getExpenses())                                         \
    X(ExternalDebtModel, externalDebts, "external_debts", getExternalDebts())                    \
    X(ExternalDebtPaymentModel, externalDebtPayments, "external_debt_payments", getExternalDebtPayments()) \
    X(InstallmentPlanModel, installmentPlans, "installment_plans", getInstallmentPlans())        \
    X(InstallmentPaymentModel, installmentPayments, "installment_payments", getInstallmentPayments()) \
    X(RaffleCampaignModel, raffleCampaigns, "raffle_campaigns", getRaffleCampaigns())            \
    X(DiscountCouponModel, discountCoupons, "discount_coupons", getDiscountCoupons())
