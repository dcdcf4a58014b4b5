/*
 * Builds the country and currency tables from ICU and libphonenumber, looks records up in them,
 * and works out what a change of language, country or currency does to the regional settings. The
 * tables are function-local statics, built on first use and constant afterwards, so references and
 * pointers to their records stay valid. The change functions edit a copy of the current settings
 * and return it with the rows to store; they store nothing themselves. Where a country is applied
 * it comes first and the manual currency second, because applying a country overwrites the
 * currency code.
 */
#include "core/countries.h"

#include "core/icu_text.h"
#include "core/number_date_format.h"
#include "core/setting_tags.h"
#include "core/translation.h"

#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <QtCore/QSet>

#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>
#include <unicode/locid.h>
#include <unicode/ucal.h>
#include <unicode/ucurr.h>
#include <unicode/uloc.h>

#include <algorithm>
#include <set>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace {

// The 156 currencies the system accepts; older codes (STD, VEF, ZWD, SLL ...) are kept
// because stored workshops use them.
constexpr const char16_t* kCurrencyCodes[] = {
    u"AED", u"AFN", u"ALL", u"AMD", u"ANG", u"AOA", u"ARS", u"AUD", u"AWG", u"AZN", u"BAM",
    u"BBD", u"BDT", u"BGN", u"BHD", u"BIF", u"BMD", u"BND", u"BOB", u"BRL", u"BSD", u"BTN",
    u"BWP", u"BYN", u"BZD", u"CAD", u"CDF", u"CHF", u"CLP", u"CNY", u"COP", u"CRC", u"CUP",
    u"CVE", u"CZK", u"DJF", u"DKK", u"DOP", u"DZD", u"EGP", u"ERN", u"ETB", u"EUR", u"FJD",
    u"FKP", u"GBP", u"GEL", u"GGP", u"GHS", u"GIP", u"GMD", u"GNF", u"GTQ", u"GYD", u"HKD",
    u"HNL", u"HRK", u"HTG", u"HUF", u"IDR", u"ILS", u"INR", u"IQD", u"IRR", u"ISK", u"JEP",
    u"JMD", u"JOD", u"JPY", u"KES", u"KGS", u"KHR", u"KMF", u"KPW", u"KRW", u"KWD", u"KYD",
    u"KZT", u"LAK", u"LBP", u"LKR", u"LRD", u"LSL", u"LYD", u"MAD", u"MDL", u"MGA", u"MKD",
    u"MMK", u"MNT", u"MOP", u"MRU", u"MUR", u"MVR", u"MWK", u"MXN", u"MYR", u"MZN", u"NAD",
    u"NGN", u"NIO", u"NOK", u"NPR", u"NZD", u"OMR", u"PEN", u"PGK", u"PHP", u"PKR", u"PLN",
    u"PYG", u"QAR", u"RON", u"RSD", u"RUB", u"RWF", u"SAR", u"SBD", u"SCR", u"SDG", u"SEK",
    u"SGD", u"SHP", u"SLL", u"SOS", u"SRD", u"SSP", u"STD", u"SYP", u"SZL", u"THB", u"TJS",
    u"TMT", u"TND", u"TOP", u"TRY", u"TTD", u"TWD", u"TZS", u"UAH", u"UGX", u"USD", u"UYU",
    u"UZS", u"VEF", u"VND", u"VUV", u"WST", u"XAF", u"XCD", u"XOF", u"XPF", u"YER", u"ZAR",
    u"ZMW", u"ZWD",
};

// Codes the table leaves out (no phone service of their own, or shared with a neighbour).
constexpr const char* kLeftOutRegions[] = {"AQ", "BQ", "BV", "CI", "EH", "HM",
                                           "IM", "TF", "UM", "VA"};

