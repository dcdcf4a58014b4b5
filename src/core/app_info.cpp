/*
 * Returns the product's name, version, build number and page address, the last three from macros
 * set at build time.
 */
#include "core/app_info.h"

namespace AppInfo {

QString productName()
{
    return QStringLiteral("Korvanta");
}

QString version()
{
    return QStringLiteral(KORVANTA_VERSION);
}

QString buildNumber()
{
    return QStringLiteral(KORVANTA_BUILD_NUMBER);
}

QString officialPageUrl()
{
    return QStringLiteral(KORVANTA_OFFICIAL_PAGE_URL);
}

} // namespace AppInfo
