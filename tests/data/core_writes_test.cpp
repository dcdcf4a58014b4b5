/*
 * Drives the write side of the data layer against a real database and checks what each write
 * leaves behind. A test arranges rows with raw SQL or through a store, calls one store method,
 * then compares the returned number, the raw row counts and the values read back through
 * `reads()`. Everything goes through the single `AppDatabase::instance()`, so the fixture's setup
 * has to run before a test touches it. Failures are checked twice: by the exception or its code,
 * and by the rows being as they were before.
 */
#include "data/app_database.h"
#include "data/installment_store.h"
#include "data/store_error.h"
#include "support/manual_clock.h"
#include "support/records.h"
#include "support/temp_folder.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// `count` and `run` go past the stores, straight to SQL, so a fault in a store method can't hide
// itself by also being used for the arrangement or the check.
class CoreWritesTest : public TempFolderTest
{
protected:
    AppDatabase& store() { return AppDatabase::instance(); }
    qint64 count(const QString& sql) { return store().database().queryCount(sql); }
    void run(const QString& sql, const std::vector<SqlValue>& args = {}) { store().database().execute(sql, args); }

    // The times are fixed at 1000, so a test that passes another time to a write can tell by
    // `updatedAt` whether the ticket was touched. The ticket number must differ between calls in
    // one test, while the phone may repeat.
    static DeviceModel ticket(const QString& ticketId, const QString& phone)
    {
        DeviceModel d = records::device(ticketId, QStringLiteral("Dilan"), phone,
                                        QStringLiteral("iPhone 12"), QStringLiteral("battery"));
        d.estimatedCost = 60;
        d.createdAt = 1000;
        d.updatedAt = 1000;
        d.imagePaths = {QStringLiteral("/img/a.jpg")};
        return d;
    }

    // The payment is inserted by SQL and not by the store, so `updatedAt` of the ticket stays at
    // 1000. The new id is bound to it, which ties the payment to this ticket whatever ids came
    // before.
    qint64 addTicketWithPayment(const QString& ticketId, const QString& phone)
    {
        const qint64 id = store().tickets().insertDevice(ticket(ticketId, phone));
        run(QStringLiteral("INSERT INTO device_payments (deviceId, amount, createdAt) VALUES (?, 5, 1)"), {id});
        return id;
    }

    // The code of the StoreError that `f` throws, or "" when it throws none.
    template <typename F>
    static QString codeOf(F f)
    {
        // Other exception types pass through and fail the test, so a plain SQL error is not
        // mistaken for a refusal with a code.
        try {
            f();
        } catch (const StoreError& e) {
            return e.code();
        }
        return {};
    }
};

TEST_F(CoreWritesTest, TicketRoundTripsAndAnUpdateWithoutIdChangesNothing)
{
    const qint64 id = store().tickets().insertDevice(ticket(QStringLiteral("10000001"), QStringLiteral("0750")));
    auto stored = store().reads().getDevices().at(0);
    EXPECT_EQ(stored.id, id);
    EXPECT_EQ(stored.imagePaths, QStringList{QStringLiteral("/img/a.jpg")});

    // The update has to cope with an emptied optional as well as with plain values, and 12.5 shows
    // that the cost keeps its fraction.
    stored.status = 3;
    stored.warrantyUntilAt.reset();
    stored.partCost = 12.5;
    EXPECT_EQ(store().tickets().updateDevice(stored), 1);
    EXPECT_EQ(store().reads().getDevices().at(0).partCost, 12.5);

    // The copy differs from the stored ticket by its missing id and its note. A result of 0
    // together with a still empty note shows that no row was matched, not even the one with the
    // same ticket number.
    DeviceModel unsaved = stored;
    unsaved.id.reset();
    unsaved.note = QStringLiteral("changed");
    EXPECT_EQ(store().tickets().updateDevice(unsaved), 0);
    EXPECT_TRUE(store().reads().getDevices().at(0).note.isEmpty());

    // The phone differs on purpose: the ticket number is then the one value that collides, and two
    // tickets of one customer stay allowed, as other tests here rely on.
    EXPECT_THROW(store().tickets().insertDevice(ticket(QStringLiteral("10000001"), QStringLiteral("0751"))), SqlError)
        << "a ticket number is unique";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM devices")), 1);
}

