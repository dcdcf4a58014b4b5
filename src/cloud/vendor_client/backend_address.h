#pragma once

#include <QtCore/QString>

// The backend base address and the address of one service derived from it.

// The usable base address with its `service` set to "tracking", or the empty text. Only https
// is accepted, and plain http for a loopback host (the stand-in backend on this computer): a
// session or Google token must never cross the network in clear. A path whose last segment
// has no "." ends in "/" ("/api" becomes "/api/", "/api/index.php" stays).
QString normalizeTrackingApiUrl(const QString& address);

// The address of `service`: the base address trimmed (the built-in default endpoint when
// blank), normalised, with `service` set to the name and every other query parameter kept.
// Empty for an unusable base address.
QString serviceApiUrl(const QString& baseAddress, const QString& service);
