/*
 * Exercises a retail sale end to end: the cart is checked against the loaded lists, the store
 * writes in one transaction, and the lists are reloaded. A test first puts products in the
 * database, then calls loadData so that the sale sees them, then calls createRetailSale and
 * compares the returned sale, the stored rows and the message shown. Refusals are provoked at
 * different depths: by a bad cart, by stock changed behind the list, and by SQL triggers that
 * abort a write. Receipt numbers are made predictable by replacing the random source, and SQLite's
 * own hooks and counters show commit order and compiled statements.
 */
#include "retail_fixture.h"

#include "data/store_error.h"
#include "support/refused_write.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

class RetailSale : public RetailFixture
{
};

// Two units of each product give 15 + 24 = 39; the discount of 5 leaves 34, and the cost of 6 +
// 8.5 = 14.5 leaves a profit of 19.5. Only 10 is paid, so this is also a credit sale, allowed
// because a customer is given. The padded name and note must come back trimmed.
TEST_F(RetailSale, WritesHeaderLinesStockAndCustomerTogether)
{
    const qint64 cable = addProduct(QStringLiteral("USB-C cable"), QStringLiteral("2000000000011"), 5, 7.5, 3.0);
    const qint64 case_ = addProduct(QStringLiteral("Phone case"), QStringLiteral("2000000000028"), 2, 12.0, 4.25);
    workshop().loadData();

    const auto sale = ops().sales().createRetailSale(QStringLiteral("  Sara  "), QStringLiteral("0770 123 4567"), QStringLiteral(" gift "),
                                             {{cable, 2}, {case_, 2}}, 5.0, 10.0);
    ASSERT_TRUE(sale);
    ASSERT_TRUE(sale->id);
    EXPECT_EQ(sale->receiptNo.size(), 8);
    // Counts units, not cart lines: 2 + 2.
    EXPECT_EQ(sale->itemsCount, 4);
    EXPECT_DOUBLE_EQ(sale->subtotal, 39.0);
    EXPECT_DOUBLE_EQ(sale->total, 34.0);
    EXPECT_DOUBLE_EQ(sale->paidAmount, 10.0);
    EXPECT_DOUBLE_EQ(sale->costTotal, 14.5);
    EXPECT_DOUBLE_EQ(sale->profit, 19.5);
    EXPECT_EQ(sale->customerName, QStringLiteral("Sara"));
    EXPECT_EQ(sale->note, QStringLiteral("gift"));

    EXPECT_EQ(stockOf(cable), 3);
    // Selling the very last unit is allowed: stock may reach 0.
    EXPECT_EQ(stockOf(case_), 0);
    ASSERT_EQ(workshop().lists().retail().retailSales().size(), 1u);
    EXPECT_EQ(workshop().lists().retail().retailSales().front().receiptNo, sale->receiptNo);
    ASSERT_EQ(workshop().lists().retail().retailSaleItems().size(), 2u);
    for (const RetailSaleItemModel& line : workshop().lists().retail().retailSaleItems())
        EXPECT_EQ(line.saleId, *sale->id);
    ASSERT_EQ(workshop().lists().tickets().customers().size(), 1u);
    EXPECT_EQ(workshop().lists().tickets().customers().front().name, QStringLiteral("Sara"));
    // Compared with the phone on the sale rather than the typed text, so both must hold the same
    // form of the number, whatever that form is.
    EXPECT_EQ(workshop().lists().tickets().customers().front().phone, sale->customerPhone);
    EXPECT_FALSE(workshop().status().isBusy());
    EXPECT_TRUE(lastSnack().contains(sale->receiptNo));
}

// One cart that the sale must refuse, with the exact message expected. The discount is 0 in each
// case, so the total is simply quantity times 10.00.
struct RefusedCase
{
    // Becomes the suffix of the test's name, so it must be unique and hold only letters and
    // digits.
    const char* name;
    QString customerName;
    QString phone;
    std::vector<std::pair<qint64, qint64>> cart;  // product 1 has 3 units at 10.00
    double paid;
    QString message;
};

// Joins the retail fixture with a case as parameter; GoogleTest builds a new fixture object for
// each case.
class RefusedSale : public RetailFixture, public ::testing::WithParamInterface<RefusedCase>
{
};

