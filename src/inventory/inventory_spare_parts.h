#pragma once

#include "core/subscription.h"
#include "data/inventory_records.h"
#include "inventory/inventory_section.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>
#include <vector>

// The spare parts themselves: their writes, the stock-code pass over the loaded rows, the
// suppliers' directory and the spare-parts page's filtered list.
class InventorySpareParts : private InventorySection
{
public:
    explicit InventorySpareParts(InventoryOperations& operations) : InventorySection(operations) {}

    // Adds a part (no id) or edits one. `openedQuantity` is the quantity the form opened
    // with, given only when the form changed the quantity: the edit then writes it only
    // while the stored quantity is still that one. False, with its message, for a refused
    // check, a part deleted meanwhile, a stock change meanwhile or a store error.
    bool saveInventoryItem(const InventoryItemModel& item, std::optional<qint64> openedQuantity = std::nullopt);
    // The part with its purchases, sales and damages, in one transaction.
    bool deleteInventoryItem(const InventoryItemModel& item);
    // What the part's sales still owe (their debt goes with them when the part is deleted).
    double outstandingCreditForItem(qint64 itemId) const;
    const InventoryItemModel* inventoryItemById(qint64 id) const;
    // A code for every spare part and retail product that has none, run at the end of each
    // reload. Throws when the pass failed; nothing of it is kept then.
    void ensureStockCodesForExistingItems();
    // Joins it to the controller's reloads: the reload it makes itself does not start it again.
    // Once a pass found every row coded, a later one looks only at the rows the reloads since
    // have changed or put in.
    void joinStockCodeCompletion();
    // Leaves the reloads: no pass runs until it joins again.
    void leaveStockCodeCompletion() { m_stockCodePass.leave(); }

    // The known suppliers and categories (directory rows merged with the names in use).
    std::vector<InventorySupplierProfile> knownInventorySuppliers() const;
    std::vector<CategoryUsageProfile> knownInventoryCategories() const;
    bool addInventorySupplierProfile(const QString& name, const QString& phone);
    bool saveInventorySupplierProfile(const QString& newName, const QString& newPhone, const QString& currentName);
    bool deleteInventorySupplierProfile(const QString& name);

    // The loaded parts that pass the operations' search and switch, in page order.
    std::vector<InventoryItemModel> filteredInventoryItems() const;
    // The same as positions in the loaded list, for models that keep no copies.
    std::vector<size_t> filteredInventoryItemPositions() const;

    // Starts the part's barcode labels print; one that is not part of this version says so.
    void printInventoryItemBarcodeLabels(const InventoryItemModel& item, int count);

private:
    friend class InventoryOperations;

    bool updateSupplier(const char* failureLog, const std::function<void()>& write);
    // The stock-code pass: whether every row had a code at its end, and the rows the reloads
    // since have changed or put in (none: every row, after a whole read).
    void noteRowsToCode(const QStringList& tables);
    void ensureStockCodes(const std::optional<std::vector<size_t>>& itemRows,
                          const std::optional<std::vector<size_t>>& productRows);

    mutable std::optional<std::vector<QString>> m_searchTexts;
    bool m_stockCodesSettled = false;
    std::optional<std::vector<size_t>> m_itemRowsToCode;
    std::optional<std::vector<size_t>> m_productRowsToCode;
    // The pass's place after every reload; it leaves with these parts.
    Subscription m_stockCodePass;
};
