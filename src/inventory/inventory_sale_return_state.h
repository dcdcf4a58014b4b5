#pragma once

#include "inventory/inventory_operations.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

// The state behind InventorySaleReturnSheet: how many units of one sale go back, and what
// that is worth, split between the debt it cancels and the cash paid back. The figures are a
// preview from the loaded lists; the return itself works them out again from the stored rows.
class InventorySaleReturnState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(InventoryOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged REQUIRED)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(int quantity READ quantity NOTIFY changed)
    Q_PROPERTY(int maxQuantity READ maxQuantity NOTIFY changed)
    Q_PROPERTY(QString returnableText READ returnableText NOTIFY changed)
    Q_PROPERTY(bool canDecrease READ canDecrease NOTIFY changed)
    Q_PROPERTY(bool canIncrease READ canIncrease NOTIFY changed)
    Q_PROPERTY(QString refundText READ refundText NOTIFY changed)
    Q_PROPERTY(QString debtReductionText READ debtReductionText NOTIFY changed)
    Q_PROPERTY(QString cashRefundText READ cashRefundText NOTIFY changed)
    Q_PROPERTY(QString profitImpactText READ profitImpactText NOTIFY changed)
    Q_PROPERTY(bool profitImpactNegative READ profitImpactNegative NOTIFY changed)
    Q_PROPERTY(QString note MEMBER m_note NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY changed)

public:
    explicit InventorySaleReturnState(QObject* parent = nullptr);

    InventoryOperations* operations() const { return m_operations; }
    void setOperations(InventoryOperations* operations);
    Q_INVOKABLE void load(double saleId);

    QString subtitle() const;
    int quantity() const { return int(m_quantity); }
    int maxQuantity() const;
    QString returnableText() const;
    bool canDecrease() const { return m_quantity >= 2; }
    bool canIncrease() const { return m_quantity < maxQuantity(); }
    SaleReturnFigures figures() const;
    QString refundText() const;
    QString debtReductionText() const;
    QString cashRefundText() const;
    QString profitImpactText() const;
    bool profitImpactNegative() const { return figures().profitImpact < 0; }
    bool saving() const { return m_saving; }
    bool canConfirm() const { return !m_saving && m_quantity >= 1; }

    Q_INVOKABLE void decrease() { setQuantity(m_quantity - 1); }
    Q_INVOKABLE void increase() { setQuantity(m_quantity + 1); }
    Q_INVOKABLE void returnAll() { setQuantity(maxQuantity()); }
    // The return; true when it was recorded (the sheet closes). On false the quantity and the
    // note stay.
    Q_INVOKABLE bool confirm();

Q_SIGNALS:
    void operationsChanged();
    void changed();
    void savingChanged();
    void saved();

private:
    // Held to 1 ... the returnable quantity (at least 1), read afresh.
    void setQuantity(qint64 quantity);
    const InventorySaleModel* sale() const;
    QString money(double amount) const;

    QPointer<InventoryOperations> m_operations;
    qint64 m_saleId = 0;
    qint64 m_quantity = 0;
    QString m_note;
    bool m_saving = false;
    bool m_done = false;
    QMetaObject::Connection m_reloaded;
};
