/*
 * Runs the one-time migration over rows written as an older store would hold them. Each test
 * inserts tickets and customers with SQL, calls TicketMigration and reads the tables and settings
 * back as text. Covered are the new ids and the ticket counter, phones in local form, one customer
 * per phone, the marker that stops a second run, and the rollback when a step fails. Two tests use
 * an SQL trigger to make the migration fail halfway.
 */
#include "support/named_case.h"
#include "ticket_fixture.h"
#include "tickets/ticket_migration.h"

#include <QCoro/QCoroSignal>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint64 kDay = 86'400'000;

// An older installation's store, written with plain INSERTs in the test.
class TicketMigrationTest : public TicketFixture
{
protected:
    // The country is chosen after the base SetUp, which creates the controller. The messages so
    // far are dropped, so a test sees those of the migration alone.
    void SetUp() override
    {
        TicketFixture::SetUp();
        // An Iraqi workshop: "+964 770 ..." and "0770 ..." are one local number.
        ASSERT_TRUE(workshop().regional()->updateCountrySelection(u"IQ"_s));
        snacks.clear();
    }
    // A larger ageDays means an older ticket. The row goes past the controller, and its lists do
    // not know it until they are loaded.
    void insertTicket(const QString& ticketId, const QString& name, const QString& phone, qint64 ageDays)
    {
        const qint64 at = clock.nowMs() - ageDays * kDay;
        db().database().execute(
            u"INSERT INTO devices (ticketId, customerName, customerPhone, deviceModel, issue, status, estimatedCost, paid, "
            "createdAt, updatedAt, note) VALUES (?, ?, ?, 'iPhone', 'Screen', 0, 100, 0, ?, ?, '')"_s,
            {ticketId, name, phone, at, at});
    }
    void insertCustomer(const QString& name, const QString& phone)
    {
        db().database().execute(u"INSERT INTO customers (name, phone) VALUES (?, ?)"_s, {name, phone});
    }
    // ticket id and phone of every ticket, oldest first.
    QStringList tickets()
    {
        QStringList list;
        for (const SqlRow& row : db().database().query(u"SELECT ticketId, customerPhone FROM devices ORDER BY createdAt, id"_s))
            list << row.value(u"ticketId").toText() + u"|"_s + row.value(u"customerPhone").toText();
        return list;
    }
    // name and phone of every customer, by name.
    QStringList customers()
    {
        QStringList list;
        for (const SqlRow& row : db().database().query(u"SELECT name, phone FROM customers ORDER BY name, phone"_s))
            list << row.value(u"name").toText() + u"|"_s + row.value(u"phone").toText();
        return list;
    }
    // Called directly, so an exception from the migration reaches the test.
    void migrate() { TicketMigration::migrateExistingDataIfNeeded(workshop()); }
};

// "A12" is no valid id and becomes 00000001. 00000007 is kept, and the same digits with a trailing
// blank cannot be kept beside it, so that ticket gets 00000008. The counter ends at 8, the highest
// id in use.
TEST_F(TicketMigrationTest, GivesEveryTicketAValidUniqueIdAndMovesTheCounterPastThem)
{
    insertTicket(u"A12"_s, u"Sara"_s, u"07701234567"_s, 30);
    insertTicket(u"00000007"_s, u"Omar"_s, u"07701234568"_s, 20);
    insertTicket(u"00000007 "_s, u"Lina"_s, u"07701234569"_s, 10);
    migrate();
    EXPECT_EQ(tickets(), (QStringList{u"00000001|07701234567"_s, u"00000007|07701234568"_s, u"00000008|07701234569"_s}));
    EXPECT_EQ(storedSettings().value(u"ticketSequence"_s), u"8"_s);
    // The loaded settings must agree with the stored value, or the next new ticket could repeat an
    // id.
    EXPECT_EQ(workshop().plain().ticketSequence, 8);
    EXPECT_EQ(storedSettings().value(TicketMigration::kMarkerKey), u"1"_s);
    EXPECT_TRUE(snackMessages().contains(u"Existing tickets and phones were updated"_s));
}

TEST_F(TicketMigrationTest, NewIdSkipsTheValidIdOfANewerTicket)
{
    // Drawn only against the ids kept so far, the old ticket would take 00000001 and the
    // unique index would refuse it at every start.
    insertTicket(u"old"_s, u"Sara"_s, u"07701234567"_s, 30);
    // Newer than the invalid one, yet its id must already count as taken: the old ticket goes to
    // 00000002 and this one keeps 00000001.
    insertTicket(u"00000001"_s, u"Omar"_s, u"07701234568"_s, 10);
    migrate();
    EXPECT_EQ(tickets(), (QStringList{u"00000002|07701234567"_s, u"00000001|07701234568"_s}));
    EXPECT_EQ(storedSettings().value(u"ticketSequence"_s), u"2"_s);
}

// Both ticket phones and the one typed by hand become 07701234567, so a single customer is left,
// with the name from the newest ticket. Customers without a ticket are kept, and their phones are
// put in local form as well.
TEST_F(TicketMigrationTest, KeepsEveryCustomerAndOneCustomerPerPhone)
{
    insertTicket(u"00000011"_s, u"Sara Old"_s, u"+964 770 123 4567"_s, 30);
    insertTicket(u"00000012"_s, u"Sara New"_s, u"07701234567"_s, 10);
    insertCustomer(u"Sara By Hand"_s, u"0770 123 4567"_s);
    insertCustomer(u"Retail Buyer"_s, u"+964 771 000 0000"_s);
    insertCustomer(u"Debtor"_s, u"07720000000"_s);
    migrate();
    EXPECT_EQ(customers(), (QStringList{u"Debtor|07720000000"_s, u"Retail Buyer|07710000000"_s, u"Sara New|07701234567"_s}));
    EXPECT_EQ(tickets(), (QStringList{u"00000011|07701234567"_s, u"00000012|07701234567"_s}));
}

