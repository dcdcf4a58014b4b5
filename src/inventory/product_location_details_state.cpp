/*
 * Shows one location with the retail products and spare parts linked to it. Setting the operations
 * or the location id leads to rebuild(), which copies the stored location, turns both product
 * lists into rows of the same shape and hands them to two models. The two setters may come in
 * either order, since rebuild() does nothing until both values are there.
 */
#include "inventory/product_location_details_state.h"

#include "core/workshop_controller.h"
#include "inventory/location_texts.h"

namespace {

// Both models are created with these roles, and linkedRow() must fill the same keys: a role added
// here needs a value there.
const QByteArrayList kProductRoles{"name", "kindLabel", "barcodeText", "quantityText", "priceLabel", "priceText"};

// The caller picks the price to match isRetail: the selling price for a retail product, the unit
// cost for a spare part. The flag also chooses the price label.
QVariantMap linkedRow(const WorkshopController& w, const QString& name, const QString& sku, qint64 quantity,
                      double price, bool isRetail)
{
    QVariantMap row;
    row.insert(QStringLiteral("name"), name);
    // In this sheet a retail product is simply a "Product" beside the spare parts.
    row.insert(QStringLiteral("kindLabel"), isRetail ? w.tr(QStringLiteral("منتج"), QStringLiteral("Product"))
                                                     : LocationTexts::kindLabel(w, false));
    row.insert(QStringLiteral("barcodeText"), LocationTexts::barcodeText(w, sku));
    row.insert(QStringLiteral("quantityText"), QString::number(quantity));
    row.insert(QStringLiteral("priceLabel"), LocationTexts::priceLabel(w, isRetail));
    row.insert(QStringLiteral("priceText"), w.regional()->formatMoney(price));
    return row;
}

} // namespace

ProductLocationDetailsState::ProductLocationDetailsState(QObject* parent)
    : PageState(parent), m_retail(kProductRoles), m_parts(kProductRoles)
{
}

void ProductLocationDetailsState::setOperations(InventoryOperations* operations)
{
    if (watchOperations(m_operations, operations, &ProductLocationDetailsState::operationsChanged))
        rebuild();
}

void ProductLocationDetailsState::setLocationId(double id)
{
    if (m_location.id && double(*m_location.id) == id)
        return;
    // Starting from an empty record keeps the previous location's name and code from showing under
    // the new id when the lookup finds nothing.
    m_location = ProductLocationModel();
    m_location.id = qint64(id);
    rebuild();
}

QString ProductLocationDetailsState::codeText() const
{
    return m_operations ? LocationTexts::codeText(m_operations->workshop(), m_location.code) : m_location.code;
}

void ProductLocationDetailsState::rebuild()
{
    if (!m_operations || !m_location.id)
        return;
    // The record is copied, so no pointer into the store outlives this call. When the lookup
    // returns null, the copy already held stays.
    if (const ProductLocationModel* stored = m_operations->locations().productLocationById(m_location.id))
        m_location = *stored;
    const WorkshopController& w = m_operations->workshop();
    std::vector<QVariantMap> retail;
    for (const RetailProductModel& p : m_operations->locations().retailProductsForLocation(m_location.id))
        retail.push_back(linkedRow(w, p.name, p.sku, p.quantity, p.sellPrice, true));
    std::vector<QVariantMap> parts;
    for (const InventoryItemModel& i : m_operations->locations().inventoryItemsForLocation(m_location.id))
        parts.push_back(linkedRow(w, i.name, i.sku, i.quantity, i.unitCost, false));
    m_retail.setRows(std::move(retail));
    m_parts.setRows(std::move(parts));
    // linkedCount adds up both models and is announced by this signal, so it must follow both
    // setRows() calls.
    Q_EMIT locationChanged();
}

void ProductLocationDetailsState::printLabel()
{
    // Prints from the copy held here, without another lookup.
    if (m_operations && m_location.id)
        m_operations->locations().printProductLocationLabel(m_location);
}
