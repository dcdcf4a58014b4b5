#pragma once

#include "standin_server.h"

#include <nlohmann/json.hpp>

#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>

class QTimer;
class QWebSocket;
class StandinStore;

// The stand-in's snapshots of the sync service: `pull` and `push` over one growing revision per
// workshop, with the refusals the application answers (`stale_revision`,
// `empty_snapshot_rejected`, `empty_core_snapshot_rejected`, `core_data_loss_rejected` when that
// mode is on). The test routes under /__control/sync/ push a snapshot as another installation
// of an account and switch the modes.
class StandinSync
{
public:
    explicit StandinSync(StandinStore& store) : m_store(store) {}

    // Fills the `pull` and `push` handlers (before the accounts wrap them with the session check).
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

    // The newest revision of a workshop (0 when none) and its snapshot.
    qint64 latestRevision(qint64 workshopId) const;
    std::optional<nlohmann::ordered_json> latestSnapshot(qint64 workshopId) const;

private:
    StandinServer::Reply push(qint64 workshopId, const nlohmann::ordered_json& body, bool checked);
    StandinServer::Reply pull(qint64 workshopId, const nlohmann::ordered_json& body) const;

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
};
