#include "support/workshop_fixture.h"
#include "inventory/inventory_module.h"
#include "modularity/app_context.h"
#include "shell/desktop/home_dashboard_state.h"
#include "tickets/ticket_operations.h"
#include "tickets/tickets_module.h"
#include "support/qml_loader.h"
#include "support/named_case.h"
#include "support/records.h"

#include <gtest/gtest.h>

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <memory>
#include <ostream>

namespace {

// What the views do when they are pressed: the rendered items, clicked with the mouse, over a
// real controller and store.
class DesktopViewActions : public WorkshopFixture
{
protected:
    void SetUp() override
    {
        WorkshopFixture::SetUp();
        putSetting(QStringLiteral("dataMigration_ticket8_localPhone_v1"), QStringLiteral("1"));
        putSetting(QStringLiteral("appLanguage"), QStringLiteral("en"));
    }
    void TearDown() override
    {
        if (storeWarningsExpected)
            loader.allowWarnings(QRegularExpression(QStringLiteral("^Table change tracking unavailable")));
        loader.expectNoWarnings();
        context.reset();
        WorkshopFixture::TearDown();
    }

    void addTickets(int count)
    {
        for (int i = 0; i < count; ++i) {
            DeviceModel d = records::ticket(QStringLiteral("3000000%1").arg(i), clock.nowMs() - (i + 1) * 3'600'000LL);
            d.customerPhone = QStringLiteral("0770123456%1").arg(i);
            d.status = 1;
            AppDatabase::instance().tickets().insertDevice(d);
        }
    }

    // Starts the controller, with the tickets' and the inventory's modules installed as the
    // application has them (they give the home figures and own the filters the tiles set), and
    // shows `view` (one item of Korvanta.Desktop) in a page that records what the view asks of
    // the shell.
    void show(const QByteArray& view)
    {
        startUp();
        WorkshopController::setQmlInstance(&workshop());
        AppPlatform platform;
        platform.bringsInOlderData = false;
        platform.readsBackendConfig = false;
        context = std::make_unique<AppContext>(workshop(), platform);
        TicketsModule().install(*context);
        InventoryModule().install(*context);
        state.setWorkshop(&workshop());
        const QByteArray qml = QByteArray("import QtQuick\nimport Korvanta.Desktop\nItem {\n"
                                          "    id: root\n    required property HomeDashboardState dashboard\n"
                                          "    property int selectedIndex: -1\n    property string openedPane\n"
                                          "    property int copies: 0\n")
                               + view + "\n}\n";
        root = loader.loadText(qml, {{QStringLiteral("dashboard"), QVariant::fromValue(&state)}}, 1440, 2000);
        ASSERT_NE(root, nullptr) << loader.warnings().join(QLatin1Char('\n')).toStdString();
        QCoreApplication::processEvents();
    }

