/*
 * Checks how ticket ids are drawn, how a save is carried through and which photo files may be
 * deleted. An id comes from a random draw, or from a stored counter when the draws are taken. A
 * save touches several things that must agree: the ticket row, the customer, item quantities, the
 * data version, the lists and the listeners told afterwards. The tests provoke failures at
 * different points, with raw SQL, triggers or throwing listeners, and then check which of these
 * were kept.
 */
#include "tickets/ticket_fixture.h"

#include "core/settings_values.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>

#include <deque>
#include <functional>

namespace {

// Hands out the given draws in order, then repeats the last one.
TicketOperations::RandomSource draws(std::deque<qint64> values)
{
    // The deque needs at least one value, since front() of an empty one is undefined. The argument
    // is ignored: draws({7, 9}) gives 7, 9, 9, 9 and so on, whatever is asked for. `mutable` lets
    // the lambda use up its own copy.
    return [values = std::move(values)](qint64) mutable {
        const qint64 v = values.front();
        // The last value stays, which lets one taken id stand for a source that never finds a free
        // one.
        if (values.size() > 1)
            values.pop_front();
        return v;
    };
}

} // namespace

class TicketIds : public TicketFixture
{
};

// Ids are text of fixed width, so 42 becomes 00000042, and 0 is a valid draw, not a sign of
// failure. An id found by a random draw leaves the counter where it was.
TEST_F(TicketIds, RandomDrawsArePaddedToEightDigits)
{
    operations->setRandomSource(draws({42}));
    EXPECT_EQ(operations->generateTicketId(), QStringLiteral("00000042"));
    operations->setRandomSource(draws({0}));
    EXPECT_EQ(operations->generateTicketId(), QStringLiteral("00000000"));
    EXPECT_EQ(workshop().plain().ticketSequence, 0);
}

// 42 is taken, so the counter goes on from 0: 1 is taken as well, 2 is free. The counter is stored
// as 2, the number used. generateTicketId() stores that step at once, unlike drawTicketId().
TEST_F(TicketIds, TakenRandomDrawsReachTheCounterWhichSkipsTakenIdsAndStoresTheOneUsed)
{
    db().tickets().insertDevice(ticket(QStringLiteral("00000042")));
    db().tickets().insertDevice(ticket(QStringLiteral("00000001")));
    operations->setRandomSource(draws({42}));  // a seeded source that never leaves a taken id
    EXPECT_EQ(operations->generateTicketId(), QStringLiteral("00000002"));
    EXPECT_EQ(workshop().plain().ticketSequence, 2);
    EXPECT_EQ(storedSettings().value(QStringLiteral("ticketSequence")), QStringLiteral("2"));
}

// The number after 99,999,999 would have nine digits, so the count starts over at 1, not at 0.
// With 7 taken, the random draws fail and the counter is reached.
TEST_F(TicketIds, CounterRunsBackToOneAfterTheLastEightDigitNumber)
{
    db().tickets().insertDevice(ticket(QStringLiteral("00000007")));
    workshop().plain().ticketSequence = 99'999'999;
    operations->setRandomSource(draws({7}));
    EXPECT_EQ(operations->generateTicketId(), QStringLiteral("00000001"));
}

