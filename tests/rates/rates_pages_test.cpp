// The quotes page and its calculator dialog as QML over the stand-in's quotes: what they show,
// their widths, the shell's actions and the keyboard.
#include "app/qml_plugins.h"

#include "rates/rates_operations.h"
#include "support/looks.h"
#include "support/outside_markup_probe.h"
#include "support/page_host.h"
#include "support/page_look.h"
#include "support/qml_loader.h"
#include "support/required_part.h"
#include "support/standin_backend.h"
#include "support/workshop_fixture.h"

#include <gtest/gtest.h>

#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuickControls2/QQuickStyle>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <memory>

namespace {

using nlohmann::ordered_json;

class RatesPages : public WorkshopFixture, public ::testing::WithParamInterface<Look>
{
protected:
    void SetUp() override
    {
        // Qt Quick Controls takes its style before the first QML that imports it is loaded, so
        // this comes before everything else.
        useBasicStyle();
        WorkshopFixture::SetUp();
        KORVANTA_RESET_STANDIN(standin);
        showInLook(workshop(), GetParam());
        workshop().saveSetting(Setting::countryCode, QStringLiteral("IQ"));
        workshop().plain().trackingApiUrl = standin->baseAddress();
        rates = std::make_unique<RatesOperations>(workshop(), [this] {
            return QUrl(standin->origin() + QStringLiteral("/clientarea/api_borsa.php"));
        });
        // QML gets a plain pointer here and the fixture keeps ownership, so the pointer has to be
        // withdrawn before the object is destroyed.
        RatesOperations::setQmlInstance(rates.get());
    }
    void TearDown() override
    {
        // The order is the reverse of the set-up: first the QML that uses the operations, then the
        // pointer QML finds them by, then the operations, and last the workshop they were built
        // on.
        loader.reset();
        RatesOperations::setQmlInstance(nullptr);
        rates.reset();
        WorkshopFixture::TearDown();
    }
    int quoteRequests() const
    {
        int n = 0;
        for (const StandinBackend::LoggedRequest& request : standin->requests())
            n += request.path == u"/clientarea/api_borsa.php";
        return n;
    }
    // The page on a stack of its own, after its first load.
    QQuickItem* openPage(int width = 1366, bool waitForQuotes = true)
    {
        newLoader();
        // The spy has to exist before the page is loaded, since the load of the page starts the
        // quote request and an earlier signal would be missed.
        QSignalSpy quotes(rates.get(), &RatesOperations::tivranoQuotesChanged);
        loader->loadText(stackHost("qrc:/Korvanta/Rates/TivranoBorsaPage.qml"), {}, width, 900);
        // Waits only when nothing has come yet. A test that opens the page again with the same
        // operations still has the quotes of the first round, and a wait for another signal could
        // run into the timeout.
        if (waitForQuotes && rates->quotes().empty() && quotes.isEmpty()) {
            // EXPECT and not ASSERT, because a fatal assertion returns without a value and this
            // function returns a pointer.
            EXPECT_TRUE(quotes.wait(10'000));
        }
        loader->settle();
        return find("tivranoBorsaPage");
    }
    // One loader at a time: each passes on the messages to the one before it.
    void newLoader()
    {
        // The old loader must go first. The assignment below alone would build the new one while
        // the old one still lived, and destroy the old one afterwards.
        loader.reset();
        loader = std::make_unique<QmlLoader>();
        loader->engine().addImportPath(QStringLiteral("qrc:/"));
        // A refused quote request is written to the log; the pages say it their own way.
        loader->allowWarnings(QRegularExpression(QStringLiteral("^Tivrano API request")));
    }
    QQuickItem* find(const char* name) const { return loader->find(QString::fromLatin1(name)); }
    // Keys go to the window, which passes them to the item with active focus, so a test has to
    // place the focus before it presses anything.
    void press(int key) { QTest::keyClick(loader->window(), Qt::Key(key)); }
    void type(const char* text)
    {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(loader->window(), *c);
    }

    StandinBackend* standin = nullptr;
    std::unique_ptr<RatesOperations> rates;
    std::unique_ptr<QmlLoader> loader;
};

TEST_P(RatesPages, QuotesCardsAndTheCalculatorByKeyboard)
{
    ASSERT_TRUE(openPage());
    EXPECT_EQ(loader->findAll(QStringLiteral("quoteCard")).size(), 6);
    EXPECT_TRUE(find("titleBar")->isVisible());
    EXPECT_TRUE(find("calculatorButton")->isVisible());
    EXPECT_FALSE(find("infoCard")->isVisible());
    EXPECT_FALSE(find("emptyState")->isVisible());
    // Opening the page costs exactly one request; a second one would mean that the page loads
    // twice.
    EXPECT_EQ(quoteRequests(), 1);

    // Tab from Back to the calculator and refresh buttons; Enter opens the calculator, whose
    // dollar field takes the keys.
    find("backButton")->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    EXPECT_TRUE(find("calculatorButton")->hasActiveFocus());
    press(Qt::Key_Tab);
    EXPECT_TRUE(find("refreshButton")->hasActiveFocus());
    // Focus stands on the refresh button, so one step back returns it to the calculator button
    // before Return is pressed.
    press(Qt::Key_Backtab);
    press(Qt::Key_Return);
    loader->settle();
    QQuickItem* usd = find("usdFieldInput");
    ASSERT_TRUE(usd);
    EXPECT_TRUE(usd->hasActiveFocus());
    // The average sell of the six markets is 1,480.
    EXPECT_EQ(find("rateFieldInput")->property("text").toString(), u"1,480");
    // The dialog opens at 100 dollars: 100 x 1,480 = 148,000.
    EXPECT_EQ(find("iqdFieldInput")->property("text").toString(), u"148,000");
    // Three Backspaces empty the "100", so that the typed digits stand alone and 2,500 x 1,480
    // gives 3,700,000.
    press(Qt::Key_Backspace);
    press(Qt::Key_Backspace);
    press(Qt::Key_Backspace);
    type("2500");
    EXPECT_EQ(usd->property("text").toString(), u"2,500");
    EXPECT_EQ(find("iqdFieldInput")->property("text").toString(), u"3,700,000");
    // Enter moves on to the dinar field, as the done action does.
    press(Qt::Key_Return);
    EXPECT_TRUE(find("iqdFieldInput")->hasActiveFocus());
    // Esc closes the dialog; a second opening starts again at 100 dollars.
    press(Qt::Key_Escape);
    loader->settle();
    QQuickItem* shown = find("calculatorScroller");
    // A closed dialog may have dropped its content or only hidden it; both count as closed.
    EXPECT_TRUE(!shown || !shown->isVisible());
    QMetaObject::invokeMethod(find("tivranoBorsaPage"), "openCalculator");
    loader->settle();
    EXPECT_EQ(find("usdFieldInput")->property("text").toString(), u"100");
    loader->expectNoWarnings();
}

TEST_P(RatesPages, EveryStateWithoutQuotesSaysWhy)
{
    struct Case
    {
        const char* name;
        const char* country;
        bool enabled;
        bool failing;
        const char* shown;
    };
    // The rounds share one fixture and one operations object, so each writes both settings anew
    // and does not rely on what the round before left.
    for (const Case c : {Case{"NotIraq", "DE", true, false, "infoCard"}, Case{"SwitchedOff", "IQ", false, false, "infoCard"},
                         Case{"Failed", "IQ", true, true, "infoCard"}}) {
        SCOPED_TRACE(c.name);
        workshop().saveSetting(Setting::countryCode, QString::fromLatin1(c.country));
        workshop().saveSetting(Setting::tivranoSectionEnabledRemote, c.enabled);
        if (c.failing) {
            // The failing answer must be in place before the page opens, because opening is what
            // sends the request.
            ASSERT_TRUE(standin->script({{"service", "borsa"}, {"action", ""}, {"status", 500}, {"text", "down"}}));
        }
        QSignalSpy error(rates.get(), &RatesOperations::tivranoQuotesErrorChanged);
        // No quotes arrive in these states, so waiting for them in openPage would only time out.
        // The failing round waits for the error signal instead.
        ASSERT_TRUE(openPage(1024, false));
        if (c.failing && error.isEmpty()) {
            ASSERT_TRUE(error.wait(10'000));
            loader->settle();
        }
        EXPECT_TRUE(find(c.shown)->isVisible());
        EXPECT_FALSE(find("quoteGrid")->isVisible());
        // The failing flag doubles as the expected visibility: a failed load keeps the calculator
        // button, while another country or a switched-off section hides it.
        EXPECT_EQ(find("calculatorButton")->isVisible(), c.failing);
        EXPECT_EQ(find("openMarketsFigure")->property("value").toString(), u"0/0");
        loader->expectNoWarnings();
    }
    // Neither a closed gate nor the failure's first load showed a notice; only one request
    // went out, the failing one.
    EXPECT_EQ(quoteRequests(), 1);
}

INSTANTIATE_TEST_SUITE_P(Looks, RatesPages, ::testing::ValuesIn(kLooks), LookName());

// A suite name of its own, so that these tests can be given a single look and do not repeat for
// each one in kLooks.
class RatesPagesEnglish : public RatesPages {};

TEST_P(RatesPagesEnglish, QuoteCardsTakeOneTwoOrThreeColumnsBy740And1180)
{
    // The list has 20 of margin on each side.
    for (const auto& [width, columns] : {std::pair{779, 1}, std::pair{780, 2}, std::pair{1219, 2}, std::pair{1220, 3}}) {
        // A new loader is built for each width, but the operations stay, so the later rounds show
        // the quotes of the first.
        ASSERT_TRUE(openPage(width));
        QQuickItem* grid = find("quoteGrid");
        EXPECT_EQ(grid->property("columns").toInt(), columns) << width;
        // 10 lies between two columns. At 780 the list is 740 wide and a cell (740 - 10) / 2 =
        // 365; at 779 it is 739 wide and the one column takes it all.
        EXPECT_DOUBLE_EQ(grid->property("cellWidth").toReal(), (width - 40 - (columns - 1) * 10.0) / columns) << width;
        loader->expectNoWarnings();
    }
}

TEST_P(RatesPagesEnglish, TheRefreshButtonForcesALoadAndNotifiesAFailure)
{
    ASSERT_TRUE(openPage());
    // Scripted after the first load, so the page already holds six quotes when the refresh gets an
    // empty list, which counts as a failure.
    ASSERT_TRUE(standin->script({{"service", "borsa"}, {"action", ""}, {"text", "[]"}}));
    QSignalSpy snacks(workshop().feedback(), &WorkshopFeedback::snackRequested);
    QSignalSpy loading(rates.get(), &RatesOperations::isLoadingTivranoQuotesChanged);
    find("refreshButton")->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    if (snacks.isEmpty()) {
        ASSERT_TRUE(snacks.wait(10'000));
    }
    EXPECT_EQ(snacks.at(0).at(0).toString(), u"Notice");
    // The second request went out although quotes were already there, which is what makes the
    // refresh a forced one.
    EXPECT_EQ(quoteRequests(), 2);
    loader->settle();
    // The quotes of the earlier load stay on screen; no error card over them.
    EXPECT_EQ(loader->findAll(QStringLiteral("quoteCard")).size(), 6);
    EXPECT_FALSE(find("infoCard")->isVisible());
    loader->expectNoWarnings();
}

TEST_P(RatesPagesEnglish, QuoteNamesThatLookLikeMarkupShowAsTheyRead)
{
    OutsideMarkupProbe probe;
    ASSERT_TRUE(probe.isListening());
    const std::string value = probe.value().toStdString();
    // Both names carry the probe's text, so it is on the card whichever of the two the page picks.
    const nlohmann::ordered_json quotes = nlohmann::ordered_json::array(
        {{{"id", "usd"}, {"ar", value}, {"en", value}, {"is_active", true},
          {"prices", {{"last", {{"sell", 1480}, {"buy", 1470}, {"date", "2026-03-14 10:00:00"}}},
                      {"previous", {{"sell", 1475}, {"buy", 1465}, {"date", "2026-03-13 10:00:00"}}}}}}});
    ASSERT_TRUE(standin->script({{"service", "borsa"}, {"action", ""}, {"text", quotes.dump()}}));
    ASSERT_TRUE(openPage());
    ASSERT_EQ(loader->findAll(QStringLiteral("quoteCard")).size(), 1);
    const OutsideMarkupProbe::Shown shown = probe.shownIn(loader->window());
    // Without this the next check would prove nothing, as a name that is not shown at all is not
    // shown as markup either.
    EXPECT_GE(shown.plain, 1);
    EXPECT_TRUE(shown.asMarkup.isEmpty()) << shown.asMarkup.join(u'\n').toStdString();
    const QStringList requests = probe.requestsBeyondControl(*loader);
    EXPECT_TRUE(requests.isEmpty()) << requests.join(u' ').toStdString();
    loader->expectNoWarnings();
}

TEST_P(RatesPagesEnglish, TheShellsActionPushesThePageOnlyThroughTheGate)
{
    newLoader();
    loader->loadText(stackHost("qrc:/Korvanta/Rates/TivranoPageOpener.qml"));
    QQuickItem* stack = find("stack");
    ASSERT_TRUE(stack);
    // With another country the call returns false and the stack keeps its one item.
    workshop().saveSetting(Setting::countryCode, QStringLiteral("JO"));
    EXPECT_FALSE(rates->openTivranoBorsa());
    loader->settle();
    EXPECT_EQ(stack->property("depth").toInt(), 1);
    // Blanks and lower case do not matter to the gate: " iq " still counts as Iraq.
    workshop().saveSetting(Setting::countryCode, QStringLiteral(" iq "));
    QSignalSpy quotes(rates.get(), &RatesOperations::tivranoQuotesChanged);
    EXPECT_TRUE(rates->openTivranoBorsa());
    loader->settle();
    EXPECT_EQ(stack->property("depth").toInt(), 2);
    if (quotes.isEmpty()) {
        ASSERT_TRUE(quotes.wait(10'000));
    }
    loader->settle();
    EXPECT_EQ(loader->findAll(QStringLiteral("quoteCard")).size(), 6);
    // Esc closes the page of its own.
    find("backButton")->forceActiveFocus();
    press(Qt::Key_Escape);
    loader->settle();
    EXPECT_EQ(stack->property("depth").toInt(), 1);
    loader->expectNoWarnings();
}

INSTANTIATE_TEST_SUITE_P(English, RatesPagesEnglish, ::testing::Values(Look{"en", "light"}), LookName());

} // namespace
