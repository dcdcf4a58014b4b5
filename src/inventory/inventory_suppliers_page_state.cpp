#include "inventory/inventory_suppliers_page_state.h"

#include "core/workshop_controller.h"
#include "inventory/rules/spare_parts_rules.h"

InventorySuppliersPageState::InventorySuppliersPageState(QObject* parent) : PageState(parent) {}

void InventorySuppliersPageState::setOperations(InventoryOperations* operations)
{
    if (m_operations == operations)
        return;
    m_operations = operations;
    watchTables(m_operations ? &m_operations->workshop() : nullptr);
    Q_EMIT operationsChanged();
    rebuild();
}

void InventorySuppliersPageState::rebuild()
{
    m_rows.clear();
    if (m_operations) {
        const WorkshopController& w = m_operations->workshop();
        m_rows = supplierProfileRows(m_operations->spareParts().knownInventorySuppliers(),
                                     w.tr(QStringLiteral("بدون رقم هاتف"), QStringLiteral("No phone number")),
                                     w.tr(QStringLiteral("عدد مرات الاستخدام"), QStringLiteral("Usage count")));
    }
    Q_EMIT suppliersChanged();
}

bool InventorySuppliersPageState::add(const QString& name, const QString& phone)
{
    return m_operations && m_operations->spareParts().addInventorySupplierProfile(name, phone);
}

bool InventorySuppliersPageState::save(const QString& newName, const QString& newPhone, const QString& currentName)
{
    return m_operations && m_operations->spareParts().saveInventorySupplierProfile(newName, newPhone, currentName);
}

bool InventorySuppliersPageState::remove(const QString& name)
{
    return m_operations && m_operations->spareParts().deleteInventorySupplierProfile(name);
}

QString InventorySuppliersPageState::deleteQuestion(const QString& name) const
{
    if (!m_operations)
        return {};
    return m_operations->workshop()
        .tr(QStringLiteral("سيتم إزالة بيانات المورد \"%1\" من سجلات قطع الغيار. متابعة؟"),
            QStringLiteral("Supplier \"%1\" data will be removed from spare-parts records. Continue?"))
        .arg(name);
}
