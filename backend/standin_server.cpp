#include "standin_server.h"

#include "google_service.h"
#include "json_scan.h"
#include "request_form.h"
#include "sync_accounts.h"
#include "sync_service.h"
#include "tracking_service.h"
#include "standin_store.h"
#include "vendor_site_service.h"
#include "compatibility_service.h"
#include "whatsapp_service.h"
#include "tools_store_service.h"
#include "store_service.h"

#include <QtHttpServer/QHttpServerRequest>
#include <QtHttpServer/QHttpServerResponder>

#include <QtCore/QDebug>
#include <QtCore/QFile>
#include <QtCore/QMetaEnum>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtCore/QUrlQuery>
#include <QtNetwork/QTcpSocket>
#include <QtWebSockets/QWebSocket>

#include <algorithm>

using nlohmann::ordered_json;

namespace {

constexpr const char* kAppConfigKey = "app_config";

// What app_config serves until a test or a deployment says otherwise: the quotes section on.
ordered_json defaultAppConfig()
{
    return ordered_json{{"config", {{"features", {{"tivrano", {{"enabled", true}}}}}}}};
}

// Works byte by byte; the cast matters because `tolower` is undefined for negative `char` values.
std::string lower(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Compact, on one line, with no blank before the closing brace, which `withFileMember` relies on.
// Bytes that are not UTF-8 come out as the replacement character where a plain `dump()` would
// throw.
QByteArray dumped(const ordered_json& value)
{
    return QByteArray::fromStdString(value.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
}

// Known means that Qt's enum has a name for the number. `addScript` asks this before a number is
// later cast to that enum.
bool isKnownStatus(int status)
{
    return QMetaEnum::fromType<QHttpServerResponder::StatusCode>().valueToKey(status) != nullptr;
}

// Six markets of the quote service as it publishes them: two closed, one without a sell price.
ordered_json defaultBorsaQuotes()
{
    const auto market = [](const char* id, const char* ar, const char* en, bool closed, int index, double sell,
                           double buy, double previousSell, double previousBuy) {
        return ordered_json{
            {"id", id}, {"ar", ar}, {"en", en}, {"is_closed", closed}, {"is_active", true}, {"price_index", index},
            {"prices",
             {{"last", {{"sell", sell}, {"buy", buy}, {"date", "2026-03-14 10:15:00"}}},
              {"previous", {{"sell", previousSell}, {"buy", previousBuy}, {"date", "2026-03-14 09:15:00"}}}}}};
    };
    // The numbers cover the directions a price can take: Baghdad's sell price rises from 1475 to
    // 1480, Erbil's falls from 1485 to 1482, and the two closed markets stand still.
    return ordered_json::array({
        market("baghdad", "بورصة بغداد", "Baghdad", false, 1, 1480, 1470, 1475, 1470),
        market("erbil", "بورصة أربيل", "Erbil", false, 2, 1482, 1472, 1485, 1470),
        market("basra", "بورصة البصرة", "Basra", true, 3, 1478, 1468, 1478, 1468),
        market("sulaymaniyah", "بورصة السليمانية", "Sulaymaniyah", false, 4, 1481, 1471, 1480, 1470),
        market("mosul", "بورصة الموصل", "Mosul", true, 5, 1479, 1469, 1479, 1469),
        market("najaf", "بورصة النجف", "Najaf", false, 6, 0, 1470, 0, 0),
    });
}

// What the roadmap service publishes until a test says otherwise.
ordered_json defaultRoadmap()
{
    // A braced list becomes an object only when each element is a pair that starts with a string,
    // otherwise an array; keep to that shape when adding groups or features.
    return ordered_json{
        {"tagline_ar", "نعمل على جعل ورشتك أسرع."},
        {"tagline_en", "We keep making your workshop faster."},
        {"completed_base", 30},
        {"latest_features_ar", {"مزامنة أسرع بين الأجهزة.", "طباعة ملصقات الأجهزة."}},
        {"latest_features_en", {"Faster sync between devices.", "Device label printing."}},
        {"groups",
         {{{"title_ar", "المزامنة"}, {"title_en", "Sync"}, {"sort_order", 10}, {"active", true},
           {"items_ar", {"مزامنة لحظية"}}, {"items_en", {"Realtime sync"}}},
          {{"title_ar", "الطباعة"}, {"title_en", "Printing"}, {"sort_order", 20}, {"active", true},
           {"items_ar", {"قوالب وصولات جديدة"}}, {"items_en", {"New receipt templates"}}}}}};
}

} // namespace

// A reply waiting for its time; forgotten without a word when its connection goes first. The
// responder of 6.4 keeps a bare pointer to the socket, so it is used only while the socket
// is alive and connected.
struct StandinServer::HeldReply
{
    // Late callbacks look the entry up by this number, since a pointer could outlive the entry
    // after a reset.
    quint64 id = 0;
    QPointer<QTcpSocket> socket;
    std::optional<QHttpServerResponder> responder;
    Reply reply;
    // Runs only for replies with a delay; a deferred reply leaves it idle. It goes with the entry,
    // so a removed entry cannot fire.
    QTimer timer;
};

// A reply whose body goes on with a file: written in pieces as the socket drains, so that no
// more than a few megabytes of it are in memory at once.
struct StandinServer::FileStream
{
    // Drawn from the same counter as the held replies' ids.
    quint64 id = 0;
    QPointer<QTcpSocket> socket;
    std::optional<QHttpServerResponder> responder;
    QFile file;
    // Written after the file's last byte; its size is already part of the announced length.
    QByteArray tail;
    // One buffer, used again for each piece read.
    QByteArray piece;
    // Both connections are kept so that the end of the stream, or a reset, can cut them.
    QMetaObject::Connection drained;
    QMetaObject::Connection gone;
};

// Builds the table of services that `handlePost` looks up. Order matters: the sync object and the
// Google service must exist before `installSyncAccounts` is given them, and the table entries for
// sync and tracking before handlers are installed in them.
StandinServer::StandinServer(const Options& options, StandinStore& store, QObject* parent)
    : QAbstractHttpServer(parent), m_startOptions(options), m_options(options), m_store(store)
{
    // Registers action names with empty handlers. A name without a handler is answered 501
    // `not_implemented`, while a name not in the table gets the service's unknown-action error.
    const auto known = [](std::initializer_list<const char*> names) {
        std::map<std::string, ActionHandler> actions;
        for (const char* name : names)
            actions.emplace(name, ActionHandler());
        return actions;
    };
    m_services["sync"] = {Identification::Session, known({"bootstrap", "pull", "push", "wait", "logout", "delete_account"})};
    m_services["tracking"] = {Identification::Install, known({"upsert", "delete"})};
    m_whatsapp = std::make_unique<StandinWhatsapp>();
    m_services["whatsapp"] = m_whatsapp->service();
    // The address is worked out on each call, because the port is not known yet: `listen` runs
    // after this constructor. Before that the port reads as 0.
    m_toolsStore = std::make_unique<StandinToolsStore>(m_store, [this] {
        const QList<quint16> ports = serverPorts();
        return "http://127.0.0.1:" + std::to_string(ports.isEmpty() ? 0 : ports.first());
    });
    m_services["tools_store"] = m_toolsStore->service();
    // A GET-only service: every POST names an unknown action.
    m_services["app_config"] = {Identification::None, {}};
    m_services["roadmap"] = {Identification::None, {}};
    m_google = std::make_unique<StandinGoogle>(options.control);
    m_vendorSite = std::make_unique<StandinVendorSite>();
    installTracking(m_services["tracking"], m_store);
    m_sync = std::make_unique<StandinSync>(m_store);
    m_sync->install(m_services["sync"]);
    installSyncAccounts(m_services["sync"], m_store, *m_google, *m_sync);
    m_services["compatibility"] = compatibilityService(m_store);
    m_storeService = std::make_unique<StandinStoreService>(m_store);
    m_services["store_profile"] = m_storeService->service();

    // "/sync-ws" is the sync service's socket; any other path is closed as refused.
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, [this] {
        // Drains the whole queue, since more than one connection may be waiting when the signal is
        // handled.
        while (hasPendingWebSocketConnections()) {
            std::unique_ptr<QWebSocket> socket = nextPendingWebSocketConnection();
            if (socket->requestUrl().path() == u"/sync-ws") {
                // `release` gives up the ownership held here, so the sync service takes the socket
                // over.
                m_sync->acceptSocket(socket.release());
                continue;
            }
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("unknown_path"));
            // Given up to `deleteLater`, so that the socket is destroyed from the event loop and
            // not inside this signal.
            socket.release()->deleteLater();
        }
    });
}

