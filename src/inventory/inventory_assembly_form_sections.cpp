/*
 * Implements the three parts of the assembly form: the chosen product, the component list and the
 * calculated figures. They hold no form data of their own but read and write the state of the one
 * InventoryAssemblyFormState they refer to. Each passes a signal of the form on as its own changed
 * signal, so an edit updates the form, emits the form's signal and comes back to the sections that
 * depend on it. The produced quantity from the figures also drives the required amounts and
 * shortage marks of the components.
 */
#include "inventory/inventory_assembly_form_sections.h"

#include "core/money_format.h"
#include "core/money_input_formatter.h"
#include "core/whole_number_input.h"
#include "core/workshop_controller.h"
#include "inventory/inventory_assembly_form_state.h"
#include "inventory/part_form_state.h"
#include "inventory/rules/spare_parts_rules.h"

#include <algorithm>

namespace {

// An amount of 0 or less gives an empty field, so the user sees a blank to fill in and not a zero
// to delete.
QString amountFieldText(double amount)
{
    return amount > 0 ? MoneyInputFormatter::format(QString::number(amount, 'f', 2)) : QString();
}

// Empty, unreadable and negative texts all count as 0, which lets the figures be calculated while
// the user is still typing.
double optionalMoney(const QString& text)
{
    const std::optional<double> v = tryParseMoneyText(text);
    return v && *v >= 0 ? *v : 0.0;
}

} // namespace

InventoryAssemblyFormSection::InventoryAssemblyFormSection(InventoryAssemblyFormState& form) : m_form(form)
{
}

QString InventoryAssemblyFormSection::tr(const QString& ar, const QString& en) const
{
    return m_form.tr(ar, en);
}

InventoryAssemblyProduct::InventoryAssemblyProduct(InventoryAssemblyFormState& form) : InventoryAssemblyFormSection(form)
{
    connect(&form, &InventoryAssemblyFormState::productChanged, this, &InventoryAssemblyFormSection::changed);
}

bool InventoryAssemblyProduct::hasProduct() const
{
    return m_form.m_product.has_value();
}

// Gives 0 both when no product is chosen and when the chosen one has no id.
double InventoryAssemblyProduct::productId() const
{
    return m_form.m_product && m_form.m_product->id ? double(*m_form.m_product->id) : 0.0;
}

// Listens to figuresChanged because every edit of the component list is announced with that
// signal.
InventoryAssemblyComponents::InventoryAssemblyComponents(InventoryAssemblyFormState& form)
    : InventoryAssemblyFormSection(form)
{
    connect(&form, &InventoryAssemblyFormState::figuresChanged, this, &InventoryAssemblyFormSection::changed);
}

int InventoryAssemblyComponents::componentCount() const
{
    return int(m_form.m_entries.size());
}

InventoryAssemblyFigures::InventoryAssemblyFigures(InventoryAssemblyFormState& form) : InventoryAssemblyFormSection(form)
{
    connect(&form, &InventoryAssemblyFormState::figuresChanged, this, &InventoryAssemblyFormSection::changed);
}

QString InventoryAssemblyFigures::componentsCostText() const
{
    return m_form.money(componentsUnitCost());
}

QString InventoryAssemblyFigures::unitCostText() const
{
    return m_form.money(unitCost());
}

QString InventoryAssemblyFigures::totalCostText() const
{
    return m_form.money(totalCost());
}

QString InventoryAssemblyFigures::unitProfitText() const
{
    return m_form.money(profitPerUnit());
}

QString InventoryAssemblyFigures::totalProfitText() const
{
    return m_form.money(totalProfit());
}

// --- the final product ------------------------------------------------------------------------

QString InventoryAssemblyProduct::productTitle() const
{
    return m_form.m_product ? m_form.m_product->name : tr(QStringLiteral("منتج جديد"), QStringLiteral("New product"));
}

// The quantity shown is from the copy made when the product was picked, so later stock changes do
// not appear in it.
QString InventoryAssemblyProduct::productDetail() const
{
    if (!m_form.m_product)
        return tr(QStringLiteral("الناتج سيضاف كمنتج في مخزون المنتجات"), QStringLiteral("Output will be added as a product in products stock"));
    return tr(QStringLiteral("سيزيد مخزون المنتجات عند الحفظ • المتوفر حالياً: "),
              QStringLiteral("Products stock will increase on save • current stock: "))
           + QString::number(m_form.m_product->quantity);
}

