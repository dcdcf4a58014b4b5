/*
 * Brings an older store to the current schema by running numbered steps in ascending order, each
 * of which creates missing tables and indexes, appends missing columns or, in two cases, rewrites
 * rows. Table and index definitions come from Schema, while the declarations of appended columns
 * are written out in the steps. Steps look at what the store already has before adding to it, so
 * running one again over a store that is further along leaves existing structures alone. The order
 * matters: later steps alter or read tables that earlier ones create, and step 29 must run before
 * step 30 because it takes the tables of step 30 as the sign that its work is done.
 */
#include "data/schema_upgrades.h"

#include "data/inventory_records.h"
#include "data/retail_records.h"
#include "data/schema.h"
#include "data/sql_connection.h"
#include "platform/clock.h"

#include <QtCore/QDebug>
#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>

namespace SchemaUpgrades {
namespace {

// Table and column names below are fixed texts of this file; nothing from outside reaches
// the statements.

QSet<QString> columnNames(SqlConnection& db, const QString& table)
{
    // For a table that does not exist, SQLite's table_info gives no rows rather than an error, so
    // the result is an empty set. A caller that must tell a missing table from a missing column
    // has to ask tableExists first.
    QSet<QString> names;
    for (const SqlRow& row : db.query(QStringLiteral("PRAGMA table_info('%1')").arg(table)))
        names.insert(row.value(u"name").toText());
    return names;
}

// Adds a column at the end of its table unless `known` (read once for the step) has it.
// Answers whether it was added.
bool addColumnIfMissing(SqlConnection& db, const QString& table, QSet<QString>& known,
                        const QString& name, const QString& declaration)
{
    // SQLite has no "ADD COLUMN IF NOT EXISTS", and adding a column twice is an error, so the name
    // is checked here.
    if (known.contains(name))
        return false;
    // Existing rows take the declared default, and SQLite refuses a NOT NULL column added without
    // a non-null default. That is why the NOT NULL declarations in the steps carry a DEFAULT,
    // while those without one are nullable and read as NULL in old rows.
    db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, name, declaration));
    // Keeps the set in line with the table, so a name listed twice in one step is added once.
    known.insert(name);
    return true;
}

void addColumnsIfMissing(SqlConnection& db, const QString& table,
                         std::initializer_list<std::pair<const char*, const char*>> columns)
{
    QSet<QString> known = columnNames(db, table);
    for (const auto& [name, declaration] : columns)
        addColumnIfMissing(db, table, known, QString::fromLatin1(name), QString::fromLatin1(declaration));
}

// An existing table is left exactly as it is, even if it lacks columns. A missing one is built
// from the current declaration, so it may already hold columns that a later step adds; that step
// then finds them and skips them. `leaveOut` names a column that a later step is to append.
void createTableIfMissing(SqlConnection& db, const char* name, QStringView leaveOut = {})
{
    db.exec(Schema::createTableStatement(Schema::table(QString::fromLatin1(name)), true, leaveOut));
}

// The tables and the indexed columns must be in place first, so the steps call this after their
// table and column calls.
void createIndexesIfMissing(SqlConnection& db, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        Schema::createIndex(db, QString::fromLatin1(name), true);
}

// Sales from before partial payments were all paid in full: when this run adds the paid
// column, every such sale gets its total as paid. A store that already had the column holds
// real paid amounts, and a credit sale with 0 paid must stay unpaid, so nothing is touched.
void addPaidAmountColumnIfMissing(SqlConnection& db, const QString& table, const QString& totalColumn)
{
    QSet<QString> known = columnNames(db, table);
    if (!addColumnIfMissing(db, table, known, QStringLiteral("paidAmount"),
                            QStringLiteral("REAL NOT NULL DEFAULT 0")))
        return;
    // `%2` is the total column, so each row copies its own total. Right after the ALTER every row
    // holds 0: a sale with a total of 250 becomes 250 paid, and one with a total of 0 stays at 0.
    db.exec(QStringLiteral("UPDATE %1 SET paidAmount = %2 WHERE paidAmount <= 0 AND %2 > 0")
                .arg(table, totalColumn));
}