TEST_P(RefusedSale, ShowsWhyAndWritesNothing)
{
    // The carts are written out before any database exists and name product 1 outright, so the
    // test stops here if the charger gets another id.
    ASSERT_EQ(addProduct(QStringLiteral("Charger"), QStringLiteral("C1"), 3, 10.0), 1);
    workshop().loadData();
    // Drops earlier messages, so that the one checked below can only come from the refused sale.
    snacks->clear();
    EXPECT_FALSE(ops().sales().createRetailSale(GetParam().customerName, GetParam().phone, {}, GetParam().cart, 0, GetParam().paid));
    EXPECT_EQ(lastSnack(), GetParam().message);
    EXPECT_EQ(count("retail_sales"), 0);
    EXPECT_EQ(stockOf(1), 3);
    EXPECT_FALSE(workshop().status().isBusy());
}

// Each cart breaks one rule and keeps clear of the others. Four chargers are paid with the full
// 40, so only stock can refuse them; 9.99 against a total of 10.00 leaves 0.01 on credit with no
// customer to owe it. Lines of 0 and -2 units count as an empty cart.
INSTANTIATE_TEST_SUITE_P(Checks, RefusedSale, ::testing::Values(
    RefusedCase{"NoPositiveQuantity", {}, {}, {{1, 0}, {1, -2}}, 0, QStringLiteral("Add at least one product to complete the sale")},
    RefusedCase{"UnknownProduct", {}, {}, {{99, 1}}, 10, QStringLiteral("Product not found in stock")},
    RefusedCase{"MoreThanLoadedStock", {}, {}, {{1, 4}}, 40, QStringLiteral("Insufficient stock for \"Charger\"")},
    RefusedCase{"CreditWithoutCustomer", {}, {}, {{1, 1}}, 9.99, QStringLiteral("Credit sale needs a customer name or phone number")}),
    [](const auto& info) { return std::string(info.param.name); });

// The loaded list still shows 2 films, so the check against the list passes and the refusal has to
// come from the store's own stock step. The payment of 50 covers 2 x 20 + 2 x 5, which keeps the
// credit rule out of the way.
TEST_F(RetailSale, StockLoweredBehindTheListRefusesTheWholeSale)
{
    const qint64 a = addProduct(QStringLiteral("Earbuds"), QStringLiteral("E1"), 4, 20.0);
    const qint64 b = addProduct(QStringLiteral("Screen film"), QStringLiteral("S1"), 2, 5.0);
    workshop().loadData();
    // Another screen sold one film after the cashier's list was loaded.
    db().execute(QStringLiteral("UPDATE retail_products SET quantity = 1 WHERE id = ?"), {b});

    EXPECT_FALSE(ops().sales().createRetailSale({}, {}, {}, {{a, 2}, {b, 2}}, 0, 50));
    EXPECT_EQ(lastSnack(), QStringLiteral("Not enough stock to complete this sale"));
    EXPECT_EQ(stockOf(a), 4) << "the first line's stock step is rolled back";
    EXPECT_EQ(stockOf(b), 1);
    EXPECT_EQ(count("retail_sales"), 0);
    EXPECT_EQ(count("retail_sale_items"), 0);
}

// Calls the store directly, past the cashier's checks, to show that it guards itself. In the two
// carts that are not empty, a valid line stands before the bad one, so stock lowered line by line
// without a rollback would show up in the final count.
TEST_F(RetailSale, StoreRefusesInvalidLinesBeforeWriting)
{
    const qint64 a = addProduct(QStringLiteral("Earbuds"), QStringLiteral("E1"), 4, 20.0);
    RetailSaleModel header;
    header.receiptNo = QStringLiteral("00000001");
    RetailSaleItemModel line;
    line.productId = a;
    line.quantity = 1;
    RetailSaleItemModel gone = line;
    gone.productId = 777;
    RetailSaleItemModel zero = line;
    zero.quantity = 0;
    const std::vector<std::pair<std::vector<RetailSaleItemModel>, QString>> cases{
        {{}, QStringLiteral("RETAIL_SALE_ITEMS_EMPTY")},
        {{line, zero}, QStringLiteral("RETAIL_SALE_ITEM_INVALID")},
        {{line, gone}, QStringLiteral("RETAIL_PRODUCT_NOT_FOUND")},
    };
    for (const auto& [lines, code] : cases) {
        try {
            store().cashier().insertRetailSaleAndConsumeStock(lines, header);
            // Reached only when the call did not throw. It records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted, expected " << code.toStdString();
        } catch (const StoreError& e) {
            EXPECT_EQ(e.code(), code);
        }
    }
    EXPECT_EQ(count("retail_sales"), 0);
    EXPECT_EQ(stockOf(a), 4);
}

