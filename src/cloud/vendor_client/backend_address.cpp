/*
 * Turns a configured address into the URL of one backend service, with text in and text out.
 * normalizeTrackingApiUrl checks the scheme and host, completes the path and selects the tracking
 * service; serviceApiUrl builds on its result and swaps in another service name. An empty result
 * means the address cannot be used, so callers must test for it.
 */
#include "cloud/vendor_client/backend_address.h"

#include "cloud/rules/tracking_link.h"

#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>
#include <QtNetwork/QHostAddress>

namespace {

bool isLoopbackHost(const QString& host)
{
    if (host.compare(u"localhost", Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// `service` set to `name`: the first occurrence keeps its place, further ones go, and a query
// without one gets it last.
void setService(QUrl& url, const QString& name)
{
    const QUrlQuery query(url);
    QList<QPair<QString, QString>> items;
    bool set = false;
    // With the name "tracking", "a=1&service=x&b=2&service=y" becomes "a=1&service=tracking&b=2".
    // Items stay encoded throughout, so escapes in other parameters survive.
    for (const auto& item : query.queryItems(QUrl::FullyEncoded)) {
        if (item.first == u"service") {
            if (!set)
                items.append({item.first, name});
            set = true;
            continue;
        }
        items.append(item);
    }
    if (!set)
        items.append({QStringLiteral("service"), name});
    QUrlQuery updated;
    updated.setQueryItems(items);
    url.setQuery(updated.query(QUrl::FullyEncoded), QUrl::StrictMode);
}

} // namespace

QString normalizeTrackingApiUrl(const QString& address)
{
    const QString text = address.trimmed();
    if (text.isEmpty())
        return {};
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return {};
    const QString scheme = url.scheme().toLower();
    if (url.host().trimmed().isEmpty())
        return {};
    if (scheme != u"https" && !(scheme == u"http" && isLoopbackHost(url.host())))
        return {};

    const QString path = url.path(QUrl::FullyEncoded);
    if (!path.isEmpty() && !path.endsWith(u'/')) {
        const QStringList segments = path.split(u'/', Qt::SkipEmptyParts);
        const QString last = segments.isEmpty() ? QString() : segments.last();
        if (!last.contains(u'.'))
            url.setPath(path + u'/', QUrl::StrictMode);
    }
    // A first `service` that already reads "tracking" in any letter case leaves the query as it
    // was written.
    if (QUrlQuery(url).queryItemValue(QStringLiteral("service"), QUrl::FullyDecoded).trimmed().toLower() == u"tracking")
        return url.toString(QUrl::FullyEncoded);
    setService(url, QStringLiteral("tracking"));
    return url.toString(QUrl::FullyEncoded);
}

QString serviceApiUrl(const QString& baseAddress, const QString& service)
{
    // The default replaces only a blank address; one that is filled in but unusable gives the
    // empty text.
    const QString base = baseAddress.trimmed().isEmpty() ? defaultTrackingServiceAddress() : baseAddress.trimmed();
    const QString normalized = normalizeTrackingApiUrl(base);
    if (normalized.isEmpty())
        return {};
    QUrl url(normalized, QUrl::StrictMode);
    if (!url.isValid())
        return {};
    setService(url, service);
    return url.toString(QUrl::FullyEncoded);
}
