/*
 * These tests put rows into the application's store with raw SQL and check what its table readers
 * hand back: which rows, in what order, and which error a damaged row raises. A shared fixture
 * gives access to the single store instance, and small helpers reduce lists of records to their
 * ids, so that an expected order is a short list of numbers. The later tests go below the readers.
 * One compares a whole-table read, with its order keys and largest id, to the ordered SQL query,
 * and the last compares integer order matching to the general form without opening the store.
 */
#include "data/app_database.h"
#include "data/table_reads.h"
#include "support/temp_folder.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>

namespace {

// The tests insert fixed ids and compare complete lists, so each needs tables with no rows left
// from an earlier test.
class TableReadersTest : public TempFolderTest
{
protected:
    AppDatabase& store() { return AppDatabase::instance(); }
    // The arguments fill the question marks from left to right, so each braced list below follows
    // the order of its placeholders, not that of all the columns named.
    void run(const QString& sql, const std::vector<SqlValue>& args = {})
    {
        store().database().execute(sql, args);
    }
};

template <typename Record, typename F>
std::vector<qint64> idsOf(const std::vector<Record>& records, F field)
{
    std::vector<qint64> ids;
    for (const auto& r : records)
        ids.push_back(field(r));
    return ids;
}

// A record without an id counts as -1, which no expected list contains, so it shows up as a wrong
// order instead of an exception.
std::vector<qint64> ids(const auto& records)
{
    return idsOf(records, [](const auto& r) { return r.id.value_or(-1); });
}

TEST_F(TableReadersTest, EmptyTablesGiveEmptyLists)
{
    EXPECT_TRUE(store().reads().getDevices().empty());
    EXPECT_TRUE(store().reads().getDiscountCoupons().empty());
    EXPECT_TRUE(store().reads().getSupplierDirectory(QStringLiteral("inventory")).empty());
}

TEST_F(TableReadersTest, InactiveRowsComeAfterActiveOnesWhateverTheirDates)
{
    const QString expense = QStringLiteral(
        "INSERT INTO expenses (id, categoryId, firstDueAt, isActive, createdAt, updatedAt) "
        "VALUES (?, 1, ?, ?, 0, 0)");
    // Arguments are id, due time and active flag. Row 1 has the latest due time, 900, and still
    // comes last because it is inactive. Rows 3 and 4 tie at 500, so the higher id leads, and row
    // 2 at 100 ends the active ones.
    run(expense, {1, 900, 0});
    run(expense, {2, 100, 1});
    run(expense, {3, 500, 1});
    run(expense, {4, 500, 1});
    EXPECT_EQ(ids(store().reads().getExpenses()), (std::vector<qint64>{4, 3, 2, 1}))
        << "equal due times come newest row first";

    const QString plan = QStringLiteral(
        "INSERT INTO installment_plans (id, sourceType, sourceId, firstDueAtMs, createdAtMs, isActive) "
        "VALUES (?, 'device', 1, ?, ?, ?)");
    // Arguments are id, due time, creation time and active flag. Plans run the other way from
    // expenses: 200 comes before 300. Plans 3 and 4 are both due at 200, and 4 leads as it was
    // created at 5 against 1. Plan 1 is due soonest but inactive.
    run(plan, {1, 100, 1, 0});
    run(plan, {2, 300, 1, 1});
    run(plan, {3, 200, 1, 1});
    run(plan, {4, 200, 5, 1});
    EXPECT_EQ(ids(store().reads().getInstallmentPlans()), (std::vector<qint64>{4, 3, 2, 1}))
        << "nearest due first, then newest";

    const QString location = QStringLiteral(
        "INSERT INTO product_locations (id, name, code, isActive, createdAt, updatedAt) VALUES (?, ?, ?, ?, 0, 0)");
    // Name decides before code: row 2 has code 1 yet follows row 3 with code 2, because b sorts
    // after a. Between the two active rows named A and a, the code puts 4 ahead of 3.
    run(location, {1, "A", "2", 0});
    run(location, {2, "b", "1", 1});
    run(location, {3, "a", "2", 1});
    run(location, {4, "A", "1", 1});
    EXPECT_EQ(ids(store().reads().getProductLocations()), (std::vector<qint64>{4, 3, 2, 1}));

    const QString debt = QStringLiteral(
        "INSERT INTO external_debts (id, isActive, createdAt, updatedAt) VALUES (?, ?, 0, ?)");
    // The last argument is the update time. Active debts come latest update first, and the
    // inactive one stays last despite its 99.
    run(debt, {1, 0, 99});
    run(debt, {2, 1, 10});
    run(debt, {3, 1, 20});
    EXPECT_EQ(ids(store().reads().getExternalDebts()), (std::vector<qint64>{3, 2, 1}));
}

TEST_F(TableReadersTest, NamesSortWithoutRegardToCase)
{
    const QString customer = QStringLiteral("INSERT INTO customers (id, name, phone) VALUES (?, ?, ?)");
    // A byte-wise sort would put capitals first and give 1, 3, 2; the expected 2, 1, 3 needs case
    // folding.
    run(customer, {1, "Bassam", "1"});
    run(customer, {2, "ali", "2"});
    run(customer, {3, "Chra", "3"});
    EXPECT_EQ(ids(store().reads().getCustomers()), (std::vector<qint64>{2, 1, 3}));

    const QString item = QStringLiteral(
        "INSERT INTO inventory_items (id, name, createdAt, updatedAt) VALUES (?, ?, 0, ?)");
    // Update time comes before name here: the lens at 9 leads although its name sorts last. The
    // two rows at 5 then go by name, adapter before Battery.
    run(item, {1, "Battery", 5});
    run(item, {2, "adapter", 5});
    run(item, {3, "Zoom lens", 9});
    EXPECT_EQ(ids(store().reads().getInventoryItems()), (std::vector<qint64>{3, 2, 1}));

    const QString category = QStringLiteral(
        "INSERT INTO expense_categories (id, name, createdAt, updatedAt) VALUES (?, ?, 0, 0)");
    run(category, {1, "Rent"});
    run(category, {2, "electricity"});
    EXPECT_EQ(ids(store().reads().getExpenseCategories()), (std::vector<qint64>{2, 1}));
}

TEST_F(TableReadersTest, TimeOrderedTablesComeNewestFirstWithIdsBreakingTies)
{
    const QString sale = QStringLiteral(
        "INSERT INTO inventory_sales (id, receiptNo, itemId, quantity, soldAt, createdAt) VALUES (?, ?, 1, 1, ?, 0)");
    // Sales 1 and 3 share the time 10, so the higher id comes first after the sale at 30.
    run(sale, {1, "r1", 10});
    run(sale, {2, "r2", 30});
    run(sale, {3, "r3", 10});
    EXPECT_EQ(ids(store().reads().getInventorySales()), (std::vector<qint64>{2, 3, 1}));

    const QString coupon = QStringLiteral(
        "INSERT INTO discount_coupons (id, code, startsAt, expiresAt, createdAt, updatedAt) VALUES (?, ?, 0, ?, 0, ?)");
    // The last two arguments are expiry and update time. Coupon 3 leads through its update at 8
    // although it expires first. Coupons 2 and 1 share 7, where the later expiry and the higher id
    // both put 2 ahead.
    run(coupon, {1, "A", 50, 7});
    run(coupon, {2, "B", 90, 7});
    run(coupon, {3, "C", 10, 8});
    EXPECT_EQ(ids(store().reads().getDiscountCoupons()), (std::vector<qint64>{3, 2, 1}));

    const QString ticket = QStringLiteral(
        "INSERT INTO devices (id, ticketId, customerName, customerPhone, deviceModel, issue, status, "
        "estimatedCost, paid, createdAt, updatedAt, note) VALUES (?, ?, '', '', '', '', 0, 0, 0, ?, 0, '')");
    // The update time is 0 on every ticket, so the creation time alone gives 300, 200, 100.
    run(ticket, {1, "1", 100});
    run(ticket, {2, "2", 300});
    run(ticket, {3, "3", 200});
    EXPECT_EQ(ids(store().reads().getDevices()), (std::vector<qint64>{2, 3, 1}));
}

TEST_F(TableReadersTest, DirectoryReadersKeepOneScopeAndDropBlankNames)
{
    const QString supplier = QStringLiteral(
        "INSERT INTO supplier_directory (scope, name, phone, createdAt, updatedAt) VALUES (?, ?, ?, 0, 0)");
    // Of the four rows, one is dropped for a name of spaces only and one for its other scope. The
    // size is asserted before the elements are indexed.
    run(supplier, {"inventory", "zain parts", "0770"});
    run(supplier, {"inventory", "   ", "0771"});
    run(supplier, {"inventory", " Asia Cell ", ""});
    run(supplier, {"retail", "Retail only", ""});
    const auto suppliers = store().reads().getSupplierDirectory(QStringLiteral("inventory"));
    ASSERT_EQ(suppliers.size(), 2u);
    EXPECT_EQ(suppliers[0].name, QStringLiteral(" Asia Cell ")) << "kept as stored";
    // The inserts name no usage count, so a new entry must read as 0.
    EXPECT_EQ(suppliers[0].usageCount, 0);
    EXPECT_EQ(suppliers[1].phone, QStringLiteral("0770"));

    run(QStringLiteral("INSERT INTO category_directory (scope, name, createdAt, updatedAt) "
                       "VALUES ('retail', 'Cases', 0, 0)"));
    EXPECT_TRUE(store().reads().getCategoryDirectory(QStringLiteral("inventory")).empty());
    ASSERT_EQ(store().reads().getCategoryDirectory(QStringLiteral("retail")).size(), 1u);
}

TEST_F(TableReadersTest, OneUnreadableRowFailsTheWholeRead)
{
    run(QStringLiteral("INSERT INTO customers (name, phone) VALUES ('Ali', '1')"));
    // SQLite's column affinity does not convert a blob literal, so the bytes stay bytes in the
    // phone column. The good row before it must not come back as a partial list.
    run(QStringLiteral("INSERT INTO customers (name, phone) VALUES ('Omar', x'37373032')"));
    EXPECT_THROW(store().reads().getCustomers(), RecordError) << "a phone stored as bytes is damage";
}

// A value of a kind its field cannot take, in a table whose reader takes the columns by
// position: the read fails as a row map would, naming the record and the column.
struct DamagedRow : NamedCase
{
    const char* insert;
    std::function<void(AppDatabase&)> read;
    const char* record;
    const char* column;
    // The wording depends on the field: some ask for an integer, others for a number. It must
    // match the error text after the record and column prefix exactly.
    const char* problem;
};

// The fixture is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class DamagedRows : public TableReadersTest, public ::testing::WithParamInterface<DamagedRow> {};

TEST_P(DamagedRows, FailTheReadNamingRecordAndColumn)
{
    const DamagedRow& c = GetParam();
    run(QString::fromUtf8(c.insert));
    // The error is caught by hand because its record, column and message are all checked, not just
    // its type. FAIL returns from the test and throws nothing, so the handler below cannot swallow
    // it.
    try {
        c.read(store());
        FAIL() << "the damaged row was read";
    } catch (const RecordError& e) {
        EXPECT_EQ(e.record(), QString::fromLatin1(c.record));
        EXPECT_EQ(e.column(), QString::fromLatin1(c.column));
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("%1.%2: %3").arg(c.record, c.column, c.problem));
    }
}