// Nothing is paid in these three sales, so each is on credit and needs a phone or a name. A known
// phone fills in the saved name; an unknown one gets the default name and a new customer record,
// which makes two with Omar.
TEST_F(RetailSale, PhoneOnlyTakesTheSavedNameOrRetailCustomer)
{
    const qint64 a = addProduct(QStringLiteral("Earbuds"), QStringLiteral("E1"), 9, 20.0);
    // Saved before loadData, so that Omar is already a known customer when the first sale looks up
    // the phone.
    store().tickets().upsertCustomer(QStringLiteral("Omar"), QStringLiteral("07701112222"));
    workshop().loadData();
    const auto known = ops().sales().createRetailSale({}, QStringLiteral("07701112222"), {}, {{a, 1}}, 0, 0);
    ASSERT_TRUE(known);
    EXPECT_EQ(known->customerName, QStringLiteral("Omar"));
    const auto unknown = ops().sales().createRetailSale({}, QStringLiteral("07709998888"), {}, {{a, 1}}, 0, 0);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->customerName, QStringLiteral("Retail Customer"));
    EXPECT_EQ(workshop().lists().tickets().customers().size(), 2u);
    const auto nameOnly = ops().sales().createRetailSale(QStringLiteral("Walk-in"), {}, {}, {{a, 1}}, 0, 0);
    ASSERT_TRUE(nameOnly);
    EXPECT_EQ(workshop().lists().tickets().customers().size(), 2u) << "a sale without a phone creates no customer";
}

// A discount of 50 on a subtotal of 20 is stored as typed, but the total stops at 0 instead of
// -30. The payment of 30 is then cut to that total, and the profit is 0 - 8 = -8, the bare cost.
TEST_F(RetailSale, DiscountAboveSubtotalKeepsAmountAndGivesNegativeProfit)
{
    const qint64 a = addProduct(QStringLiteral("Earbuds"), QStringLiteral("E1"), 9, 20.0, 8.0);
    workshop().loadData();
    const auto sale = ops().sales().createRetailSale({}, {}, {}, {{a, 1}}, 50.0, 30.0);
    ASSERT_TRUE(sale);
    EXPECT_DOUBLE_EQ(sale->discount, 50.0);
    EXPECT_DOUBLE_EQ(sale->total, 0.0);
    EXPECT_DOUBLE_EQ(sale->paidAmount, 0.0);
    EXPECT_DOUBLE_EQ(sale->profit, -8.0);
}

TEST_F(RetailSale, AllRandomDrawsTakenFallsBackToTheSavedCounter)
{
    const qint64 a = addProduct(QStringLiteral("Earbuds"), QStringLiteral("E1"), 9, 20.0);
    workshop().loadData();
    // With a constant draw only the first sale can get a random number; after that each draw is
    // taken and the counter has to supply one.
    ops().sales().setRandomSource([](quint32) { return 42u; });
    const auto first = ops().sales().createRetailSale({}, {}, {}, {{a, 1}}, 0, 20);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->receiptNo, QStringLiteral("00000042"));

    // Stepping from 41 gives 42, which the first sale holds, so the counter moves on to 43. The
    // number used is what gets saved, not just the old value plus one.
    workshop().plain().retailSaleReceiptSequence = 41;  // the counter's next number is taken too
    const auto second = ops().sales().createRetailSale({}, {}, {}, {{a, 1}}, 0, 20);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->receiptNo, QStringLiteral("00000043"));
    EXPECT_EQ(store().getSettings().value(QStringLiteral("retailSaleReceiptSequence")), QStringLiteral("43"));

    // The largest number that fits eight digits; one more would need a ninth, so the count starts
    // over at 1, which is free here.
    workshop().plain().retailSaleReceiptSequence = 99'999'999;
    EXPECT_EQ(ops().sales().generateRetailSaleReceiptNo(), QStringLiteral("00000001")) << "the counter wraps to 1";
}

