#pragma once

#include "platform/address_rules.h"

#include <QtCore/QString>

// The settings fixed when the application is built (CMake cache variables of the same names),
// each overridable at start-up by an environment variable of its name, so that a development
// run can point the application at the stand-in backend. They are secrets of the deployment:
// nothing writes them to a log, and this type has no debug output on purpose.
struct BuildSettings
{
    QString trackingApiUrl;      // KORVANTA_TRACKING_API_URL: the backend base address
    QString trackingApiToken;    // KORVANTA_TRACKING_API_TOKEN: the backend token
    QString googleClientId;      // GOOGLE_DRIVE_DESKTOP_CLIENT_ID
    QString googleClientSecret;  // GOOGLE_DRIVE_DESKTOP_CLIENT_SECRET
    QString googleAuthorizeUrl;  // KORVANTA_GOOGLE_AUTHORIZE_URL
    QString googleTokenUrl;      // KORVANTA_GOOGLE_TOKEN_URL
    QString googleUserInfoUrl;   // KORVANTA_GOOGLE_USERINFO_URL

    // The values of the build.
    static BuildSettings compiled();
    // The values of the build, each replaced by its environment variable where that is set;
    // an address only where `rule` honours it (a release build: only a loopback one).
    static BuildSettings current();
    static BuildSettings currentUnder(AddressRules::EnvironmentOverrides rule);
};
