#include "settings/settings_operations.h"

#include "core/app_info.h"
#include "core/countries.h"
#include "core/qml_singleton.h"
#include "core/settings_values.h"
#include "core/workshop_controller.h"
#include "platform/picture_address.h"
#include "platform/url_opener.h"
#include "settings/logo/workshop_logo_operations.h"
#include "settings/update/desktop_update_operations.h"

#include <QtCore/QFileInfo>
#include <QtCore/QMetaMethod>
#include <QtCore/QMetaProperty>

#include <algorithm>

namespace {

const QString kSep = QStringLiteral(" • ");

QVariantMap choice(const QString& value, const QString& text)
{
    return {{QStringLiteral("value"), value}, {QStringLiteral("text"), text}};
}

} // namespace

std::optional<CurrencyRecord> currencyByCode(const QString& code)
{
    const QString normalized = normalizeCurrencyCode(code);
    if (normalized.isEmpty())
        return std::nullopt;
    const auto& table = currencyTable();
    const auto it = std::find_if(table.begin(), table.end(), [&normalized](const CurrencyRecord& c) { return c.code == normalized; });
    return it == table.end() ? std::nullopt : std::optional<CurrencyRecord>(*it);
}

SettingsOperations::SettingsOperations(WorkshopController& workshop, WorkshopLogoOperations& logo, QObject* parent)
    : QObject(parent), m_workshop(workshop), m_logo(logo), m_region(new SettingsRegionCards(workshop, this))
{
    WorkshopController* w = &m_workshop;
    const auto tiles = [this] { Q_EMIT tilesChanged(); };
    const auto all = [this] {
        Q_EMIT textsChanged();
        Q_EMIT m_region->changed();
        Q_EMIT trackingColorChanged();
        Q_EMIT tilesChanged();
    };
    const auto region = [this] {
        Q_EMIT m_region->changed();
        Q_EMIT tilesChanged();
    };
    connect(&w->settings().regional(), &RegionalSettingsGroup::appLanguageChanged, this, all);
    connect(w, &WorkshopController::numberDateLocaleChanged, this, region);
    connect(&w->settings().regional(), &RegionalSettingsGroup::countryCodeChanged, this, region);
    connect(&w->settings().regional(), &RegionalSettingsGroup::currencyCodeChanged, this, region);
    connect(&w->settings().regional(), &RegionalSettingsGroup::currencyLocaleChanged, this, region);
    connect(&w->settings().regional(), &RegionalSettingsGroup::manualCurrencyEnabledChanged, this, region);
    connect(&w->settings().identity(), &IdentitySettingsGroup::workshopNameChanged, this, tiles);
    connect(&w->settings().identity(), &IdentitySettingsGroup::workshopPhoneChanged, this, tiles);
    connect(&w->settings().appearance(), &AppearanceSettingsGroup::themePreferenceChanged, this, tiles);
    connect(&w->settings().regional(), &RegionalSettingsGroup::numberDateFormatPreferenceChanged, this, tiles);
    connect(&w->settings().cloud(), &CloudSettingsGroup::togetherAiEnabledChanged, this, tiles);
    connect(&w->settings().startup(), &StartupSettingsGroup::privacyPolicyAcceptedAtMsChanged, this, tiles);
    connect(&w->settings().appearance(), &AppearanceSettingsGroup::trackingPagePrimaryColorValueChanged, this,
            [this] { Q_EMIT trackingColorChanged(); });
    connect(&w->settings().identity(), &IdentitySettingsGroup::workshopLogoPathChanged, this,
            [this] { Q_EMIT logoChanged(); });
}

SettingsOperations::~SettingsOperations() = default;

void SettingsOperations::setQmlInstance(SettingsOperations* operations)
{
    QmlSingletonSlot<SettingsOperations>::install(operations);
}

SettingsOperations* SettingsOperations::qmlInstance()
{
    return QmlSingletonSlot<SettingsOperations>::installed();
}

