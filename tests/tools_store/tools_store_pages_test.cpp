// The tools store page as QML over the stand-in: a catalog, an order sheet and an orders list
// whose texts look like markup show them as they read, and no picture they name is fetched.
#include "tools_store_fixture.h"

#include "core/setting_tags.h"
#include "support/looks.h"
#include "support/outside_markup_probe.h"
#include "support/page_host.h"
#include "support/page_look.h"
#include "tools_store/tools_store_account.h"
#include "tools_store/tools_store_page_state.h"

#include <QtQuick/QQuickItem>
#include <QtQuickControls2/QQuickStyle>
#include <QtTest/QTest>

using nlohmann::ordered_json;

namespace {

// Loads the real page in a window, once per look. The script of a test must be in place before
// open(), since the page sends its first request as it loads.
class ToolsStorePages : public ToolsStoreFixture, public ::testing::WithParamInterface<Look>
{
protected:
    void SetUp() override
    {
        // Qt Quick Controls fixes its style when the first controls are loaded, so the choice has
        // to come before any QML.
        useBasicStyle();
        ToolsStoreFixture::SetUp();
        // Without a client from the base fixture the lines below would have nothing to hand on to
        // the page.
        if (!client)
            return;
        showInLook(workshop(), GetParam());
        // QML reaches the client through this static pointer, which does not own it; TearDown has
        // to clear it again.
        ToolsStoreClient::setQmlInstance(client.get());
    }
    void TearDown() override
    {
        // The page goes first, because it uses the client as long as it lives. Then the static
        // pointer is cleared, and the base fixture is taken down last.
        loader.reset();
        ToolsStoreClient::setQmlInstance(nullptr);
        ToolsStoreFixture::TearDown();
    }
    // Returns null when the page or its state object cannot be found, which the tests assert
    // before going on.
    ToolsStorePageState* open()
    {
        loader = std::make_unique<QmlLoader>();
        loader->engine().addImportPath(QStringLiteral("qrc:/"));
        loader->loadText(mirroredHost("import Korvanta.ToolsStore", R"(
    ToolsStorePage { anchors.fill: parent; embedded: true }
)"),
                         {}, 1366, 900);
        QQuickItem* page = loader->find(QStringLiteral("toolsStorePage"));
        auto* state = page ? page->findChild<ToolsStorePageState*>(QStringLiteral("pageState")) : nullptr;
        if (state) {
            // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns
            // a value.
            EXPECT_TRUE(QTest::qWaitFor([state] { return state->storeData() && !state->loading(); }, 20000));
        }
        loader->settle();
        return state;
    }

