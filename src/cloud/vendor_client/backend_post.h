#pragma once

#include <QCoro/QCoroTask>
#include <nlohmann/json_fwd.hpp>

#include <QtCore/QString>

// The POST of one action and its reply rule, shared by every client of the backend.

// A client's name for its service and its own codes.
struct BackendClient
{
    const char* service;
    const char* defaultErrorCode;    // a refusal without `error`
    const char* missingAddressCode;  // no usable service address: nothing is sent
};

inline constexpr BackendClient kSyncClient{"sync", "cloud_sync_request_failed", "cloud_sync_api_url_missing"};
inline constexpr BackendClient kWhatsappClient{"whatsapp", "whatsapp_request_failed", "whatsapp_api_url_missing"};

inline constexpr int kDefaultBackendTimeoutMs = 30000;
inline constexpr qint64 kDefaultBackendReplyBytes = 4 * 1024 * 1024;

// An object whose first member is `service` with the client's name, followed by `members` in
// their order (a `service` among them is left out).
nlohmann::ordered_json withService(const BackendClient& client, const nlohmann::ordered_json& members);

// The reply rule: the body is decoded as a JSON object first, whatever the status (a
// BackendFormatError otherwise); it counts only when the status is below 400 and `ok` is the
// JSON value true; any other reply throws BackendStateError with the text of `error`, or the
// client's default code when `error` is missing or null.
nlohmann::ordered_json applyReplyRule(const BackendClient& client, int status, const QString& body);

// POSTs `body` (already in its final member order) to `address` and applies the reply rule.
// A blank address throws the client's missing-address code before any request. Time-outs and
// transport failures propagate as thrown by sendBackendRequest.
QCoro::Task<nlohmann::ordered_json> postBackendAction(BackendClient client, QString address,
                                                      nlohmann::ordered_json body,
                                                      int timeoutMs = kDefaultBackendTimeoutMs,
                                                      qint64 maxReplyBytes = kDefaultBackendReplyBytes);