// The table's currencies where they differ from ICU's current data.
const QHash<QString, QString>& pinnedCountryCurrencies()
{
    // Looked up by upper-case region code before ICU is asked, and returned without a check
    // against the accepted currencies, so a code added here should also be in kCurrencyCodes.
    static const QHash<QString, QString> pinned = {
        {u"ZW"_s, u"ZWD"_s},
        {u"VE"_s, u"VEF"_s},
        {u"KI"_s, u"USD"_s},
        {u"XK"_s, u"EUR"_s},
    };
    return pinned;
}

// Further calling codes of the records that have more than one, in table order.
const QHash<QString, QStringList>& extraCallingCodes()
{
    // The record's first calling code is not listed here: "DO" gets "+1809" while the table is
    // built, and these two follow it.
    static const QHash<QString, QStringList> extra = {
        {u"DO"_s, {u"+1829"_s, u"+1849"_s}},
        {u"PR"_s, {u"+1939"_s}},
        {u"SH"_s, {u"+247"_s}},
    };
    return extra;
}

// Asks ICU for the English long name or symbol. On failure the code itself is returned, so a
// record still has something to show.
QString currencyName(const QString& code, UCurrNameStyle style)
{
    UErrorCode status = U_ZERO_ERROR;
    UBool isChoice = false;
    int32_t length = 0;
    const UChar* name = ucurr_getName(reinterpret_cast<const UChar*>(code.utf16()), "en", style,
                                      &isChoice, &length, &status);
    if (U_FAILURE(status) || !name)
        return code;
    // The text belongs to ICU, so it is copied, using the length ICU reported.
    return QString(reinterpret_cast<const QChar*>(name), length);
}

CurrencyRecord currencyRecord(const QString& code)
{
    // Guernsey and Jersey print their own pound notes; ICU has no entry for them.
    if (code == u"GGP")
        return {code, u"Guernsey Pound"_s, u"£"_s};
    if (code == u"JEP")
        return {code, u"Jersey Pound"_s, u"£"_s};
    return {code, currencyName(code, UCURR_LONG_NAME), currencyName(code, UCURR_SYMBOL_NAME)};
}

// The currency ICU lists for the region on a date, or "" on failure or when there is none at that
// position. ICU counts `index` from 1, so 1 is its first choice and higher values reach further
// currencies valid on the same date.
QString icuCurrencyAt(const std::string& region, UDate date, int32_t index = 1)
{
    UErrorCode status = U_ZERO_ERROR;
    UChar buffer[8] = {};
    // "und" leaves the language undefined; only the region matters here, as in "und_EG".
    const std::string locale = "und_" + region;
    const int32_t length =
        ucurr_forLocaleAndDate(locale.c_str(), date, index, buffer, 8, &status);
    if (U_FAILURE(status) || length <= 0)
        return QString();
    return QString(reinterpret_cast<const QChar*>(buffer), length);
}

bool isAcceptedCurrency(const QString& code)
{
    return !normalizeCurrencyCode(code).isEmpty();
}

// ICU's currency of the region today; where that one is not accepted, another legal tender of
// today (USD beside PAB), else the one it had at the start of 2017 (SLL for SLE, STD for STN).
QString countryCurrency(const std::string& region)
{
    const QString code = QString::fromLatin1(region);
    if (const auto it = pinnedCountryCurrencies().constFind(code);
        it != pinnedCountryCurrencies().constEnd())
        return *it;
    const QString current = icuCurrencyAt(region, ucal_getNow());
    // A region without a currency gets USD. An accepted currency ends the search here.
    if (current.isEmpty() || isAcceptedCurrency(current))
        return current.isEmpty() ? u"USD"_s : current;
    // Starts at 2 because position 1 was tried above. Positions past the end give "", which is
    // never accepted, so they are simply passed over.
    for (int32_t index = 2; index <= 4; ++index) {
        const QString tender = icuCurrencyAt(region, ucal_getNow(), index);
        if (isAcceptedCurrency(tender))
            return tender;
    }
    // Milliseconds since 1970 in UTC, the unit of UDate: 2017-01-01 00:00.
    constexpr UDate kStartOf2017 = 1483228800000.0;
    const QString older = icuCurrencyAt(region, kStartOf2017);
    // With no accepted currency found, the current code is kept even though it is not one of the
    // accepted ones; normalizeCurrencyCode answers "" for such a code.
    return isAcceptedCurrency(older) ? older : current;
}

