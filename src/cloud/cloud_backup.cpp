// The backup file, the payload and the import of a payload.
#include "cloud/cloud_backup.h"

#include "cloud/cloud_operations.h"

#include "cloud/vendor_client/backend_json.h"
#include "cloud/vendor_client/cloud_snapshot.h"
#include "cloud/left_over_files.h"
#include "cloud/sync_rules.h"
#include "core/fire_and_log.h"
#include "core/setting_tags.h"
#include "core/startup_table_reads.h"
#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "data/json_stream.h"
#include "data/shaped_export.h"
#include "data/sql_connection.h"
#include "platform/clock.h"
#include "platform/paths.h"

#include <nlohmann/json.hpp>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroSignal>

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QFutureWatcher>
#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QSaveFile>

#include <algorithm>

using nlohmann::ordered_json;

// What an import on a worker gives back (outside the anonymous namespace: the awaiting
// coroutine's frame holds one).
struct CloudImportOutcome
{
    std::exception_ptr failure;
    int droppedMediaPaths = 0;  // record paths cleared for lying outside the media folders
};

// A backup file read once on a worker for the question (outside the anonymous namespace: the
// reading coroutine's frame holds one).
struct CloudReadBackupFile
{
    BackupPayload::PayloadScan scan;
    bool valid = false;  // JSON, within the nesting limit, an object
    std::exception_ptr failure;
};

namespace {

const QString kBackupPrefix = QStringLiteral("korvanta_backup_");
const QString kBackupSuffix = QStringLiteral(".json");
constexpr int kImportProgressSteps = 1000;

// The copies a restore keeps of the data it replaces, by file name, oldest first, in a list
// beside them. With realtime sync a busy pair of computers restores on every change of the
// other, each copy a whole workshop; only the newest few are kept. A backup the user exported
// is never on the list, so it is never removed.
const QString kRestoreCopiesList = QStringLiteral(".korvanta_restore_copies");
constexpr qsizetype kKeptRestoreCopies = 5;

void keepNewestRestoreCopies(const QString& folder, const QString& newCopy)
{
    const QString listPath = folder + QLatin1Char('/') + kRestoreCopiesList;
    QStringList names;
    QFile list(listPath);
    if (list.open(QIODevice::ReadOnly | QIODevice::Text))
        names = QString::fromUtf8(list.read(64 * 1024)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    list.close();
    const QString newName = QFileInfo(newCopy).fileName();
    names.removeAll(newName);
    names.append(newName);
    while (names.size() > kKeptRestoreCopies) {
        const QString old = names.takeFirst();
        // Only a plain name of a backup file in this folder is removed.
        if (old.startsWith(kBackupPrefix) && old.endsWith(kBackupSuffix) && !old.contains(QLatin1Char('/'))
            && !old.contains(QLatin1Char('\\')))
            QFile::remove(folder + QLatin1Char('/') + old);
    }
    QSaveFile out(listPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text)) {
        qWarning().noquote() << "The list of restore copies cannot be written:" << out.errorString();
        return;
    }
    out.write(names.join(QLatin1Char('\n')).toUtf8());
    if (!out.commit())
        qWarning().noquote() << "The list of restore copies cannot be written:" << out.errorString();
}

// Directly inside `folder`, by its text and then by real paths: a path's parent name proves
// nothing, since paths arrive from imports and restores, and a network path is never asked for.
bool liesDirectlyIn(const QString& folder, const QString& path)
{
    return Paths::isDirectlyInsideFolder(folder, path);
}

} // namespace

CloudBackup::CloudBackup(WorkshopController& workshop, CloudOperations& cloud, QObject* parent)
    : QObject(parent), m_workshop(workshop), m_cloud(cloud)
{
}

CloudBackup::~CloudBackup()
{
    *m_alive = false;
}

QString CloudBackup::tr(const QString& ar, const QString& en) const
{
    return m_workshop.tr(ar, en);
}

QString CloudBackup::documentsDirectory() const
{
    return m_documentsDirectory.isEmpty() ? Paths::documentsDirectory() : m_documentsDirectory;
}