// Copies the product into the form and overwrites the typed name, code and category with its
// values. An id that is not found leaves the form untouched.
void InventoryAssemblyProduct::pickFinalProduct(double productId)
{
    const RetailProductModel* product = m_form.m_operations ? m_form.m_operations->assemblies().retailProductById(qint64(productId)) : nullptr;
    if (!product)
        return;
    m_form.m_product = *product;
    m_form.m_finalName = product->name;
    m_form.m_sku = product->sku;
    m_form.m_category = product->category;
    // A product without a sell price leaves the typed price alone.
    if (product->sellPrice > 0)
        m_form.m_sellPriceText = amountFieldText(product->sellPrice);
    m_form.m_nameError.clear();
    // The signals follow only after all fields are set, so no receiver sees the new product beside
    // the old texts.
    Q_EMIT m_form.productChanged();
    Q_EMIT m_form.textsChanged();
    Q_EMIT m_form.errorsChanged();
}

// Empties the name, code and category that picking filled in. The sell price text stays, including
// one taken from the product.
void InventoryAssemblyProduct::clearFinalProduct()
{
    m_form.m_product.reset();
    m_form.m_finalName.clear();
    m_form.m_sku.clear();
    m_form.m_category.clear();
    Q_EMIT m_form.productChanged();
    Q_EMIT m_form.textsChanged();
}

// --- the components ---------------------------------------------------------------------------

qint64 InventoryAssemblyComponents::restoredQuantity(qint64 itemId) const
{
    // Without a stored assembly, or for an item that has no id, nothing is added to the stock on
    // hand.
    return m_form.m_stored && itemId > 0 ? SpareParts::restoredQuantity(*m_form.m_stored, itemId) : 0;
}

// A bad index or a produced quantity below 1 gives 0. With 3 per unit and 4 produced, 12 are
// required.
qint64 InventoryAssemblyComponents::requiredQuantity(int index) const
{
    if (index < 0 || index >= int(m_form.m_entries.size()))
        return 0;
    const qint64 produced = m_form.m_figuresSection.producedQuantity();
    return produced >= 1 ? m_form.m_entries[size_t(index)].perUnit * produced : 0;
}

// No part is short until a produced quantity has been entered. The restored amount counts as
// available: with 12 required, a stock of 10 is short, but 10 plus 2 restored is enough, since an
// exact fit passes.
bool InventoryAssemblyComponents::isShort(int index) const
{
    if (m_form.m_figuresSection.producedQuantity() < 1 || index < 0 || index >= int(m_form.m_entries.size()))
        return false;
    const InventoryAssemblyFormState::Entry& e = m_form.m_entries[size_t(index)];
    return e.item.quantity + restoredQuantity(e.item.id.value_or(0)) < requiredQuantity(index);
}

bool InventoryAssemblyComponents::hasStockIssue() const
{
    for (int i = 0; i < int(m_form.m_entries.size()); ++i) {
        if (isShort(i))
            return true;
    }
    return false;
}

// Reduces the entries to id and quantity pairs in form order before they are merged. An item
// without an id goes in as 0.
std::vector<std::pair<qint64, qint64>> InventoryAssemblyComponents::componentQuantities() const
{
    std::vector<std::pair<qint64, qint64>> entries;
    for (const InventoryAssemblyFormState::Entry& e : m_form.m_entries)
        entries.emplace_back(e.item.id.value_or(0), e.perUnit);
    return SpareParts::mergeAssemblyComponents(entries);
}

QVariantList InventoryAssemblyComponents::componentRows() const
{
    QVariantList rows;
    for (int i = 0; i < int(m_form.m_entries.size()); ++i) {
        const InventoryAssemblyFormState::Entry& e = m_form.m_entries[size_t(i)];
        // The same sum that isShort compares, so the stock shown in a row agrees with its shortage
        // mark.
        const qint64 available = e.item.quantity + restoredQuantity(e.item.id.value_or(0));
        rows << QVariantMap{
            {QStringLiteral("name"), e.item.name},
            {QStringLiteral("costLine"), tr(QStringLiteral("تكلفة"), QStringLiteral("Cost")) + QStringLiteral(": ") + m_form.money(e.item.unitCost)
                                             + QStringLiteral(" • ") + tr(QStringLiteral("متوفر من قطع الغيار"), QStringLiteral("Spare stock"))
                                             + QStringLiteral(": ") + QString::number(available)},
            {QStringLiteral("perUnit"), e.perUnit},
            {QStringLiteral("requiredText"), tr(QStringLiteral("المطلوب: "), QStringLiteral("Required: ")) + QString::number(requiredQuantity(i))},
            {QStringLiteral("isShort"), isShort(i)},
            {QStringLiteral("lineCostText"), m_form.money(e.item.unitCost * double(e.perUnit))},
        };
    }
    return rows;
}