    // A member, so the window and the state returned by open() outlive that call and stay valid
    // until TearDown.
    std::unique_ptr<QmlLoader> loader;
};

// Puts the probe's markup-like text into names, descriptions, options, policy texts and results,
// then opens the catalog, the order sheet and the orders in turn. In each view the text must be
// found as plain text, and not once as markup.
TEST_P(ToolsStorePages, CatalogSheetAndOrdersThatLookLikeMarkupShowAsTheyRead)
{
    OutsideMarkupProbe probe;
    // A probe that is not listening could not notice a request, and the final check would pass
    // without meaning anything.
    ASSERT_TRUE(probe.isListening());
    const std::string value = probe.value().toStdString();
    const ordered_json field = {{"name", value}, {"required", true}, {"description", value}};
    // Here the value also follows ordinary words, so a text that only contains markup is covered
    // as well as one that starts with it.
    const ordered_json choice = {{"name", "Carrier " + value}, {"options", ordered_json::array({value, "Other " + value})}};
    script({{"body",
             {{"ok", true},
              {"categories", ordered_json::array({{{"id", 1}, {"name", value}, {"depth", 0}},
                                                  {{"id", 2}, {"parentId", 1}, {"name", value}, {"serviceCount", 1}}})},
              {"services", ordered_json::array({{{"id", 9},
                                                 {"name", value},
                                                 {"groupId", 2},
                                                 {"groupName", value},
                                                 {"info", value},
                                                 {"estimatedTime", value},
                                                 {"price", 5},
                                                 {"currency", "USD"},
                                                 {"fields", ordered_json::array({field, choice})}}})},
              {"orders", ordered_json::array({{{"id", "77"},
                                               {"serviceName", value},
                                               {"status", "completed"},
                                               {"total", 5},
                                               {"currency", "USD"},
                                               {"deliveryEmail", value},
                                               {"resultCode", value}}})},
              {"wallet", {{"balance", 25}, {"currency", "USD"}}},
              {"purchaseEnabled", true},
              {"deliveryEmail", "owner@workshop.example"},
              {"purchasePolicy", {{"version", "2026-01"}, {"descriptionEn", value}, {"descriptionAr", value},
                                  {"warningEn", value}, {"warningAr", value}}}}}});
    ToolsStorePageState* state = open();
    ASSERT_TRUE(state);
    state->selectCategory(QStringLiteral("1"));  // the subcategory chips of the root
    loader->settle();
    const OutsideMarkupProbe::Shown catalog = probe.shownIn(loader->window());
    // The lower bound guards the check after it: a view that showed none of the texts would have
    // no markup to report either.
    EXPECT_GE(catalog.plain, 3);  // a category tile, a chip, the card's name and group
    EXPECT_TRUE(catalog.asMarkup.isEmpty()) << catalog.asMarkup.join(u'\n').toStdString();

    state->selectCategory(QStringLiteral("2"));  // the service's own group
    loader->settle();
    state->openService(0);
    loader->settle();
    ASSERT_TRUE(state->account()->orderSheet());
    const OutsideMarkupProbe::Shown sheet = probe.shownIn(loader->window());
    // The sheet opens over the page, so the plain count has to grow; an equal count would mean
    // that the sheet's own texts were not seen.
    EXPECT_GT(sheet.plain, catalog.plain);
    EXPECT_TRUE(sheet.asMarkup.isEmpty()) << sheet.asMarkup.join(u'\n').toStdString();
    // Closed before the orders open, so that the sheet's texts are not counted again as part of
    // the orders.
    state->account()->closeOrderSheet();
    loader->settle();

    state->account()->openOrders();
    loader->settle();
    ASSERT_TRUE(state->account()->ordersDialog());
    const OutsideMarkupProbe::Shown orders = probe.shownIn(loader->window());
    EXPECT_GE(orders.plain, 2);  // the service's name, its result
    EXPECT_TRUE(orders.asMarkup.isEmpty()) << orders.asMarkup.join(u'\n').toStdString();

    // Asked last, after the three views have been shown, so a picture fetched by any of them is
    // included.
    const QStringList requests = probe.requestsBeyondControl(*loader);
    EXPECT_TRUE(requests.isEmpty()) << requests.join(u' ').toStdString();
    loader->expectNoWarnings();
}

// The search sits in the grid's own header and every letter refilters the cards under it:
// typed a letter at a time, the field keeps the keys and its whole text reaches the state.
TEST_P(ToolsStorePages, TypingInTheSearchKeepsTheFieldFocused)
{
    // The services share one group and differ in id and name.
    const auto service = [](int id, const char* name) {
        return ordered_json{{"id", id}, {"name", name}, {"groupId", 2}, {"groupName", "Unlocks"}, {"price", 5}, {"currency", "USD"}};
    };
    script({{"body",
             {{"ok", true},
              {"categories", ordered_json::array({{{"id", 1}, {"name", "Phones"}, {"depth", 0}},
                                                  {{"id", 2}, {"parentId", 1}, {"name", "Unlocks"}, {"serviceCount", 3}}})},
              {"services", ordered_json::array({service(7, "Unlock Samsung"), service(8, "Unlock iPhone"), service(9, "Repair box")})},
              {"wallet", {{"balance", 25}, {"currency", "USD"}}}}}});
    ToolsStorePageState* state = open();
    ASSERT_TRUE(state);
    QQuickItem* field = loader->find(QStringLiteral("searchField"));
    ASSERT_TRUE(field);
    // The click needs window coordinates, and the field's place differs between a left-to-right
    // and a mirrored page, so it is computed from the item.
    const QPointF centre = field->mapToScene(QPointF(field->width() / 2, field->height() / 2));
    QTest::mouseClick(loader->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    loader->settle();
    ASSERT_TRUE(field->hasActiveFocus());
    // Settling after each key lets the cards be filtered between letters, as with a person typing.
    // Sending the whole text at once could hide a loss of focus halfway.
    for (const char letter : {'U', 'n', 'l', 'o', 'c', 'k', ' ', 'S'}) {
        QTest::keyClick(loader->window(), letter);
        loader->settle();
    }
    // Looked up again because refiltering could have replaced the header and its field, and the
    // earlier pointer would then be stale.
    field = loader->find(QStringLiteral("searchField"));
    ASSERT_TRUE(field);
    EXPECT_EQ(state->search(), QStringLiteral("Unlock S"));
    // The state and the field are compared separately: the state could hold the full text while a
    // rebuilt field shows less.
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("Unlock S"));
    EXPECT_TRUE(field->hasActiveFocus()) << "the field lost the keys while typing";
}

// The two looks change language and theme together, and Arabic also covers the right-to-left
// layout.
INSTANTIATE_TEST_SUITE_P(Looks, ToolsStorePages, ::testing::Values(Look{"en", "light"}, Look{"ar", "dark"}), LookName());

} // namespace
