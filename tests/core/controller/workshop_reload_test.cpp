#include "support/workshop_fixture.h"

#include "core/startup_table_reads.h"
#include "data/sql_connection.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <QtCore/QLoggingCategory>
#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>

#include <QtCore/QFile>
#include <QtCore/QTemporaryFile>
#include <QtCore/QTimer>

#include <array>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

namespace {

// Every value of every record of a list, for comparing a list with a fresh read.
template <typename T>
std::vector<std::vector<SqlValue>> cells(std::span<const T> records)
{
    std::vector<std::vector<SqlValue>> result;
    for (const T& record : records) {
        const SqlRow row = recordColumns(record);
        std::vector<SqlValue> values;
        for (int i = 0; i < row.size(); ++i)
            values.push_back(row.value(i));
        result.push_back(std::move(values));
    }
    return result;
}

// Every list of the controller, value by value (a list read on its first use is read by it).
std::vector<std::vector<std::vector<SqlValue>>> everyListsCells(const WorkshopController& workshop)
{
    std::vector<std::vector<std::vector<SqlValue>>> lists;
#define KORVANTA_KEEP(area, T, name, table, reader) lists.push_back(cells<T>(workshop.lists().area().name()));
    KORVANTA_AREA_TABLE_LISTS(KORVANTA_KEEP)
#undef KORVANTA_KEEP
    return lists;
}

std::vector<qint64> listedIds(const RecordListModel& list)
{
    std::vector<qint64> ids;
    for (int row = 0; row < list.rowCount(); ++row)
        ids.push_back(list.get(row).value(QStringLiteral("id")).toLongLong());
    return ids;
}

// Rows that stayed are where the patch says, and the rows it put in fill the rest.
void expectPatchTakesTheListAlong(const ListPatch& log, const std::vector<qint64>& idsBefore,
                                  const std::vector<qint64>& idsAfter)
{
    ASSERT_EQ(log.sizeBefore, idsBefore.size());
    EXPECT_EQ(idsAfter.size(), idsBefore.size() - log.removed.size() + log.inserted.size());
    const std::vector<size_t> after = log.positionsAfter();
    std::vector<bool> taken(idsAfter.size(), false);
    for (size_t position : log.inserted) {
        ASSERT_LT(position, idsAfter.size());
        taken[position] = true;
    }
    for (size_t before = 0; before < idsBefore.size(); ++before) {
        const bool removed = std::binary_search(log.removed.begin(), log.removed.end(), before);
        ASSERT_EQ(after[before] == ListPatch::kRemoved, removed) << before;
        if (removed)
            continue;
        ASSERT_LT(after[before], idsAfter.size());
        EXPECT_EQ(log.positionAfter(before), after[before]) << before;
        EXPECT_FALSE(taken[after[before]]) << before;
        taken[after[before]] = true;
        EXPECT_EQ(idsAfter[after[before]], idsBefore[before]) << before;
    }
    EXPECT_EQ(std::count(taken.begin(), taken.end(), false), 0);
    for (size_t before = 0; before < idsBefore.size(); ++before) {
        if (std::binary_search(log.removed.begin(), log.removed.end(), before)) {
            EXPECT_EQ(log.positionAfter(before), ListPatch::kRemoved) << before;
        }
    }
    // The rows read again that are no longer stored are named, and are gone from the list.
    for (qint64 id : log.deleted)
        EXPECT_EQ(std::find(idsAfter.begin(), idsAfter.end(), id), idsAfter.end()) << id;
}

void insertTicket(SqlConnection& db, const QString& ticketId, qint64 createdAt, const QString& issue = QStringLiteral("Screen"))
{
    db.execute(QStringLiteral("INSERT INTO devices (ticketId, customerName, customerPhone, deviceModel, issue, status, "
                              "estimatedCost, paid, createdAt, updatedAt, note) VALUES (?, 'Sara', '07701234567', "
                              "'Galaxy A54', ?, 0, 25000, 0, ?, ?, '')"),
               {ticketId, issue, createdAt, createdAt});
}

void insertCustomer(SqlConnection& db, const QString& name, const QString& phone)
{
    db.execute(QStringLiteral("INSERT INTO customers (name, phone) VALUES (?, ?)"), {name, phone});
}

void insertPart(SqlConnection& db, const QString& name, qint64 updatedAt)
{
    db.execute(QStringLiteral("INSERT INTO inventory_items (name, sku, quantity, unitCost, createdAt, updatedAt) "
                              "VALUES (?, ?, 3, 1000, ?, ?)"),
               {name, QStringLiteral("SKU-") + name, updatedAt, updatedAt});
}

void insertExpense(SqlConnection& db, const QString& title, bool active, qint64 firstDueAt)
{
    db.execute(QStringLiteral("INSERT INTO expenses (categoryId, title, amount, isActive, firstDueAt, createdAt, updatedAt) "
                              "VALUES (1, ?, 5000, ?, ?, 1, 1)"),
               {title, active, firstDueAt});
}

// A small workshop with a few rows in the tables the cases write to.
void seed(SqlConnection& db)
{
    SqlTransaction transaction(db);
    for (int i = 0; i < 8; ++i)
        insertTicket(db, QString::number(10000001 + i), 1'000 * (i + 1));
    insertCustomer(db, QStringLiteral("Sara"), QStringLiteral("07700000001"));
    insertCustomer(db, QStringLiteral("karwan"), QStringLiteral("07700000002"));
    insertCustomer(db, QStringLiteral("Omar"), QStringLiteral("07700000003"));
    insertCustomer(db, QStringLiteral("زينب"), QStringLiteral("07700000004"));
    insertPart(db, QStringLiteral("Battery"), 500);
    insertPart(db, QStringLiteral("screen"), 500);
    insertPart(db, QStringLiteral("Camera"), 700);
    insertExpense(db, QStringLiteral("Rent"), true, 3'000);
    insertExpense(db, QStringLiteral("Power"), true, 2'000);
    insertExpense(db, QStringLiteral("Old"), false, 9'000);
    db.execute(QStringLiteral("INSERT INTO device_payments (deviceId, amount, createdAt) VALUES (4, 500, 8), (6, 70, 9)"));
    db.execute(QStringLiteral("INSERT INTO supplier_directory (scope, name, phone, createdAt, updatedAt) "
                              "VALUES ('inventory', 'Zain Parts', '0750', 1, 1)"));
    transaction.commit();
}

void expectListsEqualTheStore(const WorkshopController& workshop)
{
    AppDatabase& store = AppDatabase::instance();
#define KORVANTA_COMPARE(area, T, name, table, reader)                                           \
    EXPECT_EQ(cells<T>(workshop.lists().area().name()), cells<T>(store.reads().reader)) << #name;
    KORVANTA_AREA_TABLE_LISTS(KORVANTA_COMPARE)
#undef KORVANTA_COMPARE
}

struct WriteCase : NamedCase
{
    std::function<void(SqlConnection& db, const QString& file)> write;
    // The list that the reload must patch rather than read whole (its model is not reset);
    // empty when the case may read whole tables.
    const char* patchedList = "";
};

// What the model testers found, through the message handler.
QStringList& modelFailures()
{
    static QStringList failures;
    return failures;
}

void captureModelFailures(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type >= QtWarningMsg && context.category && QLatin1String(context.category).startsWith(QLatin1String("qt.modeltest")))
        modelFailures().append(message);
}

// Model testers over every list of the workshop, and the lists that hold rows when watching
// starts.
struct WatchedLists
{
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
    std::vector<std::pair<const char*, RecordListModel*>> filled;
};

WatchedLists watchEveryList(WorkshopController& workshop)
{
    WatchedLists watched;
#define KORVANTA_WATCH(area, T, name, table, reader)                                             \
    watched.testers.push_back(std::make_unique<QAbstractItemModelTester>(                        \
        workshop.lists().area().name##Model(), QAbstractItemModelTester::FailureReportingMode::Warning)); \
    if (workshop.lists().area().name##Model()->rowCount() > 0)                                   \
        watched.filled.emplace_back(#name, workshop.lists().area().name##Model());
    KORVANTA_AREA_TABLE_LISTS(KORVANTA_WATCH)
#undef KORVANTA_WATCH
    return watched;
}

class ReloadAfterWrite : public WorkshopFixture, public ::testing::WithParamInterface<WriteCase>
{
protected:
    void expectListsEqualAFreshRead() { expectListsEqualTheStore(workshop()); }
};

TEST_P(ReloadAfterWrite, ListsEqualAFreshReadOfTheStore)
{
    seed(AppDatabase::instance().database());
    startUp();
    modelFailures().clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureModelFailures);
    WatchedLists watched = watchEveryList(workshop());
    auto& testers = watched.testers;
    RecordListModel* patched = nullptr;
    if (*GetParam().patchedList)
        patched = workshop().property(GetParam().patchedList).value<RecordListModel*>();
    std::optional<QSignalSpy> resets;
    if (patched)
        resets.emplace(patched, &QAbstractItemModel::modelReset);
    const std::vector<qint64> idsBefore = patched ? listedIds(*patched) : std::vector<qint64>();
    // The payments summed per ticket, built before the write, follow it.
    workshop().lists().tickets().paidSums();

    SqlConnection& db = AppDatabase::instance().database();
    GetParam().write(db, db.path());
    workshop().loadData();
    const TicketPaidSums fresh(workshop().lists().tickets().devicePayments());
    for (const DeviceModel& d : workshop().lists().tickets().devices())
        EXPECT_EQ(workshop().lists().tickets().paidSums().of(d.id.toOptional()), fresh.of(d.id.toOptional())) << d.ticketId.toString().toStdString();

    qInstallMessageHandler(previous);
    testers.clear();
    EXPECT_EQ(modelFailures(), QStringList());
    expectListsEqualAFreshRead();
    if (resets) {
        EXPECT_EQ(resets->count(), 0) << "the list was read whole";
        // What the reload says it changed takes the old list to the new one; a list it did
        // not need to read says nothing and stays as it was.
        const std::vector<qint64> idsAfter = listedIds(*patched);
        if (!patched->lastPatch())
            EXPECT_EQ(idsAfter, idsBefore);
        else
            expectPatchTakesTheListAlong(*patched->lastPatch(), idsBefore, idsAfter);
    }

    // A second reload with nothing written keeps every list as it is.
    workshop().loadData();
    expectListsEqualAFreshRead();
}

const qint64 kNewest = 1'000'000;

const WriteCase kWriteCases[] = {
        WriteCase{"InsertNewestTicket",
                  [](SqlConnection& db, const QString&) { insertTicket(db, QStringLiteral("20000001"), kNewest); },
                  "devices"},
        WriteCase{"InsertTicketBetweenTwo",
                  [](SqlConnection& db, const QString&) { insertTicket(db, QStringLiteral("20000001"), 4'500); },
                  "devices"},
        WriteCase{"UpdateTicketKeepsItsPlace",
                  [](SqlConnection& db, const QString&) {
                      db.execute(QStringLiteral("UPDATE devices SET issue = 'Battery', updatedAt = 99 WHERE ticketId = '10000004'"));
                  },
                  "devices"},
        WriteCase{"UpdateMovesTicketToTheEnd",
                  [](SqlConnection& db, const QString&) {
                      db.execute(QStringLiteral("UPDATE devices SET createdAt = 1 WHERE ticketId = '10000006'"));
                  },
                  "devices"},
        WriteCase{"UpdateMovesTicketToTheTop",
                  [](SqlConnection& db, const QString&) {
                      db.execute(QStringLiteral("UPDATE devices SET createdAt = ? WHERE ticketId = '10000002'"), {kNewest});
                  },
                  "devices"},
        WriteCase{"UpdateChangesTheRowId",
                  [](SqlConnection& db, const QString&) {
                      db.execute(QStringLiteral("UPDATE devices SET id = 500 WHERE ticketId = '10000003'"));
                  },
                  "devices"},
        WriteCase{"DeleteTicket",
                  [](SqlConnection& db, const QString&) {
                      db.execute(QStringLiteral("DELETE FROM devices WHERE ticketId = '10000005'"));
                  },
                  "devices"},
        WriteCase{"InsertThenDeleteTheSameRow",
                  [](SqlConnection& db, const QString&) {
                      insertTicket(db, QStringLiteral("20000001"), kNewest);
                      db.execute(QStringLiteral("DELETE FROM devices WHERE ticketId = '20000001'"));
                  },
                  "devices"},
        WriteCase{"SeveralTablesInOneTransaction",
                  [](SqlConnection& db, const QString&) {
                      SqlTransaction transaction(db);
                      insertTicket(db, QStringLiteral("20000001"), kNewest);
                      db.execute(QStringLiteral("INSERT INTO device_payments (deviceId, amount, createdAt) VALUES (1, 500, 7)"));
                      db.execute(QStringLiteral("UPDATE inventory_items SET quantity = 2, updatedAt = 900 WHERE name = 'Battery'"));
                      db.execute(QStringLiteral("UPDATE expenses SET isActive = 0 WHERE title = 'Rent'"));
                      transaction.commit();
                  },
                  "inventoryItems"},
        WriteCase{"PaymentsAdded",
                  [](SqlConnection& db, const QString&) {
                      db.execute(QStringLiteral("INSERT INTO device_payments (deviceId, amount, createdAt) VALUES (2, 500, 8), (2, 250, 9), (3, 100, 10)"));
                  },
                  "devicePayments"},
        WriteCase{"PaymentMovedToAnotherTicket",
                  [](SqlConnection& db, const QString&) {
                      db.execute(QStringLiteral("UPDATE device_payments SET amount = 300, deviceId = 5 WHERE deviceId = 4"));
                  },
                  "devicePayments"},
        WriteCase{"PaymentDeleted",
                  [](SqlConnection& db, const QString&) { db.execute(QStringLiteral("DELETE FROM device_payments WHERE deviceId = 6")); },
                  "devicePayments"},
        WriteCase{"ExpenseMovesBehindTheActiveOnes",
                  [](SqlConnection& db, const QString&) {
                      db.execute(QStringLiteral("UPDATE expenses SET isActive = 0, firstDueAt = 9000 WHERE title = 'Power'"));
                  },
                  "expenses"},
        WriteCase{"PartNameDecidesBetweenEqualTimes",
                  [](SqlConnection& db, const QString&) { insertPart(db, QStringLiteral("back cover"), 500); },
                  "inventoryItems"},
        WriteCase{"CustomerNamesIgnoreAsciiCase",
                  [](SqlConnection& db, const QString&) {
                      insertCustomer(db, QStringLiteral("Lana"), QStringLiteral("07700000009"));
                      insertCustomer(db, QStringLiteral("ئاراس"), QStringLiteral("07700000010"));
                  },
                  "customers"},
        WriteCase{"TicketWithFractionalTime",
                  [](SqlConnection& db, const QString&) {
                      insertTicket(db, QStringLiteral("20000001"), 0);
                      db.execute(QStringLiteral("UPDATE devices SET createdAt = 3000.5 WHERE ticketId = '20000001'"));
                  },
                  "devices"},
        // The store's order for rows with equal keys is its own: read whole.
        WriteCase{"TicketSharesItsTimeWithAnother",
                  [](SqlConnection& db, const QString&) { insertTicket(db, QStringLiteral("20000001"), 3'000); }},
        WriteCase{"CustomerSharesANameIgnoringCase",
                  [](SqlConnection& db, const QString&) {
                      insertCustomer(db, QStringLiteral("SARA"), QStringLiteral("07700000011"));
                  }},
        WriteCase{"ManyRowsInOneTransaction",
                  [](SqlConnection& db, const QString&) {
                      SqlTransaction transaction(db);
                      for (int i = 0; i < 300; ++i)
                          insertTicket(db, QString::number(30000000 + i), 2'000'000 + i);
                      db.execute(QStringLiteral("DELETE FROM devices WHERE ticketId = '10000001'"));
                      transaction.commit();
                  }},
        WriteCase{"MoreRowsThanAPatchTakes",
                  [](SqlConnection& db, const QString&) {
                      SqlTransaction transaction(db);
                      for (int i = 0; i < 100; ++i)
                          insertTicket(db, QString::number(30000000 + i), 2'000'000 + i);
                      transaction.commit();
                  }},
        WriteCase{"RolledBackTransaction",
                  [](SqlConnection& db, const QString&) {
                      SqlTransaction transaction(db);
                      insertTicket(db, QStringLiteral("20000001"), kNewest);
                      db.execute(QStringLiteral("DELETE FROM customers"));
                      transaction.rollback();
                  },
                  "devices"},
        WriteCase{"SavepointRolledBackInsideACommit",
                  [](SqlConnection& db, const QString&) {
                      SqlTransaction transaction(db);
                      insertTicket(db, QStringLiteral("20000001"), kNewest);
                      db.exec(QStringLiteral("SAVEPOINT part"));
                      insertTicket(db, QStringLiteral("20000002"), kNewest + 1);
                      db.execute(QStringLiteral("DELETE FROM devices WHERE ticketId = '10000001'"));
                      db.exec(QStringLiteral("ROLLBACK TO part"));
                      db.exec(QStringLiteral("RELEASE part"));
                      transaction.commit();
                  },
                  "devices"},
        WriteCase{"WriteThroughASecondConnection",
                  [](SqlConnection&, const QString& file) {
                      SqlConnection other(file, SqlConnection::Mode::ReadWrite);
                      insertTicket(other, QStringLiteral("20000001"), kNewest);
                      other.execute(QStringLiteral("UPDATE customers SET name = 'Aram' WHERE name = 'Omar'"));
                  }},
        WriteCase{"ReloadFromInsideATransaction",
                  [](SqlConnection& db, const QString&) {
                      insertTicket(db, QStringLiteral("20000001"), kNewest);
                      db.exec(QStringLiteral("BEGIN"));
                  }},
        WriteCase{"DirectoryNameAdded",
                  [](SqlConnection& db, const QString&) {
                      db.execute(QStringLiteral("INSERT INTO supplier_directory (scope, name, phone, createdAt, updatedAt) "
                                                "VALUES ('retail', 'Asia Cell', '0770', 2, 2)"));
                  }},
};

INSTANTIATE_TEST_SUITE_P(WriteKinds, ReloadAfterWrite, ::testing::ValuesIn(kWriteCases), CaseName());

// The tables read on worker threads while the window is built, then whatever is written
// before the start-up load takes them over: the lists show the store as it is when the load
// runs, and later reloads follow it as after any start-up.
class EarlyReadsThenWrite : public ReloadAfterWrite
{
};

TEST_P(EarlyReadsThenWrite, StartUpListsEqualAFreshReadOfTheStore)
{
    seed(AppDatabase::instance().database());
    workshop().primeStartupAppearance();
    StartupTableReads::begin(workshop(), 3);
    SqlConnection& db = AppDatabase::instance().database();
    GetParam().write(db, db.path());
    workshop().onInit();
    if (!workshop().status().isBootstrapped())
        QCoro::waitFor(qCoro(&workshop().status(), &WorkshopStatus::isBootstrappedChanged));
    expectListsEqualAFreshRead();

    insertTicket(db, QStringLiteral("40000001"), kNewest * 2);
    db.execute(QStringLiteral("UPDATE customers SET phone = '07709999999' WHERE name = 'Sara'"));
    workshop().loadData();
    expectListsEqualAFreshRead();
}

INSTANTIATE_TEST_SUITE_P(WriteKinds, EarlyReadsThenWrite, ::testing::ValuesIn(kWriteCases), CaseName());

#if defined(Q_OS_UNIX)
// The early reads time their jobs only when their logging category is switched on: a start-up
// writes nothing of them to standard error.
TEST_F(ReloadAfterWrite, EarlyReadsPrintNothingOnStandardError)
{
    seed(AppDatabase::instance().database());
    QTemporaryFile captured;
    ASSERT_TRUE(captured.open());
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ASSERT_GE(saved, 0);
    ASSERT_GE(::dup2(captured.handle(), STDERR_FILENO), 0);
    workshop().primeStartupAppearance();
    StartupTableReads::begin(workshop(), 3);
    workshop().onInit();
    if (!workshop().status().isBootstrapped())
        QCoro::waitFor(qCoro(&workshop().status(), &WorkshopStatus::isBootstrappedChanged));
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    QFile written(captured.fileName());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    EXPECT_FALSE(text.startsWith("job ") || text.contains("\njob ")) << text.toStdString();
}
#endif

// Nothing written meanwhile: the start-up takes the early reads as they are, and the next
// reload after a write patches the list it touched rather than reading it whole.
TEST_F(ReloadAfterWrite, StartUpTakesTheEarlyReadsAndLaterReloadsPatch)
{
    seed(AppDatabase::instance().database());
    workshop().primeStartupAppearance();
    StartupTableReads::begin(workshop(), 3);
    QSignalSpy reloaded(&workshop(), &WorkshopController::tablesReloaded);
    workshop().onInit();
    if (!workshop().status().isBootstrapped())
        QCoro::waitFor(qCoro(&workshop().status(), &WorkshopStatus::isBootstrappedChanged));
    EXPECT_FALSE(StartupTableReads::takeFrom(workshop()));
    expectListsEqualAFreshRead();
    ASSERT_EQ(reloaded.count(), 1);
    // Every list but those read on their first use.
    QStringList everyTable;
#define KORVANTA_TABLE_NAME(T, name, table, reader)                                              \
    if (!kReadOnFirstUse<T> && !everyTable.contains(QLatin1String(table)))                       \
        everyTable.append(QStringLiteral(table));
    KORVANTA_TABLE_LISTS(KORVANTA_TABLE_NAME)
#undef KORVANTA_TABLE_NAME
    EXPECT_EQ(reloaded.at(0).at(0).toStringList(), everyTable);

    auto* devices = workshop().lists().tickets().property("devices").value<RecordListModel*>();
    ASSERT_TRUE(devices);
    QSignalSpy resets(devices, &QAbstractItemModel::modelReset);
    insertTicket(AppDatabase::instance().database(), QStringLiteral("20000001"), kNewest);
    workshop().loadData();
    EXPECT_EQ(resets.count(), 0) << "the list was read whole";
    expectListsEqualAFreshRead();
}

// A write over more rows of a long list than a short one patches that keeps their order (a technician renamed
// on many tickets) is read row by row; one that would move as many rows through the list is
// read whole. Both leave the list equal to the store.
TEST_F(ReloadAfterWrite, ManyRowsChangedInPlaceOfALongListArePatched)
{
    SqlConnection& db = AppDatabase::instance().database();
    {
        SqlTransaction transaction(db);
        for (int i = 0; i < 1600; ++i)
            insertTicket(db, QString::number(40000000 + i), 10'000 + i);
        transaction.commit();
    }
    startUp();
    auto* devices = workshop().lists().tickets().property("devices").value<RecordListModel*>();
    ASSERT_TRUE(devices);
    QSignalSpy resets(devices, &QAbstractItemModel::modelReset);
    db.execute(QStringLiteral("UPDATE devices SET technicianName = 'Rebin', updatedAt = 99 WHERE id % 20 = 0"));
    workshop().loadData();
    EXPECT_EQ(resets.count(), 0) << "the list was read whole";
    ASSERT_TRUE(devices->lastPatch());
    EXPECT_EQ(devices->lastPatch()->changed.size(), 80u);
    expectListsEqualAFreshRead();

    // The same number of rows moved to the other end of the list.
    db.execute(QStringLiteral("UPDATE devices SET createdAt = 5000000 - createdAt WHERE id % 20 = 0"));
    workshop().loadData();
    EXPECT_EQ(resets.count(), 1) << "the moved rows were patched one at a time";
    expectListsEqualAFreshRead();
}

// A customer renamed goes where a whole read of the store puts the new name, whether it stays,
// moves by a row or a few, or crosses the list; and renamed back, back where it was. Each case
// runs with nothing following the list's rows, then with a view's tester over them: both
// patch the list, rather than reading it whole, into the order a whole read gives.
struct RenameCase : NamedCase
{
    const char* from;
    const char* to;
};

class CustomerRenamed : public WorkshopFixture, public ::testing::WithParamInterface<RenameCase>
{
};

TEST_P(CustomerRenamed, TheListEndsInTheOrderOfAWholeRead)
{
    SqlConnection& db = AppDatabase::instance().database();
    {
        const QStringList names = {QStringLiteral("Aram"),  QStringLiteral("Bana"),    QStringLiteral("Chra"),
                                   QStringLiteral("Dara"),  QStringLiteral("Esta"),    QStringLiteral("Frmesk"),
                                   QStringLiteral("Goran"), QStringLiteral("Hemin"),   QStringLiteral("Ivan"),
                                   QStringLiteral("Jwan"),  QStringLiteral("Karwan"),  QStringLiteral("Lana"),
                                   QStringLiteral("Mardin"), QStringLiteral("Nali"),   QStringLiteral("Omed"),
                                   QStringLiteral("Peshraw"), QStringLiteral("Rebaz"), QStringLiteral("Sirwan"),
                                   QStringLiteral("Twana"), QStringLiteral("Zana"),    QStringLiteral("زينب")};
        SqlTransaction transaction(db);
        for (qsizetype i = 0; i < names.size(); ++i)
            insertCustomer(db, names[i], QStringLiteral("0770%1").arg(i, 7, 10, QLatin1Char('0')));
        transaction.commit();
    }
    startUp();
    auto* customers = workshop().lists().tickets().property("customers").value<RecordListModel*>();
    ASSERT_TRUE(customers);
    QSignalSpy resets(customers, &QAbstractItemModel::modelReset);
    const auto rename = [&](const QString& from, const QString& to) {
        const std::vector<qint64> idsBefore = listedIds(*customers);
        db.execute(QStringLiteral("UPDATE customers SET name = ? WHERE name = ?"), {to, from});
        workshop().loadData();
        expectListsEqualTheStore(workshop());
        ASSERT_TRUE(customers->lastPatch()) << from.toStdString() << " -> " << to.toStdString();
        expectPatchTakesTheListAlong(*customers->lastPatch(), idsBefore, listedIds(*customers));
    };
    const QString from = QString::fromUtf8(GetParam().from);
    const QString to = QString::fromUtf8(GetParam().to);
    rename(from, to);
    rename(to, from);

    modelFailures().clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureModelFailures);
    {
        const QAbstractItemModelTester tester(customers, QAbstractItemModelTester::FailureReportingMode::Warning);
        rename(from, to);
        rename(to, from);
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(modelFailures(), QStringList());
    EXPECT_EQ(resets.count(), 0) << "the list was read whole";
}

INSTANTIATE_TEST_SUITE_P(
    Renames, CustomerRenamed,
    ::testing::Values(RenameCase{"KeepsItsPlace", "Hemin", "Hemin Ali"}, RenameCase{"OneRowDown", "Hemin", "Iz"},
                      RenameCase{"OneRowUp", "Hemin", "Ga"}, RenameCase{"AFewRowsDown", "Chra", "Gz"},
                      RenameCase{"AFewRowsUp", "Lana", "Frz"}, RenameCase{"FromTheBottomToTheTop", "زينب", "Aa"},
                      RenameCase{"FromTheTopToTheBottom", "Aram", "Zz"}, RenameCase{"AcrossTheList", "Sirwan", "Bz"},
                      RenameCase{"CaseIgnored", "Dara", "bz"},
                      // The same name as another: the older customer comes first.
                      RenameCase{"SharesANameWithAnOlderOne", "Zana", "Aram"},
                      RenameCase{"SharesANameWithANewerOne", "Aram", "Zana"}),
    CaseName());

// Tickets a write changed in a way it knows exactly (a technician renamed on many of them)
// are changed in the list by the reload instead of being read back; anything else written to
// the table since its last look makes it read them back. Either way the list ends equal to a
// fresh read of the store.
struct InPlaceCase : NamedCase
{
    // Run after the noted write and before the reload; empty for none.
    const char* alsoWritten = "";
    // The reload runs inside a transaction of its caller.
    bool insideTransaction = false;
};

class TicketsChangedInPlace : public WorkshopFixture, public ::testing::WithParamInterface<InPlaceCase>
{
};

TEST_P(TicketsChangedInPlace, TheReloadLeavesTheListEqualToAFreshRead)
{
    SqlConnection& db = AppDatabase::instance().database();
    seed(db);
    startUp();
    auto* devices = workshop().lists().tickets().property("devices").value<RecordListModel*>();
    ASSERT_TRUE(devices);
    QSignalSpy resets(devices, &QAbstractItemModel::modelReset);
    const std::vector<qint64> noted = {2, 5, 7};
    db.execute(QStringLiteral("UPDATE devices SET technicianName = 'Rebin', technicianPhone = '0750', updatedAt = 77 "
                              "WHERE id IN (2, 5, 7)"));
    if (*GetParam().alsoWritten)
        db.exec(QString::fromLatin1(GetParam().alsoWritten));
    workshop().listReads().noteTicketsChangedInPlace(noted, [](DeviceModel& ticket) {
        ticket.technicianName = QStringLiteral("Rebin");
        ticket.technicianPhone = QStringLiteral("0750");
        ticket.updatedAt = 77;
    });
    if (GetParam().insideTransaction) {
        SqlTransaction transaction(db);
        workshop().loadData();
        transaction.commit();
    } else {
        workshop().loadData();
    }
    expectListsEqualTheStore(workshop());
    if (!*GetParam().alsoWritten && !GetParam().insideTransaction) {
        EXPECT_EQ(resets.count(), 0) << "the list was read whole";
        ASSERT_TRUE(devices->lastPatch());
        EXPECT_EQ(devices->lastPatch()->changed.size(), noted.size());
        EXPECT_TRUE(devices->lastPatch()->inserted.empty());
    }

    // The note served one reload: the same tickets written again later are read back.
    db.execute(QStringLiteral("UPDATE devices SET note = 'call first', updatedAt = 78 WHERE id IN (2, 5, 7)"));
    workshop().loadData();
    expectListsEqualTheStore(workshop());
}

INSTANTIATE_TEST_SUITE_P(
    Writes, TicketsChangedInPlace,
    ::testing::Values(InPlaceCase{{"NothingElseWritten"}},
                      InPlaceCase{{"ANotedTicketWrittenAgain"}, "UPDATE devices SET note = 'again' WHERE id = 5"},
                      InPlaceCase{{"ANotedTicketDeleted"}, "DELETE FROM devices WHERE id = 7"},
                      InPlaceCase{{"AnotherTicketWritten"}, "UPDATE devices SET note = 'other' WHERE id = 3"},
                      InPlaceCase{{"ATicketAdded"},
                                  "INSERT INTO devices (ticketId, customerName, customerPhone, deviceModel, issue, status, "
                                  "estimatedCost, paid, createdAt, updatedAt, note) VALUES ('20000001', 'Sara', '0770', "
                                  "'A10', 'Screen', 0, 0, 0, 99000, 99000, '')"},
                      InPlaceCase{{"ReloadInsideACallersTransaction"}, "", true}),
    CaseName());

// Whether the early reads still hold when the load comes: only while nothing at all reached
// the store after they began; else the load reads the store itself.
struct EarlyReadCase : NamedCase
{
    std::function<void(SqlConnection& db, const QString& file)> write;
    bool holds = false;
};

class EarlyReadsHold : public WorkshopFixture, public ::testing::WithParamInterface<EarlyReadCase>
{
};

TEST_P(EarlyReadsHold, OnlyWhileTheStoreIsAsTheyFoundIt)
{
    SqlConnection& db = AppDatabase::instance().database();
    seed(db);
    workshop().primeStartupAppearance();
    // Unwritten, the reads hold however many threads share them; a write is made once.
    const std::vector<int> threadCounts = GetParam().write ? std::vector<int>{2} : std::vector<int>{1, 2, 40};
    for (const int threads : threadCounts) {
        SCOPED_TRACE(threads);
        StartupTableReads::begin(workshop(), threads);
        // Begun once: a second call keeps the reads running.
        StartupTableReads::begin(workshop(), threads);
        if (GetParam().write)
            GetParam().write(db, db.path());
        std::unique_ptr<StartupTableReads> reads = StartupTableReads::takeFrom(workshop());
        ASSERT_TRUE(reads);
        EXPECT_FALSE(StartupTableReads::takeFrom(workshop()));
        SqlTransaction snapshot(db, SqlTransaction::Kind::Deferred);
        ASSERT_EQ(reads->finish(db), GetParam().holds);
        if (!GetParam().holds)
            continue;
        AppDatabase& store = AppDatabase::instance();
        ASSERT_TRUE(reads->reads().devices);
        EXPECT_EQ(cells<DeviceModel>(reads->reads().devices->records), cells<DeviceModel>(store.reads().getDevices()));
        ASSERT_TRUE(reads->reads().customers);
        EXPECT_EQ(cells<CustomerModel>(reads->reads().customers->records), cells<CustomerModel>(store.reads().getCustomers()));
        ASSERT_TRUE(reads->reads().inventoryItems);
        EXPECT_EQ(reads->reads().inventoryItems->maxId, 3);
        EXPECT_EQ(reads->reads().inventoryItems->keys.rows(), 3u);
        // The directories are read by the load itself.
        EXPECT_FALSE(reads->reads().inventorySupplierDirectory);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Writes, EarlyReadsHold,
    ::testing::Values(
        EarlyReadCase{"NothingWritten", nullptr, true},
        EarlyReadCase{"ATicketThroughTheStore",
                      [](SqlConnection& db, const QString&) { insertTicket(db, QStringLiteral("20000001"), kNewest); }},
        EarlyReadCase{"ASettingThroughTheStore",
                      [](SqlConnection&, const QString&) {
                          AppDatabase::instance().saveSetting(QStringLiteral("workshopName"), QStringLiteral("Zana"));
                      }},
        EarlyReadCase{"ARowThroughAnotherConnection",
                      [](SqlConnection&, const QString& file) {
                          SqlConnection other(file, SqlConnection::Mode::ReadWrite);
                          insertCustomer(other, QStringLiteral("Aram"), QStringLiteral("07700000020"));
                      }},
        EarlyReadCase{"ATableThroughAnotherConnection",
                      [](SqlConnection&, const QString& file) {
                          SqlConnection other(file, SqlConnection::Mode::ReadWrite);
                          other.exec(QStringLiteral("CREATE TABLE scratch (id INTEGER PRIMARY KEY)"));
                      }},
        // Rows that came and went again still count: the reads may have seen either.
        EarlyReadCase{"ARowWrittenAndTakenBack",
                      [](SqlConnection& db, const QString&) {
                          insertTicket(db, QStringLiteral("20000001"), kNewest);
                          db.execute(QStringLiteral("DELETE FROM devices WHERE ticketId = '20000001'"));
                      }}),
    CaseName());

// Tables large enough to be read in parts by several threads: the parts joined give what one
// read gives, row for row and with the same order keys, whatever the times look like where
// the parts meet (runs of one time, rows whose time is older than their row id says, a stored
// time that reads into its record as another value, ids deleted in between).
struct PartedReadCase : NamedCase
{
    std::function<qint64(int row)> createdAt;
    std::function<void(SqlConnection& db)> damage;
};

class EarlyReadsInParts : public WorkshopFixture, public ::testing::WithParamInterface<PartedReadCase>
{
};

TEST_P(EarlyReadsInParts, JoinAsOneReadOfTheTable)
{
    constexpr int kTickets = 40'000;
    SqlConnection& db = AppDatabase::instance().database();
    {
        SqlTransaction transaction(db);
        for (int i = 0; i < kTickets; ++i)
            insertTicket(db, QString::number(10'000'000 + i), GetParam().createdAt(i));
        for (int i = 0; i < kTickets / 2; ++i)
            db.execute(QStringLiteral("INSERT INTO device_payments (deviceId, amount, createdAt) VALUES (?, 1000, ?)"),
                       {qint64(i % 977 + 1), GetParam().createdAt(i)});
        if (GetParam().damage)
            GetParam().damage(db);
        transaction.commit();
    }
    workshop().primeStartupAppearance();
    StartupTableReads::begin(workshop(), 3);
    std::unique_ptr<StartupTableReads> reads = StartupTableReads::takeFrom(workshop());
    ASSERT_TRUE(reads);
    SqlTransaction snapshot(db, SqlTransaction::Kind::Deferred);
    ASSERT_TRUE(reads->finish(db));
    const auto expectOneRead = [&db]<typename T>(const std::optional<EarlyTableRead<T>>& read, const char* table) {
        SCOPED_TRACE(table);
        ASSERT_TRUE(read);
        const TableOrder& order = tableOrder(QString::fromLatin1(table));
        EarlyTableRead<T> whole{{}, OrderKeys(&order), 0};
        whole.records = readTableRows<T>(db, order, &whole.keys, &whole.maxId);
        EXPECT_GT(whole.records.size(), 10'000u);
        EXPECT_EQ(cells<T>(read->records), cells<T>(whole.records));
        EXPECT_EQ(read->maxId, whole.maxId);
        EXPECT_EQ(read->keys.rows(), whole.keys.rows());
        EXPECT_EQ(read->keys.isStrict(), whole.keys.isStrict());
        ASSERT_EQ(read->keys.isKept(), whole.keys.isKept());
        if (whole.keys.isKept()) {
            for (size_t i = 0; i < whole.keys.rows(); ++i)
                ASSERT_EQ(order.compare(read->keys.row(i), whole.keys.row(i)), 0) << i;
        }
    };
    expectOneRead(reads->reads().devices, "devices");
    expectOneRead(reads->reads().devicePayments, "device_payments");
}

INSTANTIATE_TEST_SUITE_P(
    Times, EarlyReadsInParts,
    ::testing::Values(
        PartedReadCase{"InTheOrderOfTheirIds", [](int row) { return qint64(row) * 1'000; }, nullptr},
        // Seven rows to a time: a part's bound falls inside a run.
        PartedReadCase{"InRunsOfOneTime", [](int row) { return qint64(row / 7) * 1'000; }, nullptr},
        // Every tenth row older than its neighbours, so the ids' order is not the times'.
        PartedReadCase{"OutOfTheIdsOrder",
                       [](int row) { return row % 10 == 0 ? qint64(40'000 - row) * 1'000 : qint64(row) * 1'000; },
                       nullptr},
        // The lower half of the ids newer than the upper half, each half in the ids' order: no
        // part holds a row out of order, but two parts meet out of order.
        PartedReadCase{"HalvesInTheWrongOrder",
                       [](int row) { return qint64(row < 20'000 ? row + 40'000 : row - 20'000) * 1'000; }, nullptr},
        PartedReadCase{"WithDeletedIdsAndAStoredFraction", [](int row) { return qint64(row) * 1'000; },
                       [](SqlConnection& db) {
                           db.execute(QStringLiteral("DELETE FROM devices WHERE id BETWEEN 12000 AND 17000"));
                           db.execute(QStringLiteral("UPDATE devices SET createdAt = 20000500.5 WHERE id = 20001"));
                           db.execute(QStringLiteral("UPDATE device_payments SET createdAt = 9000000.25 WHERE id = 9001"));
                       }},
        // Ids at the two ends of what SQLite holds: the reach between them is no row count.
        PartedReadCase{"WithIdsAtBothEndsOfTheirRange", [](int row) { return qint64(row) * 1'000; },
                       [](SqlConnection& db) {
                           db.execute(QStringLiteral("UPDATE devices SET id = 9223372036854775807 WHERE id = 40000"));
                           db.execute(QStringLiteral("UPDATE devices SET id = -9223372036854775807 - 1 WHERE id = 1"));
                           db.execute(QStringLiteral("UPDATE device_payments SET id = 9223372036854775807 WHERE id = 20000"));
                       }}),
    CaseName());

// A reload while the start-up waits for its early reads (a write in between) reads the store
// itself, and the start-up's own load still shows the store as it is.
TEST_F(ReloadAfterWrite, AReloadWhileTheStartUpWaitsForTheEarlyReads)
{
    SqlConnection& db = AppDatabase::instance().database();
    seed(db);
    workshop().primeStartupAppearance();
    StartupTableReads::begin(workshop(), 2);
    workshop().onInit();
    insertTicket(db, QStringLiteral("20000001"), kNewest);
    workshop().loadData();
    expectListsEqualAFreshRead();
    if (!workshop().status().isBootstrapped())
        QCoro::waitFor(qCoro(&workshop().status(), &WorkshopStatus::isBootstrappedChanged));
    EXPECT_FALSE(StartupTableReads::takeFrom(workshop()));
    expectListsEqualAFreshRead();
}

// A store that already holds a row at the largest id SQLite takes (written before restores
// refused such ids): the start-up reads it in no more parts than its threads share out, and
// the store opens with every row listed.
TEST_F(ReloadAfterWrite, AStoreHoldingTheLargestRowIdOpensWithItsReadsBoundedByTheThreads)
{
    SqlConnection& db = AppDatabase::instance().database();
    seed(db);
    {
        SqlTransaction transaction(db);
        for (int i = 0; i < 20'000; ++i)
            insertTicket(db, QString::number(20'000'000 + i), qint64(i) * 1'000);
        db.execute(QStringLiteral("UPDATE devices SET id = 9223372036854775807 WHERE id = (SELECT max(id) FROM devices)"));
        db.execute(QStringLiteral("INSERT INTO device_payments (id, deviceId, amount, createdAt) VALUES (9223372036854775807, 1, 5, 1)"));
        // Two rows whose ids reach over the whole range, in a table of few columns.
        db.execute(QStringLiteral("INSERT INTO external_debt_payments (id, externalDebtId, amount, createdAt) "
                                  "VALUES (1, 1, 5, 1), (9223372036854775807, 1, 5, 2)"));
        transaction.commit();
    }
    size_t tables = 0;
#define KORVANTA_COUNT_TABLE(T, name, table, reader) tables += kReadOnFirstUse<T> ? 0 : 1;
    KORVANTA_TABLE_LISTS(KORVANTA_COUNT_TABLE)
#undef KORVANTA_COUNT_TABLE
    constexpr int kThreads = 4;
    workshop().primeStartupAppearance();
    StartupTableReads::begin(workshop(), kThreads);
    const auto* reads = workshop().findChild<StartupTableReads*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(reads);
    // Each table once, and the parts of the large ones no more than the threads' share.
    EXPECT_LE(reads->plannedReads(), tables + size_t(kThreads) * 4) << "tables " << tables;
    workshop().onInit();
    if (!workshop().status().isBootstrapped())
        QCoro::waitFor(qCoro(&workshop().status(), &WorkshopStatus::isBootstrappedChanged));
    EXPECT_TRUE(workshop().status().isBootstrapped());
    EXPECT_FALSE(StartupTableReads::takeFrom(workshop()));
    expectListsEqualAFreshRead();
    EXPECT_EQ(workshop().lists().tickets().devices().size(), 20'008u);
    bool listed = false;
    for (const DeviceModel& d : workshop().lists().tickets().devices())
        listed = listed || d.id == std::numeric_limits<qint64>::max();
    EXPECT_TRUE(listed);
}

// A controller that ends while its early reads run stops them and waits for their threads;
// the next start-up reads the store as usual.
TEST_F(ReloadAfterWrite, EndingWhileTheEarlyReadsRunStopsThem)
{
    seed(AppDatabase::instance().database());
    workshop().primeStartupAppearance();
    StartupTableReads::begin(workshop(), 2);
    WorkshopController::setQmlInstance(nullptr);
    controller.reset();
    startUp();
    expectListsEqualAFreshRead();
}

// A reload from inside a transaction that is then rolled back must not leave the lists
// showing what the rollback took away.
TEST_F(ReloadAfterWrite, ReloadInsideATransactionThatRollsBackLeavesNoTrace)
{
    seed(AppDatabase::instance().database());
    startUp();
    SqlConnection& db = AppDatabase::instance().database();
    {
        SqlTransaction transaction(db);
        insertTicket(db, QStringLiteral("20000001"), kNewest);
        workshop().loadData();
        transaction.rollback();
    }
    workshop().loadData();
    expectListsEqualAFreshRead();
}

TEST_F(ReloadAfterWrite, ReportsTheTablesItBroughtUpToDate)
{
    seed(AppDatabase::instance().database());
    startUp();
    QSignalSpy reloaded(&workshop(), &WorkshopController::tablesReloaded);
    SqlConnection& db = AppDatabase::instance().database();
    {
        SqlTransaction transaction(db);
        insertTicket(db, QStringLiteral("20000001"), kNewest);
        db.execute(QStringLiteral("UPDATE expenses SET amount = 1 WHERE title = 'Rent'"));
        transaction.commit();
    }
    workshop().loadData();
    workshop().loadData();
    ASSERT_EQ(reloaded.count(), 1);
    EXPECT_EQ(reloaded.at(0).at(0).toStringList(), (QStringList{QStringLiteral("devices"), QStringLiteral("expenses")}));
}

// Each list follows the writes to its own table and to no other: one row of a table written
// (its values kept) reloads that table's lists alone, whichever table it is, and the lists
// read on their first use, not read yet, stay unread.
TEST_F(ReloadAfterWrite, AWriteToOneTableReloadsThatTablesListsAlone)
{
    seed(AppDatabase::instance().database());
    startUp();
    SqlConnection& db = AppDatabase::instance().database();
    QStringList listed;
    QStringList readFirstOnUse;
#define KORVANTA_TABLE_NAME(T, name, table, reader)                                              \
    if (!listed.contains(QLatin1String(table)))                                                  \
        listed.append(QStringLiteral(table));                                                    \
    if (kReadOnFirstUse<T>)                                                                      \
        readFirstOnUse.append(QStringLiteral(table));
    KORVANTA_TABLE_LISTS(KORVANTA_TABLE_NAME)
#undef KORVANTA_TABLE_NAME
    QSignalSpy reloaded(&workshop(), &WorkshopController::tablesReloaded);
    QStringList written;
    for (const QString& table : listed) {
        if (db.queryCount(QStringLiteral("SELECT count(*) FROM %1").arg(table)) == 0)
            continue;
        db.execute(QStringLiteral("UPDATE %1 SET id = id WHERE id = (SELECT min(id) FROM %1)").arg(table));
        reloaded.clear();
        workshop().loadData();
        written.append(table);
        if (readFirstOnUse.contains(table)) {
            EXPECT_EQ(reloaded.count(), 0) << table.toStdString() << " is not read yet";
            continue;
        }
        ASSERT_EQ(reloaded.count(), 1) << table.toStdString();
        EXPECT_EQ(reloaded.at(0).at(0).toStringList(), QStringList{table});
    }
    // The seed's tables, a directory two lists read among them.
    for (const char* table : {"devices", "customers", "device_payments", "inventory_items", "expenses", "supplier_directory"})
        EXPECT_TRUE(written.contains(QLatin1String(table))) << table << " had no row to write";
    expectListsEqualAFreshRead();
}

void insertSaleLine(SqlConnection& db, qint64 saleId, const QString& product, qint64 createdAt)
{
    db.execute(QStringLiteral("INSERT INTO retail_sale_items (saleId, productId, productName, productSku, quantity, costPrice, "
                              "sellPrice, lineTotal, lineCost, lineProfit, createdAt) VALUES (?, 1, ?, '', 2, 500, 750, "
                              "1500, 1000, 500, ?)"),
               {saleId, product, createdAt});
}

// A cashier sale's lines are read when first asked for, not by the start-up; from then on
// the list follows its table as the others do, whatever was written before that first use.
struct FirstUseCase : NamedCase
{
    // Runs with the lines not yet read; `lines` asks for them (the first use).
    std::function<void(SqlConnection& db, WorkshopController& workshop, const std::function<void()>& lines)> steps;
};

class SaleLinesOnFirstUse : public WorkshopFixture, public ::testing::WithParamInterface<FirstUseCase>
{
};

TEST_P(SaleLinesOnFirstUse, ListEqualsTheStoreAfterTheNextReload)
{
    SqlConnection& db = AppDatabase::instance().database();
    seed(db);
    insertSaleLine(db, 1, QStringLiteral("Cable"), 1'000);
    insertSaleLine(db, 1, QStringLiteral("Charger"), 1'000);
    QSignalSpy reloaded(&workshop(), &WorkshopController::tablesReloaded);
    startUp();
    ASSERT_GE(reloaded.count(), 1);
    for (const QList<QVariant>& reload : reloaded)
        EXPECT_FALSE(reload.at(0).toStringList().contains(QStringLiteral("retail_sale_items")));

    size_t seen = 0;
    GetParam().steps(db, workshop(), [&] { seen = workshop().lists().retail().retailSaleItems().size(); });
    workshop().loadData();
    expectListsEqualTheStore(workshop());
    EXPECT_GE(seen, 2u);
    workshop().loadData();
    expectListsEqualTheStore(workshop());
}

INSTANTIATE_TEST_SUITE_P(
    Writes, SaleLinesOnFirstUse,
    ::testing::Values(
        FirstUseCase{"AskedBeforeAnyWrite",
                     [](SqlConnection& db, WorkshopController&, const std::function<void()>& lines) {
                         lines();
                         insertSaleLine(db, 2, QStringLiteral("Case"), kNewest);
                     }},
        // The first read already holds the new line that the next reload's notes name.
        FirstUseCase{"AskedBetweenAWriteAndItsReload",
                     [](SqlConnection& db, WorkshopController&, const std::function<void()>& lines) {
                         insertSaleLine(db, 2, QStringLiteral("Case"), kNewest);
                         db.execute(QStringLiteral("UPDATE retail_sale_items SET quantity = 3 WHERE productName = 'Cable'"));
                         lines();
                     }},
        // The first read saw a line that the rollback then took away.
        FirstUseCase{"AskedInsideATransactionThatRollsBack",
                     [](SqlConnection& db, WorkshopController&, const std::function<void()>& lines) {
                         SqlTransaction transaction(db);
                         insertSaleLine(db, 2, QStringLiteral("Case"), kNewest);
                         db.execute(QStringLiteral("DELETE FROM retail_sale_items WHERE productName = 'Cable'"));
                         lines();
                         transaction.rollback();
                     }},
        FirstUseCase{"WrittenAndReloadedBeforeTheFirstUse",
                     [](SqlConnection& db, WorkshopController& workshop, const std::function<void()>& lines) {
                         insertSaleLine(db, 2, QStringLiteral("Case"), kNewest);
                         workshop.loadData();
                         lines();
                     }}),
    CaseName());

} // namespace

// The store replaced whole through another connection, as a restore's import writes it: every
// table the seed filled holds other rows, fewer or more, and none of them is empty.
void replaceWhole(const QString& file)
{
    SqlConnection other(file, SqlConnection::Mode::ReadWrite);
    SqlTransaction transaction(other);
    for (const char* table : {"devices", "customers", "device_payments", "inventory_items", "expenses", "supplier_directory"})
        other.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    for (int i = 0; i < 5; ++i)
        insertTicket(other, QString::number(30000001 + i), 2'000 * (i + 1), QStringLiteral("Charging port"));
    insertCustomer(other, QStringLiteral("Hawre"), QStringLiteral("07500000001"));
    insertCustomer(other, QStringLiteral("Lana"), QStringLiteral("07500000002"));
    for (const char* part : {"Speaker", "Glass", "Flex", "Board"})
        insertPart(other, QLatin1String(part), 900);
    insertExpense(other, QStringLiteral("Internet"), true, 4'000);
    other.execute(QStringLiteral("INSERT INTO device_payments (deviceId, amount, createdAt) VALUES (2, 300, 10), (3, 40, 11), (5, 9, 12)"));
    other.execute(QStringLiteral("INSERT INTO supplier_directory (scope, name, phone, createdAt, updatedAt) "
                                 "VALUES ('inventory', 'Kurdistan Mobile', '0751', 2, 2)"));
    transaction.commit();
}

// After the store was replaced whole, the reload reads the tables a group at a time and puts
// each group's lists in place as it comes, announced as a reload of those tables: the lists
// end as a fresh read of the store gives them, each table announced once and only once its
// list holds the new rows, and no list that the old or the new store fills is ever empty
// meanwhile, whatever is written between two groups.
struct RestoreReloadCase : NamedCase
{
    // Written once, right after the first group's lists were put in place and announced;
    // none when empty.
    std::function<void(SqlConnection& db, const QString& file)> betweenGroups;
};

class ReloadAfterRestore : public WorkshopFixture, public ::testing::WithParamInterface<RestoreReloadCase>
{
protected:
    void expectListsEqualAFreshRead() { expectListsEqualTheStore(workshop()); }
};

TEST_P(ReloadAfterRestore, ListsEqualAFreshReadAndNoneIsEmptyMeanwhile)
{
    SqlConnection& db = AppDatabase::instance().database();
    seed(db);
    startUp();
    modelFailures().clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureModelFailures);
    WatchedLists watched = watchEveryList(workshop());
    auto& testers = watched.testers;
    const auto& filled = watched.filled;
    ASSERT_GE(filled.size(), 5u);

    replaceWhole(db.path());
    QStringList emptied;
    const auto lookForEmptyLists = [&] {
        for (const auto& [name, list] : filled)
            if (list->rowCount() == 0 && !emptied.contains(QLatin1String(name)))
                emptied.append(QLatin1String(name));
    };
    QHash<QString, int> resets;
    bool written = false;
    for (const auto& [name, list] : filled) {
        QObject::connect(list, &QAbstractItemModel::modelReset, list, [&, name = name] {
            ++resets[QLatin1String(name)];
            lookForEmptyLists();
        });
    }
    // What each announcement names, and the tables it named while their lists still differed
    // from the store.
    QHash<QString, int> announced;
    QStringList announcedStale;
    int announcements = 0;
    QObject::connect(&workshop(), &WorkshopController::tablesReloaded, &workshop(), [&](const QStringList& tables) {
        ++announcements;
        AppDatabase& store = AppDatabase::instance();
        for (const QString& table : tables)
            ++announced[table];
#define KORVANTA_FRESH(area, T, name, table, reader)                                             \
        if (tables.contains(QLatin1String(table)) && cells<T>(workshop().lists().area().name()) != cells<T>(store.reads().reader)) \
            announcedStale.append(QLatin1String(#name));
        KORVANTA_AREA_TABLE_LISTS(KORVANTA_FRESH)
#undef KORVANTA_FRESH
        if (GetParam().betweenGroups && !written) {
            written = true;
            GetParam().betweenGroups(db, db.path());
        }
    });
    // Every turn of the event loop while the groups are read, as a page would paint.
    QTimer turns;
    turns.setInterval(0);
    QObject::connect(&turns, &QTimer::timeout, &turns, lookForEmptyLists);
    turns.start();
    QCoro::waitFor(StartupTableReads::readInGroups(workshop(), 2, 1));
    turns.stop();
    if (!GetParam().betweenGroups) {
        EXPECT_GE(announcements, 2) << "the lists were not put in place group by group";
    }
    workshop().loadData();
    lookForEmptyLists();
    EXPECT_FALSE(StartupTableReads::takeFrom(workshop()));
    for (const auto& [name, list] : filled)
        QObject::disconnect(list, &QAbstractItemModel::modelReset, list, nullptr);
    qInstallMessageHandler(previous);
    testers.clear();
    EXPECT_EQ(modelFailures(), QStringList());
    EXPECT_EQ(emptied, QStringList());
    EXPECT_EQ(announcedStale, QStringList());
    expectListsEqualAFreshRead();
    EXPECT_EQ(workshop().lists().tickets().devices().size(), GetParam().betweenGroups ? 6u : 5u);
    for (const char* table : {"devices", "customers", "device_payments", "inventory_items", "expenses", "supplier_directory"})
        EXPECT_GE(announced.value(QLatin1String(table)), 1) << table;
    if (!GetParam().betweenGroups) {
        // Each list read once and each table told once, as one reload of them all would.
        for (auto it = resets.cbegin(); it != resets.cend(); ++it)
            EXPECT_EQ(it.value(), 1) << it.key().toStdString();
        for (auto it = announced.cbegin(); it != announced.cend(); ++it)
            EXPECT_EQ(it.value(), 1) << it.key().toStdString();
    }
    // A fresh controller's load of the same store lists the same rows.
    const std::vector<std::vector<std::vector<SqlValue>>> before = everyListsCells(workshop());
    WorkshopController::setQmlInstance(nullptr);
    controller.reset();
    startUp();
    EXPECT_EQ(before, everyListsCells(workshop()));
}

INSTANTIATE_TEST_SUITE_P(
    Writes, ReloadAfterRestore,
    ::testing::Values(RestoreReloadCase{"NothingWrittenMeanwhile", nullptr},
                      RestoreReloadCase{"ATicketSavedBetweenTwoGroups",
                                        [](SqlConnection& db, const QString&) {
                                            insertTicket(db, QStringLiteral("40000001"), kNewest);
                                        }},
                      RestoreReloadCase{"ATicketFromAnotherConnectionBetweenTwoGroups",
                                        [](SqlConnection&, const QString& file) {
                                            SqlConnection other(file, SqlConnection::Mode::ReadWrite);
                                            insertTicket(other, QStringLiteral("40000001"), kNewest);
                                        }}),
    CaseName());

namespace {

// A restore mostly brings back the rows the lists already hold. After the store was written
// through another connection, as a restore's import writes it, the reload takes the rows that
// differ into each list as a patch of those rows alone, told with the patch as a reload of a
// few written rows is; when too many differ it reads the table whole. Either way the lists
// end as a fresh read gives them, and no list is ever empty meanwhile.
struct RestorePatchCase : NamedCase
{
    // Tickets added to the seed before the start-up (none when 0), with texts of their own.
    int moreTickets = 0;
    // What the import writes to the store (the file's), through a connection of its own.
    std::function<void(const QString& file)> restore;
    // The ticket list's patch when few rows differ: rows changed in place, taken out, put in;
    // none when the case leaves the form of the reload open (most rows differ).
    std::optional<std::array<size_t, 3>> ticketsPatch;
    // Called once on the first turn of the event loop while the groups are read, as a page's
    // refresh would (none when empty); the tickets may then be announced more than once.
    std::function<void(WorkshopController&)> meanwhile;
    // In how many stretches, read side by side, the tickets are compared (0: left open).
    int ticketStretches = 0;
};

// What korvanta.startup.reads says while a case runs.
QStringList& startupReadsLog()
{
    static QStringList lines;
    return lines;
}

void captureStartupReads(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    if (context.category && QLatin1String(context.category) == QLatin1String("korvanta.startup.reads"))
        startupReadsLog().append(message);
}

// Writes `change` to the store in one transaction of another connection, as the import does.
std::function<void(const QString&)> imported(std::function<void(SqlConnection&)> change)
{
    return [change = std::move(change)](const QString& file) {
        SqlConnection other(file, SqlConnection::Mode::ReadWrite);
        SqlTransaction transaction(other);
        change(other);
        transaction.commit();
    };
}

// Every ticket taken out and put back as the import writes it: the same rows, written anew.
void rewriteTickets(SqlConnection& other)
{
    other.exec(QStringLiteral("CREATE TEMP TABLE kept_devices AS SELECT * FROM devices"));
    other.exec(QStringLiteral("DELETE FROM devices"));
    other.exec(QStringLiteral("INSERT INTO devices SELECT * FROM kept_devices"));
    other.exec(QStringLiteral("DROP TABLE kept_devices"));
}

class ReloadAfterRestorePatch : public WorkshopFixture, public ::testing::WithParamInterface<RestorePatchCase>
{
};

TEST_P(ReloadAfterRestorePatch, ListsTakeTheRowsThatDifferAndEqualAFreshRead)
{
    SqlConnection& db = AppDatabase::instance().database();
    seed(db);
    {
        SqlTransaction transaction(db);
        for (int i = 0; i < GetParam().moreTickets; ++i)
            insertTicket(db, QString::number(50000001 + i), 20'000 + i, QStringLiteral("Issue %1").arg(i));
        transaction.commit();
    }
    startUp();
    modelFailures().clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureModelFailures);
    WatchedLists watched = watchEveryList(workshop());
    auto& testers = watched.testers;
    const auto& filled = watched.filled;
    const std::vector<DeviceModel> ticketsBefore(workshop().lists().tickets().devices().begin(), workshop().lists().tickets().devices().end());
    GetParam().restore(db.path());
    QStringList emptied;
    const auto lookForEmptyLists = [&] {
        for (const auto& [name, list] : filled)
            if (list->rowCount() == 0 && !emptied.contains(QLatin1String(name)))
                emptied.append(QLatin1String(name));
    };
    int ticketResets = 0;
    QObject::connect(workshop().lists().tickets().devicesModel(), &QAbstractItemModel::modelReset, workshop().lists().tickets().devicesModel(),
                     [&] { ++ticketResets; });
    // The ticket list's patch as its announcement tells it, and whether every announced list
    // already held its table's rows.
    std::optional<ListPatch> ticketsPatch;
    int ticketAnnouncements = 0;
    QStringList announcedStale;
    QObject::connect(&workshop(), &WorkshopController::tablesReloaded, &workshop(), [&](const QStringList& tables) {
        AppDatabase& store = AppDatabase::instance();
        if (tables.contains(QStringLiteral("devices"))) {
            ++ticketAnnouncements;
            ticketsPatch = workshop().lists().tickets().devicesModel()->lastPatch();
        }
#define KORVANTA_FRESH(area, T, name, table, reader)                                             \
        if (tables.contains(QLatin1String(table)) && cells<T>(workshop().lists().area().name()) != cells<T>(store.reads().reader)) \
            announcedStale.append(QLatin1String(#name));
        KORVANTA_AREA_TABLE_LISTS(KORVANTA_FRESH)
#undef KORVANTA_FRESH
    });
    QTimer turns;
    turns.setInterval(0);
    bool refreshed = false;
    QObject::connect(&turns, &QTimer::timeout, &turns, [&] {
        lookForEmptyLists();
        if (GetParam().meanwhile && !refreshed) {
            refreshed = true;
            GetParam().meanwhile(workshop());
        }
    });
    turns.start();
    startupReadsLog().clear();
    QLoggingCategory::setFilterRules(QStringLiteral("korvanta.startup.reads.debug=true"));
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        captureModelFailures(type, context, message);
        captureStartupReads(type, context, message);
    });
    QCoro::waitFor(StartupTableReads::readInGroups(workshop(), 2, 1));
    turns.stop();
    workshop().loadData();
    lookForEmptyLists();
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    testers.clear();
    EXPECT_EQ(modelFailures(), QStringList());
    if (GetParam().ticketStretches > 0) {
        EXPECT_TRUE(startupReadsLog().contains(
            QStringLiteral("after the restore, devices is compared in %1 stretches").arg(GetParam().ticketStretches)))
            << startupReadsLog().join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_EQ(emptied, QStringList());
    EXPECT_EQ(announcedStale, QStringList());
    if (GetParam().meanwhile) {
        EXPECT_TRUE(refreshed);
        EXPECT_GE(ticketAnnouncements, 1);
    } else {
        EXPECT_EQ(ticketAnnouncements, 1);
    }
    expectListsEqualTheStore(workshop());
    if (const std::optional<std::array<size_t, 3>>& expected = GetParam().ticketsPatch) {
        EXPECT_EQ(ticketResets, 0) << "the ticket list was read whole";
        ASSERT_TRUE(ticketsPatch.has_value());
        EXPECT_EQ(ticketsPatch->sizeBefore, ticketsBefore.size());
        EXPECT_EQ((std::array<size_t, 3>{ticketsPatch->changed.size(), ticketsPatch->removed.size(),
                                         ticketsPatch->inserted.size()}),
                  *expected);
        // What a holder of positions follows: every row kept where the patch says it went,
        // the same record unless the patch changed it.
        const std::vector<size_t> after = ticketsPatch->positionsAfter();
        const RecordRows<DeviceModel>& tickets = workshop().lists().tickets().devices();
        for (size_t before = 0; before < after.size(); ++before) {
            if (after[before] == ListPatch::kRemoved)
                continue;
            ASSERT_LT(after[before], tickets.size());
            EXPECT_EQ(tickets[after[before]].id, ticketsBefore[before].id) << before;
        }
    }
    // A fresh controller's load of the same store lists the same rows.
    const std::vector<std::vector<std::vector<SqlValue>>> before = everyListsCells(workshop());
    WorkshopController::setQmlInstance(nullptr);
    controller.reset();
    startUp();
    EXPECT_EQ(before, everyListsCells(workshop()));
}

INSTANTIATE_TEST_SUITE_P(
    Writes, ReloadAfterRestorePatch,
    ::testing::Values(
        RestorePatchCase{{"TheSameRowsWrittenAgain"}, 0, imported(rewriteTickets), std::array<size_t, 3>{0, 0, 0}, nullptr},
        RestorePatchCase{{"RowsChanged"},
                         0,
                         imported([](SqlConnection& other) {
                             rewriteTickets(other);
                             other.exec(QStringLiteral("UPDATE devices SET note = 'Restored', paid = 1 WHERE id IN (2, 5)"));
                             other.exec(QStringLiteral("UPDATE customers SET phone = '07711111111' WHERE name = 'Omar'"));
                         }),
                         std::array<size_t, 3>{2, 0, 0}, nullptr},
        RestorePatchCase{{"RowsAdded"},
                         0,
                         imported([](SqlConnection& other) {
                             insertTicket(other, QStringLiteral("60000001"), kNewest);
                             insertTicket(other, QStringLiteral("60000002"), 1'500);
                             insertPart(other, QStringLiteral("Antenna"), 800);
                         }),
                         std::array<size_t, 3>{0, 0, 2}, nullptr},
        RestorePatchCase{{"RowsRemoved"},
                         0,
                         imported([](SqlConnection& other) {
                             other.exec(QStringLiteral("DELETE FROM devices WHERE id IN (3, 7)"));
                             other.exec(QStringLiteral("DELETE FROM expenses WHERE title = 'Old'"));
                         }),
                         std::array<size_t, 3>{0, 2, 0}, nullptr},
        // A row whose order moved is taken out and put in where a whole read puts it.
        RestorePatchCase{{"ARowMovedInTheOrder"},
                         0,
                         imported([](SqlConnection& other) {
                             other.exec(QStringLiteral("UPDATE devices SET createdAt = 1000000 WHERE id = 1"));
                         }),
                         std::array<size_t, 3>{0, 1, 1}, nullptr},
        RestorePatchCase{{"EveryRowDifferent"},
                         0,
                         replaceWhole,
                         std::nullopt,
                         nullptr},
        // Thousands of tickets, read and compared in several pieces, three of them changed.
        RestorePatchCase{{"ManyRowsAFewChanged"},
                         3000,
                         imported([](SqlConnection& other) {
                             rewriteTickets(other);
                             other.exec(QStringLiteral("UPDATE devices SET note = 'Restored' WHERE id IN (10, 2000, 2990)"));
                         }),
                         std::array<size_t, 3>{3, 0, 0}, nullptr, 2},
        // The same tickets, read in two stretches side by side (the newer half and the older),
        // with rows changed, taken out and added in each of them.
        RestorePatchCase{{"ManyRowsChangedRemovedAndAddedInEachStretch"},
                         3000,
                         imported([](SqlConnection& other) {
                             rewriteTickets(other);
                             other.exec(QStringLiteral("UPDATE devices SET note = 'Restored' WHERE id IN (10, 1200, 2990)"));
                             other.exec(QStringLiteral("DELETE FROM devices WHERE id IN (5, 2500)"));
                             insertTicket(other, QStringLiteral("60000001"), kNewest);
                             insertTicket(other, QStringLiteral("60000002"), 1'500);
                         }),
                         std::array<size_t, 3>{3, 2, 2}, nullptr, 2},
        // A reload while the tickets are compared (a page's refresh) replaces the list the
        // comparison began from: the list still ends as the store holds it.
        RestorePatchCase{{"AReloadWhileComparing"},
                         3000,
                         imported([](SqlConnection& other) {
                             rewriteTickets(other);
                             other.exec(QStringLiteral("UPDATE devices SET note = 'Restored' WHERE id IN (10, 2990)"));
                         }),
                         std::nullopt,
                         [](WorkshopController& workshop) { workshop.loadData(); }},
        // Hundreds of tickets, every one changed: more rows differ than a patch is worth.
        RestorePatchCase{{"ManyRowsEveryOneDifferent"},
                         900,
                         imported([](SqlConnection& other) {
                             other.exec(QStringLiteral("UPDATE devices SET issue = issue || ' (restored)', updatedAt = updatedAt + 1"));
                         }),
                         std::nullopt,
                         nullptr}),
    CaseName());

// The lists read on their first use (a cashier sale's lines, the purchases) after a restore:
// one that was read before it is brought to the store by the reads after the restore, as the
// other lists are, and never read whole on the interface thread by the reload that follows;
// one never read stays unread (empty, untold) until its own first use.
struct RestoreFirstUseCase : NamedCase
{
    // A group's share (1: every table that holds rows is a heavy group of its own, compared
    // and patched; 0: the usual share, one group for a workshop this small).
    qint64 groupWeight = 0;
    std::function<void(const QString& file)> restore;
    // Whether the sale lines are to be patched (the few rows that differ taken in) rather
    // than read whole by the reads; none when either may be.
    std::optional<bool> linesPatched;
};

void insertPurchase(SqlConnection& db, qint64 itemId, qint64 quantity, qint64 purchasedAt)
{
    db.execute(QStringLiteral("INSERT INTO inventory_purchases (itemId, supplierName, quantity, purchasedAt, createdAt) "
                              "VALUES (?, 'Zain Parts', ?, ?, ?)"),
               {itemId, quantity, purchasedAt, purchasedAt});
}

// Every sale line taken out and put back as the import writes it, and a few changed.
void rewriteSaleLines(SqlConnection& other)
{
    other.exec(QStringLiteral("CREATE TEMP TABLE kept_lines AS SELECT * FROM retail_sale_items"));
    other.exec(QStringLiteral("DELETE FROM retail_sale_items"));
    other.exec(QStringLiteral("INSERT INTO retail_sale_items SELECT * FROM kept_lines"));
    other.exec(QStringLiteral("DROP TABLE kept_lines"));
    other.exec(QStringLiteral("UPDATE retail_sale_items SET quantity = 9 WHERE id IN (3, 30)"));
    other.exec(QStringLiteral("UPDATE inventory_purchases SET quantity = 7"));
}

// Other lines and purchases altogether.
void replaceSaleLines(SqlConnection& other)
{
    other.exec(QStringLiteral("DELETE FROM retail_sale_items"));
    other.exec(QStringLiteral("DELETE FROM inventory_purchases"));
    for (int i = 0; i < 12; ++i)
        insertSaleLine(other, 7, QStringLiteral("Restored %1").arg(i), 5'000 + i);
    insertPurchase(other, 2, 4, 6'000);
    rewriteTickets(other);
}

// The seed, forty cashier sale lines (four a sale) and purchases of {item, quantity, time}.
void seedWithSaleLines(SqlConnection& db, std::initializer_list<std::array<qint64, 3>> purchases)
{
    seed(db);
    SqlTransaction transaction(db);
    for (int i = 0; i < 40; ++i)
        insertSaleLine(db, 1 + i / 4, QStringLiteral("Line %1").arg(i), 1'000 + i);
    for (const auto& [item, quantity, at] : purchases)
        insertPurchase(db, item, quantity, at);
    transaction.commit();
}

class ReloadAfterRestoreFirstUse : public WorkshopFixture, public ::testing::WithParamInterface<RestoreFirstUseCase>
{
};

TEST_P(ReloadAfterRestoreFirstUse, ReadListsFollowOffTheInterfaceThreadAndUnreadOnesStayUnread)
{
    SqlConnection& db = AppDatabase::instance().database();
    seedWithSaleLines(db, {{1, 2, 1'500}, {3, 5, 1'600}});
    // A store with a data version: one without gets the version of its newest record at
    // start-up, which reads every list.
    putSetting(QStringLiteral("localDataVersionMs"), QStringLiteral("5"));
    startUp();
    // The sales log was opened: its lines are read. Nothing asked for the purchases.
    ASSERT_EQ(workshop().lists().retail().retailSaleItems().size(), 40u);
    ASSERT_TRUE(workshop().listReads().isRead("retail_sale_items"));
    ASSERT_FALSE(workshop().listReads().isRead("inventory_purchases"));
    ASSERT_FALSE(workshop().listReads().isRead("retail_supplier_purchases"));
    int lineResets = 0;
    QObject::connect(workshop().lists().retail().retailSaleItemsModel(), &QAbstractItemModel::modelReset, workshop().lists().retail().retailSaleItemsModel(),
                     [&] { ++lineResets; });
    GetParam().restore(db.path());

    QHash<QString, int> announced;
    QStringList announcedStale;
    QObject::connect(&workshop(), &WorkshopController::tablesReloaded, &workshop(), [&](const QStringList& tables) {
        for (const QString& table : tables)
            ++announced[table];
        if (tables.contains(QStringLiteral("retail_sale_items"))
            && cells<RetailSaleItemModel>(workshop().lists().retail().retailSaleItems())
                   != cells<RetailSaleItemModel>(AppDatabase::instance().reads().getRetailSaleItems()))
            announcedStale.append(QStringLiteral("retailSaleItems"));
    });
    startupReadsLog().clear();
    QLoggingCategory::setFilterRules(QStringLiteral("korvanta.startup.reads.debug=true"));
    const QtMessageHandler previous = qInstallMessageHandler(captureStartupReads);
    QCoro::waitFor(StartupTableReads::readInGroups(workshop(), 2, GetParam().groupWeight));
    // The reads brought the lines in before the reload that follows them.
    EXPECT_EQ(cells<RetailSaleItemModel>(workshop().lists().retail().retailSaleItems()),
              cells<RetailSaleItemModel>(AppDatabase::instance().reads().getRetailSaleItems()));
    workshop().loadData();
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());

    // What the reload read itself, by table.
    QStringList readOnTheInterfaceThread;
    bool linesPatched = false;
    for (const QString& line : startupReadsLog()) {
        if (line.endsWith(QLatin1String(" is read on the interface thread")))
            readOnTheInterfaceThread.append(line.section(QLatin1Char(' '), 4, 4));
        if (line.startsWith(QLatin1String("after the restore, retail_sale_items took")))
            linesPatched = true;
    }
    // The directories are read by the reload itself: the log is heard.
    EXPECT_FALSE(readOnTheInterfaceThread.isEmpty()) << startupReadsLog().join(QLatin1Char('\n')).toStdString();
    for (const char* table : {"retail_sale_items", "inventory_purchases", "retail_supplier_purchases"})
        EXPECT_FALSE(readOnTheInterfaceThread.contains(QLatin1String(table))) << table;
    if (GetParam().linesPatched) {
        EXPECT_EQ(linesPatched, *GetParam().linesPatched) << startupReadsLog().join(QLatin1Char('\n')).toStdString();
    }
    if (GetParam().linesPatched.value_or(false)) {
        EXPECT_EQ(lineResets, 0) << "the sale lines were read whole";
    }
    EXPECT_EQ(announced.value(QStringLiteral("retail_sale_items")), 1);
    EXPECT_EQ(announcedStale, QStringList());
    EXPECT_EQ(cells<RetailSaleItemModel>(workshop().lists().retail().retailSaleItems()),
              cells<RetailSaleItemModel>(AppDatabase::instance().reads().getRetailSaleItems()));
    // The purchases were neither read nor told; their first use reads them as stored.
    EXPECT_FALSE(workshop().listReads().isRead("inventory_purchases"));
    EXPECT_FALSE(workshop().listReads().isRead("retail_supplier_purchases"));
    EXPECT_FALSE(announced.contains(QStringLiteral("inventory_purchases")));
    EXPECT_FALSE(announced.contains(QStringLiteral("retail_supplier_purchases")));
    expectListsEqualTheStore(workshop());
}

INSTANTIATE_TEST_SUITE_P(
    Writes, ReloadAfterRestoreFirstUse,
    ::testing::Values(RestoreFirstUseCase{{"AFewLinesDifferInOneGroup"}, 0, imported(rewriteSaleLines), false},
                      RestoreFirstUseCase{{"AFewLinesDifferComparedAlone"}, 1, imported(rewriteSaleLines), true},
                      RestoreFirstUseCase{{"OtherLinesInOneGroup"}, 0, imported(replaceSaleLines), false},
                      // Every line differs: patched or read whole, by the reads either way.
                      RestoreFirstUseCase{{"OtherLinesComparedAlone"}, 1, imported(replaceSaleLines), std::nullopt}),
    CaseName());

// A list read on its first use that nothing read before the restore, first used while the
// reads after it run (here once the first group is told): it is read then, as the store stands
// after the restore, and the reload that follows neither reads it whole a second time nor
// leaves it untold. The parameter is a group's share, as above.
class ReloadAfterRestoreFirstUseMeanwhile : public WorkshopFixture, public ::testing::WithParamInterface<qint64>
{
};

TEST_P(ReloadAfterRestoreFirstUseMeanwhile, TheListIsReadOnceAndTold)
{
    SqlConnection& db = AppDatabase::instance().database();
    seedWithSaleLines(db, {{1, 2, 1'500}});
    putSetting(QStringLiteral("localDataVersionMs"), QStringLiteral("5"));
    startUp();
    ASSERT_FALSE(workshop().listReads().isRead("inventory_purchases"));
    imported(replaceSaleLines)(db.path());

    QHash<QString, int> announced;
    QObject::connect(&workshop(), &WorkshopController::tablesReloaded, &workshop(), [&](const QStringList& tables) {
        for (const QString& table : tables)
            ++announced[table];
        if (!workshop().listReads().isRead("inventory_purchases")) {
            EXPECT_EQ(workshop().lists().stock().inventoryPurchases().size(), 1u);  // the restored purchase
        }
    });
    startupReadsLog().clear();
    QLoggingCategory::setFilterRules(QStringLiteral("korvanta.startup.reads.debug=true"));
    const QtMessageHandler previous = qInstallMessageHandler(captureStartupReads);
    QCoro::waitFor(StartupTableReads::readInGroups(workshop(), 2, GetParam()));
    workshop().loadData();
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());

    QStringList readOnTheInterfaceThread;
    for (const QString& line : startupReadsLog()) {
        if (line.endsWith(QLatin1String(" is read on the interface thread")))
            readOnTheInterfaceThread.append(line.section(QLatin1Char(' '), 4, 4));
    }
    EXPECT_FALSE(readOnTheInterfaceThread.isEmpty()) << startupReadsLog().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(readOnTheInterfaceThread.contains(QLatin1String("inventory_purchases")))
        << startupReadsLog().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(workshop().listReads().isRead("inventory_purchases"));
    EXPECT_EQ(announced.value(QStringLiteral("inventory_purchases")), 1);
    EXPECT_FALSE(announced.contains(QStringLiteral("retail_supplier_purchases")));
    expectListsEqualTheStore(workshop());
}

INSTANTIATE_TEST_SUITE_P(Writes, ReloadAfterRestoreFirstUseMeanwhile, ::testing::Values(qint64(0), qint64(1)),
                         [](const ::testing::TestParamInfo<qint64>& info) {
                             return info.param == 0 ? std::string("OneGroup") : std::string("EveryTableAlone");
                         });

} // namespace