// Defined here because the lists own `HeldReply` and `FileStream` through `unique_ptr`, which
// needs the complete types to destroy them.
StandinServer::~StandinServer() = default;

// Puts `ok` first and then copies the members in their order; a member itself named `ok` would
// replace the true.
StandinServer::Reply StandinServer::ok(ordered_json members)
{
    ordered_json body = ordered_json::object();
    body["ok"] = true;
    for (auto& [key, value] : members.items())
        body[key] = value;
    Reply reply;
    reply.body = dumped(body);
    return reply;
}

StandinServer::Reply StandinServer::refuse(int status, const std::string& error)
{
    Reply reply;
    reply.status = status;
    reply.body = dumped(ordered_json{{"ok", false}, {"error", error}});
    return reply;
}

// Prepares a reply whose last member's value is read from a file when it is sent. With the body
// `{"ok":true}` and the key `data`, the body becomes `{"ok":true,"data":`, the file's bytes follow
// and the tail `}` closes the object. The file must therefore hold exactly one JSON value.
StandinServer::Reply StandinServer::withFileMember(Reply reply, std::string_view key, const QString& path)
{
    // `reply.body` is a dumped object: its closing brace gives way to the member.
    reply.body.chop(1);
    // An empty object has no member before this one, so it takes no comma.
    if (!reply.body.endsWith('{'))
        reply.body.append(',');
    // Dumped as a JSON string, which adds the quotes and escapes what needs it.
    reply.body.append(dumped(ordered_json(std::string(key))));
    reply.body.append(':');
    reply.bodyFile = path;
    reply.bodyTail = "}";
    return reply;
}

