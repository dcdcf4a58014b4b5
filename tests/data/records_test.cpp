/*
 * Checks how records are built from stored rows, written back, and asked about their own state.
 * Two suites are driven by tables: one reads a single field out of a small row and compares its
 * printed form, the other passes a stored code through its reader and writer. The show() overloads
 * turn field values into comparable text. The plain tests after them cover maps, edited copies,
 * JSON lists held in a text field, and rules that depend on a clock.
 */
#include "data/record_fields.h"
#include "data/records.h"
#include "support/manual_clock.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// Builds a row with its columns in the order given. A column left out of the list is truly missing
// from the row, which is a different input from a column holding kNull, and the cases below use
// both.
SqlRow rowOf(std::initializer_list<std::pair<const char*, SqlValue>> values)
{
    SqlRow row;
    for (const auto& [name, value] : values)
        row.append(QString::fromLatin1(name), value);
    return row;
}

// The quotes keep a text apart from a number in the compared form: a note read as text shows as
// "5" with its quotes, whereas a quantity shows as a bare 5.
std::string show(const QString& s) { return '"' + s.toStdString() + '"'; }
std::string show(qint64 v) { return std::to_string(v); }
// Seventeen significant digits tell any two different doubles apart, so rounding hides no wrong
// value. The g format drops trailing zeros, which is why 40.0 is expected as 40; a fraction with
// no exact binary form, such as 0.1, would show its long expansion.
std::string show(double v) { return QString::number(v, 'g', 17).toStdString(); }
std::string show(bool v) { return v ? "true" : "false"; }
std::string show(const RecordText& s) { return show(s.toString()); }
// The bare word absent cannot be mistaken for a stored text, since texts are shown in quotes. For
// basic types such as qint64 the inner call finds only the overloads declared above this template,
// so a new one for such a type belongs before it.
template <typename T>
std::string show(const std::optional<T>& v) { return v ? show(*v) : std::string("absent"); }
template <typename T>
std::string show(const CompactOptional<T>& v) { return show(v.toOptional()); }
// Joins first and quotes once. An empty list and a list holding one empty text would both show as
// a pair of quotes, so the cases that expect no entries compare size() instead.
std::string show(const QStringList& l) { return show(l.join(QLatin1Char('|'))); }

// One field read from one stored value: the field's text form, or "error".
struct FieldCase : NamedCase
{
    SqlRow row;
    std::function<std::string(const SqlRow&)> read;
    std::string expected;
};

class FieldKinds : public ::testing::TestWithParam<FieldCase> {};

// Runs one case. fromMap() builds the whole record and not only the field asked for, so a case
// also relies on the columns missing from its row being read without an error.
TEST_P(FieldKinds, ReadsEachKindByItsRule)
{
    const FieldCase& c = GetParam();
    std::string actual;
    // Only a RecordError counts as the expected refusal. Another exception type leaves the body
    // and gtest reports the case as failed, so it cannot pass for the word error.
    try {
        actual = c.read(c.row);
    } catch (const RecordError&) {
        actual = "error";
    }
    EXPECT_EQ(actual, c.expected);
}

// Gives getters over different records one function type, so they fit in one table. R has to be
// named by the caller, while F is deduced from the lambda. The read happens when the test calls
// the result, not when the table is built, so a RecordError lands in the test's handler. The
// field's own type picks the show() overload.
template <typename R, typename F>
std::function<std::string(const SqlRow&)> field(F f)
{
    return [f](const SqlRow& row) { return show(f(R::fromMap(row))); };
}

const SqlValue kNull;

