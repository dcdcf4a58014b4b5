/*
 * Imitates a message-sending service in memory: callers are mapped to sessions, a session is
 * linked by a pairing code, and messages from a linked session are recorded, not sent. The usual
 * path is pairing_code, then the linking page or the link control route, then
 * send_status_notification, which refuses until the connection is "open". Action replies are built
 * from the same session data, so a caller sees the current state on success and on refusal.
 * Control routes change that state directly, and reset() drops it all.
 */
#include "whatsapp_service.h"

#include "request_form.h"

#include <QtHttpServer/QHttpServerRequest>

#include <QtCore/QDateTime>
#include <QtCore/QUrlQuery>

#include <algorithm>
#include <cctype>

using nlohmann::ordered_json;

namespace {

// What the sending service reports for a freshly linked number until a test says otherwise.
constexpr int kDailyMessageLimit = 200;
// Only the minimum enters a calculation here, for the time of the next queued message; the maximum
// is just reported.
constexpr int kMinimumDelaySeconds = 25;
constexpr int kMaximumDelaySeconds = 45;

// Empty text fails, and so does a leading plus sign or a blank between digits. The unsigned
// parameter matters because isdigit is undefined for negative character values.
bool isDigitText(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

std::string lowerText(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

qint64 wallClockMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// A pairing code as a person types it: letters and digits only, in capitals, so that
// "abcd efgh" finds ABCD-EFGH.
std::string codeKey(const std::string& code)
{
    std::string key;
    for (const char c : code) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            key += char(std::toupper(static_cast<unsigned char>(c)));
    }
    return key;
}

// Both texts are escaped because they can hold what the visitor typed. The code fills the input
// field again, so a mistyped one can be corrected.
StandinServer::Reply phonePage(int status, const QString& message, const QString& code = QString())
{
    StandinServer::Reply reply;
    reply.status = status;
    reply.contentType = "text/html; charset=utf-8";
    reply.body = QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\"><title>Link a device</title></head>"
                                "<body><h1>Link with phone number</h1><p id=\"message\">%1</p>"
                                "<form method=\"post\" action=\"/whatsapp/link\">"
                                "<p><label>Pairing code <input name=\"code\" value=\"%2\" autocomplete=\"off\"></label></p>"
                                "<button>Link</button></form></body></html>")
                     .arg(message.toHtmlEscaped(), code.toHtmlEscaped())
                     .toUtf8();
    return reply;
}

} // namespace

// The handlers capture this object, so it must outlive the service it returns.
StandinServer::Service StandinWhatsapp::service()
{
    StandinServer::Service s;
    s.identification = StandinServer::Identification::Install;
    s.actions["status"] = [this](const ordered_json& body) { return status(body); };
    s.actions["pairing_code"] = [this](const ordered_json& body) { return pairingCode(body); };
    s.actions["logout"] = [this](const ordered_json& body) { return logout(body); };
    s.actions["send_status_notification"] = [this](const ordered_json& body) { return sendStatusNotification(body); };
    return s;
}

std::optional<StandinServer::Reply> StandinWhatsapp::handlePage(const QHttpServerRequest& request)
{
    const QString path = request.url().path();
    if (path != u"/whatsapp/link" && path != u"/whatsapp/link/")
        return std::nullopt;
    if (request.method() == QHttpServerRequest::Method::Get)
        return phonePage(200, QStringLiteral("Type the code Korvanta shows, as on the phone's linked devices."));
    if (request.method() != QHttpServerRequest::Method::Post)
        return phonePage(405, QStringLiteral("Open this page to type a code."));
    // A form body encodes a blank as "+", which QUrlQuery leaves alone.
    QByteArray form = request.body();
    // Done before parsing, while a real plus sign is still written as %2B and so is not mistaken
    // for a blank.
    form.replace('+', "%20");
    const QString typed = QUrlQuery(QString::fromUtf8(form)).queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    const std::string key = codeKey(typed.toStdString());
    for (auto& [name, session] : m_sessions) {
        // Sessions that wait for no code have an empty one. Without the empty check, a blank form
        // would match the first of them and link it.
        if (key.empty() || codeKey(session.pairingCode) != key)
            continue;
        // Linking clears the code, so it works once, but keeps the phone number that the message
        // below shows.
        link(session, "open", std::string());
        return phonePage(200, QStringLiteral("Linked: WhatsApp of +%1 now sends for this workshop.")
                                  .arg(QString::fromStdString(session.pairingPhone)));
    }
    return phonePage(404, QStringLiteral("No number waits for this code. Create a new code in Korvanta."), typed);
}

