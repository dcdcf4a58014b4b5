/*
 * Fetches the store's orders over HTTP and swaps them into the list that QML binds to.
 * refreshOnlineStoreOrders checks the address, the cloud session and the loading flag, then hands
 * over to runRefresh, which sends the request, decodes the reply and replaces the list. Both are
 * coroutines on an object that may be destroyed while they wait, so they look at a QPointer after
 * each wait before touching a member. Failures end in a false result, and the orders already shown
 * stay.
 */
#include "store/online_store_orders.h"

#include "cloud/vendor_client/backend_exchange.h"
#include "cloud/vendor_client/backend_json.h"
#include "cloud/vendor_client/cloud_session.h"
#include "core/workshop_controller.h"
#include "store/rules/store_addresses.h"
#include "store/rules/store_orders.h"
#include "store/store_operations.h"

#include <nlohmann/json.hpp>

#include <QtCore/QDebug>
#include <QtCore/QPointer>

using nlohmann::ordered_json;

OnlineStoreOrders::OnlineStoreOrders(OnlineStoreOperations& store) : QObject(&store), m_store(store) {}

// The detail goes to the log only; the user gets a fixed text in both languages, and showFeedback
// is passed on to the store's fail.
void OnlineStoreOrders::ordersError(bool showFeedback, const QString& error)
{
    // An error text never carries the session token of the orders address.
    QString said = error;
    const QString token = m_store.sessionToken().trimmed();
    // An empty search text would match between all characters and fill the message with asterisks,
    // so the replacement needs a token.
    if (!token.isEmpty())
        said.replace(token, QStringLiteral("***"));
    qWarning().noquote() << "Store orders refresh error:" << said;
    m_store.fail(showFeedback, QStringLiteral("خطأ"), QStringLiteral("Error"), QStringLiteral("تعذر تحديث طلبات المتجر حالياً."),
                 QStringLiteral("Could not refresh store orders right now."));
}

void OnlineStoreOrders::setOrders(QVariantList orders)
{
    m_orders = std::move(orders);
    // This signal also notifies orderCount, which is computed from the same list, so the list must
    // be in place before it is emitted.
    Q_EMIT onlineStoreOrdersChanged();
}

void OnlineStoreOrders::setLoading(bool loading)
{
    // Setting the same value again emits nothing, so QML sees one signal per real change.
    if (loading == m_isLoading)
        return;
    m_isLoading = loading;
    Q_EMIT isLoadingOnlineStoreOrdersChanged();
}

void OnlineStoreOrders::requestRefreshOnlineStoreOrders(bool showFeedback)
{
    // The lambda captures nothing and takes its values as parameters: parameters are copied into
    // the coroutine frame, while captures would die with the temporary lambda at the first
    // suspension. The task is dropped, so QML gets no result from this call.
    [](OnlineStoreOrders* self, bool feedback) -> QCoro::Task<void> {
        auto refresh = self->refreshOnlineStoreOrders(feedback);
        co_await refresh;
    }(this, showFeedback);
}

