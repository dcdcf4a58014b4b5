/*
 * Changes the regional settings and formats texts by them. Most setters take a snapshot of the
 * current values, have a pure function work out the change, and hand it to commit, which stores
 * the rows, shows the new values and then tells listeners and the user. The number-and-date
 * preference is saved directly as a single row. The formatting methods read the controller's
 * settings on each call, so they follow a change without being told; only money texts are kept
 * between calls.
 */
#include "core/workshop_regional.h"

#include "core/countries.h"
#include "core/money_format.h"
#include "core/number_date_format.h"
#include "core/phone_numbers.h"
#include "core/setting_tags.h"
#include "core/settings_values.h"
#include "core/translation.h"
#include "core/workshop_controller.h"

#include <QtCore/QDebug>

#include <bit>
#include <exception>
#include <utility>

using namespace SettingsValues;

WorkshopRegional::WorkshopRegional(WorkshopController& workshop, QObject* parent)
    : QObject(parent), m_workshop(workshop)
{
}

// A copy, not a view: the setters work out a change from it while the controller still holds the
// old values.
RegionalSettings WorkshopRegional::settings() const
{
    const WorkshopController& w = m_workshop;
    RegionalSettings s;
    s.appLanguage = w.settings().regional().appLanguage();
    s.numberDateFormatPreference = w.settings().regional().numberDateFormatPreference();
    s.countryCode = w.settings().regional().countryCode();
    s.defaultDialCode = w.settings().regional().defaultDialCode();
    s.currencyCode = w.settings().regional().currencyCode();
    s.currencyLocale = w.settings().regional().currencyLocale();
    s.manualCurrencyEnabled = w.settings().regional().manualCurrencyEnabled();
    s.manualCurrencyCode = w.settings().regional().manualCurrencyCode();
    s.whatsappCountryCode = w.settings().whatsapp().whatsappCountryCode();
    return s;
}

// Sets each field, changed or not, so the caller must pass a complete value, such as one begun
// from settings().
void WorkshopRegional::show(const RegionalSettings& s)
{
    WorkshopController& w = m_workshop;
    w.setAppLanguage(s.appLanguage);
    w.setNumberDateFormatPreference(s.numberDateFormatPreference);
    w.setCountryCode(s.countryCode);
    w.setDefaultDialCode(s.defaultDialCode);
    w.setCurrencyCode(s.currencyCode);
    w.setCurrencyLocale(s.currencyLocale);
    w.setManualCurrencyEnabled(s.manualCurrencyEnabled);
    w.setManualCurrencyCode(s.manualCurrencyCode);
    w.setWhatsappCountryCode(s.whatsappCountryCode);
}

bool WorkshopRegional::commit(const RegionalChange& change, std::vector<SettingChange> changes)
{
    // Every row the change stores, in one transaction; the new values show once all are kept.
    for (const auto& [key, value] : change.writes)
        changes.push_back(SettingChange{key, [value] { return value; }, {}, false});
    // An entry with an empty key writes no row; saveSettings only runs its apply step, after the
    // write succeeded. It stands last, so the leading changes are applied before it.
    changes.push_back(SettingChange{QString(), {}, [this, values = change.settings] { show(values); }, false});
    // The rows above are marked as unchanged, so BumpWhenChanged would not count them; touchesData
    // decides about the data version instead.
    if (!m_workshop.saveSettings(changes, {change.touchesData ? SettingSave::BumpAlways : SettingSave::KeepDataVersion}))
        return false;
    // Only after the save, so that listeners read the new values from the controller.
    if (change.pushesTracking)
        m_workshop.hooks().trackingProfileChanged.notify();
    if (change.feedback) {
        const RegionalFeedback& f = *change.feedback;
        m_workshop.showSnack(m_workshop.tr(f.titleAr, f.titleEn), m_workshop.tr(f.messageAr, f.messageEn), f.isError);
        // An error feedback answers false after the save has run: rows the change carried are kept
        // by then.
        if (f.isError)
            return false;
    }
    return true;
}

