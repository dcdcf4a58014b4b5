#pragma once

#include "standin_server.h"

#include <nlohmann/json.hpp>

#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QTimer;
class QWebSocket;
class StandinStore;

// The stand-in's snapshots of the sync service: `pull` and `push` over one growing revision per
// workshop, with the refusals the application answers (`stale_revision`,
// `empty_snapshot_rejected`, `empty_core_snapshot_rejected`, `core_data_loss_rejected` when that
// mode is on). The test routes under /__control/sync/ push a snapshot as another installation
// of an account and switch the modes.
//
// A whole workshop with its photos is half a gigabyte of text, so a snapshot lives in a file of
// its own (under the data folder, or a temporary one when the store is in memory) and only a
// summary of it (revision, times, row counts, whether it holds anything) in memory and in the
// store. A push is checked by scanning its text once, never built as a document, and written
// from the request's own bytes; a pull streams the file inside its reply.
class StandinSync
{
public:
    explicit StandinSync(StandinStore& store);
    ~StandinSync();

    // Fills the `pull`, `push` and `wait` handlers (before the accounts wrap them with the
    // session check).
    void install(StandinServer::Service& sync);
    // A socket on "/sync-ws": `auth` with a live session gives `ready`, every stored snapshot
    // of its workshop a `sync_event`, a bad session an `error` and the close. Owned from here.
    void acceptSocket(QWebSocket* socket);
    // The mode "upgradeRefused": the socket's upgrade is answered as a plain HTTP refusal, as a
    // proxy without WebSocket support answers it.
    bool refusesSocketUpgrade() const { return m_socketMode == "upgradeRefused"; }
    // `route` is what follows "sync/".
    std::optional<StandinServer::Reply> control(const QString& route, const nlohmann::ordered_json& body);
    void reset();

    // The newest revision of a workshop (0 when none).
    qint64 latestRevision(qint64 workshopId) const;
    // `reply` with the workshop's newest snapshot as its member `key`; unchanged without one.
    StandinServer::Reply withLatestSnapshot(StandinServer::Reply reply, std::string_view key, qint64 workshopId);
    // Forgets the workshop's snapshot; its revision goes on from where it was.
    void forgetSnapshot(qint64 workshopId);

    // What is kept of a stored snapshot besides its file.
    struct Summary
    {
        qint64 revision = 0;
        qint64 createdAtMs = 0;
        qint64 localDataVersionMs = 0;
        bool meaningful = false;
        long long coreRows = 0;
        std::map<std::string, long long> rows;  // the core lists the snapshot has
        std::string file;                       // its name in the snapshot folder
        qint64 bytes = 0;
    };

private:
    class Scan;
    StandinServer::Reply push(qint64 workshopId, const nlohmann::ordered_json& body, const StandinServer::KeptMember& data);
    StandinServer::Reply store(qint64 workshopId, std::string_view data, const Scan& seen, qint64 localDataVersionMs,
                               bool markedEmpty);
    StandinServer::Reply pull(qint64 workshopId, const nlohmann::ordered_json& body);
    const Summary* latest(qint64 workshopId);
    // Writes the file and keeps its summary; none when the file cannot be written.
    std::optional<Summary> writeSnapshot(qint64 workshopId, qint64 revision, qint64 createdAtMs, qint64 localDataVersionMs,
                                         std::string_view data, const Scan& seen, bool markedEmpty);
    QString folder();

    StandinServer::Reply wait(qint64 workshopId, const nlohmann::ordered_json& body);
    void announce(qint64 workshopId, qint64 revision);

    struct Waiter
    {
        quint64 id = 0;
        qint64 workshopId = 0;
        std::function<void(StandinServer::Reply)> answer;
        std::unique_ptr<QTimer> timeout;
    };
    struct Listener
    {
        QWebSocket* socket = nullptr;
        qint64 workshopId = 0;  // 0 until `auth`
    };

    StandinStore& m_store;
    bool m_refuseCoreDataLoss = false;
    std::string m_socketMode;  // "", "upgradeRefused", "nonJson", "errorCode", "instantClose"
    std::list<Waiter> m_waiters;
    std::list<Listener> m_listeners;
    quint64 m_nextWaiter = 0;
    // Read from the store on first use; none: the workshop has no snapshot.
    std::map<qint64, std::optional<Summary>> m_summaries;
    QString m_folder;
    bool m_temporary = false;  // removed with this object
};
