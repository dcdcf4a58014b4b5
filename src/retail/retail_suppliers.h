#pragma once

#include "data/inventory_records.h"
#include "data/retail_records.h"

#include <QtCore/QString>

#include <optional>
#include <vector>

class RetailCatalogue;
class WorkshopController;

// The retail suppliers: the purchases that restock a product and the saved suppliers.
class RetailSuppliers
{
public:
    RetailSuppliers(WorkshopController& workshop, const RetailCatalogue& catalogue);

    // A purchase that restocks one product. `purchasedAtMs` below 1 means now. False, with
    // its message and nothing written, for a refused check or a failed write; once written
    // it answers true even when the reload after it fails (that is a notice of its own).
    bool addRetailSupplierPurchase(qint64 productId, qint64 quantity, double unitCost, const QString& supplierName,
                                   const QString& supplierPhone, const QString& invoiceNo, const QString& note,
                                   qint64 purchasedAtMs);
    // The purchases of one product, newest purchase first (ties: higher id first).
    std::vector<RetailSupplierPurchaseModel> purchasesForRetailProduct(std::optional<qint64> productId) const;
    // False after the notice when there is no product to buy for.
    bool canOpenPurchaseForm() const;

    // Saved retail suppliers merged with the names on purchases, most used first.
    std::vector<InventorySupplierProfile> knownRetailSuppliers() const;
    bool addRetailSupplierProfile(const QString& name, const QString& phone);
    bool saveRetailSupplierProfile(const QString& newName, const QString& phone, const QString& currentName);
    bool deleteRetailSupplierProfile(const QString& name);

private:
    QString tr(const QString& ar, const QString& en) const;
    // The reload after a committed write (which carried its data version): empty, or the
    // failure's notice text.
    QString reloadAfterWrite(const char* what);
    // "Done" with `message`, then the reload's failure as a notice of its own.
    void showDone(const QString& message, const QString& reloadFailure);

    WorkshopController& m_workshop;
    const RetailCatalogue& m_catalogue;
};
