/*
 * Runs expense and category operations against a real store and checks the outcome in the stored
 * rows, in the lists held in memory and in the last message shown. Rows added by the fixture
 * helpers or by plain SQL reach the lists only through loadData(), so a test loads after preparing
 * its rows. Several tests skip that reload on purpose: they keep a copy of an object, change or
 * delete its row underneath, and then save the copy. Failure cases also check that nothing was
 * half written and that the busy state was released.
 */
#include "expenses_fixture.h"
#include "support/named_case.h"
#include "support/refused_write.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Starts with one category, Rent, stored and loaded, and no expenses, so row counts in the tests
// begin at zero expenses and one category.
class ExpenseOperationsTest : public ExpensesFixture
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because addCategory below already writes through the store.
        ExpensesFixture::SetUp();
        rent = addCategory(QStringLiteral("Rent"));
        workshop().loadData();
    }

    // A valid monthly expense that would be saved as it stands, so a case that changes one thing
    // is refused or altered for that reason alone. The category name is left unset: the save has
    // to fill it in from categoryId.
    ExpenseModel draft() const
    {
        ExpenseModel e;
        e.categoryId = rent;
        e.title = QStringLiteral("Shop rent");
        e.amount = 250;
        e.recurrenceUnit = ExpenseRecurrenceUnit::Month;
        e.recurrenceInterval = 1;
        e.firstDueAt = 5000;
        return e;
    }

    qint64 rent = 0;
};

// One row of the table below: how to alter the draft, and what the save must then return, show and
// store.
struct SaveCase : NamedCase
{
    // Receives the draft to alter and the id of a category that no longer exists; cases that don't
    // need the id ignore it.
    std::function<void(ExpenseModel&, qint64 goneCategory)> change;
    bool saved;
    QString message;
    // Checks of the stored row when saved.
    std::function<void(const ExpenseModel&)> check;
};

// The base is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SaveExpenseChecks : public ExpenseOperationsTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveExpenseChecks, RefusesOrNormalisesBeforeWriting)
{
    // Old is stored and loaded, then deleted and loaded again. What remains is an id that was once
    // real but is now in neither the table nor the lists.
    const qint64 gone = addCategory(QStringLiteral("Old"));
    workshop().loadData();
    db().execute(QStringLiteral("DELETE FROM expense_categories WHERE id = ?"), {gone});
    workshop().loadData();
    ExpenseModel e = draft();
    GetParam().change(e, gone);
    // Drops earlier messages, so that the one compared below comes from the save.
    snacks->clear();

    EXPECT_EQ(ops().saveExpense(e), GetParam().saved);
    EXPECT_EQ(lastSnack(), GetParam().message);
    // Checked for refused and accepted saves alike: an early return must not leave the workshop
    // busy.
    EXPECT_FALSE(workshop().status().isBusy());
    // Has to be an ASSERT: with no row stored, front() below would read from an empty list.
    ASSERT_EQ(count("SELECT COUNT(*) FROM expenses"), GetParam().saved ? 1 : 0);
    // Refused cases carry an empty check function, and calling one would throw
    // std::bad_function_call.
    if (GetParam().saved)
        GetParam().check(store().reads().getExpenses().front());
}