// The column is nullable, so a row from before locations existed reads NULL, which means it has no
// location.
void addLocationColumnIfMissing(SqlConnection& db, const QString& table)
{
    QSet<QString> known = columnNames(db, table);
    addColumnIfMissing(db, table, known, QStringLiteral("locationId"), QStringLiteral("INTEGER"));
}

const QString kDevices = QStringLiteral("devices");

// Runs the work of one version. A step must not count on a table having just its columns of that
// time, since a table created earlier in the same run follows the current declaration.
void runStep(SqlConnection& db, int step)
{
    switch (step) {
    case 2:
        addColumnsIfMissing(db, kDevices, {{"imagePaths", "TEXT NOT NULL DEFAULT '[]'"}});
        break;
    case 3:
        createTableIfMissing(db, "device_payments");
        createIndexesIfMissing(db, {"idx_payments_deviceId", "idx_payments_createdAt"});
        break;
    case 4:
        addColumnsIfMissing(db, kDevices,
                            {{"warrantyUntilAt", "INTEGER"},
                             {"warrantyNote", "TEXT NOT NULL DEFAULT ''"},
                             {"technicianName", "TEXT NOT NULL DEFAULT ''"},
                             {"technicianPhone", "TEXT NOT NULL DEFAULT ''"},
                             {"technicianScheduledAt", "INTEGER"},
                             {"technicianDurationMin", "INTEGER"},
                             {"technicianNote", "TEXT NOT NULL DEFAULT ''"}});
        break;
    case 5:
        addColumnsIfMissing(db, kDevices,
                            {{"intakePowerState", "INTEGER"},
                             {"hasDeviceLock", "INTEGER NOT NULL DEFAULT 0"},
                             {"deviceLockType", "INTEGER"},
                             {"deviceLockCode", "TEXT NOT NULL DEFAULT ''"}});
        break;
    case 6:
        // `locationId` is left out so that step 24 appends it at the end, which gives this table
        // the same column order as one in a store that had it before locations came. Step 12 does
        // the same for retail_products.
        createTableIfMissing(db, "inventory_items", u"locationId");
        createIndexesIfMissing(db, {"idx_inventory_updatedAt"});
        break;
    case 7:
        addColumnsIfMissing(db, kDevices, {{"partName", "TEXT NOT NULL DEFAULT ''"}});
        break;
    case 8:
        addColumnsIfMissing(db, QStringLiteral("device_payments"), {{"receiptNo", "TEXT NOT NULL DEFAULT ''"}});
        break;
    case 9:
        addColumnsIfMissing(db, QStringLiteral("device_payments"),
                            {{"distributionMethod", "TEXT NOT NULL DEFAULT ''"}});
        break;
    case 10:
        createTableIfMissing(db, "inventory_purchases");
        createIndexesIfMissing(db, {"idx_inventory_purchases_itemId", "idx_inventory_purchases_purchasedAt"});
        break;
    case 11:
        addColumnsIfMissing(db, QStringLiteral("inventory_items"),
                            {{"supplierName", "TEXT NOT NULL DEFAULT ''"},
                             {"supplierPhone", "TEXT NOT NULL DEFAULT ''"}});
        break;
    case 12:
        createTableIfMissing(db, "retail_products", u"locationId");
        createTableIfMissing(db, "retail_sales");
        createTableIfMissing(db, "retail_sale_items");
        createIndexesIfMissing(db, {"idx_retail_products_updatedAt", "idx_retail_sales_createdAt",
                                    "idx_retail_sales_receiptNo", "idx_retail_sale_items_saleId",
                                    "idx_retail_sale_items_productId"});
        break;
    case 13:
        createTableIfMissing(db, "retail_supplier_purchases");
        createIndexesIfMissing(db, {"idx_retail_supplier_purchases_productId",
                                    "idx_retail_supplier_purchases_purchasedAt"});
        break;
    case 14:
        createTableIfMissing(db, "inventory_sales");
        createIndexesIfMissing(db, {"idx_inventory_sales_itemId", "idx_inventory_sales_soldAt",
                                    "idx_inventory_sales_receiptNo"});
        break;
    case 15:
        addColumnsIfMissing(db, kDevices,
                            {{"hasAttachments", "INTEGER NOT NULL DEFAULT 0"},
                             {"attachments", "TEXT NOT NULL DEFAULT '[]'"}});
        break;
    case 16:
        // The two tables name their total differently, hence the second argument. A table that
        // step 12 or 14 created earlier in this run has no rows yet, so no amounts change there.
        addPaidAmountColumnIfMissing(db, QStringLiteral("inventory_sales"), QStringLiteral("totalAmount"));
        addPaidAmountColumnIfMissing(db, QStringLiteral("retail_sales"), QStringLiteral("total"));
        break;
    case 17:
        createTableIfMissing(db, "installment_plans");
        createIndexesIfMissing(db, {"idx_installment_plans_source", "idx_installment_plans_active"});
        break;
    case 18:
        createTableIfMissing(db, "installment_payments");
        createIndexesIfMissing(db, {"idx_installment_payments_plan", "idx_installment_payments_createdAt"});
        break;
    case 19:
        createTableIfMissing(db, "inventory_damages");
        createIndexesIfMissing(db, {"idx_inventory_damages_itemId", "idx_inventory_damages_deviceId",
                                    "idx_inventory_damages_damagedAt", "idx_inventory_damages_resolution"});
        break;
    case 20:
        // A store that comes from version 19 may have this table without the two columns, so they
        // are added before the index on the device is asked for again. Where step 19 has just made
        // both, nothing happens.
        addColumnsIfMissing(db, QStringLiteral("inventory_damages"),
                            {{"deviceId", "INTEGER"}, {"deviceTicketId", "TEXT NOT NULL DEFAULT ''"}});
        createIndexesIfMissing(db, {"idx_inventory_damages_deviceId"});
        break;
    case 21:
        addColumnsIfMissing(db, kDevices, {{"partFromInventory", "INTEGER NOT NULL DEFAULT 0"}});
        break;
    case 22:
        createTableIfMissing(db, "expense_categories");
        createTableIfMissing(db, "expenses");
        createIndexesIfMissing(db, {"idx_expense_categories_name", "idx_expenses_categoryId",
                                    "idx_expenses_firstDueAt", "idx_expenses_active"});
        break;
    case 23:
        createTableIfMissing(db, "external_debts");
        createTableIfMissing(db, "external_debt_payments");
        createIndexesIfMissing(db, {"idx_external_debts_active", "idx_external_debt_payments_debt",
                                    "idx_external_debt_payments_createdAt"});
        break;
    case 24:
        createTableIfMissing(db, "product_locations");
        // Both columns must exist before the indexes over them are created below. This also has to
        // come before step 29, whose insert into retail_products fills `locationId`.
        addLocationColumnIfMissing(db, QStringLiteral("inventory_items"));
        addLocationColumnIfMissing(db, QStringLiteral("retail_products"));
        createIndexesIfMissing(db, {"idx_inventory_locationId", "idx_retail_products_locationId",
                                    "idx_product_locations_active"});
        break;
    case 25:
        createTableIfMissing(db, "raffle_campaigns");
        createIndexesIfMissing(db, {"idx_raffle_campaigns_endAt", "idx_raffle_campaigns_drawnAt",
                                    "idx_raffle_campaigns_updatedAt"});
        break;
    case 26:
        createTableIfMissing(db, "discount_coupons");
        createIndexesIfMissing(db, {"idx_discount_coupons_code", "idx_discount_coupons_phone",
                                    "idx_discount_coupons_expiresAt", "idx_discount_coupons_updatedAt"});
        break;
    case 27:
        createTableIfMissing(db, "inventory_assemblies");
        createIndexesIfMissing(db, {"idx_inventory_assemblies_finalItemId", "idx_inventory_assemblies_assembledAt"});
        break;
    case 28:
        createTableIfMissing(db, "inventory_sale_returns");
        createTableIfMissing(db, "retail_sale_returns");
        createTableIfMissing(db, "retail_sale_return_items");
        createIndexesIfMissing(db, {"idx_inventory_sale_returns_saleId", "idx_inventory_sale_returns_itemId",
                                    "idx_inventory_sale_returns_returnedAt", "idx_retail_sale_returns_saleId",
                                    "idx_retail_sale_returns_returnedAt", "idx_retail_sale_return_items_returnId",
                                    "idx_retail_sale_return_items_saleItemId",
                                    "idx_retail_sale_return_items_productId"});
        break;
    // One of the two directory tables is enough to skip the move. A store at version 28 has
    // neither, so its assemblies are moved here and step 30 then creates the tables. If its number
    // later reads 28 again, the tables stop a second move.
    case 29:
        // The move rewrites stock. It belongs to stores that never reached version 30: one
        // that already has the directory tables of step 30 had its assemblies moved when it
        // passed 29, and a lower version number on it is damage, not history.
        if (!db.tableExists(QStringLiteral("supplier_directory")) && !db.tableExists(QStringLiteral("category_directory")))
            migrateLegacyInventoryAssemblyFinalItemsToRetailProducts(db);
        break;
    case 30:
        Schema::createDirectoryTables(db);
        break;
    // A number without a case does nothing and reports nothing, so raising Schema::kVersion
    // without adding its step here would pass unnoticed.
    default:
        break;
    }
}

