#pragma once

#include "core/countries.h"
#include "settings/settings_region_cards.h"

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtCore/QVariantList>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

class QJSEngine;
class QQmlEngine;
class DesktopUpdateOperations;
class UrlOpener;
class WorkshopController;
class WorkshopLogoOperations;

// A section another feature registered for a tile: the page its sheet shows and where its
// summary line is read.
struct SettingsSectionLink
{
    QString page;
    QPointer<QObject> summarySource;
    QByteArray summaryProperty;
};
using SettingsSectionLookup = std::function<std::optional<SettingsSectionLink>(const QString& key)>;

// The currency of a code (trimmed, any case), or none for a code the system does not know.
std::optional<CurrencyRecord> currencyByCode(const QString& code);

// What a tile does when tapped.
enum class SettingsTileKind {
    OwnSheet,      // a section of the settings page itself
    Section,       // a section another feature registers under the tile's key
    OfficialPage,  // opens the official page outside
    Unavailable,   // its feature is not in this build yet
};

// One of the eleven tiles, in the page's order.
struct SettingsTile
{
    QString key;
    QString icon;
    QString titleAr;
    QString titleEn;
};

// The settings page's operations and texts: the tile table with its live summaries, the
// labels and choices of the sections, the region cards, the tracking colour, the logo and
// the official page. One app-lifetime object, QML's SettingsOps.
class SettingsOperations : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SettingsOps)
    QML_SINGLETON
    // Each {key, icon, title, summary, kind ("own", "section", "officialPage", "unavailable"),
    // page, busy}.
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY tilesChanged)
    // The tiles' keys in order: the page's delegates stay while their summaries change.
    Q_PROPERTY(QStringList tileKeys READ tileKeys CONSTANT)
    Q_PROPERTY(QString appVersionText READ appVersionText CONSTANT)
    Q_PROPERTY(QVariantList languageChoices READ languageChoices NOTIFY textsChanged)
    Q_PROPERTY(QVariantList themeChoices READ themeChoices NOTIFY textsChanged)
    Q_PROPERTY(QVariantList numberDateChoices READ numberDateChoices NOTIFY textsChanged)
    Q_PROPERTY(SettingsRegionCards* region READ region CONSTANT)
    Q_PROPERTY(QColor trackingColor READ trackingColor NOTIFY trackingColorChanged)
    Q_PROPERTY(QString trackingColorName READ trackingColorName NOTIFY trackingColorChanged)
    Q_PROPERTY(QVariantList trackingColorSwatches READ trackingColorSwatches NOTIFY trackingColorChanged)
    Q_PROPERTY(bool hasWorkshopLogo READ hasWorkshopLogo NOTIFY logoChanged)
    Q_PROPERTY(QUrl workshopLogoUrl READ workshopLogoUrl NOTIFY logoChanged)
    Q_PROPERTY(QString storeAddressPrefix READ storeAddressPrefix CONSTANT)

public:
    static constexpr qint64 kTrackingColorPresets[] = {0xFF059669, 0xFF10B981, 0xFF0F766E, 0xFF2563EB,
                                                       0xFF7C3AED, 0xFFEA580C, 0xFFDC2626};

    SettingsOperations(WorkshopController& workshop, WorkshopLogoOperations& logo, QObject* parent = nullptr);
    ~SettingsOperations() override;

    static void setQmlInstance(SettingsOperations* operations);
    static SettingsOperations* qmlInstance();
    static SettingsOperations* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    WorkshopController& workshop() const { return m_workshop; }

    // Finds the section registered under a tile's key (read when the tiles are read, so a
    // module installed later still counts).
    void setSectionLookup(SettingsSectionLookup lookup);
    void setUrlOpener(UrlOpener* opener) { m_urlOpener = opener; }
    // The updater whose running check tile 4 shows.
    void setDesktopUpdate(DesktopUpdateOperations* updater);

    static const std::vector<SettingsTile>& tileTable();
    SettingsTileKind tileKind(const QString& key) const;
    // The tile's summary line in the current language.
    QString tileSummary(const QString& key) const;
    QVariantList tiles() const;
    QStringList tileKeys() const;

    static QString appVersionText(const QString& version, const QString& buildNumber);
    QString appVersionText() const;

    QString themeLabel(const QString& value) const;
    QString numberDateFormatLabel(const QString& value) const;
    QVariantList languageChoices() const;
    QVariantList themeChoices() const;
    QVariantList numberDateChoices() const;


    // The country and currency cards.
    SettingsRegionCards* region() const { return m_region; }

    Q_INVOKABLE QString trackingPageColorLabel(double argb) const;
    QColor trackingColor() const;
    QString trackingColorName() const;
    QVariantList trackingColorSwatches() const;

    bool hasWorkshopLogo() const;
    QUrl workshopLogoUrl() const;
    QString storeAddressPrefix() const;

    // The live identity while it is typed: shown everywhere at once, stored by the page's
    // debounced save. A blank name shows the default name; the slug shows normalised.
    void applyWorkshopIdentityDraft(const QString& address, const QString& name, const QString& phone,
                                    const QString& storeSlug);

    // A picked file (a local file address from the dialog, or a path).
    Q_INVOKABLE bool updateWorkshopLogo(const QUrl& picked);
    Q_INVOKABLE void clearWorkshopLogo();

    // Opens the official page; an address that is not http or https, or a refusal of the
    // system, is an error message. False when nothing opened.
    Q_INVOKABLE bool openOfficialFacebookPage();
    bool openOfficialPage(const QString& address);
    // A tap on a tile whose feature is not in this build.
    Q_INVOKABLE void reportUnavailable();

Q_SIGNALS:
    void tilesChanged();
    void textsChanged();
    void trackingColorChanged();
    void logoChanged();

private:
    QString tr(const QString& ar, const QString& en) const;
    std::optional<SettingsSectionLink> sectionOf(const QString& key) const;
    void watchSectionSources() const;

    WorkshopController& m_workshop;
    WorkshopLogoOperations& m_logo;
    SettingsSectionLookup m_lookup;
    UrlOpener* m_urlOpener = nullptr;
    QPointer<DesktopUpdateOperations> m_updater;
    mutable QList<QPointer<QObject>> m_watched;
    SettingsRegionCards* m_region;
};
