/*
 * Drives a RetailCashierState over products held in a test database and checks the cart, the
 * search, the checkout figures and the sale that ends up stored. Control runs from a cashier call,
 * through the operations object set on it, to the lists that workshop().loadData() fills, so a
 * test that writes to a table by raw SQL reloads before it looks at the cashier. Figures are read
 * from figures(), typed fields go in through checkout(), and refusals come back as the text of
 * lastSnack(). A base fixture supplies products and a beep counter; two fixtures derived from it
 * add discount cases and a fake source of coupons.
 */
#include "retail_fixture.h"

#include "retail/engine/scan_feedback.h"
#include "retail/retail_cashier_state.h"

#include <gtest/gtest.h>

#include <QtTest/QAbstractItemModelTester>

namespace {

// Stock and prices here are the numbers the tests calculate with: two cables at 10 and five
// chargers at 20. Changing one shifts the expected subtotals, discounts and stock limit below.
class Cashier : public RetailFixture
{
protected:
    void SetUp() override
    {
        RetailFixture::SetUp();
        feedback.setSource(QUrl());  // no sound device in tests: every beep is the fallback
        // Counts beeps in place of playing them, so a test can tell a successful scan from a
        // refused one.
        feedback.setFallback([this] { ++beeps; });
        ops().setScanFeedback(&feedback);
        cable = addProduct(QStringLiteral("Cable"), QStringLiteral("111"), 2, 10.0, 4.0);
        charger = addProduct(QStringLiteral("Charger"), QStringLiteral("222"), 5, 20.0, 12.0);
        // The two products are rows in the database until this reload puts them in the lists, so
        // it comes before the cashier is given its operations.
        workshop().loadData();
        cashier.setOperations(&ops());
        // Watches the cart model through the whole test, so a row change signalled wrongly shows
        // up even in tests that look at totals alone.
        cartTester = std::make_unique<QAbstractItemModelTester>(cashier.cartModel());
        // Drops messages left from the setup, so lastSnack() answers for the test's own steps.
        snacks->clear();
    }
    void TearDown() override
    {
        // The tester goes first, while the model it watches is still in place. The cashier itself
        // lives until the fixture object is destroyed, after TearDown, so it is detached from the
        // operations before the base fixture takes its parts down.
        cartTester.reset();
        cashier.setOperations(nullptr);
        RetailFixture::TearDown();
    }

