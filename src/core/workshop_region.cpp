// Language, number-and-date format, country and currency: the settings load of the regional
// values and the setters the settings page calls.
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

RegionalSettings WorkshopController::regionalSettings() const
{
    RegionalSettings s;
    s.appLanguage = m_appLanguage;
    s.numberDateFormatPreference = m_numberDateFormatPreference;
    s.countryCode = m_countryCode;
    s.defaultDialCode = m_defaultDialCode;
    s.currencyCode = m_currencyCode;
    s.currencyLocale = m_currencyLocale;
    s.manualCurrencyEnabled = m_manualCurrencyEnabled;
    s.manualCurrencyCode = m_manualCurrencyCode;
    s.whatsappCountryCode = m_whatsappCountryCode;
    return s;
}

void WorkshopController::setRegionalSettings(const RegionalSettings& s)
{
    setAppLanguage(s.appLanguage);
    setNumberDateFormatPreference(s.numberDateFormatPreference);
    setCountryCode(s.countryCode);
    setDefaultDialCode(s.defaultDialCode);
    setCurrencyCode(s.currencyCode);
    setCurrencyLocale(s.currencyLocale);
    setManualCurrencyEnabled(s.manualCurrencyEnabled);
    setManualCurrencyCode(s.manualCurrencyCode);
    setWhatsappCountryCode(s.whatsappCountryCode);
}

RegionalSettings readRegionalSettings(const SettingsReading& in, const RegionalSettings& current,
                                      const QString& deviceLocale)
{
    RegionalSettings s = current;

    // Manual currency: on only with a currency the system knows.
    const QString manualCode = normalizeCurrencyCode(in.text(Setting::manualCurrencyCode.key));
    s.manualCurrencyEnabled =
        in.text(Setting::manualCurrencyEnabled.key).trimmed() == QLatin1String("1") && !manualCode.isEmpty();
    s.manualCurrencyCode = s.manualCurrencyEnabled ? manualCode : QString();

    // A stored locale is kept as it is; a blank one lets the country choose.
    QString forcedLocale = in.text(Setting::currencyLocale.key).trimmed();
    forcedLocale.replace(QLatin1Char('-'), QLatin1Char('_'));

    const QString storedCountry = in.text(Setting::countryCode.key).trimmed().toUpper();
    if (!storedCountry.isEmpty()) {
        applyCountryInMemory(s, countryFromCode(storedCountry), forcedLocale);
    } else {
        const QString region = deviceLocale.section(QLatin1Char('_'), 1, 1).section(QLatin1Char('.'), 0, 0);
        const CountryRecord* country = &countryFromCode(countryCodeForRegion(region));
        QString dialDigits;
        for (const QChar c : in.text(Setting::defaultDialCode.key))
            if (c.isDigit())
                dialDigits.append(c);
        if (!dialDigits.isEmpty()) {
            const auto byDialCode = countriesWithCallingCode(dialDigits);
            if (!byDialCode.empty())
                country = byDialCode.front();
        }
        applyCountryInMemory(s, *country, forcedLocale);
    }
    applyManualCurrencyIfNeeded(s);
    return s;
}

QString WhatsappCountryCodec::read(SettingsReading& in, const char* key, const QString&)
{
    const QString code = in.text(key).trimmed().toUpper();
    return code.isEmpty() ? in.region().countryCode : countryFromCode(code).code;
}

bool WorkshopController::commitRegionalChange(const RegionalChange& change, std::vector<SettingChange> changes)
{
    // Every row the change stores, in one transaction; the new values show once all are kept.
    for (const auto& [key, value] : change.writes)
        changes.push_back(SettingChange{key, [value] { return value; }, {}, false});
    changes.push_back(SettingChange{QString(), {}, [this, settings = change.settings] { setRegionalSettings(settings); }, false});
    if (!saveSettings(changes, {change.touchesData ? SettingSave::BumpAlways : SettingSave::KeepDataVersion}))
        return false;
    if (change.pushesTracking)
        m_hooks.trackingProfileChanged.notify();
    if (change.feedback) {
        const RegionalFeedback& f = *change.feedback;
        showSnack(tr(f.titleAr, f.titleEn), tr(f.messageAr, f.messageEn), f.isError);
        if (f.isError)
            return false;
    }
    return true;
}

bool WorkshopController::updateAppLanguage(const QString& code)
{
    const RegionalChange change = changeAppLanguage(regionalSettings(), code);
    // A workshop without a name shows the default name, which is said in the new language.
    std::vector<SettingChange> nameWrite;
    if (m_workshopName.trimmed().isEmpty()) {
        nameWrite.push_back(settingChange(Setting::workshopName,
                                          translate(change.settings.appLanguage, QStringLiteral("كورفانتا"),
                                                    QStringLiteral("Korvanta"), QStringLiteral("كورفانتا"))));
    }
    return commitRegionalChange(change, std::move(nameWrite));
}

bool WorkshopController::updateNumberDateFormatPreference(const QString& value)
{
    return saveSetting(Setting::numberDateFormatPreference, normalizeNumberDateFormatPreference(value));
}

bool WorkshopController::updateCountrySelection(const QString& code)
{
    return commitRegionalChange(changeCountrySelection(regionalSettings(), code));
}

bool WorkshopController::updateManualCurrencyEnabled(bool enabled)
{
    return commitRegionalChange(changeManualCurrencyEnabled(regionalSettings(), enabled));
}

bool WorkshopController::updateManualCurrencyCode(const QString& code)
{
    return commitRegionalChange(changeManualCurrencyCode(regionalSettings(), code));
}
