/*
 * Manages the repair's part in two modes: a name and cost typed by hand, or ids chosen from the
 * stock. Choosing stock items rewrites the name and cost texts, so both modes leave their result
 * in the same two fields for display. Items are looked up again from the controller's stock list
 * whenever they are needed, since only their ids are kept. fillRecord then writes the name and
 * cost according to the mode.
 */
#include "tickets/device_form_parts.h"

#include "core/money_format.h"
#include "core/workshop_controller.h"
#include "tickets/device_form_state.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

namespace {

double positiveUnitCostSum(RecordSpan<InventoryItemModel> items)
{
    double sum = 0.0;
    for (const InventoryItemModel& item : items) {
        // Items without a positive price add nothing: costs of 40, 0 and 10 give 50.
        if (item.unitCost > 0)
            sum += item.unitCost;
    }
    return sum;
}

QString joinedNames(RecordSpan<InventoryItemModel> items)
{
    QStringList names;
    for (const InventoryItemModel& item : items) {
        if (!item.name.trimmed().isEmpty())
            names << item.name.trimmed();
    }
    // load splits a stored name at this plus sign to find the items again, so the two must agree.
    return names.join(QStringLiteral(" + "));
}

} // namespace

DeviceFormParts::DeviceFormParts(DeviceFormState& form) : DeviceFormSection(form)
{
    // The item rows and the stock check read the tables live, so a table change has to refresh the
    // page too.
    connect(&form, &DeviceFormState::tablesChanged, this, &DeviceFormSection::changed);
}

void DeviceFormParts::load(const std::optional<DeviceModel>& device)
{
    const DeviceModel blank;
    const DeviceModel& d = device ? *device : blank;
    // A missing cost becomes empty text, which stays distinct from a stored 0.
    m_partCost = d.partCost ? DeviceFormState::formatMoneyValueForInput(*d.partCost) : QString();
    m_partName = d.partName;
    m_usesInventoryPart = d.partFromInventory;

    m_selectedInventoryItemIds.clear();
    // Names are compared trimmed and in lower case on both sides.
    const QString stored = d.partName.trimmed().toLower();
    if (stored.isEmpty() || !workshop())
        return;
    QSet<QString> names;
    // Splits at a plus, a Latin comma or an Arabic comma: "screen + battery" gives "screen" and
    // "battery".
    for (const QString& piece : stored.split(QRegularExpression(QStringLiteral("\\s*[+،,]\\s*")))) {
        if (!piece.trimmed().isEmpty())
            names.insert(piece.trimmed());
    }
    for (const InventoryItemModel& item : workshop()->lists().stock().inventoryItems()) {
        const QString name = item.name.trimmed().toLower();
        // The whole stored name is tried as well, so an item whose own name holds a plus or a
        // comma is still found. Items that share a name are all selected.
        if (item.id && (name == stored || names.contains(name)))
            m_selectedInventoryItemIds.push_back(*item.id);
    }
}

void DeviceFormParts::fillRecord(DeviceModel& d) const
{
    d.partFromInventory = m_usesInventoryPart;
    if (m_usesInventoryPart) {
        const std::optional<DeviceModel>& device = form().device();
        // Keeps the stored name when none of the chosen ids is found in the stock.
        d.partName = device ? device->partName.trimmed() : QString();
        const std::vector<InventoryItemModel> items = selectedInventoryItemModels();
        if (!items.empty()) {
            d.partName = joinedNames(items);
            const double sum = positiveUnitCostSum(items);
            // Without a positive price among the items, the record keeps the cost it came with.
            if (sum > 0)
                d.partCost = sum;
        }
    } else {
        d.partName = m_partName.trimmed();
        // Blank cost text likewise leaves the record's cost as it was passed in.
        if (!m_partCost.trimmed().isEmpty())
            d.partCost = parseMoneyText(m_partCost);
    }
}

void DeviceFormParts::setPartName(const QString& value)
{
    if (m_partName == value)
        return;
    m_partName = value;
    emitTextsChanged();
}

void DeviceFormParts::setPartCost(const QString& value)
{
    setMoneyText(m_partCost, value);
}

void DeviceFormParts::setUsesInventoryPart(bool fromInventory)
{
    if (!fromInventory) {
        m_usesInventoryPart = false;
        m_selectedInventoryItemIds.clear();
        // Only a new ticket loses the name here; an edited one keeps it as a start for manual
        // entry. The cost text stays in both cases.
        if (!form().isEdit()) {
            m_partName.clear();
            emitTextsChanged();
        }
        emitStateChanged();
        return;
    }
    m_usesInventoryPart = true;
    // An empty selection is applied on purpose: it resets the name to the stored one and clears a
    // cost typed by hand. A selection found by load is left alone, along with its stored cost.
    if (m_selectedInventoryItemIds.empty())
        applyInventoryPartSelections(std::vector<qint64>{});
    emitStateChanged();
}

