#include "cloud/cloud_module.h"

#include "cloud/backend/public_app_config.h"
#include "cloud/cloud_operations.h"
#include "core/workshop_controller.h"
#include "tickets/ticket_operations.h"

void CloudModule::install(AppContext& context)
{
    if (context.platform().readsBackendConfig)
        context.make<PublicAppConfigOperations>(context.workshop()).install();

    CloudOperations& cloud = context.make<CloudOperations>(context.workshop(), context.platform().urlOpener);
    context.publish(cloud);
    if (!context.platform().ticketDocumentsDirectory.isEmpty())
        cloud.setDocumentsDirectory(context.platform().ticketDocumentsDirectory);
    // The tickets decide which photos are theirs; they install after this module, so the
    // rule asks for them when it is used.
    cloud.setManagedDeviceImageRule([&context](const QString& path) {
        if (const TicketOperations* tickets = context.find<TicketOperations>())
            return tickets->isManagedImagePath(path);
        return false;
    });

    WorkshopHooks& hooks = context.workshop().hooks();
    hooks.restoreDriveSessionSilently = [&cloud]() { return cloud.restoreDriveSessionSilently(); };
    hooks.cancelDesktopDriveCredentialSubscription = [&cloud] { cloud.googleSignIn().cancelDesktopDriveCredentialSubscription(); };
    hooks.closeDesktopDriveClient = [&cloud] { cloud.googleSignIn().closeDesktopDriveClient(); };
    context.atEnd([&context] {
        WorkshopHooks& ended = context.workshop().hooks();
        ended.restoreDriveSessionSilently = nullptr;
        ended.cancelDesktopDriveCredentialSubscription = nullptr;
        ended.closeDesktopDriveClient = nullptr;
    });

    SettingsSection section;
    section.key = QStringLiteral("backupSync");
    section.titleAr = QStringLiteral("النسخ الاحتياطي والمزامنة");
    section.titleEn = QStringLiteral("Backup & Sync");
    section.icon = QStringLiteral("cloud");
    section.summarySource = &cloud;
    section.summaryProperty = "settingsSummary";
    section.page = QStringLiteral("qrc:/Korvanta/Cloud/BackupSyncSection.qml");
    section.order = 700;
    context.addSettingsSection(std::move(section));
}
