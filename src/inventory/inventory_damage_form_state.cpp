/*
 * Records damaged parts, taken either from stock or from the part named by a device ticket, which
 * needs no stock item. loadFor() sets the device first, then lets the base class choose a starting
 * part, and falls back to the manual part when none is selected and the device allows it. Picking
 * a part, switching mode and typing all end in summaryChanged, so the totals follow each edit.
 * save() checks the fields for the current mode and sends the result to the matching damage
 * operation.
 */
#include "inventory/inventory_damage_form_state.h"

#include "core/money_format.h"
#include "core/money_input_formatter.h"
#include "core/whole_number_input.h"
#include "core/workshop_controller.h"

#include <algorithm>

namespace {

// A cost of 0 or less leaves the field blank, so the user is asked for one instead of seeing
// "0.00"; 7 goes to the formatter as "7.00".
QString costText(double cost)
{
    return cost > 0 ? MoneyInputFormatter::format(QString::number(cost, 'f', 2)) : QString();
}

} // namespace

InventoryDamageFormState::InventoryDamageFormState(QObject* parent) : PartFormState(parent)
{
    // Runs before the connections below, so its textsChanged does not set off summaryChanged
    // during construction.
    reset();
    // Selection, text and mode changes all lead to summaryChanged. A new selection also announces
    // modeChanged, since picking or clearing a part can go with a switch between stock and manual.
    connect(this, &PartFormState::selectionChanged, this, &InventoryDamageFormState::summaryChanged);
    connect(this, &PartFormState::selectionChanged, this, &InventoryDamageFormState::modeChanged);
    connect(this, &InventoryDamageFormState::textsChanged, this, &InventoryDamageFormState::summaryChanged);
    connect(this, &InventoryDamageFormState::modeChanged, this, &InventoryDamageFormState::summaryChanged);
}

void InventoryDamageFormState::reset()
{
    // Leaves m_deviceRowId alone, so the device that loadFor() sets beforehand survives a reset.
    m_manualSelected = false;
    m_quantityText = QStringLiteral("1");
    m_unitCostText.clear();
    m_note.clear();
    m_resolution = InventoryDamageResolution::ReturnToSupplier;
    m_quantityError.clear();
    m_unitCostError.clear();
    Q_EMIT textsChanged();
}

void InventoryDamageFormState::loadFor(double initialItemId, double deviceRowId)
{
    // Must come before load(): initialItem() uses the device to find a matching part. An id below
    // 1 is stored as 0, meaning no device.
    m_deviceRowId = deviceRowId >= 1 ? qint64(deviceRowId) : 0;
    load(initialItemId);
    // No part to start with while the ticket names one of its own: the form starts on it.
    if (!selectedItem() && canUseManualPart()) {
        m_manualSelected = true;
        setSelectedItemId(std::nullopt);
        m_unitCostText = costText(manualDeviceUnitCost());
        Q_EMIT textsChanged();
    }
    // Sent on both paths, because the device may have changed even when the selected part has not.
    Q_EMIT modeChanged();
}

const DeviceModel* InventoryDamageFormState::relatedDevice() const
{
    // Looked up on each call rather than kept, so callers work with the current record and have to
    // handle null.
    return m_operations && m_deviceRowId >= 1 ? m_operations->damages().deviceById(m_deviceRowId) : nullptr;
}

bool InventoryDamageFormState::canUseManualPart() const
{
    const DeviceModel* device = relatedDevice();
    return device && InventoryDamages::canUseManualDevicePart(*device);
}

// Stock mode is offered only if at least one saved part has a unit left to write off.
bool InventoryDamageFormState::canUseStock() const
{
    if (!m_operations)
        return false;
    const auto& items = m_operations->workshop().lists().stock().inventoryItems();
    return std::any_of(items.begin(), items.end(), [](const InventoryItemModel& i) { return i.id && i.quantity >= 1; });
}

double InventoryDamageFormState::manualDeviceUnitCost() const
{
    const DeviceModel* device = relatedDevice();
    // A missing device, a missing cost and a negative cost all read as 0, which the callers take
    // as "no known cost".
    const double cost = device ? device->partCost.value_or(0.0) : 0.0;
    return cost > 0 ? cost : 0.0;
}

QString InventoryDamageFormState::manualPartName() const
{
    const DeviceModel* device = relatedDevice();
    const QString name = device ? device->partName.trimmed() : QString();
    // The fallback is more than a label: save() writes this name into the damage record, in the
    // language in use at that moment.
    return name.isEmpty() ? tr(QStringLiteral("قطعة يدوية"), QStringLiteral("Manual part")) : name;
}

QString InventoryDamageFormState::manualPartDetail() const
{
    const double cost = manualDeviceUnitCost();
    if (cost > 0 && m_operations)
        return tr(QStringLiteral("تكلفة الجهاز"), QStringLiteral("Device cost")) + QStringLiteral(": ")
               + m_operations->workshop().regional()->formatMoney(cost) + QStringLiteral(" • ")
               + tr(QStringLiteral("بدون خصم مخزون"), QStringLiteral("No stock deduction"));
    return tr(QStringLiteral("أدخل تكلفة التلف أدناه"), QStringLiteral("Enter the damage cost below"));
}

