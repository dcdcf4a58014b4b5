// What the tools store takes from a reply before it shows it or orders by it: picture addresses
// (https, or http to loopback; everything else shows the placeholder), prices (a service without
// a price above zero shows "Price unavailable" and cannot be ordered) and IMEIs typed for an
// order (one that fails its check digit is refused before anything is sent).
#include "tools_store_fixture.h"

#include "core/setting_tags.h"
#include "support/named_case.h"
#include "tools_store/tools_store_account.h"
#include "tools_store/tools_store_order_sheet_state.h"
#include "tools_store/tools_store_page_state.h"
#include "tools_store/tools_store_services_model.h"
#include "tools_store/tools_store_sorani.h"
#include "support/sorani_parts.h"

#include <QtTest/QTest>

#include <cmath>

using nlohmann::ordered_json;

namespace {

// Shared base of the four parameterised suites below. Each test scripts or sets up one store,
// hands the client to the page state and reads the result through the model and the order sheet.
class ToolsStoreOutsideValues : public ToolsStorePageFixture
{
protected:
    // The page's texts in Sorani, as its module adds them to the composed application.
    SoraniParts sorani{toolsStoreSoraniEntries()};

    // ASSERT_TRUE returns only from this helper: after 20 seconds without the condition the
    // failure is recorded, but the calling test runs on to its own checks.
    static void waitFor(const std::function<bool()>& done) { ASSERT_TRUE(QTest::qWaitFor(done, 20000)); }

    // A store whose checkout is open, with the given catalog lists.
    static ordered_json storeWith(ordered_json services, ordered_json banners = ordered_json::array(),
                                  ordered_json categories = ordered_json::array())
    {
        // Purchases are enabled, with a delivery address and a policy version, so an order can be
        // placed as far as the store is concerned. What a test then sees refused comes from the
        // service or the typed value it passes in.
        return {{"ok", true},
                {"banners", std::move(banners)},
                {"categories", std::move(categories)},
                {"services", std::move(services)},
                {"wallet", {{"balance", 100}, {"currency", "USD"}}},
                {"purchaseEnabled", true},
                {"deliveryEmail", "owner@workshop.example"},
                {"purchasePolicy", {{"version", "2026-01"}}}};
    }
    // Opens the page on one scripted home reply.
    void openWith(const ordered_json& home)
    {
        // The reply must be scripted before the client is given, because giving the client is what
        // leads to the home request.
        script({{"body", home}});
        state->setClient(client.get());
        // Both halves are needed: the load starts after the first frame, so loading() is still
        // false for a moment while there is no data yet.
        waitFor([this] { return state->storeData() && !state->loading(); });
    }
    QVariant role(int row, ToolsStoreServicesModel::Role which)
    {
        ToolsStoreServicesModel* model = state->services();
        return model->data(model->index(row), which);
    }
    ToolsStoreOrderSheetState* openRow(int row)
    {
        // The sheet belongs to the account state and may be null, so callers check the pointer
        // before they use it.
        state->openService(row);
        return state->account()->orderSheet();
    }
};

// --- picture addresses ----------------------------------------------------------------------------

struct PictureAddressCase : NamedCase
{
    const char* address;
    // False means the views must receive an empty string, which leaves them with the placeholder.
    bool shown;
};

class ToolsStorePictures : public ToolsStoreOutsideValues, public ::testing::WithParamInterface<PictureAddressCase> {};

// Puts one address into each place of the reply that names a picture, then follows it to the
// views: both banner forms, a category tile, a subcategory chip, the service card and the order
// sheet. A new way for a picture to reach a view belongs in this list.
TEST_P(ToolsStorePictures, ReachTheViewsOnlyOverHttpsOrLoopback)
{
    const std::string address = GetParam().address;
    const QString expected = GetParam().shown ? QString::fromStdString(address).trimmed() : QString();
    openWith(storeWith(
        ordered_json::array({{{"id", 1}, {"name", "Service"}, {"price", 5}, {"imageUrl", address}}}),
        ordered_json::array({{{"imageUrl", address}, {"desktopImageUrl", address}, {"hasDesktopImage", true}}}),
        ordered_json::array({{{"id", 1}, {"name", "Root"}, {"imageUrl", address}, {"depth", 0}},
                             {{"id", 2}, {"parentId", 1}, {"name", "Child"}, {"imageUrl", address}, {"depth", 1}}})));

    // A refused picture empties the address but keeps the banner. The size checks matter here,
    // because a missing entry would also read as an empty string and pass the comparison.
    ASSERT_EQ(state->carousel()->banners().size(), 1);
    const QVariantMap banner = state->carousel()->banners().at(0).toMap();
    EXPECT_EQ(banner.value("image").toString(), expected);
    EXPECT_EQ(banner.value("desktopImage").toString(), expected);

    const QVariantList tiles = state->categories()->categoryTiles();
    ASSERT_EQ(tiles.size(), 2);  // "All" and the root
    EXPECT_EQ(tiles.at(1).toMap().value("imageUrl").toString(), expected);
    // Chips exist only below a selected category. Category 2 has 1 as its parent, so selecting the
    // root gives one level with one chip.
    state->selectCategory(QStringLiteral("1"));
    const QVariantList levels = state->categories()->subcategoryLevels();
    ASSERT_EQ(levels.size(), 1);
    const QVariantList chips = levels.at(0).toMap().value("chips").toList();
    ASSERT_EQ(chips.size(), 1);
    EXPECT_EQ(chips.at(0).toMap().value("imageUrl").toString(), expected);
    // The service names no group, so the selection is dropped before row 0 is read.
    state->clearCategory();

    EXPECT_EQ(role(0, ToolsStoreServicesModel::ImageUrlRole).toString(), expected);
    ToolsStoreOrderSheetState* sheet = openRow(0);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->imageUrl(), expected);
}