// Text made of spaces counts as empty. The text comes back trimmed, so " Fan " gives "Fan", but
// the fallback is returned as it stands.
QString orIfEmpty(const QString& text, const QString& fallback)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? fallback : t;
}

} // namespace

// Whether every table of the current schema is there with every one of its columns.
bool hasCurrentShape(SqlConnection& db)
{
    // Names alone are compared: column types, column order, extra columns and indexes play no part
    // in the answer. The table is checked before its columns, and the first gap ends the search.
    for (const Schema::Table& table : Schema::tables()) {
        if (!db.tableExists(table.name))
            return false;
        const QSet<QString> present = columnNames(db, table.name);
        for (const Schema::Column& column : table.columns) {
            if (!present.contains(column.name))
                return false;
        }
    }
    return true;
}

void upgrade(SqlConnection& db, int oldVersion)
{
    // The steps that create tables, indexes and columns change nothing that is already there,
    // and the two that rewrite rows are guarded by what they add (step 16 by its new column,
    // step 29 by the directory tables), so a damaged version number never moves data.
    if (hasCurrentShape(db))
        qWarning().noquote() << QStringLiteral("The store's version reads %1 but it already has every table and "
                                               "column of version %2: marked %2, no data moved")
                                    .arg(oldVersion)
                                    .arg(Schema::kVersion);
    // The steps run even when the shape is already current, because that check does not look at
    // indexes and a missing one is still created here. The check decides nothing but the warning.
    upgradeUpTo(db, oldVersion, Schema::kVersion);
}