SettingsOperations* SettingsOperations::create(QQmlEngine*, QJSEngine*)
{
    return QmlSingletonSlot<SettingsOperations>::forEngine("SettingsOps");
}

void SettingsOperations::setDesktopUpdate(DesktopUpdateOperations* updater)
{
    if (m_updater)
        disconnect(m_updater, nullptr, this, nullptr);
    m_updater = updater;
    if (m_updater)
        connect(m_updater, &DesktopUpdateOperations::isCheckingDesktopUpdateChanged, this, &SettingsOperations::tilesChanged);
    Q_EMIT tilesChanged();
}

void SettingsOperations::setSectionLookup(SettingsSectionLookup lookup)
{
    m_lookup = std::move(lookup);
    Q_EMIT tilesChanged();
}

QString SettingsOperations::tr(const QString& ar, const QString& en) const
{
    return m_workshop.tr(ar, en);
}

// --- the tile table -----------------------------------------------------------------------------

const std::vector<SettingsTile>& SettingsOperations::tileTable()
{
    static const std::vector<SettingsTile> table{
        {QStringLiteral("workshop"), QStringLiteral("building"), QStringLiteral("بيانات الورشة ( تضهر في الوصل عند الطباعة)"),
         QStringLiteral("Workshop Info")},
        {QStringLiteral("languageTheme"), QStringLiteral("brush"), QStringLiteral("اللغة والمظهر"),
         QStringLiteral("Language & Theme")},
        {QStringLiteral("countryCurrency"), QStringLiteral("globe"), QStringLiteral("الدولة والعملة"),
         QStringLiteral("Country & Currency")},
        {QStringLiteral("desktopUpdate"), QStringLiteral("download-circle"), QStringLiteral("تحديث نسخة سطح المكتب"),
         QStringLiteral("Desktop Update")},
        {QStringLiteral("barcodeScanner"), QStringLiteral("barcode"), QStringLiteral("قارئ الباركود"),
         QStringLiteral("Barcode Scanner")},
        {QStringLiteral("printSettings"), QStringLiteral("printer"), QStringLiteral("إعدادات الطباعة"),
         QStringLiteral("Print Settings")},
        {QStringLiteral("backupSync"), QStringLiteral("cloud"), QStringLiteral("النسخ الاحتياطي والمزامنة"),
         QStringLiteral("Backup & Sync")},
        {QStringLiteral("aiWorkflowSettings"), QStringLiteral("sparkles"), QStringLiteral("مدير سير العمل الذكي"),
         QStringLiteral("AI Workflow Orchestrator")},
        {QStringLiteral("feedback"), QStringLiteral("message-square"), QStringLiteral("الشكاوى والاقتراحات"),
         QStringLiteral("Feedback & Requests")},
        {QStringLiteral("officialPage"), QString(), QStringLiteral("الصفحة الرسمية"), QStringLiteral("Official Page")},
        {QStringLiteral("privacyPolicy"), QStringLiteral("file-text"), QStringLiteral("سياسة الخصوصية"),
         QStringLiteral("Privacy Policy")},
    };
    return table;
}

std::optional<SettingsSectionLink> SettingsOperations::sectionOf(const QString& key) const
{
    return m_lookup ? m_lookup(key) : std::nullopt;
}

SettingsTileKind SettingsOperations::tileKind(const QString& key) const
{
    if (key == u"workshop" || key == u"languageTheme" || key == u"countryCurrency")
        return SettingsTileKind::OwnSheet;
    if (key == u"officialPage")
        return SettingsTileKind::OfficialPage;
    return sectionOf(key) ? SettingsTileKind::Section : SettingsTileKind::Unavailable;
}