TEST_F(CoreWritesTest, StoreMissingThePartColumnStillStoresTheFlagOnceOpened)
{
    // The column is taken away behind the open store's back, which imitates a database that lacks
    // it. Opening must add it again, or the insert below would have nowhere to put the flag.
    run(QStringLiteral("ALTER TABLE devices DROP COLUMN partFromInventory"));
    AppDatabase::resetForTests(databaseFolder());  // opened again, as at the next start
    DeviceModel d = ticket(QStringLiteral("10000002"), QStringLiteral("0750"));
    d.partFromInventory = true;
    store().tickets().insertDevice(d);
    EXPECT_TRUE(store().reads().getDevices().at(0).partFromInventory);
}

TEST_F(CoreWritesTest, CustomerDeletionTakesTicketsAndTheirPaymentsOnly)
{
    // Two tickets share 0750 and one has 0770, each with one payment, so the counts after each
    // deletion show exactly whose rows went.
    addTicketWithPayment(QStringLiteral("1"), QStringLiteral("0750"));
    addTicketWithPayment(QStringLiteral("2"), QStringLiteral("0750"));
    addTicketWithPayment(QStringLiteral("3"), QStringLiteral("0770"));
    run(QStringLiteral("INSERT INTO customers (id, name, phone) VALUES (1, 'A', ' 0750 '), (2, 'B', '  '), "
                       "(3, 'C', '0770')"));

    // An unknown id is reported as 0 rows and is no error.
    EXPECT_EQ(store().tickets().deleteCustomerWithDevicesById(99), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM customers")), 3);

    // Tickets belong to a customer by phone text and not by a key. A phone of two spaces names
    // nobody, so the three tickets must stay.
    EXPECT_EQ(store().tickets().deleteCustomerWithDevicesById(2), 1) << "a blank phone deletes only the customer";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM devices")), 3);

    // ' 0750 ' is matched as '0750', which takes tickets 1 and 2: 3 - 2 leaves one ticket and one
    // payment. The result is still 1, because it counts customers and not the tickets that went
    // along.
    EXPECT_EQ(store().tickets().deleteCustomerWithDevicesById(1), 1) << "the phone is trimmed";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM devices")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM device_payments")), 1);

    // Deleting by phone follows the same rule: an unknown phone gives 0, and 0770 takes the last
    // customer with the last ticket and its payment.
    EXPECT_EQ(store().tickets().deleteCustomerWithDevices(QStringLiteral("0999")), 0);
    EXPECT_EQ(store().tickets().deleteCustomerWithDevices(QStringLiteral("0770")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM devices")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM customers")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM device_payments")), 0);
}

TEST_F(CoreWritesTest, PaymentBatchIsWholeOrNothing)
{
    // Ticket `a` gets two payments of the batch and `b` one, so that payments and touched tickets
    // give different counts.
    const qint64 a = store().tickets().insertDevice(ticket(QStringLiteral("1"), QStringLiteral("0750")));
    const qint64 b = store().tickets().insertDevice(ticket(QStringLiteral("2"), QStringLiteral("0750")));
    auto payment = [](qint64 deviceId, double amount) {
        DevicePaymentModel p;
        p.deviceId = deviceId;
        p.amount = amount;
        p.createdAt = 5000;
        p.receiptNo = QStringLiteral("C-1");
        p.distributionMethod = QStringLiteral("equal");
        return p;
    };

    // No amount at all: a NaN is never bound, so the second insert refuses the whole batch.
    EXPECT_THROW(store().tickets().insertDevicePaymentsBatch({payment(a, 10), payment(b, std::nan("")), payment(a, 5)}, 9000),
                 StoreError);
    // The first payment, 10 for `a`, was valid by itself, yet it must be gone too. Both tickets
    // keep their `updatedAt` of 1000, so the time stamp belongs to the same transaction as the
    // payments.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM device_payments")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM devices WHERE updatedAt = 9000")), 0);

    // Three payments are stored but just two tickets carry 9000, the time given for the whole
    // batch. The payments' own time, 5000, is a separate value.
    store().tickets().insertDevicePaymentsBatch({payment(a, 10), payment(b, 20), payment(a, 5)}, 9000);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM device_payments")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM devices WHERE updatedAt = 9000")), 2);
    // The three payments share one receipt number, so this holds whichever of them the list puts
    // first.
    EXPECT_EQ(store().reads().getDevicePayments().at(0).receiptNo, QStringLiteral("C-1"));
}