TEST_F(TicketMigrationTest, NothingToChangeWritesNoMessageButStillTheMarker)
{
    insertTicket(u"00000005"_s, u"Sara"_s, u"07701234567"_s, 3);
    // Read before the run, to show that a run with nothing to change leaves the data version
    // alone. The customer derived from the ticket and the counter are written all the same.
    const qint64 version = workshop().settings().cloud().localDataVersionMs();
    migrate();
    EXPECT_EQ(tickets(), QStringList{u"00000005|07701234567"_s});
    EXPECT_EQ(customers(), QStringList{u"Sara|07701234567"_s});
    EXPECT_EQ(storedSettings().value(u"ticketSequence"_s), u"5"_s);
    EXPECT_EQ(storedSettings().value(TicketMigration::kMarkerKey), u"1"_s);
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), version);
    EXPECT_TRUE(snacks.empty());
}

// With no tickets the customer stays and the marker is still set. The second run then finds the
// marker and leaves both the odd id and the long phone of "B7" as they are.
TEST_F(TicketMigrationTest, RunsOnceAndLeavesAnEmptyStoreAlone)
{
    insertCustomer(u"Walk-in"_s, u"07701234567"_s);
    migrate();
    EXPECT_EQ(storedSettings().value(TicketMigration::kMarkerKey), u"1"_s);
    EXPECT_EQ(customers(), QStringList{u"Walk-in|07701234567"_s});
    // Marked: a later old-style ticket is not touched any more.
    insertTicket(u"B7"_s, u"Omar"_s, u"+964 770 123 4568"_s, 1);
    migrate();
    EXPECT_EQ(tickets(), QStringList{u"B7|+964 770 123 4568"_s});
}

TEST_F(TicketMigrationTest, AFailedRunKeepsTheDataVersionAndAKeptOneCarriesItInItsCommit)
{
    insertTicket(u"A12"_s, u"Sara"_s, u"+964 770 123 4567"_s, 3);
    const QString before = storedSettings().value(u"localDataVersionMs"_s);
    // RAISE(ABORT) makes each insert into customers fail, so the migration breaks off at that step
    // and throws.
    db().database().exec(u"CREATE TRIGGER refuse BEFORE INSERT ON customers BEGIN SELECT RAISE(ABORT, 'read-only'); END"_s);
    EXPECT_ANY_THROW(migrate());
    // The id and phone must be back to their old form: the ticket changes and the customers stand
    // or fall together.
    EXPECT_EQ(tickets(), QStringList{u"A12|+964 770 123 4567"_s});
    EXPECT_EQ(storedSettings().value(u"localDataVersionMs"_s), before);

    db().database().exec(u"DROP TRIGGER refuse"_s);
    migrate();
    EXPECT_EQ(tickets(), QStringList{u"00000001|07701234567"_s});
    // The clock is fixed, so the new version is exactly its time. The stored and the loaded value
    // are both checked.
    EXPECT_EQ(storedSettings().value(u"localDataVersionMs"_s), QString::number(clock.nowMs()));
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), clock.nowMs());
}

// The same failure, this time inside the controller's start-up: it must be reported as an error
// message and must not keep the lists from loading.
TEST_F(TicketMigrationTest, FailedStepLeavesTheStoreAsItWasAndStartUpGoesOn)
{
    insertTicket(u"A12"_s, u"Sara"_s, u"+964 770 123 4567"_s, 3);
    insertCustomer(u"Walk-in"_s, u"07709999999"_s);
    db().database().exec(u"CREATE TRIGGER refuse BEFORE INSERT ON customers BEGIN SELECT RAISE(ABORT, 'customers are read-only'); END"_s);
    // Runs the migration from the hook ahead of the first load. The subscription is held in a
    // local so that it lasts through the start-up below.
    const Subscription migrating =
        workshop().hooks().beforeFirstLoad.subscribe(QStringLiteral("migrateExistingDataIfNeeded"), [this] { migrate(); });
    workshop().onInit();
    // Waits only if start-up has not finished yet; a signal that was already sent would never come
    // again.
    if (!workshop().status().isBootstrapped())
        QCoro::waitFor(qCoro(&workshop().status(), &WorkshopStatus::isBootstrappedChanged));

    EXPECT_EQ(tickets(), QStringList{u"A12|+964 770 123 4567"_s});
    EXPECT_EQ(customers(), QStringList{u"Walk-in|07709999999"_s});
    EXPECT_FALSE(storedSettings().contains(TicketMigration::kMarkerKey));
    // A missing setting reads as 0, so this accepts both no counter and a counter of zero.
    EXPECT_FALSE(storedSettings().value(u"ticketSequence"_s).toLongLong() > 0);
    // Looks for the error among the messages recorded, and wants the trigger's own text in it, so
    // the cause is passed on to the user.
    const auto failure = std::find_if(snacks.begin(), snacks.end(), [](const Snack& s) {
        return s.isError && s.message.startsWith(u"App initialization failed: "_s) && s.message.contains(u"read-only"_s);
    });
    EXPECT_NE(failure, snacks.end()) << snackMessages().join(u" / "_s).toStdString();
    // The lists loaded anyway.
    ASSERT_EQ(workshop().lists().tickets().devices().size(), 1u);
    EXPECT_EQ(workshop().lists().tickets().devices().front().ticketId, u"A12"_s);

    // The next start tries again, and succeeds once the store lets it.
    db().database().exec(u"DROP TRIGGER refuse"_s);
    // The failed run left no marker, which is why this one does the work.
    migrate();
    EXPECT_EQ(tickets(), QStringList{u"00000001|07701234567"_s});
}

} // namespace
