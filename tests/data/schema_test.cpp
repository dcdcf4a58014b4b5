#include "data/app_database.h"
#include "data/schema.h"
#include "support/temp_folder.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <map>
#include <set>

namespace {

struct ExpectedColumn
{
    const char* name;
    const char* type;
    // False for the primary keys too: SQLite reports NOT NULL only where the declaration says so,
    // and a key column such as id is declared without it.
    bool notNull;
    const char* defaultValue;  // as SQLite reports it, nullptr for none
    bool primaryKey;
    // Means a UNIQUE constraint over this column alone. A column that is unique through a named
    // index, or by being the primary key, stays false here.
    bool unique;
};

// A table and its columns. The order counts at both levels: tables are matched by position against
// their creation order, and columns against their declared order, so a new entry belongs where the
// schema creates it and not simply at the end.
struct ExpectedTable
{
    const char* name;
    // Its length is asserted before the columns are compared, so a column added on one side only
    // ends the test at that table.
    std::vector<ExpectedColumn> columns;
};

// One index made by a CREATE INDEX statement. The automatic indexes behind UNIQUE columns are not
// described this way; they show up through ExpectedColumn::unique instead.
struct ExpectedIndex
{
    const char* name;
    const char* table;
    // Must match the text the test puts together: key columns in index order, joined by a comma
    // and one blank, with COLLATE added only where the collation is not BINARY.
    const char* columns;  // "a, b COLLATE NOCASE"
    // Tells apart pairs such as idx_supplier_directory_scope_name and
    // idx_supplier_directory_scope, which have the same table and columns and differ in this flag
    // alone.
    bool unique;
};

// Expected columns: name, declared type, NOT NULL, default (as SQLite reports it), primary key, UNIQUE.
const std::vector<ExpectedTable> kExpectedTables = {
    {"devices", {
        {"id", "INTEGER", false, nullptr, true, false},
        {"ticketId", "TEXT", true, nullptr, false, true},
        {"customerName", "TEXT", true, nullptr, false, false},
        {"customerPhone", "TEXT", true, nullptr, false, false},
        {"deviceModel", "TEXT", true, nullptr, false, false},
        {"issue", "TEXT", true, nullptr, false, false},
        {"partName", "TEXT", true, "''", false, false},
        {"partFromInventory", "INTEGER", true, "0", false, false},
        {"status", "INTEGER", true, nullptr, false, false},
        {"estimatedCost", "REAL", true, nullptr, false, false},
        {"paid", "REAL", true, nullptr, false, false},
        {"partCost", "REAL", false, nullptr, false, false},
        {"createdAt", "INTEGER", true, nullptr, false, false},
        {"updatedAt", "INTEGER", true, nullptr, false, false},
        {"note", "TEXT", true, nullptr, false, false},
        {"expectedDeliveryAt", "INTEGER", false, nullptr, false, false},
        {"imagePaths", "TEXT", true, "'[]'", false, false},
        {"hasAttachments", "INTEGER", true, "0", false, false},
        {"attachments", "TEXT", true, "'[]'", false, false},
        {"warrantyUntilAt", "INTEGER", false, nullptr, false, false},
        {"warrantyNote", "TEXT", true, "''", false, false},
        {"technicianName", "TEXT", true, "''", false, false},
        {"technicianPhone", "TEXT", true, "''", false, false},
        {"technicianScheduledAt", "INTEGER", false, nullptr, false, false},
        {"technicianDurationMin", "INTEGER", false, nullptr, false, false},
        {"technicianNote", "TEXT", true, "''", false, false},
        {"intakePowerState", "INTEGER", false, nullptr, false, false},
        {"hasDeviceLock", "INTEGER", true, "0", false, false},
        {"deviceLockType", "INTEGER", false, nullptr, false, false},
        {"deviceLockCode", "TEXT", true, "''", false, false},
    }},
    {"device_payments", {
        {"id", "INTEGER", false, nullptr, true, false},
        {"deviceId", "INTEGER", true, nullptr, false, false},
        {"amount", "REAL", true, nullptr, false, false},
        {"createdAt", "INTEGER", true, nullptr, false, false},
        {"receiptNo", "TEXT", true, "''", false, false},
        {"distributionMethod", "TEXT", true, "''", false, false},
    }},
    {"customers", {
        {"id", "INTEGER", false, nullptr, true, false},
        {"name", "TEXT", true, nullptr, false, false},
        {"phone", "TEXT", true, nullptr, false, true},
    }},
    {"settings", {
        {"key", "TEXT", false, nullptr, true, false},
        {"value", "TEXT", true, nullptr, false, false},
    }},
    {"product_locations", {
        {"id", "INTEGER", false, nullptr, true, false},
        {"name", "TEXT", true, nullptr, false, false},
        {"code", "TEXT", true, "''", false, false},
        {"description", "TEXT", true, "''", false, false},
        {"isActive", "INTEGER", true, "1", false, false},
        {"createdAt", "INTEGER", true, nullptr, false, false},
        {"updatedAt", "INTEGER", true, nullptr, false, false},
    }},
    {"inventory_items", {
        {"id", "INTEGER", false, nullptr, true, false},
        {"name", "TEXT", true, nullptr, false, false},
        {"sku", "TEXT", true, "''", false, false},
        {"category", "TEXT", true, "''", false, false},
        {"locationId", "INTEGER", false, nullptr, false, false},
        {"supplierName", "TEXT", true, "''", false, false},
        {"supplierPhone", "TEXT", true, "''", false, false},
        {"quantity", "INTEGER", true, "0", false, false},
        {"minQuantity", "INTEGER", true, "0", false, false},
        {"unitCost", "REAL", true, "0", false, false},
        {"note", "TEXT", true, "''", false, false},
        {"createdAt", "INTEGER", true, nullptr, false, false},
        {"updatedAt", "INTEGER", true, nullptr, false, false},
    }},
    {"inventory_purchases", {
        {"id", "INTEGER", false, nullptr, true, false},
        {"itemId", "INTEGER", true, nullptr, false, false},
        {"deviceId", "INTEGER", false, nullptr, false, false},
        {"deviceTicketId", "TEXT", true, "''", false, false},
        {"itemName", "TEXT", true, "''", false, false},
        {"supplierName", "TEXT", true, nullptr, false, false},
        {"supplierPhone", "TEXT", true, "''", false, false},
        {"invoiceNo", "TEXT", true, "''", false, false},
        {"quantity", "INTEGER", true, nullptr, false, false},
        {"unitCost", "REAL", true, "0", false, false},
        {"note", "TEXT", true, "''", false, false},
        {"purchasedAt", "INTEGER", true, nullptr, false, false},
        {"createdAt", "INTEGER", true, nullptr, false, false},
    }},
    {"inventory_sales", {
        {"id", "INTEGER", false, nullptr, true, false},
        {"receiptNo", "TEXT", true, nullptr, false, true},
        {"itemId", "INTEGER", true, nullptr, false, false},
        {"itemName", "TEXT", true, "''", false, false},
        {"buyerName", "TEXT", true, "''", false, false},
        {"buyerPhone", "TEXT", true, "''", false, false},
        {"invoiceNo", "TEXT", true, "''", false, false},
        {"quantity", "INTEGER", true, nullptr, false, false},
        {"unitCost", "REAL", true, "0", false, false},
        {"sellUnitPrice", "REAL", true, "0", false, false},
        {"totalCost", "REAL", true, "0", false, false},
        {"totalAmount", "REAL", true, "0", false, false},
        {"paidAmount", "REAL", true, "0", false, false},
        {"profit", "REAL", true, "0", false, false},
        {"note", "TEXT", true, "''", false, false},
        {"soldAt", "INTEGER", true, nullptr, false, false},
        {"createdAt", "INTEGER", true, nullptr, false, false},
    }},
    {"inventory_sale_returns", {
        {"id", "INTEGER", false, nullptr, true, false},
        {"saleId", "INTEGER", true, nullptr, false, false},
        {"receiptNo", "TEXT", true, "''", false, false},
        {"itemId", "INTEGER", true, nullptr, false, false},
        {"itemName", "TEXT", true, "''", false, false},
        {"quantity", "INTEGER", true, nullptr, false, false},
        {"unitCost", "REAL", true, "0", false, false},
        {"sellUnitPrice", "REAL", true, "0", false, false},
        {"refundAmount", "REAL", true, "0", false, false},
        {"debtReductionAmount", "REAL", true, "0", false, false},
        {"cashRefundAmount", "REAL", true, "0", false, false},
        {"costAmount", "REAL", true, "0", false, false},
        {"profitImpact", "REAL", true, "0", false, false},
        {"note", "TEXT", true, "''", false, false},
        {"returnedAt", "INTEGER", true, nullptr, false, false},
        {"createdAt", "INTEGER", true, nullptr, false, false},
    }},
    {"inventory_damages", {
        {"id", "INTEGER", false, nullptr, true, false},
        {"itemId", "INTEGER", true, nullptr, false, false},
        {"deviceId", "INTEGER", false, nullptr, false, false},
        {"deviceTicketId", "TEXT", true, "''", false, false},
        {"itemName", "TEXT", true, "''", false, false},
        {"supplierName", "TEXT", true, "''", false, false},
        {"supplierPhone", "TEXT", true, "''", false, false},
        {"quantity", "INTEGER", true, nullptr, false, false},
        {"unitCost", "REAL", true, "0", false, false},
        {"totalCost", "REAL", true, "0", false, false},
        {"resolution", "TEXT", true, "'workshop_loss'", false, false},
        {"note", "TEXT", true, "''", false, false},
        {"damagedAt", "INTEGER", true, nullptr, false, false},
        {"createdAt", "INTEGER", true, nullptr, false, false},
    }},
    {"inventory_assemblies", {
        {"id", "INTEGER", false, nullptr, true, false},
        {"finalItemId", "INTEGER", true, nullptr, false, false},
        {"finalItemName", "TEXT", true, "''", false, false},
        {"finalItemSku", "TEXT", true, "''", false, false},
        {"quantityProduced", "INTEGER", true, "0", false, false},
        {"unitCost", "REAL", true, "0", false, false},
        {"extraUnitCost", "REAL", true, "0", false, false},
        {"suggestedSellPrice", "REAL", true, "0", false, false},
        {"componentsJson", "TEXT", true, "'[]'", false, false},
        {"note", "TEXT", true, "''", false, false},
        {"assembledAt", "INTEGER", true, nullptr, false, false},
        {"createdAt", "INTEGER", true, nullptr, false, false},
    }},
    {"retail_products", {
        {"id", "INTEGER", false, nullptr, true, false},
        {"name", "TEXT", true, nullptr, false, false},
        {"sku", "TEXT", true, "''", false, false},
        {"category", "TEXT", true, "''", false, false},
        {"locationId", "INTEGER", false, nullptr, false, false},
        {"quantity", "INTEGER", true, "0", false, false},
        {"minQuantity", "INTEGER", true, "0", false, false},
        {"costPrice", "REAL", true, "0", false, false},
        {"sellPrice", "REAL", true, "0", false, false},
        {"note", "TEXT", true, "''", false, false},
        {"createdAt", "INTEGER", true, nullptr, false, false},
        {"updatedAt", "INTEGER", true, nullptr, false, false},
    }},
    {"retail_sales", {
        {"id", "INTEGER", false, nullptr, true, false},
        {"receiptNo", "TEXT", true, nullptr, false, true},
        {"customerName", "TEXT", true, "''", false, false},
        {"customerPhone", "TEXT", true, "''", false, false},
        {"itemsCount", "INTEGER", true, "0", false, false},
        {"subtotal", "REAL", true, "0", false, false},
        {"discount", "REAL", true, "0", false, false},
        {"total", "REAL", true, "0", false, false},
        {"paidAmount", "REAL", true, "0", false, false},
        {"costTotal", "REAL", true, "0", false, false},
        {"profit", "REAL", true, "0", false, false},
        {"note", "TEXT", true, "''", false, false},
        {"createdAt", "INTEGER", true, nullptr, false, false},
    }},
    {"retail_sale_items", {
        {"id", "INTEGER", false, nullptr, true, false},
        {"saleId", "INTEGER", true, nullptr, false, false},
        {"productId", "INTEGER", true, nullptr, false, false},
        {"productName", "TEXT", true, nullptr, false, false},
        {"productSku", "TEXT", true, "''", false, false},
        {"quantity", "INTEGER", true, nullptr, false, false},
        {"costPrice", "REAL", true, "0", false, false},
        {"sellPrice", "REAL", true, "0", false, false},
        {"lineTotal", "REAL", true, "0", false, false},
        {"lineCost", "REAL", true, "0", false, false},
        {"lineProfit", "REAL", true, "0", false, false},
        {"createdAt", "INTEGER", true, nullptr, false, false},
    }},
    {"retail_sale_returns", {
        {"id", "INTEGER", false, nullptr, true, false},
        {"saleId", "INTEGER", true, nullptr, false, false},
        {"receiptNo", "TEXT", true, "''", false, false},
        {"refundAmount", "REAL", true, "0", false, false},
        {"debtReductionAmount", "REAL", true, "0", false, false},
        {"cashRefundAmount", "REAL", true, "0", false, false},
        {"costAmount", "REAL", true, "0", false, false},
        {"profitImpact", "REAL", true, "0", false, false},
        {"note", "TEXT", true, "''", false, false},
        {"returnedAt", "INTEGER", true, nullptr, false, false},
        {"createdAt", "INTEGER", true, nullptr, false, false},
    }},
    {"retail_sale_return_items", {
        {"id", "INTEGER", false, nullptr, true, false},
        {"returnId", "INTEGER", true, nullptr, false, false},
        {"saleId", "INTEGER", true, nullptr, false, false},
        {"saleItemId", "INTEGER", true, nullptr, false, false},
        {"productId", "INTEGER", true, nullptr, false, false},
        {"productName", "TEXT", true, "''", false, false},
        {"quantity", "INTEGER", true, nullptr, false, false},
        {"costPrice", "REAL", true, "0", false, false},
        {"sellPrice", "REAL", true, "0", false, false},
        {"lineRefund", "REAL", true, "0", false, false},
        {"lineCost", "REAL", true, "0", false, false},
        {"lineProfitImpact", "REAL", true, "0", false, false},
        {"createdAt", "INTEGER", true, nullptr, false, false},
    }},
    {"retail_supplier_purchases", {
        {"id", "INTEGER", false, nullptr, true, false},
        {"productId", "INTEGER", true, nullptr, false, false},
        {"productName", "TEXT", true, "''", false, false},
        {"supplierName", "TEXT", true, nullptr, false, false},
        {"supplierPhone", "TEXT", true, "''", false, false},
        {"invoiceNo", "TEXT", true, "''", false, false},
        {"quantity", "INTEGER", true, nullptr, false, false},
        {"unitCost", "REAL", true, "0", false, false},
        {"note", "TEXT", true, "''", false, false},
        {"purchasedAt", "INTEGER", true, nullptr, false, false},
        {"createdAt", "INTEGER", true, nullptr, false, false},
    }},
    {"supplier_directory", {
        {"id", "INTEGER", false, nullptr, true, false},
        {"scope", "TEXT", true, nullptr, false, false},
        {"name", "TEXT", true, nullptr, false, false},
        {"phone", "TEXT", true, "''", false, false},
        {"createdAt", "INTEGER", true, nullptr, false, false},
        {"updatedAt", "INTEGER", true, nullptr, false, false},
    }},
    {"category_directory", {
        {"id", "INTEGER", false, nullptr, true, false},
        {"scope", "TEXT", true, nullptr, false, false},
        {"name", "TEXT", true, nullptr, false, false},
        {"createdAt", "INTEGER", true, nullptr, false, false},
        {"updatedAt", "INTEGER", true, nullptr, false, false},
    }},
    {"expense_categories", {
        {"id", "INTEGER", false, nullptr, true, false},
        {"name", "TEXT", true, nullptr, false, false},
        {"note", "TEXT", true, "''", false, false},
        {"createdAt", "INTEGER", true, nullptr, false, false},
        {"updatedAt", "INTEGER", true, nullptr, false, false},
    }},
    {"expenses", {
        {"id", "INTEGER", false, nullptr, true, false},
        {"categoryId", "INTEGER", true, nullptr, false, false},
        {"categoryName", "TEXT", true, "''", false, false},
        {"title", "TEXT", true, "''", false, false},
        {"amount", "REAL", true, "0", false, false},
        {"note", "TEXT", true, "''", false, false},
        {"recurrenceUnit", "TEXT", true, "'none'", false, false},
        {"recurrenceInterval", "INTEGER", true, "1", false, false},
        {"firstDueAt", "INTEGER", true, nullptr, false, false},
        {"isActive", "INTEGER", true, "1", false, false},
        {"createdAt", "INTEGER", true, nullptr, false, false},
        {"updatedAt", "INTEGER", true, nullptr, false, false},
    }},
    {"external_debts", {
        {"id", "INTEGER", false, nullptr, true, false},
        {"creditorName", "TEXT", true, "''", false, false},
        {"creditorPhone", "TEXT", true, "''", false, false},
        {"title", "TEXT", true, "''", false, false},
        {"totalAmount", "REAL", true, "0", false, false},
        {"note", "TEXT", true, "''", false, false},
        {"isActive", "INTEGER", true, "1", false, false},
        {"createdAt", "INTEGER", true, nullptr, false, false},
        {"updatedAt", "INTEGER", true, nullptr, false, false},
    }},
    {"external_debt_payments", {
        {"id", "INTEGER", false, nullptr, true, false},
        {"externalDebtId", "INTEGER", true, nullptr, false, false},
        {"amount", "REAL", true, "0", false, false},
        {"note", "TEXT", true, "''", false, false},
        {"createdAt", "INTEGER", true, nullptr, false, false},
    }},
    {"installment_plans", {
        {"id", "INTEGER", false, nullptr, true, false},
        {"sourceType", "TEXT", true, nullptr, false, false},
        {"sourceId", "INTEGER", true, nullptr, false, false},
        {"referenceNo", "TEXT", true, "''", false, false},
        {"customerName", "TEXT", true, "''", false, false},
        {"customerPhone", "TEXT", true, "''", false, false},
        {"title", "TEXT", true, "''", false, false},
        {"principalAmount", "REAL", true, "0", false, false},
        {"monthlyAmount", "REAL", true, "0", false, false},
        {"months", "INTEGER", true, "1", false, false},
        {"calculationMode", "TEXT", true, "'duration'", false, false},
        {"ratePercent", "REAL", true, "0", false, false},
        {"baseAmount", "REAL", true, "0", false, false},
        {"amountPerBase", "REAL", true, "0", false, false},
        {"firstDueAtMs", "INTEGER", true, "0", false, false},
        {"createdAtMs", "INTEGER", true, "0", false, false},
        {"updatedAtMs", "INTEGER", true, "0", false, false},
        {"isActive", "INTEGER", true, "1", false, false},
    }},
    {"discount_coupons", {
        {"id", "INTEGER", false, nullptr, true, false},
        {"code", "TEXT", true, nullptr, false, true},
        {"title", "TEXT", true, "''", false, false},
        {"customerName", "TEXT", true, "''", false, false},
        {"customerPhone", "TEXT", true, "''", false, false},
        {"target", "TEXT", true, "'both'", false, false},
        {"discountType", "TEXT", true, "'fixed'", false, false},
        {"discountValue", "REAL", true, "0", false, false},
        {"minAmount", "REAL", true, "0", false, false},
        {"startsAt", "INTEGER", true, nullptr, false, false},
        {"expiresAt", "INTEGER", true, nullptr, false, false},
        {"usageLimit", "INTEGER", true, "1", false, false},
        {"usedCount", "INTEGER", true, "0", false, false},
        {"isActive", "INTEGER", true, "1", false, false},
        {"note", "TEXT", true, "''", false, false},
        {"createdAt", "INTEGER", true, nullptr, false, false},
        {"updatedAt", "INTEGER", true, nullptr, false, false},
    }},
    {"installment_payments", {
        {"id", "INTEGER", false, nullptr, true, false},
        {"planId", "INTEGER", true, nullptr, false, false},
        {"amount", "REAL", true, "0", false, false},
        {"createdAtMs", "INTEGER", true, "0", false, false},
        {"note", "TEXT", true, "''", false, false},
        {"receiptNo", "TEXT", true, "''", false, false},
    }},
    {"raffle_campaigns", {
        {"id", "INTEGER", false, nullptr, true, false},
        {"title", "TEXT", true, "''", false, false},
        {"prizeName", "TEXT", true, "''", false, false},
        {"conditionsNote", "TEXT", true, "''", false, false},
        {"startAt", "INTEGER", true, nullptr, false, false},
        {"endAt", "INTEGER", true, nullptr, false, false},
        {"includeMaintenance", "INTEGER", true, "1", false, false},
        {"maintenanceCriterion", "TEXT", true, "'visits'", false, false},
        {"maintenanceVisitThreshold", "INTEGER", true, "1", false, false},
        {"maintenanceAmountThreshold", "REAL", true, "0", false, false},
        {"includePurchases", "INTEGER", true, "0", false, false},
        {"purchaseCriterion", "TEXT", true, "'visits'", false, false},
        {"purchaseVisitThreshold", "INTEGER", true, "1", false, false},
        {"purchaseAmountThreshold", "REAL", true, "0", false, false},
        {"winnersCount", "INTEGER", true, "1", false, false},
        {"sendWhatsapp", "INTEGER", true, "0", false, false},
        {"winnersJson", "TEXT", true, "'[]'", false, false},
        {"drawnAt", "INTEGER", false, nullptr, false, false},
        {"createdAt", "INTEGER", true, nullptr, false, false},
        {"updatedAt", "INTEGER", true, nullptr, false, false},
    }},
};

// The order of the entries is free here, unlike the tables', because an index is looked up by its
// name. idx_discount_coupons_code and the two receiptNo indexes are listed as not unique although
// their columns are UNIQUE: the constraint has an automatic index of its own, and the named one
// beside it is an ordinary index. The two directory tables get their uniqueness from a named index
// instead, as it spans scope and name and ignores case.
const std::vector<ExpectedIndex> kExpectedIndexes = {
    {"idx_devices_createdAt", "devices", "createdAt", false},
    {"idx_devices_status", "devices", "status", false},
    {"idx_devices_phone", "devices", "customerPhone", false},
    {"idx_payments_deviceId", "device_payments", "deviceId", false},
    {"idx_payments_createdAt", "device_payments", "createdAt", false},
    {"idx_product_locations_active", "product_locations", "isActive, name", false},
    {"idx_inventory_updatedAt", "inventory_items", "updatedAt", false},
    {"idx_inventory_locationId", "inventory_items", "locationId", false},
    {"idx_inventory_purchases_itemId", "inventory_purchases", "itemId", false},
    {"idx_inventory_purchases_purchasedAt", "inventory_purchases", "purchasedAt", false},
    {"idx_inventory_sales_itemId", "inventory_sales", "itemId", false},
    {"idx_inventory_sales_soldAt", "inventory_sales", "soldAt", false},
    {"idx_inventory_sales_receiptNo", "inventory_sales", "receiptNo", false},
    {"idx_inventory_sale_returns_saleId", "inventory_sale_returns", "saleId", false},
    {"idx_inventory_sale_returns_itemId", "inventory_sale_returns", "itemId", false},
    {"idx_inventory_sale_returns_returnedAt", "inventory_sale_returns", "returnedAt", false},
    {"idx_inventory_damages_itemId", "inventory_damages", "itemId", false},
    {"idx_inventory_damages_deviceId", "inventory_damages", "deviceId", false},
    {"idx_inventory_damages_damagedAt", "inventory_damages", "damagedAt", false},
    {"idx_inventory_damages_resolution", "inventory_damages", "resolution", false},
    {"idx_inventory_assemblies_finalItemId", "inventory_assemblies", "finalItemId", false},
    {"idx_inventory_assemblies_assembledAt", "inventory_assemblies", "assembledAt", false},
    {"idx_retail_products_updatedAt", "retail_products", "updatedAt", false},
    {"idx_retail_products_locationId", "retail_products", "locationId", false},
    {"idx_retail_sales_createdAt", "retail_sales", "createdAt", false},
    {"idx_retail_sales_receiptNo", "retail_sales", "receiptNo", false},
    {"idx_retail_sale_items_saleId", "retail_sale_items", "saleId", false},
    {"idx_retail_sale_items_productId", "retail_sale_items", "productId", false},
    {"idx_retail_sale_returns_saleId", "retail_sale_returns", "saleId", false},
    {"idx_retail_sale_returns_returnedAt", "retail_sale_returns", "returnedAt", false},
    {"idx_retail_sale_return_items_returnId", "retail_sale_return_items", "returnId", false},
    {"idx_retail_sale_return_items_saleItemId", "retail_sale_return_items", "saleItemId", false},
    {"idx_retail_sale_return_items_productId", "retail_sale_return_items", "productId", false},
    {"idx_retail_supplier_purchases_productId", "retail_supplier_purchases", "productId", false},
    {"idx_retail_supplier_purchases_purchasedAt", "retail_supplier_purchases", "purchasedAt", false},
    {"idx_expense_categories_name", "expense_categories", "name", false},
    {"idx_expenses_categoryId", "expenses", "categoryId", false},
    {"idx_expenses_firstDueAt", "expenses", "firstDueAt", false},
    {"idx_expenses_active", "expenses", "isActive, firstDueAt", false},
    {"idx_external_debts_active", "external_debts", "isActive, updatedAt", false},
    {"idx_external_debt_payments_debt", "external_debt_payments", "externalDebtId", false},
    {"idx_external_debt_payments_createdAt", "external_debt_payments", "createdAt", false},
    {"idx_installment_plans_source", "installment_plans", "sourceType, sourceId", false},
    {"idx_installment_plans_active", "installment_plans", "isActive, firstDueAtMs", false},
    {"idx_discount_coupons_code", "discount_coupons", "code", false},
    {"idx_discount_coupons_phone", "discount_coupons", "customerPhone", false},
    {"idx_discount_coupons_expiresAt", "discount_coupons", "expiresAt", false},
    {"idx_discount_coupons_updatedAt", "discount_coupons", "updatedAt", false},
    {"idx_installment_payments_plan", "installment_payments", "planId", false},
    {"idx_installment_payments_createdAt", "installment_payments", "createdAtMs", false},
    {"idx_raffle_campaigns_endAt", "raffle_campaigns", "endAt", false},
    {"idx_raffle_campaigns_drawnAt", "raffle_campaigns", "drawnAt", false},
    {"idx_raffle_campaigns_updatedAt", "raffle_campaigns", "updatedAt", false},
    {"idx_supplier_directory_scope_name", "supplier_directory", "scope, name COLLATE NOCASE", true},
    {"idx_supplier_directory_scope", "supplier_directory", "scope, name COLLATE NOCASE", false},
    {"idx_category_directory_scope_name", "category_directory", "scope, name COLLATE NOCASE", true},
    {"idx_category_directory_scope", "category_directory", "scope, name COLLATE NOCASE", false},
};

// Gives the tests the application's own connection, so they see the schema as the program creates
// it and not a copy made for testing.
class SchemaTest : public TempFolderTest
{
protected:
    SqlConnection& db() { return AppDatabase::instance().database(); }

