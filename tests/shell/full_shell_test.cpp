#include "full_shell_fixture.h"

#include "compatibility/compatibility_module.h"
#include "data/app_database.h"
#include "inspection/inspection_module.h"
#include "inventory/inventory_module.h"
#include "inventory/inventory_operations.h"
#include "promotions/promotions_module.h"
#include "rates/rates_module.h"
#include "settings/settings_module.h"
#include "support/records.h"
#include "whatsapp/whatsapp_module.h"
#include "receivables/receivables_module.h"
#include "settings/update/desktop_update_operations.h"
#include "receivables/debt_operations.h"
#include "shell/desktop/home_dashboard_state.h"
#include "shell/desktop_shell_layout.h"
#include "shell/official_page_prompt.h"
#include "shell/registered_panes.h"
#include "shell/shell_entries.h"
#include "store/store_module.h"
#include "support/named_case.h"
#include "support/required_part.h"
#include "support/standin_backend.h"
#include "technicians/technicians_module.h"
#include "tickets/tickets_module.h"
#include "tools_store/tools_store_module.h"

#include <gtest/gtest.h>

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQml/QQmlExpression>
#include <QtQuick/QQuickItem>
#include <QtTest/QSignalSpy>

#include <functional>
#include <ostream>
#include <string>

namespace {

// What a user reaches in the shell: a section (0 Home .. 5 Cashier) or a utility pane.
struct ShellPlace
{
    int section = -1;
    QString pane;
};

std::string placeName(const ShellPlace& place)
{
    return place.pane.isEmpty() ? "section" + std::to_string(place.section) : place.pane.toStdString();
}

// Every editable text input under `item` that a person could click into now.
void collectTextInputs(QQuickItem* item, QList<QQuickItem*>& inputs)
{
    if (!item || !item->isVisible() || !item->isEnabled())
        return;
    if ((item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")) && !item->property("readOnly").toBool()
        && item->width() > 0 && item->height() > 0)
        inputs.append(item);
    for (QQuickItem* child : item->childItems())
        collectTextInputs(child, inputs);
}

class FullShell : public FullShellFixture
{
protected:
    DesktopShellLayout* layout() const { return root->findChild<DesktopShellLayout*>(QStringLiteral("shellLayout")); }
    QStringList titles() const { return layout()->titles(); }
    QString paneTitle(const QString& pane)
    {
        const std::optional<UtilityPane> found = findUtilityPane(pane);
        return found ? workshop().tr(found->titleAr, found->titleEn) : QString();
    }

    // Goes to `place` as a person does: the section's tile of the sidebar, the pane's quick
    // action where the sidebar shows one, else the same request the home canvas makes.
    void go(const ShellPlace& place)
    {
        if (place.pane.isEmpty()) {
            QQuickItem* tile = find(QStringLiteral("navTile%1").arg(place.section));
            ASSERT_TRUE(tile);
            click(tile);
            if (layout()->pane()->isOpen() || workshop().status().shellIndex() != place.section)
                click(tile);  // the selected section's tile closes a pane first
            return;
        }
        QQuickItem* tile = find(QStringLiteral("quickAction_") + place.pane);
        if (tile && tile->isVisible() && insideWindow(tile))
            click(tile);
        else
            layout()->pane()->open(place.pane);
        settle();
    }
    // Whether a click at the item's centre lands in the window: the point click() sends, whole
    // pixels, strictly inside (a tile cut in half by the window's bottom edge is not).
    bool insideWindow(QQuickItem* item) const
    {
        const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        return centre.x() >= 0 && centre.y() >= 0 && centre.x() < loader->window()->width()
               && centre.y() < loader->window()->height();
    }

    // What the content area shows: the loaded page of the open pane or of the section.
    QQuickItem* body()
    {
        QQuickItem* pane = find(QStringLiteral("paneSlot"));
        if (pane && pane->isVisible())
            return qvariant_cast<QQuickItem*>(pane->property("item"));
        const int section = workshop().status().shellIndex();
        const QString slot = section == 0   ? QStringLiteral("homeSlot")
                             : section == 1 ? QStringLiteral("devicesSlot")
                                            : QStringLiteral("sectionSlot%1").arg(section);
        QQuickItem* slotItem = find(slot);
        return slotItem && slotItem->isVisible() ? qvariant_cast<QQuickItem*>(slotItem->property("item")) : nullptr;
    }

    void expectShown(const ShellPlace& place, const std::string& when)
    {
        ASSERT_EQ(depth(), 1) << when;
        if (place.pane.isEmpty()) {
            EXPECT_FALSE(layout()->pane()->isOpen()) << when;
            EXPECT_EQ(workshop().status().shellIndex(), place.section) << when;
            EXPECT_EQ(headerTitle(), titles().value(place.section)) << when;
        } else {
            EXPECT_EQ(layout()->pane()->effective(), place.pane) << when;
            EXPECT_EQ(headerTitle(), paneTitle(place.pane)) << when;
        }
        QQuickItem* shown = body();
        ASSERT_TRUE(shown) << when << ": the content area is empty";
        EXPECT_TRUE(shown->isVisible()) << when;
        const ShellEntry* entry = place.pane.isEmpty() ? nullptr : ShellRegistry::instance().find(place.pane);
        if (entry && !entry->page.isEmpty()) {
            EXPECT_NE(shown->objectName(), QStringLiteral("panePlaceholder")) << when << ": the feature's page is missing";
        }
    }

    // Back to the shell alone: pages pushed over it popped, its dialogs and sheets closed.
    void clearAbove()
    {
        for (int guard = 0; depth() > 1 && guard < 10; ++guard) {
            QQmlExpression pop(qmlContext(stack()), stack(), QStringLiteral("pop()"));
            pop.evaluate();
        }
        for (QObject* popup : root->findChildren<QObject*>()) {
            if (popup->inherits("QQuickPopup") && popup->property("visible").toBool())
                QMetaObject::invokeMethod(popup, "close");
        }
        settle();
    }
    bool anyPopupOpen(const QString& objectName) const
    {
        QObject* popup = root->findChild<QObject*>(objectName);
        return popup && popup->property("visible").toBool();
    }

    // The first text field the shown body offers, focused; null when it has none.
    QQuickItem* focusATextField()
    {
        QList<QQuickItem*> inputs;
        collectTextInputs(body(), inputs);
        for (QQuickItem* input : inputs) {
            input->forceActiveFocus(Qt::MouseFocusReason);
            settle();
            if (input->hasActiveFocus())
                return input;
        }
        return nullptr;
    }

    std::vector<ShellPlace> everyPlace() const
    {
        std::vector<ShellPlace> places;
        for (int section = 0; section < 6; ++section)
            places.push_back({section, {}});
        for (const UtilityPane& pane : utilityPanes())
            places.push_back({-1, pane.value});
        return places;
    }
};

class FullShellLanguages : public FullShell, public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        FullShell::SetUp();
        workshop().saveSetting(Setting::appLanguage, QString::fromLatin1(GetParam()));
        workshop().saveSetting(Setting::countryCode, QStringLiteral("IQ"));
        workshop().saveSetting(Setting::tivranoSectionEnabledRemote, true);
    }
};

