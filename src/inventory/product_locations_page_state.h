#pragma once

#include "core/page_state.h"
#include "inventory/inventory_operations.h"
#include "inventory/rules/product_location_rules.h"
#include "inventory/rows_model.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

// The state behind ProductLocationsPage: the header figures, the location cards of the
// stored query, the product finder and the delete flow. Rebuilt from the controller's lists
// after every reload, so the page always shows the store.
class ProductLocationsPageState : public PageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(InventoryOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged REQUIRED)
    Q_PROPERTY(int allCount READ allCount NOTIFY figuresChanged)
    Q_PROPERTY(int activeCount READ activeCount NOTIFY figuresChanged)
    Q_PROPERTY(int linkedCount READ linkedCount NOTIFY figuresChanged)
    Q_PROPERTY(int withoutLocationCount READ withoutLocationCount NOTIFY figuresChanged)
    Q_PROPERTY(QString locationQuery READ locationQuery WRITE setLocationQuery NOTIFY locationQueryChanged)
    Q_PROPERTY(QString productQuery READ productQuery WRITE setProductQuery NOTIFY productQueryChanged)
    Q_PROPERTY(bool isFinding READ isFinding NOTIFY productQueryChanged)
    Q_PROPERTY(RowsModel* locations READ locations CONSTANT)
    Q_PROPERTY(RowsModel* finderResults READ finderResults CONSTANT)

public:
    explicit ProductLocationsPageState(QObject* parent = nullptr);

    InventoryOperations* operations() const { return m_operations; }
    void setOperations(InventoryOperations* operations);
    int allCount() const { return m_allCount; }
    int activeCount() const { return m_activeCount; }
    int linkedCount() const { return m_linkedCount; }
    int withoutLocationCount() const { return m_withoutCount; }
    QString locationQuery() const;
    void setLocationQuery(const QString& query);
    QString productQuery() const { return m_productQuery; }
    void setProductQuery(const QString& query);
    bool isFinding() const { return !m_productQuery.trimmed().isEmpty(); }
    RowsModel* locations() { return &m_locations; }
    RowsModel* finderResults() { return &m_finder; }

    // Whether the location may go to the delete dialog: with linked products it shows the
    // "move them first" notice instead and answers false.
    Q_INVOKABLE bool confirmDeleteAllowed(double locationId);
    Q_INVOKABLE QString deleteQuestion(double locationId) const;
    Q_INVOKABLE bool deleteLocation(double locationId);
    Q_INVOKABLE void printLabel(double locationId);

    // For tests and the benchmark: the finder's rows for the current query.
    const std::vector<const LocatedProduct*>& finderRows() const { return m_finderRows; }

Q_SIGNALS:
    void operationsChanged();
    void figuresChanged();
    void locationQueryChanged();
    void productQueryChanged();

private:
    void rebuild() override;
    void rebuildLocations();
    void rebuildFinder();
    using PageState::tr;

    QPointer<InventoryOperations> m_operations;
    int m_allCount = 0;
    int m_activeCount = 0;
    int m_linkedCount = 0;
    int m_withoutCount = 0;
    QString m_productQuery;
    std::vector<LocatedProduct> m_products;
    std::vector<const LocatedProduct*> m_finderRows;
    RowsModel m_locations;
    RowsModel m_finder;
    QMetaObject::Connection m_query;
};