void upgradeUpTo(SqlConnection& db, int oldVersion, int lastStep)
{
    // There is no step 1, so an old version of 0 or 1 starts at step 2. From version 27 with a
    // last step of 30, steps 28, 29 and 30 run; a last step of 35 is cut to Schema::kVersion, and
    // an old version at or above the limit runs nothing.
    for (int step = std::max(oldVersion + 1, 2); step <= std::min(lastStep, Schema::kVersion); ++step)
        runStep(db, step);
}

// Must run once per store: afterwards `finalItemId` holds a retail product's id, and a second run
// would take that number for a spare part's id and move the stock of an unrelated part. Nothing in
// here detects this; step 29 makes the check before calling.
void migrateLegacyInventoryAssemblyFinalItemsToRetailProducts(SqlConnection& db)
{
    std::vector<InventoryAssemblyModel> assemblies;
    {
        // All assemblies are read before anything is written, and the block ends the statement
        // first, so the updates to inventory_assemblies below do not disturb a running read. The
        // id order decides which assembly creates the product and which ones add to it.
        SqlStatement st(db, QStringLiteral("SELECT * FROM inventory_assemblies ORDER BY id ASC"));
        while (st.step())
            assemblies.push_back(InventoryAssemblyModel::fromMap(st.row()));
    }
    // Maps a part's old id to the product made from it in this run, which is what keeps several
    // assemblies of one part on a single product.
    QHash<qint64, qint64> productForItem;
    for (const InventoryAssemblyModel& assembly : assemblies) {
        const qint64 oldId = assembly.finalItemId;
        // An assembly without a valid part id, or whose part no longer exists, is skipped whole
        // and keeps its old values.
        if (oldId < 1)
            continue;
        // The part is read anew for each assembly because an earlier one may already have taken
        // some of its stock.
        const auto itemRow = firstRow(db, QStringLiteral("SELECT * FROM inventory_items WHERE id = ?"), {oldId});
        if (!itemRow)
            continue;
        const InventoryItemModel item = InventoryItemModel::fromMap(*itemRow);
        const qint64 now = Clock::instance().nowMs();
        // Moves what was produced, but no more than the part still has; a negative produced amount
        // counts as 0. With 8 in stock and two assemblies of 5 and 6, the first moves 5 and leaves
        // 3, the second moves 3 and leaves 0, so the product ends with the same 8.
        const qint64 moved = std::min(item.quantity, std::max<qint64>(0, assembly.quantityProduced));
        const QString finalName = orIfEmpty(assembly.finalItemName, item.name);
        const QString finalSku = orIfEmpty(assembly.finalItemSku, item.sku);

        if (!productForItem.contains(oldId)) {
            // The first assembly of a part sets the product's name, SKU, category, location and
            // note, which later ones do not change. The product is created even when `moved` is 0,
            // since the assembly needs a product to point at. A cost that is not positive falls
            // back to the part's cost, and a part without a location gives NULL.
            db.execute(QStringLiteral(
                           "INSERT INTO retail_products (name, sku, category, locationId, quantity, minQuantity, "
                           "costPrice, sellPrice, note, createdAt, updatedAt) VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?)"),
                       {finalName, finalSku, item.category,
                        item.locationId ? SqlValue(*item.locationId) : SqlValue(), moved,
                        assembly.unitCost > 0 ? assembly.unitCost : item.unitCost, assembly.suggestedSellPrice,
                        orIfEmpty(assembly.note, QStringLiteral("منتج من التجميع")),
                        assembly.createdAt >= 1 ? assembly.createdAt : now, now});
            // The id has to be read before any other insert on this connection replaces it.
            productForItem.insert(oldId, db.lastInsertRowId());
        } else {
            const qint64 productId = productForItem.value(oldId);
            const auto productRow =
                firstRow(db, QStringLiteral("SELECT * FROM retail_products WHERE id = ?"), {productId});
            if (productRow) {
                // Stock adds up on the product, while prices are replaced by the later assembly
                // when it has a positive one. Unit costs of 40, 0 and 45 in id order leave 40, 40
                // and then 45.
                const RetailProductModel product = RetailProductModel::fromMap(*productRow);
                db.execute(QStringLiteral("UPDATE retail_products SET quantity = ?, costPrice = ?, sellPrice = ?, "
                                          "updatedAt = ? WHERE id = ?"),
                           {product.quantity + moved, assembly.unitCost > 0 ? assembly.unitCost : product.costPrice,
                            assembly.suggestedSellPrice > 0 ? assembly.suggestedSellPrice : product.sellPrice, now,
                            productId});
            }
        }
        // The part itself stays in the inventory, even with 0 left; its row is written just when
        // stock really moved.
        if (moved > 0) {
            db.execute(QStringLiteral("UPDATE inventory_items SET quantity = ?, updatedAt = ? WHERE id = ?"),
                       {item.quantity - moved, now, oldId});
        }
        // Done for each assembly that was not skipped, also when no stock moved. Name and SKU are
        // stored with their fallbacks filled in, so they may differ from the product's when a
        // later assembly used another name.
        db.execute(QStringLiteral("UPDATE inventory_assemblies SET finalItemId = ?, finalItemName = ?, "
                                  "finalItemSku = ? WHERE id = ?"),
                   {productForItem.value(oldId), finalName, finalSku, assembly.id.value_or(0)});
    }
}

// Adds the same column as step 21, with the same declaration; the two must stay alike so that a
// store gets the same column either way. The `devices` table must already exist, as a missing one
// also looks like a missing column and the ALTER would fail.
void ensureDevicePartFromInventoryColumn(SqlConnection& db)
{
    if (!columnNames(db, QStringLiteral("devices")).contains(QStringLiteral("partFromInventory")))
        db.exec(QStringLiteral("ALTER TABLE devices ADD COLUMN partFromInventory INTEGER NOT NULL DEFAULT 0"));
}

} // namespace SchemaUpgrades
