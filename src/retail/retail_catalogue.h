#pragma once

#include "data/inventory_records.h"
#include "data/record_rows.h"
#include "data/retail_records.h"
#include "retail/engine/retail_codes.h"

#include <QtCore/QString>

#include <optional>
#include <vector>

class WorkshopController;

// The reads of the loaded products the cashier needs on every keystroke and scan (codes,
// search texts) and the back office's products tab, built once per reload.
class RetailCatalogue
{
public:
    explicit RetailCatalogue(WorkshopController& workshop);

    // The product of a scanned or typed code: its position in retailProducts.
    std::optional<size_t> findProductByCode(const QString& code) const;
    // Drops every read derived from the lists; the next ask builds it afresh.
    void invalidate();
    // The cashier's list: products with a unit or more whose name, code, category and place
    // contain `query` (trimmed, lower-cased), by lower-cased name; positions in retailProducts.
    std::vector<size_t> cashierProductPositions(const QString& query) const;
    // The products the cashier leaves out for having no unit that `query` finds all the same,
    // by lower-cased name; at most `limit` of them. Only the out-of-stock products are read.
    std::vector<size_t> outOfStockMatches(const QString& query, size_t limit) const;
    QString productLocationLabel(std::optional<qint64> locationId) const;
    // The products tab: products whose name, code, category, place and note contain `query`
    // (trimmed, lower-cased; empty matches all), only low ones when `lowOnly`; low products
    // first, then the most recently updated. Positions in retailProducts, from the order and
    // texts built once per reload.
    std::vector<size_t> filteredRetailProductPositions(const QString& query, bool lowOnly) const;
    // The products whose stock is at or below their minimum, counted from the products tab's
    // order (the low ones first) without reading every product.
    int lowStockCount() const;
    const RetailProductModel* retailProductById(std::optional<qint64> id) const;
    // Brings the reads after a reload of the products (and of the locations when `locations`).
    void productsReloaded(bool locations);

private:
    void ensureCatalog() const;
    // Brings a built catalog after the products' last reload without reading every product
    // again; false when it cannot (it is then built afresh at the next ask).
    bool patchCatalog() const;

    WorkshopController& m_workshop;
    struct Catalog
    {
        RetailCodes::RetailCodeIndex codes;
        std::vector<size_t> inStockByName;  // products with a unit or more, by lower-cased name
        std::vector<size_t> outOfStockByName;  // the others, likewise
        struct Texts
        {
            QString search;
            QString backoffice;  // with the note
            QString lowerName;
        };
        // Per product position; a row that moves moves its texts the way the list moved
        // it, so only the rows on the nearer side of it move with it.
        RecordRows<Texts> texts;
        std::vector<size_t> backofficeOrder;   // low first, then the most recently updated
    };
    void fillCatalogTexts(Catalog& catalog, size_t position) const;
    // The three orders after a patch; `after` maps a position before it to the one after.
    template <typename After>
    static void patchOrders(Catalog& catalog, RecordSpan<RetailProductModel> products, const After& after,
                            const std::vector<char>& freshAt, const std::vector<size_t>& fresh);
    mutable std::optional<Catalog> m_catalog;
};
