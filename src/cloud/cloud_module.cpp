/*
 * Wires the cloud objects into the application in three steps: prepare adds the dictionary,
 * provide builds the operations and the realtime channel, and connect ties them to the tickets,
 * the workshop's hooks and the settings pane. provide has to come before connect, which looks the
 * objects up again and dereferences them unchecked. From then on control arrives through hooks:
 * start-up and resume refresh the automatic sync, backgrounding and closing stop it. The
 * subscriptions hold references to the cloud operations and the realtime object, so both must
 * outlive them.
 */
#include "cloud/cloud_module.h"

#include "cloud/vendor_client/public_app_config.h"
#include "cloud/cloud_backup.h"
#include "cloud/cloud_operations.h"
#include "cloud/cloud_realtime.h"
#include "cloud/cloud_sorani.h"
#include "core/workshop_controller.h"
#include "tickets/ticket_operations.h"

void CloudModule::prepare(AppContext& context)
{
    context.addSoraniDictionary(cloudSoraniEntries());
}

void CloudModule::provide(AppContext& context)
{
    // Made only where the platform reads the backend configuration; nothing else in this module
    // looks the object up, so the rest works the same without it.
    if (context.platform().readsBackendConfig)
        context.make<PublicAppConfigOperations>(context.workshop()).install();

    CloudOperations& cloud = context.make<CloudOperations>(context.workshop(), context.platform().urlOpener);
    context.publish(cloud);
    context.provide<CloudSession>(cloud);
    // An empty directory is not passed on, which leaves the backup with its own choice of folder.
    if (!context.platform().ticketDocumentsDirectory.isEmpty())
        cloud.backup().setDocumentsDirectory(context.platform().ticketDocumentsDirectory);
    context.make<CloudRealtime>(context.workshop(), cloud);
}

void CloudModule::connect(AppContext& context)
{
    CloudOperations& cloud = *context.find<CloudOperations>();
    CloudRealtime& realtime = *context.find<CloudRealtime>();
    // The tickets decide which photos are theirs.
    if (const TicketOperations* tickets = context.find<TicketOperations>())
        cloud.backup().setManagedDeviceImageRule([tickets](const QString& path) { return tickets->isManagedImagePath(path); });

    // The realtime channel follows the foreground, the switch and the session.
    cloud.sync().setSyncLoop(&realtime);

    // Each subscription goes to the context under a name of its own, and the handlers reach the
    // cloud through captured references.
    WorkshopHooks& hooks = context.workshop().hooks();
    // In the background or closed, the pending automatic pass is dropped; closed, none comes.
    context.keep(hooks.backgrounded.subscribe(QStringLiteral("cancelAutoCloudSync"),
                                              [&cloud] { cloud.sync().cancelAutoCloudSync(); }));
    context.keep(hooks.closing.subscribe(QStringLiteral("closeCloudSync"), [&cloud] { cloud.sync().close(); }));
    // What a sync or a restore of the last run left behind goes first; then the silent session
    // restore; at shut-down the pending credential wait ends, then the Drive client closes.
    context.keep(hooks.deferredStartup.subscribe(QStringLiteral("removeLeftOverSyncFiles"),
                                                 [&cloud]() { return cloud.backup().removeLeftOverFiles(); }));
    context.keep(hooks.startupFinished.subscribe(QStringLiteral("refreshCloudAutoSyncLifecycle"),
                                                 [&realtime] { realtime.refreshCloudAutoSyncLifecycle(true); }));
    context.keep(hooks.resumed.subscribe(QStringLiteral("refreshCloudAutoSyncLifecycle"),
                                         [&realtime] { realtime.refreshCloudAutoSyncLifecycle(true); }));
    context.keep(
        hooks.backgrounded.subscribe(QStringLiteral("stopCloudHeartbeat"), [&realtime] { realtime.stopCloudHeartbeat(); }));
    context.keep(
        hooks.closing.subscribe(QStringLiteral("closeCloudWebSocket"), [&realtime] { realtime.stopCloudHeartbeat(); }));
    // The lambda returns the coroutine instead of dropping it, so the hook receives the task and
    // can follow it to its end.
    context.keep(hooks.deferredStartup.subscribe(QStringLiteral("restoreDriveSessionSilently"),
                                                 [&cloud]() { return cloud.restoreDriveSessionSilently(); }));
    context.keep(hooks.closing.subscribe(QStringLiteral("cancelDesktopDriveCredentialSubscription"),
                                         [&cloud] { cloud.googleSignIn().cancelDesktopDriveCredentialSubscription(); }));
    context.keep(hooks.closing.subscribe(QStringLiteral("closeDesktopDriveClient"),
                                         [&cloud] { cloud.googleSignIn().closeDesktopDriveClient(); }));
    // The sync pass holds a plain pointer to the realtime object. Once it is null, CloudOperations
    // falls back to scheduling passes itself and its heartbeat stop does nothing.
    context.atEnd([&cloud] { cloud.sync().setSyncLoop(nullptr); });

    SettingsSection section;
    section.key = QStringLiteral("backupSync");
    section.titleAr = QStringLiteral("النسخ الاحتياطي والمزامنة");
    section.titleEn = QStringLiteral("Backup & Sync");
    section.icon = QStringLiteral("cloud");
    // The summary is named by a string, so renaming the settingsSummary property of
    // CloudOperations must be followed here; the compiler does not check it.
    section.summarySource = &cloud;
    section.summaryProperty = "settingsSummary";
    section.page = QStringLiteral("qrc:/Korvanta/Cloud/BackupSyncSection.qml");
    section.order = 700;
    context.addSettingsSection(std::move(section));
}
