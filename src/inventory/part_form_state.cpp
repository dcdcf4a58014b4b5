/*
 * Holds the common behaviour of the part forms: which part is chosen, which day, and the notes and
 * flags around saving. The choice is kept as an id and resolved on each read, so a reload needs
 * only a signal to refresh the texts. A form is started by load(), after operations is set, and
 * later changed by pickItem() and pickDay(); both load() and pickItem() hand the part to the
 * derived form through applyItem().
 */
#include "inventory/part_form_state.h"

#include "core/whole_number_input.h"
#include "core/workshop_controller.h"
#include "platform/clock.h"

// The day is set here as well, so that the date texts are valid before load() runs.
PartFormState::PartFormState(QObject* parent) : PageState(parent), m_day(Clock::instance().nowLocal().date()) {}

void PartFormState::rebuild()
{
    // No part data is cached, so telling the bindings to read again is enough.
    Q_EMIT selectionChanged();
}

void PartFormState::retranslate()
{
    Q_EMIT selectionChanged();
    Q_EMIT dateChanged();
}

// Blank text gives the value 0 and not an empty optional, so a caller can tell an unfilled field
// from one that must be refused as unreadable.
std::optional<qint64> parseQuantityText(const QString& text)
{
    if (text.trimmed().isEmpty())
        return 0;
    return tryParseWholeNumberText(text);
}

QString PartFormState::wholeNumberNote() const
{
    return wholeNumberMessage([this](const QString& ar, const QString& en) { return tr(ar, en); });
}

// The error string belongs to the caller and is changed in place; errorsChanged is sent only when
// followWholeNumberNote returns true.
void PartFormState::followQuantityNote(QString& error, const QString& text)
{
    if (followWholeNumberNote(error, text, wholeNumberNote()))
        Q_EMIT errorsChanged();
}

void PartFormState::setOperations(InventoryOperations* operations)
{
    // The result is not used to rebuild or refill, since the form takes its starting values in
    // load().
    watchOperations(m_operations, operations, &PartFormState::operationsChanged);
}

// The order matters: the old choice and error go first, then reset() empties the derived fields,
// then applyItem() fills them. Calling reset() later would wipe what the part had just supplied.
// The signals come last so that QML sees the finished state.
void PartFormState::load(double initialItemId)
{
    m_selectedId.reset();
    m_itemError.clear();
    m_done = false;
    m_day = Clock::instance().nowLocal().date();
    reset();
    if (const InventoryItemModel* initial = m_operations ? initialItem(initialItemId) : nullptr) {
        m_selectedId = initial->id;
        applyItem(*initial, true);
    }
    Q_EMIT selectionChanged();
    Q_EMIT errorsChanged();
    Q_EMIT dateChanged();
}

// Requires m_operations to be set, which load() checks first. An id below 1 skips the lookup; with
// id 0 and rows whose ids are none, 7 and 3, the result is the row with id 7. An empty list gives
// null.
const InventoryItemModel* PartFormState::initialItem(double initialItemId) const
{
    const auto& items = m_operations->workshop().lists().stock().inventoryItems();
    const InventoryItemModel* initial = initialItemId >= 1 ? m_operations->spareParts().inventoryItemById(qint64(initialItemId)) : nullptr;
    // The list is ordered by last update, newest first.
    for (size_t i = 0; !initial && i < items.size(); ++i) {
        if (items[i].id)
            initial = &items[i];
    }
    return initial;
}

// The id is not checked against the list; an unknown one makes selectedItem() return null.
void PartFormState::setSelectedItemId(std::optional<qint64> id)
{
    m_selectedId = id;
    Q_EMIT selectionChanged();
}

bool PartFormState::hasItems() const
{
    return m_operations && !m_operations->workshop().lists().stock().inventoryItems().empty();
}

// The pointer is for immediate use only, as a reload may replace the row behind it.
const InventoryItemModel* PartFormState::selectedItem() const
{
    return m_operations && m_selectedId ? m_operations->spareParts().inventoryItemById(*m_selectedId) : nullptr;
}

