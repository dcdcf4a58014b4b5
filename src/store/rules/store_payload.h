#pragma once

#include "data/retail_records.h"
#include "store/rules/store_catalog.h"

#include <nlohmann/json_fwd.hpp>

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <string_view>
#include <vector>

// What a publish sends: the store's profile and the part of the catalog the public store shows.

// The values of the profile besides the catalog, as the operations gather them.
struct StoreProfileValues
{
    QString sessionToken;
    QString installId;
    QString storeSlug;
    QString shopName;
    QString shopPhone;        // normalised
    QString shopAddress;
    QString shopLogoDataUri;  // the 128-pixel PNG, or empty
    qint64 primaryColor = 0;
    qint64 accentColor = 0;
};

// The `catalog` object: the currency (an unknown code counts as USD), the categories the
// published products use (unnamed ones for category names no published category carries), the
// publishable products with the prices and stock of their retail products, the visible banners.
nlohmann::ordered_json buildOnlineStoreCatalogPayload(const OnlineStoreCatalog& catalog, const QString& currencyCode);

// The whole upsert request, members in the order the service reads them.
nlohmann::ordered_json buildStoreProfilePayload(const StoreProfileValues& values, nlohmann::ordered_json catalog);

// The bytes of a request: compact JSON, text that is not UTF-8 replaced.
QByteArray storeProfileRequestBytes(const nlohmann::ordered_json& request);

// The categories a request sent with an image: their labels (names, else ids) by trimmed id and
// by lower-cased trimmed name, each in the order met; a later label under a taken key is dropped.
struct SentCategoryImages
{
    struct Labels
    {
        QStringList keys;
        QHash<QString, QString> labels;
        void put(const QString& key, const QString& label);
    };
    Labels byId;
    Labels byName;
    bool isEmpty() const { return byId.keys.isEmpty() && byName.keys.isEmpty(); }
};
SentCategoryImages sentCategoryImages(const nlohmann::ordered_json& sent);

// The labels of categories sent with an image whose image the reply's echo of the stored
// catalog lacks; empty when nothing is missing or the echo cannot be read. Never throws.
QStringList missingSyncedStoreCategoryImages(SentCategoryImages sent, std::string_view replyBody);
QStringList missingSyncedStoreCategoryImages(const nlohmann::ordered_json& sent, std::string_view replyBody);

// A publish's own copy of what its payload reads, taken on the interface thread in
// microseconds (the records share their texts, pictures included, with the live lists) and
// then read by a worker alone: the live lists may be replaced meanwhile. Not copyable: the
// catalog points into the retail products held here.
class StorePublishSnapshot
{
public:
    // The catalog's records and the retail products its products link (one per id, the one
    // the live index finds); `generalCategoryName` as the live catalog was given it.
    StorePublishSnapshot(const OnlineStoreCatalog& live, const QString& generalCategoryName, QString currencyCode,
                         StoreProfileValues values);
    StorePublishSnapshot(const StorePublishSnapshot&) = delete;
    StorePublishSnapshot& operator=(const StorePublishSnapshot&) = delete;

    const OnlineStoreCatalog& catalog() const { return m_catalog; }
    const QString& currencyCode() const { return m_currencyCode; }
    StoreProfileValues& values() { return m_values; }
    const StoreProfileValues& values() const { return m_values; }

private:
    std::vector<RetailProductModel> m_retail;
    OnlineStoreCatalog m_catalog;
    QString m_currencyCode;
    StoreProfileValues m_values;
};

// What one publish sends and then checks in the echo, built from a snapshot on any thread.
struct StorePublishRequest
{
    QByteArray body;
    SentCategoryImages sentImages;
};
StorePublishRequest buildStorePublishRequest(const StorePublishSnapshot& snapshot);
