/*
 * Checks the rules behind the shell's keyboard shortcuts: which action a key with its modifiers
 * stands for, whether that action may run given the focus and an open overlay, and how the
 * bindings are listed for display. Tables of named cases feed the first two through parameterized
 * tests, so one more rule is one more row. A separate sweep over whole key ranges counts the
 * bindings, which catches one that the table does not mention. A new shortcut therefore needs its
 * row here and a new total in the sweep.
 */
#include "shell/rules/shortcut_map.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using Action = ShellKeyboardAction;

struct KeyCase : NamedCase
{
    int key;
    Qt::KeyboardModifiers modifiers;
    // Empty means the combination is unbound. Comparing whole optionals covers both directions: an
    // unexpected action fails, and so does a missing one.
    std::optional<Action> action;
};

class ShortcutKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ShortcutKeys, BindsOnlyTheListedCombinations)
{
    EXPECT_EQ(shortcutActionForKey(GetParam().key, GetParam().modifiers), GetParam().action);
}

constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
// A keypad key carries KeypadModifier besides Ctrl. With Num Lock off the keypad's 4 arrives as
// Key_Left, and this flag is all that tells it from the real arrow key: Ctrl+Key_Left with the
// flag gives Reports, without it nothing.
const Qt::KeyboardModifiers kCtrlKeypad = Qt::ControlModifier | Qt::KeypadModifier;

INSTANTIATE_TEST_SUITE_P(Bindings, ShortcutKeys, ::testing::Values(
    KeyCase{"Ctrl1Home", Qt::Key_1, kCtrl, Action::Home},
    KeyCase{"Ctrl2Devices", Qt::Key_2, kCtrl, Action::Devices},
    KeyCase{"Ctrl3Customers", Qt::Key_3, kCtrl, Action::Customers},
    KeyCase{"Ctrl4Reports", Qt::Key_4, kCtrl, Action::Reports},
    KeyCase{"Ctrl5Inventory", Qt::Key_5, kCtrl, Action::Inventory},
    KeyCase{"Ctrl6Cashier", Qt::Key_6, kCtrl, Action::Cashier},
    KeyCase{"Ctrl7ProductLocations", Qt::Key_7, kCtrl, Action::ProductLocations},
    KeyCase{"Ctrl8Debts", Qt::Key_8, kCtrl, Action::Debts},
    KeyCase{"Ctrl9LowStock", Qt::Key_9, kCtrl, Action::LowStock},
    KeyCase{"Ctrl0Unbound", Qt::Key_0, kCtrl, std::nullopt},
    KeyCase{"CtrlKeypad4NumLockOn", Qt::Key_4, kCtrlKeypad, Action::Reports},
    KeyCase{"CtrlKeypad4NumLockOff", Qt::Key_Left, kCtrlKeypad, Action::Reports},
    KeyCase{"CtrlKeypad1NumLockOff", Qt::Key_End, kCtrlKeypad, Action::Home},
    KeyCase{"CtrlKeypad5NumLockOff", Qt::Key_Clear, kCtrlKeypad, Action::Inventory},
    KeyCase{"CtrlKeypad9NumLockOff", Qt::Key_PageUp, kCtrlKeypad, Action::LowStock},
    KeyCase{"CtrlArrowLeftIsNotADigit", Qt::Key_Left, kCtrl, std::nullopt},
    KeyCase{"CtrlKeypadSlashUnbound", Qt::Key_Slash, kCtrlKeypad, std::nullopt},
    KeyCase{"CtrlShift1", Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier, std::nullopt},
    KeyCase{"CtrlShiftExclam", Qt::Key_Exclam, Qt::ControlModifier | Qt::ShiftModifier, std::nullopt},
    KeyCase{"Alt1", Qt::Key_1, Qt::AltModifier, std::nullopt},
    KeyCase{"CtrlAlt1", Qt::Key_1, Qt::ControlModifier | Qt::AltModifier, std::nullopt},
    KeyCase{"CtrlMeta1", Qt::Key_1, Qt::ControlModifier | Qt::MetaModifier, std::nullopt},
    KeyCase{"Plain1", Qt::Key_1, Qt::NoModifier, std::nullopt},
    KeyCase{"CtrlNAddDevice", Qt::Key_N, kCtrl, Action::AddDevice},
    KeyCase{"CtrlAAddCustomer", Qt::Key_A, kCtrl, Action::AddCustomer},
    KeyCase{"CtrlIAddInventoryItem", Qt::Key_I, kCtrl, Action::AddInventoryItem},
    KeyCase{"CtrlEExpenses", Qt::Key_E, kCtrl, Action::Expenses},
    KeyCase{"CtrlCommaSettings", Qt::Key_Comma, kCtrl, Action::Settings},
    KeyCase{"CtrlSlashHelp", Qt::Key_Slash, kCtrl, Action::Help},
    KeyCase{"CtrlShiftN", Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier, std::nullopt},
    KeyCase{"PlainN", Qt::Key_N, Qt::NoModifier, std::nullopt},
    KeyCase{"EscBack", Qt::Key_Escape, Qt::NoModifier, Action::Back},
    KeyCase{"CtrlEscUnbound", Qt::Key_Escape, kCtrl, std::nullopt},
    KeyCase{"ShiftEscUnbound", Qt::Key_Escape, Qt::ShiftModifier, std::nullopt}),
    CaseName());

