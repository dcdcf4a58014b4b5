/*
 * Starts from the compiled settings and lets environment variables replace seven of them for the
 * running process.
 */
#include "cloud/backend/build_settings.h"

#include <QtCore/QtGlobal>

namespace {

// Only presence counts: a variable that is set but empty replaces the compiled value with an empty
// one, while an unset variable leaves it alone.
void override(QString& value, const char* name)
{
    if (qEnvironmentVariableIsSet(name))
        value = qEnvironmentVariable(name);
}

} // namespace

BuildSettings BuildSettings::current()
{
    BuildSettings settings = compiled();
    override(settings.trackingApiUrl, "KORVANTA_TRACKING_API_URL");
    override(settings.trackingApiToken, "KORVANTA_TRACKING_API_TOKEN");
    override(settings.googleClientId, "GOOGLE_DRIVE_DESKTOP_CLIENT_ID");
    override(settings.googleClientSecret, "GOOGLE_DRIVE_DESKTOP_CLIENT_SECRET");
    override(settings.googleAuthorizeUrl, "KORVANTA_GOOGLE_AUTHORIZE_URL");
    override(settings.googleTokenUrl, "KORVANTA_GOOGLE_TOKEN_URL");
    override(settings.googleUserInfoUrl, "KORVANTA_GOOGLE_USERINFO_URL");
    return settings;
}
