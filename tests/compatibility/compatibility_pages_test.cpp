// The compatibility pages as QML over a scripted client, in every language and theme: the gate,
// the browsers, the search stage with its cards, the desktop pane with the detail panel, and
// the keyboard. Any QML warning fails the test.
#include "compatibility/compatibility_page_state.h"
#include "compatibility/scripted_compatibility.h"
#include "core/setting_tags.h"
#include "support/looks.h"
#include "support/outside_markup_probe.h"
#include "support/page_host.h"
#include "support/page_look.h"
#include "support/qml_loader.h"
#include "support/workshop_fixture.h"

#include <gtest/gtest.h>

#include <QtQml/QQmlEngine>
#include <QtGui/QImage>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuickControls2/QQuickStyle>
#include <QtTest/QTest>

#include <functional>
#include <cmath>
#include <memory>

namespace {

// Loads the compatibility page and pane into a window and runs each test once for every look, a
// pair of language and theme. The scripted client is registered as the instance QML uses, so the
// pages' calls land in its list and show nothing until the test answers them. Some tests go by
// focus and keys as a user would, others set the page state directly to reach a stage quickly. The
// client must be registered before a page is loaded and must outlive it.
class CompatibilityPages : public WorkshopFixture, public ::testing::WithParamInterface<Look>
{
protected:
    void SetUp() override
    {
        // Qt Quick Controls takes its style when the first controls are loaded, so the style is
        // set before anything else.
        useBasicStyle();
        WorkshopFixture::SetUp();
        showInLook(workshop(), GetParam());
        client = std::make_unique<ScriptedCompatibility>(workshop());
        CompatibilityOperations::setQmlInstance(client.get());
    }
    void TearDown() override
    {
        // The loaded page uses the client, so it goes first; then the registered pointer is
        // cleared, so that QML is not left with the address of a deleted client.
        loader.reset();
        CompatibilityOperations::setQmlInstance(nullptr);
        client.reset();
        WorkshopFixture::TearDown();
    }
    void load(const QByteArray& text, int width)
    {
        loader = std::make_unique<QmlLoader>();
        loader->engine().addImportPath(QStringLiteral("qrc:/"));
        loader->loadText(text, {}, width, 900);
        loader->settle();
    }
    void openFullPage(int width = 1024) { load(stackHost("qrc:/Korvanta/Compatibility/CompatibilityPage.qml"), width); }
    void openPane(int width = 1366)
    {
        // The pane is told its window's width, so the width passed here also decides between the
        // wide and the narrow layout.
        load(mirroredHost("import Korvanta.Compatibility", R"(
    CompatibilityPane { anchors.fill: parent; windowWidth: parent.width }
)"),
             width);
    }
    QQuickItem* find(const char* name) const { return loader->find(QString::fromLatin1(name)); }
    CompatibilityPageState* state() const
    {
        QQuickItem* page = find("compatibilityPage");
        // Null when no page is loaded or it has no page state; tests that use the result need a
        // loaded page.
        return page ? page->findChild<CompatibilityPageState*>(QStringLiteral("pageState")) : nullptr;
    }
    void press(int key) { QTest::keyClick(loader->window(), Qt::Key(key)); }
    void answer(std::size_t call, const char* json)
    {
        // After the answer the page gets time to follow the state, so items can be looked up
        // straight away.
        client->answer(call, json);
        loader->settle();
    }