QString SettingsOperations::tileSummary(const QString& key) const
{
    const WorkshopController& w = m_workshop;
    if (key == u"workshop") {
        const QString phone = w.settings().identity().workshopPhone().trimmed();
        return w.settings().identity().workshopName() + kSep
               + (phone.isEmpty() ? tr(QStringLiteral("بدون رقم هاتف"), QStringLiteral("No phone set")) : w.settings().identity().workshopPhone());
    }
    if (key == u"languageTheme")
        return w.regional()->appLanguageLabel(w.settings().regional().appLanguage()) + kSep + themeLabel(w.settings().appearance().themePreference()) + kSep
               + numberDateFormatLabel(w.settings().regional().numberDateFormatPreference());
    if (key == u"countryCurrency") {
        QString line = localizedCountryName(w.settings().regional().appLanguage(), countryFromCode(w.settings().regional().countryCode())) + kSep + w.settings().regional().currencyCode();
        if (w.settings().regional().manualCurrencyEnabled())
            line += QStringLiteral(" (") + tr(QStringLiteral("يدوي"), QStringLiteral("Manual")) + QStringLiteral(")");
        return line;
    }
    if (key == u"officialPage")
        return tr(QStringLiteral("Facebook الرسمي • Korvanta Ruzo"), QStringLiteral("Official Facebook • Korvanta Ruzo"));
    // The feedback form brings no line of its own, with its section or without.
    if (const auto section = sectionOf(key); key == u"feedback" && (!section || !section->summarySource))
        return tr(QStringLiteral("أرسل شكوى أو اقترح ميزة أو تعديل"),
                  QStringLiteral("Send a complaint, feature idea, or change request"));
    if (key == u"privacyPolicy")
        return w.settings().startup().privacyPolicyAcceptedAtMs() >= 1 ? tr(QStringLiteral("تمت الموافقة"), QStringLiteral("Accepted"))
                                                                       : tr(QStringLiteral("غير موافق"), QStringLiteral("Not accepted"));
    // A registered section brings its own line (the printer summary, the AI switch...).
    if (const auto section = sectionOf(key); section && section->summarySource) {
        const QMetaObject* meta = section->summarySource->metaObject();
        const int index = meta->indexOfProperty(section->summaryProperty.constData());
        if (index >= 0)
            return meta->property(index).read(section->summarySource.data()).toString();
    }
    // Without the cloud's own section (it brings the account and the state).
    if (key == u"backupSync")
        return tr(QStringLiteral("غير متصل بالمزامنة"), QStringLiteral("Not connected to sync"));
    if (key == u"aiWorkflowSettings")
        return w.settings().cloud().togetherAiEnabled() ? tr(QStringLiteral("مفعّل"), QStringLiteral("Enabled"))
                                                        : tr(QStringLiteral("غير مفعّل"), QStringLiteral("Disabled"));
    return tr(QStringLiteral("هذه الميزة غير متوفرة في هذه النسخة بعد"),
              QStringLiteral("This feature is not available in this version yet"));
}

void SettingsOperations::watchSectionSources() const
{
    const QMetaMethod notify = metaObject()->method(metaObject()->indexOfSignal("tilesChanged()"));
    for (const SettingsTile& tile : tileTable()) {
        const auto section = sectionOf(tile.key);
        if (!section || !section->summarySource || m_watched.contains(section->summarySource))
            continue;
        const QMetaObject* meta = section->summarySource->metaObject();
        const int index = meta->indexOfProperty(section->summaryProperty.constData());
        if (index < 0 || !meta->property(index).hasNotifySignal())
            continue;
        m_watched.append(section->summarySource);
        connect(section->summarySource.data(), meta->property(index).notifySignal(), const_cast<SettingsOperations*>(this),
                notify);
    }
}

