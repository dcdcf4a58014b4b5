/*
 * Builds the supplier rows and passes the dialogs' writes to the derived state's hooks, each
 * behind hasOperations. The writes leave m_rows alone, so a change shows only after the next
 * rebuild.
 */
#include "inventory/suppliers/supplier_directory_state.h"

#include "inventory/rules/spare_parts_rules.h"

void SupplierDirectoryState::rebuild()
{
    // Cleared before the check, so losing the operations empties the list, and the signal still
    // tells the page.
    m_rows.clear();
    if (hasOperations())
        m_rows = supplierProfileRows(knownSuppliers(), tr(QStringLiteral("بدون رقم هاتف"), QStringLiteral("No phone number")),
                                     tr(QStringLiteral("عدد مرات الاستخدام"), QStringLiteral("Usage count")));
    Q_EMIT suppliersChanged();
}

bool SupplierDirectoryState::add(const QString& name, const QString& phone)
{
    return hasOperations() && addSupplier(name, phone);
}

bool SupplierDirectoryState::save(const QString& newName, const QString& newPhone, const QString& currentName)
{
    return hasOperations() && saveSupplier(newName, newPhone, currentName);
}

bool SupplierDirectoryState::remove(const QString& name)
{
    return hasOperations() && removeSupplier(name);
}

QString SupplierDirectoryState::deleteQuestion(const QString& name) const
{
    return hasOperations() ? removalQuestion(name) : QString();
}
