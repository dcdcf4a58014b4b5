#pragma once

#include <QtCore/QCache>
#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <QtQuick/QQuickImageProvider>

// The store's pictures for the views: a data URI is registered once (the rows and sheets do it
// when their record changes) and shown as "image://storeimage/<hash>". The provider decodes a
// picture the first time a view asks for it and keeps the decoded image by that hash, so a
// rebuilt row never decodes again. A damaged data URI gives no image, and the view its icon.
class OnlineStoreImageCache
{
public:
    static constexpr const char* kProviderId = "storeimage";
    // Decoded pictures kept, by their pixel bytes.
    static constexpr qsizetype kMaxDecodedBytes = 96LL * 1024 * 1024;

    static OnlineStoreImageCache& instance();

    // The view address of a stored data URI; empty text for an empty one.
    QString urlFor(const QString& dataUri);
    // The decoded picture of a registered hash; a null image when unknown or damaged.
    QImage image(const QString& key);
    // How many decodes ran (tests read that a rebuild decodes nothing).
    int decodeCount() const;

private:
    mutable QMutex m_mutex;
    QHash<QString, QString> m_dataUris;  // hash -> data URI (shared with the catalog's text)
    // The address of a text already seen, by its character buffer: the held copy keeps that
    // buffer alive, so no other text can come to have it, and a rebuild hashes nothing.
    QHash<const QChar*, std::pair<QString, QString>> m_known;
    QCache<QString, QImage> m_decoded{int(kMaxDecodedBytes / 1024)};
    QHash<QString, bool> m_damaged;
    int m_decodes = 0;
};

class OnlineStoreImageProvider : public QQuickImageProvider
{
public:
    OnlineStoreImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};
