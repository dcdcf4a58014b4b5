/*
 * Maps key presses to shell actions and supplies the texts of the shortcut list. A press goes
 * through shortcutActionForKey, which yields an action or nothing; canRunKeyboardShortcut then
 * tells whether the current focus and overlays allow it, and shellIndexForAction whether it
 * selects a section. The functions keep no state between calls. The help list is separate data
 * that the key matching does not read, so a changed shortcut has to be edited in both places.
 */
#include "shell/rules/shortcut_map.h"

namespace {

// Relies on Qt numbering Key_0 to Key_9 consecutively: Key_7 - Key_0 is 7.
std::optional<int> mainRowDigit(int key)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return key - Qt::Key_0;
    return std::nullopt;
}

// With Num Lock off the keypad reports its second labels; they still mean the digits.
std::optional<int> keypadDigit(int key)
{
    if (const auto digit = mainRowDigit(key))
        return digit;
    // Ordinary navigation keys share these codes, so this table may be used only for presses that
    // carry the keypad modifier. Otherwise Ctrl + Left in a text would count as Ctrl + 4.
    switch (key) {
    case Qt::Key_Insert: return 0;
    case Qt::Key_End: return 1;
    case Qt::Key_Down: return 2;
    case Qt::Key_PageDown: return 3;
    case Qt::Key_Left: return 4;
    case Qt::Key_Clear: return 5;
    case Qt::Key_Right: return 6;
    case Qt::Key_Home: return 7;
    case Qt::Key_Up: return 8;
    case Qt::Key_PageUp: return 9;
    default: return std::nullopt;
    }
}

// Digits 1 to 6 follow the order of the sections but start at 1, so digit 5 gives Inventory, which
// shellIndexForAction turns into index 4. Digits 7 to 9 open other pages, and 0 has no action.
std::optional<ShellKeyboardAction> digitAction(int digit)
{
    switch (digit) {
    case 1: return ShellKeyboardAction::Home;
    case 2: return ShellKeyboardAction::Devices;
    case 3: return ShellKeyboardAction::Customers;
    case 4: return ShellKeyboardAction::Reports;
    case 5: return ShellKeyboardAction::Inventory;
    case 6: return ShellKeyboardAction::Cashier;
    case 7: return ShellKeyboardAction::ProductLocations;
    case 8: return ShellKeyboardAction::Debts;
    case 9: return ShellKeyboardAction::LowStock;
    default: return std::nullopt;
    }
}

} // namespace

// Returns nothing for a combination that is not a shortcut, which leaves the caller free to pass
// the key on.
std::optional<ShellKeyboardAction> shortcutActionForKey(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad flag tells where the key is, not what is held with it. It is removed before the
    // comparisons below, or Ctrl with a keypad digit would never equal plain Ctrl.
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeyboardModifiers(Qt::KeypadModifier);

    // Escape is handled before the Ctrl check because it is the one shortcut without a modifier;
    // with Ctrl, Shift or another modifier held it does nothing.
    if (key == Qt::Key_Escape)
        return held == Qt::NoModifier ? std::optional(ShellKeyboardAction::Back) : std::nullopt;
    // An exact comparison, so Ctrl + Shift + N is not taken for Ctrl + N.
    if (held != Qt::ControlModifier)
        return std::nullopt;

    // The keypad branch returns in either case, so a keypad key cannot reach the letter and
    // punctuation shortcuts: Ctrl with the keypad's slash does not open the help.
    if (keypad) {
        if (const auto digit = keypadDigit(key))
            return digitAction(*digit);
        return std::nullopt;
    }
    // A digit ends the search even when it has no action: Ctrl + 0 returns nothing here.
    if (const auto digit = mainRowDigit(key))
        return digitAction(*digit);
    switch (key) {
    case Qt::Key_N: return ShellKeyboardAction::AddDevice;
    case Qt::Key_A: return ShellKeyboardAction::AddCustomer;
    case Qt::Key_I: return ShellKeyboardAction::AddInventoryItem;
    case Qt::Key_E: return ShellKeyboardAction::Expenses;
    case Qt::Key_Comma: return ShellKeyboardAction::Settings;
    case Qt::Key_Slash: return ShellKeyboardAction::Help;
    default: return std::nullopt;
    }
}

// The two conditions apply to different actions. Back works with an overlay open, so that it can
// close it, but not while a text input has the focus. The others ignore the text focus and are
// held back by an open overlay.
bool canRunKeyboardShortcut(ShellKeyboardAction action, bool textInputFocused, bool overlayOpen)
{
    if (action == ShellKeyboardAction::Back)
        return !textInputFocused;
    return !overlayOpen;
}

// The numbers must stay equal to the ShellSections constants, which this file does not use.
// Actions that open a page or dialog instead of a section return nothing.
std::optional<int> shellIndexForAction(ShellKeyboardAction action)
{
    switch (action) {
    case ShellKeyboardAction::Home: return 0;
    case ShellKeyboardAction::Devices: return 1;
    case ShellKeyboardAction::Customers: return 2;
    case ShellKeyboardAction::Reports: return 3;
    case ShellKeyboardAction::Inventory: return 4;
    case ShellKeyboardAction::Cashier: return 5;
    default: return std::nullopt;
    }
}

