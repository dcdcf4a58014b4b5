/*
 * Turns the loaded stock lists into display text for the spare-parts page: part rows, counts,
 * money figures and the logs of purchases, damages and sales. setOperations() connects the page to
 * the shared operations and calls refresh(), which rebuilds everything, while a changed search or
 * low-stock switch rebuilds the part rows alone. Search and switch are stored in the operations,
 * so the setters here write there and the change signal brings the new rows back. Part rows are
 * formatted in data() when a view asks; log rows are formatted beforehand as maps. Delete and
 * print receive an id and look the record up again.
 */
#include "inventory/inventory_page_state.h"

#include "core/workshop_controller.h"
#include "inventory/rules/spare_parts_rules.h"
#include "inventory/rules/stock_alerts.h"

#include <algorithm>

namespace {

// The names in these three lists are the keys refresh() writes into each row's map, so a role
// added or renamed here needs the same change there.
const QByteArrayList kPurchaseRoles{"rowId", "name", "supplierLine", "quantityLine", "dateText"};
const QByteArrayList kDamageRoles{"rowId", "name", "isReturn", "resolutionLine", "quantityLine", "dateText", "endText"};
const QByteArrayList kSaleRoles{"rowId",    "title",     "buyerLine",     "quantityLine", "returnedText",
                                "dateText", "profitText", "profitNegative", "canReturn"};

} // namespace

InventoryItemsModel::InventoryItemsModel(QObject* parent) : CountedListModel(parent) {}

QHash<int, QByteArray> InventoryItemsModel::roleNames() const
{
    return {{ItemIdRole, "itemId"},         {NameRole, "name"},           {SkuTextRole, "skuText"},
            {SupplierTextRole, "supplierText"}, {LocationTextRole, "locationText"}, {IsLowRole, "isLow"},
            {BadgeTextRole, "badgeText"},   {QuantityTextRole, "quantityText"}, {MinTextRole, "minText"},
            {ValueTextRole, "valueText"},   {DetailTextRole, "detailText"}, {DateTextRole, "dateText"}};
}

QVariant InventoryItemsModel::data(const QModelIndex& index, int role) const
{
    // Formatting needs the workshop's language and regional settings, so without operations even
    // an existing row gives an empty value.
    if (!holdsRow(index) || !m_operations)
        return {};
    const InventoryItemModel& item = m_items[size_t(index.row())];
    const WorkshopController& w = m_operations->workshop();
    const auto tr = [&w](const char16_t* ar, const char16_t* en) {
        return w.tr(QString::fromUtf16(ar), QString::fromUtf16(en));
    };
    switch (role) {
    case ItemIdRole:
        // Ids travel to QML as double, which holds whole numbers exactly up to 2^53. A part
        // without id gives 0.
        return double(item.id.value_or(0));
    case NameRole:
        return item.name;
    case SkuTextRole:
        // Trimming decides only whether the SKU counts as blank; a SKU that is not blank is shown
        // as stored, outer spaces included.
        return item.sku.trimmed().isEmpty() ? tr(u"بدون SKU", u"No SKU") : QStringLiteral("SKU: ") + item.sku;
    case SupplierTextRole:
        return item.supplierName.trimmed().isEmpty()
                   ? QString()
                   : tr(u"المورد", u"Supplier") + QStringLiteral(": ") + item.supplierName.trimmed();
    case LocationTextRole:
        // The line is empty only for a part without a location id. An id whose location cannot be
        // found still gives a line, ending in the label's "No location" text.
        return item.locationId ? tr(u"موقع المنتج", u"Product location") + QStringLiteral(": ")
                                     + m_operations->locations().productLocationLabel(item.locationId)
                               : QString();
    case IsLowRole:
        return SpareParts::isLow(item);
    case BadgeTextRole:
        return SpareParts::isLow(item) ? tr(u"نقص", u"Low") : tr(u"جيد", u"Good");
    case QuantityTextRole:
        return tr(u"الكمية: ", u"Qty: ") + QString::number(item.quantity);
    case MinTextRole:
        return tr(u"الحد الأدنى: ", u"Min: ") + QString::number(item.minQuantity);
    case ValueTextRole:
        // The value is worked out per row from the part's own unit cost: 4 pieces at 2.5 give 10,
        // which is then formatted as money.
        return w.regional()->formatMoney(double(item.quantity) * item.unitCost);
    case DetailTextRole: {
        // Blank fields are left out before joining, so the separator appears only between two
        // texts: category and note give "A • B", a note alone gives "B".
        QStringList parts;
        if (!item.category.trimmed().isEmpty())
            parts.append(item.category.trimmed());
        if (!item.note.trimmed().isEmpty())
            parts.append(item.note.trimmed());
        return parts.join(QStringLiteral(" • "));
    }
    case DateTextRole:
        return w.regional()->formatDateTimeFromMillis(item.updatedAt);
    default:
        return {};
    }
}

