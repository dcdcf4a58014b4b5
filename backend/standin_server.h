#pragma once

#include <QtHttpServer/QAbstractHttpServer>

#include <nlohmann/json.hpp>

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QHttpServerResponder;
namespace JsonScan {
class Observer;
}
class StandinGoogle;
class StandinStore;
class StandinVendorSite;
class StandinToolsStore;
class StandinSync;
class StandinWhatsapp;
class StandinStoreService;

// The stand-in vendor backend's HTTP side: /api/ with its one request form, and with
// `control` the test routes under /__control/. Replies are written through responders kept
// from makeResponder, so a reply can be held open (a scripted delay, later the long poll)
// while the event loop serves other connections.
class StandinServer final : public QAbstractHttpServer
{
    Q_OBJECT
public:
    static constexpr qint64 kDefaultMaxBodyBytes = 32 * 1024 * 1024;
    static constexpr std::size_t kMaxLoggedRequests = 2000;
    static constexpr qint64 kMaxLoggedBodyBytes = 64 * 1024 * 1024;

    struct Options
    {
        std::string token;  // the token tracking and WhatsApp must carry; empty: not checked
        bool control = false;
        qint64 maxBodyBytes = kDefaultMaxBodyBytes;
    };

    // How a service's callers identify themselves.
    enum class Identification {
        None,
        Session,  // `sessionToken` on every action but `bootstrap`; never `token`
        Install,  // `installId`, and the server's token when it has one
    };

    // One answer: a status and a body, or one of the scripted faults.
    struct Reply
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json; charset=utf-8";
        int delayMs = 0;        // held this long before it is written (or dropped)
        bool drop = false;      // the connection is closed without an answer
        bool truncate = false;  // headers announce the whole body, half of it is sent
        QByteArray location;    // a redirect's target
        // The body goes on with this file's bytes as they lie on disk, then `bodyTail`: a stored
        // snapshot is served without being read into memory or parsed.
        QString bodyFile;
        QByteArray bodyTail;
        // Held until the service calls back with the real answer (the long poll).
        std::function<void(std::function<void(Reply)>)> deferred;
    };
    using ActionHandler = std::function<Reply(const nlohmann::ordered_json& body)>;
    // A member too large to be parsed (a whole workshop's snapshot): its text in the request's
    // body, and what the service's observer saw of it while the form was checked.
    struct KeptMember
    {
        std::optional<std::string_view> text;
        std::shared_ptr<JsonScan::Observer> seen;
    };
    using KeptActionHandler = std::function<Reply(const nlohmann::ordered_json& body, const KeptMember& member)>;
    struct Service
    {
        Identification identification = Identification::None;
        // Every known action; an empty handler answers 501 `not_implemented`.
        std::map<std::string, ActionHandler> actions;
        // The refusal of an action the service does not know.
        std::string unknownActionError = "unknown_action";
        // Actions whose `keptMember` stays out of the parsed body. The form's checks and
        // refusals are the same; for the other actions the member is parsed as usual.
        std::map<std::string, KeptActionHandler> keptActions{};
        std::string keptMember{};
        std::function<std::shared_ptr<JsonScan::Observer>()> observeKeptMember{};
    };

    StandinServer(const Options& options, StandinStore& store, QObject* parent = nullptr);
    ~StandinServer() override;

    static Reply ok(nlohmann::ordered_json members = nlohmann::ordered_json::object());
    static Reply refuse(int status, const std::string& error);
    // `reply` (an object body) with one more member whose value is the text of `path`.
    static Reply withFileMember(Reply reply, std::string_view key, const QString& path);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct Script
    {
        std::string service;
        std::string action;
        Reply reply;
        int times = 1;
    };
    struct HeldReply;
    struct FileStream;

    Reply handleApi(const QHttpServerRequest& request);
    Reply handlePost(const QHttpServerRequest& request, const std::string& service);
    Reply handleControl(const QHttpServerRequest& request);
    Reply appConfig();
    std::optional<Reply> takeScript(const std::string& service, const std::string& action);
    Reply addScript(const nlohmann::ordered_json& body);
    Reply setOptions(const nlohmann::ordered_json& body);
    void logRequest(const QHttpServerRequest& request);
    void reset();
    void send(const QHttpServerRequest& request, QTcpSocket* socket, Reply reply);
    void write(QHttpServerResponder& responder, QTcpSocket* socket, const Reply& reply);
    void streamFile(QHttpServerResponder& responder, QTcpSocket* socket, const Reply& reply);
    void pump(quint64 id);

    const Options m_startOptions;
    Options m_options;
    StandinStore& m_store;
    std::map<std::string, Service> m_services;
    std::deque<Script> m_scripts;
    std::vector<nlohmann::ordered_json> m_log;
    std::list<std::unique_ptr<HeldReply>> m_held;
    std::list<std::unique_ptr<FileStream>> m_streams;
    std::unique_ptr<StandinGoogle> m_google;
    quint64 m_heldCount = 0;
    std::unique_ptr<StandinWhatsapp> m_whatsapp;
    std::unique_ptr<StandinVendorSite> m_vendorSite;
    std::unique_ptr<StandinToolsStore> m_toolsStore;
    std::unique_ptr<StandinStoreService> m_storeService;
    std::unique_ptr<StandinSync> m_sync;
};
