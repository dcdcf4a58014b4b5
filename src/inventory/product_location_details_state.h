#pragma once

#include "core/page_state.h"
#include "inventory/inventory_operations.h"
#include "inventory/rows_model.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

// The state behind the details sheet of one location. It follows the lists while the sheet is
// open: after an edit or a link change underneath it shows the stored location and products,
// and keeps the location it was opened with when the store no longer has it.
class ProductLocationDetailsState : public PageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(InventoryOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged REQUIRED)
    Q_PROPERTY(double locationId READ locationId WRITE setLocationId NOTIFY locationChanged)
    Q_PROPERTY(QString name READ name NOTIFY locationChanged)
    Q_PROPERTY(QString codeText READ codeText NOTIFY locationChanged)
    Q_PROPERTY(QString description READ description NOTIFY locationChanged)
    Q_PROPERTY(bool isActive READ isActive NOTIFY locationChanged)
    Q_PROPERTY(int linkedCount READ linkedCount NOTIFY locationChanged)
    Q_PROPERTY(RowsModel* retailProducts READ retailProducts CONSTANT)
    Q_PROPERTY(RowsModel* spareParts READ spareParts CONSTANT)

public:
    explicit ProductLocationDetailsState(QObject* parent = nullptr);

    InventoryOperations* operations() const { return m_operations; }
    void setOperations(InventoryOperations* operations);
    double locationId() const { return double(m_location.id.value_or(0)); }
    void setLocationId(double id);
    QString name() const { return m_location.name; }
    QString codeText() const;
    QString description() const { return m_location.description.trimmed(); }
    bool isActive() const { return m_location.isActive; }
    int linkedCount() const { return m_retail.count() + m_parts.count(); }
    RowsModel* retailProducts() { return &m_retail; }
    RowsModel* spareParts() { return &m_parts; }

    Q_INVOKABLE void printLabel();

Q_SIGNALS:
    void operationsChanged();
    void locationChanged();

private:
    void rebuild() override;

    QPointer<InventoryOperations> m_operations;
    ProductLocationModel m_location;
    RowsModel m_retail;
    RowsModel m_parts;
};
