#include "data/schema.h"

#include "data/sql_connection.h"

namespace Schema {
namespace {

const char* const kTablesBeforeDirectories[] = {
    R"(CREATE TABLE devices (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  ticketId TEXT UNIQUE NOT NULL,
  customerName TEXT NOT NULL,
  customerPhone TEXT NOT NULL,
  deviceModel TEXT NOT NULL,
  issue TEXT NOT NULL,
  partName TEXT NOT NULL DEFAULT '',
  partFromInventory INTEGER NOT NULL DEFAULT 0,
  status INTEGER NOT NULL,
  estimatedCost REAL NOT NULL,
  paid REAL NOT NULL,
  partCost REAL,
  createdAt INTEGER NOT NULL,
  updatedAt INTEGER NOT NULL,
  note TEXT NOT NULL,
  expectedDeliveryAt INTEGER,
  imagePaths TEXT NOT NULL DEFAULT '[]',
  hasAttachments INTEGER NOT NULL DEFAULT 0,
  attachments TEXT NOT NULL DEFAULT '[]',
  warrantyUntilAt INTEGER,
  warrantyNote TEXT NOT NULL DEFAULT '',
  technicianName TEXT NOT NULL DEFAULT '',
  technicianPhone TEXT NOT NULL DEFAULT '',
  technicianScheduledAt INTEGER,
  technicianDurationMin INTEGER,
  technicianNote TEXT NOT NULL DEFAULT '',
  intakePowerState INTEGER,
  hasDeviceLock INTEGER NOT NULL DEFAULT 0,
  deviceLockType INTEGER,
  deviceLockCode TEXT NOT NULL DEFAULT ''
))",
    R"(CREATE TABLE device_payments (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  deviceId INTEGER NOT NULL,
  amount REAL NOT NULL,
  createdAt INTEGER NOT NULL,
  receiptNo TEXT NOT NULL DEFAULT '',
  distributionMethod TEXT NOT NULL DEFAULT ''
))",
    R"(CREATE TABLE customers (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL,
  phone TEXT UNIQUE NOT NULL
))",
    R"(CREATE TABLE settings (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL
))",
    R"(CREATE TABLE product_locations (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL,
  code TEXT NOT NULL DEFAULT '',
  description TEXT NOT NULL DEFAULT '',
  isActive INTEGER NOT NULL DEFAULT 1,
  createdAt INTEGER NOT NULL,
  updatedAt INTEGER NOT NULL
))",
    R"(CREATE TABLE inventory_items (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL,
  sku TEXT NOT NULL DEFAULT '',
  category TEXT NOT NULL DEFAULT '',
  locationId INTEGER,
  supplierName TEXT NOT NULL DEFAULT '',
  supplierPhone TEXT NOT NULL DEFAULT '',
  quantity INTEGER NOT NULL DEFAULT 0,
  minQuantity INTEGER NOT NULL DEFAULT 0,
  unitCost REAL NOT NULL DEFAULT 0,
  note TEXT NOT NULL DEFAULT '',
  createdAt INTEGER NOT NULL,
  updatedAt INTEGER NOT NULL
))",
    R"(CREATE TABLE inventory_purchases (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  itemId INTEGER NOT NULL,
  deviceId INTEGER,
  deviceTicketId TEXT NOT NULL DEFAULT '',
  itemName TEXT NOT NULL DEFAULT '',
  supplierName TEXT NOT NULL,
  supplierPhone TEXT NOT NULL DEFAULT '',
  invoiceNo TEXT NOT NULL DEFAULT '',
  quantity INTEGER NOT NULL,
  unitCost REAL NOT NULL DEFAULT 0,
  note TEXT NOT NULL DEFAULT '',
  purchasedAt INTEGER NOT NULL,
  createdAt INTEGER NOT NULL
))",
    R"(CREATE TABLE inventory_sales (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  receiptNo TEXT NOT NULL UNIQUE,
  itemId INTEGER NOT NULL,
  itemName TEXT NOT NULL DEFAULT '',
  buyerName TEXT NOT NULL DEFAULT '',
  buyerPhone TEXT NOT NULL DEFAULT '',
  invoiceNo TEXT NOT NULL DEFAULT '',
  quantity INTEGER NOT NULL,
  unitCost REAL NOT NULL DEFAULT 0,
  sellUnitPrice REAL NOT NULL DEFAULT 0,
  totalCost REAL NOT NULL DEFAULT 0,
  totalAmount REAL NOT NULL DEFAULT 0,
  paidAmount REAL NOT NULL DEFAULT 0,
  profit REAL NOT NULL DEFAULT 0,
  note TEXT NOT NULL DEFAULT '',
  soldAt INTEGER NOT NULL,
  createdAt INTEGER NOT NULL
))",
    R"(CREATE TABLE inventory_sale_returns (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  saleId INTEGER NOT NULL,
  receiptNo TEXT NOT NULL DEFAULT '',
  itemId INTEGER NOT NULL,
  itemName TEXT NOT NULL DEFAULT '',
  quantity INTEGER NOT NULL,
  unitCost REAL NOT NULL DEFAULT 0,
  sellUnitPrice REAL NOT NULL DEFAULT 0,
  refundAmount REAL NOT NULL DEFAULT 0,
  debtReductionAmount REAL NOT NULL DEFAULT 0,
  cashRefundAmount REAL NOT NULL DEFAULT 0,
  costAmount REAL NOT NULL DEFAULT 0,
  profitImpact REAL NOT NULL DEFAULT 0,
  note TEXT NOT NULL DEFAULT '',
  returnedAt INTEGER NOT NULL,
  createdAt INTEGER NOT NULL
))",
    R"(CREATE TABLE inventory_damages (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  itemId INTEGER NOT NULL,
  deviceId INTEGER,
  deviceTicketId TEXT NOT NULL DEFAULT '',
  itemName TEXT NOT NULL DEFAULT '',
  supplierName TEXT NOT NULL DEFAULT '',
  supplierPhone TEXT NOT NULL DEFAULT '',
  quantity INTEGER NOT NULL,
  unitCost REAL NOT NULL DEFAULT 0,
  totalCost REAL NOT NULL DEFAULT 0,
  resolution TEXT NOT NULL DEFAULT 'workshop_loss',
  note TEXT NOT NULL DEFAULT '',
  damagedAt INTEGER NOT NULL,
  createdAt INTEGER NOT NULL
))",
    R"(CREATE TABLE inventory_assemblies (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  finalItemId INTEGER NOT NULL,
  finalItemName TEXT NOT NULL DEFAULT '',
  finalItemSku TEXT NOT NULL DEFAULT '',
  quantityProduced INTEGER NOT NULL DEFAULT 0,
  unitCost REAL NOT NULL DEFAULT 0,
  extraUnitCost REAL NOT NULL DEFAULT 0,
  suggestedSellPrice REAL NOT NULL DEFAULT 0,
  componentsJson TEXT NOT NULL DEFAULT '[]',
  note TEXT NOT NULL DEFAULT '',
  assembledAt INTEGER NOT NULL,
  createdAt INTEGER NOT NULL
))",
    R"(CREATE TABLE retail_products (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL,
  sku TEXT NOT NULL DEFAULT '',
  category TEXT NOT NULL DEFAULT '',
  locationId INTEGER,
  quantity INTEGER NOT NULL DEFAULT 0,
  minQuantity INTEGER NOT NULL DEFAULT 0,
  costPrice REAL NOT NULL DEFAULT 0,
  sellPrice REAL NOT NULL DEFAULT 0,
  note TEXT NOT NULL DEFAULT '',
  createdAt INTEGER NOT NULL,
  updatedAt INTEGER NOT NULL
))",
    R"(CREATE TABLE retail_sales (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  receiptNo TEXT NOT NULL UNIQUE,
  customerName TEXT NOT NULL DEFAULT '',
  customerPhone TEXT NOT NULL DEFAULT '',
  itemsCount INTEGER NOT NULL DEFAULT 0,
  subtotal REAL NOT NULL DEFAULT 0,
  discount REAL NOT NULL DEFAULT 0,
  total REAL NOT NULL DEFAULT 0,
  paidAmount REAL NOT NULL DEFAULT 0,
  costTotal REAL NOT NULL DEFAULT 0,
  profit REAL NOT NULL DEFAULT 0,
  note TEXT NOT NULL DEFAULT '',
  createdAt INTEGER NOT NULL
))",
    R"(CREATE TABLE retail_sale_items (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  saleId INTEGER NOT NULL,
  productId INTEGER NOT NULL,
  productName TEXT NOT NULL,
  productSku TEXT NOT NULL DEFAULT '',
  quantity INTEGER NOT NULL,
  costPrice REAL NOT NULL DEFAULT 0,
  sellPrice REAL NOT NULL DEFAULT 0,
  lineTotal REAL NOT NULL DEFAULT 0,
  lineCost REAL NOT NULL DEFAULT 0,
  lineProfit REAL NOT NULL DEFAULT 0,
  createdAt INTEGER NOT NULL
))",
    R"(CREATE TABLE retail_sale_returns (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  saleId INTEGER NOT NULL,
  receiptNo TEXT NOT NULL DEFAULT '',
  refundAmount REAL NOT NULL DEFAULT 0,
  debtReductionAmount REAL NOT NULL DEFAULT 0,
  cashRefundAmount REAL NOT NULL DEFAULT 0,
  costAmount REAL NOT NULL DEFAULT 0,
  profitImpact REAL NOT NULL DEFAULT 0,
  note TEXT NOT NULL DEFAULT '',
  returnedAt INTEGER NOT NULL,
  createdAt INTEGER NOT NULL
))",
    R"(CREATE TABLE retail_sale_return_items (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  returnId INTEGER NOT NULL,
  saleId INTEGER NOT NULL,
  saleItemId INTEGER NOT NULL,
  productId INTEGER NOT NULL,
  productName TEXT NOT NULL DEFAULT '',
  quantity INTEGER NOT NULL,
  costPrice REAL NOT NULL DEFAULT 0,
  sellPrice REAL NOT NULL DEFAULT 0,
  lineRefund REAL NOT NULL DEFAULT 0,
  lineCost REAL NOT NULL DEFAULT 0,
  lineProfitImpact REAL NOT NULL DEFAULT 0,
  createdAt INTEGER NOT NULL
))",
    R"(CREATE TABLE retail_supplier_purchases (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  productId INTEGER NOT NULL,
  productName TEXT NOT NULL DEFAULT '',
  supplierName TEXT NOT NULL,
  supplierPhone TEXT NOT NULL DEFAULT '',
  invoiceNo TEXT NOT NULL DEFAULT '',
  quantity INTEGER NOT NULL,
  unitCost REAL NOT NULL DEFAULT 0,
  note TEXT NOT NULL DEFAULT '',
  purchasedAt INTEGER NOT NULL,
  createdAt INTEGER NOT NULL
))",
};

