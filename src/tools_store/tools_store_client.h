#pragma once

#include "cloud/backend/backend_exchange.h"

#include <QCoro/QCoroTask>
#include <nlohmann/json_fwd.hpp>

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <stdexcept>

class CloudOperations;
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

    ToolsStoreClient(WorkshopController& workshop, CloudOperations* cloud, QObject* parent = nullptr);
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

private:
    WorkshopController& m_workshop;
    CloudOperations* m_cloud = nullptr;
    UrlOpener* m_urlOpener = nullptr;
    int m_timeoutMs = kDefaultTimeoutMs;
    Transport m_transport;
};
