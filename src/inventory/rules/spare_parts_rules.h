#pragma once

#include <QtCore/QVariant>

#include "data/inventory_records.h"
#include "data/record_rows.h"

#include <QtCore/QString>

#include <limits>
#include <span>
#include <vector>

// The pure rules of the spare-parts page, its form and its suppliers, over the loaded lists.
namespace SpareParts {

// At or below the minimum counts as low (so does quantity 0 with minimum 0).
inline bool isLow(const InventoryItemModel& item) { return item.quantity <= item.minQuantity; }

// What a search matches: name, code, category, location label, note, supplier name and
// phone, joined by spaces and lower-cased.
QString searchText(const InventoryItemModel& item, const QString& locationLabel);

// The positions in `items` that pass the query (trimmed, lower-cased, a substring of the
// part's search text) and the low-stock switch, in page order: low parts first, then the
// lower quantity, then the later update. `searchTexts` runs parallel to `items`.
std::vector<size_t> filterAndOrder(RecordSpan<InventoryItemModel> items, const std::vector<QString>& searchTexts,
                                   const QString& query, bool lowStockOnly);

// The low parts ordered by quantity, then by name without regard to case; the first `limit`
// of them.
std::vector<InventoryItemModel> lowStockItems(RecordSpan<InventoryItemModel> items,
                                              size_t limit = std::numeric_limits<size_t>::max());
// How many parts lowStockItems holds, without ordering or copying them.
size_t lowStockItemCount(RecordSpan<InventoryItemModel> items);
// Quantity times unit cost over every part, not rounded.
double stockValue(RecordSpan<InventoryItemModel> items);
// What the workshop lost on damages; returns to the supplier cost nothing.
double damageLoss(RecordSpan<InventoryDamageModel> damages);

// Newest first by the record's time, then the higher id (no id counts as 0); `limit` rows.
std::vector<InventoryPurchaseModel> recentPurchases(RecordSpan<InventoryPurchaseModel> rows, size_t limit);
std::vector<InventoryDamageModel> recentDamages(RecordSpan<InventoryDamageModel> rows, size_t limit);
std::vector<InventorySaleModel> recentSales(RecordSpan<InventorySaleModel> rows, size_t limit);

// The directory's suppliers merged with the names on parts and purchases: one entry per
// trimmed name compared without regard to case, the directory's spelling first, the first
// non-empty phone, most used first.
std::vector<InventorySupplierProfile> knownSuppliers(RecordSpan<InventorySupplierProfile> directory,
                                                     RecordSpan<InventoryItemModel> items,
                                                     RecordSpan<InventoryPurchaseModel> purchases);
// The one rule by which two supplier names are the same supplier.
QString supplierKey(const QString& name);

// The saved categories merged with the categories written on parts, most used first.
std::vector<CategoryUsageProfile> knownCategories(RecordSpan<CategoryUsageProfile> directory,
                                                  RecordSpan<InventoryItemModel> items);
// The names the form offers: trimmed, no blanks or exact repeats, by their lower-cased text.
QStringList offeredCategoryNames(RecordSpan<CategoryUsageProfile> known);

inline constexpr qint64 kMaxQuantity = 9'999'999;

// A ticket's part names: split at each "+", Arabic comma or comma (with the blanks around
// it), each piece trimmed and lower-cased, blanks dropped, repeats once, in order.
QStringList splitTicketPartNames(const QString& partName);
// The first loaded part (list order) with an id, at least one unit and a name (trimmed,
// lower-cased) among the ticket's part names; -1 when none.
int matchTicketPart(RecordSpan<InventoryItemModel> items, const QString& partName);

// An assembly's components as the form and the operations count them: entries with an id
// and a quantity above 0, summed per id in first-seen order (a sum past the largest qint64
// is held there, never wrapped; the operations refuse units per product past kMaxQuantity).
std::vector<std::pair<qint64, qint64>> mergeAssemblyComponents(const std::vector<std::pair<qint64, qint64>>& entries);
// What reverting `assembly` gives back of part `itemId`.
qint64 restoredQuantity(const InventoryAssemblyModel& assembly, qint64 itemId);
// The assemblies newest first by assembledAt, then the higher id.
std::vector<InventoryAssemblyModel> recentAssemblies(RecordSpan<InventoryAssemblyModel> rows);

// The Parts tab's grid: 3 columns from 1450 px, 2 from 980 px, else one column (0 here).
int gridColumns(double width);
double gridCardWidth(double width, double sideMargin, int columns);

} // namespace SpareParts

// The rows of a suppliers page (spare parts or retail): name, phone, the phone as shown
// (`noPhoneText` when blank) and "`usageLabel`: n".
QVariantList supplierProfileRows(RecordSpan<InventorySupplierProfile> profiles, const QString& noPhoneText,
                                 const QString& usageLabel);
