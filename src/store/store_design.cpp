/*
 * Carries the design tab's picks to where they are kept, holding no colour or logo itself. A
 * colour is made opaque, compared with the stored one, saved as a setting and then published; a
 * logo goes to the editor given by setLogoEditor, and its publish is started by the store module's
 * subscription instead. The change signals of the settings groups are passed on as logoChanged and
 * colorsChanged, which make bound views read the getters again.
 */
#include "store/store_design.h"

#include "core/setting_tags.h"
#include "core/workshop_controller.h"
#include "settings/logo/workshop_logo_editor.h"
#include "store/rules/store_catalog.h"
#include "store/store_operations.h"

#include <QtCore/QDebug>
#include <QtGui/QColor>

#include <cmath>

namespace {

constexpr qint64 kStorePrimaryDefault = 0xFF0F766ELL;
constexpr qint64 kStoreAccentDefault = 0xFFF59E0BLL;
// Both palettes must have exactly six entries, because storeColorChoices takes a reference to an
// array of six; another length does not compile.
const qint64 kStorePrimaryChoices[] = {0xFF0F766ELL, 0xFF059669LL, 0xFF2563EBLL, 0xFF7C3AEDLL, 0xFFEA580CLL, 0xFFDC2626LL};
const qint64 kStoreAccentChoices[] = {0xFFF59E0BLL, 0xFF22C55ELL, 0xFF38BDF8LL, 0xFFF472B6LL, 0xFFF97316LL, 0xFFEAB308LL};

qint64 storeOpaqueColor(double argb)
{
    // Rounds to a whole number, keeps the low 24 bits and sets the alpha byte: 0x000F766E
    // (1013358) becomes 0xFF0F766E (4279203438). A negative signed 32-bit form of the same colour
    // gives the same result.
    const auto value = qint64(std::llround(argb));
    return (value & 0xFFFFFFLL) | 0xFF000000LL;
}

QVariantList storeColorChoices(const qint64 (&choices)[6])
{
    QVariantList list;
    for (const qint64 value : choices)
        list.append(QVariantMap{{QStringLiteral("value"), double(value)},
                                {QStringLiteral("color"), QColor::fromRgba(QRgb(quint32(value)))},
                                {QStringLiteral("tooltip"), onlineStoreColorValueHex(value)}});
    return list;
}

} // namespace

OnlineStoreDesign::OnlineStoreDesign(WorkshopController& workshop, OnlineStoreOperations& store, QObject* parent)
    : QObject(parent), m_workshop(workshop), m_store(store)
{
    connect(&m_workshop.settings().identity(), &IdentitySettingsGroup::workshopLogoPathChanged, this,
            &OnlineStoreDesign::logoChanged);
    // Both colours share one signal, so a change of either makes views read both again.
    connect(&m_workshop.settings().appearance(), &AppearanceSettingsGroup::onlineStorePrimaryColorValueChanged, this,
            &OnlineStoreDesign::colorsChanged);
    connect(&m_workshop.settings().appearance(), &AppearanceSettingsGroup::onlineStoreAccentColorValueChanged, this,
            &OnlineStoreDesign::colorsChanged);
}

void OnlineStoreDesign::notice(bool error, const QString& ar, const QString& en) const
{
    m_workshop.showSnack(error ? m_workshop.tr(QStringLiteral("خطأ"), QStringLiteral("Error"))
                               : m_workshop.tr(QStringLiteral("تم"), QStringLiteral("Done")),
                         m_workshop.tr(ar, en), error);
}

void OnlineStoreDesign::updateColor(bool primary, double argb)
{
    const qint64 color = storeOpaqueColor(argb);
    // Read before the save, since afterwards the settings would already hold the new colour and no
    // change could be seen.
    const qint64 current = primary ? m_workshop.settings().appearance().onlineStorePrimaryColorValue() : m_workshop.settings().appearance().onlineStoreAccentColorValue();
    const bool changed = color != current;
    // Written also when unchanged (the row takes its normal form); only a change moves the
    // data version, publishes and says so.
    const bool kept = primary ? m_workshop.saveSetting(Setting::onlineStorePrimaryColorValue, color)
                              : m_workshop.saveSetting(Setting::onlineStoreAccentColorValue, color);
    if (!kept || !changed)
        return;
    // Does not wait for the network: the notice below confirms the saved setting, not a finished
    // publish. Without a reserved slug the call returns at once, and during a running publish it
    // only marks another as due.
    m_store.startBackgroundPublish();
    if (primary)
        notice(false, QStringLiteral("تم تحديث لون المتجر الرئيسي"), QStringLiteral("Store primary color updated"));
    else
        notice(false, QStringLiteral("تم تحديث لون المتجر المساعد"), QStringLiteral("Store accent color updated"));
}

void OnlineStoreDesign::updateOnlineStorePrimaryColorValue(double argb)
{
    updateColor(true, argb);
}

void OnlineStoreDesign::updateOnlineStoreAccentColorValue(double argb)
{
    updateColor(false, argb);
}

double OnlineStoreDesign::primaryColorValue() const
{
    return double(m_workshop.settings().appearance().onlineStorePrimaryColorValue());
}

double OnlineStoreDesign::accentColorValue() const
{
    return double(m_workshop.settings().appearance().onlineStoreAccentColorValue());
}

QVariantList OnlineStoreDesign::primaryChoices() const
{
    return storeColorChoices(kStorePrimaryChoices);
}

QVariantList OnlineStoreDesign::accentChoices() const
{
    return storeColorChoices(kStoreAccentChoices);
}

bool OnlineStoreDesign::updateLogo(const QUrl& picked)
{
    // A file URL becomes a plain path; any other scheme is handed over as its full text.
    const QString path = picked.isLocalFile() ? picked.toLocalFile() : picked.toString();
    if (path.trimmed().isEmpty() || !m_logo)
        return false;
    try {
        // A false from the editor is passed on without a notice here; only an exception is logged
        // and shown.
        return m_logo->updateWorkshopLogo(path);
    } catch (const std::exception& e) {
        qWarning().noquote() << "Store logo update error:" << e.what();
        notice(true, QStringLiteral("تعذر استيراد الشعار"), QStringLiteral("Failed to import logo"));
        return false;
    }
}

void OnlineStoreDesign::clearLogo()
{
    if (!m_logo)
        return;
    try {
        m_logo->clearWorkshopLogo();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Store logo removal error:" << e.what();
    }
}

bool OnlineStoreDesign::hasLogo() const
{
    // The file is checked as well as the path, because a stored path can outlast its file; logoUrl
    // is then empty too.
    const QString path = m_store.managedLogoPath();
    return !path.isEmpty() && m_workshop.fileExists(path);
}

QUrl OnlineStoreDesign::logoUrl() const
{
    return hasLogo() ? QUrl::fromLocalFile(m_store.managedLogoPath()) : QUrl();
}
