/*
 * Records damaged parts, either taken from stock or noted by hand for a device, and decides when
 * the damage form may open. A form request is checked first, then matched to a stock item and sent
 * out as a signal from InventoryOperations. Both recording paths refuse bad input with a message,
 * build a row through damageRow, write it inside a VersionedWrite and reload once the write is
 * committed. Lookups and checks read the workshop's loaded lists, so they reflect the last load,
 * and the store can still refuse what they let through.
 */
#include "inventory/inventory_damages.h"

#include "inventory/inventory_operations.h"
#include "core/operation_support.h"

#include "core/whole_number_input.h"
#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "data/damage_store.h"
#include "data/part_sale_money.h"
#include "data/store_error.h"
#include "inventory/rules/spare_parts_rules.h"
#include "platform/clock.h"

#include <QtCore/QDebug>
#include <QtCore/QMetaMethod>

#include <algorithm>

using OperationSupport::BusyScope;
using OperationSupport::describe;

namespace {

// Sets a part name apart from the sentence around it in the success messages.
QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Builds the fields that stock and manual damages share; the caller fills in item, device and
// names afterwards. The quantity is forced into 1 to kMaxQuantity here, so a caller that must
// refuse a count instead of altering it has to check before calling or set the quantity again
// afterwards.
InventoryDamageModel damageRow(qint64 damagedAt, qint64 now, const QString& ticketId, const QString& note, double unitCost,
                               qint64 quantity, InventoryDamageResolution resolution)
{
    InventoryDamageModel d;
    d.deviceTicketId = ticketId.trimmed();
    d.quantity = std::clamp<qint64>(quantity, 1, SpareParts::kMaxQuantity);
    d.unitCost = roundMoney2(unitCost);
    // Computed from the unit cost already rounded above, so the stored total agrees with the
    // stored unit cost. With quantity 3 and unit cost 12.5 the total is 37.5.
    d.totalCost = roundMoney2(double(d.quantity) * d.unitCost);
    d.resolution = resolution;
    d.note = note.trimmed();
    // A damage time of 0 or less counts as not given and becomes the current time. createdAt takes
    // the current time in either case, so a backdated damage still shows when it was entered.
    d.damagedAt = damagedAt >= 1 ? damagedAt : now;
    d.createdAt = now;
    return d;
}

} // namespace

// Searches the loaded tickets one device at a time and skips devices that have no id yet. The
// result points at the device in the list rather than at a copy, so it should not be kept across a
// reload.
const DeviceModel* InventoryDamages::deviceById(qint64 rowId) const
{
    for (const DeviceModel& device : m_workshop.lists().tickets().devices()) {
        if (device.id && *device.id == rowId)
            return &device;
    }
    return nullptr;
}

// A device qualifies with either a part name or a positive part cost. A blank name with a cost of
// 20 is enough, while a blank name with no cost or a cost of 0 is not.
bool InventoryDamages::canUseManualDevicePart(const DeviceModel& device)
{
    return !device.partName.trimmed().isEmpty() || device.partCost.value_or(0.0) > 0;
}

// Gives null for a part that did not come from the inventory, even if its name equals that of a
// stock item. Otherwise the name decides, and a negative index from the match means nothing was
// found. The pointer refers to the loaded list.
const InventoryItemModel* InventoryDamages::matchDevicePart(const DeviceModel& device) const
{
    if (!device.partFromInventory)
        return nullptr;
    const auto& items = m_workshop.lists().stock().inventoryItems();
    const int at = SpareParts::matchTicketPart(items, device.partName);
    return at >= 0 ? &items[size_t(at)] : nullptr;
}

// A device with a part of its own gets past both stock checks, because its damage can be recorded
// without a stock item. For the rest, an empty inventory and one whose quantities are all zero are
// refused with different messages, so the user knows whether to add an item or restock.
bool InventoryDamages::canOpenDamageForm(const DeviceModel* relatedDevice) const
{
    const bool manual = relatedDevice && canUseManualDevicePart(*relatedDevice);
    const auto& items = m_workshop.lists().stock().inventoryItems();
    const QString notice = tr(QStringLiteral("تنبيه"), QStringLiteral("Notice"));
    if (items.empty() && !manual) {
        m_workshop.showSnack(notice, tr(QStringLiteral("أضف قطعة للمخزون أولاً قبل تسجيل التلف"),
                                        QStringLiteral("Add an inventory item first before recording damage")),
                             false);
        return false;
    }
    const bool stocked = std::any_of(items.begin(), items.end(), [](const InventoryItemModel& i) { return i.quantity > 0; });
    if (!stocked && !manual) {
        m_workshop.showSnack(notice, tr(QStringLiteral("لا توجد قطع متوفرة في المخزون لتسجيل تلفها"),
                                        QStringLiteral("No stocked spare parts are available to mark as damaged")),
                             false);
        return false;
    }
    return true;
}