QVariantList SettingsOperations::tiles() const
{
    watchSectionSources();
    QVariantList out;
    for (const SettingsTile& tile : tileTable()) {
        const SettingsTileKind kind = tileKind(tile.key);
        const auto section = kind == SettingsTileKind::Section ? sectionOf(tile.key) : std::nullopt;
        QString kindName = QStringLiteral("unavailable");
        if (kind == SettingsTileKind::OwnSheet)
            kindName = QStringLiteral("own");
        else if (kind == SettingsTileKind::Section)
            kindName = QStringLiteral("section");
        else if (kind == SettingsTileKind::OfficialPage)
            kindName = QStringLiteral("officialPage");
        out.append(QVariantMap{{QStringLiteral("key"), tile.key},
                               {QStringLiteral("icon"), tile.icon},
                               {QStringLiteral("title"), tr(tile.titleAr, tile.titleEn)},
                               {QStringLiteral("summary"), tileSummary(tile.key)},
                               {QStringLiteral("kind"), kindName},
                               {QStringLiteral("page"), section ? section->page : QString()},
                               {QStringLiteral("busy"), tile.key == u"desktopUpdate" && m_updater && m_updater->isCheckingDesktopUpdate()}});
    }
    return out;
}

QStringList SettingsOperations::tileKeys() const
{
    QStringList keys;
    for (const SettingsTile& tile : tileTable())
        keys << tile.key;
    return keys;
}

// --- texts --------------------------------------------------------------------------------------

QString SettingsOperations::appVersionText(const QString& version, const QString& buildNumber)
{
    const QString build = buildNumber.trimmed();
    return build.isEmpty() ? version : version + QLatin1Char('+') + build;
}

QString SettingsOperations::appVersionText() const
{
    const QString version = AppInfo::version().trimmed();
    return version.isEmpty() ? QStringLiteral("-") : appVersionText(version, AppInfo::buildNumber());
}

QString SettingsOperations::themeLabel(const QString& value) const
{
    if (value == u"light")
        return tr(QStringLiteral("فاتح"), QStringLiteral("Light"));
    if (value == u"dark")
        return tr(QStringLiteral("داكن"), QStringLiteral("Dark"));
    return tr(QStringLiteral("حسب النظام"), QStringLiteral("System"));
}

QString SettingsOperations::numberDateFormatLabel(const QString& value) const
{
    if (value == u"ar")
        return tr(QStringLiteral("عربي"), QStringLiteral("Arabic"));
    if (value == u"en")
        return tr(QStringLiteral("إنجليزي"), QStringLiteral("English"));
    return tr(QStringLiteral("حسب لغة التطبيق"), QStringLiteral("Follow app language"));
}

QVariantList SettingsOperations::languageChoices() const
{
    QVariantList out;
    for (const QString& code : {QStringLiteral("ar"), QStringLiteral("en"), QStringLiteral("ckb")})
        out.append(choice(code, m_workshop.regional()->appLanguageLabel(code)));
    return out;
}

QVariantList SettingsOperations::themeChoices() const
{
    QVariantList out;
    for (const QString& value : {QStringLiteral("system"), QStringLiteral("light"), QStringLiteral("dark")})
        out.append(choice(value, themeLabel(value)));
    return out;
}

QVariantList SettingsOperations::numberDateChoices() const
{
    QVariantList out;
    for (const QString& value : {QStringLiteral("auto"), QStringLiteral("ar"), QStringLiteral("en")})
        out.append(choice(value, numberDateFormatLabel(value)));
    return out;
}

// --- the tracking colour ------------------------------------------------------------------------

QString SettingsOperations::trackingPageColorLabel(double argb) const
{
    switch (quint32(qint64(argb))) {
    case 0xFF059669u: return tr(QStringLiteral("أخضر التتبع"), QStringLiteral("Tracking green"));
    case 0xFF0F766Eu: return tr(QStringLiteral("زمردي داكن"), QStringLiteral("Deep emerald"));
    case 0xFF2563EBu: return tr(QStringLiteral("أزرق احترافي"), QStringLiteral("Professional blue"));
    case 0xFF7C3AEDu: return tr(QStringLiteral("بنفسجي"), QStringLiteral("Violet"));
    case 0xFFDC2626u: return tr(QStringLiteral("أحمر"), QStringLiteral("Red"));
    case 0xFFEA580Cu: return tr(QStringLiteral("برتقالي"), QStringLiteral("Orange"));
    default: return tr(QStringLiteral("أخضر كورفانتا"), QStringLiteral("Korvanta green"));
    }
}