// Returns true when the request was taken and false to leave it to `missingHandler`. The first
// match wins, so a new route must stand before any service that would claim its path.
bool StandinServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    const QString path = request.url().path();
    if (path == u"/clientarea/api_borsa.php") {
        // The quote service: an outside service of its own, not the backend's request form.
        logRequest(request);
        // Starts as the refusal and is replaced for a GET, so another method does not use up a
        // queued script.
        Reply reply = refuse(405, "method_not_allowed");
        if (request.method() == QHttpServerRequest::Method::Get) {
            reply = Reply();
            reply.body = dumped(defaultBorsaQuotes());
            if (std::optional<Reply> scripted = takeScript("borsa", std::string()))
                reply = *scripted;
        }
        send(request, socket, reply);
        return true;
    }
    // The vendor site is handed the socket and answers by itself; the services below return a
    // reply for `send`.
    if (m_vendorSite->handle(request, socket))
        return true;
    if (std::optional<Reply> picture = m_toolsStore->handleImage(request)) {
        send(request, socket, *picture);
        return true;
    }
    if (std::optional<Reply> google = m_google->handle(request)) {
        send(request, socket, *google);
        return true;
    }
    // The socket's upgrade goes ahead only for a request taken here (Qt 6.4 asks first).
    if (path == u"/sync-ws" && request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0) {
        if (!m_sync->refusesSocketUpgrade())
            return true;
        // QWebSocketServer accepts every upgrade it is handed, so the refusal is the HTTP
        // layer's own answer, and the request is not taken: nothing hands the socket over.
        send(request, socket, refuse(403, "websocket_upgrade_refused"));
        // False leads on to `missingHandler`, which knows this case and stays silent.
        return false;
    }
    if (std::optional<Reply> phone = m_whatsapp->handlePage(request)) {
        send(request, socket, *phone);
        return true;
    }
    if (path == u"/track/" && request.method() == QHttpServerRequest::Method::Get) {
        send(request, socket, trackingPage(m_store, request.query()));
        return true;
    }
    if (std::optional<Reply> store = m_storeService->handle(request)) {
        logRequest(request);
        // The store service has already handled the request at this point, so a script replaces
        // its answer but not what it did. Only paths that begin with `/api` take scripts here.
        std::optional<Reply> scripted;
        if (path.startsWith(u"/api"))
            scripted = takeScript("store_order", std::string());
        send(request, socket, scripted ? *scripted : *store);
        return true;
    }
    if (path == u"/api/" || path == u"/api") {
        logRequest(request);
        send(request, socket, handleApi(request));
        return true;
    }
    // Without the control option these paths fall through to the 404 like unknown ones.
    if (m_options.control && path.startsWith(u"/__control/")) {
        Reply reply;
        // The test routes parse and read JSON without checks of their own: a malformed body or a
        // member of the wrong type throws, and ends here as a 400 with the exception's text.
        try {
            reply = handleControl(request);
        } catch (const std::exception& e) {
            reply = refuse(400, e.what());
        }
        send(request, socket, reply);
        return true;
    }
    return false;
}

