#pragma once

#include "data/inventory_records.h"
#include "data/retail_records.h"
#include "inventory/sale_money.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

class QJSEngine;
class QQmlEngine;
class WorkshopController;

// The work the spare parts hand to features above them, installed from app/: the barcode
// labels (the chosen number) on the "labels" printer and a part sale's receipt on the
// "receipts" printer (printing), the shortage report (reports), and the shell's actions
// ("openInventoryCategories", "openStorehouse"). Each starts and returns at once and reports
// its own outcome; left empty (or answering false), the button says it is not there yet.
struct SparePartHooks
{
    std::function<void(const InventoryItemModel&, int count)> printInventoryItemBarcodeLabels;
    std::function<void(const InventorySaleModel&)> printInventorySaleReceipt;
    std::function<void()> printSparePartsShortageReport;
    std::function<bool(const QString& action)> runShellAction;
};

// The parts-inventory operations: every write of shelf locations and of the links products
// hold to them goes through here, along the one road (checks, isBusy, one store call,
// reload, data-version bump, message). Each answers at once: true when it wrote.
class InventoryOperations : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(InventoryOps)
    QML_SINGLETON

public:
    explicit InventoryOperations(WorkshopController& workshop, QObject* parent = nullptr);
    ~InventoryOperations() override;

    static void setQmlInstance(InventoryOperations* operations);
    static InventoryOperations* qmlInstance();
    static InventoryOperations* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    WorkshopController& workshop() const { return m_workshop; }
    SparePartHooks& hooks() { return m_hooks; }

    // Adds a location (no id) or edits one. False, with its message and nothing written, for
    // a blank name, a code another location carries, a location that is gone, or a store error.
    bool saveProductLocation(const ProductLocationModel& location);
    // False without a word for a location without id; the in-use refusal comes from the store.
    bool deleteProductLocation(const ProductLocationModel& location);
    // Makes exactly these spare parts and retail products point to `location`.
    bool replaceProductLocationLinks(const std::vector<qint64>& itemIds, const ProductLocationModel& location,
                                     const std::vector<qint64>& productIds);
    // Starts the location's label print without waiting; the print reports itself. Until a
    // label printer path is installed the shell's "not available yet" notice says so.
    void printProductLocationLabel(const ProductLocationModel& location);

    // --- reads over the loaded lists --------------------------------------------------------
    const ProductLocationModel* productLocationById(std::optional<qint64> id) const;
    // The place of a product in the current language ("No location" when none is found).
    QString productLocationLabel(std::optional<qint64> id) const;
    QString noLocationText() const;
    int productLocationLinkedCount(std::optional<qint64> id) const;
    std::vector<InventoryItemModel> inventoryItemsForLocation(std::optional<qint64> id) const;
    std::vector<RetailProductModel> retailProductsForLocation(std::optional<qint64> id) const;
    int activeProductLocationCount() const;
    int productsWithoutLocationCount() const;
    int linkedProductsCount() const;
    // By the controller's productLocationSearchQuery.
    std::vector<ProductLocationModel> filteredProductLocations() const;

    // --- spare parts ----------------------------------------------------------------------
    // Adds a part (no id) or edits one. `openedQuantity` is the quantity the form opened
    // with, given only when the form changed the quantity: the edit then writes it only
    // while the stored quantity is still that one. False, with its message, for a refused
    // check, a part deleted meanwhile, a stock change meanwhile or a store error.
    bool saveInventoryItem(const InventoryItemModel& item, std::optional<qint64> openedQuantity = std::nullopt);
    // The part with its purchases, sales and damages, in one transaction.
    bool deleteInventoryItem(const InventoryItemModel& item);
    // What the part's sales still owe (their debt goes with them when the part is deleted).
    double outstandingCreditForItem(qint64 itemId) const;
    // A code for every spare part and retail product that has none: the hook's body, run at
    // the end of each reload. Throws when the pass failed; nothing of it is kept then.
    void ensureStockCodesForExistingItems();

    // The known suppliers and categories (directory rows merged with the names in use).
    std::vector<InventorySupplierProfile> knownInventorySuppliers() const;
    std::vector<CategoryUsageProfile> knownInventoryCategories() const;
    bool addInventorySupplierProfile(const QString& name, const QString& phone);
    bool saveInventorySupplierProfile(const QString& newName, const QString& newPhone, const QString& currentName);
    bool deleteInventorySupplierProfile(const QString& name);

    // The returns of the loaded sales, grouped once per reload; every figure of a part sale
    // (the page, the return sheet, the debts list, the receipt) reads it.
    const SaleReturnsIndex& saleReturns() const;
    // The loaded parts that pass the controller's search and switch, in page order.
    std::vector<InventoryItemModel> filteredInventoryItems() const;
    // The same as positions in the loaded list, for models that keep no copies.
    std::vector<size_t> filteredInventoryItemPositions() const;
    QString inventoryDamageResolutionLabel(InventoryDamageResolution resolution) const;
    double totalInventoryDamageLoss() const;

    // Prints and pages of other features: each starts its work and returns; one that is not
    // part of this version says so.
    void printInventoryItemBarcodeLabels(const InventoryItemModel& item, int count);
    void printInventorySaleReceipt(const InventorySaleModel& sale);
    Q_INVOKABLE void printSparePartsShortageReport();
    Q_INVOKABLE void openInventoryCategories();
    Q_INVOKABLE void openProducts();
    // Asks whoever shows pages to push the standalone spare-parts page.
    Q_INVOKABLE void openInventoryPage();

Q_SIGNALS:
    void inventoryPageRequested();
    // The loaded parts, locations or the language changed: derived texts are stale.
    void sparePartsChanged();

private:
    bool updateSupplier(const char* failureLog, const std::function<void()>& write);
    QString tr(const QString& ar, const QString& en) const;
    void reloadAndBump(qint64 stampMs);

    void notAvailable() const;
    void invalidateCaches();

    WorkshopController& m_workshop;
    SparePartHooks m_hooks;
    mutable std::optional<SaleReturnsIndex> m_saleReturns;
    mutable std::optional<std::vector<QString>> m_searchTexts;
};