// Refusals come first, then the values that are corrected and stored. Amounts are judged after
// rounding to cents: 0.004 becomes 0.00 and is refused, while 10.456 is stored as 10.46. The
// interval is held between 1 and 999, so 0 gives 1 and 5000 gives 999, and a one-time expense
// stores 1 whatever it was given, here 7.
INSTANTIATE_TEST_SUITE_P(Expenses, SaveExpenseChecks, ::testing::Values(
    SaveCase{"CategoryDeletedMeanwhile", [](ExpenseModel& e, qint64 gone) { e.categoryId = gone; }, false,
             QStringLiteral("Choose an expense category first."), {}},
    SaveCase{"NoCategory", [](ExpenseModel& e, qint64) { e.categoryId = 0; }, false,
             QStringLiteral("Choose an expense category first."), {}},
    SaveCase{"AmountRoundingToZero", [](ExpenseModel& e, qint64) { e.amount = 0.004; }, false,
             QStringLiteral("Enter a valid expense amount."), {}},
    SaveCase{"NegativeAmount", [](ExpenseModel& e, qint64) { e.amount = -5; }, false,
             QStringLiteral("Enter a valid expense amount."), {}},
    SaveCase{"BlankTitleTakesTheCategoryName",
             [](ExpenseModel& e, qint64) { e.title = QStringLiteral("   "); e.note = QStringLiteral("  paid in cash "); }, true,
             QStringLiteral("Expense added."),
             [](const ExpenseModel& s) {
                 // The title of three spaces counts as empty and falls back to the category's
                 // name, while the note only loses its outer spaces.
                 EXPECT_EQ(s.title, QStringLiteral("Rent"));
                 EXPECT_EQ(s.categoryName, QStringLiteral("Rent"));
                 EXPECT_EQ(s.note, QStringLiteral("paid in cash"));
             }},
    SaveCase{"IntervalZeroIsOnce", [](ExpenseModel& e, qint64) { e.recurrenceInterval = 0; }, true,
             QStringLiteral("Expense added."), [](const ExpenseModel& s) { EXPECT_EQ(s.recurrenceInterval, 1); }},
    SaveCase{"Interval5000IsHeldTo999", [](ExpenseModel& e, qint64) { e.recurrenceInterval = 5000; }, true,
             QStringLiteral("Expense added."), [](const ExpenseModel& s) { EXPECT_EQ(s.recurrenceInterval, 999); }},
    SaveCase{"OneTimeIsStoredOnce",
             [](ExpenseModel& e, qint64) { e.recurrenceUnit = ExpenseRecurrenceUnit::None; e.recurrenceInterval = 7; }, true,
             QStringLiteral("Expense added."), [](const ExpenseModel& s) { EXPECT_EQ(s.recurrenceInterval, 1); }},
    SaveCase{"AmountRoundedToCents", [](ExpenseModel& e, qint64) { e.amount = 10.456; }, true,
             QStringLiteral("Expense added."), [](const ExpenseModel& s) { EXPECT_DOUBLE_EQ(s.amount, 10.46); }},
    SaveCase{"MissingTimesBecomeNow", [](ExpenseModel& e, qint64) { e.firstDueAt = 0; e.createdAt = 0; }, true,
             QStringLiteral("Expense added."),
             [](const ExpenseModel& s) {
                 // Exact equality holds because the fixture's clock stands still between the save
                 // and this comparison.
                 EXPECT_EQ(s.firstDueAt, Clock::instance().nowMs());
                 EXPECT_EQ(s.createdAt, Clock::instance().nowMs());
             }}),
    CaseName());

