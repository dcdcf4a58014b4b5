#pragma once

#include <QtCore/QString>

namespace AppInfo {

// The product name as shown to people and sent to the vendor backend.
QString productName();
// The release version, "major.minor.patch".
QString version();
// The build number of this build (a build-time value); may be empty.
QString buildNumber();
// The product's official social-media page (a build-time value, checked where it is opened).
QString officialPageUrl();

} // namespace AppInfo