// Affinity keeps a value it cannot convert without loss, so 2.5 stays a real and a word stays a
// text even in a numeric column. That is how these inserts succeed and the damage surfaces only on
// reading.
INSTANTIATE_TEST_SUITE_P(Readers, DamagedRows, ::testing::Values(
    DamagedRow{"FractionalTicketStatus",
               "INSERT INTO devices (ticketId, customerName, customerPhone, deviceModel, issue, status, estimatedCost, "
               "paid, createdAt, updatedAt, note) VALUES ('1', 'a', '1', 'm', 'i', 2.5, 0, 0, 0, 0, '')",
               [](AppDatabase& s) { s.reads().getDevices(); }, "DeviceModel", "status",
               "expected an integer, found a real number"},
    DamagedRow{"TicketNoteAsBytes",
               "INSERT INTO devices (ticketId, customerName, customerPhone, deviceModel, issue, status, estimatedCost, "
               "paid, createdAt, updatedAt, note) VALUES ('1', 'a', '1', 'm', 'i', 1, 0, 0, 0, 0, x'41')",
               [](AppDatabase& s) { s.reads().getDevices(); }, "DeviceModel", "note", "expected a text, found a blob"},
    DamagedRow{"WordAsPartQuantity",
               "INSERT INTO inventory_items (name, quantity, createdAt, updatedAt) VALUES ('Screen', 'five', 0, 0)",
               [](AppDatabase& s) { s.reads().getInventoryItems(); }, "InventoryItemModel", "quantity",
               "expected a number, found a text"},
    DamagedRow{"WordAsPaidAmount",
               "INSERT INTO retail_sales (receiptNo, total, paidAmount, createdAt) VALUES ('R1', 10, 'all', 0)",
               [](AppDatabase& s) { s.reads().getRetailSales(); }, "RetailSaleModel", "paidAmount",
               "expected a number, found a text"},
    DamagedRow{"WordAsPlanMonths",
               "INSERT INTO installment_plans (sourceType, sourceId, months, firstDueAtMs, createdAtMs, updatedAtMs) "
               "VALUES ('device', 1, 'six', 0, 0, 0)",
               [](AppDatabase& s) { s.reads().getInstallmentPlans(); }, "InstallmentPlanModel", "months",
               "expected a number, found a text"}),
    CaseName());

