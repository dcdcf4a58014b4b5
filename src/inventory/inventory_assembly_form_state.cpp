#include "inventory/inventory_assembly_form_state.h"

#include "core/money_format.h"
#include "core/money_input_formatter.h"
#include "core/whole_number_input.h"
#include "core/workshop_controller.h"
#include "inventory/part_form_state.h"
#include "inventory/rules/spare_parts_rules.h"

#include <algorithm>

namespace {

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

double optionalMoney(const QString& text)
{
    const std::optional<double> v = tryParseMoneyText(text);
    return v && *v >= 0 ? *v : 0.0;
}

} // namespace

InventoryAssemblyFormState::InventoryAssemblyFormState(QObject* parent) : PageState(parent)
{
    m_producedText = QStringLiteral("1");
    connect(this, &InventoryAssemblyFormState::textsChanged, this, &InventoryAssemblyFormState::figuresChanged);
}

void InventoryAssemblyFormState::retranslate()
{
    Q_EMIT productChanged();
    Q_EMIT figuresChanged();
}

QString InventoryAssemblyFormState::money(double amount) const
{
    return m_operations ? m_operations->workshop().formatMoney(amount) : QString::number(amount, 'f', 2);
}

void InventoryAssemblyFormState::setOperations(InventoryOperations* operations)
{
    if (m_operations == operations)
        return;
    m_operations = operations;
    watchLanguage(m_operations ? &m_operations->workshop() : nullptr);
    Q_EMIT operationsChanged();
}

void InventoryAssemblyFormState::load(double assemblyId)
{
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
            m_stored = *stored;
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
                if (const InventoryItemModel* item = m_operations->spareParts().inventoryItemById(c.itemId))
                    m_entries.push_back({*item, std::max<qint64>(1, c.quantityPerUnit)});
            }
        }
    }
    Q_EMIT loaded();
    Q_EMIT productChanged();
    Q_EMIT textsChanged();
    Q_EMIT errorsChanged();
}

bool InventoryAssemblyFormState::canReverse() const
{
    if (!m_stored)
        return true;
    const RetailProductModel* old = m_operations ? m_operations->assemblies().retailProductById(m_stored->finalItemId) : nullptr;
    return old && old->quantity >= m_stored->quantityProduced;
}

QString InventoryAssemblyFormState::productTitle() const
{
    return m_product ? m_product->name : tr(QStringLiteral("منتج جديد"), QStringLiteral("New product"));
}

QString InventoryAssemblyFormState::productDetail() const
{
    if (!m_product)
        return tr(QStringLiteral("الناتج سيضاف كمنتج في مخزون المنتجات"), QStringLiteral("Output will be added as a product in products stock"));
    return tr(QStringLiteral("سيزيد مخزون المنتجات عند الحفظ • المتوفر حالياً: "),
              QStringLiteral("Products stock will increase on save • current stock: "))
           + QString::number(m_product->quantity);
}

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
    if (followWholeNumberNote(m_producedError, m_producedText, wholeNumberNote()))
        Q_EMIT errorsChanged();
}

void InventoryAssemblyFormState::setExtraCostText(const QString& v)
{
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

qint64 InventoryAssemblyFormState::producedQuantity() const
{
    return std::max<qint64>(0, parseQuantityText(m_producedText).value_or(0));
}

double InventoryAssemblyFormState::componentsUnitCost() const
{
    double sum = 0.0;
    for (const Entry& e : m_entries)
        sum += e.item.unitCost * double(e.perUnit);
    return sum;
}

double InventoryAssemblyFormState::extraUnitCost() const { return optionalMoney(m_extraCostText); }
double InventoryAssemblyFormState::suggestedSellPrice() const { return optionalMoney(m_sellPriceText); }

double InventoryAssemblyFormState::marginPercent() const
{
    const double price = suggestedSellPrice();
    return price == 0 ? 0.0 : profitPerUnit() / price * 100.0;
}

QString InventoryAssemblyFormState::marginText() const
{
    return QString::number(marginPercent(), 'f', 1) + QLatin1Char('%');
}

qint64 InventoryAssemblyFormState::restoredQuantity(qint64 itemId) const
{
    return m_stored && itemId > 0 ? SpareParts::restoredQuantity(*m_stored, itemId) : 0;
}

qint64 InventoryAssemblyFormState::requiredQuantity(int index) const
{
    if (index < 0 || index >= int(m_entries.size()))
        return 0;
    const qint64 produced = producedQuantity();
    return produced >= 1 ? m_entries[size_t(index)].perUnit * produced : 0;
}

bool InventoryAssemblyFormState::isShort(int index) const
{
    if (producedQuantity() < 1 || index < 0 || index >= int(m_entries.size()))
        return false;
    const Entry& e = m_entries[size_t(index)];
    return e.item.quantity + restoredQuantity(e.item.id.value_or(0)) < requiredQuantity(index);
}

bool InventoryAssemblyFormState::hasStockIssue() const
{
    for (int i = 0; i < int(m_entries.size()); ++i) {
        if (isShort(i))
            return true;
    }
    return false;
}

std::vector<std::pair<qint64, qint64>> InventoryAssemblyFormState::componentQuantities() const
{
    std::vector<std::pair<qint64, qint64>> entries;
    for (const Entry& e : m_entries)
        entries.emplace_back(e.item.id.value_or(0), e.perUnit);
    return SpareParts::mergeAssemblyComponents(entries);
}

QVariantList InventoryAssemblyFormState::componentRows() const
{
    QVariantList rows;
    for (int i = 0; i < int(m_entries.size()); ++i) {
        const Entry& e = m_entries[size_t(i)];
        const qint64 available = e.item.quantity + restoredQuantity(e.item.id.value_or(0));
        rows << QVariantMap{
            {QStringLiteral("name"), e.item.name},
            {QStringLiteral("costLine"), tr(QStringLiteral("تكلفة"), QStringLiteral("Cost")) + QStringLiteral(": ") + money(e.item.unitCost)
                                             + QStringLiteral(" • ") + tr(QStringLiteral("متوفر من قطع الغيار"), QStringLiteral("Spare stock"))
                                             + QStringLiteral(": ") + QString::number(available)},
            {QStringLiteral("perUnit"), e.perUnit},
            {QStringLiteral("requiredText"), tr(QStringLiteral("المطلوب: "), QStringLiteral("Required: ")) + QString::number(requiredQuantity(i))},
            {QStringLiteral("isShort"), isShort(i)},
            {QStringLiteral("lineCostText"), money(e.item.unitCost * double(e.perUnit))},
        };
    }
    return rows;
}

bool InventoryAssemblyFormState::canSave() const
{
    return !m_saving && !m_done && !m_finalName.trimmed().isEmpty() && producedQuantity() > 0 && !m_entries.empty()
           && !hasStockIssue() && canReverse();
}

bool InventoryAssemblyFormState::canPickComponent() const
{
    if (m_operations) {
        const auto& items = m_operations->workshop().inventoryItems();
        if (std::any_of(items.begin(), items.end(), [](const InventoryItemModel& i) { return i.id.has_value(); }))
            return true;
        m_operations->workshop().showSnack(tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                                           tr(QStringLiteral("لا توجد قطع غيار متاحة للتجميع"), QStringLiteral("No spare parts are available for assembly")),
                                           false);
    }
    return false;
}

void InventoryAssemblyFormState::addComponent(double itemId)
{
    const InventoryItemModel* item = m_operations ? m_operations->spareParts().inventoryItemById(qint64(itemId)) : nullptr;
    if (!item)
        return;
    // Picking the same part again counts one more per unit; the stepper's limit is its own.
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [item](const Entry& e) { return e.item.id == item->id; });
    if (it != m_entries.end())
        ++it->perUnit;
    else
        m_entries.push_back({*item, 1});
    Q_EMIT figuresChanged();
}

