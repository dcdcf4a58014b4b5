/*
 * Normalises the theme and the tracking page's colour and hands them to the controller's
 * saveSetting. Nothing is held here: the colour is read back from the controller's settings. A
 * colour that really changed is also announced, after the save, through trackingProfileChanged and
 * then a message.
 */
#include "core/workshop_appearance.h"

#include "core/setting_tags.h"
#include "core/settings_values.h"
#include "core/workshop_controller.h"

using namespace SettingsValues;

WorkshopAppearance::WorkshopAppearance(WorkshopController& workshop, QObject* parent)
    : QObject(parent), m_workshop(workshop)
{
}

bool WorkshopAppearance::updateThemePreference(const QString& value)
{
    return m_workshop.saveSetting(Setting::themePreference, normalizeTheme(value));
}

QColor WorkshopAppearance::trackingPagePrimaryColor() const
{
    return QColor::fromRgba(QRgb(quint32(m_workshop.settings().appearance().trackingPagePrimaryColorValue())));
}

bool WorkshopAppearance::updateTrackingPagePrimaryColorValue(qint64 argb)
{
    const qint64 color = normalizeColorValue(colorText(argb), kDefaultTrackingPageColor);
    // Compared before the save, which on success puts the new colour in that field; afterwards the
    // two would be equal and no change would be announced.
    const bool changed = color != m_workshop.settings().appearance().trackingPagePrimaryColorValue();
    // Stored even when unchanged; only a change is pushed and announced.
    if (!m_workshop.saveSetting(Setting::trackingPagePrimaryColorValue, color))
        return false;
    if (!changed)
        return true;
    m_workshop.hooks().trackingProfileChanged.notify();
    m_workshop.showSnack(m_workshop.tr(QStringLiteral("تم"), QStringLiteral("Done")),
                         m_workshop.tr(QStringLiteral("تم تحديث لون صفحة التتبع"), QStringLiteral("Tracking page color updated")),
                         false);
    return true;
}