    // Columns declared UNIQUE show up as automatic unique indexes over one column.
    std::set<QString> uniqueColumns(const QString& table)
    {
        std::set<QString> columns;
        for (const SqlRow& index : db().query(QStringLiteral("PRAGMA index_list(%1)").arg(table))) {
            // SQLite marks an index with origin u when a UNIQUE constraint made it, c when CREATE
            // INDEX did and pk when a primary key did. Skipping the last two keeps settings.key
            // out of the result, since a TEXT primary key has an automatic index as well, and
            // keeps out the named unique indexes of the directories.
            if (index.value(u"origin").toText() != QLatin1String("u"))
                continue;
            const auto info = db().query(
                QStringLiteral("PRAGMA index_info(%1)").arg(index.value(u"name").toText()));
            // index_info gives one row per indexed column. A constraint over several columns makes
            // none of them unique alone, so only a single row counts; that row's name is then the
            // column.
            if (info.size() == 1)
                columns.insert(info.front().value(u"name").toText());
        }
        return columns;
    }
};

// Walks the expected tables and checks the real ones at the same positions. Counts are asserted
// before the loops that index by them, so a mismatch in number ends the test instead of reading
// past the end, while a wrong name, type or default is only noted and the rest is still compared.
TEST_F(SchemaTest, NewStoreHasEveryTableWithItsColumnsInOrder)
{
    // The expected lists describe the schema at this number. A store that opens with another one
    // is stopped here, before it can produce a long run of differences that share one cause.
    ASSERT_EQ(db().userVersion(), 30);
    // SQLite adds sqlite_sequence by itself once a table uses AUTOINCREMENT, so it is left out.
    // Rows of sqlite_master get rising rowids as objects are created, and sorting by rowid
    // therefore gives the creation order that the position checks in the loop rely on.
    const auto tables = db().query(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence' ORDER BY rowid"));
    ASSERT_EQ(tables.size(), kExpectedTables.size());
    // Counts again without the filter, against a fixed number. Since 28 is written out, adding a
    // table to kExpectedTables is not enough; this figure has to be raised by hand too.
    EXPECT_EQ(int(db().queryCount(QStringLiteral(
                  "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"))),
              28) << "27 tables plus SQLite's own sequence table";

    for (size_t t = 0; t < kExpectedTables.size(); ++t) {
        const ExpectedTable& expected = kExpectedTables[t];
        const QString table = QString::fromLatin1(expected.name);
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(tables[t].value(0).toText(), table) << "creation order";
        // table_info lists columns in declared order, and gives no rows instead of an error for a
        // table that does not exist. The size check that follows therefore catches a missing table
        // as well as a missing column.
        const auto columns = db().query(QStringLiteral("PRAGMA table_info(%1)").arg(table));
        ASSERT_EQ(columns.size(), expected.columns.size());
        const std::set<QString> unique = uniqueColumns(table);
        for (size_t c = 0; c < columns.size(); ++c) {
            const ExpectedColumn& e = expected.columns[c];
            const SqlRow& actual = columns[c];
            SCOPED_TRACE(e.name);
            EXPECT_EQ(actual.value(u"name").toText(), QString::fromLatin1(e.name));
            EXPECT_EQ(actual.value(u"type").toText(), QString::fromLatin1(e.type));
            // SQLite reports numbers here, so they are turned into a yes or no. For pk the number
            // is the column's place in the key, starting at 1, and 0 means that it is not part of
            // it.
            EXPECT_EQ(actual.value(u"notnull").toInteger() != 0, e.notNull);
            EXPECT_EQ(actual.value(u"pk").toInteger() != 0, e.primaryKey);
            // dflt_value is the default as SQL text, not its value. An empty text default is
            // reported as two single quotes and the text none as 'none' with its quotes, so they
            // are written that way in the list. No default at all comes back as null, which
            // nullptr stands for and which has to stay distinct from the pair of quotes.
            if (e.defaultValue)
                EXPECT_EQ(actual.value(u"dflt_value").toText(), QString::fromLatin1(e.defaultValue));
            else
                EXPECT_TRUE(actual.value(u"dflt_value").isNull());
            // Compares in both directions: a UNIQUE that went missing fails, and so does one that
            // appeared on a column not marked for it.
            EXPECT_EQ(unique.count(QString::fromLatin1(e.name)) == 1, e.unique);
        }
        // settings has its text key as primary key and no id column, so the id check does not
        // apply to it.
        if (table != QLatin1String("settings")) {
            // table_info does not tell whether a key has AUTOINCREMENT, so the stored CREATE
            // statement is searched instead. SQLite keeps the column part as it was written, which
            // makes this check depend on the exact spacing and capitals. front() has a row to
            // give, because the column count asserted above cannot match for a table that is not
            // there.
            const QString sql = db().query(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"),
                                           {table}).front().value(0).toText();
            // With AUTOINCREMENT SQLite does not hand out the id of a deleted row again, so an old
            // reference to an id cannot come to mean a newer row.
            EXPECT_TRUE(sql.contains(QLatin1String("id INTEGER PRIMARY KEY AUTOINCREMENT")));
        }
    }
}

TEST_F(SchemaTest, NewStoreHasEveryNamedIndex)
{
    // Automatic indexes have null in the sql column, since no statement made them, so this
    // condition keeps just those from CREATE INDEX.
    const auto named = db().query(QStringLiteral(
        "SELECT name, tbl_name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"));
    EXPECT_EQ(named.size(), kExpectedIndexes.size());
    std::map<QString, QString> tableOf;
    for (const SqlRow& r : named)
        tableOf[r.value(0).toText()] = r.value(1).toText();

    for (const ExpectedIndex& e : kExpectedIndexes) {
        const QString name = QString::fromLatin1(e.name);
        SCOPED_TRACE(e.name);
        // Asserted before tableOf[name] is used, because operator[] would add an empty entry for a
        // missing name and the queries after it would run on that.
        ASSERT_EQ(tableOf.count(name), 1u);
        EXPECT_EQ(tableOf[name], QString::fromLatin1(e.table));
        QStringList columns;
        // index_xinfo is used instead of index_info because it also gives the collation of each
        // column.
        for (const SqlRow& c : db().query(QStringLiteral("PRAGMA index_xinfo(%1)").arg(name))) {
            // Besides the key columns index_xinfo lists the helper columns SQLite stores in the
            // index, such as the rowid, with key set to 0. Left in, they would add an extra entry
            // to the joined text.
            if (c.value(u"key").toInteger() == 0)
                continue;
            QString column = c.value(u"name").toText();
            // BINARY is SQLite's default and is left unsaid. For idx_supplier_directory_scope_name
            // the rows are scope with BINARY and name with NOCASE, which give "scope" and "name
            // COLLATE NOCASE" and, joined, exactly the expected "scope, name COLLATE NOCASE".
            if (c.value(u"coll").toText() != QLatin1String("BINARY"))
                column += QStringLiteral(" COLLATE ") + c.value(u"coll").toText();
            columns << column;
        }
        EXPECT_EQ(columns.join(QStringLiteral(", ")), QString::fromLatin1(e.columns));
        // index_xinfo does not say whether the index is unique. The list for its table does, so
        // the index is looked up there again by name.
        const auto list = db().query(QStringLiteral("PRAGMA index_list(%1)").arg(tableOf[name]));
        bool unique = false;
        for (const SqlRow& r : list) {
            if (r.value(u"name").toText() == name)
                unique = r.value(u"unique").toInteger() != 0;
        }
        EXPECT_EQ(unique, e.unique);
    }
}

struct UniqueCase : NamedCase
{
    // The part of an INSERT after INTO. It has to begin with the table name followed by a blank,
    // because the test puts different INSERT forms in front and cuts the name off at the first
    // blank for its count.
    const char* insert;
};

// Uses WithParamInterface and not TestWithParam, because SchemaTest already brings in the gtest
// Test base and a second one would clash.
class UniqueColumns : public SchemaTest, public ::testing::WithParamInterface<UniqueCase> {};

// Runs the same insert three times: plain, which must succeed, then with ABORT, then with REPLACE.
// No id is given, so the rows cannot collide on the primary key, and it is the UNIQUE column that
// refuses the second one.
TEST_P(UniqueColumns, SecondRowWithTheSameKeyIsRefusedOrReplaces)
{
    const QString insert = QString::fromLatin1(GetParam().insert);
    db().exec(QStringLiteral("INSERT INTO ") + insert);
    // ABORT undoes the failed statement alone, so the first row is still there for the next step.
    EXPECT_THROW(db().exec(QStringLiteral("INSERT OR ABORT INTO ") + insert), SqlError);
    // REPLACE deletes the row in the way and then inserts the new one, which gets a fresh id here
    // because the statement names none.
    db().exec(QStringLiteral("INSERT OR REPLACE INTO ") + insert);
    const QString table = insert.section(QLatin1Char(' '), 0, 0);
    // One row is left only if the refused insert added nothing and the replacing one removed the
    // old row; 2 would mean that the key was not unique. It also needs the table to be empty at
    // the start.
    EXPECT_EQ(db().queryCount(QStringLiteral("SELECT COUNT(*) FROM ") + table), 1);
}

// Five cases for the five columns marked unique in kExpectedTables. Each statement gives the
// columns that are NOT NULL without a default and leaves the rest to SQLite; without one of them
// the first insert would already fail, for a reason that has nothing to do with the key. A new NOT
// NULL column without a default has to be added here too.
INSTANTIATE_TEST_SUITE_P(Schema, UniqueColumns, ::testing::Values(
    UniqueCase{"TicketId", "devices (ticketId, customerName, customerPhone, deviceModel, issue, status, "
                           "estimatedCost, paid, createdAt, updatedAt, note) "
                           "VALUES ('10000001', 'A', '0770', 'X', 'Y', 0, 1, 0, 1, 1, '')"},
    UniqueCase{"CustomerPhone", "customers (name, phone) VALUES ('A', '07701234567')"},
    UniqueCase{"InventoryReceipt", "inventory_sales (receiptNo, itemId, quantity, soldAt, createdAt) "
                                   "VALUES ('R1', 1, 1, 1, 1)"},
    UniqueCase{"RetailReceipt", "retail_sales (receiptNo, createdAt) VALUES ('R1', 1)"},
    UniqueCase{"CouponCode", "discount_coupons (code, startsAt, expiresAt, createdAt, updatedAt) "
                             "VALUES ('SAVE10', 1, 2, 1, 1)"}),
    CaseName());

// Shows the unique index over scope and name at work, where the index test only reads its
// definition. Screens and SCREENS clash within inventory because name is compared with NOCASE,
// while screens in retail is accepted because the scope differs. NOCASE folds just the 26 ASCII
// letters, so names in other scripts are compared as they are.
TEST_F(SchemaTest, DirectoriesCompareNamesWithoutCasePerScope)
{
    for (const char* table : {"supplier_directory", "category_directory"}) {
        SCOPED_TRACE(table);
        // One statement serves both tables, since supplier_directory's extra phone column has a
        // default. The table name goes in through arg(), as SQL cannot bind a name, while scope
        // and name are bound at each call.
        const QString insert = QStringLiteral("INSERT INTO %1 (scope, name, createdAt, updatedAt) "
                                              "VALUES (?, ?, 1, 1)").arg(QLatin1String(table));
        db().execute(insert, {"inventory", "Screens"});
        EXPECT_THROW(db().execute(insert, {"inventory", "SCREENS"}), SqlError);
        EXPECT_NO_THROW(db().execute(insert, {"retail", "screens"}));
    }
}

} // namespace
