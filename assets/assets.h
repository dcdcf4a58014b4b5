#pragma once

#include <QtCore/QString>

namespace Assets {

// The family name of the bundled IBM Plex Sans Arabic.
inline const QString kFontFamily = QStringLiteral("IBM Plex Sans Arabic");

// Registers the bundled fonts with the application; returns false when one could not be read.
bool registerFonts();

} // namespace Assets