// An id below 1 means no device. An id that is not in the loaded tickets also ends up as null, so
// the form then depends on stock alone.
bool InventoryOperations::canOpenDamageForm(double deviceRowId) const
{
    return m_damages.canOpenDamageForm(deviceRowId >= 1 ? m_damages.deviceById(qint64(deviceRowId)) : nullptr);
}

// Returns true once the request has been emitted, which says nothing about whether a damage is
// recorded later. A device without an id is refused silently, while canOpenDamageForm shows its
// own message.
bool InventoryDamages::requestDeviceDamageForm(const DeviceModel& device)
{
    if (!device.id || !canOpenDamageForm(&device))
        return false;
    // A signal with no receiver vanishes without a trace, so this case is caught first and the
    // user is told instead of seeing nothing happen.
    if (!m_operations.isSignalConnected(QMetaMethod::fromSignal(&InventoryOperations::damageFormRequested))) {
        notAvailable();
        return false;
    }
    const InventoryItemModel* matched = matchDevicePart(device);
    // Ids travel as double, and 0 in the first place says that no stock item matched, so the
    // receiver must not look it up as an item.
    Q_EMIT m_operations.damageFormRequested(matched ? double(*matched->id) : 0.0, double(*device.id));
    return true;
}

void InventoryOperations::notifyDamageFormClosed()
{
    Q_EMIT damageFormClosed();
}

