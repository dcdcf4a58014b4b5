#include "shell/desktop/desktop_header_state.h"
#include "shell/rules/shortcut_map.h"
#include "support/qml_loader.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <ostream>

namespace {

// The shell's shortcut scope around a stand-in shell: a search field and a dialog, with the
// section index it would write.
const QByteArray kShell = R"(
import QtQuick
import QtQuick.Controls
import Korvanta.Desktop

Item {
    id: root
    property int shellIndex: 3
    property int lastAction: -1
    property int pops: 0
    property alias scope: scope
    KeyboardShortcutScope {
        id: scope
        anchors.fill: parent
        onSelectIndexRequested: (index) => root.shellIndex = index
        onActionRequested: (action) => root.lastAction = action
        onPopRequested: root.pops += 1
        TextField { objectName: "searchField"; width: 200; text: "screen" }
        TextField { objectName: "scannerField"; y: 50; width: 200; text: "123" }
    }
    Dialog { objectName: "confirmDialog"; modal: true; width: 200; height: 100 }
}
)";

class ShortcutScopeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must come before the text is loaded, since the import of Korvanta.Desktop is resolved
        // while the QML is compiled.
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
        root = loader.loadText(kShell);
        // A fatal failure in SetUp skips the test body, so the tests can use root without checking
        // it again.
        ASSERT_NE(root, nullptr) << loader.warnings().join(QLatin1Char('\n')).toStdString();
        window = loader.window();
        // Key events follow the focus inside the window, so the window is activated and the
        // pending events handled before a test presses its first key.
        window->requestActivate();
        QCoreApplication::processEvents();
    }
    // A QML warning during a test, such as a broken binding, fails it even when every expectation
    // in the body held.
    void TearDown() override { loader.expectNoWarnings(); }

    int shellIndex() const { return root->property("shellIndex").toInt(); }
    // Clicks on the window rather than on an item, so the focused item sees the key first and the
    // scope gets what is left over. That order is what the text field tests depend on.
    void press(int key, Qt::KeyboardModifiers mods) { QTest::keyClick(window, Qt::Key(key), mods); }

    QmlLoader loader;
    QObject* root = nullptr;
    QQuickWindow* window = nullptr;
};

struct KeyPressCase : NamedCase
{
    int key;
    Qt::KeyboardModifiers modifiers;
    // The section index is the digit less one: Ctrl+2 gives 1. Because the shell starts at 3, an
    // expected 3 means that nothing happened, and a row for Ctrl+4 could not tell success from an
    // ignored key.
    int shellIndexAfter;  // starting from Reports (3)
};

class ShortcutKeyPress : public ShortcutScopeTest, public ::testing::WithParamInterface<KeyPressCase> {};

TEST_P(ShortcutKeyPress, SelectsTheSectionOrDoesNothing)
{
    press(GetParam().key, GetParam().modifiers);
    EXPECT_EQ(shellIndex(), GetParam().shellIndexAfter);
}

// With this flag Key_Down counts as the keypad's 2 and selects index 1, the same as Key_2 does.
const Qt::KeyboardModifiers kKeypad = Qt::ControlModifier | Qt::KeypadModifier;

INSTANTIATE_TEST_SUITE_P(Keys, ShortcutKeyPress, ::testing::Values(
    KeyPressCase{"Ctrl1Home", Qt::Key_1, Qt::ControlModifier, 0},
    KeyPressCase{"Ctrl2Devices", Qt::Key_2, Qt::ControlModifier, 1},
    KeyPressCase{"Ctrl3Customers", Qt::Key_3, Qt::ControlModifier, 2},
    KeyPressCase{"Ctrl5SpareParts", Qt::Key_5, Qt::ControlModifier, 4},
    KeyPressCase{"Ctrl6Cashier", Qt::Key_6, Qt::ControlModifier, 5},
    KeyPressCase{"CtrlKeypad2NumLockOn", Qt::Key_2, kKeypad, 1},
    KeyPressCase{"CtrlKeypad2NumLockOff", Qt::Key_Down, kKeypad, 1},
    KeyPressCase{"CtrlKeypad6NumLockOff", Qt::Key_Right, kKeypad, 5},
    KeyPressCase{"CtrlShift1Nothing", Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier, 3},
    KeyPressCase{"Alt1Nothing", Qt::Key_1, Qt::AltModifier, 3},
    KeyPressCase{"EscOnReportsGoesHome", Qt::Key_Escape, Qt::NoModifier, 0}),
    CaseName());

