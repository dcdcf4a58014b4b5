// Language, number-and-date format, country and currency: the settings load of the regional
// values (their setters are WorkshopRegional's).
#include "core/workshop_controller.h"

#include "core/countries.h"
#include "core/number_date_format.h"
#include "core/setting_tags.h"
#include "core/settings_codecs.h"
#include "core/settings_values.h"
#include "core/translation.h"
#include "platform/device_info.h"

#include <QtCore/QDebug>

using namespace SettingsValues;

// Works on a copy of the current values and returns it, so a field that no step here touches keeps
// what it had.
RegionalSettings readRegionalSettings(const SettingsReading& in, const RegionalSettings& current,
                                      const QString& deviceLocale)
{
    RegionalSettings s = current;

    // Manual currency: on only with a currency the system knows.
    const QString manualCode = normalizeCurrencyCode(in.text(Setting::manualCurrencyCode.key));
    // Both conditions must hold: a stored "1" with a code that normalises to nothing counts as
    // off, and the code is then blanked too.
    s.manualCurrencyEnabled =
        in.text(Setting::manualCurrencyEnabled.key).trimmed() == QLatin1String("1") && !manualCode.isEmpty();
    s.manualCurrencyCode = s.manualCurrencyEnabled ? manualCode : QString();

    // A stored locale is kept as it is; a blank one lets the country choose.
    QString forcedLocale = in.text(Setting::currencyLocale.key).trimmed();
    // Brings "ar-EG" to the underscore form "ar_EG".
    forcedLocale.replace(QLatin1Char('-'), QLatin1Char('_'));

    const QString storedCountry = in.text(Setting::countryCode.key).trimmed().toUpper();
    if (!storedCountry.isEmpty()) {
        applyCountryInMemory(s, countryFromCode(storedCountry), forcedLocale);
    } else {
        // "en_US.UTF-8" gives "US.UTF-8", then "US"; a plain "en" gives an empty region.
        const QString region = deviceLocale.section(QLatin1Char('_'), 1, 1).section(QLatin1Char('.'), 0, 0);
        const CountryRecord* country = &countryFromCode(countryCodeForRegion(region));
        QString dialDigits;
        // Only the digits count, so "+20" is looked up as "20".
        for (const QChar c : in.text(Setting::defaultDialCode.key))
            if (c.isDigit())
                dialDigits.append(c);
        if (!dialDigits.isEmpty()) {
            const auto byDialCode = countriesWithCallingCode(dialDigits);
            // Countries can share a calling code; the first one listed is taken, ahead of the
            // device's region.
            if (!byDialCode.empty())
                country = byDialCode.front();
        }
        applyCountryInMemory(s, *country, forcedLocale);
    }
    // Comes after the country on both paths, so that the manual currency is applied over the
    // country's values.
    applyManualCurrencyIfNeeded(s);
    return s;
}

QString WhatsappCountryCodec::read(SettingsReading& in, const char* key, const QString&)
{
    const QString code = in.text(key).trimmed().toUpper();
    // A blank row follows the region's country; a stored one gives the code of the record found
    // for it, not the raw text.
    return code.isEmpty() ? in.region().countryCode : countryFromCode(code).code;
}