TEST_F(TicketIds, ARefusedTicketLeavesTheCounterAndTwoSavesTakeConsecutiveIds)
{
    db().tickets().insertDevice(ticket(QStringLiteral("00000042")));
    workshop().loadData();
    // Puts 7 in the settings table as well as in memory, so both can be checked for still reading
    // 7 after the refused save.
    ASSERT_TRUE(workshop().saveSetting(Setting::ticketSequence, qint64(7), SettingSave(SettingSave::KeepDataVersion)));
    operations->setRandomSource(draws({42}));  // every random draw taken: the counter gives the id
    // Draws an id and hands its counter value to saveDevice(), so the step is kept with the ticket
    // or not at all. Each call draws anew, which gives 00000008 and then 00000009 once saves
    // succeed.
    const auto save = [&] {
        const TicketOperations::TicketIdDraw draw = operations->drawTicketId();
        return operations->saveDevice(ticket(draw.ticketId), {}, std::nullopt, draw.counter);
    };

    // A drawn id steps nothing until its ticket is kept.
    EXPECT_EQ(operations->drawTicketId().ticketId, QStringLiteral("00000008"));
    // The trigger makes the store fail at the ticket's own insert, after the id was drawn. The
    // counter must then stay at 7, so that the next save is offered 00000008 again and no number
    // is lost.
    db().database().exec(QStringLiteral("CREATE TRIGGER refuse_ticket BEFORE INSERT ON devices "
                                        "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"));
    EXPECT_FALSE(save());
    EXPECT_EQ(workshop().plain().ticketSequence, 7);
    EXPECT_EQ(storedSettings().value(QStringLiteral("ticketSequence")), QStringLiteral("7"));
    // The one row is ticket 00000042 from the setup.
    EXPECT_EQ(count(QStringLiteral("devices")), 1);

    db().database().exec(QStringLiteral("DROP TRIGGER refuse_ticket"));
    ASSERT_TRUE(save());
    ASSERT_TRUE(save());
    EXPECT_TRUE(db().tickets().ticketIdExists(QStringLiteral("00000008")));
    EXPECT_TRUE(db().tickets().ticketIdExists(QStringLiteral("00000009")));
    EXPECT_EQ(workshop().plain().ticketSequence, 9);
    EXPECT_EQ(storedSettings().value(QStringLiteral("ticketSequence")), QStringLiteral("9"));
}

// Unlike getDeviceByTicketId(), this check neither trims nor pads: leading zeros and blanks belong
// to the text compared.
TEST_F(TicketIds, LookUpOfAStoredIdMatchesTheStoredTextExactly)
{
    db().tickets().insertDevice(ticket(QStringLiteral("00000042")));
    EXPECT_TRUE(db().tickets().ticketIdExists(QStringLiteral("00000042")));
    EXPECT_FALSE(db().tickets().ticketIdExists(QStringLiteral("42")));
    EXPECT_FALSE(db().tickets().ticketIdExists(QStringLiteral(" 00000042")));
}

// Blanks around the id are dropped before the look-up. Input of blanks alone must find nothing.
TEST_F(TicketIds, FindsByTrimmedTicketIdAndNotByBlanks)
{
    operations->saveDevice(ticket(QStringLiteral("00000042")));
    EXPECT_TRUE(operations->getDeviceByTicketId(QStringLiteral("  00000042 ")));
    EXPECT_FALSE(operations->getDeviceByTicketId(QStringLiteral("   ")));
}

class SaveDevice : public TicketFixture
{
};

// A ticket the page holds is found by its id and the creation time it was listed with; a
// time that no longer matches (changed meanwhile, or tickets sharing one time) still finds
// it, and an id not listed finds nothing.
TEST_F(SaveDevice, LookUpByIdAndCreationTimeFindsWhatTheWalkFinds)
{
    // Two pairs share a creation time; the list is newest first, the larger id first.
    const qint64 times[] = {5000, 3000, 3000, 9000, 1000, 9000};
    std::vector<qint64> ids;
    // In list order the tickets inserted here as 1 to 6 stand as 6, 4 (both 9000), 1 (5000), 3, 2
    // (both 3000), 5 (1000), so within a pair only the id tells them apart.
    for (size_t i = 0; i < std::size(times); ++i) {
        DeviceModel d = ticket(QString::number(20000001 + i));
        d.createdAt = d.updatedAt = times[i];
        ids.push_back(db().tickets().insertDevice(d));
    }
    // The rows were inserted below the operations, so the lists have to be read before a ticket
    // can be looked up in them.
    workshop().loadData();
    for (const qint64 id : ids) {
        const std::optional<DeviceModel> walked = operations->getDeviceById(id);
        ASSERT_TRUE(walked);
        // The hints are the ticket's own time, one below and one above the listed times, and the
        // two times shared by a pair. A hint may land on another ticket, so the id must decide.
        for (const qint64 hint : {walked->createdAt, qint64(0), qint64(3000), qint64(9000), qint64(99999)}) {
            const std::optional<DeviceModel> found = operations->getDeviceById(id, hint);
            ASSERT_TRUE(found) << "ticket " << id << " by time " << hint;
            EXPECT_EQ(found->id, walked->id);
            EXPECT_EQ(found->ticketId, walked->ticketId);
        }
    }
    // One past the last inserted id is not listed, although two tickets have the time 9000: a
    // matching time alone must not yield a ticket.
    EXPECT_FALSE(operations->getDeviceById(ids.back() + 1, 9000));
    EXPECT_FALSE(operations->getDeviceById(std::nullopt, 9000));
}