void InventoryItemsModel::setItems(InventoryOperations* operations, std::vector<InventoryItemModel> items)
{
    // The new row count is passed along with the change itself, and the items are moved inside the
    // callback, after their size was read. Operations and items are replaced together there,
    // because data() needs both to format a row.
    resetRows(items.size(), [&] {
        m_operations = operations;
        m_items = std::move(items);
    });
}

InventoryPageState::InventoryPageState(QObject* parent)
    : PageState(parent), m_purchases(kPurchaseRoles), m_damages(kDamageRoles), m_sales(kSaleRoles)
{
}

void InventoryPageState::setOperations(InventoryOperations* operations)
{
    // On false nothing below runs, so the present connections and rows stay as they are.
    if (!watchOperations(m_operations, operations, &InventoryPageState::operationsChanged))
        return;
    // The old handles are cut before new ones are made; otherwise signals from the former
    // operations would go on refreshing this page, and each change of operations would add another
    // set.
    for (const auto& c : m_connections)
        disconnect(c);
    m_connections.clear();
    if (m_operations) {
        WorkshopController* w = &m_operations->workshop();
        // Log lines and money figures are kept as finished text, so a new number or date format
        // needs the full refresh to write them again.
        m_connections.push_back(connect(w, &WorkshopController::numberDateLocaleChanged, this, [this] { refresh(); }));
        // The rows are filtered before the signal goes out, so whoever reacts to the new query
        // already finds the matching parts. Counts and logs do not depend on the search and are
        // left alone.
        m_connections.push_back(connect(m_operations, &InventoryOperations::inventorySearchQueryChanged, this, [this] {
            refreshParts();
            Q_EMIT searchQueryChanged();
        }));
        m_connections.push_back(connect(m_operations, &InventoryOperations::inventoryLowStockOnlyChanged, this, [this] {
            refreshParts();
            Q_EMIT lowStockOnlyChanged();
        }));
    }
    refresh();
}

QString InventoryPageState::searchQuery() const
{
    return m_operations ? m_operations->inventorySearchQuery() : QString();
}

void InventoryPageState::setSearchQuery(const QString& query)
{
    // Nothing is refreshed here: the operations signal a query that differs from the stored one,
    // and the connection made in setOperations() does the rest. Setting the same query again does
    // no work.
    if (m_operations)
        m_operations->setInventorySearchQuery(query);
}

bool InventoryPageState::lowStockOnly() const
{
    // Without operations the switch reads as off.
    return m_operations && m_operations->inventoryLowStockOnly();
}

void InventoryPageState::setLowStockOnly(bool on)
{
    if (m_operations)
        m_operations->setInventoryLowStockOnly(on);
}

QString InventoryPageState::alertBadgeText() const
{
    // 99 is still written out as "99"; from 100 on the badge shows "99+".
    return m_alertCount >= 100 ? QStringLiteral("99+") : QString::number(m_alertCount);
}

void InventoryPageState::refreshParts()
{
    if (!m_operations)
        return;
    m_parts.setItems(m_operations, m_operations->spareParts().filteredInventoryItems());
}

