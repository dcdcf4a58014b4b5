/*
 * Keeps accounts and sessions as two JSON objects in the store and puts session checks around the
 * sync actions. A request resolves from token to e-mail to workshop id, and the store is read
 * again at each step, so a revoked session fails at the next request. installSyncAccounts wraps
 * the handlers it finds registered, so it has to run after the other sync actions are installed: a
 * handler assigned later would replace the wrapper and run unchecked.
 */
#include "sync_accounts.h"

#include "google_service.h"
#include "request_form.h"
#include "standin_store.h"
#include "sync_service.h"

#include <QtCore/QRandomGenerator>

using nlohmann::ordered_json;

namespace {

constexpr const char* kAccountsKey = "sync.accounts";  // e-mail -> {workshopId}
constexpr const char* kSessionsKey = "sync.sessions";  // session token -> e-mail
constexpr const char* kNextWorkshopKey = "sync.nextWorkshopId";

// A missing key, text that does not parse and a value that is not an object all read as an empty
// object; the parse is told not to throw.
ordered_json readObject(const StandinStore& store, const char* key)
{
    const std::optional<std::string> stored = store.value(key);
    if (!stored)
        return ordered_json::object();
    ordered_json parsed = ordered_json::parse(*stored, nullptr, false);
    return parsed.is_object() ? parsed : ordered_json::object();
}

void writeObject(StandinStore& store, const char* key, const ordered_json& value)
{
    store.setValue(key, value.dump());
}

std::string newSessionToken()
{
    QRandomGenerator* random = QRandomGenerator::system();
    return "sess_" + std::to_string(random->generate64()) + std::to_string(random->generate64());
}

} // namespace

std::string syncSessionEmail(const StandinStore& store, const ordered_json& body)
{
    const std::string token = RequestForm::trimmedText(body, "sessionToken");
    const ordered_json sessions = readObject(store, kSessionsKey);
    const auto found = sessions.find(token);
    // A missing or blank token is refused here even if the sessions held an entry under an empty
    // key.
    if (token.empty() || found == sessions.end() || !found->is_string())
        return {};
    return found->get<std::string>();
}

namespace {

std::string sessionEmail(const StandinStore& store, const ordered_json& body)
{
    return syncSessionEmail(store, body);
}

} // namespace

std::string syncSessionEmail(const StandinStore& store, const std::string& token)
{
    // Wraps the token in a one-member body, so both overloads share the same trimming and lookup.
    return sessionEmail(store, ordered_json{{"sessionToken", token}});
}

qint64 syncWorkshopOfEmail(const StandinStore& store, const std::string& email)
{
    const ordered_json accounts = readObject(store, kAccountsKey);
    const auto found = accounts.find(email);
    if (email.empty() || found == accounts.end() || !found->is_object() || !found->contains("workshopId"))
        return 0;
    // Ids are handed out from 1001 upwards, which leaves 0 free to mean no account.
    return found->at("workshopId").get<qint64>();
}

qint64 syncWorkshopOfSession(const StandinStore& store, const ordered_json& body)
{
    return syncWorkshopOfEmail(store, sessionEmail(store, body));
}