TEST_F(CoreWritesTest, ReplacingCustomersKeepsTheLaterOfTwoEqualPhones)
{
    // This row's phone is not in the new list, so it survives only if the old customers are not
    // cleared first.
    run(QStringLiteral("INSERT INTO customers (name, phone) VALUES ('old', '1')"));
    store().tickets().replaceCustomers({{std::nullopt, QStringLiteral("first"), QStringLiteral("0750")},
                              {std::nullopt, QStringLiteral("second"), QStringLiteral("0750")},
                              {std::nullopt, QStringLiteral("other"), QStringLiteral("0770")}});
    const auto customers = store().reads().getCustomers();
    // Of the three given customers two remain: 'second' has displaced 'first' on 0750, and 'other'
    // is listed ahead of it.
    ASSERT_EQ(customers.size(), 2u);
    EXPECT_EQ(customers[1].name, QStringLiteral("second"));
    // An empty list is a valid replacement and clears the table; it does not mean "leave as is".
    store().tickets().replaceCustomers({});
    EXPECT_TRUE(store().reads().getCustomers().empty());
}

// A ticket or a sale names its customer on every save: the customer's row is written only
// when the save changes it, so that a save with the same customer leaves the customers' table
// (and every list and module that follows it) unwritten. Names compare exactly.
struct CustomerUpsertCase : NamedCase
{
    // Both texts are UTF-8 and are converted with `fromUtf8`, which the Arabic name needs.
    const char* savedName;
    const char* savedPhone;
    // Rows inserted or updated by the save, 0 when the stored row already matches.
    qint64 rowsWritten;
    // Customers stored after the save, counting the two that the test starts with.
    qint64 customers;
};

class CustomerUpsert : public CoreWritesTest, public ::testing::WithParamInterface<CustomerUpsertCase> {};

TEST_P(CustomerUpsert, WritesTheRowOnlyWhenItChanges)
{
    const CustomerUpsertCase& c = GetParam();
    // 'Other' is stored first, so an upsert that wrongly picks the first row would be noticed by
    // the last check of the test.
    run(QStringLiteral("INSERT INTO customers (name, phone) VALUES ('Other', '0770'), ('Dilan', '0750')"));
    const qint64 dilan = count(QStringLiteral("SELECT id FROM customers WHERE phone = '0750'"));
    // SQLite's `total_changes()` runs on from the opening of the connection, so only a difference
    // tells anything. It has to be read after the rows above are inserted, and nothing else may
    // write before the second reading.
    const qint64 before = count(QStringLiteral("SELECT total_changes()"));
    const qint64 id = store().tickets().upsertCustomer(QString::fromUtf8(c.savedName), QString::fromUtf8(c.savedPhone));
    EXPECT_EQ(count(QStringLiteral("SELECT total_changes()")) - before, c.rowsWritten);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM customers")), c.customers);
    // A known phone must give back the existing id, since tickets and sales may hold on to it. For
    // a new phone the id can't be known beforehand; the query below checks it by finding the saved
    // name under it.
    if (QString::fromUtf8(c.savedPhone) == QStringLiteral("0750")) {
        EXPECT_EQ(id, dilan);
    }
    const auto row = store().database().query(QStringLiteral("SELECT name FROM customers WHERE id = ?"), {id});
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row.front().value(0).toText(), QString::fromUtf8(c.savedName));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM customers WHERE name = 'Other' AND phone = '0770'")), 1);
}

