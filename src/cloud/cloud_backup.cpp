// The backup file and the two restores of CloudOperations.
#include "cloud/cloud_operations.h"

#include "cloud/backend/backend_json.h"
#include "cloud/backend/cloud_snapshot.h"
#include "cloud/sync_rules.h"
#include "core/setting_tags.h"
#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "data/json_limits.h"
#include "data/shaped_export.h"
#include "data/sql_connection.h"
#include "platform/clock.h"

#include <nlohmann/json.hpp>

#include <QCoro/QCoroFuture>

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QSaveFile>

#include <algorithm>

using nlohmann::ordered_json;

// The newest backup file, read and checked, waiting for the user's yes.
struct CloudOperations::PendingImport
{
    QString path;
    ordered_json document;
};

namespace {

const QString kBackupPrefix = QStringLiteral("korvanta_backup_");
const QString kBackupSuffix = QStringLiteral(".json");

} // namespace

QHash<QString, QString> CloudOperations::localSettings() const
{
    return m_workshop.db().getSettings();
}

void CloudOperations::writeBackupPayload(QIODevice& out, int indent, std::optional<qint64> dataVersionMs) const
{
    const BackupPayload::MediaRules rules = mediaRules();
    BackupPayload::WriteOptions options;
    options.indent = indent;
    options.localDataVersionMs = dataVersionMs.value_or(effectiveLocalDataVersionForSync());
    options.syncedAt = QDateTime::fromMSecsSinceEpoch(Clock::instance().nowMs());
    BackupPayload::write(m_workshop.db(), out, rules, options);
}

QString CloudOperations::newLocalBackupFilePath() const
{
    const QString folder = documentsDirectory();
    if (!QDir().mkpath(folder))
        throw std::runtime_error("The documents folder cannot be created");
    const QString name = kBackupPrefix
                         + QDateTime::fromMSecsSinceEpoch(Clock::instance().nowMs()).toString(QStringLiteral("yyyyMMdd_HHmmss"))
                         + kBackupSuffix;
    return folder + QLatin1Char('/') + name;
}

QCoro::Task<QString> CloudOperations::writeLocalBackupFileOffThread()
{
    const QString path = newLocalBackupFilePath();
    BackupPayload::WriteOptions options;
    options.indent = 2;
    options.localDataVersionMs = effectiveLocalDataVersionForSync();
    options.syncedAt = QDateTime::fromMSecsSinceEpoch(Clock::instance().nowMs());
    // The whole workshop with its photos, written by a worker through a read-only connection
    // of its own (one WAL snapshot), beside and moved into place as the button's file is.
    auto writing = QtConcurrent::run([storePath = m_workshop.db().database().path(), path, rules = mediaRules(),
                                      options]() -> std::exception_ptr {
        try {
            QSaveFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                throw std::runtime_error(file.errorString().toStdString());
            SqlConnection reader(storePath, SqlConnection::Mode::ReadOnly);
            BackupPayload::write(reader, file, rules, options);
            if (!file.commit())
                throw std::runtime_error(file.errorString().toStdString());
            return nullptr;
        } catch (...) {
            return std::current_exception();
        }
    });
    const std::weak_ptr<bool> alive = m_alive;
    const std::exception_ptr failure = co_await writing;
    if (failure)
        std::rethrow_exception(failure);
    if (!alive.expired())
        setLastBackupPath(path);
    co_return path;
}

QString CloudOperations::writeLocalBackupFile()
{
    const QString path = newLocalBackupFilePath();
    // Written beside and moved into place: a failed export never leaves half a file under
    // a backup's name.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(file.errorString().toStdString());
    writeBackupPayload(file, 2);
    if (!file.commit())
        throw std::runtime_error(file.errorString().toStdString());
    setLastBackupPath(path);
    return path;
}

bool CloudOperations::exportBackup()
{
    try {
        const QString path = writeLocalBackupFile();
        m_workshop.showSnack(QStringLiteral("تم"), QStringLiteral("تم تصدير النسخة إلى:\n") + path, false);
        return true;
    } catch (const std::exception& e) {
        m_workshop.showSnack(QStringLiteral("خطأ"), QStringLiteral("تعذر تصدير النسخة الاحتياطية: ") + QString::fromUtf8(e.what()), true);
        return false;
    }
}

