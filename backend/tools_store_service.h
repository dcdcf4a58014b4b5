#pragma once

#include "standin_server.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <functional>
#include <map>
#include <optional>
#include <string>

class QHttpServerRequest;
class StandinStore;

// The stand-in of the vendor's tools store: a demo catalog (banners with wide desktop
// pictures, a three-level category tree, services priced in USD and IQD) behind the country
// each account confirms once, and the pictures the catalog names under /tools-store/images/.
// Every action needs a live sync session. Each account keeps a wallet with its movements, its
// orders (charged once per idempotency key) and its deposits, whose checkout page is served
// under /pay/<referenceId> with Pay, Cancel and Test. Test routes under
// /__control/tools_store/: `catalog` (the failed refresh: a `warning` and no services),
// `order` (advance an order), `deposit` (settle a deposit), `hold` (delay the next reply of an
// action, which still takes effect), `wallet` (set the balance), `purchases` and `deposits`
// (switch them off).
class StandinToolsStore
{
public:
    // `origin` gives the server's own address ("http://127.0.0.1:<port>") for the pictures.
    StandinToolsStore(StandinStore& store, std::function<std::string()> origin)
        : m_store(store), m_origin(std::move(origin))
    {
    }

    StandinServer::Service service();
    // GET /tools-store/images/<name>: a picture of the demo catalog; /pay/<referenceId>: the
    // checkout page of a deposit and its three buttons; none for another path.
    std::optional<StandinServer::Reply> handleImage(const QHttpServerRequest& request);
    // `route` is what follows "tools_store/".
    std::optional<StandinServer::Reply> control(const QString& route, const nlohmann::ordered_json& body);
    void reset();

private:
    StandinServer::Reply home(const nlohmann::ordered_json& body);
    StandinServer::Reply setup(const nlohmann::ordered_json& body);
    nlohmann::ordered_json storeData(const std::string& email, const std::string& country) const;
    nlohmann::ordered_json services(const std::string& country) const;
    std::string countryOf(const std::string& email) const;
    static QByteArray picture(const QString& name);

    // The account's actions (tools_store_account.cpp).
    StandinServer::Reply placeOrder(const nlohmann::ordered_json& body);
    StandinServer::Reply refreshOrders(const nlohmann::ordered_json& body);
    StandinServer::Reply walletHistory(const nlohmann::ordered_json& body);
    StandinServer::Reply createDeposit(const nlohmann::ordered_json& body);
    StandinServer::Reply depositStatus(const nlohmann::ordered_json& body);
    std::optional<StandinServer::Reply> accountControl(const QString& route, const nlohmann::ordered_json& body);
    std::optional<StandinServer::Reply> payPage(const QHttpServerRequest& request);
    // The stored account of a confirmed country (made with its opening movements on first use).
    nlohmann::ordered_json account(const std::string& email, const std::string& country) const;
    void saveAccount(const std::string& email, const nlohmann::ordered_json& account);
    nlohmann::ordered_json depositConfig(const std::string& country) const;
    // Settles a deposit: "pay" credits it, "test" ends it without money, any other word is the
    // status it ends in (not credited). False for an unknown reference.
    bool settleDeposit(const std::string& referenceId, const std::string& how);
    // The delay a `hold` asked for the next reply of the action (0 when none), used once.
    int takeHold(const std::string& action);

    StandinStore& m_store;
    std::function<std::string()> m_origin;
    bool m_catalogFails = false;
    bool m_purchasesDisabled = false;
    bool m_depositsBlocked = false;
    std::string m_depositsBlockedReason;
    std::map<std::string, int> m_holds;
};
