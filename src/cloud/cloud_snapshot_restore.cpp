// The restore of a pulled cloud snapshot, which the sync pass runs through the backup.
#include "cloud/cloud_sync_pass.h"

#include "cloud/cloud_operations.h"

#include "cloud/vendor_client/cloud_snapshot.h"
#include "cloud/cloud_backup.h"
#include "cloud/sync_rules.h"
#include "core/setting_tags.h"
#include "core/workshop_controller.h"
#include "platform/clock.h"

#include <QtCore/QDebug>

QCoro::Task<bool> CloudSyncPass::importBackupFromDriveInternal(CloudSnapshotPayload snapshot, bool showFeedback)
{
    const CloudPayloadFacts facts = CloudSyncRules::snapshotFacts(snapshot);
    const bool held = !snapshot.text;
    if ((held && snapshot.data.empty()) || !CloudSyncRules::hasMeaningfulCloudData(facts)) {
        m_cloud.saveCloudServerRevision(snapshot.revision);
        if (showFeedback)
            m_workshop.showSnack(tr(QStringLiteral("معلومة"), QStringLiteral("Info")),
                                 tr(QStringLiteral("لا توجد بيانات سحابية للاستعادة"), QStringLiteral("No cloud data found to restore")), false);
        co_return false;
    }
    if (hasLocalCoreDataInMemory() && CloudSyncRules::cloudCoreDataCount(facts) == 0) {
        const std::weak_ptr<bool> alive = m_alive;
        co_await saveCloudSyncState(QStringLiteral("protected_local_data"));
        if (alive.expired())
            co_return false;
        if (showFeedback)
            m_workshop.showSnack(tr(QStringLiteral("تمت حماية البيانات"), QStringLiteral("Data protected")),
                                 tr(QStringLiteral("تم رفض الاستعادة لأن النسخة السحابية لا تحتوي على بيانات عمل بينما يحتوي هذا الجهاز على بيانات. لم يتم حذف أي سجل."),
                                    QStringLiteral("Restore was rejected because the cloud snapshot has no business data while this device does. No records were deleted.")),
                                 false);
        co_return false;
    }
    if (m_cloud.m_backup->isRestoring()) {
        // A backup file is being restored: the pass after it looks at the cloud again.
        m_autoSyncDeferred = true;
        co_return false;
    }
    const bool autoSync = m_workshop.settings().cloud().autoCloudSync();
    qint64 version = CloudSyncRules::cloudPayloadDataVersion(snapshot);
    if (version < 1)
        version = Clock::instance().nowMs();
    const qint64 revision = snapshot.revision;
    const std::weak_ptr<bool> alive = m_alive;
    int droppedMedia = 0;
    std::optional<QString> kept;
    {
        CloudBackup::RestoreScope restoring(*m_cloud.m_backup);
        // The records the snapshot replaces are kept in a local backup file, written beside
        // the import, which commits only once the copy is in place; without that copy nothing
        // is replaced (the pass reports the failure and tries again).
        const std::string copyFailed = "The current data could not be saved before the restore: ";
        std::optional<CloudBackup::KeptCopy> keeping;
        if (hasLocalCoreDataInMemory()) {
            try {
                keeping = m_cloud.m_backup->startKeepingLocalData();
            } catch (const std::exception& e) {
                throw std::runtime_error(copyFailed + e.what());
            }
            kept = keeping->path;
        }
        // The snapshot's data version and the sync switch are rows of the import itself: the
        // restored tables and their version reach the disk in one commit or not at all.
        std::vector<std::pair<QString, QString>> alongside = {
            {QString::fromLatin1(Setting::localDataVersionMs.key), QString::number(version)},
            {QString::fromLatin1(Setting::autoCloudSync.key), autoSync ? QStringLiteral("1") : QStringLiteral("0")}};
        auto importing = m_cloud.m_backup->importKeepingLocalData(std::move(snapshot), std::move(alongside), false,
                                                                  std::move(keeping), copyFailed);
        droppedMedia = co_await importing;  // a failure reaches the sync pass, which reports it
        if (kept)
            qInfo().noquote() << "The data replaced by the cloud restore was saved in:" << *kept;
        if (alive.expired())
            co_return false;
    }

    // Before anything else runs: a write from here on is stamped beyond the restored version.
    m_cloud.saveCloudServerRevision(revision);
    m_workshop.dataVersion().noteExchanged(version);
    co_await saveCloudSyncState(QStringLiteral("downloaded"), version);
    if (alive.expired())
        co_return true;
    co_await m_workshop.loadSettings();
    if (alive.expired())
        co_return true;
    m_cloud.setDriveSession(true, m_cloud.m_session.email, {m_cloud.m_session.token, m_cloud.m_session.workshopId, m_cloud.m_session.serverRevision});
    auto reads = m_cloud.m_backup->readTablesOffThread();
    co_await reads;
    if (alive.expired())
        co_return true;
    m_workshop.loadData();
    if (showFeedback)
        m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")),
                             tr(QStringLiteral("تمت استعادة البيانات من السحابة"), QStringLiteral("Data restored from cloud"))
                                 + m_cloud.m_backup->keptDataLine(kept) + m_cloud.m_backup->droppedMediaPathsText(droppedMedia),
                             false);
    co_return true;
}