bool CloudOperations::importLatestBackup()
{
    cancelImportLatestBackup();
    const QString folder = documentsDirectory();
    try {
        QFileInfoList files;
        for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot)) {
            const QString name = entry.fileName();
            if (name.startsWith(kBackupPrefix, Qt::CaseSensitive) && name.endsWith(kBackupSuffix, Qt::CaseSensitive))
                files.append(entry);
        }
        if (files.isEmpty()) {
            m_workshop.showSnack(QStringLiteral("معلومة"), QStringLiteral("لا توجد نسخ احتياطية داخل:\n") + folder, true);
            return false;
        }
        std::stable_sort(files.begin(), files.end(),
                         [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() > b.lastModified(); });
        const QFileInfo newest = files.first();
        QFile file(newest.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(file.errorString().toStdString());
        const QByteArray text = file.readAll();
        std::optional<ordered_json> parsed = parseJsonWithinDepth(std::string_view(text.constData(), size_t(text.size())));
        if (!parsed || !parsed->is_object()) {
            m_workshop.showSnack(QStringLiteral("خطأ"), QStringLiteral("ملف النسخة الاحتياطية غير صالح"), true);
            return false;
        }
        m_pendingImport = std::make_unique<PendingImport>(PendingImport{newest.absoluteFilePath(), std::move(*parsed)});
        const QString when = m_workshop.formatDateTimeWithClockFromMillis(newest.lastModified().toMSecsSinceEpoch());
        const QString count = QLocale(m_workshop.numberFormattingLocale()).toString(BackupPayload::recordCount(m_pendingImport->document));
        m_pendingImportText = tr(QStringLiteral("سيتم استبدال كل بيانات هذا الجهاز بالنسخة %1 (%2، %3 سجل). هل تريد المتابعة؟"),
                                 QStringLiteral("All data on this device will be replaced by the backup %1 (%2, %3 records). Continue?"))
                                  .arg(newest.fileName(), when, count);
        Q_EMIT pendingImportChanged();
        return true;
    } catch (const std::exception& e) {
        m_workshop.showSnack(QStringLiteral("خطأ"), QStringLiteral("تعذر استيراد النسخة الاحتياطية: ") + QString::fromUtf8(e.what()), true);
        return false;
    }
}

void CloudOperations::cancelImportLatestBackup()
{
    const bool had = m_pendingImport || !m_pendingImportText.isEmpty();
    m_pendingImport.reset();
    m_pendingImportText.clear();
    if (had)
        Q_EMIT pendingImportChanged();
}

void CloudOperations::confirmImportLatestBackup()
{
    [](CloudOperations* self) -> QCoro::Task<void> {
        try {
            co_await self->runImportLatestBackup();
        } catch (const std::exception& e) {
            qWarning().noquote() << "Backup import error:" << e.what();
        }
    }(this);
}

QCoro::Task<bool> CloudOperations::runImportLatestBackup()
{
    std::unique_ptr<PendingImport> pending = std::move(m_pendingImport);
    m_pendingImportText.clear();
    Q_EMIT pendingImportChanged();
    if (!pending)
        co_return false;
    const std::weak_ptr<bool> alive = m_alive;
    try {
        const QHash<QString, QString> local = localSettings();
        const bool autoSync = m_workshop.autoCloudSync();
        ordered_json& payload = pending->document;
        BackupPayload::restoreMediaFilesInPayload(payload, documentsDirectory());
        // The device-scoped rows and the switch ride in the import's own transaction.
        BackupPayload::mergeSettingsForImport(payload, local,
                                              {{QString::fromLatin1(Setting::autoCloudSync.key), autoSync ? QStringLiteral("1") : QStringLiteral("0")}});
        setImportProgress(0);
        m_workshop.db().importJson(payload, [this](long long done, long long total) {
            setImportProgress(total > 0 ? double(done) / double(total) : 1.0);
        });
        setImportProgress(1);
    } catch (const std::exception& e) {
        setImportProgress(0);
        m_workshop.showSnack(QStringLiteral("خطأ"), QStringLiteral("تعذر استيراد النسخة الاحتياطية: ") + QString::fromUtf8(e.what()), true);
        co_return false;
    }
    // The data is in; what follows shows it, and its failure is a notice of its own.
    setLastBackupPath(pending->path);
    try {
        co_await m_workshop.loadSettings();
        if (alive.expired())
            co_return true;
        try {
            co_await restoreDriveSessionSilently();
        } catch (const std::exception& e) {
            qDebug().noquote() << "Cloud session restore after import error:" << e.what();
        }
        if (alive.expired())
            co_return true;
        m_workshop.loadData();
        m_workshop.touchLocalDataVersion(std::nullopt, false);
        m_workshop.scheduleCloudSync(WorkshopController::kCloudSyncAfterChangeMs);
        m_workshop.showSnack(QStringLiteral("تم"), QStringLiteral("تمت الاستعادة من:\n") + pending->path, false);
    } catch (const std::exception& e) {
        m_workshop.showSnack(tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                             tr(QStringLiteral("تمت الاستعادة، لكن تعذر تحديث العرض: "), QStringLiteral("Restored, but the view could not be refreshed: "))
                                 + QString::fromUtf8(e.what()),
                             true);
    }
    co_return true;
}