bool CloudBackup::isManagedDeviceImagePath(const QString& path) const
{
    if (m_isManagedDeviceImage)
        return m_isManagedDeviceImage(path);
    return liesDirectlyIn(QDir(documentsDirectory()).filePath(QString::fromLatin1(BackupPayload::kDeviceImageFolder)), path);
}

bool CloudBackup::isManagedWorkshopLogoPath(const QString& path) const
{
    return liesDirectlyIn(QDir(documentsDirectory()).filePath(QString::fromLatin1(BackupPayload::kWorkshopLogoFolder)), path);
}

BackupPayload::MediaRules CloudBackup::mediaRules() const
{
    // Copies of what the tests read, not this object: a worker thread calls them.
    const QString images = QDir(documentsDirectory()).filePath(QString::fromLatin1(BackupPayload::kDeviceImageFolder));
    const QString logos = QDir(documentsDirectory()).filePath(QString::fromLatin1(BackupPayload::kWorkshopLogoFolder));
    BackupPayload::MediaRules rules;
    if (m_isManagedDeviceImage)
        rules.isManagedDeviceImage = m_isManagedDeviceImage;
    else
        rules.isManagedDeviceImage = [images](const QString& path) { return liesDirectlyIn(images, path); };
    rules.isManagedWorkshopLogo = [logos](const QString& path) { return liesDirectlyIn(logos, path); };
    return rules;
}

void CloudBackup::setLastBackupPath(const QString& path)
{
    if (m_lastBackupPath == path)
        return;
    m_lastBackupPath = path;
    Q_EMIT lastBackupPathChanged();
}

void CloudBackup::setImportProgress(double progress)
{
    if (qFuzzyCompare(m_importProgress + 1, progress + 1))
        return;
    m_importProgress = progress;
    Q_EMIT importProgressChanged();
}

CloudBackup::RestoreScope::RestoreScope(CloudBackup& backup) : m_backup(backup), m_alive(backup.m_alive)
{
    backup.m_workshop.db().database().refuseWrites(backup.restoringDataMessage());
    backup.m_isRestoring = true;
    Q_EMIT backup.isRestoringChanged();
}

void CloudBackup::RestoreScope::end()
{
    if (m_ended)
        return;
    m_ended = true;
    if (AppDatabase::instance().isOpen())
        AppDatabase::instance().database().allowWrites();
    if (m_alive.expired())
        return;
    m_backup.m_isRestoring = false;
    Q_EMIT m_backup.isRestoringChanged();
    // A pass held back by a backup file's restore runs now (one inside a pass comes back when
    // that pass ends).
    m_backup.m_cloud.sync().runDeferredAutoCloudSync();
}

QString CloudBackup::keptDataLine(const std::optional<QString>& path) const
{
    if (!path)
        return {};
    return QStringLiteral("\n") + tr(QStringLiteral("حُفظت البيانات السابقة في:"), QStringLiteral("The previous data was saved in:"))
           + QStringLiteral("\n") + *path;
}

QString CloudBackup::restoringDataMessage() const
{
    return tr(QStringLiteral("جارٍ استعادة البيانات، حاول مرة أخرى بعد لحظة"), QStringLiteral("Restoring data, try again in a moment"));
}

QHash<QString, QString> CloudBackup::localSettings() const
{
    return m_workshop.db().getSettings();
}

void CloudBackup::writeBackupPayload(QIODevice& out, int indent, std::optional<qint64> dataVersionMs) const
{
    const BackupPayload::MediaRules rules = mediaRules();
    BackupPayload::WriteOptions options;
    options.indent = indent;
    options.localDataVersionMs = dataVersionMs.value_or(m_cloud.sync().effectiveLocalDataVersionForSync());
    options.syncedAt = QDateTime::fromMSecsSinceEpoch(Clock::instance().nowMs());
    BackupPayload::write(m_workshop.db(), out, rules, options);
}