QString InventoryDamageFormState::linkedDeviceText() const
{
    const DeviceModel* device = relatedDevice();
    if (!device)
        return {};
    return tr(QStringLiteral("مرتبط بالجهاز"), QStringLiteral("Linked to device")) + QStringLiteral(": ") + device->ticketId
           + QStringLiteral(" • ") + device->customerName;
}

QString InventoryDamageFormState::availableText() const
{
    // Manual mode yields no text, since stock figures do not apply to a part that never came from
    // the list.
    const InventoryItemModel* item = manualMode() ? nullptr : selectedItem();
    if (!item)
        return {};
    const QString supplier = item->supplierName.trimmed();
    // Passing both values to one arg() call replaces the markers in a single pass, so a supplier
    // name containing "%1" is left as it is.
    if (!supplier.isEmpty())
        return tr(QStringLiteral("المتوفر: %1 • المورد: %2"), QStringLiteral("Available: %1 • Supplier: %2"))
            .arg(QString::number(item->quantity), supplier);
    return tr(QStringLiteral("المتوفر حالياً: %1 قطعة"), QStringLiteral("Available now: %1 pcs")).arg(item->quantity);
}

// Two passes: the first part with stock wins, otherwise the first with an id. With quantities 0, 4
// and 9 it returns the second. The result points into the stock list, so it should not be kept
// across changes to that list. m_operations must be set.
const InventoryItemModel* InventoryDamageFormState::firstStockedOrAny() const
{
    const auto& items = m_operations->workshop().lists().stock().inventoryItems();
    for (const InventoryItemModel& i : items) {
        if (i.id && i.quantity > 0)
            return &i;
    }
    for (const InventoryItemModel& i : items) {
        if (i.id)
            return &i;
    }
    return nullptr;
}

// Tries the requested id, then the part matching the device, then a default. m_operations must be
// set.
const InventoryItemModel* InventoryDamageFormState::initialItem(double initialItemId) const
{
    const auto& items = m_operations->workshop().lists().stock().inventoryItems();
    if (items.empty())
        return nullptr;
    if (initialItemId >= 1) {
        if (const InventoryItemModel* item = m_operations->spareParts().inventoryItemById(qint64(initialItemId)))
            return item;
    }
    if (const DeviceModel* device = relatedDevice()) {
        if (const InventoryItemModel* matched = m_operations->damages().matchDevicePart(*device))
            return matched;
    }
    // Null is deliberate when a manual part is possible: it leaves nothing selected, which is the
    // condition loadFor() tests before starting in manual mode.
    return canUseManualPart() ? nullptr : firstStockedOrAny();
}

void InventoryDamageFormState::applyItem(const InventoryItemModel& item, bool initial)
{
    m_manualSelected = false;
    // The starting part always sets the cost, even to blank. A later pick fills it only when the
    // field holds no positive cost: with 12 typed, picking a part that costs 8 keeps 12, while an
    // empty field becomes 8.00.
    if (initial)
        m_unitCostText = costText(item.unitCost);
    else if (item.unitCost > 0 && parseMoneyText(m_unitCostText) <= 0)
        // A positive cost already in the field stays.
        m_unitCostText = costText(item.unitCost);
    Q_EMIT textsChanged();
    Q_EMIT modeChanged();
}

void InventoryDamageFormState::useManualDevicePart()
{
    // Returning when already in manual mode keeps a cost the user has typed since switching.
    if (!canUseManualPart() || manualMode())
        return;
    // Set before the selection is cleared, so whatever reacts to the selection change already
    // finds the manual flag on.
    m_manualSelected = true;
    // A manual part needs no selected item, so that error no longer applies; the quantity and cost
    // errors stay until they are checked again.
    m_itemError.clear();
    setSelectedItemId(std::nullopt);
    // Without a known device cost, the cost already in the field is kept.
    if (manualDeviceUnitCost() > 0)
        m_unitCostText = costText(manualDeviceUnitCost());
    Q_EMIT textsChanged();
    Q_EMIT errorsChanged();
    Q_EMIT modeChanged();
}

void InventoryDamageFormState::useStock()
{
    if (!canUseStock() || !manualMode())
        return;
    m_manualSelected = false;
    if (!selectedItem()) {
        if (const InventoryItemModel* first = firstStockedOrAny()) {
            // Drops the cost left from the manual part; applyItem() would otherwise keep it as a
            // positive typed cost instead of taking the new part's own.
            m_unitCostText.clear();
            // Reading the id is valid because firstStockedOrAny() returns only parts that have
            // one.
            pickItem(double(*first->id));
        }
    }
    Q_EMIT textsChanged();
    Q_EMIT modeChanged();
}

void InventoryDamageFormState::setQuantityText(const QString& text)
{
    if (m_quantityText == text)
        return;
    m_quantityText = text;
    Q_EMIT textsChanged();
    followQuantityNote(m_quantityError, m_quantityText);
}

void InventoryDamageFormState::setUnitCostText(const QString& text)
{
    const QString formatted = MoneyInputFormatter::format(text);
    if (m_unitCostText == formatted)
        return;
    m_unitCostText = formatted;
    Q_EMIT textsChanged();
}