const char* const kDirectoryStatements[] = {
    R"(CREATE TABLE IF NOT EXISTS supplier_directory (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  scope TEXT NOT NULL,
  name TEXT NOT NULL,
  phone TEXT NOT NULL DEFAULT '',
  createdAt INTEGER NOT NULL,
  updatedAt INTEGER NOT NULL
))",
    "CREATE UNIQUE INDEX IF NOT EXISTS idx_supplier_directory_scope_name "
    "ON supplier_directory(scope, name COLLATE NOCASE)",
    "CREATE INDEX IF NOT EXISTS idx_supplier_directory_scope "
    "ON supplier_directory(scope, name COLLATE NOCASE)",
    R"(CREATE TABLE IF NOT EXISTS category_directory (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  scope TEXT NOT NULL,
  name TEXT NOT NULL,
  createdAt INTEGER NOT NULL,
  updatedAt INTEGER NOT NULL
))",
    "CREATE UNIQUE INDEX IF NOT EXISTS idx_category_directory_scope_name "
    "ON category_directory(scope, name COLLATE NOCASE)",
    "CREATE INDEX IF NOT EXISTS idx_category_directory_scope "
    "ON category_directory(scope, name COLLATE NOCASE)",
};

const char* const kTablesAfterDirectories[] = {
    R"(CREATE TABLE expense_categories (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL,
  note TEXT NOT NULL DEFAULT '',
  createdAt INTEGER NOT NULL,
  updatedAt INTEGER NOT NULL
))",
    R"(CREATE TABLE expenses (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  categoryId INTEGER NOT NULL,
  categoryName TEXT NOT NULL DEFAULT '',
  title TEXT NOT NULL DEFAULT '',
  amount REAL NOT NULL DEFAULT 0,
  note TEXT NOT NULL DEFAULT '',
  recurrenceUnit TEXT NOT NULL DEFAULT 'none',
  recurrenceInterval INTEGER NOT NULL DEFAULT 1,
  firstDueAt INTEGER NOT NULL,
  isActive INTEGER NOT NULL DEFAULT 1,
  createdAt INTEGER NOT NULL,
  updatedAt INTEGER NOT NULL
))",
    R"(CREATE TABLE external_debts (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  creditorName TEXT NOT NULL DEFAULT '',
  creditorPhone TEXT NOT NULL DEFAULT '',
  title TEXT NOT NULL DEFAULT '',
  totalAmount REAL NOT NULL DEFAULT 0,
  note TEXT NOT NULL DEFAULT '',
  isActive INTEGER NOT NULL DEFAULT 1,
  createdAt INTEGER NOT NULL,
  updatedAt INTEGER NOT NULL
))",
    R"(CREATE TABLE external_debt_payments (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  externalDebtId INTEGER NOT NULL,
  amount REAL NOT NULL DEFAULT 0,
  note TEXT NOT NULL DEFAULT '',
  createdAt INTEGER NOT NULL
))",
    R"(CREATE TABLE installment_plans (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  sourceType TEXT NOT NULL,
  sourceId INTEGER NOT NULL,
  referenceNo TEXT NOT NULL DEFAULT '',
  customerName TEXT NOT NULL DEFAULT '',
  customerPhone TEXT NOT NULL DEFAULT '',
  title TEXT NOT NULL DEFAULT '',
  principalAmount REAL NOT NULL DEFAULT 0,
  monthlyAmount REAL NOT NULL DEFAULT 0,
  months INTEGER NOT NULL DEFAULT 1,
  calculationMode TEXT NOT NULL DEFAULT 'duration',
  ratePercent REAL NOT NULL DEFAULT 0,
  baseAmount REAL NOT NULL DEFAULT 0,
  amountPerBase REAL NOT NULL DEFAULT 0,
  firstDueAtMs INTEGER NOT NULL DEFAULT 0,
  createdAtMs INTEGER NOT NULL DEFAULT 0,
  updatedAtMs INTEGER NOT NULL DEFAULT 0,
  isActive INTEGER NOT NULL DEFAULT 1
))",
    R"(CREATE TABLE discount_coupons (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  code TEXT NOT NULL UNIQUE,
  title TEXT NOT NULL DEFAULT '',
  customerName TEXT NOT NULL DEFAULT '',
  customerPhone TEXT NOT NULL DEFAULT '',
  target TEXT NOT NULL DEFAULT 'both',
  discountType TEXT NOT NULL DEFAULT 'fixed',
  discountValue REAL NOT NULL DEFAULT 0,
  minAmount REAL NOT NULL DEFAULT 0,
  startsAt INTEGER NOT NULL,
  expiresAt INTEGER NOT NULL,
  usageLimit INTEGER NOT NULL DEFAULT 1,
  usedCount INTEGER NOT NULL DEFAULT 0,
  isActive INTEGER NOT NULL DEFAULT 1,
  note TEXT NOT NULL DEFAULT '',
  createdAt INTEGER NOT NULL,
  updatedAt INTEGER NOT NULL
))",
    R"(CREATE TABLE installment_payments (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  planId INTEGER NOT NULL,
  amount REAL NOT NULL DEFAULT 0,
  createdAtMs INTEGER NOT NULL DEFAULT 0,
  note TEXT NOT NULL DEFAULT '',
  receiptNo TEXT NOT NULL DEFAULT ''
))",
    R"(CREATE TABLE raffle_campaigns (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  title TEXT NOT NULL DEFAULT '',
  prizeName TEXT NOT NULL DEFAULT '',
  conditionsNote TEXT NOT NULL DEFAULT '',
  startAt INTEGER NOT NULL,
  endAt INTEGER NOT NULL,
  includeMaintenance INTEGER NOT NULL DEFAULT 1,
  maintenanceCriterion TEXT NOT NULL DEFAULT 'visits',
  maintenanceVisitThreshold INTEGER NOT NULL DEFAULT 1,
  maintenanceAmountThreshold REAL NOT NULL DEFAULT 0,
  includePurchases INTEGER NOT NULL DEFAULT 0,
  purchaseCriterion TEXT NOT NULL DEFAULT 'visits',
  purchaseVisitThreshold INTEGER NOT NULL DEFAULT 1,
  purchaseAmountThreshold REAL NOT NULL DEFAULT 0,
  winnersCount INTEGER NOT NULL DEFAULT 1,
  sendWhatsapp INTEGER NOT NULL DEFAULT 0,
  winnersJson TEXT NOT NULL DEFAULT '[]',
  drawnAt INTEGER,
  createdAt INTEGER NOT NULL,
  updatedAt INTEGER NOT NULL
))",
};

