#include "data/retail_records.h"

#include "data/record_fields.h"

RetailProductModel RetailProductModel::fromMap(const SqlRow& row)
{
    const RowReader r(row, "RetailProductModel");
    RetailProductModel p;
    p.id = r.id();
    p.name = r.text(u"name");
    p.sku = r.text(u"sku");
    p.category = r.text(u"category");
    p.locationId = r.optionalInteger(u"locationId");
    p.quantity = r.integer(u"quantity");
    p.minQuantity = r.integer(u"minQuantity");
    p.costPrice = r.real(u"costPrice");
    p.sellPrice = r.real(u"sellPrice");
    p.note = r.text(u"note");
    p.createdAt = r.time(u"createdAt");
    p.updatedAt = r.time(u"updatedAt");
    return p;
}

SqlRow RetailProductModel::toMap() const
{
    SqlRow m;
    m.append(QStringLiteral("id"), optionalValue(id));
    m.append(QStringLiteral("name"), name);
    m.append(QStringLiteral("sku"), sku);
    m.append(QStringLiteral("category"), category);
    m.append(QStringLiteral("locationId"), optionalValue(locationId));
    m.append(QStringLiteral("quantity"), quantity);
    m.append(QStringLiteral("minQuantity"), minQuantity);
    m.append(QStringLiteral("costPrice"), costPrice);
    m.append(QStringLiteral("sellPrice"), sellPrice);
    m.append(QStringLiteral("note"), note);
    m.append(QStringLiteral("createdAt"), createdAt);
    m.append(QStringLiteral("updatedAt"), updatedAt);
    return m;
}

RetailSaleModel RetailSaleModel::fromMap(const SqlRow& row)
{
    const RowReader r(row, "RetailSaleModel");
    RetailSaleModel s;
    s.id = r.id();
    s.receiptNo = r.text(u"receiptNo");
    s.customerName = r.text(u"customerName");
    s.customerPhone = r.text(u"customerPhone");
    s.itemsCount = r.integer(u"itemsCount");
    s.subtotal = r.real(u"subtotal");
    s.discount = r.real(u"discount");
    s.total = r.real(u"total");
    // Sales from before partial payments carry no paid amount: they were paid in full.
    s.paidAmount = r.real(u"paidAmount", s.total);
    s.costTotal = r.real(u"costTotal");
    s.profit = r.real(u"profit");
    s.note = r.text(u"note");
    s.createdAt = r.time(u"createdAt");
    return s;
}

SqlRow RetailSaleModel::toMap() const
{
    SqlRow m;
    m.append(QStringLiteral("id"), optionalValue(id));
    m.append(QStringLiteral("receiptNo"), receiptNo);
    m.append(QStringLiteral("customerName"), customerName);
    m.append(QStringLiteral("customerPhone"), customerPhone);
    m.append(QStringLiteral("itemsCount"), itemsCount);
    m.append(QStringLiteral("subtotal"), subtotal);
    m.append(QStringLiteral("discount"), discount);
    m.append(QStringLiteral("total"), total);
    m.append(QStringLiteral("paidAmount"), paidAmount);
    m.append(QStringLiteral("costTotal"), costTotal);
    m.append(QStringLiteral("profit"), profit);
    m.append(QStringLiteral("note"), note);
    m.append(QStringLiteral("createdAt"), createdAt);
    return m;
}

RetailSaleItemModel RetailSaleItemModel::fromMap(const SqlRow& row)
{
    const RowReader r(row, "RetailSaleItemModel");
    RetailSaleItemModel i;
    i.id = r.id();
    i.saleId = r.integer(u"saleId");
    i.productId = r.integer(u"productId");
    i.productName = r.text(u"productName");
    i.productSku = r.text(u"productSku");
    i.quantity = r.integer(u"quantity");
    i.costPrice = r.real(u"costPrice");
    i.sellPrice = r.real(u"sellPrice");
    i.lineTotal = r.real(u"lineTotal");
    i.lineCost = r.real(u"lineCost");
    i.lineProfit = r.real(u"lineProfit");
    i.createdAt = r.time(u"createdAt");
    return i;
}

