/*
 * Checks the state the main shell reads for its frame: the current section index, the section
 * titles, the header's actions and the page behind a record action. The index tests write through
 * the workshop's status, read the shell's answer at once, then run the event loop and read the
 * status again, so both the shown and the stored value are covered. The header and record-action
 * tests are tables in which each row holds an input and its full expected answer.
 */
#include "shell/main_shell_state.h"
#include "shell/shell_entries.h"

#include "support/workshop_fixture.h"
#include "support/named_case.h"

#include <QtCore/QCoreApplication>

#include <ostream>

namespace {

class MainShell : public WorkshopFixture {};

// With six sections the valid range is 0 to 5. Reading clamps at once (9 reads as 5, -1 as 0),
// while the stored value changes only when the event loop runs.
TEST_F(MainShell, AnIndexOutOfRangeShowsTheNearestSectionAndIsCorrectedAfterTheFrame)
{
    MainShellState shell;
    shell.setWorkshop(&workshop());

    workshop().status().setShellIndex(9);
    EXPECT_EQ(shell.index(), 5) << "shown at once";
    EXPECT_EQ(workshop().status().shellIndex(), 9) << "written only after the frame";
    QCoreApplication::processEvents();
    EXPECT_EQ(workshop().status().shellIndex(), 5);

    workshop().status().setShellIndex(-1);
    EXPECT_EQ(shell.index(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(workshop().status().shellIndex(), 0);
}

// The 12 would be corrected to 5 once events run, but 3 is chosen before that. The pending
// correction must respect the index it finds then; writing back 5 would undo the newer choice.
TEST_F(MainShell, ACorrectionDoesNotOverwriteANewerChoice)
{
    MainShellState shell;
    shell.setWorkshop(&workshop());
    workshop().status().setShellIndex(12);
    workshop().status().setShellIndex(3);
    QCoreApplication::processEvents();
    EXPECT_EQ(workshop().status().shellIndex(), 3);
    EXPECT_EQ(shell.index(), 3);
}

TEST_F(MainShell, TitlesFollowTheLanguage)
{
    MainShellState shell;
    shell.setWorkshop(&workshop());
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
    EXPECT_EQ(shell.titles(), (QStringList{"Home", "Devices", "Customers", "Reports", "Spare Parts", "Cashier"}));
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("ar"));
    // Position 4 is "Spare Parts" in the English list above, so the same position must hold its
    // Arabic title after the switch.
    EXPECT_EQ(shell.titles().value(4), QStringLiteral("قطع الغيار"));
}

// The base is initialised first in an aggregate, so each row starts with its test name.
struct HeaderCase : NamedCase
{
    int index;
    QStringList actions;
};
class HeaderActions : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderActions, ComeInTheSectionsOrder)
{
    QStringList keys;
    // The second argument is the alert count, 0 here. The callback receives two strings and
    // returns the second, the English one, so no workshop or language setting is needed.
    for (const HeaderAction& a : headerActionsFor(GetParam().index, 0, [](const QString&, const QString& en) { return en; }))
        keys << a.action;
    // Comparing whole lists makes a missing, extra or misplaced action fail.
    EXPECT_EQ(keys, GetParam().actions);
}

// These two open the expected list of every section, in this order.
const QString kShortcuts = QStringLiteral("keyboardShortcuts");
const QString kBell = QStringLiteral("lowStockAlerts");

INSTANTIATE_TEST_SUITE_P(Sections, HeaderActions, ::testing::Values(
    HeaderCase{"Home", 0, {kShortcuts, kBell}},
    HeaderCase{"Devices", 1, {kShortcuts, kBell, "printAllDevices", "primaryAdd"}},
    HeaderCase{"Customers", 2, {kShortcuts, kBell, "printAllCustomers", "primaryAdd"}},
    HeaderCase{"ReportsHasNoPrimaryAction", 3, {kShortcuts, kBell, "printStatistics"}},
    HeaderCase{"SpareParts", 4, {kShortcuts, kBell, "recordPurchase", "sellPart", "recordDamage", "inventoryMore", "primaryAdd"}},
    HeaderCase{"CashierKeepsOnlyTheCommonTwo", 5, {kShortcuts, kBell}}),
    CaseName());

TEST(HeaderBell, FillsAndCountsWhenThereAreAlerts)
{
    const auto en = [](const QString&, const QString& english) { return english; };
    // Position 1 is the bell, since the shortcuts action comes before it.
    const HeaderAction quiet = headerActionsFor(1, 0, en).at(1);
    EXPECT_EQ(quiet.icon, QStringLiteral("bell"));
    EXPECT_EQ(quiet.badgeCount, 0);
    const HeaderAction alerting = headerActionsFor(1, 3, en).at(1);
    EXPECT_EQ(alerting.icon, QStringLiteral("bell-filled"));
    EXPECT_EQ(alerting.badgeCount, 3);
}

TEST(HeaderSpareParts, SellsInSkyBlueAndRecordsDamageInRed)
{
    // Positions follow the spare-parts row above: 2 is recordPurchase, 3 is sellPart and 4 is
    // recordDamage. Reordering that section's actions means changing these positions too.
    const auto actions = headerActionsFor(4, 0, [](const QString&, const QString& en) { return en; });
    EXPECT_TRUE(actions.at(2).active);
    EXPECT_EQ(actions.at(3).color, QStringLiteral("#0EA5E9"));
    EXPECT_TRUE(actions.at(3).active);
    EXPECT_EQ(actions.at(4).color, QStringLiteral("#EF4444"));
    EXPECT_FALSE(actions.at(4).active);
    EXPECT_EQ(actions.at(4).tooltip, QStringLiteral("Record damage"));
}

} // namespace

// The page and the id are expected separately, because the shell looks them up with two calls. An
// empty page means there is nothing to push, and 0 means no usable id.
struct RecordActionCase : NamedCase
{
    const char* action;
    const char* page;
    double id;
};

// The registry is a single shared instance, so the page added before each test is removed after
// it; otherwise it would stay registered for later tests.
class RecordAction : public ::testing::TestWithParam<RecordActionCase>
{
protected:
    void SetUp() override { ShellRegistry::instance().setPage(QStringLiteral("openRecord"), QStringLiteral("qrc:/Record.qml")); }
    void TearDown() override { ShellRegistry::instance().remove(ShellKey::page(QStringLiteral("openRecord"))); }
};

TEST_P(RecordAction, PushesTheRegisteredPageWithAPositiveRowIdOnly)
{
    const RecordActionCase& c = GetParam();
    MainShellState shell;
    EXPECT_EQ(shell.pageForRecordAction(QString::fromLatin1(c.action)), QString::fromLatin1(c.page));
    EXPECT_EQ(shell.recordIdOfAction(QString::fromLatin1(c.action)), c.id);
}

// Only a positive whole number after the colon counts: "openRecord:42" gives the page and 42,
// while 0, 4.5 and abc give neither. "openOther:42" still yields 42 without a page, so an id alone
// does not prove that a page can be opened.
INSTANTIATE_TEST_SUITE_P(Actions, RecordAction, ::testing::Values(
    RecordActionCase{{"RowId"}, "openRecord:42", "qrc:/Record.qml", 42},
    RecordActionCase{{"NoId"}, "openRecord", "", 0},
    RecordActionCase{{"ZeroId"}, "openRecord:0", "", 0},
    RecordActionCase{{"FractionalId"}, "openRecord:4.5", "", 0},
    RecordActionCase{{"TextId"}, "openRecord:abc", "", 0},
    RecordActionCase{{"UnregisteredName"}, "openOther:42", "", 42}), CaseName());
