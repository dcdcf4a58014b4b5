// The Prizes pane, the campaign form and the wheel load without a warning in every look and
// reach the operations: delete asks first, the form saves by keyboard and closes, "Pick
// winner" is pressed by keyboard, turns the wheel and draws once when the spin ends.

#include "promotion_pages.h"

#include "support/looks.h"
#include "support/page_host.h"
#include "support/page_look.h"
#include "support/qml_loader.h"

#include <gtest/gtest.h>

#include <cmath>

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

namespace raffle_pages_test {

// Drives the raffle pages by clicks and key presses sent to a real window, once for each look in
// kLooks. A test loads the host page, finds items by name, acts on them and compares what the page
// shows, how many pages are stacked and what the workshop's lists or the database hold. The
// fixture's clock and timers are moved by hand, so a campaign's end and the wheel's spin need no
// waiting. A campaign written directly to the store reaches the lists through loadData().
const QByteArray kHost = stackHost("qrc:/Korvanta/Promotions/RafflesPage.qml");

class RafflePages : public PromotionPages
{
protected:
    void SetUp() override
    {
        PromotionsFixture::SetUp();
        // The look is set before a test calls load(), so the page is built in it from the start.
        showInLook(workshop(), GetParam());
        snacks->clear();
    }
    bool load() { return show(kHost); }
    void key(Qt::Key k)
    {
        QTest::keyClick(loader->window(), k);
        settle();
    }
    void type(const char* text)
    {
        // One key click per byte, so the text must be plain ASCII. The clicks go to the window and
        // land in whichever item holds the focus.
        for (const char* c = text; *c; ++c)
            QTest::keyClick(loader->window(), *c);
        settle();
    }
    // Ended yesterday, repairs by one visit: the two customers of addTicket take part.
    qint64 addEndedCampaign()
    {
        addTicket(QStringLiteral("07701111111"), QStringLiteral("Ali"), 300);
        addTicket(QStringLiteral("07702222222"), QStringLiteral("Bana"), 200);
        RaffleCampaignModel c;
        c.title = QStringLiteral("Ramadan");
        c.prizeName = QStringLiteral("AirPods");
        c.startAt = clock.nowMs() - 10 * kDay;
        // One millisecond before the fixture's now is enough for the campaign to count as ended
        // and ready to draw.
        c.endAt = clock.nowMs() - 1;
        c.includeMaintenance = true;
        const qint64 id = store().promotions().insertRaffleCampaign(c);
        workshop().loadData();
        return id;
    }
};

TEST_P(RafflePages, DeleteAsksFirstAndTheListFollows)
{
    ASSERT_TRUE(load()) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(find("emptyState"));
    EXPECT_TRUE(find("emptyState")->isVisible());
    EXPECT_EQ(find("allTileValue")->property("text").toString(), QStringLiteral("0"));

    addEndedCampaign();
    settle();
    EXPECT_FALSE(find("emptyState")->isVisible());
    EXPECT_EQ(find("readyTileValue")->property("text").toString(), QStringLiteral("1"));
    click(find("deleteButton"));
    click(find("deleteCancelButton"));
    // Cancelling must leave the campaign in place; the second round, which confirms, removes it.
    EXPECT_EQ(workshop().lists().promotions().raffleCampaigns().size(), 1u);
    click(find("deleteButton"));
    click(find("deleteConfirmButton"));
    EXPECT_TRUE(workshop().lists().promotions().raffleCampaigns().empty());
    EXPECT_TRUE(find("emptyState")->isVisible());
}

TEST_P(RafflePages, TheFormSavesByKeyboardOnceAndEscapeLeavesIt)
{
    ASSERT_TRUE(load()) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    click(find("newDrawButton"));
    ASSERT_EQ(depth(), 2);
    key(Qt::Key_Escape);
    EXPECT_EQ(depth(), 1);

    click(find("newDrawButton"));
    ASSERT_EQ(depth(), 2);
    // The draw name has the focus; Tab moves to the prize.
    type("Eid");
    key(Qt::Key_Tab);
    type("Phone case");
    QQuickItem* save = find("saveRaffleButton");
    ASSERT_TRUE(save);
    // Return goes to the focused item, so the focus has to leave the prize field before the key is
    // sent.
    save->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Return);
    EXPECT_EQ(depth(), 1);
    ASSERT_EQ(workshop().lists().promotions().raffleCampaigns().size(), 1u);
    EXPECT_EQ(workshop().lists().promotions().raffleCampaigns()[0].title, QStringLiteral("Eid"));
    EXPECT_EQ(workshop().lists().promotions().raffleCampaigns()[0].prizeName, QStringLiteral("Phone case"));
}

TEST_P(RafflePages, PickWinnerByKeyboardSpinsThenDrawsOnce)
{
    const qint64 id = addEndedCampaign();
    ASSERT_TRUE(load()) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    click(find("wheelButton"));
    ASSERT_EQ(depth(), 2);
    QQuickItem* pick = find("pickButton");
    ASSERT_TRUE(pick);
    EXPECT_TRUE(pick->hasActiveFocus());
    EXPECT_TRUE(pick->isEnabled());
    key(Qt::Key_Return);
    EXPECT_FALSE(pick->isEnabled());
    // A second press during the spin meets a disabled button; the single winner checked below
    // shows that it added no draw.
    key(Qt::Key_Return);
    timers.advance(RaffleOperations::kRaffleSpinMs);
    settle();
    ASSERT_TRUE(ops().raffles().raffleCampaignById(id)->isDrawn());
    EXPECT_EQ(ops().raffles().raffleCampaignById(id)->winners().size(), 1u);
    EXPECT_EQ(count("SELECT COUNT(*) FROM raffle_campaigns WHERE drawnAt > 0"), 1);
    EXPECT_FALSE(pick->isEnabled());
    EXPECT_EQ(loader->findAll(QStringLiteral("winnerName")).size(), 1);
    key(Qt::Key_Escape);
    EXPECT_EQ(depth(), 1);

    // Opened again, the wheel points at its winner: the segment under the top pointer is the
    // first winner's.
    click(find("wheelButton"));
    ASSERT_EQ(depth(), 2);
    QObject* wheelState = root->findChild<QObject*>(QStringLiteral("wheelState"));
    QQuickItem* wheel = find("wheel");
    ASSERT_TRUE(wheelState && wheel);
    const QStringList labels = wheelState->property("labels").toStringList();
    const qsizetype winner = labels.indexOf(ops().raffles().raffleCampaignById(id)->winners().front().customerName.trimmed());
    ASSERT_GE(winner, 0);
    // Turning the wheel clockwise moves the pointer backwards along the segments, hence 1 minus
    // the turn; subtracting the floor keeps the part within one round. An angle of 810 gives 1 -
    // 2.25 = -1.25, then 0.75, and with two labels int(1.5) is segment 1.
    double underPointer = 1.0 - wheel->property("angle").toDouble() / 360.0;
    underPointer -= std::floor(underPointer);
    EXPECT_EQ(int(underPointer * labels.size()), int(winner));
}

INSTANTIATE_TEST_SUITE_P(Looks, RafflePages, ::testing::ValuesIn(kLooks), LookName());

} // namespace raffle_pages_test