// The last case differs from the first in its scheme, not its host: plain http is accepted for
// loopback alone. The share's doubled backslashes are C++ escapes; the value itself starts with
// two.
INSTANTIATE_TEST_SUITE_P(Addresses, ToolsStorePictures, ::testing::Values(
    PictureAddressCase{"Https", " https://cdn.example.com/a.png ", true},
    PictureAddressCase{"HttpToLoopback", "http://127.0.0.1:5123/a.png", true},
    PictureAddressCase{"FileOfThisComputer", "file:///C:/Users/workshop/secret.png", false},
    PictureAddressCase{"FileOfAnotherMachine", "file://fileserver/share/x.png", false},
    PictureAddressCase{"NetworkShare", "\\\\fileserver\\share\\x.png", false},
    PictureAddressCase{"Smb", "smb://fileserver/share/x.png", false},
    PictureAddressCase{"DataUri", "data:image/png;base64,iVBORw0KGgo=", false},
    PictureAddressCase{"HttpToAnotherHost", "http://cdn.example.com/a.png", false}),
    CaseName());

// --- prices ------------------------------------------------------------------------------------------

struct ShownPriceCase : NamedCase
{
    // Kept as JSON because the type is part of the case: numbers, texts, a boolean and null go
    // through the same test.
    ordered_json price;  // null: the service has none
    // Takes part in the decision: a price that is finite for one piece can still overflow in the
    // total for the largest quantity.
    int maxQuantity;
    const char* cardText;  // empty: "Price unavailable", and no order
};

class ToolsStorePrices : public ToolsStoreOutsideValues, public ::testing::WithParamInterface<ShownPriceCase> {};

