#pragma once

#include <QtCore/QString>

namespace AppInfo {

// The product name as shown to people and sent to the vendor backend.
QString productName();
// The release version, "major.minor.patch".
QString version();

} // namespace AppInfo
