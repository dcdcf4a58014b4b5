#include "sync_service.h"

#include "request_form.h"
#include "standin_store.h"
#include "sync_accounts.h"

#include <QtCore/QDateTime>
#include <QtCore/QTimer>
#include <QtWebSockets/QWebSocket>

#include <algorithm>
#include <array>
#include <vector>

using nlohmann::ordered_json;

namespace {

const std::array<const char*, 24> kCoreLists = {
    "devices", "devicePayments", "customers", "productLocations", "inventoryItems", "inventoryPurchases",
    "inventorySales", "inventorySaleReturns", "inventoryDamages", "inventoryAssemblies", "retailProducts",
    "retailSales", "retailSaleItems", "retailSaleReturns", "retailSaleReturnItems", "retailSupplierPurchases",
    "expenseCategories", "expenses", "externalDebts", "externalDebtPayments", "installmentPlans",
    "installmentPayments", "raffleCampaigns", "discountCoupons"};

std::string revisionKey(qint64 workshopId)
{
    return "sync.revision." + std::to_string(workshopId);
}

long long rowCount(const ordered_json& data)
{
    long long rows = 0;
    for (const char* key : kCoreLists) {
        const auto list = data.find(key);
        if (list != data.end() && list->is_array())
            rows += static_cast<long long>(list->size());
    }
    return rows;
}

// Rows, or a setting with a value other than the blank and "0" ones.
bool hasMeaningfulData(const ordered_json& data)
{
    if (rowCount(data) > 0)
        return true;
    const auto settings = data.find("settings");
    if (settings == data.end() || !settings->is_object())
        return false;
    for (const auto& [key, value] : settings->items()) {
        const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
        if (!text.empty() && text != "0" && text != "null" && text != "[]" && text != "{}")
            return true;
    }
    return false;
}

qint64 integerOf(const ordered_json& body, const char* key)
{
    const auto found = body.find(key);
    if (found == body.end())
        return 0;
    if (found->is_number_integer())
        return found->get<qint64>();
    if (found->is_number())
        return static_cast<qint64>(found->get<double>());
    return 0;
}

} // namespace

qint64 StandinSync::latestRevision(qint64 workshopId) const
{
    const std::optional<std::string> stored = m_store.value(revisionKey(workshopId));
    return stored && !stored->empty() ? std::stoll(*stored) : 0;
}

std::optional<ordered_json> StandinSync::latestSnapshot(qint64 workshopId) const
{
    const std::optional<std::string> stored = m_store.value(syncSnapshotKey(workshopId));
    if (!stored || stored->empty())
        return std::nullopt;
    ordered_json parsed = ordered_json::parse(*stored, nullptr, false);
    if (!parsed.is_object())
        return std::nullopt;
    return parsed;
}

void StandinSync::install(StandinServer::Service& sync)
{
    sync.actions["pull"] = [this](const ordered_json& body) {
        return pull(syncWorkshopOfSession(m_store, body), body);
    };
    sync.actions["push"] = [this](const ordered_json& body) {
        return push(syncWorkshopOfSession(m_store, body), body, true);
    };
    sync.actions["wait"] = [this](const ordered_json& body) {
        return wait(syncWorkshopOfSession(m_store, body), body);
    };
}

StandinServer::Reply StandinSync::wait(qint64 workshopId, const ordered_json& body)
{
    const qint64 latest = latestRevision(workshopId);
    if (latest > integerOf(body, "afterRevision"))
        return StandinServer::ok({{"latestRevision", latest}, {"event", {{"revision", latest}}}});
    const qint64 timeoutMs = std::clamp<qint64>(integerOf(body, "timeoutMs"), 0, 30000);
    StandinServer::Reply held;
    held.deferred = [this, workshopId, timeoutMs](std::function<void(StandinServer::Reply)> answer) {
        Waiter& waiter = m_waiters.emplace_back();
        waiter.id = ++m_nextWaiter;
        waiter.workshopId = workshopId;
        waiter.answer = std::move(answer);
        waiter.timeout = std::make_unique<QTimer>();
        waiter.timeout->setSingleShot(true);
        QObject::connect(waiter.timeout.get(), &QTimer::timeout, [this, id = waiter.id] {
            for (auto it = m_waiters.begin(); it != m_waiters.end(); ++it) {
                if (it->id != id)
                    continue;
                it->answer(StandinServer::ok({{"latestRevision", latestRevision(it->workshopId)}}));
                it->timeout.release()->deleteLater();  // not from inside its own signal
                m_waiters.erase(it);
                return;
            }
        });
        waiter.timeout->start(int(timeoutMs));
    };
    return held;
}

void StandinSync::announce(qint64 workshopId, qint64 revision)
{
    for (auto it = m_waiters.begin(); it != m_waiters.end();) {
        if (it->workshopId != workshopId) {
            ++it;
            continue;
        }
        it->answer(StandinServer::ok({{"latestRevision", revision}, {"event", {{"revision", revision}}}}));
        it = m_waiters.erase(it);
    }
    const QString event = QString::fromStdString(ordered_json{{"type", "sync_event"}, {"revision", revision}}.dump());
    std::vector<QWebSocket*> listening;
    for (const Listener& listener : m_listeners) {
        if (listener.workshopId == workshopId)
            listening.push_back(listener.socket);
    }
    for (QWebSocket* socket : listening)
        socket->sendTextMessage(event);
}