QCoro::Task<bool> CloudOperations::importBackupFromDriveInternal(CloudSnapshotPayload snapshot, bool showFeedback)
{
    ordered_json& data = snapshot.data;
    if (data.empty() || !CloudSyncRules::hasMeaningfulCloudData(data)) {
        saveCloudServerRevision(snapshot.revision);
        if (showFeedback)
            m_workshop.showSnack(tr(QStringLiteral("معلومة"), QStringLiteral("Info")),
                                 tr(QStringLiteral("لا توجد بيانات سحابية للاستعادة"), QStringLiteral("No cloud data found to restore")), false);
        co_return false;
    }
    if (localCoreDataCountInMemory() > 0 && CloudSyncRules::cloudCoreDataCount(data) == 0) {
        saveCloudSyncState(QStringLiteral("protected_local_data"));
        if (showFeedback)
            m_workshop.showSnack(tr(QStringLiteral("تمت حماية البيانات"), QStringLiteral("Data protected")),
                                 tr(QStringLiteral("تم رفض الاستعادة لأن النسخة السحابية لا تحتوي على بيانات عمل بينما يحتوي هذا الجهاز على بيانات. لم يتم حذف أي سجل."),
                                    QStringLiteral("Restore was rejected because the cloud snapshot has no business data while this device does. No records were deleted.")),
                                 false);
        co_return false;
    }
    const QHash<QString, QString> local = localSettings();
    const bool autoSync = m_workshop.autoCloudSync();
    qint64 version = CloudSyncRules::cloudPayloadDataVersion(snapshot);
    if (version < 1)
        version = Clock::instance().nowMs();
    const std::weak_ptr<bool> alive = m_alive;
    {
        // The snapshot's data version and the sync switch are rows of the import itself: the
        // restored tables and their version reach the disk in one commit or not at all.
        std::vector<std::pair<QString, QString>> alongside = {
            {QString::fromLatin1(Setting::localDataVersionMs.key), QString::number(version)},
            {QString::fromLatin1(Setting::autoCloudSync.key), autoSync ? QStringLiteral("1") : QStringLiteral("0")}};
        // Decoding the photos and writing every table take seconds on a large workshop: a
        // worker does both through a connection of its own, and this thread's connection
        // reads the old rows until the import commits.
        auto importing = QtConcurrent::run([storePath = m_workshop.db().database().path(), document = &data,
                                            folder = documentsDirectory(), local, alongside]() -> std::exception_ptr {
            try {
                BackupPayload::restoreMediaFilesInPayload(*document, folder);
                BackupPayload::mergeSettingsForImport(*document, local, alongside);
                SqlConnection writer(storePath, SqlConnection::Mode::ReadWrite);
                writer.exec(QStringLiteral("PRAGMA synchronous = FULL"));
                importJsonOn(writer, *document);
                return nullptr;
            } catch (...) {
                return std::current_exception();
            }
        });
        const std::exception_ptr importFailure = co_await importing;
        if (alive.expired())
            co_return false;
        if (importFailure)
            std::rethrow_exception(importFailure);  // the sync pass reports it
    }

    saveCloudServerRevision(snapshot.revision);
    saveCloudSyncState(QStringLiteral("downloaded"), version);
    co_await m_workshop.loadSettings();
    if (alive.expired())
        co_return true;
    setDriveSession(true, m_session.email, {m_session.token, m_session.workshopId, m_session.serverRevision});
    m_workshop.loadData();
    if (showFeedback)
        m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")),
                             tr(QStringLiteral("تمت استعادة البيانات من السحابة"), QStringLiteral("Data restored from cloud")), false);
    co_return true;
}