QString CloudBackup::newLocalBackupFilePath(bool unused) const
{
    const QString folder = documentsDirectory();
    if (!QDir().mkpath(folder))
        throw std::runtime_error("The documents folder cannot be created");
    QDateTime at = QDateTime::fromMSecsSinceEpoch(Clock::instance().nowMs());
    for (;;) {
        const QString path = folder + QLatin1Char('/') + kBackupPrefix + at.toString(QStringLiteral("yyyyMMdd_HHmmss")) + kBackupSuffix;
        if (!unused || !QFileInfo::exists(path))
            return path;
        at = at.addSecs(1);
    }
}

CloudBackup::KeptCopy CloudBackup::startKeepingLocalData()
{
    KeptCopy kept;
    kept.path = newLocalBackupFilePath(true);
    BackupPayload::WriteOptions options;
    options.indent = 2;
    options.localDataVersionMs = m_cloud.sync().effectiveLocalDataVersionForSync();
    options.syncedAt = QDateTime::fromMSecsSinceEpoch(Clock::instance().nowMs());
    // The whole workshop with its photos, written by a worker through a read-only connection
    // of its own (one WAL snapshot, taken before the import commits), beside and moved into
    // place as the button's file is.
    kept.written = QtConcurrent::run([storePath = m_workshop.db().database().path(), path = kept.path, rules = mediaRules(),
                                      options]() -> std::exception_ptr {
        try {
            QSaveFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                throw std::runtime_error(file.errorString().toStdString());
            SqlConnection reader(storePath, SqlConnection::Mode::ReadOnly);
            BackupPayload::write(reader, file, rules, options);
            if (!file.commit())
                throw std::runtime_error(file.errorString().toStdString());
            // The older copies go as soon as this one is in place, before the import's commit
            // needs the room; unlinking a whole workshop's file takes a while, here on the worker.
            keepNewestRestoreCopies(QFileInfo(path).absolutePath(), path);
            return nullptr;
        } catch (...) {
            return std::current_exception();
        }
    });
    return kept;
}

QCoro::Task<int> CloudBackup::importKeepingLocalData(CloudSnapshotPayload payload,
                                                     std::vector<std::pair<QString, QString>> alongside, bool showProgress,
                                                     std::optional<KeptCopy> kept, std::string copyFailed)
{
    // The copy and the import take seconds each on a large workshop, and neither needs the
    // other's result until the import's commit: the import reads and writes its rows while
    // the copy is written, and commits only once the copy is in place, so nothing is replaced
    // that the copy does not hold.
    const std::weak_ptr<bool> alive = m_alive;
    std::optional<QFuture<std::exception_ptr>> commitAfter;
    if (kept)
        commitAfter = kept->written;
    std::exception_ptr importFailure;
    int dropped = 0;
    try {
        auto importing = importPayloadOffThread(std::move(payload), std::move(alongside), showProgress, commitAfter);
        dropped = co_await importing;
    } catch (...) {
        importFailure = std::current_exception();
    }
    if (kept) {
        const std::exception_ptr copyFailure = co_await kept->written;
        if (copyFailure) {
            try {
                std::rethrow_exception(copyFailure);
            } catch (const std::exception& e) {
                throw std::runtime_error(copyFailed + e.what());
            }
        }
        if (!alive.expired())
            setLastBackupPath(kept->path);
    }
    if (importFailure)
        std::rethrow_exception(importFailure);
    co_return dropped;
}

QString CloudBackup::writeLocalBackupFile()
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

bool CloudBackup::exportBackup()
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

void CloudBackup::importLatestBackup()
{
    fireAndLog(prepareImportLatestBackup(), QStringLiteral("Backup import"));
}

