#include "data/inventory_records.h"
#include "data/json_limits.h"

#include "data/record_fields.h"

InventoryItemModel InventoryItemModel::fromMap(const SqlRow& row)
{
    const RowReader r(row, "InventoryItemModel");
    InventoryItemModel i;
    i.id = r.id(true);
    i.name = r.text(u"name");
    i.sku = r.text(u"sku");
    i.category = r.text(u"category");
    i.locationId = r.optionalInteger(u"locationId");
    i.supplierName = r.text(u"supplierName");
    i.supplierPhone = r.text(u"supplierPhone");
    i.quantity = r.integer(u"quantity");
    i.minQuantity = r.integer(u"minQuantity");
    i.unitCost = r.real(u"unitCost");
    i.note = r.text(u"note");
    i.createdAt = r.time(u"createdAt");
    i.updatedAt = r.time(u"updatedAt");
    return i;
}

SqlRow InventoryItemModel::toMap() const
{
    SqlRow m;
    m.append(QStringLiteral("id"), optionalValue(id));
    m.append(QStringLiteral("name"), name);
    m.append(QStringLiteral("sku"), sku);
    m.append(QStringLiteral("category"), category);
    m.append(QStringLiteral("locationId"), optionalValue(locationId));
    m.append(QStringLiteral("supplierName"), supplierName);
    m.append(QStringLiteral("supplierPhone"), supplierPhone);
    m.append(QStringLiteral("quantity"), quantity);
    m.append(QStringLiteral("minQuantity"), minQuantity);
    m.append(QStringLiteral("unitCost"), unitCost);
    m.append(QStringLiteral("note"), note);
    m.append(QStringLiteral("createdAt"), createdAt);
    m.append(QStringLiteral("updatedAt"), updatedAt);
    return m;
}

InventoryPurchaseModel InventoryPurchaseModel::fromMap(const SqlRow& row)
{
    const RowReader r(row, "InventoryPurchaseModel");
    InventoryPurchaseModel p;
    p.id = r.id();
    p.itemId = r.integer(u"itemId");
    p.itemName = r.text(u"itemName");
    p.supplierName = r.text(u"supplierName");
    p.supplierPhone = r.text(u"supplierPhone");
    p.invoiceNo = r.text(u"invoiceNo");
    p.quantity = r.integer(u"quantity");
    p.unitCost = r.real(u"unitCost");
    p.note = r.text(u"note");
    p.purchasedAt = r.time(u"purchasedAt");
    p.createdAt = r.time(u"createdAt");
    return p;
}

SqlRow InventoryPurchaseModel::toMap() const
{
    SqlRow m;
    m.append(QStringLiteral("id"), optionalValue(id));
    m.append(QStringLiteral("itemId"), itemId);
    m.append(QStringLiteral("itemName"), itemName);
    m.append(QStringLiteral("supplierName"), supplierName);
    m.append(QStringLiteral("supplierPhone"), supplierPhone);
    m.append(QStringLiteral("invoiceNo"), invoiceNo);
    m.append(QStringLiteral("quantity"), quantity);
    m.append(QStringLiteral("unitCost"), unitCost);
    m.append(QStringLiteral("note"), note);
    m.append(QStringLiteral("purchasedAt"), purchasedAt);
    m.append(QStringLiteral("createdAt"), createdAt);
    return m;
}

InventorySaleModel InventorySaleModel::fromMap(const SqlRow& row)
{
    const RowReader r(row, "InventorySaleModel");
    InventorySaleModel s;
    s.id = r.id();
    s.receiptNo = r.text(u"receiptNo");
    s.itemId = r.integer(u"itemId");
    s.itemName = r.text(u"itemName");
    s.buyerName = r.text(u"buyerName");
    s.buyerPhone = r.text(u"buyerPhone");
    s.invoiceNo = r.text(u"invoiceNo");
    s.quantity = r.integer(u"quantity");
    s.unitCost = r.real(u"unitCost");
    s.sellUnitPrice = r.real(u"sellUnitPrice");
    s.totalCost = r.real(u"totalCost");
    s.totalAmount = r.real(u"totalAmount");
    // Sales from before partial payments carry no paid amount: they were paid in full.
    s.paidAmount = r.real(u"paidAmount", s.totalAmount);
    s.profit = r.real(u"profit");
    s.note = r.text(u"note");
    s.soldAt = r.time(u"soldAt");
    s.createdAt = r.time(u"createdAt");
    return s;
}

