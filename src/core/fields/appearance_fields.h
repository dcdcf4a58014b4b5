#pragma once

// Settings rows: X(type, name, Name, initial value, settings key, codec). The codec is the one
// place that says how the stored text becomes the field and the field becomes the text again
// (core/settings_codecs.h); the load, the write-back and saveSetting are all built from the
// rows, so a key is written exactly once.

// Language, number-and-date format, theme and colours: read again for the first frame.
// The language comes first: the default workshop name and the region's locale depend on it.
// The language and the number-and-date format belong with the region's rows (they are
// decided together); the theme and the colours are the appearance.
#define KORVANTA_LANGUAGE_SETTINGS(X)                                                                            \
    X(QString, appLanguage, AppLanguage, QStringLiteral("ar"), "appLanguage", LanguageCodec)                     \
    X(QString, numberDateFormatPreference, NumberDateFormatPreference, QStringLiteral("auto"),                   \
      "numberDateFormatPreference", TextCodec<normalizeNumberDateFormatPreference>)

#define KORVANTA_APPEARANCE_SETTINGS(X)                                                                          \
    X(QString, themePreference, ThemePreference, QStringLiteral("system"), "themePreference", ThemeCodec)        \
    X(qint64, appPrimaryColorValue, AppPrimaryColorValue, 0xFF10B981LL, "appPrimaryColorValue", BrandColourCodec) \
    X(qint64, documentReceiptPrimaryColorValue, DocumentReceiptPrimaryColorValue, 0xFF10B981LL,                  \
      "documentReceiptPrimaryColorValue", DocumentColourCodec)                                                   \
    X(qint64, trackingPagePrimaryColorValue, TrackingPagePrimaryColorValue, 0xFF059669LL,                        \
      "trackingPagePrimaryColorValue", ColourCodec)                                                              \
    X(qint64, onlineStorePrimaryColorValue, OnlineStorePrimaryColorValue, 0xFF0F766ELL,                          \
      "onlineStorePrimaryColorValue", ColourCodec)                                                               \
    X(qint64, onlineStoreAccentColorValue, OnlineStoreAccentColorValue, 0xFFF59E0BLL,                            \
      "onlineStoreAccentColorValue", ColourCodec)
