// What a publish sends and reads back: the whole upsert against a golden file, the category
// images the echo lost, the store's addresses, and the tolerant readers of the orders reply.
#include "data/retail_records.h"
#include "store/rules/store_addresses.h"
#include "store/rules/store_catalog.h"
#include "store/rules/store_orders.h"
#include "store/rules/store_payload.h"
#include "support/named_case.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QtCore/QFile>

#include <memory>

using nlohmann::ordered_json;

namespace {

// Only the fields the payload tests vary are filled in, and the rest keep the model's defaults.
// Name, category and sku are read as UTF-8, so a case may use non-Latin text.
RetailProductModel retailRow(qint64 id, const char* name, double price, qint64 quantity, const char* category, const char* sku)
{
    RetailProductModel p;
    p.id = id;
    p.name = QString::fromUtf8(name);
    p.sellPrice = price;
    p.quantity = quantity;
    p.category = QString::fromUtf8(category);
    p.sku = QString::fromUtf8(sku);
    return p;
}

// The image comes last with a default, so a case that is not about images can leave it out. It is
// read as Latin-1, which is enough for the ASCII of a data URI.
OnlineStoreCategoryModel categoryRow(const char* id, const char* name, bool visible, const char* image = "")
{
    OnlineStoreCategoryModel c;
    c.id = QString::fromLatin1(id);
    c.name = QString::fromUtf8(name);
    c.isVisible = visible;
    c.imageDataUri = QString::fromLatin1(image);
    return c;
}

// The linked value must equal the id of a retailRow, because that is how a store product is tied
// to its price and stock. Without a name of its own the product leaves that field empty.
OnlineStoreProductModel productRow(const char* id, qint64 linked, const char* categoryId, int order, const char* name = "")
{
    OnlineStoreProductModel p;
    p.id = QString::fromLatin1(id);
    p.linkedRetailProductId = linked;
    p.categoryId = QString::fromLatin1(categoryId);
    p.sortOrder = order;
    p.name = QString::fromUtf8(name);
    // A single blank, not an empty text, so every product of the golden store also shows how the
    // payload treats a description made only of whitespace.
    p.description = QStringLiteral(" ");
    return p;
}

OnlineStoreBannerModel bannerRow(const char* id, const char* image, bool visible, int order)
{
    OnlineStoreBannerModel b;
    b.id = QString::fromLatin1(id);
    b.imageDataUri = QString::fromLatin1(image);
    b.isVisible = visible;
    b.sortOrder = order;
    return b;
}

// A store with one of every case the payload decides: a price of 0, a hidden category, a
// deleted category, a product without any category, stock below 0 and above the cap.
struct GoldenStore
{
    // Declared before the catalog, which is given pointers into this vector: members are destroyed
    // in reverse order, so the rows outlive the catalog. Nothing may be added to the vector after
    // the constructor has run, since growth could move the rows and leave those pointers dangling.
    std::vector<RetailProductModel> rows{
        retailRow(1, "Charger 20W", 15.499, 4, "Chargers", " CH-20 "), retailRow(2, "Cable", 0, 9, "Cables", "CB-1"),
        retailRow(3, "iPhone 13 screen", 80, -3, "Screens", "SC-13"), retailRow(4, "Silicone case", 12, 12000000, "Cases", "CS-4"),
        retailRow(5, "Sticker", 1, 100, "", "ST-5")};
    OnlineStoreCatalog catalog;
    StoreProfileValues values;