// The upgrade condition repeats the one in `handleRequest`. The two must change together, or a
// refused upgrade would be answered twice.
void StandinServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    // A refused socket upgrade was answered where it was refused.
    if (request.url().path() == u"/sync-ws" && m_sync->refusesSocketUpgrade()
        && request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0)
        return;
    send(request, socket, refuse(404, "not_found"));
}

StandinServer::Reply StandinServer::handleApi(const QHttpServerRequest& request)
{
    // Trimmed and in lower case, as the form check requires of the query's name.
    const std::string service = lower(request.query().queryItemValue(QStringLiteral("service")).trimmed().toStdString());
    if (request.method() == QHttpServerRequest::Method::Get) {
        if (service != "app_config" && service != "roadmap")
            return refuse(405, "method_not_allowed");
        // Looked up after the service name is accepted, so a script for another service is not
        // reachable by GET.
        if (std::optional<Reply> scripted = takeScript(service, std::string()))
            return *scripted;
        if (service == "roadmap")
            return ok({{"roadmap", defaultRoadmap()}, {"updated_at_ms", 1773484200000}});
        return appConfig();
    }
    if (request.method() != QHttpServerRequest::Method::Post)
        return refuse(405, "method_not_allowed");
    return handlePost(request, service);
}

// Runs the checks in a fixed order that decides which error a bad request sees: form, service,
// action, identification, then script and handler. A malformed body for an unknown service is thus
// refused for its form first.
StandinServer::Reply StandinServer::handlePost(const QHttpServerRequest& request, const std::string& service)
{
    const auto found = m_services.find(service);
    // True for a service that wants one large member as text and not as a parsed value.
    const bool keeps = found != m_services.end() && !found->second.keptMember.empty();
    ordered_json body;
    KeptMember kept;
    RequestForm::KeptMember scanned;
    // Must stay alive until the handler returns, because the kept text is a view into these bytes.
    const QByteArray raw = request.body();
    std::optional<RequestForm::Refusal> refusal;
    if (keeps) {
        scanned.name = found->second.keptMember;
        // The observer is made anew for each request and owned by `kept`, so a kept action's
        // handler can read from it what the scan saw.
        if (found->second.observeKeptMember)
            kept.seen = found->second.observeKeptMember();
        // Null when the service supplies no observer; the scan accepts that.
        scanned.observer = kept.seen.get();
        refusal = RequestForm::checkKeeping(request.value("content-type"), raw, m_options.maxBodyBytes,
                                            QString::fromStdString(service), body, scanned);
        kept.text = scanned.text;
    } else {
        refusal = RequestForm::check(request.value("content-type"), raw, m_options.maxBodyBytes,
                                     QString::fromStdString(service), body);
    }
    if (refusal)
        return refuse(refusal->status, refusal->error);
    if (found == m_services.end())
        return refuse(400, "unknown_service");
    const Service& known = found->second;
    const std::string action = RequestForm::trimmedText(body, "action");
    // Kept actions are looked up first: when a name stands in both tables, the kept handler is the
    // one that runs.
    const auto keptHandler = known.keptActions.find(action);
    const bool keptAction = keptHandler != known.keptActions.end();
    // This parse cannot meet bad JSON, as the scan has passed the same bytes. The member lands at
    // the end of `body`, not at its place in the request.
    if (keeps && !keptAction && kept.text) {
        // Only the kept actions read the member as text; the others see it parsed.
        body[known.keptMember] = ordered_json::parse(kept.text->begin(), kept.text->end());
        // Drops the view and the observer, since the ordinary handler gets `body` alone.
        kept = {};
    }
    const auto handler = known.actions.find(action);
    if (!keptAction && handler == known.actions.end())
        return refuse(400, known.unknownActionError);

    switch (known.identification) {
    case Identification::None:
        break;
    case Identification::Session:
        // The sync client never sends the backend token: one that does has mixed up its clients.
        if (body.contains("token"))
            return refuse(400, "unexpected_token");
        // `bootstrap` is let through because a client has no session before it; the other sync
        // actions need a `sessionToken` that is not blank. Whether the session exists is not
        // checked here.
        if (action != "bootstrap" && RequestForm::trimmedText(body, "sessionToken").empty())
            return refuse(401, "session_required");
        break;
    case Identification::Install:
        if (RequestForm::trimmedText(body, "installId").empty())
            return refuse(400, "install_id_required");
        // An empty configured token switches the comparison off. The value is compared exactly,
        // without trimming.
        if (!m_options.token.empty()) {
            const auto token = body.find("token");
            if (token == body.end() || !token->is_string() || token->get<std::string>() != m_options.token)
                return refuse(401, "token_invalid");
        }
        break;
    }

    // Comes after the checks, so a script answers only requests that would have reached a handler,
    // and a refused one leaves the script in place. It also works for actions that have no handler
    // yet.
    if (std::optional<Reply> scripted = takeScript(service, action))
        return *scripted;
    if (keptAction)
        return keptHandler->second ? keptHandler->second(body, kept) : refuse(501, "not_implemented");
    if (!handler->second)
        return refuse(501, "not_implemented");
    return handler->second(body);
}

