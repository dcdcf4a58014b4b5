#pragma once

#include <QtCore/QString>

namespace Assets {

// The family name of the bundled IBM Plex Sans Arabic.
inline const QString kFontFamily = QStringLiteral("IBM Plex Sans Arabic");

// Registers the faces the start-up screen draws with (regular and bold), so that a first window
// need not wait on every face; returns false when one could not be read.
bool registerStartupFonts();

// Registers every bundled face not registered yet; returns false when one could not be read.
bool registerFonts();

} // namespace Assets