// Serves every outcome, not just success: a state other than "open" also ends the pairing and sets
// the connection time to 0.
void StandinWhatsapp::link(Session& session, const std::string& connection, const std::string& lastError)
{
    session.connection = connection;
    session.lastError = lastError;
    session.pairingCode.clear();
    session.managed["connectedAtMs"] = connection == "open" ? wallClockMs() : 0;
}

// Setting the pairing count back to 0 matters because pairingCode derives its codes from it.
void StandinWhatsapp::reset()
{
    m_sessions.clear();
    m_outbox.clear();
    m_failingPhones.clear();
    m_pairings = 0;
}

// The e-mail wins over the install id, so installs of one account share a session, whatever the
// letter case. The prefixes keep the two kinds of id apart. Callers that give neither all share
// the key "install:".
std::string StandinWhatsapp::sessionKey(const ordered_json& body)
{
    const std::string email = lowerText(RequestForm::trimmedText(body, "accountEmail"));
    if (!email.empty())
        return "email:" + email;
    return "install:" + RequestForm::trimmedText(body, "installId");
}

// Creates the session on first use, so even a status request adds one. The figures are filled in
// only then, which keeps later changes. References stay valid while other sessions are added,
// because map nodes do not move.
StandinWhatsapp::Session& StandinWhatsapp::sessionOf(const ordered_json& body)
{
    auto [it, added] = m_sessions.try_emplace(sessionKey(body));
    if (added)
        it->second.managed = newManaged();
    return it->second;
}

std::vector<StandinWhatsapp::Session*> StandinWhatsapp::controlled(const ordered_json& body)
{
    std::vector<Session*> sessions;
    const std::string key = RequestForm::trimmedText(body, "key");
    if (!key.empty()) {
        ordered_json naming = ordered_json::object();
        // The key is wrapped as a request body so that sessionOf normalises it just as it does for
        // a real caller; an "@" marks it as an e-mail.
        naming[key.find('@') == std::string::npos ? "installId" : "accountEmail"] = key;
        sessions.push_back(&sessionOf(naming));
        return sessions;
    }
    for (auto& [name, session] : m_sessions)
        sessions.push_back(&session);
    return sessions;
}

// Times of 0 mean that nothing is set; sendStatusNotification relies on this for the next message
// time.
ordered_json StandinWhatsapp::newManaged()
{
    return ordered_json{{"messagesSentToday", 0},     {"dailyMessageLimit", kDailyMessageLimit},
                        {"queuedMessagesCount", 0},   {"sendingMessagesCount", 0},
                        {"nextQueuedMessageAtMs", 0}, {"failedMessagesCount", 0},
                        {"riskScore", 0},             {"pausedUntilMs", 0},
                        {"pauseReason", ""},          {"connectedAtMs", 0},
                        {"minimumDelaySeconds", kMinimumDelaySeconds},
                        {"maximumDelaySeconds", kMaximumDelaySeconds},
                        {"warmupHours", 0},           {"linksBlocked", true}};
}

ordered_json StandinWhatsapp::sessionMembers(const Session& session)
{
    return ordered_json{{"session",
                         {{"connection", session.connection},
                          {"pairingCode", session.pairingCode},
                          {"pairingPhone", session.pairingPhone},
                          {"lastError", session.lastError}}},
                        {"managedSession", session.managed}};
}

StandinServer::Reply StandinWhatsapp::answer(const Session& session, ordered_json members)
{
    ordered_json all = sessionMembers(session);
    // Extra members go in last, so one named like a session member would replace it.
    for (auto& [key, value] : members.items())
        all[key] = value;
    return StandinServer::ok(std::move(all));
}

