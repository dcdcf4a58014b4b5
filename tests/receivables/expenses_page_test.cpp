/*
 * Drives the expenses page in a real QML window with clicks and key presses, then compares what it
 * shows with what the operations and the in-memory lists hold. The page sits at the bottom of a
 * page stack, and forms are pushed over it, so the stack depth tells whether a form opened, stayed
 * or closed. Data can be added before or after the page loads, but it appears only after
 * loadData(), and bindings need settle() before they are read. The tests run once in English with
 * the light theme and once in Arabic with the dark one.
 */
#include "expenses_fixture.h"

#include "receivables/receivables_module.h"
#include "shell/rules/shortcut_map.h"
#include "shell/shell_entries.h"
#include "receivables_pages.h"
#include "support/page_host.h"
#include "support/qml_loader.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <ostream>

namespace {

// QML source for a stack with the expenses page as its first page. The last test swaps the URL
// inside it, so the text there must match this one exactly.
const QByteArray kHost = stackHost("qrc:/Korvanta/Receivables/ExpensesPage.qml");

// Puts the page helpers on top of ExpensesFixture, so a test can add rows and click through the
// page with the same store behind both.
class ExpensePages : public ReceivablesPages<ExpensesFixture>
{
protected:
    void SetUp() override
    {
        clickShownOnly = true;
        useBasicStyle();
        ExpensesFixture::SetUp();
        // Language and theme are set before a test loads its page, so the texts are in the right
        // language from the start.
        showInLook(workshop(), GetParam());
        // Empties the message list, so that later reads of its last entry see only what the test
        // itself caused.
        snacks->clear();
    }


