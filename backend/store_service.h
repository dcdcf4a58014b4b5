#pragma once

#include "standin_server.h"

#include <nlohmann/json.hpp>

#include <QtCore/QString>

#include <optional>
#include <string>

class QHttpServerRequest;
class StandinStore;

// The stand-in of the vendor's online store: the `store_profile` upsert under the cloud session
// (one store per installation and account, the slug held by the first installation that
// publishes it, category images kept only as 512×512 JPEGs of at most 260,000 bytes), the
// `store_order` read of a store's orders, and the public side customers use: the store page
// /s/<slug> with its pictures under /s/<slug>/images/<id>.jpg, and its order form POST /s/<slug>/orders, which prices the lines from the
// published catalog. Stores and orders live in the stand-in's store.
class StandinStoreService
{
public:
    static constexpr std::size_t kMaxCategoryImageBytes = 260000;
    static constexpr int kCategoryImageSide = 512;

    explicit StandinStoreService(StandinStore& store) : m_store(store) {}

    // The POST service of /api/ (`store_profile`, action `upsert`).
    StandinServer::Service service();
    // The GET of /api/?service=store_order and the public routes; none for any other request.
    std::optional<StandinServer::Reply> handle(const QHttpServerRequest& request);

private:
    StandinServer::Reply upsert(const nlohmann::ordered_json& body);
    StandinServer::Reply orders(const QHttpServerRequest& request);
    StandinServer::Reply publicPage(const std::string& slug);
    // GET /s/<slug>/images/<id>.jpg: the stored picture of a banner, category or product.
    StandinServer::Reply image(const std::string& slug, const QString& file);
    StandinServer::Reply placeOrder(const std::string& slug, const QHttpServerRequest& request);
    nlohmann::ordered_json stores() const;
    void saveStores(const nlohmann::ordered_json& stores);

    StandinStore& m_store;
    qint64 m_lastOrderMs = 0;
    int m_orderCount = 0;
};
