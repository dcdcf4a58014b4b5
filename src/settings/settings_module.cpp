#include "settings/settings_module.h"

#include "core/workshop_controller.h"
#include "modularity/settings_sections.h"
#include "modularity/shell_registry.h"
#include "platform/installer_launcher.h"
#include "settings/logo/workshop_logo_operations.h"
#include "settings/roadmap_operations.h"
#include "settings/settings_operations.h"
#include "settings/settings_sorani.h"
#include "settings/support_operations.h"
#include "settings/update/desktop_update_operations.h"

namespace {

const QString kSettingsPage = QStringLiteral("qrc:/Korvanta/Settings/SettingsPage.qml");
const QString kSettingsStandalonePage = QStringLiteral("qrc:/Korvanta/Settings/SettingsStandalonePage.qml");
const QString kPage = QStringLiteral("qrc:/Korvanta/Settings/%1.qml");

} // namespace

std::vector<ShellEntry> SettingsModule::shellPanes()
{
    using ShellEntries::pane;
    using ShellEntries::place;
    return {pane(180, "settings", {QStringLiteral("الإعدادات"), QStringLiteral("Settings")}, "settings", "#3B82F6",
                 "administration",
                 place({QStringLiteral("بيانات المحل والطباعة"), QStringLiteral("Workshop details and printing")}),
                 std::nullopt, ShellEntries::shellPage("DesktopSettingsPane.qml")),
            pane(190, "roadmap", {QStringLiteral("خارطة الطريق"), QStringLiteral("Roadmap")}, "map", "#14B8A6",
                 "administration",
                 place({QStringLiteral("التحديثات والميزات القادمة"), QStringLiteral("Updates and upcoming features")}),
                 std::nullopt, kPage.arg(QStringLiteral("RoadmapPane"))),
            pane(200, "feedback", {QStringLiteral("الشكاوى والاقتراحات"), QStringLiteral("Feedback & Requests")},
                 "message-square", "#059669", "administration",
                 place({QStringLiteral("شكاوى، مزايا، وتعديلات"), QStringLiteral("Complaints, features, and changes")}))};
}

void SettingsModule::prepare(AppContext& context)
{
    context.addSoraniDictionary(settingsSoraniEntries());
}

void SettingsModule::provide(AppContext& context)
{
    context.provide<WorkshopLogoEditor>(context.make<WorkshopLogoOperations>(context.workshop()));
}

void SettingsModule::connect(AppContext& context)
{
    WorkshopLogoOperations& logo = *context.find<WorkshopLogoOperations>();
    SettingsOperations& settings = context.make<SettingsOperations>(context.workshop(), logo);
    context.publish(settings);
    settings.setUrlOpener(context.platform().urlOpener);

    // The desktop updater: the shell's update chip and tile 4 read it; the start-up check runs
    // where installers can be started.
    DesktopUpdateOperations& updater = context.make<DesktopUpdateOperations>(context.workshop());
    context.publish(updater);
    updater.setUrlOpener(context.platform().urlOpener);
    updater.setInstallerLauncher(context.platform().installerLauncher);
    updater.joinStartup();
    settings.setDesktopUpdate(&updater);
    context.setShellUpdateChip({&updater, "desktopUpdateStatusLabel", "desktopUpdateInfo", "isCheckingDesktopUpdate"});

    SupportOperations& support = context.make<SupportOperations>(context.workshop());
    context.publish(support);
    support.setUrlOpener(context.platform().urlOpener);

    RoadmapOperations& roadmap = context.make<RoadmapOperations>(context.workshop());
    context.publish(roadmap);
    if (context.platform().readsBackendConfig)
        roadmap.install();
    context.addShellHandler(ShellAction::RefreshRoadmap, [&roadmap](const QString&) {
        roadmap.refreshRoadmap();
        return true;
    });
    // The roadmap sheet, from the shell's roadmap action and the roadmap pane's header.
    context.addShellHost(QStringLiteral("roadmapSheetHost"), QStringLiteral("qrc:/Korvanta/Settings/RoadmapSheetHost.qml"));
    context.addShellHandler(ShellAction::OpenRoadmapSheet, [&roadmap](const QString&) {
        roadmap.startOpeningRoadmapSheet();
        return true;
    });

    // The sections of tiles 4, 9 and 11 (the privacy page is pushed rather than shown in a sheet).
    context.addSettingsSection({QStringLiteral("desktopUpdate"), QStringLiteral("تحديث نسخة سطح المكتب"),
                                QStringLiteral("Desktop Update"), QStringLiteral("download-circle"), false, &updater,
                                "tileSummary", kPage.arg(QStringLiteral("DesktopUpdateSection")), 2000});
    context.addSettingsSection({QStringLiteral("feedback"), QStringLiteral("الشكاوى والاقتراحات"),
                                QStringLiteral("Feedback & Requests"), QStringLiteral("message-square"), false, nullptr,
                                QByteArray(), kPage.arg(QStringLiteral("FeedbackSection")), 2001});
    context.addSettingsSection({QStringLiteral("privacyPolicy"), QStringLiteral("سياسة الخصوصية"),
                                QStringLiteral("Privacy Policy"), QStringLiteral("file-text"), false, nullptr, QByteArray(),
                                kPage.arg(QStringLiteral("PrivacyPolicyPage")), 2002});

    // The tiles of other features' sections (printing, backup, the scanner...) are read from
    // the registry when the page reads its tiles, so every module's count, whatever its place.
    settings.setSectionLookup([](const QString& key) -> std::optional<SettingsSectionLink> {
        for (const SettingsSection& section : SettingsSections::all())
            if (section.key == key)
                return SettingsSectionLink{section.page, section.summarySource, section.summaryProperty};
        return std::nullopt;
    });
    const QHash<QString, QString> pages{{QStringLiteral("settings"), kSettingsPage},
                                        {QStringLiteral("feedback"), kPage.arg(QStringLiteral("FeedbackPane"))}};
    for (ShellEntry entry : shellPanes()) {
        entry.page = pages.value(entry.key, entry.page);
        context.addShellEntry(std::move(entry));
    }
    context.addShellPage(ShellAction::OpenSettings, kSettingsStandalonePage);

    context.addShellPage(ShellAction::OpenDesktopUpdateSettings, kPage.arg(QStringLiteral("DesktopUpdateSettingsPage")));
    context.addShellPage(ShellAction::OpenSupport, kPage.arg(QStringLiteral("SupportPage")));
    context.addShellHandler(ShellAction::ContactSupport, [&support](const QString&) {
        support.contactSupportWhatsApp();
        return true;
    });
    // The splash gate's two pages of a new installation.
    context.addShellSection(QStringLiteral("privacyConsentPage"), kPage.arg(QStringLiteral("PrivacyConsentPage")));
    context.addShellSection(QStringLiteral("firstLaunchHintPage"), kPage.arg(QStringLiteral("FirstLaunchHintPage")));
}
