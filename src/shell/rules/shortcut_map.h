#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>
#include <vector>

// What the main shell's keyboard shortcuts can do. The order is that of the help dialog's
// data, not of its rows.
namespace ShellKeyboard {

enum class Action {
    Help,
    Home,
    Devices,
    Customers,
    Reports,
    Inventory,
    Cashier,
    AddDevice,
    AddCustomer,
    AddInventoryItem,
    ProductLocations,
    Debts,
    Expenses,
    Settings,
    LowStock,
    Back,
};

} // namespace ShellKeyboard

using ShellKeyboardAction = ShellKeyboard::Action;

// The action bound to a key press, or none. `key` and `modifiers` are those of a QKeyEvent.
// Ctrl bindings want Ctrl and no Shift, Alt or Meta; the keypad flag is allowed on digits
// only. Keypad digits are bound whether Num Lock is on or off: with it off the keypad sends
// navigation keys (End, Down, ...) flagged as keypad keys, which are read as their digits.
std::optional<ShellKeyboardAction> shortcutActionForKey(int key, Qt::KeyboardModifiers modifiers);

// The guard evaluated before every action: only Back while a dialog or sheet is open, and not
// Back while a text input holds the focus (Esc is the field's). The Ctrl bindings act from a
// text field too: a field that uses a combination (Ctrl+A selects its text) takes the key
// before the shell sees it, and one it leaves alone (Ctrl+2) must not be lost, or the
// shortcuts die whenever a page focuses its search field.
bool canRunKeyboardShortcut(ShellKeyboardAction action, bool textInputFocused, bool overlayOpen);

// The section an action selects (0 Home .. 5 Cashier), or none for actions that open a page.
std::optional<int> shellIndexForAction(ShellKeyboardAction action);

// "Ctrl + N"; the modifier word is the same in every language.
QString shortcutCombo(const QString& key, bool modifier = true);

// One row of the shortcuts help dialog; the texts are Arabic/English pairs for tr.
struct KeyboardShortcutInfo
{
    QString titleAr;
    QString titleEn;
    QString descriptionAr;
    QString descriptionEn;
    QString keys;  // the chip text, always laid out left to right
    QString icon;  // a glyph name of the shared icon set
};

// The dialog's 16 rows in display order (the keypad bindings are not listed).
const std::vector<KeyboardShortcutInfo>& keyboardShortcutInfos();
