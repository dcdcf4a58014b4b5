// What the quotes page shows for the stand-in's six markets and for each state without quotes,
// and the change chips and spread lines of a card.
#include "rates/rates_operations.h"
#include "rates/tivrano_borsa_page_state.h"
#include "support/required_part.h"
#include "support/standin_backend.h"
#include "support/workshop_fixture.h"

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

namespace {

using Page = TivranoBorsaPageState;

// Tests the page's state object directly, without QML, in English and with Iraq as the country.
// The page holds on to the operations it was given, so it is released before them.
class TivranoPage : public WorkshopFixture
{
protected:
    void SetUp() override
    {
        WorkshopFixture::SetUp();
        KORVANTA_RESET_STANDIN(standin);
        workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
        workshop().saveSetting(Setting::countryCode, QStringLiteral("IQ"));
        rates = std::make_unique<RatesOperations>(workshop(), [this] {
            return QUrl(standin->origin() + QStringLiteral("/clientarea/api_borsa.php"));
        });
        page = std::make_unique<Page>(*rates);
    }
    void TearDown() override
    {
        page.reset();
        rates.reset();
        WorkshopFixture::TearDown();
    }

    StandinBackend* standin = nullptr;
    std::unique_ptr<RatesOperations> rates;
    std::unique_ptr<Page> page;
};

TEST_F(TivranoPage, SixMarketsTwoClosed)
{
    // Runs the event loop until the load has finished, so the checks below need no signal spy.
    QCoro::waitFor(rates->loadTivranoBorsaQuotes());
    EXPECT_EQ(page->stateKind(), Page::Quotes);
    EXPECT_EQ(page->openMarketsText(), u"4/6");
    // Closed markets count in both averages; the market without a sell price only in the buy one.
    EXPECT_EQ(page->averageSellText(), u"1,480");
    EXPECT_EQ(page->averageBuyText(), u"1,470");
    EXPECT_EQ(page->headerSubtitle(), u"Iraq borsa prices • Updated 2026/03/14 10:15");
    EXPECT_TRUE(page->canOpenCalculator());
    const QVariantList cards = page->cards();
    ASSERT_EQ(cards.size(), 6);
    const QVariantMap najaf = cards.at(5).toMap();
    EXPECT_EQ(najaf.value("name").toString(), u"Najaf");
    EXPECT_EQ(najaf.value("sellText").toString(), u"-");
    EXPECT_EQ(najaf.value("buyText").toString(), u"1,470");
    // No previous price: no rise of the whole price; no sell price: no spread.
    EXPECT_FALSE(najaf.value("buyDelta").toMap().value("shown").toBool());
    EXPECT_TRUE(najaf.value("spreadText").toString().isEmpty());
    // The chip text carries its own sign, and the rising flag is false for a fall. The spread is
    // sell less buy, here 10.
    const QVariantMap erbil = cards.at(1).toMap();
    EXPECT_EQ(erbil.value("sellDelta").toMap().value("text").toString(), u"-3");
    EXPECT_FALSE(erbil.value("sellDelta").toMap().value("rising").toBool());
    EXPECT_EQ(erbil.value("buyDelta").toMap().value("text").toString(), u"+2");
    EXPECT_EQ(erbil.value("spreadText").toString(), u"Spread: 10");
    EXPECT_EQ(cards.at(2).toMap().value("statusText").toString(), u"Closed");
}

TEST_F(TivranoPage, StatesWithoutQuotes)
{
    // Nothing has been loaded yet and no error is set, which is a state of its own and not a
    // failure.
    EXPECT_EQ(page->stateKind(), Page::Empty);
    EXPECT_EQ(page->infoTitle(), u"No prices right now");
    EXPECT_EQ(page->averageSellText(), u"-");
    EXPECT_EQ(page->openMarketsText(), u"0/0");
    EXPECT_EQ(page->headerSubtitle(), u"Iraq borsa prices • Updated Unavailable");
    rates->setIsLoadingTivranoQuotes(true);
    EXPECT_EQ(page->stateKind(), Page::Loading);
    rates->setIsLoadingTivranoQuotes(false);
    rates->setTivranoQuotesError(rates->tivranoOfflineMessage());
    EXPECT_EQ(page->stateKind(), Page::Failed);
    EXPECT_EQ(page->infoMessage(), rates->tivranoOfflineMessage());
    // The error set above is still there, so this also shows that a switched-off section wins over
    // a failed load.
    workshop().saveSetting(Setting::tivranoSectionEnabledRemote, false);
    EXPECT_EQ(page->stateKind(), Page::Disabled);
    EXPECT_FALSE(page->canOpenCalculator());
    // Not Iraq wins over the switched-off section.
    workshop().saveSetting(Setting::countryCode, QStringLiteral("JO"));
    EXPECT_EQ(page->stateKind(), Page::NotIraq);
    EXPECT_EQ(page->infoTitle(), u"Tivrano is only available for Iraq");
    // The same page object answers in the new language, so the title is looked up at each call and
    // not stored.
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("ckb"));
    EXPECT_EQ(page->infoTitle(), u"تيفرانو تەنها بۆ عێراق بەردەستە");
}

TEST_F(TivranoPage, ChipsSpreadsAndColumns)
{
    // A change of 0.0005 counts as none, while 0.004 does give a chip although its text rounds to
    // "+0".
    EXPECT_FALSE(page->deltaChip(1480.0005, 1480).value("shown").toBool());
    EXPECT_EQ(page->deltaChip(1480.004, 1480).value("text").toString(), u"+0");
    // A previous price of 0 means there is none. Without this rule the chip would show a rise of
    // 1,480.
    EXPECT_FALSE(page->deltaChip(1480, 0).value("shown").toBool());
    EXPECT_EQ(page->spreadText(1480, 1470), u"Spread: 10");
    EXPECT_TRUE(page->spreadText(0, 1470).isEmpty());
    // As with the chips, a difference of 0.0005 is treated as no spread.
    EXPECT_TRUE(page->spreadText(1470.0005, 1470).isEmpty());
    // These are the widths of the list, not of the window, and each limit belongs to the larger
    // count: 740 already gives two columns.
    EXPECT_EQ(Page::quoteColumns(739), 1);
    EXPECT_EQ(Page::quoteColumns(740), 2);
    EXPECT_EQ(Page::quoteColumns(1179), 2);
    EXPECT_EQ(Page::quoteColumns(1180), 3);
    EXPECT_EQ(Page::metricColumns(759), 1);
    EXPECT_EQ(Page::metricColumns(760), 3);
    EXPECT_EQ(Page::average({0, -1}), 0);
    // Prices of 0 or less are left out of both the sum and the count: (1480 + 1470) / 2 = 1475,
    // where dividing by three would give 983.33. With nothing left the average is 0.
    EXPECT_EQ(Page::average({1480, 0, 1470}), 1475);
}

} // namespace