    std::unique_ptr<ScriptedCompatibility> client;
    std::unique_ptr<QmlLoader> loader;
};

TEST_P(CompatibilityPages, SignedOutShowsTheGateWithItsButtonDisabledWhileBusy)
{
    client->setCloudBusy(true);
    openFullPage();
    ASSERT_TRUE(find("googleGate"));
    EXPECT_TRUE(find("googleGate")->isVisible());
    EXPECT_FALSE(find("signInButton")->isEnabled());
    // A signed-out page asks for nothing when it loads.
    EXPECT_TRUE(client->calls.empty());
    client->setCloudBusy(false);
    EXPECT_TRUE(find("signInButton")->isEnabled());
    // Nothing is pressed here: the change of session alone hides the gate and asks for the forced
    // overview.
    client->setCloudSignedIn(true);
    loader->settle();
    EXPECT_FALSE(find("googleGate")->isVisible());
    ASSERT_EQ(client->calls.size(), 1u);
    EXPECT_TRUE(client->calls[0].force);
}

// Every chevron of the page points the way the page reads: forward and back are mirrored in
// Arabic and Kurdish, on the category cards, the path bar and the page's own back button.
TEST_P(CompatibilityPages, ChevronsPointTheWayThePageReads)
{
    client->setCloudSignedIn(true);
    // Opened in the other direction first: a language changed while the page is open turns them.
    workshop().saveSetting(Setting::appLanguage, QString::fromLatin1(QByteArray(GetParam().language) == "en" ? "ar" : "en"));
    openFullPage();
    answer(0, kOverview);
    workshop().saveSetting(Setting::appLanguage, QString::fromLatin1(GetParam().language));
    loader->settle();
    ASSERT_TRUE(find("card_screens"));
    const bool rightToLeft = QByteArray(GetParam().language) != "en";
    int chevrons = 0;
    // A std::function and not a plain lambda, because the walk has to call itself by name.
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        const QString source = item->property("source").toString();
        if (item->inherits("TintedImage") && item->isVisible()
            && (source.endsWith(u"chevron-right.svg") || source.endsWith(u"chevron-left.svg"))) {
            ++chevrons;
            EXPECT_EQ(item->property("mirror").toBool(), rightToLeft) << source.toStdString();
        }
        for (QQuickItem* child : item->childItems())
            walk(child);
    };
    walk(loader->window()->contentItem());
    // Keeps the walk from passing because it met no chevrons at all.
    EXPECT_GE(chevrons, 2);
    // And as drawn: the middle row of a card's chevron has its tip on the side the page reads
    // towards (">" has it right of the centre, "<" left of it).
    QQuickItem* card = find("card_screens");
    QQuickItem* chevron = nullptr;
    std::function<void(QQuickItem*)> first = [&](QQuickItem* item) {
        // Keeps the first match of the depth-first walk. Both directions look for the same
        // picture, since right to left mirrors it and does not swap the file.
        if (!chevron && item->inherits("TintedImage") && item->property("source").toString().endsWith(u"chevron-right.svg"))
            chevron = item;
        for (QQuickItem* child : item->childItems())
            first(child);
    };
    first(card);
    ASSERT_TRUE(chevron);
    const QImage frame = loader->window()->grabWindow();
    // Scene coordinates are used directly as pixels of the grabbed frame, which holds when one
    // unit is drawn as one pixel.
    const QRectF box = chevron->mapRectToScene(QRectF(0, 0, chevron->width(), chevron->height()));
    const int row = int(box.center().y());
    // Taken just inside the corner, which the chevron does not reach, so the comparison below
    // works in light and dark themes alike.
    const QColor ground = frame.pixelColor(int(box.left()) + 1, int(box.top()) + 1);
    double inkX = 0;
    int ink = 0;
    for (int x = int(box.left()); x < int(box.right()); ++x) {
        const QColor c = frame.pixelColor(x, row);
        // The differences of the three channels are added, so a faint edge is not taken for ink:
        // 15 in each channel gives 45 and is left out, 50 in each gives 150 and counts.
        if (std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) + std::abs(c.blue() - ground.blue()) > 60) {
            inkX += x;
            ++ink;
        }
    }
    ASSERT_GT(ink, 0);
    // The mean position of the ink tells the side: in a box from 100 to 120, ink at 112 and 113
    // averages 112.5, right of the centre at 110. The check above keeps the division from being by
    // zero.
    const bool tipOnTheRight = inkX / ink > box.center().x();
    EXPECT_EQ(tipOnTheRight, !rightToLeft);
    loader->expectNoWarnings();
}

TEST_P(CompatibilityPages, FromTheCategoriesToAnOpenCardByKeyboard)
{
    client->setCloudSignedIn(true);
    openFullPage();
    ASSERT_EQ(client->calls.size(), 1u);
    answer(0, kOverview);
    ASSERT_TRUE(find("card_screens"));
    EXPECT_TRUE(find("card_battery"));
    EXPECT_FALSE(find("card_toys"));

    find("card_screens")->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    loader->settle();
    ASSERT_TRUE(find("searchInput"));
    // The input takes the focus when the stage opens, so the keys typed below reach it without a
    // click.
    EXPECT_TRUE(find("searchInput")->hasActiveFocus());
    EXPECT_EQ(find("resultsStatus")->property("kind").toString(), u"prompt");
    for (const char c : std::string("a12"))
        QTest::keyClick(loader->window(), c);
    EXPECT_EQ(client->calls.size(), 1u) << "typing does not search";
    press(Qt::Key_Return);
    ASSERT_EQ(client->calls.size(), 2u);
    EXPECT_EQ(client->calls[1].query, u"a12");
    answer(1, kTwoRecords);
    const QList<QQuickItem*> headers = loader->findAll(QStringLiteral("cardHeader"));
    ASSERT_EQ(headers.size(), 2);
    // The second header is opened on purpose: its record shares a key with the first, so a mix-up
    // would open the wrong card or both.
    headers[1]->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    loader->settle();
    EXPECT_EQ(state()->results()->selectedRecord().value("rowKey").toString(), state()->results()->records()->rows()[1].rowKey);
    const QList<QQuickItem*> expansions = loader->findAll(QStringLiteral("expansion"));
    ASSERT_EQ(expansions.size(), 2);
    EXPECT_FALSE(expansions[0]->isVisible()) << "rows that share a key stay apart";
    EXPECT_TRUE(expansions[1]->isVisible());

    find("pathBackButton")->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    loader->settle();
    EXPECT_TRUE(find("categoryBrowser"));
}