    ScanFeedback feedback;
    int beeps = 0;
    qint64 cable = 0;
    qint64 charger = 0;
    RetailCashierState cashier;
    std::unique_ptr<QAbstractItemModelTester> cartTester;
};

TEST_F(Cashier, ScanAddsOneUnitSwitchesToTheCartAndBeeps)
{
    QSignalSpy productsReset(cashier.productsModel(), &QAbstractItemModel::modelReset);
    // The padding stands for what a scanner may send around a code: " 111\r\n" must still find the
    // product with code 111.
    EXPECT_TRUE(cashier.submitBarcode(QStringLiteral(" 111\r\n")));
    EXPECT_EQ(cashier.tab(), 1);
    EXPECT_EQ(cashier.figures()->cartItemsCount(), 1);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(productsReset.count(), 0) << "a cart change leaves the products list alone";
}

TEST_F(Cashier, AtTheStockLimitAScanSaysSoWithoutBeepOrTabSwitch)
{
    // Two adds use up the cable's stock of 2, so the next unit by any route is one too many.
    cashier.addProduct(double(cable));
    cashier.addProduct(double(cable));
    ASSERT_EQ(cashier.tab(), 0) << "Add never changes the tab";
    snacks->clear();
    EXPECT_FALSE(cashier.submitBarcode(QStringLiteral("111")));
    EXPECT_EQ(lastSnack(), QStringLiteral("Cannot exceed available quantity (2)"));
    EXPECT_EQ(beeps, 0);
    // Still on the first tab: the switch to the cart belongs to a scan that added something, not
    // to the scan itself.
    EXPECT_EQ(cashier.tab(), 0);
    EXPECT_EQ(cashier.figures()->cartItemsCount(), 2);
    // Cleared again so the message checked next must come from addProduct and not from the refused
    // scan.
    snacks->clear();
    EXPECT_FALSE(cashier.addProduct(double(cable)));
    EXPECT_EQ(lastSnack(), QStringLiteral("Cannot exceed available quantity (2)"));
}

TEST_F(Cashier, UnknownCodeAndSearchSubmissions)
{
    EXPECT_FALSE(cashier.submitBarcode(QStringLiteral("999")));
    EXPECT_EQ(lastSnack(), QStringLiteral("This barcode is not linked to any product"));

    // The field is filled first so that its clearing can be seen. Text equal to a product code
    // acts as a scan: the charger goes into the cart and the search empties.
    cashier.setSearchText(QStringLiteral("222"));
    cashier.submitSearch(QStringLiteral("222"));
    EXPECT_EQ(cashier.searchText(), QString());
    EXPECT_EQ(cashier.figures()->cartItemsCount(), 1);

    cashier.setSearchText(QStringLiteral("ch"));
    cashier.submitSearch(QStringLiteral("ch"));  // short of a scan: stays a search
    EXPECT_EQ(cashier.searchText(), QStringLiteral("ch"));
    // "ch" is in "Charger" and not in "Cable", which leaves one product listed.
    EXPECT_EQ(cashier.availableCount(), 1);
    // Long enough to count as a scan, so the field empties although no product has this code; a
    // failed scan does not stay behind as a search.
    cashier.submitSearch(QStringLiteral("NOPE123"));
    EXPECT_EQ(cashier.searchText(), QString());
}

TEST_F(Cashier, LinesTakeTheReloadedPrices)
{
    cashier.addProduct(double(charger));
    db().execute(QStringLiteral("UPDATE retail_products SET sellPrice = 25 WHERE id = ?"), {charger});
    workshop().loadData();
    // The line was added at 20 and now reads 25: a cart line follows the product's current price
    // and does not keep the one it was added at.
    EXPECT_DOUBLE_EQ(cashier.figures()->cartSubtotal(), 25.0);
    EXPECT_DOUBLE_EQ(cashier.figures()->effectivePaidAmount(), 25.0) << "an empty paid field pays what the sale will charge";
}

// A product saved with no unit is not sold, so the cashier leaves it out; a search that finds
// only such products says so instead of looking like a product that does not exist.
TEST_F(Cashier, ASearchFindingOnlyProductsWithoutStockSaysTheyAreOutOfStock)
{
    RetailProductModel glass;
    glass.name = QStringLiteral("Glass protector");
    // Contains the cable's code 111, so a later search for "111" matches both products.
    glass.sku = QStringLiteral("1119");
    glass.quantity = 0;
    glass.sellPrice = 5;
    ASSERT_TRUE(ops().products().saveRetailProduct(glass));
    QSignalSpy changed(&cashier, &RetailCashierState::productsChanged);

    cashier.setSearchText(QStringLiteral("glass"));
    EXPECT_EQ(cashier.availableCount(), 0);
    EXPECT_EQ(cashier.outOfStockHint(),
              QStringLiteral("\"Glass protector\" is out of stock, so it is not listed here. Add stock from the products page."));
    // At least one signal is asked for, not an exact number, so the cashier may announce a change
    // more than once.
    EXPECT_GE(changed.count(), 1);

    // A match that can be sold, or no match at all, needs no such line.
    cashier.setSearchText(QStringLiteral("cable"));
    EXPECT_EQ(cashier.availableCount(), 1);
    EXPECT_TRUE(cashier.outOfStockHint().isEmpty());
    cashier.setSearchText(QStringLiteral("nothing like it"));
    EXPECT_TRUE(cashier.outOfStockHint().isEmpty());

    // Two products emptied by sales: counted; stock put back: listed again.
    db().execute(QStringLiteral("UPDATE retail_products SET quantity = 0 WHERE id = ?"), {cable});
    // The reload brings the emptied cable into the lists; the next searches then work with two
    // products out of stock and the charger in stock.
    workshop().loadData();
    cashier.setSearchText(QStringLiteral("r"));  // "Glass protector" and "Charger"
    EXPECT_EQ(cashier.availableCount(), 1) << "the charger still sells";
    EXPECT_TRUE(cashier.outOfStockHint().isEmpty());
    cashier.setSearchText(QStringLiteral("111"));  // the codes 111 (the cable) and 1119
    EXPECT_EQ(cashier.availableCount(), 0);
    EXPECT_EQ(cashier.outOfStockHint(), QStringLiteral("2 matching products are out of stock, so they are not listed here."));
    db().execute(QStringLiteral("UPDATE retail_products SET quantity = 4 WHERE id = ?"), {cable});
    workshop().loadData();
    // The search text is still "111" and is not set again: the reload alone must refresh the list.
    // Product 1119 is still at zero, but one match that can be sold is enough to drop the hint.
    EXPECT_EQ(cashier.availableCount(), 1);
    EXPECT_TRUE(cashier.outOfStockHint().isEmpty());
}

// One reading of the discount field against a cart of 40, with the discount and the final total it
// must give.
struct DiscountCase
{
    // Becomes the last part of the test's name, so it must be unique among the cases and hold
    // letters, digits or underscores only, as googletest requires.
    const char* name;
    bool percent;
    QString input;
    double discount;
    double total;
};

// Joins the cashier fixture with the case parameter, so each case starts from a fresh cart.
class CashierDiscount : public Cashier, public ::testing::WithParamInterface<DiscountCase>
{
};

TEST_P(CashierDiscount, ReadsTheFieldInTheChosenMode)
{
    cashier.addProduct(double(charger));
    cashier.addProduct(double(charger));  // subtotal 40
    cashier.checkout()->setPercentMode(GetParam().percent);
    cashier.checkout()->setDiscountInput(GetParam().input);
    EXPECT_DOUBLE_EQ(cashier.figures()->discountValue(), GetParam().discount);
    EXPECT_DOUBLE_EQ(cashier.figures()->cartFinalTotal(), GetParam().total);
}

// The two modes treat a value that is too large differently. A fixed 55 is reported as 55 while
// the total stops at 0, whereas 120 percent is held to 100 and reported as 40. Text that is no
// number, such as ".", counts as no discount.
INSTANTIATE_TEST_SUITE_P(Modes, CashierDiscount, ::testing::Values(
    DiscountCase{"Fixed", false, QStringLiteral("7.5"), 7.5, 32.5},
    DiscountCase{"FixedAboveSubtotal", false, QStringLiteral("55"), 55, 0},
    DiscountCase{"Percent", true, QStringLiteral("10"), 4, 36},
    DiscountCase{"PercentHeldTo100", true, QStringLiteral("120"), 40, 0},
    DiscountCase{"NotANumber", false, QStringLiteral("."), 0, 40}),
    [](const auto& info) { return std::string(info.param.name); });

// The offers the test's routines give.
struct RoutineCouponOffers final : CouponOffers
{
    // Both routines must be set before the operations ask for an offer, since calling an empty
    // std::function throws.
    std::function<std::optional<RetailCouponOffer>(const QString&, const QSet<qint64>&, const QString&, double)> best;
    std::function<double(const DiscountCouponModel&, double)> discount;