    GoldenStore()
    {
        // Taken by reference from the member vector; a loop over copies would store addresses that
        // end with each round.
        std::vector<const RetailProductModel*> pointers;
        for (const auto& row : rows)
            pointers.push_back(&row);
        catalog.setRetailProducts(pointers);
        catalog.setGeneralCategoryName(QStringLiteral("General"));
        catalog.setCategories({categoryRow("cat-a", "Chargers", true, "data:image/jpeg;base64,AAA"), categoryRow("cat-h", "Cases", false),
                               categoryRow("cat-e", "Empty", true)});
        // The products cover the category cases: p-1 and p-2 sit in a visible category, p-3 names
        // an id that setCategories() never received, p-4 sits in the hidden one and p-5 has none.
        // The blank after "p-1 " is deliberate and puts an untrimmed id through the writer.
        catalog.setProducts({productRow("p-1 ", 1, "cat-a", 0), productRow("p-2", 2, "cat-a", 1), productRow("p-3", 3, "cat-deleted", 2),
                             productRow("p-4", 4, "cat-h", 3), productRow("p-5", 5, "", 4, "Gift sticker")});
        // Three different banners: b1 is visible with blanks around its image, b2 has an image but
        // is hidden, and b3 is visible with an image of blanks only.
        catalog.setBanners({bannerRow("b1", " data:image/jpeg;base64,BBB ", true, 1), bannerRow("b2", "data:x", false, 2),
                            bannerRow("b3", "  ", true, 3)});
        // The blanks around the token, install id and address are part of the fixture, so the
        // golden file settles what becomes of them. Tidying them away would drop that coverage.
        values.sessionToken = QStringLiteral(" sess-1 ");
        values.installId = QStringLiteral(" KV-1 ");
        values.storeSlug = QStringLiteral("fix-hub");
        values.shopName = QStringLiteral("Fix Hub");
        values.shopPhone = QStringLiteral("7701234567");
        values.shopAddress = QStringLiteral(" Baghdad ");
        values.primaryColor = 0xFF0F766E;
        values.accentColor = 0x80F59E0B;
    }
    // A copy's catalog would still point at the rows of the store it was copied from, so copying
    // is ruled out.
    GoldenStore(const GoldenStore&) = delete;
    // Built in two layers: the catalog payload first, then the profile payload that takes it in.
    // The currency is passed in lower case with blanks around it, so its clean-up falls under the
    // comparison too.
    ordered_json body() const { return buildStoreProfilePayload(values, buildOnlineStoreCatalogPayload(catalog, QStringLiteral(" iqd "))); }
};

// ordered_json keeps keys in the order they were inserted, so a field that merely moves fails this
// test as well. The golden file is the dump with an indent of 2 and one closing newline. On a
// failure the whole body is printed, which gives the text to compare or to store after an intended
// change.
TEST(StorePayload, TheUpsertMatchesTheGoldenFile)
{
    const GoldenStore store;
    const ordered_json body = store.body();
    QFile golden(QStringLiteral(KORVANTA_STORE_TEST_DATA "/store_profile_upsert.json"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << body.dump(2);
    EXPECT_EQ(body.dump(2) + "\n", golden.readAll().toStdString()) << body.dump(2);
}

// A publish builds its request on a worker from a snapshot while the interface thread goes on:
// the live lists may be reloaded and the retail rows freed meanwhile. The bytes stay those of
// the synchronous writer at the moment of the snapshot.
TEST(StorePayload, ASnapshotSendsTheSynchronousBytesAfterTheLiveListsChanged)
{
    // Held by pointer so that the store can be destroyed halfway through the test, before the
    // request is built. The expected bytes are taken first, while the rows still have their
    // original values.
    auto live = std::make_unique<GoldenStore>();
    // The bytes are dump()'s compact text, written straight into the request's buffer.
    const QByteArray expected = QByteArray::fromStdString(live->body().dump(-1, ' ', false, ordered_json::error_handler_t::replace));
    ASSERT_EQ(storeProfileRequestBytes(live->body()), expected);
    // The last moment at which the live store is read. Everything the request needs must be inside
    // the snapshot by the time this constructor returns.
    const StorePublishSnapshot snapshot(live->catalog, QStringLiteral("General"), QStringLiteral(" iqd "), live->values);
    // A reload replaces the rows (and their texts) the live catalog pointed to.
    for (RetailProductModel& row : live->rows) {
        row.sellPrice = 999;
        row.name = QStringLiteral("changed");
    }
    // Frees the rows and the catalog. A snapshot that had kept a pointer to them would now read
    // released memory, which a memory checker reports even where the bytes happen to match.
    live.reset();

    const StorePublishRequest request = buildStorePublishRequest(snapshot);
    EXPECT_EQ(request.body, expected);
    const ordered_json sent = ordered_json::parse(request.body.toStdString());
    // Row 1 costs 15.499 and goes out as 15.5; the 999 written after the snapshot must not show
    // up.
    EXPECT_EQ(sent["catalog"]["products"][0]["price"], 15.5);
    // The echo check reads only what was sent with an image: the Chargers category.
    const char* const echoWithoutImage = R"({"item":{"catalog_json":{"categories":[{"id":"cat-a","name":"Chargers"}]}}})";
    EXPECT_EQ(missingSyncedStoreCategoryImages(request.sentImages, echoWithoutImage), QStringList{QStringLiteral("Chargers")});
    // The overload that takes the short list of sent images must agree with the one that searches
    // the whole sent body.
    EXPECT_EQ(missingSyncedStoreCategoryImages(request.sentImages, echoWithoutImage),
              missingSyncedStoreCategoryImages(sent, echoWithoutImage));
}

// --- the echo's lost images -------------------------------------------------------------------

struct EchoCase : NamedCase
{
    // The text of a JSON array, parsed by the test. The reply below stays raw text because it may
    // not be JSON at all.
    const char* sentCategories;
    const char* reply;
    QStringList missing;
};

class CategoryImageEcho : public ::testing::TestWithParam<EchoCase>
{
};

TEST_P(CategoryImageEcho, ListsTheCategoriesWhoseImageWasNotKept)
{
    // The doubled braces matter: nlohmann turns a list of pairs that begin with a string into an
    // object, so this yields {"catalog":{"categories":[...]}}, the part of a publish body the
    // check reads.
    const ordered_json sent{{"catalog", {{"categories", ordered_json::parse(GetParam().sentCategories)}}}};
    EXPECT_EQ(missingSyncedStoreCategoryImages(sent, GetParam().reply), GetParam().missing);
}

const char* const kScreensWithImage = R"([{"id":"c1","name":"Screens","imageDataUri":"data:image/jpeg;base64,AA"}])";

// The echoed catalog may be an object or a string holding JSON, and both forms appear. Matching
// goes by id: c9 with the name Screens does not vouch for c1. With empty ids, "Screens" and
// "screens" give one entry in the first spelling. A blank name is replaced by the id, hence c5,
// while c6 is left out because its image was blank when sent. A reply that is not JSON or has no
// item reports nothing, as it does not show that an image was lost.
const EchoCase kEchoCases[] = {
    {{"ReplyNotJson"}, kScreensWithImage, "<html>", {}},
    {{"ReplyWithoutItem"}, kScreensWithImage, R"({"ok":true})", {}},
    {{"EchoKeptTheImage"}, kScreensWithImage,
     R"({"item":{"catalog_json":"{\"categories\":[{\"id\":\"c1\",\"name\":\"Screens\",\"imageDataUri\":\"x\"}]}"}})", {}},
    {{"EchoWithoutTheImage"}, kScreensWithImage,
     R"({"item":{"catalog_json":"{\"categories\":[{\"id\":\"c1\",\"name\":\"Screens\",\"imageDataUri\":\"\"}]}"}})",
     {QStringLiteral("Screens")}},
    {{"SameNameUnderAnotherIdStillMissing"}, kScreensWithImage,
     R"({"item":{"catalog_json":{"categories":[{"id":"c9","name":"Screens","imageDataUri":"x"}]}}})", {QStringLiteral("Screens")}},
    {{"OlderEchoKeyAndImageKey"}, kScreensWithImage,
     R"({"item":{"catalog_json":null,"catalogJson":{"categories":[{"id":"c1","name":"Screens","image_data_uri":"x"}]}}})", {}},
    {{"NamesDifferingInCaseReportedOnce"},
     R"([{"id":"","name":"Screens","imageDataUri":"a"},{"id":"","name":"screens","imageDataUri":"b"}])",
     R"({"item":{"catalog_json":{"categories":[]}}})", {QStringLiteral("Screens")}},
    {{"UnnamedCategoryByItsId"}, R"([{"id":"c5","name":" ","imageDataUri":"a"},{"id":"c6","name":"NoImage","imageDataUri":" "}])",
     R"({"item":{"catalog_json":"{\"categories\":[]}"}})", {QStringLiteral("c5")}},
    {{"NothingSentWithAnImage"}, R"([{"id":"c1","name":"Screens"}])", R"({"item":{"catalog_json":{"categories":[]}}})", {}},
};
INSTANTIATE_TEST_SUITE_P(Payload, CategoryImageEcho, ::testing::ValuesIn(kEchoCases), CaseName());