QString PartFormState::itemTitle() const
{
    const InventoryItemModel* item = selectedItem();
    return item ? item->name : tr(QStringLiteral("بحث واختيار قطعة من المخزون"), QStringLiteral("Search and choose inventory part"));
}

QString PartFormState::itemDetail() const
{
    const InventoryItemModel* item = selectedItem();
    if (!item) {
        // With no part chosen, the hint depends on whether there is anything to search.
        return hasItems() ? tr(QStringLiteral("اضغط للبحث بالاسم أو SKU أو التصنيف"), QStringLiteral("Tap to search by name, SKU, or category"))
                          : tr(QStringLiteral("لا توجد قطع في المخزون حالياً"), QStringLiteral("No inventory items available yet"));
    }
    const QString sku = item->sku.trimmed();
    const QString category = item->category.trimmed();
    const QString separator = QStringLiteral("  •  ");
    // Missing values get their own words so that the line keeps its three segments; a cost of 0
    // reads "No price".
    return QStringLiteral("SKU: ") + (sku.isEmpty() ? tr(QStringLiteral("بدون SKU"), QStringLiteral("No SKU")) : sku) + separator
           + (category.isEmpty() ? tr(QStringLiteral("غير مصنف"), QStringLiteral("Uncategorized")) : category) + separator
           + tr(QStringLiteral("التكلفة"), QStringLiteral("Cost")) + QStringLiteral(": ")
           + (item->unitCost > 0 ? m_operations->workshop().regional()->formatMoney(item->unitCost)
                                 : tr(QStringLiteral("بدون سعر"), QStringLiteral("No price")));
}

QString PartFormState::dateText() const
{
    // Noon exists on every ordinary local day, whereas midnight can be skipped by a
    // daylight-saving change in some time zones.
    const QDateTime at(m_day, QTime(12, 0));
    return m_operations ? m_operations->workshop().regional()->formatDateTimeFromMillis(at.toMSecsSinceEpoch())
                        : m_day.toString(QStringLiteral("yyyy/MM/dd"));
}

int PartFormState::firstYear() const
{
    return Clock::instance().nowLocal().date().year() - 10;
}

bool PartFormState::canPickItem() const
{
    if (hasItems())
        return true;
    // Without operations there is no workshop to show a notice through, so the answer is a silent
    // false.
    if (m_operations)
        m_operations->workshop().showSnack(tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                                           tr(QStringLiteral("لا توجد عناصر في المخزون حالياً"), QStringLiteral("No inventory items available")),
                                           false);
    return false;
}

void PartFormState::pickItem(double itemId)
{
    const InventoryItemModel* item = m_operations ? m_operations->spareParts().inventoryItemById(qint64(itemId)) : nullptr;
    if (!item)
        return;
    // The id is stored before applyItem(), so a derived form can already rely on selectedItem()
    // there.
    m_selectedId = item->id;
    // A new choice starts the field afresh, without the last check's text.
    m_itemError.clear();
    applyItem(*item, false);
    Q_EMIT selectionChanged();
    Q_EMIT errorsChanged();
}

void PartFormState::pickDay(int year, int month, int day)
{
    const QDate picked(year, month, day);
    // An impossible date such as 31 February leaves the day as it was, and picking the same day
    // sends no signal.
    if (!picked.isValid() || picked == m_day)
        return;
    m_day = picked;
    Q_EMIT dateChanged();
}

qint64 PartFormState::chosenTimeMs() const
{
    const QTime now = Clock::instance().nowLocal().time();
    // Seconds are dropped: at 14:35:50 the result is 14:35:00 on the chosen day.
    return QDateTime(m_day, QTime(now.hour(), now.minute())).toMSecsSinceEpoch();
}

void PartFormState::setSaving(bool saving)
{
    if (m_saving == saving)
        return;
    m_saving = saving;
    Q_EMIT savingChanged();
}
