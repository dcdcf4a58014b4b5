#pragma once

#include "cloud/vendor_client/backend_exchange.h"

#include <QCoro/QCoroTask>
#include <nlohmann/json_fwd.hpp>

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <QtCore/QSet>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

class CloudSession;
class QJSEngine;
class QQmlEngine;
class UrlOpener;
class WorkshopController;

// A refusal of the tools store, or one of the client's own codes ("api_url_missing",
// "session_required", "invalid_response", "request_failed"). Screens keep the code and show its
// message.
class ToolsStoreRequestError : public std::runtime_error
{
public:
    explicit ToolsStoreRequestError(const QString& code);
    const QString& code() const { return m_code; }

private:
    QString m_code;
};

// The one client of the vendor's tools store, for the whole run: every action is one JSON POST
// under the user's cloud session. It never retries, never clears the session and shows
// nothing; its callers decide. A time-out reaches the caller as BackendTimeoutError, a body
// that is not JSON (or nests too deep) as BackendFormatError and a failed connection as
// BackendNetworkError.
class ToolsStoreClient : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isSignedIn READ isSignedIn NOTIFY sessionChanged)
    Q_PROPERTY(bool isCloudBusy READ isCloudBusy NOTIFY sessionChanged)
public:
    static constexpr int kDefaultTimeoutMs = 65000;
    static constexpr qint64 kMaxReplyBytes = 8 * 1024 * 1024;

    ToolsStoreClient(WorkshopController& workshop, CloudSession* cloud, QObject* parent = nullptr);
    ~ToolsStoreClient() override;

    static void setQmlInstance(ToolsStoreClient* client);
    static ToolsStoreClient* qmlInstance();
    static ToolsStoreClient* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    WorkshopController& workshop() const { return m_workshop; }

    // The service address: the sync address with `service` set to "tools_store", every other
    // query parameter kept; empty when the backend address is unusable.
    QString apiUrl() const;
    // The action's members follow `service`, `sessionToken` and `platform`, so a member of the
    // same name replaces one of those.
    QCoro::Task<nlohmann::ordered_json> post(nlohmann::ordered_json action);

    bool isSignedIn() const;
    bool isCloudBusy() const;
    // The Google sign-in of the cloud session (its own messages say how it went).
    Q_INVOKABLE void signIn();

    // The application came back to the foreground: open pages check what they await.
    void notifyResumed() { Q_EMIT applicationResumed(); }

    // --- orders whose outcome is not known yet ---------------------------------------------
    // An order's idempotency key is kept by what it orders (the service, the quantity and the
    // entered fields) until its outcome is known: a reply, or the order found in an orders
    // list. Until then every `place_order` of the same order, from any sheet, sends the same
    // key, so a lost or late reply cannot have it charged twice.

    // What an order orders, as one text.
    static QString orderIdentity(const QString& serviceId, int quantity, const nlohmann::ordered_json& fields);
    // Whether a `place_order` of that order is on its way now.
    bool isSendingOrder(const QString& identity) const;
    // Whether that order's outcome is unknown (sent, with no reply yet).
    bool hasUnknownOrder(const QString& identity) const;
    // Sends `place_order` for the order with the key kept for it (a new key when it has none).
    // A reply, a refusal included, ends the order's key; a time-out, a lost connection or an
    // unreadable reply keep it. Throws as post() does.
    QCoro::Task<nlohmann::ordered_json> placeOrder(QString serviceId, int quantity, nlohmann::ordered_json fields,
                                                   QString termsVersion);
    // An orders list a reply gave (home, setup, refresh_orders): an order whose outcome was
    // unknown and that the list holds is known from now on.
    void noteOrders(const nlohmann::ordered_json& orders);

    // Where checkout pages and the finance chat open (the system's browser); null: nowhere.
    UrlOpener* urlOpener() const { return m_urlOpener; }
    void setUrlOpener(UrlOpener* opener) { m_urlOpener = opener; }

    // Shortened by tests.
    void setTimeoutMs(int timeoutMs) { m_timeoutMs = timeoutMs; }
    // The one exchange of a request (the backend's, unless the pictures answer from a demo
    // catalog of their own: they reach no network).
    using Transport = std::function<QCoro::Task<BackendHttpReply>(BackendHttpRequest)>;
    void setTransport(Transport transport) { m_transport = std::move(transport); }

Q_SIGNALS:
    void sessionChanged();
    void applicationResumed();
    // An order started or stopped being sent.
    void orderSendingChanged();
    // An order was placed: its reply arrived (`listed` false) or an orders list holds it
    // (`listed` true). `email` is the order's delivery e-mail, empty when it names none.
    void orderPlaced(const QString& identity, const QString& orderId, const QString& email, bool listed);

private:
    struct UnknownOrder
    {
        QString key;
        bool sending = false;
        QString serviceId;
        int quantity = 0;
        std::map<std::string, std::string> fields;
        // The orders listed before it was first sent: an identical order among them is an
        // earlier one, not this.
        QSet<QString> earlierOrderIds;
    };
    QString newIdempotencyKey() const;

    WorkshopController& m_workshop;
    CloudSession* m_cloud = nullptr;
    UrlOpener* m_urlOpener = nullptr;
    int m_timeoutMs = kDefaultTimeoutMs;
    Transport m_transport;
    std::map<QString, UnknownOrder> m_unknownOrders;
    QSet<QString> m_listedOrderIds;
};
