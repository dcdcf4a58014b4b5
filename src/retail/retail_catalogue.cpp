// The reads over the loaded products, built once per reload: the codes and
// search texts the cashier reads on every keystroke and scan, and the back office's order.

#include "retail/retail_catalogue.h"

#include "core/workshop_controller.h"
#include "inventory/rules/product_location_rules.h"
#include "retail/engine/retail_sale_figures.h"

#include <algorithm>

namespace {

// The cashier's list order: lower-cased name, then list position.
template <typename Texts>
struct ByName
{
    const RecordRows<Texts>& texts;
    bool operator()(size_t a, size_t b) const
    {
        const int order = texts[a].lowerName.compare(texts[b].lowerName);
        return order != 0 ? order < 0 : a < b;
    }
};

// The back office order: low stock first, then the most recently updated, then position.
struct ByBackofficeOrder
{
    std::span<const RetailProductModel> products;
    bool operator()(size_t a, size_t b) const
    {
        const bool lowA = RetailSaleFigures::isLowStock(products[a]);
        const bool lowB = RetailSaleFigures::isLowStock(products[b]);
        if (lowA != lowB)
            return lowA;
        if (products[a].updatedAt != products[b].updatedAt)
            return products[a].updatedAt > products[b].updatedAt;
        return a < b;
    }
};

// Where the rows of the list before a patch stand after it. The rows before the first row
// taken out or put in keep their places and those past the last move by the same count, so
// only the stretch between is mapped one by one: a product written again mostly moves a few
// rows to the top, and the rows below it are never visited.
class PositionsAfter
{
public:
    explicit PositionsAfter(const ListPatch& log) : m_shift(std::ptrdiff_t(log.inserted.size()) - std::ptrdiff_t(log.removed.size()))
    {
        if (log.removed.empty() && log.inserted.empty())
            return;
        const size_t removedFirst = log.removed.empty() ? log.sizeBefore : log.removed.front();
        const size_t insertedFirst = log.inserted.empty() ? log.sizeBefore : log.inserted.front();
        m_first = std::min({removedFirst, insertedFirst, log.sizeBefore});
        // Past the last row taken out, and past every place taken counted from where the rows
        // that stay come to, each row has the same shift.
        size_t end = log.removed.empty() ? 0 : log.removed.back() + 1;
        if (!log.inserted.empty())
            end = std::max(end, log.inserted.back() + log.removed.size() + 1);
        end = std::clamp(end, m_first, log.sizeBefore);
        m_within.resize(end - m_first);
        // A run at a time, as the list's own map is filled; no row is taken out or put in
        // before the stretch.
        size_t removedAt = 0;
        size_t insertedAt = 0;
        size_t before = m_first;
        size_t next = m_first;
        while (before < end) {
            while (insertedAt < log.inserted.size() && log.inserted[insertedAt] == next) {
                ++insertedAt;
                ++next;
            }
            if (removedAt < log.removed.size() && log.removed[removedAt] == before) {
                m_within[before++ - m_first] = ListPatch::kRemoved;
                ++removedAt;
                continue;
            }
            size_t runEnd = removedAt < log.removed.size() ? std::min(log.removed[removedAt], end) : end;
            if (insertedAt < log.inserted.size() && log.inserted[insertedAt] >= next)
                runEnd = std::min(runEnd, before + (log.inserted[insertedAt] - next));
            runEnd = std::max(runEnd, before + 1);
            for (size_t i = before; i < runEnd; ++i)
                m_within[i - m_first] = i + (next - before);
            next += runEnd - before;
            before = runEnd;
        }
    }

    size_t operator()(size_t before) const
    {
        if (before < m_first)
            return before;
        if (before - m_first < m_within.size())
            return m_within[before - m_first];
        return size_t(std::ptrdiff_t(before) + m_shift);
    }
    // Whether the list kept its length: then the rows outside the stretch stay where they were.
    bool keepsLength() const { return m_shift == 0; }
    size_t first() const { return m_first; }
    const std::vector<size_t>& within() const { return m_within; }

private:
    std::ptrdiff_t m_shift = 0;
    size_t m_first = 0;
    std::vector<size_t> m_within;
};

// An order of positions after the list changed: the positions that stay, moved to where
// they are now (their order among themselves holds), then the fresh ones put in their place.
template <typename After, typename Less>
void patchOrder(std::vector<size_t>& order, const After& after, const std::vector<char>& freshAt,
                const std::vector<size_t>& fresh, const std::function<bool(size_t)>& belongs, Less less)
{
    // In place: the kept positions only ever move towards the front.
    size_t kept = 0;
    for (const size_t before : order) {
        const size_t now = after(before);
        if (now != ListPatch::kRemoved && !freshAt[now])
            order[kept++] = now;
    }
    order.resize(kept);
    for (size_t position : fresh)
        if (belongs(position))
            order.insert(std::lower_bound(order.begin(), order.end(), position, less), position);
}

} // namespace

