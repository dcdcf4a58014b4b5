#pragma once

#include <QtCore/QString>

// Standard folders of the platform. Each returns an absolute path or an empty text when
// the platform has none; callers create the folders they need.
namespace Paths {

// Per-user application-support folder (the database lives below it).
QString applicationSupportDirectory();
// The user's documents folder (device images, the workshop logo).
QString documentsDirectory();
// Temporary files (receipt PDFs, downloads).
QString temporaryDirectory();
// The user's Downloads folder (the known folder Downloads on Windows).
QString downloadsDirectory();

// True when `candidate`, once made absolute and cleaned, stays inside `folder`.
// Used for every path built from outside input (media names, image names).
bool isInsideFolder(const QString& folder, const QString& candidate);

} // namespace Paths
