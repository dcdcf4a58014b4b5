/*
 * Covers how a source is chosen for a new plan, from the search scores up to the dialog. The
 * scoring and the picker states run on hand-built products and tickets with no store, while the
 * dialog runs on the fixture's store and operations. The dialog cases follow the order of use:
 * open, select products or repairs, fill in customer and term, then read the draft. Saving needs a
 * selection, a customer name and a readable term together, so the cases change one of these at a
 * time.
 */
#include "installments_fixture.h"
#include "receivables/installments/installment_dialog_state.h"
#include "receivables/installments/installment_pickers.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

namespace {

// Every product starts with a stock of 3 and a price of 10. The quantity limits and totals in the
// picker case rest on these two values.
RetailProductModel product(const char* name, const char* sku, const char* category, qint64 id = 1)
{
    RetailProductModel p;
    p.id = id;
    p.name = QString::fromUtf8(name);
    p.sku = QString::fromUtf8(sku);
    p.category = QString::fromUtf8(category);
    p.quantity = 3;
    p.sellPrice = 10;
    return p;
}

// Sets no amounts, because the picker receives the balances in a separate map keyed by ticket id.
// The update time matters only to the sorting case.
DeviceModel ticket(const char* ticketId, const char* name, const char* phone, const char* model = "Galaxy", qint64 id = 1,
                   qint64 updatedAt = 0)
{
    DeviceModel d;
    d.id = id;
    d.ticketId = QString::fromUtf8(ticketId);
    d.customerName = QString::fromUtf8(name);
    d.customerPhone = QString::fromUtf8(phone);
    d.deviceModel = QString::fromUtf8(model);
    d.updatedAt = updatedAt;
    return d;
}

// The expected score is written as a sum, one term for each rule that matches, so a failure points
// to the rule that changed.
struct ProductScore : NamedCase
{
    RetailProductModel product;
    const char* query;
    bool selected;
    int score;
};
class ProductScores : public ::testing::TestWithParam<ProductScore>
{
};

struct RepairScore : NamedCase
{
    DeviceModel ticket;
    const char* query;
    bool selected;
    int score;
};
class RepairScores : public ::testing::TestWithParam<RepairScore>
{
};

TEST_P(ProductScores, AddUpTheRules)
{
    const ProductScore& c = GetParam();
    EXPECT_EQ(scoreInstallmentProduct(c.product, QString::fromUtf8(c.query), c.selected), c.score);
}

// Rules add up instead of replacing each other: an exact name earns 120 + 70 + 45 = 235, a name
// that only starts with the query 70 + 45 = 115. Case and outer spaces don't count, as " Cable "
// equals "cable". Being selected is worth 6 without a query and 10 with one.
const ProductScore kProductScores[] = {
    {{"NoQuerySelected"}, product("Case", "C1", "Cases"), "", true, 6},
    {{"NoQueryNotSelected"}, product("Case", "C1", "Cases"), "", false, 0},
    {{"ExactSku"}, product("Blue case", "ab12", "Cases"), "ab12", false, 140 + 90 + 55},
    {{"NameStartOnly"}, product("ab12 cover", "X9", "Cases"), "ab12", false, 70 + 45},
    {{"ExactName"}, product(" Cable ", "", ""), "cable", false, 120 + 70 + 45},
    {{"CategoryAndSelected"}, product("Glass", "G1", "Screen protectors"), "screen", true, 25 + 10},
    {{"BlankSkuScoresNothing"}, product("Glass", "  ", ""), "", false, 0},
};
INSTANTIATE_TEST_SUITE_P(Table, ProductScores, ::testing::ValuesIn(kProductScores), CaseName());

TEST_P(RepairScores, AddUpTheRules)
{
    const RepairScore& c = GetParam();
    EXPECT_EQ(scoreInstallmentRepair(c.ticket, QString::fromUtf8(c.query), c.selected), c.score);
}

// The phone rule compares digits only. "750-1" becomes 7501, which is found in 964750123 and earns
// 60. "t-12" becomes 12, which is in 0712 but not in 964750, and that is the whole difference
// between the two T-12 rows.
const RepairScore kRepairScores[] = {
    {{"NoQuerySelected"}, ticket("55", "Omar", "0770"), "", true, 8},
    {{"NoQueryNotSelected"}, ticket("55", "Omar", "0770"), "", false, 0},
    // Letters alone: the empty digits are in every phone with digits.
    {{"LettersGetThePhonePoints"}, ticket("55", "Omar Ali", "0770 123"), "omar", false, 70 + 60 + 45},
    {{"LettersWithoutAPhone"}, ticket("55", "Omar Ali", " "), "omar", false, 70 + 45},
    {{"ExactTicketIdPhoneWithoutItsDigits"}, ticket("T-12", "Sara", "+964 750"), "t-12", false, 140 + 90 + 55},
    {{"TicketIdAndPhoneDigits"}, ticket("T-12", "Sara", "0712"), "t-12", false, 140 + 90 + 60 + 55},
    {{"PhoneDigits"}, ticket("9", "Sara", "+964 750-123"), "750-1", false, 60},
    {{"ExactNameAndModel"}, ticket("9", "galaxy", ""), "galaxy", true, 120 + 70 + 45 + 25 + 10},
};
INSTANTIATE_TEST_SUITE_P(Table, RepairScores, ::testing::ValuesIn(kRepairScores), CaseName());

// The key decides which tickets belong to the same customer, and the repairs picker limits its
// list to one customer.
TEST(InstallmentCustomerKey, DigitsElseTheName)
{
    EXPECT_EQ(installmentRepairCustomerKey(ticket("1", "Omar", "+964 770-123")), QStringLiteral("phone:964770123"));
    // A different name with the same digits gives the same key, so the phone outranks the name.
    EXPECT_EQ(installmentRepairCustomerKey(ticket("1", "X", "964770123")), QStringLiteral("phone:964770123"));
    // A phone without any digit falls back to the name, trimmed and in lower case. The prefix
    // keeps names and phones from ever colliding.
    EXPECT_EQ(installmentRepairCustomerKey(ticket("1", "  Omar ALI ", " - ")), QStringLiteral("name:omar ali"));
    // Arabic-Indic digits are not ASCII digits.
    EXPECT_EQ(installmentRepairCustomerKey(ticket("1", "Omar", "٠٧٧٠")), QStringLiteral("name:omar"));
}

TEST(InstallmentPickers, ProductsStartClampedAndRankChosenFirst)
{
    InstallmentProductsPickerState picker;
    // Two products that can't be offered: one has no stock, the other no id. With nothing else to
    // show, open() must return false.
    RetailProductModel none = product("Zero", "Z", "", 4);
    none.quantity = 0;
    RetailProductModel noId = product("NoId", "N", "");
    noId.id.reset();
    EXPECT_FALSE(picker.open({none, noId}, {}, {}, {}));
    // The picker takes its money format and language choice as functions, so plain ones are enough
    // here and no workshop is needed.
    const auto money = [](double v) { return QString::number(v, 'f', 2); };
    const auto en = [](const QString&, const QString& e) { return e; };
    RetailProductModel priced = product("Mount", "M", "", 3);
    priced.sellPrice = 12.5;
    // The starting quantities cover an amount above stock, a zero, and an id that isn't among the
    // products. Only the first survives as a selection, cut from 5 to 3.
    ASSERT_TRUE(picker.open({product("Cable", "C", "", 1), product("Adapter", "A", "", 2), priced, none},
                            {{1, 5}, {2, 0}, {9, 2}}, money, en));
    EXPECT_EQ(picker.quantityFor(1), 3);  // 5 held to the stock of 3
    EXPECT_EQ(picker.quantityFor(2), 0);
    EXPECT_EQ(picker.selectedCount(), 1);
    // Four products were passed in, and the one without stock isn't counted.
    EXPECT_EQ(picker.subtitle(), QStringLiteral("3 searchable products"));
    std::vector<RetailProductModel> order = picker.filteredProducts(QString());
    ASSERT_EQ(order.size(), 3u);
    // Cable leads because it is chosen, although Adapter comes before it by name.
    EXPECT_EQ(order[0].name, QStringLiteral("Cable"));
    EXPECT_EQ(order[1].name, QStringLiteral("Adapter"));
    EXPECT_EQ(order[2].name, QStringLiteral("Mount"));
    // A price typed as it prints matches.
    order = picker.filteredProducts(QStringLiteral("12.5"));
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0].name, QStringLiteral("Mount"));
    // The stock limit holds for later changes too, so 4 becomes 3 again.
    picker.setQuantity(1, 4);
    EXPECT_EQ(picker.quantityFor(1), 3);
    // A quantity of zero removes the product from the selection, which leaves nothing to confirm.
    picker.setQuantity(1, 0);
    EXPECT_FALSE(picker.canConfirm());
    EXPECT_EQ(picker.summary(), QStringLiteral("No products selected"));
    picker.toggle(3);
    picker.setQuantity(2, 2);
    // Toggling an unselected product adds one piece: 1 × 12.50 + 2 × 10 = 32.50, from 2 products
    // and 3 pieces.
    EXPECT_EQ(picker.summary(), QStringLiteral("Selected: 2 • Qty: 3 • 32.50"));
}