// --- addresses --------------------------------------------------------------------------------

struct AddressCase : NamedCase
{
    const char* base;
    bool setup;
    const char* publicUrl;
};

class StorePublicAddress : public ::testing::TestWithParam<AddressCase>
{
};

TEST_P(StorePublicAddress, FollowsTheBackendHostAndPath)
{
    EXPECT_EQ(buildWorkshopStorePublicUrl(QString::fromLatin1(GetParam().base), QStringLiteral("fix-hub"), GetParam().setup),
              QString::fromLatin1(GetParam().publicUrl));
}

// The last segment goes if it is the api folder, api.php or index.php, and so does the query; then
// s/ and the slug are added. So /a/b/index.php gives /a/b/s/fix-hub, with the folders a and b
// kept. A blank or unparsable base leads to the fallback host instead of an empty address.
const AddressCase kAddressCases[] = {
    {{"ApiFolderWithTrackingQuery"}, "https://example.com/api/?service=tracking", false, "https://example.com/s/fix-hub"},
    {{"WithSetup"}, "https://example.com/api/?service=tracking", true, "https://example.com/s/fix-hub?setup=1&source=app"},
    {{"ApiPhpUnderAFolder"}, "https://example.com/shop/api.php", false, "https://example.com/shop/s/fix-hub"},
    {{"IndexPhpKeepsOtherSegments"}, "https://example.com/a/b/index.php?service=tracking", false, "https://example.com/a/b/s/fix-hub"},
    {{"PortKept"}, "http://127.0.0.1:8080/api/?service=tracking", false, "http://127.0.0.1:8080/s/fix-hub"},
    {{"BlankIsTheVendor"}, "  ", false, "https://korvanta.app/s/fix-hub"},
    {{"UnparsableIsTheVendor"}, "not an address", false, "https://korvanta.app/s/fix-hub"},
};
INSTANTIATE_TEST_SUITE_P(Payload, StorePublicAddress, ::testing::ValuesIn(kAddressCases), CaseName());

