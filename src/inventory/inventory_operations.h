#pragma once

#include "data/inventory_records.h"
#include "data/retail_records.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

class QJSEngine;
class QQmlEngine;
class WorkshopController;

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

private:
    QString tr(const QString& ar, const QString& en) const;
    void reloadAndBump(qint64 stampMs);

    WorkshopController& m_workshop;
};