TEST_F(ShortcutScopeTest, EscPopsWhatLiesAboveTheShellInsteadOfGoingHome)
{
    // canPop tells the scope that something lies above the shell. Esc then raises popRequested
    // once and leaves the index alone; with the default value the same key on Reports goes to
    // index 0.
    root->property("scope").value<QObject*>()->setProperty("canPop", true);
    press(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(root->property("pops").toInt(), 1);
    EXPECT_EQ(shellIndex(), 3);
}

TEST_F(ShortcutScopeTest, CtrlNRequestsTheNewTicketForm)
{
    press(Qt::Key_N, Qt::ControlModifier);
    // The signal's action lands in an int property, hence the cast. The property starts at -1, so
    // a request that was not sent cannot pass for an action.
    EXPECT_EQ(root->property("lastAction").toInt(), int(ShellKeyboardAction::AddDevice));
}

TEST_F(ShortcutScopeTest, ShortcutIgnoredWhileADialogIsOpen)
{
    auto* dialog = root->findChild<QObject*>(QStringLiteral("confirmDialog"));
    ASSERT_NE(dialog, nullptr);
    QMetaObject::invokeMethod(dialog, "open");
    // Lets the dialog finish opening, so that it holds the keyboard before Ctrl+2 is pressed.
    QCoreApplication::processEvents();
    press(Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(shellIndex(), 3);
    press(Qt::Key_Escape, Qt::NoModifier);  // Esc closes the dialog itself
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialog->property("visible").toBool());
    // One Esc must do one thing. If the key that closed the dialog also reached the scope, the
    // index would be 0 here.
    EXPECT_EQ(shellIndex(), 3);
}

TEST_F(ShortcutScopeTest, CtrlAInASearchFieldSelectsTextAndOpensNoForm)
{
    auto* field = root->findChild<QQuickItem*>(QStringLiteral("searchField"));
    ASSERT_NE(field, nullptr);
    field->forceActiveFocus();
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(root->property("lastAction").toInt(), -1);
    // The selected text shows that the field really acted on Ctrl+A; an unchanged lastAction alone
    // would also fit a key that got lost.
    EXPECT_EQ(field->property("selectedText").toString(), QStringLiteral("screen"));
    press(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(shellIndex(), 3) << "Esc in a text field is the field's";
    // The field does not take Ctrl+2: a focused search field must not switch the shortcuts off.
    press(Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(shellIndex(), 1);
}

// Any field, a scanner's included (it stays focused all the time), passes on the Ctrl keys it
// does not use and keeps its own.
TEST_F(ShortcutScopeTest, AFocusedFieldPassesCtrlShortcutsOnAndKeepsItsOwnKeys)
{
    auto* field = root->findChild<QQuickItem*>(QStringLiteral("scannerField"));
    ASSERT_NE(field, nullptr);
    field->forceActiveFocus();
    press(Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(shellIndex(), 1) << "Ctrl+2 reaches the shell from a field that stays focused for a scanner";
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(root->property("lastAction").toInt(), -1) << "the field keeps Ctrl+A for its text";
    EXPECT_EQ(field->property("selectedText").toString(), QStringLiteral("123"));
    press(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(shellIndex(), 1) << "Esc is not a Ctrl shortcut: it stays with the field";
}

TEST(InstallIdCopy, PutsTheWholeTrimmedIdOnTheClipboard)
{
    DesktopHeaderState header;
    QSignalSpy copied(&header, &DesktopHeaderState::installIdCopied);
    header.setInstallId(QStringLiteral("  KVD_abcdefghijklmnopqrstuv "));
    // The chip shows the first eight characters after trimming, while the clipboard below gets the
    // whole trimmed id.
    EXPECT_EQ(header.installIdChipText(), QStringLiteral("KVD_abcd"));
    ASSERT_TRUE(header.copyInstallId());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("KVD_abcdefghijklmnopqrstuv"));
    EXPECT_EQ(copied.count(), 1);

    // A marker text makes a wrong write visible. An id of nothing but spaces is trimmed to empty,
    // so the copy reports false, leaves the clipboard as it was, and the signal count stays at 1.
    QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
    header.setInstallId(QStringLiteral("   "));
    EXPECT_FALSE(header.copyInstallId());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("untouched"));
    EXPECT_EQ(copied.count(), 1);
}

} // namespace
