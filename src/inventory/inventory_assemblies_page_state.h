/*
 * Declares the object a QML page binds to for assembly figures and cards. The figures share one
 * notify signal because a rebuild replaces them together, while the card model stays the same
 * object and only its rows change.
 */
#pragma once

#include "core/page_state.h"
#include "inventory/inventory_operations.h"
#include "inventory/rows_model.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

// The state behind InventoryAssembliesPage: the totals over every assembly and one card per
// assembly, newest first, rebuilt after each reload and language change.
class InventoryAssembliesPageState : public PageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(InventoryOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged REQUIRED)
    Q_PROPERTY(int recordCount READ recordCount NOTIFY figuresChanged)
    Q_PROPERTY(int finalProductCount READ finalProductCount NOTIFY figuresChanged)
    Q_PROPERTY(QString producedText READ producedText NOTIFY figuresChanged)
    Q_PROPERTY(QString costText READ costText NOTIFY figuresChanged)
    Q_PROPERTY(QString profitText READ profitText NOTIFY figuresChanged)
    Q_PROPERTY(bool profitPositive READ profitPositive NOTIFY figuresChanged)
    Q_PROPERTY(RowsModel* cards READ cards CONSTANT)

public:
    // The most component names a card lists before the remainder is shown as a count.
    static constexpr int kComponentChips = 6;

    explicit InventoryAssembliesPageState(QObject* parent = nullptr);

    InventoryOperations* operations() const { return m_operations; }
    void setOperations(InventoryOperations* operations);

    int recordCount() const { return m_recordCount; }
    int finalProductCount() const { return m_finalProductCount; }
    QString producedText() const { return QString::number(m_produced); }
    QString costText() const;
    QString profitText() const;
    // Zero counts as positive, so an empty page is not shown as a loss.
    bool profitPositive() const { return m_profit >= 0; }
    double totalCost() const { return m_cost; }
    double totalProfit() const { return m_profit; }
    // The model is a member of this object and must not be deleted or kept beyond it.
    RowsModel* cards() { return &m_cards; }

    // Reads every list again with loadData.
    Q_INVOKABLE void reload();

Q_SIGNALS:
    void operationsChanged();
    void figuresChanged();

private:
    using PageState::tr;
    void rebuild() override;

    // Becomes null by itself when the operations object is destroyed, so each use checks it first.
    QPointer<InventoryOperations> m_operations;
    RowsModel m_cards;
    int m_recordCount = 0;
    int m_finalProductCount = 0;
    qint64 m_produced = 0;
    // Kept as unrounded sums; rounding happens only in the text made from them.
    double m_cost = 0.0;
    double m_profit = 0.0;
};