// The first ticket chosen ties the picker to its customer, and the tie lasts until nothing is
// selected.
TEST(InstallmentPickers, RepairsKeepToOneCustomer)
{
    InstallmentRepairsPickerState picker;
    const auto en = [](const QString&, const QString& e) { return e; };
    const auto money = [](double v) { return QString::number(v, 'f', 2); };
    // Tickets 1 and 2 write the same phone differently, ticket 3 has the same name with another
    // phone, and ticket 4 has neither name nor phone. The update times differ from the id order,
    // so sorting by time shows.
    ASSERT_TRUE(picker.open({ticket("1", "Omar", "0770 123", "A", 1, 10), ticket("2", "Omar", "0770-123", "B", 2, 30),
                             ticket("3", "Omar", "0750", "C", 3, 20), ticket("4", " ", "", "D", 4, 40)},
                            {}, {{1, 100}, {2, 50}, {3, 10}}, money, en));
    EXPECT_EQ(picker.subtitle(), QStringLiteral("4 searchable repairs"));
    std::vector<DeviceModel> order = picker.filteredRepairs(QString());
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0].ticketId, QStringLiteral("4"));  // newest first
    picker.toggle(1);
    EXPECT_EQ(picker.subtitle(), QStringLiteral("Limited to customer: Omar"));
    order = picker.filteredRepairs(QString());
    ASSERT_EQ(order.size(), 2u);  // spaces and dashes are the same phone; 0750 is not
    // Ticket 1 is older than ticket 2, with 10 against 30, so only being chosen can put it on top.
    EXPECT_EQ(order[0].ticketId, QStringLiteral("1"));  // chosen first
    picker.toggle(3);  // another customer: refused
    EXPECT_EQ(picker.selectedRepairs().size(), 1u);
    picker.toggle(2);
    // 100 + 50 from the balances map.
    EXPECT_EQ(picker.summary(), QStringLiteral("Selected: 2 • 150.00"));
    picker.toggle(1);
    picker.toggle(2);
    // With both tickets released, the customer limit is lifted and the full list returns.
    EXPECT_EQ(picker.filteredRepairs(QString()).size(), 4u);
    EXPECT_EQ(picker.summary(), QStringLiteral("No devices selected"));
}

