// The account side's pure rules: deposit fees and totals, the input checks, the history rows'
// styles, the order statuses, the finance number and the checkout addresses that may open.
#include "tools_store/rules/tools_store_account_rules.h"
#include "support/named_case.h"
#include "whatsapp/messages/whatsapp_chat_link.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QtCore/QUrlQuery>

using nlohmann::ordered_json;

namespace {

struct FeeCase : NamedCase
{
    double amount;
    double fixedFee;
    // In percent, not a fraction: 2.9 on an amount of 100 adds 2.9.
    double percentageFee;
    const char* currency;
    double fee;
    double total;
};

// Empty because the cases carry the data. TEST_P and INSTANTIATE_TEST_SUITE_P are joined by this
// class name, so renaming it means changing both.
class DepositFee : public ::testing::TestWithParam<FeeCase>
{
};

TEST_P(DepositFee, RoundsAmountAndFeeBeforeAddingThem)
{
    const FeeCase& c = GetParam();
    const ToolsStoreDepositAmounts amounts =
        toolsStoreDepositAmounts(c.amount, c.fixedFee, c.percentageFee, QString::fromLatin1(c.currency));
    // Compared with a small tolerance, since sums such as 100 + 3.2 have no exact binary form.
    EXPECT_DOUBLE_EQ(amounts.fee, c.fee);
    EXPECT_DOUBLE_EQ(amounts.total, c.total);
}

// The fee is the fixed part plus the percentage: 0.3 + 2.9 % of 100 = 3.2, and in dinars 500 + 1 %
// of 25000 = 750. Dollars round to cents with halves going up, so 55.555 becomes 55.56 and a fee
// of 0.005 becomes 0.01. IQD rounds to whole units, so 25000.6 becomes 25001.
INSTANTIATE_TEST_SUITE_P(
    Deposits, DepositFee,
    ::testing::Values(FeeCase{"DollarCardOnAHundred", 100, 0.3, 2.9, "USD", 3.2, 103.2},
                      FeeCase{"NoFee", 55.555, 0, 0, "USD", 0, 55.56},
                      FeeCase{"HalfACentGoesUp", 10, 0, 0.05, "USD", 0.01, 10.01},
                      FeeCase{"DinarsWithoutDecimals", 25000, 500, 1, "IQD", 750, 25750},
                      FeeCase{"DinarAmountRounded", 25000.6, 0, 0, "IQD", 0, 25001},
                      FeeCase{"LowerCaseCodeKeepsCents", 10.004, 0, 0, "iqd", 0, 10}),
    CaseName());

struct InputCase : NamedCase
{
    const char16_t* typed;
    // 0 means there is no minimum, but the amount must still be above zero.
    double minimum;
    const char* provider;
    ToolsStoreDepositInput expected;
};

class DepositInput : public ::testing::TestWithParam<InputCase>
{
};

TEST_P(DepositInput, NamesTheFirstProblem)
{
    const InputCase& c = GetParam();
    EXPECT_EQ(toolsStoreCheckDeposit(QString::fromUtf16(c.typed), c.minimum, QString::fromLatin1(c.provider)), c.expected);
}

// The minimum is compared with a little slack: against 10, 9.9999 passes and 9.99 does not. The
// provider only has to be given, since a made-up name such as "x" passes as well.
INSTANTIATE_TEST_SUITE_P(
    Deposits, DepositInput,
    ::testing::Values(InputCase{"ThousandsComma", u"1,000.50", 10, "wayl", ToolsStoreDepositInput::Valid},
                      InputCase{"Empty", u"", 0, "wayl", ToolsStoreDepositInput::AmountInvalid},
                      InputCase{"Zero", u"0", 0, "wayl", ToolsStoreDepositInput::AmountInvalid},
                      InputCase{"LoneDot", u".", 0, "wayl", ToolsStoreDepositInput::AmountInvalid},
                      InputCase{"JustUnderTheMinimumPasses", u"9.9999", 10, "wayl", ToolsStoreDepositInput::Valid},
                      InputCase{"BelowMinimum", u"9.99", 10, "wayl", ToolsStoreDepositInput::BelowMinimum},
                      InputCase{"NoProvider", u"50", 10, "", ToolsStoreDepositInput::ProviderRequired},
                      InputCase{"AnyPositiveWithoutMinimum", u"0.01", 0, "x", ToolsStoreDepositInput::Valid}),
    CaseName());

TEST(DepositAmount, TypedTextDropsCommasAndKeepsTheFraction)
{
    EXPECT_EQ(toolsStoreTypedAmount(QStringLiteral(" 1,000.50 ")), 1000.5);
    // One stray letter refuses the whole text; the leading 12 is not used.
    EXPECT_EQ(toolsStoreTypedAmount(QStringLiteral("12a")), std::nullopt);
}

struct HistoryCase : NamedCase
{
    // The entry as raw JSON, so a case can leave a field out or give it the wrong type.
    ordered_json entry;
    const char* kind;
    const char* status;
    const char* pillText;
    ToolsStoreHistoryTone tone;
    const char* amount;
    bool canResume;
};

class HistoryRow : public ::testing::TestWithParam<HistoryCase>
{
};

TEST_P(HistoryRow, TakesKindStatusToneAndSignFromTheEntry)
{
    const HistoryCase& c = GetParam();
    const ToolsStoreHistoryRow row = toolsStoreHistoryRow(c.entry);
    // The texts come in pairs, and second is the English one.
    EXPECT_EQ(row.kind.second, QString::fromLatin1(c.kind));
    EXPECT_EQ(row.statusLabel.second, QString::fromLatin1(c.status));
    EXPECT_EQ(row.pillText, QString::fromLatin1(c.pillText));
    EXPECT_EQ(row.tone, c.tone);
    EXPECT_EQ(row.amountText, QString::fromLatin1(c.amount));
    EXPECT_EQ(row.canResume, c.canResume);
}

// The sign of the amount decides an admin adjustment: -5 is a debit going out, 12.5 a credit
// coming in, and the amount may arrive as text. Without a currency it reads as USD. A deposit not
// yet credited carries no sign, and canResume turns its "Processing" into "Awaiting payment". The
// status is read without regard to case, and an expired deposit can still be resumed. isCredited
// must be a real boolean: the text "true" leaves the deposit pending. An unknown kind still gets a
// row, under a general name.
INSTANTIATE_TEST_SUITE_P(
    Wallet, HistoryRow,
    ::testing::Values(
        HistoryCase{"AdminDebit", {{"kind", "admin_adjustment"}, {"amount", -5}, {"currency", "USD"}}, "Admin debit",
                    "Completed", "#047857", ToolsStoreHistoryTone::Out, "-5.00 USD", false},
        HistoryCase{"AdminCreditFromText", {{"kind", "admin_adjustment"}, {"amount", "12.5"}}, "Admin credit", "Completed",
                    "#047857", ToolsStoreHistoryTone::In, "+12.50 USD", false},
        HistoryCase{"ExpiredInCapitals",
                    {{"kind", "gateway_deposit"}, {"amount", 20}, {"status", "EXPIRED"}, {"canResume", true}},
                    "Balance deposit", "Not completed", "#B42318", ToolsStoreHistoryTone::Pending, "20.00 USD", true},
        HistoryCase{"AwaitingPayment", {{"kind", "gateway_deposit"}, {"amount", 20}, {"status", "pending"}, {"canResume", true}},
                    "Balance deposit", "Awaiting payment", "#946200", ToolsStoreHistoryTone::Pending, "20.00 USD", true},
        HistoryCase{"ProcessingWithoutResume", {{"kind", "gateway_deposit"}, {"amount", 20}, {"status", "pending"}},
                    "Balance deposit", "Processing", "#2563EB", ToolsStoreHistoryTone::Pending, "20.00 USD", false},
        HistoryCase{"CreditedDinars",
                    {{"kind", "gateway_deposit"}, {"amount", 25000}, {"currency", "IQD"}, {"isCredited", true}},
                    "Balance deposit", "Credited", "#047857", ToolsStoreHistoryTone::In, "+25,000 IQD", false},
        HistoryCase{"CreditedAsTextIsNotCredited", {{"kind", "gateway_deposit"}, {"amount", 5}, {"isCredited", "true"}},
                    "Balance deposit", "Processing", "#2563EB", ToolsStoreHistoryTone::Pending, "5.00 USD", false},
        HistoryCase{"UnknownKind", {{"kind", "bonus"}, {"amount", 1}}, "Balance activity", "Completed", "#047857",
                    ToolsStoreHistoryTone::In, "+1.00 USD", false}),
    CaseName());

TEST(HistoryRowDetails, DateBalanceAndSubtitleFallBackAsGiven)
{
    // For a deposit the subtitle names the provider, here "wayl" as "Bank card", and passes over
    // the note. A date or balance that is not a number gives an empty text and not a zero.
    ToolsStoreHistoryRow row = toolsStoreHistoryRow(
        {{"kind", "gateway_deposit"}, {"provider", "wayl"}, {"note", "n"}, {"createdAtMs", "abc"}, {"balanceAfter", "x"}});
    EXPECT_EQ(row.subtitle.second, "Bank card");
    EXPECT_TRUE(row.date.isEmpty());
    EXPECT_TRUE(row.balanceAfterText.isEmpty());
    // A purchase has its trimmed note as subtitle. The balance may come as text and follows the
    // currency, so 1250 IQD has no decimals. A time of 0 counts as no date and does not show 1970.
    row = toolsStoreHistoryRow({{"kind", "purchase"}, {"amount", -1}, {"note", " FRP "}, {"balanceAfter", "1250"},
                                {"currency", "IQD"}, {"createdAtMs", 0}});
    EXPECT_EQ(row.subtitle.second, "FRP");
    EXPECT_EQ(row.balanceAfterText, "1,250");
    EXPECT_TRUE(row.date.isEmpty());
    // Western digits whatever the language, two blanks between date and time.
    const qint64 ms = QDateTime(QDate(2026, 3, 14), QTime(9, 5)).toMSecsSinceEpoch();
    // Both the instant and the text are in local time, so the result is the same in whichever zone
    // the test runs.
    EXPECT_EQ(toolsStoreHistoryDate(ms), "2026/03/14  09:05");
}

struct StatusCase : NamedCase
{
    const char* status;
    const char* label;
    const char* color;
    // Whether an order in this status keeps the page refreshing; dialog says the same for the
    // dialog.
    bool page;
    bool dialog;
};

class OrderStatus : public ::testing::TestWithParam<StatusCase>
{
};

TEST_P(OrderStatus, PicksLabelColourAndRefreshes)
{
    const StatusCase& c = GetParam();
    const ToolsStoreOrderStatus status = toolsStoreOrderStatus(QString::fromLatin1(c.status));
    EXPECT_EQ(status.label.second, QString::fromLatin1(c.label));
    EXPECT_EQ(status.color, QString::fromLatin1(c.color));
    EXPECT_EQ(status.keepsPageRefresh, c.page);
    EXPECT_EQ(status.keepsDialogRefresh, c.dialog);
}

// The two refreshes differ for "provider_unknown": the dialog goes on asking while the page stops.
// An unknown status such as "queued" looks like Processing but keeps neither going, so label and
// colour do not tell whether an order is refreshed.
INSTANTIATE_TEST_SUITE_P(Orders, OrderStatus,
                         ::testing::Values(StatusCase{"Submitted", "submitted", "Submitted", "#2563EB", true, true},
                                           StatusCase{"Processing", "processing", "Processing", "#2563EB", true, true},
                                           StatusCase{"UnderReview", "provider_unknown", "Under review", "#D97706", false, true},
                                           StatusCase{"Completed", "completed", "Completed", "#059669", false, false},
                                           StatusCase{"Failed", "failed", "Failed", "#DC2626", false, false},
                                           StatusCase{"Unknown", "queued", "Processing", "#2563EB", false, false}),
                         CaseName());

TEST(OrderRows, EmailLineAndResultFollowTheStatus)
{
    // A failed order counts as finished here, so its sent flag is taken over. The email loses its
    // outer blanks, and the line joins the order number with the total, in whole dinars.
    ToolsStoreOrderRow row = toolsStoreOrderRow({{"id", 7}, {"status", "failed"}, {"resultEmailSent", true},
                                                 {"deliveryEmail", " a@b.c "}, {"total", 15000}, {"currency", "IQD"}});
    EXPECT_TRUE(row.updateSent);
    EXPECT_EQ(row.email, "a@b.c");
    EXPECT_EQ(row.metaLine, QStringLiteral("#7 · 15,000 IQD"));
    // While the order is only submitted, neither the sent flag nor the result code gets through,
    // although both are present.
    row = toolsStoreOrderRow({{"status", "submitted"}, {"resultEmailSent", true}, {"resultCode", "X"}});
    EXPECT_FALSE(row.updateSent);
    EXPECT_TRUE(row.result.isEmpty());
    // A code of blanks counts as no result, but the order is still completed.
    row = toolsStoreOrderRow({{"status", "completed"}, {"resultCode", "  "}});
    EXPECT_TRUE(row.result.isEmpty());
    EXPECT_TRUE(row.completed);
    // A setup request starts no refresh, whatever its orders.
    const ordered_json orders = ordered_json::array({{{"status", "submitted"}}});
    // A single submitted order is enough to ask for a refresh.
    EXPECT_TRUE(toolsStoreNeedsOrderRefresh({{"orders", orders}}));
    EXPECT_FALSE(toolsStoreNeedsOrderRefresh({{"orders", orders}, {"setupRequired", true}}));
}

struct FinanceCase : NamedCase
{
    const char* number;
    const char* digits;  // empty: refused
};

class FinanceNumber : public ::testing::TestWithParam<FinanceCase>
{
};

TEST_P(FinanceNumber, KeepsEightToFifteenDigitsWithoutALeadingZero)
{
    const std::optional<QString> digits = toolsStoreFinanceDigits(QString::fromLatin1(GetParam().number));
    // A refused number comes back as an empty optional, which value_or turns into an empty string
    // to match the empty text in the case.
    EXPECT_EQ(digits.value_or(QString()), QString::fromLatin1(GetParam().digits));
}

// Blanks and the plus sign are removed before counting: 3 + 3 + 3 + 4 + 2 digits make 15, the
// longest length allowed. 07701234567 has a fitting length of 11 but is refused for its leading
// zero, so a number has to be given with its country code.
INSTANTIATE_TEST_SUITE_P(Deposits, FinanceNumber,
                         ::testing::Values(FinanceCase{"SevenDigits", "1234567", ""},
                                           FinanceCase{"EightDigits", "12345678", "12345678"},
                                           FinanceCase{"FifteenWithBlanksAndPlus", "+964 770 123 4567 89", "964770123456789"},
                                           FinanceCase{"SixteenDigits", "1234567890123456", ""},
                                           FinanceCase{"LeadingZero", "07701234567", ""}),
                         CaseName());

TEST(FinanceMessage, FoldsLineBreaksAndNamesWhatIsMissingInTheLink)
{
    // The empty email becomes "Not provided". The name loses its outer blanks and its run of line
    // breaks becomes one space, so it stays on its own line of the message.
    const ToolsStoreFinanceMessage message = toolsStoreFinanceMessage(QString(), QStringLiteral(" Fix\r\n\nIt "));
    EXPECT_EQ(message.english,
              QStringLiteral("Hello,\n\nI would like to make a deposit.\n\nEmail: Not provided\nWorkshop name: Fix It"));
    // The Arabic text has its own wording for the missing email and does not borrow the English
    // one.
    EXPECT_TRUE(message.arabic.contains(QStringLiteral("الإيميل: غير محدد")));
    const QUrl link = whatsappChatLink(QStringLiteral("9647701234567"), message.english);
    EXPECT_EQ(link.host(), "wa.me");
    EXPECT_EQ(link.path(), "/9647701234567");
    // Decoding the query gives back the exact message, so its line breaks, spaces and colons
    // survive the encoding in the link.
    EXPECT_EQ(QUrlQuery(link).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), message.english);
}

struct AddressCase : NamedCase
{
    const char* address;
    bool usable;
};

class CheckoutAddress : public ::testing::TestWithParam<AddressCase>
{
};

TEST_P(CheckoutAddress, OpensOnlyWebAddresses)
{
    EXPECT_EQ(toolsStoreCheckoutAddressUsable(QString::fromLatin1(GetParam().address)), GetParam().usable);
}

INSTANTIATE_TEST_SUITE_P(Deposits, CheckoutAddress,
                         ::testing::Values(AddressCase{"Https", " https://pay.example/c/1 ", true},
                                           AddressCase{"HttpInCapitals", "HTTP://127.0.0.1:8080/pay/dep1", true},
                                           AddressCase{"File", "file:///etc/passwd", false},
                                           AddressCase{"OtherProgram", "ms-settings:network", false},
                                           AddressCase{"Javascript", "javascript:alert(1)", false},
                                           AddressCase{"NoScheme", "pay.example/c/1", false},
                                           AddressCase{"NoHost", "https://", false}),
                         CaseName());

} // namespace
