/*
 * Sends tools store actions as JSON POSTs under the cloud session and turns each reply into a
 * result object or a thrown error. placeOrder() keeps an entry with an idempotency key per order,
 * sends it through post() and drops the entry once an answer arrives. If none arrives, the entry
 * stays: the next attempt reuses its key, or noteOrders() settles it from an orders list. Both
 * routes announce the order through orderPlaced. The entries live in memory, keyed by the text
 * that orderIdentity() builds.
 */
#include "tools_store/tools_store_client.h"

#include "cloud/vendor_client/backend_address.h"
#include "cloud/vendor_client/backend_errors.h"
#include "cloud/vendor_client/backend_exchange.h"
#include "cloud/vendor_client/cloud_session.h"
#include "core/qml_singleton.h"
#include "core/workshop_controller.h"
#include "data/json_limits.h"
#include "platform/clock.h"
#include "tools_store/rules/tools_store_catalog.h"

#include <nlohmann/json.hpp>

#include <QtCore/QPointer>

#include <algorithm>

using nlohmann::ordered_json;

namespace {

// An order's fields as texts by name, in one order, so that a record listing them in another
// order (or a number where a text was sent) is the same order.
std::map<std::string, std::string> orderFieldTexts(const ordered_json& fields)
{
    std::map<std::string, std::string> texts;
    // Anything but an object counts as no fields, so null and {} describe the same order.
    if (!fields.is_object())
        return texts;
    // Strings are kept bare and other values become their JSON text, so 5 and "5" both give 5. The
    // replace handler substitutes broken UTF-8, on which dump() would otherwise throw.
    for (const auto& [name, value] : fields.items())
        texts[name] = value.is_string() ? value.get<std::string>() : value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
    return texts;
}

// Reads 2 and "2" as two. 2.5, "two" and null give nullopt, which equals no quantity when
// noteOrders() compares.
std::optional<long long> orderQuantity(const ordered_json& value)
{
    if (value.is_number_integer())
        return value.get<long long>();
    if (!value.is_string())
        return std::nullopt;
    bool ok = false;
    const long long number = QString::fromStdString(value.get<std::string>()).toLongLong(&ok);
    return ok ? std::optional<long long>(number) : std::nullopt;
}

} // namespace

ToolsStoreRequestError::ToolsStoreRequestError(const QString& code)
    : std::runtime_error(code.toStdString()), m_code(code)
{
}

