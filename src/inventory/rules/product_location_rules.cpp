/*
 * Stateless rules that look up, count, label and rank locations and the products linked to them.
 * locatedProducts() joins both product kinds into one list and prepares lower-cased keys;
 * findLocatedProducts() and locationLinkEntries() then search that list and return pointers into
 * it, so it must stay alive and unchanged while they are used. Both expect a query that is already
 * trimmed and lower-cased. A LocationLinkChoice holds the picks, and locationLinkStatus() compares
 * a pick with the stored location.
 */
#include "inventory/rules/product_location_rules.h"

#include <algorithm>

namespace {

// Two empty optionals compare equal, so without this guard a lookup with no id would match every
// product that has no location. Ids of 0 or less count as no id as well.
bool validId(std::optional<qint64> id)
{
    return id && *id > 0;
}

template <typename T>
std::vector<T> ofLocation(std::span<const T> records, std::optional<qint64> id)
{
    std::vector<T> out;
    if (!validId(id))
        return out;
    for (const T& r : records) {
        if (r.locationId == id)
            out.push_back(r);
    }
    std::vector<QString> keys;
    std::vector<size_t> order(out.size());
    keys.reserve(out.size());
    for (size_t i = 0; i < out.size(); ++i) {
        // Keys are lower-cased once and stay in place while only the indices are sorted: names
        // "b", "A", "a" give the order 1, 2, 0, and the stable sort keeps "A" before "a".
        keys.push_back(out[i].name.toLower());
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });
    std::vector<T> sorted;
    sorted.reserve(out.size());
    // Each index occurs exactly once in order, so no record is moved from twice.
    for (size_t i : order)
        sorted.push_back(std::move(out[i]));
    return sorted;
}

} // namespace

// The result points into the caller's records and is valid only as long as they are; null means an
// unusable or unknown id.
const ProductLocationModel* productLocationById(RecordSpan<ProductLocationModel> locations,
                                                std::optional<qint64> id)
{
    if (!validId(id))
        return nullptr;
    for (const ProductLocationModel& l : locations) {
        if (l.id == id)
            return &l;
    }
    return nullptr;
}

QString productLocationLabel(const ProductLocationModel& location)
{
    const QString code = location.code.trimmed();
    // "Shelf A" with code " B2 " becomes "Shelf A • B2"; a blank code leaves the name alone.
    return code.isEmpty() ? location.name : location.name + QStringLiteral(" • ") + code;
}

QString productLocationLabel(RecordSpan<ProductLocationModel> locations, std::optional<qint64> id,
                             const QString& noLocation)
{
    const ProductLocationModel* l = productLocationById(locations, id);
    return l ? productLocationLabel(*l) : noLocation;
}

int productLocationLinkedCount(RecordSpan<InventoryItemModel> items,
                               RecordSpan<RetailProductModel> products, std::optional<qint64> id)
{
    if (!validId(id))
        return 0;
    int count = 0;
    for (const InventoryItemModel& i : items)
        count += i.locationId == id ? 1 : 0;
    for (const RetailProductModel& p : products)
        count += p.locationId == id ? 1 : 0;
    return count;
}

std::vector<InventoryItemModel> inventoryItemsForLocation(RecordSpan<InventoryItemModel> items,
                                                          std::optional<qint64> id)
{
    return ofLocation<InventoryItemModel>(items, id);
}

std::vector<RetailProductModel> retailProductsForLocation(RecordSpan<RetailProductModel> products,
                                                          std::optional<qint64> id)
{
    return ofLocation<RetailProductModel>(products, id);
}

int activeProductLocationCount(RecordSpan<ProductLocationModel> locations)
{
    return int(std::count_if(locations.begin(), locations.end(), [](const ProductLocationModel& l) { return l.isActive; }));
}

int linkedProductsCount(RecordSpan<InventoryItemModel> items, RecordSpan<RetailProductModel> products,
                        RecordSpan<ProductLocationModel> locations)
{
    // Links to locations that no longer exist are left out, so for the same lists this count and
    // productsWithoutLocationCount() add up to the number of products.
    std::unordered_set<qint64> known;
    for (const ProductLocationModel& l : locations) {
        if (l.id)
            known.insert(*l.id);
    }
    int count = 0;
    for (const InventoryItemModel& i : items)
        count += i.locationId && known.contains(*i.locationId) ? 1 : 0;
    for (const RetailProductModel& p : products)
        count += p.locationId && known.contains(*p.locationId) ? 1 : 0;
    return count;
}