void RetailCatalogue::fillCatalogTexts(Catalog& catalog, size_t position) const
{
    const RetailProductModel& p = m_workshop.lists().retail().retailProducts()[position];
    const QString noLocation = m_workshop.tr(QStringLiteral("بدون موقع"), QStringLiteral("No location"));
    const QString label = ::productLocationLabel(m_workshop.lists().stock().productLocations(), p.locationId, noLocation);
    Catalog::Texts& texts = catalog.texts.at(position);
    texts.search = QStringList{p.name, p.sku, p.category, label}.join(QLatin1Char(' ')).toLower();
    texts.backoffice = texts.search + QLatin1Char(' ') + p.note.toLower();
    texts.lowerName = p.name.toLower();
}

void RetailCatalogue::ensureCatalog() const
{
    if (m_catalog)
        return;
    Catalog catalog;
    const auto& products = m_workshop.lists().retail().retailProducts();
    catalog.codes.rebuild(products);
    catalog.texts.reserve(products.size(), 16);
    for (size_t i = 0; i < products.size(); ++i)
        catalog.texts.emplace_back();
    for (size_t i = 0; i < products.size(); ++i) {
        fillCatalogTexts(catalog, i);
        if (products[i].quantity >= 1)
            catalog.inStockByName.push_back(i);
        else
            catalog.outOfStockByName.push_back(i);
    }
    std::sort(catalog.inStockByName.begin(), catalog.inStockByName.end(), ByName<Catalog::Texts>{catalog.texts});
    std::sort(catalog.outOfStockByName.begin(), catalog.outOfStockByName.end(), ByName<Catalog::Texts>{catalog.texts});
    catalog.backofficeOrder.resize(products.size());
    for (size_t i = 0; i < products.size(); ++i)
        catalog.backofficeOrder[i] = i;
    std::sort(catalog.backofficeOrder.begin(), catalog.backofficeOrder.end(), ByBackofficeOrder{products});
    m_catalog = std::move(catalog);
}

bool RetailCatalogue::patchCatalog() const
{
    if (!m_catalog)
        return true;
    const std::optional<ListPatch>& log = m_workshop.lists().retail().retailProductsModel()->lastPatch();
    const auto& products = m_workshop.lists().retail().retailProducts();
    if (!log || log->sizeBefore != m_catalog->texts.size())
        return false;
    const PositionsAfter after(*log);
    // The rows written: changed in place, or put in (new or moved).
    std::vector<size_t> fresh = log->inserted;
    std::vector<size_t> gone = log->removed;
    for (size_t before : log->changed) {
        fresh.push_back(after(before));
        gone.push_back(before);
    }
    std::sort(fresh.begin(), fresh.end());
    std::vector<char> freshAt(products.size(), 0);  // bytes, not bits: read once per row of both orders
    for (size_t position : fresh) {
        if (position >= products.size())
            return false;
        freshAt[position] = 1;
    }
    Catalog& catalog = *m_catalog;
    if (after.keepsLength() ? !catalog.codes.patchWithin(products, after.first(), after.within(), gone, fresh)
                            : !catalog.codes.patch(products, log->positionsAfter(), gone, fresh))
        return false;
    // One row moved (a product sold, returned or bought goes to the top): the texts between
    // its two places shift by one, the others stay. Else the rows taken out, from the back so
    // the positions still to visit stay; then the rows put in, in the order of their places
    // in the list after the patch.
    if (log->removed.size() == 1 && log->inserted.size() == 1 && log->removed.front() < catalog.texts.size()
        && log->inserted.front() < catalog.texts.size()) {
        Catalog::Texts* texts = &catalog.texts.at(0);
        const size_t from = log->removed.front();
        const size_t to = log->inserted.front();
        if (to < from)
            std::rotate(texts + to, texts + from, texts + from + 1);
        else
            std::rotate(texts + from, texts + from + 1, texts + to + 1);
    } else {
        for (auto it = log->removed.rbegin(); it != log->removed.rend(); ++it) {
            if (*it >= catalog.texts.size())
                return false;
            catalog.texts.erase(*it);
        }
        for (size_t position : log->inserted) {
            if (position > catalog.texts.size())
                return false;
            Catalog::Texts blank;
            catalog.texts.insert(position, &blank, 1);
        }
    }
    if (catalog.texts.size() != products.size())
        return false;
    for (size_t position : fresh)
        fillCatalogTexts(catalog, position);
    // The orders visit every position: through the stretch's own map while it is short, and
    // through a map of the whole list when most rows moved, where a lookup costs less than
    // telling the three kinds of rows apart (a return moves its product from anywhere).
    std::vector<size_t> whole;
    if (after.within().size() > 256 && after.within().size() > log->sizeBefore / 8)
        whole = log->positionsAfter();
    if (!whole.empty())
        patchOrders(catalog, products, [&whole](size_t before) { return whole[before]; }, freshAt, fresh);
    else
        patchOrders(catalog, products, after, freshAt, fresh);
    return true;
}

