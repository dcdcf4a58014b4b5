/*
 * Drives the devices canvas and the warranties page as a user would, by clicks, keys and swipes,
 * and checks both what the page shows and what the stored filters and tickets hold afterwards. The
 * fixture saves seven varied tickets before a test body runs, and the whole set of tests repeats
 * for each entry of kLooks. A test sets any filter it wants the page to open with, loads the page
 * through a QmlLoader, lets it settle, then finds items by object name. Input reaches the page
 * asynchronously, so a settle comes between an action and the checks that depend on it. Filters
 * live in operations rather than in the page, which is why they outlast one loader and can be read
 * from either side.
 */
#include "tickets/ticket_fixture.h"
#include "tickets/rules/ticket_rules.h"

#include "support/page_look.h"
#include "support/qml_loader.h"

#include <gtest/gtest.h>

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuickControls2/QQuickStyle>
#include <QtTest/QTest>

#include <cmath>
#include <ostream>

using namespace Qt::Literals::StringLiterals;

namespace {

const QUrl kCanvas(u"qrc:/Korvanta/Tickets/DesktopDevicesCanvas.qml"_s);
const QUrl kWarranties(u"qrc:/Korvanta/Tickets/WarrantiesPage.qml"_s);

// The canvas widths on either side of each breakpoint of the panel (760, 980) and the grid
// (880, 1500): the canvas keeps a margin of its own around both.
const int kWidths[] = {700, 800, 960, 1040, 1480, 1600};

// Saves tickets 40000001 to 40000007, spread so that filters, card badges and warranty states all
// have something to act on. The tests lean on this mix, so changing a name, status or number here
// can change what they match.
class DevicesPages : public TicketFixture, public ::testing::WithParamInterface<Look>
{
protected:
    void SetUp() override
    {
        // Qt Quick Controls fixes its style when the first QML using it loads, so the style is
        // chosen ahead of everything else.
        useBasicStyle();
        TicketFixture::SetUp();
        showInLook(workshop(), GetParam());
        // One reading of the fixture's clock serves all seven tickets, so their ages and warranty
        // ends keep exact distances from each other.
        const qint64 now = clock.nowMs();
        for (int i = 0; i < 7; ++i) {
            DeviceModel d = ticket(QString::number(40000001 + i), u"0770000000"_s + QString::number(i));
            d.customerName = i % 2 ? u"سارا"_s : u"Omar"_s;
            // Statuses run 0, 1, 2, 3, 4, 0, 1, so 0 and 1 occur twice. Even tickets belong to
            // Omar, which leaves the first one as the single ticket with both that name and status
            // 0.
            d.status = i % 5;
            d.createdAt = now - i * kMsPerDay;
            d.imagePaths = i == 1 ? QStringList{writeFile(u"a.jpg"_s)} : QStringList{};
            d.hasDeviceLock = i == 2;
            d.deviceLockType = 2;
            d.technicianName = i == 3 ? u"Rebin"_s : QString();
            d.technicianScheduledAt = i == 3 ? std::optional<qint64>(now + 3'600'000) : std::nullopt;
            // Tickets 3 to 6 get ends at -6, -3, 0 and +3 days from now: two past, one at this
            // very moment and one ahead. The first three have no warranty at all.
            d.warrantyUntilAt = i >= 3 ? std::optional<qint64>(now + (i - 5) * 3 * kMsPerDay) : std::nullopt;
            d.warrantyNote = i == 4 ? u"Screen only"_s : QString();
            d.partName = i == 4 ? u"Screen"_s : QString();
            d.intakePowerState = i == 5 ? std::optional<qint64>(0) : std::nullopt;
            EXPECT_TRUE(operations->saveDevice(d));
        }
    }
    // False both when no item has the name and when it exists but is hidden, itself or through a
    // parent, so a page may either unload or hide the item.
    bool shown(QmlLoader& loader, const QString& name)
    {
        QQuickItem* item = loader.find(name);
        return item && item->isVisible();
    }
};

TEST_P(DevicesPages, CanvasLaysOutItsPanelAndGridAtEveryBreakpoint)
{
    for (int width : kWidths) {
        QmlLoader loader;
        QObject* canvas = loader.load(kCanvas, {}, width, 900);
        ASSERT_TRUE(canvas) << loader.warnings().join(u'\n').toStdString();
        loader.settle();
        QQuickItem* panel = loader.find(u"devicesFilterPanel"_s);
        QQuickItem* grid = loader.find(u"devicesGrid"_s);
        ASSERT_TRUE(panel && grid);
        // The expectations use the panel's and grid's own widths, not the window's, since the
        // margins make the two differ. A panel of 800 stacks the chip rows (below 980) but not the
        // search row (760 or more).
        const double panelWidth = panel->width();
        EXPECT_EQ(loader.find(u"searchRow"_s)->property("stacked").toBool(), panelWidth < 760) << width;
        EXPECT_EQ(loader.find(u"chipRows"_s)->property("stacked").toBool(), panelWidth < 980) << width;
        const int columns = grid->width() >= 1500 ? 3 : grid->width() >= 880 ? 2 : 1;
        EXPECT_EQ(grid->property("columns").toInt(), columns) << width;
        EXPECT_EQ(loader.findAll(u"deviceCard"_s).size() > 0, true) << width;
        loader.expectNoWarnings();
    }
}

TEST_P(DevicesPages, SearchOpensWithTheStoredQueryAndANoMatchEmptiesTheGrid)
{
    // Set before the load, so the field has to take its text from the stored query as it is
    // created. All seven ticket numbers contain these digits, so the list starts out full.
    operations->filters()->setDeviceSearchQuery(u"4000000"_s);
    QmlLoader loader;
    ASSERT_TRUE(loader.load(kCanvas, {}, 1366, 900));
    loader.settle();
    QQuickItem* field = loader.find(u"devicesSearchField"_s);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->property("text").toString(), u"4000000"_s);
    EXPECT_FALSE(shown(loader, u"devicesEmptyState"_s));
    EXPECT_TRUE(loader.find(u"desktop-device-1"_s));

