#pragma once

#include <QCoro/QCoroTask>

#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

class OnlineStoreOperations;

// The store's orders as last read back from the backend, and their refresh. Reached from QML as
// `StoreOps.orders`; it reads under the store's identity and session, so it lives inside the
// store's operations.
class OnlineStoreOrders : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QVariantList onlineStoreOrders READ onlineStoreOrders NOTIFY onlineStoreOrdersChanged)
    Q_PROPERTY(bool isLoadingOnlineStoreOrders READ isLoadingOnlineStoreOrders NOTIFY isLoadingOnlineStoreOrdersChanged)
    Q_PROPERTY(int orderCount READ orderCount NOTIFY onlineStoreOrdersChanged)

public:
    static constexpr int kOrdersTimeoutMs = 10000;
    static constexpr qint64 kMaxOrdersReplyBytes = 8LL * 1024 * 1024;

    explicit OnlineStoreOrders(OnlineStoreOperations& store);

    const QVariantList& onlineStoreOrders() const { return m_orders; }
    bool isLoadingOnlineStoreOrders() const { return m_isLoading; }
    int orderCount() const { return int(m_orders.size()); }
    // Reads up to 100 orders of the store; true when the list was replaced. Never throws.
    QCoro::Task<bool> refreshOnlineStoreOrders(bool showFeedback = false);
    Q_INVOKABLE void requestRefreshOnlineStoreOrders(bool showFeedback = false);
    // Orders held as a read would leave them (the picture tool shows sample orders).
    void showOrders(QVariantList orders) { setOrders(std::move(orders)); }
    // Tests shorten the limit to see a held reply time out.
    void setTimeout(int ms) { m_timeoutMs = ms; }

Q_SIGNALS:
    void onlineStoreOrdersChanged();
    void isLoadingOnlineStoreOrdersChanged();

private:
    QCoro::Task<bool> runRefresh(bool showFeedback);
    void setOrders(QVariantList orders);
    void setLoading(bool loading);
    void ordersError(bool showFeedback, const QString& error);

    OnlineStoreOperations& m_store;
    int m_timeoutMs = kOrdersTimeoutMs;
    QVariantList m_orders;
    bool m_isLoading = false;
};
