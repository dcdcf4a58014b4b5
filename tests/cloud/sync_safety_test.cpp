// Two installations of one account against the stand-in, each with its own clock: every ticket
// saved on either side reaches the other and none is deleted, whatever the clocks say and
// however soon after a sync the change is made; a save while a restore runs is refused, never
// written over; and record lists holding no real rows replace nothing.
#include "cloud_fixture.h"

#include "cloud/vendor_client/cloud_snapshot.h"
#include "data/app_database.h"
#include "support/named_case.h"
#include "support/records.h"
#include "tickets/ticket_operations.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <map>
#include <memory>

using nlohmann::ordered_json;

namespace {

// One installation: its own store and documents folder, controller, cloud and tickets, and the
// offset of its clock from the world's time.
struct Installation
{
    QString databases;
    QString documents;
    qint64 skewMs = 0;
    WorkshopController* workshop = nullptr;
    CloudOperations* cloud = nullptr;
    std::unique_ptr<TicketOperations> tickets;
};

// Installation A is the fixture's own controller and cloud; B has its own of each. Both share
// the process's one store and clock, so the store is pointed at the installation in use and
// the clock set to its time before anything of it runs.
class SyncSafety : public CloudFixture
{
protected:
    void SetUp() override
    {
        CloudFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        a.databases = databaseFolder();
        a.documents = path(QStringLiteral("documents"));
        a.workshop = &workshop();
        a.cloud = ops.get();
        a.tickets = std::make_unique<TicketOperations>(workshop());
        a.tickets->setDocumentsDirectory(a.documents);
        current = &a;

        b.databases = path(QStringLiteral("b/databases"));
        b.documents = path(QStringLiteral("b/documents"));
        use(b);
        WorkshopEnvironment environment;
        environment.keyStore = &bKeyStore;
        environment.timers = &timers;
        environment.device = &device;
        environment.fileExists = [](const QString& file) { return QFileInfo::exists(file); };
        bWorkshop = std::make_unique<WorkshopController>(environment);
        bWorkshop->saveSetting(Setting::appLanguage, QStringLiteral("en"));
        bWorkshop->plain().trackingApiUrl = standin->baseAddress();
        bWorkshop->status().setInstallId(QStringLiteral("KV-TEST-INSTALL-B"));
        bCloud = std::make_unique<CloudOperations>(*bWorkshop, &opener, [this] { return settings; });
        bCloud->backup().setDocumentsDirectory(b.documents);
        b.workshop = bWorkshop.get();
        b.cloud = bCloud.get();
        b.tickets = std::make_unique<TicketOperations>(*bWorkshop);
        b.tickets->setDocumentsDirectory(b.documents);
        bSnacks = std::make_unique<QSignalSpy>(bWorkshop->feedback(), &WorkshopFeedback::snackRequested);
        use(a);
    }
    void TearDown() override
    {
        if (bWorkshop) {
            use(b);
            bSnacks.reset();
            b.tickets.reset();
            bCloud.reset();
            bWorkshop.reset();
            use(a);
        }
        a.tickets.reset();
        CloudFixture::TearDown();
    }