INSTANTIATE_TEST_SUITE_P(Records, FieldKinds, ::testing::Values(
    // Integers: reals truncate toward zero, text is never parsed.
    FieldCase{"RealTruncatesDown", rowOf({{"quantity", 2.9}}),
              field<InventoryItemModel>([](const auto& r) { return r.quantity; }), "2"},
    FieldCase{"NegativeRealTruncatesTowardZero", rowOf({{"quantity", -2.9}}),
              field<InventoryItemModel>([](const auto& r) { return r.quantity; }), "-2"},
    FieldCase{"DigitTextInQuantityFails", rowOf({{"quantity", "5"}}),
              field<RetailProductModel>([](const auto& r) { return r.quantity; }), "error"},
    FieldCase{"MissingIntegerIsZero", rowOf({}),
              field<RetailSaleReturnItemModel>([](const auto& r) { return r.returnId; }), "0"},
    FieldCase{"HugeRealHasNoIntegerAndFails", rowOf({{"quantity", 1e300}}),
              field<RetailProductModel>([](const auto& r) { return r.quantity; }), "error"},
    // Flags: true exactly for 1.
    FieldCase{"FlagOneIsTrue", rowOf({{"hasAttachments", 1}}),
              field<DeviceModel>([](const auto& r) { return r.hasAttachments; }), "true"},
    FieldCase{"FlagZeroIsFalse", rowOf({{"isActive", 0}}),
              field<ExpenseModel>([](const auto& r) { return r.isActive; }), "false"},
    FieldCase{"FlagTwoIsFalse", rowOf({{"isActive", 2}}),
              field<ExpenseModel>([](const auto& r) { return r.isActive; }), "false"},
    FieldCase{"FlagRealOneIsTrue", rowOf({{"isActive", 1.0}}),
              field<ProductLocationModel>([](const auto& r) { return r.isActive; }), "true"},
    FieldCase{"FlagTextFails", rowOf({{"isActive", "1"}}),
              field<ProductLocationModel>([](const auto& r) { return r.isActive; }), "error"},
    FieldCase{"MissingIsActiveIsActive", rowOf({}),
              field<InstallmentPlanModel>([](const auto& r) { return r.isActive; }), "true"},
    FieldCase{"MissingIncludeMaintenanceIsNotIncluded", rowOf({}),
              field<RaffleCampaignModel>([](const auto& r) { return r.includeMaintenance; }), "false"},
    // Texts: tolerant records show numbers as text, strict ones refuse them.
    FieldCase{"NumberInTolerantTextIsItsDigits", rowOf({{"note", 5}}),
              field<InventoryItemModel>([](const auto& r) { return r.note; }), "\"5\""},
    FieldCase{"NumberInTicketTextFails", rowOf({{"note", 5}}),
              field<DeviceModel>([](const auto& r) { return r.note; }), "error"},
    FieldCase{"NumberAsCustomerPhoneFails", rowOf({{"phone", 7700000001LL}}),
              field<CustomerModel>([](const auto& r) { return r.phone; }), "error"},
    FieldCase{"NullTextIsEmpty", rowOf({{"name", kNull}}),
              field<CustomerModel>([](const auto& r) { return r.name; }), "\"\""},
    // Ids: strict in four records.
    FieldCase{"RealIdInTicketFails", rowOf({{"id", 3.0}}),
              field<DeviceModel>([](const auto& r) { return r.id; }), "error"},
    FieldCase{"RealIdInItemFails", rowOf({{"id", 3.5}}),
              field<InventoryItemModel>([](const auto& r) { return r.id; }), "error"},
    FieldCase{"RealIdInSaleTruncates", rowOf({{"id", 3.7}}),
              field<RetailSaleModel>([](const auto& r) { return r.id; }), "3"},
    FieldCase{"NullIdIsAbsent", rowOf({{"id", kNull}}),
              field<ExpenseModel>([](const auto& r) { return r.id; }), "absent"},
    FieldCase{"RealStatusFails", rowOf({{"status", 2.0}}),
              field<DeviceModel>([](const auto& r) { return r.status; }), "error"},
    FieldCase{"MissingStatusIsDiagnosing", rowOf({}),
              field<DeviceModel>([](const auto& r) { return r.status; }), "0"},
    // Reals and optionals.
    FieldCase{"IntegerAmountIsReal", rowOf({{"estimatedCost", 40}}),
              field<DeviceModel>([](const auto& r) { return r.estimatedCost; }), "40"},
    FieldCase{"NullCostIsZero", rowOf({{"estimatedCost", kNull}}),
              field<DeviceModel>([](const auto& r) { return r.estimatedCost; }), "0"},
    FieldCase{"NullPartCostIsAbsent", rowOf({{"partCost", kNull}}),
              field<DeviceModel>([](const auto& r) { return r.partCost; }), "absent"},
    FieldCase{"TextAmountFails", rowOf({{"amount", "12.5"}}),
              field<ExpenseModel>([](const auto& r) { return r.amount; }), "error"},
    // Defaults and lower bounds.
    FieldCase{"ZeroMonthsIsOne", rowOf({{"months", 0}}),
              field<InstallmentPlanModel>([](const auto& r) { return r.months; }), "1"},
    FieldCase{"NullMonthsIsOne", rowOf({{"months", kNull}}),
              field<InstallmentPlanModel>([](const auto& r) { return r.months; }), "1"},
    FieldCase{"TwelveMonthsStay", rowOf({{"months", 12}}),
              field<InstallmentPlanModel>([](const auto& r) { return r.months; }), "12"},
    FieldCase{"NegativeIntervalIsOne", rowOf({{"recurrenceInterval", -3}}),
              field<ExpenseModel>([](const auto& r) { return r.recurrenceInterval; }), "1"},
    FieldCase{"MissingUsageLimitIsOne", rowOf({}),
              field<DiscountCouponModel>([](const auto& r) { return r.usageLimit; }), "1"},
    FieldCase{"MissingPaidAmountIsTheTotal", rowOf({{"totalAmount", 40}, {"paidAmount", kNull}}),
              field<InventorySaleModel>([](const auto& r) { return r.paidAmount; }), "40"},
    FieldCase{"MissingRetailPaidAmountIsTheTotal", rowOf({{"total", 25}}),
              field<RetailSaleModel>([](const auto& r) { return r.paidAmount; }), "25"},
    FieldCase{"ZeroPaidAmountStays", rowOf({{"total", 25}, {"paidAmount", 0}}),
              field<RetailSaleModel>([](const auto& r) { return r.paidAmount; }), "0"},
    // Lists of texts never fail.
    FieldCase{"ImageListWithBlanksDropsThem", rowOf({{"imagePaths", R"([" a.jpg ", "", "  ", "b.jpg"])"}}),
              field<DeviceModel>([](const auto& r) { return r.imagePaths; }), "\"a.jpg|b.jpg\""},
    FieldCase{"ImageListInvalidJsonIsEmpty", rowOf({{"imagePaths", "[not json"}}),
              field<DeviceModel>([](const auto& r) { return r.imagePaths.size(); }), "0"},
    FieldCase{"ImageListObjectIsEmpty", rowOf({{"imagePaths", R"({"a": "b"})"}}),
              field<DeviceModel>([](const auto& r) { return r.imagePaths.size(); }), "0"},
    FieldCase{"ImageListNumberIsEmpty", rowOf({{"imagePaths", 5}}),
              field<DeviceModel>([](const auto& r) { return r.imagePaths.size(); }), "0"},
    FieldCase{"AttachmentsOfAnyKindBecomeTexts", rowOf({{"attachments", R"([1, "charger", true])"}}),
              field<DeviceModel>([](const auto& r) { return r.attachments; }), "\"1|charger|true\""},
    // Codes.
    FieldCase{"ResolutionNullIsWorkshopLoss", rowOf({{"resolution", kNull}, {"totalCost", 9.5}}),
              field<InventoryDamageModel>([](const auto& r) { return r.workshopLossAmount(); }), "9.5"},
    FieldCase{"ReturnedDamageCostsTheWorkshopNothing",
              rowOf({{"resolution", "return_to_supplier"}, {"totalCost", 9.5}}),
              field<InventoryDamageModel>([](const auto& r) { return r.workshopLossAmount(); }), "0"},
    FieldCase{"TargetInCapitalsIsNormalised", rowOf({{"target", " Purchases "}}),
              field<DiscountCouponModel>([](const auto& r) { return r.target; }), "\"purchases\""},
    FieldCase{"UnknownTargetIsBoth", rowOf({{"target", "shop"}}),
              field<DiscountCouponModel>([](const auto& r) { return r.target; }), "\"both\""},
    FieldCase{"EmptyDiscountTypeIsFixed", rowOf({{"discountType", ""}}),
              field<DiscountCouponModel>([](const auto& r) { return r.discountType; }), "\"fixed\""},
    FieldCase{"CriterionInCapitalsIsAmount", rowOf({{"maintenanceCriterion", "AMOUNT"}}),
              field<RaffleCampaignModel>([](const auto& r) { return r.maintenanceCriterion; }), "\"amount\""}),
    CaseName());