// The phone decides which customer is meant and the name only whether to write. 'dilan' and 'Dilan
// ' on 0750 therefore each rewrite the row and leave 2 customers, while 'Dilan' on 0751 is a new
// customer: one row written, 3 in all.
INSTANTIATE_TEST_SUITE_P(Saves, CustomerUpsert,
                         ::testing::Values(CustomerUpsertCase{"SameNameAndPhone", "Dilan", "0750", 0, 2},
                                           CustomerUpsertCase{"OtherName", "Dilan Aziz", "0750", 1, 2},
                                           CustomerUpsertCase{"NameInOtherLetterCase", "dilan", "0750", 1, 2},
                                           CustomerUpsertCase{"NameWithASpaceMore", "Dilan ", "0750", 1, 2},
                                           CustomerUpsertCase{"ArabicName", "ديلان", "0750", 1, 2},
                                           CustomerUpsertCase{"NewPhone", "Dilan", "0751", 1, 3}),
                         CaseName());

TEST_F(CoreWritesTest, InstallmentPaymentNeedsAStoredPlan)
{
    // A plan made in memory has no id, so a payment for it could not be tied to anything. The
    // refusal has to come before a row is written.
    InstallmentPlanModel plan;
    EXPECT_EQ(codeOf([&] { store().receivables().recordInstallmentPayment(plan, 50, 1000); }),
              QStringLiteral("INSTALLMENT_PLAN_MISSING_ID"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM installment_payments")), 0);

    // After the plan is read back it carries its id, 4, and the same call with the same amount and
    // time succeeds.
    run(QStringLiteral("INSERT INTO installment_plans (id, sourceType, sourceId) VALUES (4, 'device', 1)"));
    plan = store().reads().getInstallmentPlans().at(0);
    const qint64 id = store().receivables().recordInstallmentPayment(plan, 50, 1000);
    const auto payment = store().reads().getInstallmentPayments().at(0);
    EXPECT_EQ(payment.id, id);
    EXPECT_EQ(payment.planId, 4);
    EXPECT_EQ(payment.createdAtMs, 1000);

    // 1 means that the plan's row was found by its id; the plan is then read again to see that the
    // cancelling was stored and not just made in memory.
    EXPECT_EQ(store().receivables().updateInstallmentPlan(plan.cancelled(2000)), 1);
    EXPECT_FALSE(store().reads().getInstallmentPlans().at(0).isActive);
}

// A plan's payments read through its index add up, to the last bit, as a walk over the
// payments list does: in the list's order (newest first, the later row first at one time),
// whatever order the rows were stored in and whatever other plans' payments lie between.
// (0.1 + 0.2 + 0.3 and 0.3 + 0.2 + 0.1 differ in the last bit.)
struct PlanPaidCase : NamedCase
{
    // Pasted as it stands behind `VALUES`, so the order of the tuples is the order of insertion.
    const char* rows;  // (id, planId, amount, createdAtMs), ...
};

class PlanPaidTotal : public CoreWritesTest, public ::testing::WithParamInterface<PlanPaidCase> {};

TEST_P(PlanPaidTotal, AddsThePaymentsAsTheListWalkDoes)
{
    run(QStringLiteral("INSERT INTO installment_payments (id, planId, amount, createdAtMs) VALUES ") + QString::fromUtf8(GetParam().rows));
    // The walk is the reference for the indexed sum. Both start from 0.0 and are compared with
    // `EXPECT_EQ`, because a comparison with tolerance would hide a different order of adding.
    double walked = 0.0;
    for (const InstallmentPaymentModel& p : store().reads().getInstallmentPayments())
        if (p.planId == 7)
            walked += p.amount;
    EXPECT_EQ(InstallmentStore::paidTotalForPlan(store(), 7), walked);
    // No case has a payment for plan 9: a plan without payments totals 0.0 and is no error.
    EXPECT_EQ(InstallmentStore::paidTotalForPlan(store(), 9), 0.0);
}

// Amounts are chosen so that a wrong order shows. In OneTimeIdsAgainstInsertion falling ids add
// 0.1 + 0.3 + 0.2, reversed insertion 0.3 + 0.2 + 0.1, and the sums differ in the last bit. In
// ATimeStoredAsAReal the right order is 0.2 + 0.1 + 0.3; cutting 100.5 down to 100 would put row 3
// before row 2, giving 0.2 + 0.3 + 0.1 and again another last bit. The 1e16 of plan 8 would swamp
// the total if it were ever added in.
INSTANTIATE_TEST_SUITE_P(
    Stores, PlanPaidTotal,
    ::testing::Values(PlanPaidCase{"InIdAndTimeOrder", "(1, 7, 0.1, 100), (2, 7, 0.2, 200), (3, 7, 0.3, 300)"},
                      PlanPaidCase{"TimesAgainstIds", "(1, 7, 0.3, 100), (2, 7, 0.2, 200), (3, 7, 0.1, 300)"},
                      PlanPaidCase{"OneTime", "(1, 7, 0.1, 100), (2, 7, 0.2, 100), (3, 7, 0.3, 100)"},
                      PlanPaidCase{"OneTimeIdsAgainstInsertion", "(3, 7, 0.1, 100), (1, 7, 0.2, 100), (2, 7, 0.3, 100)"},
                      PlanPaidCase{"OtherPlansBetween",
                                   "(1, 7, 0.1, 100), (2, 8, 1e16, 150), (3, 7, 0.2, 200), (4, 8, 5, 250), (5, 7, 0.3, 300)"},
                      PlanPaidCase{"OnePayment", "(1, 7, 0.3, 100), (2, 8, 0.1, 50)"},
                      // A time kept as a real (not this application's writing) orders as SQLite
                      // compares it: 100.5 falls between 200 and 100, not on 100.
                      PlanPaidCase{"ATimeStoredAsAReal", "(1, 7, 0.2, 200), (2, 7, 0.1, 100.5), (3, 7, 0.3, 100)"}),
    CaseName());

TEST_F(CoreWritesTest, ExpenseWritesAndDeletesByIdTouchOneRow)
{
    ExpenseModel e;
    e.categoryId = 1;
    e.title = QStringLiteral("Rent");
    e.recurrenceUnit = ExpenseRecurrenceUnit::Month;
    const qint64 id = store().receivables().insertExpense(e);
    ExpenseModel stored = store().reads().getExpenses().at(0);
    EXPECT_EQ(stored.recurrenceUnit, ExpenseRecurrenceUnit::Month);
    stored.amount = 300;
    EXPECT_EQ(store().receivables().updateExpense(stored), 1);
    // A second expense with the same contents makes the deletion meaningful: it must go by id and
    // leave this one standing.
    store().receivables().insertExpense(e);
    EXPECT_EQ(store().receivables().deleteExpenseById(id), 1);
    // Repeating a deletion gives 0 and does not throw, and the same holds for a coupon or campaign
    // id that isn't stored.
    EXPECT_EQ(store().receivables().deleteExpenseById(id), 0);
    EXPECT_EQ(store().reads().getExpenses().size(), 1u);
    EXPECT_EQ(store().promotions().deleteDiscountCouponById(1), 0);
    EXPECT_EQ(store().promotions().deleteRaffleCampaignById(1), 0);
}

class AssemblyRevertTest : public CoreWritesTest
{
protected:
    // The base setup comes first because the inserts need its open database. The starting stock is
    // 5 chargers, 0 boards and 1 case, with `updatedAt` 0 throughout.
    void SetUp() override
    {
        CoreWritesTest::SetUp();
        run(QStringLiteral("INSERT INTO retail_products (id, name, quantity, createdAt, updatedAt) "
                           "VALUES (7, 'Charger', 5, 0, 0)"));
        run(QStringLiteral("INSERT INTO inventory_items (id, name, quantity, createdAt, updatedAt) "
                           "VALUES (1, 'Board', 0, 0, 0), (2, 'Case', 1, 0, 0)"));
    }

    // Records the assembly without moving any stock, so a revert starts from the quantities of
    // `SetUp`.
    void addAssembly(qint64 id, qint64 product, qint64 produced, const QString& components)
    {
        run(QStringLiteral("INSERT INTO inventory_assemblies (id, finalItemId, quantityProduced, componentsJson, "
                           "assembledAt, createdAt) VALUES (?, ?, ?, ?, 0, 0)"),
            {id, product, produced, components});
    }

    // SQL can't bind a table name, so it is put into the text; pass literals here. The id is bound
    // as usual.
    qint64 quantity(const char* table, qint64 id)
    {
        return store().database().queryCount(QStringLiteral("SELECT quantity FROM %1 WHERE id = ?")
                                                  .arg(QLatin1String(table)), {id});
    }

    // The quantities are totals for the whole assembly and are not multiplied by the units
    // produced.
    const QString kBoth = QStringLiteral(R"([{"itemId": 1, "totalQuantity": 4}, {"itemId": 2, "totalQuantity": 2}])");
};

TEST_F(AssemblyRevertTest, ReturnsEveryPartAndTakesTheProducedUnits)
{
    // The clock is set before the revert, which takes its time stamp from it.
    ManualClock clock(777);
    addAssembly(1, 7, 2, kBoth);
    EXPECT_EQ(store().stock().deleteInventoryAssemblyAndRevert(1), 1);
    // 5 - 2 produced units leaves 3; the boards go from 0 to 4 and the cases from 1 to 3.
    EXPECT_EQ(quantity("retail_products", 7), 3);
    EXPECT_EQ(quantity("inventory_items", 1), 4);
    EXPECT_EQ(quantity("inventory_items", 2), 3);
    // Both parts started with `updatedAt` 0, so a count of 2 means that each was stamped with the
    // clock's time.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM inventory_items WHERE updatedAt = 777")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM inventory_assemblies")), 0);
}

struct RevertFailure : NamedCase
{
    // Stored as the assembly's `finalItemId`; 7 is the one product that exists.
    qint64 product;
    qint64 produced;
    // Goes into `componentsJson` unchecked, so a case can hold text that doesn't parse.
    QString components;
    const char* code;
};

class AssemblyRevertFailure : public AssemblyRevertTest, public ::testing::WithParamInterface<RevertFailure> {};

TEST_P(AssemblyRevertFailure, RefusesWithItsCodeAndChangesNothing)
{
    const RevertFailure& c = GetParam();
    addAssembly(1, c.product, c.produced, c.components);
    EXPECT_EQ(codeOf([&] { store().stock().deleteInventoryAssemblyAndRevert(1); }), QString::fromLatin1(c.code));
    // The same numbers as in `SetUp`, and the assembly is still there, so the revert can be tried
    // again once the cause is gone.
    EXPECT_EQ(quantity("retail_products", 7), 5);
    EXPECT_EQ(quantity("inventory_items", 1), 0);
    EXPECT_EQ(quantity("inventory_items", 2), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM inventory_assemblies")), 1);
}

// UnitsAlreadySold wants 6 units back from a stock of 5. The unreadable list lacks its closing
// bracket and is treated like an empty one. In the last case part 1 exists and is listed before
// the unknown part 9, yet the boards must still read 0 afterwards, so the returns happen in one
// transaction.
INSTANTIATE_TEST_SUITE_P(CoreWrites, AssemblyRevertFailure, ::testing::Values(
    RevertFailure{"ProductGone", 8, 2, QStringLiteral(R"([{"itemId": 1, "totalQuantity": 4}])"), "ASSEMBLY_FINAL_PRODUCT_NOT_FOUND"},
    RevertFailure{"UnitsAlreadySold", 7, 6, QStringLiteral(R"([{"itemId": 1, "totalQuantity": 4}])"), "ASSEMBLY_FINAL_STOCK_INSUFFICIENT"},
    // Nothing to give back: taking the product's units would lose them.
    RevertFailure{"NoComponents", 7, 2, QStringLiteral("[]"), "ASSEMBLY_COMPONENTS_EMPTY"},
    RevertFailure{"UnreadableComponents", 7, 2, QStringLiteral("[{\"itemId\": \"x\"}"), "ASSEMBLY_COMPONENTS_EMPTY"},
    RevertFailure{"PartGoneAfterOthersWereReturned", 7, 2,
                  QStringLiteral(R"([{"itemId": 1, "totalQuantity": 4}, {"itemId": 9, "totalQuantity": 2}])"),
                  "ASSEMBLY_COMPONENT_NOT_FOUND"}),
    CaseName());

// Kept apart from the failure cases, since those store assembly 1 and expect it to remain.
TEST_F(AssemblyRevertTest, UnknownAssemblyIsNotFound)
{
    EXPECT_EQ(codeOf([&] { store().stock().deleteInventoryAssemblyAndRevert(42); }), QStringLiteral("ASSEMBLY_NOT_FOUND"));
}

} // namespace
