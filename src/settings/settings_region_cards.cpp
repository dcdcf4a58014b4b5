/*
 * Turns the workshop's regional settings into the texts of the two cards. Each getter reads the
 * settings anew and caches nothing, so a view is current once it reads again after the changed
 * signal. The workshop is held by reference and must outlive this object.
 */
#include "settings/settings_region_cards.h"

#include "core/countries.h"
#include "core/settings_values.h"
#include "core/workshop_controller.h"
#include "settings/settings_operations.h"

namespace {

const QString kPartSeparator = QStringLiteral(" • ");

} // namespace

SettingsRegionCards::SettingsRegionCards(WorkshopController& workshop, QObject* parent) : QObject(parent), m_workshop(workshop) {}

QString SettingsRegionCards::countryFlag() const
{
    return countryFromCode(m_workshop.settings().regional().countryCode()).flag;
}

QString SettingsRegionCards::countryName() const
{
    return localizedCountryName(m_workshop.settings().regional().appLanguage(), countryFromCode(m_workshop.settings().regional().countryCode()));
}

QString SettingsRegionCards::countryLine() const
{
    const CountryRecord& c = countryFromCode(m_workshop.settings().regional().countryCode());
    QString dial = c.callingCode;
    // Leading plus signs are dropped and one is put back, so "964" and "+964" both show as "+964".
    while (dial.startsWith(QLatin1Char('+')))
        dial.remove(0, 1);
    return QLatin1Char('+') + dial + kPartSeparator + c.currency.code;
}

QString SettingsRegionCards::currencyCardTitle() const
{
    // Only for display: " usd " is shown as "USD", while the stored code stays as it is.
    const QString code = m_workshop.settings().regional().currencyCode().trimmed().toUpper();
    return code.isEmpty() ? m_workshop.tr(QStringLiteral("اختر العملة"), QStringLiteral("Select currency")) : code;
}

QString SettingsRegionCards::currencyCardSubtitle() const
{
    // A code the lookup doesn't find has no name or symbol to show, so it is labelled as custom.
    if (const auto c = currencyByCode(m_workshop.settings().regional().currencyCode()))
        return c->name + kPartSeparator + c->symbol;
    return m_workshop.tr(QStringLiteral("رمز عملة مخصص"), QStringLiteral("Custom currency code"));
}

QString SettingsRegionCards::currencyPreview() const
{
    return m_workshop.tr(QStringLiteral("معاينة العملة"), QStringLiteral("Currency preview")) + QStringLiteral(": ")
           + m_workshop.regional()->formatMoney(1234.56);
}