TEST(StoreServiceAddresses, ReplaceTheServiceInPlaceAndAddTheOrdersQuery)
{
    // The region parameter stands after the service to show that the service is changed where it
    // is, and that other parameters survive in their place.
    const QString base = QStringLiteral("https://example.com/api/?service=tracking&region=iq");
    EXPECT_EQ(storeProfileApiUrl(base), QStringLiteral("https://example.com/api/?service=store_profile&region=iq"));
    // The token is trimmed, then its plus and slash are percent-encoded. A bare plus in a query is
    // commonly decoded as a blank, which would change the token on arrival.
    EXPECT_EQ(storeOrderApiUrl(base, QStringLiteral("fix-hub"), QStringLiteral(" a+b/c ")).toString(QUrl::FullyEncoded),
              QStringLiteral("https://example.com/api/?service=store_order&region=iq&slug=fix-hub&sessionToken=a%2Bb%2Fc&limit=100"));
    // A scheme such as ftp gives an empty address, so callers have to test for empty before they
    // send anything.
    EXPECT_TRUE(storeProfileApiUrl(QStringLiteral("ftp://example.com/api/")).isEmpty());
    EXPECT_TRUE(storeOrderApiUrl(QStringLiteral("ftp://example.com/api/"), QStringLiteral("x"), QStringLiteral("t")).isEmpty());
    EXPECT_EQ(workshopStorePublicHost(QStringLiteral("http://127.0.0.1:8080/api/")), QStringLiteral("127.0.0.1:8080"));
    EXPECT_EQ(workshopStorePublicHost(QString()), QStringLiteral("korvanta.app"));
}

TEST(StoreIdentity, InstallIdSlugAndEffectiveName)
{
    // Trimmed, lowered and stripped to letters and digits, the id becomes kvd7f3a99b2. Its first
    // 10 characters follow the prefix, so the final 2 is cut. An id with no letter or digit gives
    // an empty slug, not a bare prefix.
    EXPECT_EQ(installIdStoreSlug(QStringLiteral(" KVD_7F3A-99B2 ")), QStringLiteral("shop-kvd7f3a99b"));
    EXPECT_EQ(installIdStoreSlug(QStringLiteral("--")), QString());
    // The first of the three names that is not blank wins, in argument order, and comes back
    // trimmed.
    EXPECT_EQ(effectiveOnlineStoreName(QStringLiteral("  "), QStringLiteral(" Fix Hub "), QStringLiteral("Korvanta")),
              QStringLiteral("Fix Hub"));
    EXPECT_EQ(effectiveOnlineStoreName(QString(), QString(), QStringLiteral("Korvanta")), QStringLiteral("Korvanta"));
}

// --- orders -----------------------------------------------------------------------------------

