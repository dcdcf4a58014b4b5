/*
 * Turns the loaded lists of parts, purchases, damages, sales and assemblies into the rows, totals
 * and choices the spare-parts screens need, without changing its input. For a search, the texts
 * made by searchText go in a list parallel to the parts, and filterAndOrder answers with positions
 * in the parts list. The recent lists all run through one template, newestFirst, and differ only
 * in the time they sort by. Supplier and category lists are merged under a trimmed, lower-cased
 * key, and their usage counts are worked out afresh from the records on each call.
 */
#include "inventory/rules/spare_parts_rules.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <algorithm>
#include <limits>

namespace SpareParts {

QString searchText(const InventoryItemModel& item, const QString& locationLabel)
{
    // An empty field still adds its space, and a query may run across two fields: name "Screen"
    // with sku "X1" answers "screen x1".
    const QChar space(u' ');
    return (item.name + space + item.sku + space + item.category + space + locationLabel + space + item.note + space
            + item.supplierName + space + item.supplierPhone)
        .toLower();
}

std::vector<size_t> filterAndOrder(RecordSpan<InventoryItemModel> items, const std::vector<QString>& searchTexts,
                                   const QString& query, bool lowStockOnly)
{
    const QString needle = query.trimmed().toLower();
    std::vector<size_t> kept;
    kept.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const InventoryItemModel& item = items[i];
        if (lowStockOnly && !isLow(item))
            continue;
        // An empty query never looks at the texts. With a query, a part beyond the end of
        // searchTexts is dropped, which also keeps the index in range.
        if (!needle.isEmpty() && (i >= searchTexts.size() || !searchTexts[i].contains(needle)))
            continue;
        kept.push_back(i);
    }
    // Positions are sorted, not records, so each result still leads back to its place in items.
    // The low flag must be compared before the quantity: a part with 5 left and a minimum of 10
    // comes ahead of one with 3 left and a minimum of 1.
    std::sort(kept.begin(), kept.end(), [&items](size_t ia, size_t ib) {
        const InventoryItemModel& a = items[ia];
        const InventoryItemModel& b = items[ib];
        const bool lowA = isLow(a);
        const bool lowB = isLow(b);
        if (lowA != lowB)
            return lowA;
        if (a.quantity != b.quantity)
            return a.quantity < b.quantity;
        return a.updatedAt > b.updatedAt;
    });
    return kept;
}

std::vector<InventoryItemModel> lowStockItems(RecordSpan<InventoryItemModel> items, size_t limit)
{
    // Each name is lower-cased once, not at every comparison of the sort.
    struct Low
    {
        qint64 quantity;
        QString key;
        size_t index;
    };
    std::vector<Low> order;
    for (size_t i = 0; i < items.size(); ++i) {
        if (isLow(items[i]))
            order.push_back({items[i].quantity, items[i].name.toLower(), i});
    }
    // Stable, so parts equal in quantity and name keep their list order. Quantities 2 "b", 0 "z"
    // and 2 "A" come out as "z", "A", "b".
    std::stable_sort(order.begin(), order.end(), [](const Low& a, const Low& b) {
        if (a.quantity != b.quantity)
            return a.quantity < b.quantity;
        return a.key < b.key;
    });
    std::vector<InventoryItemModel> low;
    // The default limit is the largest size_t, so the reservation must be cut to the number of low
    // parts.
    low.reserve(std::min(limit, order.size()));
    for (size_t i = 0; i < order.size() && i < limit; ++i)
        low.push_back(items[order[i].index]);
    return low;
}

size_t lowStockItemCount(RecordSpan<InventoryItemModel> items)
{
    return size_t(std::count_if(items.begin(), items.end(), isLow));
}

double stockValue(RecordSpan<InventoryItemModel> items)
{
    double total = 0.0;
    for (const InventoryItemModel& item : items)
        total += double(item.quantity) * item.unitCost;
    return total;
}

double damageLoss(RecordSpan<InventoryDamageModel> damages)
{
    double total = 0.0;
    for (const InventoryDamageModel& d : damages)
        total += d.workshopLossAmount();
    return total;
}

namespace {

template <typename Row, typename Time>
std::vector<Row> newestFirst(std::span<const Row> rows, size_t limit, Time time)
{
    // Pointers are sorted and only the rows that are returned get copied. They point into the
    // caller's rows, which must stay in place until the copies are made.
    std::vector<const Row*> order;
    order.reserve(rows.size());
    for (const Row& r : rows)
        order.push_back(&r);
    const auto newer = [&time](const Row* a, const Row* b) {
        if (time(*a) != time(*b))
            return time(*a) > time(*b);
        return a->id.value_or(0) > b->id.value_or(0);
    };
    // A limit above the row count would put the middle iterator of partial_sort past the end. Only
    // the first n places end up ordered, which is all the loop below reads.
    const size_t n = std::min(limit, order.size());
    std::partial_sort(order.begin(), order.begin() + qsizetype(n), order.end(), newer);
    std::vector<Row> result;
    result.reserve(n);
    for (size_t i = 0; i < n; ++i)
        result.push_back(*order[i]);
    return result;
}

} // namespace