    std::optional<DiscountCouponOffer> bestOffer(const QString& phone, const QSet<qint64>& ignoredIds,
                                                 const QString& target, double amount) const override
    {
        return best(phone, ignoredIds, target, amount);
    }
    double discountFor(const DiscountCouponModel& coupon, double amount) const override
    {
        return discount(coupon, amount);
    }
};

// A fake coupon engine: one fixed coupon of 50 and one percent coupon of 10 for "0770".
class CashierCoupons : public Cashier
{
protected:
    // The coupons exist twice: as rows in the store, where a sale can spend a use, and as the
    // members that the fake offers hand out. Their ids must agree, because the tests compare ids
    // from both sides.
    void SetUp() override
    {
        Cashier::SetUp();
        fixed.id = 1;
        fixed.code = QStringLiteral("FIX50");
        fixed.discountType = QStringLiteral("fixed");
        fixed.discountValue = 50;
        percent.id = 2;
        percent.code = QStringLiteral("PCT10");
        percent.discountType = QStringLiteral("percent");
        percent.discountValue = 10;
        // Usable today, so the sale can spend a use of the one applied.
        fixed.expiresAt = percent.expiresAt = clock.nowMs() + 86'400'000;
        for (const DiscountCouponModel& c : {fixed, percent})
            insertRow(db(), Schema::table(u"discount_coupons"), c.toMap());
        workshop().loadData();
        // For a cart of 20 the percent coupon gives 20 * 10 / 100 = 2 and the fixed one min(50,
        // 20) = 20, so a fixed coupon does not exceed the cart. An empty cart gives 0.
        auto amount = [](const DiscountCouponModel& c, double value) {
            if (value <= 0)
                return 0.0;
            return c.discountType == u"percent" ? value * c.discountValue / 100 : std::min(c.discountValue, value);
        };
        offers.discount = amount;
        // Runs long after SetUp has returned, so it holds its own copy of the local amount routine
        // and reaches the coupons through the fixture.
        offers.best = [this, amount](const QString& phone, const QSet<qint64>& ignored, const QString& target,
                                     double value) -> std::optional<RetailCouponOffer> {
            EXPECT_EQ(target, QStringLiteral("purchases"));
            if (phone != u"0770")
                return std::nullopt;
            // The order here is the order of the offers: the fixed coupon first, the percent one
            // once the fixed id is ignored, and nothing when both are.
            for (const DiscountCouponModel& c : {fixed, percent})
                if (!ignored.contains(*c.id))
                    return RetailCouponOffer{c, value, amount(c, value)};
            return std::nullopt;
        };
        ops().setCouponOffers(&offers);
    }

