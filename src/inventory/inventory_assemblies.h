#pragma once

#include "data/inventory_records.h"
#include "data/retail_records.h"
#include "inventory/inventory_section.h"

#include <QtCore/QString>

#include <optional>
#include <utility>
#include <vector>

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

// The assemblies: spare parts built into a retail product, and the product they add to.
class InventoryAssemblies : private InventorySection
{
public:
    explicit InventoryAssemblies(InventoryOperations& operations) : InventorySection(operations) {}

    static constexpr qint64 kMaxProducedQuantity = 9'999'999;
    // False, with its message and nothing written, for a refused check or a store refusal; a
    // true answer means the assembly is stored, also when the reload after it failed.
    bool createInventoryAssembly(const InventoryAssemblyInput& input);
    bool updateInventoryAssembly(const InventoryAssemblyModel& stored, const InventoryAssemblyInput& input);
    bool deleteInventoryAssembly(const InventoryAssemblyModel& stored);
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
};