class InstallmentDialog : public InstallmentsFixture
{
protected:
    void SetUp() override
    {
        // The base setup comes first because ops() belongs to the fixture it prepares.
        InstallmentsFixture::SetUp();
        dialog.setOperations(&ops());
    }
    InstallmentDialogState dialog;
};

// A product priced at zero and a ticket paid in full, 50 of 50, are both unusable, so the dialog
// refuses to open and says why.
TEST_F(InstallmentDialog, NoSourceOpensNothing)
{
    addProduct(QStringLiteral("Free"), QStringLiteral("F"), 4, 0);
    addTicket(QStringLiteral("1"), QStringLiteral("Omar"), QStringLiteral("0770"), 50, 50);
    EXPECT_FALSE(dialog.open());
    EXPECT_EQ(lastSnack(), QStringLiteral("Add a sellable product or a repair with remaining balance before creating installments."));
}

// Several repairs can be joined in one plan, and a ticket that already has a plan is not offered
// again.
TEST_F(InstallmentDialog, RepairsTitlesReferencesAndTheFinancedTicketLeftOut)
{
    const qint64 a = addTicket(QStringLiteral("T-1"), QStringLiteral("Omar"), QStringLiteral("0770"), 100, 0, 300, QStringLiteral(" "));
    const qint64 b = addTicket(QStringLiteral("T-2"), QStringLiteral("Omar"), QStringLiteral("0770"), 200, 50, 200);
    const qint64 c = addTicket(QStringLiteral("T-3"), QStringLiteral("Omar"), QStringLiteral("0770"), 60, 0, 100);
    const qint64 financed = addTicket(QStringLiteral("T-4"), QStringLiteral("Omar"), QStringLiteral("0770"), 80, 0, 400);
    InstallmentPlanModel plan = addPlan(80, 2, nowMs());
    // The plan is tied to the fourth ticket by id and given an unrelated reference, so the ticket
    // can be left out only by its id.
    db().execute(QStringLiteral("UPDATE installment_plans SET sourceId = ?, referenceNo = 'X' WHERE id = ?"), {financed, *plan.id});
    // The link was written by raw SQL, so the lists must be reloaded before the dialog reads them.
    workshop().loadData();
    ASSERT_TRUE(dialog.open());
    EXPECT_TRUE(dialog.repairSource());  // no products
    EXPECT_FALSE(dialog.hasProducts());
    ASSERT_EQ(dialog.availableRepairs().size(), 3u);
    EXPECT_EQ(*dialog.availableRepairs().front().id, a);
    dialog.selection()->setSelectedRepairIds({a});
    EXPECT_EQ(dialog.sourceTitle(), QStringLiteral("T-1"));  // blank model: the ticket id
    EXPECT_EQ(dialog.customer()->name(), QStringLiteral("Omar"));
    // The ids are given in reverse on purpose: references and the plan's source id follow the
    // order of the available repairs, not the order of selection.
    dialog.selection()->setSelectedRepairIds({c, b, a});
    EXPECT_EQ(dialog.sourceTitle(), QStringLiteral("3 repair devices"));
    EXPECT_EQ(dialog.sourceReferenceNo(), QStringLiteral("T-1, T-2, T-3"));
    EXPECT_EQ(dialog.sourceIdForPlan(), a);
    // Remaining balances are added, not full prices: 100 + (200 − 50) + 60 = 310.
    EXPECT_DOUBLE_EQ(dialog.sourceAmount(), 310);
    EXPECT_TRUE(dialog.canSave());
    dialog.selection()->clear();
    // The name came from the selected ticket, so clearing the selection takes it away as well.
    EXPECT_TRUE(dialog.customer()->name().isEmpty());
    EXPECT_FALSE(dialog.canSave());
}

