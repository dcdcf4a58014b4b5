#include "settings/settings_module.h"

#include "settings/logo/workshop_logo_operations.h"
#include "settings/settings_operations.h"
#include "shell/desktop/settings_sections.h"

namespace {

const QString kSettingsPage = QStringLiteral("qrc:/Korvanta/Settings/SettingsPage.qml");
const QString kSettingsStandalonePage = QStringLiteral("qrc:/Korvanta/Settings/SettingsStandalonePage.qml");

} // namespace

void SettingsModule::install(AppContext& context)
{
    WorkshopLogoOperations& logo = context.make<WorkshopLogoOperations>(context.workshop());
    SettingsOperations& settings = context.make<SettingsOperations>(context.workshop(), logo);
    context.publish(settings);
    settings.setUrlOpener(context.platform().urlOpener);
    // The tiles of other features' sections (printing, backup, the scanner...) are read from
    // the registry when the page reads its tiles, so modules installed later count too.
    settings.setSectionLookup([](const QString& key) -> std::optional<SettingsSectionLink> {
        for (const SettingsSection& section : SettingsSections::all())
            if (section.key == key)
                return SettingsSectionLink{section.page, section.summarySource, section.summaryProperty};
        return std::nullopt;
    });
    context.setShellEntryPage(QStringLiteral("settings"), kSettingsPage);
    context.addShellPage(QStringLiteral("openSettings"), kSettingsStandalonePage);
}
