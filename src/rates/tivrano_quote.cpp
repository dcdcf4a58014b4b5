/*
 * Turns one market entry of the quote service's reply into a TivranoBorsaQuote, and carries that
 * record to and from a flat map. fromJson walks the nested reply through the remote value helpers
 * and sends both price dates through tivranoDateMs, so a missing price block is read as an empty
 * one and an unreadable date becomes 0. toVariantMap and fromVariantMap share a second set of
 * keys, the field names, which must stay in step with each other but not with the service's keys.
 */
#include "rates/tivrano_quote.h"

#include "core/remote_values.h"

#include <QtCore/QDateTime>

#include <cmath>

namespace {

// Accepts a QVariantMap and nothing else: a null, a list or a plain value gives an empty map,
// whose lookups yield invalid values, so fromJson can go down the levels without checks.
QVariantMap objectOrEmpty(const QVariant& value)
{
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

} // namespace

qint64 tivranoDateMs(const QVariant& value)
{
    QString text = remoteValueText(value).trimmed();
    if (text.isEmpty())
        return 0;
    // The ISO parser gets a "T" between date and time: "yyyy-MM-dd HH:mm:ss" becomes
    // "yyyy-MM-ddTHH:mm:ss". Text that already has a "T" keeps its spaces.
    if (!text.contains(u'T')) {
        const qsizetype space = text.indexOf(u' ');
        if (space >= 0)
            text[space] = u'T';
    }
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    // 0 means unknown and sorts below later dates, so newestDateMs picks the known one: from 0 and
    // 5000 it gives 5000.
    return parsed.isValid() ? parsed.toMSecsSinceEpoch() : 0;
}

TivranoBorsaQuote TivranoBorsaQuote::fromJson(const QVariantMap& json)
{
    TivranoBorsaQuote quote;
    quote.id = remoteValueText(json.value(QStringLiteral("id"))).trimmed();
    quote.nameAr = remoteValueText(json.value(QStringLiteral("ar"))).trimmed();
    quote.nameEn = remoteValueText(json.value(QStringLiteral("en"))).trimmed();
    // The second arguments repeat the struct's own defaults, not closed and active; keep both
    // places alike.
    quote.isClosed = remoteBool(json.value(QStringLiteral("is_closed")), false);
    quote.isActive = remoteBool(json.value(QStringLiteral("is_active")), true);
    quote.priceIndex = remoteInt(json.value(QStringLiteral("price_index")));
    const QVariantMap prices = objectOrEmpty(json.value(QStringLiteral("prices")));
    const QVariantMap last = objectOrEmpty(prices.value(QStringLiteral("last")));
    const QVariantMap previous = objectOrEmpty(prices.value(QStringLiteral("previous")));
    quote.lastSell = remoteDouble(last.value(QStringLiteral("sell")));
    quote.lastBuy = remoteDouble(last.value(QStringLiteral("buy")));
    quote.previousSell = remoteDouble(previous.value(QStringLiteral("sell")));
    quote.previousBuy = remoteDouble(previous.value(QStringLiteral("buy")));
    quote.lastDateMs = tivranoDateMs(last.value(QStringLiteral("date")));
    quote.previousDateMs = tivranoDateMs(previous.value(QStringLiteral("date")));
    return quote;
}

// Trims again because fromVariantMap takes names as they are; a name of spaces alone counts as
// missing and falls through to the next choice.
QString TivranoBorsaQuote::localizedName(bool arabic) const
{
    const QString preferred = (arabic ? nameAr : nameEn).trimmed();
    if (!preferred.isEmpty())
        return preferred;
    const QString other = (arabic ? nameEn : nameAr).trimmed();
    return other.isEmpty() ? id.trimmed() : other;
}

QVariantMap TivranoBorsaQuote::toVariantMap() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("nameAr"), nameAr},
            {QStringLiteral("nameEn"), nameEn},
            {QStringLiteral("isClosed"), isClosed},
            {QStringLiteral("isActive"), isActive},
            {QStringLiteral("priceIndex"), priceIndex},
            {QStringLiteral("lastSell"), lastSell},
            {QStringLiteral("lastBuy"), lastBuy},
            {QStringLiteral("previousSell"), previousSell},
            {QStringLiteral("previousBuy"), previousBuy},
            {QStringLiteral("lastDateMs"), lastDateMs},
            {QStringLiteral("previousDateMs"), previousDateMs}};
}

// Reads the keys toVariantMap writes, with dates already in milliseconds. A missing key gives the
// struct's default; only isActive needs an explicit one, since an invalid QVariant converts to
// false.
TivranoBorsaQuote TivranoBorsaQuote::fromVariantMap(const QVariantMap& map)
{
    TivranoBorsaQuote quote;
    quote.id = map.value(QStringLiteral("id")).toString();
    quote.nameAr = map.value(QStringLiteral("nameAr")).toString();
    quote.nameEn = map.value(QStringLiteral("nameEn")).toString();
    quote.isClosed = map.value(QStringLiteral("isClosed")).toBool();
    quote.isActive = map.value(QStringLiteral("isActive"), true).toBool();
    quote.priceIndex = map.value(QStringLiteral("priceIndex")).toLongLong();
    quote.lastSell = map.value(QStringLiteral("lastSell")).toDouble();
    quote.lastBuy = map.value(QStringLiteral("lastBuy")).toDouble();
    quote.previousSell = map.value(QStringLiteral("previousSell")).toDouble();
    quote.previousBuy = map.value(QStringLiteral("previousBuy")).toDouble();
    quote.lastDateMs = map.value(QStringLiteral("lastDateMs")).toLongLong();
    quote.previousDateMs = map.value(QStringLiteral("previousDateMs")).toLongLong();
    return quote;
}