void InventoryPageState::refresh()
{
    if (!m_operations)
        return;
    const WorkshopController& w = m_operations->workshop();
    refreshParts();
    const auto& items = w.lists().stock().inventoryItems();
    // The figures cover the whole loaded list, not the filtered rows, so typing in the search does
    // not change them.
    m_itemCount = int(items.size());
    m_lowStockCount = 0;
    for (const InventoryItemModel& item : items)
        m_lowStockCount += SpareParts::isLow(item) ? 1 : 0;
    m_stockValueText = w.regional()->formatMoney(SpareParts::stockValue(items));
    m_damageLossText = w.regional()->formatMoney(m_operations->damages().totalInventoryDamageLoss());
    // These three counts come from the full lists, while the logs below are limited by kLogRows,
    // so a count can be higher than the number of rows in its log.
    m_purchaseCount = int(w.lists().stock().inventoryPurchases().size());
    m_damageCount = int(w.lists().stock().inventoryDamages().size());
    m_saleCount = int(w.lists().stock().inventorySales().size());
    // Unlike m_lowStockCount, which counts spare parts, this figure also takes in the retail
    // products, so the two can differ.
    m_alertCount = int(lowStockAlertCount(items, w.lists().retail().retailProducts()));

    const QString sep = QStringLiteral(" • ");
    const QString colon = QStringLiteral(": ");
    std::vector<QVariantMap> purchases;
    for (const InventoryPurchaseModel& p : SpareParts::recentPurchases(w.lists().stock().inventoryPurchases(), kLogRows)) {
        purchases.push_back({{QStringLiteral("rowId"), double(p.id.value_or(0))},
                             {QStringLiteral("name"), p.itemName},
                             {QStringLiteral("supplierLine"), tr(QStringLiteral("المورد"), QStringLiteral("Supplier")) + colon + p.supplierName},
                             {QStringLiteral("quantityLine"), tr(QStringLiteral("كمية"), QStringLiteral("Qty")) + colon
                                                                  + QString::number(p.quantity) + sep
                                                                  + w.regional()->formatMoney(double(p.quantity) * p.unitCost)},
                             {QStringLiteral("dateText"), w.regional()->formatDateTimeFromMillis(p.purchasedAt)}});
    }
    m_purchases.setRows(std::move(purchases));

    std::vector<QVariantMap> damages;
    for (const InventoryDamageModel& d : SpareParts::recentDamages(w.lists().stock().inventoryDamages(), kLogRows)) {
        // The resolution decides the closing text: a damage returned to the supplier says that
        // profit is not reduced, while another resolution shows the total cost as a loss. The
        // quantity line shows that cost as a value in both cases.
        const bool isReturn = d.resolution == InventoryDamageResolution::ReturnToSupplier;
        QString resolution = m_operations->damages().inventoryDamageResolutionLabel(d.resolution);
        // The device part is added only when the damage carries a ticket id, so stock damaged
        // without a ticket shows the bare resolution.
        if (!d.deviceTicketId.trimmed().isEmpty())
            resolution += sep + tr(QStringLiteral("جهاز"), QStringLiteral("Device")) + colon + d.deviceTicketId.trimmed();
        damages.push_back({{QStringLiteral("rowId"), double(d.id.value_or(0))},
                           {QStringLiteral("name"), d.itemName},
                           {QStringLiteral("isReturn"), isReturn},
                           {QStringLiteral("resolutionLine"), resolution},
                           {QStringLiteral("quantityLine"), tr(QStringLiteral("كمية"), QStringLiteral("Qty")) + colon
                                                                + QString::number(d.quantity) + sep
                                                                + tr(QStringLiteral("القيمة"), QStringLiteral("Value")) + colon
                                                                + w.regional()->formatMoney(d.totalCost)},
                           {QStringLiteral("dateText"), w.regional()->formatDateTimeFromMillis(d.damagedAt)},
                           {QStringLiteral("endText"), isReturn ? tr(QStringLiteral("لا يخصم من الربح"), QStringLiteral("No profit deduction"))
                                                                : tr(QStringLiteral("خسارة"), QStringLiteral("Loss")) + colon
                                                                      + w.regional()->formatMoney(d.totalCost)}});
    }
    m_damages.setRows(std::move(damages));

    // One index of returns answers for all the sale rows, so the quantity, net total and profit of
    // a row rest on the same returns.
    const SaleReturnsIndex& returns = m_operations->partSales().saleReturns();
    std::vector<QVariantMap> sales;
    for (const InventorySaleModel& s : SpareParts::recentSales(w.lists().stock().inventorySales(), kLogRows)) {
        // With 5 sold and 2 returned the row reads "3/5" and "Returned: 2". The net quantity is
        // held at 0 or above even if the returns exceed the sale, and the returned text stays
        // empty when nothing came back.
        const qint64 returned = returns.returnedQuantity(s);
        // The sign for profitNegative is taken from this number, not from the formatted text, so
        // it does not depend on how the regional settings write a negative amount.
        const double profit = returns.netProfit(s);
        sales.push_back({{QStringLiteral("rowId"), double(s.id.value_or(0))},
                         {QStringLiteral("title"), s.itemName + QStringLiteral(" • #") + s.receiptNo},
                         {QStringLiteral("buyerLine"), tr(QStringLiteral("المشتري"), QStringLiteral("Buyer")) + colon + s.buyerName},
                         {QStringLiteral("quantityLine"), tr(QStringLiteral("صافي الكمية"), QStringLiteral("Net qty")) + colon
                                                              + QString::number(std::max<qint64>(0, s.quantity - returned))
                                                              + QStringLiteral("/") + QString::number(s.quantity) + sep
                                                              + tr(QStringLiteral("الصافي"), QStringLiteral("Net")) + colon
                                                              + w.regional()->formatMoney(returns.netTotal(s))},
                         {QStringLiteral("returnedText"), returned > 0 ? tr(QStringLiteral("مرتجع"), QStringLiteral("Returned")) + colon
                                                                             + QString::number(returned)
                                                                       : QString()},
                         {QStringLiteral("dateText"), w.regional()->formatDateTimeFromMillis(s.soldAt)},
                         {QStringLiteral("profitText"), tr(QStringLiteral("الربح"), QStringLiteral("Profit")) + colon + w.regional()->formatMoney(profit)},
                         {QStringLiteral("profitNegative"), profit < 0},
                         {QStringLiteral("canReturn"), returns.returnableQuantity(s) > 0}});
    }
    m_sales.setRows(std::move(sales));
    // Sent last, once all counts, texts and log rows are in place, so a listener does not read a
    // mix of old and new figures.
    Q_EMIT figuresChanged();
}