// Expects upper-case letters. Each is shifted into the regional indicator block, where A is
// U+1F1E6: "EG" has offsets 4 and 6 and becomes U+1F1EA U+1F1EC, which fonts draw as one flag.
// Codes of another length, such as GMS and INT, get the globe.
QString flagOf(const QString& code)
{
    if (code.size() != 2)
        return u"🌐"_s;
    char32_t indicators[2];
    for (int i = 0; i < 2; ++i)
        indicators[i] = char32_t(0x1F1E6 + (code.at(i).unicode() - u'A'));
    return QString::fromUcs4(indicators, 2);
}

// "Côte d’Ivoire" to "cote_d'ivoire": the key the table is sorted by.
QString identifierOf(const QString& name)
{
    QString folded;
    // Form D splits an accented letter into its base letter and a combining mark, so dropping the
    // marks leaves "o" from "ô" and "a" from "å".
    for (const QChar c : name.normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        if (c == u' ')
            folded += u'_';
        else if (c == u'’')
            folded += u'\'';
        else
            folded += c.toLower();
    }
    return folded;
}

QString englishRegionName(const std::string& region)
{
    icu::UnicodeString name;
    icu::Locale("und", region.c_str()).getDisplayCountry(icu::Locale::getEnglish(), name);
    // ICU's short forms ("St. Kitts & Nevis") read as abbreviations in a picker.
    QString text = fromIcu(name);
    text.replace(u" & "_s, u" and "_s);
    // Only a leading "St. " is expanded, all four characters of it: "St. Kitts & Nevis" ends as
    // "Saint Kitts and Nevis".
    if (text.startsWith(u"St. "_s))
        text.replace(0, 4, u"Saint "_s);
    return text;
}

// Calling codes that some libphonenumber releases lack: South Georgia and the South Sandwich
// Islands share the Falklands' +500, the Pitcairn Islands New Zealand's +64.
int pinnedCallingCode(const QString& code)
{
    // Returns 0 when nothing is pinned, which the table builder reads as "ask libphonenumber".
    if (code == u"GS")
        return 500;
    if (code == u"PN")
        return 64;
    return 0;
}

