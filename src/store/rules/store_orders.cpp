/*
 * Converts the orders service's JSON reply into order models. The reader takes the reply's list,
 * hands each object to the order's fromMap, and that hands each line object to the item's fromMap.
 * Fields of a wrong kind fall back to text or zero, so one odd field does not lose an order.
 */
#include "store/rules/store_orders.h"

#include "store/rules/store_json_read.h"

#include <cmath>

using nlohmann::ordered_json;
using store_json::member;

namespace {

double realOf(const ordered_json& value)
{
    if (value.is_number())
        return value.get<double>();
    bool ok = false;
    const double parsed = store_json::text(value).trimmed().toDouble(&ok);
    return ok && std::isfinite(parsed) ? parsed : 0.0;
}

// A JSON number 3.5 is cut to 3, but the text "3.5" is not a whole number and gives 0.
qint64 integerOf(const ordered_json& value)
{
    if (const std::optional<qint64> n = store_json::number(value))
        return *n;
    // A number that could not be converted ends as 0 and is not tried again as text.
    if (value.is_number())
        return 0;
    bool ok = false;
    const qint64 parsed = store_json::text(value).trimmed().toLongLong(&ok);
    return ok ? parsed : 0;
}

} // namespace

OnlineStoreOrderItemModel OnlineStoreOrderItemModel::fromMap(const ordered_json& object)
{
    OnlineStoreOrderItemModel item;
    item.name = store_json::text(member(object, "name"));
    item.quantity = integerOf(member(object, "quantity"));
    return item;
}

// Builds a new list on each call, so changing the result leaves the order as it was.
QVariantList OnlineStoreOrderModel::itemList() const
{
    QVariantList list;
    list.reserve(qsizetype(items.size()));
    for (const auto& item : items)
        list.append(QVariant::fromValue(item));
    return list;
}

OnlineStoreOrderModel OnlineStoreOrderModel::fromMap(const ordered_json& object)
{
    OnlineStoreOrderModel order;
    order.orderId = store_json::text(member(object, "orderId", "order_id"));
    order.customerName = store_json::text(member(object, "customerName", "customer_name"));
    order.customerPhone = store_json::text(member(object, "customerPhone", "customer_phone"));
    order.customerAddress = store_json::text(member(object, "customerAddress", "customer_address"));
    order.customerNote = store_json::text(member(object, "customerNote", "customer_note"));
    // Without a list the order is still returned, with no items.
    const ordered_json& lines = member(object, "items");
    if (lines.is_array()) {
        for (const ordered_json& line : lines)
            if (line.is_object())
                order.items.push_back(OnlineStoreOrderItemModel::fromMap(line));
    }
    order.totalAmount = realOf(member(object, "totalAmount", "total_amount"));
    order.currencyCode = store_json::text(member(object, "currencyCode", "currency_code"));
    order.currencySymbol = store_json::text(member(object, "currencySymbol", "currency_symbol"));
    order.createdAtMs = integerOf(member(object, "createdAtMs", "created_at_ms"));
    return order;
}

std::optional<std::vector<OnlineStoreOrderModel>> readOnlineStoreOrders(const ordered_json& reply)
{
    // A reply that is not an object yields null here and so gives none. An empty list gives an
    // empty vector instead, which lets callers tell "no orders" from a bad reply.
    const ordered_json& items = member(reply, "items");
    if (!items.is_array())
        return std::nullopt;
    std::vector<OnlineStoreOrderModel> orders;
    orders.reserve(items.size());
    for (const ordered_json& element : items)
        if (element.is_object())
            orders.push_back(OnlineStoreOrderModel::fromMap(element));
    return orders;
}