int InventoryPageState::gridColumns(double width, bool embedded) const
{
    // A page that is not embedded gets 0 columns whatever its width.
    return embedded ? SpareParts::gridColumns(width) : 0;
}

double InventoryPageState::cardWidth(double width, int columns) const
{
    return SpareParts::gridCardWidth(width, 18.0, columns);
}

// Searches the whole loaded list, since the part may be hidden by the current filter. A part
// without id matches no number, not even the 0 that data() reports for it. The pointer leads into
// the loaded list, so it must not be kept across a reload.
const InventoryItemModel* InventoryPageState::itemById(qint64 id) const
{
    if (!m_operations)
        return nullptr;
    for (const InventoryItemModel& item : m_operations->workshop().lists().stock().inventoryItems()) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

QString InventoryPageState::deleteQuestion(double itemId) const
{
    const InventoryItemModel* item = itemById(qint64(itemId));
    // An unknown id gives an empty question.
    if (!item)
        return {};
    QString text = tr(QStringLiteral("سيتم حذف \"%1\" من المخزون نهائياً. هل تريد المتابعة؟"),
                      QStringLiteral("\"%1\" will be removed from inventory permanently. Continue?"))
                       .arg(item->name);
    // The limit keeps tiny floating-point remainders from raising the debt warning: 0.0004 owed
    // adds nothing, 0.5 adds the second line.
    const double owed = m_operations->spareParts().outstandingCreditForItem(qint64(itemId));
    if (owed > 0.001) {
        // This sentence fills its own %1 before it is appended. Joined to the first text
        // beforehand, both places would have received the part's name.
        text += QStringLiteral("\n")
                + tr(QStringLiteral("مبيعات هذه القطعة عليها %1 غير مسدد وسيُحذف معها"),
                     QStringLiteral("Its sales still owe %1; that debt is deleted with them"))
                      .arg(m_operations->workshop().regional()->formatMoney(owed));
    }
    return text;
}

bool InventoryPageState::deleteItem(double itemId)
{
    const InventoryItemModel* item = itemById(qint64(itemId));
    if (!item)
        return false;
    // The delete works on a copy because a successful write is followed by a reload, which can
    // replace the list that item points into.
    const InventoryItemModel copy = *item;
    return m_operations->spareParts().deleteInventoryItem(copy);
}

void InventoryPageState::printSaleReceipt(double saleId)
{
    if (!m_operations)
        return;
    // The first sale with this id is printed and the search ends. An id that is not loaded prints
    // nothing and shows no message.
    for (const InventorySaleModel& sale : m_operations->workshop().lists().stock().inventorySales()) {
        if (sale.id == qint64(saleId)) {
            // Copied so that the receipt call does not hold a reference into the loaded sales.
            const InventorySaleModel copy = sale;
            m_operations->partSales().printInventorySaleReceipt(copy);
            return;
        }
    }
}