QColor SettingsOperations::trackingColor() const
{
    return m_workshop.appearance()->trackingPagePrimaryColor();
}

QString SettingsOperations::trackingColorName() const
{
    return trackingPageColorLabel(double(m_workshop.settings().appearance().trackingPagePrimaryColorValue()));
}

QVariantList SettingsOperations::trackingColorSwatches() const
{
    QVariantList out;
    for (const qint64 value : kTrackingColorPresets)
        out.append(QVariantMap{{QStringLiteral("value"), double(value)},
                               {QStringLiteral("colour"), QColor::fromRgba(QRgb(quint32(value)))},
                               {QStringLiteral("name"), trackingPageColorLabel(double(value))},
                               {QStringLiteral("selected"), m_workshop.settings().appearance().trackingPagePrimaryColorValue() == value}});
    return out;
}

// --- identity and logo --------------------------------------------------------------------------

bool SettingsOperations::hasWorkshopLogo() const
{
    return !m_workshop.settings().identity().workshopLogoPath().trimmed().isEmpty();
}

QUrl SettingsOperations::workshopLogoUrl() const
{
    const QString path = m_workshop.settings().identity().workshopLogoPath().trimmed();
    return isLocalPicturePath(path) ? QUrl::fromLocalFile(path) : QUrl();
}

QString SettingsOperations::storeAddressPrefix() const
{
    return QStringLiteral(KORVANTA_VENDOR_SITE_HOST "/s/");
}

void SettingsOperations::applyWorkshopIdentityDraft(const QString& address, const QString& name, const QString& phone,
                                                    const QString& storeSlug)
{
    // Shown, not stored: settingChange only builds the change; its apply sets the field.
    const QString shownName = name.trimmed().isEmpty() ? m_workshop.defaultWorkshopName() : name;
    m_workshop.settingChange(Setting::workshopName, shownName).apply();
    m_workshop.settingChange(Setting::workshopPhone, phone).apply();
    m_workshop.settingChange(Setting::workshopAddress, address).apply();
    m_workshop.settingChange(Setting::workshopStoreSlug, SettingsValues::normalizeWorkshopStoreSlug(storeSlug)).apply();
}

bool SettingsOperations::updateWorkshopLogo(const QUrl& picked)
{
    const QString path = picked.isLocalFile() ? picked.toLocalFile() : picked.toString();
    return m_logo.updateWorkshopLogo(path);
}

void SettingsOperations::clearWorkshopLogo()
{
    m_logo.clearWorkshopLogo();
}

// --- the official page and missing features -----------------------------------------------------

bool SettingsOperations::openOfficialFacebookPage()
{
    return openOfficialPage(AppInfo::officialPageUrl());
}

bool SettingsOperations::openOfficialPage(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"https" && scheme != u"http")) {
        m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                             tr(QStringLiteral("رابط الصفحة الرسمية غير صالح"), QStringLiteral("Official page URL is invalid")));
        return false;
    }
    if (!m_urlOpener || !m_urlOpener->openUrl(url)) {
        m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                             tr(QStringLiteral("تعذر فتح الصفحة الرسمية"), QStringLiteral("Could not open official page")));
        return false;
    }
    return true;
}

void SettingsOperations::reportUnavailable()
{
    m_workshop.showSnack(tr(QStringLiteral("قريباً"), QStringLiteral("Coming soon")),
                         tr(QStringLiteral("هذه الميزة غير متوفرة في هذه النسخة بعد"),
                            QStringLiteral("This feature is not available in this version yet")),
                         false);
}
