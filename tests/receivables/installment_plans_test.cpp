/*
 * Feeds buildInstallmentPlanDraft one row of inputs at a time and compares what comes back. A row
 * either expects no draft, and then nothing more is checked, or expects one whose total, monthly
 * amount, term, percent, increase and mode all match. The rows cover the three calculation modes,
 * rounding to cents and the limits on months and percent.
 */
#include "receivables/plans/installment_plans.h"

#include "support/named_case.h"

#include <gtest/gtest.h>

namespace {

using Mode = InstallmentCalculationMode;

// The rows fill these fields by position: the name, five inputs, then the expected results. A
// field moved or inserted here silently shifts the numbers in the table.
struct DraftCase : NamedCase
{
    Mode mode;
    qint64 months;
    double totalInterest;
    double base;
    double percent;
    // When false, the expected figures after it are not looked at.
    bool formed;
    double total;
    double monthly;
    qint64 heldMonths;
    double rate;
    double increase;
};

class PlanDraft : public ::testing::TestWithParam<DraftCase>
{
};

} // namespace

TEST_P(PlanDraft, ComputesTheTotalMonthlyAndLimits)
{
    const DraftCase& c = GetParam();
    const auto draft = buildInstallmentPlanDraft(c.mode, c.months, c.totalInterest, c.base, c.percent);
    // Fatal, so a missing draft is not dereferenced below.
    ASSERT_EQ(draft.has_value(), c.formed);
    if (!draft)
        return;
    EXPECT_DOUBLE_EQ(draft->totalAmount, c.total);
    EXPECT_DOUBLE_EQ(draft->monthlyAmount, c.monthly);
    EXPECT_EQ(draft->months, c.heldMonths);
    EXPECT_DOUBLE_EQ(draft->ratePercent, c.rate);
    EXPECT_DOUBLE_EQ(draft->increaseAmount, c.increase);
    EXPECT_EQ(draft->calculationMode, c.mode);
}

// Percent mode: 10 percent of 1000 adds 100, and 1100 over 4 months is 275. Monthly amounts are
// rounded, so 3 times 33.33 falls a cent short of 100. 0.01 over 12 would round to zero but is
// held at a cent.
const DraftCase kDrafts[] = {
    {{"TenPercentOverFour"}, Mode::Percent, 4, 0, 1000, 10, true, 1100, 275, 4, 10, 100},
    {{"NoInterestOverThree"}, Mode::Duration, 3, 0, 100, 0, true, 100, 33.33, 3, 0, 0},
    {{"NoInterestIgnoresWhatWasTyped"}, Mode::Duration, 2, 50, 100, 20, true, 100, 50, 2, 0, 0},
    {{"ZeroBaseGivesNone"}, Mode::Duration, 3, 0, 0, 0, false, 0, 0, 0, 0, 0},
    {{"BaseRoundingToNothingGivesNone"}, Mode::Duration, 3, 0, 0.004, 0, false, 0, 0, 0, 0, 0},
    {{"BaseRoundingToACent"}, Mode::Duration, 1, 0, 0.006, 0, true, 0.01, 0.01, 1, 0, 0},
    {{"ACentOverAYearStaysACent"}, Mode::Duration, 12, 0, 0.01, 0, true, 0.01, 0.01, 12, 0, 0},
    {{"ZeroMonthsIsOne"}, Mode::Duration, 0, 0, 100, 0, true, 100, 100, 1, 0, 0},
    {{"FiveHundredMonthsIsTenYears"}, Mode::Duration, 500, 0, 1200, 0, true, 1200, 10, 120, 0, 0},
    {{"PercentAboveAHundredIsAHundred"}, Mode::Percent, 1, 0, 100, 150, true, 200, 200, 1, 100, 100},
    {{"NegativePercentIsZero"}, Mode::Percent, 1, 0, 100, -5, true, 100, 100, 1, 0, 0},
    {{"NegativeTotalInterestGivesNone"}, Mode::ManualPerAmount, 2, -1, 100, 0, false, 0, 0, 0, 0, 0},
    {{"ZeroTotalInterest"}, Mode::ManualPerAmount, 2, 0, 100, 33, true, 100, 50, 2, 33, 0},
    {{"TotalInterestKeepsThePercentAsGiven"}, Mode::ManualPerAmount, 3, 90, 1000, 250, true, 1090, 363.33, 3, 250, 90},
};
INSTANTIATE_TEST_SUITE_P(Modes, PlanDraft, ::testing::ValuesIn(kDrafts), CaseName());