// Collects one record per region, sorts by identifier, and then inserts the records that have a
// fixed place outside the alphabetical order. Palestine and Åland are held in lists of their own
// until then. The insertions must follow the sort, which would otherwise move them.
std::vector<CountryRecord> buildCountryTable()
{
    using i18n::phonenumbers::PhoneNumber;
    using i18n::phonenumbers::PhoneNumberUtil;
    const PhoneNumberUtil* phone = PhoneNumberUtil::GetInstance();
    std::set<std::string> phoneRegions;
    phone->GetSupportedRegions(&phoneRegions);
    const std::set<std::string> leftOut(std::begin(kLeftOutRegions), std::end(kLeftOutRegions));

    std::vector<CountryRecord> sorted;
    std::vector<CountryRecord> palestine;
    std::vector<CountryRecord> aland;
    // Takes the record by value so that its calling code can be replaced for each further copy.
    // The copies directly follow the first record, and the stable sort below keeps them that way.
    auto add = [](std::vector<CountryRecord>& list, CountryRecord record) {
        const QStringList extra = extraCallingCodes().value(record.code);
        list.push_back(record);
        for (const QString& callingCode : extra) {
            record.callingCode = callingCode;
            list.push_back(record);
        }
    };
    // ISO 3166-1 codes with their own E.164 calling code. ICU's list also holds XK.
    for (const char* const* iso = uloc_getISOCountries(); *iso; ++iso) {
        const std::string region = *iso;
        if (leftOut.count(region))
            continue;
        const QString code = QString::fromLatin1(region);
        // A few regions this libphonenumber does not list still have their E.164 code.
        const int pinned = pinnedCallingCode(code);
        // A pinned code is enough to keep a region libphonenumber does not list; a region with
        // neither is dropped.
        if (!phoneRegions.count(region) && !pinned)
            continue;
        const int dial = pinned ? pinned : phone->GetCountryCodeForRegion(region);
        QString callingCode = u"+"_s + QString::number(dial);
        // North American numbers other than those of Canada and the United States are told
        // apart by their area code, which the record carries: "+1809", "+1876".
        if (dial == 1 && code != u"US" && code != u"CA") {
            PhoneNumber example;
            if (phone->GetExampleNumber(region, &example))
                callingCode += QString::number(example.national_number()).left(3);
        }
        QString name = englishRegionName(region);
        if (code == u"PS")
            name = u"Palastinian Territories"_s;
        CountryRecord record{identifierOf(name), name, code, callingCode, flagOf(code),
                             currencyRecord(countryCurrency(region))};
        if (code == u"PS")
            add(palestine, record);
        else if (code == u"AX")
            add(aland, record);
        else
            add(sorted, record);
    }
    const CurrencyRecord dollar = currencyRecord(u"USD"_s);
    sorted.push_back({u"global_mobile_satellite_system"_s, u"Global Mobile Satellite System"_s,
                      u"GMS"_s, u"+881"_s, flagOf(u"GMS"_s), dollar});
    // Stability matters because the records of one country share an identifier. The Dominican
    // Republic keeps the order +1809, +1829, +1849, and countryFromCode relies on the first being
    // the main one.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const CountryRecord& a, const CountryRecord& b) {
                         return a.identifier < b.identifier;
                     });
    // The position just behind the first record with this code, which must be present in `sorted`.
    // It is searched anew for each insertion, since an insertion into the vector invalidates
    // earlier iterators.
    auto after = [&](const QString& code) {
        return std::find_if(sorted.begin(), sorted.end(),
                            [&](const CountryRecord& r) { return r.code == code; }) + 1;
    };
    const CountryRecord networks{u"international_networks"_s, u"International Networks"_s,
                                 u"INT"_s, u"+882"_s, flagOf(u"INT"_s), dollar};
    CountryRecord networks883 = networks;
    networks883.callingCode = u"+883"_s;
    // By identifier the networks would sort before Iran ("in" before "ir"), so their place is set
    // by hand.
    sorted.insert(after(u"IR"_s), {networks, networks883});
    // This name too would sort ahead of its neighbour, "palas" before "palau".
    sorted.insert(after(u"PW"_s), palestine.begin(), palestine.end());
    // Sorted by identifier, "aland_islands" would stand near the top instead of at the end.
    sorted.insert(sorted.end(), aland.begin(), aland.end());
    return sorted;
}

} // namespace

const std::vector<CurrencyRecord>& currencyTable()
{
    static const std::vector<CurrencyRecord> table = [] {
        std::vector<CurrencyRecord> list;
        for (const char16_t* code : kCurrencyCodes)
            list.push_back(currencyRecord(QString::fromUtf16(code)));
        return list;
    }();
    return table;
}

std::vector<CurrencyRecord> availableCurrencies()
{
    // Sorts a copy, so the shared table and references into it are untouched.
    std::vector<CurrencyRecord> list = currencyTable();
    std::sort(list.begin(), list.end(),
              [](const CurrencyRecord& a, const CurrencyRecord& b) { return a.code < b.code; });
    return list;
}

// Trims and upper-cases before the lookup, so " usd " gives "USD". No value, a blank text and an
// unknown code all give "".
QString normalizeCurrencyCode(const std::optional<QString>& text)
{
    static const QSet<QString> codes = [] {
        QSet<QString> set;
        for (const char16_t* code : kCurrencyCodes)
            set.insert(QString::fromUtf16(code));
        return set;
    }();
    const QString code = text.value_or(QString()).trimmed().toUpper();
    return codes.contains(code) ? code : QString();
}

const std::vector<CountryRecord>& countryTable()
{
    static const std::vector<CountryRecord> table = buildCountryTable();
    return table;
}

