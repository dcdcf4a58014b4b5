/*
 * Adapts SupplierDirectoryState to one source of suppliers by filling in its private hooks. The
 * base class drives the page and reaches the records through these overrides, which depend on the
 * operations property being set from QML.
 */
#pragma once

#include "inventory/inventory_operations.h"
#include "inventory/suppliers/supplier_directory_state.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

// The state behind InventorySuppliersPage: the suppliers of the spare parts.
class InventorySuppliersPageState : public SupplierDirectoryState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(InventoryOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged REQUIRED)

public:
    using SupplierDirectoryState::SupplierDirectoryState;
    InventoryOperations* operations() const { return m_operations; }
    void setOperations(InventoryOperations* operations);

Q_SIGNALS:
    void operationsChanged();

private:
    using SupplierDirectoryState::tr;
    // Turns false again if the operations object is destroyed, because the QPointer then clears
    // itself.
    bool hasOperations() const override { return !m_operations.isNull(); }
    std::vector<InventorySupplierProfile> knownSuppliers() const override;
    bool addSupplier(const QString& name, const QString& phone) override;
    bool saveSupplier(const QString& newName, const QString& newPhone, const QString& currentName) override;
    bool removeSupplier(const QString& name) override;
    QString removalQuestion(const QString& name) const override;

    // Not owned; the overrides that read or write suppliers dereference it directly.
    QPointer<InventoryOperations> m_operations;
};
