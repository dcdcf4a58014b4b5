// The reads over the loaded products, built once per reload: the codes and
// search texts the cashier reads on every keystroke and scan, and the back office's order.

#include "retail/retail_catalogue.h"

#include "core/workshop_controller.h"
#include "inventory/rules/product_location_rules.h"
#include "retail/engine/retail_sale_figures.h"

#include <algorithm>
#include <functional>

namespace {

// The cashier's list order: lower-cased name, then list position.
template <typename Catalog>
struct ByName
{
    const Catalog& catalog;
    bool operator()(size_t a, size_t b) const
    {
        const int order = catalog.textsAt(a).lowerName.compare(catalog.textsAt(b).lowerName);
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

// The last step of an order's patch: the entries of the rows that stay hold their new
// positions, `hole` (or kNoPlace) is the place of the row written or taken out, still holding
// a stale entry, and `comes` (or kRemoved) the row written that belongs to the order. It takes
// the hole's place when it falls between the hole's neighbours, else the entries between its
// two places move by one.
template <typename Order, typename Less>
void placeWritten(Order& order, quint32 hole, size_t comes, Less less)
{
    std::vector<size_t>& positions = order.positions;
    std::vector<quint32>& placeOf = order.placeOf;
    const bool holes = hole != Order::kNoPlace;
    const bool comers = comes != ListPatch::kRemoved;
    const auto placeFrom = [&](size_t from, size_t to) {
        for (size_t place = from; place < to; ++place)
            placeOf[positions[place]] = quint32(place);
    };
    const size_t size = positions.size();
    if (holes && comers) {
        // The entry at the hole is stale: only its neighbours are compared.
        size_t at = hole;
        if (hole > 0 && less(comes, positions[hole - 1])) {
            at = size_t(std::lower_bound(positions.begin(), positions.begin() + hole, comes, less) - positions.begin());
            std::move_backward(positions.begin() + std::ptrdiff_t(at), positions.begin() + hole, positions.begin() + hole + 1);
        } else if (hole + 1 < size && less(positions[hole + 1], comes)) {
            at = size_t(std::lower_bound(positions.begin() + hole + 1, positions.end(), comes, less) - positions.begin()) - 1;
            std::move(positions.begin() + hole + 1, positions.begin() + std::ptrdiff_t(at) + 1, positions.begin() + hole);
        }
        positions[at] = comes;
        placeFrom(std::min<size_t>(at, hole), std::max<size_t>(at, hole) + 1);
    } else if (holes) {
        positions.erase(positions.begin() + hole);
        placeFrom(hole, positions.size());
    } else if (comers) {
        const auto it = std::lower_bound(positions.begin(), positions.end(), comes, less);
        const size_t at = size_t(it - positions.begin());
        positions.insert(it, comes);
        placeFrom(at, positions.size());
    }
}

// Brings an order after a patch that kept the list's length, visiting only the stretch of
// the list that moved and the rows written: the entries of the stretch's rows take their new
// positions in place (their order among themselves holds), and a row written again keeps its
// place when it still falls between its neighbours, or moves past only the entries between
// its two places. False, with nothing changed, when more than one entry is taken out or put
// in; the caller then walks the whole order.
template <typename Order, typename Belongs, typename Less>
bool patchPlaced(Order& order, size_t first, const std::vector<size_t>& within, const std::vector<char>& freshAt,
                 const std::vector<size_t>& fresh, const Belongs& belongs, Less less, std::vector<quint32>& lifted)
{
    constexpr quint32 kNoPlace = Order::kNoPlace;
    const size_t end = first + within.size();
    std::vector<size_t>& positions = order.positions;
    std::vector<quint32>& placeOf = order.placeOf;
    // The place left by a row written again or taken out, and the row written that belongs.
    quint32 hole = kNoPlace;
    size_t holes = 0;
    for (size_t i = 0; i < within.size(); ++i) {
        const size_t now = within[i];
        if (placeOf[first + i] != kNoPlace && (now == ListPatch::kRemoved || freshAt[now])) {
            hole = placeOf[first + i];
            ++holes;
        }
    }
    size_t comes = ListPatch::kRemoved;
    size_t comers = 0;
    for (const size_t position : fresh) {
        // A row changed in place outside the stretch: its place is its old one.
        if ((position < first || position >= end) && placeOf[position] != kNoPlace) {
            hole = placeOf[position];
            ++holes;
        }
        if (belongs(position)) {
            comes = position;
            ++comers;
        }
    }
    if (holes > 1 || comers > 1)
        return false;
    lifted.assign(placeOf.begin() + std::ptrdiff_t(first), placeOf.begin() + std::ptrdiff_t(end));
    std::fill(placeOf.begin() + std::ptrdiff_t(first), placeOf.begin() + std::ptrdiff_t(end), kNoPlace);
    for (size_t i = 0; i < within.size(); ++i) {
        const quint32 place = lifted[i];
        const size_t now = within[i];
        if (place == kNoPlace || now == ListPatch::kRemoved || freshAt[now])
            continue;
        positions[place] = now;
        placeOf[now] = place;
    }
    for (const size_t position : fresh)
        if (position < first || position >= end)
            placeOf[position] = kNoPlace;
    placeWritten(order, holes ? hole : kNoPlace, comers ? comes : ListPatch::kRemoved, less);
    return true;
}

// Moves the entry at `from` to `to`, the entries between shifting by one towards `from`.
template <typename T>
void moveEntry(std::vector<T>& entries, size_t from, size_t to)
{
    const auto at = [&entries](size_t position) { return entries.begin() + std::ptrdiff_t(position); };
    if (to < from)
        std::rotate(at(to), at(from), at(from + 1));
    else
        std::rotate(at(from), at(from + 1), at(to + 1));
}

// The same for a patch that moved one row from `from` to `to` and changed no other: the rows
// between the two places each move by one, in the order's entries and in their places.
template <typename Order, typename Belongs, typename Less>
void movePlaced(Order& order, size_t from, size_t to, const Belongs& belongs, Less less)
{
    std::vector<size_t>& positions = order.positions;
    std::vector<quint32>& placeOf = order.placeOf;
    const quint32 hole = placeOf[from];
    // Through plain pointers: a write through the entries could otherwise be the vectors' own
    // fields, which every turn of the loop would read again.
    size_t* const entries = positions.data();
    const quint32* const places = placeOf.data();
    if (to < from) {
        for (size_t position = to; position < from; ++position)
            if (places[position] != Order::kNoPlace)
                ++entries[places[position]];
    } else {
        for (size_t position = from + 1; position <= to; ++position)
            if (places[position] != Order::kNoPlace)
                --entries[places[position]];
    }
    moveEntry(placeOf, from, to);
    placeOf[to] = Order::kNoPlace;
    placeWritten(order, hole, belongs(to) ? to : ListPatch::kRemoved, less);
}

} // namespace

void RetailCatalogue::PlacedOrder::placeAll(size_t listSize)
{
    placeOf.assign(listSize, kNoPlace);
    for (size_t place = 0; place < positions.size(); ++place)
        placeOf[positions[place]] = quint32(place);
}

void RetailCatalogue::fillCatalogTexts(Catalog& catalog, size_t position) const
{
    const RetailProductModel& p = m_workshop.lists().retail().retailProducts()[position];
    const QString noLocation = m_workshop.tr(QStringLiteral("بدون موقع"), QStringLiteral("No location"));
    Catalog::Texts& texts = catalog.textsAt(position);
    if (texts.formedFrom(p, noLocation))
        return;
    const QString label = ::productLocationLabel(m_workshop.lists().stock().productLocations(), p.locationId, noLocation);
    texts.search = QStringList{p.name, p.sku, p.category, label}.join(QLatin1Char(' ')).toLower();
    texts.backoffice = texts.search + QLatin1Char(' ') + p.note.toLower();
    texts.lowerName = p.name.toLower();
    texts.name = p.name;
    texts.sku = p.sku;
    texts.category = p.category;
    texts.note = p.note;
    texts.noLocation = noLocation;
    texts.locationId = p.locationId;
    texts.formed = true;
}

void RetailCatalogue::ensureCatalog() const
{
    if (m_catalog)
        return;
    Catalog catalog;
    const auto& products = m_workshop.lists().retail().retailProducts();
    catalog.codes.rebuild(products);
    catalog.textsBySlot.resize(products.size());
    catalog.textSlotAt.resize(products.size());
    for (size_t i = 0; i < products.size(); ++i)
        catalog.textSlotAt[i] = quint32(i);
    for (size_t i = 0; i < products.size(); ++i) {
        fillCatalogTexts(catalog, i);
        if (products[i].quantity >= 1)
            catalog.inStockByName.positions.push_back(i);
        else
            catalog.outOfStockByName.positions.push_back(i);
    }
    std::sort(catalog.inStockByName.positions.begin(), catalog.inStockByName.positions.end(), ByName<Catalog>{catalog});
    std::sort(catalog.outOfStockByName.positions.begin(), catalog.outOfStockByName.positions.end(), ByName<Catalog>{catalog});
    catalog.backofficeOrder.positions.resize(products.size());
    for (size_t i = 0; i < products.size(); ++i)
        catalog.backofficeOrder.positions[i] = i;
    std::sort(catalog.backofficeOrder.positions.begin(), catalog.backofficeOrder.positions.end(), ByBackofficeOrder{products});
    for (PlacedOrder* order : {&catalog.inStockByName, &catalog.outOfStockByName, &catalog.backofficeOrder})
        order->placeAll(products.size());
    m_catalog = std::move(catalog);
}

bool RetailCatalogue::patchCatalog() const
{
    if (!m_catalog)
        return true;
    const std::optional<ListPatch>& log = m_workshop.lists().retail().retailProductsModel()->lastPatch();
    const auto& products = m_workshop.lists().retail().retailProducts();
    if (!log || log->sizeBefore != m_catalog->textSlotAt.size())
        return false;
    Catalog& catalog = *m_catalog;
    const auto inStock = [&products](size_t position) { return products[position].quantity >= 1; };
    const auto outOfStock = [&products](size_t position) { return products[position].quantity < 1; };
    const auto every = [](size_t) { return true; };
    const ByName<Catalog> byName{catalog};
    // One row moved and no other changed (a product sold, returned or bought goes to the top,
    // past the rows between): the texts' slots and each order move the entries between its two
    // places by one, and the moved row's texts are made again.
    const bool oneMove = log->removed.size() == 1 && log->inserted.size() == 1 && log->changed.empty()
                         && log->sizeBefore == products.size() && log->removed.front() < products.size()
                         && log->inserted.front() < products.size();
    const auto followOneMove = [&] {
        const size_t from = log->removed.front();
        const size_t to = log->inserted.front();
        moveEntry(catalog.textSlotAt, from, to);
        fillCatalogTexts(catalog, to);
        movePlaced(catalog.inStockByName, from, to, inStock, byName);
        movePlaced(catalog.outOfStockByName, from, to, outOfStock, byName);
        movePlaced(catalog.backofficeOrder, from, to, every, ByBackofficeOrder{products});
    };
    // The codes follow such a move by moving their entries too, without a map of the stretch.
    if (oneMove && catalog.codes.moveRow(products, log->removed.front(), log->inserted.front())) {
        followOneMove();
        return true;
    }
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
    if (after.keepsLength() ? !catalog.codes.patchWithin(products, after.first(), after.within(), gone, fresh)
                            : !catalog.codes.patch(products, log->positionsAfter(), gone, fresh))
        return false;
    if (oneMove) {
        followOneMove();
        return true;
    }
    // One row moved beside rows changed in place: the slots between its two places shift by
    // one, the texts stay. Else the rows taken out, from the back so the positions still to
    // visit stay; then the rows put in, in the order of their places in the list after the
    // patch.
    std::vector<quint32>& slots = catalog.textSlotAt;
    if (log->removed.size() == 1 && log->inserted.size() == 1 && log->removed.front() < slots.size()
        && log->inserted.front() < slots.size()) {
        moveEntry(slots, log->removed.front(), log->inserted.front());
    } else {
        for (auto it = log->removed.rbegin(); it != log->removed.rend(); ++it) {
            if (*it >= slots.size())
                return false;
            catalog.freeTextSlots.push_back(slots[*it]);
            catalog.textsBySlot[slots[*it]] = Catalog::Texts();
            slots.erase(slots.begin() + std::ptrdiff_t(*it));
        }
        for (size_t position : log->inserted) {
            if (position > slots.size())
                return false;
            quint32 slot = quint32(catalog.textsBySlot.size());
            if (!catalog.freeTextSlots.empty()) {
                slot = catalog.freeTextSlots.back();
                catalog.freeTextSlots.pop_back();
            } else {
                catalog.textsBySlot.emplace_back();
            }
            slots.insert(slots.begin() + std::ptrdiff_t(position), slot);
        }
    }
    if (slots.size() != products.size())
        return false;
    for (size_t position : fresh)
        fillCatalogTexts(catalog, position);
    // A change that kept the list's length moved rows only within its stretch: each order
    // visits that stretch and the rows written, unless more than one of its entries comes or
    // goes (a sale of several products), which walks that order whole.
    std::vector<quint32> lifted;
    bool placed[3] = {false, false, false};
    if (after.keepsLength()) {
        placed[0] = patchPlaced(catalog.inStockByName, after.first(), after.within(), freshAt, fresh, inStock, byName, lifted);
        placed[1] = patchPlaced(catalog.outOfStockByName, after.first(), after.within(), freshAt, fresh, outOfStock, byName, lifted);
        placed[2] = patchPlaced(catalog.backofficeOrder, after.first(), after.within(), freshAt, fresh, every,
                                ByBackofficeOrder{products}, lifted);
    }
    if (placed[0] && placed[1] && placed[2])
        return true;
    // The orders visit every position: through the stretch's own map while it is short, and
    // through a map of the whole list when most rows moved, where a lookup costs less than
    // telling the three kinds of rows apart (a return moves its product from anywhere).
    std::vector<size_t> whole;
    if (after.within().size() > 256 && after.within().size() > log->sizeBefore / 8)
        whole = log->positionsAfter();
    const auto walk = [&](PlacedOrder& order, const std::function<bool(size_t)>& belongs, auto less) {
        if (!whole.empty())
            patchOrder(order.positions, [&whole](size_t before) { return whole[before]; }, freshAt, fresh, belongs, less);
        else
            patchOrder(order.positions, after, freshAt, fresh, belongs, less);
        order.placeAll(products.size());
    };
    if (!placed[0])
        walk(catalog.inStockByName, inStock, byName);
    if (!placed[1])
        walk(catalog.outOfStockByName, outOfStock, byName);
    if (!placed[2])
        walk(catalog.backofficeOrder, every, ByBackofficeOrder{products});
    return true;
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
        return m_catalog->inStockByName.positions;
    std::vector<size_t> out;
    for (size_t position : m_catalog->inStockByName.positions)
        if (m_catalog->textsAt(position).search.contains(q))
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
    for (size_t position : m_catalog->outOfStockByName.positions) {
        if (out.size() >= limit)
            break;
        if (m_catalog->textsAt(position).search.contains(q))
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
    const std::vector<size_t>& order = m_catalog->backofficeOrder.positions;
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
        if (q.isEmpty() || m_catalog->textsAt(position).backoffice.contains(q))
            out.push_back(position);
    }
    return out;
}

int RetailCatalogue::lowStockCount() const
{
    ensureCatalog();
    const auto& products = m_workshop.lists().retail().retailProducts();
    const std::vector<size_t>& order = m_catalog->backofficeOrder.positions;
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
