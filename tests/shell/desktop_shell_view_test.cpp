#include "shell/desktop_shell_layout.h"

#include "compatibility/compatibility_module.h"
#include "inspection/inspection_module.h"
#include "shell/shell_entries.h"
#include "inventory/inventory_module.h"
#include "promotions/promotions_module.h"
#include "rates/rates_module.h"
#include "rates/rates_operations.h"
#include "settings/settings_module.h"
#include "support/page_look.h"
#include "whatsapp/whatsapp_module.h"
#include "whatsapp/messages/whatsapp_link.h"
#include "receivables/receivables_module.h"
#include "settings/roadmap_operations.h"
#include "shell/registered_panes.h"
#include "shell/shell_first_run.h"
#include "store/store_module.h"
#include "support/workshop_fixture.h"
#include "support/qml_loader.h"
#include "support/looks.h"
#include "support/named_case.h"
#include "technicians/technicians_module.h"
#include "tickets/tickets_module.h"
#include "tools_store/tools_store_module.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuickControls2/QQuickStyle>
#include <QtTest/QTest>

#include <memory>
#include <optional>
#include <ostream>

namespace {

void clickCentre(QQuickWindow* window, QQuickItem* item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

class ShellViewBase : public WorkshopFixture
{
protected:
    void SetUp() override
    {
        WorkshopFixture::SetUp();
        prepareShellFirstRun(workshop());
        // The roadmap pane shows the roadmap these hold (the built-in one here).
        roadmap = std::make_unique<RoadmapOperations>(workshop());
        RoadmapOperations::setQmlInstance(roadmap.get());
        whatsappLink = std::make_unique<WhatsappLink>(workshop());
        ratesOperations = std::make_unique<RatesOperations>(workshop());
        whatsapp.emplace(WhatsappModule::shellPanes(*whatsappLink));
        rates.emplace(RatesModule::shellPanes(*ratesOperations));
    }
    void TearDown() override
    {
        rates.reset();
        whatsapp.reset();
        ratesOperations.reset();
        whatsappLink.reset();
        RoadmapOperations::setQmlInstance(nullptr);
        roadmap.reset();
        WorkshopFixture::TearDown();
    }
    std::unique_ptr<RoadmapOperations> roadmap;
    // The receivables' and promotions' panes, as their modules give them, without their pages.
    RegisteredPanes receivables{ReceivablesModule::shellPanes()};
    MiddleFeaturePanes middle;
    // Over the controller's WhatsApp state and Tivrano gate, set up with it.
    // The link and the quotes' gate the two panes read, as their modules provide them.
    std::unique_ptr<WhatsappLink> whatsappLink;
    std::unique_ptr<RatesOperations> ratesOperations;
    std::optional<RegisteredPanes> whatsapp;
    std::optional<RegisteredPanes> rates;
    RegisteredPanes settings{SettingsModule::shellPanes()};
    QObject* loadShell(QmlLoader& loader, int width, int height)
    {
        QObject* shell = loader.load(QUrl(QStringLiteral("qrc:/Korvanta/Shell/MainShell.qml")), {}, width, height);
        loader.settle();
        return shell;
    }
    void resize(QmlLoader& loader, QObject* shell, int width, int height)
    {
        loader.window()->resize(width, height);
        qobject_cast<QQuickItem*>(shell)->setSize(QSizeF(width, height));
        loader.settle();
    }
    DesktopShellLayout* layoutOf(QObject* shell) { return shell->findChild<DesktopShellLayout*>(QStringLiteral("shellLayout")); }
};

// --- the frame as the window is resized ------------------------------------------------------

struct WidthCase : NamedCase
{
    int width;
    bool sidebar;
    double sidebarWidth;
};
class ShellViewWidths : public ShellViewBase, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(ShellViewWidths, ShowTheSidebarOrTheDeck)
{
    QmlLoader loader;
    QObject* shell = loadShell(loader, 1600, 900);
    ASSERT_TRUE(shell) << loader.warnings().join(QLatin1Char('\n')).toStdString();
    resize(loader, shell, GetParam().width, 900);
    QQuickItem* sidebar = loader.find(QStringLiteral("desktopSidebar"));
    QQuickItem* deck = loader.find(QStringLiteral("desktopCommandDeck"));
    EXPECT_EQ(sidebar != nullptr, GetParam().sidebar);
    EXPECT_EQ(deck != nullptr, !GetParam().sidebar);
    if (sidebar) {
        // The width animates towards its target.
        EXPECT_EQ(sidebar->property("sizes").value<SidebarSizes>().width, GetParam().sidebarWidth);
        EXPECT_EQ(layoutOf(shell)->frame()->sidebarWidth(), GetParam().sidebarWidth);
    }
    loader.expectNoWarnings();
}

INSTANTIATE_TEST_SUITE_P(Widths, ShellViewWidths, ::testing::Values(
    WidthCase{"Deck1219", 1219, false, 0},
    WidthCase{"Sidebar1220", 1220, true, 268},
    WidthCase{"Sidebar1379", 1379, true, 268},
    WidthCase{"Sidebar1380", 1380, true, 268},
    WidthCase{"Sidebar1449", 1449, true, 268},
    WidthCase{"Sidebar1450", 1450, true, 286},
    WidthCase{"Sidebar1999", 1999, true, 306},
    WidthCase{"Sidebar2000", 2000, true, 332}),
    CaseName());

TEST_F(ShellViewBase, ChoosingTheSelectedSectionAgainClosesAnOpenPane)
{
    QmlLoader loader;
    QObject* shell = loadShell(loader, 1500, 900);
    ASSERT_TRUE(shell) << loader.warnings().join(QLatin1Char('\n')).toStdString();
    workshop().status().setShellIndex(2);
    loader.settle();

    EXPECT_TRUE(loader.find(QStringLiteral("headerAction_printAllCustomers")));
    QQuickItem* debts = loader.find(QStringLiteral("quickAction_debts"));
    ASSERT_TRUE(debts);
    clickCentre(loader.window(), debts);
    loader.settle();
    EXPECT_EQ(layoutOf(shell)->pane()->effective(), QStringLiteral("debts"));
    ASSERT_TRUE(loader.find(QStringLiteral("panePlaceholder")));
    EXPECT_EQ(loader.find(QStringLiteral("headerTitle"))->property("text").toString(), layoutOf(shell)->pane()->title());
    EXPECT_FALSE(loader.find(QStringLiteral("navTile2"))->property("selected").toBool());
    for (const char* pill : {"headerAction_keyboardShortcuts", "headerAction_lowStockAlerts",
                             "headerAction_printAllCustomers", "headerAction_primaryAdd"})
        EXPECT_FALSE(loader.find(QString::fromLatin1(pill))) << pill << " shows beside a pane";

    EXPECT_FALSE(loader.find(QStringLiteral("shellMetrics"))->isVisible()) << "no figures beside a pane";

    clickCentre(loader.window(), loader.find(QStringLiteral("navTile2")));
    loader.settle();
    EXPECT_FALSE(loader.find(QStringLiteral("panePlaceholder")));
    EXPECT_TRUE(loader.find(QStringLiteral("shellMetrics"))->isVisible());
    EXPECT_TRUE(loader.find(QStringLiteral("navTile2"))->property("selected").toBool());
    EXPECT_EQ(workshop().status().shellIndex(), 2);
    EXPECT_TRUE(loader.find(QStringLiteral("headerAction_printAllCustomers")));
    loader.expectNoWarnings();
}

// The brand's two buttons are the only way a user folds the sidebar: each click flips the
// layout's state, and the brand shows the matching header.
TEST_F(ShellViewBase, TheBrandsButtonsFoldAndUnfoldTheSidebar)
{
    QmlLoader loader;
    QObject* shell = loadShell(loader, 1500, 900);
    ASSERT_TRUE(shell) << loader.warnings().join(QLatin1Char('\n')).toStdString();
    DesktopShellLayout* layout = layoutOf(shell);
    ASSERT_TRUE(layout);
    ASSERT_FALSE(layout->sidebarCollapsed());

    QQuickItem* collapse = loader.find(QStringLiteral("sidebarCollapseButton"));
    ASSERT_TRUE(collapse);
    clickCentre(loader.window(), collapse);
    loader.settle();
    EXPECT_TRUE(layout->sidebarCollapsed());
    EXPECT_TRUE(loader.find(QStringLiteral("sidebarBrandCollapsed"))->isVisible());

    QQuickItem* expand = loader.find(QStringLiteral("sidebarExpandButton"));
    ASSERT_TRUE(expand);
    clickCentre(loader.window(), expand);
    loader.settle();
    EXPECT_FALSE(layout->sidebarCollapsed());
    EXPECT_FALSE(loader.find(QStringLiteral("sidebarBrandCollapsed"))->isVisible());
    loader.expectNoWarnings();
}

// The pane gives way, as it does to the navigation: the header and the body both show the
// section asked for, never the section's title over the pane.
TEST_F(ShellViewBase, AShortcutShowsItsSectionInPlaceOfAnOpenPane)
{
    QmlLoader loader;
    QObject* shell = loadShell(loader, 1500, 900);
    ASSERT_TRUE(shell) << loader.warnings().join(QLatin1Char('\n')).toStdString();
    layoutOf(shell)->pane()->open(QStringLiteral("roadmap"));
    loader.settle();
    QTest::keyClick(loader.window(), Qt::Key_3, Qt::ControlModifier);
    loader.settle();
    EXPECT_EQ(workshop().status().shellIndex(), 2);
    EXPECT_FALSE(layoutOf(shell)->pane()->isOpen());
    EXPECT_FALSE(loader.find(QStringLiteral("roadmapPane")));
    EXPECT_EQ(loader.find(QStringLiteral("headerTitle"))->property("text").toString(), layoutOf(shell)->titles().value(2));
    EXPECT_TRUE(loader.find(QStringLiteral("sectionSlot2"))->isVisible());
    QTest::keyClick(loader.window(), Qt::Key_Slash, Qt::ControlModifier);
    loader.settle();
    // The dialog is a popup, outside the item tree.
    QObject* dialog = shell->findChild<QObject*>(QStringLiteral("keyboardShortcutsDialog"));
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->property("visible").toBool());
    loader.expectNoWarnings();
}

TEST_F(ShellViewBase, DeckChipsOpenPanesAndSections)
{
    QmlLoader loader;
    QObject* shell = loadShell(loader, 1100, 860);
    ASSERT_TRUE(shell) << loader.warnings().join(QLatin1Char('\n')).toStdString();
    clickCentre(loader.window(), loader.find(QStringLiteral("deckAction_warranties")));
    loader.settle();
    EXPECT_EQ(layoutOf(shell)->pane()->effective(), QStringLiteral("warranties"));
    clickCentre(loader.window(), loader.find(QStringLiteral("deckNavChip3")));
    loader.settle();
    EXPECT_FALSE(layoutOf(shell)->pane()->isOpen());
    EXPECT_EQ(workshop().status().shellIndex(), 3);
    loader.expectNoWarnings();
}

// --- the frame fits the window --------------------------------------------------------------

QRectF sceneBox(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Settles until the item's box holds still: the sidebar eases into its width over a fixed time,
// and on a loaded machine a few frames may come before the easing has ended.
QRectF settledBox(QmlLoader& loader, const QQuickItem* item)
{
    QElapsedTimer waited;
    waited.start();
    QRectF box = sceneBox(item);
    for (;;) {
        QTest::qWait(20);
        loader.settle();
        const QRectF now = sceneBox(item);
        if (now == box || waited.elapsed() > 3000)
            return now;
        box = now;
    }
}

struct WindowFitCase : NamedCase
{
    int width;
    int height;
    bool sidebar;
    double contentShare;  // the least of the window's height the content area keeps
};
class ShellFrameFits : public ShellViewBase, public ::testing::WithParamInterface<WindowFitCase> {};

// The sidebar's list scrolls under its brand header and is cut at the rule below it; the
// command deck leaves the page under it most of a short window and scrolls its actions.
TEST_P(ShellFrameFits, TheSidebarClipsUnderItsHeaderAndTheDeckKeepsToItsShare)
{
    const WindowFitCase& row = GetParam();
    QmlLoader loader;
    QObject* shell = loadShell(loader, row.width, row.height);
    ASSERT_TRUE(shell) << loader.warnings().join(QLatin1Char('\n')).toStdString();
    workshop().status().setShellIndex(3);
    loader.settle();
    if (row.sidebar) {
        QQuickItem* list = loader.find(QStringLiteral("sidebarList"));
        QQuickItem* brand = loader.find(QStringLiteral("sidebarBrandHeader"));
        ASSERT_TRUE(list);
        ASSERT_TRUE(brand);
        EXPECT_TRUE(list->clip()) << "scrolled tiles would draw over the brand header";
        EXPECT_GE(sceneBox(list).top(), sceneBox(brand).bottom());
        // Scrolled to its end, the first tile has left the list's view upwards, where the clip
        // cuts it off, and the brand header has not moved.
        const QRectF brandBefore = settledBox(loader, brand);
        const double listContent = list->property("contentHeight").toDouble();
        list->setProperty("contentY", std::max(0.0, listContent - list->height()));
        loader.settle();
        // Within half a pixel: the layout may settle its fractional widths meanwhile.
        const QRectF brandAfter = settledBox(loader, brand);
        EXPECT_NEAR(brandAfter.top(), brandBefore.top(), 0.5);
        EXPECT_NEAR(brandAfter.left(), brandBefore.left(), 0.5);
        EXPECT_NEAR(brandAfter.bottom(), brandBefore.bottom(), 0.5);
        EXPECT_NEAR(brandAfter.right(), brandBefore.right(), 0.5);
        if (listContent > list->height() + 1) {
            QQuickItem* first = loader.find(QStringLiteral("navTile0"));
            ASSERT_TRUE(first);
            EXPECT_LT(sceneBox(first).top(), sceneBox(list).top());
        }
    } else {
        QQuickItem* deck = loader.find(QStringLiteral("desktopCommandDeck"));
        ASSERT_TRUE(deck);
        // Its share, unless that would not hold the brand, the sections and one row of actions.
        EXPECT_LE(deck->height(), std::max(kDeckHeightShare * row.height, deck->property("smallestHeight").toDouble()) + 1)
            << deck->height() << " of a window " << row.height << " high";
        EXPECT_LE(deck->height(), 0.3 * row.height);
        QQuickItem* actions = loader.find(QStringLiteral("deckActions"));
        ASSERT_TRUE(actions);
        EXPECT_TRUE(actions->clip());
        EXPECT_GT(actions->height(), 0);
        // Every quick action can still be reached: the last one scrolls into the deck's view.
        actions->setProperty("contentY",
                             std::max(0.0, actions->property("contentHeight").toDouble() - actions->height()));
        loader.settle();
        QQuickItem* last = loader.find(QStringLiteral("deckAction_feedback"));
        ASSERT_TRUE(last);
        const QRectF view = sceneBox(actions).adjusted(-0.5, -0.5, 0.5, 0.5);
        EXPECT_TRUE(view.contains(sceneBox(last)));
        QQuickItem* content = loader.find(QStringLiteral("shellContent"));
        ASSERT_TRUE(content);
        EXPECT_GE(content->height(), row.contentShare * row.height) << "the page under the deck keeps too little";
    }
    loader.expectNoWarnings();
}

INSTANTIATE_TEST_SUITE_P(Windows, ShellFrameFits, ::testing::Values(
    WindowFitCase{"FirstSize1366x820", 1366, 820, true, 0},
    WindowFitCase{"Laptop1024x700", 1024, 700, false, 0.4},
    WindowFitCase{"Narrow900x640", 900, 640, false, 0.33},
    WindowFitCase{"FullHd1920x1080", 1920, 1080, true, 0}),
    CaseName());

// --- an entry added from outside ------------------------------------------------------------

// A feature adds its pane in one entry of the shell's table: the sidebar shows its action, the
// home canvas its quick action in the place it asks for, and choosing either loads the
// feature's own page into the content area.
TEST_F(ShellViewBase, AnEntryAddedFromOutsideIsAPaneAnActionAndAQuickAction)
{
    const QString pagePath = path(QStringLiteral("LoyaltyPage.qml"));
    QFile page(pagePath);
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("import QtQuick\nItem { objectName: \"loyaltyPage\"; property real windowWidth; property QtObject host }\n");
    page.close();

    ShellEntry entry;
    entry.key = QStringLiteral("loyalty");
    entry.title = {QStringLiteral("نقاط الولاء"), QStringLiteral("Loyalty points")};
    entry.icon = QStringLiteral("gift");
    entry.accent = QColor(QStringLiteral("#BE185D"));
    entry.page = QUrl::fromLocalFile(pagePath).toString();
    entry.group = QStringLiteral("growth");
    entry.inGroup = ShellEntryPlace{{}, {QStringLiteral("نقاط الولاء"), QStringLiteral("Loyalty points")},
                                    [](const ShellTranslate&) { return QStringLiteral("7"); }};
    entry.atHome = ShellEntryPlace{{}, {QStringLiteral("نقاط الولاء"), QStringLiteral("Loyalty points")}, {}, 4};
    ShellRegistry::instance().add(entry);
    struct Restore
    {
        ~Restore() { ShellRegistry::instance().remove(ShellKey::entry(QStringLiteral("loyalty"))); }
    } restore;

    QmlLoader loader;
    QObject* shell = loadShell(loader, 1500, 900);
    ASSERT_TRUE(shell) << loader.warnings().join(QLatin1Char('\n')).toStdString();
    DesktopShellLayout* layout = layoutOf(shell);
    ASSERT_TRUE(layout);

    const std::vector<UtilityPane> panes = utilityPanes();
    EXPECT_EQ(panes.back().value, QStringLiteral("loyalty"));
    const std::vector<QuickActionItem>& growth = layout->lists()->groups().at(2).items;
    ASSERT_FALSE(growth.empty());
    EXPECT_EQ(growth.back().key, QStringLiteral("loyalty"));
    EXPECT_EQ(growth.back().badge, QStringLiteral("7"));
    // Home places 1 to 4 are the shell's own; an equal place comes after them.
    ASSERT_GT(layout->lists()->homeItems().size(), 4u);
    EXPECT_EQ(layout->lists()->homeItems().at(4).key, QStringLiteral("loyalty"));
    EXPECT_TRUE(loader.find(QStringLiteral("quickAction4")));

    layout->lists()->openHomeQuickAction(4);
    loader.settle();
    EXPECT_EQ(layout->pane()->effective(), QStringLiteral("loyalty"));
    EXPECT_EQ(layout->headerTitle(), workshop().tr(QStringLiteral("نقاط الولاء"), QStringLiteral("Loyalty points")));
    QQuickItem* loaded = loader.find(QStringLiteral("loyaltyPage"));
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->isVisible());
    EXPECT_GT(loaded->property("windowWidth").toDouble(), 0);

    layout->selectIndex(0);
    loader.settle();
    EXPECT_FALSE(loader.find(QStringLiteral("loyaltyPage")));
    // The sidebar's tile of the entry, in the Growth group, runs it as every tile does.
    ASSERT_TRUE(loader.find(QStringLiteral("quickAction_loyalty")));
    layout->lists()->openQuickAction(QStringLiteral("loyalty"));
    loader.settle();
    EXPECT_EQ(layout->pane()->effective(), QStringLiteral("loyalty"));
    EXPECT_TRUE(loader.find(QStringLiteral("loyaltyPage")));
    loader.expectNoWarnings();
}

// --- every look, every pane, both sidebar forms ----------------------------------------------

class ShellViewLooks : public ShellViewBase, public ::testing::WithParamInterface<Look>
{
protected:
    void SetUp() override
    {
        ShellViewBase::SetUp();
        showInLook(workshop(), GetParam());
        workshop().saveSetting(Setting::countryCode, QStringLiteral("IQ"));
        workshop().saveSetting(Setting::tivranoSectionEnabledRemote, true);
    }
};

TEST_P(ShellViewLooks, EveryPaneAndBothFramesLoadWithoutWarnings)
{
    QmlLoader loader;
    QObject* shell = loadShell(loader, 1500, 760);
    ASSERT_TRUE(shell) << loader.warnings().join(QLatin1Char('\n')).toStdString();
    DesktopShellLayout* layout = layoutOf(shell);
    ASSERT_TRUE(layout);
    for (const UtilityPane& pane : utilityPanes()) {
        layout->pane()->open(pane.value);
        loader.settle();
        EXPECT_EQ(layout->pane()->effective(), pane.value);
        EXPECT_TRUE(loader.find(QStringLiteral("paneSlot"))->isVisible()) << pane.value.toStdString();
    }
    layout->setSidebarCollapsed(!layout->sidebarCollapsed());
    loader.settle();
    EXPECT_TRUE(loader.find(QStringLiteral("sidebarBrandCollapsed"))->isVisible());
    resize(loader, shell, 960, 700);
    EXPECT_TRUE(loader.find(QStringLiteral("desktopCommandDeck")));
    resize(loader, shell, 1920, 1080);
    EXPECT_TRUE(layout->sidebarCollapsed());
    layout->selectIndex(5);
    loader.settle();
    loader.expectNoWarnings();
}

INSTANTIATE_TEST_SUITE_P(Looks, ShellViewLooks, ::testing::ValuesIn(kLooks), LookName());

} // namespace
