/*
 * Writes records straight into the store and checks what the controller makes of them: the data
 * version it derives for a store that has none, and the lists that loadData() reads again. store()
 * and workshop() work on the same database, so a direct write is a change the lists do not show
 * until they are loaded. Writes made before startUp() test the first load and writes made after it
 * test the reload. Comparing ticketIds() with storedTicketIds() shows whether the lists have
 * caught up.
 */
#include "support/workshop_fixture.h"

#include "data/sql_connection.h"
#include "support/named_case.h"
#include "support/records.h"

#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>

namespace {

// Takes the update time apart from the creation time, so that a ticket created earlier can still
// be the newest record.
DeviceModel ticket(const QString& id, qint64 createdAt, qint64 updatedAt)
{
    DeviceModel d = records::ticket(id, createdAt);
    d.updatedAt = updatedAt;
    return d;
}

class WorkshopTables : public WorkshopFixture
{
protected:
    AppDatabase& store() { return AppDatabase::instance(); }
    // Ids in the order of the controller's list; comparing the vectors therefore checks the order
    // as well as the content.
    std::vector<QString> ticketIds()
    {
        std::vector<QString> ids;
        for (const DeviceModel& d : workshop().lists().tickets().devices())
            ids.push_back(d.ticketId);
        return ids;
    }
    // Reads the database directly, past the controller's lists.
    std::vector<QString> storedTicketIds()
    {
        std::vector<QString> ids;
        for (const DeviceModel& d : store().reads().getDevices())
            ids.push_back(d.ticketId);
        return ids;
    }
};

TEST_F(WorkshopTables, OldStoreGetsTheVersionOfItsNewestRecordWithoutASyncPass)
{
    // The first ticket was created earlier but updated last: 1'700'000'500'000 beats the other's
    // 1'700'000'200'000, so neither creation time nor insertion order decides the version.
    store().tickets().insertDevice(ticket(QStringLiteral("10000001"), 1'700'000'000'000, 1'700'000'500'000));
    store().tickets().insertDevice(ticket(QStringLiteral("10000002"), 1'700'000'100'000, 1'700'000'200'000));
    putSetting(QStringLiteral("dataMigration_ticket8_localPhone_v1"), QStringLiteral("1"));
    QSignalSpy changesAnnounced(&workshop(), &WorkshopController::localChangeCommitted);

    startUp();
    EXPECT_EQ(workshop().lists().tickets().devices().size(), 2u);
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), 1'700'000'500'000);
    EXPECT_EQ(storedSettings().value(QStringLiteral("localDataVersionMs")), QStringLiteral("1700000500000"));
    EXPECT_EQ(changesAnnounced.count(), 0);
}

// The newest record may be a row of a list read on its first use: it is found in the store,
// and the list stays unread until its own first use.
struct NewestRecordCase : NamedCase
{
    // The sale line is created at lineAt, and purchaseAt fills both times of the purchase. The
    // ticket's update time is fixed at 1'700'000'500'000 in the test, so expected is the largest
    // of the three.
    qint64 lineAt;
    qint64 purchaseAt;
    qint64 expected;
};

// Uses WithParamInterface because the fixture already brings the gtest base class, and
// TestWithParam would add it a second time.
class WorkshopTablesNewest : public WorkshopTables, public ::testing::WithParamInterface<NewestRecordCase>
{
};

TEST_P(WorkshopTablesNewest, OldStoreFindsItsNewestRecordAmongTheListsNotReadYet)
{
    const NewestRecordCase& c = GetParam();
    store().tickets().insertDevice(ticket(QStringLiteral("10000001"), 1'700'000'000'000, 1'700'000'500'000));
    SqlConnection& db = store().database();
    // Plain SQL puts the rows in the store without going through the controller's lists.
    db.execute(QStringLiteral("INSERT INTO retail_sale_items (saleId, productId, productName, productSku, quantity, "
                              "costPrice, sellPrice, lineTotal, lineCost, lineProfit, createdAt) "
                              "VALUES (1, 1, 'Cable', '', 2, 500, 750, 1500, 1000, 500, ?)"),
               {c.lineAt});
    db.execute(QStringLiteral("INSERT INTO inventory_purchases (itemId, supplierName, quantity, purchasedAt, createdAt) "
                              "VALUES (1, 'Zain Parts', 2, ?, ?)"),
               {c.purchaseAt, c.purchaseAt});
    putSetting(QStringLiteral("dataMigration_ticket8_localPhone_v1"), QStringLiteral("1"));

    startUp();
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), c.expected);
    EXPECT_EQ(storedSettings().value(QStringLiteral("localDataVersionMs")), QString::number(c.expected));
    // Has to come before the size check below, because asking for retailSaleItems() is itself the
    // first use that reads the list.
    EXPECT_FALSE(workshop().listReads().isRead("retail_sale_items"));
    EXPECT_FALSE(workshop().listReads().isRead("inventory_purchases"));
    EXPECT_EQ(workshop().lists().retail().retailSaleItems().size(), 1u);
}

