#pragma once

#include "inventory/inventory_assemblies.h"
#include "inventory/inventory_damages.h"
#include "inventory/inventory_locations.h"
#include "inventory/inventory_part_sales.h"
#include "inventory/inventory_spare_parts.h"
#include "inventory/shortage_report.h"
#include "modularity/shell_action_runner.h"
#include "printing/stock_prints.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;
class WorkshopController;


// The parts-inventory operations: every write of the spare parts, their locations, purchases,
// sales, damages and assemblies goes through one of its sections, along the one road (checks,
// isBusy, one store call, reload, data-version bump, message). Each answers at once: true
// when it wrote. This class holds what the pages share: the searches, the prints and pages of
// other features, the openers' checks QML calls, and the signals.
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
    // shortage report (reports), and the shell's actions (OpenInventoryCategories,
    // OpenStorehouse). Each starts and returns at once and reports its own outcome; null
    // (or an action nobody handles), the button says it is not there yet.
    void setPrints(SparePartPrints* prints) { m_prints = prints; }
    SparePartPrints* prints() const { return m_prints; }
    void setShortageReport(SparePartsShortageReport* report) { m_shortageReport = report; }
    SparePartsShortageReport* shortageReport() const { return m_shortageReport; }
    void setShellActions(const ShellActionRunner* actions) { m_shellActions = actions; }
    const ShellActionRunner* shellActions() const { return m_shellActions; }

    // The sections, each with its own writes and reads.
    InventoryLocations& locations() { return m_locations; }
    const InventoryLocations& locations() const { return m_locations; }
    InventorySpareParts& spareParts() { return m_spareParts; }
    const InventorySpareParts& spareParts() const { return m_spareParts; }
    InventoryPartSales& partSales() { return m_partSales; }
    const InventoryPartSales& partSales() const { return m_partSales; }
    InventoryDamages& damages() { return m_damages; }
    const InventoryDamages& damages() const { return m_damages; }
    InventoryAssemblies& assemblies() { return m_assemblies; }
    const InventoryAssemblies& assemblies() const { return m_assemblies; }

    // The pages' openers' checks: false, with the notice shown, when the form has nothing to
    // work on.
    Q_INVOKABLE bool canOpenPurchaseForm() const;
    Q_INVOKABLE bool canOpenSaleForm() const;
    Q_INVOKABLE bool canOpenSaleReturn(double saleId) const;
    Q_INVOKABLE bool canOpenDamageForm(double deviceRowId) const;
    // False, with the notice shown, while no spare part is loaded.
    Q_INVOKABLE bool canOpenAssemblyForm() const;
    // Whoever showed the damage form reports its closing (damageFormClosed).
    Q_INVOKABLE void notifyDamageFormClosed();
    Q_INVOKABLE bool deleteInventoryAssemblyById(double assemblyId);

    // Prints and pages of other features: each starts its work and returns; one that is not
    // part of this version says so.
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
    // A shell action (a ShellAction) that opens one of the spare parts' sheets or forms over
    // the shell: LowStockAlerts, RecordPurchase, SellPart, RecordDamage, InventoryMore.
    void shellActionRequested(int action);
    // Whoever shows pages opens the damage form (ids 0: none) and reports its closing.
    void damageFormRequested(double initialItemId, double deviceRowId);
    void damageFormClosed();
    // The loaded parts, locations or the language changed: derived texts are stale.
    void sparePartsChanged();

private:
    friend class InventorySection;
    // It asks whether anybody shows the damage form before asking for it.
    friend class InventoryDamages;

    QString tr(const QString& ar, const QString& en) const;
    void reloadAfterWrite();
    void notAvailable() const;
    void invalidateCaches();

    WorkshopController& m_workshop;
    SparePartPrints* m_prints = nullptr;
    SparePartsShortageReport* m_shortageReport = nullptr;
    const ShellActionRunner* m_shellActions = nullptr;
    InventoryLocations m_locations{*this};
    InventorySpareParts m_spareParts{*this};
    InventoryPartSales m_partSales{*this};
    InventoryDamages m_damages{*this};
    InventoryAssemblies m_assemblies{*this};
    QString m_productLocationSearchQuery;
    QString m_inventorySearchQuery;
    bool m_inventoryLowStockOnly = false;
};