    QList<QQuickItem*> items(const QString& objectName) const { return loader.findAll(objectName); }
    QQuickItem* item(const QString& objectName) const { return loader.find(objectName); }
    static int visibleCount(const QList<QQuickItem*>& list)
    {
        return int(std::count_if(list.begin(), list.end(), [](QQuickItem* i) { return i->isVisible(); }));
    }
    void click(QQuickItem* target)
    {
        ASSERT_NE(target, nullptr);
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(loader.window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        QCoreApplication::processEvents();
    }

    // A finger pulling the list down well past the refresh threshold and letting go.
    void pull(QQuickItem* list)
    {
        ASSERT_NE(list, nullptr);
        const QPoint start = list->mapToScene(QPointF(list->width() / 2, 30)).toPoint();
        QTest::mousePress(loader.window(), Qt::LeftButton, Qt::NoModifier, start);
        for (int step = 1; step <= 20; ++step)
            QTest::mouseMove(loader.window(), start + QPoint(0, step * 20));
        QTest::mouseRelease(loader.window(), Qt::LeftButton, Qt::NoModifier, start + QPoint(0, 400));
        QCoreApplication::processEvents();
    }

    std::unique_ptr<AppContext> context;
    HomeDashboardState state;
    QmlLoader loader;
    // A store with a table taken away makes the change tracker say so; nothing else may warn.
    bool storeWarningsExpected = false;
    QObject* root = nullptr;
};

const char* const kCanvas =
    "DesktopHomeCanvas { anchors.fill: parent; dashboard: root.dashboard;"
    " quickActions: [{title: 'New Device', subtitle: 'Create repair', icon: 'plus', color: '#10B981', badge: '   '},"
    "                {title: 'Storehouse', subtitle: 'Products', icon: 'store', color: '#0F766E', badge: '2'}];"
    " onSelectIndexRequested: (index) => root.selectedIndex = index;"
    " onOpenPaneRequested: (pane) => root.openedPane = pane }";

struct TileTapCase : NamedCase
{
    int tile;
    int selectedIndex;  // -1: no section selected
    const char* pane;   // empty: no pane opened
};

class HomeCanvasTileTap : public DesktopViewActions, public ::testing::WithParamInterface<TileTapCase> {};

// A tap reaches the shell as the canvas's own request, whichever way the tile goes.
TEST_P(HomeCanvasTileTap, ReachesTheShell)
{
    show(kCanvas);
    click(item(QStringLiteral("statTile%1").arg(GetParam().tile)));
    EXPECT_EQ(root->property("selectedIndex").toInt(), GetParam().selectedIndex);
    EXPECT_EQ(root->property("openedPane").toString(), QString::fromLatin1(GetParam().pane));
}

INSTANTIATE_TEST_SUITE_P(Tiles, HomeCanvasTileTap, ::testing::Values(
    TileTapCase{"ReadyOpensDevices", 3, 1, ""},
    TileTapCase{"OpenDebtsOpensDebtsPane", 0, -1, "debts"},
    TileTapCase{"WarrantyOpensWarrantiesPane", 5, -1, "warranties"},
    TileTapCase{"StockOpensLowStockPane", 7, -1, "lowStock"}),
    CaseName());

struct PullCase : NamedCase
{
    const char* view;  // named "pulled"
};

class PullToRefresh : public DesktopViewActions, public ::testing::WithParamInterface<PullCase> {};

// Rows written behind the controller's back appear after a pull, the indicator is gone, and
// a second pull works as the first did.
TEST_P(PullToRefresh, ReloadsTheListsEveryTime)
{
    show(GetParam().view);
    QQuickItem* list = item(QStringLiteral("pulled"));
    for (int round = 1; round <= 2; ++round) {
        DeviceModel d = records::ticket(QStringLiteral("4000000%1").arg(round), clock.nowMs());
        AppDatabase::instance().tickets().insertDevice(d);
        ASSERT_EQ(workshop().lists().tickets().devices().size(), std::size_t(round - 1));
        pull(list);
        EXPECT_EQ(workshop().lists().tickets().devices().size(), std::size_t(round)) << "pull " << round;
        EXPECT_EQ(state.latestDevices().size(), round) << "pull " << round;
        EXPECT_FALSE(state.refreshing());
        QQuickItem* indicator = item(QStringLiteral("refreshIndicator"));
        ASSERT_NE(indicator, nullptr);
        EXPECT_FALSE(indicator->isVisible());
    }
}

// A store that refuses the reload shows the error instead of throwing into the view, the
// pull is not left stuck, and the next pull reads what the store holds again.
TEST_P(PullToRefresh, RefusedReloadShowsErrorAndTheNextPullRecovers)
{
    show(GetParam().view);
    QSignalSpy snacks(workshop().feedback(), &WorkshopFeedback::snackRequested);
    SqlConnection& store = AppDatabase::instance().database();
    // The new row is noted as written; reading it back fails while its table is away.
    addTickets(1);
    store.execute(QStringLiteral("ALTER TABLE devices RENAME TO devices_away"));
    storeWarningsExpected = true;
    pull(item(QStringLiteral("pulled")));
    ASSERT_EQ(snacks.count(), 1);
    EXPECT_EQ(snacks.last().at(0).toString(), QStringLiteral("Error"));
    EXPECT_TRUE(snacks.last().at(2).toBool());
    EXPECT_FALSE(state.refreshing());
    EXPECT_TRUE(workshop().lists().tickets().devices().empty());

    store.execute(QStringLiteral("ALTER TABLE devices_away RENAME TO devices"));
    pull(item(QStringLiteral("pulled")));
    EXPECT_EQ(snacks.count(), 1);
    EXPECT_EQ(workshop().lists().tickets().devices().size(), 1u);
    EXPECT_FALSE(state.refreshing());
}

INSTANTIATE_TEST_SUITE_P(Views, PullToRefresh, ::testing::Values(
    PullCase{"HomeCanvas", "DesktopHomeCanvas { objectName: 'pulled'; anchors.fill: parent; dashboard: root.dashboard }"},
    PullCase{"LowStockPane", "DesktopLowStockPane { objectName: 'pulled'; anchors.fill: parent; dashboard: root.dashboard }"}),
    CaseName());

TEST_F(DesktopViewActions, ReadyTileClearsTheDeviceSearchBeforeOpeningDevices)
{
    show(kCanvas);
    // The tickets' module owns the filters the tile sets.
    TicketOperations& tickets = *context->find<TicketOperations>();
    tickets.filters()->setDeviceSearchQuery(QStringLiteral("screen"));
    click(item(QStringLiteral("statTile3")));
    EXPECT_EQ(tickets.filters()->deviceSearchQuery(), QString());
    EXPECT_EQ(tickets.filters()->deviceStatusFilter(), 2);
}

TEST_F(DesktopViewActions, ProfitButtonMasksTheHeroFiguresAndStoresTheChoice)
{
    show(kCanvas);
    ASSERT_FALSE(state.profitHidden());
    click(item(QStringLiteral("profitVisibilityButton")));
    EXPECT_TRUE(state.profitHidden());
    EXPECT_EQ(state.todayProfitText(), QStringLiteral("*****"));
    EXPECT_EQ(storedSettings().value(QStringLiteral("homeProfitHidden")), QStringLiteral("1"));
}

TEST_F(DesktopViewActions, QuickActionBadgeOfOnlySpacesIsNotShown)
{
    show(kCanvas);
    const QList<QQuickItem*> badges = items(QStringLiteral("quickActionBadge"));
    ASSERT_EQ(badges.size(), 2);
    EXPECT_FALSE(badges[0]->isVisible());
    EXPECT_TRUE(badges[1]->isVisible());
}

TEST_F(DesktopViewActions, ThreeTicketsShowThreeRowsAndTwoDividers)
{
    addTickets(3);
    show(kCanvas);
    EXPECT_EQ(visibleCount(items(QStringLiteral("latestDeviceRow"))), 3);
    EXPECT_EQ(visibleCount(items(QStringLiteral("latestDeviceDivider"))), 2);
}

TEST_F(DesktopViewActions, InstallIdChipCopiesTheWholeIdAndConfirms)
{
    show("DesktopTopHeader { width: 1200; title: 'Home'; dateText: 'Mar 14, 2026'; isHome: true;"
         " onInstallIdCopied: root.copies += 1 }");
    const QString id = workshop().status().installId().trimmed();
    ASSERT_GT(id.size(), 8);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    click(item(QStringLiteral("installIdChip")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), id);
    EXPECT_EQ(root->property("copies").toInt(), 1);
}

} // namespace