// An edit must not bring a deleted row back: saving and pausing both report the missing expense,
// and the table stays empty.
TEST_F(ExpenseOperationsTest, AnEditOfADeletedExpenseIsAnErrorAndWritesNothing)
{
    const qint64 id = addExpense(rent, QStringLiteral("Rent"), QStringLiteral("Shop rent"));
    workshop().loadData();
    // Copied out of the operations, so the test still has the expense after its row is gone.
    ExpenseModel held = *ops().expenseById(id);
    // There is no loadData() after this, so the lists still show the expense and only the write
    // can find out that the row is missing.
    db().execute(QStringLiteral("DELETE FROM expenses WHERE id = ?"), {id});

    held.amount = 300;
    EXPECT_FALSE(ops().saveExpense(held));
    EXPECT_EQ(lastSnack(), QStringLiteral("Could not save expense: This expense no longer exists"));
    EXPECT_FALSE(ops().toggleExpenseActive(held, false));
    EXPECT_EQ(lastSnack(), QStringLiteral("Could not update expense: This expense no longer exists"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM expenses"), 0);
    EXPECT_FALSE(workshop().status().isBusy());
}

TEST_F(ExpenseOperationsTest, PauseAndResumeWriteOnlyTheFlagAndTheChangeTime)
{
    // The note has outer spaces that a full save would trim. Finding them untouched at the end
    // shows that the pause doesn't pass through that path.
    const qint64 id = addExpense(rent, QStringLiteral("Rent"), QStringLiteral("Shop rent"), 100, QStringLiteral(" spaced "));
    workshop().loadData();
    ExpenseModel held = *ops().expenseById(id);
    // What the page holds is older than the row: a pause must not write it back.
    db().execute(QStringLiteral("UPDATE expenses SET amount = 175, title = 'Renamed' WHERE id = ?"), {id});
    clock.advance(60'000);
    snacks->clear();

    EXPECT_TRUE(ops().toggleExpenseActive(held, false));
    // A successful pause shows no message, unlike a successful save.
    EXPECT_TRUE(snacks->isEmpty());
    ExpenseModel stored = storedExpense(id);
    EXPECT_FALSE(stored.isActive);
    // The row was created with updatedAt 1000, so the clock's time here can only come from the
    // pause.
    EXPECT_EQ(stored.updatedAt, clock.nowMs());
    // The held copy still says 100 and "Shop rent"; the row keeps the newer 175 and "Renamed".
    EXPECT_DOUBLE_EQ(stored.amount, 175);
    EXPECT_EQ(stored.title, QStringLiteral("Renamed"));
    EXPECT_EQ(stored.note, QStringLiteral(" spaced "));
    // The list shows it among the paused ones at once.
    EXPECT_FALSE(ops().sortedExpenses().front().isActive);

    // Resumes from the object in the list instead of the old copy, as the list was brought up to
    // date by the pause.
    EXPECT_TRUE(ops().toggleExpenseActive(ops().sortedExpenses().front(), true));
    EXPECT_TRUE(storedExpense(id).isActive);
}

TEST_F(ExpenseOperationsTest, AnEditKeepsItsCreationAndTakesTheCategorysCurrentName)
{
    // The expense is stored with a category name that differs from the category's own. Saving it
    // replaces "Old name" with "Rent", looked up through categoryId.
    const qint64 id = addExpense(rent, QStringLiteral("Old name"), QStringLiteral("Shop rent"));
    workshop().loadData();
    clock.advance(1000);
    ExpenseModel edit = *ops().expenseById(id);
    edit.createdAt = 1000;
    EXPECT_TRUE(ops().saveExpense(edit));
    EXPECT_EQ(lastSnack(), QStringLiteral("Expense updated."));
    const ExpenseModel stored = storedExpense(id);
    // A creation time that is already set is kept; only a zero is replaced by the current time, as
    // the table of save cases shows.
    EXPECT_EQ(stored.createdAt, 1000);
    EXPECT_EQ(stored.updatedAt, clock.nowMs());
    EXPECT_EQ(stored.categoryName, QStringLiteral("Rent"));
}

// Expenses carry a copy of their category's name, so a rename has to update them too. It must pick
// them by categoryId: both categories here are called Rent, and matching by name would also change
// the other one's expense.
TEST_F(ExpenseOperationsTest, RenamingACategoryTouchesOnlyItsOwnExpenses)
{
    const qint64 other = addCategory(QStringLiteral("Rent"));  // names need not be unique
    const qint64 mine = addExpense(rent, QStringLiteral("Rent"), QStringLiteral("Shop"));
    const qint64 theirs = addExpense(other, QStringLiteral("Rent"), QStringLiteral("Store room"));
    workshop().loadData();
    ExpenseCategoryModel category = *ops().expenseCategoryById(rent);
    // Name and note are trimmed before they are stored, and the expenses receive the trimmed name.
    category.name = QStringLiteral("  Shop rent  ");
    category.note = QStringLiteral(" monthly ");
    clock.advance(5000);

    EXPECT_TRUE(ops().saveExpenseCategory(category));
    EXPECT_EQ(lastSnack(), QStringLiteral("Expense category updated."));
    EXPECT_EQ(storedExpense(mine).categoryName, QStringLiteral("Shop rent"));
    EXPECT_EQ(storedExpense(theirs).categoryName, QStringLiteral("Rent"));
    const ExpenseCategoryModel* saved = ops().expenseCategoryById(rent);
    // The lookup returns a pointer that may be null, so this stops the test before the reads
    // below.
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->name, QStringLiteral("Shop rent"));
    EXPECT_EQ(saved->note, QStringLiteral("monthly"));
    EXPECT_EQ(saved->createdAt, 1000);
    EXPECT_EQ(saved->updatedAt, clock.nowMs());
}

// A rename writes the category row and the name copied into its expenses. When the second part is
// refused, the first must be undone as well, and the data version must not move, either in the
// store or in the settings held in memory.
TEST_F(ExpenseOperationsTest, ARenameRefusedHalfWayKeepsTheCategoryItsExpensesAndTheDataVersion)
{
    const qint64 mine = addExpense(rent, QStringLiteral("Rent"), QStringLiteral("Shop"));
    workshop().loadData();
    ExpenseCategoryModel category = *ops().expenseCategoryById(rent);
    category.name = QStringLiteral("Shop rent");
    const QString version = storedDataVersion();
    const qint64 shown = workshop().settings().cloud().localDataVersionMs();
    // Moves the time on, so a version stamped during the refused save would differ from the two
    // values noted above.
    clock.advance(5000);
    // Makes updates of the expenses table fail, while the category table still accepts them.
    refuseRowChanges(db(), "UPDATE", "expenses");
    EXPECT_FALSE(ops().saveExpenseCategory(category));
    EXPECT_EQ(storedExpense(mine).categoryName, QStringLiteral("Rent"));
    EXPECT_EQ(ops().expenseCategoryName(rent), QStringLiteral("Rent"));
    EXPECT_EQ(storedDataVersion(), version);
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), shown);

    // With the trigger gone the same object saves, so the trigger alone caused the failure. Both
    // versions now equal the clock's time.
    db().exec(QStringLiteral("DROP TRIGGER refuse_UPDATE_expenses"));
    EXPECT_TRUE(ops().saveExpenseCategory(category));
    EXPECT_EQ(storedExpense(mine).categoryName, QStringLiteral("Shop rent"));
    EXPECT_EQ(storedDataVersion(), QString::number(clock.nowMs()));
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), clock.nowMs());
}

