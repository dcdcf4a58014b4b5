/*
 * Encodes text as a QR symbol with ZXing and draws such a symbol as a picture. The module grid
 * from encodeQr is independent of scale; trackingQrImage adds margin and size, and qrPngDataUri
 * chains the two. Encoding errors come back as empty results, not exceptions.
 */
#include "printing/receipt_qr.h"

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <QtCore/QBuffer>
#include <QtCore/QByteArray>

#include <algorithm>
#include <exception>

std::optional<QrModules> encodeQr(const QString& text, QrErrorCorrection level)
{
    if (text.isEmpty())
        return std::nullopt;
    try {
        ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
        // The writer takes eight steps for the four QR levels: 0 is L, 8 is H.
        writer.setEccLevel(level == QrErrorCorrection::Low ? 0 : 8);
        writer.setMargin(0);
        writer.setEncoding(ZXing::CharacterSet::UTF8);
        // With no requested size and no margin, the matrix has one cell per module, so its width
        // is the module count.
        const ZXing::BitMatrix matrix = writer.encode(text.toStdWString(), 0, 0);
        QrModules modules;
        modules.size = matrix.width();
        modules.dark.resize(size_t(modules.size) * size_t(modules.size));
        // ZXing addresses cells by column first, while the grid is stored row by row.
        for (int row = 0; row < modules.size; ++row)
            for (int column = 0; column < modules.size; ++column)
                modules.dark[size_t(row) * size_t(modules.size) + size_t(column)] = matrix.get(column, row);
        return modules;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QImage trackingQrImage(const QrModules& modules)
{
    const int side = modules.size + 8;
    // Whole-number scaling keeps module edges sharp: 33 modules give a side of 41, a scale of 8
    // and 328 pixels.
    const int scale = std::max(1, 360 / side);
    QImage image(side * scale, side * scale, QImage::Format_RGB888);
    image.fill(Qt::white);
    for (int row = 0; row < modules.size; ++row)
        for (int column = 0; column < modules.size; ++column)
            if (modules.isDark(row, column))
                for (int y = (row + 4) * scale; y < (row + 5) * scale; ++y) {
                    uchar* line = image.scanLine(y);
                    // Each pixel takes three bytes. At scale 8 the first column covers bytes 96 up
                    // to 120.
                    std::fill(line + (column + 4) * scale * 3, line + (column + 5) * scale * 3, uchar(0));
                }
    return image;
}

QString qrPngDataUri(const QString& link)
{
    const std::optional<QrModules> modules = encodeQr(link.trimmed(), QrErrorCorrection::Low);
    if (!modules)
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!trackingQrImage(*modules).save(&buffer, "PNG"))
        return {};
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}