ToolsStoreClient::ToolsStoreClient(WorkshopController& workshop, CloudSession* cloud, QObject* parent)
    : QObject(parent), m_workshop(workshop), m_cloud(cloud)
{
    // sessionChanged notifies both isSignedIn and isCloudBusy, so a change of the cloud state
    // refreshes the two together.
    if (m_cloud)
        m_cloud->followCloudState(this, [this] { Q_EMIT sessionChanged(); });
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

// The QML engine obtains the singleton through this factory, since the class has no default
// constructor. It hands out the instance kept in the slot and ignores both engine arguments.
ToolsStoreClient* ToolsStoreClient::create(QQmlEngine*, QJSEngine*)
{
    return QmlSingletonSlot<ToolsStoreClient>::forEngine("ToolsStoreClient");
}

QString ToolsStoreClient::apiUrl() const
{
    // The sync address with another service: the same base, normalisation and kept query.
    return serviceApiUrl(m_workshop.plain().trackingApiUrl, QStringLiteral("tools_store"));
}

// Without a cloud session object the user counts as signed out, and post() then throws
// session_required.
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

// The address is checked before the session, so a client lacking both reports api_url_missing.
// After the await only locals are used, so the rest of the coroutine does not touch the client.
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
    // An action that is not an object adds nothing, and the three members above go out alone.
    if (action.is_object()) {
        for (auto& [key, value] : action.items())
            envelope[key] = value;
    }

    BackendHttpRequest request;
    request.method = BackendHttpRequest::Method::Post;
    // Strict mode rejects a malformed address where the default mode would try to repair it. It is
    // reported with the same code as an empty one.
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
    // Too deep and malformed both become BackendFormatError, which placeOrder() does not count as
    // an answer, so the order keeps its key.
    if (parsed.tooDeep)
        throw BackendFormatError("JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    if (!parsed.document)
        throw BackendFormatError(parsed.error.empty() ? std::string("Invalid JSON") : parsed.error);
    if (!parsed.document->is_object())
        throw ToolsStoreRequestError(QStringLiteral("invalid_response"));
    ordered_json result = std::move(*parsed.document);
    const auto ok = result.find("ok");
    // Success needs a status below 400 and a boolean true. A 200 with "ok": false throws its error
    // code, "ok": 1 is no success, and a 500 with "ok": true but no error throws request_failed.
    if (reply.status < 400 && ok != result.end() && ok->is_boolean() && ok->get<bool>())
        co_return result;
    const auto error = result.find("error");
    if (error == result.end() || error->is_null())
        throw ToolsStoreRequestError(QStringLiteral("request_failed"));
    // An error that is not a string is passed on as its JSON text, so the code is not always a
    // plain word.
    throw ToolsStoreRequestError(QString::fromStdString(error->is_string() ? error->get<std::string>() : error->dump()));
}

// --- orders whose outcome is not known yet -------------------------------------------------------

QString ToolsStoreClient::orderIdentity(const QString& serviceId, int quantity, const ordered_json& fields)
{
    // Service "s1", quantity 2 and fields {"b": 5, "a": "x"} give ["s1",2,{"a":"x","b":"5"}]. The
    // array keeps the three parts apart, so text in one cannot run into the next.
    ordered_json identity = ordered_json::array();
    identity.push_back(serviceId.toStdString());
    identity.push_back(quantity);
    ordered_json values = ordered_json::object();
    for (const auto& [name, value] : orderFieldTexts(fields))
        values[name] = value;
    identity.push_back(std::move(values));
    return QString::fromStdString(identity.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
}

// False for an order kept after a lost reply, while hasUnknownOrder() is still true for it.
bool ToolsStoreClient::isSendingOrder(const QString& identity) const
{
    const auto found = m_unknownOrders.find(identity);
    return found != m_unknownOrders.end() && found->second.sending;
}

bool ToolsStoreClient::hasUnknownOrder(const QString& identity) const
{
    return m_unknownOrders.find(identity) != m_unknownOrders.end();
}

QString ToolsStoreClient::newIdempotencyKey() const
{
    // Microseconds of the clock, kept rising within the run so that two orders never share a
    // key even when the clock has not moved between them.
    static qint64 last = 0;
    // With the clock at 5000 ms the first key ends in 5000000 and a second one in the same
    // millisecond in 5000001. If the clock steps back, counting goes on from the last number.
    const qint64 now = Clock::instance().nowMs() * 1000;
    last = std::max(now, last + 1);
    return m_workshop.status().installId() + u'-' + QString::number(last);
}

QCoro::Task<ordered_json> ToolsStoreClient::placeOrder(QString serviceId, int quantity, ordered_json fields,
                                                       QString termsVersion)
{
    // Taken before fields is moved into the body. The same text finds the entry again after the
    // await.
    const QString identity = orderIdentity(serviceId, quantity, fields);
    auto unknown = m_unknownOrders.find(identity);
    if (unknown == m_unknownOrders.end()) {
        UnknownOrder order;
        order.key = newIdempotencyKey();
        order.serviceId = serviceId;
        order.quantity = quantity;
        order.fields = orderFieldTexts(fields);
        // A snapshot, copied when the entry is created and not renewed on a retry. Orders listed
        // after the first attempt can therefore still be recognised as this one.
        order.earlierOrderIds = m_listedOrderIds;
        unknown = m_unknownOrders.emplace(identity, std::move(order)).first;
    }
    if (unknown->second.sending)
        throw ToolsStoreRequestError(QStringLiteral("order_in_progress"));
    // Set before the first await, so a second call for the same order, made while this one is
    // suspended, throws above and leaves the entry as it is.
    unknown->second.sending = true;
    Q_EMIT orderSendingChanged();

    ordered_json body = ordered_json::object();
    body["action"] = "place_order";
    body["idempotencyKey"] = unknown->second.key.toStdString();
    body["serviceId"] = serviceId.toStdString();
    body["quantity"] = quantity;
    body["fields"] = std::move(fields);
    body["termsAccepted"] = true;
    body["termsVersion"] = termsVersion.toStdString();

    // The client may be destroyed during the await. Members are touched afterwards only if this
    // pointer still holds.
    QPointer<ToolsStoreClient> self(this);
    std::optional<ordered_json> reply;
    bool answered = false;
    std::exception_ptr failure;
    try {
        auto request = post(std::move(body));
        reply = co_await request;
        answered = true;
    } catch (const ToolsStoreRequestError&) {
        // A refusal is an answer: nothing was charged under this key.
        answered = true;
        // The exception is stored, not passed on at once, so that the entry is updated and the
        // signals go out before the caller sees it.
        failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        const auto entry = m_unknownOrders.find(identity);
        // Without an answer the entry stays with its key and only stops counting as being sent,
        // which lets the next attempt through.
        if (entry != m_unknownOrders.end()) {
            if (answered)
                m_unknownOrders.erase(entry);
            else
                entry->second.sending = false;
        }
        Q_EMIT orderSendingChanged();
        if (reply) {
            const ordered_json& order = toolsStoreMember(*reply, "order");
            Q_EMIT orderPlaced(identity, toolsStoreText(order, "id").trimmed(), toolsStoreText(order, "deliveryEmail").trimmed(),
                               false);
        }
    }
    // Outside the check on the client, so the caller gets its result or its error even when the
    // client is gone.
    if (failure)
        std::rethrow_exception(failure);
    co_return std::move(*reply);
}

void ToolsStoreClient::noteOrders(const ordered_json& orders)
{
    const std::vector<ordered_json> records = toolsStoreMaps(orders);
    struct Found
    {
        QString identity;
        QString id;
        QString email;
    };
    std::vector<Found> found;
    for (auto it = m_unknownOrders.begin(); it != m_unknownOrders.end();) {
        const UnknownOrder& unknown = it->second;
        const auto match = std::find_if(records.begin(), records.end(), [&unknown](const ordered_json& record) {
            const QString key = toolsStoreText(record, "idempotencyKey").trimmed();
            // A record that carries a key is judged by the key alone. One without a key must have
            // an id not listed before the first attempt, and the same service, quantity and
            // fields.
            if (!key.isEmpty())
                return key == unknown.key;
            const QString id = toolsStoreText(record, "id").trimmed();
            return !id.isEmpty() && !unknown.earlierOrderIds.contains(id)
                   && toolsStoreText(record, "serviceId").trimmed() == unknown.serviceId
                   && orderQuantity(toolsStoreMember(record, "quantity")) == unknown.quantity
                   && orderFieldTexts(toolsStoreMember(record, "fields")) == unknown.fields;
        });
        // One on its way keeps its key until its own reply: that reply is the outcome.
        if (match != records.end() && !unknown.sending) {
            // The texts are copied before the erase, which destroys the entry and its identity.
            found.push_back({it->first, toolsStoreText(*match, "id").trimmed(), toolsStoreText(*match, "deliveryEmail").trimmed()});
            it = m_unknownOrders.erase(it);
        } else {
            ++it;
        }
    }
    for (const ordered_json& record : records) {
        const QString id = toolsStoreText(record, "id").trimmed();
        if (!id.isEmpty())
            m_listedOrderIds.insert(id);
    }
    // Emitted after the loop over the entries has ended, because a slot may call back into the
    // client and change the map being walked.
    for (const Found& order : found)
        Q_EMIT orderPlaced(order.identity, order.id, order.email, true);
}