TEST(ShortcutBindings, TwentyFiveCombinationsAreBound)
{
    // Nine digits on two rows, six letters and punctuation, Esc: counted over every key a
    // keyboard can send, so a stray extra binding shows up here.
    int bound = 0;
    // Each has_value() counts as 0 or 1. This range yields 9 digits plus 6 letters and punctuation
    // keys with Ctrl alone, and 9 digits with the keypad flag, so 24. The second loop adds 9
    // navigation keys and the plain Esc, which makes 34.
    for (int key = Qt::Key_Space; key <= Qt::Key_AsciiTilde; ++key)
        bound += shortcutActionForKey(key, Qt::ControlModifier).has_value()
                 + shortcutActionForKey(key, Qt::ControlModifier | Qt::KeypadModifier).has_value();
    // Escape..PageDown covers Insert, Clear, Home, End, the arrows and the page keys.
    for (int key = Qt::Key_Escape; key <= Qt::Key_PageDown; ++key)
        bound += shortcutActionForKey(key, Qt::ControlModifier | Qt::KeypadModifier).has_value()
                 + shortcutActionForKey(key, Qt::NoModifier).has_value();
    // With Num Lock off the keypad digits arrive as navigation keys: 9 more spellings of the
    // same 9 keypad bindings.
    EXPECT_EQ(bound, 25 + 9);
}

struct GuardCase : NamedCase
{
    Action action;
    // In the rows below this changes the answer for Back alone: Esc belongs to the field, so Back
    // is refused, even with a dialog open as well.
    bool textFocused;
    // Blocks the actions that would change what lies under the dialog. Back still passes, unless a
    // field has the focus too.
    bool overlayOpen;
    bool allowed;
};

class ShortcutGuard : public ::testing::TestWithParam<GuardCase> {};

TEST_P(ShortcutGuard, LeavesEscToATextFieldAndLetsOnlyBackThroughADialog)
{
    const auto& c = GetParam();
    EXPECT_EQ(canRunKeyboardShortcut(c.action, c.textFocused, c.overlayOpen), c.allowed);
}

INSTANTIATE_TEST_SUITE_P(Guard, ShortcutGuard, ::testing::Values(
    GuardCase{"DevicesOnShell", Action::Devices, false, false, true},
    GuardCase{"DevicesUnderDialog", Action::Devices, false, true, false},
    GuardCase{"BackUnderDialog", Action::Back, false, true, true},
    // What a field uses itself (Ctrl+A) never reaches the guard; what it leaves must act.
    GuardCase{"AddCustomerInTextField", Action::AddCustomer, true, false, true},
    GuardCase{"DevicesInTextField", Action::Devices, true, false, true},
    GuardCase{"DevicesInTextFieldOfDialog", Action::Devices, true, true, false},
    GuardCase{"BackInTextField", Action::Back, true, false, false},
    GuardCase{"BackInTextFieldOfDialog", Action::Back, true, true, false},
    GuardCase{"HelpUnderSheet", Action::Help, false, true, false}),
    CaseName());

TEST(ShortcutInfos, SixteenRowsWithCtrlChipsAndAPlainEsc)
{
    const auto& infos = keyboardShortcutInfos();
    // Fatal, because the lines below index up to 15. Sixteen equals the 25 bindings less the nine
    // keypad twins, which get no row of their own.
    ASSERT_EQ(infos.size(), 16u);
    EXPECT_EQ(infos[1].keys, QStringLiteral("Ctrl + N"));
    // The digits sit at index digit + 5, so Ctrl + 1 is at 6 and Ctrl + 9 at 14. Checking both
    // ends fixes where the block starts and stops; moving a row across it breaks one of them.
    EXPECT_EQ(infos[6].keys, QStringLiteral("Ctrl + 1"));
    EXPECT_EQ(infos[14].keys, QStringLiteral("Ctrl + 9"));
    EXPECT_EQ(infos[15].keys, QStringLiteral("Esc"));
}

} // namespace
