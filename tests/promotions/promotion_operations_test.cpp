// The coupon writes over a real store: the single save with its checks, and the distribution
// as one transaction (every coupon or none), its codes and what it holds busy.

#include "promotions_fixture.h"

#include "promotions/coupon_form_state.h"
#include "promotions/distribution_sheet_state.h"
#include "promotions/discounts_page_state.h"
#include "whatsapp/messages/whatsapp_link.h"
#include "support/scripted_whatsapp_service.h"
#include "support/named_case.h"
#include "support/refused_write.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <QCoro/QCoroTimer>
#include <sqlite3.h>

#include <cstring>
#include <functional>
#include <utility>

#include <QtCore/QSet>
#include <QtCore/QTimer>

namespace promotion_operations_test {

class CouponSaves : public PromotionsFixture {};

TEST_F(CouponSaves, StoresTheCodeTrimmedAndUpperCasedAndRefusesItForASecondCoupon)
{
    // The blanks around the code and inside the phone are the point of this input: "  krv-eid26 "
    // has to be stored as "KRV-EID26", and the spaced phone in the same normal form as
    // 07701234567.
    DiscountCouponModel c = coupon(QStringLiteral("  krv-eid26 "), QStringLiteral(" 0770 123 4567 "));
    ASSERT_TRUE(ops().saveDiscountCoupon(c));
    ASSERT_EQ(workshop().lists().promotions().discountCoupons().size(), 1u);
    // Taken as a copy, because the edit further down changes the loaded list and is compared with
    // this first state.
    const DiscountCouponModel saved = workshop().lists().promotions().discountCoupons()[0];
    EXPECT_EQ(saved.code, QStringLiteral("KRV-EID26"));
    EXPECT_EQ(saved.customerPhone, workshop().regional()->normalizePhoneNumber(QStringLiteral("07701234567")));
    // coupon() dates createdAt one day back, so this equality shows that saving a new coupon puts
    // the current time there and does not keep the caller's value.
    EXPECT_EQ(saved.createdAt, clock.nowMs());
    EXPECT_EQ(lastSnack(), QStringLiteral("Discount coupon saved"));
    EXPECT_FALSE(workshop().status().isBusy());

    // Differs from the stored code in case alone, so the clash is found only if both codes are
    // compared in their normal form.
    EXPECT_FALSE(ops().saveDiscountCoupon(coupon(QStringLiteral("Krv-Eid26"))));
    EXPECT_EQ(lastSnack(), QStringLiteral("Coupon code is already used"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM discount_coupons"), 1);

    // Its own unchanged code is no clash; the edit moves it to the front of the list.
    clock.advance(1000);
    DiscountCouponModel edited = saved;
    edited.note = QStringLiteral("edited");
    EXPECT_TRUE(ops().saveDiscountCoupon(edited));
    EXPECT_EQ(workshop().lists().promotions().discountCoupons()[0].note, QStringLiteral("edited"));
    // The clock moved on by 1000 ms before the edit, so a save that stamped createdAt again would
    // show here.
    EXPECT_EQ(workshop().lists().promotions().discountCoupons()[0].createdAt, saved.createdAt);
}

TEST_F(CouponSaves, AnEditOfACouponDeletedMeanwhileWritesNothing)
{
    const qint64 id = addCoupon(coupon(QStringLiteral("KRV-GONE22")));
    DiscountCouponModel stale = workshop().lists().promotions().discountCoupons()[0];
    // Deletes behind the operations' back, without a reload. The copy in `stale` keeps an id that
    // the store no longer has, and the save must report this instead of inserting the coupon
    // again.
    db().execute(QStringLiteral("DELETE FROM discount_coupons WHERE id = ?"), {id});
    EXPECT_FALSE(ops().saveDiscountCoupon(stale));
    EXPECT_TRUE(lastSnack().startsWith(QStringLiteral("Could not save discount coupon: ")));
    EXPECT_EQ(count("SELECT COUNT(*) FROM discount_coupons"), 0);
}

TEST_F(CouponSaves, PauseDeleteAndUseByIdReadTheLoadedList)
{
    const qint64 id = addCoupon(coupon(QStringLiteral("KRV-USE222")));
    clock.advance(1000);
    // The calls by id take it as a double, the number type of QML's JavaScript. The state to flip
    // comes from the loaded coupon, so the same call pauses it here and resumes it further down.
    EXPECT_TRUE(ops().toggleCoupon(double(id)));
    EXPECT_FALSE(workshop().lists().promotions().discountCoupons()[0].isActive);
    EXPECT_FALSE(ops().useCoupon(double(id)));  // paused: not usable
    EXPECT_EQ(lastSnack(), QStringLiteral("Coupon is not usable now"));
    EXPECT_TRUE(ops().toggleCoupon(double(id)));
    EXPECT_TRUE(ops().useCoupon(double(id)));
    EXPECT_EQ(workshop().lists().promotions().discountCoupons()[0].usedCount, 1);
    EXPECT_EQ(ops().usedDiscountCouponCount(), 1);
    EXPECT_TRUE(ops().deleteCoupon(double(id)));
    EXPECT_EQ(lastSnack(), QStringLiteral("Discount coupon deleted"));
    EXPECT_EQ(ops().allDiscountCouponCount(), 0);
}

TEST_F(CouponSaves, FormShowsTheStoredMinimumSoAnUntouchedSaveKeepsIt)
{
    DiscountCouponModel c = coupon(QStringLiteral("KRV-MIN124"));
    // Amounts with a fraction catch a form that rounds for display: were 12.4 shown as "12",
    // saving the untouched form would lower the stored minimum to 12.
    c.minAmount = 12.4;
    c.discountValue = 12.5;
    c.usageLimit = 3;
    const qint64 id = addCoupon(c);
    CouponFormState form;
    form.setOperations(&ops());
    form.load(double(id));
    EXPECT_EQ(form.minimumText(), QStringLiteral("12.40"));
    EXPECT_EQ(form.valueText(), QStringLiteral("12.50"));
    EXPECT_TRUE(form.save());
    EXPECT_DOUBLE_EQ(workshop().lists().promotions().discountCoupons()[0].minAmount, 12.4);

    // A limit field of "1 2" saves 12; one of letters saves 1.
    form.load(double(id));
    form.setUsageLimitText(QStringLiteral("1 2"));
    EXPECT_TRUE(form.save());
    EXPECT_EQ(workshop().lists().promotions().discountCoupons()[0].usageLimit, 12);
    // Loaded again so that the next text replaces a stored limit of 12. The 1 that follows
    // therefore comes from reading "abc", not from a value left over.
    form.load(double(id));
    form.setUsageLimitText(QStringLiteral("abc"));
    EXPECT_TRUE(form.save());
    EXPECT_EQ(workshop().lists().promotions().discountCoupons()[0].usageLimit, 1);
}

TEST_F(CouponSaves, FormMovesTheExpiryWhenANewStartPassesIt)
{
    const qint64 id = addCoupon(coupon(QStringLiteral("KRV-DATE22")));
    CouponFormState form;
    form.setOperations(&ops());
    form.load(double(id));
    // Five days past the present expiry, so the new start overtakes it. The expiry lies 30 days
    // after now, the start goes to day 35 at 09:15, and the expiry has to follow to 30 days after
    // that, day 65.
    const QDateTime later = QDateTime::fromMSecsSinceEpoch(form.expiresAt()).addDays(5);
    form.pickDateTime(QStringLiteral("starts"), later.date().year(), later.date().month(), later.date().day(), 9, 15);
    EXPECT_EQ(form.startsAt(), QDateTime(later.date(), QTime(9, 15)).toMSecsSinceEpoch());
    EXPECT_EQ(form.expiresAt(), form.startsAt() + 30 * kDay);
    EXPECT_TRUE(form.save());
}

class Distributions : public PromotionsFixture {};

TEST_F(Distributions, ThousandEligibleCustomersGetThousandDistinctCodesInOneCommit)
{
    // A loaded code that only differs in case and blanks must not be drawn again.
    addCoupon(coupon(QStringLiteral(" krv-aaaaaa ")));
    {
        // One transaction around the thousand tickets spares a commit for each. It ends before the
        // hooks below are installed, so the set-up does not show up in what they count.
        SqlTransaction t(db());
        // The phones run from 07701000000 to 07701000999. They must all differ, because tickets
        // with the same phone are merged into one customer and would yield one coupon.
        for (int i = 0; i < 1000; ++i)
            addTicket(QStringLiteral("0770%1").arg(1'000'000 + i), QStringLiteral("Customer %1").arg(i), 100 + i);
        t.commit();
    }
    workshop().loadData();
    // The coupon rows each commit carried.
    struct Commits
    {
        // Coupon rows inserted since the last commit that carried coupons; the commit hook moves
        // the number into `coupons` and starts again from 0.
        int pending = 0;
        std::vector<int> coupons;
    } commits;
    // SQLite calls this for each row changed on the connection and passes back the last argument,
    // here the address of the local `commits`. Counting the rows this way shows how they were
    // split into transactions, which a query afterwards could not tell.
    sqlite3_update_hook(
        db().handle(),
        [](void* c, int op, const char*, const char* table, sqlite3_int64) {
            // Inserts into other tables are passed over, so that bookkeeping rows written along
            // with the run do not blur the count.
            if (op == SQLITE_INSERT && std::strcmp(table, "discount_coupons") == 0)
                ++static_cast<Commits*>(c)->pending;
        },
        &commits);
    sqlite3_commit_hook(
        db().handle(),
        [](void* c) {
            // A commit without coupon rows leaves no entry, so the list has one number for each
            // commit that carried coupons.
            auto* self = static_cast<Commits*>(c);
            if (self->pending > 0)
                self->coupons.push_back(std::exchange(self->pending, 0));
            // Zero lets the commit go on; with another value SQLite would turn it into a rollback.
            return 0;
        },
        &commits);
    const int created = QCoro::waitFor(ops().distributeDiscountCoupons(request()));
    // Both hooks hold the address of a local, so they are removed before it goes out of scope and
    // before the checks run further statements.
    sqlite3_commit_hook(db().handle(), nullptr, nullptr);
    sqlite3_update_hook(db().handle(), nullptr, nullptr);
    EXPECT_EQ(created, 1000);
    // The braces make a list with the single element 1000, not a thousand zeros. A run cut into
    // two halves would give {500, 500} and fail here although the total is right.
    EXPECT_EQ(commits.coupons, std::vector<int>{1000});
    EXPECT_EQ(count("SELECT COUNT(*) FROM discount_coupons"), 1001);
    // Compares the codes trimmed and in upper case, the form in which they clash. A drawn
    // KRV-AAAAAA would fold together with the stored " krv-aaaaaa " and leave 1000 distinct codes
    // out of 1001 rows.
    EXPECT_EQ(count("SELECT COUNT(DISTINCT UPPER(TRIM(code))) FROM discount_coupons"), 1001);
    EXPECT_EQ(lastSnack(), QStringLiteral("1000 coupon(s) were created for eligible customers."));
    // Every coupon of the run: one time stamp, the default title, the bounds held.
    QSet<qint64> stamps;
    for (const DiscountCouponModel& c : workshop().lists().promotions().discountCoupons()) {
        // Leaves out the coupon added by hand, whether the list shows it as it was typed or in its
        // normal form; its title and note are not those of the run.
        if (c.code == QStringLiteral("KRV-AAAAAA") || c.code.trimmed() == QStringLiteral("krv-aaaaaa"))
            continue;
        stamps.insert(c.createdAt);
        // request() deliberately sends a title of blanks, a minimum of -5, a usage limit of 0 and
        // the note " thanks ". The run has to turn them into the default title, 0, 1 and "thanks".
        EXPECT_EQ(c.title, QStringLiteral("Discount for eligible customers"));
        EXPECT_EQ(c.minAmount, 0);
        EXPECT_EQ(c.usageLimit, 1);
        EXPECT_EQ(c.note, QStringLiteral("thanks"));
        EXPECT_TRUE(c.isActive);
    }
    // A set with a single element: the thousand coupons share one creation time, and the data
    // version below takes the same value.
    EXPECT_EQ(stamps, QSet<qint64>{clock.nowMs()});
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), clock.nowMs());
}

TEST_F(Distributions, ADuplicateCodeOnInsertLeavesNoCoupon)
{
    addTicket(QStringLiteral("07701111111"), QStringLiteral("A"));
    addTicket(QStringLiteral("07702222222"), QStringLiteral("B"));
    workshop().loadData();
    // Another installation stored a code after our lists were read: the store's unique code
    // refuses the run, and the coupon written before it in the run goes too.
    std::vector<DiscountCouponModel> run{coupon(QStringLiteral("KRV-FIRST2")), coupon(QStringLiteral("KRV-CLASH2"))};
    db().execute(QStringLiteral("INSERT INTO discount_coupons (code, startsAt, expiresAt, createdAt, updatedAt) "
                                "VALUES ('KRV-CLASH2', 0, 1, 0, 0)"));
    // Goes straight to the store, past the operation's own checks, so that the second insert hits
    // the unique code after the first has been written. The count below then shows that the first
    // was rolled back.
    EXPECT_ANY_THROW(store().promotions().insertDiscountCoupons(run));
    EXPECT_EQ(count("SELECT COUNT(*) FROM discount_coupons WHERE code = 'KRV-FIRST2'"), 0);

    // Through the operation: a failing insert shows its error, writes nothing, holds nothing.
    db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON discount_coupons "
                                "WHEN (SELECT COUNT(*) FROM discount_coupons) >= 2 BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    const qint64 versionBefore = workshop().settings().cloud().localDataVersionMs();
    // One coupon is stored at this point. The first insert of the run sees a count of 1 and
    // passes, the second sees 2 and is aborted, so the failure falls in the middle of the run and
    // there is a row to undo.
    EXPECT_EQ(QCoro::waitFor(ops().distributeDiscountCoupons(request())), 0);
    EXPECT_TRUE(lastSnack().startsWith(QStringLiteral("Could not distribute discount: ")));
    // The one left is KRV-CLASH2, inserted by hand above; the coupon that passed the trigger went
    // with its transaction.
    EXPECT_EQ(count("SELECT COUNT(*) FROM discount_coupons"), 1);
    EXPECT_FALSE(workshop().status().isBusy());
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), versionBefore);
}