TEST_F(InstallmentDialog, ProductTitlesReferencesAndThePreview)
{
    const qint64 cable = addProduct(QStringLiteral("Cable"), QStringLiteral(" C-1 "), 5, 10);
    // Without an SKU the reference is built from the product's id.
    const qint64 glass = addProduct(QStringLiteral("Glass"), QString(), 5, 25);
    addTicket(QStringLiteral("T-1"), QStringLiteral("Omar"), QStringLiteral("0770"), 100);
    ASSERT_TRUE(dialog.open());
    // Both sources are available here, and the dialog starts with products.
    EXPECT_FALSE(dialog.repairSource());
    dialog.selection()->setProductQuantities({{cable, 1}});
    EXPECT_EQ(dialog.sourceTitle(), QStringLiteral("Cable"));
    EXPECT_EQ(dialog.sourceReferenceNo(), QStringLiteral("C-1"));
    dialog.selection()->setProductQuantities({{glass, 1}});
    EXPECT_EQ(dialog.sourceReferenceNo(), QStringLiteral("PRD-") + QString::number(glass));
    dialog.selection()->setProductQuantities({{cable, 2}, {glass, 1}});
    // A quantity appears in the title only above one, and the first product supplies the plan's
    // source id.
    EXPECT_EQ(dialog.sourceTitle(), QStringLiteral("Cable x2 + Glass"));
    EXPECT_EQ(dialog.sourceIdForPlan(), cable);
    // "Save plan" waits for a name; a blank term counts as one month.
    EXPECT_FALSE(dialog.canSave());
    dialog.customer()->setName(QStringLiteral("  "));
    EXPECT_FALSE(dialog.canSave());
    dialog.customer()->setName(QStringLiteral("Sara"));
    EXPECT_TRUE(dialog.canSave());
    dialog.setTermText(QString());
    EXPECT_EQ(dialog.buildDraft()->months, 1);
    EXPECT_TRUE(dialog.termError().isEmpty());
    dialog.setTermText(QStringLiteral("999"));
    // The term is capped at 120 months in the draft.
    EXPECT_EQ(dialog.buildDraft()->months, 120);
    dialog.setTermText(QStringLiteral("٣"));  // Arabic-Indic three, as an Arabic keyboard types it
    EXPECT_EQ(dialog.termText(), QStringLiteral("٣")) << "kept as typed";
    EXPECT_EQ(dialog.buildDraft()->months, 3);
    // The percentage is typed in one mode and the interest amount in another, to see which of them
    // the draft uses.
    dialog.chooseMode(1);
    dialog.setPercentText(QStringLiteral("10"));
    dialog.chooseMode(2);
    dialog.setInterestText(QStringLiteral("5"));
    const auto draft = dialog.buildDraft();
    ASSERT_TRUE(draft);
    EXPECT_DOUBLE_EQ(draft->increaseAmount, 5);
    // This is the 10 typed under the earlier mode. A rate worked out from 5 on goods worth 2 × 10
    // + 25 = 45 would be about 11.1.
    EXPECT_DOUBLE_EQ(draft->ratePercent, 10);
    EXPECT_EQ(dialog.preview()->monthly(), QStringLiteral("Monthly payment: ") + workshop().regional()->formatMoney(draft->monthlyAmount) + QStringLiteral(" × 3"));
    // A saved customer edited by hand becomes a manual entry.
    dialog.customer()->takeSaved(QStringLiteral("Omar"), QStringLiteral("0770"));
    EXPECT_TRUE(dialog.customer()->saved());
    // Changing the phone alone is enough to drop the saved mark.
    dialog.customer()->setPhone(QStringLiteral("07701"));
    EXPECT_FALSE(dialog.customer()->saved());
    // To "Repair" and back: the fields and both selections are emptied.
    dialog.chooseRepairSource(true);
    EXPECT_TRUE(dialog.customer()->name().isEmpty());
    dialog.chooseRepairSource(false);
    // Coming back to products doesn't restore the earlier quantities, so a switch always starts
    // from an empty selection.
    EXPECT_TRUE(dialog.selection()->selectedProducts().empty());
    EXPECT_TRUE(dialog.customer()->name().isEmpty());
    // Only the first close request counts.
    EXPECT_TRUE(dialog.requestClose());
    EXPECT_FALSE(dialog.requestClose());
}