QCoro::Task<bool> OnlineStoreOrders::refreshOnlineStoreOrders(bool showFeedback)
{
    QPointer<OnlineStoreOrders> self(this);
    if (m_isLoading)
        co_return false;
    const QString slug = m_store.defaultWorkshopStoreSlug();
    // The same two conditions make storeOrderApiUrl return an empty address, so they are settled
    // here before a sign-in is started.
    if (m_store.storeProfileApiUrl().isEmpty() || slug.isEmpty()) {
        m_store.fail(showFeedback, QStringLiteral("خطأ"), QStringLiteral("Error"), QStringLiteral("تعذر إنشاء رابط طلبات المتجر"),
                     QStringLiteral("Could not build orders URL"));
        co_return false;
    }
    // Stays false when the store has no cloud object, which then ends in the sign-in message
    // below.
    bool hasSession = false;
    try {
        if (m_store.m_cloud) {
            auto ensured = m_store.m_cloud->ensureCloudSession(showFeedback);
            hasSession = co_await ensured;
        }
    } catch (const std::exception& e) {
        if (self)
            ordersError(showFeedback, QString::fromUtf8(e.what()));
        co_return false;
    }
    // Past this wait the object may be gone, and m_store is reached through it, so not even an
    // error can be reported.
    if (!self)
        co_return false;
    // Read after the wait, so that it is the token held once the session check is done.
    const QString token = m_store.sessionToken().trimmed();
    if (!hasSession || token.isEmpty()) {
        m_store.fail(showFeedback, QStringLiteral("تسجيل الدخول مطلوب"), QStringLiteral("Sign-in required"),
                     QStringLiteral("سجّل الدخول بواسطة Google لعرض طلبات المتجر."), QStringLiteral("Sign in with Google to view store orders."));
        co_return false;
    }
    // A second refresh may have passed its own session check meanwhile.
    if (m_isLoading)
        co_return false;
    // Nothing suspends between the check above and this line. If two calls both wait for the
    // session, the first to resume sets the flag and the second returns false.
    setLoading(true);
    auto run = runRefresh(showFeedback);
    const bool replaced = co_await run;
    // runRefresh turns a std::exception into false, so the flag is cleared after failures as well.
    if (self)
        setLoading(false);
    co_return replaced;
}

QCoro::Task<bool> OnlineStoreOrders::runRefresh(bool showFeedback)
{
    QPointer<OnlineStoreOrders> self(this);
    try {
        BackendHttpRequest request;
        request.method = BackendHttpRequest::Method::Get;
        request.url = ::storeOrderApiUrl(m_store.m_workshop.plain().trackingApiUrl, m_store.defaultWorkshopStoreSlug(),
                                         m_store.sessionToken());
        request.timeoutMs = m_timeoutMs;
        // The limit is 8 * 1024 * 1024 = 8388608 bytes.
        request.maxReplyBytes = kMaxOrdersReplyBytes;
        auto exchange = sendBackendRequest(std::move(request));
        const BackendHttpReply reply = co_await exchange;
        if (!self)
            co_return false;
        if (reply.status >= 400) {
            qWarning().noquote() << QStringLiteral("Store orders refresh failed (%1): %2").arg(reply.status).arg(reply.body);
            // 401 and 403 mean that the account was refused, so the message names the account
            // instead of suggesting a passing fault.
            if (reply.status == 401 || reply.status == 403)
                m_store.fail(showFeedback, QStringLiteral("خطأ"), QStringLiteral("Error"),
                             QStringLiteral("لا يمكن عرض الطلبات بهذا حساب Google."),
                             QStringLiteral("This Google account cannot view these orders."));
            else
                m_store.fail(showFeedback, QStringLiteral("خطأ"), QStringLiteral("Error"),
                             QStringLiteral("تعذر تحديث طلبات المتجر حالياً."),
                             QStringLiteral("Could not refresh store orders right now."));
            co_return false;
        }
        const ordered_json object = decodeJsonObject(reply.body.toStdString());
        const std::optional<std::vector<OnlineStoreOrderModel>> orders = readOnlineStoreOrders(object);
        if (!orders) {
            // A reply without its list is not an empty store: the orders shown stay.
            ordersError(showFeedback, QStringLiteral("the reply has no items list"));
            co_return false;
        }
        // A list that is present but empty does replace the orders shown; only a missing list
        // keeps them.
        setOrders(onlineStoreVariants(*orders));
        if (showFeedback)
            m_store.m_workshop.showSnack(m_store.tr(QStringLiteral("تم"), QStringLiteral("Done")),
                                         m_store.tr(QStringLiteral("تم تحديث طلبات المتجر"), QStringLiteral("Store orders refreshed")), false);
        co_return true;
    } catch (const std::exception& e) {
        if (self)
            ordersError(showFeedback, QString::fromUtf8(e.what()));
        co_return false;
    }
}