// Every section and every pane, reached by the sidebar as a person reaches it, shows its own
// page under its own title, and nothing the shell loads prints a warning.
TEST_P(FullShellLanguages, EverySectionAndPaneOpensUnderItsTitleWithoutWarnings)
{
    ASSERT_TRUE(showShell()) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    for (const ShellPlace& place : everyPlace()) {
        go(place);
        expectShown(place, placeName(place));
    }
    loader->expectNoWarnings();
}

// The item that holds the keyboard's focus now, named for a failure message.
std::string focusName(QQuickItem* item)
{
    if (!item)
        return "nothing";
    std::string name;
    for (QQuickItem* at = item; at && name.size() < 200; at = at->parentItem()) {
        if (!at->objectName().isEmpty()) {
            name += at->objectName().toStdString();
            if (at != item)
                name += " (inside)";
            break;
        }
    }
    return std::string(item->metaObject()->className()) + " " + name;
}

// Every utility pane, reached with the keyboard alone, in the sidebar of a wide window and the
// command deck of a narrow one: Tab until the group of its quick action takes the focus (one
// stop for the group), the arrows to the action (Down; in the deck the arrow towards the end of
// the reading line, Left in Arabic), Enter opens the pane with the ring shown on the action,
// and Escape gives the keyboard back to the page, from where Tab goes on.
TEST_P(FullShellLanguages, EveryPaneOpensByKeyboardAlone)
{
    // Arabic and Kurdish read from the right.
    const bool rtl = QString::fromLatin1(GetParam()) != QLatin1String("en");
    for (const int width : {1500, 1100}) {
        const bool deck = width < 1220;
        SCOPED_TRACE(deck ? "command deck" : "sidebar");
        loader.reset();
        root = nullptr;
        ASSERT_TRUE(showShell(width, 900)) << loader->warnings().join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(layout()->frame()->usesSidebar(), !deck);
        QQuickWindow* window = loader->window();
        const QString prefix = deck ? QStringLiteral("deckAction_") : QStringLiteral("quickAction_");
        int reached = 0;
        for (const UtilityPane& pane : utilityPanes()) {
            SCOPED_TRACE(pane.value.toStdString());
            QQuickItem* target = find(prefix + pane.value);
            if (!target)
                continue;  // a pane without a quick action (Settings: Ctrl+, opens it)
            const int targetIndex = target->property("index").toInt();
            int tabs = 0;
            while (!window->activeFocusItem() || window->activeFocusItem()->parentItem() != target->parentItem()) {
                ASSERT_LT(++tabs, 400) << "Tab never reached the group; the focus is on "
                                       << focusName(window->activeFocusItem());
                press(Qt::Key_Tab, Qt::NoModifier);
            }
            for (int guard = 0; window->activeFocusItem() != target; ++guard) {
                ASSERT_LT(guard, 20) << "the arrows never reached it; the focus is on " << focusName(window->activeFocusItem());
                QQuickItem* from = window->activeFocusItem();
                const bool forward = from->property("index").toInt() < targetIndex;
                const int key = !deck ? (forward ? Qt::Key_Down : Qt::Key_Up)
                                      : (forward == !rtl ? Qt::Key_Right : Qt::Key_Left);
                press(key, Qt::NoModifier);
                QQuickItem* to = window->activeFocusItem();
                ASSERT_NE(to, from) << "an arrow did not move the focus";
                EXPECT_EQ(to->property("index").toInt(), from->property("index").toInt() + (forward ? 1 : -1));
                if (deck && to->y() == from->y()) {
                    // In a row, the next chip is the one further along the reading line.
                    const bool toTheLeft = to->mapToScene(QPointF(0, 0)).x() < from->mapToScene(QPointF(0, 0)).x();
                    EXPECT_EQ(toTheLeft, forward == rtl);
                }
            }
            QQuickItem* ring = nullptr;
            for (QQuickItem* child : target->childItems()) {
                if (child->objectName() == QLatin1String("focusRing"))
                    ring = child;
            }
            ASSERT_TRUE(ring);
            EXPECT_TRUE(ring->isVisible()) << "no focus ring";
            press(Qt::Key_Return, Qt::NoModifier);
            expectShown({-1, pane.value}, "after Enter");
            EXPECT_TRUE(target->hasActiveFocus()) << "the focus left the action";
            press(Qt::Key_Escape, Qt::NoModifier);
            EXPECT_EQ(layout()->pane()->effective(), pane.value) << "Escape on the action closed the pane";
            EXPECT_EQ(window->activeFocusItem(), find(QStringLiteral("shellContent")))
                << "the page did not take the keyboard back: " << focusName(window->activeFocusItem());
            ++reached;
        }
        EXPECT_GE(reached, int(utilityPanes().size()) - 1);
    }
    loader->expectNoWarnings();
}