std::vector<ProductLocationModel> filteredProductLocations(RecordSpan<ProductLocationModel> locations,
                                                           const QString& query)
{
    const QString q = query.trimmed().toLower();
    struct Keyed
    {
        const ProductLocationModel* location;
        QString name;
        QString code;
    };
    std::vector<Keyed> kept;
    for (const ProductLocationModel& l : locations) {
        if (!q.isEmpty()) {
            // The fields are joined by spaces, so a query may span two of them: "a b2" finds name
            // "Shelf A" with code "B2".
            const QString text = (l.name + QLatin1Char(' ') + l.code + QLatin1Char(' ') + l.description).toLower();
            if (!text.contains(q))
                continue;
        }
        kept.push_back({&l, l.name.toLower(), l.code.toLower()});
    }
    // Active locations come first, then name and code decide, compared through keys lower-cased
    // once per location rather than in each comparison.
    std::stable_sort(kept.begin(), kept.end(), [](const Keyed& a, const Keyed& b) {
        if (a.location->isActive != b.location->isActive)
            return a.location->isActive;
        if (a.name != b.name)
            return a.name < b.name;
        return a.code < b.code;
    });
    std::vector<ProductLocationModel> out;
    out.reserve(kept.size());
    for (const Keyed& k : kept)
        out.push_back(*k.location);
    return out;
}

QString normalizeLocationCode(const QString& code)
{
    return code.trimmed().toUpper();
}

bool isLocationCodeTaken(RecordSpan<ProductLocationModel> locations, const QString& code,
                         std::optional<qint64> ownId)
{
    const QString wanted = normalizeLocationCode(code);
    // Blank codes never clash, so several locations may go without one.
    if (wanted.isEmpty())
        return false;
    for (const ProductLocationModel& l : locations) {
        // Skips the location being edited, which may keep its own code; without an ownId every
        // location is compared.
        if (ownId && l.id == ownId)
            continue;
        if (normalizeLocationCode(l.code) == wanted)
            return true;
    }
    return false;
}

std::vector<LocatedProduct> locatedProducts(RecordSpan<InventoryItemModel> items,
                                            RecordSpan<RetailProductModel> products,
                                            RecordSpan<ProductLocationModel> locations,
                                            const QString& noLocation)
{
    std::vector<LocatedProduct> all;
    all.reserve(items.size() + products.size());
    // A link to a deleted location keeps its locationId but gets hasLocation false and the
    // noLocation label. The label is part of searchText, so typing a shelf's name finds its
    // products. nameKey serves sorting, while the trimmed keys serve scoring.
    const auto add = [&](LocatedProduct p) {
        const ProductLocationModel* l = productLocationById(locations, p.locationId);
        p.hasLocation = l != nullptr;
        p.locationLabel = l ? productLocationLabel(*l) : noLocation;
        p.searchText = (p.name + QLatin1Char(' ') + p.sku + QLatin1Char(' ') + p.category + QLatin1Char(' ')
                        + p.locationLabel).toLower();
        p.nameKey = p.name.toLower();
        p.trimmedNameKey = p.name.trimmed().toLower();
        p.skuKey = p.sku.trimmed().toLower();
        all.push_back(std::move(p));
    };
    // The stored fields; add() fills the derived ones.
    const auto located = [](std::optional<qint64> id, bool isRetail, const QString& name, const QString& sku,
                            const QString& category, qint64 quantity, double price, std::optional<qint64> locationId) {
        LocatedProduct p;
        p.id = id;
        p.isRetail = isRetail;
        p.name = name;
        p.sku = sku;
        p.category = category;
        p.quantity = quantity;
        p.price = price;
        p.locationId = locationId;
        return p;
    };
    // Retail products go first, and this order settles ties in the later sorts. Their price is the
    // selling price, that of spare parts the unit cost.
    for (const RetailProductModel& r : products)
        add(located(r.id, true, r.name, r.sku, r.category, r.quantity, r.sellPrice, r.locationId));
    for (const InventoryItemModel& i : items)
        add(located(i.id, false, i.name, i.sku, i.category, i.quantity, i.unitCost, i.locationId));
    return all;
}

