/*
 * Checks how stock codes are read as a prefix plus a number, and how the next free code is drawn.
 * sequenceOf turns a code into its number, draw combines the stored counter with the codes held by
 * parts and products, and Series repeats that draw for several rows in one pass. The tables feed
 * the first code from draw and from Series against the same expected text, so the two must stay in
 * step.
 */
#include "inventory/rules/stock_codes.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

InventoryItemModel part(qint64 id, const QString& sku)
{
    InventoryItemModel i;
    i.id = id;
    i.sku = sku;
    return i;
}

RetailProductModel product(qint64 id, const QString& sku)
{
    RetailProductModel p;
    p.id = id;
    p.sku = sku;
    return p;
}

struct SequenceCase : NamedCase
{
    const char* code;
    qint64 expected;
};

class CodeSequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(CodeSequence, CountsOnlyThePrefixFollowedByDigits)
{
    EXPECT_EQ(StockCodes::sequenceOf(QString::fromUtf8(GetParam().code), StockCodes::kInventoryPrefix), GetParam().expected);
}

// A result of 0 means the code holds no usable number of this series. The prefix is 10, so 1042
// reads as 42, padded or not. The largest qint64 also reads as 0, which keeps the highest accepted
// number at one less, so adding 1 to it still fits.
const SequenceCase kSequences[] = {
    {"Drawn", "100000000042", 42},
    {"TypedShort", "1042", 42},
    {"SpacesAround", "  100000000003 ", 3},
    {"BarePrefix", "10", 0},
    {"LetterAfterPrefix", "10A42", 0},
    {"HyphenAfterPrefix", "10-42", 0},
    {"SpaceAfterPrefix", "10 42", 0},
    {"OtherSeries", "200000000042", 0},
    {"ElevenDigits", "1010000000000", 10'000'000'000},
    {"ArabicDigits", "10\u0664\u0662", 0},
    {"LargestNumber", "109223372036854775807", 0},
    {"PastLargestNumber", "109223372036854775808", 0},
    {"JustBelowLargest", "109223372036854775806", std::numeric_limits<qint64>::max() - 1},
};
INSTANTIATE_TEST_SUITE_P(Codes, CodeSequence, ::testing::ValuesIn(kSequences), CaseName());

// The name goes to the NamedCase base as the first initializer of a row; the others follow field
// order, so reordering fields changes what the rows mean.
struct DrawCase : NamedCase
{
    const char* counter;
    std::vector<InventoryItemModel> items;
    std::vector<RetailProductModel> products;
    const char* expectedCode;
    qint64 expectedCounter;
};

class DrawAgainstLists : public ::testing::TestWithParam<DrawCase> {};

TEST_P(DrawAgainstLists, StartsAboveTheCounterAndEveryCodeInUse)
{
    const DrawCase& c = GetParam();
    const auto drawn = StockCodes::draw(StockCodes::kInventoryPrefix, StockCodes::parseCounter(QString::fromLatin1(c.counter)),
                                        c.items, c.products);
    EXPECT_EQ(drawn.code, QString::fromLatin1(c.expectedCode));
    EXPECT_EQ(drawn.number, c.expectedCounter);
    // The pass's series gives the same first code.
    StockCodes::Series series(StockCodes::kInventoryPrefix, StockCodes::parseCounter(QString::fromLatin1(c.counter)), c.items,
                              c.products);
    EXPECT_EQ(series.next().code, QString::fromLatin1(c.expectedCode));
}

// The next number is one above the higher of the counter and the numbers in use: counter 5 with a
// part at 9 gives 10. An unreadable counter, or one at the qint64 maximum, starts again from 1.
// Numbers are padded to ten digits, and 10'000'000'000 simply takes eleven.
const DrawCase kDraws[] = {
    {"Empty", "", {}, {}, "100000000001", 1},
    {"CounterBelowAPart", "5", {part(1, "100000000009")}, {}, "100000000010", 10},
    {"RetailRowHoldsTheSeries", "12", {}, {product(1, "100000000013")}, "100000000014", 14},
    {"TypedShortCodeCounts", "0", {part(1, " 1041 ")}, {}, "100000000042", 42},
    {"UnreadableCounter", "lots", {}, {}, "100000000001", 1},
    {"CounterAtTheTop", "9223372036854775807", {}, {}, "100000000001", 1},
    {"OverflowingTypedCode", "0", {part(1, "109223372036854775807")}, {}, "100000000001", 1},
    {"CodeTakenByAProduct", "0", {}, {product(2, "100000000001x"), product(3, "100000000001")}, "100000000002", 2},
    {"ElevenDigitNumber", "9999999999", {}, {}, "1010000000000", 10'000'000'000},
};
INSTANTIATE_TEST_SUITE_P(Series, DrawAgainstLists, ::testing::ValuesIn(kDraws), CaseName());

TEST(StockCodeDraw, LeavesTheOwnRowOutAndSeesTheOldCodeOfTheRowBeingCleared)
{
    // Counter 7, the part holding number 7 has its code cleared and is saved: its old code
    // still counts toward the highest number while the list holds it.
    const std::vector<InventoryItemModel> items{part(1, "100000000007"), part(2, "100000000008")};
    // The last argument is the id of the row being saved. Part 2 holds 8, above the counter 7, so
    // the draw gives 9.
    EXPECT_EQ(StockCodes::draw(StockCodes::kInventoryPrefix, 7, items, {}, 1).code, QStringLiteral("100000000009"));
    // A row's own code does not block the same code for that row.
    const std::vector<InventoryItemModel> own{part(1, "100000000001")};
    EXPECT_FALSE(StockCodes::isInUse(QStringLiteral("100000000001"), own, {}, 1));
    // Without a row id the part's own code counts as taken, and the spaces around the typed code
    // are ignored. A blank code is not in use.
    EXPECT_TRUE(StockCodes::isInUse(QStringLiteral(" 100000000001 "), own, {}));
    EXPECT_FALSE(StockCodes::isInUse(QStringLiteral("   "), own, {}));
}

TEST(StockCodeSeries, DrawsConsecutiveNumbersSkippingCodesInUse)
{
    const std::vector<InventoryItemModel> items{part(1, ""), part(2, ""), part(3, "")};
    const std::vector<RetailProductModel> products{product(9, "100000000002")};
    StockCodes::Series series(StockCodes::kInventoryPrefix, 0, items, products);
    // Number 2 is below the highest in use, so the series starts above it.
    EXPECT_EQ(series.next().code, QStringLiteral("100000000003"));
    EXPECT_EQ(series.next().code, QStringLiteral("100000000004"));
    // The counter ends at the last number handed out, 4, and not at the next free one.
    EXPECT_EQ(series.counter(), 4);
}

} // namespace