// The keyboard's place in the sidebar outlives what rebuilds its entries: a language switch (and
// with it every title) leaves the focus, and the ring, on the action it was on.
TEST_F(FullShell, TheFocusedQuickActionKeepsTheFocusWhenTheSidebarIsRebuilt)
{
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
    ASSERT_TRUE(showShell()) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    QQuickWindow* window = loader->window();
    QQuickItem* target = find(QStringLiteral("quickAction_installments"));
    ASSERT_TRUE(target);
    for (int tabs = 0; window->activeFocusItem() == nullptr || window->activeFocusItem()->parentItem() != target->parentItem(); ++tabs) {
        ASSERT_LT(tabs, 50);
        press(Qt::Key_Tab, Qt::NoModifier);
    }
    while (window->activeFocusItem() != target && window->activeFocusItem()->property("index").toInt() < target->property("index").toInt())
        press(Qt::Key_Down, Qt::NoModifier);
    ASSERT_EQ(window->activeFocusItem(), target);
    const QString englishTitle = target->property("item").toMap().value(QStringLiteral("title")).toString();

    workshop().saveSetting(Setting::appLanguage, QStringLiteral("ar"));
    settle();
    EXPECT_EQ(window->activeFocusItem(), target) << focusName(window->activeFocusItem());
    EXPECT_NE(target->property("item").toMap().value(QStringLiteral("title")).toString(), englishTitle);
    EXPECT_TRUE(target->property("visualFocus").toBool());
    // Back in the group, Tab leaves it for the next group and Shift+Tab comes back to the same
    // action, not to the group's first.
    press(Qt::Key_Tab, Qt::NoModifier);
    EXPECT_NE(window->activeFocusItem()->parentItem(), target->parentItem());
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(window->activeFocusItem(), target) << focusName(window->activeFocusItem());
    loader->expectNoWarnings();
}

// One shortcut of the table and what it must leave on screen, from wherever it is pressed.
struct ShortcutCase
{
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    int section;               // the section it selects; -1: none
    const char* pane;          // the pane it opens
    const char* pushedPage;    // the page it pushes over the shell
    const char* popup;         // the dialog or sheet it opens
};

constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;

const ShortcutCase kShortcuts[] = {
    {"Ctrl1", Qt::Key_1, kCtrl, 0, "", "", ""},
    {"Ctrl2", Qt::Key_2, kCtrl, 1, "", "", ""},
    {"Ctrl3", Qt::Key_3, kCtrl, 2, "", "", ""},
    {"Ctrl4", Qt::Key_4, kCtrl, 3, "", "", ""},
    {"Ctrl5", Qt::Key_5, kCtrl, 4, "", "", ""},
    {"Ctrl6", Qt::Key_6, kCtrl, 5, "", "", ""},
    {"Ctrl7", Qt::Key_7, kCtrl, -1, "", "productLocationsPage", ""},
    {"Ctrl8", Qt::Key_8, kCtrl, -1, "", "debtsPage", ""},
    {"Ctrl9", Qt::Key_9, kCtrl, -1, "", "", "lowStockAlertsSheet"},
    {"CtrlN", Qt::Key_N, kCtrl, -1, "", "deviceFormPage", ""},
    {"CtrlA", Qt::Key_A, kCtrl, -1, "", "customerFormPage", ""},
    {"CtrlI", Qt::Key_I, kCtrl, -1, "", "inventoryItemFormPage", ""},
    {"CtrlE", Qt::Key_E, kCtrl, -1, "", "expensesPage", ""},
    {"CtrlComma", Qt::Key_Comma, kCtrl, -1, "settings", "", ""},
    {"CtrlSlash", Qt::Key_Slash, kCtrl, -1, "", "", "keyboardShortcutsDialog"},
    {"Esc", Qt::Key_Escape, Qt::NoModifier, 0, "", "", ""},
};

