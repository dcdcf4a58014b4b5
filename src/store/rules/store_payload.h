#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <string_view>

class OnlineStoreCatalog;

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

// The labels (names, else ids) of categories sent with an image whose image the reply's echo of
// the stored catalog lacks; empty when nothing is missing or the echo cannot be read. Never throws.
QStringList missingSyncedStoreCategoryImages(const nlohmann::ordered_json& sent, std::string_view replyBody);
