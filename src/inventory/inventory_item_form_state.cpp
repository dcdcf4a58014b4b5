/*
 * Holds the texts of the spare-part form from opening to save. Loading copies the part into m_item
 * and fills the texts from it; the setters then change the texts and recheck them, while m_item
 * keeps the values the form opened with. Saving runs the checks again, builds a record from m_item
 * and the texts, and hands it to the spare-parts operations. The opening values matter twice: they
 * decide whether a count past the limit is accepted, and whether the stored quantity is guarded.
 */
#include "inventory/inventory_item_form_state.h"

#include "core/money_format.h"
#include "core/money_input_formatter.h"
#include "core/whole_number_input.h"
#include "core/workshop_controller.h"
#include "inventory/rules/spare_parts_rules.h"

#include <algorithm>

InventoryItemFormState::InventoryItemFormState(QObject* parent) : PageState(parent) {}

void InventoryItemFormState::setOperations(InventoryOperations* operations)
{
    // A true result starts the form over as a new part, so no record or category list from the
    // former operations stays behind.
    if (watchOperations(m_operations, operations, &InventoryItemFormState::operationsChanged))
        load(0);
}

void InventoryItemFormState::rebuild()
{
    if (!m_operations)
        return;
    m_offered = SpareParts::offeredCategoryNames(m_operations->spareParts().knownInventoryCategories());
    Q_EMIT categoriesChanged();
}

// The id is a double because it comes from QML. An id below 1, or one not found in the loaded
// list, leaves m_item without an id, and the form then behaves as for a new part.
void InventoryItemFormState::load(double itemId)
{
    m_item = InventoryItemModel{};
    if (m_operations && itemId >= 1) {
        for (const InventoryItemModel& item : m_operations->workshop().lists().stock().inventoryItems()) {
            if (item.id == qint64(itemId)) {
                // A copy, so a later reload of the list does not alter the values the form
                // compares against on save.
                m_item = item;
                break;
            }
        }
    }
    const bool edit = m_item.id.has_value();
    m_name = m_item.name;
    m_sku = m_item.sku;
    m_supplierName = m_item.supplierName;
    m_supplierPhone = m_item.supplierPhone;
    m_quantityText = edit ? QString::number(m_item.quantity) : QString();
    m_minQuantityText = edit ? QString::number(m_item.minQuantity) : QString();
    // A cost of 0 opens as a blank field; 12.5 opens as "12.50".
    m_unitCostText = edit && m_item.unitCost > 0 ? QString::number(m_item.unitCost, 'f', 2) : QString();
    m_note = m_item.note;
    m_nameError.clear();
    m_supplierError.clear();
    // Must run before the mode is chosen below, which depends on m_offered.
    rebuild();
    const QString c = m_item.category.trimmed();
    // Saved mode needs at least one offered name and a category that is blank or among them. With
    // only "Screens" offered, " Screens " opens in saved mode, while "Cables" opens in typed mode
    // with its text as stored.
    m_useSaved = !m_offered.isEmpty() && (c.isEmpty() || m_offered.contains(c));
    if (m_useSaved) {
        m_selectedSaved = m_offered.contains(c) ? c : QString();
        m_category = m_selectedSaved;
    } else {
        m_selectedSaved.clear();
        m_category = m_item.category;
    }
    m_nameError.clear();
    m_supplierError.clear();
    m_quantityError.clear();
    m_minQuantityError.clear();
    m_unitCostError.clear();
    // The signals wait until every field is set, so a handler never reads a half-loaded form.
    Q_EMIT loaded();
    Q_EMIT fieldsChanged();
    Q_EMIT categoryChanged();
    Q_EMIT supplierChanged();
    Q_EMIT errorsChanged();
}

void InventoryItemFormState::setName(const QString& name)
{
    if (m_name == name)
        return;
    m_name = name;
    Q_EMIT fieldsChanged();
    recheck();
}

void InventoryItemFormState::setQuantityText(const QString& text)
{
    if (m_quantityText == text)
        return;
    m_quantityText = text;
    Q_EMIT fieldsChanged();
    recheck();
}

void InventoryItemFormState::setMinQuantityText(const QString& text)
{
    if (m_minQuantityText == text)
        return;
    m_minQuantityText = text;
    Q_EMIT fieldsChanged();
    recheck();
}

void InventoryItemFormState::setUnitCostText(const QString& text)
{
    if (m_unitCostText == text)
        return;
    m_unitCostText = text;
    Q_EMIT fieldsChanged();
    recheck();
}

