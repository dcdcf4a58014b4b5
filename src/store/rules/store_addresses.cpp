/*
 * Derives the store's backend and public addresses from one configured service address, along with
 * the fallbacks for its name and slug. The backend addresses go through serviceApiUrl and come
 * back empty when unusable, whereas the public link falls back to the built-in address. The
 * functions keep no state.
 */
#include "store/rules/store_addresses.h"

#include "cloud/vendor_client/backend_address.h"
#include "cloud/rules/tracking_link.h"

#include <QtCore/QStringList>
#include <QtCore/QUrlQuery>

QString storeProfileApiUrl(const QString& trackingApiUrl)
{
    return serviceApiUrl(trackingApiUrl, QStringLiteral("store_profile"));
}

QUrl storeOrderApiUrl(const QString& trackingApiUrl, const QString& slug, const QString& sessionToken, int limit)
{
    const QString profile = storeProfileApiUrl(trackingApiUrl);
    if (profile.isEmpty() || slug.trimmed().isEmpty())
        return {};
    // Strict mode rejects a malformed address instead of repairing it.
    QUrl url(serviceApiUrl(trackingApiUrl, QStringLiteral("store_order")), QUrl::StrictMode);
    if (!url.isValid())
        return {};
    // Starting from the address's own query keeps the parameters already there; the new ones are
    // appended.
    QUrlQuery query(url);
    // Encoded by hand because QUrlQuery leaves a plus sign as it is and many servers read that as
    // a space: "a+b" goes out as "a%2Bb".
    query.addQueryItem(QStringLiteral("slug"), QString::fromLatin1(QUrl::toPercentEncoding(slug)));
    query.addQueryItem(QStringLiteral("sessionToken"), QString::fromLatin1(QUrl::toPercentEncoding(sessionToken.trimmed())));
    query.addQueryItem(QStringLiteral("limit"), QString::number(limit));
    url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url;
}

namespace {

QUrl publicBase(const QString& trackingApiUrl)
{
    const QString text = trackingApiUrl.trimmed();
    QUrl url(text.isEmpty() ? defaultTrackingServiceAddress() : text, QUrl::StrictMode);
    // An address without a scheme, such as "localhost/api", parses as a bare path and so also
    // gives way to the built-in one.
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        url = QUrl(defaultTrackingServiceAddress(), QUrl::StrictMode);
    return url;
}

} // namespace

QString buildWorkshopStorePublicUrl(const QString& trackingApiUrl, const QString& slug, bool includeSetup)
{
    const QUrl base = publicBase(trackingApiUrl);
    // Skipping empty parts removes leading, trailing and doubled slashes. With the path
    // "/app/api.php" and the slug "my shop" the link ends in "/app/s/my%20shop".
    QStringList segments = base.path(QUrl::FullyEncoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (!segments.isEmpty()) {
        // Compared in lower case, so "API.PHP" is dropped too; the segments that stay keep their
        // case.
        const QString last = segments.last().toLower();
        if (last == u"api" || last == u"api.php" || last == u"index.php")
            segments.removeLast();
    }
    QString link = base.scheme() + QStringLiteral("://") + base.authority(QUrl::FullyEncoded);
    if (!segments.isEmpty())
        link += QLatin1Char('/') + segments.join(QLatin1Char('/'));
    link += QStringLiteral("/s/") + QString::fromLatin1(QUrl::toPercentEncoding(slug));
    if (includeSetup)
        link += QStringLiteral("?setup=1&source=app");
    return link;
}

QString workshopStorePublicHost(const QString& trackingApiUrl)
{
    // The slug is a placeholder, since only host and port are read. port() gives -1 when the
    // address names none, and then the host stands alone.
    const QUrl url(buildWorkshopStorePublicUrl(trackingApiUrl, QStringLiteral("x")));
    return url.port() > 0 ? url.host() + QLatin1Char(':') + QString::number(url.port()) : url.host();
}

QString effectiveOnlineStoreName(const QString& onlineStoreName, const QString& workshopName, const QString& defaultName)
{
    const QString own = onlineStoreName.trimmed();
    if (!own.isEmpty())
        return own;
    const QString workshop = workshopName.trimmed();
    // Names made only of blanks count as missing; the default is returned untrimmed.
    return workshop.isEmpty() ? defaultName : workshop;
}

QString installIdStoreSlug(const QString& installId)
{
    QString letters;
    // Only ASCII letters and digits count: "AB12-cd34-EF56" gives "shop-ab12cd34ef", with the loop
    // ending at the tenth character.
    for (const QChar c : installId.trimmed().toLower()) {
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            letters.append(c);
        if (letters.size() == 10)
            break;
    }
    return letters.isEmpty() ? QString() : QStringLiteral("shop-") + letters;
}