SqlRow RetailSaleItemModel::toMap() const
{
    SqlRow m;
    m.append(QStringLiteral("id"), optionalValue(id));
    m.append(QStringLiteral("saleId"), saleId);
    m.append(QStringLiteral("productId"), productId);
    m.append(QStringLiteral("productName"), productName);
    m.append(QStringLiteral("productSku"), productSku);
    m.append(QStringLiteral("quantity"), quantity);
    m.append(QStringLiteral("costPrice"), costPrice);
    m.append(QStringLiteral("sellPrice"), sellPrice);
    m.append(QStringLiteral("lineTotal"), lineTotal);
    m.append(QStringLiteral("lineCost"), lineCost);
    m.append(QStringLiteral("lineProfit"), lineProfit);
    m.append(QStringLiteral("createdAt"), createdAt);
    return m;
}

RetailSaleReturnModel RetailSaleReturnModel::fromMap(const SqlRow& row)
{
    const RowReader r(row, "RetailSaleReturnModel");
    RetailSaleReturnModel x;
    x.id = r.id();
    x.saleId = r.integer(u"saleId");
    x.receiptNo = r.text(u"receiptNo");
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

SqlRow RetailSaleReturnModel::toMap() const
{
    SqlRow m;
    m.append(QStringLiteral("id"), optionalValue(id));
    m.append(QStringLiteral("saleId"), saleId);
    m.append(QStringLiteral("receiptNo"), receiptNo);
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

RetailSaleReturnItemModel RetailSaleReturnItemModel::fromMap(const SqlRow& row)
{
    const RowReader r(row, "RetailSaleReturnItemModel");
    RetailSaleReturnItemModel i;
    i.id = r.id();
    i.returnId = r.integer(u"returnId");
    i.saleId = r.integer(u"saleId");
    i.saleItemId = r.integer(u"saleItemId");
    i.productId = r.integer(u"productId");
    i.productName = r.text(u"productName");
    i.quantity = r.integer(u"quantity");
    i.costPrice = r.real(u"costPrice");
    i.sellPrice = r.real(u"sellPrice");
    i.lineRefund = r.real(u"lineRefund");
    i.lineCost = r.real(u"lineCost");
    i.lineProfitImpact = r.real(u"lineProfitImpact");
    i.createdAt = r.time(u"createdAt");
    return i;
}

SqlRow RetailSaleReturnItemModel::toMap() const
{
    SqlRow m;
    m.append(QStringLiteral("id"), optionalValue(id));
    m.append(QStringLiteral("returnId"), returnId);
    m.append(QStringLiteral("saleId"), saleId);
    m.append(QStringLiteral("saleItemId"), saleItemId);
    m.append(QStringLiteral("productId"), productId);
    m.append(QStringLiteral("productName"), productName);
    m.append(QStringLiteral("quantity"), quantity);
    m.append(QStringLiteral("costPrice"), costPrice);
    m.append(QStringLiteral("sellPrice"), sellPrice);
    m.append(QStringLiteral("lineRefund"), lineRefund);
    m.append(QStringLiteral("lineCost"), lineCost);
    m.append(QStringLiteral("lineProfitImpact"), lineProfitImpact);
    m.append(QStringLiteral("createdAt"), createdAt);
    return m;
}

RetailSupplierPurchaseModel RetailSupplierPurchaseModel::fromMap(const SqlRow& row)
{
    const RowReader r(row, "RetailSupplierPurchaseModel");
    RetailSupplierPurchaseModel p;
    p.id = r.id();
    p.productId = r.integer(u"productId");
    p.productName = r.text(u"productName");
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

SqlRow RetailSupplierPurchaseModel::toMap() const
{
    SqlRow m;
    m.append(QStringLiteral("id"), optionalValue(id));
    m.append(QStringLiteral("productId"), productId);
    m.append(QStringLiteral("productName"), productName);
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