// Builds display text only. Escape passes false for `modifier` and appears without the "Ctrl + "
// prefix.
QString shortcutCombo(const QString& key, bool modifier)
{
    return modifier ? QStringLiteral("Ctrl + ") + key : key;
}

const std::vector<KeyboardShortcutInfo>& keyboardShortcutInfos()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Each row carries its Arabic and English texts side by side, which means a language
    // change needs no rebuild. The fields are positional, so their order has to follow the
    // declaration of KeyboardShortcutInfo.
    static const std::vector<KeyboardShortcutInfo> infos = {
        {QStringLiteral("عرض الاختصارات"), QStringLiteral("Show shortcuts"),
         QStringLiteral("فتح هذه القائمة"), QStringLiteral("Open this list"),
         shortcutCombo(QStringLiteral("/")), QStringLiteral("help")},
        {QStringLiteral("إضافة جهاز"), QStringLiteral("Add device"),
         QStringLiteral("فتح إدخال جهاز جديد"), QStringLiteral("Create repair order"),
         shortcutCombo(QStringLiteral("N")), QStringLiteral("addCircle")},
        {QStringLiteral("إضافة عميل"), QStringLiteral("Add customer"),
         QStringLiteral("فتح نموذج عميل جديد"), QStringLiteral("Create customer"),
         shortcutCombo(QStringLiteral("A")), QStringLiteral("personAdd")},
        {QStringLiteral("إضافة قطعة مخزون"), QStringLiteral("Add inventory item"),
         QStringLiteral("فتح نموذج قطعة جديدة"), QStringLiteral("Create spare part"),
         shortcutCombo(QStringLiteral("I")), QStringLiteral("box")},
        {QStringLiteral("المصاريف"), QStringLiteral("Expenses"),
         QStringLiteral("فتح إدارة المصاريف"), QStringLiteral("Open expenses"),
         shortcutCombo(QStringLiteral("E")), QStringLiteral("dollar")},
        {QStringLiteral("الإعدادات"), QStringLiteral("Settings"),
         QStringLiteral("فتح إعدادات التطبيق"), QStringLiteral("Open settings"),
         shortcutCombo(QStringLiteral(",")), QStringLiteral("gear")},
        {QStringLiteral("الرئيسية"), QStringLiteral("Home"),
         QStringLiteral("الرجوع للوحة الرئيسية"), QStringLiteral("Go to dashboard"),
         shortcutCombo(QStringLiteral("1")), QStringLiteral("home")},
        {QStringLiteral("الأجهزة"), QStringLiteral("Devices"),
         QStringLiteral("فتح قائمة الأجهزة"), QStringLiteral("Open devices list"),
         shortcutCombo(QStringLiteral("2")), QStringLiteral("phone")},
        {QStringLiteral("العملاء"), QStringLiteral("Customers"),
         QStringLiteral("فتح العملاء"), QStringLiteral("Open customers"),
         shortcutCombo(QStringLiteral("3")), QStringLiteral("people")},
        {QStringLiteral("التقارير"), QStringLiteral("Reports"),
         QStringLiteral("فتح التقارير"), QStringLiteral("Open reports"),
         shortcutCombo(QStringLiteral("4")), QStringLiteral("barChart")},
        {QStringLiteral("قطع الغيار"), QStringLiteral("Spare parts"),
         QStringLiteral("فتح المخزون"), QStringLiteral("Open inventory"),
         shortcutCombo(QStringLiteral("5")), QStringLiteral("archive")},
        {QStringLiteral("الكاشير"), QStringLiteral("Cashier"),
         QStringLiteral("فتح شاشة البيع"), QStringLiteral("Open cashier"),
         shortcutCombo(QStringLiteral("6")), QStringLiteral("cart")},
        {QStringLiteral("مواقع المنتجات"), QStringLiteral("Product locations"),
         QStringLiteral("فتح مواقع المنتجات"), QStringLiteral("Open product locations"),
         shortcutCombo(QStringLiteral("7")), QStringLiteral("map")},
        {QStringLiteral("الديون"), QStringLiteral("Debts"),
         QStringLiteral("فتح إدارة الديون"), QStringLiteral("Open debts"),
         shortcutCombo(QStringLiteral("8")), QStringLiteral("creditCard")},
        {QStringLiteral("تنبيهات النقص"), QStringLiteral("Low stock alerts"),
         QStringLiteral("فتح تنبيهات المخزون"), QStringLiteral("Open stock alerts"),
         shortcutCombo(QStringLiteral("9")), QStringLiteral("bell")},
        {QStringLiteral("رجوع"), QStringLiteral("Back"),
         QStringLiteral("إغلاق الشاشة أو الرجوع للرئيسية"), QStringLiteral("Close or go home"),
         shortcutCombo(QStringLiteral("Esc"), false), QStringLiteral("undo")},
    };
    return infos;
}
