// The dollar and dinar calculator as one table: market rates, a sequence of user steps, and
// the fields, mode and result line it must leave.
#include "rates/rates_operations.h"
#include "rates/tivrano_calculator_state.h"
#include "support/named_case.h"
#include "support/workshop_fixture.h"
#include "rates/rates_sorani.h"
#include "support/sorani_parts.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Calc = TivranoCalculatorState;

// One row of the table. The inner braces at the start of a row fill the NamedCase base; an empty
// steps function means the calculator is checked as it opens.
struct CalculatorCase : NamedCase
{
    double sell;
    double buy;
    std::function<void(Calc&)> steps;
    const char* rate;
    const char* usd;
    const char* iqd;
    Calc::RateMode mode;
    const char* result;  // English
};

// The calculator reads its texts through the quotes' operations.
class CalculatorFixture : public WorkshopFixture
{
protected:
    void TearDown() override
    {
        // The operations were built on the workshop, so they go before the base class takes it
        // down.
        operations.reset();
        WorkshopFixture::TearDown();
    }
    // Built at the first call and shared after that, so a test can save its settings first. No
    // quote address is passed, as no test here asks for a load.
    RatesOperations& rates()
    {
        if (!operations)
            operations = std::make_unique<RatesOperations>(workshop());
        return *operations;
    }
    std::unique_ptr<RatesOperations> operations;
};

class TivranoCalculator : public CalculatorFixture, public ::testing::WithParamInterface<CalculatorCase>
{
};

TEST_P(TivranoCalculator, FollowsTheUsersSteps)
{
    // Set before the calculator is built, because the rows hold the result line in English.
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
    const CalculatorCase& row = GetParam();
    Calc calc(rates(), row.sell, row.buy);
    // Calling an empty std::function throws, so rows without steps skip the call.
    if (row.steps)
        row.steps(calc);
    EXPECT_EQ(calc.rateText(), QString::fromUtf8(row.rate));
    EXPECT_EQ(calc.usdText(), QString::fromUtf8(row.usd));
    EXPECT_EQ(calc.iqdText(), QString::fromUtf8(row.iqd));
    EXPECT_EQ(calc.rateMode(), row.mode);
    EXPECT_EQ(calc.resultText(), QString::fromUtf8(row.result));
}

// Shown whenever the rate or the amount is empty or zero, so that there is no result to state.
constexpr const char* kPrompt = "Enter an amount or manual rate to start.";

