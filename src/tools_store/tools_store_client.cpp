#include "tools_store/tools_store_client.h"

#include "cloud/backend/backend_address.h"
#include "cloud/backend/backend_errors.h"
#include "cloud/backend/backend_exchange.h"
#include "cloud/cloud_operations.h"
#include "core/qml_singleton.h"
#include "core/workshop_controller.h"
#include "data/json_limits.h"

#include <nlohmann/json.hpp>


using nlohmann::ordered_json;

ToolsStoreRequestError::ToolsStoreRequestError(const QString& code)
    : std::runtime_error(code.toStdString()), m_code(code)
{
}

ToolsStoreClient::ToolsStoreClient(WorkshopController& workshop, CloudOperations* cloud, QObject* parent)
    : QObject(parent), m_workshop(workshop), m_cloud(cloud)
{
    if (m_cloud) {
        connect(m_cloud, &CloudOperations::isCloudSignedInChanged, this, &ToolsStoreClient::sessionChanged);
        connect(m_cloud, &CloudOperations::isCloudBusyChanged, this, &ToolsStoreClient::sessionChanged);
    }
}

ToolsStoreClient::~ToolsStoreClient() = default;

void ToolsStoreClient::setQmlInstance(ToolsStoreClient* client)
{
    QmlSingletonSlot<ToolsStoreClient>::install(client);
}

ToolsStoreClient* ToolsStoreClient::qmlInstance()
{
    return QmlSingletonSlot<ToolsStoreClient>::installed();
}

ToolsStoreClient* ToolsStoreClient::create(QQmlEngine*, QJSEngine*)
{
    return QmlSingletonSlot<ToolsStoreClient>::forEngine("ToolsStoreClient");
}

QString ToolsStoreClient::apiUrl() const
{
    // The sync address with another service: the same base, normalisation and kept query.
    return serviceApiUrl(m_workshop.plain().trackingApiUrl, QStringLiteral("tools_store"));
}

bool ToolsStoreClient::isSignedIn() const
{
    return m_cloud && m_cloud->isCloudSignedIn();
}

bool ToolsStoreClient::isCloudBusy() const
{
    return m_cloud && m_cloud->isCloudBusy();
}

void ToolsStoreClient::signIn()
{
    if (m_cloud)
        m_cloud->requestSignInToGoogleDrive();
}

QCoro::Task<ordered_json> ToolsStoreClient::post(ordered_json action)
{
    const QString address = apiUrl();
    if (address.isEmpty())
        throw ToolsStoreRequestError(QStringLiteral("api_url_missing"));
    const QString token = m_cloud ? m_cloud->cloudSessionToken().trimmed() : QString();
    if (token.isEmpty())
        throw ToolsStoreRequestError(QStringLiteral("session_required"));

    ordered_json envelope = ordered_json::object();
    envelope["service"] = "tools_store";
    envelope["sessionToken"] = token.toStdString();
    envelope["platform"] = "windows";
    if (action.is_object()) {
        for (auto& [key, value] : action.items())
            envelope[key] = value;
    }

    BackendHttpRequest request;
    request.method = BackendHttpRequest::Method::Post;
    request.url = QUrl(address, QUrl::StrictMode);
    if (!request.url.isValid())
        throw ToolsStoreRequestError(QStringLiteral("api_url_missing"));
    request.body = QByteArray::fromStdString(envelope.dump());
    request.timeoutMs = m_timeoutMs;
    request.maxReplyBytes = kMaxReplyBytes;
    auto exchange = m_transport ? m_transport(std::move(request)) : sendBackendRequest(std::move(request));
    const BackendHttpReply reply = co_await exchange;

    const std::string body = reply.body.toStdString();
    JsonParseResult parsed = parseJsonWithinDepthAt(body);
    if (parsed.tooDeep)
        throw BackendFormatError("JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    if (!parsed.document)
        throw BackendFormatError(parsed.error.empty() ? std::string("Invalid JSON") : parsed.error);
    if (!parsed.document->is_object())
        throw ToolsStoreRequestError(QStringLiteral("invalid_response"));
    ordered_json result = std::move(*parsed.document);
    const auto ok = result.find("ok");
    if (reply.status < 400 && ok != result.end() && ok->is_boolean() && ok->get<bool>())
        co_return result;
    const auto error = result.find("error");
    if (error == result.end() || error->is_null())
        throw ToolsStoreRequestError(QStringLiteral("request_failed"));
    throw ToolsStoreRequestError(QString::fromStdString(error->is_string() ? error->get<std::string>() : error->dump()));
}
