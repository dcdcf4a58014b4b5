/*
 * Connects the shared supplier directory page to the spare-parts records. Each override passes its
 * call to m_operations->spareParts() and returns that answer unchanged, so no supplier data is
 * kept here.
 */
#include "inventory/inventory_suppliers_page_state.h"

void InventorySuppliersPageState::setOperations(InventoryOperations* operations)
{
    // The page is rebuilt only when watchOperations returns true.
    if (watchOperations(m_operations, operations, &InventorySuppliersPageState::operationsChanged))
        rebuild();
}

// Dereferences m_operations unchecked, as do the three writes below, so operations must be set
// first.
std::vector<InventorySupplierProfile> InventorySuppliersPageState::knownSuppliers() const
{
    return m_operations->spareParts().knownInventorySuppliers();
}

bool InventorySuppliersPageState::addSupplier(const QString& name, const QString& phone)
{
    return m_operations->spareParts().addInventorySupplierProfile(name, phone);
}

// The new values come first and the name being replaced comes last; swapping the two names still
// compiles.
bool InventorySuppliersPageState::saveSupplier(const QString& newName, const QString& newPhone, const QString& currentName)
{
    return m_operations->spareParts().saveInventorySupplierProfile(newName, newPhone, currentName);
}

bool InventorySuppliersPageState::removeSupplier(const QString& name)
{
    return m_operations->spareParts().deleteInventorySupplierProfile(name);
}

QString InventorySuppliersPageState::removalQuestion(const QString& name) const
{
    return tr(QStringLiteral("سيتم إزالة بيانات المورد \"%1\" من سجلات قطع الغيار. متابعة؟"),
              QStringLiteral("Supplier \"%1\" data will be removed from spare-parts records. Continue?"))
        .arg(name);
}