std::vector<const LocatedProduct*> findLocatedProducts(const std::vector<LocatedProduct>& all, const QString& query,
                                                      size_t limit)
{
    std::vector<const LocatedProduct*> found;
    // An empty string is contained in every text, so without this return a blank query would list
    // everything.
    if (query.isEmpty())
        return found;
    for (const LocatedProduct& p : all) {
        if (p.searchText.contains(query))
            found.push_back(&p);
    }
    // Placed products first, then by name; equal names keep their scan order (the pointers
    // are in scan order, so comparing them breaks the tie).
    const auto before = [](const LocatedProduct* a, const LocatedProduct* b) {
        if (a->hasLocation != b->hasLocation)
            return a->hasLocation;
        const int c = a->nameKey.compare(b->nameKey);
        if (c != 0)
            return c < 0;
        return a < b;
    };
    const size_t kept = std::min(limit, found.size());
    // Puts only the first kept matches in order, which is cheaper than sorting all of them; with 3
    // matches and a limit of 10, kept is 3. The algorithm is not stable, hence the tie-break in
    // before.
    std::partial_sort(found.begin(), found.begin() + qsizetype(kept), found.end(), before);
    found.resize(kept);
    return found;
}

bool LocationLinkChoice::contains(const LocatedProduct& p) const
{
    if (!p.id)
        return false;
    // The two kinds have separate sets because their ids may coincide: retail product 7 and spare
    // part 7 are different picks.
    return p.isRetail ? products.contains(*p.id) : items.contains(*p.id);
}

void LocationLinkChoice::toggle(const LocatedProduct& p)
{
    if (!p.id)
        return;
    auto& set = p.isRetail ? products : items;
    // erase() returns 0 when the id was absent, and only then is it inserted.
    if (!set.erase(*p.id))
        set.insert(*p.id);
}

// The points add up, so a closer match also collects those of the looser ones. Query "ab1" against
// an equal sku and an unrelated name gives 140 + 90 + 55 + 18 = 303, while "ab" gives 90 + 55 + 18
// = 163.
int scoreLocationLink(const LocatedProduct& p, bool chosen, const QString& query)
{
    int score = chosen ? 20 : 0;
    if (query.isEmpty())
        return score;
    const bool sku = !p.skuKey.isEmpty();
    if (sku && p.skuKey == query)
        score += 140;
    if (p.trimmedNameKey == query)
        score += 120;
    if (sku && p.skuKey.startsWith(query))
        score += 90;
    if (p.trimmedNameKey.startsWith(query))
        score += 70;
    if (sku && p.skuKey.contains(query))
        score += 55;
    if (p.trimmedNameKey.contains(query))
        score += 45;
    if (p.searchText.contains(query))
        score += 18;
    return score;
}

std::vector<const LocatedProduct*> locationLinkEntries(const std::vector<LocatedProduct>& all,
                                                       const LocationLinkChoice& choice, LocationLinkFilter filter,
                                                       const QString& query)
{
    struct Row
    {
        const LocatedProduct* product;
        bool chosen;
        int score;
    };
    std::vector<Row> rows;
    rows.reserve(all.size());
    for (const LocatedProduct& p : all) {
        // A product without an id cannot be held in the choice, so it is not offered.
        if (!p.id)
            continue;
        if ((filter == LocationLinkFilter::Retail && !p.isRetail) || (filter == LocationLinkFilter::SpareParts && p.isRetail))
            continue;
        const bool chosen = choice.contains(p);
        if (filter == LocationLinkFilter::Chosen && !chosen)
            continue;
        if (!query.isEmpty() && !p.searchText.contains(query))
            continue;
        rows.push_back({&p, chosen, scoreLocationLink(p, chosen, query)});
    }
    // Chosen rows lead whatever their score: a chosen one with 38 stands above an unchosen one
    // with 303. Within each group score, then retail before spare parts, then name decide, and
    // full ties keep the order of all.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.chosen != b.chosen)
            return a.chosen;
        if (a.score != b.score)
            return a.score > b.score;
        if (a.product->isRetail != b.product->isRetail)
            return a.product->isRetail;
        return a.product->nameKey.compare(b.product->nameKey) < 0;
    });
    std::vector<const LocatedProduct*> out;
    out.reserve(rows.size());
    for (const Row& r : rows)
        out.push_back(r.product);
    return out;
}

// For location 5, a product stored there is LinkedHere if chosen and WillUnlink if not; one at 3
// is WillMove or Elsewhere; one without a location is WillLink or Unassigned.
LocationLinkStatus locationLinkStatus(const LocatedProduct& p, bool chosen, qint64 locationId)
{
    const bool here = p.locationId && *p.locationId == locationId;
    if (chosen)
        return here ? LocationLinkStatus::LinkedHere : p.locationId ? LocationLinkStatus::WillMove : LocationLinkStatus::WillLink;
    return here ? LocationLinkStatus::WillUnlink : p.locationId ? LocationLinkStatus::Elsewhere : LocationLinkStatus::Unassigned;
}