// Asks only for one item with an id, whatever its quantity, so parts that are out of stock can
// still be picked and then show as short. A refusal shows its notice from here, so the caller need
// not add one; without operations it is silent.
bool InventoryAssemblyComponents::canPickComponent() const
{
    if (m_form.m_operations) {
        const auto& items = m_form.m_operations->workshop().lists().stock().inventoryItems();
        if (std::any_of(items.begin(), items.end(), [](const InventoryItemModel& i) { return i.id.has_value(); }))
            return true;
        m_form.m_operations->workshop().showSnack(tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                                           tr(QStringLiteral("لا توجد قطع غيار متاحة للتجميع"), QStringLiteral("No spare parts are available for assembly")),
                                           false);
    }
    return false;
}

void InventoryAssemblyComponents::addComponent(double itemId)
{
    const InventoryItemModel* item = m_form.m_operations ? m_form.m_operations->spareParts().inventoryItemById(qint64(itemId)) : nullptr;
    if (!item)
        return;
    // Picking the same part again counts one more per unit; the stepper's limit is its own.
    auto it = std::find_if(m_form.m_entries.begin(), m_form.m_entries.end(), [item](const InventoryAssemblyFormState::Entry& e) { return e.item.id == item->id; });
    if (it != m_form.m_entries.end())
        ++it->perUnit;
    else
        m_form.m_entries.push_back({*item, 1});
    Q_EMIT m_form.figuresChanged();
}

// Keeps the amount between 1 and kMaxPerUnit. Stepping down from 1 stays at 1, so dropping a part
// takes removeComponent.
void InventoryAssemblyComponents::changeComponentQuantity(int index, int step)
{
    if (index < 0 || index >= int(m_form.m_entries.size()))
        return;
    InventoryAssemblyFormState::Entry& e = m_form.m_entries[size_t(index)];
    const qint64 next = std::clamp<qint64>(e.perUnit + step, 1, InventoryAssemblyFormState::kMaxPerUnit);
    // At either limit nothing changes, so no signal is sent and the rows are not built again for
    // nothing.
    if (next == e.perUnit)
        return;
    e.perUnit = next;
    Q_EMIT m_form.figuresChanged();
}

// Later entries move up by one, so an index held from before the removal then points at a
// different part.
void InventoryAssemblyComponents::removeComponent(int index)
{
    if (index < 0 || index >= int(m_form.m_entries.size()))
        return;
    m_form.m_entries.erase(m_form.m_entries.begin() + index);
    Q_EMIT m_form.figuresChanged();
}

// --- the figures ------------------------------------------------------------------------------

qint64 InventoryAssemblyFigures::producedQuantity() const
{
    // Unreadable and negative texts become 0, which the component checks treat as no quantity
    // entered yet.
    return std::max<qint64>(0, parseQuantityText(m_form.m_producedText).value_or(0));
}

// The cost of the parts in one produced unit, without the extra cost. Two parts at 10 and one at 5
// give 25.
double InventoryAssemblyFigures::componentsUnitCost() const
{
    double sum = 0.0;
    for (const InventoryAssemblyFormState::Entry& e : m_form.m_entries)
        sum += e.item.unitCost * double(e.perUnit);
    return sum;
}

// Read from the typed text on each call, so the figures follow the field without a second stored
// value to keep in step.
double InventoryAssemblyFigures::extraUnitCost() const { return optionalMoney(m_form.m_extraCostText); }
double InventoryAssemblyFigures::suggestedSellPrice() const { return optionalMoney(m_form.m_sellPriceText); }
double InventoryAssemblyFigures::marginPercent() const
{
    const double price = suggestedSellPrice();
    // A price of 0, which also stands for an empty field, would divide by zero, so the margin is
    // then 0. The margin is relative to the price, not the cost: a profit of 50 on a price of 200
    // gives 25.
    return price == 0 ? 0.0 : profitPerUnit() / price * 100.0;
}

QString InventoryAssemblyFigures::marginText() const
{
    return QString::number(marginPercent(), 'f', 1) + QLatin1Char('%');
}