bool WorkshopRegional::updateAppLanguage(const QString& code)
{
    const RegionalChange change = changeAppLanguage(settings(), code);
    // A workshop without a name shows the default name, which is said in the new language.
    std::vector<SettingChange> nameWrite;
    // A name of blanks alone counts as no name.
    if (m_workshop.settings().identity().workshopName().trimmed().isEmpty()) {
        // Translated with the language of the change, since the controller still holds the old one
        // until commit shows the values.
        nameWrite.push_back(m_workshop.settingChange(Setting::workshopName,
                                                     translate(change.settings.appLanguage, QStringLiteral("كورفانتا"),
                                                               QStringLiteral("Korvanta"), QStringLiteral("كورفانتا"))));
    }
    // The name goes first into the same transaction, so language and default name are kept
    // together or not at all.
    return commit(change, std::move(nameWrite));
}

bool WorkshopRegional::updateNumberDateFormatPreference(const QString& value)
{
    // Normalised before saving, so the row does not hold the raw argument.
    return m_workshop.saveSetting(Setting::numberDateFormatPreference, normalizeNumberDateFormatPreference(value));
}

bool WorkshopRegional::updateCountrySelection(const QString& code)
{
    return commit(changeCountrySelection(settings(), code), {});
}

bool WorkshopRegional::updateManualCurrencyEnabled(bool enabled)
{
    return commit(changeManualCurrencyEnabled(settings(), enabled), {});
}

bool WorkshopRegional::updateManualCurrencyCode(const QString& code)
{
    return commit(changeManualCurrencyCode(settings(), code), {});
}

// --- texts and values --------------------------------------------------------------------------

QString WorkshopRegional::appLanguageLabel(const QString& code) const
{
    return ::appLanguageLabel(m_workshop.settings().regional().appLanguage(), code);
}

QString WorkshopRegional::formatMoney(double amount) const
{
    // The settings the money format follows, compared as they stand: working the number
    // locale out again for each amount cost more than formatting it.
    const RegionalSettingsGroup& r = m_workshop.settings().regional();
    MoneyTexts& kept = m_moneyTexts;
    // True on the first call, when there is no format yet, after a change of a compared setting,
    // and when the store is full. With 2048 amounts kept, the next call clears them all, even for
    // an amount among them, and leaves one.
    if (!kept.format || kept.appLanguage != r.appLanguage() || kept.preference != r.numberDateFormatPreference()
        || kept.currency != r.currencyCode() || kept.country != r.countryCode()
        || kept.currencyLocale != r.currencyLocale() || kept.byAmount.size() >= kMoneyTexts) {
        // The full snapshot is built only here; a call that finds its format still valid compares
        // the fields without it.
        const RegionalSettings s = settings();
        kept.appLanguage = s.appLanguage;
        kept.preference = s.numberDateFormatPreference;
        kept.currency = s.currencyCode;
        kept.country = s.countryCode;
        kept.currencyLocale = s.currencyLocale;
        kept.format = MoneyFormat::forSettings(s);
        kept.byAmount.clear();
    }
    // Keyed by bits rather than by value: 0.0 and -0.0 get separate entries though they compare
    // equal, and a NaN finds its own entry again though it never equals itself.
    const quint64 bits = std::bit_cast<quint64>(amount);
    if (const auto it = kept.byAmount.constFind(bits); it != kept.byAmount.constEnd())
        return *it;
    QString text = kept.format->format(amount);
    kept.byAmount.insert(bits, text);
    return text;
}

QString WorkshopRegional::formatDateTimeFromMillis(qint64 ms) const
{
    // The catch covers the locale as well as the formatting.
    try {
        return ::formatDateTimeFromMillis(ms, ::numberFormattingLocale(settings()));
    } catch (const std::exception& e) {
        qWarning().noquote() << "Date format error:" << e.what();
        return QString();
    }
}

QString WorkshopRegional::formatDateTimeWithClockFromMillis(qint64 ms) const
{
    try {
        return ::formatDateTimeWithClockFromMillis(ms, ::numberFormattingLocale(settings()));
    } catch (const std::exception& e) {
        qWarning().noquote() << "Date format error:" << e.what();
        return QString();
    }
}

QString WorkshopRegional::normalizePhoneNumber(const QString& phone) const
{
    // The dial code is read on each call, so the same typed number can give another key after the
    // country changes.
    return ::normalizePhoneNumber(phone, m_workshop.settings().regional().defaultDialCode());
}

QString WorkshopRegional::phoneForInternational(const QString& phone) const
{
    return phoneForInternationalWithDial(phone, m_workshop.settings().regional().defaultDialCode());
}