void InventoryDamageFormState::setResolution(int resolution)
{
    // The page passes a plain integer; 1 and above mean workshop loss, anything lower means return
    // to supplier, so no value falls outside the enum.
    const auto next = resolution >= 1 ? InventoryDamageResolution::WorkshopLoss : InventoryDamageResolution::ReturnToSupplier;
    if (next == m_resolution)
        return;
    m_resolution = next;
    Q_EMIT textsChanged();
}

qint64 InventoryDamageFormState::effectiveQuantity() const
{
    // Unreadable or negative text counts as 0, so a half-typed quantity still gives usable
    // figures.
    return std::max<qint64>(0, parseQuantityText(m_quantityText).value_or(0));
}

double InventoryDamageFormState::effectiveUnitCost() const
{
    // A readable typed cost wins, including 0: typing 0 for a part that costs 8 gives 0. Only
    // unreadable or negative text falls back to the device's or the part's cost.
    const std::optional<double> typed = tryParseMoneyText(m_unitCostText);
    if (typed && *typed >= 0)
        return *typed;
    if (manualMode())
        return manualDeviceUnitCost();
    const InventoryItemModel* item = selectedItem();
    return item && item->unitCost >= 0 ? item->unitCost : 0.0;
}

QString InventoryDamageFormState::totalText() const
{
    return m_operations ? m_operations->workshop().regional()->formatMoney(totalCost()) : QString::number(totalCost(), 'f', 2);
}

bool InventoryDamageFormState::save()
{
    if (!m_operations || saving() || m_done)
        return false;
    const bool manual = manualMode();
    // Staying null in manual mode also switches off the stock comparisons below.
    const InventoryItemModel* item = manual ? nullptr : selectedItem();
    m_itemError = manual || item ? QString() : tr(QStringLiteral("اختر قطعة"), QStringLiteral("Select an item"));
    const std::optional<qint64> typed = parseQuantityText(m_quantityText);
    const qint64 quantity = typed.value_or(0);
    // The first matching case sets the message. With 3 in stock, 5 reports too little stock; the
    // general limit is reached only by manual parts or by stock that covers the quantity.
    if (!typed)
        m_quantityError = wholeNumberNote();
    else if (quantity < 1)
        m_quantityError = tr(QStringLiteral("أدخل كمية أكبر من صفر"), QStringLiteral("Enter quantity greater than zero"));
    else if (item && item->quantity < quantity)
        m_quantityError = tr(QStringLiteral("الكمية أكبر من المتاح"), QStringLiteral("Quantity exceeds available stock"));
    else if (quantity > kStockQuantityLimit)
        m_quantityError = stockLimitMessage([this](const QString& ar, const QString& en) { return tr(ar, en); });
    else
        m_quantityError.clear();
    const std::optional<double> cost = tryParseMoneyText(m_unitCostText);
    // Stricter than effectiveUnitCost(): the fallback cost is not accepted here, so the cost
    // written is the one in the field.
    m_unitCostError = cost && *cost >= 0 ? QString() : tr(QStringLiteral("أدخل تكلفة صحيحة"), QStringLiteral("Enter a valid unit cost"));
    Q_EMIT errorsChanged();
    if (!m_itemError.isEmpty() || !m_quantityError.isEmpty() || !m_unitCostError.isEmpty())
        return false;
    WorkshopController& workshop = m_operations->workshop();
    // A part without an id passes the field checks, but the stock call below reads *item->id, so
    // it has to be stopped here.
    if (!manual && (!item || !item->id)) {
        workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                           tr(QStringLiteral("اختر قطعة مخزون صالحة"), QStringLiteral("Select a valid inventory item")));
        return false;
    }
    const qint64 q = effectiveQuantity();
    if (!manual && item->quantity < q) {
        workshop.showSnack(tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                           tr(QStringLiteral("الكمية التالفة أكبر من المتاح في المخزون"),
                                   QStringLiteral("Damaged quantity is larger than available stock")),
                           false);
        return false;
    }
    const DeviceModel* device = relatedDevice();
    // The device is optional for stock damage; without one the record gets no device id and an
    // empty ticket text.
    const std::optional<qint64> deviceId = device ? device->id : std::nullopt;
    const QString ticketId = device ? device->ticketId.toString() : QString();
    const qint64 at = chosenTimeMs();
    setSaving(true);
    // The manual call passes the part's name and no item id, while the stock call identifies the
    // part by its id.
    const bool ok = manual ? m_operations->damages().addManualDeviceDamage(at, deviceId, ticketId, manualPartName(), m_note,
                                                                 effectiveUnitCost(), q, m_resolution)
                           : m_operations->damages().addInventoryDamage(at, deviceId, ticketId, *item->id, m_note, effectiveUnitCost(), q,
                                                              m_resolution);
    setSaving(false);
    // After a success m_done makes save() return early. A failure leaves it unset and the fields
    // untouched, so the same entry can be tried again.
    if (ok) {
        m_done = true;
        Q_EMIT saved();
    }
    return ok;
}