QCoro::Task<bool> CloudBackup::prepareImportLatestBackup()
{
    cancelImportLatestBackup();
    if (m_isReadingBackupFile)
        co_return false;  // a second press while the file is read
    const QString folder = documentsDirectory();
    QFileInfo newest;
    try {
        QFileInfoList files;
        for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot)) {
            const QString name = entry.fileName();
            if (name.startsWith(kBackupPrefix, Qt::CaseSensitive) && name.endsWith(kBackupSuffix, Qt::CaseSensitive))
                files.append(entry);
        }
        if (files.isEmpty()) {
            m_workshop.showSnack(QStringLiteral("معلومة"), QStringLiteral("لا توجد نسخ احتياطية داخل:\n") + folder, true);
            co_return false;
        }
        std::stable_sort(files.begin(), files.end(),
                         [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() > b.lastModified(); });
        newest = files.first();
    } catch (const std::exception& e) {
        m_workshop.showSnack(QStringLiteral("خطأ"), QStringLiteral("تعذر استيراد النسخة الاحتياطية: ") + QString::fromUtf8(e.what()), true);
        co_return false;
    }

    // A whole workshop's file is hundreds of megabytes: a worker walks it once, to check its
    // structure and count its records for the question, while this thread goes on with its
    // events. The import reads it again as it writes; it is never held whole.
    m_isReadingBackupFile = true;
    const std::weak_ptr<bool> alive = m_alive;
    // Opened here and kept open until the import has read it: a backup saved over it meanwhile
    // (written beside and moved into place) does not change what the question counted.
    auto file = std::make_shared<QFile>(newest.absoluteFilePath());
    if (!file->open(QIODevice::ReadOnly)) {
        m_isReadingBackupFile = false;
        m_workshop.showSnack(QStringLiteral("خطأ"), QStringLiteral("تعذر استيراد النسخة الاحتياطية: ") + file->errorString(), true);
        co_return false;
    }
    auto reading = QtConcurrent::run([file = file.get()]() -> CloudReadBackupFile {
        CloudReadBackupFile read;
        try {
            try {
                read.scan = BackupPayload::scanPayloadText(*file, {});
                read.valid = read.scan.found;
            } catch (const JsonStreamError&) {
                read.valid = false;
            }
        } catch (...) {
            read.failure = std::current_exception();
        }
        return read;
    });
    CloudReadBackupFile read = co_await reading;
    if (alive.expired())
        co_return false;
    m_isReadingBackupFile = false;
    try {
        if (read.failure)
            std::rethrow_exception(read.failure);
    } catch (const std::exception& e) {
        m_workshop.showSnack(QStringLiteral("خطأ"), QStringLiteral("تعذر استيراد النسخة الاحتياطية: ") + QString::fromUtf8(e.what()), true);
        co_return false;
    }
    if (!read.valid) {
        m_workshop.showSnack(QStringLiteral("خطأ"), QStringLiteral("ملف النسخة الاحتياطية غير صالح"), true);
        co_return false;
    }
    auto text = std::make_shared<CloudPayloadText>();
    text->file = std::move(file);
    text->facts = std::move(read.scan.facts);
    // Only the rows the import would write count, as the data-loss guard counts them.
    const long long records = text->facts.records;
    m_pendingImport = std::make_unique<PendingImport>(PendingImport{newest.absoluteFilePath(), std::move(text)});
    const QString when = m_workshop.regional()->formatDateTimeWithClockFromMillis(newest.lastModified().toMSecsSinceEpoch());
    const QString count = QLocale(numberFormattingLocale(m_workshop.regional()->settings())).toString(records);
    m_pendingImportText = tr(QStringLiteral("سيتم استبدال كل بيانات هذا الجهاز بالنسخة %1 (%2، %3 سجل). هل تريد المتابعة؟"),
                             QStringLiteral("All data on this device will be replaced by the backup %1 (%2, %3 records). Continue?"))
                              .arg(newest.fileName(), when, count);
    Q_EMIT pendingImportChanged();
    co_return true;
}

void CloudBackup::cancelImportLatestBackup()
{
    const bool had = m_pendingImport || !m_pendingImportText.isEmpty();
    m_pendingImport.reset();
    m_pendingImportText.clear();
    if (had)
        Q_EMIT pendingImportChanged();
}

void CloudBackup::confirmImportLatestBackup()
{
    fireAndLog(runImportLatestBackup(), QStringLiteral("Backup import"));
}