struct PlaceCase
{
    const char* language;
    ShellPlace place;
};
void PrintTo(const PlaceCase& c, std::ostream* os)
{
    *os << c.language << "-" << placeName(c.place);
}

class ShortcutsEverywhere : public FullShell, public ::testing::WithParamInterface<PlaceCase>
{
protected:
    void SetUp() override
    {
        FullShell::SetUp();
        workshop().saveSetting(Setting::appLanguage, QString::fromLatin1(GetParam().language));
        workshop().saveSetting(Setting::countryCode, QStringLiteral("IQ"));
        workshop().saveSetting(Setting::tivranoSectionEnabledRemote, true);
    }
};

// Every shortcut of the table, pressed where the user is (with the focus in the first text
// field there, as a search field takes it), does what the table says: the header and the
// body show the section or pane asked for, or the page or sheet asked for opens. A field
// keeps what it uses itself: Ctrl+A selects its text and Esc stays with it.
TEST_P(ShortcutsEverywhere, EveryShortcutDoesWhatTheTableSays)
{
    const ShellPlace& place = GetParam().place;
    ASSERT_TRUE(showShell()) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    for (const ShortcutCase& shortcut : kShortcuts) {
        for (const bool inField : {true, false}) {
            const std::string when = placeName(place) + ", " + shortcut.name + (inField ? " in a text field" : "");
            clearAbove();
            go(place);
            QQuickItem* field = nullptr;
            if (inField) {
                field = focusATextField();
                if (!field)
                    continue;  // nothing to type in here
            } else {
                // A plain item inside the shortcut scope: the scope itself would hand the focus
                // back to the field it last held.
                QQuickItem* view = find(QStringLiteral("desktopShellView"));
                ASSERT_TRUE(view);
                view->forceActiveFocus();
                ASSERT_TRUE(view->hasActiveFocus()) << when;
            }
            const QString typed = field ? field->property("text").toString() : QString();
            press(shortcut.key, shortcut.modifiers);

            const bool fieldKeepsIt = field && (shortcut.key == Qt::Key_A || shortcut.key == Qt::Key_Escape);
            if (fieldKeepsIt) {
                EXPECT_EQ(depth(), 1) << when;
                EXPECT_TRUE(field->hasActiveFocus()) << when;
                if (shortcut.key == Qt::Key_A) {
                    EXPECT_EQ(field->property("selectedText").toString(), typed) << when;
                }
                expectShown(place, when);
            } else if (shortcut.section >= 0) {
                expectShown({shortcut.section, {}}, when);
            } else if (*shortcut.pane) {
                expectShown({-1, QString::fromLatin1(shortcut.pane)}, when);
            } else if (*shortcut.pushedPage) {
                ASSERT_EQ(depth(), 2) << when;
                EXPECT_EQ(top()->objectName(), QLatin1String(shortcut.pushedPage)) << when;
            } else {
                EXPECT_TRUE(anyPopupOpen(QString::fromLatin1(shortcut.popup))) << when;
            }
        }
    }
    clearAbove();
    loader->expectNoWarnings();
}

// The road a new user took: a ticket opened from the devices list, Back, and the shortcuts
// still work though the list's search field has the focus again; then the ticket is deleted
// from its page with the dialog's own button, and it is gone from the store and the list.
TEST_F(FullShell, BackToDevicesKeepsTheShortcutsAndDeleteDeletesTheTicket)
{
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
    DeviceModel d = records::device(QStringLiteral("10000031"), QStringLiteral("Sara"), QStringLiteral("07701234567"),
                                    QStringLiteral("iPhone 12"), QStringLiteral("Screen"));
    d.estimatedCost = 100;
    d.createdAt = clock.nowMs();
    d.updatedAt = clock.nowMs();
    AppDatabase::instance().tickets().insertDevice(d);
    ASSERT_TRUE(showShell()) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    go({1, {}});
    QQuickItem* search = find(QStringLiteral("devicesSearchField"));
    ASSERT_TRUE(search);
    click(search);
    ASSERT_TRUE(search->hasActiveFocus());

    for (int round = 0; round < 2; ++round) {
        click(find(QStringLiteral("deviceCard")));
        ASSERT_EQ(depth(), 2);
        ASSERT_EQ(top()->objectName(), QStringLiteral("deviceDetailsPage"));
        click(find(QStringLiteral("backButton")));
        ASSERT_EQ(depth(), 1);
        press(Qt::Key_1, Qt::ControlModifier);
        expectShown({0, {}}, "Ctrl+1 after Back");
        press(Qt::Key_2, Qt::ControlModifier);
        expectShown({1, {}}, "Ctrl+2 after Back");
    }

    click(find(QStringLiteral("deviceCard")));
    ASSERT_EQ(depth(), 2);
    click(find(QStringLiteral("deletePill")));
    click(find(QStringLiteral("confirmDeleteButton")));
    EXPECT_EQ(AppDatabase::instance().database().queryCount(QStringLiteral("SELECT COUNT(*) FROM devices")), 0);
    EXPECT_TRUE(workshop().lists().tickets().devices().empty());
    EXPECT_EQ(depth(), 1) << "the deleted ticket's page closes";
    loader->expectNoWarnings();
}

