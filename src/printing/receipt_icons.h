#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtGui/QColor>

// The glyphs of the document receipt: one filled path each on a 24 × 24 grid. Keys: "phone",
// "location", "user", "device", "money", "note", "shield", "status", "receipt", "warning",
// "gear", "wallet", "calendar", "card"; any other key gives an exclamation mark in a circle.
QString receiptIconPath(const QString& key);
// A standalone SVG of the glyph in one colour ("#rrggbb", channels rounded to the nearest).
QByteArray receiptIconSvg(const QString& key, const QColor& colour);
