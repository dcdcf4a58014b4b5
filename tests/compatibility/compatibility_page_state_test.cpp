// The compatibility page state over a scripted client whose answers the test releases one by
// one: late answers dropped, the prompt after clearing, sign-out and sign-in, the kept
// selection, the rows of repeated record keys, and the texts and measures the page shows.
#include "compatibility/compatibility_operations.h"
#include "compatibility/compatibility_page_state.h"
#include "compatibility/rules/compatibility_layout.h"
#include "core/setting_tags.h"
#include "support/named_case.h"
#include "support/workshop_fixture.h"
#include "compatibility/scripted_compatibility.h"

#include <nlohmann/json.hpp>

#include <QtCore/QDateTime>

using nlohmann::ordered_json;

namespace {

// Drives the page state through a scripted client that records each call and holds its answer
// until the test releases it by index. Overviews and searches share one numbering from 0, so after
// opening, which is call 0, the first search is call 1. Releasing answers late or out of order
// shows which of them the state still accepts. The tables at the end check the update label and
// the layout measures as plain functions, with no page state.
class CompatibilityPage : public WorkshopFixture
{
protected:
    void SetUp() override
    {
        WorkshopFixture::SetUp();
        // The tests compare whole texts, so the language is fixed to English.
        workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
        client = std::make_unique<ScriptedCompatibility>(workshop());
        // Signed in before the state is connected, because a later sign-in makes the state load
        // the overview by itself and would shift the call numbers.
        client->setCloudSignedIn(true);
        state = std::make_unique<CompatibilityPageState>();
        state->setOperations(client.get());
    }
    void TearDown() override
    {
        // The state works on a raw pointer to the client, so it has to go first.
        state.reset();
        client.reset();
        WorkshopFixture::TearDown();
    }
    // Opened with the overview above, at the screens leaf with a query.
    void atScreensWith(const QString& query)
    {
        state->open();
        // Uses up call 0. Choosing the category and setting the text send nothing, so a test's
        // first search is call 1.
        client->answer(0, kOverview);
        state->selectCategory(QStringLiteral("screens"));
        state->setSearchText(query);
    }

