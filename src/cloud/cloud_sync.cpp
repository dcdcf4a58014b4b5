// The sync pass: pull, decide, push or restore, the sync state with its back-off, and the
// automatic pass's timer.
#include "cloud/cloud_sync_pass.h"

#include "cloud/cloud_operations.h"

#include "cloud/vendor_client/backend_address.h"
#include "cloud/vendor_client/backend_errors.h"
#include "cloud/vendor_client/backend_exchange.h"
#include "cloud/vendor_client/backend_json.h"
#include "cloud/vendor_client/backend_post.h"
#include "cloud/vendor_client/cloud_snapshot.h"
#include "cloud/cloud_backup.h"
#include "cloud/cloud_spool_writer.h"
#include "cloud/left_over_files.h"
#include "cloud/sync_rules.h"
#include "core/fire_and_log.h"
#include "core/setting_tags.h"
#include "core/settings_ahead_of_disk.h"
#include "core/workshop_controller.h"
#include "core/workshop_lists.h"
#include "data/app_database.h"
#include "data/json_stream.h"
#include "data/sql_connection.h"
#include "platform/clock.h"
#include "platform/timer.h"

#include <nlohmann/json.hpp>

#include <QCoro/QCoroFuture>

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QIODevice>
#include <QtCore/QTemporaryFile>

#include <algorithm>
#include <array>
#include <cstring>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

using nlohmann::ordered_json;
using CloudSyncRules::kVersionToleranceMs;

// How one pass ended, for the steps after it (outside the anonymous namespace: the pass's
// coroutine frame holds one).
struct CloudSyncPass::PassOutcome
{
    bool runAgain = false;  // signed in again after a session error: one more pass
};

