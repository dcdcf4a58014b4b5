/*
 * Holds the texts of a restocking purchase while they are edited, then checks them and hands them
 * to the part sales of m_operations. Setters skip an unchanged value and announce a new one
 * through textsChanged; the unit cost passes through the money formatter first. Errors are judged
 * in save, though the quantity note also follows typing. Once a save succeeds m_done is set, and
 * save refuses to run while that or the saving state holds.
 */
#include "inventory/inventory_purchase_form_state.h"

#include "core/money_format.h"
#include "core/money_input_formatter.h"
#include "core/workshop_controller.h"

InventoryPurchaseFormState::InventoryPurchaseFormState(QObject* parent) : PartFormState(parent)
{
    reset();
}

void InventoryPurchaseFormState::reset()
{
    m_supplierName.clear();
    m_supplierPhone.clear();
    m_invoiceNo.clear();
    m_quantityText = QStringLiteral("1");
    m_unitCostText.clear();
    m_note.clear();
    m_supplierError.clear();
    m_quantityError.clear();
    m_unitCostError.clear();
    Q_EMIT textsChanged();
}

void InventoryPurchaseFormState::setSupplierName(const QString& name)
{
    if (m_supplierName == name)
        return;
    m_supplierName = name;
    Q_EMIT textsChanged();
}

void InventoryPurchaseFormState::setSupplierPhone(const QString& phone)
{
    if (m_supplierPhone == phone)
        return;
    m_supplierPhone = phone;
    Q_EMIT textsChanged();
}

void InventoryPurchaseFormState::setQuantityText(const QString& text)
{
    if (m_quantityText == text)
        return;
    m_quantityText = text;
    Q_EMIT textsChanged();
    followQuantityNote(m_quantityError, m_quantityText);
}

void InventoryPurchaseFormState::setUnitCostText(const QString& text)
{
    // The formatted text is what gets compared, so with "1,250.5" stored, typing "1250.5" changes
    // nothing and emits no signal.
    const QString formatted = MoneyInputFormatter::format(text);
    if (m_unitCostText == formatted)
        return;
    m_unitCostText = formatted;
    Q_EMIT textsChanged();
}

void InventoryPurchaseFormState::applyItem(const InventoryItemModel& item, bool initial)
{
    // A value already in a field is the user's: choosing another part keeps it.
    if (!item.supplierName.trimmed().isEmpty() && (initial || m_supplierName.trimmed().isEmpty()))
        m_supplierName = item.supplierName.trimmed();
    if (!item.supplierPhone.trimmed().isEmpty() && (initial || m_supplierPhone.trimmed().isEmpty()))
        m_supplierPhone = item.supplierPhone.trimmed();
    // A typed cost of 0 counts as not filled in and gives way to the part's cost, while a part
    // without a positive cost leaves the field alone. A cost of 12.5 reaches the formatter as
    // "12.50".
    if (item.unitCost > 0 && (initial || parseMoneyText(m_unitCostText) <= 0))
        m_unitCostText = MoneyInputFormatter::format(QString::number(item.unitCost, 'f', 2));
    Q_EMIT textsChanged();
}

bool InventoryPurchaseFormState::save()
{
    if (!m_operations || saving() || m_done)
        return false;
    // All four checks run before the return below, so the user sees every error at once.
    m_itemError = selectedItem() ? QString() : tr(QStringLiteral("اختر قطعة"), QStringLiteral("Select an item"));
    m_supplierError = m_supplierName.trimmed().isEmpty()
                          ? tr(QStringLiteral("اسم المورد مطلوب"), QStringLiteral("Supplier name is required"))
                          : QString();
    const std::optional<qint64> typed = parseQuantityText(m_quantityText);
    const qint64 quantity = typed.value_or(0);
    if (!typed)
        m_quantityError = wholeNumberNote();
    else if (quantity < 1)
        m_quantityError = tr(QStringLiteral("أدخل كمية أكبر من صفر"), QStringLiteral("Enter quantity greater than zero"));
    else
        m_quantityError.clear();
    // Zero is accepted here, unlike for the quantity; an unreadable or negative cost is refused.
    const std::optional<double> cost = tryParseMoneyText(m_unitCostText);
    m_unitCostError = cost && *cost >= 0 ? QString() : tr(QStringLiteral("أدخل تكلفة صحيحة"), QStringLiteral("Enter a valid unit cost"));
    Q_EMIT errorsChanged();
    if (!m_itemError.isEmpty() || !m_supplierError.isEmpty() || !m_quantityError.isEmpty() || !m_unitCostError.isEmpty())
        return false;
    const InventoryItemModel* item = selectedItem();

    setSaving(true);
    const bool ok = m_operations->partSales().addInventoryPurchase(*item->id, quantity, parseMoneyText(m_unitCostText), m_supplierName,
                                                       m_supplierPhone, m_invoiceNo, m_note, chosenTimeMs());
    setSaving(false);
    if (ok) {
        // Set before saved is emitted, so a handler that calls save again gets false instead of
        // recording a second purchase.
        m_done = true;
        Q_EMIT saved();
    }
    return ok;
}