// The home screen's figures stay whole in every language at the common widths, a workshop's
// total debts in the hundreds of millions of dinars among them.
TEST_P(FullShellLanguages, HomeFiguresStayWholeAtCommonWidths)
{
    for (int i = 0; i < 3; ++i) {
        DeviceModel d;
        d.ticketId = QStringLiteral("1000005%1").arg(i);
        d.customerName = QStringLiteral("Sara %1").arg(i);
        d.customerPhone = QStringLiteral("0770123456%1").arg(i);
        d.deviceModel = QStringLiteral("iPhone 15 Pro Max");
        d.estimatedCost = 48'765'432;
        d.status = 3;
        d.createdAt = clock.nowMs();
        d.updatedAt = clock.nowMs();
        AppDatabase::instance().tickets().insertDevice(d);
    }
    workshop().saveSetting(Setting::currencyCode, QStringLiteral("IQD"));
    ASSERT_TRUE(showShell(1366, 820)) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    // At the common widths, with the sidebar and with it folded: the canvas lays its cards in
    // two columns where it has the room, and the tiles narrow.
    for (const int width : {1366, 1600, 1920}) {
      for (const bool folded : {false, true}) {
        SCOPED_TRACE(std::to_string(width) + (folded ? " sidebar folded" : " sidebar"));
        loader->window()->resize(width, 900);
        layout()->setProperty("sidebarCollapsed", folded);
        settle();
        const QList<QQuickItem*> figures = loader->findAll(QStringLiteral("statFigure"));
        ASSERT_GE(figures.size(), 8);
        bool large = false;
        for (QQuickItem* figure : figures) {
            const QString text = figure->property("text").toString();
            large = large || text.size() >= 10;
            EXPECT_FALSE(figure->property("truncated").toBool()) << text.toStdString();
        }
        EXPECT_TRUE(large) << "no figure long enough to test";
      }
    }
    loader->expectNoWarnings();
}

// The header's update chip shows what the composed updater knows: nothing checked yet, then
// the newer release the vendor's site offers, with its version as the short label.
TEST_F(FullShell, UpdateChipFollowsTheUpdaterOfTheComposition)
{
    StandinBackend* backend = nullptr;
    KORVANTA_RESET_STANDIN(backend);
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
    ASSERT_TRUE(showShell(1500, 900)) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    QQuickItem* chip = find(QStringLiteral("updateChip"));
    ASSERT_TRUE(chip);
    EXPECT_EQ(chip->property("label").toString(), QStringLiteral("Not checked yet"));

    DesktopUpdateOperations* updater = composition->composition.context().find<DesktopUpdateOperations>();
    ASSERT_TRUE(updater);
    updater->setVendorSiteBase(backend->origin());
    updater->setInstalledRelease(QStringLiteral("1.3.0"), QStringLiteral("40"));
    const std::optional<DesktopUpdateInfo> found = waitForReply(updater->checkForDesktopUpdate(false));
    ASSERT_TRUE(found);
    settle();
    EXPECT_EQ(chip->property("label").toString(),
              QStringLiteral("Update available: %1+%2").arg(found->version).arg(found->build));
    EXPECT_EQ(chip->property("shortLabel").toString(), found->version);
    loader->expectNoWarnings();
}

// The home header's chips stay on one line in every language at 1,366 pixels: where their whole
// labels do not fit (Kurdish), each shows its short label, the full one its tooltip and name.
TEST_F(FullShell, HeaderChipsStayOnOneLineInEveryLanguage)
{
    for (const char* language : {"ckb", "ar", "en"}) {
        SCOPED_TRACE(language);
        workshop().saveSetting(Setting::appLanguage, QString::fromLatin1(language));
        if (!root) {
            ASSERT_TRUE(showShell(1366, 820)) << loader->warnings().join(QLatin1Char('\n')).toStdString();
        }
        settle();
        QList<qreal> tops;
        for (const char* chip : {"alertsChip", "updateChip", "installIdChip", "shortcutsChip"}) {
            QQuickItem* item = find(QString::fromLatin1(chip));
            if (!item || !item->isVisible())
                continue;
            tops << item->mapToScene(QPointF(0, 0)).y();
            EXPECT_FALSE(item->property("label").toString().isEmpty()) << chip;
        }
        ASSERT_GE(tops.size(), 3);
        for (qreal top : tops)
            EXPECT_DOUBLE_EQ(top, tops.first()) << "a chip went to a second line";
    }
    loader->expectNoWarnings();
}