// The counter lives both in memory and in the settings table, and the two must agree after a
// refused sale as well as after a good one. Otherwise numbers would be skipped, or given again
// after a restart.
TEST_F(RetailSale, ARefusedSaleLeavesTheReceiptCounterAndTwoSalesTakeConsecutiveNumbers)
{
    const qint64 a = addProduct(QStringLiteral("Earbuds"), QStringLiteral("E1"), 9, 20.0);
    workshop().loadData();
    ops().sales().setRandomSource([](quint32) { return 42u; });
    // Takes 42 first, so that the sales below cannot use the random draw and must step the
    // counter.
    ASSERT_TRUE(ops().sales().createRetailSale({}, {}, {}, {{a, 1}}, 0, 20));  // 00000042, drawn at random
    ASSERT_TRUE(workshop().saveSetting(Setting::retailSaleReceiptSequence, qint64(7), SettingSave(SettingSave::KeepDataVersion)));
    const QString counterKey = QStringLiteral("retailSaleReceiptSequence");

    // The header and the counter's step are in before the line is refused: neither is kept.
    refuseRowChanges(db(), "INSERT", "retail_sale_items");
    EXPECT_FALSE(ops().sales().createRetailSale({}, {}, {}, {{a, 1}}, 0, 20));
    // The failed sale had stepped to 8 inside its transaction; memory has to stay at 7 along with
    // the rolled-back row.
    EXPECT_EQ(workshop().plain().retailSaleReceiptSequence, 7);
    EXPECT_EQ(store().getSettings().value(counterKey), QStringLiteral("7"));
    // The one sale left is 00000042 from before the trigger was set.
    EXPECT_EQ(store().reads().getRetailSales().size(), 1u);

    // The name has to match the trigger that refuseRowChanges created; once it is gone, the same
    // cart goes through and gets 8, the number the refused sale did not use up.
    db().exec(QStringLiteral("DROP TRIGGER refuse_INSERT_retail_sale_items"));
    const auto first = ops().sales().createRetailSale({}, {}, {}, {{a, 1}}, 0, 20);
    const auto second = ops().sales().createRetailSale({}, {}, {}, {{a, 1}}, 0, 20);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->receiptNo, QStringLiteral("00000008"));
    EXPECT_EQ(second->receiptNo, QStringLiteral("00000009"));
    EXPECT_EQ(workshop().plain().retailSaleReceiptSequence, 9);
    EXPECT_EQ(store().getSettings().value(counterKey), QStringLiteral("9"));
}

// The numbers of the sales made since the taken list was read are kept apart and merged into
// it in batches: across merges every one of them stays taken.
TEST_F(RetailSale, EveryNumberSoldSinceTheListWasReadStaysTaken)
{
    // Enough stock for all 600 sales of one unit, so none is refused for stock.
    const qint64 a = addProduct(QStringLiteral("Earbuds"), QStringLiteral("E1"), 1000, 20.0);
    workshop().loadData();
    constexpr quint32 kSales = 600;  // past two merges
    quint32 next = 0;
    // Draws 5, 8, 11 and so on up to 3 x 599 + 5 = 1802, then starts again at 5. Each sale
    // therefore gets a free number at its first draw, and once all are sold each further draw is a
    // taken one. The counter next is held by reference, so this source may be called only while
    // the test body runs.
    ops().sales().setRandomSource([&next](quint32) { return 3 * (next++ % kSales) + 5; });
    for (quint32 i = 0; i < kSales; ++i)
        ASSERT_TRUE(ops().sales().createRetailSale({}, {}, {}, {{a, 1}}, 0, 20)) << i;
    for (quint32 i = 0; i < kSales; ++i)
        EXPECT_TRUE(ops().sales().isReceiptTaken(3 * i + 5)) << i;
    // Lies in the gap between 5 and 8, which shows that the lookup matches exact numbers and not a
    // range.
    EXPECT_FALSE(ops().sales().isReceiptTaken(6));
    std::vector<quint32> expected;
    for (quint32 i = 0; i < kSales; ++i)
        expected.push_back(3 * i + 5);
    // The whole list is compared in order: ascending, with no number lost or doubled by a merge.
    EXPECT_EQ(ops().sales().takenReceiptNumbers(), expected);
    // Every number drawn again is taken: the counter gives the next free one.
    workshop().plain().retailSaleReceiptSequence = 4;
    // From 4 the counter tries 5, finds it taken and settles on 6.
    EXPECT_EQ(ops().sales().generateRetailSaleReceiptNo(), QStringLiteral("00000006"));
}

TEST_F(RetailSale, StoredReceiptTextsTakeTheirNumberOnlyAsEightDigits)
{
    // Stored receipts as imports and older versions left them: padded, short, not numbers.
    for (const char* text : {" 00000007 ", "8", "0000000x", "000000009"}) {
        // Written straight into the table, because a sale made through createRetailSale would get
        // a well-formed receipt number.
        RetailSaleModel sale;
        sale.receiptNo = QString::fromLatin1(text);
        sale.createdAt = 1000;
        insertRow(db(), Schema::table(u"retail_sales"), withoutId(sale.toMap()));
    }
    workshop().loadData();
    // The draw of 7 is refused because of the padded text, and 8 is accepted although the text "8"
    // is stored. Were "8" counted as taken, the result would be another number.
    std::vector<quint32> draws{7, 8, 9};
    size_t next = 0;
    // Past the end of the list the last draw is repeated, so asking for more draws than expected
    // never reads outside the vector.
    ops().sales().setRandomSource([&](quint32) { return draws[std::min(next++, draws.size() - 1)]; });
    EXPECT_EQ(ops().sales().generateRetailSaleReceiptNo(), QStringLiteral("00000008"))
        << "a padded 00000007 is taken; 8 and 000000009 are other texts";
}

// A sale kept without its data version would count as already synced and be lost to the next
// restore: a refused version refuses the sale, and the cashier keeps its cart to try again.
TEST_F(RetailSale, ARefusedDataVersionKeepsNoSaleAndSaysSo)
{
    const qint64 a = addProduct(QStringLiteral("Earbuds"), QStringLiteral("E1"), 9, 20.0);
    workshop().loadData();
    // Aborts just the write of the data version, leaving other settings writable. A BEFORE INSERT
    // trigger also fires for an upsert, so it works whether or not the row exists already.
    db().execute(QStringLiteral("CREATE TRIGGER refuse_version BEFORE INSERT ON settings WHEN NEW.key = 'localDataVersionMs' "
                                "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    const auto sale = ops().sales().createRetailSale({}, {}, {}, {{a, 1}}, 0, 20);
    EXPECT_FALSE(sale);
    EXPECT_EQ(count("retail_sales"), 0);
    EXPECT_EQ(stockOf(a), 9);
    EXPECT_TRUE(lastSnack().contains(QStringLiteral("Failed to complete sale"))) << lastSnack().toStdString();
    // The database's own error text must reach the cashier inside the general message.
    EXPECT_TRUE(lastSnack().contains(QStringLiteral("disk full")));
    EXPECT_FALSE(workshop().status().isBusy());
}

// What the connection holds prepared: each statement and how often SQLite compiled it again.
std::map<sqlite3_stmt*, int> preparedStatements(SqlConnection& connection)
{
    std::map<sqlite3_stmt*, int> out;
    // Passing null starts at the connection's first statement, and each call then gives the next.
    // The last argument 0 of the status call reads the counter without resetting it, so two
    // snapshots can be compared.
    for (sqlite3_stmt* s = sqlite3_next_stmt(connection.handle(), nullptr); s; s = sqlite3_next_stmt(connection.handle(), s))
        out[s] = sqlite3_stmt_status(s, SQLITE_STMTSTATUS_REPREPARE, 0);
    return out;
}

// The start-up's later step readies the first sale: it writes nothing, and the sale and its
// reload then compile no statement, neither a new one nor one the change tracker's
// triggers expired, and come out as a sale does without it.
TEST_F(RetailSale, PreparedAheadTheFirstSaleCompilesNothing)
{
    const qint64 cable = addProduct(QStringLiteral("USB-C cable"), QStringLiteral("2000000000011"), 5, 7.5, 3.0);
    const qint64 case_ = addProduct(QStringLiteral("Phone case"), QStringLiteral("2000000000028"), 4, 12.0, 4.25);
    workshop().loadData();
    // A write and its reload, so that the tracker is in place as after the start-up.
    db().execute(QStringLiteral("UPDATE retail_products SET name = 'USB-C cable 1m' WHERE id = ?"), {cable});
    workshop().loadData();

    // SQLite's running total of inserted, updated and deleted rows on this connection; if it is
    // the same after the call, no row was changed.
    const sqlite3_int64 changesBefore = sqlite3_total_changes64(db().handle());
    ops().sales().prepareFirstSale();
    EXPECT_EQ(sqlite3_total_changes64(db().handle()), changesBefore) << "readying the sale wrote";

    const std::map<sqlite3_stmt*, int> before = preparedStatements(db());
    // An expired statement would be compiled again at its next use, that is, inside the sale, so
    // none may be left after the preparation.
    for (const auto& [statement, reprepared] : before)
        EXPECT_FALSE(sqlite3_expired(statement)) << sqlite3_sql(statement);
    // Paid in full: 2 x 7.5 + 12 = 27.
    const auto sale = ops().sales().createRetailSale(QString(), QString(), QString(), {{cable, 2}, {case_, 1}}, 0.0, 27.0);
    ASSERT_TRUE(sale);
    const std::map<sqlite3_stmt*, int> after = preparedStatements(db());
    // Checks both ways a compile can happen: a statement absent from the first snapshot is new,
    // and a raised counter means an old one was compiled again.
    for (const auto& [statement, reprepared] : after) {
        const auto was = before.find(statement);
        EXPECT_TRUE(was != before.end()) << "compiled in the sale: " << sqlite3_sql(statement);
        // The expectation above does not stop the test, so the end iterator must not be read here.
        if (was != before.end()) {
            EXPECT_EQ(reprepared, was->second) << "compiled again in the sale: " << sqlite3_sql(statement);
        }
    }
    EXPECT_EQ(stockOf(cable), 3);
    EXPECT_EQ(stockOf(case_), 3);
    ASSERT_EQ(workshop().lists().retail().retailSales().size(), 1u);
    EXPECT_DOUBLE_EQ(workshop().lists().retail().retailSales().front().total, 27.0);
    EXPECT_EQ(workshop().lists().retail().retailSaleItems().size(), 2u);
    EXPECT_EQ(workshop().lists().retail().retailProducts().size(), 2u);
}

// A sale and its data version reach the disk in one commit: a stop between two commits
// would keep a sale whose change the data version does not show.
TEST_F(RetailSale, SaleAndItsDataVersionCommitTogether)
{
    const qint64 a = addProduct(QStringLiteral("Earbuds"), QStringLiteral("E1"), 9, 20.0);
    workshop().loadData();
    std::vector<std::string> events;  // written main tables and commits, in order
    sqlite3* handle = db().handle();
    // SQLite calls this for each row inserted, updated or deleted in an ordinary rowid table,
    // passing &events back as the first argument. The lambdas capture nothing, since the C
    // interface takes plain function pointers.
    sqlite3_update_hook(
        handle,
        [](void* seen, int, const char* database, const char* table, sqlite3_int64) {
            // Leaves out rows in the temp schema and attached databases, so that only the store's
            // own tables are recorded.
            if (std::strcmp(database, "main") == 0)
                static_cast<std::vector<std::string>*>(seen)->push_back(table);
        },
        &events);
    sqlite3_commit_hook(
        handle,
        [](void* seen) {
            static_cast<std::vector<std::string>*>(seen)->push_back("COMMIT");
            // Zero lets the commit go on; any other value would turn it into a rollback.
            return 0;
        },
        &events);
    const auto sale = ops().sales().createRetailSale({}, {}, {}, {{a, 1}}, 0, 20);
    // Both hooks point at the local events, so they are removed before the first ASSERT, which
    // could leave the function and destroy the vector.
    sqlite3_update_hook(handle, nullptr, nullptr);
    sqlite3_commit_hook(handle, nullptr, nullptr);
    ASSERT_TRUE(sale);

    const auto saleRow = std::find(events.begin(), events.end(), "retail_sales");
    ASSERT_NE(saleRow, events.end());
    // The search starts at the sale's row, so a commit made earlier cannot be mistaken for the one
    // that stores it.
    const auto commit = std::find(saleRow, events.end(), "COMMIT");
    ASSERT_NE(commit, events.end());
    EXPECT_NE(std::find(saleRow, commit, "settings"), commit) << "the version row is written before the sale's commit";
    EXPECT_EQ(std::find(commit, events.end(), "settings"), events.end()) << "and not again after it";
    // The version is the sale's own creation time, the same in memory and, as text, in the
    // settings table.
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), sale->createdAt);
    EXPECT_EQ(store().getSettings().value(QStringLiteral("localDataVersionMs")), QString::number(sale->createdAt));
}

