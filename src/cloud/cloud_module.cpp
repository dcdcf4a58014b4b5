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

    // The silent session restore is the first deferred start-up step; at shut-down the
    // pending credential wait ends, then the Drive client closes.
    WorkshopHooks& hooks = context.workshop().hooks();
    hooks.deferredStartup.join(QStringLiteral("restoreDriveSessionSilently"),
                               [&cloud]() { return cloud.restoreDriveSessionSilently(); });
    hooks.closing.join(QStringLiteral("cancelDesktopDriveCredentialSubscription"),
                       [&cloud] { cloud.googleSignIn().cancelDesktopDriveCredentialSubscription(); });
    hooks.closing.join(QStringLiteral("closeDesktopDriveClient"), [&cloud] { cloud.googleSignIn().closeDesktopDriveClient(); });
    context.atEnd([&hooks] {
        hooks.deferredStartup.leave(QStringLiteral("restoreDriveSessionSilently"));
        hooks.closing.leave(QStringLiteral("cancelDesktopDriveCredentialSubscription"));
        hooks.closing.leave(QStringLiteral("closeDesktopDriveClient"));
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