QCoro::Task<bool> CloudBackup::runImportLatestBackup()
{
    std::unique_ptr<PendingImport> pending = std::move(m_pendingImport);
    m_pendingImportText.clear();
    Q_EMIT pendingImportChanged();
    if (!pending)
        co_return false;
    if (m_isRestoring) {
        m_workshop.showSnack(QStringLiteral("خطأ"), QStringLiteral("تعذر استيراد النسخة الاحتياطية: ") + restoringDataMessage(), true);
        co_return false;
    }
    const std::weak_ptr<bool> alive = m_alive;
    std::optional<QString> kept;
    int droppedMedia = 0;
    {
        RestoreScope restoring(*this);
        try {
            // The records this file replaces are kept in a copy; without it nothing is replaced.
            const std::string copyFailed = tr(QStringLiteral("تعذر حفظ نسخة من البيانات الحالية: "),
                                              QStringLiteral("Could not save a copy of the current data: "))
                                               .toStdString();
            std::optional<KeptCopy> keeping;
            if (m_cloud.sync().hasLocalCoreDataInMemory()) {
                try {
                    keeping = startKeepingLocalData();
                } catch (const std::exception& e) {
                    throw std::runtime_error(copyFailed + e.what());
                }
                kept = keeping->path;
            }
            // The device-scoped rows, the switch and the new data version ride in the import's
            // own transaction: the restored data counts as this installation's newest change.
            const std::vector<std::pair<QString, QString>> alongside = {
                {QString::fromLatin1(Setting::autoCloudSync.key), m_workshop.settings().cloud().autoCloudSync() ? QStringLiteral("1") : QStringLiteral("0")},
                {QString::fromLatin1(Setting::localDataVersionMs.key),
                 QString::number(m_workshop.dataVersion().stampFor(Clock::instance().nowMs()))}};
            setImportProgress(0);
            CloudSnapshotPayload payload;
            payload.text = pending->text;
            auto importing = importKeepingLocalData(std::move(payload), alongside, true, std::move(keeping), copyFailed);
            droppedMedia = co_await importing;
            if (alive.expired())
                co_return false;
            setImportProgress(1);
        } catch (const std::exception& e) {
            if (alive.expired())
                co_return false;
            restoring.end();
            setImportProgress(0);
            m_workshop.showSnack(QStringLiteral("خطأ"), QStringLiteral("تعذر استيراد النسخة الاحتياطية: ") + QString::fromUtf8(e.what()), true);
            co_return false;
        }
    }
    // The data is in; what follows shows it (the settings read first, so that the restored
    // version is the one a write stamps beyond), and its failure is a notice of its own.
    setLastBackupPath(pending->path);
    try {
        co_await m_workshop.loadSettings();
        if (alive.expired())
            co_return true;
        try {
            co_await m_cloud.restoreDriveSessionSilently();
        } catch (const std::exception& e) {
            qDebug().noquote() << "Cloud session restore after import error:" << e.what();
        }
        if (alive.expired())
            co_return true;
        auto reads = readTablesOffThread();
        co_await reads;
        if (alive.expired())
            co_return true;
        m_workshop.loadData();
        m_cloud.sync().scheduleCloudSyncAfter(CloudSyncPass::kSyncAfterChangeMs);
        m_workshop.showSnack(QStringLiteral("تم"), QStringLiteral("تمت الاستعادة من:\n") + pending->path + keptDataLine(kept)
                                 + droppedMediaPathsText(droppedMedia),
                             false);
    } catch (const std::exception& e) {
        m_workshop.showSnack(tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                             tr(QStringLiteral("تمت الاستعادة، لكن تعذر تحديث العرض: "), QStringLiteral("Restored, but the view could not be refreshed: "))
                                 + QString::fromUtf8(e.what()),
                             true);
    }
    co_return true;
}

