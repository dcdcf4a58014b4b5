#include "core/whole_number_input.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

struct WholeNumberCase : NamedCase
{
    QString typed;
    std::optional<qint64> value;  // none: the field says so and the save is refused
};

class WholeNumberInput : public ::testing::TestWithParam<WholeNumberCase> {};

// A count is kept as typed or refused: a character that is no digit is never dropped to glue
// the digits around it into another number.
TEST_P(WholeNumberInput, KeepsTheTypedCountOrRefusesIt)
{
    EXPECT_EQ(tryParseWholeNumberText(GetParam().typed), GetParam().value);
    EXPECT_EQ(isRefusedWholeNumberText(GetParam().typed), !GetParam().value && !GetParam().typed.trimmed().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Counts, WholeNumberInput, ::testing::Values(
    WholeNumberCase{"Plain", u"57"_s, 57},
    WholeNumberCase{"Spaces", u" 12 "_s, 12},
    WholeNumberCase{"ArabicIndicDigits", u"١٢"_s, 12},
    WholeNumberCase{"PersianDigits", u"۳۴"_s, 34},
    WholeNumberCase{"GroupedThousands", u"12,000,000"_s, 12'000'000},
    WholeNumberCase{"ArabicGroupSeparator", u"١٬٥٠٠"_s, 1'500},
    WholeNumberCase{"LetterAndPointBetweenDigits", u"5a.7"_s, std::nullopt},
    WholeNumberCase{"Fraction", u"5.7"_s, std::nullopt},
    WholeNumberCase{"CommaAsDecimal", u"1,5"_s, std::nullopt},
    WholeNumberCase{"BadGrouping", u"1234,567"_s, std::nullopt},
    WholeNumberCase{"Negative", u"-3"_s, std::nullopt},
    WholeNumberCase{"Exponent", u"1e3"_s, std::nullopt},
    WholeNumberCase{"SixteenDigits", u"1234567890123456"_s, std::nullopt},
    WholeNumberCase{"FifteenDigits", u"123456789012345"_s, 123'456'789'012'345},
    WholeNumberCase{"Empty", u""_s, std::nullopt}),
    CaseName());

} // namespace
