/*
 * Feeds two flat lists to the page: the products that can be picked and the lines in the cart. The
 * products model looks each record up in the shared product list at every read, while the cart
 * model owns copies of its records with a quantity. The cart keeps two vectors in step, the lines
 * sorted for display and the ids in order of adding. Inserts, removals and resets sit between Qt's
 * begin and end calls, which views need to keep their rows right.
 */
#include "retail/retail_cashier_models.h"

#include "core/workshop_controller.h"
#include "retail/retail_operations.h"

#include <algorithm>

namespace {

QString locationMeta(const WorkshopController& w, const RetailOperations& ops, std::optional<qint64> locationId)
{
    return w.tr(QStringLiteral("موقع المنتج"), QStringLiteral("Product location")) + QStringLiteral(": ")
           + ops.catalogue().productLocationLabel(locationId);
}

} // namespace

RetailCashierProductsModel::RetailCashierProductsModel(const WorkshopController& workshop, const RetailOperations& operations,
                                                       QObject* parent)
    : QAbstractListModel(parent), m_workshop(workshop), m_operations(operations)
{
}

// The positions are valid for the product list they were computed from, so they have to be set
// again when that list changes.
void RetailCashierProductsModel::setPositions(std::vector<size_t> positions)
{
    beginResetModel();
    m_positions = std::move(positions);
    endResetModel();
}

int RetailCashierProductsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_positions.size());
}

QVariant RetailCashierProductsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_positions.size()))
        return {};
    const auto& products = m_workshop.lists().retail().retailProducts();
    const size_t position = m_positions[size_t(index.row())];
    // The shared list may have become shorter since the positions were set; a row that points past
    // its end reads as empty.
    if (position >= products.size())
        return {};
    const RetailProductModel& p = products[position];
    switch (role) {
    // The id goes out as a double, the number type of QML's JavaScript, which is exact for whole
    // numbers up to 2^53. The cashier's methods cast it back to qint64.
    case ProductIdRole: return double(p.id.value_or(0));
    case NameRole: return p.name;
    case StockTextRole:
        return m_workshop.tr(QStringLiteral("المتاح"), QStringLiteral("Stock")) + QStringLiteral(": ") + QString::number(p.quantity)
               + QStringLiteral(" • ") + m_workshop.regional()->formatMoney(p.sellPrice);
    case LocationTextRole: return locationMeta(m_workshop, m_operations, p.locationId);
    case HasLocationRole: return p.locationId.has_value();
    default: return {};
    }
}

QHash<int, QByteArray> RetailCashierProductsModel::roleNames() const
{
    return {{ProductIdRole, "productId"}, {NameRole, "name"}, {StockTextRole, "stockText"},
            {LocationTextRole, "locationText"}, {HasLocationRole, "hasLocation"}};
}

RetailCartModel::RetailCartModel(const WorkshopController& workshop, const RetailOperations& operations, QObject* parent)
    : QAbstractListModel(parent), m_workshop(workshop), m_operations(operations)
{
}

// A linear search, since the lines are sorted by name and not by id. A line without an id matches
// nothing.
int RetailCartModel::rowOf(qint64 productId) const
{
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].product.id == productId)
            return int(i);
    return -1;
}

void RetailCartModel::put(const RetailCartLine& line)
{
    const qint64 id = line.product.id.value_or(0);
    const int row = rowOf(id);
    // With the name unchanged but for case, the sort place is unchanged too, so the row is
    // replaced where it stands and the view does not see it move.
    if (row >= 0 && m_lines[size_t(row)].product.name.toLower() == line.product.name.toLower()) {
        m_lines[size_t(row)] = line;
        Q_EMIT dataChanged(index(row), index(row));
        return;
    }
    // A renamed product leaves its old row and is inserted again below. Its id stays in m_order,
    // so it keeps its turn among the added products.
    if (row >= 0) {
        beginRemoveRows({}, row, row);
        m_lines.erase(m_lines.begin() + row);
        endRemoveRows();
    } else {
        m_order.push_back(id);
    }
    const QString key = line.product.name.toLower();
    // Searched only after the removal above, because erasing shifts rows and invalidates
    // iterators. With "apple" and "cherry" in the cart, "Banana" is compared as "banana" and lands
    // at row 1; an equal name goes after the ones already there.
    const auto at = std::upper_bound(m_lines.begin(), m_lines.end(), key,
                                     [](const QString& k, const RetailCartLine& l) { return k < l.product.name.toLower(); });
    const int target = int(at - m_lines.begin());
    beginInsertRows({}, target, target);
    m_lines.insert(at, line);
    endInsertRows();
}

void RetailCartModel::remove(qint64 productId)
{
    const int row = rowOf(productId);
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    m_lines.erase(m_lines.begin() + row);
    endRemoveRows();
    // The id leaves the order as well, so a product added again later counts as new and goes to
    // the end.
    m_order.erase(std::remove(m_order.begin(), m_order.end(), productId), m_order.end());
}

void RetailCartModel::clear()
{
    if (m_lines.empty())
        return;
    beginResetModel();
    m_lines.clear();
    m_order.clear();
    endResetModel();
}

void RetailCartModel::refreshAll(const std::function<void(RetailCartLine&)>& update)
{
    if (m_lines.empty())
        return;
    beginResetModel();
    for (RetailCartLine& line : m_lines)
        update(line);
    // The update may have renamed products, and put relies on sorted lines for its binary search.
    // The order of adding is not touched.
    std::stable_sort(m_lines.begin(), m_lines.end(), [](const RetailCartLine& a, const RetailCartLine& b) {
        return a.product.name.toLower() < b.product.name.toLower();
    });
    endResetModel();
}

int RetailCartModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant RetailCartModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_lines.size()))
        return {};
    const RetailCartLine& line = m_lines[size_t(index.row())];
    switch (role) {
    case ProductIdRole: return double(line.product.id.value_or(0));
    case NameRole: return line.product.name;
    case QuantityRole: return double(line.quantity);
    case PriceTextRole: return m_workshop.regional()->formatMoney(line.product.sellPrice) + QStringLiteral(" × ") + QString::number(line.quantity);
    case LineTotalTextRole: return m_workshop.regional()->formatMoney(line.product.sellPrice * double(line.quantity));
    case LocationTextRole: return locationMeta(m_workshop, m_operations, line.product.locationId);
    case HasLocationRole: return line.product.locationId.has_value();
    default: return {};
    }
}

QHash<int, QByteArray> RetailCartModel::roleNames() const
{
    return {{ProductIdRole, "productId"}, {NameRole, "name"}, {QuantityRole, "quantity"}, {PriceTextRole, "priceText"},
            {LineTotalTextRole, "lineTotalText"}, {LocationTextRole, "locationText"}, {HasLocationRole, "hasLocation"}};
}
