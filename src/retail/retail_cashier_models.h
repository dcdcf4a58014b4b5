#pragma once

#include "data/retail_records.h"

#include <QtCore/QAbstractListModel>

#include <functional>
#include <vector>

class WorkshopController;
class RetailOperations;

// One line of the cart: the product record of the last reload and the units taken.
struct RetailCartLine
{
    RetailProductModel product;
    qint64 quantity = 1;
};

// The products tab: positions into the controller's retailProducts, so a search keystroke
// swaps a vector of indices and copies no record.
class RetailCashierProductsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { ProductIdRole = Qt::UserRole + 1, NameRole, StockTextRole, LocationTextRole, HasLocationRole };

    RetailCashierProductsModel(const WorkshopController& workshop, const RetailOperations& operations, QObject* parent = nullptr);

    void setPositions(std::vector<size_t> positions);
    const std::vector<size_t>& positions() const { return m_positions; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    const WorkshopController& m_workshop;
    const RetailOperations& m_operations;
    std::vector<size_t> m_positions;
};

// The cart tab: the lines sorted by lower-cased name; a change touches its own row only.
class RetailCartModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { ProductIdRole = Qt::UserRole + 1, NameRole, QuantityRole, PriceTextRole, LineTotalTextRole,
                LocationTextRole, HasLocationRole };

    RetailCartModel(const WorkshopController& workshop, const RetailOperations& operations, QObject* parent = nullptr);

    const std::vector<RetailCartLine>& lines() const { return m_lines; }
    int rowOf(qint64 productId) const;
    // Adds the line at its place by name, or replaces the line of that product.
    void put(const RetailCartLine& line);
    void remove(qint64 productId);
    void clear();
    // Every row again (a reload or a language change renamed or repriced them).
    void refreshAll(const std::function<void(RetailCartLine&)>& update);
    // The product ids in the order they were first added.
    const std::vector<qint64>& addedOrder() const { return m_order; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    const WorkshopController& m_workshop;
    const RetailOperations& m_operations;
    std::vector<RetailCartLine> m_lines;
    std::vector<qint64> m_order;
};