    // The width is fixed; a test passes a greater height when a form has to fit without scrolling.
    bool load(int height = 820)
    {
        return show(kHost, 1366, height);
    }
    // Sends the text one key at a time, so the field reacts to every character as it does to a
    // user. Only Latin-1 text works here, since toLatin1() gives 0 for other characters.
    void type(QQuickItem* input, const QString& typed)
    {
        // An ASSERT in a helper leaves only the helper, so the calling test goes on after a
        // missing field.
        ASSERT_TRUE(input);
        // Key events go to the window and from there to the focused item, so the field must have
        // the focus first.
        input->forceActiveFocus();
        for (const QChar c : typed)
            QTest::keyClick(loader->window(), c.toLatin1());
        settle();
    }
    // Counts the entries of the page's card model, not the visible items, so cards that are
    // scrolled out of view are included.
    int cardCount() { return qvariant_cast<QObject*>(pageState()->property("cards"))->property("count").toInt(); }
    // Returns the counts in chip order, which lets a test compare the whole row at once.
    QVariantList chipCounts()
    {
        QVariantList counts;
        for (const QVariant& chip : pageState()->property("categoryChips").toList())
            counts.append(chip.toMap().value(QStringLiteral("count")));
        return counts;
    }

};

// Two different texts explain an empty list: one when nothing is recorded, another when the search
// finds nothing. The chip counts must stay the same through search and filter.
TEST_P(ExpensePages, EmptyTextsAndChipCountsThatIgnoreTheSearch)
{
    ASSERT_TRUE(load()) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    QQuickItem* empty = find("expensesEmpty");
    ASSERT_TRUE(empty && empty->isVisible());
    // text() is given both wordings, Arabic first, and the expected one depends on the look being
    // run.
    EXPECT_EQ(empty->property("message").toString(), text("لا توجد مصاريف مسجلة", "No expenses recorded"));
    EXPECT_EQ(find("activeCount")->property("text").toString(), QStringLiteral("0"));

    // The rows are added while the page is already open, so it has to follow the reload by itself.
    const qint64 rent = addCategory(QStringLiteral("Rent"));
    const qint64 salaries = addCategory(QStringLiteral("Salaries"));
    addExpense(rent, QStringLiteral("Rent"), QStringLiteral("Shop"));
    // This one is paused: it still gets a card, so there are three cards but an active count of
    // two.
    addExpense(rent, QStringLiteral("Rent"), QStringLiteral("Store room"), 50, {}, false);
    addExpense(salaries, QStringLiteral("Salaries"), QStringLiteral("Technician"));
    workshop().loadData();
    settle();
    EXPECT_EQ(cardCount(), 3);
    EXPECT_FALSE(find("emptyCard")->isVisible());
    EXPECT_EQ(find("activeCount")->property("text").toString(), QStringLiteral("2"));
    // All, Rent, Salaries (the list orders categories by name).
    EXPECT_EQ(chipCounts(), (QVariantList{3, 2, 1}));

    // Matches no title, category or note, so the cards go while the counts stay at 3, 2 and 1.
    type(find("expenseSearchField"), QStringLiteral("zzz"));
    EXPECT_EQ(cardCount(), 0);
    EXPECT_EQ(find("expensesEmpty")->property("message").toString(), text("لا توجد نتائج مطابقة", "No matching results"));
    EXPECT_EQ(chipCounts(), (QVariantList{3, 2, 1}));

    // A category chip filters; its count still ignores the search.
    click(find("clearSearchButton"));
    click(find("categoryChip1"));
    EXPECT_EQ(ops().expenseCategoryFilter(), rent);
    EXPECT_EQ(cardCount(), 2);
    EXPECT_EQ(chipCounts(), (QVariantList{3, 2, 1}));
    // The first chip stands for all categories and sets the filter back to 0.
    click(find("categoryChip0"));
    EXPECT_EQ(ops().expenseCategoryFilter(), 0);
    EXPECT_EQ(cardCount(), 3);
}

TEST_P(ExpensePages, SearchBoxWithSpaces)
{
    const qint64 rent = addCategory(QStringLiteral("Rent"));
    addExpense(rent, QStringLiteral("Rent"), QStringLiteral("Shop"));
    const qint64 salaries = addCategory(QStringLiteral("Salaries"));
    addExpense(salaries, QStringLiteral("Salaries"), QStringLiteral("Technician"));
    workshop().loadData();
    ASSERT_TRUE(load()) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    QQuickItem* box = find("expenseSearchField");
    QQuickItem* clear = find("clearSearchButton");
    ASSERT_TRUE(box && clear);

    // Spaces alone: the box empties itself at once while the query keeps the last space.
    type(box, QStringLiteral("  "));
    // Traced: the first space sets the query to one space and the box empties; the second starts
    // from an empty box, so the query is one space again, not two.
    EXPECT_EQ(box->property("text").toString(), QString());
    EXPECT_EQ(ops().expenseSearchQuery(), QStringLiteral(" "));
    // A query of spaces alone filters nothing, so both cards remain.
    EXPECT_EQ(cardCount(), 2);
    // The query isn't empty at this point, yet the button is hidden, so its visibility can't
    // depend on the query alone.
    EXPECT_FALSE(clear->isVisible());

    // A word and a space: both kept; the list matches the trimmed word.
    type(box, QStringLiteral("rent "));
    EXPECT_EQ(box->property("text").toString(), QStringLiteral("rent "));
    EXPECT_EQ(ops().expenseSearchQuery(), QStringLiteral("rent "));
    // Shop matches through its category name, Rent; its title doesn't contain the word.
    EXPECT_EQ(cardCount(), 1);
    EXPECT_TRUE(box->hasActiveFocus()) << "the search keeps the keys while the cards change";
    EXPECT_TRUE(clear->isVisible());

    // One click must reset the box, the query and the list together.
    click(clear);
    EXPECT_EQ(box->property("text").toString(), QString());
    EXPECT_EQ(ops().expenseSearchQuery(), QString());
    EXPECT_FALSE(clear->isVisible());
    EXPECT_EQ(cardCount(), 2);
}

TEST_P(ExpensePages, NoCategoryLeadsToTheCategoryFormThenTheExpenseForm)
{
    // Tall enough for the whole form without scrolling.
    ASSERT_TRUE(load(1200)) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    // The page pushed on its own has the floating button; with no category it opens the
    // category form instead of the expense form.
    click(find("expenseFab"));
    ASSERT_EQ(depth(), 2);
    EXPECT_EQ(top()->objectName(), QStringLiteral("expenseCategoryFormPage"));
    // The text is the first argument of this message, whereas the refused save further down has it
    // in the second.
    EXPECT_EQ(snacks->last().at(0).toString(), text("أضف قسماً أولاً", "Add a category first"));
    type(find("categoryNameFieldInput"), QStringLiteral("Rent"));
    click(find("saveCategoryButton"));
    // Back at depth 1: a successful save closes the category form by itself.
    ASSERT_EQ(depth(), 1);
    ASSERT_EQ(workshop().lists().money().expenseCategories().size(), 1u);

    // The same button now opens the expense form, because a category exists.
    click(find("expenseFab"));
    ASSERT_EQ(top()->objectName(), QStringLiteral("expenseFormPage"));
    // The form's state is a plain object and not a visual item, so it is looked up with findChild
    // as a QObject.
    QObject* form = top()->findChild<QObject*>(QStringLiteral("expenseForm"));
    ASSERT_TRUE(form);
    QObject* schedule = qvariant_cast<QObject*>(form->property("schedule"));
    ASSERT_TRUE(schedule);
    // A new expense: empty amount, the first category, one-time, "1", today, active.
    EXPECT_EQ(form->property("amountText").toString(), QString());
    // The hint shows the title that an empty field will get; the saved expense below is indeed
    // called Rent.
    EXPECT_EQ(form->property("titleHint").toString(), QStringLiteral("Rent"));
    EXPECT_FALSE(schedule->property("showsTimes").toBool());
    EXPECT_EQ(schedule->property("timesText").toString(), QStringLiteral("1"));
    EXPECT_TRUE(form->property("isActive").toBool());
    // The date comes from the fixture's fixed clock, so the expected day doesn't depend on when
    // the test runs.
    EXPECT_EQ(schedule->property("dueDateIso").toString(), QStringLiteral("2026-03-14"));
    EXPECT_FALSE(find("timesField")->isVisible());

    // A refused save keeps the form open.
    click(find("saveExpenseButton"));
    EXPECT_EQ(depth(), 2);
    EXPECT_EQ(snacks->last().at(1).toString(), text("أدخل مبلغ مصروف صحيح.", "Enter a valid expense amount."));
    // The amount field says it too, and takes the keyboard.
    ASSERT_TRUE(find("amountFieldError"));
    EXPECT_TRUE(find("amountFieldError")->isVisible());
    EXPECT_TRUE(find("amountFieldInput")->hasActiveFocus());

    // This choice is the monthly unit, as the saved expense confirms. Picking it reveals the times
    // field, which a one-time expense hides.
    click(find("unitChoice3"));
    EXPECT_TRUE(find("timesField")->isVisible());
    EXPECT_FALSE(find("timesHint")->property("text").toString().isEmpty());
    type(find("amountFieldInput"), QStringLiteral("1250"));
    // The field adds the thousands separator as the digits arrive, and the save must read "1,250"
    // back as 1250.
    EXPECT_EQ(form->property("amountText").toString(), QStringLiteral("1,250"));
    EXPECT_FALSE(find("amountFieldError")->isVisible()) << "a valid amount clears its message";
    click(find("saveExpenseButton"));
    ASSERT_EQ(depth(), 1);
    ASSERT_EQ(workshop().lists().money().expenses().size(), 1u);
    const ExpenseModel saved = workshop().lists().money().expenses().front();
    EXPECT_DOUBLE_EQ(saved.amount, 1250);
    EXPECT_EQ(saved.recurrenceUnit, ExpenseRecurrenceUnit::Month);
    EXPECT_EQ(saved.title, QStringLiteral("Rent"));
    // A date chosen by day is stored as local midnight, not as the clock's 10:30.
    EXPECT_EQ(saved.firstDueAt, QDateTime(QDate(2026, 3, 14), QTime(0, 0)).toMSecsSinceEpoch());
}

// A stored due date can lie before the earliest one the picker offers. The picker then opens at
// the start of its range, but opening and closing it must not change the date.
TEST_P(ExpensePages, TheDatePickerOpensInsideItsRangeAndKeepsTheStoredDateUntilAPick)
{
    const qint64 rent = addCategory(QStringLiteral("Rent"));
    const qint64 id = addExpense(rent, QStringLiteral("Rent"), QStringLiteral("Old rent"));
    // addExpense sets the due date to one day before the clock's time, so the old date is written
    // by SQL and loaded afterwards.
    db().execute(QStringLiteral("UPDATE expenses SET firstDueAt = ? WHERE id = ?"),
                 {QDateTime(QDate(2015, 6, 1), QTime(0, 0)).toMSecsSinceEpoch(), id});
    workshop().loadData();
    ASSERT_TRUE(load()) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    click(find("editExpenseButton"));
    ASSERT_EQ(top()->objectName(), QStringLiteral("expenseFormPage"));
    QObject* form = top()->findChild<QObject*>(QStringLiteral("expenseForm"));
    EXPECT_EQ(form->property("amountText").toString(), QStringLiteral("100.00"));
    QObject* schedule = qvariant_cast<QObject*>(form->property("schedule"));
    ASSERT_TRUE(schedule);
    click(find("dueDateButton"));
    QObject* picker = top()->findChild<QObject*>(QStringLiteral("datePicker"));
    ASSERT_TRUE(picker && picker->property("visible").toBool());
    // The stored year is 2015 but the picker shows 2020, month 1, while the schedule still holds
    // 2015-06-01.
    EXPECT_EQ(picker->property("chosenYear").toInt(), 2020);
    EXPECT_EQ(picker->property("chosenMonth").toInt(), 1);
    EXPECT_EQ(schedule->property("dueDateIso").toString(), QStringLiteral("2015-06-01"));
    // Closes the picker without a pick, the case in which a moved date would slip into the form
    // unnoticed.
    QMetaObject::invokeMethod(picker, "close");
    settle();
    EXPECT_EQ(schedule->property("dueDateIso").toString(), QStringLiteral("2015-06-01"));
}

// There is a single expense, so looking up a card button by name can only find the one on its
// card.
TEST_P(ExpensePages, PauseAndDeleteFromTheCard)
{
    const qint64 rent = addCategory(QStringLiteral("Rent"));
    addExpense(rent, QStringLiteral("Rent"), QStringLiteral("Shop"));
    workshop().loadData();
    ASSERT_TRUE(load()) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    click(find("toggleExpenseButton"));
    EXPECT_FALSE(workshop().lists().money().expenses().front().isActive);
    EXPECT_EQ(find("activeChipText")->property("text").toString(), text("متوقف", "Inactive"));

    click(find("deleteExpenseButton"));
    QObject* confirm = top()->findChild<QObject*>(QStringLiteral("confirmDelete"));
    ASSERT_TRUE(confirm && confirm->property("visible").toBool());
    // Cancels first: the expense must survive, and the delete button must be able to open the
    // question again.
    click(top()->findChild<QQuickItem*>(QStringLiteral("confirmCancelButton")));
    EXPECT_EQ(workshop().lists().money().expenses().size(), 1u);
    click(find("deleteExpenseButton"));
    click(top()->findChild<QQuickItem*>(QStringLiteral("confirmDeleteButton")));
    EXPECT_TRUE(workshop().lists().money().expenses().empty());
}

TEST_P(ExpensePages, TheShellsPaneAndCtrlEShowThePage)
{
    AppContext app(workshop());
    // Registers the module's entries, which have to exist before the pane is looked up and the
    // shell is loaded.
    ReceivablesModule::addShellEntries(app);
    const std::optional<UtilityPane> pane = findUtilityPane(QStringLiteral("expenses"));
    ASSERT_TRUE(pane);
    EXPECT_EQ(pane->page, QStringLiteral("qrc:/Korvanta/Receivables/ExpensesPage.qml"));
    // Both settings are stored before the shell loads, so it starts with the privacy policy
    // accepted and the hint already shown.
    workshop().saveSetting(Setting::privacyPolicyAcceptedAtMs, 1);
    workshop().saveSetting(Setting::startupHintShownAtMs, 1);
    // Works on a copy of the host text, with the shell in place of the expenses page at the bottom
    // of the stack.
    root = loader->loadText(QByteArray(kHost).replace("qrc:/Korvanta/Receivables/ExpensesPage.qml",
                                                      "qrc:/Korvanta/Shell/MainShell.qml"));
    settle();
    ASSERT_TRUE(root) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    // Ctrl+E hands its action code over; the page comes as a page of its own.
    QMetaObject::invokeMethod(top(), "runAction",
                              Q_ARG(QVariant, QString::number(int(ShellKeyboardAction::Expenses))));
    settle();
    // Depth 2 means that the page was pushed over the shell. Shown this way it isn't embedded, so
    // it brings its own title bar and floating button.
    ASSERT_EQ(depth(), 2);
    EXPECT_EQ(top()->objectName(), QStringLiteral("expensesPage"));
    EXPECT_FALSE(top()->property("embedded").toBool());
    EXPECT_TRUE(find("titleBar")->isVisible());
    EXPECT_TRUE(find("expenseFab")->isVisible());
    loader->expectNoWarnings();
}

INSTANTIATE_TEST_SUITE_P(Looks, ExpensePages,
                         ::testing::Values(Look{"en", "light"}, Look{"ar", "dark"}),
                         [](const auto& info) {
                             // Gives names such as en_light; GoogleTest accepts only letters,
                             // digits and underscores here, which rules out a space or hyphen as
                             // separator.
                             return std::string(info.param.language) + "_" + info.param.theme;
                         });

} // namespace
