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

// True when `path` names an entry directly inside `folder` (not in a folder below it). The
// path's text is judged first, and only a path whose text already lies there reaches the file
// system: a relative path, one that leaves by "..", one on another drive or a network share
// ("//host/share", "\\host\share", where asking would open a connection) is refused without
// it. Then an existing entry must lie there by its real path too, symbolic links followed.
// Used for every path that arrives from outside (a restore) before a file is read or deleted.
bool isDirectlyInsideFolder(const QString& folder, const QString& path);

} // namespace Paths
