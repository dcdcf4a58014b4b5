/*
 * Turns the loaded assemblies into page totals and one row of display text per assembly. Setting
 * the operations starts watching the workshop's tables and rebuilds at once, and later rebuilds
 * arrive through the PageState base. Each rebuild starts from zero and walks the list once, adding
 * to the totals and filling the rows together, then hands over the rows before it signals the new
 * figures. Without operations the page shows zeros and no cards.
 */
#include "inventory/inventory_assemblies_page_state.h"

#include "core/workshop_controller.h"

#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtCore/QSet>

// These names are the keys that rebuild writes into each row, so a key added or renamed there has
// to change here as well.
InventoryAssembliesPageState::InventoryAssembliesPageState(QObject* parent)
    : PageState(parent),
      m_cards({"assemblyId", "name", "skuLine", "badge", "chips", "componentNames", "moreText", "dateText", "note"})
{
}

// Null is accepted and empties the page. The watch is moved before the rebuild, and
// operationsChanged comes last, so its receivers already find the new totals and rows.
void InventoryAssembliesPageState::setOperations(InventoryOperations* operations)
{
    if (m_operations == operations)
        return;
    m_operations = operations;
    watchTables(m_operations ? &m_operations->workshop() : nullptr);
    rebuild();
    Q_EMIT operationsChanged();
}

// Falls back to a plain number with two decimals while there is no workshop to supply the regional
// format.
QString InventoryAssembliesPageState::costText() const
{
    return m_operations ? m_operations->workshop().regional()->formatMoney(m_cost) : QString::number(m_cost, 'f', 2);
}

QString InventoryAssembliesPageState::profitText() const
{
    return m_operations ? m_operations->workshop().regional()->formatMoney(m_profit) : QString::number(m_profit, 'f', 2);
}

// Only loads the data and leaves the rebuild to the table watch. A failure is logged and stops
// here, so the page keeps the figures it had and no exception reaches the QML caller.
void InventoryAssembliesPageState::reload()
{
    if (!m_operations)
        return;
    try {
        m_operations->workshop().loadData();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Reloading the assemblies failed:" << e.what();
    }
}

// The totals are cleared before anything else because the loop adds to them; otherwise a second
// rebuild would count each assembly twice.
void InventoryAssembliesPageState::rebuild()
{
    m_recordCount = 0;
    m_finalProductCount = 0;
    m_produced = 0;
    m_cost = 0.0;
    m_profit = 0.0;
    std::vector<QVariantMap> rows;
    if (m_operations) {
        const WorkshopController& w = m_operations->workshop();
        const auto money = [&w](double v) { return w.regional()->formatMoney(v); };
        QSet<qint64> finals;
        const std::vector<InventoryAssemblyModel> list = m_operations->assemblies().recentInventoryAssemblies();
        rows.reserve(list.size());
        for (const InventoryAssemblyModel& a : list) {
            ++m_recordCount;
            // Distinct products are counted by id, and assemblies without one are left out. Final
            // ids 4, 4, 7 and 0 give four records but two products.
            if (a.finalItemId > 0)
                finals.insert(a.finalItemId);
            m_produced += a.quantityProduced;
            m_cost += a.unitCost * double(a.quantityProduced);
            // An assembly without a sell price adds its cost but no profit, as treating the price
            // as 0 would show a false loss. With unit cost 30, price 45 and 4 produced, cost grows
            // by 120 and profit by 60.
            const bool priced = a.suggestedSellPrice > 0;
            const double unitProfit = a.suggestedSellPrice - a.unitCost;
            if (priced)
                m_profit += unitProfit * double(a.quantityProduced);

            QVariantList chips{
                QVariantMap{{QStringLiteral("icon"), QStringLiteral("tag")}, {QStringLiteral("tone"), 0},
                            {QStringLiteral("text"), tr(QStringLiteral("تكلفة القطعة "), QStringLiteral("Unit cost ")) + money(a.unitCost)}},
                QVariantMap{{QStringLiteral("icon"), QStringLiteral("wallet")}, {QStringLiteral("tone"), 0},
                            {QStringLiteral("text"), tr(QStringLiteral("إجمالي "), QStringLiteral("Total "))
                                                         + money(a.unitCost * double(a.quantityProduced))}}};
            if (priced) {
                // Both profit chips share the tone: 1 for a profit or break-even, 2 for a loss.
                const int tone = unitProfit >= 0 ? 1 : 2;
                chips << QVariantMap{{QStringLiteral("icon"), QStringLiteral("dollar-coin")}, {QStringLiteral("tone"), 0},
                                     {QStringLiteral("text"), tr(QStringLiteral("بيع "), QStringLiteral("Sell ")) + money(a.suggestedSellPrice)}}
                      << QVariantMap{{QStringLiteral("icon"), QStringLiteral("trending-up")}, {QStringLiteral("tone"), tone},
                                     {QStringLiteral("text"), tr(QStringLiteral("ربح القطعة "), QStringLiteral("Unit profit ")) + money(unitProfit)}}
                      << QVariantMap{{QStringLiteral("icon"), QStringLiteral("bar-chart")}, {QStringLiteral("tone"), tone},
                                     {QStringLiteral("text"), tr(QStringLiteral("ربح كلي "), QStringLiteral("Total profit ")) + money(a.suggestedTotalProfit())}};
            }
            // Only the first kComponentChips names are listed and the rest become a count. With 8
            // components the card shows 6 names and "+2".
            const std::vector<InventoryAssemblyComponentModel> components = a.components();
            QStringList names;
            for (size_t i = 0; i < components.size() && i < size_t(kComponentChips); ++i)
                names << components[i].itemName + QStringLiteral(" × ") + QString::number(components[i].quantityPerUnit);
            QString more;
            if (components.empty())
                more = tr(QStringLiteral("بدون مكونات محفوظة"), QStringLiteral("No saved components"));
            else if (components.size() > size_t(kComponentChips))
                more = QStringLiteral("+") + QString::number(components.size() - size_t(kComponentChips))
                       + tr(QStringLiteral(" مكونات أخرى"), QStringLiteral(" more components"));
            const QString sku = a.finalItemSku.trimmed();
            // The id is passed as a double, with 0 standing for an assembly that has none.
            rows.push_back({
                {QStringLiteral("assemblyId"), double(a.id.value_or(0))},
                {QStringLiteral("name"), a.finalItemName},
                {QStringLiteral("skuLine"), QStringLiteral("SKU: ") + (sku.isEmpty() ? tr(QStringLiteral("بدون SKU"), QStringLiteral("No SKU")) : sku)},
                {QStringLiteral("badge"), QString::number(a.quantityProduced) + tr(QStringLiteral(" منتج"), QStringLiteral(" units"))},
                {QStringLiteral("chips"), chips},
                {QStringLiteral("componentNames"), names},
                {QStringLiteral("moreText"), more},
                {QStringLiteral("dateText"), w.regional()->formatDateTimeFromMillis(a.assembledAt)},
                {QStringLiteral("note"), a.note.trimmed()},
            });
        }
        m_finalProductCount = int(finals.size());
    }
    // The rows go in before the signal, so a receiver of figuresChanged sees cards and totals from
    // the same rebuild.
    m_cards.setRows(std::move(rows));
    Q_EMIT figuresChanged();
}