    std::unique_ptr<ScriptedCompatibility> client;
    std::unique_ptr<CompatibilityPageState> state;
};

TEST_F(CompatibilityPage, OpeningForcesTheOverviewAndShowsTheKnownCategoriesInTheirOrder)
{
    state->open();
    ASSERT_EQ(client->calls.size(), 1u);
    // Opening passes over the cached overview and asks for a new one.
    EXPECT_TRUE(client->calls[0].force);
    EXPECT_EQ(state->browse()->categoryBrowserState(), u"loading");
    EXPECT_EQ(state->browse()->categorySectionSubtitle(), u"Loading data");
    client->answer(0, kOverview);
    const QVariantList cards = state->browse()->categoryCards();
    ASSERT_EQ(cards.size(), 3);
    EXPECT_EQ(cards[0].toMap().value("key").toString(), u"screens");
    EXPECT_EQ(cards[1].toMap().value("subtitle").toString(), u"1,250 models");
    // A divided category counts its subcategories where an undivided one counts its models.
    EXPECT_EQ(cards[2].toMap().value("subtitle").toString(), u"2 subcategories");
    EXPECT_EQ(state->browse()->categorySectionSubtitle(), u"3 main categories");
    EXPECT_EQ(state->summary()->totalRecordsText(), u"12,000");
    EXPECT_FALSE(state->isLoading());
}

TEST_F(CompatibilityPage, TypingNeverSearchesAndOnlyASubmitDoes)
{
    atScreensWith(QStringLiteral("a1"));
    state->setSearchText(QStringLiteral("a12"));
    // Still only the opening overview: neither text set so far has sent a search.
    EXPECT_EQ(client->calls.size(), 1u);
    EXPECT_EQ(state->results()->resultsState(), u"prompt");
    state->runSearch(false);
    ASSERT_EQ(client->calls.size(), 2u);
    EXPECT_EQ(client->calls[1].query, u"a12");
    EXPECT_EQ(state->results()->resultsState(), u"loading");
    client->answer(1, kTwoRecords);
    EXPECT_EQ(state->results()->resultsState(), u"results");
}

TEST_F(CompatibilityPage, AnOverviewOvertakenByASearchIsDropped)
{
    atScreensWith(QStringLiteral("a12"));
    // This overview is call 1 and the search below is call 2; they are answered in the reverse
    // order.
    state->loadOverview(true);
    state->runSearch(false);
    client->answer(2, kTwoRecords);
    // The late overview names one category and a total of 1, so a trace of it would show in the
    // three cards or the total of 12,000 checked below.
    client->answer(1, R"({"ok": true, "summary": {"categories": [{"key": "battery"}], "total_records": 1}})");
    EXPECT_EQ(state->results()->records()->rowCount(), 2);
    EXPECT_EQ(state->browse()->categoryCards().size(), 3);
    EXPECT_EQ(state->summary()->totalRecords(), 12000);
    EXPECT_FALSE(state->isLoading());
}

TEST_F(CompatibilityPage, ClearingTheTextDuringASearchReturnsToThePromptForGood)
{
    atScreensWith(QStringLiteral("a12"));
    state->runSearch(false);
    state->setSearchText(QString());
    EXPECT_EQ(state->results()->resultsState(), u"prompt");
    // The wait ends with the clearing itself and not with the answer, which is still held here.
    EXPECT_FALSE(state->isLoading());
    // The search was given up, so its two records must not replace the prompt.
    client->answer(1, kTwoRecords);
    EXPECT_EQ(state->results()->resultsState(), u"prompt");
    EXPECT_EQ(state->results()->records()->rowCount(), 0);
}

TEST_F(CompatibilityPage, GoingBackDropsTheSearchInFlight)
{
    atScreensWith(QStringLiteral("a12"));
    state->runSearch(false);
    state->goBack();
    EXPECT_EQ(state->browse()->stage(), u"categories");
    EXPECT_TRUE(state->searchText().isEmpty());
    // The search belonged to the stage that was left; its answer must not fill the list behind the
    // category browser.
    client->answer(1, kTwoRecords);
    EXPECT_EQ(state->results()->records()->rowCount(), 0);
}

// Closed while its search is out: the answer released afterwards ends the wait and asks for
// nothing more.
TEST_F(CompatibilityPage, DestroyedWhileItsSearchIsOutTheAnswerTouchesNothing)
{
    atScreensWith(QStringLiteral("a12"));
    state->runSearch(false);
    ASSERT_EQ(client->calls.size(), 2u);
    // Only the state goes; the client stays alive to release the answer to a wait whose owner no
    // longer exists.
    state.reset();
    client->answer(1, kTwoRecords);
    EXPECT_EQ(client->calls.size(), 2u);
}

TEST_F(CompatibilityPage, TappingTheChosenCategoryAgainKeepsTheText)
{
    atScreensWith(QStringLiteral("a12"));
    // Choosing the category that is already chosen must not start the stage afresh, which would
    // lose what was typed.
    state->selectCategory(QStringLiteral("screens"));
    EXPECT_EQ(state->searchText(), u"a12");
}

TEST_F(CompatibilityPage, SignOutDuringASearchShowsTheGateAndSignInBringsTheStageBack)
{
    atScreensWith(QStringLiteral("a12"));
    state->runSearch(false);
    client->setCloudSignedIn(false);
    EXPECT_FALSE(state->signedIn());
    EXPECT_EQ(state->errorCode(), u"google_session_required");
    // Signing out empties the categories but keeps the chosen key, which is what lets the sign-in
    // below return to the same stage.
    EXPECT_TRUE(state->categories().empty());
    EXPECT_EQ(state->selectedCategoryKey(), u"screens");
    client->answer(1, kTwoRecords);
    EXPECT_EQ(state->results()->records()->rowCount(), 0);

    client->setCloudSignedIn(true);
    // The sign-in alone asks for the overview, as call 2 and forced; the page is not opened again.
    ASSERT_EQ(client->calls.size(), 3u);
    EXPECT_TRUE(client->calls[2].force);
    client->answer(2, kOverview);
    EXPECT_EQ(state->browse()->stage(), u"search");
    // The title is found through the loaded categories, so it is checked only after the overview
    // has been answered.
    EXPECT_EQ(state->browse()->selectedLeafTitle(), u"Screens");
}

TEST_F(CompatibilityPage, AKeptDividedCategoryWithoutTheOverviewLoadsItInsteadOfSearching)
{
    state->open();
    client->answer(0, kOverview);
    state->selectCategory(QStringLiteral("ic"));
    EXPECT_EQ(state->browse()->stage(), u"sub");
    // Signing out drops the categories, and the overview that the sign-in asks for, call 1, is
    // left unanswered. The state then holds the key "ic" without knowing that it is divided, so it
    // shows the search stage with no title.
    client->setCloudSignedIn(false);
    client->setCloudSignedIn(true);
    EXPECT_EQ(state->browse()->stage(), u"search");
    EXPECT_TRUE(state->browse()->selectedLeafTitle().isEmpty());
    state->setSearchText(QStringLiteral("a12"));
    state->runSearch(false);
    ASSERT_EQ(client->calls.size(), 3u);
    // Submitting turns into an overview load, since a divided category is searched by subcategory
    // and the state cannot yet tell that one is needed.
    EXPECT_EQ(client->calls[2].kind, u"overview");
    EXPECT_FALSE(client->calls[2].force);
}

TEST_F(CompatibilityPage, AReplyWithoutCategoriesKeepsTheBrowserAndZeroesTheHeader)
{
    state->open();
    client->answer(0, kOverview);
    state->loadOverview(true);
    // The reply has neither categories nor a summary. The cards stay from the last good overview,
    // while the header follows the newest reply and falls to zero and "Unknown".
    client->answer(1, R"({"ok": false, "error": "network_error"})");
    EXPECT_EQ(state->browse()->categoryCards().size(), 3);
    EXPECT_EQ(state->browse()->categoryBrowserState(), u"cards");
    EXPECT_EQ(state->summary()->totalRecordsText(), u"0");
    EXPECT_EQ(state->summary()->updatedLabel(), u"Unknown");
}

TEST_F(CompatibilityPage, RowsOfRecordsThatShareAKeyStayApart)
{
    atScreensWith(QStringLiteral("a12"));
    state->runSearch(false);
    client->answer(1, kTwoRecords);
    CompatibilityRecordsModel& rows = *state->results()->records();
    ASSERT_EQ(rows.rowCount(), 2);
    const QString first = rows.rows()[0].rowKey;
    const QString second = rows.rows()[1].rowKey;
    // Both records have the same record key, so a selection by that key could not tell them apart;
    // toggling goes by the row key, which differs.
    EXPECT_EQ(rows.rows()[0].recordKey, rows.rows()[1].recordKey);
    EXPECT_NE(first, second);
    state->results()->toggleRecord(second);
    EXPECT_EQ(state->results()->selectedRecord().value("visibleMatches").toStringList(), QStringList{"F12"});
    EXPECT_EQ(state->results()->selectedRecord().value("labelLine").toString(), u"Samsung • Screens");
    // A second toggle of the same row closes it and leaves an empty selection.
    state->results()->toggleRecord(second);
    EXPECT_TRUE(state->results()->selectedRecord().isEmpty());
}

TEST_F(CompatibilityPage, ResultsAreaStates)
{
    atScreensWith(QStringLiteral("zz"));
    state->runSearch(false);
    // An empty list in a good reply reads as "empty" and not as an error, and its summary still
    // counts as data.
    client->answer(1, R"({"ok": true, "items": [], "summary": {"total_records": 5}})");
    EXPECT_EQ(state->results()->resultsState(), u"empty");
    EXPECT_TRUE(state->summary()->hasData());
    state->runSearch(true);
    EXPECT_TRUE(client->calls[2].force);
    client->answer(2, R"({"ok": false, "error": "network_error"})");
    EXPECT_EQ(state->results()->resultsState(), u"error");
    // A text of blanks alone is no query, so it cannot be submitted.
    state->setSearchText(QStringLiteral("   "));
    EXPECT_FALSE(state->canSubmit());
}

TEST_F(CompatibilityPage, StageAccentsFollowTheSubcategoryTable)
{
    state->open();
    // Two of the subcategories are in the page's own table; "new_one" is not and brings its own
    // label.
    client->answer(0, R"({"summary": {"categories": [{"key": "connectors_flex",
        "sub_categories": [{"key": "lcd_flex"}, {"key": "flex_charging"}, {"key": "new_one", "label": "New"}]}]}})");
    state->selectCategory(QStringLiteral("connectors_flex"));
    state->selectSubCategory(QStringLiteral("lcd_flex"));
    EXPECT_EQ(state->browse()->stageAccent(), QColor::fromRgba(0xFF8B5CF6));
    EXPECT_EQ(state->browse()->stageParentLabel(), u"Connector");
    // Going back from a subcategory's search stage leads to the list of subcategories, so the next
    // one is chosen without choosing the category again.
    state->goBack();
    state->selectSubCategory(QStringLiteral("flex_charging"));
    EXPECT_EQ(state->browse()->stageAccent(), QColor::fromRgba(0xFFF97316));
    state->goBack();
    state->selectSubCategory(QStringLiteral("new_one"));
    // A key outside the table takes its title from the reply and the question mark as its picture.
    EXPECT_EQ(state->browse()->selectedLeafTitle(), u"New");
    EXPECT_TRUE(state->browse()->stageAsset().endsWith(u"badge-question-mark.svg"));
}