QString InventoryItemFormState::countNote(const QString& text, qint64 stored) const
{
    if (isRefusedWholeNumberText(text))
        return tr(QStringLiteral("أدخل عدداً صحيحاً بالأرقام فقط"), QStringLiteral("Enter a whole number, digits only"));
    // Past the limit only as typed: a stock the returns took past it and the form left alone
    // is the part's own.
    if (exceedsStockQuantityLimit(text) && !(isEdit() && tryParseWholeNumberText(text) == stored))
        return stockLimitMessage([this](const QString& ar, const QString& en) { return tr(ar, en); });
    return {};
}

// A blank cost passes. The limit is tested first, so an amount past it gets the limit message and
// not the one for an invalid number.
QString InventoryItemFormState::unitCostNote() const
{
    if (MoneyInputFormatter::exceedsLimit(m_unitCostText))
        return moneyLimitMessage([this](const QString& ar, const QString& en) { return tr(ar, en); });
    if (!m_unitCostText.trimmed().isEmpty() && !tryParseMoneyText(m_unitCostText))
        return tr(QStringLiteral("أدخل رقماً صحيحاً"), QStringLiteral("Enter a valid number"));
    return {};
}

void InventoryItemFormState::recheck()
{
    // Compared with the new notes at the end, so typing that changes no note emits nothing.
    const QStringList before{m_nameError, m_supplierError, m_quantityError, m_minQuantityError, m_unitCostError};
    // Name and supplier errors are only cleared here; save() is what sets them, so an empty new
    // form shows no complaint before the first attempt.
    if (!m_name.trimmed().isEmpty())
        m_nameError.clear();
    if (!m_supplierName.trimmed().isEmpty())
        m_supplierError.clear();
    m_quantityError = countNote(m_quantityText, m_item.quantity);
    // The threshold is no stock: past the limit it is refused however it came.
    m_minQuantityError = countNote(m_minQuantityText, -1);
    m_unitCostError = unitCostNote();
    if (before != QStringList{m_nameError, m_supplierError, m_quantityError, m_minQuantityError, m_unitCostError})
        Q_EMIT errorsChanged();
}

bool InventoryItemFormState::save()
{
    // m_saving turns away a second call made while the first is still writing, for instance from a
    // savingChanged handler.
    if (!m_operations || m_saving)
        return false;
    m_nameError = m_name.trimmed().isEmpty() ? tr(QStringLiteral("الاسم مطلوب"), QStringLiteral("Name is required")) : QString();
    // Only a new part must name its supplier; a stored part without one can still be edited.
    m_supplierError = !isEdit() && m_supplierName.trimmed().isEmpty()
                          ? tr(QStringLiteral("اسم المورد مطلوب عند إضافة قطعة"), QStringLiteral("Supplier name is required when adding an item"))
                          : QString();
    m_quantityError = countNote(m_quantityText, m_item.quantity);
    m_minQuantityError = countNote(m_minQuantityText, -1);
    m_unitCostError = unitCostNote();
    Q_EMIT errorsChanged();
    if (!m_nameError.isEmpty() || !m_supplierError.isEmpty() || !m_quantityError.isEmpty()
        || !m_minQuantityError.isEmpty() || !m_unitCostError.isEmpty()) {
        // Comes after errorsChanged, so the page already has the messages when it looks for the
        // first field in error.
        Q_EMIT refused();
        return false;
    }

    // Starts from the loaded part to keep its id and whatever fields the form does not edit.
    InventoryItemModel record = m_item;
    record.name = m_name.trimmed();
    record.sku = m_sku.trimmed();
    record.category = m_category.trimmed();
    record.supplierName = m_supplierName.trimmed();
    record.supplierPhone = m_supplierPhone.trimmed();
    record.note = m_note.trimmed();
    record.quantity = tryParseWholeNumberText(m_quantityText).value_or(0);
    record.minQuantity = tryParseWholeNumberText(m_minQuantityText).value_or(0);
    record.unitCost = std::max(0.0, parseMoneyText(m_unitCostText));
    // The stored quantity is guarded only when the field was changed: an untouched field
    // leaves the stock to the sales and purchases made meanwhile.
    std::optional<qint64> opened;
    // With 5 in stock, typing 8 passes 5 as `opened`; leaving 5 passes nothing. The typed count is
    // clamped to 0..kMaxQuantity before it is compared.
    if (isEdit() && std::clamp<qint64>(record.quantity, 0, SpareParts::kMaxQuantity) != m_item.quantity)
        opened = m_item.quantity;

    m_saving = true;
    Q_EMIT savingChanged();
    const bool ok = m_operations->spareParts().saveInventoryItem(record, opened);
    m_saving = false;
    Q_EMIT savingChanged();
    if (ok)
        Q_EMIT saved();
    return ok;
}
