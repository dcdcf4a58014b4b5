#pragma once

#include "core/subscription.h"
#include "data/inventory_records.h"
#include "data/retail_records.h"
#include "data/ticket_records.h"
#include "inventory/rules/sale_money.h"
#include "inventory/shortage_report.h"
#include "modularity/shell_action_runner.h"
#include "printing/stock_prints.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

class QJSEngine;
class QQmlEngine;
class WorkshopController;


// What the part-sale form hands over: the texts as typed, the figures as the form reads them.
struct InventorySaleInput
{
    QString buyerName;
    QString buyerPhone;
    QString invoiceNo;
    QString note;
    qint64 itemId = 0;
    qint64 quantity = 0;
    double unitCost = 0.0;
    double profitPerUnit = 0.0;
    double paidAmount = 0.0;
    qint64 soldAt = 0;  // below 1: now
    bool addProfit = false;
};

// What the assembly form hands over: the texts as typed, the components (spare-part id and
// quantity per produced unit) in the form's order.
struct InventoryAssemblyInput
{
    QString finalName;
    QString sku;
    QString category;
    std::optional<qint64> finalProductId;
    std::optional<qint64> locationId;
    qint64 quantityProduced = 0;
    std::vector<std::pair<qint64, qint64>> components;
    double extraUnitCost = 0.0;
    double suggestedSellPrice = 0.0;
    QString note;
};

// The parts-inventory operations: every write of shelf locations and of the links products
// hold to them goes through here, along the one road (checks, isBusy, one store call,
// reload, data-version bump, message). Each answers at once: true when it wrote.
class InventoryOperations : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(InventoryOps)
    QML_SINGLETON
    // The searches of the product-locations and spare-parts pages and the low-stock switch, kept here so that they outlive the pages.
    Q_PROPERTY(QString productLocationSearchQuery READ productLocationSearchQuery WRITE setProductLocationSearchQuery NOTIFY productLocationSearchQueryChanged)
    Q_PROPERTY(QString inventorySearchQuery READ inventorySearchQuery WRITE setInventorySearchQuery NOTIFY inventorySearchQueryChanged)
    Q_PROPERTY(bool inventoryLowStockOnly READ inventoryLowStockOnly WRITE setInventoryLowStockOnly NOTIFY inventoryLowStockOnlyChanged)

