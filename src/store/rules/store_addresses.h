#pragma once

#include <QtCore/QString>
#include <QtCore/QUrl>

// The store's addresses, all derived from the backend's tracking service address (the built-in
// one when blank), and the store's name and slug in use.

// The `store_profile` endpoint, or empty for an unusable backend address.
QString storeProfileApiUrl(const QString& trackingApiUrl);
// The `store_order` read: `service` replaced in place, then `slug`, `sessionToken` and `limit`.
// Empty for an unusable backend address or a blank slug.
QUrl storeOrderApiUrl(const QString& trackingApiUrl, const QString& slug, const QString& sessionToken, int limit = 100);
// The public store page: the backend's scheme, host and port, its path less a last segment
// "api", "api.php" or "index.php", then "/s/" and the slug; with `includeSetup` the query
// setup=1&source=app.
QString buildWorkshopStorePublicUrl(const QString& trackingApiUrl, const QString& slug, bool includeSetup = false);
// The host of the public store pages (what the setup card shows before "/s/").
QString workshopStorePublicHost(const QString& trackingApiUrl);

// The store's own name trimmed; else the workshop's; else `defaultName`.
QString effectiveOnlineStoreName(const QString& onlineStoreName, const QString& workshopName, const QString& defaultName);
// "shop-" and the first 10 letters and digits of the lower-cased install id; empty when it has none.
QString installIdStoreSlug(const QString& installId);
