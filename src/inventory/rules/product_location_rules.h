#pragma once

#include "data/inventory_records.h"
#include "data/record_rows.h"
#include "data/retail_records.h"

#include <QtCore/QString>

#include <optional>
#include <span>
#include <unordered_set>
#include <vector>

// Pure reads over the loaded lists of locations, spare parts and retail products: what every
// page that shows a product's place, and the locations page itself, derive from them.

// The location of `id`; none for none, for an id below 1, or for an id no location has.
const ProductLocationModel* productLocationById(RecordSpan<ProductLocationModel> locations,
                                                std::optional<qint64> id);
// The one text of a product's place: the name, and " • " and the trimmed code when there is
// one; `noLocation` when `id` names no location.
QString productLocationLabel(const ProductLocationModel& location);
QString productLocationLabel(RecordSpan<ProductLocationModel> locations, std::optional<qint64> id,
                             const QString& noLocation);

// Spare parts plus retail products whose locationId is `id` (0 for none or an id below 1).
int productLocationLinkedCount(RecordSpan<InventoryItemModel> items,
                               RecordSpan<RetailProductModel> products, std::optional<qint64> id);
// The products of one location by lower-cased name (character codes); empty for an id below 1.
std::vector<InventoryItemModel> inventoryItemsForLocation(RecordSpan<InventoryItemModel> items,
                                                          std::optional<qint64> id);
std::vector<RetailProductModel> retailProductsForLocation(RecordSpan<RetailProductModel> products,
                                                          std::optional<qint64> id);
int activeProductLocationCount(RecordSpan<ProductLocationModel> locations);
// Products placed on a location that exists: with productsWithoutLocationCount it makes up
// every product, so the two header figures never claim the same product twice.
int linkedProductsCount(RecordSpan<InventoryItemModel> items, RecordSpan<RetailProductModel> products,
                        RecordSpan<ProductLocationModel> locations);
// Locations whose name, code and description (joined by spaces, lower-cased) contain `query`
// trimmed and lower-cased; active first, then by lower-cased name, then by lower-cased code.
std::vector<ProductLocationModel> filteredProductLocations(RecordSpan<ProductLocationModel> locations,
                                                           const QString& query);

// A code as stored: trimmed and upper-cased by Unicode's own mapping, the same on every
// computer whatever its locale.
QString normalizeLocationCode(const QString& code);
// Whether another location (any, when `ownId` is none) already carries `code` once both are
// normalised. An empty code is never taken.
bool isLocationCodeTaken(RecordSpan<ProductLocationModel> locations, const QString& code,
                         std::optional<qint64> ownId);

// One spare part or retail product with the keys its searches use, built once per reload so
// that a keystroke only compares texts.
struct LocatedProduct
{
    std::optional<qint64> id;
    bool isRetail = false;
    QString name;
    QString sku;
    QString category;
    qint64 quantity = 0;
    double price = 0.0;                // sell price of a retail product, unit cost of a part
    std::optional<qint64> locationId;
    bool hasLocation = false;          // locationId names a stored location
    QString locationLabel;
    QString searchText;                // name, sku, category and label joined, lower-cased
    QString nameKey;                   // the name lower-cased
    QString trimmedNameKey;            // the name trimmed and lower-cased
    QString skuKey;                    // the sku trimmed and lower-cased
};

// Retail products first, then spare parts, each in list order.
std::vector<LocatedProduct> locatedProducts(RecordSpan<InventoryItemModel> items,
                                            RecordSpan<RetailProductModel> products,
                                            RecordSpan<ProductLocationModel> locations,
                                            const QString& noLocation);

// The product finder: products whose search text contains `query` (trimmed and lower-cased
// by the caller), those on a stored location first, then by lower-cased name; at most `limit`.
// An empty query finds nothing.
std::vector<const LocatedProduct*> findLocatedProducts(const std::vector<LocatedProduct>& all, const QString& query,
                                                      size_t limit = 30);

// The link sheet's choice: one id set per table.
struct LocationLinkChoice
{
    std::unordered_set<qint64> items;
    std::unordered_set<qint64> products;

    bool contains(const LocatedProduct& p) const;
    void toggle(const LocatedProduct& p);
    size_t size() const { return items.size() + products.size(); }
};

enum class LocationLinkFilter { All = 0, Retail = 1, SpareParts = 2, Chosen = 3 };

// How well a product answers the query (trimmed and lower-cased): the points of every rule
// that holds, 20 more when chosen.
int scoreLocationLink(const LocatedProduct& product, bool chosen, const QString& query);

// The rows of the link sheet: products with an id, kept by the filter and the query, chosen
// first, then by score, then by lower-cased name within a kind, retail before parts.
std::vector<const LocatedProduct*> locationLinkEntries(const std::vector<LocatedProduct>& all,
                                                       const LocationLinkChoice& choice, LocationLinkFilter filter,
                                                       const QString& query);

// What saving the sheet does to one product.
enum class LocationLinkStatus { LinkedHere, WillLink, WillMove, WillUnlink, Unassigned, Elsewhere };
LocationLinkStatus locationLinkStatus(const LocatedProduct& product, bool chosen, qint64 locationId);