struct RefusalCase : NamedCase
{
    // Spoils a request that would otherwise go through, so the message seen belongs to this
    // change.
    std::function<void(CouponDistribution&)> change;
    const char* message;
};

// The fixture already brings a gtest Test base, so the parameter is added through
// WithParamInterface; TestWithParam would bring in a second one.
class DistributionRefusals : public PromotionsFixture, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(DistributionRefusals, WriteNothing)
{
    // One customer who qualifies under the plain request(). Without one, the rows would also lack
    // a match, and "nobody matches" could hide a missing check.
    addTicket(QStringLiteral("07701111111"), QStringLiteral("A"));
    workshop().loadData();
    CouponDistribution r = request();
    GetParam().change(r);
    EXPECT_EQ(QCoro::waitFor(ops().distributeDiscountCoupons(r)), 0);
    EXPECT_EQ(lastSnack(), QString::fromUtf8(GetParam().message));
    EXPECT_EQ(count("SELECT COUNT(*) FROM discount_coupons"), 0);
}

// The first three rows change two things at once to fix which message wins: a missing source comes
// before a discount value of 0, the eligibility period before the coupon's own, and the coupon's
// expiry before its value. With NobodyMatches the request is well formed, but asks for two
// transactions where the customer has one.
INSTANTIATE_TEST_SUITE_P(Checks, DistributionRefusals, ::testing::Values(
    RefusalCase{{"NoSource"}, [](auto& r) { r.rule.maintenance.included = false; r.coupon.discountValue = 0; },
                "Enable maintenance or purchases as at least one condition."},
    RefusalCase{{"EligibilityEndAtStart"}, [](auto& r) { r.rule.endMs = r.rule.startMs; r.coupon.expiresAt = r.coupon.startsAt; },
                "Eligibility end date must be after the start date."},
    RefusalCase{{"CouponExpiryAtStart"}, [](auto& r) { r.coupon.expiresAt = r.coupon.startsAt; r.coupon.discountValue = 0; },
                "Coupon expiry must be after the start date."},
    RefusalCase{{"NegativeValue"}, [](auto& r) { r.coupon.discountValue = -1; }, "Enter discount value"},
    RefusalCase{{"PercentAbove100"}, [](auto& r) { r.coupon.discountValue = 100.5; }, "Percent cannot exceed 100%"},
    RefusalCase{{"NobodyMatches"}, [](auto& r) { r.rule.maintenance.minTransactions = 2; },
                "No customers match these discount conditions."}),
    CaseName());