struct UpdatedCase : NamedCase
{
    // Milliseconds since the epoch; zero and negative values mean that no time is known.
    qint64 ms;
    const char* language;
    const char* expected;  // "" reads as unknown
};
class UpdatedLabel : public ::testing::TestWithParam<UpdatedCase> {};

TEST_P(UpdatedLabel, FormatsTheTimeOrSaysItIsUnknown)
{
    EXPECT_EQ(CompatibilitySummary::updatedLabelFor(GetParam().ms, QString::fromLatin1(GetParam().language)),
              QString::fromUtf8(GetParam().expected));
}

// The readable times are built from local dates, so the expected hour holds in whatever time zone
// the tests run. English leaves out the year; Arabic writes the whole date, year first, in Arabic
// digits. The largest 64-bit value lies beyond what a date can hold and must read as unknown, not
// as a broken date.
INSTANTIATE_TEST_SUITE_P(Texts, UpdatedLabel, ::testing::Values(
    UpdatedCase{{"Zero"}, 0, "en", ""},
    UpdatedCase{{"Negative"}, -5, "ar", ""},
    UpdatedCase{{"BeyondAnyDate"}, std::numeric_limits<qint64>::max(), "en", ""},
    UpdatedCase{{"English"}, QDateTime(QDate(2026, 3, 14), QTime(10, 30)).toMSecsSinceEpoch(), "en", "Mar 14, 10:30"},
    UpdatedCase{{"Arabic"}, QDateTime(QDate(2026, 3, 14), QTime(10, 30)).toMSecsSinceEpoch(), "ar",
                "٢٠٢٦/٠٣/١٤ ١٠:٣٠"}),
    CaseName());

