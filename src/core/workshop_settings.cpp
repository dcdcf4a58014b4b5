// The settings load: every settings key into its controller field, normalised, and the
// normalised values written back so that the table always holds canonical values.
#include "core/workshop_controller.h"

#include "core/install_id.h"
#include "core/settings_values.h"
#include "data/app_database.h"
#include "platform/device_info.h"
#include "platform/key_store.h"

using namespace SettingsValues;

namespace {

std::optional<QString> stored(const QHash<QString, QString>& settings, const QString& key)
{
    const auto it = settings.constFind(key);
    if (it == settings.constEnd())
        return std::nullopt;
    return it.value();
}

} // namespace

QCoro::Task<void> WorkshopController::loadSettings()
{
    QPointer<WorkshopController> self(this);
    // 1. One read of the whole table.
    const QHash<QString, QString> settings = db().getSettings();
    const auto text = [&](const char* key) { return settings.value(QLatin1String(key)); };
    const auto flag = [&](const char* key, bool defaultValue) {
        return readFlag(stored(settings, QLatin1String(key)), defaultValue);
    };
    const auto integer = [&](const char* key, qint64 defaultValue) {
        return readInteger(stored(settings, QLatin1String(key)), defaultValue);
    };

    // 2-3. Appearance, workshop identity and the online store's catalog.
    applyAppearance(settings);
    setWorkshopPhone(text("workshopPhone"));
    setWorkshopAddress(text("workshopAddress"));
    m_rawSettings.clear();
    for (const char* key : {"onlineStoreCategoriesJson", "onlineStoreProductsJson", "onlineStoreBannersJson",
                            "technicianDirectoryJson", "whatsappMessageTemplatesJsonV1"})
        m_rawSettings.insert(QLatin1String(key), text(key));
    // A logo whose file is missing right now (a drive not mounted yet, a file being
    // replaced) is not shown, but its stored path stays for the next start.
    const QString logoPath = text("workshopLogoPath").trimmed();
    m_rawSettings.insert(QStringLiteral("workshopLogoPath"), logoPath);
    setWorkshopLogoPath(!logoPath.isEmpty() && m_fileExists(logoPath) ? logoPath : QString());

    // 4. Start-up prompts and counters.
    setPrivacyPolicyAcceptedAtMs(integer("privacyPolicyAcceptedAtMs", 0));
    setStartupHintShownAtMs(integer("startupHintShownAtMs", 0));
    setOfficialPagePromptShownAtMs(integer("officialPagePromptShownAtMs", 0));
    setAppLaunchCount(integer("appLaunchCount", 0));
    setAppRatingPromptShownAtMs(integer("appRatingPromptShownAtMs", 0));
    setAppRatingPromptStatus(normalizeAppRatingPromptStatus(text("appRatingPromptStatus")));

    // 5-6. Home screen and technicians.
    setDashboardQuickActionOrder(decodeDashboardQuickActionOrder(text("dashboardQuickActionOrderV1")));
    setHomeProfitHidden(flag("homeProfitHidden", false));
    setTivranoSectionEnabledRemote(flag("tivranoSectionEnabledRemoteV1", true));
    setTechnicianDirectory(m_hooks.decodeTechnicianDirectory ? m_hooks.decodeTechnicianDirectory(text("technicianDirectoryJson"))
                                                             : QVariantList());

    // 7-10. Region and currency.
    applyRegionSettings(settings);

    // 11. Printers, receipts and the barcode scanner.
    setSelectedPrinterMac(text("selectedPrinterMac"));
    setSelectedDesktopPrinterUrl(text("selectedDesktopPrinterUrl"));
    setSelectedDesktopPrinterName(text("selectedDesktopPrinterName"));
    setSecondaryPrinterEnabled(flag("secondaryPrinterEnabled", false));
    setSecondaryPrinterRole(normalizePrinterRole(text("secondaryPrinterRole")));
    setSecondarySelectedPrinterMac(text("secondarySelectedPrinterMac"));
    setSecondarySelectedDesktopPrinterUrl(text("secondarySelectedDesktopPrinterUrl"));
    setSecondarySelectedDesktopPrinterName(text("secondarySelectedDesktopPrinterName"));
    const auto labelSize = [this](const QString& value) {
        if (m_hooks.normalizePrinterLabelSize)
            return m_hooks.normalizePrinterLabelSize(value);
        const QString trimmed = value.trimmed().toLower();
        return trimmed.isEmpty() ? QStringLiteral("auto_38") : trimmed;
    };
    setPrinterPaperWidthMm(normalizePrinterPaperWidthMm(integer("printerPaperWidthMm", 58)));
    setPrinterLabelSizeId(labelSize(text("printerLabelSizeId")));
    setSecondaryPrinterPaperWidthMm(normalizePrinterPaperWidthMm(integer("secondaryPrinterPaperWidthMm", m_printerPaperWidthMm)));
    setSecondaryPrinterLabelSizeId(stored(settings, QStringLiteral("secondaryPrinterLabelSizeId"))
                                       ? labelSize(text("secondaryPrinterLabelSizeId"))
                                       : m_printerLabelSizeId);
    setPrintReceiptNote(normalizeLineEnds(text("printReceiptNote")));
    setPrintPreviewBeforePrint(flag("printPreviewBeforePrint", true));
    setDesktopBarcodeScannerMode(normalizeDesktopBarcodeScannerMode(text("desktopBarcodeScannerMode")));
    setDesktopBarcodeScannerName(text("desktopBarcodeScannerName").trimmed());
    setDesktopBarcodeScannerAutoFocus(flag("desktopBarcodeScannerAutoFocus", true));
    setDesktopBarcodeScannerLastTestCode(text("desktopBarcodeScannerLastTestCode").trimmed());
    setDesktopBarcodeScannerLastTestAtMs(integer("desktopBarcodeScannerLastTestAtMs", 0));

    // 12. Business number counters.
    m_plain.ticketSequence = integer("ticketSequence", 0);
    m_plain.collectionReceiptSequence = integer("collectionReceiptSequence", 0);
    m_plain.retailSaleReceiptSequence = integer("retailSaleReceiptSequence", 0);
    m_plain.inventorySaleReceiptSequence = integer("inventorySaleReceiptSequence", 0);

    // 13. Sync, analysis, WhatsApp and reminders.
    setAutoCloudSync(flag("autoCloudSync", true));
    setTogetherAiEnabled(flag("togetherAiEnabled", false));
    setWhatsappNotificationsEnabled(flag("whatsappNotificationsEnabled", false));
    setWhatsappCountryCode(resolveWhatsappCountryCode(text("whatsappCountryCode")));
    setWhatsappLinkedPhone(text("whatsappLinkedPhone").trimmed());
    setWhatsappConnectionStatus(text("whatsappConnectionStatus").trimmed());
    setWhatsappPairingCode(QString());
    setWhatsappLastError(QString());
    setWhatsappMessageTemplates(m_hooks.decodeWhatsappMessageTemplates
                                    ? m_hooks.decodeWhatsappMessageTemplates(text("whatsappMessageTemplatesJsonV1"))
                                    : QVariantMap());
    setWhatsappDeviceFollowUpEnabled(flag("whatsappDeviceFollowUpEnabled", false));
    setWhatsappDeviceFollowUpDelayDays(normalizeWhatsappFollowUpDays(integer("whatsappDeviceFollowUpDelayDays", 7)));
    setWhatsappDeviceFollowUpSentTickets(
        decodeWhatsappDeviceFollowUpSentTickets(text("whatsappDeviceFollowUpSentTicketsJsonV1")));
    setDebtMonthlyRemindersEnabled(flag("debtMonthlyRemindersEnabled", false));
    setDebtReminderLastMonthKey(text("debtReminderLastMonthKey").trimmed());
    setInstallmentMonthlyRemindersEnabled(flag("installmentMonthlyRemindersEnabled", false));
    setInstallmentReminderLastMonthKey(text("installmentReminderLastMonthKey").trimmed());

    // 14-15. Backend configuration, then the background fetches (not awaited).
    if (m_hooks.loadAiEnvConfig)
        m_hooks.loadAiEnvConfig();
    try {
        if (m_hooks.loadPublicAppConfig)
            m_hooks.loadPublicAppConfig();
        if (m_hooks.loadRoadmapContent)
            m_hooks.loadRoadmapContent();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Background configuration fetch error:" << e.what();
    }

    // 16. Sync state and the data version.
    setLastCloudSyncAt(integer("lastCloudSyncAt", 0));
    setLastCloudSyncStatus(text("lastCloudSyncStatus").trimmed());
    setLocalDataVersionMs(integer("localDataVersionMs", 0));

    // 17. The install id, from the key store.
    const QString id = co_await InstallId::load(*m_keyStore, *m_device);
    if (!self)
        co_return;
    setInstallId(id);

    // 18. Write back.
    saveSettings(settingsWriteBack());
}

