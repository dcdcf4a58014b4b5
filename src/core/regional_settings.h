#pragma once

#include <QtCore/QString>

// The workshop's language and regional values as the controller holds them, passed by value
// to the formatting and country functions so that they stay free of the controller.
struct RegionalSettings
{
    QString appLanguage = QStringLiteral("ar");
    QString numberDateFormatPreference = QStringLiteral("auto");
    QString countryCode = QStringLiteral("US");
    QString defaultDialCode = QStringLiteral("1");
    QString currencyCode = QStringLiteral("USD");
    QString currencyLocale = QStringLiteral("en_US");
    bool manualCurrencyEnabled = false;
    QString manualCurrencyCode;
    QString whatsappCountryCode;

    bool operator==(const RegionalSettings&) const = default;
};