// A stored configuration is sent as the text that was stored, without the `ok` wrapper the roadmap
// gets.
StandinServer::Reply StandinServer::appConfig()
{
    const std::optional<std::string> stored = m_store.value(kAppConfigKey);
    Reply reply;
    reply.body = stored ? QByteArray::fromStdString(*stored) : dumped(defaultAppConfig());
    return reply;
}

// Takes the oldest script whose service and action both match; scripts for others keep their
// place. With `times` 2 the first call leaves 1 and the second reaches 0 and removes it. A count
// of 0 or less still serves once, because the decrement comes after the match.
std::optional<StandinServer::Reply> StandinServer::takeScript(const std::string& service, const std::string& action)
{
    for (auto it = m_scripts.begin(); it != m_scripts.end(); ++it) {
        if (it->service != service || it->action != action)
            continue;
        // Copied before the erase, which destroys the script it comes from.
        Reply reply = it->reply;
        if (--it->times <= 0)
            m_scripts.erase(it);
        return reply;
    }
    return std::nullopt;
}

// --- test routes -------------------------------------------------------------------------------

StandinServer::Reply StandinServer::handleControl(const QHttpServerRequest& request)
{
    // Leaves what follows the prefix, so `/__control/script` becomes `script`.
    const QString route = request.url().path().mid(int(std::char_traits<char>::length("/__control/")));
    const bool post = request.method() == QHttpServerRequest::Method::Post;
    const QByteArray raw = request.body();
    if (route.startsWith(u"whatsapp/")) {
        const ordered_json body = post && !raw.isEmpty() ? ordered_json::parse(raw.constData(), raw.constData() + raw.size())
                                                         : ordered_json::object();
        // The 9 is the length of `whatsapp/`; likewise 12 for `tools_store/` and 5 for `sync/`
        // below. A changed prefix needs its number changed too.
        if (std::optional<Reply> reply = m_whatsapp->control(route.mid(9), post, body))
            return *reply;
        return refuse(404, "not_found");
    }
    if (route == u"vendor_site")
        return m_vendorSite->control(post, post && !raw.isEmpty() ? ordered_json::parse(raw.constData(), raw.constData() + raw.size())
                                                                  : ordered_json::object());
    // A GET under this prefix, or under `sync/`, falls through to the general 404 below.
    if (route.startsWith(u"tools_store/") && post) {
        const ordered_json body = raw.isEmpty() ? ordered_json::object()
                                                : ordered_json::parse(raw.constData(), raw.constData() + raw.size());
        if (std::optional<Reply> reply = m_toolsStore->control(route.mid(12), body))
            return *reply;
        return refuse(404, "not_found");
    }
    if (route.startsWith(u"sync/") && post) {
        const ordered_json body = raw.isEmpty() ? ordered_json::object() : ordered_json::parse(raw.constData(), raw.constData() + raw.size());
        if (std::optional<Reply> reply = m_sync->control(route.mid(5), body))
            return *reply;
        return refuse(404, "not_found");
    }
    if (route == u"requests" && request.method() == QHttpServerRequest::Method::Get) {
        ordered_json list = ordered_json::array();
        for (const ordered_json& entry : m_log)
            list.push_back(entry);
        return ok({{"requests", std::move(list)}});
    }
    // From here on the routes are POST only.
    if (!post)
        return refuse(404, "not_found");
    // Stands before the parse because a reset needs no body, whereas an empty body would make the
    // parse below throw.
    if (route == u"reset") {
        reset();
        return ok();
    }
    const ordered_json body = ordered_json::parse(raw.constData(), raw.constData() + raw.size());
    if (!body.is_object())
        return refuse(400, "invalid_json");
    if (route == u"app_config") {
        // Stored as compact text, the form in which `appConfig` sends it back.
        m_store.setValue(kAppConfigKey, body.dump());
        return ok();
    }
    if (route == u"script")
        return addScript(body);
    if (route == u"options")
        return setOptions(body);
    if (route == u"google")
        return m_google->control(body);
    return refuse(404, "not_found");
}

