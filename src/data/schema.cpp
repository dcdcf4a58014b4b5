#include "data/schema.h"

#include "data/sql_connection.h"

#include <stdexcept>

namespace Schema {
namespace {

struct ColumnText
{
    const char* name;
    const char* declaration;
};

struct TableText
{
    const char* name;
    std::vector<ColumnText> columns;
};

// Every table with its columns in order, in creation order.
const TableText kTables[] = {
    {"devices", {
        {"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
        {"ticketId", "TEXT UNIQUE NOT NULL"},
        {"customerName", "TEXT NOT NULL"},
        {"customerPhone", "TEXT NOT NULL"},
        {"deviceModel", "TEXT NOT NULL"},
        {"issue", "TEXT NOT NULL"},
        {"partName", "TEXT NOT NULL DEFAULT ''"},
        {"partFromInventory", "INTEGER NOT NULL DEFAULT 0"},
        {"status", "INTEGER NOT NULL"},
        {"estimatedCost", "REAL NOT NULL"},
        {"paid", "REAL NOT NULL"},
        {"partCost", "REAL"},
        {"createdAt", "INTEGER NOT NULL"},
        {"updatedAt", "INTEGER NOT NULL"},
        {"note", "TEXT NOT NULL"},
        {"expectedDeliveryAt", "INTEGER"},
        {"imagePaths", "TEXT NOT NULL DEFAULT '[]'"},
        {"hasAttachments", "INTEGER NOT NULL DEFAULT 0"},
        {"attachments", "TEXT NOT NULL DEFAULT '[]'"},
        {"warrantyUntilAt", "INTEGER"},
        {"warrantyNote", "TEXT NOT NULL DEFAULT ''"},
        {"technicianName", "TEXT NOT NULL DEFAULT ''"},
        {"technicianPhone", "TEXT NOT NULL DEFAULT ''"},
        {"technicianScheduledAt", "INTEGER"},
        {"technicianDurationMin", "INTEGER"},
        {"technicianNote", "TEXT NOT NULL DEFAULT ''"},
        {"intakePowerState", "INTEGER"},
        {"hasDeviceLock", "INTEGER NOT NULL DEFAULT 0"},
        {"deviceLockType", "INTEGER"},
        {"deviceLockCode", "TEXT NOT NULL DEFAULT ''"},
    }},
    {"device_payments", {
        {"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
        {"deviceId", "INTEGER NOT NULL"},
        {"amount", "REAL NOT NULL"},
        {"createdAt", "INTEGER NOT NULL"},
        {"receiptNo", "TEXT NOT NULL DEFAULT ''"},
        {"distributionMethod", "TEXT NOT NULL DEFAULT ''"},
    }},
    {"customers", {
        {"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
        {"name", "TEXT NOT NULL"},
        {"phone", "TEXT UNIQUE NOT NULL"},
    }},
    {"settings", {
        {"key", "TEXT PRIMARY KEY"},
        {"value", "TEXT NOT NULL"},
    }},
    {"product_locations", {
        {"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
        {"name", "TEXT NOT NULL"},
        {"code", "TEXT NOT NULL DEFAULT ''"},
        {"description", "TEXT NOT NULL DEFAULT ''"},
        {"isActive", "INTEGER NOT NULL DEFAULT 1"},
        {"createdAt", "INTEGER NOT NULL"},
        {"updatedAt", "INTEGER NOT NULL"},
    }},
    {"inventory_items", {
        {"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
        {"name", "TEXT NOT NULL"},
        {"sku", "TEXT NOT NULL DEFAULT ''"},
        {"category", "TEXT NOT NULL DEFAULT ''"},
        {"locationId", "INTEGER"},
        {"supplierName", "TEXT NOT NULL DEFAULT ''"},
        {"supplierPhone", "TEXT NOT NULL DEFAULT ''"},
        {"quantity", "INTEGER NOT NULL DEFAULT 0"},
        {"minQuantity", "INTEGER NOT NULL DEFAULT 0"},
        {"unitCost", "REAL NOT NULL DEFAULT 0"},
        {"note", "TEXT NOT NULL DEFAULT ''"},
        {"createdAt", "INTEGER NOT NULL"},
        {"updatedAt", "INTEGER NOT NULL"},
    }},
    {"inventory_purchases", {
        {"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
        {"itemId", "INTEGER NOT NULL"},
        {"deviceId", "INTEGER"},
        {"deviceTicketId", "TEXT NOT NULL DEFAULT ''"},
        {"itemName", "TEXT NOT NULL DEFAULT ''"},
        {"supplierName", "TEXT NOT NULL"},
        {"supplierPhone", "TEXT NOT NULL DEFAULT ''"},
        {"invoiceNo", "TEXT NOT NULL DEFAULT ''"},
        {"quantity", "INTEGER NOT NULL"},
        {"unitCost", "REAL NOT NULL DEFAULT 0"},
        {"note", "TEXT NOT NULL DEFAULT ''"},
        {"purchasedAt", "INTEGER NOT NULL"},
        {"createdAt", "INTEGER NOT NULL"},
    }},
    {"inventory_sales", {
        {"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
        {"receiptNo", "TEXT NOT NULL UNIQUE"},
        {"itemId", "INTEGER NOT NULL"},
        {"itemName", "TEXT NOT NULL DEFAULT ''"},
        {"buyerName", "TEXT NOT NULL DEFAULT ''"},
        {"buyerPhone", "TEXT NOT NULL DEFAULT ''"},
        {"invoiceNo", "TEXT NOT NULL DEFAULT ''"},
        {"quantity", "INTEGER NOT NULL"},
        {"unitCost", "REAL NOT NULL DEFAULT 0"},
        {"sellUnitPrice", "REAL NOT NULL DEFAULT 0"},
        {"totalCost", "REAL NOT NULL DEFAULT 0"},
        {"totalAmount", "REAL NOT NULL DEFAULT 0"},
        {"paidAmount", "REAL NOT NULL DEFAULT 0"},
        {"profit", "REAL NOT NULL DEFAULT 0"},
        {"note", "TEXT NOT NULL DEFAULT ''"},
        {"soldAt", "INTEGER NOT NULL"},
        {"createdAt", "INTEGER NOT NULL"},
    }},
    {"inventory_sale_returns", {
        {"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
        {"saleId", "INTEGER NOT NULL"},
        {"receiptNo", "TEXT NOT NULL DEFAULT ''"},
        {"itemId", "INTEGER NOT NULL"},
        {"itemName", "TEXT NOT NULL DEFAULT ''"},
        {"quantity", "INTEGER NOT NULL"},
        {"unitCost", "REAL NOT NULL DEFAULT 0"},
        {"sellUnitPrice", "REAL NOT NULL DEFAULT 0"},
        {"refundAmount", "REAL NOT NULL DEFAULT 0"},
        {"debtReductionAmount", "REAL NOT NULL DEFAULT 0"},
        {"cashRefundAmount", "REAL NOT NULL DEFAULT 0"},
        {"costAmount", "REAL NOT NULL DEFAULT 0"},
        {"profitImpact", "REAL NOT NULL DEFAULT 0"},
        {"note", "TEXT NOT NULL DEFAULT ''"},
        {"returnedAt", "INTEGER NOT NULL"},
        {"createdAt", "INTEGER NOT NULL"},
    }},
    {"inventory_damages", {
        {"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
        {"itemId", "INTEGER NOT NULL"},
        {"deviceId", "INTEGER"},
        {"deviceTicketId", "TEXT NOT NULL DEFAULT ''"},
        {"itemName", "TEXT NOT NULL DEFAULT ''"},
        {"supplierName", "TEXT NOT NULL DEFAULT ''"},
        {"supplierPhone", "TEXT NOT NULL DEFAULT ''"},
        {"quantity", "INTEGER NOT NULL"},
        {"unitCost", "REAL NOT NULL DEFAULT 0"},
        {"totalCost", "REAL NOT NULL DEFAULT 0"},
        {"resolution", "TEXT NOT NULL DEFAULT 'workshop_loss'"},
        {"note", "TEXT NOT NULL DEFAULT ''"},
        {"damagedAt", "INTEGER NOT NULL"},
        {"createdAt", "INTEGER NOT NULL"},
    }},
    {"inventory_assemblies", {
        {"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
        {"finalItemId", "INTEGER NOT NULL"},
        {"finalItemName", "TEXT NOT NULL DEFAULT ''"},
        {"finalItemSku", "TEXT NOT NULL DEFAULT ''"},
        {"quantityProduced", "INTEGER NOT NULL DEFAULT 0"},
        {"unitCost", "REAL NOT NULL DEFAULT 0"},
        {"extraUnitCost", "REAL NOT NULL DEFAULT 0"},
        {"suggestedSellPrice", "REAL NOT NULL DEFAULT 0"},
        {"componentsJson", "TEXT NOT NULL DEFAULT '[]'"},
        {"note", "TEXT NOT NULL DEFAULT ''"},
        {"assembledAt", "INTEGER NOT NULL"},
        {"createdAt", "INTEGER NOT NULL"},
    }},
    {"retail_products", {
        {"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
        {"name", "TEXT NOT NULL"},
        {"sku", "TEXT NOT NULL DEFAULT ''"},
        {"category", "TEXT NOT NULL DEFAULT ''"},
        {"locationId", "INTEGER"},
        {"quantity", "INTEGER NOT NULL DEFAULT 0"},
        {"minQuantity", "INTEGER NOT NULL DEFAULT 0"},
        {"costPrice", "REAL NOT NULL DEFAULT 0"},
        {"sellPrice", "REAL NOT NULL DEFAULT 0"},
        {"note", "TEXT NOT NULL DEFAULT ''"},
        {"createdAt", "INTEGER NOT NULL"},
        {"updatedAt", "INTEGER NOT NULL"},
    }},
    {"retail_sales", {
        {"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
        {"receiptNo", "TEXT NOT NULL UNIQUE"},
        {"customerName", "TEXT NOT NULL DEFAULT ''"},
        {"customerPhone", "TEXT NOT NULL DEFAULT ''"},
        {"itemsCount", "INTEGER NOT NULL DEFAULT 0"},
        {"subtotal", "REAL NOT NULL DEFAULT 0"},
        {"discount", "REAL NOT NULL DEFAULT 0"},
        {"total", "REAL NOT NULL DEFAULT 0"},
        {"paidAmount", "REAL NOT NULL DEFAULT 0"},
        {"costTotal", "REAL NOT NULL DEFAULT 0"},
        {"profit", "REAL NOT NULL DEFAULT 0"},
        {"note", "TEXT NOT NULL DEFAULT ''"},
        {"createdAt", "INTEGER NOT NULL"},
    }},
    {"retail_sale_items", {
        {"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
        {"saleId", "INTEGER NOT NULL"},
        {"productId", "INTEGER NOT NULL"},
        {"productName", "TEXT NOT NULL"},
        {"productSku", "TEXT NOT NULL DEFAULT ''"},
        {"quantity", "INTEGER NOT NULL"},
        {"costPrice", "REAL NOT NULL DEFAULT 0"},
        {"sellPrice", "REAL NOT NULL DEFAULT 0"},
        {"lineTotal", "REAL NOT NULL DEFAULT 0"},
        {"lineCost", "REAL NOT NULL DEFAULT 0"},
        {"lineProfit", "REAL NOT NULL DEFAULT 0"},
        {"createdAt", "INTEGER NOT NULL"},
    }},
    {"retail_sale_returns", {
        {"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
        {"saleId", "INTEGER NOT NULL"},
        {"receiptNo", "TEXT NOT NULL DEFAULT ''"},
        {"refundAmount", "REAL NOT NULL DEFAULT 0"},
        {"debtReductionAmount", "REAL NOT NULL DEFAULT 0"},
        {"cashRefundAmount", "REAL NOT NULL DEFAULT 0"},
        {"costAmount", "REAL NOT NULL DEFAULT 0"},
        {"profitImpact", "REAL NOT NULL DEFAULT 0"},
        {"note", "TEXT NOT NULL DEFAULT ''"},
        {"returnedAt", "INTEGER NOT NULL"},
        {"createdAt", "INTEGER NOT NULL"},
    }},
    {"retail_sale_return_items", {
        {"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
        {"returnId", "INTEGER NOT NULL"},
        {"saleId", "INTEGER NOT NULL"},
        {"saleItemId", "INTEGER NOT NULL"},
        {"productId", "INTEGER NOT NULL"},
        {"productName", "TEXT NOT NULL DEFAULT ''"},
        {"quantity", "INTEGER NOT NULL"},
        {"costPrice", "REAL NOT NULL DEFAULT 0"},
        {"sellPrice", "REAL NOT NULL DEFAULT 0"},
        {"lineRefund", "REAL NOT NULL DEFAULT 0"},
        {"lineCost", "REAL NOT NULL DEFAULT 0"},
        {"lineProfitImpact", "REAL NOT NULL DEFAULT 0"},
        {"createdAt", "INTEGER NOT NULL"},
    }},
    {"retail_supplier_purchases", {
        {"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
        {"productId", "INTEGER NOT NULL"},
        {"productName", "TEXT NOT NULL DEFAULT ''"},
        {"supplierName", "TEXT NOT NULL"},
        {"supplierPhone", "TEXT NOT NULL DEFAULT ''"},
        {"invoiceNo", "TEXT NOT NULL DEFAULT ''"},
        {"quantity", "INTEGER NOT NULL"},
        {"unitCost", "REAL NOT NULL DEFAULT 0"},
        {"note", "TEXT NOT NULL DEFAULT ''"},
        {"purchasedAt", "INTEGER NOT NULL"},
        {"createdAt", "INTEGER NOT NULL"},
    }},
    {"supplier_directory", {
        {"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
        {"scope", "TEXT NOT NULL"},
        {"name", "TEXT NOT NULL"},
        {"phone", "TEXT NOT NULL DEFAULT ''"},
        {"createdAt", "INTEGER NOT NULL"},
        {"updatedAt", "INTEGER NOT NULL"},
    }},
    {"category_directory", {
        {"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
        {"scope", "TEXT NOT NULL"},
        {"name", "TEXT NOT NULL"},
        {"createdAt", "INTEGER NOT NULL"},
        {"updatedAt", "INTEGER NOT NULL"},
    }},
    {"expense_categories", {
        {"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
        {"name", "TEXT NOT NULL"},
        {"note", "TEXT NOT NULL DEFAULT ''"},
        {"createdAt", "INTEGER NOT NULL"},
        {"updatedAt", "INTEGER NOT NULL"},
    }},
    {"expenses", {
        {"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
        {"categoryId", "INTEGER NOT NULL"},
        {"categoryName", "TEXT NOT NULL DEFAULT ''"},
        {"title", "TEXT NOT NULL DEFAULT ''"},
        {"amount", "REAL NOT NULL DEFAULT 0"},
        {"note", "TEXT NOT NULL DEFAULT ''"},
        {"recurrenceUnit", "TEXT NOT NULL DEFAULT 'none'"},
        {"recurrenceInterval", "INTEGER NOT NULL DEFAULT 1"},
        {"firstDueAt", "INTEGER NOT NULL"},
        {"isActive", "INTEGER NOT NULL DEFAULT 1"},
        {"createdAt", "INTEGER NOT NULL"},
        {"updatedAt", "INTEGER NOT NULL"},
    }},
    {"external_debts", {
        {"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
        {"creditorName", "TEXT NOT NULL DEFAULT ''"},
        {"creditorPhone", "TEXT NOT NULL DEFAULT ''"},
        {"title", "TEXT NOT NULL DEFAULT ''"},
        {"totalAmount", "REAL NOT NULL DEFAULT 0"},
        {"note", "TEXT NOT NULL DEFAULT ''"},
        {"isActive", "INTEGER NOT NULL DEFAULT 1"},
        {"createdAt", "INTEGER NOT NULL"},
        {"updatedAt", "INTEGER NOT NULL"},
    }},
    {"external_debt_payments", {
        {"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
        {"externalDebtId", "INTEGER NOT NULL"},
        {"amount", "REAL NOT NULL DEFAULT 0"},
        {"note", "TEXT NOT NULL DEFAULT ''"},
        {"createdAt", "INTEGER NOT NULL"},
    }},
    {"installment_plans", {
        {"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
        {"sourceType", "TEXT NOT NULL"},
        {"sourceId", "INTEGER NOT NULL"},
        {"referenceNo", "TEXT NOT NULL DEFAULT ''"},
        {"customerName", "TEXT NOT NULL DEFAULT ''"},
        {"customerPhone", "TEXT NOT NULL DEFAULT ''"},
        {"title", "TEXT NOT NULL DEFAULT ''"},
        {"principalAmount", "REAL NOT NULL DEFAULT 0"},
        {"monthlyAmount", "REAL NOT NULL DEFAULT 0"},
        {"months", "INTEGER NOT NULL DEFAULT 1"},
        {"calculationMode", "TEXT NOT NULL DEFAULT 'duration'"},
        {"ratePercent", "REAL NOT NULL DEFAULT 0"},
        {"baseAmount", "REAL NOT NULL DEFAULT 0"},
        {"amountPerBase", "REAL NOT NULL DEFAULT 0"},
        {"firstDueAtMs", "INTEGER NOT NULL DEFAULT 0"},
        {"createdAtMs", "INTEGER NOT NULL DEFAULT 0"},
        {"updatedAtMs", "INTEGER NOT NULL DEFAULT 0"},
        {"isActive", "INTEGER NOT NULL DEFAULT 1"},
    }},
    {"discount_coupons", {
        {"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
        {"code", "TEXT NOT NULL UNIQUE"},
        {"title", "TEXT NOT NULL DEFAULT ''"},
        {"customerName", "TEXT NOT NULL DEFAULT ''"},
        {"customerPhone", "TEXT NOT NULL DEFAULT ''"},
        {"target", "TEXT NOT NULL DEFAULT 'both'"},
        {"discountType", "TEXT NOT NULL DEFAULT 'fixed'"},
        {"discountValue", "REAL NOT NULL DEFAULT 0"},
        {"minAmount", "REAL NOT NULL DEFAULT 0"},
        {"startsAt", "INTEGER NOT NULL"},
        {"expiresAt", "INTEGER NOT NULL"},
        {"usageLimit", "INTEGER NOT NULL DEFAULT 1"},
        {"usedCount", "INTEGER NOT NULL DEFAULT 0"},
        {"isActive", "INTEGER NOT NULL DEFAULT 1"},
        {"note", "TEXT NOT NULL DEFAULT ''"},
        {"createdAt", "INTEGER NOT NULL"},
        {"updatedAt", "INTEGER NOT NULL"},
    }},
    {"installment_payments", {
        {"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
        {"planId", "INTEGER NOT NULL"},
        {"amount", "REAL NOT NULL DEFAULT 0"},
        {"createdAtMs", "INTEGER NOT NULL DEFAULT 0"},
        {"note", "TEXT NOT NULL DEFAULT ''"},
        {"receiptNo", "TEXT NOT NULL DEFAULT ''"},
    }},
    {"raffle_campaigns", {
        {"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
        {"title", "TEXT NOT NULL DEFAULT ''"},
        {"prizeName", "TEXT NOT NULL DEFAULT ''"},
        {"conditionsNote", "TEXT NOT NULL DEFAULT ''"},
        {"startAt", "INTEGER NOT NULL"},
        {"endAt", "INTEGER NOT NULL"},
        {"includeMaintenance", "INTEGER NOT NULL DEFAULT 1"},
        {"maintenanceCriterion", "TEXT NOT NULL DEFAULT 'visits'"},
        {"maintenanceVisitThreshold", "INTEGER NOT NULL DEFAULT 1"},
        {"maintenanceAmountThreshold", "REAL NOT NULL DEFAULT 0"},
        {"includePurchases", "INTEGER NOT NULL DEFAULT 0"},
        {"purchaseCriterion", "TEXT NOT NULL DEFAULT 'visits'"},
        {"purchaseVisitThreshold", "INTEGER NOT NULL DEFAULT 1"},
        {"purchaseAmountThreshold", "REAL NOT NULL DEFAULT 0"},
        {"winnersCount", "INTEGER NOT NULL DEFAULT 1"},
        {"sendWhatsapp", "INTEGER NOT NULL DEFAULT 0"},
        {"winnersJson", "TEXT NOT NULL DEFAULT '[]'"},
        {"drawnAt", "INTEGER"},
        {"createdAt", "INTEGER NOT NULL"},
        {"updatedAt", "INTEGER NOT NULL"},
    }},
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


struct DirectoryIndex
{
    const char* name;
    const char* table;
    bool unique;
};

const DirectoryIndex kDirectoryIndexes[] = {
    {"idx_supplier_directory_scope_name", "supplier_directory", true},
    {"idx_supplier_directory_scope", "supplier_directory", false},
    {"idx_category_directory_scope_name", "category_directory", true},
    {"idx_category_directory_scope", "category_directory", false},
};

ColumnType typeOf(const QString& declaration)
{
    if (declaration.startsWith(u"INTEGER"))
        return ColumnType::Integer;
    if (declaration.startsWith(u"REAL"))
        return ColumnType::Real;
    return ColumnType::Text;
}

std::vector<Table> buildTables()
{
    std::vector<Table> tables;
    for (const TableText& t : kTables) {
        Table table;
        table.name = QString::fromLatin1(t.name);
        for (const ColumnText& c : t.columns) {
            Column column;
            column.name = QString::fromLatin1(c.name);
            column.declaration = QString::fromLatin1(c.declaration);
            column.type = typeOf(column.declaration);
            column.isRowId = column.declaration.contains(u"PRIMARY KEY") && column.type == ColumnType::Integer;
            column.notNull = column.declaration.contains(u"NOT NULL") || column.declaration.contains(u"PRIMARY KEY");
            column.hasDefault = column.declaration.contains(u"DEFAULT") || column.isRowId;
            table.columns.push_back(std::move(column));
        }
        tables.push_back(std::move(table));
    }
    return tables;
}

void createTable(SqlConnection& db, const Table& table, bool ifNotExists)
{
    db.exec(createTableStatement(table, ifNotExists));
}

bool isDirectoryTable(const QString& name)
{
    return name == u"supplier_directory" || name == u"category_directory";
}

} // namespace

const Column* Table::column(QStringView columnName) const
{
    for (const Column& c : columns) {
        if (c.name == columnName)
            return &c;
    }
    return nullptr;
}

const std::vector<Table>& tables()
{
    static const std::vector<Table> all = buildTables();
    return all;
}

const Table* findTable(QStringView name)
{
    for (const Table& t : tables()) {
        if (t.name == name)
            return &t;
    }
    return nullptr;
}

const Table& table(QStringView name)
{
    const Table* t = findTable(name);
    if (!t)
        throw std::logic_error("unknown table " + name.toString().toStdString());
    return *t;
}

QString createTableStatement(const Table& table, bool ifNotExists, QStringView leaveOut)
{
    QStringList columns;
    for (const Column& c : table.columns) {
        if (c.name != leaveOut)
            columns << QStringLiteral("  %1 %2").arg(c.name, c.declaration);
    }
    return QStringLiteral("CREATE TABLE %1%2 (\n%3\n)")
        .arg(ifNotExists ? QStringLiteral("IF NOT EXISTS ") : QString(), table.name,
             columns.join(QStringLiteral(",\n")));
}

void createIndex(SqlConnection& db, QStringView name, bool ifNotExists)
{
    for (const IndexDef& index : kIndexes) {
        if (QLatin1String(index.name) != name)
            continue;
        db.exec(QStringLiteral("CREATE INDEX %1%2 ON %3(%4)")
                    .arg(ifNotExists ? QStringLiteral("IF NOT EXISTS ") : QString(),
                         QLatin1String(index.name), QLatin1String(index.table),
                         QLatin1String(index.columns)));
        return;
    }
    throw std::logic_error("unknown index " + name.toString().toStdString());
}

void createDirectoryTables(SqlConnection& db)
{
    for (const char* tableName : {"supplier_directory", "category_directory"}) {
        createTable(db, table(QString::fromLatin1(tableName)), true);
        for (const DirectoryIndex& index : kDirectoryIndexes) {
            if (qstrcmp(index.table, tableName) != 0)
                continue;
            db.exec(QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3(scope, name COLLATE NOCASE)")
                        .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(),
                             QLatin1String(index.name), QLatin1String(index.table)));
        }
    }
}

void create(SqlConnection& db)
{
    bool directoriesDone = false;
    for (const Table& t : tables()) {
        if (isDirectoryTable(t.name)) {
            if (!directoriesDone)
                createDirectoryTables(db);
            directoriesDone = true;
            continue;
        }
        createTable(db, t, false);
    }
    for (const IndexDef& index : kIndexes)
        createIndex(db, QString::fromLatin1(index.name), false);
}

const QStringList& tableNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const Table& t : tables())
            list << t.name;
        return list;
    }();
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