// The sidebar's entries stay whole in every language at the common sizes: a quick action's
// title that its badge leaves too little room for (Kurdish "Tools Store" beside "Store") takes
// a second line, and no section's label is cut.
TEST_F(FullShell, SidebarEntriesStayWholeInEveryLanguage)
{
    for (const char* language : {"ckb", "ar", "en"}) {
        SCOPED_TRACE(language);
        workshop().saveSetting(Setting::appLanguage, QString::fromLatin1(language));
        if (!root) {
            ASSERT_TRUE(showShell(1366, 768)) << loader->warnings().join(QLatin1Char('\n')).toStdString();
        }
        for (const QSize size : {QSize(1220, 700), QSize(1366, 768), QSize(1500, 900), QSize(1920, 1080)}) {
            SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
            loader->window()->resize(size);
            settle();
            QQuickItem* sidebar = find(QStringLiteral("desktopSidebar"));
            ASSERT_TRUE(sidebar && sidebar->isVisible());
            int titles = 0;
            std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
                if (!item->isVisible())
                    return;
                if (item->inherits("QQuickText") && !item->property("text").toString().isEmpty()) {
                    ++titles;
                    EXPECT_FALSE(item->property("truncated").toBool()) << item->property("text").toString().toStdString();
                }
                for (QQuickItem* child : item->childItems())
                    walk(child);
            };
            walk(sidebar);
            EXPECT_GT(titles, 20);
            const QList<QQuickItem*> quickTitles = loader->findAll(QStringLiteral("quickActionTitle"));
            ASSERT_FALSE(quickTitles.isEmpty());
        }
    }
    loader->expectNoWarnings();
}

// "Copy customer tracking link" on a ticket's card and "Copy tracking link" on its page put the
// ticket's public page on the clipboard and say so, in the application as it is composed.
TEST_F(FullShell, TicketCardAndPageCopyTheTrackingLink)
{
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
    DeviceModel d = records::device(QStringLiteral("10000042"), QStringLiteral("Sara"), QStringLiteral("07701234567"),
                                    QStringLiteral("iPhone 12"), QStringLiteral("Screen"));
    d.createdAt = clock.nowMs();
    d.updatedAt = clock.nowMs();
    AppDatabase::instance().tickets().insertDevice(d);
    ASSERT_TRUE(showShell()) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    go({1, {}});
    QSignalSpy snacks(workshop().feedback(), &WorkshopFeedback::snackRequested);

    for (const char* button : {"copyLinkButton", "trackingButton"}) {
        QGuiApplication::clipboard()->clear();
        if (QLatin1String(button) == QLatin1String("trackingButton")) {
            click(find(QStringLiteral("deviceCard")));
            ASSERT_EQ(top()->objectName(), QStringLiteral("deviceDetailsPage"));
        }
        snacks.clear();
        QQuickItem* copy = find(QString::fromLatin1(button));
        ASSERT_TRUE(copy) << button;
        if (insideWindow(copy)) {
            click(copy);
        } else {
            // Below the fold of the details page: pressed from the keyboard as a person tabbing to it.
            copy->forceActiveFocus(Qt::TabFocusReason);
            press(Qt::Key_Space, Qt::NoModifier);
        }
        const QString link = QGuiApplication::clipboard()->text();
        EXPECT_TRUE(link.contains(QStringLiteral("/track/?ticket=10000042"))) << button << ": " << link.toStdString();
        ASSERT_EQ(snacks.size(), 1) << button;
        EXPECT_EQ(snacks.constFirst().at(1).toString(), QStringLiteral("Tracking link copied")) << button;
        EXPECT_FALSE(snacks.constFirst().at(2).toBool()) << button;
    }
    loader->expectNoWarnings();
}