// Checks that the card, its accessible label, the sheet and the button agree on one decision about
// the price, and that a service without a usable price sends no order even when placeOrder() is
// called directly.
TEST_P(ToolsStorePrices, OnlyAPriceAboveZeroIsShownAndOrdered)
{
    const ShownPriceCase& c = GetParam();
    ordered_json service = {{"id", 7}, {"name", "Unlock"}, {"currency", "USD"}, {"minQuantity", 1}, {"maxQuantity", c.maxQuantity}};
    // Null leaves the key out, so the case tests an absent price rather than a price sent as null.
    if (!c.price.is_null())
        service["price"] = c.price;
    openWith(storeWith(ordered_json::array({service})));
    const bool priced = std::string(c.cardText).size() > 0;
    const QString shown = priced ? QString::fromLatin1(c.cardText) : QStringLiteral("Price unavailable");
    EXPECT_EQ(role(0, ToolsStoreServicesModel::PriceTextRole).toString(), shown);
    EXPECT_TRUE(role(0, ToolsStoreServicesModel::AccessibleLabelRole).toString().endsWith(shown));

    ToolsStoreOrderSheetState* sheet = openRow(0);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->priceText(), shown);
    // With the terms accepted in each case, the price decides whether canPlace() is true.
    sheet->setTermsAccepted(true);
    EXPECT_EQ(sheet->canPlace(), priced);
    if (priced) {
        EXPECT_EQ(sheet->buttonLabel(), QStringLiteral("Place order - ") + shown);
        return;
    }
    EXPECT_EQ(sheet->buttonLabel(), QStringLiteral("Price unavailable"));
    // Called although canPlace() is false: the state has to refuse by itself and not rely on a
    // disabled button.
    sheet->placeOrder();
    // Gives a queued request the chance to go out, so that the empty list below is not merely read
    // too early.
    QCoreApplication::processEvents();
    EXPECT_FALSE(sheet->submitting());
    EXPECT_TRUE(sent("place_order").empty());
}

// 1e999 does not fit a double at all. 1e308 does, but ten of them make 1e309, beyond the largest
// double of about 1.8e308, so that price is refused too. The boolean must not count as 1, and "
// 7.5 " is trimmed and padded to "7.50 USD".
INSTANTIATE_TEST_SUITE_P(Prices, ToolsStorePrices, ::testing::Values(
    ShownPriceCase{"Negative", -5, 1, ""},
    ShownPriceCase{"NegativeText", "-5.00", 1, ""},
    ShownPriceCase{"Zero", 0, 1, ""},
    ShownPriceCase{"ZeroText", "0.00", 1, ""},
    ShownPriceCase{"Missing", nullptr, 1, ""},
    ShownPriceCase{"NotANumber", "abc", 1, ""},
    ShownPriceCase{"InfiniteText", "inf", 1, ""},
    ShownPriceCase{"OverflowingText", "1e999", 1, ""},
    ShownPriceCase{"TotalOverflowsAtTheLargestQuantity", 1e308, 10, ""},
    ShownPriceCase{"ABoolean", true, 1, ""},
    ShownPriceCase{"Number", 25, 1, "25.00 USD"},
    ShownPriceCase{"NumericText", " 7.5 ", 1, "7.50 USD"},
    ShownPriceCase{"ACent", 0.01, 1, "0.01 USD"}),
    CaseName());

struct PriceLanguageCase : NamedCase
{
    const char* language;
    const char* text;
};

class ToolsStoreUnavailablePrice : public ToolsStoreOutsideValues, public ::testing::WithParamInterface<PriceLanguageCase> {};

TEST_P(ToolsStoreUnavailablePrice, ReadsInEveryLanguage)
{
    // Saved before the store is opened, so the page builds its texts in the chosen language from
    // the start.
    workshop().saveSetting(Setting::appLanguage, QString::fromLatin1(GetParam().language));
    openWith(storeWith(ordered_json::array({{{"id", 7}, {"name", "Unlock"}, {"price", -5}}})));
    // The expected texts hold Arabic script in UTF-8, so fromLatin1, which serves for the language
    // codes, would garble them.
    const QString text = QString::fromUtf8(GetParam().text);
    EXPECT_EQ(role(0, ToolsStoreServicesModel::PriceTextRole).toString(), text);
    ToolsStoreOrderSheetState* sheet = openRow(0);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->priceText(), text);
}

INSTANTIATE_TEST_SUITE_P(Languages, ToolsStoreUnavailablePrice, ::testing::Values(
    PriceLanguageCase{"English", "en", "Price unavailable"},
    PriceLanguageCase{"Arabic", "ar", "السعر غير متاح"},
    PriceLanguageCase{"Sorani", "ckb", "نرخ بەردەست نییە"}),
    CaseName());