SqlRow InventorySaleModel::toMap() const
{
    SqlRow m;
    m.append(QStringLiteral("id"), optionalValue(id));
    m.append(QStringLiteral("receiptNo"), receiptNo);
    m.append(QStringLiteral("itemId"), itemId);
    m.append(QStringLiteral("itemName"), itemName);
    m.append(QStringLiteral("buyerName"), buyerName);
    m.append(QStringLiteral("buyerPhone"), buyerPhone);
    m.append(QStringLiteral("invoiceNo"), invoiceNo);
    m.append(QStringLiteral("quantity"), quantity);
    m.append(QStringLiteral("unitCost"), unitCost);
    m.append(QStringLiteral("sellUnitPrice"), sellUnitPrice);
    m.append(QStringLiteral("totalCost"), totalCost);
    m.append(QStringLiteral("totalAmount"), totalAmount);
    m.append(QStringLiteral("paidAmount"), paidAmount);
    m.append(QStringLiteral("profit"), profit);
    m.append(QStringLiteral("note"), note);
    m.append(QStringLiteral("soldAt"), soldAt);
    m.append(QStringLiteral("createdAt"), createdAt);
    return m;
}

InventorySaleReturnModel InventorySaleReturnModel::fromMap(const SqlRow& row)
{
    const RowReader r(row, "InventorySaleReturnModel");
    InventorySaleReturnModel x;
    x.id = r.id();
    x.saleId = r.integer(u"saleId");
    x.receiptNo = r.text(u"receiptNo");
    x.itemId = r.integer(u"itemId");
    x.itemName = r.text(u"itemName");
    x.quantity = r.integer(u"quantity");
    x.unitCost = r.real(u"unitCost");
    x.sellUnitPrice = r.real(u"sellUnitPrice");
    x.refundAmount = r.real(u"refundAmount");
    x.debtReductionAmount = r.real(u"debtReductionAmount");
    x.cashRefundAmount = r.real(u"cashRefundAmount");
    x.costAmount = r.real(u"costAmount");
    x.profitImpact = r.real(u"profitImpact");
    x.note = r.text(u"note");
    x.returnedAt = r.time(u"returnedAt");
    x.createdAt = r.time(u"createdAt");
    return x;
}

SqlRow InventorySaleReturnModel::toMap() const
{
    SqlRow m;
    m.append(QStringLiteral("id"), optionalValue(id));
    m.append(QStringLiteral("saleId"), saleId);
    m.append(QStringLiteral("receiptNo"), receiptNo);
    m.append(QStringLiteral("itemId"), itemId);
    m.append(QStringLiteral("itemName"), itemName);
    m.append(QStringLiteral("quantity"), quantity);
    m.append(QStringLiteral("unitCost"), unitCost);
    m.append(QStringLiteral("sellUnitPrice"), sellUnitPrice);
    m.append(QStringLiteral("refundAmount"), refundAmount);
    m.append(QStringLiteral("debtReductionAmount"), debtReductionAmount);
    m.append(QStringLiteral("cashRefundAmount"), cashRefundAmount);
    m.append(QStringLiteral("costAmount"), costAmount);
    m.append(QStringLiteral("profitImpact"), profitImpact);
    m.append(QStringLiteral("note"), note);
    m.append(QStringLiteral("returnedAt"), returnedAt);
    m.append(QStringLiteral("createdAt"), createdAt);
    return m;
}

InventoryDamageModel InventoryDamageModel::fromMap(const SqlRow& row)
{
    const RowReader r(row, "InventoryDamageModel");
    InventoryDamageModel d;
    d.id = r.id();
    d.itemId = r.integer(u"itemId");
    d.deviceId = r.optionalInteger(u"deviceId");
    d.deviceTicketId = r.text(u"deviceTicketId");
    d.itemName = r.text(u"itemName");
    d.supplierName = r.text(u"supplierName");
    d.supplierPhone = r.text(u"supplierPhone");
    d.quantity = r.integer(u"quantity");
    d.unitCost = r.real(u"unitCost");
    d.totalCost = r.real(u"totalCost");
    d.resolution = inventoryDamageResolutionFromStorage(r.text(u"resolution"));
    d.note = r.text(u"note");
    d.damagedAt = r.time(u"damagedAt");
    d.createdAt = r.time(u"createdAt");
    return d;
}

SqlRow InventoryDamageModel::toMap() const
{
    SqlRow m;
    m.append(QStringLiteral("id"), optionalValue(id));
    m.append(QStringLiteral("itemId"), itemId);
    m.append(QStringLiteral("deviceId"), optionalValue(deviceId));
    m.append(QStringLiteral("deviceTicketId"), deviceTicketId);
    m.append(QStringLiteral("itemName"), itemName);
    m.append(QStringLiteral("supplierName"), supplierName);
    m.append(QStringLiteral("supplierPhone"), supplierPhone);
    m.append(QStringLiteral("quantity"), quantity);
    m.append(QStringLiteral("unitCost"), unitCost);
    m.append(QStringLiteral("totalCost"), totalCost);
    m.append(QStringLiteral("resolution"), toStorage(resolution));
    m.append(QStringLiteral("note"), note);
    m.append(QStringLiteral("damagedAt"), damagedAt);
    m.append(QStringLiteral("createdAt"), createdAt);
    return m;
}

double InventoryDamageModel::workshopLossAmount() const
{
    return resolution == InventoryDamageResolution::WorkshopLoss ? totalCost : 0.0;
}

