/*
 * Turns picked picture files into small JPEG data URIs, and turns stored data URIs back into
 * bytes. A path is first read and decoded into an upright image under byte and pixel limits.
 * Banners and products are then cropped about the centre, while category pictures must already
 * have the exact size. The result goes to a ladder of steps, each a size and a JPEG quality, and
 * the first encoding small enough wins. No state is kept between calls, and a failure at any stage
 * comes back as an empty value, not an exception.
 */
#include "store/rules/store_images.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QImageReader>
#include <QtGui/QImageWriter>
#include <QtGui/QPainter>

#include <array>
#include <cmath>

namespace {

// Halves away from zero, as every size and origin of the store's pictures is rounded.
int storeImageRound(double value)
{
    return int(std::lround(value));
}

// Height that goes with a banner width at 16:7, so 1280 gives 560 and 800 gives 350. The crop and
// the ladder both use it, which keeps their rounding the same.
int storeBannerHeightFor(int width)
{
    return storeImageRound(double(width) / kOnlineStoreBannerRatio);
}

// QSize() is invalid (-1 by -1), and that is what tells the ladder to skip scaling. Category
// pictures therefore lose only quality from step to step, never size.
const std::array<OnlineStoreImageStep, 6> kStoreCategorySteps{{
    {QSize(), 86}, {QSize(), 80}, {QSize(), 74}, {QSize(), 68}, {QSize(), 60}, {QSize(), 52},
}};

// Steps are tried from first to last, so they must run from the largest and best to the smallest.
const std::array<OnlineStoreImageStep, 4> kStoreBannerSteps{{
    {QSize(1280, storeBannerHeightFor(1280)), 82},
    {QSize(1080, storeBannerHeightFor(1080)), 80},
    {QSize(960, storeBannerHeightFor(960)), 78},
    {QSize(800, storeBannerHeightFor(800)), 74},
}};

const std::array<OnlineStoreImageStep, 4> kStoreProductSteps{{
    {QSize(900, 900), 82}, {QSize(720, 720), 80}, {QSize(560, 560), 78}, {QSize(512, 512), 76},
}};

} // namespace

std::span<const OnlineStoreImageStep> onlineStoreCategoryImageSteps()
{
    return kStoreCategorySteps;
}

std::span<const OnlineStoreImageStep> onlineStoreBannerImageSteps()
{
    return kStoreBannerSteps;
}

std::span<const OnlineStoreImageStep> onlineStoreProductImageSteps()
{
    return kStoreProductSteps;
}

std::optional<QImage> decodeOnlineStoreSourceBytes(const QByteArray& bytes)
{
    if (bytes.isEmpty() || bytes.size() > kMaxOnlineStoreSourceBytes)
        return std::nullopt;
    // QBuffer wants a pointer to a non-const array. This copy shares its data with the argument,
    // so no picture bytes are duplicated.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly))
        return std::nullopt;
    // No file name: the format is found from the content alone.
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // The header's size is known before any pixel is decoded: a small file may declare a
    // huge picture. Qt's own allocation limit stays in force beneath this.
    const QSize declared = reader.size();
    // The product is taken in 64 bits because 50,000 × 50,000 is 2,500,000,000, which overflows a
    // 32-bit int. An invalid size means the format could not tell it in advance, and the check
    // after decoding then decides.
    if (declared.isValid() && qint64(declared.width()) * qint64(declared.height()) > kMaxOnlineStoreSourcePixels)
        return std::nullopt;
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return std::nullopt;
    // Catches pictures whose size was unknown before decoding.
    if (qint64(image.width()) * qint64(image.height()) > kMaxOnlineStoreSourcePixels)
        return std::nullopt;
    return image;
}

std::optional<QImage> decodeOnlineStoreSourceImage(const QString& path)
{
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QFileInfo info(trimmed);
    if (!info.isFile() || info.size() < 1 || info.size() > kMaxOnlineStoreSourceBytes)
        return std::nullopt;
    QFile file(trimmed);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Read at most one byte past the limit: a file that grew since the check is refused too.
    const QByteArray bytes = file.read(kMaxOnlineStoreSourceBytes + 1);
    // If the extra byte was read, the array is over the limit and the size check in there refuses
    // it.
    return decodeOnlineStoreSourceBytes(bytes);
}

std::optional<QSize> onlineStoreSourceImageDimensions(const QString& path)
{
    // The whole picture is decoded, not just its header, because orientation can swap the sides: a
    // stored 4000 × 3000 picture with a quarter turn is reported as 3000 × 4000.
    const std::optional<QImage> image = decodeOnlineStoreSourceImage(path);
    if (!image)
        return std::nullopt;
    return image->size();
}

bool validateOnlineStoreProductImage(const QString& path)
{
    const std::optional<QImage> image = decodeOnlineStoreSourceImage(path);
    return image && image->width() > 0 && image->height() > 0;
}