// --- IMEIs of an order --------------------------------------------------------------------------

struct OrderImeiCase : NamedCase
{
    const char* typed;
    const char* sent;  // empty: refused before anything is sent
};

class ToolsStoreImeiOrders : public ToolsStoreOutsideValues, public ::testing::WithParamInterface<OrderImeiCase> {};

// Fills the same valid order each time and varies the IMEI alone, so a refusal can only come from
// that field.
TEST_P(ToolsStoreImeiOrders, SendOnlyANumberThatPassesItsCheckDigit)
{
    // The country is set up before the client is given. Without it the first load would end on the
    // country setup and there would be no catalog to order from.
    post({{"action", "setup"}, {"countryCode", "US"}});
    state->setClient(client.get());
    waitFor([this] { return state->storeData() && !state->loading(); });
    // The row is looked up by name because its position depends on the catalog and its sort order.
    int frp = -1;
    for (int row = 0; row < state->services()->rowCount(); ++row) {
        if (role(row, ToolsStoreServicesModel::NameRole).toString() == QLatin1String("FRP removal by IMEI"))
            frp = row;
    }
    ToolsStoreOrderSheetState* sheet = openRow(frp);
    ASSERT_NE(sheet, nullptr);
    sheet->setFieldValue(QStringLiteral("IMEI"), QString::fromUtf8(GetParam().typed));
    sheet->setFieldValue(QStringLiteral("Model"), QStringLiteral("Galaxy A54"));
    sheet->setTermsAccepted(true);
    sheet->placeOrder();
    const std::string sentImei = GetParam().sent;
    if (sentImei.empty()) {
        // Checked before events are processed: the refusal must be there as soon as placeOrder()
        // returns.
        EXPECT_FALSE(sheet->submitting());
        EXPECT_EQ(sheet->errorCode(), "invalid_imei");
        EXPECT_EQ(sheet->errorMessage(), "This IMEI is not valid. Check its 15 digits (dial *#06# to see it).");
        QCoreApplication::processEvents();
        EXPECT_TRUE(sent("place_order").empty());
        return;
    }
    // The sheet may be destroyed when its order ends. The QPointer then turns null, which counts
    // as finished, where the raw pointer would dangle.
    QPointer<ToolsStoreOrderSheetState> watched(sheet);
    waitFor([watched] { return !watched || !watched->submitting(); });
    const std::vector<ordered_json> orders = sent("place_order");
    ASSERT_EQ(orders.size(), 1u);
    // The order carries ASCII digits whichever digits were typed.
    EXPECT_EQ(orders[0].at("fields").at("IMEI"), sentImei);
}

// The check is the Luhn sum. For 490154203237518, doubling each second digit and adding the digits
// of the results gives 30, the others before the last give 22, and the final 8 makes 60, a
// multiple of ten. Ending in 9 gives 61, and swapping the first two digits gives 64, so both fail.
// The blank case holds 15 good digits: a blank inside is refused, not removed.
INSTANTIATE_TEST_SUITE_P(Imeis, ToolsStoreImeiOrders, ::testing::Values(
    OrderImeiCase{"Valid", "490154203237518", "490154203237518"},
    OrderImeiCase{"ArabicIndicDigits", "٤٩٠١٥٤٢٠٣٢٣٧٥١٨", "490154203237518"},
    OrderImeiCase{"EasternArabicIndicDigits", "۴۹۰۱۵۴۲۰۳۲۳۷۵۱۸", "490154203237518"},
    OrderImeiCase{"WrongCheckDigit", "490154203237519", ""},
    OrderImeiCase{"FirstTwoDigitsSwapped", "940154203237518", ""},
    OrderImeiCase{"FourteenDigits", "49015420323751", ""},
    OrderImeiCase{"BlankInside", "4901542 03237518", ""},
    OrderImeiCase{"Letters", "49015420323751A", ""}),
    CaseName());

} // namespace