// Builds the script completely before queueing it: a wrong type throws out of here and an unknown
// status returns early, so neither leaves a half-made script behind.
StandinServer::Reply StandinServer::addScript(const ordered_json& body)
{
    Script script;
    script.service = lower(body.value("service", std::string()));
    script.action = body.value("action", std::string());
    script.times = body.value("times", 1);
    Reply& reply = script.reply;
    reply.status = body.value("status", 200);
    if (!isKnownStatus(reply.status))
        return refuse(400, "unknown_status");
    // When several body members are given, the first in this order wins: `html`, `base64`, `text`,
    // `body`. `base64` allows bytes that JSON text could not carry.
    if (body.contains("html")) {
        reply.body = QByteArray::fromStdString(body.at("html").get<std::string>());
        reply.contentType = "text/html; charset=utf-8";
    } else if (body.contains("base64")) {
        reply.body = QByteArray::fromBase64(QByteArray::fromStdString(body.at("base64").get<std::string>()));
    } else if (body.contains("text")) {
        reply.body = QByteArray::fromStdString(body.at("text").get<std::string>());
    } else if (body.contains("body")) {
        reply.body = dumped(body.at("body"));
    }
    // Read after the body, so that an explicit type replaces the one `html` has set.
    if (body.contains("contentType"))
        reply.contentType = QByteArray::fromStdString(body.at("contentType").get<std::string>());
    reply.delayMs = body.value("delayMs", 0);
    reply.drop = body.value("drop", false);
    reply.truncate = body.value("truncate", false);
    m_scripts.push_back(std::move(script));
    return ok();
}

// Changes just the members present; the values hold until a reset brings the start options back.
StandinServer::Reply StandinServer::setOptions(const ordered_json& body)
{
    if (body.contains("token"))
        m_options.token = body.at("token").get<std::string>();
    if (body.contains("maxBodyBytes"))
        m_options.maxBodyBytes = body.at("maxBodyBytes").get<qint64>();
    return ok();
}

void StandinServer::logRequest(const QHttpServerRequest& request)
{
    // A list of name and value pairs, so repeated headers and their order are kept.
    ordered_json headers = ordered_json::array();
    for (const auto& [name, value] : request.headers())
        headers.push_back({name.toStdString(), value.toStdString()});
    const char* method = request.method() == QHttpServerRequest::Method::Get    ? "GET"
                         : request.method() == QHttpServerRequest::Method::Post ? "POST"
                                                                                 : "OTHER";
    // Makes room by dropping the oldest entry, which keeps the log at `kMaxLoggedRequests` at
    // most.
    if (m_log.size() >= kMaxLoggedRequests)
        m_log.erase(m_log.begin());
    // A whole workshop pushed with its photos is hundreds of megabytes: a body that large is
    // logged by its size alone, or the log would hold several copies of it.
    const bool large = request.body().size() > kMaxLoggedBodyBytes;
    // The body is logged twice because the text form loses bytes that are not UTF-8 when dumped,
    // while base64 keeps them exactly. `bodyBytes` gives the true size even when both are left
    // empty.
    m_log.push_back({{"method", method},
                     {"path", request.url().path().toStdString()},
                     {"query", request.url().query(QUrl::FullyEncoded).toStdString()},
                     {"headers", std::move(headers)},
                     {"body", large ? std::string() : request.body().toStdString()},
                     {"bodyBase64", large ? std::string() : request.body().toBase64().toStdString()},
                     {"bodyBytes", request.body().size()}});
}