// Keeps the full width when the picture is tall enough, otherwise the full height. 1920 × 1080
// needs a height of 840, so the crop starts at (0, 120). 1600 × 400 would need 700, so the height
// stays 400, the width becomes 914 and the crop starts at (343, 0).
QRect onlineStoreBannerCrop(QSize source)
{
    const int w = source.width();
    const int h = source.height();
    int cropWidth = w;
    int cropHeight = storeBannerHeightFor(w);
    if (h < cropHeight) {
        cropHeight = h;
        cropWidth = storeImageRound(double(h) * kOnlineStoreBannerRatio);
    }
    // A source 1 pixel wide gives a height of 0.4375, rounded to 0, and ends here.
    if (cropWidth <= 0 || cropHeight <= 0)
        return QRect();
    return QRect(storeImageRound(double(w - cropWidth) / 2.0), storeImageRound(double(h - cropHeight) / 2.0), cropWidth,
                 cropHeight);
}

// The shorter side becomes the square: 1000 × 601 gives a side of 601 starting at x = 200, since
// 199.5 rounds up.
QRect onlineStoreProductCrop(QSize source)
{
    const int side = std::min(source.width(), source.height());
    if (side <= 0)
        return QRect();
    return QRect(storeImageRound(double(source.width() - side) / 2.0), storeImageRound(double(source.height() - side) / 2.0),
                 side, side);
}

QByteArray encodeOnlineStoreJpeg(const QImage& image, int quality)
{
    QImage opaque = image;
    if (image.hasAlphaChannel()) {
        // JPEG has no transparency: a transparent logo or cut-out would turn black.
        opaque = QImage(image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        // The painter lives only in this block, so it has finished with the image before the
        // writer reads it.
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    // The ladder treats empty bytes as a step that did not fit and goes on to the next one.
    if (!writer.write(opaque))
        return {};
    return bytes;
}

QString runOnlineStoreImageLadder(const QImage& image, std::span<const OnlineStoreImageStep> steps,
                                  const OnlineStoreJpegEncoder& encode)
{
    if (image.isNull())
        return QString();
    for (const OnlineStoreImageStep& step : steps) {
        // Each step scales the original again, not the previous result, so losses do not add up.
        // Scaling also enlarges: a 400 × 400 product crop becomes 900 × 900 at the first step. The
        // aspect ratio can be ignored because banner and product sources arrive already cropped to
        // the ratio of their steps.
        const QImage sized = step.size.isValid() && step.size != image.size()
            ? image.scaled(step.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            : image;
        const QByteArray jpeg = encode(sized, step.quality);
        // The limit applies to the JPEG bytes, not to the text: 260,000 bytes become 346,668
        // Base64 characters.
        if (!jpeg.isEmpty() && jpeg.size() <= kMaxOnlineStoreImageBytes)
            return kOnlineStoreImageDataUriPrefix + QString::fromLatin1(jpeg.toBase64());
    }
    return QString();
}

QString encodeOnlineStoreJpegDataUri(const QImage& image)
{
    return runOnlineStoreImageLadder(image, onlineStoreCategoryImageSteps());
}

QString buildOnlineStoreCategoryImageDataUri(const QString& path)
{
    const std::optional<QImage> source = decodeOnlineStoreSourceImage(path);
    // The sides are compared after the orientation is applied. Nothing is cropped or scaled for a
    // category.
    if (!source || source->width() != kOnlineStoreCategoryImageSide || source->height() != kOnlineStoreCategoryImageSide)
        return QString();
    return encodeOnlineStoreJpegDataUri(*source);
}

QString onlineStoreBannerDataUri(const QImage& source)
{
    // A null image has size 0 × 0, so its crop is empty and it stops here.
    const QRect crop = onlineStoreBannerCrop(source.size());
    if (crop.isEmpty())
        return QString();
    return runOnlineStoreImageLadder(source.copy(crop), onlineStoreBannerImageSteps());
}

QString onlineStoreProductDataUri(const QImage& source)
{
    const QRect crop = onlineStoreProductCrop(source.size());
    if (crop.isEmpty())
        return QString();
    return runOnlineStoreImageLadder(source.copy(crop), onlineStoreProductImageSteps());
}

QString buildOnlineStoreBannerImageDataUri(const QString& path)
{
    const std::optional<QImage> source = decodeOnlineStoreSourceImage(path);
    return source ? onlineStoreBannerDataUri(*source) : QString();
}

QString buildOnlineStoreProductImageDataUri(const QString& path)
{
    const std::optional<QImage> source = decodeOnlineStoreSourceImage(path);
    return source ? onlineStoreProductDataUri(*source) : QString();
}

std::optional<QByteArray> onlineStoreImageBytes(const QString& dataUri)
{
    const QString text = dataUri.trimmed();
    if (!text.startsWith(QLatin1String("data:image/")))
        return std::nullopt;
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    // A comma at the very end means there is no data to decode.
    if (comma < 0 || comma + 1 >= text.size())
        return std::nullopt;
    const QByteArray encoded = QStringView(text).mid(comma + 1).toLatin1();
    // Without the abort flag Qt would skip illegal characters and return damaged bytes as if they
    // had decoded well.
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(encoded, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    return decoded.decoded;
}
