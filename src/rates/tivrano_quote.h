#pragma once

#include <QtCore/QString>
#include <QtCore/QVariantMap>

// One exchange market's dollar quote as the quote service publishes it: prices in Iraqi dinars
// for one US dollar, dates in epoch milliseconds. Made only by fromJson, which never fails.
struct TivranoBorsaQuote
{
    QString id{};
    QString nameAr{};
    QString nameEn{};
    bool isClosed = false;
    bool isActive = true;
    qint64 priceIndex = 0;
    double lastSell = 0;
    double lastBuy = 0;
    double previousSell = 0;
    double previousBuy = 0;
    qint64 lastDateMs = 0;
    qint64 previousDateMs = 0;

    // One element of the reply, decoded to a map (QJsonValue::toVariant).
    static TivranoBorsaQuote fromJson(const QVariantMap& json);
    // The preferred name (Arabic when asked), else the other, else the id; trimmed.
    QString localizedName(bool arabic) const;
    // The newer of the two price dates; 0 when neither is known.
    qint64 newestDateMs() const { return lastDateMs > previousDateMs ? lastDateMs : previousDateMs; }
    // The record for QML: its fields under their names.
    QVariantMap toVariantMap() const;
    static TivranoBorsaQuote fromVariantMap(const QVariantMap& map);

    friend bool operator==(const TivranoBorsaQuote&, const TivranoBorsaQuote&) = default;
};

// A quote date: the trimmed text with its first space read as "T" when it has no "T", as an
// ISO 8601 date and time (local time without a zone); 0 when empty or unreadable.
qint64 tivranoDateMs(const QVariant& value);