// In the application as composed, every Settings tile says what it holds: none says the
// feature is not there while its page works (the feedback form brings no line of its own).
TEST_P(FullShellLanguages, EverySettingsTileSaysWhatItHolds)
{
    ASSERT_TRUE(showShell()) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    go({-1, QStringLiteral("settings")});
    const QString unavailable = workshop().tr(QStringLiteral("هذه الميزة غير متوفرة في هذه النسخة بعد"),
                                              QStringLiteral("This feature is not available in this version yet"));
    const QList<QQuickItem*> summaries = loader->findAll(QStringLiteral("tileSummary"));
    ASSERT_GE(summaries.size(), 10);
    for (QQuickItem* summary : summaries) {
        EXPECT_NE(summary->property("text").toString(), unavailable) << summary->parentItem()->objectName().toStdString();
    }
    QQuickItem* feedback = find(QStringLiteral("feedbackTile"));
    ASSERT_TRUE(feedback);
    QQuickItem* line = feedback->findChild<QQuickItem*>(QStringLiteral("tileSummary"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->property("text").toString(),
              workshop().tr(QStringLiteral("أرسل شكوى أو اقترح ميزة أو تعديل"),
                            QStringLiteral("Send a complaint, feature idea, or change request")));
    loader->expectNoWarnings();
}

// The technicians pane's rows open their dialogs over the shell, where the pane's body is
// loaded into the pane, and the edit is saved.
TEST_F(FullShell, TechniciansPaneRowEditsThroughItsDialog)
{
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
    workshop().saveSetting(Setting::technicianDirectory,
                           QVariantList{QVariantMap{{QStringLiteral("name"), QStringLiteral("Dana")}, {QStringLiteral("phone"), QString()}}});
    ASSERT_TRUE(showShell()) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    go({-1, QStringLiteral("technicians")});
    ASSERT_TRUE(find(QStringLiteral("desktopTechniciansPaneBody")));
    click(find(QStringLiteral("rowEditButton")));
    QQuickItem* name = find(QStringLiteral("firstField"));
    ASSERT_TRUE(name && name->isVisible());
    EXPECT_EQ(name->property("text").toString(), QStringLiteral("Dana"));
    name->setProperty("text", QStringLiteral("Dana K"));
    click(find(QStringLiteral("confirmButton")));
    EXPECT_EQ(AppDatabase::instance().getSettings().value(QStringLiteral("technicianDirectoryJson")),
              QStringLiteral(R"([{"name":"Dana K","phone":""}])"));
    loader->expectNoWarnings();
}

// The invitation to the official page, answered with its own "Later" button once the shell
// is on screen: the answer is stored and the dialog is gone.
TEST_F(FullShell, OfficialPagePromptLaterButtonStoresTheAnswer)
{
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
    workshop().saveSetting(Setting::officialPagePromptShownAtMs, 0);
    ASSERT_TRUE(showShell()) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    timers.advance(OfficialPagePrompt::kDelayMs);
    settle();
    QObject* dialog = root->findChild<QObject*>(QStringLiteral("officialPagePromptDialog"));
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->property("visible").toBool());
    click(find(QStringLiteral("laterButton")));
    EXPECT_FALSE(dialog->property("visible").toBool());
    EXPECT_EQ(workshop().settings().startup().officialPagePromptShownAtMs(), clock.nowMs());
    EXPECT_EQ(storedSettings().value(QStringLiteral("officialPagePromptShownAtMs")), QString::number(clock.nowMs()));
    loader->expectNoWarnings();
}

// The application's window builds what only later pages need (the print previews, the
// spare-parts page's requests) after its first frame, not before it; then it serves them.
TEST_F(FullShell, ApplicationWindowServesThePagesOnceItsFirstFrameIsUp)
{
    startUp();
    loader = std::make_unique<QmlLoader>();
    root = loader->load(QUrl(QStringLiteral("qrc:/Korvanta/App/Main.qml")));
    ASSERT_TRUE(root) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    QObject* services = root->findChild<QObject*>(QStringLiteral("appServices"));
    ASSERT_TRUE(services);
    EXPECT_FALSE(services->property("active").toBool()) << "nothing of theirs before the first frame";

    QSignalSpy loaded(services, SIGNAL(loaded()));
    ASSERT_TRUE(loaded.wait(10000));
    EXPECT_TRUE(services->property("item").value<QObject*>());
    settle();

    QObject* pages = root->findChild<QObject*>(QStringLiteral("pageStack"));
    ASSERT_TRUE(pages);
    const int depthBefore = pages->property("depth").toInt();
    Q_EMIT InventoryOperations::qmlInstance()->inventoryPageRequested();
    settle();
    EXPECT_EQ(pages->property("depth").toInt(), depthBefore + 1);
    loader->expectNoWarnings();
}

