/*
 * Turns a service address and a ticket id into the link of a public page. buildTrackingPublicUrl()
 * takes scheme, authority and path from QUrl and joins them as text, passing the ids through
 * queryComponent().
 */
#include "cloud/rules/tracking_link.h"

#include <QtCore/QStringList>
#include <QtCore/QUrl>

QString defaultTrackingServiceAddress()
{
    return QLatin1String(kVendorSiteOrigin) + QStringLiteral("/api/?service=tracking");
}

namespace {

QString queryComponent(const QString& value)
{
    // Encodes reserved characters too, so an & or # inside an id cannot end its value early.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

QString buildTrackingPublicUrl(const QString& serviceAddress, const QString& ticketId, const QString& installId,
                               bool includeInstallId)
{
    const QString ticket = ticketId.trimmed();
    if (ticket.isEmpty())
        return {};
    const QString address = serviceAddress.trimmed().isEmpty() ? defaultTrackingServiceAddress() : serviceAddress.trimmed();
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().trimmed().isEmpty())
        return QLatin1String(kVendorSiteOrigin) + QStringLiteral("/track/?ticket=") + queryComponent(ticket)
            + QStringLiteral("&search=1");

    // A path of /shop/api/ splits into shop and api, and dropping api leaves /shop/track/. Only
    // the last segment is compared, so /api/v2 keeps both.
    QStringList segments = url.path(QUrl::FullyEncoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (!segments.isEmpty()) {
        const QString last = segments.last().toLower();
        if (last == QLatin1String("api") || last == QLatin1String("api.php") || last == QLatin1String("index.php"))
            segments.removeLast();
    }
    QString link = url.scheme() + QStringLiteral("://") + url.authority(QUrl::FullyEncoded) + QLatin1Char('/')
        + segments.join(QLatin1Char('/'));
    // With no segments left the link already ends in a slash, and another would double it.
    if (!segments.isEmpty())
        link += QLatin1Char('/');
    link += QStringLiteral("track/?ticket=") + queryComponent(ticket);
    if (includeInstallId && !installId.trimmed().isEmpty())
        link += QStringLiteral("&installId=") + queryComponent(installId.trimmed());
    return link + QStringLiteral("&search=1#");
}
