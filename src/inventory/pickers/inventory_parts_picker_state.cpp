/*
 * Keeps one picking session for parts: a copy of the offered items, the set of chosen ids, the
 * search text, the stock filter and the single or multi mode. The open calls fill this state. The
 * setters and toggleItem() then change it and emit changed(), on which the QML properties are read
 * again. rows() caches nothing: it runs filterInventoryParts() over the copy, which filters,
 * scores and sorts, and then turns the result into display maps.
 */
#include "inventory/pickers/inventory_parts_picker_state.h"

#include "core/workshop_controller.h"

#include <algorithm>

// The tests add up, so a closer match collects the points of the looser ones too. A query equal to
// the stock code earns 140 + 90 + 55 = 285, and one that only starts it earns 90 + 55 = 145.
int scoreInventoryPart(const InventoryItemModel& item, const QString& query, bool selected, bool multi)
{
    const QString q = query.trimmed().toLower();
    const bool inStock = item.quantity >= 1;
    // Without a query the chosen state earns nothing, so ticking a part does not move its row.
    if (q.isEmpty())
        return inStock ? 2 : 0;
    const QString name = item.name.trimmed().toLower();
    const QString sku = item.sku.trimmed().toLower();
    const QString category = item.category.trimmed().toLower();
    const QString supplier = item.supplierName.trimmed().toLower();
    int score = 0;
    if (!sku.isEmpty() && sku == q)
        score += 140;
    if (name == q)
        score += 120;
    if (!sku.isEmpty() && sku.startsWith(q))
        score += 90;
    if (name.startsWith(q))
        score += 70;
    if (!sku.isEmpty() && sku.contains(q))
        score += 55;
    if (name.contains(q))
        score += 45;
    if (!category.isEmpty() && category.contains(q))
        score += 25;
    if (!supplier.isEmpty() && supplier.contains(q))
        score += 15;
    if (inStock)
        score += 4;
    if (multi && selected)
        score += 6;
    return score;
}

std::vector<InventoryItemModel> filterInventoryParts(RecordSpan<InventoryItemModel> offered,
                                                     const QString& query, int stockFilter,
                                                     const QSet<qint64>& selectedIds, bool multi)
{
    const QString q = query.trimmed().toLower();
    struct Ranked
    {
        InventoryItemModel item;
        int score;
        QString name;
    };
    std::vector<Ranked> ranked;
    for (const InventoryItemModel& item : offered) {
        // Everything after this dereferences the id, so an item without one must be dropped first.
        if (!item.id)
            continue;
        if (stockFilter == 1 && item.quantity < 1)
            continue;
        // Low stock includes the limit itself and empty stock: with a minimum of 3, quantities 3
        // and 0 pass and 4 does not.
        if (stockFilter == 2 && item.quantity > item.minQuantity)
            continue;
        if (!q.isEmpty()) {
            // Joining the fields lets a query run across two of them: "filter ab" finds the name
            // "Oil filter" with the code "AB-1". No single field contains that text, so such an
            // item scores only its stock and selection points.
            const QString haystack = (item.name + QLatin1Char(' ') + item.sku + QLatin1Char(' ') + item.category
                                      + QLatin1Char(' ') + item.supplierName).toLower();
            if (!haystack.contains(q))
                continue;
        }
        ranked.push_back({item, scoreInventoryPart(item, q, selectedIds.contains(*item.id), multi), item.name.toLower()});
    }
    // Equal scores can still differ in stock: a chosen, stocked item matched by supplier has 15 +
    // 4 + 6 = 25, as has an empty one matched by category. Stock then decides, then the lowercase
    // name, and full ties keep the offered order.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.score != b.score)
            return a.score > b.score;
        const bool sa = a.item.quantity >= 1;
        const bool sb = b.item.quantity >= 1;
        if (sa != sb)
            return sa;
        return a.name < b.name;
    });
    std::vector<InventoryItemModel> result;
    result.reserve(ranked.size());
    for (Ranked& r : ranked)
        result.push_back(std::move(r.item));
    return result;
}

InventoryPartsPickerState::InventoryPartsPickerState(QObject* parent) : PageState(parent) {}

void InventoryPartsPickerState::setWorkshop(WorkshopController* workshop)
{
    if (workshop == m_workshop)
        return;
    m_workshop = workshop;
    speakFor(workshop);
    Q_EMIT workshopChanged();
    // rows() formats its prices through the workshop, so the rows have to be read again as well.
    Q_EMIT changed();
}

void InventoryPartsPickerState::open(RecordSpan<InventoryItemModel> items, const std::vector<qint64>& selectedIds)
{
    // The items are copied, so later changes to the caller's list appear only after another open.
    m_offered.clear();
    for (const InventoryItemModel& item : items) {
        // This keeps an invariant for m_offered: rows() and selectedItems() dereference the ids
        // without a check.
        if (item.id)
            m_offered.push_back(item);
    }
    m_selectedIds.clear();
    for (qint64 id : selectedIds) {
        if (id > 0)
            m_selectedIds.insert(id);
    }
    m_query.clear();
    m_stockFilter = 0;
    m_multi = true;
    Q_EMIT changed();
}

