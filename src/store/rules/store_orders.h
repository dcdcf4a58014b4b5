#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QVariantList>

#include <optional>
#include <vector>

// The orders customers placed in the public store, as the orders service returns them. Read
// only; never stored.

struct OnlineStoreOrderItemModel
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(qint64 quantity MEMBER quantity)
public:
    QString name;
    qint64 quantity = 0;

    // Never fails: odd kinds read as text or 0.
    static OnlineStoreOrderItemModel fromMap(const nlohmann::ordered_json& object);
    friend bool operator==(const OnlineStoreOrderItemModel&, const OnlineStoreOrderItemModel&) = default;
};

struct OnlineStoreOrderModel
{
    Q_GADGET
    Q_PROPERTY(QString orderId MEMBER orderId)
    Q_PROPERTY(QString customerName MEMBER customerName)
    Q_PROPERTY(QString customerPhone MEMBER customerPhone)
    Q_PROPERTY(QString customerAddress MEMBER customerAddress)
    Q_PROPERTY(QString customerNote MEMBER customerNote)
    Q_PROPERTY(QVariantList items READ itemList)
    Q_PROPERTY(double totalAmount MEMBER totalAmount)
    Q_PROPERTY(QString currencyCode MEMBER currencyCode)
    Q_PROPERTY(QString currencySymbol MEMBER currencySymbol)
    Q_PROPERTY(qint64 createdAtMs MEMBER createdAtMs)
public:
    QString orderId;
    QString customerName;
    QString customerPhone;
    QString customerAddress;
    QString customerNote;
    std::vector<OnlineStoreOrderItemModel> items;
    double totalAmount = 0.0;
    QString currencyCode;
    QString currencySymbol;
    qint64 createdAtMs = 0;

    QVariantList itemList() const;
    static OnlineStoreOrderModel fromMap(const nlohmann::ordered_json& object);
    friend bool operator==(const OnlineStoreOrderModel&, const OnlineStoreOrderModel&) = default;
};

Q_DECLARE_METATYPE(OnlineStoreOrderItemModel)
Q_DECLARE_METATYPE(OnlineStoreOrderModel)

// The orders of a reply object, in reply order (non-objects skipped); none when the reply has
// no `items` list, which is a reply the service never gives on success.
std::optional<std::vector<OnlineStoreOrderModel>> readOnlineStoreOrders(const nlohmann::ordered_json& reply);
