/*
 * Produces the settings in force by laying environment variables over the values of the build.
 * Addresses pass through the AddressRules rule, while the token and the client values are replaced
 * directly.
 */
#include "cloud/vendor_client/build_settings.h"

#include <QtCore/QtGlobal>

namespace {

void override(QString& value, const char* name)
{
    // A variable that is set but empty still counts, and replaces the build's value with an empty
    // text.
    if (qEnvironmentVariableIsSet(name))
        value = qEnvironmentVariable(name);
}

// Where requests go (with the workshop's session and Google's tokens): taken from the
// environment only as the build's rule allows.
void overrideAddress(QString& value, const char* name, AddressRules::EnvironmentOverrides rule)
{
    // With no address returned, the value of the build stays.
    if (const std::optional<QString> address = AddressRules::environmentAddress(name, rule))
        value = *address;
}

} // namespace

BuildSettings BuildSettings::current()
{
    // Asks for the rule in force; currentUnder takes it as an argument, so a caller can choose
    // another.
    return currentUnder(AddressRules::environmentOverrides());
}

BuildSettings BuildSettings::currentUnder(AddressRules::EnvironmentOverrides rule)
{
    BuildSettings settings = compiled();
    overrideAddress(settings.trackingApiUrl, "KORVANTA_TRACKING_API_URL", rule);
    override(settings.trackingApiToken, "KORVANTA_TRACKING_API_TOKEN");
    override(settings.googleClientId, "GOOGLE_DRIVE_DESKTOP_CLIENT_ID");
    override(settings.googleClientSecret, "GOOGLE_DRIVE_DESKTOP_CLIENT_SECRET");
    overrideAddress(settings.googleAuthorizeUrl, "KORVANTA_GOOGLE_AUTHORIZE_URL", rule);
    overrideAddress(settings.googleTokenUrl, "KORVANTA_GOOGLE_TOKEN_URL", rule);
    overrideAddress(settings.googleUserInfoUrl, "KORVANTA_GOOGLE_USERINFO_URL", rule);
    return settings;
}