// A newest-first table read whole as the start-up and the reloads read it gives the rows, the
// order keys and the largest id the ordered query gives, wherever the times lie against the
// row ids: a row out of the ids' order at either end of the table, runs of one time, a time
// stored as a real beside the integers. The ids are distinct, so the order decides
// every row's place: the keys are strict, and they keep the stored values only where a row's
// stored time is not the one its record holds.
struct NewestFirstCase : NamedCase
{
    // Takes the zero-based insertion number, while the ids start at 1: row 299 is the last
    // inserted and has the highest id.
    std::function<SqlValue(int row)> createdAt;
    // Whether the order keys must hold the stored values themselves, rather than rely on the
    // records.
    bool kept = false;
};

class NewestFirstReads : public TableReadersTest, public ::testing::WithParamInterface<NewestFirstCase> {};

TEST_P(NewestFirstReads, GiveTheRowsOfTheOrderedQuery)
{
    // The cases below are written for this count: one singles out row 299 and another computes 300
    // - row. Change them together.
    constexpr int kRows = 300;
    SqlConnection& db = store().database();
    {
        // One transaction spares a commit per row, and its scope closes before the reads begin on
        // the same connection.
        SqlTransaction transaction(db);
        for (int row = 0; row < kRows; ++row)
            db.execute(QStringLiteral("INSERT INTO device_payments (deviceId, amount, createdAt) VALUES (?, 10, ?)"),
                       {qint64(row % 7 + 1), GetParam().createdAt(row)});
        transaction.commit();
    }
    const TableOrder& order = tableOrder(QStringLiteral("device_payments"));
    // The comparison is about this kind of order, so a changed order for payments should stop the
    // test here.
    ASSERT_TRUE(order.isNewestFirstByColumn());
    OrderKeys keys(&order);
    qint64 maxId = 0;
    const RecordRows<DevicePaymentModel> read = readTableRows<DevicePaymentModel>(db, order, &keys, &maxId);

    std::vector<DevicePaymentModel> expected;
    OrderKeys expectedKeys(&order);
    qint64 expectedMaxId = 0;
    // The reference: the database does the sorting, and the records are read in the order it
    // delivers them.
    SqlStatement ordered(db, order.selectAll());
    readRecordsInto<DevicePaymentModel>(expected, ordered, &expectedKeys, &expectedMaxId);

    ASSERT_EQ(read.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(read[i].id.value_or(-1), expected[i].id.value_or(-1)) << i;
        EXPECT_EQ(read[i].createdAt, expected[i].createdAt) << i;
    }
    EXPECT_EQ(maxId, expectedMaxId);
    EXPECT_EQ(keys.rows(), expectedKeys.rows());
    EXPECT_EQ(keys.isStrict(), expectedKeys.isStrict());
    // Checked on the reference itself, since the equality above would also hold if both sides were
    // wrongly false.
    EXPECT_TRUE(expectedKeys.isStrict());
    // This must stop the test on a mismatch, because the loop below reads kept rows from both
    // sides.
    ASSERT_EQ(keys.isKept(), expectedKeys.isKept());
    EXPECT_EQ(expectedKeys.isKept(), GetParam().kept);
    if (keys.isKept()) {
        // A result of 0 means equal in the order, not stored alike; an integer and a real of the
        // same value also give 0.
        for (size_t i = 0; i < keys.rows(); ++i)
            ASSERT_EQ(order.compare(keys.row(i), expectedKeys.row(i)), 0) << i;
    }
}