struct IndexDef
{
    const char* name;
    const char* table;
    const char* columns;
};

// The 53 indexes created after all tables (the four directory indexes come with their tables).
const IndexDef kIndexes[] = {
    {"idx_devices_createdAt", "devices", "createdAt"},
    {"idx_devices_status", "devices", "status"},
    {"idx_devices_phone", "devices", "customerPhone"},
    {"idx_payments_deviceId", "device_payments", "deviceId"},
    {"idx_payments_createdAt", "device_payments", "createdAt"},
    {"idx_product_locations_active", "product_locations", "isActive, name"},
    {"idx_inventory_updatedAt", "inventory_items", "updatedAt"},
    {"idx_inventory_locationId", "inventory_items", "locationId"},
    {"idx_inventory_purchases_itemId", "inventory_purchases", "itemId"},
    {"idx_inventory_purchases_purchasedAt", "inventory_purchases", "purchasedAt"},
    {"idx_inventory_sales_itemId", "inventory_sales", "itemId"},
    {"idx_inventory_sales_soldAt", "inventory_sales", "soldAt"},
    {"idx_inventory_sales_receiptNo", "inventory_sales", "receiptNo"},
    {"idx_inventory_sale_returns_saleId", "inventory_sale_returns", "saleId"},
    {"idx_inventory_sale_returns_itemId", "inventory_sale_returns", "itemId"},
    {"idx_inventory_sale_returns_returnedAt", "inventory_sale_returns", "returnedAt"},
    {"idx_inventory_damages_itemId", "inventory_damages", "itemId"},
    {"idx_inventory_damages_deviceId", "inventory_damages", "deviceId"},
    {"idx_inventory_damages_damagedAt", "inventory_damages", "damagedAt"},
    {"idx_inventory_damages_resolution", "inventory_damages", "resolution"},
    {"idx_inventory_assemblies_finalItemId", "inventory_assemblies", "finalItemId"},
    {"idx_inventory_assemblies_assembledAt", "inventory_assemblies", "assembledAt"},
    {"idx_retail_products_updatedAt", "retail_products", "updatedAt"},
    {"idx_retail_products_locationId", "retail_products", "locationId"},
    {"idx_retail_sales_createdAt", "retail_sales", "createdAt"},
    {"idx_retail_sales_receiptNo", "retail_sales", "receiptNo"},
    {"idx_retail_sale_items_saleId", "retail_sale_items", "saleId"},
    {"idx_retail_sale_items_productId", "retail_sale_items", "productId"},
    {"idx_retail_sale_returns_saleId", "retail_sale_returns", "saleId"},
    {"idx_retail_sale_returns_returnedAt", "retail_sale_returns", "returnedAt"},
    {"idx_retail_sale_return_items_returnId", "retail_sale_return_items", "returnId"},
    {"idx_retail_sale_return_items_saleItemId", "retail_sale_return_items", "saleItemId"},
    {"idx_retail_sale_return_items_productId", "retail_sale_return_items", "productId"},
    {"idx_retail_supplier_purchases_productId", "retail_supplier_purchases", "productId"},
    {"idx_retail_supplier_purchases_purchasedAt", "retail_supplier_purchases", "purchasedAt"},
    {"idx_expense_categories_name", "expense_categories", "name"},
    {"idx_expenses_categoryId", "expenses", "categoryId"},
    {"idx_expenses_firstDueAt", "expenses", "firstDueAt"},
    {"idx_expenses_active", "expenses", "isActive, firstDueAt"},
    {"idx_external_debts_active", "external_debts", "isActive, updatedAt"},
    {"idx_external_debt_payments_debt", "external_debt_payments", "externalDebtId"},
    {"idx_external_debt_payments_createdAt", "external_debt_payments", "createdAt"},
    {"idx_installment_plans_source", "installment_plans", "sourceType, sourceId"},
    {"idx_installment_plans_active", "installment_plans", "isActive, firstDueAtMs"},
    {"idx_discount_coupons_code", "discount_coupons", "code"},
    {"idx_discount_coupons_phone", "discount_coupons", "customerPhone"},
    {"idx_discount_coupons_expiresAt", "discount_coupons", "expiresAt"},
    {"idx_discount_coupons_updatedAt", "discount_coupons", "updatedAt"},
    {"idx_installment_payments_plan", "installment_payments", "planId"},
    {"idx_installment_payments_createdAt", "installment_payments", "createdAtMs"},
    {"idx_raffle_campaigns_endAt", "raffle_campaigns", "endAt"},
    {"idx_raffle_campaigns_drawnAt", "raffle_campaigns", "drawnAt"},
    {"idx_raffle_campaigns_updatedAt", "raffle_campaigns", "updatedAt"},
};

} // namespace