// Puts the session members beside the error, so a client can refresh its view of the session even
// when an action fails.
StandinServer::Reply StandinWhatsapp::refusal(const Session& session, int status, const std::string& error)
{
    ordered_json all = ordered_json::object();
    all["ok"] = false;
    all["error"] = error;
    const ordered_json members = sessionMembers(session);
    for (const auto& [key, value] : members.items())
        all[key] = value;
    StandinServer::Reply reply;
    reply.status = status;
    reply.body = QByteArray::fromStdString(all.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
    return reply;
}

StandinServer::Reply StandinWhatsapp::status(const ordered_json& body)
{
    return answer(sessionOf(body));
}

StandinServer::Reply StandinWhatsapp::pairingCode(const ordered_json& body)
{
    Session& session = sessionOf(body);
    const std::string phone = RequestForm::trimmedText(body, "phoneNumber");
    // Checked before anything is changed, so a bad number leaves an earlier code and connection in
    // place.
    if (!isDigitText(phone))
        return refusal(session, 400, "phone_invalid");
    ++m_pairings;
    // 32 characters, matching the remainder taken below. I, O, 0 and 1 are left out, as they are
    // easily confused when typed.
    static const char kLetters[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::string code;
    for (int i = 0, seed = m_pairings * 7919 + int(phone.size()) * 31; i < 8; ++i, seed = seed * 1103 + 12345)
        code += kLetters[(seed & 0x7fffffff) % 32];
    // Asking again also takes an open session back to "connecting", and sending is refused until
    // it is linked anew.
    session.connection = "connecting";
    // Replaces any earlier code, which then no longer links. The dash is for reading only; codeKey
    // drops it when comparing.
    session.pairingCode = code.substr(0, 4) + "-" + code.substr(4);
    session.pairingPhone = phone;
    session.lastError.clear();
    return answer(session);
}

// Ends the link but keeps the last error, the message figures and the queued messages.
StandinServer::Reply StandinWhatsapp::logout(const ordered_json& body)
{
    Session& session = sessionOf(body);
    session.connection = "logged_out";
    session.pairingCode.clear();
    session.pairingPhone.clear();
    session.managed["connectedAtMs"] = 0;
    return answer(session);
}

StandinServer::Reply StandinWhatsapp::sendStatusNotification(const ordered_json& body)
{
    Session& session = sessionOf(body);
    // Comes before the number checks, so an unlinked session gets 409 even when the phone is
    // invalid too.
    if (session.connection != "open")
        return refusal(session, 409, "whatsapp_not_connected");
    const std::string phone = RequestForm::trimmedText(body, "customerPhone");
    if (!isDigitText(phone) || !isDigitText(RequestForm::trimmedText(body, "countryDialCode")))
        return refusal(session, 400, "phone_invalid");
    // A phone marked as failing counts as a failed message and never reaches the outbox or the
    // queue count.
    if (m_failingPhones.count(phone)) {
        session.managed["failedMessagesCount"] = session.managed.value("failedMessagesCount", 0) + 1;
        return refusal(session, 502, "send_failed");
    }
    m_outbox.push_back({sessionKey(body), body});
    // No step here delivers a message, so the count grows with each one until a test sets it or
    // reset() runs.
    const int queued = session.managed.value("queuedMessagesCount", 0) + 1;
    session.managed["queuedMessagesCount"] = queued;
    // Set only when no time is set yet. With a minimum delay of 25 seconds, a first message at
    // 1000000 ms gives 1025000, and a second one leaves that unchanged.
    if (session.managed.value("nextQueuedMessageAtMs", qint64(0)) <= 0)
        session.managed["nextQueuedMessageAtMs"] = wallClockMs() + qint64(session.managed.value("minimumDelaySeconds", 0)) * 1000;
    return answer(session, ordered_json{{"queued", queued}});
}

std::optional<StandinServer::Reply> StandinWhatsapp::control(const QString& route, bool post, const ordered_json& body)
{
    // The one route that is read; the others need a POST, and a GET on them counts as unknown.
    if (route == u"outbox" && !post) {
        ordered_json list = ordered_json::array();
        for (const Queued& queued : m_outbox)
            list.push_back({{"session", queued.session}, {"body", queued.body}});
        return StandinServer::ok({{"outbox", std::move(list)}});
    }
    if (!post)
        return std::nullopt;
    if (route == u"link") {
        // The owner typed the pairing code on the phone: the link is up (or in the state given).
        for (Session* session : controlled(body)) {
            // An empty request links every known session as "open" without an error.
            link(*session, body.value("connection", std::string("open")), body.value("lastError", std::string()));
            // link() leaves the phone alone, so a test that skipped pairing can supply it here.
            if (body.contains("pairingPhone"))
                session->pairingPhone = body.at("pairingPhone").get<std::string>();
        }
        return StandinServer::ok();
    }
    if (route == u"figures") {
        // Any member of `managedSession`, as the test wants it served (even of the wrong kind).
        for (Session* session : controlled(body)) {
            for (const auto& [key, value] : body.items()) {
                // `key` chooses the session and must not end up among its figures.
                if (key != "key")
                    session->managed[key] = value;
            }
        }
        return StandinServer::ok();
    }
    if (route == u"pause") {
        for (Session* session : controlled(body)) {
            // Leaving both members out lifts the pause, since they fall back to 0 and an empty
            // reason.
            session->managed["pausedUntilMs"] = body.value("pausedUntilMs", qint64(0));
            session->managed["pauseReason"] = body.value("pauseReason", std::string());
        }
        return StandinServer::ok();
    }
    if (route == u"fail_phone") {
        const std::string phone = RequestForm::trimmedText(body, "phone");
        if (phone.empty())
            return StandinServer::refuse(400, "phone_required");
        // Must equal the `customerPhone` of a later message, without the dial code. The mark holds
        // for all sessions and is removed only by reset().
        m_failingPhones.insert(phone);
        return StandinServer::ok();
    }
    return std::nullopt;
}
