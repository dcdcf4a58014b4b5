#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>

// What the public pages show of the workshop beside a ticket or a store: the currency's short
// symbol and the logo as a small PNG data URI. The tracking feed and the online store both send
// them.

// The short symbol of a currency: a blank code, or one the system does not accept, counts as
// "USD"; the Arab currencies give their Arabic abbreviation (IQD "د.ع", SAR "ر.س" ...) in every
// interface language; any other code gives the code itself.
QString trackingCurrencySymbolForCode(const QString& currencyCode);

// The folder of the workshop's own logo: "workshop_logo" in the documents folder (the user's
// documents when `documentsDirectory` is empty), where the logo settings copy the chosen file.
QString workshopLogoFolder(const QString& documentsDirectory);
// The logo path, trimmed, when it lies directly in that folder; else empty. The public pages
// read and send only the installation's own copy: a path a restore brought from elsewhere (a
// folder of another computer, a network share, where reading would open a connection and offer
// the user's login, any other file) is never opened.
QString managedWorkshopLogoPath(const QString& logoPath, const QString& documentsDirectory);

// The logo file as "data:image/png;base64,..." of a PNG whose longer side is 128 pixels (averaged
// down, or enlarged), keeping the aspect ratio. Empty for a blank path, a missing or empty file,
// one above 8 MiB, one that does not decode, or a PNG above 120,000 bytes. Never throws.
QString trackingWorkshopLogoDataUri(const QString& logoPath);

// The logo's data URI kept while the file stays the same (path, size and modification time), so
// a pass over every ticket decodes the logo once. Cheap to ask: one stat of the file.
class TrackingLogoCache
{
public:
    QString dataUri(const QString& logoPath);
    // How many times the file was decoded (a figure for tests and benchmarks).
    int decodeCount() const { return m_decodes; }

private:
    QString m_path;
    qint64 m_size = -1;
    QDateTime m_modified;
    QString m_uri;
    bool m_valid = false;
    int m_decodes = 0;
};
