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
    // Positions of the list in one order, with each position's place in it: a patch that
    // moves rows within a stretch of the list rewrites the entries of that stretch alone,
    // and a row written again that keeps its place in the order moves no other entry.
    struct PlacedOrder
    {
        static constexpr quint32 kNoPlace = quint32(-1);
        std::vector<size_t> positions;
        std::vector<quint32> placeOf;  // per position of the list; kNoPlace when not in this order
        void placeAll(size_t listSize);
    };
    struct Catalog
    {
        RetailCodes::RetailCodeIndex codes;
        PlacedOrder inStockByName;  // products with a unit or more, by lower-cased name
        PlacedOrder outOfStockByName;  // the others, likewise
        struct Texts
        {
            QString search;
            QString backoffice;  // with the note
            QString lowerName;
            // What they were formed from: a row written again with the same sources (a sale,
            // a purchase, a price) keeps its texts.
            QString name;
            QString sku;
            QString category;
            QString note;
            QString noLocation;
            std::optional<qint64> locationId;
            bool formed = false;
            bool formedFrom(const RetailProductModel& p, const QString& noLocationText) const
            {
                return formed && locationId == p.locationId && name == p.name && sku == p.sku && category == p.category
                       && note == p.note && noLocation == noLocationText;
            }
        };
        // Per slot; a position's slot is textSlotAt[position], so a row that moves moves one
        // number in that array and its texts stay where they are.
        std::vector<Texts> textsBySlot;
        std::vector<quint32> textSlotAt;
        std::vector<quint32> freeTextSlots;
        PlacedOrder backofficeOrder;   // low first, then the most recently updated
        const Texts& textsAt(size_t position) const { return textsBySlot[textSlotAt[position]]; }
        Texts& textsAt(size_t position) { return textsBySlot[textSlotAt[position]]; }
    };
    void fillCatalogTexts(Catalog& catalog, size_t position) const;
    mutable std::optional<Catalog> m_catalog;
};