struct CodeCase : NamedCase
{
    QString stored;
    std::function<QString(const QString&)> readBack;
    QString expected;
};

class StoredCodes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(StoredCodes, ReadOlderSpellingsAndWriteTheCanonicalOne)
{
    EXPECT_EQ(GetParam().readBack(GetParam().stored), GetParam().expected);
}

// These four read a stored spelling into its value and write that value out again. A code that is
// not recognised therefore comes back as the spelling of the default, such as phone coming back as
// device.
QString recurrence(const QString& s) { return toStorage(expenseRecurrenceUnitFromStorage(s)); }
QString source(const QString& s) { return toStorage(debtSourceTypeFromStorage(s)); }
QString mode(const QString& s) { return toStorage(installmentCalculationModeFromStorage(s)); }
QString resolution(const QString& s) { return toStorage(inventoryDamageResolutionFromStorage(s)); }

// Capitals are treated differently per kind: Monthly is unknown as a recurrence and becomes none,
// and PERCENT as a calculation mode falls back to duration, while PERCENT as a discount type is
// accepted and becomes percent. An unknown code gives a default spelling rather than an error.
INSTANTIATE_TEST_SUITE_P(Records, StoredCodes, ::testing::Values(
    CodeCase{"MonthlyWithBlanksIsMonth", QStringLiteral("  monthly "), recurrence, QStringLiteral("month")},
    CodeCase{"MonthlyCapitalisedIsNone", QStringLiteral("Monthly"), recurrence, QStringLiteral("none")},
    CodeCase{"AnnualIsYear", QStringLiteral("annual"), recurrence, QStringLiteral("year")},
    CodeCase{"EmptySourceIsDevice", QString(), source, QStringLiteral("device")},
    CodeCase{"UnknownSourceIsDevice", QStringLiteral("phone"), source, QStringLiteral("device")},
    CodeCase{"InstallmentIsStandalone", QStringLiteral("installment"), source, QStringLiteral("standalone")},
    CodeCase{"CamelRetailProduct", QStringLiteral("retailProduct"), source, QStringLiteral("retail_product")},
    CodeCase{"ExternalDebtIsExternal", QStringLiteral("external_debt"), source, QStringLiteral("external")},
    CodeCase{"CamelManualMode", QStringLiteral("manualPerAmount"), mode, QStringLiteral("manual_per_amount")},
    CodeCase{"UnknownModeIsDuration", QStringLiteral("PERCENT"), mode, QStringLiteral("duration")},
    CodeCase{"EmptyResolutionIsWorkshopLoss", QString(), resolution, QStringLiteral("workshop_loss")},
    CodeCase{"CamelReturnToSupplier", QStringLiteral("returnToSupplier"), resolution,
             QStringLiteral("return_to_supplier")},
    CodeCase{"PercentInCapitals", QStringLiteral(" PERCENT "), normalizeDiscountType, QStringLiteral("percent")}),
    CaseName());