    // The ids of the coupons with a use spent, as the store holds them.
    std::vector<qint64> markedIds()
    {
        std::vector<qint64> ids;
        // Reads the table itself and not the loaded lists; the ordering by id lets a test compare
        // the result with a plain vector.
        for (const SqlRow& row : db().query(QStringLiteral("SELECT id FROM discount_coupons WHERE usedCount > 0 ORDER BY id")))
            ids.push_back(row.value(0).toInteger());
        return ids;
    }

    DiscountCouponModel fixed;
    DiscountCouponModel percent;
    RoutineCouponOffers offers;
};

TEST_F(CashierCoupons, FixedCouponFollowsTheCartAndClearsWhenItEmpties)
{
    cashier.addProduct(double(cable));  // subtotal 10
    cashier.checkout()->setCustomerPhone(QStringLiteral("0770"));
    ASSERT_TRUE(cashier.checkout()->hasCouponOffer());
    cashier.checkout()->applyCouponOffer();
    // The coupon is worth 50 but the cart only 10, so min(50, 10) goes into the field. The later
    // steps show it rising with the cart to 30 and stopping at 50 once the subtotal is 70.
    EXPECT_EQ(cashier.checkout()->discountInput(), QStringLiteral("10"));
    EXPECT_EQ(cashier.checkout()->appliedCouponId(), std::optional<qint64>(1));
    cashier.addProduct(double(charger));  // subtotal 30
    EXPECT_EQ(cashier.checkout()->discountInput(), QStringLiteral("30"));
    cashier.addProduct(double(charger));
    cashier.addProduct(double(charger));  // subtotal 70
    EXPECT_EQ(cashier.checkout()->discountInput(), QStringLiteral("50"));
    cashier.removeLine(double(cable));
    // Removes the whole charger line, all three units at once, which empties the cart and with it
    // the coupon.
    cashier.removeLine(double(charger));
    EXPECT_EQ(cashier.checkout()->discountInput(), QString());
    EXPECT_FALSE(cashier.checkout()->appliedCouponId());
}

TEST_F(CashierCoupons, IgnoringOffersTheNextAndPercentSwitchesTheMode)
{
    cashier.addProduct(double(charger));
    cashier.checkout()->setCustomerPhone(QStringLiteral("0770"));
    cashier.checkout()->applyCouponOffer();
    cashier.checkout()->ignoreCouponOffer();  // "Remove discount" on the applied fixed coupon
    EXPECT_EQ(cashier.checkout()->discountInput(), QString());
    EXPECT_FALSE(cashier.checkout()->appliedCouponId());
    cashier.checkout()->applyCouponOffer();  // now the percent coupon
    EXPECT_TRUE(cashier.checkout()->percentMode());
    // The field holds the coupon's rate, not an amount of money; 10 percent of the one charger at
    // 20 gives the 2.0 checked next.
    EXPECT_EQ(cashier.checkout()->discountInput(), QStringLiteral("10"));
    EXPECT_DOUBLE_EQ(cashier.figures()->discountValue(), 2.0);
}

TEST_F(CashierCoupons, TypedCustomerOrPickedCustomerDropsTheCouponAndItsDiscount)
{
    cashier.addProduct(double(charger));
    cashier.checkout()->setCustomerPhone(QStringLiteral("0770"));
    cashier.checkout()->applyCouponOffer();
    // One typed letter of a name is enough: the coupon's id and the discount it filled in must go
    // together, or the sale would give a discount that no coupon pays for.
    cashier.checkout()->setCustomerName(QStringLiteral("S"));
    EXPECT_FALSE(cashier.checkout()->appliedCouponId());
    EXPECT_EQ(cashier.checkout()->discountInput(), QString());
    cashier.checkout()->applyCouponOffer();
    cashier.checkout()->pickCustomer(QStringLiteral("Sara"), QStringLiteral("0770"));
    EXPECT_FALSE(cashier.checkout()->appliedCouponId());
    EXPECT_EQ(cashier.checkout()->discountInput(), QString()) << "no discount stays behind without the coupon it came from";
}

TEST_F(CashierCoupons, ARecordedSaleMarksTheAppliedCouponOnceAndClearsTheCashier)
{
    cashier.addProduct(double(charger));
    cashier.checkout()->setCustomerPhone(QStringLiteral("0770"));
    cashier.checkout()->applyCouponOffer();
    // An empty paid field pays the full total, which is 0 here: the fixed coupon takes min(50, 20)
    // = 20 off the one charger.
    cashier.checkout()->setPaidInput(QString());
    QSignalSpy done(&cashier, &RetailCashierState::saleCompleted);
    ASSERT_TRUE(cashier.confirmCheckout());
    EXPECT_EQ(done.count(), 1);
    // The coupon that was applied has a use spent; the percent one, never applied, has none.
    EXPECT_EQ(markedIds(), std::vector<qint64>{1});
    EXPECT_TRUE(cashier.figures()->cartEmpty());
    EXPECT_EQ(cashier.checkout()->customerPhone(), QString());
    EXPECT_EQ(cashier.lastReceiptNo(), workshop().lists().retail().retailSales().front().receiptNo);
    EXPECT_DOUBLE_EQ(workshop().lists().retail().retailSales().front().total, 0.0);
}

// The checkout's figures and the stored sale come from one rule, also for a price kept with
// more than two decimals (an older import): the cashier never shows one total and stores
// another.
TEST_F(Cashier, TheCheckoutShowsTheMoneyTheSaleStores)
{
    // Before any rounding, three adapters come to 10.005, the cart with the cable to 20.005, and
    // 12.5 percent of that to 2.500625. Rounding at different steps could therefore give different
    // cents on the screen and in the store.
    const qint64 adapter = addProduct(QStringLiteral("Adapter"), QStringLiteral("333"), 5, 3.335, 1.115);
    workshop().loadData();
    for (int i = 0; i < 3; ++i)
        cashier.addProduct(double(adapter));
    cashier.addProduct(double(cable));
    cashier.checkout()->setPercentMode(true);
    cashier.checkout()->setDiscountInput(QStringLiteral("12.5"));
    // The figures are copied before the sale, because a recorded sale empties the cart they are
    // calculated from.
    const double subtotal = cashier.figures()->cartSubtotal();
    const double discount = cashier.figures()->discountValue();
    const double total = cashier.figures()->cartFinalTotal();
    const double profit = cashier.figures()->cartProfit();
    cashier.checkout()->setPaidInput(QString());
    ASSERT_TRUE(cashier.confirmCheckout());
    // Stops the test if no sale was stored, as front() on an empty list is undefined.
    ASSERT_EQ(workshop().lists().retail().retailSales().size(), 1u);
    const RetailSaleModel& stored = workshop().lists().retail().retailSales().front();
    EXPECT_DOUBLE_EQ(stored.subtotal, subtotal);
    EXPECT_DOUBLE_EQ(stored.discount, discount);
    EXPECT_DOUBLE_EQ(stored.total, total);
    EXPECT_DOUBLE_EQ(stored.profit, profit);
    EXPECT_DOUBLE_EQ(stored.paidAmount, total);
}

TEST_F(Cashier, PaidAboveTotalStaysInTheSheetAndCreditNeedsACustomer)
{
    cashier.addProduct(double(charger));
    // One cent above the total of 20, the smallest overpayment in whole cents; false means the
    // sheet stays open for a correction.
    cashier.checkout()->setPaidInput(QStringLiteral("20.01"));
    EXPECT_FALSE(cashier.confirmCheckout());
    EXPECT_EQ(lastSnack(), QStringLiteral("Enter a valid paid amount that does not exceed total"));
    // A typed "0" is not an empty field: empty pays in full, while "0" asks for the whole sale on
    // credit.
    cashier.checkout()->setPaidInput(QStringLiteral("0"));
    EXPECT_TRUE(cashier.confirmCheckout()) << "the sheet closes; the sale decides";
    EXPECT_EQ(lastSnack(), QStringLiteral("Credit sale needs a customer name or phone number"));
    // True from confirmCheckout therefore does not mean that a sale was recorded. The refused sale
    // keeps its cart and writes no row, so the cashier can add a customer and try again.
    EXPECT_FALSE(cashier.figures()->cartEmpty());
    EXPECT_EQ(count("retail_sales"), 0);
}

} // namespace