// Item a counts once although it is named twice, so Screen goes from 3 to 2, and b takes Battery
// from 1 to 0. The values 0 and -3 name no item and are passed over without failing the save.
TEST_F(SaveDevice, NewTicketTakesOneUnitOfEachChosenItemOnce)
{
    const qint64 a = addItem(QStringLiteral("Screen"), 3);
    const qint64 b = addItem(QStringLiteral("Battery"), 1);
    ASSERT_TRUE(operations->saveDevice(ticket(QStringLiteral("10000001")), {a, a, 0, -3, b}));
    EXPECT_EQ(storedQuantity(a), 2);
    EXPECT_EQ(storedQuantity(b), 0);
    EXPECT_EQ(count(QStringLiteral("devices")), 1);
    EXPECT_EQ(snacks.back().message, QStringLiteral("تم حفظ الجهاز بنجاح"));
    EXPECT_FALSE(snacks.back().isError);
    EXPECT_FALSE(workshop().status().isBusy());
}

// Units are taken when a ticket is first stored. Here the ticket already has its id, so item a is
// ignored, Screen stays at 3 and the edit itself is kept.
TEST_F(SaveDevice, AnEditNeverTakesStock)
{
    const qint64 a = addItem(QStringLiteral("Screen"), 3);
    ASSERT_TRUE(operations->saveDevice(ticket(QStringLiteral("10000001"))));
    DeviceModel stored = *operations->getDeviceByTicketId(QStringLiteral("10000001"));
    stored.issue = QStringLiteral("Battery");
    ASSERT_TRUE(operations->saveDevice(stored, {a}));
    EXPECT_EQ(storedQuantity(a), 3);
    EXPECT_EQ(operations->getDeviceById(stored.id)->issue, QStringLiteral("Battery"));
}

// The customer outlives this refusal: no ticket is stored and no stock taken, yet one customer row
// remains. RefusedDataVersion expects the opposite, as there the customer must go as well.
TEST_F(SaveDevice, OutOfStockItemStopsTheSaveButTheCustomerIsListed)
{
    const qint64 a = addItem(QStringLiteral("Screen"), 0);
    EXPECT_FALSE(operations->saveDevice(ticket(QStringLiteral("10000001")), {a}));
    EXPECT_EQ(count(QStringLiteral("devices")), 0);
    EXPECT_EQ(storedQuantity(a), 0);
    EXPECT_EQ(count(QStringLiteral("customers")), 1);
    EXPECT_EQ(snacks.back().message, QStringLiteral("The item \"Screen\" is out of stock"));
    EXPECT_FALSE(workshop().status().isBusy());
}

// The list the form read still shows a unit that another write took since: the guarded
// decrement refuses, nothing of the ticket or the other item is kept, and the other write's
// quantity stays as it wrote it.
TEST_F(SaveDevice, ItemLoweredMeanwhileRollsBackEveryUnitAndTheTicket)
{
    const qint64 a = addItem(QStringLiteral("Screen"), 5);
    const qint64 b = addItem(QStringLiteral("Battery"), 1);
    // Raw updates with no reload after them: the lists still show 1 Battery and 5 Screens while
    // the rows hold 0 and 4. A save that relied on the list alone would find a Battery left.
    db().database().execute(QStringLiteral("UPDATE inventory_items SET quantity = 0 WHERE id = ?"), {b});
    db().database().execute(QStringLiteral("UPDATE inventory_items SET quantity = 4 WHERE id = ?"), {a});
    EXPECT_FALSE(operations->saveDevice(ticket(QStringLiteral("10000001")), {a, b}));
    // 4 is what the other write left. 3 would mean that a Screen was taken for a ticket not kept,
    // and 5 that the old listed quantity was written back.
    EXPECT_EQ(storedQuantity(a), 4);
    EXPECT_EQ(storedQuantity(b), 0);
    EXPECT_EQ(count(QStringLiteral("devices")), 0);
    EXPECT_EQ(count(QStringLiteral("customers")), 1);
    EXPECT_EQ(snacks.back().message, QStringLiteral("The item \"Battery\" is out of stock"));
}