public:
    explicit InventoryOperations(WorkshopController& workshop, QObject* parent = nullptr);
    ~InventoryOperations() override;

    static void setQmlInstance(InventoryOperations* operations);
    static InventoryOperations* qmlInstance();
    static InventoryOperations* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    WorkshopController& workshop() const { return m_workshop; }
    // The work the spare parts hand to features above them, given by their modules: the
    // barcode labels, a location's shelf label and a part sale's receipt (printing), the
    // shortage report (reports), and the shell's actions ("openInventoryCategories",
    // "openStorehouse"). Each starts and returns at once and reports its own outcome; null
    // (or an action nobody handles), the button says it is not there yet.
    void setPrints(SparePartPrints* prints) { m_prints = prints; }
    SparePartPrints* prints() const { return m_prints; }
    void setShortageReport(SparePartsShortageReport* report) { m_shortageReport = report; }
    SparePartsShortageReport* shortageReport() const { return m_shortageReport; }
    void setShellActions(const ShellActionRunner* actions) { m_shellActions = actions; }
    const ShellActionRunner* shellActions() const { return m_shellActions; }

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
    // By productLocationSearchQuery.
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
    // A code for every spare part and retail product that has none, run at the end of each
    // reload. Throws when the pass failed; nothing of it is kept then.
    void ensureStockCodesForExistingItems();
    // Joins it to the controller's reloads: the reload it makes itself does not start it again.
    // Once a pass found every row coded, a later one looks only at the rows the reloads since
    // have changed or put in.
    void joinStockCodeCompletion();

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

    // --- purchases, sales, payments and returns ----------------------------------------------
    static constexpr int kReceiptRandomTries = 5000;
    static constexpr qint64 kReceiptSpace = 100'000'000;  // eight digits
    // A restocking purchase (the time 0 or less: now). False, with its message and nothing
    // written, for a refused check, a part gone, a stock past the limit or a store error.
    bool addInventoryPurchase(qint64 itemId, qint64 quantity, double unitCost, const QString& supplierName,
                              const QString& supplierPhone, const QString& invoiceNo, const QString& note,
                              qint64 purchasedAt);
    // A sale from stock with its receipt number; what is not paid now stays owed.
    bool addInventorySale(const InventorySaleInput& input);
    // A receipt number no loaded sale carries: eight random digits, else the next free number
    // of the stored sequence (which is then saved; a sale steps it in its own commit instead).
    // Throws when every number is taken.
    QString generateInventorySaleReceiptNo();
    // A later payment on a sale, judged against what the stored sale still owes.
    bool addInventorySalePayment(const InventorySaleModel& sale, double amount);
    // Gives back `quantity` units of a sale: restocked, set against what is owed, the rest
    // refunded in cash.
    bool returnInventorySale(const InventorySaleModel& sale, qint64 quantity, const QString& note);
    const InventoryItemModel* inventoryItemById(qint64 id) const;
    const InventorySaleModel* inventorySaleById(qint64 id) const;
    // The openers' checks: false, with the notice shown, when the form has nothing to work on.
    Q_INVOKABLE bool canOpenPurchaseForm() const;
    Q_INVOKABLE bool canOpenSaleForm() const;
    Q_INVOKABLE bool canOpenSaleReturn(double saleId) const;

    // --- damaged parts --------------------------------------------------------------------
    // A damage of a stocked part: its units leave stock with the row. `deviceId` below 1 or
    // none links no ticket. False, with its message and nothing written, for a refused check,
    // a part gone or stock that fell short in the store.
    bool addInventoryDamage(qint64 damagedAt, std::optional<qint64> deviceId, const QString& ticketId, qint64 itemId,
                            const QString& note, double unitCost, qint64 quantity, InventoryDamageResolution resolution);
    // A damage of the part a ticket names without a spare part behind it: no stock moves.
    bool addManualDeviceDamage(qint64 damagedAt, std::optional<qint64> deviceId, const QString& ticketId,
                               const QString& partName, const QString& note, double unitCost, qint64 quantity,
                               InventoryDamageResolution resolution);
    // The damage form's opening checks: false, with the notice shown, when there is nothing
    // to write off (no part loaded, or none in stock, and no part of the ticket).
    bool canOpenDamageForm(const DeviceModel* relatedDevice) const;
    Q_INVOKABLE bool canOpenDamageForm(double deviceRowId) const;
    // Whether the ticket names a part of its own the form can write off.
    static bool canUseManualDevicePart(const DeviceModel& device);
    // The loaded part a ticket's stocked part names point to (none for a manual part).
    const InventoryItemModel* matchDevicePart(const DeviceModel& device) const;
    const DeviceModel* deviceById(qint64 rowId) const;
    // The ticket details page's opener: the form for `device` with its matched part, asked of
    // whoever shows pages (damageFormRequested). False when the checks refused it or nobody
    // shows pages; otherwise damageFormClosed follows when the form closes.
    bool requestDeviceDamageForm(const DeviceModel& device);
    Q_INVOKABLE void notifyDamageFormClosed();

    // --- assemblies ----------------------------------------------------------------------
    static constexpr qint64 kMaxProducedQuantity = 9'999'999;
    // False, with its message and nothing written, for a refused check or a store refusal; a
    // true answer means the assembly is stored, also when the reload after it failed.
    bool createInventoryAssembly(const InventoryAssemblyInput& input);
    bool updateInventoryAssembly(const InventoryAssemblyModel& stored, const InventoryAssemblyInput& input);
    bool deleteInventoryAssembly(const InventoryAssemblyModel& stored);
    Q_INVOKABLE bool deleteInventoryAssemblyById(double assemblyId);
    // The retail product an assembly adds to: the picked id, else the typed code, else the
    // typed name (trimmed, without regard to case), in the loaded list's order.
    const RetailProductModel* findAssemblyFinalRetailProduct(std::optional<qint64> finalProductId, const QString& name,
                                                             const QString& sku) const;
    // The code to store: the typed one, else the product's own, else a new code of the
    // retail series whose counter is stored at once (it stays advanced if the write fails).
    // Throws when the counter cannot be stored.
    QString resolveRetailProductSkuForSave(const QString& sku, std::optional<qint64> productId,
                                           const RetailProductModel* existingProduct);
    std::vector<InventoryAssemblyModel> recentInventoryAssemblies() const;
    const InventoryAssemblyModel* inventoryAssemblyById(qint64 id) const;
    const RetailProductModel* retailProductById(qint64 id) const;
    // False, with the notice shown, while no spare part is loaded.
    Q_INVOKABLE bool canOpenAssemblyForm() const;

    // Prints and pages of other features: each starts its work and returns; one that is not
    // part of this version says so.
    void printInventoryItemBarcodeLabels(const InventoryItemModel& item, int count);
    void printInventorySaleReceipt(const InventorySaleModel& sale);
    Q_INVOKABLE void printSparePartsShortageReport();
    Q_INVOKABLE void openInventoryCategories();
    Q_INVOKABLE void openProducts();
    // Asks whoever shows pages to push the standalone spare-parts page.
    Q_INVOKABLE void openInventoryPage();

    // The searches of the product-locations and spare-parts pages and the low-stock switch, kept here so that they outlive the pages.
    QString productLocationSearchQuery() const { return m_productLocationSearchQuery; }
    void setProductLocationSearchQuery(const QString& value)
    {
        if (m_productLocationSearchQuery == value)
            return;
        m_productLocationSearchQuery = value;
        Q_EMIT productLocationSearchQueryChanged();
    }
    QString inventorySearchQuery() const { return m_inventorySearchQuery; }
    void setInventorySearchQuery(const QString& value)
    {
        if (m_inventorySearchQuery == value)
            return;
        m_inventorySearchQuery = value;
        Q_EMIT inventorySearchQueryChanged();
    }
    bool inventoryLowStockOnly() const { return m_inventoryLowStockOnly; }
    void setInventoryLowStockOnly(bool value)
    {
        if (m_inventoryLowStockOnly == value)
            return;
        m_inventoryLowStockOnly = value;
        Q_EMIT inventoryLowStockOnlyChanged();
    }