// Falls back to the United States, so the caller always gets a record and cannot tell an unknown
// code from "US". The reference points into the static table.
const CountryRecord& countryFromCode(const QString& code)
{
    static const QHash<QString, const CountryRecord*> byCode = [] {
        QHash<QString, const CountryRecord*> map;
        for (const CountryRecord& record : countryTable()) {
            // The first record of a code wins, so "DO" leads to the one with +1809 and not to
            // +1829 or +1849.
            if (!map.contains(record.code))
                map.insert(record.code, &record);
        }
        return map;
    }();
    const QString wanted = code.trimmed().toUpper();
    if (const auto* record = byCode.value(wanted))
        return *record;
    // Dereferenced without a test: the table has to contain a US record.
    return *byCode.value(u"US"_s);
}

// `digits` must come without "+" and match the whole code: "1809" finds the Dominican Republic's
// first record, while "1" finds the United States and Canada. No match gives an empty list. The
// pointers refer to the static table and are not owned by the caller.
std::vector<const CountryRecord*> countriesWithCallingCode(const QString& digits)
{
    std::vector<const CountryRecord*> matches;
    for (const CountryRecord& record : countryTable()) {
        if (record.callingCode.mid(1) == digits)
            matches.push_back(&record);
    }
    return matches;
}

QString countryCodeForRegion(const QString& region)
{
    // Withdrawn region codes and the codes that replaced them.
    static const QHash<QString, QString> retired = {
        {u"BU"_s, u"MM"_s}, {u"DD"_s, u"DE"_s}, {u"FX"_s, u"FR"_s},
        {u"TP"_s, u"TL"_s}, {u"YD"_s, u"YE"_s}, {u"ZR"_s, u"CD"_s},
    };
    QString code = region.trimmed().toUpper();
    // The second argument is the default, so a code that is not retired passes through unchanged.
    code = retired.value(code, code);
    if (code.isEmpty())
        return u"US"_s;
    return countryFromCode(code).code;
}

QString deviceCountryCode()
{
    const QString name = QLocale::system().name();
    // The region is what follows the last underscore: "ar_EG" gives "EG". A name without one, such
    // as "C", gives an empty region and so "US".
    const qsizetype separator = name.lastIndexOf(u'_');
    return countryCodeForRegion(separator < 0 ? QString() : name.mid(separator + 1));
}

QString localizedCountryName(const QString& displayLanguage, const CountryRecord& country)
{
    // ICU knows regions by two-letter codes, so GMS and INT go straight to their English name.
    if (country.code.size() == 2) {
        const QString language = normalizeLanguage(displayLanguage);
        icu::UnicodeString name;
        icu::Locale("und", country.code.toLatin1().constData())
            .getDisplayCountry(icu::Locale(language.toLatin1().constData()), name);
        const QString localized = fromIcu(name).trimmed();
        // ICU answers with the code itself when it has no name.
        if (!localized.isEmpty() && localized != country.code)
            return localized;
    }
    return country.name;
}

QString bestLocaleForCountryWithLanguage(const QString& code, const QString& language)
{
    const QString region = code.trimmed().toUpper();
    // Any language other than English is treated as Arabic here.
    const QString lang = normalizeLanguage(language) == u"en" ? u"en"_s : u"ar"_s;
    // The first candidate the formatter can resolve wins. For "IQ" and Arabic the order is ar_IQ,
    // ar, en_IQ, en_US, ar: the language is kept before the country is.
    for (const QString& candidate :
         {lang + u'_' + region, lang, u"en_"_s + region, u"en_US"_s, u"ar"_s}) {
        if (const auto resolved = resolveNumberFormatLocale(candidate))
            return *resolved;
    }
    return u"en_US"_s;
}