// Records a damage that also takes its quantity out of stock. The checks run from the plain input
// to the loaded item, each with its own message and nothing written on refusal. True means the
// damage is committed.
bool InventoryDamages::addInventoryDamage(qint64 damagedAt, std::optional<qint64> deviceId, const QString& ticketId,
                                             qint64 itemId, const QString& note, double unitCost, qint64 quantity,
                                             InventoryDamageResolution resolution)
{
    const QString errorTitle = tr(QStringLiteral("خطأ"), QStringLiteral("Error"));
    const QString noticeTitle = tr(QStringLiteral("تنبيه"), QStringLiteral("Notice"));
    if (quantity <= 0) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("الكمية يجب أن تكون أكبر من صفر"), QStringLiteral("Quantity must be greater than 0")));
        return false;
    }
    if (unitCost < 0) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("تكلفة الوحدة لا يمكن أن تكون سالبة"), QStringLiteral("Unit cost cannot be negative")));
        return false;
    }
    // Both the unit cost and the product are checked, since a unit cost that fits can still give a
    // total that does not once it is multiplied by the quantity.
    if (OperationSupport::refuseUnstorableMoney(m_workshop, {unitCost, unitCost * double(quantity)}))
        return false;
    const QString notFound = tr(QStringLiteral("تعذر العثور على قطعة المخزون"), QStringLiteral("Inventory item was not found"));
    const InventoryItemModel* item = m_operations.spareParts().inventoryItemById(itemId);
    if (!item) {
        m_workshop.showSnack(errorTitle, notFound);
        return false;
    }
    // Damaging the whole stock is allowed: with 5 in stock, 5 passes and 6 is refused.
    if (item->quantity < quantity) {
        m_workshop.showSnack(noticeTitle, tr(QStringLiteral("الكمية التالفة أكبر من المتوفر في المخزون"),
                                             QStringLiteral("Damaged quantity is larger than available stock")));
        return false;
    }
    // One reading of the clock serves both the row and the versioned write, so the two carry the
    // same time.
    const qint64 now = Clock::instance().nowMs();
    // No upper clamp here: the quantity is checked against the stock it leaves.
    InventoryDamageModel damage = damageRow(damagedAt, now, ticketId, note, unitCost, 1, resolution);
    // The row was built with a quantity of 1 as a placeholder, so the quantity and the total that
    // depends on it must both be replaced. Setting only the first would leave the cost of a single
    // unit.
    damage.quantity = quantity;
    damage.totalCost = roundMoney2(double(quantity) * damage.unitCost);
    damage.itemId = itemId;
    // The device link is optional here. An id below 1 leaves the field as the row had it.
    if (deviceId && *deviceId >= 1)
        damage.deviceId = *deviceId;
    // Name and supplier are copied into the damage before the write. The messages after the reload
    // read these copies and not the item pointer, whose list may have been replaced by then.
    damage.itemName = item->name;
    damage.supplierName = item->supplierName;
    damage.supplierPhone = item->supplierPhone;

    {
        BusyScope busy(m_workshop);
        // An exception from the insert skips commit and leaves through one of the handlers, which
        // report it and return false before the reload.
        try {
            OperationSupport::VersionedWrite versioned(m_workshop, now, "addInventoryDamage");
            DamageStore::insertInventoryDamageAndConsumeStock(m_workshop.db(), damage);
            versioned.commit();
        } catch (const StoreError& e) {
            // The two inventory codes repeat the checks made above against the loaded list,
            // because the stored stock can differ from it. Codes shared by other operations are
            // tried next, and whatever is left is shown with its raw code.
            if (e.code() == u"INVENTORY_ITEM_NOT_FOUND")
                m_workshop.showSnack(errorTitle, notFound);
            else if (e.code() == u"INVENTORY_STOCK_INSUFFICIENT")
                m_workshop.showSnack(noticeTitle, tr(QStringLiteral("المخزون غير كافٍ لتسجيل التلف"), QStringLiteral("Not enough stock to record damage")));
            else if (const std::optional<QString> common = OperationSupport::commonStoreRefusal(m_workshop, e.code()))
                m_workshop.showSnack(errorTitle, *common);
            else
                m_workshop.showSnack(errorTitle, tr(QStringLiteral("تعذر تسجيل تلف القطعة"), QStringLiteral("Failed to record damaged item"))
                                                     + QStringLiteral(": ") + e.code());
            return false;
        } catch (const std::exception& e) {
            qWarning().noquote() << "Recording a damaged part failed:" << e.what();
            m_workshop.showSnack(errorTitle, tr(QStringLiteral("تعذر تسجيل تلف القطعة"), QStringLiteral("Failed to record damaged item"))
                                                 + QStringLiteral(": ") + describe(e));
            return false;
        }
        // Written: a reload that fails now is its own notice, never a failure of the damage.
        reloadAfterWrite();
    }
    // The whole block above has closed by now, so the busy scope has ended before the success
    // message appears.
    const QString count = QString::number(damage.quantity);
    // The values go into one arg call, which replaces all markers in a single pass. With chained
    // calls, a part name containing %1 or %3 could be taken for a marker.
    const QString text = resolution == InventoryDamageResolution::ReturnToSupplier
                             ? tr(QStringLiteral("تم تسجيل تلف %1 من %2 كإرجاع للمورد بدون خصم من الربح"),
                                  QStringLiteral("Recorded %1 damaged %2 as supplier return without profit deduction"))
                                   .arg(count, quoted(damage.itemName))
                             : tr(QStringLiteral("تم تسجيل تلف %1 من %2 كخسارة على المركز بقيمة %3"),
                                  QStringLiteral("Recorded %1 damaged %2 as workshop loss of %3"))
                                   .arg(count, quoted(damage.itemName), m_workshop.regional()->formatMoney(damage.totalCost));
    m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")), text, false);
    return true;
}