TEST_F(Distributions, BusyCoversTheWritesAndSendingFlagTheDelivery)
{
    addTicket(QStringLiteral("07701111111"), QStringLiteral("A"));
    addTicket(QStringLiteral("07702222222"), QStringLiteral("B"));
    workshop().loadData();
    std::vector<bool> busyWhileSending;
    std::vector<std::string> bodies;
    ScriptedWhatsappService whatsapp;
    ops().setWhatsappService(&whatsapp);
    WhatsappLink link(workshop());
    // Stores the status as linked before the sheet exists, since the sheet takes its first "send
    // on WhatsApp" setting from the link when it is given its operations.
    link.saveConnectionStatus(QStringLiteral("open"));
    ops().setWhatsappLink(&link);
    // Stands in for the network call and notes the state of the operations at the moment a message
    // goes out. An ordinary check after the run could not see it, as both flags are down again by
    // then.
    whatsapp.postWhatsappApi = [&](const nlohmann::ordered_json& body, int timeoutMs) -> QCoro::Task<nlohmann::ordered_json> {
        EXPECT_EQ(timeoutMs, 35'000);
        // Busy belongs to the writes, which are over by now, while isSendingCoupons covers the
        // delivery. If busy stayed up, a slow delivery would block the rest of the program.
        busyWhileSending.push_back(workshop().status().isBusy());
        EXPECT_TRUE(ops().isSendingCoupons());
        bodies.push_back(body.dump());
        // Suspends until the event loop turns, so the delivery cannot finish inside the first
        // distribute() and the second press meets a run that is still going.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        co_return nlohmann::ordered_json{{"ok", true}};
    };
    DistributionSheetState sheet;
    sheet.setOperations(&ops());
    ASSERT_EQ(sheet.preview()->count(), 2);
    EXPECT_TRUE(sheet.sendWhatsapp());  // linked when the sheet opened
    // Set up before the presses, so that the signal is caught however soon it comes.
    QSignalSpy done(&sheet, &DistributionSheetState::distributed);
    sheet.distribute();
    sheet.distribute();  // a second press while the first runs
    ASSERT_TRUE(done.wait(5000));
    // One signal, two coupons and two messages: had the second press started a run of its own, all
    // three numbers could grow.
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM discount_coupons"), 2);
    EXPECT_EQ(busyWhileSending, (std::vector<bool>{false, false}));
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_FALSE(ops().isSendingCoupons());
    EXPECT_EQ(lastSnack(), QStringLiteral("2 discount coupon(s) were sent on WhatsApp."));
    // The service and the link are locals of this test, while the operations belong to the fixture
    // and live longer, so both pointers are cleared before the locals are destroyed.
    ops().setWhatsappService(nullptr);
    ops().setWhatsappLink(nullptr);
}

TEST_F(Distributions, UnlinkedAfterOneRefreshSendsNothing)
{
    int refreshes = 0;
    ScriptedWhatsappService whatsapp;
    ops().setWhatsappService(&whatsapp);
    WhatsappLink link(workshop());
    ops().setWhatsappLink(&link);
    // Ends without changing the stored status, so the link is still down when the delivery looks
    // again. It has to give up after this single try instead of asking once more.
    whatsapp.refreshWhatsappConnectionStatus = [&]() -> QCoro::Task<void> {
        ++refreshes;
        co_return;
    };
    whatsapp.postWhatsappApi = [](const nlohmann::ordered_json&, int) -> QCoro::Task<nlohmann::ordered_json> {
        ADD_FAILURE() << "nothing is sent while unlinked";
        co_return nlohmann::ordered_json::object();
    };
    // Calls the delivery directly with a coupon that was never stored, which leaves the writes out
    // of the test and the link check as the one thing that decides.
    QCoro::waitFor(ops().delivery().send({coupon(QStringLiteral("KRV-LINK22"))}));
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(lastSnack(), QStringLiteral("Link WhatsApp first to send discount coupons automatically."));
    ops().setWhatsappService(nullptr);
    ops().setWhatsappLink(nullptr);
}

TEST_F(Distributions, SheetPresetsFollowTheClock)
{
    // The last day of a month with 31 days, in the afternoon, so that "first of the month", "start
    // of today" and "now" are three different moments and a mix-up shows.
    clock.set(QDateTime(QDate(2026, 3, 31), QTime(15, 40)));
    DistributionSheetState sheet;
    sheet.setOperations(&ops());
    // Nothing with a phone: the start is the first of the month, and nothing lies in the period.
    EXPECT_EQ(sheet.eligibilityStartAt(), QDateTime(QDate(2026, 3, 1), QTime(0, 0)).toMSecsSinceEpoch());
    EXPECT_EQ(sheet.eligibilityEndAt(), clock.nowMs());
    EXPECT_EQ(sheet.couponStartsAt(), QDateTime(QDate(2026, 3, 31), QTime(0, 0)).toMSecsSinceEpoch());
    EXPECT_EQ(sheet.couponExpiresAt(), sheet.couponStartsAt() + 30 * kDay);
    EXPECT_EQ(sheet.preview()->zeroReason(), QStringLiteral("No transactions in the selected period. Try \"All data\" or expand the period."));
    EXPECT_EQ(sheet.preview()->buttonText(), QStringLiteral("No eligible customers"));
    EXPECT_FALSE(sheet.canDistribute());

    clock.advance(60'000);
    // The clock has moved one minute since the sheet was opened. The preset must take the end from
    // the clock again rather than keep the older one.
    sheet.applyPreset(QStringLiteral("30"));
    // Thirty days back from 31 March is 1 March at midnight; the time of day, 15:41, is dropped.
    EXPECT_EQ(sheet.eligibilityStartAt(), QDateTime(QDate(2026, 3, 1), QTime(0, 0)).toMSecsSinceEpoch());
    EXPECT_EQ(sheet.eligibilityEndAt(), clock.nowMs());
    sheet.applyPreset(QStringLiteral("90"));
    // Ninety days back crosses three month ends: 31 days to 28 February, 28 more to 31 January and
    // 31 more to 31 December 2025.
    EXPECT_EQ(sheet.eligibilityStartAt(), QDateTime(QDate(2025, 12, 31), QTime(0, 0)).toMSecsSinceEpoch());
    EXPECT_EQ(sheet.preset(), QStringLiteral("90"));

    // A start after the end moves the end a day on; the preset becomes custom.
    sheet.pickDateTime(QStringLiteral("start"), 2026, 4, 2, 8, 0);
    EXPECT_EQ(sheet.preset(), QStringLiteral("custom"));
    // The picked start, 2 April 08:00, lies after the old end, 31 March 15:41, so the end becomes
    // 3 April 08:00.
    EXPECT_EQ(sheet.eligibilityEndAt(), sheet.eligibilityStartAt() + kDay);
    // "starts" is the coupon's start, while "start" above is that of the eligibility period; one
    // letter decides which pair of dates moves. The old expiry, 30 April, is overtaken by 1 May,
    // and the new one is 31 May.
    sheet.pickDateTime(QStringLiteral("starts"), 2026, 5, 1, 0, 0);
    EXPECT_EQ(sheet.couponExpiresAt(), sheet.couponStartsAt() + 30 * kDay);

    sheet.repairs()->setOn(false);
    sheet.purchases()->setOn(false);
    EXPECT_EQ(sheet.preview()->zeroReason(), QStringLiteral("Enable repairs or purchases to qualify customers."));
}

TEST_F(Distributions, SheetPreviewFollowsSwitchesNotTyping)
{
    // Two tickets under one phone make one customer with two visits. The third ticket has no name,
    // so its customer can be shown by phone alone.
    addTicket(QStringLiteral("07701111111"), QStringLiteral("Ali"));
    addTicket(QStringLiteral("07701111111"), QStringLiteral("Ali"));
    addTicket(QStringLiteral("07702222222"), QString(), 500);
    workshop().loadData();
    DistributionSheetState sheet;
    sheet.setOperations(&ops());
    EXPECT_EQ(sheet.preview()->count(), 2);
    // The customer without a name leads the list with 500, ahead of Ali's two tickets of 100 each.
    EXPECT_EQ(sheet.preview()->names(), QStringLiteral("07702222222، Ali"));
    EXPECT_EQ(sheet.preview()->buttonText(), QStringLiteral("Distribute 2 coupons"));
    // Sets the text as a field would while the user types. The preview keeps its old result until
    // a switch, a criterion or a preset is changed.
    sheet.repairs()->setProperty("visitsText", QStringLiteral("2"));
    EXPECT_EQ(sheet.preview()->count(), 2);  // typing alone does not refresh
    // Going to "amount" and back leaves the rule as it was but makes the preview read the typed
    // minimum of 2, which Ali alone reaches.
    sheet.repairs()->setCriterion(QStringLiteral("amount"));
    sheet.repairs()->setCriterion(QStringLiteral("visits"));
    EXPECT_EQ(sheet.preview()->count(), 1);
    // Nine visits are out of reach for both customers. The preset refreshes the preview, and the
    // reason must blame the rule, not the period, because there are transactions in it.
    sheet.repairs()->setProperty("visitsText", QStringLiteral("9"));
    sheet.applyPreset(QStringLiteral("all"));
    EXPECT_EQ(sheet.preview()->zeroReason(), QStringLiteral("Transactions exist, but no customer meets the current count or amount rule."));
    // A second coupon run on the same data is a new run; the "0" typed counts as 1.
    sheet.repairs()->setProperty("visitsText", QStringLiteral("0"));
    EXPECT_EQ(sheet.request().rule.maintenance.minTransactions, 1);
}

TEST_F(Distributions, PageCardsFollowTheCoupons)
{
    DiscountsPageState page;
    page.setOperations(&ops());
    EXPECT_EQ(page.cards()->rowCount(), 0);
    EXPECT_EQ(page.allCount(), 0);
    DiscountCouponModel c = coupon(QStringLiteral("KRV-CARD22"));
    // With no title and a name of blanks, the card has to fall back to the code as its title and
    // show the phone below it.
    c.customerName = QStringLiteral("  ");
    c.minAmount = 250;
    // The page is not told about the coupon; it has to notice the reload inside addCoupon() and
    // build its cards again.
    const qint64 id = addCoupon(c);
    ASSERT_EQ(page.cards()->rowCount(), 1);
    const DiscountCardsModel::Card card = page.cards()->cards()[0];
    EXPECT_EQ(card.title, QStringLiteral("KRV-CARD22"));
    EXPECT_TRUE(card.subtitle.contains(QStringLiteral("07701234567")));
    EXPECT_EQ(card.statusText, QStringLiteral("Active"));
    EXPECT_EQ(card.usesLeftText, QStringLiteral("1 left"));
    EXPECT_TRUE(card.minimumText.startsWith(QStringLiteral("Minimum: ")));
    EXPECT_EQ(page.activeCount(), 1);
    EXPECT_TRUE(page.deleteQuestion(double(id)).startsWith(QStringLiteral("Delete discount coupon \"")));
}

// A page handed other operations stops following the ones it had: a locale change of the
// old workshop no longer builds its figures again.
TEST_F(Distributions, PageLeavesTheOldWorkshopWhenItsOperationsChange)
{
    DiscountsPageState page;
    page.setOperations(&ops());
    QSignalSpy rebuilt(&page, &DiscountsPageState::figuresChanged);
    ASSERT_TRUE(workshop().regional()->updateNumberDateFormatPreference(QStringLiteral("ar")));
    EXPECT_EQ(rebuilt.count(), 1);
    page.setOperations(nullptr);
    // Handing over other operations may itself announce new figures. Clearing the spy here leaves
    // only what the old workshop's locale change would cause.
    rebuilt.clear();
    ASSERT_TRUE(workshop().regional()->updateNumberDateFormatPreference(QStringLiteral("en")));
    EXPECT_EQ(rebuilt.count(), 0);
}

// --- the writes and their data version --------------------------------------------------------

// A coupon or prize-draw write refused by the store leaves the rows and the data version as they
// were; taken again, the row and its version are kept together.
class PromotionRoads;
struct PromotionRoadCase : NamedCase
{
    const char* refusedEvent;  // INSERT, UPDATE or DELETE
    const char* refusedTable;
    // Runs twice in a test, first refused and then accepted, so it must not depend on anything the
    // first call left behind; the rows below read the loaded coupon or campaign anew. It returns
    // what the operation returned.
    std::function<bool(PromotionRoads&)> write;
};

// The set-up and helpers are public, because the lambdas in the table below are not members and
// reach the fixture through a plain reference.
class PromotionRoads : public PromotionsFixture, public ::testing::WithParamInterface<PromotionRoadCase>
{
public:
    void SetUp() override
    {
        PromotionsFixture::SetUp();
        // One coupon and one campaign are stored and loaded beforehand, so that the edits and
        // deletions have a row to work on.
        addCoupon(coupon(QStringLiteral("KRV-ROAD11")));
        store().promotions().insertRaffleCampaign(campaign());
        workshop().loadData();
    }
    RaffleCampaignModel campaign() const
    {
        RaffleCampaignModel c;
        c.title = QStringLiteral("Ramadan");
        c.prizeName = QStringLiteral("AirPods");
        c.startAt = clock.nowMs() - kDay;
        c.endAt = clock.nowMs() + 7 * kDay;
        c.includeMaintenance = true;
        // Dated one day back, like the coupon, so that a write which stamps updatedAt gives a
        // different value from the stored one.
        c.createdAt = c.updatedAt = clock.nowMs() - kDay;
        return c;
    }
    // Returned as a copy, which a case can edit without touching the loaded list.
    DiscountCouponModel loadedCoupon() { return workshop().lists().promotions().discountCoupons()[0]; }
    RaffleCampaignModel loadedCampaign() { return workshop().lists().promotions().raffleCampaigns()[0]; }
    using PromotionsFixture::coupon;
    PromotionOperations& promotions() { return ops(); }

    // What the writes change of every stored coupon and campaign.
    QStringList rows()
    {
        // Read from the store and not from the loaded lists, so a row that was changed or half
        // written in spite of the refusal cannot hide behind lists that were not reloaded.
        QStringList out;
        for (const DiscountCouponModel& c : store().reads().getDiscountCoupons())
            out << QStringLiteral("%1 %2 %3 %4").arg(c.code, c.note).arg(c.isActive).arg(c.updatedAt);
        for (const RaffleCampaignModel& c : store().reads().getRaffleCampaigns())
            out << QStringLiteral("%1 %2").arg(c.title).arg(c.updatedAt);
        return out;
    }
};

TEST_P(PromotionRoads, ARefusedRowKeepsTheRowsAndTheDataVersion)
{
    const PromotionRoadCase& c = GetParam();
    const QStringList before = rows();
    // The version is noted twice, as the store keeps it and as the settings show it in memory. A
    // refused write must leave both, otherwise the program would announce data that was not saved.
    const QString version = storedDataVersion();
    const qint64 shown = workshop().settings().cloud().localDataVersionMs();
    // Moves the clock so that a version or updatedAt stamped by the refused write would differ
    // from the values noted above.
    clock.advance(1000);
    refuseRowChanges(db(), c.refusedEvent, c.refusedTable);

    EXPECT_FALSE(c.write(*this));
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(storedDataVersion(), version);
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), shown);
    EXPECT_FALSE(workshop().status().isBusy());

    // The name is built from the event and the table in the way refuseRowChanges names its
    // trigger, for example refuse_INSERT_discount_coupons. With the trigger gone, the same write
    // has to succeed, which shows that the refusal left nothing blocked.
    db().exec(QStringLiteral("DROP TRIGGER refuse_%1_%2").arg(QLatin1String(c.refusedEvent), QLatin1String(c.refusedTable)));
    clock.advance(1000);
    EXPECT_TRUE(c.write(*this));
    EXPECT_NE(rows(), before);
    // The stored version is text and the shown one a number; after an accepted write both hold the
    // time of that write.
    EXPECT_EQ(storedDataVersion(), QString::number(clock.nowMs()));
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), clock.nowMs());
}

