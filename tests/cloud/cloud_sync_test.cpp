// The sync pass end to end against the stand-in's sync service: which side wins by record
// counts and data versions, the refusals of a push, the back-off, the sync state's time, and
// the automatic pass's timer. The other installation of the account is the stand-in's control
// route, which stores a snapshot as if another computer had pushed it.
#include "cloud_fixture.h"

#include "cloud/vendor_client/backend_errors.h"
#include "cloud/vendor_client/cloud_snapshot.h"
#include "cloud/sync_rules.h"
#include "data/app_database.h"
#include "data/sql_connection.h"
#include "support/log_capture.h"
#include "support/named_case.h"
#include "support/records.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <limits>
#include <string>
#include <string_view>
#include <vector>

using nlohmann::ordered_json;

namespace {

constexpr const char* kAccount = "owner@workshop.example";

class CloudSyncPass : public CloudFixture
{
protected:
    void SetUp() override
    {
        CloudFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        QCoro::Task<bool> task = ops->bootstrapCloudSessionWithGoogle(true);
        answerConsent();
        ASSERT_TRUE(waitForReply(std::move(task)));
        ASSERT_TRUE(ops->isCloudSignedIn());
    }

    // Device rows as the export writes them, made in this store and taken out again.
    ordered_json exportedTickets(int count, qint64 at)
    {
        AppDatabase& db = AppDatabase::instance();
        std::vector<qint64> ids;
        for (int i = 0; i < count; ++i)
            ids.push_back(db.tickets().insertDevice(records::ticket(QStringLiteral("9%1").arg(i, 7, 10, QLatin1Char('0')), at)));
        const ordered_json document = db.backup().exportJson();
        for (qint64 id : ids)
            db.tickets().deleteDeviceById(id);
        return document.at("devices");
    }
    void addLocalTickets(int count, qint64 at)
    {
        for (int i = 0; i < count; ++i)
            AppDatabase::instance().tickets().insertDevice(records::ticket(QStringLiteral("1%1").arg(i, 7, 10, QLatin1Char('0')), at));
        workshop().loadData();
    }
    // Another installation pushes `data` with this version; its revision.
    qint64 pushAsOtherInstallation(const ordered_json& data, qint64 version, bool isEmpty = false)
    {
        const auto reply = control(QStringLiteral("sync/push"),
                                   {{"email", kAccount}, {"localDataVersionMs", version}, {"isEmpty", isEmpty}, {"data", data}});
        return reply.value("revision", qint64(0));
    }
    ordered_json cloudState() { return control(QStringLiteral("sync/state"), {{"email", kAccount}}); }
    ordered_json control(const QString& route, const ordered_json& body)
    {
        const auto reply = standin->exchange("POST", QStringLiteral("/__control/") + route, "application/json",
                                             QByteArray::fromStdString(body.dump()));
        EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
        return reply.json();
    }
    void pass(bool showFeedback = false) { finish(ops->sync().runCloudSyncPass(showFeedback, false)); }
    qint64 stored(const char* key) { return storedSettings().value(QString::fromLatin1(key)).toLongLong(); }
    QList<StandinBackend::LoggedRequest> pushes()
    {
        QList<StandinBackend::LoggedRequest> found;
        for (const StandinBackend::LoggedRequest& r : standin->requests(QStringLiteral("sync"))) {
            if (r.json().value("action", std::string()) == "push")
                found.append(r);
        }
        return found;
    }

    const qint64 now = clock.nowMs();
};

// --- which side wins ---------------------------------------------------------------------------

struct ResolutionCase : NamedCase
{
    int localTickets;
    qint64 localVersionOffset;  // from now; the local version is set only when tickets exist
    int remoteTickets;
    bool remoteSettingsOnly;
    bool remoteMarkedEmpty;
    qint64 remoteVersionOffset;
    const char* state;
    bool pushed;
    int ticketsAfter;
};

class Resolution : public CloudSyncPass, public ::testing::WithParamInterface<ResolutionCase>
{
};

TEST_P(Resolution, CountsDecideFirstThenVersionsBeyondTheTolerance)
{
    const ResolutionCase& c = GetParam();
    ordered_json data = ordered_json::object();
    if (c.remoteTickets > 0)
        data["devices"] = exportedTickets(c.remoteTickets, now - 86'400'000);
    if (c.remoteSettingsOnly || c.remoteTickets > 0)
        data["settings"] = {{"workshopPhone", "07700000000"}};
    const qint64 remoteRevision = pushAsOtherInstallation(data, now + c.remoteVersionOffset, c.remoteMarkedEmpty);
    ASSERT_EQ(remoteRevision, 1);
    addLocalTickets(c.localTickets, now - 3'600'000);
    if (c.localTickets > 0)
        workshop().dataVersion().storeAsIs(now + c.localVersionOffset);

    pass();

    EXPECT_EQ(workshop().settings().cloud().lastCloudSyncStatus(), QString::fromLatin1(c.state));
    EXPECT_EQ(storedSettings().value(QStringLiteral("lastCloudSyncStatus")), QString::fromLatin1(c.state));
    EXPECT_EQ(pushes().size(), c.pushed ? 1 : 0);
    const ordered_json cloud = cloudState();
    EXPECT_EQ(cloud.value("latestRevision", 0), c.pushed ? 2 : 1);
    EXPECT_EQ(ops->session().serverRevision, c.pushed ? 2 : 1);
    EXPECT_EQ(int(workshop().lists().tickets().devices().size()), c.ticketsAfter);
    if (std::string_view(c.state) == "downloaded") {
        // The restore takes the snapshot's version as it is, in its own commit: no bump after it.
        EXPECT_EQ(stored("localDataVersionMs"), now + c.remoteVersionOffset);
        EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), now + c.remoteVersionOffset);
    }
    if (c.pushed) {
        const ordered_json body = pushes().first().json();
        EXPECT_EQ(body.value("baseRevision", 0), 1);
        EXPECT_EQ(body.at("data").at("devices").size(), size_t(c.localTickets));
        EXPECT_EQ(body.at("data").at("cloudMeta").value("localDataVersionMs", qint64(0)), body.value("localDataVersionMs", qint64(-1)));
        EXPECT_FALSE(body.contains("token"));
    }
    EXPECT_FALSE(ops->isCloudBusy());
}

