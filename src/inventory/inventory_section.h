#pragma once

#include <QtCore/QString>

class InventoryOperations;
class WorkshopController;

// What every section of the inventory operations shares: the workshop, the facade that owns
// the section (its prints, searches and signals), and the road's common steps.
class InventorySection
{
protected:
    explicit InventorySection(InventoryOperations& operations);
    ~InventorySection() = default;
    InventorySection(const InventorySection&) = delete;
    InventorySection& operator=(const InventorySection&) = delete;

    QString tr(const QString& ar, const QString& en) const;
    // The reload after a committed write (which carried its data version); its failure is a
    // notice of its own.
    void reloadAfterWrite();
    // The "not available in this version" notice of a print or page nobody installed.
    void notAvailable() const;

    InventoryOperations& m_operations;
    WorkshopController& m_workshop;
};