TEST_P(CompatibilityPages, TheWidePaneShowsTheListBesideTheDetailPanel)
{
    client->setCloudSignedIn(true);
    openPane(1366);
    answer(0, kOverview);
    EXPECT_TRUE(find("headerDesktop")->isVisible());
    // Set through the state, since the way there by keyboard has its own test; what matters here
    // is the layout of the results.
    state()->selectCategory(QStringLiteral("screens"));
    state()->setSearchText(QStringLiteral("a12"));
    state()->runSearch(false);
    answer(1, kTwoRecords);
    ASSERT_TRUE(find("desktopResults"));
    EXPECT_TRUE(find("desktopResults")->isVisible());
    // The wide list pane, the same 370 that the layout rule gives from a width of 1080.
    EXPECT_EQ(find("listPane")->width(), 370);
    // Until a record is chosen the panel shows its placeholder.
    EXPECT_TRUE(find("detailPlaceholder")->isVisible());
    loader->findAll(QStringLiteral("cardHeader")).first()->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    loader->settle();
    EXPECT_TRUE(find("detailRecord")->isVisible());
    EXPECT_EQ(find("detailTitle")->property("text").toString(), u"Galaxy A12");
    for (QQuickItem* expansion : loader->findAll(QStringLiteral("expansion")))
        EXPECT_FALSE(expansion->isVisible()) << "cards in the pane never open";
}

TEST_P(CompatibilityPages, ADividedCategoryOpensItsSubcategories)
{
    client->setCloudSignedIn(true);
    openFullPage(560);
    answer(0, kOverview);
    state()->selectCategory(QStringLiteral("ic"));
    loader->settle();
    ASSERT_TRUE(find("subCategoryBrowser"));
    EXPECT_TRUE(find("card_power_ic"));
    EXPECT_TRUE(find("card_rf_ic"));
}

INSTANTIATE_TEST_SUITE_P(Looks, CompatibilityPages, ::testing::ValuesIn(kLooks), LookName());

// A class of its own, so that this test can run with fewer looks than the rest of the page tests.
class CompatibilityOutsideText : public CompatibilityPages {};

TEST_P(CompatibilityOutsideText, ResultsThatLookLikeMarkupShowAsTheyRead)
{
    OutsideMarkupProbe probe;
    // Without a listening probe the check for requests at the end would pass whatever the page
    // did.
    ASSERT_TRUE(probe.isListening());
    client->setCloudSignedIn(true);
    openPane(1366);
    answer(0, kOverview);
    state()->selectCategory(QStringLiteral("screens"));
    state()->setSearchText(QStringLiteral("a12"));
    state()->runSearch(false);
    const std::string value = probe.value().toStdString();
    // The probe's text goes into the device, the brand, the match and the compatible list, so the
    // card and the detail panel both have to show it.
    const nlohmann::ordered_json reply = {
        {"ok", true},
        {"items", nlohmann::ordered_json::array({{{"device", value},
                                                  {"category_key", "screens"},
                                                  {"sub_category_key", "general_screens"},
                                                  {"brand", value},
                                                  {"matches", nlohmann::ordered_json::array({{{"brand", value}, {"model", value}}})},
                                                  {"compatible_with", nlohmann::ordered_json::array({value})}}})},
        {"summary", {{"total_records", 12000}}}};
    // The temporary text lives until this call ends, which is long enough for the pointer passed
    // to it.
    answer(1, reply.dump().c_str());
    loader->findAll(QStringLiteral("cardHeader")).first()->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    loader->settle();
    ASSERT_TRUE(find("detailRecord"));
    const OutsideMarkupProbe::Shown shown = probe.shownIn(loader->window());
    // At least three plain showings prove that the text reached the window; otherwise an empty
    // list of markup would mean nothing.
    EXPECT_GE(shown.plain, 3);
    EXPECT_TRUE(shown.asMarkup.isEmpty()) << shown.asMarkup.join(u'\n').toStdString();
    // Text taken as markup could make the page fetch something, so the probe's log must hold
    // nothing beyond its own control request.
    const QStringList requests = probe.requestsBeyondControl(*loader);
    EXPECT_TRUE(requests.isEmpty()) << requests.join(u' ').toStdString();
    loader->expectNoWarnings();
}

// Two looks are enough to cover both reading directions and both themes.
INSTANTIATE_TEST_SUITE_P(Looks, CompatibilityOutsideText, ::testing::Values(Look{"en", "light"}, Look{"ar", "dark"}), LookName());

} // namespace