INSTANTIATE_TEST_SUITE_P(Writes, PromotionRoads, ::testing::Values(
    PromotionRoadCase{"NewCoupon", "INSERT", "discount_coupons",
                      [](PromotionRoads& f) { return f.promotions().saveDiscountCoupon(f.coupon(QStringLiteral("KRV-ROAD22"))); }},
    PromotionRoadCase{"CouponEdit", "UPDATE", "discount_coupons",
                      [](PromotionRoads& f) {
                          DiscountCouponModel edited = f.loadedCoupon();
                          edited.note = QStringLiteral("edited");
                          return f.promotions().saveDiscountCoupon(edited);
                      }},
    PromotionRoadCase{"CouponPause", "UPDATE", "discount_coupons",
                      [](PromotionRoads& f) { return f.promotions().toggleDiscountCouponActive(f.loadedCoupon(), false); }},
    PromotionRoadCase{"CouponDeletion", "DELETE", "discount_coupons",
                      [](PromotionRoads& f) { return f.promotions().deleteDiscountCoupon(f.loadedCoupon()); }},
    PromotionRoadCase{"NewPrizeDraw", "INSERT", "raffle_campaigns",
                      [](PromotionRoads& f) { return f.promotions().raffles().saveRaffleCampaign(f.campaign()); }},
    PromotionRoadCase{"PrizeDrawDeletion", "DELETE", "raffle_campaigns",
                      [](PromotionRoads& f) { return f.promotions().raffles().deleteRaffleCampaign(f.loadedCampaign()); }}),
    CaseName());

} // namespace