void installSyncAccounts(StandinServer::Service& sync, StandinStore& store, StandinGoogle& google, StandinSync& snapshots)
{
    // Every action but bootstrap needs a live session before its own handler is asked.
    for (auto& [name, handler] : sync.actions) {
        // These three deal with the session in their own handlers, assigned below: bootstrap has
        // none yet, the other two look it up themselves.
        if (name == "bootstrap" || name == "logout" || name == "delete_account")
            continue;
        // The copy is what the wrapper calls. Capturing `handler` by reference would make the
        // wrapper call itself once it is assigned.
        StandinServer::ActionHandler own = handler;
        handler = [&store, own](const ordered_json& body) {
            // The session comes first, so a dead token gets 401 even for an action without a
            // handler; 501 is seen under a live session.
            if (sessionEmail(store, body).empty())
                return StandinServer::refuse(401, "session_invalid");
            if (!own)
                return StandinServer::refuse(501, "not_implemented");
            return own(body);
        };
    }
    // Kept actions take a second argument and need their own wrapper. Without it a push with a
    // dead token would resolve to workshop 0 and be stored there.
    for (auto& [name, handler] : sync.keptActions) {
        StandinServer::KeptActionHandler own = handler;
        handler = [&store, own](const ordered_json& body, const StandinServer::KeptMember& member) {
            if (sessionEmail(store, body).empty())
                return StandinServer::refuse(401, "session_invalid");
            if (!own)
                return StandinServer::refuse(501, "not_implemented");
            return own(body, member);
        };
    }

    sync.actions["bootstrap"] = [&store, &google, &snapshots](const ordered_json& body) {
        if (RequestForm::trimmedText(body, "provider") != "google")
            return StandinServer::refuse(400, "provider_unsupported");
        const std::optional<std::string> email = google.emailOfAccessToken(RequestForm::trimmedText(body, "accessToken"));
        if (!email)
            return StandinServer::refuse(401, "google_token_invalid");
        ordered_json accounts = readObject(store, kAccountsKey);
        // A known e-mail keeps its workshop id, so several installations signing in with it share
        // one workshop.
        if (!accounts.contains(*email)) {
            const std::optional<std::string> next = store.value(kNextWorkshopKey);
            const qint64 id = next ? std::stoll(*next) : 1001;
            // The first account gets 1001 and leaves 1002 here for the next. delete_account does
            // not turn the counter back, so a deleted account's id is not given out again.
            store.setValue(kNextWorkshopKey, std::to_string(id + 1));
            accounts[*email] = {{"workshopId", id}};
            writeObject(store, kAccountsKey, accounts);
        }
        const qint64 workshopId = accounts.at(*email).at("workshopId").get<qint64>();
        ordered_json sessions = readObject(store, kSessionsKey);
        const std::string token = newSessionToken();
        // Earlier sessions of the same e-mail stay live beside the new one.
        sessions[token] = *email;
        writeObject(store, kSessionsKey, sessions);
        ordered_json reply{{"sessionToken", token},
                           {"user", {{"email", *email}}},
                           {"workshop", {{"id", workshopId}}}};
        return snapshots.withLatestSnapshot(StandinServer::ok(std::move(reply)), "latestSnapshot", workshopId);
    };

    sync.actions["logout"] = [&store](const ordered_json& body) {
        const std::string token = RequestForm::trimmedText(body, "sessionToken");
        ordered_json sessions = readObject(store, kSessionsKey);
        if (!sessions.contains(token))
            return StandinServer::refuse(401, "session_invalid");
        sessions.erase(token);
        writeObject(store, kSessionsKey, sessions);
        return StandinServer::ok({{"loggedOut", true}});
    };

    sync.actions["delete_account"] = [&store, &snapshots](const ordered_json& body) {
        const std::string email = sessionEmail(store, body);
        if (email.empty())
            return StandinServer::refuse(401, "session_invalid");
        if (RequestForm::trimmedText(body, "confirmation") != "delete")
            return StandinServer::refuse(400, "confirmation_required");
        ordered_json accounts = readObject(store, kAccountsKey);
        // The account entry holds the workshop id, so the snapshot has to be forgotten before the
        // entry is erased.
        if (const auto found = accounts.find(email); found != accounts.end()) {
            snapshots.forgetSnapshot(found->at("workshopId").get<qint64>());
            accounts.erase(found);
            writeObject(store, kAccountsKey, accounts);
        }
        ordered_json sessions = readObject(store, kSessionsKey);
        ordered_json kept = ordered_json::object();
        // Drops the sessions of every installation of this account, not just the one asking, by
        // copying the others into a new object.
        for (auto& [token, owner] : sessions.items()) {
            if (owner != email)
                kept[token] = owner;
        }
        writeObject(store, kSessionsKey, kept);
        return StandinServer::ok({{"deleted", true}});
    };
}
