#pragma once

#include "data/inventory_records.h"
#include "data/retail_records.h"

#include <QtCore/QString>

#include <optional>
#include <vector>

class WorkshopController;
struct RetailEvents;

// The writes of the retail products: a product saved or deleted (the catalogue's changes are
// announced on RetailEvents), and the codes and categories the product form asks about.
class RetailProducts
{
public:
    RetailProducts(WorkshopController& workshop, RetailEvents& events);

    // Adds a product (no id) or edits one. `writeQuantity`: the form changed the quantity; an
    // unchanged field keeps the stored one. A blank SKU gets the next "20" code. False, with
    // its message and nothing written, for a refused check, a product gone meanwhile or a
    // store error. Once written it answers true even when the reload after it fails.
    bool saveRetailProduct(const RetailProductModel& product, bool writeQuantity = true);
    // The spare part or other retail product already carrying `sku` (trimmed, exact), as
    // "name" for the question the form asks; empty when none does.
    QString productCodeOwner(const QString& sku, std::optional<qint64> productId) const;
    // Saved categories merged with those in use, by use then name.
    std::vector<CategoryUsageProfile> knownRetailCategories() const;
    // Deletes the product and its supplier purchases in one transaction; the catalogue's
    // change is announced after it. False for a product without an id or a failed write.
    bool deleteRetailProduct(const RetailProductModel& product);

private:
    QString tr(const QString& ar, const QString& en) const;
    // The reload after a committed write (which carried its data version): empty, or the
    // failure's notice text.
    QString reloadAfterWrite(const char* what);
    // "Done" with `message`, then the reload's failure as a notice of its own.
    void showDone(const QString& message, const QString& reloadFailure);

    WorkshopController& m_workshop;
    RetailEvents& m_events;
};
