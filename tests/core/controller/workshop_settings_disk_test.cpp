// Settings written without waiting for the disk on the interface thread: what is stored and
// what is shown stay in step with the writes around them, and a refused write shows nothing.
#include "support/workshop_fixture.h"

#include "core/local_data_version.h"
#include "core/settings_ahead_of_disk.h"
#include "data/app_database.h"
#include "data/sql_connection.h"
#include "data/store_flush.h"
#include "platform/clock.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>

#include <functional>

namespace {

class SettingsAheadOfDisk : public WorkshopFixture
{
protected:
    void SetUp() override
    {
        WorkshopFixture::SetUp();
        device.locale = QStringLiteral("en_US");
        startUp();
    }

public:
    QCoro::Task<bool> saveStateLater(const QString& status, qint64 at)
    {
        return saveSettingsAheadOfDisk(
            workshop(), {workshop().settingChange(Setting::lastCloudSyncStatus, status), workshop().settingChange(Setting::lastCloudSyncAt, at)});
    }

protected:
    QString stored(const char* key) { return storedSettings().value(QLatin1String(key)); }
};

// Whatever reaches the disk first, the last write made is the one stored and shown.
struct FollowingWriteCase : NamedCase
{
    std::function<void(SettingsAheadOfDisk&, WorkshopController&)> follow;
    const char* status;
    qint64 at;
};

class SettingsAheadOfDiskFollowed : public SettingsAheadOfDisk, public ::testing::WithParamInterface<FollowingWriteCase>
{
};

TEST_P(SettingsAheadOfDiskFollowed, TheLastWriteIsStoredAndShown)
{
    const qint64 version = workshop().settings().cloud().localDataVersionMs();
    QCoro::Task<bool> first = saveStateLater(QStringLiteral("uploaded"), 1'000);
    // Committed before the disk has it: every reader of the store reads it at once.
    EXPECT_EQ(stored("lastCloudSyncStatus"), QStringLiteral("uploaded"));
    GetParam().follow(*this, workshop());
    EXPECT_TRUE(QCoro::waitFor(std::move(first)));

    EXPECT_EQ(workshop().settings().cloud().lastCloudSyncStatus(), QString::fromLatin1(GetParam().status));
    EXPECT_EQ(workshop().settings().cloud().lastCloudSyncAt(), GetParam().at);
    EXPECT_EQ(stored("lastCloudSyncStatus"), QString::fromLatin1(GetParam().status));
    EXPECT_EQ(stored("lastCloudSyncAt"), QString::number(GetParam().at));
    // Bookkeeping, not the workshop's data.
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), version);
    // The next load reads what is shown.
    QCoro::waitFor(workshop().loadSettings());
    EXPECT_EQ(workshop().settings().cloud().lastCloudSyncStatus(), QString::fromLatin1(GetParam().status));
    EXPECT_EQ(workshop().settings().cloud().lastCloudSyncAt(), GetParam().at);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, SettingsAheadOfDiskFollowed,
    ::testing::Values(
        FollowingWriteCase{{"Nothing"}, [](SettingsAheadOfDisk&, WorkshopController&) {}, "uploaded", 1'000},
        FollowingWriteCase{{"AnotherOneAheadOfTheDisk"},
                           [](SettingsAheadOfDisk& test, WorkshopController&) {
                               EXPECT_TRUE(QCoro::waitFor(test.saveStateLater(QStringLiteral("downloaded"), 2'000)));
                           },
                           "downloaded", 2'000},
        FollowingWriteCase{{"AnotherOneNotAwaitedFirst"},
                           [](SettingsAheadOfDisk& test, WorkshopController&) {
                               QCoro::Task<bool> second = test.saveStateLater(QStringLiteral("downloaded"), 2'000);
                               QCoro::Task<bool> third = test.saveStateLater(QStringLiteral("no_changes"), 3'000);
                               EXPECT_TRUE(QCoro::waitFor(std::move(third)));
                               EXPECT_TRUE(QCoro::waitFor(std::move(second)));
                           },
                           "no_changes", 3'000},
        // A write that waits for the disk itself, made while the first is on its way.
        FollowingWriteCase{{"AnOrdinarySaveOfTheSameSetting"},
                           [](SettingsAheadOfDisk&, WorkshopController& workshop) {
                               EXPECT_TRUE(workshop.saveSetting(Setting::lastCloudSyncStatus, QStringLiteral("failed"),
                                                                {SettingSave::KeepDataVersion}));
                           },
                           "failed", 1'000},
        // A settings load meanwhile writes its values back: never the ones it read over a row
        // written after them.
        FollowingWriteCase{{"ASettingsLoadAndAnotherOneDuringIt"},
                           [](SettingsAheadOfDisk& test, WorkshopController& workshop) {
                               QCoro::Task<void> loading = workshop.loadSettings();
                               QCoro::Task<bool> second = test.saveStateLater(QStringLiteral("downloaded"), 2'000);
                               QCoro::waitFor(std::move(loading));
                               EXPECT_TRUE(QCoro::waitFor(std::move(second)));
                           },
                           "downloaded", 2'000},
        // One shown at once while the first is on its way (a sign-out clears the status).
        FollowingWriteCase{{"OneShownAtOnce"},
                           [](SettingsAheadOfDisk&, WorkshopController& workshop) {
                               storeSettingsAheadOfDisk(workshop, {workshop.settingChange(Setting::lastCloudSyncStatus, QString())});
                               EXPECT_EQ(workshop.settings().cloud().lastCloudSyncStatus(), QString());
                           },
                           "", 1'000}),
    CaseName());

TEST_F(SettingsAheadOfDisk, ARefusedWriteShowsErrorAndKeepsWhatWasShownAndStored)
{
    ASSERT_TRUE(QCoro::waitFor(saveStateLater(QStringLiteral("uploaded"), 1'000)));
    QSignalSpy shown(workshop().feedback(), &WorkshopFeedback::snackRequested);
    QSignalSpy changed(&workshop().settings().cloud(), &CloudSettingsGroup::lastCloudSyncStatusChanged);
    // A restore holds the store: the write is refused before it begins.
    AppDatabase::instance().database().refuseWrites(QStringLiteral("Restoring data, try again in a moment"));
    EXPECT_FALSE(QCoro::waitFor(saveStateLater(QStringLiteral("downloaded"), 2'000)));
    AppDatabase::instance().database().allowWrites();

    EXPECT_EQ(workshop().settings().cloud().lastCloudSyncStatus(), u"uploaded");
    EXPECT_EQ(workshop().settings().cloud().lastCloudSyncAt(), 1'000);
    EXPECT_EQ(stored("lastCloudSyncStatus"), QStringLiteral("uploaded"));
    EXPECT_EQ(stored("lastCloudSyncAt"), QStringLiteral("1000"));
    EXPECT_EQ(changed.count(), 0);
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.at(0).at(0).toString(), QStringLiteral("Error"));
    EXPECT_TRUE(shown.at(0).at(2).toBool());
}

// A version a first push sends is stored as it is and used at once: a change made before the
// disk has it is stamped beyond it, and that later version is the one kept.
TEST_F(SettingsAheadOfDisk, AVersionStoredAsIsIsUsedAtOnceAndTheNextChangeStandsOverIt)
{
    // Records stamped by a clock an hour ahead of this one.
    const qint64 asIs = Clock::instance().nowMs() + 3'600'000;
    workshop().dataVersion().storeAsIs(asIs);
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), asIs);
    EXPECT_EQ(stored("localDataVersionMs"), QString::number(asIs));

    workshop().dataVersion().bump();
    const qint64 changed = workshop().settings().cloud().localDataVersionMs();
    EXPECT_GT(changed, asIs);
    // Flushes end in the order asked: once this one is done, the version's row is on the disk.
    EXPECT_EQ(StoreFlush::flushLater(AppDatabase::instance().database().path()).result(), QString());
    QCoro::waitFor(workshop().loadSettings());
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), changed);
    EXPECT_EQ(stored("localDataVersionMs"), QString::number(changed));
}

TEST_F(SettingsAheadOfDisk, ARefusedVersionStoredAsIsChangesNothing)
{
    const qint64 before = workshop().settings().cloud().localDataVersionMs();
    const QString storedBefore = stored("localDataVersionMs");
    QSignalSpy changed(&workshop().settings().cloud(), &CloudSettingsGroup::localDataVersionMsChanged);
    AppDatabase::instance().database().refuseWrites(QStringLiteral("Restoring data, try again in a moment"));
    EXPECT_THROW(workshop().dataVersion().storeAsIs(before + 10'000), std::exception);
    AppDatabase::instance().database().allowWrites();

    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), before);
    EXPECT_EQ(stored("localDataVersionMs"), storedBefore);
    EXPECT_EQ(changed.count(), 0);
}

} // namespace