QVariantList DeviceFormParts::selectedInventoryItemIdList() const
{
    QVariantList ids;
    // Ids cross to QML as doubles, which hold whole numbers exactly up to 2^53.
    for (qint64 id : m_selectedInventoryItemIds)
        ids << double(id);
    return ids;
}

std::vector<InventoryItemModel> DeviceFormParts::selectedInventoryItemModels() const
{
    std::vector<InventoryItemModel> items;
    const WorkshopController* w = workshop();
    if (!w)
        return items;
    const QSet<qint64> chosen(m_selectedInventoryItemIds.begin(), m_selectedInventoryItemIds.end());
    // The result follows the stock order, not the order of choosing, and an id no longer in the
    // stock drops out.
    for (const InventoryItemModel& item : w->lists().stock().inventoryItems()) {
        if (item.id && chosen.contains(*item.id))
            items.push_back(item);
    }
    return items;
}

double DeviceFormParts::selectedUnitCostSum() const
{
    return positiveUnitCostSum(selectedInventoryItemModels());
}

void DeviceFormParts::applyInventoryPartSelections(const QVariantList& ids)
{
    std::vector<qint64> list;
    for (const QVariant& v : ids)
        list.push_back(qint64(v.toDouble()));
    applyInventoryPartSelections(list);
}

// Both the QML overload and the clear method end up here. The ids are stored first because the
// lookup below reads them from the member.
void DeviceFormParts::applyInventoryPartSelections(const std::vector<qint64>& ids)
{
    m_selectedInventoryItemIds.clear();
    QSet<qint64> seen;
    for (qint64 id : ids) {
        // Ids below 1 and repeats are skipped, with the first occurrence setting the place: 3, 0,
        // 3, 7 becomes 3, 7.
        if (id > 0 && !seen.contains(id)) {
            seen.insert(id);
            m_selectedInventoryItemIds.push_back(id);
        }
    }
    const std::vector<InventoryItemModel> items = selectedInventoryItemModels();
    if (!items.empty()) {
        m_partName = joinedNames(items);
        const double sum = positiveUnitCostSum(items);
        // The exact sum, so the figure shown is the one saved and previewed.
        m_partCost = sum > 0 ? DeviceFormState::formatMoneyValueForInput(sum) : QString();
    } else {
        // With nothing found, the name returns to the stored ticket's, or to empty for a new one.
        const std::optional<DeviceModel>& device = form().device();
        m_partName = device ? device->partName.toString() : QString();
        m_partCost.clear();
    }
    emitTextsChanged();
    emitStateChanged();
}

bool DeviceFormParts::canPickInventoryParts()
{
    const WorkshopController* w = workshop();
    // A missing controller is treated like an empty stock and gives the same notice.
    if (w && !w->lists().stock().inventoryItems().empty())
        return true;
    notice(QStringLiteral("تنبيه"), QStringLiteral("Notice"), QStringLiteral("لا توجد عناصر في المخزون حالياً"),
           QStringLiteral("No inventory items available"));
    return false;
}

QVariantList DeviceFormParts::selectedItems() const
{
    QVariantList rows;
    const WorkshopController* w = workshop();
    if (!w)
        return rows;
    for (const InventoryItemModel& item : selectedInventoryItemModels()) {
        const QString sku = item.sku.trimmed();
        rows << QVariantMap{
            {QStringLiteral("id"), double(*item.id)},
            {QStringLiteral("title"), item.name + QStringLiteral(" • ") + (sku.isEmpty() ? localized(QStringLiteral("بدون SKU"), QStringLiteral("No SKU")) : sku)},
            {QStringLiteral("stockText"), localized(QStringLiteral("متاح"), QStringLiteral("Stock")) + QStringLiteral(": ") + QString::number(item.quantity)},
            {QStringLiteral("outOfStock"), item.quantity < 1},
            {QStringLiteral("costText"), item.unitCost > 0 ? w->regional()->formatMoney(item.unitCost) : localized(QStringLiteral("بدون سعر"), QStringLiteral("No price"))},
        };
    }
    return rows;
}

QString DeviceFormParts::appliedCostText() const
{
    // Shows the cost text itself, so it covers a typed cost as well as a stock sum.
    const QString cost = m_partCost.trimmed();
    return localized(QStringLiteral("التكلفة المعتمدة"), QStringLiteral("Applied cost")) + QStringLiteral(": ")
           + (cost.isEmpty() ? QStringLiteral("0") : cost);
}

bool DeviceFormParts::hasInventoryItems() const
{
    WorkshopController* w = workshop();
    return w && w->lists().stock().inventoryItemsModel()->count() > 0;
}