// The applied coupon's use is spent first in the sale's own transaction: one commit holds the
// use, the sale and its data version, and a coupon with no use left refuses the sale.
TEST_F(RetailSale, AppliedCouponIsSpentInTheSalesOwnCommit)
{
    const qint64 a = addProduct(QStringLiteral("Earbuds"), QStringLiteral("E1"), 9, 20.0);
    DiscountCouponModel coupon;
    coupon.code = QStringLiteral("VIP10");
    coupon.customerPhone = QStringLiteral("0770");
    // One day in milliseconds ahead of the fixture's clock, so the coupon has not expired.
    coupon.expiresAt = clock.nowMs() + 86'400'000;
    // The new row's id goes back into the record, because this same record is handed to the sale
    // and its id finds the row again below.
    coupon.id = insertRow(db(), Schema::table(u"discount_coupons"), withoutId(coupon.toMap()));
    workshop().loadData();

    std::vector<std::string> events;  // written main tables and commits, in order
    sqlite3* handle = db().handle();
    sqlite3_update_hook(
        handle,
        [](void* seen, int, const char* database, const char* table, sqlite3_int64) {
            if (std::strcmp(database, "main") == 0)
                static_cast<std::vector<std::string>*>(seen)->push_back(table);
        },
        &events);
    sqlite3_commit_hook(
        handle,
        [](void* seen) {
            static_cast<std::vector<std::string>*>(seen)->push_back("COMMIT");
            return 0;
        },
        &events);
    // 20 less the discount of 2 is 18, paid in full.
    const auto sale = ops().sales().createRetailSale({}, QStringLiteral("0770"), {}, {{a, 1}}, 2, 18, coupon);
    sqlite3_update_hook(handle, nullptr, nullptr);
    sqlite3_commit_hook(handle, nullptr, nullptr);
    ASSERT_TRUE(sale);
    // Later commits are the reload's own bookkeeping: they write none of the store's tables.
    const auto commit = std::find(events.begin(), events.end(), "COMMIT");
    EXPECT_TRUE(std::all_of(commit, events.end(), [](const std::string& e) { return e == "COMMIT"; }))
        << "no store row after the sale's commit";
    // The search ends at the first commit, so a use spent in a later transaction would not be
    // found and the test would stop.
    const auto used = std::find(events.begin(), commit, "discount_coupons");
    ASSERT_NE(used, commit);
    EXPECT_NE(std::find(used, commit, "retail_sales"), commit) << "the use is spent before the sale's rows";
    EXPECT_NE(std::find(used, commit, "settings"), commit) << "and the data version rides in the same commit";
    EXPECT_EQ(db().queryCount(QStringLiteral("SELECT usedCount FROM discount_coupons WHERE id = ?"), {*coupon.id}), 1);

    // The record the cashier still holds has no use left in the store: nothing is sold.
    EXPECT_FALSE(ops().sales().createRetailSale({}, QStringLiteral("0770"), {}, {{a, 1}}, 2, 18, coupon));
    // The local record was not changed by the first sale, so the refusal rests on the use counted
    // in the store.
    EXPECT_EQ(lastSnack(), QStringLiteral("Coupon is not usable now"));
    EXPECT_EQ(count("retail_sales"), 1);
    // Nine less the one unit of the first sale; the refused one took nothing.
    EXPECT_EQ(stockOf(a), 8);
}

} // namespace