void InventoryAssemblyFormState::changeComponentQuantity(int index, int step)
{
    if (index < 0 || index >= int(m_entries.size()))
        return;
    Entry& e = m_entries[size_t(index)];
    const qint64 next = std::clamp<qint64>(e.perUnit + step, 1, kMaxPerUnit);
    if (next == e.perUnit)
        return;
    e.perUnit = next;
    Q_EMIT figuresChanged();
}

void InventoryAssemblyFormState::removeComponent(int index)
{
    if (index < 0 || index >= int(m_entries.size()))
        return;
    m_entries.erase(m_entries.begin() + index);
    Q_EMIT figuresChanged();
}

void InventoryAssemblyFormState::pickFinalProduct(double productId)
{
    const RetailProductModel* product = m_operations ? m_operations->assemblies().retailProductById(qint64(productId)) : nullptr;
    if (!product)
        return;
    m_product = *product;
    m_finalName = product->name;
    m_sku = product->sku;
    m_category = product->category;
    if (product->sellPrice > 0)
        m_sellPriceText = twoDecimals(product->sellPrice);
    m_nameError.clear();
    Q_EMIT productChanged();
    Q_EMIT textsChanged();
    Q_EMIT errorsChanged();
}

void InventoryAssemblyFormState::clearFinalProduct()
{
    m_product.reset();
    m_finalName.clear();
    m_sku.clear();
    m_category.clear();
    Q_EMIT productChanged();
    Q_EMIT textsChanged();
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
    m_nameError = m_finalName.trimmed().isEmpty() ? tr(QStringLiteral("اكتب اسم المنتج"), QStringLiteral("Enter product name")) : QString();
    const qint64 produced = producedQuantity();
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
    Q_EMIT errorsChanged();
    if (!m_nameError.isEmpty() || !m_producedError.isEmpty() || !m_extraCostError.isEmpty() || !m_sellPriceError.isEmpty())
        return false;
    WorkshopController& workshop = m_operations->workshop();
    if (m_entries.empty()) {
        workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                           tr(QStringLiteral("أضف مكوناً واحداً على الأقل"), QStringLiteral("Add at least one component")));
        return false;
    }
    if (hasStockIssue()) {
        workshop.showSnack(tr(QStringLiteral("نقص في المخزون"), QStringLiteral("Insufficient stock")),
                           tr(QStringLiteral("راجع الكميات المطلوبة قبل الحفظ"), QStringLiteral("Review required quantities before saving")));
        return false;
    }
    InventoryAssemblyInput input;
    input.finalName = m_finalName;
    input.sku = m_sku;
    input.category = m_category;
    if (m_product) {
        input.finalProductId = m_product->id;
        input.locationId = m_product->locationId;
    }
    input.quantityProduced = produced;
    input.components = componentQuantities();
    input.extraUnitCost = extraUnitCost();
    input.suggestedSellPrice = suggestedSellPrice();
    input.note = m_note;
    setSaving(true);
    const InventoryAssemblyModel stored = m_stored.value_or(InventoryAssemblyModel{});
    const bool ok = m_stored ? m_operations->assemblies().updateInventoryAssembly(stored, input) : m_operations->assemblies().createInventoryAssembly(input);
    if (ok)
        m_done = true;
    setSaving(false);
    if (ok)
        Q_EMIT saved();
    return ok;
}