    void use(Installation& x)
    {
        if (current && current != &x)
            AppDatabase::resetForTests(x.databases);
        current = &x;
        clock.set(worldMs + x.skewMs);
    }
    // The world's time moves on; so does every clock.
    void advance(qint64 ms)
    {
        worldMs += ms;
        clock.set(worldMs + current->skewMs);
    }
    void signIn(Installation& x)
    {
        use(x);
        QCoro::Task<bool> task = x.cloud->bootstrapCloudSessionWithGoogle(true);
        answerConsent();
        ASSERT_TRUE(waitForReply(std::move(task)));
    }
    void pass(Installation& x, bool showFeedback = false)
    {
        use(x);
        finish(x.cloud->sync().runCloudSyncPass(showFeedback, false));
    }
    // A ticket saved as the form saves it: stamped with this installation's clock.
    bool save(Installation& x, DeviceModel ticket)
    {
        use(x);
        ticket.updatedAt = clock.nowMs();
        if (!ticket.id)
            ticket.createdAt = ticket.updatedAt;
        return x.tickets->saveDevice(ticket);
    }
    bool addTicket(Installation& x, const QString& ticketId, const QString& issue)
    {
        DeviceModel ticket = records::ticket(ticketId);
        ticket.issue = issue;
        return save(x, ticket);
    }
    bool editTicket(Installation& x, const QString& ticketId, const QString& issue)
    {
        use(x);
        std::optional<DeviceModel> ticket = x.tickets->getDeviceByTicketId(ticketId);
        if (!ticket) {
            ADD_FAILURE() << ticketId.toStdString() << " is not on this installation";
            return false;
        }
        ticket->issue = issue;
        return save(x, *ticket);
    }
    // Every stored ticket of an installation: its id and issue.
    std::map<QString, QString> storedTickets(Installation& x)
    {
        use(x);
        std::map<QString, QString> found;
        for (const DeviceModel& device : AppDatabase::instance().reads().getDevices())
            found[device.ticketId] = device.issue;
        return found;
    }
    static QString lastMessage(QSignalSpy& spy) { return spy.isEmpty() ? QString() : spy.last().at(1).toString(); }
    // Waits until the restore holds every write off.
    static void waitUntilRestoring(Installation& x)
    {
        if (x.cloud->backup().isRestoring())
            return;
        QSignalSpy restoring(&x.cloud->backup(), &CloudBackup::isRestoringChanged);
        ASSERT_TRUE(restoring.wait(20000));
        ASSERT_TRUE(x.cloud->backup().isRestoring());
    }
    // The tickets a backup file holds: id and issue.
    static std::map<QString, QString> ticketsInBackupFile(const QString& file)
    {
        QFile backup(file);
        std::map<QString, QString> found;
        if (!backup.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "no backup file at " << file.toStdString();
            return found;
        }
        const ordered_json document = ordered_json::parse(backup.readAll().toStdString());
        for (const ordered_json& row : document.at("devices"))
            found[QString::fromStdString(row.value("ticketId", std::string()))] = QString::fromStdString(row.value("issue", std::string()));
        return found;
    }

