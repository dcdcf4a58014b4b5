#pragma once

#include "core/counted_list_model.h"
#include "core/page_state.h"
#include "inventory/inventory_operations.h"
#include "inventory/rows_model.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

#include <vector>

// The spare-part cards of the Parts tab: copies of the filtered parts, their texts made when
// a delegate asks, so a search keystroke costs the filter and one reset.
class InventoryItemsModel : public CountedListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role {
        ItemIdRole = Qt::UserRole + 1,
        NameRole,
        SkuTextRole,
        SupplierTextRole,
        LocationTextRole,
        IsLowRole,
        BadgeTextRole,
        QuantityTextRole,
        MinTextRole,
        ValueTextRole,
        DetailTextRole,
        DateTextRole,
    };

    explicit InventoryItemsModel(QObject* parent = nullptr);
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setItems(InventoryOperations* operations, std::vector<InventoryItemModel> items);
    const std::vector<InventoryItemModel>& items() const { return m_items; }

private:
    QPointer<InventoryOperations> m_operations;
    std::vector<InventoryItemModel> m_items;
};

// The state behind InventoryPage: the figures, the filtered parts, the three logs (the 20
// newest of each) and the tab counts, rebuilt from the controller after every reload; the
// search text and the switch live in the controller, so they outlast the page.
class InventoryPageState : public PageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(InventoryOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged REQUIRED)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchQueryChanged)
    Q_PROPERTY(bool lowStockOnly READ lowStockOnly WRITE setLowStockOnly NOTIFY lowStockOnlyChanged)
    Q_PROPERTY(int itemCount READ itemCount NOTIFY figuresChanged)
    Q_PROPERTY(int lowStockCount READ lowStockCount NOTIFY figuresChanged)
    Q_PROPERTY(QString stockValueText READ stockValueText NOTIFY figuresChanged)
    Q_PROPERTY(QString damageLossText READ damageLossText NOTIFY figuresChanged)
    Q_PROPERTY(int purchaseCount READ purchaseCount NOTIFY figuresChanged)
    Q_PROPERTY(int damageCount READ damageCount NOTIFY figuresChanged)
    Q_PROPERTY(int saleCount READ saleCount NOTIFY figuresChanged)
    Q_PROPERTY(int alertCount READ alertCount NOTIFY figuresChanged)
    Q_PROPERTY(QString alertBadgeText READ alertBadgeText NOTIFY figuresChanged)
    Q_PROPERTY(InventoryItemsModel* parts READ parts CONSTANT)
    Q_PROPERTY(RowsModel* purchases READ purchases CONSTANT)
    Q_PROPERTY(RowsModel* damages READ damages CONSTANT)
    Q_PROPERTY(RowsModel* sales READ sales CONSTANT)

public:
    static constexpr size_t kLogRows = 20;

    explicit InventoryPageState(QObject* parent = nullptr);

    InventoryOperations* operations() const { return m_operations; }
    void setOperations(InventoryOperations* operations);
    QString searchQuery() const;
    void setSearchQuery(const QString& query);
    bool lowStockOnly() const;
    void setLowStockOnly(bool on);
    int itemCount() const { return m_itemCount; }
    int lowStockCount() const { return m_lowStockCount; }
    QString stockValueText() const { return m_stockValueText; }
    QString damageLossText() const { return m_damageLossText; }
    int purchaseCount() const { return m_purchaseCount; }
    int damageCount() const { return m_damageCount; }
    int saleCount() const { return m_saleCount; }
    int alertCount() const { return m_alertCount; }
    QString alertBadgeText() const;
    InventoryItemsModel* parts() { return &m_parts; }
    RowsModel* purchases() { return &m_purchases; }
    RowsModel* damages() { return &m_damages; }
    RowsModel* sales() { return &m_sales; }

    // The Parts tab's grid: columns (0: one column) and card width for an available width.
    Q_INVOKABLE int gridColumns(double width, bool embedded) const;
    Q_INVOKABLE double cardWidth(double width, int columns) const;
    // The delete confirmation's text, with the debt its sales still carry when they owe.
    Q_INVOKABLE QString deleteQuestion(double itemId) const;
    Q_INVOKABLE bool deleteItem(double itemId);
    Q_INVOKABLE void printSaleReceipt(double saleId);

    // For tests and the benchmark.
    void refreshParts();
    void refresh();

Q_SIGNALS:
    void operationsChanged();
    void searchQueryChanged();
    void lowStockOnlyChanged();
    void figuresChanged();

private:
    const InventoryItemModel* itemById(qint64 id) const;
    void rebuild() override { refresh(); }
    using PageState::tr;

    QPointer<InventoryOperations> m_operations;
    int m_itemCount = 0;
    int m_lowStockCount = 0;
    QString m_stockValueText;
    QString m_damageLossText;
    int m_purchaseCount = 0;
    int m_damageCount = 0;
    int m_saleCount = 0;
    int m_alertCount = 0;
    InventoryItemsModel m_parts;
    RowsModel m_purchases;
    RowsModel m_damages;
    RowsModel m_sales;
    std::vector<QMetaObject::Connection> m_connections;
};
