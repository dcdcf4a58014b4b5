/*
 * Keeps what the user types for one product assembly, and turns it into a created or updated
 * record. load() fills the fields from a stored assembly or leaves them at their starting values,
 * so the operations object has to be set before an edit can load. Each setter stores its text and
 * emits textsChanged, which the constructor forwards to figuresChanged so that the figures and
 * canSave are read again. The section objects read the same members through friendship and supply
 * save() with the quantities and costs it checks and writes.
 */
#include "inventory/inventory_assembly_form_state.h"

#include "core/money_format.h"
#include "core/money_input_formatter.h"
#include "core/whole_number_input.h"
#include "core/workshop_controller.h"
#include "inventory/part_form_state.h"
#include "inventory/rules/spare_parts_rules.h"

#include <algorithm>

namespace {

// An amount of 0 or less gives an empty text, so an unset optional cost loads as a blank field
// rather than "0.00"; 12.5 goes to the formatter as "12.50".
QString twoDecimals(double amount)
{
    return amount > 0 ? MoneyInputFormatter::format(QString::number(amount, 'f', 2)) : QString();
}

// Empty reads as 0; anything else must read as money of 0 or more.
bool isValidOptionalMoney(const QString& text)
{
    if (text.trimmed().isEmpty())
        return true;
    const std::optional<double> v = tryParseMoneyText(text);
    return v && *v >= 0;
}

} // namespace

InventoryAssemblyFormState::InventoryAssemblyFormState(QObject* parent) : PageState(parent)
{
    m_producedText = QStringLiteral("1");
    // figuresChanged is also the notify signal of canSave and canReverse, so a text edit refreshes
    // the save button without the setters emitting it themselves.
    connect(this, &InventoryAssemblyFormState::textsChanged, this, &InventoryAssemblyFormState::figuresChanged);
}

void InventoryAssemblyFormState::retranslate()
{
    // The language changes texts, not values; announcing both groups again makes the page read
    // their texts anew.
    Q_EMIT productChanged();
    Q_EMIT figuresChanged();
}

QString InventoryAssemblyFormState::money(double amount) const
{
    return m_operations ? m_operations->workshop().regional()->formatMoney(amount) : QString::number(amount, 'f', 2);
}

void InventoryAssemblyFormState::setOperations(InventoryOperations* operations)
{
    if (m_operations == operations)
        return;
    // The pointer is a QPointer and turns null when the object is destroyed, which is why the
    // other methods test it before use.
    m_operations = operations;
    watchLanguage(m_operations ? &m_operations->workshop() : nullptr);
    Q_EMIT operationsChanged();
}

void InventoryAssemblyFormState::load(double assemblyId)
{
    // Everything is cleared before the lookup, so an id below 1, an unknown id or missing
    // operations all leave an empty form for a new assembly. Clearing m_done here is what lets the
    // form save again.
    m_stored.reset();
    m_product.reset();
    m_entries.clear();
    m_done = false;
    m_nameError.clear();
    m_producedError.clear();
    m_extraCostError.clear();
    m_sellPriceError.clear();
    m_finalName.clear();
    m_sku.clear();
    m_category.clear();
    m_note.clear();
    m_extraCostText.clear();
    m_sellPriceText.clear();
    m_producedText = QStringLiteral("1");
    if (m_operations && assemblyId >= 1) {
        if (const InventoryAssemblyModel* stored = m_operations->assemblies().inventoryAssemblyById(qint64(assemblyId))) {
            // A copy, not the pointer: it marks the form as editing and is what save() later hands
            // to the update as the old state.
            m_stored = *stored;
            // The product may no longer exist. Name and SKU still come from the assembly, but the
            // category stays blank and save() sends no product id.
            if (const RetailProductModel* product = m_operations->assemblies().retailProductById(stored->finalItemId))
                m_product = *product;
            m_finalName = stored->finalItemName;
            m_sku = stored->finalItemSku;
            m_category = m_product ? m_product->category : QString();
            m_producedText = QString::number(stored->quantityProduced);
            m_extraCostText = twoDecimals(stored->extraUnitCost);
            m_sellPriceText = twoDecimals(stored->suggestedSellPrice);
            m_note = stored->note;
            // A part deleted since is left out; the store then refuses the edit.
            for (const InventoryAssemblyComponentModel& c : stored->components()) {
                // Each entry copies the part as it is now. A stored quantity per unit below 1 is
                // raised to 1.
                if (const InventoryItemModel* item = m_operations->spareParts().inventoryItemById(c.itemId))
                    m_entries.push_back({*item, std::max<qint64>(1, c.quantityPerUnit)});
            }
        }
    }
    // loaded announces editMode. textsChanged reaches figuresChanged through the constructor's
    // connection, so no separate emit is needed for the figures.
    Q_EMIT loaded();
    Q_EMIT productChanged();
    Q_EMIT textsChanged();
    Q_EMIT errorsChanged();
}

// Changing a stored assembly means taking its produced units back out of retail stock. With 5
// produced and only 3 left this is false; it is also false when the product is gone. A new
// assembly has nothing to take back.
bool InventoryAssemblyFormState::canReverse() const
{
    if (!m_stored)
        return true;
    const RetailProductModel* old = m_operations ? m_operations->assemblies().retailProductById(m_stored->finalItemId) : nullptr;
    return old && old->quantity >= m_stored->quantityProduced;
}

// One body for the plain text fields. The equality test stops a two-way binding from signalling
// again when it writes the same text back.
#define KORVANTA_TEXT_SETTER(Name, member)                                                                             \
    void InventoryAssemblyFormState::Name(const QString& v)                                                           \
    {                                                                                                                  \
        if (member == v)                                                                                               \
            return;                                                                                                    \
        member = v;                                                                                                    \
        Q_EMIT textsChanged();                                                                                         \
    }