// A term that is not a whole number stays as typed, shows the note and draws no plan: "1.5"
// is no term of 15 months, nor "abc" one of a month.
struct TermCase : NamedCase
{
    const char* typed;
    std::optional<qint64> months;
};
class InstallmentTerm : public InstallmentDialog, public ::testing::WithParamInterface<TermCase> {};

TEST_P(InstallmentTerm, IsReadAsTypedOrRefusedWithTheNote)
{
    const qint64 cable = addProduct(QStringLiteral("Cable"), QStringLiteral("C-1"), 5, 10);
    ASSERT_TRUE(dialog.open());
    // With a product selected and a customer named, the term alone decides whether the plan can be
    // saved.
    dialog.selection()->setProductQuantities({{cable, 1}});
    dialog.customer()->setName(QStringLiteral("Sara"));
    const QString typed = QString::fromUtf8(GetParam().typed);
    dialog.setTermText(typed);
    EXPECT_EQ(dialog.termText(), typed);
    if (GetParam().months) {
        // Checked with an assertion because the next line dereferences the draft.
        ASSERT_TRUE(dialog.buildDraft());
        EXPECT_EQ(dialog.buildDraft()->months, *GetParam().months);
        EXPECT_TRUE(dialog.termError().isEmpty());
        EXPECT_TRUE(dialog.canSave());
    } else {
        EXPECT_FALSE(dialog.buildDraft());
        EXPECT_EQ(dialog.termError(), QStringLiteral("Enter a whole number, digits only"));
        EXPECT_FALSE(dialog.canSave());
        // save() is called although canSave() is false, to show that it refuses by itself and
        // writes no row.
        EXPECT_FALSE(dialog.save());
        EXPECT_EQ(db().queryCount(QStringLiteral("SELECT COUNT(*) FROM installment_plans")), 0);
    }
}

// Outer spaces are ignored when the number is read, so " 12 " gives 12. Nothing is stripped from
// inside: "1a2" must not become 12, nor "-3" become 3.
INSTANTIATE_TEST_SUITE_P(Typed, InstallmentTerm, ::testing::Values(
    TermCase{"Digits", "6", 6},
    TermCase{"Spaces", " 12 ", 12},
    TermCase{"PersianDigits", "\u06F8", 8},
    TermCase{"Fraction", "1.5", std::nullopt},
    TermCase{"Letters", "abc", std::nullopt},
    TermCase{"LettersAndDigits", "1a2", std::nullopt},
    TermCase{"Minus", "-3", std::nullopt}),
    CaseName());

} // namespace