// The start-up as main runs it (the window with its splash first, then the load, the shell
// built when the lists are in) works out the first screen's figures once: the home's, the
// debts' (from every row of the ticket and sale lists) and the quick actions with their
// badges. A figure worked out on the empty lists and again on the read ones, or again when a
// later list or badge arrives, costs the start-up its time twice. Once that screen is up, the
// debts list itself is built (one more walk of the rows, so that the first payment follows a
// built list); a write after it works the home's figures out once more.
TEST_F(FullShell, TheStartUpWorksOutEachFirstScreenFigureOnce)
{
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
    DeviceModel owed = records::device(QStringLiteral("10000061"), QStringLiteral("Sara"), QStringLiteral("07701234561"),
                                       QStringLiteral("iPhone 12"), QStringLiteral("Screen"));
    owed.estimatedCost = 100;
    owed.status = 3;
    owed.createdAt = clock.nowMs();
    owed.updatedAt = clock.nowMs();
    AppDatabase::instance().tickets().insertDevice(owed);

    DebtOperations* debts = DebtOperations::qmlInstance();
    ASSERT_TRUE(debts);
    // Read as main reads its ready moment: a turn after the load is done and the shell built,
    // connected before the window is, as main connects it.
    struct Counts
    {
        int home = -1;
        int debtWalks = -1;
        int actions = -1;
    };
    Counts atReady;
    const auto counts = [this, debts] {
        Counts now;
        if (auto* home = root->findChild<HomeDashboardState*>(QStringLiteral("homeDashboard")))
            now.home = home->figureBuilds();
        if (auto* layout = root->findChild<DesktopShellLayout*>(QStringLiteral("shellLayout")))
            now.actions = layout->lists()->actionBuilds();
        now.debtWalks = debts->wholeWalks();
        return now;
    };
    QObject readiness;
    QObject::connect(
        &workshop().status(), &WorkshopStatus::isBootstrappedChanged, &readiness,
        [this, &atReady, &counts] {
            if (workshop().status().isBootstrapped())
                atReady = counts();
        },
        Qt::QueuedConnection);
    loader = std::make_unique<QmlLoader>();
    root = loader->load(QUrl(QStringLiteral("qrc:/Korvanta/App/Main.qml")));
    ASSERT_TRUE(root) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    ASSERT_FALSE(root->findChild<HomeDashboardState*>()) << "the shell waits for the lists";
    startUp();
    settle();
    EXPECT_EQ(atReady.home, 1);
    EXPECT_EQ(atReady.debtWalks, 1);
    EXPECT_EQ(atReady.actions, 1);
    const Counts settled = counts();
    EXPECT_EQ(settled.home, 1);
    EXPECT_EQ(settled.debtWalks, 2) << "the debts list is built once the first screen is up";
    EXPECT_EQ(settled.actions, 1);
    auto* home = root->findChild<HomeDashboardState*>(QStringLiteral("homeDashboard"));
    ASSERT_TRUE(home);
    EXPECT_EQ(home->statTiles().value(0).toMap().value(QStringLiteral("value")).toString(), QStringLiteral("1"))
        << "the open debts tile counts the delivered ticket that owes";

    const DebtEntry* entry = debts->findEntry(DebtSourceType::Device, owed.ticketId);
    ASSERT_TRUE(entry);
    ASSERT_TRUE(debts->recordPayment(*entry, 100));
    settle();
    EXPECT_EQ(home->figureBuilds(), 2);
    EXPECT_EQ(debts->wholeWalks(), 2) << "a payment patches the built list";
    EXPECT_EQ(home->statTiles().value(0).toMap().value(QStringLiteral("value")).toString(), QStringLiteral("0"));
    loader->expectNoWarnings();
}

// The main shell builds every host a feature registered over it, once its first frame is up,
// each in its own loader, and only those.
TEST_F(FullShell, EveryRegisteredHostIsBuiltOverTheShellOnceItsFirstFrameIsUp)
{
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
    ASSERT_TRUE(showShell()) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    QStringList hosts = ShellRegistry::instance().hosts();
    hosts.sort();
    EXPECT_EQ(hosts, (QStringList{QStringLiteral("reportPrintsHost"), QStringLiteral("retailBackofficeOpener"),
                                  QStringLiteral("roadmapSheetHost"), QStringLiteral("settingsDirectoriesHost"),
                                  QStringLiteral("sparePartsSheets"), QStringLiteral("tivranoPageOpener"),
                                  QStringLiteral("whatsappCenterOpener")}));
    for (const QString& host : hosts) {
        QQuickItem* hostLoader = find(host + QStringLiteral("Loader"));
        ASSERT_TRUE(hostLoader) << host.toStdString();
        EXPECT_EQ(hostLoader->property("source").toUrl(), QUrl(ShellRegistry::instance().sectionPage(host))) << host.toStdString();
        EXPECT_TRUE(hostLoader->property("item").value<QObject*>()) << host.toStdString() << " is not built";
    }
    // A host's sheet is built when it is first asked for, not with the host, and is then
    // found from the page by name, as the shortcuts' sheets are.
    EXPECT_FALSE(root->findChild<QObject*>(QStringLiteral("lowStockAlertsSheet")));
    Q_EMIT InventoryOperations::qmlInstance()->shellActionRequested(ShellAction::LowStockAlerts);
    settle();
    QObject* alerts = root->findChild<QObject*>(QStringLiteral("lowStockAlertsSheet"));
    ASSERT_TRUE(alerts);
    EXPECT_TRUE(alerts->property("visible").toBool());
    loader->expectNoWarnings();
}

std::vector<PlaceCase> placeCases()
{
    // The cases are made before any composition: the panes the modules give are taken from
    // the modules' own lists, in the order the composed shell shows them.
    RegisteredPanes receivables{ReceivablesModule::shellPanes()};
    MiddleFeaturePanes middle;
    RegisteredPanes whatsapp{WhatsappModule::shellPanes()};
    RegisteredPanes rates{RatesModule::shellPanes()};
    RegisteredPanes settings{SettingsModule::shellPanes()};
    std::vector<PlaceCase> cases;
    for (const char* language : {"ar", "en", "ckb"}) {
        for (int section = 0; section < 6; ++section)
            cases.push_back({language, {section, {}}});
        for (const UtilityPane& pane : utilityPanes())
            cases.push_back({language, {-1, pane.value}});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Places, ShortcutsEverywhere, ::testing::ValuesIn(placeCases()),
                         [](const ::testing::TestParamInfo<PlaceCase>& info) {
                             return std::string(info.param.language) + "_" + placeName(info.param.place);
                         });

INSTANTIATE_TEST_SUITE_P(Languages, FullShellLanguages, ::testing::Values("ar", "en", "ckb"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace

