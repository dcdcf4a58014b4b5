// One use of a coupon is spent inside the write it was applied to (a ticket, a sale) or on its
// own (the Discounts page), as a guarded relative update over a real store: never twice for
// its last use, never without the write, never in a second commit.

#include "data/row_writes.h"
#include "data/schema.h"
#include "promotions/engine/coupon_usage.h"
#include "retail/retail_operations.h"
#include "support/named_case.h"
#include "support/operations_fixture.h"
#include "tickets/ticket_operations.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <memory>
#include <span>

namespace {

enum class Writer { Ticket, Sale, Mark };

struct CouponCase : NamedCase
{
    Writer writer;
};

const QString kPhone = QStringLiteral("07701234567");

class CouponWrites : public OperationsFixture<TicketOperations>, public ::testing::WithParamInterface<CouponCase>
{
protected:
    void SetUp() override
    {
        OperationsFixture<TicketOperations>::SetUp();
        retail = std::make_unique<RetailOperations>(workshop());

        InventoryItemModel part;
        part.name = QStringLiteral("Screen");
        part.quantity = 3;
        part.createdAt = part.updatedAt = clock.nowMs();
        partId = insertRow(db(), Schema::table(u"inventory_items"), withoutId(part.toMap()));
        RetailProductModel product;
        product.name = QStringLiteral("Charger");
        product.sku = QStringLiteral("C1");
        product.quantity = 3;
        product.sellPrice = 20;
        product.createdAt = product.updatedAt = clock.nowMs();
        productId = insertRow(db(), Schema::table(u"retail_products"), withoutId(product.toMap()));
    }
    void TearDown() override
    {
        sqlite3_commit_hook(db().handle(), nullptr, nullptr);
        sqlite3_update_hook(db().handle(), nullptr, nullptr);
        retail.reset();
        OperationsFixture<TicketOperations>::TearDown();
    }

    // A coupon of the customer with `used` of `limit` uses spent, as the form reads it.
    DiscountCouponModel addCoupon(qint64 limit, qint64 used)
    {
        DiscountCouponModel c;
        c.code = QStringLiteral("VIP5");
        c.customerPhone = kPhone;
        c.discountValue = 5;
        c.usageLimit = limit;
        c.usedCount = used;
        c.expiresAt = clock.nowMs() + 86'400'000;
        c.createdAt = c.updatedAt = clock.nowMs();
        const qint64 id = insertRow(db(), Schema::table(u"discount_coupons"), withoutId(c.toMap()));
        workshop().loadData();
        for (const DiscountCouponModel& loaded : workshop().lists().promotions().discountCoupons())
            if (loaded.id == id)
                return loaded;
        ADD_FAILURE() << "the coupon was not loaded";
        return c;
    }

    // The write of the row under test with `coupon` applied; true when it was kept.
    bool write(const DiscountCouponModel& coupon)
    {
        switch (GetParam().writer) {
        case Writer::Ticket: {
            DeviceModel d;
            d.ticketId = QStringLiteral("10000001");
            d.customerName = QStringLiteral("Sara");
            d.customerPhone = kPhone;
            d.estimatedCost = 95;
            d.createdAt = d.updatedAt = clock.nowMs();
            return ops().saveDevice(d, {partId}, coupon);
        }
        case Writer::Sale:
            return retail->sales().createRetailSale(QStringLiteral("Sara"), kPhone, {}, {{productId, 1}}, 5, 15, coupon).has_value();
        case Writer::Mark:
            return markDiscountCouponUsed(workshop(), coupon, true);
        }
        return false;
    }

    // The rows and stock the write would change, as they stand.
    struct Rows
    {
        qint64 tickets, sales, customers, partStock, productStock;
        bool operator==(const Rows&) const = default;
    };
    Rows rows()
    {
        auto count = [this](const char* sql, qint64 id = 0) {
            return id ? db().queryCount(QString::fromLatin1(sql), {id}) : db().queryCount(QString::fromLatin1(sql));
        };
        return {count("SELECT COUNT(*) FROM devices"), count("SELECT COUNT(*) FROM retail_sales"),
                count("SELECT COUNT(*) FROM customers"), count("SELECT quantity FROM inventory_items WHERE id = ?", partId),
                count("SELECT quantity FROM retail_products WHERE id = ?", productId)};
    }
    qint64 usedCount(const DiscountCouponModel& coupon)
    {
        return db().queryCount(QStringLiteral("SELECT usedCount FROM discount_coupons WHERE id = ?"), {*coupon.id});
    }
    // Counts the commits that write the store's own tables (a reload's bookkeeping in the
    // temporary tables is not one).
    void countStoreCommits()
    {
        sqlite3_update_hook(
            db().handle(),
            [](void* self, int, const char* database, const char*, sqlite3_int64) {
                if (std::strcmp(database, "main") == 0)
                    static_cast<CouponWrites*>(self)->wroteMain = true;
            },
            this);
        sqlite3_commit_hook(
            db().handle(),
            [](void* self) {
                auto* test = static_cast<CouponWrites*>(self);
                test->commits += test->wroteMain ? 1 : 0;
                test->wroteMain = false;
                return 0;
            },
            this);
    }

