#pragma once

#include "data/record_codes.h"
#include "data/compact_optional.h"
#include "data/record_text.h"
#include "data/sql_connection.h"

#include <QtCore/QString>

#include <optional>
#include <span>
#include <vector>

template <typename Record>
struct RecordColumn;

// One spare part in stock (inventory_items). Its id accepts only integers.
struct InventoryItemModel
{
    std::optional<qint64> id;
    QString name;
    QString sku;
    QString category;
    std::optional<qint64> locationId;
    QString supplierName;
    QString supplierPhone;
    qint64 quantity = 0;
    qint64 minQuantity = 0;
    double unitCost = 0.0;
    QString note;
    qint64 createdAt = 0;
    qint64 updatedAt = 0;

    static constexpr const char* kRecordName = "InventoryItemModel";
    static std::span<const RecordColumn<InventoryItemModel>> columns();
    static InventoryItemModel fromMap(const SqlRow& row);
    SqlRow toMap() const;
};

// A restocking purchase. The table's deviceId and deviceTicketId are not part of it: no
// operation fills them, so rows written from it leave them at their defaults.
struct InventoryPurchaseModel
{
    std::optional<qint64> id;
    qint64 itemId = 0;
    QString itemName;
    QString supplierName;
    QString supplierPhone;
    QString invoiceNo;
    qint64 quantity = 0;
    double unitCost = 0.0;
    QString note;
    qint64 purchasedAt = 0;
    qint64 createdAt = 0;

    static constexpr const char* kRecordName = "InventoryPurchaseModel";
    static std::span<const RecordColumn<InventoryPurchaseModel>> columns();
    static InventoryPurchaseModel fromMap(const SqlRow& row);
    SqlRow toMap() const;
};

struct InventorySaleModel
{
    CompactOptional<qint64> id;
    RecordText receiptNo;
    qint64 itemId = 0;
    RecordText itemName;
    RecordText buyerName;
    RecordText buyerPhone;
    RecordText invoiceNo;
    qint64 quantity = 0;
    double unitCost = 0.0;
    double sellUnitPrice = 0.0;
    double totalCost = 0.0;
    double totalAmount = 0.0;
    double paidAmount = 0.0;  // a row without it was paid in full
    double profit = 0.0;
    RecordText note;
    qint64 soldAt = 0;
    qint64 createdAt = 0;

    static constexpr const char* kRecordName = "InventorySaleModel";
    static std::span<const RecordColumn<InventorySaleModel>> columns();
    static InventorySaleModel fromMap(const SqlRow& row);
    SqlRow toMap() const;
};

struct InventorySaleReturnModel
{
    std::optional<qint64> id;
    qint64 saleId = 0;
    QString receiptNo;
    qint64 itemId = 0;
    QString itemName;
    qint64 quantity = 0;
    double unitCost = 0.0;
    double sellUnitPrice = 0.0;
    double refundAmount = 0.0;
    double debtReductionAmount = 0.0;
    double cashRefundAmount = 0.0;
    double costAmount = 0.0;
    double profitImpact = 0.0;
    QString note;
    qint64 returnedAt = 0;
    qint64 createdAt = 0;

    static constexpr const char* kRecordName = "InventorySaleReturnModel";
    static std::span<const RecordColumn<InventorySaleReturnModel>> columns();
    static InventorySaleReturnModel fromMap(const SqlRow& row);
    SqlRow toMap() const;
};

struct InventoryDamageModel
{
    std::optional<qint64> id;
    qint64 itemId = 0;
    std::optional<qint64> deviceId;
    QString deviceTicketId;
    QString itemName;
    QString supplierName;
    QString supplierPhone;
    qint64 quantity = 0;
    double unitCost = 0.0;
    double totalCost = 0.0;
    InventoryDamageResolution resolution = InventoryDamageResolution::WorkshopLoss;
    QString note;
    qint64 damagedAt = 0;
    qint64 createdAt = 0;

    static constexpr const char* kRecordName = "InventoryDamageModel";
    static std::span<const RecordColumn<InventoryDamageModel>> columns();
    static InventoryDamageModel fromMap(const SqlRow& row);
    SqlRow toMap() const;
    // What the workshop itself loses: nothing when the supplier takes the part back.
    double workshopLossAmount() const;
};

// One spare part consumed by an assembly; an element of componentsJson.
struct InventoryAssemblyComponentModel
{
    qint64 itemId = 0;
    QString itemName;
    qint64 quantityPerUnit = 0;
    qint64 totalQuantity = 0;
    double unitCost = 0.0;
    double lineCost = 0.0;

    static constexpr const char* kRecordName = "InventoryAssemblyComponentModel";
    static std::span<const RecordColumn<InventoryAssemblyComponentModel>> columns();
    static InventoryAssemblyComponentModel fromMap(const SqlRow& row);
    SqlRow toMap() const;
};

// An assembly that consumed spare parts and produced a retail product (finalItemId).
struct InventoryAssemblyModel
{
    std::optional<qint64> id;
    qint64 finalItemId = 0;
    QString finalItemName;
    QString finalItemSku;
    qint64 quantityProduced = 0;
    double unitCost = 0.0;
    double extraUnitCost = 0.0;
    double suggestedSellPrice = 0.0;
    QString componentsJson = QStringLiteral("[]");
    QString note;
    qint64 assembledAt = 0;
    qint64 createdAt = 0;

    static constexpr const char* kRecordName = "InventoryAssemblyModel";
    static std::span<const RecordColumn<InventoryAssemblyModel>> columns();
    static InventoryAssemblyModel fromMap(const SqlRow& row);
    SqlRow toMap() const;
    // The components read from componentsJson; any damage in the text gives none at all,
    // so a partly readable list never returns only some of the parts to stock.
    std::vector<InventoryAssemblyComponentModel> components() const;
    double suggestedTotalProfit() const;
    // The JSON text of a list of components, as componentsJson holds it.
    static QString componentsToJson(const std::vector<InventoryAssemblyComponentModel>& list);
};

// A shelf or bin that items and retail products refer to by locationId.
struct ProductLocationModel
{
    std::optional<qint64> id;
    QString name;
    QString code;
    QString description;
    bool isActive = true;
    qint64 createdAt = 0;
    qint64 updatedAt = 0;

    static constexpr const char* kRecordName = "ProductLocationModel";
    static std::span<const RecordColumn<ProductLocationModel>> columns();
    static ProductLocationModel fromMap(const SqlRow& row);
    SqlRow toMap() const;
};

// A category name and how many records use it (0 when read from the directory).
struct CategoryUsageProfile
{
    QString name;
    qint64 usageCount = 0;
};

// A supplier and how many records name it (0 when read from the directory).
struct InventorySupplierProfile
{
    QString name;
    QString phone;
    qint64 usageCount = 0;
};