// Both items are in stock, so the save fails only at the ticket id. A unit taken earlier in the
// same save would have to be given back: both quantities stay at 2.
TEST_F(SaveDevice, FailedInsertLeavesStockAsItWas)
{
    const qint64 a = addItem(QStringLiteral("Screen"), 2);
    const qint64 b = addItem(QStringLiteral("Battery"), 2);
    db().tickets().insertDevice(ticket(QStringLiteral("10000001")));  // the unique ticket id clashes
    workshop().loadData();
    EXPECT_FALSE(operations->saveDevice(ticket(QStringLiteral("10000001")), {a, b}));
    EXPECT_EQ(storedQuantity(a), 2);
    EXPECT_EQ(storedQuantity(b), 2);
    EXPECT_EQ(count(QStringLiteral("devices")), 1);
    EXPECT_TRUE(snacks.back().message.startsWith(QStringLiteral("تعذر حفظ البيانات: ")));
    EXPECT_TRUE(snacks.back().isError);
}

// No item was added, so id 99 names nothing. A positive id that cannot be found stops the save,
// whereas 0 and negative ids are skipped.
TEST_F(SaveDevice, MissingChosenItemStopsTheSave)
{
    EXPECT_FALSE(operations->saveDevice(ticket(QStringLiteral("10000001")), {99}));
    EXPECT_EQ(count(QStringLiteral("devices")), 0);
    EXPECT_EQ(snacks.back().message, QStringLiteral("One selected inventory item was not found"));
}

// Both tickets carry the same phone number, which is what identifies a customer. The second save
// replaces the name instead of adding a customer.
TEST_F(SaveDevice, UpsertKeepsOneCustomerPerPhoneWithTheLatestName)
{
    ASSERT_TRUE(operations->saveDevice(ticket(QStringLiteral("10000001"))));
    DeviceModel second = ticket(QStringLiteral("10000002"));
    second.customerName = QStringLiteral("Sara Ali");
    ASSERT_TRUE(operations->saveDevice(second));
    ASSERT_EQ(workshop().lists().tickets().customers().size(), 1u);
    EXPECT_EQ(workshop().lists().tickets().customers().front().name, QStringLiteral("Sara Ali"));
}

// The listener keeps its copy before it throws, which proves that it ran. saveDevice() must still
// return true, because the ticket is stored by then, as the id in the copy shows.
TEST_F(SaveDevice, HooksHearOfTheStoredTicketAndAFailingHookDoesNotUndoIt)
{
    std::vector<DeviceModel> pushed;
    const Subscription tracking = operations->events().saved.subscribe(
        QStringLiteral("syncDeviceToTracking"), [&](const DeviceModel& d, const std::optional<DeviceModel>&) {
        pushed.push_back(d);
        throw std::runtime_error("offline");
    });
    ASSERT_TRUE(operations->saveDevice(ticket(QStringLiteral("10000001"))));
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_TRUE(pushed.front().id.has_value());
}

// The warnings logged while it lives (the notices of failed listeners).
class WarningLog
{
public:
    // Qt takes a plain function pointer as its handler, which cannot carry an object, so the lines
    // are reached through statics. That allows one WarningLog at a time: a second one would
    // overwrite both the target and the handler to go back to.
    WarningLog() { s_lines = &m_lines; s_previous = qInstallMessageHandler(&WarningLog::record); }
    ~WarningLog()
    {
        // The earlier handler is put back before the pointer is cleared and m_lines destroyed, so
        // later messages no longer come here.
        qInstallMessageHandler(s_previous);
        s_lines = nullptr;
    }
    const QStringList& lines() const { return m_lines; }

private:
    static void record(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        // Messages of other types are dropped while the log lives; they are not passed on to the
        // earlier handler.
        if (type == QtWarningMsg && s_lines)
            s_lines->append(message);
    }
    QStringList m_lines;
    static inline QStringList* s_lines = nullptr;
    static inline QtMessageHandler s_previous = nullptr;
};

// The first listener throws on each call, and the second must still be called after it, for both
// saves. The second also notes the earlier row, which is absent for the new ticket and has status
// 0 for the edit to 2.
TEST_F(SaveDevice, SavedTicketReachesItsListenersInOrderAndAThrowingOneIsANotice)
{
    QStringList heard;
    std::vector<std::pair<DeviceModel, std::optional<DeviceModel>>> seen;
    const Subscription first = operations->events().saved.subscribe(
        QStringLiteral("firstListener"), [&](const DeviceModel& d, const std::optional<DeviceModel>&) {
        heard << QStringLiteral("first ") + d.ticketId;
        throw std::runtime_error("offline");
    });
    const Subscription second = operations->events().saved.subscribe(
        QStringLiteral("secondListener"), [&](const DeviceModel& d, const std::optional<DeviceModel>& previous) {
            heard << QStringLiteral("second ") + d.ticketId;
            // The row is committed and listed by the time it is heard.
            EXPECT_TRUE(operations->getDeviceById(d.id).has_value());
            seen.emplace_back(d, previous);
        });
    // Has to live across both saves: the first listener fails in each, which makes the two lines
    // counted below.
    WarningLog log;
    ASSERT_TRUE(operations->saveDevice(ticket(QStringLiteral("10000001"))));
    DeviceModel edit = *operations->getDeviceByTicketId(QStringLiteral("10000001"));
    edit.status = 2;
    clock.advance(1000);
    ASSERT_TRUE(operations->saveDevice(edit));

    EXPECT_EQ(heard, (QStringList{QStringLiteral("first 10000001"), QStringLiteral("second 10000001"),
                                  QStringLiteral("first 10000001"), QStringLiteral("second 10000001")}));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].first.id.has_value());
    EXPECT_FALSE(seen[0].second.has_value()) << "a new ticket has no earlier row";
    ASSERT_TRUE(seen[1].second.has_value());
    EXPECT_EQ(seen[1].second->status, 0);
    EXPECT_EQ(seen[1].first.status, 2);
    // The failure is a line of its own; the save stands and says so.
    EXPECT_EQ(log.lines().count(QStringLiteral("firstListener failed: offline")), 2) << log.lines().join(u'\n').toStdString();
    EXPECT_EQ(count(QStringLiteral("devices")), 1);
    EXPECT_EQ(operations->getDeviceById(edit.id)->status, 2);
    ASSERT_FALSE(snacks.empty());
    EXPECT_FALSE(snacks.back().isError);
    EXPECT_EQ(snacks.back().message, QStringLiteral("تم حفظ الجهاز بنجاح"));
}

TEST_F(SaveDevice, StatusChangeStampsTheTicketAndTheDataVersionWithTheSameTime)
{
    ASSERT_TRUE(operations->saveDevice(ticket(QStringLiteral("10000001"))));
    const DeviceModel stored = *operations->getDeviceByTicketId(QStringLiteral("10000001"));
    // Moves the clock on, so that a time left over from the first save cannot pass for the stamp
    // of the status change.
    clock.advance(60'000);
    ASSERT_TRUE(operations->changeStatus(stored, 2));
    const DeviceModel changed = *operations->getDeviceById(stored.id);
    EXPECT_EQ(changed.status, 2);
    EXPECT_EQ(changed.updatedAt, clock.nowMs());
    EXPECT_EQ(storedSettings().value(QStringLiteral("localDataVersionMs")), QString::number(clock.nowMs()));
}

TEST_F(SaveDevice, SavedEditDeletesOnlyTheManagedPhotosItDropped)
{
    const QString managedA = writeFile(QStringLiteral("documents/device_images/a.jpg"));
    const QString managedB = writeFile(QStringLiteral("documents/device_images/b.jpg"));
    const QString kept = writeFile(QStringLiteral("documents/device_images/c.jpg"));
    // The last folder has the same name, but it does not lie in documents, so dropping this photo
    // from the ticket must leave the file alone.
    const QString outside = writeFile(QStringLiteral("elsewhere/device_images/d.jpg"));
    DeviceModel d = ticket(QStringLiteral("10000001"));
    d.imagePaths = {managedA, managedB, kept, outside};
    ASSERT_TRUE(operations->saveDevice(d));
    DeviceModel edit = *operations->getDeviceByTicketId(d.ticketId);
    // Three of the four photos are dropped. Of these, a and b lie in the managed folder and are
    // deleted once the edit is saved, while d stays on disk.
    edit.imagePaths = {kept};
    ASSERT_TRUE(operations->saveDevice(edit));
    EXPECT_FALSE(QFile::exists(managedA));
    EXPECT_FALSE(QFile::exists(managedB));
    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_TRUE(QFile::exists(outside));
}

struct ManagedPathCase
{
    const char* name;
    const char* relative;  // below the test folder
    bool managed;
};

class ManagedPaths : public TicketFixture, public ::testing::WithParamInterface<ManagedPathCase>
{
};

TEST_P(ManagedPaths, OnlyFilesDirectlyInThisInstallationsPhotoFolderAreManaged)
{
    // The folder must exist in the cases that write elsewhere too; the path
    // documents/device_images/../img_1.jpg even leads through it.
    QDir().mkpath(managedFolder());
    const QString file = writeFile(QString::fromLatin1(GetParam().relative));
    EXPECT_EQ(operations->isManagedImagePath(file), GetParam().managed);
    // Called without asking isManagedImagePath() first, so the delete has to come to the same
    // answer itself: a managed file is gone afterwards, another one is still there.
    operations->deleteManagedImageFile(file);
    EXPECT_EQ(QFile::exists(file), !GetParam().managed);
}

// A test by folder name alone would accept backup/device_images, and a test by the start of the
// path would accept the nested file. EscapingWithDots also starts with the folder, but resolves to
// documents/img_1.jpg.
INSTANTIATE_TEST_SUITE_P(Photos, ManagedPaths, ::testing::Values(
    ManagedPathCase{"InTheFolder", "documents/device_images/img_1.jpg", true},
    ManagedPathCase{"SameFolderNameElsewhere", "backup/device_images/img_1.jpg", false},
    ManagedPathCase{"NestedBelowTheFolder", "documents/device_images/sub/img_1.jpg", false},
    ManagedPathCase{"EscapingWithDots", "documents/device_images/../img_1.jpg", false},
    ManagedPathCase{"DocumentsItself", "documents/img_1.jpg", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain TEST_F on a parameterised fixture: GetParam() has no value here and must not be called.
// The link lies directly in the photo folder but its target does not, so the delete must not reach
// the target.
TEST_F(ManagedPaths, LinkIntoThePhotoFolderFromOutsideCountsByItsTarget)
{
    const QString outside = writeFile(QStringLiteral("elsewhere/real.jpg"));
    QDir().mkpath(managedFolder());
    const QString link = QDir(managedFolder()).filePath(QStringLiteral("link.jpg"));
    ASSERT_TRUE(QFile::link(outside, link));
    operations->deleteManagedImageFile(link);
    EXPECT_TRUE(QFile::exists(outside));
}

// --- a refused data version -------------------------------------------------------------------

// The data version is what tells the sync that a write is newer than the cloud's copy: a ticket
// write kept without it would never be pushed and would be lost to the next restore. Whichever
// write it rides with, a refused version keeps nothing of the write and the user is told.
struct RefusedVersionCase : NamedCase
{
    // `fresh` is a new ticket never stored.
    std::function<bool(TicketOperations&, DeviceModel stored, const DeviceModel& fresh)> write;
    const char* message;  // how the refusal message starts
};

class RefusedDataVersion : public TicketFixture, public ::testing::WithParamInterface<RefusedVersionCase>
{
protected:
    // Every row of the ticket tables, as text: what a refused write must leave as it was.
    QString ticketRows()
    {
        QString rows;
        for (const char* table : {"devices", "device_payments", "customers", "inventory_items"}) {
            // SELECT * takes in each column, and ORDER BY id fixes the row order, so equal rows
            // give equal text. The table name is put in as text because SQL cannot bind it as a
            // parameter.
            for (const SqlRow& row : db().database().query(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(QLatin1String(table)))) {
                for (int i = 0; i < row.size(); ++i)
                    rows += row.value(i).toText() + QLatin1Char('|');
                rows += QLatin1Char('\n');
            }
        }
        return rows;
    }
};

TEST_P(RefusedDataVersion, KeepsNothingOfTheWriteAndSaysSo)
{
    const QString photo = writeFile(QStringLiteral("documents/device_images/a.jpg"));
    // Has to be the first item added: the NewTicketTakingStock case picks it by id 1.
    addItem(QStringLiteral("Screen"), 3);
    DeviceModel given = ticket(QStringLiteral("10000001"));
    given.imagePaths = {photo};
    ASSERT_TRUE(operations->saveDevice(given));
    const DeviceModel stored = *operations->getDeviceByTicketId(QStringLiteral("10000001"));
    // With the clock a minute on, a data version written now would differ from the stored one and
    // be noticed.
    clock.advance(60'000);
    const QString rowsBefore = ticketRows();
    const QString storedVersion = storedSettings().value(QStringLiteral("localDataVersionMs"));
    // The version held in memory is noted apart from the stored row; raising it for a write that
    // was then refused would show here.
    const qint64 shownVersion = workshop().settings().cloud().localDataVersionMs();
    // Created after the setup save, so that it cannot refuse that one. In SQLite a BEFORE INSERT
    // trigger also runs for an upsert, so it fires even when the key already has a row.
    db().database().exec(QStringLiteral("CREATE TRIGGER refuse_version BEFORE INSERT ON settings "
                                        "WHEN NEW.key = 'localDataVersionMs' BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    snacks.clear();

    // The new ticket has a ticket id and a phone number of its own, so no clash with the stored
    // one can cause the refusal, and a customer left behind would be an extra row in ticketRows().
    EXPECT_FALSE(GetParam().write(*operations, stored, ticket(QStringLiteral("10000002"), QStringLiteral("07709999999"))));

    EXPECT_EQ(ticketRows(), rowsBefore);
    EXPECT_EQ(storedSettings().value(QStringLiteral("localDataVersionMs")), storedVersion);
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), shownVersion);
    // Decides the EditDroppingAPhoto case: a rollback cannot bring back a deleted file, so files
    // may go only once the write is kept.
    EXPECT_TRUE(QFile::exists(photo)) << "a write not kept costs the ticket none of its photos";
    ASSERT_FALSE(snacks.empty());
    EXPECT_TRUE(snacks.back().isError);
    EXPECT_TRUE(snacks.back().message.startsWith(QString::fromUtf8(GetParam().message))) << snacks.back().message.toStdString();
    // These are the trigger's own words, which show that the write failed at the data version and
    // not earlier for another reason.
    EXPECT_TRUE(snacks.back().message.contains(QStringLiteral("disk full")));
    EXPECT_FALSE(workshop().status().isBusy());
}

// Each case enters through another operation and ends in the same checks. The payment of 30 stays
// below the 100 owed, so the amount itself gives no ground for refusal.
INSTANTIATE_TEST_SUITE_P(TicketWrites, RefusedDataVersion, ::testing::Values(
    RefusedVersionCase{{"NewTicketTakingStock"}, [](TicketOperations& ops, DeviceModel, const DeviceModel& fresh) {
        // Takes a unit of Screen, so its quantity must be back at 3 after the refusal.
        return ops.saveDevice(fresh, {1});
    }, "تعذر حفظ البيانات: "},
    RefusedVersionCase{{"EditDroppingAPhoto"}, [](TicketOperations& ops, DeviceModel stored, const DeviceModel&) {
        stored.status = 2;
        // Drops the ticket's only photo, whose file would be deleted if this edit were kept.
        stored.imagePaths = {};
        // Moves the ticket's change time on by the same minute as the clock in the test.
        stored.updatedAt += 60'000;
        return ops.saveDevice(stored);
    }, "تعذر حفظ البيانات: "},
    RefusedVersionCase{{"Payment"}, [](TicketOperations& ops, DeviceModel stored, const DeviceModel&) { return ops.addPayment(stored, 30); },
                       "Failed to record payment: "},
    RefusedVersionCase{{"Delete"}, [](TicketOperations& ops, DeviceModel stored, const DeviceModel&) { return ops.deleteDevice(stored); },
                       "Failed to delete device: "}),
    CaseName());