// A record never stored has no id, and its map carries null there, which lets SQLite pick the
// number for an INTEGER PRIMARY KEY column. The count is asserted first because the reads at
// positions 0 and 29 assume 30 columns.
TEST(RecordMaps, ToMapWritesEveryColumnInOrderWithNullIdForANewRecord)
{
    DeviceModel d;
    d.ticketId = QStringLiteral("12345678");
    d.imagePaths = {QStringLiteral("a.jpg")};
    const SqlRow m = d.toMap();
    ASSERT_EQ(m.size(), 30);
    EXPECT_EQ(m.name(0), QStringLiteral("id"));
    EXPECT_TRUE(m.value(0).isNull());
    EXPECT_EQ(m.name(29), QStringLiteral("deviceLockCode"));
    EXPECT_EQ(m.value(u"imagePaths").text(), QStringLiteral("[\"a.jpg\"]"));
    EXPECT_EQ(m.value(u"attachments").text(), QStringLiteral("[]"));
    EXPECT_TRUE(m.value(u"partCost").isNull());
    EXPECT_EQ(m.value(u"hasDeviceLock"), SqlValue(0));
}

TEST(RecordMaps, CodesAreWrittenInTheirCanonicalForm)
{
    const auto plan = InstallmentPlanModel::fromMap(
        rowOf({{"sourceType", "retailProduct"}, {"calculationMode", "manualPerAmount"}}));
    EXPECT_EQ(plan.toMap().value(u"sourceType").text(), QStringLiteral("retail_product"));
    EXPECT_EQ(plan.toMap().value(u"calculationMode").text(), QStringLiteral("manual_per_amount"));
    const auto expense = ExpenseModel::fromMap(rowOf({{"recurrenceUnit", "monthly"}}));
    EXPECT_EQ(expense.toMap().value(u"recurrenceUnit").text(), QStringLiteral("month"));
    EXPECT_TRUE(expense.isRecurring());
}