InventoryAssemblyComponentModel InventoryAssemblyComponentModel::fromMap(const SqlRow& row)
{
    const RowReader r(row, "InventoryAssemblyComponentModel");
    InventoryAssemblyComponentModel c;
    c.itemId = r.integer(u"itemId");
    c.itemName = r.text(u"itemName");
    c.quantityPerUnit = r.integer(u"quantityPerUnit");
    c.totalQuantity = r.integer(u"totalQuantity");
    c.unitCost = r.real(u"unitCost");
    c.lineCost = r.real(u"lineCost");
    return c;
}

SqlRow InventoryAssemblyComponentModel::toMap() const
{
    SqlRow m;
    m.append(QStringLiteral("itemId"), itemId);
    m.append(QStringLiteral("itemName"), itemName);
    m.append(QStringLiteral("quantityPerUnit"), quantityPerUnit);
    m.append(QStringLiteral("totalQuantity"), totalQuantity);
    m.append(QStringLiteral("unitCost"), unitCost);
    m.append(QStringLiteral("lineCost"), lineCost);
    return m;
}

InventoryAssemblyModel InventoryAssemblyModel::fromMap(const SqlRow& row)
{
    const RowReader r(row, "InventoryAssemblyModel");
    InventoryAssemblyModel a;
    a.id = r.id();
    a.finalItemId = r.integer(u"finalItemId");
    a.finalItemName = r.text(u"finalItemName");
    a.finalItemSku = r.text(u"finalItemSku");
    a.quantityProduced = r.integer(u"quantityProduced");
    a.unitCost = r.real(u"unitCost");
    a.extraUnitCost = r.real(u"extraUnitCost");
    a.suggestedSellPrice = r.real(u"suggestedSellPrice");
    a.componentsJson = r.has(u"componentsJson") ? r.text(u"componentsJson") : QStringLiteral("[]");
    a.note = r.text(u"note");
    a.assembledAt = r.time(u"assembledAt");
    a.createdAt = r.time(u"createdAt");
    return a;
}

SqlRow InventoryAssemblyModel::toMap() const
{
    SqlRow m;
    m.append(QStringLiteral("id"), optionalValue(id));
    m.append(QStringLiteral("finalItemId"), finalItemId);
    m.append(QStringLiteral("finalItemName"), finalItemName);
    m.append(QStringLiteral("finalItemSku"), finalItemSku);
    m.append(QStringLiteral("quantityProduced"), quantityProduced);
    m.append(QStringLiteral("unitCost"), unitCost);
    m.append(QStringLiteral("extraUnitCost"), extraUnitCost);
    m.append(QStringLiteral("suggestedSellPrice"), suggestedSellPrice);
    m.append(QStringLiteral("componentsJson"), componentsJson);
    m.append(QStringLiteral("note"), note);
    m.append(QStringLiteral("assembledAt"), assembledAt);
    m.append(QStringLiteral("createdAt"), createdAt);
    return m;
}

std::vector<InventoryAssemblyComponentModel> InventoryAssemblyModel::components() const
{
    const auto json = parseJsonWithinDepth(componentsJson.toStdString()).value_or(nullptr);
    if (!json.is_array())
        return {};
    std::vector<InventoryAssemblyComponentModel> list;
    try {
        for (const auto& element : json) {
            if (!element.is_object())
                continue;
            auto component = InventoryAssemblyComponentModel::fromMap(rowFromJsonObject(element));
            if (component.itemId >= 1 && component.totalQuantity >= 1)
                list.push_back(std::move(component));
        }
    } catch (const RecordError&) {
        return {};
    }
    return list;
}

double InventoryAssemblyModel::suggestedTotalProfit() const
{
    return (suggestedSellPrice - unitCost) * double(quantityProduced);
}

QString InventoryAssemblyModel::componentsToJson(const std::vector<InventoryAssemblyComponentModel>& list)
{
    auto json = nlohmann::ordered_json::array();
    for (const auto& component : list)
        json.push_back(jsonObjectFromRow(component.toMap()));
    return QString::fromStdString(json.dump());
}

ProductLocationModel ProductLocationModel::fromMap(const SqlRow& row)
{
    const RowReader r(row, "ProductLocationModel");
    ProductLocationModel l;
    l.id = r.id();
    l.name = r.text(u"name");
    l.code = r.text(u"code");
    l.description = r.text(u"description");
    l.isActive = r.flag(u"isActive", true);
    l.createdAt = r.time(u"createdAt");
    l.updatedAt = r.time(u"updatedAt");
    return l;
}

SqlRow ProductLocationModel::toMap() const
{
    SqlRow m;
    m.append(QStringLiteral("id"), optionalValue(id));
    m.append(QStringLiteral("name"), name);
    m.append(QStringLiteral("code"), code);
    m.append(QStringLiteral("description"), description);
    m.append(QStringLiteral("isActive"), flagValue(isActive));
    m.append(QStringLiteral("createdAt"), createdAt);
    m.append(QStringLiteral("updatedAt"), updatedAt);
    return m;
}