// Outside the anonymous namespace: the push's coroutine frame holds one.
// The push body: its members in memory (the session token never touches the disk), the
// payload read from its temporary file between them.
class CloudPushBody final : public QIODevice
{
public:
    CloudPushBody(QByteArray head, QIODevice& middle, QByteArray tail)
        : m_head(std::move(head)), m_middle(middle), m_tail(std::move(tail))
    {
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_head.size() + m_middle.size() + m_tail.size(); }
    bool seek(qint64 position) override
    {
        if (position < 0 || position > size())
            return false;
        m_position = position;
        return QIODevice::seek(position);
    }
    bool atEnd() const override { return m_position >= size(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 head = m_head.size();
        const qint64 middle = m_middle.size();
        qint64 done = 0;
        while (done < maxSize && m_position < size()) {
            qint64 got = 0;
            if (m_position < head) {
                got = std::min(maxSize - done, head - m_position);
                std::memcpy(data + done, m_head.constData() + m_position, size_t(got));
            } else if (m_position < head + middle) {
                if (!m_middle.seek(m_position - head))
                    return done > 0 ? done : -1;
                got = m_middle.read(data + done, std::min(maxSize - done, head + middle - m_position));
                if (got <= 0)
                    return done > 0 ? done : -1;
            } else {
                const qint64 at = m_position - head - middle;
                got = std::min(maxSize - done, qint64(m_tail.size()) - at);
                std::memcpy(data + done, m_tail.constData() + at, size_t(got));
            }
            done += got;
            m_position += got;
        }
        return done;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_head;
    QIODevice& m_middle;
    QByteArray m_tail;
    qint64 m_position = 0;
};

// A pulled reply read once on a worker (outside the anonymous namespace: the pull's coroutine
// frame holds one).
struct CloudScannedSpool
{
    BackupPayload::PayloadScan scan;
    std::exception_ptr failure;
};

namespace {

// Unlinking a spent spool or payload file of hundreds of megabytes keeps the file system busy
// for a good part of a second: it is removed by a worker. So is its last descriptor closed:
// the kernel drops the file's cached pages on that close (some sixty milliseconds for a
// snapshot of 450 MB).
void discardSpentFile(std::shared_ptr<QTemporaryFile>& file)
{
    const QString path = file->fileName();
    file->setAutoRemove(false);
    int lastHandle = -1;
#if defined(Q_OS_UNIX)
    if (file->isOpen() && file->handle() >= 0)
        lastHandle = ::dup(file->handle());
#endif
    file->close();
    file.reset();
    if (!path.isEmpty() || lastHandle >= 0)
        static_cast<void>(QtConcurrent::run([path, lastHandle] {
            if (!path.isEmpty())
                QFile::remove(path);
#if defined(Q_OS_UNIX)
            if (lastHandle >= 0)
                ::close(lastHandle);
#else
            static_cast<void>(lastHandle);
#endif
        }));
}

constexpr int kPullTimeoutMs = 30000;
constexpr int kPushTimeoutMs = 45000;
// A whole workshop with its photos: the pull is spooled to a file, never held as text.
constexpr qint64 kMaxSnapshotBytes = qint64(2) * 1024 * 1024 * 1024;
constexpr int kDeferredPassMs = 150;

// Where the payload sits in a pull's reply.
const std::vector<std::string>& snapshotPayloadRoute()
{
    static const std::vector<std::string> route = {"snapshot", "data"};
    return route;
}

const char* const kRefusalCodes[] = {"stale_revision", "empty_snapshot_rejected", "empty_core_snapshot_rejected",
                                     "core_data_loss_rejected"};

bool isPushRefusal(const std::string& text)
{
    return std::any_of(std::begin(kRefusalCodes), std::end(kRefusalCodes),
                       [&text](const char* code) { return text.find(code) != std::string::npos; });
}

ordered_json settingsObject(const QHash<QString, QString>& rows)
{
    ordered_json settings = ordered_json::object();
    for (const QString& key : BackupPayload::cloudSyncableSettingKeys()) {
        const auto found = rows.constFind(key);
        if (found != rows.constEnd())
            settings[key.toStdString()] = found->toStdString();
    }
    return settings;
}

} // namespace

// --- the local side ----------------------------------------------------------------------------

namespace {

// The sizes of the core lists a reload always reads; the cashier sales' lines and the two
// purchases lists are read on their first use (whole tables, on this thread) and are left out.
std::array<std::size_t, 21> listSizesReadAtReload(const WorkshopLists& lists)
{
    const TicketLists& tickets = lists.tickets();
    const StockLists& stock = lists.stock();
    const RetailLists& retail = lists.retail();
    const MoneyLists& money = lists.money();
    return {tickets.devices().size(), tickets.devicePayments().size(), tickets.customers().size(),
            stock.productLocations().size(), stock.inventoryItems().size(), stock.inventorySales().size(),
            stock.inventorySaleReturns().size(), stock.inventoryDamages().size(), stock.inventoryAssemblies().size(),
            retail.retailProducts().size(), retail.retailSales().size(), retail.retailSaleReturns().size(),
            retail.retailSaleReturnItems().size(), money.expenseCategories().size(), money.expenses().size(),
            money.externalDebts().size(), money.externalDebtPayments().size(), money.installmentPlans().size(),
            money.installmentPayments().size(), lists.promotions().raffleCampaigns().size(),
            lists.promotions().discountCoupons().size()};
}

} // namespace

long long CloudSyncPass::localCoreDataCountInMemory() const
{
    const WorkshopLists& lists = m_workshop.lists();
    long long total = 0;
    for (const std::size_t size : listSizesReadAtReload(lists))
        total += static_cast<long long>(size);
    return total + static_cast<long long>(lists.stock().inventoryPurchases().size() + lists.retail().retailSaleItems().size()
                                          + lists.retail().retailSupplierPurchases().size());
}

bool CloudSyncPass::hasLocalCoreDataInMemory() const
{
    const WorkshopLists& lists = m_workshop.lists();
    // The lists read on their first use are asked for only when nothing else holds a record,
    // which leaves them small.
    const std::array<std::size_t, 21> sizes = listSizesReadAtReload(lists);
    if (std::any_of(sizes.begin(), sizes.end(), [](std::size_t size) { return size > 0; }))
        return true;
    return !lists.retail().retailSaleItems().empty() || !lists.stock().inventoryPurchases().empty()
           || !lists.retail().retailSupplierPurchases().empty();
}

bool CloudSyncPass::hasUserSyncableLocalSettingsInMemory() const
{
    const WorkshopController& w = m_workshop;
    if (CloudSyncRules::isUserWorkshopName(w.settings().identity().workshopName()))
        return true;
    for (const QString& text : {w.settings().identity().workshopPhone(), w.settings().identity().workshopAddress(), w.settings().onlineStore().workshopStoreSlug(), w.settings().onlineStore().onlineStoreName(), w.settings().identity().workshopLogoPath()}) {
        if (!text.trimmed().isEmpty())
            return true;
    }
    if ((w.settings().appearance().onlineStorePrimaryColorValue() & 0xFFFFFFFFLL) != 0xFF0F766ELL
        || (w.settings().appearance().onlineStoreAccentColorValue() & 0xFFFFFFFFLL) != 0xFFF59E0BLL)
        return true;
    if (!w.settings().printing().printReceiptNote().trimmed().isEmpty())
        return true;
    if (w.settings().regional().manualCurrencyEnabled() || !w.settings().regional().manualCurrencyCode().trimmed().isEmpty())
        return true;
    if (!w.settings().home().dashboardQuickActionOrder().isEmpty() || !w.settings().support().technicianDirectory().isEmpty())
        return true;
    const WorkshopController::Plain& p = w.plain();
    return p.ticketSequence > 0 || p.collectionReceiptSequence > 0 || p.retailSaleReceiptSequence > 0
           || p.inventorySaleReceiptSequence > 0;
}

bool CloudSyncPass::hasSyncableLocalDataInMemory() const
{
    return m_workshop.hasMeaningfulLocalDataInMemory() || hasUserSyncableLocalSettingsInMemory();
}

qint64 CloudSyncPass::effectiveLocalDataVersionForSync() const
{
    if (m_workshop.settings().cloud().localDataVersionMs() > 0)
        return m_workshop.settings().cloud().localDataVersionMs();
    if (!hasSyncableLocalDataInMemory())
        return 0;
    if (m_derivedVersionInPass)
        return *m_derivedVersionInPass;
    return m_workshop.dataVersion().derivedFromLists();
}

bool CloudSyncPass::hasUnsyncedLocalChanges() const
{
    const qint64 version = effectiveLocalDataVersionForSync();
    const qint64 lastSync = m_workshop.settings().cloud().lastCloudSyncAt();
    return version >= 1 && (lastSync <= 0 || version > lastSync + kVersionToleranceMs);
}

CloudSyncPass::CloudSyncPass(WorkshopController& workshop, CloudOperations& cloud, QObject* parent)
    : QObject(parent), m_workshop(workshop), m_cloud(cloud)
{
    // The data changed here: the automatic pass is due.
    connect(&workshop, &WorkshopController::localChangeCommitted, this, [this] { scheduleCloudSyncAfter(kSyncAfterChangeMs); });
}

CloudSyncPass::~CloudSyncPass()
{
    *m_alive = false;
    m_autoSyncTimer.reset();
}

QString CloudSyncPass::tr(const QString& ar, const QString& en) const
{
    return m_workshop.tr(ar, en);
}

// --- the sync state ----------------------------------------------------------------------------

void CloudSyncPass::markCloudSyncStarted()
{
    // In memory only: the section shows it while the pass runs.
    SettingChange change = m_workshop.settingChange(Setting::lastCloudSyncStatus, QStringLiteral("syncing"));
    if (change.apply)
        change.apply();
}

QCoro::Task<bool> CloudSyncPass::saveCloudSyncState(QString code, std::optional<qint64> atMs)
{
    if (code != u"failed" && code != u"syncing")
        resetCloudSyncBackoff();
    qint64 time = atMs.value_or(Clock::instance().nowMs());
    // Not a sync that moved data: the time stays at the last one that did, or a change made
    // before this state would look synced (a pass that pulled nothing saves "no_changes"
    // without a time).
    if (code == u"failed" || code == u"signed_out" || code == u"protected_local_data" || (code == u"no_changes" && !atMs))
        time = m_workshop.settings().cloud().lastCloudSyncAt();
    if (time == m_workshop.settings().cloud().lastCloudSyncAt() && code == m_workshop.settings().cloud().lastCloudSyncStatus())
        co_return true;
    // The new time is shown only once the disk has it: a local write meanwhile is stamped
    // beyond it all the same, or it would look synced once the time is shown.
    if (time > m_workshop.settings().cloud().lastCloudSyncAt())
        m_workshop.dataVersion().noteExchanged(time);
    std::vector<SettingChange> rows = {m_workshop.settingChange(Setting::lastCloudSyncStatus, code),
                                       m_workshop.settingChange(Setting::lastCloudSyncAt, time)};
    co_return co_await saveSettingsAheadOfDisk(m_workshop, std::move(rows));
}

void CloudSyncPass::registerCloudSyncFailure()
{
    const int before = m_engine.failureCount;
    m_engine.failureCount = std::min(before + 1, CloudSyncRules::kMaxFailureCount);
    m_engine.backoffUntilMs = Clock::instance().nowMs() + CloudSyncRules::backoffDelayMs(before);
}

void CloudSyncPass::resetCloudSyncBackoff()
{
    m_engine.failureCount = 0;
    m_engine.backoffUntilMs = 0;
}

bool CloudSyncPass::isCloudSyncBackedOff() const
{
    return Clock::instance().nowMs() < m_engine.backoffUntilMs;
}

// --- the automatic pass --------------------------------------------------------------------------

void CloudSyncPass::scheduleCloudSyncAfter(int delayMs)
{
    if (m_closed || !m_workshop.settings().cloud().autoCloudSync() || !m_cloud.m_isCloudSignedIn)
        return;
    if (!m_autoSyncTimer)
        m_autoSyncTimer = TimerFactory::instance().create(TimerFactory::Kind::SingleShot, [this] { onAutoCloudSyncTimer(); });
    m_autoSyncTimer->start(delayMs);
}

void CloudSyncPass::cancelAutoCloudSync()
{
    m_autoSyncDeferred = false;
    if (m_autoSyncTimer)
        m_autoSyncTimer->stop();
}

void CloudSyncPass::close()
{
    m_closed = true;
    cancelAutoCloudSync();
}

bool CloudSyncPass::isAutoCloudSyncScheduled() const
{
    return m_autoSyncTimer && m_autoSyncTimer->isActive();
}

bool CloudSyncPass::canRunAutoCloudSync() const
{
    return m_workshop.plain().isAppInForeground && m_workshop.settings().cloud().autoCloudSync() && m_cloud.m_isCloudSignedIn && !m_cloud.m_isCloudBusy
           && !isCloudSyncBackedOff();
}

void CloudSyncPass::onAutoCloudSyncTimer()
{
    if (canRunAutoCloudSync()) {
        syncCloudWithDrive(false, false);
        return;
    }
    // A pass is running: a change made during it would otherwise wait for the next one.
    if (m_cloud.m_isCloudBusy)
        m_autoSyncDeferred = true;
}

void CloudSyncPass::runDeferredAutoCloudSync()
{
    if (m_autoSyncDeferred && !m_cloud.m_isCloudBusy) {
        m_autoSyncDeferred = false;
        scheduleCloudSyncAfter(kSyncAfterChangeMs);
    }
}

void CloudSyncPass::syncCloudWithDrive(bool showFeedback, bool allowInteractiveSignIn)
{
    fireAndLog(runCloudSyncPass(showFeedback, allowInteractiveSignIn), QStringLiteral("Cloud sync"));
}

// --- one pass ----------------------------------------------------------------------------------

QCoro::Task<void> CloudSyncPass::runCloudSyncPass(bool showFeedback, bool allowInteractiveSignIn)
{
    if (m_cloud.m_isCloudBusy)
        co_return;
    if (m_cloud.m_backup->isRestoring()) {
        // A backup file is being restored and no write is taken meanwhile: the pass comes
        // back after it.
        m_autoSyncDeferred = true;
        co_return;
    }
    m_cloud.setCloudBusy(true);
    m_statusBeforePass = m_workshop.settings().cloud().lastCloudSyncStatus();
    markCloudSyncStarted();
    const std::weak_ptr<bool> alive = m_alive;
    PassOutcome outcome;
    std::exception_ptr failure;
    try {
        if (m_workshop.settings().cloud().localDataVersionMs() < 1 && hasSyncableLocalDataInMemory()) {
            auto newest = newestRecordTimeOffThread(m_workshop);
            const qint64 derived = co_await newest;
            if (alive.expired())
                co_return;
            m_derivedVersionInPass = derived;
        }
        auto steps = runCloudSyncPassSteps(showFeedback, allowInteractiveSignIn, outcome);
        co_await steps;
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive.expired())
        co_return;
    m_derivedVersionInPass.reset();
    // A pass that ended without a state of its own shows the stored one again.
    if (m_workshop.settings().cloud().lastCloudSyncStatus() == u"syncing") {
        SettingChange back = m_workshop.settingChange(Setting::lastCloudSyncStatus, m_statusBeforePass);
        if (back.apply)
            back.apply();
    }
    m_cloud.setCloudBusy(false);
    if (outcome.runAgain && !failure) {
        auto passAgain = runCloudSyncPass(showFeedback, false);
        co_await passAgain;
        if (alive.expired())
            co_return;
    }
    if (m_autoSyncDeferred && !m_cloud.m_isCloudBusy) {
        m_autoSyncDeferred = false;
        scheduleCloudSyncAfter(kDeferredPassMs);
    }
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<void> CloudSyncPass::runCloudSyncPassSteps(bool showFeedback, bool allowInteractiveSignIn, PassOutcome& outcome)
{
    const std::weak_ptr<bool> alive = m_alive;
    const std::function<void(const QString&, const QString&, const QString&, const QString&, bool)> notice =
        [this, showFeedback](const QString& titleAr, const QString& titleEn, const QString& ar,
                                             const QString& en, bool isError) {
        if (showFeedback)
            m_workshop.showSnack(tr(titleAr, titleEn), tr(ar, en), isError);
    };

    std::string errorText;
    QString shownError;
    bool sessionError = false;
    bool failed = false;
    try {
        auto sessionCheck = m_cloud.ensureCloudSession(allowInteractiveSignIn);
        const bool hasSession = co_await sessionCheck;
        if (alive.expired())
            co_return;
        if (!hasSession) {
            if (m_cloud.m_isCloudSignedIn) {
                registerCloudSyncFailure();
                co_await saveCloudSyncState(QStringLiteral("failed"));
            } else {
                co_await saveCloudSyncState(QStringLiteral("signed_out"));
            }
            if (alive.expired())
                co_return;
            notice(QStringLiteral("تنبيه"), QStringLiteral("Notice"), QStringLiteral("يرجى تسجيل الدخول بحساب Google أولاً"),
                   QStringLiteral("Please sign in with Google first"), true);
            co_return;
        }

        auto pull = pullCloudSnapshot(m_cloud.m_session.serverRevision);
        std::optional<CloudSnapshotPayload> snapshot = co_await pull;
        if (alive.expired())
            co_return;

        const bool hasLocal = hasSyncableLocalDataInMemory();
        const qint64 localVersion = effectiveLocalDataVersionForSync();
        const bool changedSinceLastSync = hasUnsyncedLocalChanges();

        if (!snapshot) {
            const qint64 known = m_cloud.m_session.serverRevision;
            if ((known < 1 && hasLocal) || (known >= 1 && changedSinceLastSync)) {
                auto push = pushCloudSnapshotInternal(known, showFeedback);
                co_await push;
            } else {
                co_await saveCloudSyncState(QStringLiteral("no_changes"));
                if (alive.expired())
                    co_return;
                notice(QStringLiteral("معلومة"), QStringLiteral("Info"), QStringLiteral("لا توجد بيانات للمزامنة"),
                       QStringLiteral("There is no data to sync"), false);
            }
            co_return;
        }

        const qint64 remoteVersion = CloudSyncRules::cloudPayloadDataVersion(*snapshot);
        const CloudPayloadFacts remote = CloudSyncRules::snapshotFacts(*snapshot);
        const bool remoteMeaningful = !snapshot->isEmpty && CloudSyncRules::hasMeaningfulCloudData(remote);
        // Only whether the local side holds records decides here.
        const long long localCount = hasLocalCoreDataInMemory() ? 1 : 0;
        const long long remoteCount = CloudSyncRules::cloudCoreDataCount(remote);
        const qint64 revision = snapshot->revision;

        switch (CloudSyncRules::resolveCoreData(localCount, remoteCount)) {
        case CloudSyncRules::Resolution::PreferLocal: {
            auto push = pushCloudSnapshotInternal(revision, showFeedback);
            co_await push;
            co_return;
        }
        case CloudSyncRules::Resolution::PreferRemote: {
            auto restore = restoreCloudSnapshot(std::move(*snapshot), showFeedback);
            co_await restore;
            co_return;
        }
        case CloudSyncRules::Resolution::CompareVersions:
            break;
        }
        if (remoteMeaningful && localVersion > remoteVersion + kVersionToleranceMs) {
            auto push = pushCloudSnapshotInternal(revision, showFeedback);
            co_await push;
        } else if (remoteMeaningful && remoteVersion > localVersion + kVersionToleranceMs) {
            auto restore = restoreCloudSnapshot(std::move(*snapshot), showFeedback);
            co_await restore;
        } else if (remoteMeaningful) {
            m_cloud.saveCloudServerRevision(revision);
            co_await saveCloudSyncState(QStringLiteral("no_changes"), std::max(localVersion, remoteVersion));
            if (alive.expired())
                co_return;
            notice(QStringLiteral("معلومة"), QStringLiteral("Info"), QStringLiteral("لا توجد تغييرات جديدة للمزامنة"),
                   QStringLiteral("No new changes to sync"), false);
        } else if (hasLocal && localVersion >= 1) {
            auto push = pushCloudSnapshotInternal(revision, showFeedback);
            co_await push;
        } else {
            m_cloud.saveCloudServerRevision(revision);
            co_await saveCloudSyncState(QStringLiteral("no_changes"), std::max(localVersion, remoteVersion));
            if (alive.expired())
                co_return;
            notice(QStringLiteral("معلومة"), QStringLiteral("Info"), QStringLiteral("لم يتم العثور على بيانات سحابية"),
                   QStringLiteral("No cloud data found"), false);
        }
        co_return;
    } catch (const std::exception& e) {
        failed = true;
        errorText = e.what();
        // A raised code reads as the state error it is.
        shownError = dynamic_cast<const BackendStateError*>(&e) ? QStringLiteral("Bad state: ") + QString::fromUtf8(e.what())
                                                                : QString::fromUtf8(e.what());
        sessionError = isCloudSessionError(e);
    }
    if (!failed || alive.expired())
        co_return;

    if (sessionError && allowInteractiveSignIn) {
        auto sessionCleared = m_cloud.clearCloudSession();
        co_await sessionCleared;
        if (alive.expired())
            co_return;
        auto signIn = m_cloud.bootstrapCloudSessionWithGoogle(true);  // its failure reaches the caller
        const bool signedIn = co_await signIn;
        if (alive.expired())
            co_return;
        if (signedIn) {
            outcome.runAgain = true;
            co_return;
        }
    }
    if (isPushRefusal(errorText)) {
        // Another installation pushed first, or the push would lose cloud data: the newest
        // snapshot wins when it holds anything. A failure here reaches the caller.
        qDebug().noquote() << "Cloud push refused:" << QString::fromStdString(errorText);
        auto newestPull = pullCloudSnapshot(0);
        std::optional<CloudSnapshotPayload> newest = co_await newestPull;
        if (alive.expired())
            co_return;
        if (newest && CloudSyncRules::hasMeaningfulCloudData(CloudSyncRules::snapshotFacts(*newest))) {
            auto newestRestore = restoreCloudSnapshot(std::move(*newest), showFeedback);
            co_await newestRestore;
        }
        co_return;
    }
    registerCloudSyncFailure();
    co_await saveCloudSyncState(QStringLiteral("failed"));
    if (alive.expired())
        co_return;
    qWarning().noquote() << "Cloud sync failed:" << QString::fromStdString(errorText);
    if (showFeedback)
        m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                             tr(QStringLiteral("فشلت المزامنة السحابية"), QStringLiteral("Cloud sync failed")) + QStringLiteral(": ")
                                 + shownError,
                             true);
}

// --- pull and push -----------------------------------------------------------------------------

QCoro::Task<std::optional<CloudSnapshotPayload>> CloudSyncPass::pullCloudSnapshot(qint64 sinceRevision)
{
    const QString address = serviceApiUrl(m_workshop.plain().trackingApiUrl.trimmed(), QStringLiteral("sync"));
    if (address.trimmed().isEmpty())
        throw BackendStateError(kSyncClient.missingAddressCode);
    ordered_json members = ordered_json::object();
    members["action"] = "pull";
    members["sessionToken"] = m_cloud.m_session.token.toStdString();
    members["sinceRevision"] = sinceRevision;

    BackendHttpRequest request;
    request.url = QUrl(address.trimmed(), QUrl::StrictMode);
    if (!request.url.isValid())
        throw BackendStateError(kSyncClient.missingAddressCode);
    request.body = QByteArray::fromStdString(withService(kSyncClient, members).dump());
    request.timeoutMs = kPullTimeoutMs;
    request.maxReplyBytes = kMaxSnapshotBytes;
    // A snapshot carries every photo: it goes to a file first and is read from there.
    auto spool = std::make_shared<QTemporaryFile>(LeftOverFiles::spoolTemplate("pull"));
    if (!spool->open())
        throw std::runtime_error("The pulled snapshot cannot be spooled: " + spool->errorString().toStdString());
    auto writer = std::make_shared<CloudSpoolWriter>(*spool);
    writer->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    request.replySink = writer.get();
    const std::weak_ptr<bool> alive = m_alive;
    auto exchange = sendBackendRequest(std::move(request));
    const BackendHttpReply reply = co_await exchange;
    if (alive.expired())
        co_return std::nullopt;
    auto written = writer->finish();
    const std::string writeError = co_await written;
    if (alive.expired())
        co_return std::nullopt;
    writer.reset();
    if (!writeError.empty())
        throw BackendNetworkError("The pulled snapshot could not be written: " + writeError);

    // A whole workshop with its photos is never held: a worker reads the spooled text once,
    // one record at a time, for what the pass decides by (the reply's own members, the
    // payload's record counts, its settings and metadata); a restore reads it again as it
    // imports. The file stays while the snapshot does.
    auto scanning = QtConcurrent::run([file = spool.get(), bytes = reply.bodyBytes]() -> CloudScannedSpool {
        CloudScannedSpool scanned;
        try {
            if (bytes <= 0)
                return scanned;
            if (!file->seek(0))
                throw std::runtime_error("The pulled snapshot cannot be read back: " + file->errorString().toStdString());
            try {
                scanned.scan = BackupPayload::scanPayloadText(*file, snapshotPayloadRoute());
            } catch (const JsonStreamError&) {
                scanned.scan = {};  // not JSON, or nested too deep: an invalid reply
            }
        } catch (...) {
            scanned.failure = std::current_exception();
        }
        return scanned;
    });
    CloudScannedSpool scanned = co_await scanning;
    if (alive.expired())
        co_return std::nullopt;
    if (scanned.failure) {
        discardSpentFile(spool);
        std::rethrow_exception(scanned.failure);
    }
    if (!scanned.scan.topIsObject) {
        discardSpentFile(spool);
        throw BackendFormatError("Invalid JSON object");
    }
    const ordered_json& body = scanned.scan.outside;
    const auto ok = body.find("ok");
    if (!(reply.status < 400 && ok != body.end() && ok->is_boolean() && ok->get<bool>())) {
        discardSpentFile(spool);
        const auto error = body.find("error");
        if (error == body.end() || error->is_null())
            throw BackendStateError(kSyncClient.defaultErrorCode);
        throw BackendStateError(error->is_string() ? error->get<std::string>() : error->dump());
    }
    // Revisions and times out of range are refused before anything uses them: the pass would
    // add to them and compare them, and a restore would store them.
    qint64 latest = 0;
    std::optional<CloudSnapshotPayload> snapshot;
    try {
        latest = readSyncIntWithin(body, "latestRevision", kMaxSyncRevision);
        if (const auto found = body.find("snapshot"); found != body.end())
            snapshot = parseCloudSnapshot(*found);
        if (snapshot && scanned.scan.found)
            CloudSyncRules::checkPayloadNumbers(scanned.scan.facts);
    } catch (...) {
        discardSpentFile(spool);
        throw;
    }
    if (snapshot && scanned.scan.found) {
        auto text = std::make_shared<CloudPayloadText>();
        text->file = spool;
        text->route = snapshotPayloadRoute();
        text->facts = std::move(scanned.scan.facts);
        // The last holder of the snapshot lets the file go, removed by a worker.
        text->keep = std::shared_ptr<void>(static_cast<void*>(nullptr),
                                           [spool](void*) mutable { discardSpentFile(spool); });
        snapshot->text = std::move(text);
    } else {
        discardSpentFile(spool);
    }
    if (!snapshot && latest > m_cloud.m_session.serverRevision)
        m_cloud.saveCloudServerRevision(latest);
    co_return snapshot;
}

qint64 CloudSyncPass::ensureCloudPushDataVersion(bool firstPush, qint64 effectiveVersion, bool exportMeaningful)
{
    if (effectiveVersion > 0)
        return effectiveVersion;
    if (!exportMeaningful && !firstPush)
        return 0;
    qint64 version = m_derivedVersionInPass ? *m_derivedVersionInPass : m_workshop.dataVersion().derivedFromLists();
    if (version < 1)
        version = Clock::instance().nowMs();
    m_workshop.dataVersion().storeAsIs(version);
    return version;
}

QCoro::Task<bool> CloudSyncPass::pushCloudSnapshotInternal(qint64 baseRevision, bool showFeedback)
{
    const std::weak_ptr<bool> alive = m_alive;
    // What the export would hold, read from the loaded lists and the stored settings rather
    // than from a built document.
    const ordered_json settings = settingsObject(m_cloud.m_backup->localSettings());
    const bool exportMeaningful = hasLocalCoreDataInMemory() || CloudSyncRules::hasSyncableCloudSettings(settings);
    const qint64 version = ensureCloudPushDataVersion(baseRevision < 1, effectiveLocalDataVersionForSync(), exportMeaningful);
    if (!exportMeaningful && version <= 0) {
        co_await saveCloudSyncState(QStringLiteral("no_changes"));
        if (alive.expired())
            co_return false;
        if (showFeedback)
            m_workshop.showSnack(tr(QStringLiteral("معلومة"), QStringLiteral("Info")),
                                 tr(QStringLiteral("لا توجد بيانات محلية للرفع إلى المزامنة السحابية"),
                                    QStringLiteral("There is no local data to upload to cloud sync")),
                                 false);
        co_return false;
    }

    const QString address = serviceApiUrl(m_workshop.plain().trackingApiUrl.trimmed(), QStringLiteral("sync"));
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (address.trimmed().isEmpty() || !url.isValid())
        throw BackendStateError(kSyncClient.missingAddressCode);

    // A write made while the push is out is not in it: it is stamped beyond the pushed
    // version, so that it still counts as unsynced once the push is recorded.
    m_workshop.dataVersion().noteExchanged(version);
    // The payload streams from the store into a file, and the request reads it from there.
    auto payload = std::make_shared<QTemporaryFile>(LeftOverFiles::spoolTemplate("push"));
    if (!payload->open())
        throw std::runtime_error("The push cannot be prepared: " + payload->errorString().toStdString());
    {
        // A large workshop with its photos takes seconds to write out: a worker writes it
        // through a read-only connection of its own, whose read transaction is one WAL
        // snapshot, while this thread goes on with its events (and its writes).
        BackupPayload::WriteOptions options;
        options.indent = -1;
        options.localDataVersionMs = version;
        options.syncedAt = QDateTime::fromMSecsSinceEpoch(Clock::instance().nowMs());
        auto exported = QtConcurrent::run([storePath = m_workshop.db().database().path(), file = payload.get(),
                                           rules = m_cloud.m_backup->mediaRules(), options]() -> std::exception_ptr {
            try {
                SqlConnection reader(storePath, SqlConnection::Mode::ReadOnly);
                BackupPayload::write(reader, *file, rules, options);
                if (!file->flush())
                    throw std::runtime_error("The push cannot be prepared: " + file->errorString().toStdString());
                return nullptr;
            } catch (...) {
                return std::current_exception();
            }
        });
        const std::exception_ptr exportFailure = co_await exported;
        if (alive.expired())
            co_return false;
        if (exportFailure)
            std::rethrow_exception(exportFailure);
    }

    ordered_json members = ordered_json::object();
    members["action"] = "push";
    members["sessionToken"] = m_cloud.m_session.token.toStdString();
    members["baseRevision"] = baseRevision;
    members["localDataVersionMs"] = version;
    std::string head = withService(kSyncClient, members).dump();
    head.pop_back();  // the closing brace: `data` follows
    head += ",\"data\":";
    auto body = std::make_shared<CloudPushBody>(QByteArray::fromStdString(head), *payload, QByteArrayLiteral("}"));
    body->open(QIODevice::ReadOnly | QIODevice::Unbuffered);

    BackendHttpRequest request;
    request.url = url;
    request.bodyDevice = body.get();
    request.timeoutMs = kPushTimeoutMs;
    auto exchange = sendBackendRequest(std::move(request));
    const BackendHttpReply reply = co_await exchange;
    if (alive.expired())
        co_return false;
    body.reset();
    discardSpentFile(payload);
    const ordered_json accepted = applyReplyRule(kSyncClient, reply.status, reply.body);

    // Both numbers are checked before either is kept: a revision out of range would break every
    // later comparison with the service's.
    const qint64 revision = readSyncIntWithin(accepted, "revision", kMaxSyncRevision);
    const qint64 createdAtMs = readSyncIntWithin(accepted, "createdAtMs", kMaxSyncTimeMs);
    m_cloud.saveCloudServerRevision(revision);
    co_await saveCloudSyncState(QStringLiteral("uploaded"), version >= 1 ? version : createdAtMs);
    if (alive.expired())
        co_return false;
    if (showFeedback)
        m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")),
                             tr(QStringLiteral("تم رفع البيانات إلى المزامنة السحابية"), QStringLiteral("Data uploaded to cloud sync")),
                             false);
    co_return true;
}

QCoro::Task<bool> CloudSyncPass::restoreCloudSnapshot(CloudSnapshotPayload snapshot, bool showFeedback)
{
    auto restore = importBackupFromDriveInternal(std::move(snapshot), showFeedback);
    const bool restored = co_await restore;
    co_return restored;
}
