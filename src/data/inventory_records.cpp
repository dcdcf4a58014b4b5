/*
 * Ties each inventory record type to its stored form through one constant table that lists a field
 * with its SQL declaration. columns() hands the table out as a span, while fromMap and toMap name
 * no field themselves and go through the shared templates recordFromRow and recordToRow. A new
 * field therefore needs both a struct member and a table entry. The assembly record also nests a
 * second record type: its components are kept as JSON text in one column, written by
 * componentsToJson and read back by components(). That text passes through the component's own
 * toMap and fromMap, so both directions use the same field names.
 */
#include "data/inventory_records.h"
#include "data/json_limits.h"

#include "data/record_columns.h"
#include "data/record_fields.h"

#include <nlohmann/json.hpp>

namespace {

// locationId is the one column here, besides the id, that may be null, matching its std::optional
// member: an item without a shelf has no location. name, createdAt and updatedAt are NOT NULL
// without a default, so an insert that leaves one of them out fails, while the other columns fall
// back to an empty text or 0. AUTOINCREMENT keeps SQLite from handing the id of a deleted item to
// a new one, so old purchases and sales never point at a different part.
const RecordColumn<InventoryItemModel> kInventoryItemColumns[] = {
    KORVANTA_COLUMN(InventoryItemModel, id, "INTEGER PRIMARY KEY AUTOINCREMENT", .strict = true),
    KORVANTA_COLUMN(InventoryItemModel, name, "TEXT NOT NULL"),
    KORVANTA_COLUMN(InventoryItemModel, sku, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(InventoryItemModel, category, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(InventoryItemModel, locationId, "INTEGER"),
    KORVANTA_COLUMN(InventoryItemModel, supplierName, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(InventoryItemModel, supplierPhone, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(InventoryItemModel, quantity, "INTEGER NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(InventoryItemModel, minQuantity, "INTEGER NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(InventoryItemModel, unitCost, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(InventoryItemModel, note, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(InventoryItemModel, createdAt, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(InventoryItemModel, updatedAt, "INTEGER NOT NULL"),
};

} // namespace

// The span views an array with static storage, so it stays valid for the whole run and the caller
// frees nothing. The same holds for the other columns() functions below.
std::span<const RecordColumn<InventoryItemModel>> InventoryItemModel::columns()
{
    return kInventoryItemColumns;
}

InventoryItemModel InventoryItemModel::fromMap(const SqlRow& row)
{
    return recordFromRow<InventoryItemModel>(row);
}

SqlRow InventoryItemModel::toMap() const
{
    return recordToRow(*this);
}

namespace {

// deviceId and deviceTicketId are declared as stored columns because the struct has no such
// members. An insert can leave both out: deviceId allows null and deviceTicketId has a default.
// supplierName has no default here, unlike in the item table, so a purchase row must give one,
// even if it is an empty text.
const RecordColumn<InventoryPurchaseModel> kInventoryPurchaseColumns[] = {
    KORVANTA_COLUMN(InventoryPurchaseModel, id, "INTEGER PRIMARY KEY AUTOINCREMENT"),
    KORVANTA_COLUMN(InventoryPurchaseModel, itemId, "INTEGER NOT NULL"),
    KORVANTA_STORED_COLUMN(InventoryPurchaseModel, deviceId, "INTEGER"),
    KORVANTA_STORED_COLUMN(InventoryPurchaseModel, deviceTicketId, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(InventoryPurchaseModel, itemName, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(InventoryPurchaseModel, supplierName, "TEXT NOT NULL"),
    KORVANTA_COLUMN(InventoryPurchaseModel, supplierPhone, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(InventoryPurchaseModel, invoiceNo, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(InventoryPurchaseModel, quantity, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(InventoryPurchaseModel, unitCost, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(InventoryPurchaseModel, note, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(InventoryPurchaseModel, purchasedAt, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(InventoryPurchaseModel, createdAt, "INTEGER NOT NULL"),
};

} // namespace

std::span<const RecordColumn<InventoryPurchaseModel>> InventoryPurchaseModel::columns()
{
    return kInventoryPurchaseColumns;
}

InventoryPurchaseModel InventoryPurchaseModel::fromMap(const SqlRow& row)
{
    return recordFromRow<InventoryPurchaseModel>(row);
}

SqlRow InventoryPurchaseModel::toMap() const
{
    return recordToRow(*this);
}

namespace {

// Sales from before partial payments carry no paid amount: they were paid in full.
void readInventorySalePaidAmount(InventorySaleModel& sale, SqlValue& value, const ColumnPlace& place)
{
    // The fallback is the total as it stands at this moment, so totalAmount must be read before
    // paidAmount; keep it ahead in the table below. With a total of 250 and no paid amount the
    // sale reads as 250 paid; if the total were still at its initial 0, the same sale would read
    // as 0 paid.
    sale.paidAmount = FieldRead::real(value, sale.totalAmount, place);
}

// receiptNo is UNIQUE and has no default, so a second sale with the same receipt number is refused
// by the database, and so is a sale without one. The SQL default of paidAmount is 0, not the
// total: an insert that omits the column stores a sale with nothing paid, so writers must give the
// amount. totalCost, totalAmount and profit are stored values that this table does not derive from
// quantity and unit prices; code that changes one has to keep the others in step.
const RecordColumn<InventorySaleModel> kInventorySaleColumns[] = {
    KORVANTA_COLUMN(InventorySaleModel, id, "INTEGER PRIMARY KEY AUTOINCREMENT"),
    KORVANTA_COLUMN(InventorySaleModel, receiptNo, "TEXT NOT NULL UNIQUE"),
    KORVANTA_COLUMN(InventorySaleModel, itemId, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(InventorySaleModel, itemName, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(InventorySaleModel, buyerName, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(InventorySaleModel, buyerPhone, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(InventorySaleModel, invoiceNo, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(InventorySaleModel, quantity, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(InventorySaleModel, unitCost, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(InventorySaleModel, sellUnitPrice, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(InventorySaleModel, totalCost, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(InventorySaleModel, totalAmount, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_SPECIAL_COLUMN(InventorySaleModel, paidAmount, "REAL NOT NULL DEFAULT 0", readInventorySalePaidAmount),
    KORVANTA_COLUMN(InventorySaleModel, profit, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(InventorySaleModel, note, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(InventorySaleModel, soldAt, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(InventorySaleModel, createdAt, "INTEGER NOT NULL"),
};

} // namespace

std::span<const RecordColumn<InventorySaleModel>> InventorySaleModel::columns()
{
    return kInventorySaleColumns;
}

InventorySaleModel InventorySaleModel::fromMap(const SqlRow& row)
{
    return recordFromRow<InventorySaleModel>(row);
}

SqlRow InventorySaleModel::toMap() const
{
    return recordToRow(*this);
}

namespace {

// receiptNo repeats the number of the sale and is not UNIQUE here, so these declarations allow
// several returns against one sale. The refund is kept next to its debt and cash parts as three
// separate columns, and nothing here checks that they agree.
const RecordColumn<InventorySaleReturnModel> kInventorySaleReturnColumns[] = {
    KORVANTA_COLUMN(InventorySaleReturnModel, id, "INTEGER PRIMARY KEY AUTOINCREMENT"),
    KORVANTA_COLUMN(InventorySaleReturnModel, saleId, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(InventorySaleReturnModel, receiptNo, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(InventorySaleReturnModel, itemId, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(InventorySaleReturnModel, itemName, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(InventorySaleReturnModel, quantity, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(InventorySaleReturnModel, unitCost, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(InventorySaleReturnModel, sellUnitPrice, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(InventorySaleReturnModel, refundAmount, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(InventorySaleReturnModel, debtReductionAmount, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(InventorySaleReturnModel, cashRefundAmount, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(InventorySaleReturnModel, costAmount, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(InventorySaleReturnModel, profitImpact, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(InventorySaleReturnModel, note, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(InventorySaleReturnModel, returnedAt, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(InventorySaleReturnModel, createdAt, "INTEGER NOT NULL"),
};

} // namespace

std::span<const RecordColumn<InventorySaleReturnModel>> InventorySaleReturnModel::columns()
{
    return kInventorySaleReturnColumns;
}

InventorySaleReturnModel InventorySaleReturnModel::fromMap(const SqlRow& row)
{
    return recordFromRow<InventorySaleReturnModel>(row);
}

SqlRow InventorySaleReturnModel::toMap() const
{
    return recordToRow(*this);
}

namespace {

// resolution is kept as a text code: inventoryDamageResolutionFromStorage turns the text into the
// enum and storedCode turns it back. The SQL default 'workshop_loss' and the struct's initial
// WorkshopLoss have to keep meaning the same case, or a row written without the column would read
// differently from a fresh record. deviceId may be null, for damage that belongs to no device.
const RecordColumn<InventoryDamageModel> kInventoryDamageColumns[] = {
    KORVANTA_COLUMN(InventoryDamageModel, id, "INTEGER PRIMARY KEY AUTOINCREMENT"),
    KORVANTA_COLUMN(InventoryDamageModel, itemId, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(InventoryDamageModel, deviceId, "INTEGER"),
    KORVANTA_COLUMN(InventoryDamageModel, deviceTicketId, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(InventoryDamageModel, itemName, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(InventoryDamageModel, supplierName, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(InventoryDamageModel, supplierPhone, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(InventoryDamageModel, quantity, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(InventoryDamageModel, unitCost, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(InventoryDamageModel, totalCost, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_CODE_COLUMN(InventoryDamageModel, resolution, "TEXT NOT NULL DEFAULT 'workshop_loss'", inventoryDamageResolutionFromStorage, storedCode<InventoryDamageResolution>),
    KORVANTA_COLUMN(InventoryDamageModel, note, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(InventoryDamageModel, damagedAt, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(InventoryDamageModel, createdAt, "INTEGER NOT NULL"),
};

} // namespace

std::span<const RecordColumn<InventoryDamageModel>> InventoryDamageModel::columns()
{
    return kInventoryDamageColumns;
}

InventoryDamageModel InventoryDamageModel::fromMap(const SqlRow& row)
{
    return recordFromRow<InventoryDamageModel>(row);
}

SqlRow InventoryDamageModel::toMap() const
{
    return recordToRow(*this);
}

// Takes the stored totalCost as it is and does not multiply quantity by unitCost again. With a
// totalCost of 120, WorkshopLoss gives 120 and every other resolution gives 0, so a resolution
// added to the enum later counts as no loss until it is handled here.
double InventoryDamageModel::workshopLossAmount() const
{
    return resolution == InventoryDamageResolution::WorkshopLoss ? totalCost : 0.0;
}

namespace {

// The SQL declarations are null because components have no table of their own: they live only as
// objects inside componentsJson. Renaming a field here changes the keys of that JSON, and lists
// already stored would no longer match.
const RecordColumn<InventoryAssemblyComponentModel> kInventoryAssemblyComponentColumns[] = {
    KORVANTA_COLUMN(InventoryAssemblyComponentModel, itemId, nullptr),
    KORVANTA_COLUMN(InventoryAssemblyComponentModel, itemName, nullptr),
    KORVANTA_COLUMN(InventoryAssemblyComponentModel, quantityPerUnit, nullptr),
    KORVANTA_COLUMN(InventoryAssemblyComponentModel, totalQuantity, nullptr),
    KORVANTA_COLUMN(InventoryAssemblyComponentModel, unitCost, nullptr),
    KORVANTA_COLUMN(InventoryAssemblyComponentModel, lineCost, nullptr),
};

} // namespace

std::span<const RecordColumn<InventoryAssemblyComponentModel>> InventoryAssemblyComponentModel::columns()
{
    return kInventoryAssemblyComponentColumns;
}

// The row comes from a JSON object when components() calls this, not from a query, so its values
// are only as good as the stored text; components() checks the ids and quantities afterwards.
InventoryAssemblyComponentModel InventoryAssemblyComponentModel::fromMap(const SqlRow& row)
{
    return recordFromRow<InventoryAssemblyComponentModel>(row);
}

SqlRow InventoryAssemblyComponentModel::toMap() const
{
    return recordToRow(*this);
}

namespace {

// The default '[]' equals the struct's initial componentsJson, so an assembly stored without
// components reads back as an empty list. finalItemName and finalItemSku are copies kept beside
// finalItemId, so the row can still be read on its own.
const RecordColumn<InventoryAssemblyModel> kInventoryAssemblyColumns[] = {
    KORVANTA_COLUMN(InventoryAssemblyModel, id, "INTEGER PRIMARY KEY AUTOINCREMENT"),
    KORVANTA_COLUMN(InventoryAssemblyModel, finalItemId, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(InventoryAssemblyModel, finalItemName, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(InventoryAssemblyModel, finalItemSku, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(InventoryAssemblyModel, quantityProduced, "INTEGER NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(InventoryAssemblyModel, unitCost, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(InventoryAssemblyModel, extraUnitCost, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(InventoryAssemblyModel, suggestedSellPrice, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(InventoryAssemblyModel, componentsJson, "TEXT NOT NULL DEFAULT '[]'", .emptyListText = true),
    KORVANTA_COLUMN(InventoryAssemblyModel, note, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(InventoryAssemblyModel, assembledAt, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(InventoryAssemblyModel, createdAt, "INTEGER NOT NULL"),
};

} // namespace

std::span<const RecordColumn<InventoryAssemblyModel>> InventoryAssemblyModel::columns()
{
    return kInventoryAssemblyColumns;
}

InventoryAssemblyModel InventoryAssemblyModel::fromMap(const SqlRow& row)
{
    return recordFromRow<InventoryAssemblyModel>(row);
}

SqlRow InventoryAssemblyModel::toMap() const
{
    return recordToRow(*this);
}

// Reads the list in three stages: parse the text within the size and depth limits, require an
// array, then convert each element. Elements that are not objects, or that lack a usable item id
// or quantity, are passed over and the others kept; a RecordError gives up the whole list. An
// empty result can therefore mean no components or unreadable text, and callers cannot tell which.
std::vector<InventoryAssemblyComponentModel> InventoryAssemblyModel::components() const
{
    // A text that is too large, too deep or broken gives no value; value_or turns that into a JSON
    // null, which the array test below rejects along with any other non-array.
    const auto json = parseJsonTextInValue(componentsJson.toStdString()).value_or(nullptr);
    if (!json.is_array())
        return {};
    std::vector<InventoryAssemblyComponentModel> list;
    try {
        for (const auto& element : json) {
            if (!element.is_object())
                continue;
            auto component = InventoryAssemblyComponentModel::fromMap(rowFromJsonObject(element));
            // Item ids start at 1, and a part with no quantity consumed nothing. Item 7 with
            // totalQuantity 0 is dropped, with totalQuantity 1 it stays.
            if (component.itemId >= 1 && component.totalQuantity >= 1)
                list.push_back(std::move(component));
        }
    } catch (const RecordError&) {
        // Components read before the failing one are discarded too, so stock is never corrected
        // from the first half of a list.
        return {};
    }
    return list;
}

// A price of 150 at a unit cost of 110 for 5 units gives 40 * 5 = 200. The result is negative when
// the price lies below the cost. extraUnitCost is not subtracted here, so it counts only as far as
// unitCost already includes it.
double InventoryAssemblyModel::suggestedTotalProfit() const
{
    return (suggestedSellPrice - unitCost) * double(quantityProduced);
}

// Writes every component it is given, without the test components() applies: one with
// totalQuantity 0 is stored but does not come back.
QString InventoryAssemblyModel::componentsToJson(const std::vector<InventoryAssemblyComponentModel>& list)
{
    // Starting from an explicit array makes an empty list come out as "[]"; a default-constructed
    // JSON value would be written as "null", which components() does not accept as a list. The
    // ordered type keeps keys in the order they are added.
    auto json = nlohmann::ordered_json::array();
    for (const auto& component : list)
        json.push_back(jsonObjectFromRow(component.toMap()));
    return QString::fromStdString(json.dump());
}

namespace {

// A row without isActive reads as active: the fallback of 1 agrees with the SQL default and with
// the struct's initial true, and the three should change together. code is not UNIQUE, so two
// locations may share one.
const RecordColumn<ProductLocationModel> kProductLocationColumns[] = {
    KORVANTA_COLUMN(ProductLocationModel, id, "INTEGER PRIMARY KEY AUTOINCREMENT"),
    KORVANTA_COLUMN(ProductLocationModel, name, "TEXT NOT NULL"),
    KORVANTA_COLUMN(ProductLocationModel, code, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(ProductLocationModel, description, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(ProductLocationModel, isActive, "INTEGER NOT NULL DEFAULT 1", .fallback = 1),
    KORVANTA_COLUMN(ProductLocationModel, createdAt, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(ProductLocationModel, updatedAt, "INTEGER NOT NULL"),
};

} // namespace

std::span<const RecordColumn<ProductLocationModel>> ProductLocationModel::columns()
{
    return kProductLocationColumns;
}

ProductLocationModel ProductLocationModel::fromMap(const SqlRow& row)
{
    return recordFromRow<ProductLocationModel>(row);
}

SqlRow ProductLocationModel::toMap() const
{
    return recordToRow(*this);
}