std::vector<InventoryPurchaseModel> recentPurchases(RecordSpan<InventoryPurchaseModel> rows, size_t limit)
{
    return newestFirst<InventoryPurchaseModel>(rows, limit, [](const InventoryPurchaseModel& r) { return r.purchasedAt; });
}

std::vector<InventoryDamageModel> recentDamages(RecordSpan<InventoryDamageModel> rows, size_t limit)
{
    return newestFirst<InventoryDamageModel>(rows, limit, [](const InventoryDamageModel& r) { return r.damagedAt; });
}

std::vector<InventorySaleModel> recentSales(RecordSpan<InventorySaleModel> rows, size_t limit)
{
    return newestFirst<InventorySaleModel>(rows, limit, [](const InventorySaleModel& r) { return r.soldAt; });
}

// The merge in knownSuppliers builds its key by the same two steps, trim and then lower-case,
// without calling this; the two must change together or they will disagree on which suppliers are
// the same.
QString supplierKey(const QString& name)
{
    return name.trimmed().toLower();
}

std::vector<InventorySupplierProfile> knownSuppliers(RecordSpan<InventorySupplierProfile> directory,
                                                     RecordSpan<InventoryItemModel> items,
                                                     RecordSpan<InventoryPurchaseModel> purchases)
{
    // Maps each key to a position in merged. A pointer would not do, because push_back may move
    // the entries.
    QHash<QString, size_t> index;
    std::vector<InventorySupplierProfile> merged;
    const auto add = [&](const QString& name, const QString& phone, qint64 count) {
        const QString trimmed = name.trimmed();
        if (trimmed.isEmpty())
            return;
        const QString key = trimmed.toLower();
        const auto it = index.constFind(key);
        if (it == index.constEnd()) {
            index.insert(key, merged.size());
            merged.push_back({trimmed, phone.trimmed(), count});
            return;
        }
        InventorySupplierProfile& known = merged[*it];
        // A phone once found is kept; later records only fill a gap. The order of the loops below
        // therefore decides whose phone wins.
        if (known.phone.isEmpty())
            known.phone = phone.trimmed();
        known.usageCount += count;
    };
    // The directory goes first so that its spelling is the one kept, and with a count of 0, so its
    // saved usageCount is ignored. A saved "North", one part from " north" and two purchases from
    // "NORTH" give one entry, "North", with a count of 3.
    for (const InventorySupplierProfile& p : directory)
        add(p.name, p.phone, 0);
    for (const InventoryItemModel& item : items)
        add(item.supplierName, item.supplierPhone, 1);
    for (const InventoryPurchaseModel& purchase : purchases)
        add(purchase.supplierName, purchase.supplierPhone, 1);
    std::stable_sort(merged.begin(), merged.end(), [](const InventorySupplierProfile& a, const InventorySupplierProfile& b) {
        if (a.usageCount != b.usageCount)
            return a.usageCount > b.usageCount;
        return a.name.toLower() < b.name.toLower();
    });
    return merged;
}

std::vector<CategoryUsageProfile> knownCategories(RecordSpan<CategoryUsageProfile> directory,
                                                  RecordSpan<InventoryItemModel> items)
{
    QHash<QString, size_t> index;
    std::vector<CategoryUsageProfile> merged;
    for (const CategoryUsageProfile& saved : directory) {
        const QString name = saved.name.trimmed();
        if (name.isEmpty())
            continue;
        const QString key = name.toLower();
        const auto it = index.constFind(key);
        if (it == index.constEnd()) {
            index.insert(key, merged.size());
            merged.push_back({name, 0});
        } else {
            // When the directory repeats a category, the last spelling wins but the first position
            // stays. Resetting the count loses nothing, as parts are counted only in the next
            // loop.
            merged[*it] = {name, 0};
        }
    }
    for (const InventoryItemModel& item : items) {
        const QString name = item.category.trimmed();
        if (name.isEmpty())
            continue;
        const QString key = name.toLower();
        const auto it = index.constFind(key);
        if (it == index.constEnd()) {
            index.insert(key, merged.size());
            merged.push_back({name, 1});
        } else {
            merged[*it].usageCount += 1;
        }
    }
    std::stable_sort(merged.begin(), merged.end(), [](const CategoryUsageProfile& a, const CategoryUsageProfile& b) {
        if (a.usageCount != b.usageCount)
            return a.usageCount > b.usageCount;
        return a.name.toLower() < b.name.toLower();
    });
    return merged;
}

