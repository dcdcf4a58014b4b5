#pragma once

#include "core/regional_settings.h"

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>

#include <optional>
#include <vector>

// The workshop's country decides its dial code, currency and currency locale. The tables are
// built once from the platform's data: ICU for ISO 3166-1 codes, names and ISO 4217 currencies,
// libphonenumber for E.164 calling codes.

struct CurrencyRecord
{
    QString code;    // ISO 4217, upper case
    QString name;    // English
    QString symbol;
};

struct CountryRecord
{
    QString identifier;   // lower-case English name, the table's sort key
    QString name;         // English
    QString code;         // ISO 3166-1 alpha-2, or XK, GMS, INT
    QString callingCode;  // "+964", "+1809"
    QString flag;         // emoji
    CurrencyRecord currency;
};

// 245 records in the order of their English identifiers (the international networks after
// Iran, the Palestinian Territories after Palau, the Åland Islands last). The Dominican
// Republic, Puerto Rico, Saint Helena and the international networks have one record per
// calling code, adjacent.
const std::vector<CountryRecord>& countryTable();

// The 156 currencies the system accepts, ascending by code.
const std::vector<CurrencyRecord>& currencyTable();
// A new copy of the currency table, sorted by code, for the currency picker.
std::vector<CurrencyRecord> availableCurrencies();

// The first record of the code (trimmed, any case); the United States when there is none.
const CountryRecord& countryFromCode(const QString& code);
// The records whose calling code without "+" equals the digits, in table order.
std::vector<const CountryRecord*> countriesWithCallingCode(const QString& digits);

// The upper-case code when it is one of the 156 currencies, else "".
QString normalizeCurrencyCode(const std::optional<QString>& text);
inline QString normalizeCurrencyCode(const QString& text)
{
    return normalizeCurrencyCode(std::optional<QString>(text));
}

// The table's code for a region of a locale ("BU" is read as MM, "DD" as DE ...); "US" when
// the region is empty or not in the table.
QString countryCodeForRegion(const QString& region);
// The country of the operating system's region.
QString deviceCountryCode();

// The country's name in a display language ("ar", "en", "ckb"); the English name where the
// platform has none.
QString localizedCountryName(const QString& displayLanguage, const CountryRecord& country);

// The locale from which numbers and dates take their region: the language ("en", or "ar" for
// Arabic and Sorani) with the country where the formatter knows that pair, else the language.
QString bestLocaleForCountryWithLanguage(const QString& code, const QString& language);
inline QString bestLocaleForCountry(const RegionalSettings& settings, const QString& code)
{
    return bestLocaleForCountryWithLanguage(code, settings.appLanguage);
}

// Sets the country code, dial code, currency and currency locale from a country (a forced
// locale, when given and not blank, wins over the country's best one). The manual currency is
// not considered: apply it afterwards.
void applyCountryInMemory(RegionalSettings& settings, const CountryRecord& country,
                          const QString& forcedLocale = QString());
// A manual currency that is on makes the currency follow it, or is switched off when its code
// is not a known currency.
void applyManualCurrencyIfNeeded(RegionalSettings& settings);

// The country whose dial code prefixes WhatsApp numbers: the WhatsApp country, else the
// workshop's.
const CountryRecord& whatsappCountry(const RegionalSettings& settings);

// What a setter decided: the new values, the settings rows to store in this order, whether the
// local data counts as changed, whether every ticket's tracking page must be pushed again, and
// the message to show (each text an Arabic/English pair).
struct RegionalFeedback
{
    QString titleAr, titleEn, messageAr, messageEn;
    bool isError = false;
};

struct RegionalChange
{
    RegionalSettings settings;
    QList<QPair<QString, QString>> writes;
    bool touchesData = false;
    bool pushesTracking = false;
    std::optional<RegionalFeedback> feedback;
};

// The new interface language: the country is applied again for it (its currency locale is
// recomputed), then the manual currency. The caller also fills a blank workshop name with the
// default of the new language and stores it before these writes.
RegionalChange changeAppLanguage(const RegionalSettings& current, const QString& code);
RegionalChange changeCountrySelection(const RegionalSettings& current, const QString& code);
RegionalChange changeManualCurrencyEnabled(const RegionalSettings& current, bool enabled);
// An unknown code changes nothing, stores nothing and answers with an error message.
RegionalChange changeManualCurrencyCode(const RegionalSettings& current, const QString& code);
