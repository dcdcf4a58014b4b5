/*
 * Checks the pure rules behind the spare parts pages: the order and search of parts, the logs, the
 * card grid, the merging of suppliers and categories, and the money figures of a sale after its
 * returns. No store or page is involved; small builders make the models in memory and the tests
 * compare the results. The filter works on two parallel lists, parts and their search texts, and
 * answers with positions, which idsOf turns back into ids. The money figures come from an index
 * built once over a list of returns and then asked about one sale at a time.
 */
#include "inventory/rules/sale_money.h"
#include "inventory/rules/spare_parts_rules.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

namespace {

// Always sets an id, because idsOf reads it without checking. updatedAt matters just for parts
// that tie on quantity.
InventoryItemModel part(qint64 id, const char* name, qint64 quantity, qint64 minimum, qint64 updatedAt = 0)
{
    InventoryItemModel i;
    i.id = id;
    i.name = QString::fromUtf8(name);
    i.quantity = quantity;
    i.minQuantity = minimum;
    i.updatedAt = updatedAt;
    return i;
}

// Gives one text per part at the same position, the pairing filterAndOrder needs.
std::vector<QString> texts(const std::vector<InventoryItemModel>& items, const QString& location = QStringLiteral("No location"))
{
    std::vector<QString> t;
    for (const auto& i : items)
        t.push_back(SpareParts::searchText(i, location));
    return t;
}

std::vector<qint64> idsOf(const std::vector<InventoryItemModel>& items, const std::vector<size_t>& positions)
{
    std::vector<qint64> ids;
    for (size_t p : positions)
        ids.push_back(*items[p].id);
    return ids;
}

TEST(SparePartsOrder, LowFirstThenQuantityThenLatestChange)
{
    // D and E (0 of 0), B (1 of 2) and A (3 of 5) are low, C (5 of 2) is not. The low ones go by
    // quantity 0, 0, 1, 3; E leads D because 20 is a later change than 10, and C comes last.
    const std::vector<InventoryItemModel> items{part(1, "A", 3, 5), part(2, "B", 1, 2), part(3, "C", 5, 2),
                                                part(4, "D", 0, 0, 10), part(5, "E", 0, 0, 20)};
    EXPECT_EQ(idsOf(items, SpareParts::filterAndOrder(items, texts(items), {}, false)),
              (std::vector<qint64>{5, 4, 2, 1, 3}));
    // The switch keeps the low ones only; a quantity equal to the minimum is low.
    EXPECT_EQ(idsOf(items, SpareParts::filterAndOrder(items, texts(items), {}, true)),
              (std::vector<qint64>{5, 4, 2, 1}));
}

struct SearchCase : NamedCase
{
    const char* query;
    std::vector<qint64> expected;
};

class SparePartsSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(SparePartsSearch, MatchesEveryTextOfThePart)
{
    // The two parts share a quantity, a minimum and an update time, and each has its own words in
    // different fields, so a query can be traced to the field that matched it.
    InventoryItemModel screen = part(1, "iPhone screen", 4, 1);
    screen.note = QStringLiteral("OLED panel");
    screen.locationId = 7;
    InventoryItemModel battery = part(2, "Battery", 4, 1);
    battery.supplierPhone = QStringLiteral("07701234567");
    battery.category = QStringLiteral("Power");
    const std::vector<InventoryItemModel> items{screen, battery};
    // The location is searched by the text passed in here: "a1" finds the screen through its shelf
    // code, and "no location" finds the battery.
    const std::vector<QString> searchTexts{SpareParts::searchText(screen, QStringLiteral("Shelf A • A1")),
                                           SpareParts::searchText(battery, QStringLiteral("No location"))};
    EXPECT_EQ(idsOf(items, SpareParts::filterAndOrder(items, searchTexts, QString::fromUtf8(GetParam().query), false)),
              GetParam().expected);
}

// The phone case is the start of a longer number, so part of a text is enough to match. The empty
// query keeps both parts.
const SearchCase kSearches[] = {
    {"TrimmedAndCaseless", "  SCREEN ", {1}},
    {"Note", "oled", {1}},
    {"SupplierPhoneDigits", "0770123", {2}},
    {"LocationCode", "a1", {1}},
    {"NoLocationText", "no location", {2}},
    {"Category", "power", {2}},
    {"Nothing", "zzz", {}},
    {"Empty", "", {1, 2}},
};
INSTANTIATE_TEST_SUITE_P(Queries, SparePartsSearch, ::testing::ValuesIn(kSearches), CaseName());

TEST(SparePartsLogs, NewestFirstThenHigherIdAndAtMostTheLimit)
{
    std::vector<InventoryPurchaseModel> purchases;
    // Ids 1 and 2 get time 1000 and ids 3 to 25 get 102 to 124. The newest 20 are therefore 2, 1,
    // then 25 down to 8; ids 3 to 7 fall off.
    for (int i = 0; i < 25; ++i) {
        InventoryPurchaseModel p;
        p.id = i + 1;
        p.purchasedAt = i < 2 ? 1000 : 100 + i;  // ids 1 and 2 share the newest time
        purchases.push_back(p);
    }
    const auto recent = SpareParts::recentPurchases(purchases, 20);
    ASSERT_EQ(recent.size(), 20u);
    EXPECT_EQ(*recent[0].id, 2);
    EXPECT_EQ(*recent[1].id, 1);
    EXPECT_EQ(*recent[2].id, 25);
}

TEST(SparePartsGrid, ColumnsAndCardWidthFollowTheWidth)
{
    // Checks both sides of each limit: three columns from 1450, two from 980. Below that the
    // answer is 0, not 1.
    EXPECT_EQ(SpareParts::gridColumns(1450), 3);
    EXPECT_EQ(SpareParts::gridColumns(1449), 2);
    EXPECT_EQ(SpareParts::gridColumns(980), 2);
    EXPECT_EQ(SpareParts::gridColumns(979), 0);
    // 36 is the padding of 18 on both sides and 24 the gaps between three cards, which gives 1390
    // / 3, about 463.3. The next two cases show the bounds: a very wide page stops at 560, and at
    // 600 half the width less padding is 282, so the card is held at 300.
    EXPECT_DOUBLE_EQ(SpareParts::gridCardWidth(1450, 18, 3), (1450 - 36 - 24) / 3.0);
    EXPECT_DOUBLE_EQ(SpareParts::gridCardWidth(3000, 18, 2), 560.0);
    EXPECT_DOUBLE_EQ(SpareParts::gridCardWidth(600, 18, 2), 300.0);
}

TEST(KnownSuppliers, MergeByCaselessTrimmedNameKeepingTheDirectorySpelling)
{
    // The first entry has no phone, so the one expected for it must come from a part. Its three
    // uses are two parts and one purchase; the purchase with a blank supplier adds no entry.
    std::vector<InventorySupplierProfile> directory{{QStringLiteral("Éclair Parts"), QString(), 0},
                                                    {QStringLiteral("Unused"), QStringLiteral("0750"), 0}};
    std::vector<InventoryItemModel> items(3);
    items[0].supplierName = QStringLiteral("  éclair parts ");
    items[0].supplierPhone = QStringLiteral("0770");
    items[1].supplierName = QStringLiteral("ÉCLAIR PARTS");
    items[2].supplierName = QStringLiteral("Only On Parts");
    std::vector<InventoryPurchaseModel> purchases(2);
    purchases[0].supplierName = QStringLiteral("éclair parts");
    purchases[1].supplierName = QStringLiteral("   ");
    const auto known = SpareParts::knownSuppliers(directory, items, purchases);
    ASSERT_EQ(known.size(), 3u);
    EXPECT_EQ(known[0].name, QStringLiteral("Éclair Parts"));
    EXPECT_EQ(known[0].usageCount, 3);
    EXPECT_EQ(known[0].phone, QStringLiteral("0770"));
    EXPECT_EQ(known[1].name, QStringLiteral("Only On Parts"));
    EXPECT_EQ(known[2].name, QStringLiteral("Unused"));
    EXPECT_EQ(known[2].usageCount, 0);
}

TEST(KnownCategories, OfferedNamesAreSortedWithoutBlanksOrRepeats)
{
    std::vector<InventoryItemModel> items(3);
    items[0].category = QStringLiteral("screens");
    items[1].category = QStringLiteral("Screens ");
    items[2].category = QStringLiteral("batteries");
    // "screens" and "Screens " count as two uses of the stored "Screens", and the blank name is
    // dropped. The offered names are then sorted, which puts batteries ahead of Screens.
    const auto known = SpareParts::knownCategories({{QStringLiteral("Screens"), 0}, {QStringLiteral(" "), 0}}, items);
    ASSERT_EQ(known.size(), 2u);
    EXPECT_EQ(known[0].name, QStringLiteral("Screens"));
    EXPECT_EQ(known[0].usageCount, 2);
    EXPECT_EQ(SpareParts::offeredCategoryNames(known), (QStringList{QStringLiteral("batteries"), QStringLiteral("Screens")}));
}

// The defaults, 3 sold at a profit of 30, are what the money table below counts on.
InventorySaleModel sale(qint64 id, double total, double paid, qint64 quantity = 3, double profit = 30)
{
    InventorySaleModel s;
    if (id != 0)  // 0: a sale not stored yet, without an id
        s.id = id;
    s.totalAmount = total;
    s.paidAmount = paid;
    s.quantity = quantity;
    s.profit = profit;
    return s;
}

// refund is the value taken off the sale and cash the part of it handed back; the two differ when
// a return also settles debt.
InventorySaleReturnModel back(qint64 id, qint64 saleId, qint64 quantity, double refund, double cash, qint64 at = 0,
                              double profitImpact = 0)
{
    InventorySaleReturnModel r;
    r.id = id;
    r.saleId = saleId;
    r.quantity = quantity;
    r.refundAmount = refund;
    r.cashRefundAmount = cash;
    r.returnedAt = at;
    r.profitImpact = profitImpact;
    return r;
}

struct MoneyCase : NamedCase
{
    InventorySaleModel sale;
    std::vector<InventorySaleReturnModel> returns;
    qint64 returnable;
    double netTotal;
    double effectivePaid;
    double remaining;
    double netProfit;
};

class SaleMoney : public ::testing::TestWithParam<MoneyCase> {};

TEST_P(SaleMoney, FiguresOverItsReturns)
{
    const MoneyCase& c = GetParam();
    // A return of another sale is in the list too and must not count.
    std::vector<InventorySaleReturnModel> returns = c.returns;
    returns.push_back(back(99, 777, 5, 500, 500, 0, 100));
    const SaleReturnsIndex index(returns);
    EXPECT_EQ(index.returnableQuantity(c.sale), c.returnable);
    EXPECT_NEAR(index.netTotal(c.sale), c.netTotal, 1e-9);
    EXPECT_NEAR(index.effectivePaid(c.sale), c.effectivePaid, 1e-9);
    EXPECT_NEAR(index.remaining(c.sale), c.remaining, 1e-9);
    EXPECT_NEAR(index.netProfit(c.sale), c.netProfit, 1e-9);
    // A remainder of up to 0.001 doesn't make a credit sale, so a rounding leftover is not shown
    // as a debt.
    EXPECT_EQ(index.isCreditSale(c.sale), c.remaining > 0.001);
}

// In the split return, 100 - 50 leaves 50 to pay, 80 - 30 cash leaves 50 paid, so nothing is owed
// and the profit is 30 - 20 = 10. 100.004 is rounded to 100 before the rest is worked out. Figures
// stop at zero: 4 returned of 3 leaves 0, and 40 cash back on 10 paid leaves 0 paid. A sale
// without an id takes no returns, not even one whose sale id is 0.
const MoneyCase kMoney[] = {
    {"NoReturns", sale(1, 100.004, 80), {}, 3, 100.0, 80.0, 20.0, 30.0},
    {"SplitReturnSettlesTheDebt", sale(1, 100, 80), {back(1, 1, 1, 50, 30, 0, 20)}, 2, 50.0, 50.0, 0.0, 10.0},
    {"PaidSaleCashReturn", sale(1, 100, 100), {back(1, 1, 1, 50, 50)}, 2, 50.0, 50.0, 0.0, 30.0},
    {"UnpaidDebtReturn", sale(1, 100, 0), {back(1, 1, 1, 30, 0)}, 2, 70.0, 0.0, 70.0, 30.0},
    {"OverReturnedQuantity", sale(1, 100, 100), {back(1, 1, 2, 60, 60), back(2, 1, 2, 60, 60)}, 0, 0.0, 0.0, 0.0, 30.0},
    {"CashBeyondPaid", sale(1, 100, 10), {back(1, 1, 1, 40, 40)}, 2, 60.0, 0.0, 60.0, 30.0},
    {"NotYetStored", sale(0, 100, 0), {back(1, 0, 3, 100, 0)}, 3, 100.0, 0.0, 100.0, 30.0},
};
INSTANTIATE_TEST_SUITE_P(Sales, SaleMoney, ::testing::ValuesIn(kMoney), CaseName());

TEST(SaleReturnsIndex, ListsASalesReturnsNewestFirstThenHigherId)
{
    // Return 2 is the latest (300); 3 and 1 share time 100, so the higher id goes first. A sale
    // without an id gets an empty list.
    const SaleReturnsIndex index({back(1, 5, 1, 1, 0, 100), back(3, 5, 1, 1, 0, 100), back(2, 5, 1, 1, 0, 300)});
    const auto rows = index.returnsFor(5);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(*rows[0].id, 2);
    EXPECT_EQ(*rows[1].id, 3);
    EXPECT_EQ(*rows[2].id, 1);
    EXPECT_TRUE(index.returnsFor(std::nullopt).empty());
}

} // namespace
