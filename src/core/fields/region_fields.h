#pragma once

// Settings rows of the country, currency and locale (see appearance_fields.h). These rows are
// decided together (a stored country sets the dial code, the currency and the locale; a
// manual currency overrides the country's), so each codec takes its value from the one
// decision the load makes over all of them.
#define KORVANTA_REGION_SETTINGS(X)                                                                              \
    X(QString, countryCode, CountryCode, QStringLiteral("US"), "countryCode", CountryCodeCodec)                  \
    X(QString, currencyCode, CurrencyCode, QStringLiteral("USD"), "currencyCode", CurrencyCodeCodec)             \
    X(QString, currencyLocale, CurrencyLocale, QStringLiteral("en_US"), "currencyLocale", CurrencyLocaleCodec)   \
    X(QString, defaultDialCode, DefaultDialCode, QStringLiteral("1"), "defaultDialCode", DialCodeCodec)          \
    X(bool, manualCurrencyEnabled, ManualCurrencyEnabled, false, "manualCurrencyEnabled", ManualCurrencyOnCodec) \
    X(QString, manualCurrencyCode, ManualCurrencyCode, QString(), "manualCurrencyCode", ManualCurrencyCodeCodec)