void StandinSync::acceptSocket(QWebSocket* socket)
{
    if (m_socketMode == "instantClose") {
        socket->close();
        socket->deleteLater();
        return;
    }
    m_listeners.push_back({socket, 0});
    QObject::connect(socket, &QWebSocket::disconnected, socket, [this, socket] {
        m_listeners.remove_if([socket](const Listener& l) { return l.socket == socket; });
        socket->deleteLater();
    });
    QObject::connect(socket, &QWebSocket::textMessageReceived, socket, [this, socket](const QString& text) {
        const ordered_json message = ordered_json::parse(text.toStdString(), nullptr, false);
        if (!message.is_object() || message.value("type", std::string()) != "auth")
            return;
        const qint64 workshopId = syncWorkshopOfSession(m_store, message);
        if (workshopId <= 0) {
            socket->sendTextMessage(QString::fromStdString(ordered_json{{"type", "error"}, {"error", "session_invalid"}}.dump()));
            socket->close();
            return;
        }
        if (m_socketMode == "nonJson") {
            socket->sendTextMessage(QStringLiteral("this is not json"));
            return;
        }
        if (m_socketMode == "errorCode") {
            socket->sendTextMessage(QString::fromStdString(ordered_json{{"type", "error"}, {"error", "server_restarting"}}.dump()));
            socket->close();
            return;
        }
        for (Listener& listener : m_listeners) {
            if (listener.socket == socket)
                listener.workshopId = workshopId;
        }
        socket->sendTextMessage(QString::fromStdString(ordered_json{{"type", "ready"}, {"latestRevision", latestRevision(workshopId)}}.dump()));
    });
}

StandinServer::Reply StandinSync::pull(qint64 workshopId, const ordered_json& body) const
{
    const qint64 latest = latestRevision(workshopId);
    ordered_json reply{{"latestRevision", latest}};
    if (latest > integerOf(body, "sinceRevision")) {
        if (std::optional<ordered_json> snapshot = latestSnapshot(workshopId))
            reply["snapshot"] = std::move(*snapshot);
    }
    return StandinServer::ok(std::move(reply));
}

StandinServer::Reply StandinSync::push(qint64 workshopId, const ordered_json& body, bool checked)
{
    const auto data = body.find("data");
    if (data == body.end() || !data->is_object())
        return StandinServer::refuse(400, "data_required");
    const qint64 latest = latestRevision(workshopId);
    if (checked) {
        if (integerOf(body, "baseRevision") != latest)
            return StandinServer::refuse(409, "stale_revision");
        if (!hasMeaningfulData(*data))
            return StandinServer::refuse(422, "empty_snapshot_rejected");
        const std::optional<ordered_json> previous = latestSnapshot(workshopId);
        const long long previousRows = previous && previous->contains("data") ? rowCount(previous->at("data")) : 0;
        const long long rows = rowCount(*data);
        if (rows == 0 && previousRows > 0)
            return StandinServer::refuse(422, "empty_core_snapshot_rejected");
        if (m_refuseCoreDataLoss && rows < previousRows)
            return StandinServer::refuse(422, "core_data_loss_rejected");
    }
    const qint64 revision = latest + 1;
    const qint64 createdAtMs = QDateTime::currentMSecsSinceEpoch();
    ordered_json snapshot{{"revision", revision},
                          {"localDataVersionMs", integerOf(body, "localDataVersionMs")},
                          {"createdAtMs", createdAtMs},
                          {"data", *data}};
    if (!checked && body.value("isEmpty", false))
        snapshot["isEmpty"] = true;
    m_store.setValue(syncSnapshotKey(workshopId), snapshot.dump());
    m_store.setValue(revisionKey(workshopId), std::to_string(revision));
    announce(workshopId, revision);
    return StandinServer::ok({{"revision", revision}, {"createdAtMs", createdAtMs}});
}

std::optional<StandinServer::Reply> StandinSync::control(const QString& route, const ordered_json& body)
{
    if (route == u"options") {
        if (body.contains("refuseCoreDataLoss"))
            m_refuseCoreDataLoss = body.at("refuseCoreDataLoss").get<bool>();
        if (body.contains("socketMode"))
            m_socketMode = body.at("socketMode").get<std::string>();
        return StandinServer::ok();
    }
    if (route == u"push") {
        // Another installation of the account pushes: no base revision is checked.
        const qint64 workshopId = syncWorkshopOfEmail(m_store, RequestForm::trimmedText(body, "email"));
        if (workshopId <= 0)
            return StandinServer::refuse(404, "account_not_found");
        return push(workshopId, body, false);
    }
    if (route == u"state") {
        const qint64 workshopId = syncWorkshopOfEmail(m_store, RequestForm::trimmedText(body, "email"));
        ordered_json reply{{"latestRevision", latestRevision(workshopId)}};
        if (std::optional<ordered_json> snapshot = latestSnapshot(workshopId))
            reply["snapshot"] = std::move(*snapshot);
        return StandinServer::ok(std::move(reply));
    }
    return std::nullopt;
}

void StandinSync::reset()
{
    m_refuseCoreDataLoss = false;
    m_socketMode.clear();
    for (Waiter& waiter : m_waiters)
        waiter.answer(StandinServer::ok({{"latestRevision", 0}}));
    m_waiters.clear();
    std::vector<QWebSocket*> open;
    for (const Listener& listener : m_listeners)
        open.push_back(listener.socket);
    for (QWebSocket* socket : open)
        socket->close();  // its disconnection takes it off the list
}