INSTANTIATE_TEST_SUITE_P(
    Snapshots, Resolution,
    ::testing::Values(
        ResolutionCase{{"LocalRecordsAgainstSettingsOnlyArePushedWhateverTheVersions"}, 10, -100'000, 0, true, false, 0, "uploaded", true, 10},
        ResolutionCase{{"FreshInstallationRestoresRecordsWhateverTheVersions"}, 0, 0, 3, false, false, -100'000, "downloaded", false, 3},
        ResolutionCase{{"VersionsWithinTheToleranceMoveNothing"}, 2, 1'200, 3, false, false, 0, "no_changes", false, 2},
        ResolutionCase{{"NewerCloudIsRestored"}, 2, 0, 3, false, false, 2'000, "downloaded", false, 3},
        ResolutionCase{{"NewerLocalIsPushedOnTheSnapshotsRevision"}, 2, 2'000, 3, false, false, 0, "uploaded", true, 2},
        ResolutionCase{{"NewerCloudWithFewerRecordsStillWins"}, 5, 0, 1, false, false, 2'000, "downloaded", false, 1},
        ResolutionCase{{"SnapshotMarkedEmptyNeverWinsOnVersions"}, 2, 0, 3, false, true, 5'000, "uploaded", true, 2}),
    CaseName());

TEST_F(CloudSyncPass, RestoreRefusedByTheImportKeepsTheTablesAndTheirVersion)
{
    ordered_json devices = exportedTickets(3, now - 86'400'000);
    devices.at(2)["createdAt"] = "yesterday";  // a text where the store keeps a time
    pushAsOtherInstallation({{"devices", devices}}, now + 50'000);
    addLocalTickets(1, now - 3'600'000);
    workshop().dataVersion().storeAsIs(now - 10'000);
    QCoro::waitFor(ops->sync().saveCloudSyncState(QStringLiteral("uploaded"), now - 10'000));

    pass();

    EXPECT_EQ(workshop().settings().cloud().lastCloudSyncStatus(), u"failed");
    EXPECT_EQ(ops->sync().engineState().failureCount, 1);
    EXPECT_EQ(AppDatabase::instance().reads().getDevices().size(), 1u);
    EXPECT_EQ(workshop().lists().tickets().devices().size(), 1u);
    EXPECT_EQ(stored("localDataVersionMs"), now - 10'000);
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), now - 10'000);
    EXPECT_EQ(ops->session().serverRevision, 0);
}

// Newer snapshots that the import refuses whole: a row at the largest id SQLite holds, a
// template text of 600 KB of opened lists. The pass fails, and the tables, the settings and
// the data version stay as they were; the next settings load reads them as before.
struct HostileSnapshotCase : NamedCase
{
    std::function<void(ordered_json& data)> craft;
};

class HostileSnapshot : public CloudSyncPass, public ::testing::WithParamInterface<HostileSnapshotCase>
{
};

TEST_P(HostileSnapshot, IsRefusedWithNothingWritten)
{
    ordered_json data{{"devices", exportedTickets(2, now - 86'400'000)}, {"settings", {{"workshopName", "Other workshop"}}}};
    GetParam().craft(data);
    pushAsOtherInstallation(data, now + 50'000);
    addLocalTickets(1, now - 3'600'000);
    workshop().saveSetting(Setting::workshopName, QStringLiteral("Local workshop"));
    workshop().dataVersion().storeAsIs(now - 10'000);
    QCoro::waitFor(ops->sync().saveCloudSyncState(QStringLiteral("uploaded"), now - 10'000));
    const QHash<QString, QString> settingsBefore = storedSettings();

    pass();

    EXPECT_EQ(workshop().settings().cloud().lastCloudSyncStatus(), u"failed");
    EXPECT_EQ(AppDatabase::instance().reads().getDevices().size(), 1u);
    EXPECT_EQ(stored("localDataVersionMs"), now - 10'000);
    EXPECT_EQ(ops->session().serverRevision, 0);
    // Only the pass's own state rows move.
    QHash<QString, QString> settingsAfter = storedSettings();
    QHash<QString, QString> expected = settingsBefore;
    for (const QString& state : {QStringLiteral("lastCloudSyncAt"), QStringLiteral("lastCloudSyncStatus")}) {
        settingsAfter.remove(state);
        expected.remove(state);
    }
    EXPECT_EQ(settingsAfter, expected);
    QCoro::waitFor(workshop().loadSettings());
    EXPECT_EQ(workshop().settings().identity().workshopName(), u"Local workshop");
}

INSTANTIATE_TEST_SUITE_P(
    Snapshots, HostileSnapshot,
    ::testing::Values(
        HostileSnapshotCase{{"RowAtTheLargestId"}, [](ordered_json& data) { data["devices"][1]["id"] = 9223372036854775807LL; }},
        HostileSnapshotCase{{"TemplatesOfUnclosedLists"},
                            [](ordered_json& data) { data["settings"]["whatsappMessageTemplatesJsonV1"] = std::string(600 * 1024, '['); }}),
    CaseName());

// A pull whose numbers lie outside what the sync holds (all of them at the largest 64-bit
// integer, as a hostile service sent): refused before any is used. The pass fails at once and
// counts its failure; no revision, version or row is written.
struct OutOfRangePullCase : NamedCase
{
    std::function<void(ordered_json& reply)> craft;
};

class OutOfRangePull : public CloudSyncPass, public ::testing::WithParamInterface<OutOfRangePullCase>
{
};

TEST_P(OutOfRangePull, IsRefusedBeforeAnyNumberIsUsed)
{
    ordered_json snapshot{{"revision", 3},
                          {"localDataVersionMs", now + 50'000},
                          {"createdAtMs", now + 50'000},
                          {"isEmpty", false},
                          {"data", {{"devices", exportedTickets(2, now - 86'400'000)},
                                    {"settings", {{"workshopName", "Other"}, {"ticketSequence", "12"}}},
                                    {"cloudMeta", {{"app", "korvanta"}, {"localDataVersionMs", now + 50'000}}}}}};
    ordered_json reply{{"ok", true}, {"latestRevision", 3}, {"snapshot", snapshot}};
    GetParam().craft(reply);
    ASSERT_TRUE(standin->script({{"service", "sync"}, {"action", "pull"}, {"body", reply}}));
    addLocalTickets(1, now - 3'600'000);
    workshop().dataVersion().storeAsIs(now - 10'000);

    LogCapture log;
    pass();

    EXPECT_TRUE(log.contains(QStringLiteral("is out of range"))) << log.lines().join(u'\n').toStdString();
    EXPECT_EQ(workshop().settings().cloud().lastCloudSyncStatus(), u"failed");
    EXPECT_EQ(ops->sync().engineState().failureCount, 1);
    EXPECT_EQ(ops->session().serverRevision, 0);
    EXPECT_EQ(AppDatabase::instance().reads().getDevices().size(), 1u);
    EXPECT_EQ(stored("localDataVersionMs"), now - 10'000);
    EXPECT_EQ(pushes().size(), 0);
}

constexpr qint64 kLargest = std::numeric_limits<qint64>::max();

INSTANTIATE_TEST_SUITE_P(
    Replies, OutOfRangePull,
    ::testing::Values(
        OutOfRangePullCase{{"EveryNumberAtTheLargestInteger"},
                           [](ordered_json& r) {
                               r["latestRevision"] = kLargest;
                               for (const char* key : {"revision", "localDataVersionMs", "createdAtMs"})
                                   r["snapshot"][key] = kLargest;
                               r["snapshot"]["data"]["cloudMeta"]["localDataVersionMs"] = kLargest;
                               r["snapshot"]["data"]["devices"][0]["id"] = kLargest;
                           }},
        OutOfRangePullCase{{"LatestRevisionWithoutASnapshot"},
                           [](ordered_json& r) {
                               r.erase("snapshot");
                               r["latestRevision"] = kLargest;
                           }},
        OutOfRangePullCase{{"SnapshotRevisionPastSixtyFourBits"}, [](ordered_json& r) { r["snapshot"]["revision"] = 18446744073709551615ULL; }},
        OutOfRangePullCase{{"SnapshotRevisionAsALongText"}, [](ordered_json& r) { r["snapshot"]["revision"] = "99999999999999999999"; }},
        OutOfRangePullCase{{"NegativeRevision"}, [](ordered_json& r) { r["snapshot"]["revision"] = -1; }},
        OutOfRangePullCase{{"VersionPastTheLastDate"}, [](ordered_json& r) { r["snapshot"]["localDataVersionMs"] = 253402300800000LL; }},
        OutOfRangePullCase{{"CreatedAtAsARealPastTheRange"}, [](ordered_json& r) { r["snapshot"]["createdAtMs"] = 1e300; }},
        OutOfRangePullCase{{"PayloadVersionAtTheLargestInteger"},
                           [](ordered_json& r) { r["snapshot"]["data"]["cloudMeta"]["localDataVersionMs"] = "9223372036854775807"; }},
        OutOfRangePullCase{{"TicketCounterAtTheLargestInteger"},
                           [](ordered_json& r) { r["snapshot"]["data"]["settings"]["ticketSequence"] = "9223372036854775807"; }}),
    CaseName());

// The service may give a reply's members, and a payload's, in any order: the pulled snapshot is
// read as it streams from its file, its photos restored before the rows that name them come or
// after, and a photo list given as a list is stored as the ticket form writes it.
TEST_F(CloudSyncPass, SnapshotReadAsItStreamsWhateverTheOrderOfItsMembers)
{
    const QByteArray photo("photo bytes of the front");
    const QString source = QStringLiteral("C:/Users/other/Documents/device_images/front.jpg");
    ordered_json devices = exportedTickets(2, now - 86'400'000);
    devices.at(1)["imagePaths"] = ordered_json::array({source.toStdString()});
    ordered_json data = ordered_json::object();
    data["cloudMeta"] = {{"app", "korvanta"}, {"localDataVersionMs", now - 5'000}};
    data["mediaFiles"] = ordered_json::array(
        {{{"type", "device_image"},
          {"sourcePath", source.toStdString()},
          {"fileName", "front.jpg"},
          {"sha256", QCryptographicHash::hash(photo, QCryptographicHash::Sha256).toHex().toStdString()},
          {"base64", photo.toBase64().toStdString()}}});
    data["settings"] = {{"workshopPhone", "07700000000"}};
    data["devices"] = devices;
    data["version"] = 22;
    ordered_json reply = ordered_json::object();
    reply["snapshot"] = {{"data", data}, {"isEmpty", false}, {"revision", 4}, {"createdAtMs", now - 4'000}};
    reply["latestRevision"] = 4;
    reply["ok"] = true;
    ASSERT_TRUE(standin->script({{"service", "sync"}, {"action", "pull"}, {"body", reply}}));

    pass();

    EXPECT_EQ(workshop().settings().cloud().lastCloudSyncStatus(), u"downloaded");
    EXPECT_EQ(ops->session().serverRevision, 4);
    EXPECT_EQ(stored("localDataVersionMs"), now - 5'000);
    EXPECT_EQ(storedSettings().value(QStringLiteral("workshopPhone")), u"07700000000");
    ASSERT_EQ(workshop().lists().tickets().devices().size(), 2u);
    const QString restored = QStringLiteral("cloud_img_")
                             + QString::fromLatin1(QCryptographicHash::hash(photo, QCryptographicHash::Sha256).toHex().left(12))
                             + QStringLiteral(".jpg");
    QStringList photos;
    for (const DeviceModel& device : workshop().lists().tickets().devices())
        photos += device.imagePaths.toList();
    ASSERT_EQ(photos.size(), 1);
    EXPECT_EQ(QFileInfo(photos.first()).fileName(), restored);
    EXPECT_EQ(QFileInfo(photos.first()).dir().dirName(), u"device_images");
    EXPECT_TRUE(QFileInfo::exists(photos.first()));
    QStringList stored;
    for (const SqlRow& row : AppDatabase::instance().database().query(QStringLiteral("SELECT imagePaths FROM devices")))
        stored << row.value(0).toText();
    EXPECT_TRUE(stored.contains(QString::fromStdString(ordered_json::array({photos.first().toStdString()}).dump())));
}

TEST_F(CloudSyncPass, FirstPushOfOnlyAPhoneNumberGetsTheCurrentTimeAsItsVersion)
{
    workshop().dataVersion().storeAsIs(0);  // as a store that never stored one
    workshop().saveSetting(Setting::workshopPhone, QStringLiteral("07701112222"), SettingSave(SettingSave::KeepDataVersion));
    ASSERT_EQ(workshop().settings().cloud().localDataVersionMs(), 0);

    pass();

    ASSERT_EQ(pushes().size(), 1);
    const ordered_json body = pushes().first().json();
    EXPECT_EQ(body.value("localDataVersionMs", qint64(0)), now);
    EXPECT_EQ(body.at("data").at("settings").value("workshopPhone", std::string()), "07701112222");
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), now);
    EXPECT_EQ(stored("localDataVersionMs"), now);
    EXPECT_EQ(workshop().settings().cloud().lastCloudSyncStatus(), u"uploaded");
    EXPECT_EQ(workshop().settings().cloud().lastCloudSyncAt(), now);
}

TEST_F(CloudSyncPass, NothingNewerAndNoChangeSinceTheLastSyncSendsNothing)
{
    addLocalTickets(1, now - 10'000);
    workshop().dataVersion().storeAsIs(now - 10'000);
    pass();
    ASSERT_EQ(pushes().size(), 1);
    clock.advance(60'000);

    const qint64 synced = workshop().settings().cloud().lastCloudSyncAt();
    pass();  // the local version is not beyond the last sync
    EXPECT_EQ(pushes().size(), 1);
    EXPECT_EQ(workshop().settings().cloud().lastCloudSyncStatus(), u"no_changes");
    // Nothing was exchanged: a change made now still counts as newer than the last sync.
    EXPECT_EQ(workshop().settings().cloud().lastCloudSyncAt(), synced);
    EXPECT_EQ(stored("lastCloudSyncAt"), synced);

    clock.advance(5'000);
    workshop().dataVersion().bump(clock.nowMs(), LocalDataVersion::Quietly);
    pass();
    EXPECT_EQ(pushes().size(), 2);
    EXPECT_EQ(ops->session().serverRevision, 2);
}

// A push the service accepted with a revision or time outside what the sync holds: the pass
// fails and keeps neither, so the next one asks the service again from the revision it had.
struct OutOfRangePushCase : NamedCase
{
    const char* key;
    ordered_json value;
};

class OutOfRangePush : public CloudSyncPass, public ::testing::WithParamInterface<OutOfRangePushCase>
{
};

TEST_P(OutOfRangePush, KeepsNoRevisionOrTimeOfTheReply)
{
    addLocalTickets(1, now - 10'000);
    workshop().dataVersion().storeAsIs(now - 10'000);
    const qint64 synced = workshop().settings().cloud().lastCloudSyncAt();
    ordered_json accepted{{"ok", true}, {"revision", 4}, {"createdAtMs", now}};
    accepted[GetParam().key] = GetParam().value;
    ASSERT_TRUE(standin->script({{"service", "sync"}, {"action", "push"}, {"body", accepted}}));

    LogCapture log;
    pass();

    ASSERT_EQ(pushes().size(), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("is out of range"))) << log.lines().join(u'\n').toStdString();
    EXPECT_EQ(workshop().settings().cloud().lastCloudSyncStatus(), u"failed");
    EXPECT_EQ(ops->sync().engineState().failureCount, 1);
    EXPECT_EQ(ops->session().serverRevision, 0);
    EXPECT_EQ(workshop().settings().cloud().lastCloudSyncAt(), synced);
    EXPECT_EQ(AppDatabase::instance().reads().getDevices().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, OutOfRangePush,
    ::testing::Values(OutOfRangePushCase{{"RevisionAtTheLargestInteger"}, "revision", std::numeric_limits<qint64>::max()},
                      OutOfRangePushCase{{"NegativeRevision"}, "revision", -1},
                      OutOfRangePushCase{{"RevisionAsALongText"}, "revision", "99999999999999999999"},
                      OutOfRangePushCase{{"CreatedAtAsARealPastTheRange"}, "createdAtMs", 1e300}),
    CaseName());

// --- refusals ----------------------------------------------------------------------------------

struct RefusalCase : NamedCase
{
    const char* code;
};

class Refusal : public CloudSyncPass, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(Refusal, RefusedPushRestoresTheNewestSnapshotWithoutCountingAFailure)
{
    pushAsOtherInstallation({{"devices", exportedTickets(2, now - 86'400'000)}}, now - 50'000);
    addLocalTickets(1, now - 3'600'000);
    workshop().dataVersion().storeAsIs(now + 10'000);
    ASSERT_TRUE(standin->script({{"service", "sync"}, {"action", "push"}, {"status", 409},
                                 {"body", {{"ok", false}, {"error", GetParam().code}}}}));

    pass();

    EXPECT_EQ(workshop().settings().cloud().lastCloudSyncStatus(), u"downloaded");
    EXPECT_EQ(workshop().lists().tickets().devices().size(), 2u);
    EXPECT_EQ(ops->sync().engineState().failureCount, 0);
    // The local change was not in the cloud: it is kept in a local backup file first.
    ASSERT_FALSE(ops->backup().lastBackupPath().isEmpty());
    QFile backup(ops->backup().lastBackupPath());
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    const ordered_json saved = ordered_json::parse(backup.readAll().toStdString());
    ASSERT_EQ(saved.at("devices").size(), 1u);
    EXPECT_EQ(saved.at("devices").at(0).value("ticketId", std::string()), "10000000");
    // The pull after the refusal asks for everything.
    const auto sync = standin->requests(QStringLiteral("sync"));
    ASSERT_GE(sync.size(), 3);
    EXPECT_EQ(sync.last().json().value("action", std::string()), "pull");
    EXPECT_EQ(sync.last().json().value("sinceRevision", -1), 0);
}

INSTANTIATE_TEST_SUITE_P(Codes, Refusal,
                         ::testing::Values(RefusalCase{{"StaleRevision"}, "stale_revision"},
                                           RefusalCase{{"EmptySnapshot"}, "empty_snapshot_rejected"},
                                           RefusalCase{{"EmptyCoreSnapshot"}, "empty_core_snapshot_rejected"},
                                           RefusalCase{{"CoreDataLoss"}, "core_data_loss_rejected"}),
                         CaseName());

TEST_F(CloudSyncPass, RefusalWithNothingToRestoreShowsTheStoredStateAgain)
{
    addLocalTickets(1, now - 3'600'000);
    workshop().dataVersion().storeAsIs(now);
    QCoro::waitFor(ops->sync().saveCloudSyncState(QStringLiteral("ready"), now - 60'000));
    ASSERT_TRUE(standin->script({{"service", "sync"}, {"action", "push"}, {"status", 409},
                                 {"body", {{"ok", false}, {"error", "stale_revision"}}}}));

    pass();

    EXPECT_EQ(workshop().settings().cloud().lastCloudSyncStatus(), u"ready");
    EXPECT_EQ(workshop().lists().tickets().devices().size(), 1u);
    EXPECT_EQ(ops->sync().engineState().failureCount, 0);
}

TEST_F(CloudSyncPass, TheServiceRefusesEmptyAndLosingPushesItself)
{
    pushAsOtherInstallation({{"devices", exportedTickets(3, now - 86'400'000)}}, now - 50'000);
    ops->saveCloudServerRevision(1);
    // A push of no rows over a snapshot with rows, then one of fewer rows in the loss mode.
    auto empty = ops->postCloudSyncApi({{"action", "push"}, {"sessionToken", ops->cloudSessionToken().toStdString()},
                                        {"baseRevision", 1}, {"localDataVersionMs", now},
                                        {"data", {{"settings", {{"workshopPhone", "1"}}}}}});
    EXPECT_THROW(waitForReply(std::move(empty)), BackendStateError);
    control(QStringLiteral("sync/options"), {{"refuseCoreDataLoss", true}});
    auto fewer = ops->postCloudSyncApi({{"action", "push"}, {"sessionToken", ops->cloudSessionToken().toStdString()},
                                        {"baseRevision", 1}, {"localDataVersionMs", now},
                                        {"data", {{"devices", exportedTickets(1, now)}}}});
    try {
        waitForReply(std::move(fewer));
        ADD_FAILURE() << "a push that loses rows was accepted";
    } catch (const BackendStateError& e) {
        EXPECT_STREQ(e.what(), "core_data_loss_rejected");
    }
    auto stale = ops->postCloudSyncApi({{"action", "push"}, {"sessionToken", ops->cloudSessionToken().toStdString()},
                                        {"baseRevision", 0}, {"localDataVersionMs", now},
                                        {"data", {{"devices", exportedTickets(4, now)}}}});
    try {
        waitForReply(std::move(stale));
        ADD_FAILURE() << "a push on an old revision was accepted";
    } catch (const BackendStateError& e) {
        EXPECT_STREQ(e.what(), "stale_revision");
    }
    EXPECT_EQ(cloudState().value("latestRevision", 0), 1);
}

// --- the service's own reading of a push --------------------------------------------------------

// A push's `data` as the service reads it without building it: what counts as rows and as
// settings, member names as the parser decodes them, and the form's faults inside `data`.
struct PushReadingCase : NamedCase
{
    std::string data;
    int status;
    const char* error;  // null: stored as revision 1
    bool dataFirst = false;
};

class PushReading : public CloudSyncPass, public ::testing::WithParamInterface<PushReadingCase>
{
};

TEST_P(PushReading, CountsRowsAndSettingsAsTheParserReadsThem)
{
    const PushReadingCase& c = GetParam();
    const std::string token = ops->cloudSessionToken().toStdString();
    const std::string members = R"("service":"sync","action":"push","sessionToken":")" + token
                                + R"(","baseRevision":0,"localDataVersionMs":5)";
    const std::string body = c.dataFirst ? "{\"data\":" + c.data + "," + members + "}" : "{" + members + ",\"data\":" + c.data + "}";
    const StandinBackend::RawReply reply =
        standin->send(QStringLiteral("service=sync"), "application/json; charset=utf-8", QByteArray::fromStdString(body));
    EXPECT_EQ(reply.status, c.status) << reply.body.toStdString();
    if (c.error)
        EXPECT_EQ(reply.json().value("error", std::string()), c.error) << reply.body.toStdString();
    else
        EXPECT_EQ(reply.json().value("revision", 0), 1) << reply.body.toStdString();
    EXPECT_EQ(cloudState().value("latestRevision", 0), c.error ? 0 : 1);
}

std::string nestedInData(int levels)
{
    return R"({"settings":{"a":)" + std::string(size_t(levels), '[') + std::string(size_t(levels), ']') + "}}";
}

const PushReadingCase kPushReadingCases[] = {
    {{"RowsOfACoreList"}, R"({"devices":[{"id":1},{"id":2}]})", 200, nullptr},
    {{"ListNameWithAnEscape"}, R"({"d\u0065vices":[{"id":1}]})", 200, nullptr},
    {{"DataBeforeTheOtherMembers"}, R"({"customers":[{"id":1}]})", 200, nullptr, true},
    {{"SettingsOfBlanksOnly"}, R"({"settings":{"a":"0","b":"","c":null,"d":[],"e":{},"f":0,"g":"\u0030","h":"null"}})", 422,
     "empty_snapshot_rejected"},
    {{"SettingWithAList"}, R"({"settings":{"a":[0]}})", 200, nullptr},
    {{"SettingWithAFraction"}, R"({"settings":{"a":0.5}})", 200, nullptr},
    {{"RowsOutsideTheCoreLists"}, R"({"unknownList":[{"id":1}],"settings":{}})", 422, "empty_snapshot_rejected"},
    {{"ListNamedTwiceKeepsTheLast"}, R"({"devices":[{"id":1}],"devices":[]})", 422, "empty_snapshot_rejected"},
    {{"DataNotAnObject"}, R"([{"devices":[]}])", 400, "data_required"},
    {{"BrokenUtf8InData"}, "{\"settings\":{\"a\":\"\xff\"}}", 400, "invalid_json"},
    {{"LoneSurrogateInData"}, R"({"settings":{"a":"\udc00"}})", 400, "invalid_json"},
    {{"NumberTooLargeInData"}, R"({"settings":{"a":1e400}})", 400, "invalid_json"},
    {{"NestedToTheLimit"}, nestedInData(61), 200, nullptr},
    {{"NestedPastTheLimit"}, nestedInData(62), 400, "invalid_json"},
};
INSTANTIATE_TEST_SUITE_P(Bodies, PushReading, ::testing::ValuesIn(kPushReadingCases), CaseName());

TEST_F(CloudSyncPass, PullServesTheSnapshotAsItWasPushed)
{
    // Written as a client might: escapes, Arabic text, numbers in their own forms, blanks.
    const std::string data = R"({ "devices" : [ {"id":1,"customerName":"سارة \"س\"","price":1.50,"big":1e2,"path":"a\/b"} ],)"
                             R"("settings":{"workshopPhone":"0770"} })";
    const std::string token = ops->cloudSessionToken().toStdString();
    const auto send = [this](const std::string& body) {
        return standin->send(QStringLiteral("service=sync"), "application/json; charset=utf-8", QByteArray::fromStdString(body));
    };
    const StandinBackend::RawReply pushed = send(R"({"service":"sync","action":"push","sessionToken":")" + token
                                                 + R"(","baseRevision":0,"localDataVersionMs":77,"data":)" + data + "}");
    ASSERT_EQ(pushed.status, 200) << pushed.body.toStdString();

    const StandinBackend::RawReply pulled =
        send(R"({"service":"sync","action":"pull","sessionToken":")" + token + R"(","sinceRevision":0})");
    ASSERT_EQ(pulled.status, 200);
    EXPECT_TRUE(pulled.body.contains(QByteArray::fromStdString(data))) << "the data's bytes as they came";
    const ordered_json reply = pulled.json();
    ASSERT_TRUE(reply.contains("snapshot")) << pulled.body.toStdString();
    const ordered_json& snapshot = reply.at("snapshot");
    std::vector<std::string> keys;
    for (const auto& [key, value] : snapshot.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"revision", "localDataVersionMs", "createdAtMs", "data"}));
    EXPECT_EQ(reply.value("ok", false), true);
    EXPECT_EQ(reply.value("latestRevision", 0), 1);
    EXPECT_EQ(snapshot.value("revision", 0), 1);
    EXPECT_EQ(snapshot.value("localDataVersionMs", 0), 77);
    EXPECT_EQ(snapshot.value("createdAtMs", qint64(0)), pushed.json().value("createdAtMs", qint64(-1)));
    EXPECT_EQ(snapshot.at("data"), ordered_json::parse(data));

    // Known revision: the latest revision alone. A newer push replaces what is served.
    EXPECT_FALSE(send(R"({"service":"sync","action":"pull","sessionToken":")" + token + R"(","sinceRevision":1})")
                     .json()
                     .contains("snapshot"));
    pushAsOtherInstallation({{"customers", ordered_json::array({{{"id", 9}}})}}, 88);
    const ordered_json newer = send(R"({"service":"sync","action":"pull","sessionToken":")" + token + R"(","sinceRevision":1})").json();
    EXPECT_EQ(newer.at("snapshot").value("revision", 0), 2);
    EXPECT_EQ(newer.at("snapshot").at("data"), (ordered_json{{"customers", ordered_json::array({{{"id", 9}}})}}));
}

// --- failures and the back-off -----------------------------------------------------------------

TEST_F(CloudSyncPass, FailuresBackOffAndKeepTheTimeOfTheLastSync)
{
    addLocalTickets(1, now - 10'000);
    workshop().dataVersion().storeAsIs(now - 10'000);
    pass();
    ASSERT_EQ(workshop().settings().cloud().lastCloudSyncStatus(), u"uploaded");
    const qint64 synced = workshop().settings().cloud().lastCloudSyncAt();

    const qint64 expected[] = {10, 20, 40, 80, 120, 120, 120};
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(standin->script({{"service", "sync"}, {"action", "pull"}, {"status", 500}, {"body", {{"ok", false}}}}));
        clock.advance(1'000);
        pass();
        EXPECT_EQ(ops->sync().engineState().failureCount, std::min(i + 1, 6));
        EXPECT_EQ(ops->sync().engineState().backoffUntilMs, clock.nowMs() + expected[i] * 1000) << "failure " << i + 1;
    }
    EXPECT_EQ(workshop().settings().cloud().lastCloudSyncStatus(), u"failed");
    EXPECT_EQ(workshop().settings().cloud().lastCloudSyncAt(), synced);
    EXPECT_EQ(stored("lastCloudSyncAt"), synced);

    // A change made before the failures still counts as unsynced, and one pass clears the back-off.
    workshop().dataVersion().bump(synced + 5'000, LocalDataVersion::Quietly);
    pass();
    EXPECT_EQ(workshop().settings().cloud().lastCloudSyncStatus(), u"uploaded");
    EXPECT_EQ(ops->sync().engineState().failureCount, 0);
    EXPECT_EQ(ops->sync().engineState().backoffUntilMs, 0);
}

TEST_F(CloudSyncPass, UserStartedFailureSaysWhy)
{
    ASSERT_TRUE(standin->script({{"service", "sync"}, {"action", "pull"}, {"status", 503},
                                 {"body", {{"ok", false}, {"error", "maintenance"}}}}));
    pass(true);
    EXPECT_EQ(lastSnackTitle(), u"Error");
    EXPECT_EQ(lastSnack(), u"Cloud sync failed: Bad state: maintenance");
}

TEST_F(CloudSyncPass, NoStateIsWrittenTwiceForTheSameTime)
{
    QCoro::waitFor(ops->sync().saveCloudSyncState(QStringLiteral("no_changes"), now));
    QSignalSpy changed(&workshop().settings().cloud(), &CloudSettingsGroup::lastCloudSyncAtChanged);
    QSignalSpy status(&workshop().settings().cloud(), &CloudSettingsGroup::lastCloudSyncStatusChanged);
    QCoro::waitFor(ops->sync().saveCloudSyncState(QStringLiteral("no_changes"), now));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(status.count(), 0);
}

// The state is shown once the disk has it; a local change made before that is stamped beyond
// its time all the same, or it would count as synced once the time is shown and never be pushed.
TEST_F(CloudSyncPass, AChangeMadeWhileTheStateIsOnItsWayIsStampedBeyondIt)
{
    const qint64 synced = now + 120'000;  // the other installation's clock runs ahead
    QCoro::Task<bool> saving = ops->sync().saveCloudSyncState(QStringLiteral("downloaded"), synced);
    workshop().dataVersion().bump(now);
    EXPECT_TRUE(QCoro::waitFor(std::move(saving)));
    EXPECT_EQ(workshop().settings().cloud().lastCloudSyncAt(), synced);
    EXPECT_GT(workshop().settings().cloud().localDataVersionMs(), synced + 1'500);
    EXPECT_EQ(stored("localDataVersionMs"), workshop().settings().cloud().localDataVersionMs());
    EXPECT_TRUE(ops->sync().hasUnsyncedLocalChanges());
}

// Signed out while the next state is still on its way to the disk: the cleared status stands.
TEST_F(CloudSyncPass, ASignOutClearsTheReadyStatusOverAStateStillOnItsWay)
{
    ASSERT_TRUE(QCoro::waitFor(ops->sync().saveCloudSyncState(QStringLiteral("ready"), now - 60'000)));
    QCoro::Task<bool> saving = ops->sync().saveCloudSyncState(QStringLiteral("ready"), now - 30'000);
    ops->setDriveSession(false);
    EXPECT_EQ(workshop().settings().cloud().lastCloudSyncStatus(), u"");
    EXPECT_TRUE(QCoro::waitFor(std::move(saving)));

    EXPECT_EQ(workshop().settings().cloud().lastCloudSyncStatus(), u"");
    EXPECT_EQ(storedSettings().value(QStringLiteral("lastCloudSyncStatus")), u"");
    EXPECT_EQ(workshop().settings().cloud().lastCloudSyncAt(), now - 30'000);
}

// --- the automatic pass ------------------------------------------------------------------------

TEST_F(CloudSyncPass, ABurstOfChangesGivesOnePassAfterTheLast)
{
    workshop().dataVersion().bump(now);
    timers.advance(100);
    workshop().dataVersion().bump(now + 100);
    timers.advance(149);
    EXPECT_FALSE(ops->isCloudBusy());
    EXPECT_TRUE(ops->sync().isAutoCloudSyncScheduled());
    timers.advance(1);
    EXPECT_TRUE(ops->isCloudBusy());
    QSignalSpy busy(ops.get(), &CloudOperations::isCloudBusyChanged);
    ASSERT_TRUE(busy.wait(20000));
    EXPECT_FALSE(ops->isCloudBusy());
    EXPECT_EQ(standin->requests(QStringLiteral("sync")).size(), 2);  // bootstrap, one pull
}

TEST_F(CloudSyncPass, TimerFiringDuringAPassComesBackAfterIt)
{
    addLocalTickets(1, now - 10'000);
    workshop().dataVersion().bump(now - 10'000);
    timers.advance(150);
    ASSERT_TRUE(ops->isCloudBusy());
    workshop().dataVersion().bump(now);  // a change while the pass runs
    timers.advance(150);
    EXPECT_FALSE(ops->sync().isAutoCloudSyncScheduled());
    QSignalSpy busy(ops.get(), &CloudOperations::isCloudBusyChanged);
    ASSERT_TRUE(busy.wait(20000));
    EXPECT_FALSE(ops->isCloudBusy());
    EXPECT_TRUE(ops->sync().isAutoCloudSyncScheduled());  // it comes back after the pass
    timers.advance(150);
    ASSERT_TRUE(ops->isCloudBusy());
    ASSERT_TRUE(busy.wait(20000));
    int pulls = 0;
    for (const auto& r : standin->requests(QStringLiteral("sync")))
        pulls += r.json().value("action", std::string()) == "pull" ? 1 : 0;
    EXPECT_EQ(pulls, 2);
}

TEST_F(CloudSyncPass, GateHoldsTheTimerDuringABackOffButNotTheUser)
{
    addLocalTickets(1, now - 10'000);
    ASSERT_TRUE(standin->script({{"service", "sync"}, {"action", "pull"}, {"status", 500}, {"body", {{"ok", false}}}}));
    pass();
    ASSERT_TRUE(ops->sync().isCloudSyncBackedOff());
    EXPECT_FALSE(ops->sync().canRunAutoCloudSync());
    workshop().dataVersion().bump(now);
    timers.advance(150);
    EXPECT_FALSE(ops->isCloudBusy());
    pass(true);
    EXPECT_EQ(workshop().settings().cloud().lastCloudSyncStatus(), u"uploaded");
}

TEST_F(CloudSyncPass, SignedOutOrSwitchedOffSchedulesNothing)
{
    EXPECT_TRUE(ops->updateAutoCloudSync(false));
    workshop().dataVersion().bump(now);
    EXPECT_FALSE(ops->sync().isAutoCloudSyncScheduled());
    EXPECT_TRUE(ops->updateAutoCloudSync(true));
    ops->setDriveSession(false);
    workshop().dataVersion().bump(now);
    EXPECT_FALSE(ops->sync().isAutoCloudSyncScheduled());
}

// The controller announces every committed change, also while it shuts down; the pass must
// not come back once the application is closing, nor may a quiet change schedule one.
TEST_F(CloudSyncPass, AQuietChangeOrOneAfterShutDownSchedulesNothing)
{
    ops->sync().cancelAutoCloudSync();  // the sign-in's own pass
    workshop().dataVersion().bump(now, LocalDataVersion::Quietly);
    EXPECT_FALSE(ops->sync().isAutoCloudSyncScheduled());
    workshop().dataVersion().bump(now + 1);
    ASSERT_TRUE(ops->sync().isAutoCloudSyncScheduled());
    ops->sync().close();
    EXPECT_FALSE(ops->sync().isAutoCloudSyncScheduled());
    workshop().dataVersion().bump(now + 2);
    ops->sync().scheduleCloudSyncAfter(::CloudSyncPass::kSyncAfterResumeMs);
    EXPECT_FALSE(ops->sync().isAutoCloudSyncScheduled());
}

// --- the local side ----------------------------------------------------------------------------

struct NameCase : NamedCase
{
    const char* workshopName;
    bool typedByUser;
};

class WorkshopNames : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(WorkshopNames, DefaultsDoNotCountAsTheUsersOwn)
{
    EXPECT_EQ(CloudSyncRules::isUserWorkshopName(QString::fromUtf8(GetParam().workshopName)), GetParam().typedByUser);
}

INSTANTIATE_TEST_SUITE_P(Names, WorkshopNames,
                         ::testing::Values(NameCase{{"DefaultEnglish"}, "Your workshop", false},
                                           NameCase{{"CapitalW"}, "Your Workshop", true},
                                           NameCase{{"DefaultArabicTrimmed"}, "  كورفانتا ", false},
                                           NameCase{{"Blank"}, "   ", false},
                                           NameCase{{"Typed"}, "Ahmed Phones", true}),
                         CaseName());

// A store that never stored a data version pushes the version its newest record implies, found
// without reading here a list read on its first use (the purchases, with the newest record).
TEST_F(CloudSyncPass, AStoreWithoutAVersionPushesItsNewestRecordAndLeavesUnreadListsUnread)
{
    AppDatabase::instance().database().execute(
        QStringLiteral("INSERT INTO inventory_purchases (itemId, supplierName, quantity, purchasedAt, createdAt) "
                       "VALUES (1, 'Zain Parts', 2, ?, ?)"),
        {now - 60'000, now - 60'000});
    addLocalTickets(1, now - 3'600'000);
    workshop().dataVersion().storeAsIs(0);
    ASSERT_FALSE(workshop().listReads().isRead("inventory_purchases"));

    pass();

    ASSERT_EQ(pushes().size(), 1);
    EXPECT_EQ(pushes().last().json().value("localDataVersionMs", qint64(0)), now - 60'000);
    EXPECT_EQ(workshop().settings().cloud().lastCloudSyncStatus(), u"uploaded");
    EXPECT_FALSE(workshop().listReads().isRead("inventory_purchases"));
}

TEST_F(CloudSyncPass, EffectiveVersionIsZeroForSettingsAloneUntilOneIsStored)
{
    workshop().dataVersion().storeAsIs(0);  // as a store that never stored one
    workshop().saveSetting(Setting::workshopPhone, QStringLiteral("07701112222"), SettingSave(SettingSave::KeepDataVersion));
    EXPECT_TRUE(ops->sync().hasUserSyncableLocalSettingsInMemory());
    EXPECT_EQ(ops->sync().effectiveLocalDataVersionForSync(), 0);
    workshop().dataVersion().storeAsIs(now - 5);
    EXPECT_EQ(ops->sync().effectiveLocalDataVersionForSync(), now - 5);
}

} // namespace