QCoro::Task<int> CloudBackup::importPayloadOffThread(CloudSnapshotPayload payload,
                                                         std::vector<std::pair<QString, QString>> alongside, bool showProgress,
                                                         std::optional<QFuture<std::exception_ptr>> commitAfter)
{
    // Decoding the photos and writing every table take seconds on a large workshop: a worker
    // does both through a connection of its own, and this thread's connection reads the old
    // rows until the import commits. A payload's text is read as it is parsed, never held
    // whole; one held in memory is taken apart and freed by the worker. The text's file is
    // held here, on this thread, until the worker is done with it.
    const std::shared_ptr<const CloudPayloadText> text = payload.text;
    BackupPayload::RestoreOptions options;
    options.documentsDirectory = documentsDirectory();
    options.localSettings = localSettings();
    options.alongside = std::move(alongside);
    options.totalRows = text ? text->facts.listedRows : 0;
    if (commitAfter) {
        options.beforeCommit = [written = *commitAfter]() mutable {
            written.waitForFinished();
            if (const std::exception_ptr failure = written.result())
                std::rethrow_exception(failure);
        };
    }
    auto importing = QtConcurrent::run([storePath = m_workshop.db().database().path(), options = std::move(options),
                                        file = text ? text->file.get() : nullptr, route = text ? text->route : std::vector<std::string>()](
                                           QPromise<CloudImportOutcome>& promise, std::shared_ptr<ordered_json> held) mutable {
        CloudImportOutcome outcome;
        try {
            SqlConnection writer(storePath, SqlConnection::Mode::ReadWrite);
            writer.exec(QStringLiteral("PRAGMA synchronous = FULL"));
            promise.setProgressRange(0, kImportProgressSteps);
            options.progress = [&promise](long long done, long long total) {
                promise.setProgressValue(total > 0 ? int(std::min(done, total) * kImportProgressSteps / total) : kImportProgressSteps);
            };
            if (file) {
                if (!file->seek(0))
                    throw std::runtime_error(file->errorString().toStdString());
                outcome.droppedMediaPaths = BackupPayload::restore(writer, *file, route, options);
            } else {
                outcome.droppedMediaPaths = BackupPayload::restore(writer, std::move(*held), options);
            }
        } catch (...) {
            outcome.failure = std::current_exception();
        }
        held.reset();
        promise.addResult(outcome);
    }, std::make_shared<ordered_json>(std::move(payload.data)));
    QFutureWatcher<CloudImportOutcome> watcher;
    if (showProgress) {
        const std::weak_ptr<bool> alive = m_alive;
        connect(&watcher, &QFutureWatcherBase::progressValueChanged, this, [this, alive](int value) {
            if (!alive.expired())
                setImportProgress(double(value) / kImportProgressSteps);
        });
        watcher.setFuture(importing);
    }
    const CloudImportOutcome outcome = co_await importing;
    if (outcome.failure)
        std::rethrow_exception(outcome.failure);
    co_return outcome.droppedMediaPaths;
}

QString CloudBackup::droppedMediaPathsText(int dropped) const
{
    if (dropped <= 0)
        return {};
    return QStringLiteral("\n")
           + m_workshop.tr(QStringLiteral("أزيلت مسارات صور أو شعار تقع خارج مجلدات هذا الجهاز: %1"),
                           QStringLiteral("Photo or logo paths outside this computer's folders were cleared: %1"))
                 .arg(QLocale(numberFormattingLocale(m_workshop.regional()->settings())).toString(dropped));
}

QCoro::Task<void> CloudBackup::readTablesOffThread()
{
    // The reload after an import reads every table: worker threads read them through
    // connections of their own as the start-up does, a group of tables at a time, each
    // group's lists put in place as it is read, and the reload takes the last group over and
    // announces them all when nothing was written in between (it reads the store itself
    // otherwise). The pages keep showing the old lists until each is replaced, and only one
    // group's rows are held twice meanwhile.
    auto reads = StartupTableReads::readInGroups(m_workshop);
    co_await reads;
}

QCoro::Task<void> CloudBackup::removeLeftOverFiles()
{
    auto removing = QtConcurrent::run([temporary = QDir::tempPath(), documents = documentsDirectory(), now = Clock::instance().nowMs()] {
        return LeftOverFiles::remove(temporary, documents, now);
    });
    co_await removing;
}