    Installation a;
    Installation b;
    Installation* current = nullptr;
    qint64 worldMs = clock.nowMs();
    InMemoryKeyStore bKeyStore;
    std::unique_ptr<WorkshopController> bWorkshop;
    std::unique_ptr<CloudOperations> bCloud;
    std::unique_ptr<QSignalSpy> bSnacks;
};

// --- clocks apart, changes soon after a sync ------------------------------------------------------

struct ClockCase : NamedCase
{
    qint64 skewMs;   // B's clock against A's
    qint64 delayMs;  // from the last sync to the next change
};

class ClocksApart : public SyncSafety, public ::testing::WithParamInterface<ClockCase>
{
};

TEST_P(ClocksApart, EveryChangeOfEitherSideReachesTheOtherAndNoneIsDeleted)
{
    b.skewMs = GetParam().skewMs;
    const qint64 delay = GetParam().delayMs;
    signIn(a);
    signIn(b);
    std::map<QString, QString> expected;
    // One change, then the automatic pass of its installation and the other's after the
    // announcement, as the timer and the realtime channel run them.
    const auto change = [&](Installation& writer, bool edit, const char* ticketId, const char* issue) {
        advance(delay);
        const QString id = QString::fromLatin1(ticketId);
        const QString text = QString::fromLatin1(issue);
        ASSERT_TRUE(edit ? editTicket(writer, id, text) : addTicket(writer, id, text));
        expected[id] = text;
        advance(150);
        pass(writer);
        advance(150);
        pass(&writer == &a ? b : a);
        EXPECT_EQ(storedTickets(a), expected) << "on A after " << ticketId << " " << issue;
        EXPECT_EQ(storedTickets(b), expected) << "on B after " << ticketId << " " << issue;
    };
    change(a, false, "10000001", "Screen");
    change(b, false, "20000001", "Battery");
    change(a, true, "20000001", "Battery and charging port");
    change(b, true, "10000001", "Screen and frame");
    change(b, false, "20000002", "Camera");
    change(a, false, "10000002", "Speaker");

    // Later passes on both sides move nothing back.
    advance(60'000);
    pass(a);
    pass(b);
    EXPECT_EQ(storedTickets(a), expected);
    EXPECT_EQ(storedTickets(b), expected);
}

const ClockCase kClockCases[] = {
    {{"BBehind120sChangeAfterHalfASecond"}, -120'000, 500},
    {{"BBehind120sChangeAfterThreeSeconds"}, -120'000, 3'000},
    {{"BBehind120sChangeAfterAMinute"}, -120'000, 60'000},
    {{"BBehind10sChangeAfterHalfASecond"}, -10'000, 500},
    {{"BBehind10sChangeAfterThreeSeconds"}, -10'000, 3'000},
    {{"BBehind10sChangeAfterAMinute"}, -10'000, 60'000},
    {{"SameTimeChangeAfterHalfASecond"}, 0, 500},
    {{"SameTimeChangeAfterThreeSeconds"}, 0, 3'000},
    {{"SameTimeChangeAfterAMinute"}, 0, 60'000},
    {{"BAhead10sChangeAfterHalfASecond"}, 10'000, 500},
    {{"BAhead10sChangeAfterThreeSeconds"}, 10'000, 3'000},
    {{"BAhead10sChangeAfterAMinute"}, 10'000, 60'000},
    {{"BAhead120sChangeAfterHalfASecond"}, 120'000, 500},
    {{"BAhead120sChangeAfterThreeSeconds"}, 120'000, 3'000},
    {{"BAhead120sChangeAfterAMinute"}, 120'000, 60'000},
};

INSTANTIATE_TEST_SUITE_P(SkewsAndDelays, ClocksApart, ::testing::ValuesIn(kClockCases), CaseName());

// --- a save while a restore runs ------------------------------------------------------------------

TEST_F(SyncSafety, ASaveWhileACloudRestoreRunsIsRefusedAndGoesThroughAfterIt)
{
    signIn(a);
    signIn(b);
    ASSERT_TRUE(addTicket(a, QStringLiteral("10000001"), QStringLiteral("Screen")));
    pass(a);
    pass(b);
    ASSERT_EQ(storedTickets(b).size(), 1u);
    advance(5'000);
    ASSERT_TRUE(addTicket(a, QStringLiteral("10000002"), QStringLiteral("Speaker")));
    pass(a);

    use(b);
    QCoro::Task<void> restoring = b.cloud->sync().runCloudSyncPass(true, false);
    waitUntilRestoring(b);
    EXPECT_FALSE(addTicket(b, QStringLiteral("20000001"), QStringLiteral("Battery")));
    EXPECT_TRUE(lastMessage(*bSnacks).endsWith(u"Restoring data, try again in a moment")) << lastMessage(*bSnacks).toStdString();
    finish(std::move(restoring));

    const std::map<QString, QString> fromA = {{QStringLiteral("10000001"), QStringLiteral("Screen")},
                                              {QStringLiteral("10000002"), QStringLiteral("Speaker")}};
    EXPECT_EQ(storedTickets(b), fromA);
    EXPECT_EQ(b.workshop->settings().cloud().lastCloudSyncStatus(), u"downloaded");
    // The message names the copy of the data the restore replaced.
    const QString message = lastMessage(*bSnacks);
    ASSERT_TRUE(message.startsWith(u"Data restored from cloud\nThe previous data was saved in:\n")) << message.toStdString();
    const QString kept = message.section(QLatin1Char('\n'), 2);
    EXPECT_TRUE(QFileInfo(kept).fileName().startsWith(u"korvanta_backup_"));
    EXPECT_EQ(QFileInfo(kept).absolutePath(), QFileInfo(b.documents).absoluteFilePath());
    EXPECT_EQ(ticketsInBackupFile(kept), (std::map<QString, QString>{{QStringLiteral("10000001"), QStringLiteral("Screen")}}));

    // Saved again once the restore is in: stamped beyond the restored version, so it is pushed.
    ASSERT_TRUE(addTicket(b, QStringLiteral("20000001"), QStringLiteral("Battery")));
    pass(b);
    EXPECT_EQ(b.workshop->settings().cloud().lastCloudSyncStatus(), u"uploaded");
    pass(a);
    std::map<QString, QString> all = fromA;
    all[QStringLiteral("20000001")] = QStringLiteral("Battery");
    EXPECT_EQ(storedTickets(a), all);
}

TEST_F(SyncSafety, ASaveWhileABackupFileIsRestoredIsRefusedAndTheReplacedDataIsKept)
{
    ASSERT_TRUE(addTicket(a, QStringLiteral("10000001"), QStringLiteral("Screen")));
    ASSERT_TRUE(a.cloud->backup().exportBackup());
    const QString exported = a.cloud->backup().lastBackupPath();
    advance(1'000);
    ASSERT_TRUE(addTicket(a, QStringLiteral("10000002"), QStringLiteral("Speaker")));
    const qint64 versionBefore = a.workshop->settings().cloud().localDataVersionMs();
    ASSERT_TRUE(waitForReply(a.cloud->backup().prepareImportLatestBackup()));

    QCoro::Task<bool> restoring = a.cloud->backup().runImportLatestBackup();
    waitUntilRestoring(a);
    EXPECT_FALSE(addTicket(a, QStringLiteral("10000003"), QStringLiteral("Camera")));
    EXPECT_TRUE(lastMessage(*snacks).endsWith(u"Restoring data, try again in a moment")) << lastMessage(*snacks).toStdString();
    ASSERT_TRUE(waitForReply(std::move(restoring)));

    EXPECT_EQ(storedTickets(a), (std::map<QString, QString>{{QStringLiteral("10000001"), QStringLiteral("Screen")}}));
    const QString message = lastMessage(*snacks);
    ASSERT_TRUE(message.startsWith(QStringLiteral("تمت الاستعادة من:\n") + exported + QStringLiteral("\nThe previous data was saved in:\n")))
        << message.toStdString();
    const QString kept = message.section(QLatin1Char('\n'), 3);
    EXPECT_NE(kept, exported);
    EXPECT_EQ(ticketsInBackupFile(kept), (std::map<QString, QString>{{QStringLiteral("10000001"), QStringLiteral("Screen")},
                                                                      {QStringLiteral("10000002"), QStringLiteral("Speaker")}}));
    // The restored data is this installation's newest change (not the older version the file
    // carries), stored in the import's commit.
    EXPECT_GE(a.workshop->settings().cloud().localDataVersionMs(), versionBefore);
    EXPECT_GT(a.workshop->settings().cloud().localDataVersionMs(), a.workshop->settings().cloud().lastCloudSyncAt() + 1'500);
    EXPECT_EQ(storedSettings().value(QStringLiteral("localDataVersionMs")), QString::number(a.workshop->settings().cloud().localDataVersionMs()));

    EXPECT_TRUE(addTicket(a, QStringLiteral("10000003"), QStringLiteral("Camera")));
    EXPECT_EQ(storedTickets(a).size(), 2u);
}

TEST_F(SyncSafety, WithoutTheCopyOfTheReplacedDataNoRestoreRuns)
{
    ASSERT_TRUE(addTicket(a, QStringLiteral("10000001"), QStringLiteral("Screen")));
    ASSERT_TRUE(a.cloud->backup().exportBackup());
    advance(1'000);
    ASSERT_TRUE(addTicket(a, QStringLiteral("10000002"), QStringLiteral("Speaker")));
    ASSERT_TRUE(waitForReply(a.cloud->backup().prepareImportLatestBackup()));
    // The documents folder is gone, and a file stands where it was: the copy cannot be written.
    const QString blocked = path(QStringLiteral("blocked"));
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    a.cloud->backup().setDocumentsDirectory(blocked);

    EXPECT_FALSE(waitForReply(a.cloud->backup().runImportLatestBackup()));
    EXPECT_TRUE(lastMessage(*snacks).startsWith(u"تعذر استيراد النسخة الاحتياطية: Could not save a copy of the current data: "))
        << lastMessage(*snacks).toStdString();
    EXPECT_EQ(storedTickets(a).size(), 2u);
    EXPECT_FALSE(a.cloud->backup().isRestoring());
    EXPECT_TRUE(addTicket(a, QStringLiteral("10000003"), QStringLiteral("Camera")));
}

TEST_F(SyncSafety, RestoresKeepOnlyTheNewestCopiesAndNeverAnExportedBackup)
{
    signIn(a);
    signIn(b);
    ASSERT_TRUE(addTicket(a, QStringLiteral("10000001"), QStringLiteral("Screen")));
    pass(a);
    pass(b);
    use(b);
    ASSERT_TRUE(b.cloud->backup().exportBackup());
    const QString exported = b.cloud->backup().lastBackupPath();
    // Every change of A restores B, and each restore keeps a copy of what it replaced.
    for (int change = 2; change <= 9; ++change) {
        advance(5'000);
        ASSERT_TRUE(addTicket(a, QStringLiteral("1000000%1").arg(change), QStringLiteral("Change %1").arg(change)));
        pass(a);
        pass(b);
        ASSERT_EQ(storedTickets(b).size(), std::size_t(change));
    }
    const QStringList files = QDir(b.documents).entryList({QStringLiteral("korvanta_backup_*.json")}, QDir::Files, QDir::Name);
    EXPECT_EQ(files.size(), 6) << files.join(u' ').toStdString();  // five copies and the export
    EXPECT_TRUE(QFileInfo::exists(exported));
    // The newest copy holds the data just before the last restore.
    EXPECT_EQ(ticketsInBackupFile(QDir(b.documents).filePath(files.last())).size(), 8u);
}

// --- lists without real rows ----------------------------------------------------------------------

struct HollowListCase : NamedCase
{
    const char* data;  // the snapshot's data
    const char* message;
};

class HollowLists : public SyncSafety, public ::testing::WithParamInterface<HollowListCase>
{
};

TEST_P(HollowLists, ANewerSnapshotWithoutRealRowsReplacesNothing)
{
    signIn(a);
    ASSERT_TRUE(addTicket(a, QStringLiteral("10000001"), QStringLiteral("Screen")));
    pass(a);
    const std::map<QString, QString> before = storedTickets(a);
    const QStringList filesBefore = QDir(a.documents).entryList(QDir::Files);
    CloudSnapshotPayload snapshot;
    snapshot.revision = a.cloud->session().serverRevision;
    snapshot.localDataVersionMs = a.workshop->settings().cloud().localDataVersionMs() + 600'000;
    snapshot.data = ordered_json::parse(GetParam().data);

    EXPECT_FALSE(waitForReply(a.cloud->sync().importBackupFromDriveInternal(snapshot, true)));
    EXPECT_EQ(lastMessage(*snacks), QString::fromUtf8(GetParam().message));
    EXPECT_EQ(storedTickets(a), before);
    EXPECT_EQ(QDir(a.documents).entryList(QDir::Files), filesBefore);

    // Pushed by another installation, the same snapshot leaves the tickets here and in the cloud.
    const auto pushed = standin->exchange("POST", QStringLiteral("/__control/sync/push"), "application/json",
                                          QByteArray::fromStdString(ordered_json{{"email", "owner@workshop.example"},
                                                                                 {"localDataVersionMs", snapshot.localDataVersionMs},
                                                                                 {"data", snapshot.data}}
                                                                        .dump()));
    ASSERT_EQ(pushed.status, 200) << pushed.body.toStdString();
    pass(a);
    EXPECT_EQ(storedTickets(a), before);
    EXPECT_NE(a.workshop->settings().cloud().lastCloudSyncStatus(), u"downloaded");
}

const HollowListCase kHollowLists[] = {
    {{"NumbersForTickets"}, R"({"devices":[1,2,3],"settings":{"workshopPhone":"07700000000"}})",
     "Restore was rejected because the cloud snapshot has no business data while this device does. No records were deleted."},
    {{"RowsWithoutUsableIds"}, R"({"devices":[{"ticketId":"1"},{"id":0},{"id":-4},{"id":"5"},{"id":2.5}],"customers":["Sara"],)"
                               R"("settings":{"workshopPhone":"07700000000"}})",
     "Restore was rejected because the cloud snapshot has no business data while this device does. No records were deleted."},
    {{"NumbersAndNoSettings"}, R"({"devices":[1,2,3],"customers":[null]})", "No cloud data found to restore"},
};
INSTANTIATE_TEST_SUITE_P(Snapshots, HollowLists, ::testing::ValuesIn(kHollowLists), CaseName());

} // namespace
