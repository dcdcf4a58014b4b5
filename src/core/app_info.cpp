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

} // namespace AppInfo