// Reads settings.appLanguage to choose the locale, so a new language must be set before this call.
// It overwrites the currency code, which is why a manual currency has to be applied again
// afterwards.
void applyCountryInMemory(RegionalSettings& settings, const CountryRecord& country,
                          const QString& forcedLocale)
{
    settings.countryCode = country.code;
    QString dial;
    // Keeps the digits only: "+1809" is stored as "1809".
    for (const QChar c : country.callingCode) {
        if (c >= u'0' && c <= u'9')
            dial += c;
    }
    settings.defaultDialCode = dial;
    settings.currencyCode = country.currency.code.toUpper();
    // Accepts either separator, so "ar-EG" becomes "ar_EG"; a blank text counts as no forced
    // locale.
    const QString forced = QString(forcedLocale).trimmed().replace(u'-', u'_');
    settings.currencyLocale =
        forced.isEmpty() ? bestLocaleForCountry(settings, country.code) : forced;
}

// Expects currencyCode to hold the country's currency already. That value stands when the manual
// currency is off, and also when its code turns out to be unknown.
void applyManualCurrencyIfNeeded(RegionalSettings& settings)
{
    if (!settings.manualCurrencyEnabled)
        return;
    const QString code = normalizeCurrencyCode(settings.manualCurrencyCode);
    if (code.isEmpty()) {
        settings.manualCurrencyEnabled = false;
        settings.manualCurrencyCode.clear();
        return;
    }
    settings.manualCurrencyCode = code;
    settings.currencyCode = code;
}

const CountryRecord& whatsappCountry(const RegionalSettings& settings)
{
    // A blank WhatsApp country means the workshop's own country; an unknown code of either kind
    // ends at the United States.
    const QString code = settings.whatsappCountryCode.trimmed();
    return countryFromCode(code.isEmpty() ? settings.countryCode : code);
}

namespace {

QString flag(bool on)
{
    return on ? u"1"_s : u"0"_s;
}

// The argument only carries its type, whose static `key` is the name of the settings row.
template <typename Field>
QString keyOf(Field)
{
    return QString::fromLatin1(Field::key);
}

} // namespace

RegionalChange changeAppLanguage(const RegionalSettings& current, const QString& code)
{
    RegionalChange change;
    RegionalSettings& s = change.settings;
    s = current;
    const QString language = normalizeLanguage(code);
    // Compares the normalised language, so another spelling of the language in use does not count
    // as a change.
    change.touchesData = language != current.appLanguage;
    s.appLanguage = language;
    // Must follow the new language, which decides the currency locale, and precede the manual
    // currency, which may replace the currency code set here.
    applyCountryInMemory(s, countryFromCode(s.countryCode));
    applyManualCurrencyIfNeeded(s);
    change.writes = {
        {keyOf(Setting::appLanguage), s.appLanguage},
        {keyOf(Setting::countryCode), s.countryCode},
        {keyOf(Setting::currencyCode), s.currencyCode},
        {keyOf(Setting::currencyLocale), s.currencyLocale},
        {keyOf(Setting::defaultDialCode), s.defaultDialCode},
        {keyOf(Setting::manualCurrencyEnabled), flag(s.manualCurrencyEnabled)},
        {keyOf(Setting::manualCurrencyCode), s.manualCurrencyCode},
    };
    return change;
}

// Picks the country for the workshop and for WhatsApp alike. A manual currency stays in force:
// with EUR on, choosing Egypt sets EGP first and then EUR again. An unknown code selects the
// United States.
RegionalChange changeCountrySelection(const RegionalSettings& current, const QString& code)
{
    RegionalChange change;
    RegionalSettings& s = change.settings;
    s = current;
    const CountryRecord& country = countryFromCode(code);
    const QString c = country.code;
    // Judged on the settings before the change. An active manual currency counts as changed data
    // even when the same country is picked again.
    change.touchesData = current.countryCode != c || whatsappCountry(current).code != c
                         || (current.manualCurrencyEnabled && !current.manualCurrencyCode.isEmpty());
    applyCountryInMemory(s, country);
    s.whatsappCountryCode = c;
    applyManualCurrencyIfNeeded(s);
    change.writes = {
        {keyOf(Setting::countryCode), s.countryCode},
        {keyOf(Setting::currencyCode), s.currencyCode},
        {keyOf(Setting::currencyLocale), s.currencyLocale},
        {keyOf(Setting::defaultDialCode), s.defaultDialCode},
        {keyOf(Setting::whatsappCountryCode), s.whatsappCountryCode},
        {keyOf(Setting::manualCurrencyEnabled), flag(s.manualCurrencyEnabled)},
        {keyOf(Setting::manualCurrencyCode), s.manualCurrencyCode},
    };
    change.pushesTracking = true;
    return change;
}