// A market rate of 0 or less counts as missing and the other one stands in: the average of 0 and
// 1,470 is 1,470, not 735, and Buy with -5 uses the sell rate 1,480. With neither, the rate and
// the dinars stay empty while the 100 dollars remain.
const CalculatorCase kCases[] = {
    {{"OpensAtTheSellRate"}, 1480, 1470, {}, "1,480", "100", "148,000", Calc::Sell, "100 USD = 148,000 IQD"},
    {{"BuyMode"}, 1480, 1470, [](Calc& c) { c.selectRateMode(Calc::Buy); }, "1,470", "100", "147,000", Calc::Buy,
     "100 USD = 147,000 IQD"},
    {{"AverageMode"}, 1480, 1470, [](Calc& c) { c.selectRateMode(Calc::Average); }, "1,475", "100", "147,500",
     Calc::Average, "100 USD = 147,500 IQD"},
    {{"DinarsInBuyModeThenSell"}, 1480, 1470,
     [](Calc& c) {
         c.selectRateMode(Calc::Buy);
         // Editing the dinars makes them the fixed side: 1,000,000 / 1,470 = 680.27 dollars. The
         // change to Sell then recomputes the dollars, 1,000,000 / 1,480 = 675.68, and leaves the
         // dinars alone.
         c.editIqd(QStringLiteral("1,000,000"));
         // Checked inside the step, since the later change of mode overwrites this value.
         EXPECT_EQ(c.usdText(), u"680.27");
         EXPECT_EQ(c.inputSide(), Calc::Iqd);
         c.selectRateMode(Calc::Sell);
     },
     "1,480", "675.68", "1,000,000", Calc::Sell, "675.68 USD = 1,000,000 IQD"},
    {{"BuyRateOnlyServesEveryMarketMode"}, 0, 1470, [](Calc& c) { c.selectRateMode(Calc::Average); }, "1,470",
     "100", "147,000", Calc::Average, "100 USD = 147,000 IQD"},
    {{"SellModeWithBuyRateOnly"}, 0, 1470, {}, "1,470", "100", "147,000", Calc::Sell, "100 USD = 147,000 IQD"},
    {{"BuyModeWithSellRateOnly"}, 1480, -5, [](Calc& c) { c.selectRateMode(Calc::Buy); }, "1,480", "100",
     "148,000", Calc::Buy, "100 USD = 148,000 IQD"},
    {{"NoMarketRates"}, 0, 0, {}, "", "100", "", Calc::Sell, kPrompt},
    {{"NoMarketRatesThenTypedRate"}, 0, 0,
     [](Calc& c) {
         // With no market rate, the tap alone selects Manual, before anything is typed.
         c.rateFieldTapped();
         EXPECT_EQ(c.rateMode(), Calc::Manual);
         c.editRate(QStringLiteral("1,450"));
     },
     "1,450", "100", "145,000", Calc::Manual, "100 USD = 145,000 IQD"},
    {{"TypingARateSelectsManual"}, 1480, 1470, [](Calc& c) { c.editRate(QStringLiteral("1,500")); }, "1,500",
     "100", "150,000", Calc::Manual, "100 USD = 150,000 IQD"},
    {{"ManualStartsFromTheRateShown"}, 1480, 1470,
     [](Calc& c) {
         // Buy comes first so that the rate shown differs from the opening one: Manual must take
         // over 1,470, not fall back to 1,480.
         c.selectRateMode(Calc::Buy);
         c.selectRateMode(Calc::Manual);
     },
     "1,470", "100", "147,000", Calc::Manual, "100 USD = 147,000 IQD"},
    {{"ClearKeepsRateAndMode"}, 1480, 1470,
     [](Calc& c) {
         // A mode other than the opening Sell, as otherwise a clear that reset the mode would go
         // unnoticed.
         c.selectRateMode(Calc::Buy);
         c.clear();
     },
     "1,470", "", "", Calc::Buy, kPrompt},
    {{"ClearThenTypedRateWaitsForAnAmount"}, 1480, 1470,
     [](Calc& c) {
         // With both amounts empty, a typed rate has nothing to multiply, so the amounts stay
         // empty and the prompt stays.
         c.clear();
         c.editRate(QStringLiteral("1,490"));
     },
     "1,490", "", "", Calc::Manual, kPrompt},
    {{"ZeroDollarsEmptiesDinars"}, 1480, 1470, [](Calc& c) { c.editUsd(QStringLiteral("0")); }, "1,480", "0", "",
     Calc::Sell, kPrompt},
    {{"ZeroManualRateEmptiesTheResultField"}, 1480, 1470, [](Calc& c) { c.editRate(QStringLiteral("0")); }, "0",
     "100", "", Calc::Manual, kPrompt},
    {{"ExactMarketRateBehindTheRoundedText"}, 1480.456, 1470, {}, "1,480.46", "100", "148,046", Calc::Sell,
     "100 USD = 148,046 IQD"},
    {{"Presets"}, 1480, 1470,
     [](Calc& c) {
         c.editIqd(QStringLiteral("500"));
         // The dinars were the fixed side until now. The preset has to make the dollars the fixed
         // side again, or they would be recomputed from the 500 dinars.
         c.applyUsdPreset(1000);
         EXPECT_EQ(c.inputSide(), Calc::Usd);
     },
     "1,480", "1,000", "1,480,000", Calc::Sell, "1,000 USD = 1,480,000 IQD"},
    {{"DecimalDollars"}, 1480, 1470, [](Calc& c) { c.editUsd(QStringLiteral("12.5")); }, "1,480", "12.5", "18,500",
     Calc::Sell, "12.5 USD = 18,500 IQD"},
    {{"NewRatesFollowInMarketModes"}, 1480, 1470, [](Calc& c) { c.setMarketRates(1490, 1480); }, "1,490", "100",
     "149,000", Calc::Sell, "100 USD = 149,000 IQD"},
    {{"NewRatesLeaveManualAlone"}, 1480, 1470,
     [](Calc& c) {
         c.editRate(QStringLiteral("1,400"));
         // In a market mode the rate would now move to 1,490; the typed 1,400 stays, and so do the
         // 140,000 dinars.
         c.setMarketRates(1490, 1480);
     },
     "1,400", "100", "140,000", Calc::Manual, "100 USD = 140,000 IQD"},
};
INSTANTIATE_TEST_SUITE_P(Cases, TivranoCalculator, ::testing::ValuesIn(kCases), CaseName());

TEST(TivranoCalculatorNumbers, FieldTextsAreEnUsWithAtMostTheGivenDecimals)
{
    EXPECT_EQ(Calc::formatInputNumber(100), u"100");
    EXPECT_EQ(Calc::formatInputNumber(1000), u"1,000");
    EXPECT_EQ(Calc::formatInputNumber(1475.5), u"1,475.5");
    // The second argument is the number of decimals. Rounding comes before grouping, so 147,999.6
    // becomes "148,000".
    EXPECT_EQ(Calc::formatInputNumber(147999.6, 0), u"148,000");
    // Zero, negative, NaN and infinite values all give an empty text. A 0 the user typed still
    // stays in its own field, as the table above shows.
    EXPECT_EQ(Calc::formatInputNumber(0), u"");
    EXPECT_EQ(Calc::formatInputNumber(-2), u"");
    EXPECT_EQ(Calc::formatInputNumber(std::nan("")), u"");
    EXPECT_EQ(Calc::formatInputNumber(INFINITY), u"");
}

// The Sorani texts are a member, so they are in place before SetUp and stay until the fixture is
// destroyed.
class TivranoCalculatorText : public CalculatorFixture
{
protected:
    // The page's texts in Sorani, as its module adds them to the composed application.
    SoraniParts sorani{ratesSoraniEntries()};
};

TEST_F(TivranoCalculatorText, ResultLineInArabicAndKurdish)
{
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("ar"));
    Calc calc(rates(), 1480, 1470);
    EXPECT_EQ(calc.resultText(), u"100 دولار = 148,000 د.ع");
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("ckb"));
    // The calculator was not rebuilt after the change of language, so the line is composed at each
    // call. The digits and their grouping stay the same in each language.
    EXPECT_EQ(calc.resultText(), u"100 دۆلار = 148,000 د.ع");
    calc.clear();
    EXPECT_EQ(calc.resultText(), u"بڕی پارە یان نرخی دەستی بنووسە بۆ دەستپێکردنی ژماردن.");
}

} // namespace