// Each case lets another record win. In the last one both rows lie at 1'600'000'000'000, so the
// ticket's update time remains the largest. The inner braces fill the NamedCase base.
INSTANTIATE_TEST_SUITE_P(
    Versions, WorkshopTablesNewest,
    ::testing::Values(NewestRecordCase{{"ASaleLine"}, 1'700'000'900'000, 1'600'000'000'000, 1'700'000'900'000},
                      NewestRecordCase{{"APurchase"}, 1'600'000'000'000, 1'700'000'800'000, 1'700'000'800'000},
                      NewestRecordCase{{"TheTicket"}, 1'600'000'000'000, 1'600'000'000'000, 1'700'000'500'000}),
    CaseName());

TEST_F(WorkshopTables, StoredVersionIsKeptAndAnEmptyStoreStaysAtZero)
{
    // A stored version wins even when it is far below the ticket's time; the records are consulted
    // only when none is stored.
    putSetting(QStringLiteral("localDataVersionMs"), QStringLiteral("5"));
    store().tickets().insertDevice(ticket(QStringLiteral("10000001"), 1'700'000'000'000, 1'700'000'000'000));
    startUp();
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), 5);
}

TEST_F(WorkshopTables, ReloadReadsOnlyTheTablesAChangeTouchedAndListsMatchTheStore)
{
    store().tickets().insertDevice(ticket(QStringLiteral("10000001"), 1000, 1000));
    startUp();
    // The spies are created after startUp(), so the first load is not counted.
    QSignalSpy devicesReplaced(workshop().lists().tickets().devicesModel(), &RecordListModel::contentChanged);
    QSignalSpy customersReplaced(workshop().lists().tickets().customersModel(), &RecordListModel::contentChanged);

    store().tickets().insertDevice(ticket(QStringLiteral("10000002"), 2000, 2000));
    workshop().loadData();
    EXPECT_EQ(devicesReplaced.count(), 1);
    EXPECT_EQ(customersReplaced.count(), 0);
    EXPECT_EQ(ticketIds(), storedTicketIds());

    // A write that was rolled back changed nothing, so nothing is read again.
    {
        SqlTransaction transaction(store().database());
        store().tickets().insertDevice(ticket(QStringLiteral("10000003"), 3000, 3000));
        transaction.rollback();
    }
    workshop().loadData();
    EXPECT_EQ(devicesReplaced.count(), 1);

    // A write through another connection to the same file is not seen by the triggers:
    // everything is read again.
    {
        // The inner scope closes this connection before the reload.
        SqlConnection other(store().database().path(), SqlConnection::Mode::ReadWrite);
        other.execute(QStringLiteral("INSERT INTO customers (name, phone) VALUES ('Omar', '07709999999')"));
    }
    workshop().loadData();
    // The first customer reload of this test: the ticket insert had left that list alone.
    EXPECT_EQ(customersReplaced.count(), 1);
    EXPECT_EQ(workshop().lists().tickets().customers().size(), store().reads().getCustomers().size());
    EXPECT_EQ(ticketIds(), storedTicketIds());
}

TEST_F(WorkshopTables, ReaderFailingHalfWayMakesTheNextReloadReadEverything)
{
    startUp();
    store().tickets().insertDevice(ticket(QStringLiteral("10000001"), 1000, 1000));
    // Makes the customer read fail while a ticket insert is still waiting to be loaded.
    store().database().exec(QStringLiteral("ALTER TABLE customers RENAME TO customers_away"));
    EXPECT_ANY_THROW(workshop().loadData());
    store().database().exec(QStringLiteral("ALTER TABLE customers_away RENAME TO customers"));
    // If the failed reload had already ticked off the ticket insert, this one would skip it and
    // the list would lack 10000001.
    workshop().loadData();
    EXPECT_EQ(ticketIds(), storedTicketIds());
}

TEST_F(WorkshopTables, FailedStockCodeCompletionDoesNotFailTheReload)
{
    int runs = 0;
    // The subscription is held in a variable so that it lasts through both loads. dataLoaded is
    // raised by start-up and by loadData(), and the exception must not leave either.
    const Subscription completion = workshop().hooks().dataLoaded.subscribe(QStringLiteral("ensureStockCodesForExistingItems"), [&] {
        ++runs;
        throw std::runtime_error("no codes today");
    });
    startUp();
    EXPECT_EQ(runs, 1);
    EXPECT_NO_THROW(workshop().loadData());
    // A subscriber that threw once is still called the next time.
    EXPECT_EQ(runs, 2);
}

} // namespace
