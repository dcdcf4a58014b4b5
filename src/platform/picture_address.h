#pragma once

#include <QtCore/QString>

// Picture addresses that come from outside (a vendor's catalog, a setting carried by a restore)
// are checked here before any image loader or file read sees them. The loaders follow whatever
// an address names: "file:" reads this computer's files, and on Windows "file://host/share/x.png"
// or "//host/share/x.png" connects to another machine and offers it the user's sign-in.

// The address, trimmed, when it is https with a host, or http to a loopback host (the stand-in
// backend of tests and local runs); otherwise the empty text, for which views show their
// placeholder. Every other scheme (file, smb, data, ftp ...), a network path and a relative
// address are dropped.
QString outsidePictureAddress(const QString& address);

// Whether a file path from outside names a file of this computer: an absolute path that is not a
// network share (two slashes or backslashes first) and carries no scheme ("file:", "smb:" ...).
// A drive letter ("C:/...") is a path, not a scheme.
bool isLocalPicturePath(const QString& path);
