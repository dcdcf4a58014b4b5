/*
 * Maps a currency code to a display symbol and shrinks a logo picture into a PNG data URI.
 * TrackingLogoCache::dataUri() stands in front of trackingWorkshopLogoDataUri() and calls it when
 * the path, size or modification time differs from the stored ones. managedWorkshopLogoPath() is a
 * separate filter that neither of them applies.
 */
#include "cloud/rules/tracking_profile.h"

#include "core/countries.h"
#include "platform/paths.h"
#include "platform/picture_address.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QImage>
#include <QtGui/QImageReader>

#include <array>
#include <utility>

namespace {

constexpr qint64 kLargestLogoFile = 8 * 1024 * 1024;
constexpr qsizetype kLargestLogoPng = 120'000;
constexpr int kLogoSide = 128;

const std::array<std::pair<const char16_t*, const char16_t*>, 18> kArabicSymbols{{
    {u"AED", u"د.إ"}, {u"BHD", u"د.ب"}, {u"DZD", u"د.ج"}, {u"EGP", u"ج.م"}, {u"IQD", u"د.ع"},
    {u"JOD", u"د.أ"}, {u"KWD", u"د.ك"}, {u"LBP", u"ل.ل"}, {u"LYD", u"د.ل"}, {u"MAD", u"د.م."},
    {u"MRU", u"أ.م"}, {u"OMR", u"ر.ع."}, {u"QAR", u"ر.ق"}, {u"SAR", u"ر.س"}, {u"SDG", u"ج.س"},
    {u"SYP", u"ل.س"}, {u"TND", u"د.ت"}, {u"YER", u"ر.ي"},
}};

}  // namespace

QString trackingCurrencySymbolForCode(const QString& currencyCode)
{
    QString code = normalizeCurrencyCode(currencyCode);
    if (code.isEmpty())
        code = QStringLiteral("USD");
    for (const auto& [iso, symbol] : kArabicSymbols) {
        if (code == QStringView(iso))
            return QString::fromUtf16(symbol);
    }
    return code;
}

QString workshopLogoFolder(const QString& documentsDirectory)
{
    const QString documents = documentsDirectory.trimmed().isEmpty() ? Paths::documentsDirectory() : documentsDirectory;
    return documents.isEmpty() ? QString() : QDir(documents).filePath(QStringLiteral("workshop_logo"));
}

QString managedWorkshopLogoPath(const QString& logoPath, const QString& documentsDirectory)
{
    const QString path = logoPath.trimmed();
    const QString folder = workshopLogoFolder(documentsDirectory);
    // When no documents folder is known, the folder is empty and every path is refused.
    return !folder.isEmpty() && Paths::isDirectlyInsideFolder(folder, path) ? path : QString();
}

QString trackingWorkshopLogoDataUri(const QString& logoPath)
{
    const QString path = logoPath.trimmed();
    if (!isLocalPicturePath(path))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Checked before reading, so the size limit also bounds the memory that readAll() takes.
    const qint64 size = file.size();
    if (size <= 0 || size > kLargestLogoFile)
        return {};
    const QByteArray bytes = file.readAll();
    // A different length means the read failed or the file changed meanwhile, and a partial
    // picture is not used.
    if (bytes.size() != size)
        return {};
    QImage image;
    if (!image.loadFromData(bytes) || image.isNull() || image.width() <= 0 || image.height() <= 0)
        return {};
    // Fixing the longer side lets the other follow the aspect ratio: 512x256 becomes 128x64, and
    // 256x512 becomes 64x128.
    const QImage scaled = image.width() >= image.height()
                              ? image.scaledToWidth(kLogoSide, Qt::SmoothTransformation)
                              : image.scaledToHeight(kLogoSide, Qt::SmoothTransformation);
    if (scaled.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!scaled.save(&buffer, "PNG"))
        return {};
    // The limit applies before base64, which turns 120,000 bytes into 160,000 characters.
    if (png.isEmpty() || png.size() > kLargestLogoPng)
        return {};
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

QString TrackingLogoCache::dataUri(const QString& logoPath)
{
    const QString path = logoPath.trimmed();
    // A path that is not of this computer (a restore can carry one) is not even looked at.
    const bool local = isLocalPicturePath(path);
    const QFileInfo info(local ? path : QString());
    // Here -1 stands for a path that is not local or has no file, distinct from 0 for an empty
    // file. That state is cached as well, and a file appearing later changes the size and so leads
    // to a decode.
    const qint64 size = !local || !info.exists() ? -1 : info.size();
    const QDateTime modified = size < 0 ? QDateTime() : info.lastModified();
    if (m_valid && path == m_path && size == m_size && modified == m_modified)
        return m_uri;
    m_path = path;
    m_size = size;
    m_modified = modified;
    // An empty result from an undecodable file is stored like any other, so the file is not read
    // again until its path, size or time changes.
    m_uri = size < 0 ? QString() : trackingWorkshopLogoDataUri(path);
    // Counts attempts, including those that gave an empty result.
    if (size >= 0)
        ++m_decodes;
    m_valid = true;
    return m_uri;
}