    field->forceActiveFocus();
    // The keys are added after the stored text, giving 4000000zz, which no ticket contains.
    QTest::keyClick(loader.window(), Qt::Key_Z);
    QTest::keyClick(loader.window(), Qt::Key_Z);
    loader.settle();
    EXPECT_EQ(operations->filters()->deviceSearchQuery(), u"4000000zz"_s);
    EXPECT_TRUE(shown(loader, u"devicesEmptyState"_s));
    // The counter is written in the digits of the workshop's regional settings, so the expected
    // zero is formatted with the same locale instead of being a plain "0".
    EXPECT_EQ(loader.find(u"devicesCounterText"_s)->property("text").toString(),
              QLocale(numberFormattingLocale(workshop().regional()->settings())).toString(0));
}

// Typed a letter at a time, with the list redrawn between them as it is for a person
// typing, each search keeps the keys and its whole text reaches the stored query.
TEST_P(DevicesPages, TypingInTheSearchKeepsTheFieldFocused)
{
    struct Case {
        // A reference, so the URL must outlive the case; the constants at the top of the file do.
        const QUrl& page;
        QString field;
        QString (TicketListFilters::*query)() const;
    };
    const Case cases[] = {
        {kCanvas, u"devicesSearchField"_s, &TicketListFilters::deviceSearchQuery},
        {kWarranties, u"warrantySearchField"_s, &TicketListFilters::warrantySearchQuery},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        QmlLoader loader;
        ASSERT_TRUE(loader.load(c.page, {}, 1366, 900)) << loader.warnings().join(u'\n').toStdString();
        loader.settle();
        QQuickItem* field = loader.find(c.field);
        ASSERT_TRUE(field);
        // A real click at the centre, in scene coordinates, gives the focus here, so the test also
        // covers the way a user enters the field.
        const QPointF centre = field->mapToScene(QPointF(field->width() / 2, field->height() / 2));
        QTest::mouseClick(loader.window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        loader.settle();
        ASSERT_TRUE(field->hasActiveFocus());
        for (const char letter : {'O', 'm', 'a'}) {
            QTest::keyClick(loader.window(), letter);
            loader.settle();
        }
        // Looked up again because redrawing could have replaced the item. The checks must concern
        // the field now on the page, not a pointer to an earlier one.
        field = loader.find(c.field);
        ASSERT_TRUE(field);
        EXPECT_EQ(((*operations->filters()).*c.query)(), u"Oma"_s);
        EXPECT_EQ(field->property("text").toString(), u"Oma"_s);
        EXPECT_TRUE(field->hasActiveFocus()) << "the field lost the keys while typing";
    }
}

TEST_P(DevicesPages, KeyboardReachesTheChipsAndPressesThem)
{
    // Starts from a date filter other than All, so that its clearing by the overdue chip can be
    // seen.
    operations->filters()->setDeviceDateFilter(TicketOperations::DateFilter::Today);
    QmlLoader loader;
    ASSERT_TRUE(loader.load(kCanvas, {}, 1366, 900));
    loader.settle();
    QQuickItem* overdue = loader.find(u"statusChip5"_s);
    ASSERT_TRUE(overdue);
    overdue->forceActiveFocus();
    QTest::keyClick(loader.window(), Qt::Key_Space);
    loader.settle();
    // This chip sets the special filter, and doing so drops the date filter. The reverse does not
    // hold: choosing Today afterwards leaves the overdue chip selected.
    EXPECT_EQ(operations->filters()->deviceSpecialFilter(), TicketOperations::DeviceSpecialFilter::Overdue);
    EXPECT_EQ(operations->filters()->deviceDateFilter(), TicketOperations::DateFilter::All);
    QQuickItem* today = loader.find(u"dateChip1"_s);
    today->forceActiveFocus();
    QTest::keyClick(loader.window(), Qt::Key_Return);
    loader.settle();
    EXPECT_EQ(operations->filters()->deviceDateFilter(), TicketOperations::DateFilter::Today);
    EXPECT_TRUE(loader.find(u"statusChip5"_s)->property("selected").toBool());
}

// A ticket saved while the list is narrowed to other tickets (a search typed before, a status)
// shows in the list at once: the filters that hid it go, and the search field says so. An edit
// leaves the filters as they are.
TEST_P(DevicesPages, ANewTicketHiddenByTheFiltersIsShownAndTheSearchFieldFollows)
{
    QmlLoader loader;
    ASSERT_TRUE(loader.load(kCanvas, {}, 1366, 900));
    loader.settle();
    QQuickItem* search = loader.find(u"devicesSearchField"_s);
    ASSERT_TRUE(search);
    search->forceActiveFocus();
    for (const char c : {'o', 'm', 'a', 'r'})
        QTest::keyClick(loader.window(), c);
    operations->filters()->setDeviceStatusFilter(0);
    loader.settle();
    ASSERT_EQ(operations->filters()->deviceSearchQuery(), u"omar"_s);
    const int narrowed = int(operations->filteredDevices()->count());

    // A copy of the stored ticket keeps its id, so saving it counts as an edit. This ticket passes
    // both filters before and after, as only the issue text changes, so the count must stay the
    // same.
    DeviceModel edited = *operations->getDeviceByTicketId(u"40000001"_s);
    edited.issue = u"Battery"_s;
    ASSERT_TRUE(operations->saveDevice(edited));
    loader.settle();
    EXPECT_EQ(operations->filters()->deviceSearchQuery(), u"omar"_s) << "an edit keeps the filters";
    EXPECT_EQ(int(operations->filteredDevices()->count()), narrowed);

    // Fails both filters, by name and by status 2, so it can appear only if the search and the
    // status filter are both dropped. A status filter of -1 stands for no status chosen.
    DeviceModel fresh = ticket(u"40000099"_s, u"07712223333"_s);
    fresh.customerName = u"Dana"_s;
    fresh.status = 2;
    ASSERT_TRUE(operations->saveDevice(fresh));
    loader.settle();
    EXPECT_TRUE(operations->filters()->deviceSearchQuery().isEmpty());
    EXPECT_EQ(operations->filters()->deviceStatusFilter(), -1);
    EXPECT_TRUE(search->property("text").toString().isEmpty()) << "the field shows the query in force";
    EXPECT_TRUE(operations->filteredDevices()->shows(*operations->getDeviceByTicketId(u"40000099"_s)->id));
    // The model's answer alone would not prove that a card was drawn, so the visible cards are
    // searched for the new customer's name, which no other ticket has.
    bool cardShown = false;
    for (QQuickItem* card : loader.findAll(u"deviceCard"_s))
        cardShown = cardShown || (card->isVisible() && card->property("customerName").toString() == u"Dana"_s);
    EXPECT_TRUE(cardShown);
    loader.expectNoWarnings();
}

TEST_P(DevicesPages, SwipeTowardsTheStartAsksAndOnlyAYesDeletes)
{
    QmlLoader loader;
    ASSERT_TRUE(loader.load(kCanvas, {}, 1366, 900));
    SteppedAnimations animations(loader);
    loader.settle();
    const int before = int(operations->filteredDevices()->count());
    // The swipe direction mirrors with the layout; languages other than English are treated as
    // right to left here.
    const bool rightToLeft = QString::fromLatin1(GetParam().language) != u"en"_s;
    auto swipeFirstCard = [&] {
        QQuickItem* card = loader.find(u"deviceCard"_s);
        ASSERT_TRUE(card);
        // From near the end edge, so the whole swipe stays inside the window.
        const QPointF centre = card->mapToScene(QPointF(rightToLeft ? card->width() * 0.2 : card->width() * 0.8,
                                                        card->height() / 3));
        // Ten moves of 6% cover 60% of the card: from 80% to 20% of its width in English, from 20%
        // to 80% otherwise. Moving in steps lets the page see a drag rather than one jump.
        const qreal step = (rightToLeft ? 1 : -1) * card->width() * 0.06;
        QPoint at = centre.toPoint();
        QTest::mousePress(loader.window(), Qt::LeftButton, {}, at);
        for (int i = 1; i <= 10; ++i) {
            at = (centre + QPointF(step * i, 0)).toPoint();
            QTest::mouseMove(loader.window(), at, 5);
        }
        QTest::mouseRelease(loader.window(), Qt::LeftButton, {}, at, 5);
        loader.settle();
    };

    swipeFirstCard();
    QQuickItem* cancel = loader.find(u"cancelDeleteButton"_s);
    ASSERT_TRUE(cancel && cancel->isVisible());
    // Emits the button's signal directly, so the outcome does not depend on where the dialog
    // places it.
    QMetaObject::invokeMethod(cancel, "clicked");
    // The card slides back over a fifth of a second.
    animations.step(400);
    EXPECT_EQ(operations->filteredDevices()->count(), before);
    // Being back at its resting x, within half a pixel, shows that the cancelled swipe left no
    // offset behind.
    EXPECT_NEAR(loader.find(u"deviceCard"_s)->x(), 7, 0.5);

    swipeFirstCard();
    QQuickItem* confirm = loader.find(u"confirmDeleteButton"_s);
    ASSERT_TRUE(confirm && confirm->isVisible());
    QMetaObject::invokeMethod(confirm, "clicked");
    loader.settle(30);
    EXPECT_EQ(operations->filteredDevices()->count(), before - 1);
    // The underlying list is counted too, since a card missing from the filtered list could merely
    // be hidden.
    EXPECT_EQ(workshop().lists().tickets().devices().size(), size_t(before - 1));
}

TEST_P(DevicesPages, WarrantiesPaneFlowsItsCountersAndShowsWhyItIsEmpty)
{
    for (int width : {600, 819, 820, 1366}) {
        QmlLoader loader;
        ASSERT_TRUE(loader.load(kWarranties, {}, width, 900)) << loader.warnings().join(u'\n').toStdString();
        loader.settle();
        QQuickItem* tiles = loader.find(u"warrantySummaryGrid"_s);
        ASSERT_TRUE(tiles);
        // With four tiles to a row the last one is warrantyTile3, with two it is warrantyTile1;
        // comparing its top with that of warrantyTile0 catches a row that wrapped early.
        const int perRow = tiles->width() >= 820 ? 4 : 2;
        EXPECT_EQ(tiles->property("perRow").toInt(), perRow) << width;
        // The tiles of one row stand side by side: the first and the last of a row share a top.
        EXPECT_EQ(loader.find(u"warrantyTile0"_s)->y(), loader.find(QStringLiteral("warrantyTile%1").arg(perRow - 1))->y());
        EXPECT_FALSE(loader.findAll(u"warrantyCard"_s).isEmpty()) << width;
        loader.expectNoWarnings();
    }
    // Set after the loop, whose pages need cards to show, and before the new load, so the page
    // opens already narrowed to nothing.
    operations->filters()->setWarrantySearchQuery(u"nothing like this"_s);
    QmlLoader loader;
    ASSERT_TRUE(loader.load(kWarranties, {}, 1366, 900));
    loader.settle();
    EXPECT_EQ(loader.find(u"warrantySearchField"_s)->property("text").toString(), u"nothing like this"_s);
    EXPECT_TRUE(shown(loader, u"warrantiesEmptyState"_s));
    EXPECT_TRUE(loader.findAll(u"warrantyCard"_s).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Looks, DevicesPages, ::testing::ValuesIn(kLooks));

} // namespace