// A grid width and the columns, gap and featured card it must lead to.
struct WidthCase : NamedCase
{
    double width;
    int columns;
    double spacing;
    bool featured;
};
class GridWidth : public ::testing::TestWithParam<WidthCase> {};

TEST_P(GridWidth, ColumnsSpacingAndTheFeaturedCard)
{
    const CompatibilityGrid grid = compatibilityGrid(GetParam().width, true);
    EXPECT_EQ(grid.columns, GetParam().columns);
    EXPECT_EQ(grid.spacing, GetParam().spacing);
    EXPECT_EQ(grid.featuredScreens, GetParam().featured);
    // Cards and gaps together must fill the width exactly: at 1000 with three columns, two gaps of
    // 16 leave 968, or about 322.67 for each card.
    EXPECT_DOUBLE_EQ(grid.cardWidth * grid.columns + grid.spacing * (grid.columns - 1), GetParam().width);
}

// At 900 there are still three columns and at 800 two. The gap is 16 at 800 and 12 at 600. The
// featured card appears just below 560: 560 has none, 559 has it.
INSTANTIATE_TEST_SUITE_P(Layout, GridWidth, ::testing::Values(
    WidthCase{{"W1000"}, 1000, 3, 16, false},
    WidthCase{{"W900"}, 900, 3, 16, false},
    WidthCase{{"W800"}, 800, 2, 16, false},
    WidthCase{{"W600"}, 600, 2, 12, false},
    WidthCase{{"W560"}, 560, 2, 12, false},
    WidthCase{{"W559"}, 559, 2, 12, true}),
    CaseName());

TEST(CompatibilityLayout, PanesAndDetailColumnsChangeAtTheirEdges)
{
    EXPECT_EQ(compatibilityListPaneWidth(1080), 370);
    EXPECT_EQ(compatibilityListPaneWidth(1079), 320);
    EXPECT_EQ(compatibilityDetailColumns(680), 3);
    EXPECT_EQ(compatibilityDetailColumns(679), 2);
    // Three tiles leave two gaps, 20 in all, so each tile is 660 / 3 = 220 wide.
    EXPECT_DOUBLE_EQ(compatibilityDetailTileWidth(680), (680 - 20) / 3.0);
    EXPECT_TRUE(compatibilityIsWide(true, 820));
    EXPECT_FALSE(compatibilityIsWide(true, 819));
    // With the first argument false the layout is not wide even at 1400, so the width alone does
    // not decide.
    EXPECT_FALSE(compatibilityIsWide(false, 1400));
    EXPECT_EQ(compatibilityCardHeight(false, true), 150);
}

} // namespace