RegionalChange changeManualCurrencyEnabled(const RegionalSettings& current, bool enabled)
{
    RegionalChange change;
    RegionalSettings& s = change.settings;
    s = current;
    s.manualCurrencyEnabled = enabled;
    if (enabled) {
        // Tries the earlier manual code, the currency in use, the country's currency and finally
        // USD, so turning the option on always ends with a code. With no earlier code and EGP in
        // use, EGP becomes the manual currency and amounts keep their currency.
        QString code = normalizeCurrencyCode(s.manualCurrencyCode);
        if (code.isEmpty())
            code = normalizeCurrencyCode(s.currencyCode);
        if (code.isEmpty())
            code = normalizeCurrencyCode(countryFromCode(s.countryCode).currency.code);
        if (code.isEmpty())
            code = u"USD"_s;
        s.manualCurrencyCode = code;
        s.currencyCode = code;
    } else {
        // Clearing the code means that a later switch-on starts from the currency then in use, not
        // from the old choice.
        s.manualCurrencyCode.clear();
        s.currencyCode = countryFromCode(s.countryCode).currency.code.toUpper();
    }
    change.writes = {
        {keyOf(Setting::manualCurrencyEnabled), flag(s.manualCurrencyEnabled)},
        {keyOf(Setting::manualCurrencyCode), s.manualCurrencyCode},
        {keyOf(Setting::currencyCode), s.currencyCode},
    };
    change.touchesData = true;
    change.pushesTracking = true;
    // The message appears only if the switch or the currency really changed, while the rows and
    // both flags above are set in either case.
    if (current.manualCurrencyEnabled != enabled || current.currencyCode != s.currencyCode) {
        change.feedback = enabled
            ? RegionalFeedback{u"تم"_s, u"Done"_s, u"تم تفعيل تخصيص العملة"_s,
                               u"Manual currency enabled"_s, false}
            : RegionalFeedback{u"تم"_s, u"Done"_s, u"تم الرجوع لعملة الدولة"_s,
                               u"Switched back to country currency"_s, false};
    }
    return change;
}

// Choosing a code also turns the manual currency on, so the switch need not be set first.
RegionalChange changeManualCurrencyCode(const RegionalSettings& current, const QString& code)
{
    RegionalChange change;
    change.settings = current;
    const QString c = normalizeCurrencyCode(code);
    if (c.isEmpty()) {
        change.feedback = RegionalFeedback{u"خطأ"_s, u"Error"_s, u"رمز العملة غير صالح"_s,
                                           u"Invalid currency code"_s, true};
        return change;
    }
    // Compared with the old settings: picking the active code again shows no message, though the
    // rows are still written and both flags set.
    const bool changed = !(current.manualCurrencyEnabled && current.manualCurrencyCode == c);
    RegionalSettings& s = change.settings;
    s.manualCurrencyEnabled = true;
    s.manualCurrencyCode = c;
    s.currencyCode = c;
    change.writes = {
        {keyOf(Setting::manualCurrencyEnabled), u"1"_s},
        {keyOf(Setting::manualCurrencyCode), c},
        {keyOf(Setting::currencyCode), c},
    };
    change.touchesData = true;
    change.pushesTracking = true;
    if (changed)
        change.feedback = RegionalFeedback{u"تم"_s, u"Done"_s, u"تم تحديث العملة يدويًا"_s,
                                           u"Currency updated manually"_s, false};
    return change;
}