    std::unique_ptr<RetailOperations> retail;
    qint64 partId = 0;
    qint64 productId = 0;
    int commits = 0;
    bool wroteMain = false;
};

// The writes that have rows of their own after the coupon step.
class CouponWritesWithRows : public CouponWrites
{
};

TEST_P(CouponWrites, TheLastUseIsSpentInTheWritesOneCommitAndOneReload)
{
    const DiscountCouponModel coupon = addCoupon(2, 1);
    clock.advance(60'000);
    QSignalSpy reloads(&workshop(), &WorkshopController::tablesReloaded);
    countStoreCommits();
    ASSERT_TRUE(write(coupon)) << lastSnack().toStdString();
    EXPECT_EQ(commits, 1) << "the write, its coupon use and its data version are one commit";
    EXPECT_EQ(reloads.count(), 1);
    EXPECT_EQ(usedCount(coupon), 2);
    EXPECT_EQ(store().getSettings().value(QStringLiteral("localDataVersionMs")), QString::number(clock.nowMs()));
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), clock.nowMs());
    EXPECT_EQ(workshop().lists().promotions().discountCoupons().front().usedCount, 2) << "the reload shows the spent use";

    // The reloaded coupon has no use left: a second write with it is refused, nothing kept.
    const Rows before = rows();
    EXPECT_FALSE(write(workshop().lists().promotions().discountCoupons().front()));
    EXPECT_EQ(lastSnack(), QStringLiteral("Coupon is not usable now"));
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(usedCount(coupon), 2);
    EXPECT_FALSE(workshop().status().isBusy());
}

// The form read the coupon with one use left; another installation spent it before the save.
TEST_P(CouponWrites, AUseSpentByAnotherWriterMeanwhileRefusesTheWholeWrite)
{
    const DiscountCouponModel coupon = addCoupon(1, 0);
    {
        SqlConnection other(db().path(), SqlConnection::Mode::ReadWrite);
        ASSERT_EQ(other.execute(QStringLiteral("UPDATE discount_coupons SET usedCount = usedCount + 1 WHERE id = ?"), {*coupon.id}), 1);
    }
    const Rows before = rows();
    const QString versionBefore = store().getSettings().value(QStringLiteral("localDataVersionMs"));
    EXPECT_FALSE(write(coupon));
    EXPECT_EQ(lastSnack(), QStringLiteral("Coupon is not usable now"));
    EXPECT_EQ(rows(), before) << "no ticket, sale, customer or stock of the refused write";
    EXPECT_EQ(usedCount(coupon), 1) << "the other writer's use, counted once";
    EXPECT_EQ(store().getSettings().value(QStringLiteral("localDataVersionMs")), versionBefore);
    EXPECT_EQ(workshop().lists().promotions().discountCoupons().front().usedCount, 1) << "the page reads the spent coupon again";
    EXPECT_FALSE(workshop().status().isBusy());
}

// The store refuses the write's own row after its coupon step: the use goes with it.
TEST_P(CouponWritesWithRows, AFailingInsertAfterTheCouponStepSpendsNothing)
{
    const DiscountCouponModel coupon = addCoupon(1, 0);
    const char* table = GetParam().writer == Writer::Ticket ? "devices" : "retail_sales";
    db().exec(QStringLiteral("CREATE TEMP TRIGGER refuse_row BEFORE INSERT ON main.%1 BEGIN SELECT RAISE(ABORT, 'disk refused'); END")
                  .arg(QLatin1String(table)));
    const Rows before = rows();
    EXPECT_FALSE(write(coupon));
    EXPECT_TRUE(lastSnack().contains(QStringLiteral("disk refused"))) << lastSnack().toStdString();
    db().exec(QStringLiteral("DROP TRIGGER temp.refuse_row"));
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(usedCount(coupon), 0);
    EXPECT_FALSE(workshop().status().isBusy());

    // The same coupon then spends its use with a write that is kept.
    EXPECT_TRUE(write(coupon)) << lastSnack().toStdString();
    EXPECT_EQ(usedCount(coupon), 1);
}

const CouponCase kWriters[] = {
    {{"Ticket"}, Writer::Ticket},
    {{"Sale"}, Writer::Sale},
    {{"MarkedOnItsOwn"}, Writer::Mark},
};
INSTANTIATE_TEST_SUITE_P(Writers, CouponWrites, ::testing::ValuesIn(kWriters), CaseName());
INSTANTIATE_TEST_SUITE_P(Writers, CouponWritesWithRows, ::testing::ValuesIn(std::span(kWriters).first(2)), CaseName());

} // namespace