void InventoryPartsPickerState::openSingle(RecordSpan<InventoryItemModel> items, qint64 initiallySelectedId)
{
    open(items, {initiallySelectedId});
    // open() switches to multi mode, so this must come after it, and the second changed()
    // announces the new mode.
    m_multi = false;
    Q_EMIT changed();
}

void InventoryPartsPickerState::openSingleWithWorkshopStock(double initiallySelectedId)
{
    // QML numbers are doubles, hence the conversion of the id. With no workshop the picker opens
    // on an empty list.
    const WorkshopController* w = m_workshop;
    openSingle(w ? RecordSpan<InventoryItemModel>(w->lists().stock().inventoryItems()) : RecordSpan<InventoryItemModel>(), qint64(initiallySelectedId));
}

void InventoryPartsPickerState::openWithWorkshopStock(const QVariantList& selectedIds)
{
    std::vector<qint64> ids;
    // A value that cannot be converted becomes 0, which open() then drops.
    for (const QVariant& v : selectedIds)
        ids.push_back(qint64(v.toDouble()));
    const WorkshopController* w = m_workshop;
    open(w ? RecordSpan<InventoryItemModel>(w->lists().stock().inventoryItems()) : RecordSpan<InventoryItemModel>(), ids);
}

void InventoryPartsPickerState::setQuery(const QString& query)
{
    if (m_query == query)
        return;
    m_query = query;
    Q_EMIT changed();
}

void InventoryPartsPickerState::setStockFilter(int filter)
{
    // A filter outside 0 to 2 is ignored and the current one stays.
    if (m_stockFilter == filter || filter < 0 || filter > 2)
        return;
    m_stockFilter = filter;
    Q_EMIT changed();
}

QVariantList InventoryPartsPickerState::rows() const
{
    const WorkshopController* w = m_workshop;
    QVariantList rows;
    for (const InventoryItemModel& item : filterInventoryParts(m_offered, m_query, m_stockFilter, m_selectedIds, m_multi)) {
        const QString sku = item.sku.trimmed();
        const QString category = item.category.trimmed();
        // The id leaves as a double, the form toggleItem() takes back. A cost of 0 or less reads
        // "No price", and so does any cost while there is no workshop to format it.
        rows << QVariantMap{
            {QStringLiteral("id"), double(*item.id)},
            {QStringLiteral("name"), item.name},
            {QStringLiteral("subtitle"),
             QStringLiteral("SKU: ") + (sku.isEmpty() ? tr(QStringLiteral("بدون SKU"), QStringLiteral("No SKU")) : sku)
                 + QStringLiteral(" • ") + (category.isEmpty() ? tr(QStringLiteral("غير مصنف"), QStringLiteral("Uncategorized")) : category)
                 + QStringLiteral("\n") + tr(QStringLiteral("التكلفة"), QStringLiteral("Cost")) + QStringLiteral(": ")
                 + (item.unitCost > 0 && w ? w->regional()->formatMoney(item.unitCost) : tr(QStringLiteral("بدون سعر"), QStringLiteral("No price")))},
            {QStringLiteral("stockText"), tr(QStringLiteral("متاح"), QStringLiteral("Stock")) + QStringLiteral(": ") + QString::number(item.quantity)},
            {QStringLiteral("outOfStock"), item.quantity < 1},
            {QStringLiteral("selected"), m_selectedIds.contains(*item.id)},
        };
    }
    return rows;
}

// Adds one unit cost for each chosen part, whatever its stock: costs of 10, 4.5 and 0 give 14.5.
double InventoryPartsPickerState::selectedCostTotal() const
{
    double sum = 0.0;
    for (const InventoryItemModel& item : selectedItems()) {
        if (item.unitCost > 0)
            sum += item.unitCost;
    }
    return sum;
}

void InventoryPartsPickerState::toggleItem(double id)
{
    const qint64 key = qint64(id);
    if (key <= 0)
        return;
    // remove() returns false when the id was not in the set, and only then is it inserted, so one
    // lookup decides the direction.
    if (!m_selectedIds.remove(key))
        m_selectedIds.insert(key);
    Q_EMIT changed();
}

std::vector<InventoryItemModel> InventoryPartsPickerState::selectedItems() const
{
    std::vector<InventoryItemModel> items;
    // Walks the offered list because a QSet has no dependable order. A chosen id that is not
    // offered yields no item.
    for (const InventoryItemModel& item : m_offered) {
        if (m_selectedIds.contains(*item.id))
            items.push_back(item);
    }
    return items;
}

QVariantList InventoryPartsPickerState::selectedItemIds() const
{
    QVariantList ids;
    for (const InventoryItemModel& item : selectedItems())
        ids << double(*item.id);
    return ids;
}
