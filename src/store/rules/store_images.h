#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <functional>
#include <optional>
#include <span>

// The online store's pictures: every banner, category and product picture travels inside the
// catalog as "data:image/jpeg;base64," and a JPEG of at most 260,000 bytes. A picked file is
// read by its content (any format the platform's image plugins know), turned upright by its
// EXIF orientation, cropped once and walked down a fixed ladder of sizes and qualities until
// one encoding fits. Every failure gives an empty text (or none): the callers choose the words.

inline constexpr qint64 kMaxOnlineStoreSourceBytes = 12 * 1024 * 1024;  // 12,582,912
inline constexpr qint64 kMaxOnlineStoreImageBytes = 260000;
// A picture whose header declares more pixels than this is refused before it is decoded.
inline constexpr qint64 kMaxOnlineStoreSourcePixels = 50'000'000;
inline constexpr int kOnlineStoreCategoryImageSide = 512;
inline constexpr double kOnlineStoreBannerRatio = 16.0 / 7.0;
inline const QString kOnlineStoreImageDataUriPrefix = QStringLiteral("data:image/jpeg;base64,");

// One step of a ladder: the output size (0 × 0 keeps the picture's own) and the JPEG quality.
struct OnlineStoreImageStep
{
    QSize size;
    int quality = 0;
};

std::span<const OnlineStoreImageStep> onlineStoreCategoryImageSteps();
std::span<const OnlineStoreImageStep> onlineStoreBannerImageSteps();
std::span<const OnlineStoreImageStep> onlineStoreProductImageSteps();

// The upright picture of a file of 1 to 12,582,912 bytes, or none (missing, empty, too large,
// declaring more than 50 megapixels, not a picture).
std::optional<QImage> decodeOnlineStoreSourceImage(const QString& path);
// The same from bytes already read.
std::optional<QImage> decodeOnlineStoreSourceBytes(const QByteArray& bytes);
// Width × height of the upright picture, or none when it cannot be decoded.
std::optional<QSize> onlineStoreSourceImageDimensions(const QString& path);
// True when the file decodes to a picture with both sides above 0 (products and banners).
bool validateOnlineStoreProductImage(const QString& path);

// The centred 16:7 rectangle of a banner and the centred square of a product; an empty
// rectangle when a side would round to 0.
QRect onlineStoreBannerCrop(QSize source);
QRect onlineStoreProductCrop(QSize source);

// Encodes `image` as a JPEG at `quality` (transparent pixels over white).
QByteArray encodeOnlineStoreJpeg(const QImage& image, int quality);
using OnlineStoreJpegEncoder = std::function<QByteArray(const QImage& image, int quality)>;
// The first step whose encoding holds 1 to 260,000 bytes, as a data URI; empty when none fits.
// Each step scales `image` to its size (area-averaged, both sides fixed), or keeps it.
QString runOnlineStoreImageLadder(const QImage& image, std::span<const OnlineStoreImageStep> steps,
                                  const OnlineStoreJpegEncoder& encode = encodeOnlineStoreJpeg);

// The three converters: a data URI, or empty text. Categories take exactly 512 × 512 only.
QString buildOnlineStoreCategoryImageDataUri(const QString& path);
QString buildOnlineStoreBannerImageDataUri(const QString& path);
QString buildOnlineStoreProductImageDataUri(const QString& path);
// The category ladder on a picture already decoded.
QString encodeOnlineStoreJpegDataUri(const QImage& image);
// The same conversions of a decoded picture (the file ones read and then call these).
QString onlineStoreBannerDataUri(const QImage& source);
QString onlineStoreProductDataUri(const QImage& source);

// The picture bytes of a stored data URI: it must start with "data:image/" (exact case) and
// carry standard Base64 after its first ","; none otherwise.
std::optional<QByteArray> onlineStoreImageBytes(const QString& dataUri);