QStringList offeredCategoryNames(RecordSpan<CategoryUsageProfile> known)
{
    QStringList names;
    QSet<QString> seen;
    for (const CategoryUsageProfile& c : known) {
        const QString name = c.name.trimmed();
        // Only exact repeats are dropped here: "Screens" and "screens" would both stay.
        if (name.isEmpty() || seen.contains(name))
            continue;
        seen.insert(name);
        names.append(name);
    }
    // Replaces the incoming order with an alphabetical one; names that differ only in case keep
    // the order they came in.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
    return names;
}

int gridColumns(double width)
{
    if (width >= 1450)
        return 3;
    if (width >= 980)
        return 2;
    return 0;
}

double gridCardWidth(double width, double sideMargin, int columns)
{
    // Takes the 0 that gridColumns gives for a single column. That card fills the width between
    // the margins and is not held to the limits below.
    if (columns <= 0)
        return width - 2 * sideMargin;
    // There are 12 px between neighbouring columns, so one gap fewer than columns. Width 1450 with
    // margins of 20 and 3 columns gives (1450 - 40 - 24) / 3 = 462; width 1449 with 2 columns
    // gives 698.5, held to 560.
    const double w = (width - 2 * sideMargin - 12.0 * (columns - 1)) / columns;
    return std::clamp(w, 300.0, 560.0);
}

QStringList splitTicketPartNames(const QString& partName)
{
    // Static, so the pattern is built once and reused by later calls.
    static const QRegularExpression separators(QStringLiteral("\\s*(?:\\+|\u060C|,)\\s*"));
    QStringList names;
    for (const QString& piece : partName.split(separators)) {
        const QString name = piece.trimmed().toLower();
        // Checked after lower-casing, so "Screen + battery, SCREEN" gives "screen" and "battery".
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    return names;
}

int matchTicketPart(RecordSpan<InventoryItemModel> items, const QString& partName)
{
    const QStringList names = splitTicketPartNames(partName);
    if (names.isEmpty())
        return -1;
    for (size_t i = 0; i < items.size(); ++i) {
        const InventoryItemModel& item = items[i];
        // The whole name must be equal, not just contain a piece. The parts list sets the
        // priority, not the ticket: for "screen + battery", a battery listed before the screen is
        // the one returned.
        if (item.id && item.quantity >= 1 && names.contains(item.name.trimmed().toLower()))
            return int(i);
    }
    return -1;
}

std::vector<std::pair<qint64, qint64>> mergeAssemblyComponents(const std::vector<std::pair<qint64, qint64>>& entries)
{
    std::vector<std::pair<qint64, qint64>> merged;
    for (const auto& [id, quantity] : entries) {
        if (id <= 0 || quantity <= 0)
            continue;
        // The id is copied into a capture of its own because C++17 does not let a lambda capture a
        // structured binding directly.
        auto it = std::find_if(merged.begin(), merged.end(), [id = id](const auto& e) { return e.first == id; });
        // Both amounts are above 0 by now, so taking the stored sum from the largest qint64 cannot
        // itself overflow. Entries (5, 2), (7, 1), (5, 3) become (5, 5), (7, 1).
        if (it == merged.end())
            merged.emplace_back(id, quantity);
        else  // held at the largest qint64 rather than overflowing; the callers refuse it
            it->second = quantity > std::numeric_limits<qint64>::max() - it->second ? std::numeric_limits<qint64>::max()
                                                                                    : it->second + quantity;
    }
    return merged;
}

qint64 restoredQuantity(const InventoryAssemblyModel& assembly, qint64 itemId)
{
    // Adds up every matching component, since nothing here assumes a part is listed once; a part
    // the assembly does not use gives 0.
    qint64 sum = 0;
    for (const InventoryAssemblyComponentModel& c : assembly.components()) {
        if (c.itemId == itemId)
            sum += c.totalQuantity;
    }
    return sum;
}

std::vector<InventoryAssemblyModel> recentAssemblies(RecordSpan<InventoryAssemblyModel> rows)
{
    // Passing the row count as the limit makes newestFirst order and return the whole list.
    return newestFirst<InventoryAssemblyModel>(rows, rows.size(), [](const InventoryAssemblyModel& r) { return r.assembledAt; });
}

} // namespace SpareParts

QVariantList supplierProfileRows(RecordSpan<InventorySupplierProfile> profiles, const QString& noPhoneText,
                                 const QString& usageLabel)
{
    QVariantList rows;
    for (const InventorySupplierProfile& p : profiles) {
        // The phone is passed on as stored, while phoneText is the one to display: a phone of
        // blanks only stays blank in the first and becomes noPhoneText in the second.
        rows.append(QVariantMap{{QStringLiteral("name"), p.name},
                                {QStringLiteral("phone"), p.phone},
                                {QStringLiteral("phoneText"), p.phone.trimmed().isEmpty() ? noPhoneText : p.phone},
                                {QStringLiteral("usageText"), usageLabel + QStringLiteral(": ") + QString::number(p.usageCount)}});
    }
    return rows;
}