TEST(StoreOrderReplies, SnakeCaseReadsAsCamelCase)
{
    // The two replies differ in more than key style: the second writes its numbers as text, only
    // the first line item has a price and only the second a product_id. Equality therefore also
    // requires that neither of those two fields reaches the compared records.
    const auto camel = readOnlineStoreOrders(ordered_json::parse(
        R"({"items":[{"orderId":"o1","customerName":"Ali","customerPhone":"0770","customerAddress":"Karrada","customerNote":"Call first",)"
        R"("items":[{"name":"Charger","quantity":2,"price":15}],"totalAmount":30,"currencyCode":"IQD","currencySymbol":"د.ع","createdAtMs":1765000000000}]})"));
    const auto snake = readOnlineStoreOrders(ordered_json::parse(
        R"({"items":[{"order_id":"o1","customer_name":"Ali","customer_phone":"0770","customer_address":"Karrada","customer_note":"Call first",)"
        R"("items":[{"name":"Charger","quantity":"2","product_id":"p"}],"total_amount":"30","currency_code":"IQD","currency_symbol":"د.ع","created_at_ms":"1765000000000"}]})"));
    ASSERT_TRUE(camel && snake);
    ASSERT_EQ(camel->size(), 1u);
    EXPECT_EQ(*camel, *snake);
    EXPECT_EQ(camel->front().items.front().quantity, 2);
}

struct OrderValueCase : NamedCase
{
    // The text of one order object; the test wraps it in an items list. The last field, lines,
    // counts the line items that survive the read.
    const char* order;
    double total;
    qint64 createdAtMs;
    int lines;
};

class StoreOrderValues : public ::testing::TestWithParam<OrderValueCase>
{
};

TEST_P(StoreOrderValues, OddKindsNeverFailTheRead)
{
    const auto orders = readOnlineStoreOrders(ordered_json::parse(std::string(R"({"items":[)") + GetParam().order + "]}"));
    ASSERT_TRUE(orders);
    ASSERT_EQ(orders->size(), 1u);
    EXPECT_DOUBLE_EQ(orders->front().totalAmount, GetParam().total);
    EXPECT_EQ(orders->front().createdAtMs, GetParam().createdAtMs);
    EXPECT_EQ(int(orders->front().items.size()), GetParam().lines);
}

// An unreadable number becomes 0 and does not reject the order. The time 1765000000000.9 is cut to
// 1765000000000, not rounded up. Of the four line items, 1 and "x" are skipped, while the object
// with only a quantity still counts, which leaves 2.
const OrderValueCase kOrderValueCases[] = {
    {{"TotalAsText"}, R"({"totalAmount":"12.5"})", 12.5, 0, 0},
    {{"TotalAsWord"}, R"({"totalAmount":"twelve"})", 0, 0, 0},
    {{"NothingGiven"}, R"({})", 0, 0, 0},
    {{"TimeWithFraction"}, R"({"createdAtMs":1765000000000.9})", 0, 1765000000000, 0},
    {{"TimeAsDigits"}, R"({"createdAtMs":"1765000000001"})", 0, 1765000000001, 0},
    {{"LinesNotObjectsSkipped"}, R"({"items":[1,{"quantity":"2"},"x",{"name":"Case"}]})", 0, 0, 2},
    {{"ItemsNotAList"}, R"({"items":{"name":"x"}})", 0, 0, 0},
};
INSTANTIATE_TEST_SUITE_P(Orders, StoreOrderValues, ::testing::ValuesIn(kOrderValueCases), CaseName());

TEST(StoreOrderReplies, AReplyWithoutItemsIsRefusedAndOddElementsSkipped)
{
    // A missing items key and an items value that is not a list both give no result. That differs
    // from an empty list, which is a valid reply with no orders, as the last check shows.
    EXPECT_FALSE(readOnlineStoreOrders(ordered_json::parse(R"({"ok":true})")));
    EXPECT_FALSE(readOnlineStoreOrders(ordered_json::parse(R"({"items":{}})")));
    const auto orders = readOnlineStoreOrders(ordered_json::parse(R"({"items":[1,{"orderId":"a"},null]})"));
    ASSERT_TRUE(orders);
    EXPECT_EQ(orders->size(), 1u);
    EXPECT_TRUE(readOnlineStoreOrders(ordered_json::parse(R"({"items":[]})"))->empty());
}

} // namespace