// Records a damage for a part that was never a stock item, so no stock is reduced. The device is
// then the row's only link to a record by id, which is why it is required here and optional in
// addInventoryDamage.
bool InventoryDamages::addManualDeviceDamage(qint64 damagedAt, std::optional<qint64> deviceId, const QString& ticketId,
                                                const QString& partName, const QString& note, double unitCost,
                                                qint64 quantity, InventoryDamageResolution resolution)
{
    const QString errorTitle = tr(QStringLiteral("خطأ"), QStringLiteral("Error"));
    if (!deviceId || *deviceId < 1) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("تعذر ربط التلف بالجهاز"), QStringLiteral("Could not link damage to the device")));
        return false;
    }
    if (quantity <= 0) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("الكمية يجب أن تكون أكبر من صفر"), QStringLiteral("Quantity must be greater than 0")));
        return false;
    }
    if (unitCost < 0) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("تكلفة الوحدة لا يمكن أن تكون سالبة"), QStringLiteral("Unit cost cannot be negative")));
        return false;
    }
    // No stock is involved, but the count is kept as typed or refused, as a stock's is.
    if (quantity > SpareParts::kMaxQuantity) {
        m_workshop.showSnack(errorTitle, stockLimitMessage([this](const QString& ar, const QString& en) { return tr(ar, en); }));
        return false;
    }
    // Runs after the quantity limit, so the total tested here is the one for a count that will be
    // stored unchanged.
    if (OperationSupport::refuseUnstorableMoney(m_workshop, {unitCost, unitCost * double(quantity)}))
        return false;
    const qint64 now = Clock::instance().nowMs();
    // The quantity has already been held to 1 through kMaxQuantity, so the clamp inside damageRow
    // changes nothing.
    InventoryDamageModel damage = damageRow(damagedAt, now, ticketId, note, unitCost, quantity, resolution);
    // Item id 0 marks the row as having no stock item behind it.
    damage.itemId = 0;
    damage.deviceId = *deviceId;
    const QString name = partName.trimmed();
    // A blank name gets a label in the language in use at that moment, and that text is stored
    // with the row, so a later language change does not translate it.
    damage.itemName = name.isEmpty() ? tr(QStringLiteral("قطعة يدوية"), QStringLiteral("Manual part")) : name;

    {
        BusyScope busy(m_workshop);
        try {
            OperationSupport::VersionedWrite versioned(m_workshop, now, "addManualDeviceDamage");
            DamageStore::insertInventoryDamageRecord(m_workshop.db(), damage);
            versioned.commit();
        } catch (const StoreError& e) {
            qWarning().noquote() << "Recording a ticket's damaged part refused:" << e.code();
            // A shared refusal text is preferred; without one, the general failure text is shown
            // with the store's code.
            m_workshop.showSnack(errorTitle, OperationSupport::commonStoreRefusal(m_workshop, e.code())
                                                 .value_or(tr(QStringLiteral("تعذر تسجيل تلف القطعة"), QStringLiteral("Failed to record damaged item"))
                                                           + QStringLiteral(": ") + e.code()));
            return false;
        } catch (const std::exception& e) {
            qWarning().noquote() << "Recording a ticket's damaged part failed:" << e.what();
            m_workshop.showSnack(errorTitle, tr(QStringLiteral("تعذر تسجيل تلف القطعة"), QStringLiteral("Failed to record damaged item"))
                                                 + QStringLiteral(": ") + describe(e));
            return false;
        }
        reloadAfterWrite();
    }
    const QString text = resolution == InventoryDamageResolution::ReturnToSupplier
                             ? tr(QStringLiteral("تم تسجيل تلف %1 كإرجاع للمورد بدون خصم من الربح"),
                                  QStringLiteral("Recorded damaged %1 as supplier return without profit deduction"))
                                   .arg(quoted(damage.itemName))
                             : tr(QStringLiteral("تم تسجيل تلف %1 كخسارة على المركز بقيمة %2"),
                                  QStringLiteral("Recorded damaged %1 as workshop loss of %2"))
                                   .arg(quoted(damage.itemName), m_workshop.regional()->formatMoney(damage.totalCost));
    m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")), text, false);
    return true;
}

// Every value other than ReturnToSupplier reads as a workshop loss, so a new resolution would need
// its own case here and in both success messages.
QString InventoryDamages::inventoryDamageResolutionLabel(InventoryDamageResolution resolution) const
{
    return resolution == InventoryDamageResolution::ReturnToSupplier
               ? tr(QStringLiteral("إرجاع للمورد"), QStringLiteral("Return to supplier"))
               : tr(QStringLiteral("يتحملها المركز"), QStringLiteral("Workshop loss"));
}

// Works from the loaded damages, so a new damage counts only after a reload has succeeded.
double InventoryDamages::totalInventoryDamageLoss() const
{
    return SpareParts::damageLoss(m_workshop.lists().stock().inventoryDamages());
}