// Two cases traced: row 150 stored as 149'000.0 ties with row 149, so its higher id comes first.
// Row 120 at 119'999.5 still lies between 119'000 and 121'000, so no row moves, but its record
// holds 119'999 and the keys must therefore be kept.
INSTANTIATE_TEST_SUITE_P(
    Times, NewestFirstReads,
    ::testing::Values(
        NewestFirstCase{"InTheOrderOfTheirIds", [](int row) { return SqlValue(qint64(row) * 1'000); }},
        NewestFirstCase{"InRunsOfOneTime", [](int row) { return SqlValue(qint64(row / 7) * 1'000); }},
        NewestFirstCase{"AllAtOneTime", [](int) { return SqlValue(qint64(5'000)); }},
        // The highest id holds the oldest time: out of order at the first row read.
        NewestFirstCase{"OldestTimeOnTheHighestId",
                        [](int row) { return SqlValue(row == 299 ? qint64(-1) : qint64(row) * 1'000); }},
        // The lowest id holds the newest time: out of order only at the last row read.
        NewestFirstCase{"NewestTimeOnTheLowestId",
                        [](int row) { return SqlValue(row == 0 ? qint64(9'000'000) : qint64(row) * 1'000); }},
        NewestFirstCase{"EveryTenthRowOlder",
                        [](int row) { return SqlValue(row % 10 == 0 ? qint64(300 - row) : qint64(row) * 1'000); }},
        // Equal as numbers, so the ids break the tie as between two integers (the column's
        // integer affinity stores it as one).
        NewestFirstCase{"ARealEqualToItsNeighboursTime",
                        [](int row) { return row == 150 ? SqlValue(149'000.0) : SqlValue(qint64(row) * 1'000); }},
        // Read into the record as its whole part, placed by the stored fraction.
        NewestFirstCase{"AFractionalTime",
                        [](int row) { return row == 120 ? SqlValue(119'999.5) : SqlValue(qint64(row) * 1'000); }, true}),
    CaseName());

// A row's stored order values taken as integers match its record's fields exactly where the
// general values would: each field writes the very integer stored.
struct IntegerOrderCase : NamedCase
{
    qint64 createdAt;
    std::optional<qint64> id;
    std::array<qint64, 2> stored;  // createdAt, id: the payments' order
    bool matches;
};

// No store is needed: the order comes from the table's name and the record is built in memory.
class IntegerOrderMatches : public ::testing::TestWithParam<IntegerOrderCase> {};

TEST_P(IntegerOrderMatches, AsTheGeneralValuesDo)
{
    const IntegerOrderCase& c = GetParam();
    const TableOrder& order = tableOrder(QStringLiteral("device_payments"));
    // The stored values are passed as a bare pointer without a length, so the number of order
    // terms has to equal the array's size before either call.
    ASSERT_EQ(order.terms.size(), c.stored.size());
    const RecordOrder<DevicePaymentModel> fields(order);
    DevicePaymentModel payment;
    payment.createdAt = c.createdAt;
    payment.id = c.id;
    const std::vector<OrderValue> general{OrderValue::fromInteger(c.stored[0]), OrderValue::fromInteger(c.stored[1])};
    // Both forms are held to the same expected answer, so a failure shows which of the two departs
    // from it.
    EXPECT_EQ(fields.matchesIntegers(payment, c.stored.data()), c.matches);
    EXPECT_EQ(fields.matches(payment, general.data()), c.matches);
}

// Each refusal changes one thing from the matching case, so neither field can be skipped. A record
// with no id must not match a stored 7, even though its time agrees.
INSTANTIATE_TEST_SUITE_P(
    Payments, IntegerOrderMatches,
    ::testing::Values(IntegerOrderCase{"TheSameTimeAndId", 5'000, 7, {5'000, 7}, true},
                      IntegerOrderCase{"AnotherTime", 5'000, 7, {4'999, 7}, false},
                      IntegerOrderCase{"AnotherId", 5'000, 7, {5'000, 8}, false},
                      IntegerOrderCase{"NoIdInTheRecord", 5'000, std::nullopt, {5'000, 7}, false}),
    CaseName());

} // namespace
