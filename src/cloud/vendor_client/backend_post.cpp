/*
 * Builds a backend action's body, posts it and turns the reply into a JSON object or an exception.
 * postBackendAction sends the body as it is given, so withService has to be applied beforehand,
 * and it passes the reply to applyReplyRule.
 */
#include "cloud/vendor_client/backend_post.h"

#include "cloud/vendor_client/backend_errors.h"
#include "cloud/vendor_client/backend_exchange.h"
#include "cloud/vendor_client/backend_json.h"

#include <nlohmann/json.hpp>

using nlohmann::ordered_json;

ordered_json withService(const BackendClient& client, const ordered_json& members)
{
    ordered_json body = ordered_json::object();
    body["service"] = client.service;
    if (members.is_object()) {
        for (const auto& [key, value] : members.items()) {
            if (key != "service")
                body[key] = value;
        }
    }
    return body;
}

ordered_json applyReplyRule(const BackendClient& client, int status, const QString& body)
{
    ordered_json decoded = decodeJsonObject(body.toStdString());
    const auto ok = decoded.find("ok");
    // All conditions must hold: a 404 with `ok` true, or a 200 with `ok` as the text "true", falls
    // through to the error.
    if (status < 400 && ok != decoded.end() && ok->is_boolean() && ok->get<bool>())
        return decoded;
    const auto error = decoded.find("error");
    if (error == decoded.end() || error->is_null())
        throw BackendStateError(client.defaultErrorCode);
    throw BackendStateError(error->is_string() ? error->get<std::string>() : error->dump());
}

// Taken by value, so the coroutine owns its arguments while suspended. The client's texts are
// copied as pointers only and must outlive the exchange.
QCoro::Task<ordered_json> postBackendAction(BackendClient client, QString address, ordered_json body, int timeoutMs,
                                            qint64 maxReplyBytes)
{
    if (address.trimmed().isEmpty())
        throw BackendStateError(client.missingAddressCode);
    BackendHttpRequest request;
    request.method = BackendHttpRequest::Method::Post;
    request.url = QUrl(address.trimmed(), QUrl::StrictMode);
    request.body = QByteArray::fromStdString(body.dump());
    request.timeoutMs = timeoutMs;
    request.maxReplyBytes = maxReplyBytes;
    // An address that is not blank but does not parse strictly ends like a blank one, with nothing
    // sent.
    if (!request.url.isValid())
        throw BackendStateError(client.missingAddressCode);
    const BackendHttpReply reply = co_await sendBackendRequest(std::move(request));
    co_return applyReplyRule(client, reply.status, reply.body);
}