Q_SIGNALS:
    void productLocationSearchQueryChanged();
    void inventorySearchQueryChanged();
    void inventoryLowStockOnlyChanged();
    void inventoryPageRequested();
    // A shell action that opens one of the spare parts' sheets or forms over the shell
    // ("lowStockAlerts", "recordPurchase", "sellPart", "recordDamage", "inventoryMore").
    void shellActionRequested(const QString& action);
    // Whoever shows pages opens the damage form (ids 0: none) and reports its closing.
    void damageFormRequested(double initialItemId, double deviceRowId);
    void damageFormClosed();
    // The loaded parts, locations or the language changed: derived texts are stale.
    void sparePartsChanged();

private:
    bool updateSupplier(const char* failureLog, const std::function<void()>& write);
    QString tr(const QString& ar, const QString& en) const;
    void reloadAfterWrite();
    // The message of a part sale that is no longer stored.
    QString saleGone() const;
    // The number generateInventorySaleReceiptNo draws, with the sequence's next value when the
    // sequence gave it; nothing is stored.
    QString drawInventorySaleReceiptNo(std::optional<qint64>& counter);

    void notAvailable() const;
    void invalidateCaches();

    WorkshopController& m_workshop;
    SparePartPrints* m_prints = nullptr;
    SparePartsShortageReport* m_shortageReport = nullptr;
    const ShellActionRunner* m_shellActions = nullptr;
    mutable std::optional<SaleReturnsIndex> m_saleReturns;
    mutable std::optional<std::vector<QString>> m_searchTexts;
    // The receipt numbers of the loaded sales, gathered once per reload of the sales.
    mutable std::optional<QSet<QString>> m_saleReceiptNos;
    // The stock-code pass: whether every row had a code at its end, and the rows the reloads
    // since have changed or put in (none: every row, after a whole read).
    void noteRowsToCode(const QStringList& tables);
    void ensureStockCodes(const std::optional<std::vector<size_t>>& itemRows,
                          const std::optional<std::vector<size_t>>& productRows);
    bool m_stockCodesSettled = false;
    std::optional<std::vector<size_t>> m_itemRowsToCode;
    std::optional<std::vector<size_t>> m_productRowsToCode;
    QString m_productLocationSearchQuery;
    QString m_inventorySearchQuery;
    bool m_inventoryLowStockOnly = false;
    // The pass's place after every reload; it leaves with these operations.
    Subscription m_stockCodePass;
};