TEST_F(ExpenseOperationsTest, CategoryChecksAndAGoneCategory)
{
    ExpenseCategoryModel blank;
    blank.name = QStringLiteral("   ");
    EXPECT_FALSE(ops().saveExpenseCategory(blank));
    EXPECT_EQ(lastSnack(), QStringLiteral("Expense category name is required"));

    // A second Rent is accepted, which leaves two rows of that name: only a blank name is refused.
    ExpenseCategoryModel second;
    second.name = QStringLiteral("Rent");
    EXPECT_TRUE(ops().saveExpenseCategory(second));
    EXPECT_EQ(count("SELECT COUNT(*) FROM expense_categories WHERE name = 'Rent'"), 2);

    ExpenseCategoryModel gone = *ops().expenseCategoryById(rent);
    const qint64 expense = addExpense(rent, QStringLiteral("Rent"), QStringLiteral("Shop"));
    // Removes only the category row; its expense stays behind, so the test can see whether the
    // failed rename touched it.
    db().execute(QStringLiteral("DELETE FROM expense_categories WHERE id = ?"), {rent});
    gone.name = QStringLiteral("Renamed");
    EXPECT_FALSE(ops().saveExpenseCategory(gone));
    EXPECT_EQ(lastSnack(), QStringLiteral("Could not save expense category: This category no longer exists"));
    // storedExpense returns an empty model for an unknown id, so finding "Rent" also proves that
    // the row is still there.
    EXPECT_EQ(storedExpense(expense).categoryName, QStringLiteral("Rent"));
    EXPECT_FALSE(workshop().status().isBusy());
}

