#pragma once

#include "core/page_state.h"
#include "inventory/inventory_operations.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

// The state behind InventorySuppliersPage: one row per known supplier and the three dialogs'
// operations.
class InventorySuppliersPageState : public PageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(InventoryOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged REQUIRED)
    Q_PROPERTY(QVariantList suppliers READ suppliers NOTIFY suppliersChanged)

public:
    explicit InventorySuppliersPageState(QObject* parent = nullptr);
    InventoryOperations* operations() const { return m_operations; }
    void setOperations(InventoryOperations* operations);
    QVariantList suppliers() const { return m_rows; }

    Q_INVOKABLE bool add(const QString& name, const QString& phone);
    Q_INVOKABLE bool save(const QString& newName, const QString& newPhone, const QString& currentName);
    Q_INVOKABLE bool remove(const QString& name);
    Q_INVOKABLE QString deleteQuestion(const QString& name) const;

Q_SIGNALS:
    void operationsChanged();
    void suppliersChanged();

private:
    void rebuild() override;
    QPointer<InventoryOperations> m_operations;
    QVariantList m_rows;
};