// Returns the server to its state at start: store, scripts, log, options and services first, then
// the replies still under way.
void StandinServer::reset()
{
    m_store.clear();
    m_scripts.clear();
    m_log.clear();
    m_options = m_startOptions;
    m_google->reset();
    m_whatsapp->reset();
    m_vendorSite->reset();
    m_toolsStore->reset();
    m_sync->reset();
    // Held replies belong to the test that scripted them: their connections are closed.
    for (const std::unique_ptr<HeldReply>& held : m_held) {
        if (held->socket)
            held->socket->disconnectFromHost();
    }
    // Destroys the timers with their entries. A deferred answer or queued removal that comes later
    // searches by id and finds nothing.
    m_held.clear();
    for (const std::unique_ptr<FileStream>& stream : m_streams) {
        // Cut before the socket is closed, so that its signals do not call `pump` while this loop
        // walks the list.
        QObject::disconnect(stream->drained);
        QObject::disconnect(stream->gone);
        if (stream->socket)
            stream->socket->disconnectFromHost();
    }
    m_streams.clear();
}

// --- writing -----------------------------------------------------------------------------------

void StandinServer::send(const QHttpServerRequest& request, QTcpSocket* socket, Reply reply)
{
    if (reply.deferred) {
        auto held = std::make_unique<HeldReply>();
        HeldReply* raw = held.get();
        raw->id = ++m_heldCount;
        raw->socket = socket;
        raw->responder.emplace(makeResponder(request, socket));
        // Moved out to a local, so the function called below does not depend on the entry in the
        // list.
        const auto deferred = std::move(reply.deferred);
        // Listed before the call below, because the answer may come during the call itself and has
        // to find its entry.
        m_held.push_back(std::move(held));
        // Holds the id and not the pointer, as a reset may remove the entry before the answer
        // comes. The answer goes straight to `write`, so a delay set in it has no effect.
        deferred([this, id = raw->id](Reply answer) {
            for (const std::unique_ptr<HeldReply>& entry : m_held) {
                if (entry->id != id)
                    continue;
                if (entry->socket && entry->socket->state() == QAbstractSocket::ConnectedState)
                    write(*entry->responder, entry->socket, answer);
                break;
            }
            // Queued so that the entry outlives the loop and the write that are still using it.
            QMetaObject::invokeMethod(this, [this, id] {
                m_held.remove_if([id](const std::unique_ptr<HeldReply>& entry) { return entry->id == id; });
            }, Qt::QueuedConnection);
        });
        return;
    }
    if (reply.delayMs <= 0) {
        QHttpServerResponder responder = makeResponder(request, socket);
        write(responder, socket, reply);
        return;
    }
    auto held = std::make_unique<HeldReply>();
    HeldReply* raw = held.get();
    raw->id = ++m_heldCount;
    raw->socket = socket;
    raw->responder.emplace(makeResponder(request, socket));
    raw->reply = std::move(reply);
    raw->timer.setSingleShot(true);
    // The raw pointer is good here because the entry owns the timer: when the entry goes, the
    // timer and this connection go too.
    connect(&raw->timer, &QTimer::timeout, this, [this, raw] {
        if (raw->socket && raw->socket->state() == QAbstractSocket::ConnectedState)
            write(*raw->responder, raw->socket, raw->reply);
        // Not while its own timer is still delivering this signal.
        QMetaObject::invokeMethod(this, [this, id = raw->id] {
            m_held.remove_if([id](const std::unique_ptr<HeldReply>& entry) { return entry->id == id; });
        }, Qt::QueuedConnection);
    });
    raw->timer.start(raw->reply.delayMs);
    m_held.push_back(std::move(held));
}

// The cases are tried in order and the first one decides: a dropped reply sends nothing, and a
// file reply looks at neither `truncate` nor `location`.
void StandinServer::write(QHttpServerResponder& responder, QTcpSocket* socket, const Reply& reply)
{
    if (reply.drop) {
        socket->disconnectFromHost();
        return;
    }
    if (!reply.bodyFile.isEmpty()) {
        streamFile(responder, socket, reply);
        return;
    }
    const auto status = static_cast<QHttpServerResponder::StatusCode>(reply.status);
    if (reply.truncate) {
        responder.writeStatusLine(status);
        responder.writeHeader("Content-Type", reply.contentType);
        // Announces the full length and then sends half: of an 11-byte body the header says 11 and
        // 5 bytes follow, so the client sees a reply cut short.
        responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
        responder.writeBody(reply.body.left(reply.body.size() / 2));
        socket->disconnectFromHost();
        return;
    }
    if (!reply.location.isEmpty()) {
        responder.write(reply.body, {{"Content-Type", reply.contentType}, {"Location", reply.location}}, status);
        return;
    }
    responder.write(reply.body, {{"Content-Type", reply.contentType}}, status);
}

