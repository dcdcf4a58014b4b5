/*
 * Gives stored data URIs short addresses and serves their pictures under them. urlFor registers a
 * text by its hash, and a view's request later brings that hash back through requestImage to
 * image(), so an unregistered key yields nothing. One mutex guards the shared maps, as Qt Quick
 * may request images off the interface thread.
 */
#include "store/store_image_provider.h"

#include "store/rules/store_images.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QMutexLocker>

OnlineStoreImageCache& OnlineStoreImageCache::instance()
{
    static OnlineStoreImageCache cache;
    return cache;
}

QString OnlineStoreImageCache::urlFor(const QString& dataUri)
{
    if (dataUri.trimmed().isEmpty())
        return QString();
    {
        QMutexLocker lock(&m_mutex);
        const auto known = m_known.constFind(dataUri.constData());
        if (known != m_known.constEnd() && known->first.size() == dataUri.size())
            return known->second;
    }
    // The UTF-16 bytes as they are: no copy of a picture of a quarter megabyte per row.
    const QByteArrayView raw(reinterpret_cast<const char*>(dataUri.constData()), dataUri.size() * qsizetype(sizeof(QChar)));
    // Equal texts in different buffers get the same key, so they share one decoded picture.
    const QString key = QString::fromLatin1(QCryptographicHash::hash(raw, QCryptographicHash::Sha1).toHex());
    const QString url = QStringLiteral("image://%1/%2").arg(QLatin1String(kProviderId), key);
    QMutexLocker lock(&m_mutex);
    if (!m_dataUris.contains(key))
        m_dataUris.insert(key, dataUri);
    m_known.insert(dataUri.constData(), {dataUri, url});
    return url;
}

QImage OnlineStoreImageCache::image(const QString& key)
{
    // Held during the decode too, so a second request for the same key waits and finds the picture
    // ready.
    QMutexLocker lock(&m_mutex);
    if (QImage* decoded = m_decoded.object(key))
        return *decoded;
    if (m_damaged.contains(key))
        return QImage();
    const auto found = m_dataUris.constFind(key);
    if (found == m_dataUris.constEnd())
        return QImage();
    ++m_decodes;
    const std::optional<QByteArray> bytes = onlineStoreImageBytes(*found);
    QImage picture;
    if (bytes)
        picture = QImage::fromData(*bytes);
    if (picture.isNull()) {
        m_damaged.insert(key, true);
        return QImage();
    }
    // Cost is in KiB, at least 1: a 512×512 picture of 4 bytes a pixel costs 1024, so 96 fit.
    const int cost = int(std::max<qsizetype>(1, picture.sizeInBytes() / 1024));
    // QCache owns the copy and deletes it at once if it exceeds the whole limit, hence the return
    // of the local picture.
    m_decoded.insert(key, new QImage(picture), cost);
    return picture;
}

int OnlineStoreImageCache::decodeCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_decodes;
}

QImage OnlineStoreImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    QImage picture = OnlineStoreImageCache::instance().image(id.section(QLatin1Char('?'), 0, 0));
    if (size)
        *size = picture.size();
    // Fills the requested box and may exceed it: 800×400 asked at 200×200 becomes 400×200.
    if (!picture.isNull() && requestedSize.isValid() && requestedSize.width() > 0 && requestedSize.height() > 0)
        picture = picture.scaled(requestedSize, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return picture;
}