// Both names are left out altogether rather than written as null, so a write built from this map
// would not touch those two columns.
TEST(RecordMaps, PurchaseMapLeavesTheTicketColumnsOut)
{
    const SqlRow m = InventoryPurchaseModel{}.toMap();
    EXPECT_FALSE(m.contains(u"deviceId"));
    EXPECT_FALSE(m.contains(u"deviceTicketId"));
}

// Copies are independent: clearing locationId in moved writes null there, while product keeps 7.
// The id travels with the copy, so moved still stands for row 4.
TEST(RecordMaps, EditedCopyCanClearAnOptionalField)
{
    RetailProductModel product = RetailProductModel::fromMap(rowOf({{"id", 4}, {"locationId", 7}}));
    RetailProductModel moved = product;
    moved.locationId.reset();
    EXPECT_TRUE(moved.toMap().value(u"locationId").isNull());
    EXPECT_EQ(product.locationId, 7);
    EXPECT_EQ(moved.id, 4);
}

// The row gives only an id, so the plan starts active by the default for a missing isActive.
// cancelled() hands back a changed record and puts the time it is given into updatedAtMs.
TEST(RecordMaps, CancelledPlanKeepsItsIdAndTakesTheTime)
{
    const auto plan = InstallmentPlanModel::fromMap(rowOf({{"id", 9}}));
    EXPECT_TRUE(plan.isActive);
    const auto cancelled = plan.cancelled(1234);
    EXPECT_FALSE(cancelled.isActive);
    EXPECT_EQ(cancelled.updatedAtMs, 1234);
    EXPECT_EQ(cancelled.id, 9);
}

// Separates damage that empties the list from entries that are merely skipped. Text that is not a
// JSON array gives nothing, an entry that is no object or has a zero id or quantity is passed
// over, and one value of a wrong kind drops the good entries too.
TEST(AssemblyComponents, DamagedListsGiveNoComponents)
{
    InventoryAssemblyModel a;
    for (const char* text : {"[]", "", "not json", "{\"itemId\": 1}"}) {
        a.componentsJson = QString::fromUtf8(text);
        EXPECT_TRUE(a.components().empty()) << text;
    }
    a.componentsJson = QStringLiteral(
        R"([{"itemId": 1, "totalQuantity": 2}, 5, {"itemId": 2, "totalQuantity": 1, "unitCost": 3}])");
    ASSERT_EQ(a.components().size(), 2u);
    EXPECT_EQ(a.components()[1].unitCost, 3.0);

    a.componentsJson = QStringLiteral(R"([{"itemId": 0, "totalQuantity": 2}, {"itemId": 3, "totalQuantity": 0},
                                          {"itemId": 4, "totalQuantity": 1}])");
    ASSERT_EQ(a.components().size(), 1u);
    EXPECT_EQ(a.components()[0].itemId, 4);

    a.componentsJson = QStringLiteral(R"([{"itemId": 1, "totalQuantity": 2}, {"itemId": 2, "totalQuantity": "2"}])");
    EXPECT_TRUE(a.components().empty()) << "one wrong kind drops the whole list";
}

