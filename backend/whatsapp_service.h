#pragma once

#include "standin_server.h"

#include <nlohmann/json.hpp>

#include <QtCore/QString>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QHttpServerRequest;

// The stand-in of the vendor's WhatsApp sending service: one linked session per account e-mail
// (per install id when no e-mail is sent), the pairing by code, the queue of customer messages
// and its figures. Every reply carries the caller's `session` and `managedSession`. The phone's
// side of a link is a page of its own, /whatsapp/link, where the pairing code is typed as on
// the phone's "Link with phone number" screen. The test routes under /__control/whatsapp/
// complete a link, set the figures and pauses, make one phone fail and read the queued
// messages back.
class StandinWhatsapp
{
public:
    StandinServer::Service service();
    // The phone's linking page: GET shows the code field, POST (a form with `code`) links the
    // number that waits for that code. None for any other path.
    std::optional<StandinServer::Reply> handlePage(const QHttpServerRequest& request);
    // `route` is what follows "whatsapp/"; none for a route this service does not know.
    std::optional<StandinServer::Reply> control(const QString& route, bool post, const nlohmann::ordered_json& body);
    void reset();

private:
    struct Session
    {
        std::string connection = "logged_out";
        std::string pairingCode;
        std::string pairingPhone;
        std::string lastError;
        nlohmann::ordered_json managed;
    };
    struct Queued
    {
        std::string session;
        nlohmann::ordered_json body;
    };

    static std::string sessionKey(const nlohmann::ordered_json& body);
    Session& sessionOf(const nlohmann::ordered_json& body);
    // The sessions a control request names (`key`: an e-mail or an install id), made when
    // missing; every known session when it names none.
    std::vector<Session*> controlled(const nlohmann::ordered_json& body);
    static nlohmann::ordered_json newManaged();
    static nlohmann::ordered_json sessionMembers(const Session& session);
    static StandinServer::Reply answer(const Session& session, nlohmann::ordered_json members = nlohmann::ordered_json::object());
    static StandinServer::Reply refusal(const Session& session, int status, const std::string& error);

    StandinServer::Reply status(const nlohmann::ordered_json& body);
    StandinServer::Reply pairingCode(const nlohmann::ordered_json& body);
    StandinServer::Reply logout(const nlohmann::ordered_json& body);
    StandinServer::Reply sendStatusNotification(const nlohmann::ordered_json& body);
    // The owner typed the code on the phone: the link is up, or in the state given.
    static void link(Session& session, const std::string& connection, const std::string& lastError);

    std::map<std::string, Session> m_sessions;
    std::vector<Queued> m_outbox;
    std::set<std::string> m_failingPhones;
    int m_pairings = 0;
};