TEST_F(ExpenseOperationsTest, DeletingACategoryTakesExactlyItsExpenses)
{
    const qint64 other = addCategory(QStringLiteral("Salaries"));
    addExpense(rent, QStringLiteral("Rent"), QStringLiteral("Shop"));
    addExpense(rent, QStringLiteral("Rent"), QStringLiteral("Store"));
    // Filed under Salaries but labelled Rent, so a delete that matched on the name would wrongly
    // take it.
    const qint64 kept = addExpense(other, QStringLiteral("Rent"), QStringLiteral("Ali"));
    workshop().loadData();

    EXPECT_TRUE(ops().deleteExpenseCategory(*ops().expenseCategoryById(rent)));
    EXPECT_EQ(lastSnack(), QStringLiteral("Expense category and its expenses deleted."));
    // The lists are read without another loadData(): the delete has to refresh them itself.
    ASSERT_EQ(workshop().lists().money().expenses().size(), 1u);
    EXPECT_EQ(workshop().lists().money().expenses().front().id, kept);
    EXPECT_EQ(workshop().lists().money().expenseCategories().size(), 1u);
}

TEST_F(ExpenseOperationsTest, AFailedCategoryDeleteLeavesBothTablesAsTheyWere)
{
    addExpense(rent, QStringLiteral("Rent"), QStringLiteral("Shop"));
    addExpense(rent, QStringLiteral("Rent"), QStringLiteral("Store"));
    workshop().loadData();
    // The category row refuses to go after its expenses went: the transaction takes both back.
    db().execute(QStringLiteral("CREATE TRIGGER refuse_category_delete BEFORE DELETE ON expense_categories "
                                "BEGIN SELECT RAISE(ABORT, 'disk says no'); END"));

    EXPECT_FALSE(ops().deleteExpenseCategory(*ops().expenseCategoryById(rent)));
    // Only the start is compared, as the rest of the message is the reason for the failure.
    EXPECT_TRUE(lastSnack().startsWith(QStringLiteral("Could not delete expense category: ")));
    // The literal 1 is the id of rent, the only category this test has.
    EXPECT_EQ(count("SELECT COUNT(*) FROM expenses WHERE categoryId = 1"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM expense_categories"), 1);
    EXPECT_FALSE(workshop().status().isBusy());
}

TEST_F(ExpenseOperationsTest, SearchTrimsAndMatchesTitleCategoryAndNoteInAnyCase)
{
    const qint64 salaries = addCategory(QStringLiteral("Salaries"));
    addExpense(rent, QStringLiteral("Rent"), QStringLiteral("Shop"), 100, QStringLiteral("Paid to Abu Ali"));
    addExpense(salaries, QStringLiteral("Salaries"), QStringLiteral("Technician"), 100);
    addExpense(salaries, QStringLiteral("Salaries"), QStringLiteral("إيجار المخزن"), 100);
    workshop().loadData();
    // Sorting makes the comparison independent of the display order. The expected lists must
    // therefore be in sorted order too, with Latin titles before the Arabic one.
    auto titles = [this] {
        QStringList out;
        for (const ExpenseModel& e : ops().filteredExpenses())
            out.append(e.title);
        out.sort();
        return out;
    };
    struct Query { QString text; qint64 category; QStringList titles; };
    // Category 0 means no filter, and 999 matches no category. Text and filter must both match:
    // "shop" finds nothing within Salaries. "rent " finds Shop through its category's name, and "
    // ABU ali" finds it through its note.
    const Query queries[] = {
        {QStringLiteral("   "), 0, {QStringLiteral("Shop"), QStringLiteral("Technician"), QStringLiteral("إيجار المخزن")}},
        {QStringLiteral("rent "), 0, {QStringLiteral("Shop")}},
        {QStringLiteral(" ABU ali"), 0, {QStringLiteral("Shop")}},
        {QStringLiteral("salar"), 0, {QStringLiteral("Technician"), QStringLiteral("إيجار المخزن")}},
        {QStringLiteral("إيجار"), 0, {QStringLiteral("إيجار المخزن")}},
        {QStringLiteral("shop"), salaries, {}},
        {QString(), rent, {QStringLiteral("Shop")}},
        {QString(), 999, {}},
    };
    for (const Query& q : queries) {
        // The operations keep both values between calls, so each round sets the two of them again.
        ops().setExpenseSearchQuery(q.text);
        ops().setExpenseCategoryFilter(q.category);
        EXPECT_EQ(titles(), q.titles) << q.text.toStdString() << " in " << q.category;
    }
}

} // namespace
