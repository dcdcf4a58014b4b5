#pragma once

#include "standin_server.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <functional>
#include <optional>
#include <string>

class QHttpServerRequest;
class StandinStore;

// The stand-in of the vendor's tools store: a demo catalog (banners with wide desktop
// pictures, a three-level category tree, services priced in USD and IQD) behind the country
// each account confirms once, and the pictures the catalog names under /tools-store/images/.
// Every action needs a live sync session. The test route /__control/tools_store/catalog
// switches the catalog to its failed refresh (a `warning` and no services).
class StandinToolsStore
{
public:
    // `origin` gives the server's own address ("http://127.0.0.1:<port>") for the pictures.
    StandinToolsStore(StandinStore& store, std::function<std::string()> origin)
        : m_store(store), m_origin(std::move(origin))
    {
    }

    StandinServer::Service service();
    // GET /tools-store/images/<name>: a picture of the demo catalog; none for another path.
    std::optional<StandinServer::Reply> handleImage(const QHttpServerRequest& request);
    // `route` is what follows "tools_store/".
    std::optional<StandinServer::Reply> control(const QString& route, const nlohmann::ordered_json& body);
    void reset() { m_catalogFails = false; }

private:
    StandinServer::Reply home(const nlohmann::ordered_json& body);
    StandinServer::Reply setup(const nlohmann::ordered_json& body);
    nlohmann::ordered_json storeData(const std::string& email, const std::string& country) const;
    std::string countryOf(const std::string& email) const;
    static QByteArray picture(const QString& name);

    StandinStore& m_store;
    std::function<std::string()> m_origin;
    bool m_catalogFails = false;
};