// Writes a component to JSON and reads it back. The id and quantity must not be zero, or
// components() would leave the entry out and the size check would fail.
TEST(AssemblyComponents, ComponentsSurviveTheirJsonText)
{
    InventoryAssemblyComponentModel c;
    c.itemId = 3;
    c.itemName = QStringLiteral("شاشة");
    c.totalQuantity = 2;
    c.lineCost = 12.5;
    InventoryAssemblyModel a;
    a.componentsJson = InventoryAssemblyModel::componentsToJson({c});
    ASSERT_EQ(a.components().size(), 1u);
    EXPECT_EQ(a.components()[0].itemName, c.itemName);
    EXPECT_EQ(a.components()[0].lineCost, 12.5);
}

// The profit per unit is 12.5 - 10 = 2.5, and 3 units make 7.5.
TEST(AssemblyComponents, SuggestedProfitCountsEveryUnit)
{
    InventoryAssemblyModel a;
    a.quantityProduced = 3;
    a.suggestedSellPrice = 12.5;
    a.unitCost = 10;
    EXPECT_DOUBLE_EQ(a.suggestedTotalProfit(), 7.5);
}

// The coupon's methods take no time argument, so the test moves the clock between calls and
// expects the very same object to change its answer. Nothing about validity may be kept from an
// earlier call.
TEST(CouponValidity, FollowsTheClockAtEachCall)
{
    ManualClock clock(1000);
    DiscountCouponModel c;
    c.startsAt = 2000;
    c.expiresAt = 5000;
    c.usageLimit = 3;
    EXPECT_FALSE(c.isUsable()) << "not started";
    clock.set(5000);
    EXPECT_TRUE(c.isUsable()) << "the last millisecond still counts";
    clock.set(5001);
    EXPECT_TRUE(c.isExpired());
    clock.set(3000);
    c.usedCount = 3;
    EXPECT_TRUE(c.isUsedUp());
    // A count beyond the limit of 3 has to be refused as well, so a check for equality alone would
    // not do.
    c.usedCount = 5;
    EXPECT_FALSE(c.isUsable());
    // Clears the use count first; otherwise the coupon would be unusable anyway and isActive would
    // prove nothing.
    c.usedCount = 0;
    c.isActive = false;
    EXPECT_FALSE(c.isUsable());
    c.title = QStringLiteral("  ");
    c.code = QStringLiteral(" KV-10 ");
    EXPECT_EQ(c.displayTitle(), QStringLiteral("KV-10"));
}

// The clock stands exactly on endAt, so the first two checks fix that the last millisecond belongs
// to the window. Only drawnAt changes after that, which makes it the sole cause of the last
// answer.
TEST(RaffleCampaign, DrawnCampaignIsNotActiveInsideItsWindow)
{
    ManualClock clock(5000);
    RaffleCampaignModel c;
    c.startAt = 1000;
    c.endAt = 5000;
    EXPECT_TRUE(c.isActiveNow());
    EXPECT_FALSE(c.isEnded());
    c.drawnAt = 0;
    EXPECT_TRUE(c.isActiveNow()) << "0 counts as not drawn";
    c.drawnAt = 4000;
    EXPECT_FALSE(c.isActiveNow());
}

TEST(RaffleCampaign, WinnersWithoutPhoneAreLeftOutAndDamageDropsAll)
{
    RaffleCampaignModel c;
    for (const char* text : {"[]", "   ", "[oops"}) {
        c.winnersJson = QString::fromUtf8(text);
        EXPECT_TRUE(c.winners().empty()) << text;
    }
    RaffleWinnerModel w;
    w.customerName = QStringLiteral("سارا");
    w.customerPhone = QStringLiteral("07701234567");
    w.maintenanceAmount = 150.5;
    RaffleWinnerModel noPhone;
    noPhone.customerName = QStringLiteral("x");
    // Two winners go in and one comes out. The test does not tell whether writing or reading drops
    // the one without a phone, only that the round trip does.
    c.winnersJson = RaffleCampaignModel::winnersToJson({w, noPhone});
    ASSERT_EQ(c.winners().size(), 1u);
    EXPECT_EQ(c.winners()[0].maintenanceAmount, 150.5);
    c.winnersJson = QStringLiteral(R"([{"customerPhone": "1", "purchaseVisits": "two"}])");
    EXPECT_TRUE(c.winners().empty());
}

} // namespace