KORVANTA_TEXT_SETTER(setFinalName, m_finalName)
KORVANTA_TEXT_SETTER(setSku, m_sku)
KORVANTA_TEXT_SETTER(setCategory, m_category)
KORVANTA_TEXT_SETTER(setNote, m_note)
#undef KORVANTA_TEXT_SETTER

QString InventoryAssemblyFormState::wholeNumberNote() const
{
    return wholeNumberMessage([this](const QString& ar, const QString& en) { return tr(ar, en); });
}

void InventoryAssemblyFormState::setProducedText(const QString& v)
{
    if (m_producedText == v)
        return;
    m_producedText = v;
    Q_EMIT textsChanged();
    // The other field errors wait for save(); this one is kept in step with typing, and
    // errorsChanged goes out only when the helper returns true.
    if (followWholeNumberNote(m_producedError, m_producedText, wholeNumberNote()))
        Q_EMIT errorsChanged();
}

void InventoryAssemblyFormState::setExtraCostText(const QString& v)
{
    // The comparison uses the formatted text, so input that formats to what is already held counts
    // as no change.
    const QString formatted = MoneyInputFormatter::format(v);
    if (m_extraCostText == formatted)
        return;
    m_extraCostText = formatted;
    Q_EMIT textsChanged();
}

void InventoryAssemblyFormState::setSellPriceText(const QString& v)
{
    const QString formatted = MoneyInputFormatter::format(v);
    if (m_sellPriceText == formatted)
        return;
    m_sellPriceText = formatted;
    Q_EMIT textsChanged();
}

bool InventoryAssemblyFormState::canSave() const
{
    // A quick gate for the button only: the money texts and the upper quantity limit are not
    // tested here, so save() can still refuse.
    return !m_saving && !m_done && !m_finalName.trimmed().isEmpty() && m_figuresSection.producedQuantity() > 0 && !m_entries.empty()
           && !m_componentsSection.hasStockIssue() && canReverse();
}

void InventoryAssemblyFormState::setSaving(bool saving)
{
    if (m_saving == saving)
        return;
    m_saving = saving;
    Q_EMIT figuresChanged();
}

bool InventoryAssemblyFormState::save()
{
    if (!m_operations || m_saving || m_done)
        return false;
    const QString invalidValue = tr(QStringLiteral("قيمة غير صحيحة"), QStringLiteral("Invalid value"));
    // All field checks run before the first return, so the user sees every field error at once.
    m_nameError = m_finalName.trimmed().isEmpty() ? tr(QStringLiteral("اكتب اسم المنتج"), QStringLiteral("Enter product name")) : QString();
    const qint64 produced = m_figuresSection.producedQuantity();
    if (!parseQuantityText(m_producedText))
        m_producedError = wholeNumberNote();
    else if (produced < 1)
        m_producedError = tr(QStringLiteral("اكتب كمية صحيحة"), QStringLiteral("Enter a valid quantity"));
    else if (produced > InventoryAssemblies::kMaxProducedQuantity)
        m_producedError = tr(QStringLiteral("كمية الإنتاج يجب أن تكون بين 1 و 9,999,999"), QStringLiteral("Produced quantity must be between 1 and 9,999,999"));
    else
        m_producedError.clear();
    m_extraCostError = isValidOptionalMoney(m_extraCostText) ? QString() : invalidValue;
    m_sellPriceError = isValidOptionalMoney(m_sellPriceText) ? QString() : invalidValue;
    // Emitted even when all checks pass, so messages from an earlier attempt disappear.
    Q_EMIT errorsChanged();
    if (!m_nameError.isEmpty() || !m_producedError.isEmpty() || !m_extraCostError.isEmpty() || !m_sellPriceError.isEmpty())
        return false;
    WorkshopController& workshop = m_operations->workshop();
    // Component problems have no error text of their own in the form, so they are shown as a
    // snack.
    if (m_entries.empty()) {
        workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                           tr(QStringLiteral("أضف مكوناً واحداً على الأقل"), QStringLiteral("Add at least one component")));
        return false;
    }
    if (m_componentsSection.hasStockIssue()) {
        workshop.showSnack(tr(QStringLiteral("نقص في المخزون"), QStringLiteral("Insufficient stock")),
                           tr(QStringLiteral("راجع الكميات المطلوبة قبل الحفظ"), QStringLiteral("Review required quantities before saving")));
        return false;
    }
    InventoryAssemblyInput input;
    input.finalName = m_finalName;
    input.sku = m_sku;
    input.category = m_category;
    // Without a picked product, the id and location keep the defaults of the input type.
    if (m_product) {
        input.finalProductId = m_product->id;
        input.locationId = m_product->locationId;
    }
    input.quantityProduced = produced;
    input.components = m_componentsSection.componentQuantities();
    input.extraUnitCost = m_figuresSection.extraUnitCost();
    input.suggestedSellPrice = m_figuresSection.suggestedSellPrice();
    input.note = m_note;
    setSaving(true);
    // A local copy keeps the argument intact even if something reacting to the write calls load()
    // and resets m_stored. For a new assembly it is an unused default.
    const InventoryAssemblyModel stored = m_stored.value_or(InventoryAssemblyModel{});
    const bool ok = m_stored ? m_operations->assemblies().updateInventoryAssembly(stored, input) : m_operations->assemblies().createInventoryAssembly(input);
    // Set before setSaving(false), whose signal makes the page read canSave again; the other order
    // would enable the button for a moment after a successful write.
    if (ok)
        m_done = true;
    setSaving(false);
    // Sent last, once the state has settled. After a failure the typed values remain and m_done
    // stays false, so the user can try again.
    if (ok)
        Q_EMIT saved();
    return ok;
}