void createDirectoryTables(SqlConnection& db)
{
    for (const char* sql : kDirectoryStatements)
        db.exec(QString::fromUtf8(sql));
}

void create(SqlConnection& db)
{
    for (const char* sql : kTablesBeforeDirectories)
        db.exec(QString::fromUtf8(sql));
    createDirectoryTables(db);
    for (const char* sql : kTablesAfterDirectories)
        db.exec(QString::fromUtf8(sql));
    for (const IndexDef& index : kIndexes) {
        db.exec(QStringLiteral("CREATE INDEX %1 ON %2(%3)")
                    .arg(QLatin1String(index.name), QLatin1String(index.table),
                         QLatin1String(index.columns)));
    }
}

const QStringList& tableNames()
{
    static const QStringList names = {
        QStringLiteral("devices"),
        QStringLiteral("device_payments"),
        QStringLiteral("customers"),
        QStringLiteral("settings"),
        QStringLiteral("product_locations"),
        QStringLiteral("inventory_items"),
        QStringLiteral("inventory_purchases"),
        QStringLiteral("inventory_sales"),
        QStringLiteral("inventory_sale_returns"),
        QStringLiteral("inventory_damages"),
        QStringLiteral("inventory_assemblies"),
        QStringLiteral("retail_products"),
        QStringLiteral("retail_sales"),
        QStringLiteral("retail_sale_items"),
        QStringLiteral("retail_sale_returns"),
        QStringLiteral("retail_sale_return_items"),
        QStringLiteral("retail_supplier_purchases"),
        QStringLiteral("supplier_directory"),
        QStringLiteral("category_directory"),
        QStringLiteral("expense_categories"),
        QStringLiteral("expenses"),
        QStringLiteral("external_debts"),
        QStringLiteral("external_debt_payments"),
        QStringLiteral("installment_plans"),
        QStringLiteral("discount_coupons"),
        QStringLiteral("installment_payments"),
        QStringLiteral("raffle_campaigns"),
    };
    return names;
}

const QStringList& userDataTables()
{
    static const QStringList names = {
        QStringLiteral("devices"),
        QStringLiteral("device_payments"),
        QStringLiteral("customers"),
        QStringLiteral("product_locations"),
        QStringLiteral("inventory_items"),
        QStringLiteral("inventory_purchases"),
        QStringLiteral("inventory_sales"),
        QStringLiteral("inventory_sale_returns"),
        QStringLiteral("inventory_assemblies"),
        QStringLiteral("retail_products"),
        QStringLiteral("retail_sales"),
        QStringLiteral("retail_sale_items"),
        QStringLiteral("retail_sale_returns"),
        QStringLiteral("retail_sale_return_items"),
        QStringLiteral("retail_supplier_purchases"),
        QStringLiteral("supplier_directory"),
        QStringLiteral("category_directory"),
        QStringLiteral("expense_categories"),
        QStringLiteral("expenses"),
        QStringLiteral("external_debts"),
        QStringLiteral("external_debt_payments"),
        QStringLiteral("installment_plans"),
        QStringLiteral("installment_payments"),
        QStringLiteral("raffle_campaigns"),
        QStringLiteral("discount_coupons"),
    };
    return names;
}

} // namespace Schema
