#pragma once

#include <QtCore/QString>

// The vendor site behind the built-in tracking service address and the fallback link.
inline constexpr const char* kVendorSiteOrigin = "https://korvanta.app";
// The tracking service address used while none is configured.
QString defaultTrackingServiceAddress();

// The public tracking page of a ticket, built from the tracking service address (the built-in
// one when blank): its last path segment "api", "api.php" or "index.php" dropped, "/track/"
// added, the query replaced by `ticket`, `installId` (only when asked for and not blank) and
// `search` "1", and an empty fragment. An address without a scheme or host gives the vendor
// site's own link without the install id. Empty for a blank ticket id.
QString buildTrackingPublicUrl(const QString& serviceAddress, const QString& ticketId, const QString& installId,
                               bool includeInstallId = true);