QString WorkshopController::encodedFeatureSetting(const QString& key) const
{
    const QString raw = m_rawSettings.value(key);
    if (key == QLatin1String("onlineStoreCategoriesJson") && m_hooks.encodeOnlineStoreCategories)
        return m_hooks.encodeOnlineStoreCategories(m_onlineStoreCategories);
    if (key == QLatin1String("onlineStoreProductsJson") && m_hooks.encodeOnlineStoreProducts)
        return m_hooks.encodeOnlineStoreProducts(m_onlineStoreProducts);
    if (key == QLatin1String("onlineStoreBannersJson") && m_hooks.encodeOnlineStoreBanners)
        return m_hooks.encodeOnlineStoreBanners(m_onlineStoreBanners);
    if (key == QLatin1String("technicianDirectoryJson") && m_hooks.encodeTechnicianDirectory)
        return m_hooks.encodeTechnicianDirectory(m_technicianDirectory);
    if (key == QLatin1String("whatsappMessageTemplatesJsonV1") && m_hooks.encodeWhatsappMessageTemplates)
        return m_hooks.encodeWhatsappMessageTemplates(m_whatsappMessageTemplates);
    return raw;
}

std::vector<std::pair<QString, QString>> WorkshopController::settingsWriteBack() const
{
    const auto s = [](const char* key, const QString& value) { return std::pair{QString::fromLatin1(key), value}; };
    return {
        s("workshopName", m_workshopName),
        s("workshopPhone", m_workshopPhone),
        s("workshopAddress", m_workshopAddress),
        s("workshopStoreSlug", m_workshopStoreSlug),
        s("onlineStoreName", m_onlineStoreName),
        s("onlineStoreSlugLocked", flagText(m_onlineStoreSlugLocked)),
        s("onlineStoreCategoriesJson", encodedFeatureSetting(QStringLiteral("onlineStoreCategoriesJson"))),
        s("onlineStoreProductsJson", encodedFeatureSetting(QStringLiteral("onlineStoreProductsJson"))),
        s("onlineStoreBannersJson", encodedFeatureSetting(QStringLiteral("onlineStoreBannersJson"))),
        s("workshopLogoPath", m_rawSettings.value(QStringLiteral("workshopLogoPath"))),
        s("privacyPolicyAcceptedAtMs", integerText(m_privacyPolicyAcceptedAtMs)),
        s("startupHintShownAtMs", integerText(m_startupHintShownAtMs)),
        s("officialPagePromptShownAtMs", integerText(m_officialPagePromptShownAtMs)),
        s("appLaunchCount", integerText(m_appLaunchCount)),
        s("appRatingPromptShownAtMs", integerText(m_appRatingPromptShownAtMs)),
        s("appRatingPromptStatus", m_appRatingPromptStatus),
        s("technicianDirectoryJson", encodedFeatureSetting(QStringLiteral("technicianDirectoryJson"))),
        s("appLanguage", m_appLanguage),
        s("numberDateFormatPreference", m_numberDateFormatPreference),
        s("dashboardQuickActionOrderV1", encodeDashboardQuickActionOrder(m_dashboardQuickActionOrder)),
        s("homeProfitHidden", flagText(m_homeProfitHidden)),
        s("tivranoSectionEnabledRemoteV1", flagText(m_tivranoSectionEnabledRemote)),
        s("themePreference", m_themePreference),
        s("appPrimaryColorValue", colorText(m_appPrimaryColorValue)),
        s("documentReceiptPrimaryColorValue", colorText(m_documentReceiptPrimaryColorValue)),
        s("trackingPagePrimaryColorValue", colorText(m_trackingPagePrimaryColorValue)),
        s("onlineStorePrimaryColorValue", colorText(m_onlineStorePrimaryColorValue)),
        s("onlineStoreAccentColorValue", colorText(m_onlineStoreAccentColorValue)),
        s("countryCode", m_countryCode),
        s("currencyCode", m_currencyCode),
        s("currencyLocale", m_currencyLocale),
        s("defaultDialCode", m_defaultDialCode),
        s("manualCurrencyEnabled", flagText(m_manualCurrencyEnabled)),
        s("manualCurrencyCode", m_manualCurrencyCode),
        s("selectedPrinterMac", m_selectedPrinterMac),
        s("selectedDesktopPrinterUrl", m_selectedDesktopPrinterUrl),
        s("selectedDesktopPrinterName", m_selectedDesktopPrinterName),
        s("secondaryPrinterEnabled", flagText(m_secondaryPrinterEnabled)),
        s("secondaryPrinterRole", m_secondaryPrinterRole),
        s("secondarySelectedPrinterMac", m_secondarySelectedPrinterMac),
        s("secondarySelectedDesktopPrinterUrl", m_secondarySelectedDesktopPrinterUrl),
        s("secondarySelectedDesktopPrinterName", m_secondarySelectedDesktopPrinterName),
        s("desktopBarcodeScannerMode", m_desktopBarcodeScannerMode),
        s("desktopBarcodeScannerName", m_desktopBarcodeScannerName),
        s("desktopBarcodeScannerAutoFocus", flagText(m_desktopBarcodeScannerAutoFocus)),
        s("desktopBarcodeScannerLastTestCode", m_desktopBarcodeScannerLastTestCode),
        s("desktopBarcodeScannerLastTestAtMs", integerText(m_desktopBarcodeScannerLastTestAtMs)),
        s("printerPaperWidthMm", integerText(m_printerPaperWidthMm)),
        s("printerLabelSizeId", m_printerLabelSizeId),
        s("secondaryPrinterPaperWidthMm", integerText(m_secondaryPrinterPaperWidthMm)),
        s("secondaryPrinterLabelSizeId", m_secondaryPrinterLabelSizeId),
        s("printReceiptNote", m_printReceiptNote),
        s("printPreviewBeforePrint", flagText(m_printPreviewBeforePrint)),
        s("autoCloudSync", flagText(m_autoCloudSync)),
        s("togetherAiEnabled", flagText(m_togetherAiEnabled)),
        s("whatsappNotificationsEnabled", flagText(m_whatsappNotificationsEnabled)),
        s("whatsappCountryCode", m_whatsappCountryCode),
        s("whatsappLinkedPhone", m_whatsappLinkedPhone),
        s("whatsappConnectionStatus", m_whatsappConnectionStatus),
        s("whatsappMessageTemplatesJsonV1", encodedFeatureSetting(QStringLiteral("whatsappMessageTemplatesJsonV1"))),
        s("whatsappDeviceFollowUpEnabled", flagText(m_whatsappDeviceFollowUpEnabled)),
        s("whatsappDeviceFollowUpDelayDays", integerText(m_whatsappDeviceFollowUpDelayDays)),
        s("whatsappDeviceFollowUpSentTicketsJsonV1", encodeWhatsappDeviceFollowUpSentTickets(m_whatsappDeviceFollowUpSentTickets)),
        s("debtMonthlyRemindersEnabled", flagText(m_debtMonthlyRemindersEnabled)),
        s("debtReminderLastMonthKey", m_debtReminderLastMonthKey),
        s("installmentMonthlyRemindersEnabled", flagText(m_installmentMonthlyRemindersEnabled)),
        s("installmentReminderLastMonthKey", m_installmentReminderLastMonthKey),
        s("collectionReceiptSequence", integerText(m_plain.collectionReceiptSequence)),
        s("retailSaleReceiptSequence", integerText(m_plain.retailSaleReceiptSequence)),
        s("inventorySaleReceiptSequence", integerText(m_plain.inventorySaleReceiptSequence)),
        s("lastCloudSyncAt", integerText(m_lastCloudSyncAt)),
        s("lastCloudSyncStatus", m_lastCloudSyncStatus),
        s("localDataVersionMs", integerText(m_localDataVersionMs)),
        // The id lives in the key store; the row is kept empty so no copy travels in exports.
        s("installId", QString()),
    };
}