template <typename After>
void RetailCatalogue::patchOrders(Catalog& catalog, RecordSpan<RetailProductModel> products, const After& after,
                                  const std::vector<char>& freshAt, const std::vector<size_t>& fresh)
{
    patchOrder(catalog.inStockByName, after, freshAt, fresh,
               [&products](size_t position) { return products[position].quantity >= 1; }, ByName<Catalog::Texts>{catalog.texts});
    patchOrder(catalog.outOfStockByName, after, freshAt, fresh,
               [&products](size_t position) { return products[position].quantity < 1; }, ByName<Catalog::Texts>{catalog.texts});
    patchOrder(catalog.backofficeOrder, after, freshAt, fresh, [](size_t) { return true; }, ByBackofficeOrder{products});
}

std::optional<size_t> RetailCatalogue::findProductByCode(const QString& code) const
{
    ensureCatalog();
    return m_catalog->codes.find(code);
}

std::vector<size_t> RetailCatalogue::cashierProductPositions(const QString& query) const
{
    ensureCatalog();
    const QString q = query.trimmed().toLower();
    if (q.isEmpty())
        return m_catalog->inStockByName;
    std::vector<size_t> out;
    for (size_t position : m_catalog->inStockByName)
        if (m_catalog->texts[position].search.contains(q))
            out.push_back(position);
    return out;
}

std::vector<size_t> RetailCatalogue::outOfStockMatches(const QString& query, size_t limit) const
{
    ensureCatalog();
    const QString q = query.trimmed().toLower();
    std::vector<size_t> out;
    if (q.isEmpty())
        return out;
    for (size_t position : m_catalog->outOfStockByName) {
        if (out.size() >= limit)
            break;
        if (m_catalog->texts[position].search.contains(q))
            out.push_back(position);
    }
    return out;
}

QString RetailCatalogue::productLocationLabel(std::optional<qint64> locationId) const
{
    return ::productLocationLabel(m_workshop.lists().stock().productLocations(), locationId,
                                  m_workshop.tr(QStringLiteral("بدون موقع"), QStringLiteral("No location")));
}

std::vector<size_t> RetailCatalogue::filteredRetailProductPositions(const QString& query, bool lowOnly) const
{
    ensureCatalog();
    const QString q = query.trimmed().toLower();
    const auto& products = m_workshop.lists().retail().retailProducts();
    const std::vector<size_t>& order = m_catalog->backofficeOrder;
    // Without a query every product of the order is shown, or its low ones, which come first.
    if (q.isEmpty() && !lowOnly)
        return order;
    if (q.isEmpty())
        return std::vector<size_t>(order.begin(), order.begin() + lowStockCount());
    std::vector<size_t> out;
    out.reserve(order.size());
    for (size_t position : order) {
        if (lowOnly && !RetailSaleFigures::isLowStock(products[position]))
            break;  // the low ones come first: the rest are not low
        if (q.isEmpty() || m_catalog->texts[position].backoffice.contains(q))
            out.push_back(position);
    }
    return out;
}

int RetailCatalogue::lowStockCount() const
{
    ensureCatalog();
    const auto& products = m_workshop.lists().retail().retailProducts();
    const std::vector<size_t>& order = m_catalog->backofficeOrder;
    return int(std::partition_point(order.begin(), order.end(),
                                    [&products](size_t position) { return RetailSaleFigures::isLowStock(products[position]); })
               - order.begin());
}

const RetailProductModel* RetailCatalogue::retailProductById(std::optional<qint64> id) const
{
    if (!id)
        return nullptr;
    for (const RetailProductModel& p : m_workshop.lists().retail().retailProducts())
        if (p.id == id)
            return &p;
    return nullptr;
}

RetailCatalogue::RetailCatalogue(WorkshopController& workshop) : m_workshop(workshop) {}

void RetailCatalogue::productsReloaded(bool locations)
{
    // A sale changes the stock of a few products: the catalog follows those rows.
    if (locations || !patchCatalog())
        m_catalog.reset();
}

void RetailCatalogue::invalidate()
{
    m_catalog.reset();
}
