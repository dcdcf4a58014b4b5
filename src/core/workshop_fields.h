#pragma once

// The controller's observable fields, declared once. Each row is
//   X(type, name, Name, initial value)
// and becomes a Q_PROPERTY `name` with the getter `name()`, the setter `setName()` (which
// compares, stores and emits) and the signal `nameChanged()`. Settings-backed rows add their
// settings key and codec; the fields bear the name of their key, and they live in the settings
// groups of core/settings_groups.h (`settings().printing()`). Types with commas go through an
// alias.

// The setter every row gets: compares, stores and only then announces the change.
#define KORVANTA_FIELD_SETTER(T, name, Name)                                                     \
    void set##Name(const T& value)                                                               \
    {                                                                                            \
        if (m_##name == value)                                                                   \
            return;                                                                              \
        m_##name = value;                                                                        \
        Q_EMIT name##Changed();                                                                  \
    }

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
// decided. They and the page state live in the controller's status (core/workshop_status.h).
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
//   Area(X, record type, list name, table, reader call on StoreReads)
// and become the C++ getter `name()` (the records) and the QML property `name` (a list model
// over them) of the controller's lists of that area (`workshop.lists().tickets().devices()`,
// `Workshop.lists.tickets.devices`), and the reload step of that table. An area keeps its
// rows in this order too; the directories of stock and retail interleave.
#define KORVANTA_TABLE_LISTS_BY_AREA(X, Tickets, Stock, Retail, Money, Promotions)               \
    Tickets(X, DeviceModel, devices, "devices", getDevices())                                    \
    Tickets(X, CustomerModel, customers, "customers", getCustomers())                            \
    Tickets(X, DevicePaymentModel, devicePayments, "device_payments", getDevicePayments())       \
    Stock(X, ProductLocationModel, productLocations, "product_locations", getProductLocations()) \
    Stock(X, InventoryItemModel, inventoryItems, "inventory_items", getInventoryItems())         \
    Stock(X, InventoryPurchaseModel, inventoryPurchases, "inventory_purchases", getInventoryPurchases()) \
    Stock(X, InventorySaleModel, inventorySales, "inventory_sales", getInventorySales())         \
    Stock(X, InventorySaleReturnModel, inventorySaleReturns, "inventory_sale_returns", getInventorySaleReturns()) \
    Stock(X, InventoryDamageModel, inventoryDamages, "inventory_damages", getInventoryDamages()) \
    Stock(X, InventoryAssemblyModel, inventoryAssemblies, "inventory_assemblies", getInventoryAssemblies()) \
    Retail(X, RetailProductModel, retailProducts, "retail_products", getRetailProducts())        \
    Retail(X, RetailSaleModel, retailSales, "retail_sales", getRetailSales())                    \
    Retail(X, RetailSaleItemModel, retailSaleItems, "retail_sale_items", getRetailSaleItems())   \
    Retail(X, RetailSaleReturnModel, retailSaleReturns, "retail_sale_returns", getRetailSaleReturns()) \
    Retail(X, RetailSaleReturnItemModel, retailSaleReturnItems, "retail_sale_return_items", getRetailSaleReturnItems()) \
    Retail(X, RetailSupplierPurchaseModel, retailSupplierPurchases, "retail_supplier_purchases", getRetailSupplierPurchases()) \
    Stock(X, InventorySupplierProfile, inventorySupplierDirectory, "supplier_directory", getSupplierDirectory(QStringLiteral("inventory"))) \
    Retail(X, InventorySupplierProfile, retailSupplierDirectory, "supplier_directory", getSupplierDirectory(QStringLiteral("retail"))) \
    Stock(X, CategoryUsageProfile, inventoryCategoryDirectory, "category_directory", getCategoryDirectory(QStringLiteral("inventory"))) \
    Retail(X, CategoryUsageProfile, retailCategoryDirectory, "category_directory", getCategoryDirectory(QStringLiteral("retail"))) \
    Money(X, ExpenseCategoryModel, expenseCategories, "expense_categories", getExpenseCategories()) \
    Money(X, ExpenseModel, expenses, "expenses", getExpenses())                                  \
    Money(X, ExternalDebtModel, externalDebts, "external_debts", getExternalDebts())             \
    Money(X, ExternalDebtPaymentModel, externalDebtPayments, "external_debt_payments", getExternalDebtPayments()) \
    Money(X, InstallmentPlanModel, installmentPlans, "installment_plans", getInstallmentPlans()) \
    Money(X, InstallmentPaymentModel, installmentPayments, "installment_payments", getInstallmentPayments()) \
    Promotions(X, RaffleCampaignModel, raffleCampaigns, "raffle_campaigns", getRaffleCampaigns()) \
    Promotions(X, DiscountCouponModel, discountCoupons, "discount_coupons", getDiscountCoupons())

#define KORVANTA_TABLE_ROW(X, ...) X(__VA_ARGS__)
#define KORVANTA_NO_TABLE_ROW(X, ...)
// Every list in reload order, as X(record type, list name, table, reader).
#define KORVANTA_TABLE_LISTS(X)                                                                  \
    KORVANTA_TABLE_LISTS_BY_AREA(X, KORVANTA_TABLE_ROW, KORVANTA_TABLE_ROW, KORVANTA_TABLE_ROW, KORVANTA_TABLE_ROW, \
                                 KORVANTA_TABLE_ROW)
// The same with the area first, X(area, record type, list name, table, reader), for code
// over every list that reaches the lists themselves: `workshop.lists().area().name()`.
#define KORVANTA_TICKETS_TABLE_ROW(X, ...) X(tickets, __VA_ARGS__)
#define KORVANTA_STOCK_TABLE_ROW(X, ...) X(stock, __VA_ARGS__)
#define KORVANTA_RETAIL_TABLE_ROW(X, ...) X(retail, __VA_ARGS__)
#define KORVANTA_MONEY_TABLE_ROW(X, ...) X(money, __VA_ARGS__)
#define KORVANTA_PROMOTIONS_TABLE_ROW(X, ...) X(promotions, __VA_ARGS__)
#define KORVANTA_AREA_TABLE_LISTS(X)                                                             \
    KORVANTA_TABLE_LISTS_BY_AREA(X, KORVANTA_TICKETS_TABLE_ROW, KORVANTA_STOCK_TABLE_ROW, KORVANTA_RETAIL_TABLE_ROW, \
                                 KORVANTA_MONEY_TABLE_ROW, KORVANTA_PROMOTIONS_TABLE_ROW)
