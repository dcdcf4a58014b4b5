#pragma once

#include <QtCore/QString>
#include <QtGui/QImage>

#include <optional>
#include <vector>

// QR codes on printed receipts: byte mode, the smallest version that fits, read module by
// module so each renderer draws them at its own scale and colour.
struct QrModules
{
    int size = 0;                // modules per side, without the quiet zone
    std::vector<bool> dark;      // row by row

    bool isDark(int row, int column) const { return dark[size_t(row) * size_t(size) + size_t(column)]; }
};

enum class QrErrorCorrection { Low, High };

// None for an empty text or one that does not fit a symbol.
std::optional<QrModules> encodeQr(const QString& text, QrErrorCorrection level);

// The tracking QR as an RGB image: (n + 8) · s pixels square, s = 360 / (n + 8) (at least 1),
// dark modules black, a white margin of four modules on every side.
QImage trackingQrImage(const QrModules& modules);
// "data:image/png;base64," and the PNG of trackingQrImage at level L; empty for a link that
// is empty after trimming.
QString qrPngDataUri(const QString& link);
