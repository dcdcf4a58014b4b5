/*
 * Exposes the alerts to QML as values prepared by rebuild() and merely returned by the getters.
 * The read-only properties share one signal because they change together.
 */
#pragma once

#include "core/page_state.h"
#include "inventory/inventory_operations.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

// The state behind the low-stock alerts sheet: the header texts and one row per alert.
class LowStockAlertsState : public PageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(InventoryOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged REQUIRED)
    Q_PROPERTY(int count READ count NOTIFY alertsChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY alertsChanged)
    Q_PROPERTY(QVariantList alerts READ alerts NOTIFY alertsChanged)

public:
    explicit LowStockAlertsState(QObject* parent = nullptr);
    InventoryOperations* operations() const { return m_operations; }
    void setOperations(InventoryOperations* operations);
    // Taken from the rows themselves, so it cannot drift from the list.
    int count() const { return int(m_rows.size()); }
    QString subtitle() const { return m_subtitle; }
    QVariantList alerts() const { return m_rows; }

Q_SIGNALS:
    void operationsChanged();
    void alertsChanged();

private:
    using PageState::tr;
    void rebuild() override;
    // Not owned, and null once the operations object is destroyed.
    QPointer<InventoryOperations> m_operations;
    // Written only by rebuild(), together with m_subtitle; a change to either must be followed by
    // alertsChanged.
    QVariantList m_rows;
    QString m_subtitle;
};
