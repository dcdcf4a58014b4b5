/*
 * Holds the database layout as data and produces from it both the CREATE statements and the table
 * descriptions that other code looks up. The static lists name each table and index; buildTables
 * turns the table list into Table objects once, on the first call of tables(), and the lookups,
 * the name list and create() all work from that one result. Columns of record tables come from the
 * records' own lists, so a column changed there changes the created table and the checks on
 * written rows together. The two directory tables take their own path, because their indexes are
 * created along with them.
 */
#include "data/schema.h"

#include "data/inventory_records.h"
#include "data/promotion_records.h"
#include "data/receivables_records.h"
#include "data/record_columns.h"
#include "data/retail_records.h"
#include "data/sql_connection.h"
#include "data/ticket_records.h"

#include <stdexcept>

namespace Schema {
namespace {

// One column as static text, before it is turned into a Column. The flags default to false, so the
// tables listed by hand need to give only a name and a declaration.
struct ColumnText
{
    const char* name;
    const char* declaration;
    // Need not be set for an integer primary key, since buildTables turns it on for those.
    bool wholeNumber = false;
    bool jsonText = false;
};

// A table's name and the function that yields its columns. Keeping a function and not a vector
// means no column list is built until buildTables asks for it; lambdas without captures convert to
// the same pointer type.
struct TableText
{
    const char* name;
    std::vector<ColumnText> (*columns)();
};

// Copies every column of the record's list without asking inRecord(), so a column that the record
// itself does not carry still becomes part of the table.
template <typename Record>
std::vector<ColumnText> columnsOf()
{
    std::vector<ColumnText> columns;
    for (const RecordColumn<Record>& c : Record::columns())
        columns.push_back({c.latinName, c.declaration, c.wholeNumber, c.jsonText});
    return columns;
}

// Every table in creation order. A record's table takes its columns from the record's own
// list; the tables without a record list theirs here.
const TableText kTables[] = {
    {"devices", &columnsOf<DeviceModel>},
    {"device_payments", &columnsOf<DevicePaymentModel>},
    {"customers", &columnsOf<CustomerModel>},
    {"settings", []() -> std::vector<ColumnText> { return {
        {"key", "TEXT PRIMARY KEY"},
        {"value", "TEXT NOT NULL"},
    }; }},
    {"product_locations", &columnsOf<ProductLocationModel>},
    {"inventory_items", &columnsOf<InventoryItemModel>},
    {"inventory_purchases", &columnsOf<InventoryPurchaseModel>},
    {"inventory_sales", &columnsOf<InventorySaleModel>},
    {"inventory_sale_returns", &columnsOf<InventorySaleReturnModel>},
    {"inventory_damages", &columnsOf<InventoryDamageModel>},
    {"inventory_assemblies", &columnsOf<InventoryAssemblyModel>},
    {"retail_products", &columnsOf<RetailProductModel>},
    {"retail_sales", &columnsOf<RetailSaleModel>},
    {"retail_sale_items", &columnsOf<RetailSaleItemModel>},
    {"retail_sale_returns", &columnsOf<RetailSaleReturnModel>},
    {"retail_sale_return_items", &columnsOf<RetailSaleReturnItemModel>},
    {"retail_supplier_purchases", &columnsOf<RetailSupplierPurchaseModel>},
    {"supplier_directory", []() -> std::vector<ColumnText> { return {
        {"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
        {"scope", "TEXT NOT NULL"},
        {"name", "TEXT NOT NULL"},
        {"phone", "TEXT NOT NULL DEFAULT ''"},
        {"createdAt", "INTEGER NOT NULL"},
        {"updatedAt", "INTEGER NOT NULL"},
    }; }},
    {"category_directory", []() -> std::vector<ColumnText> { return {
        {"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
        {"scope", "TEXT NOT NULL"},
        {"name", "TEXT NOT NULL"},
        {"createdAt", "INTEGER NOT NULL"},
        {"updatedAt", "INTEGER NOT NULL"},
    }; }},
    {"expense_categories", &columnsOf<ExpenseCategoryModel>},
    {"expenses", &columnsOf<ExpenseModel>},
    {"external_debts", &columnsOf<ExternalDebtModel>},
    {"external_debt_payments", &columnsOf<ExternalDebtPaymentModel>},
    {"installment_plans", &columnsOf<InstallmentPlanModel>},
    {"discount_coupons", &columnsOf<DiscountCouponModel>},
    {"installment_payments", &columnsOf<InstallmentPaymentModel>},
    {"raffle_campaigns", &columnsOf<RaffleCampaignModel>},
};

// The columns text goes unchanged between the parentheses of CREATE INDEX, so "isActive, name"
// makes one index over two columns, in that order.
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


// Has no column text, as all the directory indexes cover the same two columns, written out in
// createDirectoryTables.
struct DirectoryIndex
{
    const char* name;
    const char* table;
    bool unique;
};

// The unique indexes allow a name once per scope; the same name may stand again under another
// scope.
const DirectoryIndex kDirectoryIndexes[] = {
    {"idx_supplier_directory_scope_name", "supplier_directory", true},
    {"idx_supplier_directory_scope", "supplier_directory", false},
    {"idx_category_directory_scope_name", "category_directory", true},
    {"idx_category_directory_scope", "category_directory", false},
};

// Looks only at how the declaration begins, in capitals: "INTEGER PRIMARY KEY AUTOINCREMENT" is
// Integer, "TEXT NOT NULL" is Text. A declaration that starts with anything other than INTEGER or
// REAL is taken as Text, so a new SQL type needs its own case here.
ColumnType typeOf(const QString& declaration)
{
    if (declaration.startsWith(u"INTEGER"))
        return ColumnType::Integer;
    if (declaration.startsWith(u"REAL"))
        return ColumnType::Real;
    return ColumnType::Text;
}

// Derives each column's properties from its declaration text, so the flags cannot drift from the
// SQL that is run. The order of the assignments matters: type is needed for isRowId, which in turn
// is needed for hasDefault and wholeNumber.
std::vector<Table> buildTables()
{
    std::vector<Table> tables;
    for (const TableText& t : kTables) {
        Table table;
        table.name = QString::fromLatin1(t.name);
        for (const ColumnText& c : t.columns()) {
            Column column;
            column.name = QString::fromLatin1(c.name);
            column.declaration = QString::fromLatin1(c.declaration);
            column.type = typeOf(column.declaration);
            // In SQLite an INTEGER PRIMARY KEY is the row id itself. The type test keeps out the
            // key column of settings, which is a TEXT PRIMARY KEY and so an ordinary column.
            column.isRowId = column.declaration.contains(u"PRIMARY KEY") && column.type == ColumnType::Integer;
            // Counts a primary key as not null even where the declaration does not spell it out,
            // as with the key column of settings.
            column.notNull = column.declaration.contains(u"NOT NULL") || column.declaration.contains(u"PRIMARY KEY");
            // SQLite assigns a row id when an insert leaves it out, so it counts as having a
            // default although its declaration names none.
            column.hasDefault = column.declaration.contains(u"DEFAULT") || column.isRowId;
            column.wholeNumber = c.wholeNumber || column.isRowId;
            column.jsonText = c.jsonText;
            table.columns.push_back(std::move(column));
        }
        tables.push_back(std::move(table));
    }
    return tables;
}

// With ifNotExists a table already there is left exactly as it is; columns missing from it are not
// added.
void createTable(SqlConnection& db, const Table& table, bool ifNotExists)
{
    db.exec(createTableStatement(table, ifNotExists));
}

// Must name the same tables as the loop in createDirectoryTables: create() skips its own CREATE
// for a table named here and counts on that loop to make it.
bool isDirectoryTable(const QString& name)
{
    return name == u"supplier_directory" || name == u"category_directory";
}

} // namespace

// Matches the exact spelling, letter case included, although SQLite itself ignores case in column
// names. Answers null for an unknown column, which the row writers turn into an exception before
// any SQL runs. The pointer leads into this table's vector and lasts only as long as that is
// neither changed nor destroyed.
const Column* Table::column(QStringView columnName) const
{
    for (const Column& c : columns) {
        if (c.name == columnName)
            return &c;
    }
    return nullptr;
}

// Built on the first call and never changed afterwards, so references and pointers to its tables
// stay valid for the rest of the run. Initialisation of a local static is thread-safe in C++.
const std::vector<Table>& tables()
{
    static const std::vector<Table> all = buildTables();
    return all;
}

// For names that may be unknown: answers null where table() throws. The match is exact, letter
// case included.
const Table* findTable(QStringView name)
{
    for (const Table& t : tables()) {
        if (t.name == name)
            return &t;
    }
    return nullptr;
}

// For names the code itself supplies: an unknown one is a programming error, hence logic_error and
// not a StoreError. The reference answered stays valid, as it leads into the static list.
const Table& table(QStringView name)
{
    const Table* t = findTable(name);
    if (!t)
        throw std::logic_error("unknown table " + name.toString().toStdString());
    return *t;
}

// Writes one indented line per column, joined by commas, so settings becomes a CREATE TABLE with
// "key TEXT PRIMARY KEY" and "value TEXT NOT NULL". A column named exactly leaveOut is skipped; a
// name the table lacks removes nothing. Names go in unquoted, so a table or column name must be
// valid SQL as it stands.
QString createTableStatement(const Table& table, bool ifNotExists, QStringView leaveOut)
{
    QStringList columns;
    for (const Column& c : table.columns) {
        if (c.name != leaveOut)
            columns << QStringLiteral("  %1 %2").arg(c.name, c.declaration);
    }
    // One arg() call fills all three places at once, so a percent sign followed by a digit in a
    // column's declaration would not be taken for a placeholder.
    return QStringLiteral("CREATE TABLE %1%2 (\n%3\n)")
        .arg(ifNotExists ? QStringLiteral("IF NOT EXISTS ") : QString(), table.name,
             columns.join(QStringLiteral(",\n")));
}

// Knows only the names in kIndexes. The directory indexes are not among them, so asking for one of
// those ends in the exception below.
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

// Every statement here says IF NOT EXISTS, so this can run on a database that already has some or
// all of these tables and indexes, and adds just what is absent.
void createDirectoryTables(SqlConnection& db)
{
    for (const char* tableName : {"supplier_directory", "category_directory"}) {
        createTable(db, table(QString::fromLatin1(tableName)), true);
        for (const DirectoryIndex& index : kDirectoryIndexes) {
            // Compares the text, since two equal literals need not share an address.
            if (qstrcmp(index.table, tableName) != 0)
                continue;
            // NOCASE folds the ASCII letters only: "Cables" and "cables" collide within one scope,
            // while names that differ in the case of an accented letter count as different. SQLite
            // refuses to create the unique index over rows that already collide.
            db.exec(QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3(scope, name COLLATE NOCASE)")
                        .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(),
                             QLatin1String(index.name), QLatin1String(index.table)));
        }
    }
}

// Meant for a database without these tables: outside the directory tables the statements lack IF
// NOT EXISTS, so SQLite reports an error for a table or index already there. No transaction is
// opened here, so whether a failure part way keeps the earlier tables depends on the caller.
void create(SqlConnection& db)
{
    bool directoriesDone = false;
    for (const Table& t : tables()) {
        if (isDirectoryTable(t.name)) {
            // The first directory table reached creates both, with their indexes; the flag makes
            // the loop pass over the second.
            if (!directoriesDone)
                createDirectoryTables(db);
            directoriesDone = true;
            continue;
        }
        createTable(db, t, false);
    }
    // Runs after the table loop because SQLite cannot index a table that does not exist yet.
    for (const IndexDef& index : kIndexes)
        createIndex(db, QString::fromLatin1(index.name), false);
}

// Follows the creation order of kTables and includes settings, so a table added there appears here
// by itself.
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

// Kept by hand, unlike tableNames(): a table added to kTables joins this list only when it is
// written here too. It is a subset, without settings for one, and its order is not quite the
// creation order, as discount_coupons comes last here but before installment_payments there.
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
