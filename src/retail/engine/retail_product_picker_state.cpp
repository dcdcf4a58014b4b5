/*
 * Ranks retail products against a typed query and turns the ranking into display rows for a
 * picker. Opening the picker loads a product list and the held product's id into the ranking,
 * which prepares lower-cased search keys once. Changing the query only discards the cached order;
 * the next read of the rows or the filtered products computes it again. That order holds positions
 * into the ranking's products, so it must be dropped whenever those products are replaced.
 */
#include "retail/engine/retail_product_picker_state.h"

#include "core/workshop_controller.h"

#include <algorithm>

namespace {

// The score over fields already trimmed and lower-cased, `q` likewise.
int scoreKeys(const QString& name, const QString& sku, const QString& category, const QString& q, bool held)
{
    // Every text starts with and contains an empty string, so without this return all products
    // would collect the prefix and substring points.
    if (q.isEmpty())
        return held ? 8 : 0;
    // The tests add up rather than exclude each other: for "ab", a code "ab" earns 140 + 90 + 55 =
    // 285, while a name "ab" earns 120 + 70 + 45 = 235.
    int score = 0;
    if (!sku.isEmpty() && sku == q)
        score += 140;
    if (name == q)
        score += 120;
    if (!sku.isEmpty() && sku.startsWith(q))
        score += 90;
    if (name.startsWith(q))
        score += 70;
    if (!sku.isEmpty() && sku.contains(q))
        score += 55;
    if (name.contains(q))
        score += 45;
    if (!category.isEmpty() && category.contains(q))
        score += 25;
    if (held)
        score += 10;
    return score;
}

} // namespace

int scoreRetailProduct(const RetailProductModel& product, const QString& query, bool held)
{
    return scoreKeys(product.name.trimmed().toLower(), product.sku.trimmed().toLower(), product.category.trimmed().toLower(),
                     query.trimmed().toLower(), held);
}

void RetailProductRanking::reset(RecordSpan<RetailProductModel> products, std::optional<qint64> heldId)
{
    m_products.clear();
    m_keys.clear();
    m_heldId = heldId;
    for (const RetailProductModel& p : products) {
        // Later code relies on this: the rows dereference the id without checking it.
        if (!p.id)
            continue;
        m_products.push_back(p);
        // Pushed in step with the products, so one index serves both lists. The joined text lets a
        // query run across fields, such as the end of a name and the start of a code.
        m_keys.push_back({p.name.trimmed().toLower(), p.sku.trimmed().toLower(), p.category.trimmed().toLower(),
                          (p.name + QLatin1Char(' ') + p.sku + QLatin1Char(' ') + p.category).toLower(), p.name.toLower()});
    }
}

int RetailProductRanking::score(size_t i, const QString& q) const
{
    const Keys& k = m_keys[i];
    return scoreKeys(k.name, k.sku, k.category, q, m_heldId && m_products[i].id == m_heldId);
}

// Filters on the joined text, then sorts by score, highest first, and by name within a score. An
// empty query keeps every product, with the held one (8) ahead of the rest (0).
std::vector<size_t> RetailProductRanking::filtered(const QString& query) const
{
    const QString q = query.trimmed().toLower();
    std::vector<std::pair<int, size_t>> ranked;
    ranked.reserve(m_products.size());
    for (size_t i = 0; i < m_products.size(); ++i) {
        if (!q.isEmpty() && !m_keys[i].joined.contains(q))
            continue;
        // A match that spans two fields passes the filter yet can score 0, so it is listed after
        // the matches within one field.
        ranked.emplace_back(score(i, q), i);
    }
    // Stable, so products equal in both score and name stay in the order they were loaded.
    std::stable_sort(ranked.begin(), ranked.end(), [this](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first > b.first;
        return m_keys[a.second].sortName < m_keys[b.second].sortName;
    });
    std::vector<size_t> order;
    order.reserve(ranked.size());
    for (const auto& r : ranked)
        order.push_back(r.second);
    return order;
}

RetailProductPickerState::RetailProductPickerState(QObject* parent) : PageState(parent) {}

// Products already loaded stay as they are; the rows are announced as changed because their prices
// are formatted through the workshop.
void RetailProductPickerState::setWorkshop(WorkshopController* workshop)
{
    if (workshop == m_workshop)
        return;
    m_workshop = workshop;
    speakFor(workshop);
    Q_EMIT workshopChanged();
    Q_EMIT changed();
}

void RetailProductPickerState::open(RecordSpan<RetailProductModel> products, std::optional<qint64> selectedProductId)
{
    m_ranking.reset(products, selectedProductId);
    m_query.clear();
    m_order.reset();
    Q_EMIT changed();
}

void RetailProductPickerState::openWithWorkshopProducts(double selectedProductId)
{
    // Without a workshop the picker opens on an empty list; an id below 1 means no product is
    // held.
    const WorkshopController* w = m_workshop;
    open(w ? RecordSpan<RetailProductModel>(w->lists().retail().retailProducts()) : RecordSpan<RetailProductModel>(),
         selectedProductId >= 1 ? std::optional<qint64>(qint64(selectedProductId)) : std::nullopt);
}

void RetailProductPickerState::setQuery(const QString& query)
{
    if (m_query == query)
        return;
    m_query = query;
    m_order.reset();
    Q_EMIT changed();
}

std::vector<RetailProductModel> RetailProductPickerState::filteredProducts() const
{
    if (!m_order)
        m_order = m_ranking.filtered(m_query);
    std::vector<RetailProductModel> list;
    list.reserve(m_order->size());
    for (size_t i : *m_order)
        list.push_back(m_ranking.products()[i]);
    return list;
}

// Searches all the loaded products, including those the current query hides.
std::optional<RetailProductModel> RetailProductPickerState::offeredProduct(qint64 id) const
{
    for (const RetailProductModel& p : m_ranking.products()) {
        if (p.id && *p.id == id)
            return p;
    }
    return std::nullopt;
}

QVariantList RetailProductPickerState::rows() const
{
    const WorkshopController* w = m_workshop;
    if (!m_order)
        m_order = m_ranking.filtered(m_query);
    const std::optional<qint64> held = m_ranking.heldId();
    QVariantList rows;
    rows.reserve(qsizetype(m_order->size()));
    for (size_t i : *m_order) {
        const RetailProductModel& p = m_ranking.products()[i];
        const QString sku = p.sku.trimmed();
        const QString category = p.category.trimmed();
        rows << QVariantMap{
            {QStringLiteral("id"), double(*p.id)},
            {QStringLiteral("name"), p.name},
            {QStringLiteral("subtitle"),
             (sku.isEmpty() ? tr(QStringLiteral("بدون SKU"), QStringLiteral("No SKU")) : sku) + QStringLiteral(" • ")
                 + (category.isEmpty() ? tr(QStringLiteral("غير مصنف"), QStringLiteral("Uncategorized")) : category)
                 + QStringLiteral("\n") + tr(QStringLiteral("المتوفر"), QStringLiteral("Stock")) + QStringLiteral(": ")
                 + QString::number(p.quantity) + QStringLiteral(" • ")
                 + (w ? w->regional()->formatMoney(p.sellPrice) : QString::number(p.sellPrice, 'f', 2))},
            {QStringLiteral("held"), held && p.id == held},
        };
    }
    return rows;
}
