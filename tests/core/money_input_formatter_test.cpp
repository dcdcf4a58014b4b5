#include "core/money_input_formatter.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// A typing sequence: each step is what the field holds after one edit, before formatting.
struct TypingCase : NamedCase
{
    std::vector<QString> edits;
    QString shown;
};

class MoneyInputTyping : public ::testing::TestWithParam<TypingCase> {};

// Each edit starts from what the formatter showed after the previous one, the new character
// typed at the end, as a field does.
TEST_P(MoneyInputTyping, ShowsAGroupedAmountWithTheCaretAtTheEnd)
{
    const MoneyInputFormatter formatter;
    MoneyInputValue shown;
    for (const QString& edit : GetParam().edits) {
        const MoneyInputValue typed{edit.startsWith(u'=') ? edit.mid(1) : shown.text + edit,
                                    0};
        shown = formatter.formatEditUpdate(shown, typed);
        EXPECT_EQ(shown.caret, shown.text.size());
    }
    EXPECT_EQ(shown.text, GetParam().shown);
}

// An edit starting with "=" replaces the whole text (a paste, a deletion, a mid-text change).
INSTANTIATE_TEST_SUITE_P(Sequences, MoneyInputTyping, ::testing::Values(
    TypingCase{"DigitByDigit", {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s},
               u"1,234,567"_s},
    TypingCase{"ArabicIndicDigits", {u"١"_s, u"٢"_s, u"٣"_s, u"٤"_s}, u"1,234"_s},
    TypingCase{"TrailingPointKept", {u"=1234"_s, u"."_s}, u"1,234."_s},
    TypingCase{"DecimalsAfterPoint", {u"=1234"_s, u"."_s, u"5"_s}, u"1,234.5"_s},
    TypingCase{"SecondPointDropped", {u"=1234.5"_s, u"."_s}, u"1,234.5"_s},
    TypingCase{"ArabicDecimalSeparator", {u"=12"_s, u"٫"_s, u"5"_s}, u"12.5"_s},
    TypingCase{"LeadingPoint", {u"."_s, u"5"_s}, u"0.5"_s},
    TypingCase{"Zeros", {u"0"_s, u"0"_s, u"0"_s}, u"0"_s},
    TypingCase{"LeadingZerosStripped", {u"=0012.30"_s}, u"12.30"_s},
    TypingCase{"MinusDropped", {u"-"_s, u"5"_s, u"0"_s}, u"50"_s},
    TypingCase{"PastedWithLettersAndSign", {u"=USD 1,250.75 د.ع"_s}, u"1,250.75"_s},
    TypingCase{"PastedGroupingRebuilt", {u"=12,345.678"_s}, u"12,345.678"_s},
    TypingCase{"EditInTheMiddleRegroups", {u"=1234"_s, u"=1,2934"_s}, u"12,934"_s},
    TypingCase{"DeletingAGroupDigit", {u"=1234"_s, u"=1,24"_s}, u"124"_s},
    TypingCase{"Cleared", {u"=1234"_s, u"="_s}, QString()},
    TypingCase{"OnlyDroppedCharacters", {u"a"_s, u"-"_s, u" "_s}, QString()}),
    CaseName());

// The edge of what the store keeps to the cent: the largest amount passes, the first cent
// above it and the sizes that a double only approximates are refused, and the field keeps
// what was typed rather than showing another amount.
struct LimitCase : NamedCase
{
    QString typed;
    bool refused;
    std::optional<QString> shown;  // none: too long to spell out here
};

class MoneyInputLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(MoneyInputLimit, RefusesAmountsBeyondTheStoredBound)
{
    EXPECT_EQ(MoneyInputFormatter::exceedsLimit(GetParam().typed), GetParam().refused);
    const QString shown = MoneyInputFormatter::format(GetParam().typed);
    if (GetParam().shown) {
        EXPECT_EQ(shown, *GetParam().shown);
    }
    // What the field shows is judged as what was typed.
    EXPECT_EQ(MoneyInputFormatter::exceedsLimit(shown), GetParam().refused);
}

INSTANTIATE_TEST_SUITE_P(Bound, MoneyInputLimit, ::testing::Values(
    LimitCase{"LargestAccepted", u"999,999,999,999.99"_s, false, u"999,999,999,999.99"_s},
    LimitCase{"LargestTypedPlain", u"999999999999.99"_s, false, u"999,999,999,999.99"_s},
    LimitCase{"FirstCentAbove", u"1,000,000,000,000.00"_s, true, u"1,000,000,000,000.00"_s},
    LimitCase{"HalfCentAbove", u"999999999999.995"_s, true, u"999,999,999,999.995"_s},
    LimitCase{"SeventeenNines", u"99999999999999999"_s, true, u"99,999,999,999,999,999"_s},
    LimitCase{"ExponentSeventeen", u"1e17"_s, true, u"1e17"_s},
    LimitCase{"ExponentTwenty", u"1e20"_s, true, u"1e20"_s},
    LimitCase{"ExponentWrittenOut", u"1.5e3"_s, false, u"1,500"_s},
    LimitCase{"ArabicDigitsLargest", u"٩٩٩٩٩٩٩٩٩٩٩٩٫٩٩"_s, false, u"999,999,999,999.99"_s},
    LimitCase{"FourHundredDigits", QString(400, u'9'), true, std::nullopt},
    LimitCase{"Empty", QString(), false, QString()},
    LimitCase{"LettersOnly", u"abc"_s, false, QString()}),
    CaseName());

} // namespace