namespace {

// What is handed to the socket at a time, and how much may wait in its buffer.
constexpr qint64 kStreamPieceBytes = 1024 * 1024;
// Checked before a piece is added, so file data can push the buffer past this mark by less than
// one piece: from just under 8 MiB to just under 9.
constexpr qint64 kStreamBufferedBytes = 8 * 1024 * 1024;

} // namespace

// Writes the head and the start of the body, then leaves the file to `pump`, which goes on each
// time the socket reports bytes written.
void StandinServer::streamFile(QHttpServerResponder& responder, QTcpSocket* socket, const Reply& reply)
{
    auto stream = std::make_unique<FileStream>();
    stream->file.setFileName(reply.bodyFile);
    // Opened before anything is written, while a complete 500 reply is still possible.
    if (!stream->file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "korvanta_backend: cannot read" << reply.bodyFile << stream->file.errorString();
        const Reply failed = refuse(500, "snapshot_unreadable");
        responder.write(failed.body, {{"Content-Type", failed.contentType}}, QHttpServerResponder::StatusCode::InternalServerError);
        return;
    }
    // Start, file and tail together: 30 + 1000 + 1 bytes are announced as 1031. The file must not
    // change size while it is sent.
    const qint64 length = reply.body.size() + stream->file.size() + reply.bodyTail.size();
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.status));
    responder.writeHeader("Content-Type", reply.contentType);
    responder.writeHeader("Content-Length", QByteArray::number(length));
    responder.writeBody(reply.body);
    FileStream* raw = stream.get();
    raw->id = ++m_heldCount;
    raw->socket = socket;
    // Moved into the entry because the caller's responder does not last until the file is sent;
    // `responder` must not be used after this line.
    raw->responder.emplace(std::move(responder));
    raw->tail = reply.bodyTail;
    raw->drained = connect(socket, &QTcpSocket::bytesWritten, this, [this, id = raw->id] { pump(id); });
    // A lost connection also goes through `pump`, which sees the socket's state and clears the
    // entry away.
    raw->gone = connect(socket, &QTcpSocket::disconnected, this, [this, id = raw->id] { pump(id); });
    m_streams.push_back(std::move(stream));
    // The first call is made by hand, after the entry is listed, since `pump` searches for it by
    // id.
    pump(raw->id);
}

// Fills the socket's buffer up to the limit and returns; the next `bytesWritten` brings it back
// for more. It ends in one of three ways: connection gone, read failed, or tail written.
void StandinServer::pump(quint64 id)
{
    const auto found = std::find_if(m_streams.begin(), m_streams.end(),
                                    [id](const std::unique_ptr<FileStream>& entry) { return entry->id == id; });
    // The stream may have been removed by a reset.
    if (found == m_streams.end())
        return;
    FileStream& stream = **found;
    const auto finish = [this, &stream] {
        // With the signals cut, no later one can run `pump` again and write the tail a second
        // time.
        QObject::disconnect(stream.drained);
        QObject::disconnect(stream.gone);
        // Not from inside the socket's own signal.
        QMetaObject::invokeMethod(this, [this, id = stream.id] {
            m_streams.remove_if([id](const std::unique_ptr<FileStream>& entry) { return entry->id == id; });
        }, Qt::QueuedConnection);
    };
    if (!stream.socket || stream.socket->state() != QAbstractSocket::ConnectedState) {
        finish();
        return;
    }
    // A file of 2.5 MiB goes out as pieces of 1, 1 and 0.5 MiB, in one call if the buffer has
    // room.
    while (stream.socket->bytesToWrite() < kStreamBufferedBytes && !stream.file.atEnd()) {
        stream.piece.resize(kStreamPieceBytes);
        const qint64 read = stream.file.read(stream.piece.data(), kStreamPieceBytes);
        if (read <= 0) {
            // The length is announced: a file that cannot be read to its end cuts the reply.
            qWarning().noquote() << "korvanta_backend: reading" << stream.file.fileName() << "failed";
            stream.socket->disconnectFromHost();
            finish();
            return;
        }
        // Only the bytes just read are passed on; the rest of the buffer may hold the previous
        // piece.
        stream.responder->writeBody(stream.piece.constData(), read);
    }
    // An empty file skips the loop and comes straight here. If the buffer filled up first, the
    // tail waits for a later call.
    if (stream.file.atEnd()) {
        stream.responder->writeBody(stream.tail);
        finish();
    }
}
