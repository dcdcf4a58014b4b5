// The catalog's stored form read back: each damaged or older form and the text the settings
// load writes back for it; the lookups a product is published through; ids and colours.
#include "data/retail_records.h"
#include "platform/secure_random.h"
#include "store/rules/store_catalog.h"
#include "support/named_case.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

namespace {

// Checks how the online store's catalog is read, written back and looked up. The stored-form tests
// run a table of texts through decode and then encode, comparing the result as exact text; kNow is
// the clock handed to decode, so a replaced timestamp is predictable. A second pass feeds each
// expected text back in to show that the normalised form is stable. The lookup tests share a
// fixture that loads a catalog with retail rows, one category and a fallback name, then ask it for
// names, categories, prices, order and publishability. Ids and colours are checked on their own,
// without the fixture.
constexpr qint64 kNow = 1765000000000;

// Draws that repeat one word: ids become predictable.
class FixedRandom final : public SecureRandom
{
public:
    // Each draw adds 4 to every byte of the previous word: 0x03020100, 0x07060504, 0x0B0A0908.
    // Laid out low byte first, these give the bytes 0, 1, 2 and so on. The first nine of them in
    // URL-safe base64 are AAECAwQFBgcI, which in lower case is the aaecawqfbgci expected by the
    // BlankIdGetsAGeneratedOne row.
    quint32 next32() override { return 0x03020100u + 0x04040404u * m_draws++; }

private:
    quint32 m_draws = 0;
};

// Installs the predictable source for the length of one scope and puts nullptr back at its end.
// The destructor body runs before m_random is destroyed, so SecureRandom is never left pointing at
// a dead object. Each scope has its own counter, so a case's first id does not depend on the cases
// run before it.
class FixedRandomScope
{
public:
    FixedRandomScope() { SecureRandom::setInstance(&m_random); }
    ~FixedRandomScope() { SecureRandom::setInstance(nullptr); }

private:
    FixedRandom m_random;
};

enum class Kind { Banners, Categories, Products };

// An aggregate with a base: the inner braces in each row fill NamedCase, and the remaining values
// follow in the order of these fields.
struct DecodeCase : NamedCase
{
    Kind kind;
    const char* stored;
    // Compared character for character, so key order, the lack of spaces and the order of the
    // entries all count, not just the JSON meaning.
    const char* writtenBack;
};

// Decode and encode run as one round trip, so a case sees only the final text. A difference may
// therefore come from either half.
std::string decodeAndEncode(Kind kind, const std::string& stored)
{
    switch (kind) {
    case Kind::Banners:
        return encodeOnlineStoreBanners(decodeOnlineStoreBanners(stored, kNow));
    case Kind::Categories:
        return encodeOnlineStoreCategories(decodeOnlineStoreCategories(stored, kNow));
    case Kind::Products:
        return encodeOnlineStoreProducts(decodeOnlineStoreProducts(stored, kNow));
    }
    // Reached only by a value outside the three enumerators. Leaving out a default lets the
    // compiler warn when Kind gains one, and the empty text returned here cannot match a row, as
    // even an empty list is written as "[]".
    return {};
}

class StoredCatalog : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(StoredCatalog, ReadsTolerantlyAndWritesTheNormalisedForm)
{
    // Must be in place before the decode, because an entry stored without an id is given a
    // generated one there and the row expects that exact id.
    FixedRandomScope random;
    EXPECT_EQ(decodeAndEncode(GetParam().kind, GetParam().stored), GetParam().writtenBack);
}

// Some rows pin rules that are easy to break. In the banner row the blank image is skipped first,
// then the first eight in stored order (b10 down to b3) are kept, and only then are they sorted;
// sorting before the cut would keep b1 to b8 instead. Times of 0, -5, true or {} become kNow, and
// a sort order of 2.9 is cut to 2. The text "true" under isVisible reads as false, while "yes"
// under is_visible leaves the default of true.
const DecodeCase kDecodeCases[] = {
    {{"UnsetKey"}, Kind::Banners, "", "[]"},
    {{"BlankText"}, Kind::Categories, "  \n ", "[]"},
    {{"JsonNull"}, Kind::Products, "null", "[]"},
    {{"JsonObject"}, Kind::Categories, "{}", "[]"},
    {{"NotJson"}, Kind::Banners, "[{\"id\":", "[]"},
    {{"OnlyNumbersAndTexts"}, Kind::Products, "[1, \"prd-a\", true, null]", "[]"},
    {{"OlderKeysAndFractions"},
     Kind::Banners,
     R"([{"id":" b1 ","image_data_uri":" data:image/jpeg;base64,AA ","is_visible":0,"sort_order":2.9,"created_at":0,"updated_at":-5}])",
     R"([{"id":"b1","imageDataUri":"data:image/jpeg;base64,AA","isVisible":false,"sortOrder":2,"createdAt":1765000000000,"updatedAt":1765000000000}])"},
    {{"CurrentKeyWinsUnlessNull"},
     Kind::Categories,
     R"([{"id":"c1","name":"A","imageDataUri":"new","image_data_uri":"old","createdAt":5,"updatedAt":6},)"
     R"({"id":"c2","name":"B","imageDataUri":null,"image_data_uri":"old","createdAt":5,"updatedAt":6}])",
     R"([{"id":"c1","name":"A","imageDataUri":"new","isVisible":true,"sortOrder":0,"createdAt":5,"updatedAt":6},)"
     R"({"id":"c2","name":"B","imageDataUri":"old","isVisible":true,"sortOrder":0,"createdAt":5,"updatedAt":6}])"},
    {{"VisibilityForms"},
     Kind::Categories,
     R"([{"id":"a","name":"a","isVisible":1,"createdAt":1,"updatedAt":1},{"id":"b","name":"b","isVisible":"1","createdAt":1,"updatedAt":1},)"
     R"({"id":"c","name":"c","isVisible":"true","createdAt":1,"updatedAt":1},{"id":"d","name":"d","is_visible":0,"createdAt":1,"updatedAt":1},)"
     R"({"id":"e","name":"e","createdAt":1,"updatedAt":1}])",
     R"([{"id":"a","name":"a","imageDataUri":"","isVisible":true,"sortOrder":0,"createdAt":1,"updatedAt":1},)"
     R"({"id":"b","name":"b","imageDataUri":"","isVisible":true,"sortOrder":0,"createdAt":1,"updatedAt":1},)"
     R"({"id":"c","name":"c","imageDataUri":"","isVisible":false,"sortOrder":0,"createdAt":1,"updatedAt":1},)"
     R"({"id":"d","name":"d","imageDataUri":"","isVisible":false,"sortOrder":0,"createdAt":1,"updatedAt":1},)"
     R"({"id":"e","name":"e","imageDataUri":"","isVisible":true,"sortOrder":0,"createdAt":1,"updatedAt":1}])"},
    // One number field of the wrong kind is read as missing; the rest of the list stays.
    {{"WrongKindNumberKeepsTheList"},
     Kind::Categories,
     R"([{"id":"c1","name":"Screens","sortOrder":"3","createdAt":true,"updatedAt":{},"is_visible":"yes"},{"id":"c2","name":"Cases","sortOrder":1,"createdAt":2,"updatedAt":2}])",
     R"([{"id":"c1","name":"Screens","imageDataUri":"","isVisible":true,"sortOrder":0,"createdAt":1765000000000,"updatedAt":1765000000000},)"
     R"({"id":"c2","name":"Cases","imageDataUri":"","isVisible":true,"sortOrder":1,"createdAt":2,"updatedAt":2}])"},
    {{"FirstIdWinsAndBlankNamesGo"},
     Kind::Categories,
     R"([{"id":"c1","name":"First","createdAt":1,"updatedAt":1},{"id":"c1","name":"Second","createdAt":1,"updatedAt":1},{"id":"c3","name":"   "}])",
     R"([{"id":"c1","name":"First","imageDataUri":"","isVisible":true,"sortOrder":0,"createdAt":1,"updatedAt":1}])"},
    {{"CategoriesByOrderThenLowerName"},
     Kind::Categories,
     R"([{"id":"z","name":"beta","createdAt":1,"updatedAt":1},{"id":"y","name":"Alpha","createdAt":1,"updatedAt":1},{"id":"x","name":"last","sortOrder":-1,"createdAt":1,"updatedAt":1}])",
     R"([{"id":"x","name":"last","imageDataUri":"","isVisible":true,"sortOrder":-1,"createdAt":1,"updatedAt":1},)"
     R"({"id":"y","name":"Alpha","imageDataUri":"","isVisible":true,"sortOrder":0,"createdAt":1,"updatedAt":1},)"
     R"({"id":"z","name":"beta","imageDataUri":"","isVisible":true,"sortOrder":0,"createdAt":1,"updatedAt":1}])"},
    {{"BannersWithoutImageDoNotCountTowardEight"},
     Kind::Banners,
     R"([{"id":"none","imageDataUri":" "},{"id":"b10","imageDataUri":"i","sortOrder":10,"createdAt":1,"updatedAt":1},)"
     R"({"id":"b9","imageDataUri":"i","sortOrder":9,"createdAt":1,"updatedAt":1},{"id":"b8","imageDataUri":"i","sortOrder":8,"createdAt":1,"updatedAt":1},)"
     R"({"id":"b7","imageDataUri":"i","sortOrder":7,"createdAt":1,"updatedAt":1},{"id":"b6","imageDataUri":"i","sortOrder":6,"createdAt":1,"updatedAt":1},)"
     R"({"id":"b5","imageDataUri":"i","sortOrder":5,"createdAt":1,"updatedAt":1},{"id":"b4","imageDataUri":"i","sortOrder":4,"createdAt":1,"updatedAt":1},)"
     R"({"id":"b3","imageDataUri":"i","sortOrder":3,"createdAt":1,"updatedAt":1},{"id":"b2","imageDataUri":"i","sortOrder":2,"createdAt":1,"updatedAt":1},)"
     R"({"id":"b1","imageDataUri":"i","sortOrder":1,"createdAt":1,"updatedAt":1}])",
     R"([{"id":"b3","imageDataUri":"i","isVisible":true,"sortOrder":3,"createdAt":1,"updatedAt":1},)"
     R"({"id":"b4","imageDataUri":"i","isVisible":true,"sortOrder":4,"createdAt":1,"updatedAt":1},)"
     R"({"id":"b5","imageDataUri":"i","isVisible":true,"sortOrder":5,"createdAt":1,"updatedAt":1},)"
     R"({"id":"b6","imageDataUri":"i","isVisible":true,"sortOrder":6,"createdAt":1,"updatedAt":1},)"
     R"({"id":"b7","imageDataUri":"i","isVisible":true,"sortOrder":7,"createdAt":1,"updatedAt":1},)"
     R"({"id":"b8","imageDataUri":"i","isVisible":true,"sortOrder":8,"createdAt":1,"updatedAt":1},)"
     R"({"id":"b9","imageDataUri":"i","isVisible":true,"sortOrder":9,"createdAt":1,"updatedAt":1},)"
     R"({"id":"b10","imageDataUri":"i","isVisible":true,"sortOrder":10,"createdAt":1,"updatedAt":1}])"},
    {{"ProductsKeepEmptyNamesAndOlderKeys"},
     Kind::Products,
     R"([{"id":"p2","name":"Zeta","linkedRetailProductId":7.8,"createdAt":1,"updatedAt":1},)"
     R"({"id":"p1","linked_retail_product_id":3,"category_id":" cat-1 ","description":" x ","createdAt":1,"updatedAt":1},)"
     R"({"id":"p3","name":"alpha","linkedRetailProductId":"4","createdAt":1,"updatedAt":1}])",
     R"([{"id":"p1","linkedRetailProductId":3,"name":"","description":"x","categoryId":"cat-1","imageDataUri":"","isVisible":true,"sortOrder":0,"createdAt":1,"updatedAt":1},)"
     R"({"id":"p3","linkedRetailProductId":null,"name":"alpha","description":"","categoryId":"","imageDataUri":"","isVisible":true,"sortOrder":0,"createdAt":1,"updatedAt":1},)"
     R"({"id":"p2","linkedRetailProductId":7,"name":"Zeta","description":"","categoryId":"","imageDataUri":"","isVisible":true,"sortOrder":0,"createdAt":1,"updatedAt":1}])"},
    {{"BlankIdGetsAGeneratedOne"},
     Kind::Banners,
     R"([{"imageDataUri":"i","createdAt":1,"updatedAt":1}])",
     R"([{"id":"ban-aaecawqfbgci","imageDataUri":"i","isVisible":true,"sortOrder":0,"createdAt":1,"updatedAt":1}])"},
};
INSTANTIATE_TEST_SUITE_P(Catalog, StoredCatalog, ::testing::ValuesIn(kDecodeCases), CaseName());

// A plain TEST, so it walks the table itself and prints the row's name on failure. No
// FixedRandomScope is needed: every writtenBack entry already has an id and positive times,
// leaving nothing to fill in from the generator or the clock.
TEST(StoredCatalog, ReadingTheWrittenFormAgainChangesNothing)
{
    for (const DecodeCase& row : kDecodeCases)
        EXPECT_EQ(decodeAndEncode(row.kind, row.writtenBack), row.writtenBack) << row.name;
}

TEST(OnlineStoreIds, SixteenCharactersOfPrefixAndUrlSafeLowerCase)
{
    // Three letters, a hyphen and twelve characters make 16. The separate size check also matters
    // because $ accepts a trailing newline, which the pattern alone would let through.
    const QRegularExpression form(QStringLiteral("^(ban|cat|prd)-[a-z0-9_-]{12}$"));
    QSet<QString> seen;
    for (const char* prefix : {"ban", "cat", "prd"}) {
        for (int i = 0; i < 50; ++i) {
            const QString id = generateOnlineStoreEntityId(QString::fromLatin1(prefix));
            EXPECT_EQ(id.size(), 16);
            EXPECT_TRUE(form.match(id).hasMatch()) << id.toStdString();
            seen.insert(id);
        }
    }
    // 3 prefixes times 50 ids. The set drops duplicates, so one repeated id would make this 149.
    // FixedRandomScope must stay out of this test, since it would only show that the counter moves
    // on.
    EXPECT_EQ(seen.size(), 150);
}

TEST(OnlineStoreColours, HexDropsTheAlphaByte)
{
    // The top byte is alpha and is dropped whether opaque (0xFF) or half transparent (0x80). The
    // last value shows that leading zeros are kept: 0x000001 gives six digits, not "#1".
    EXPECT_EQ(onlineStoreColorValueHex(0xFF0F766E), QStringLiteral("#0F766E"));
    EXPECT_EQ(onlineStoreColorValueHex(0x80FFA500), QStringLiteral("#FFA500"));
    EXPECT_EQ(onlineStoreColorValueHex(0xFF000001), QStringLiteral("#000001"));
}

// --- lookups ---------------------------------------------------------------------------------

RetailProductModel retail(qint64 id, const char* name, double price, qint64 quantity, const char* category = "",
                          const char* note = "")
{
    // Fields not set here keep the model's defaults. The name is taken as given, so a row can
    // carry outer spaces for the trimming checks.
    RetailProductModel p;
    p.id = id;
    p.name = QString::fromUtf8(name);
    p.sellPrice = price;
    p.quantity = quantity;
    p.category = QString::fromUtf8(category);
    p.note = QString::fromUtf8(note);
    p.sku = QStringLiteral("SKU-%1").arg(id);
    return p;
}

// Builds a store product whose defaults lean on the retail row: an empty name or categoryId means
// it has none of its own, and std::nullopt for linked means no retail product at all, unlike an id
// that no row has.
OnlineStoreProductModel product(const char* id, std::optional<qint64> linked, const char* name = "", const char* categoryId = "",
                                bool visible = true)
{
    OnlineStoreProductModel p;
    p.id = QString::fromLatin1(id);
    p.linkedRetailProductId = linked;
    p.name = QString::fromUtf8(name);
    p.categoryId = QString::fromLatin1(categoryId);
    p.isVisible = visible;
    return p;
}

class CatalogLookups : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The rows differ on purpose: 1 is complete, 2 has price 0 and no category, and 3 has
        // spaces around its name, which would sort it first if they were not trimmed.
        retailRows = {retail(1, "Charger 20W", 15, 4, "Chargers", "Fast USB-C"), retail(2, "Anker cable", 0, 9),
                      retail(3, " iPhone 13 screen ", 80, 2, "Screens")};
        std::vector<const RetailProductModel*> pointers;
        // The loop variable must be a reference: the address of a copy would dangle after each
        // turn. The rows must also be complete by now, since a later push_back could move them and
        // invalidate the pointers.
        for (const auto& row : retailRows)
            pointers.push_back(&row);
        catalog.setRetailProducts(pointers);
        OnlineStoreCategoryModel screens;
        screens.id = QStringLiteral("cat-screens");
        screens.name = QStringLiteral(" Displays ");
        catalog.setCategories({screens});
        catalog.setGeneralCategoryName(QStringLiteral("General"));
    }
    // Declared before catalog and so destroyed after it, which keeps the rows alive for as long as
    // the catalog exists.
    std::vector<RetailProductModel> retailRows;
    OnlineStoreCatalog catalog;
};

TEST_F(CatalogLookups, ADeletedRetailProductFallsBackAndIsNotPublishable)
{
    // No retail row has id 99, so the link is set but leads nowhere. Lookups then give an empty
    // name, the general category and zeros instead of failing.
    const OnlineStoreProductModel gone = product("p", 99, "", "");
    EXPECT_EQ(catalog.linkedRetailProduct(gone), nullptr);
    EXPECT_EQ(catalog.productName(gone), QString());
    EXPECT_EQ(catalog.productCategoryName(gone), QStringLiteral("General"));
    EXPECT_EQ(catalog.productPrice(gone), 0.0);
    EXPECT_EQ(catalog.productQuantity(gone), 0);
    // Has a name of its own and is visible, so the name cannot be what refuses it; without a
    // retail row there is no price to sell at.
    EXPECT_FALSE(catalog.productIsPublishable(product("q", 99, "Own name")));
}

TEST_F(CatalogLookups, OwnFieldsWinThenTheRetailProductsThenGeneral)
{
    OnlineStoreProductModel charger = product("p", 1);
    EXPECT_EQ(catalog.productName(charger), QStringLiteral("Charger 20W"));
    EXPECT_EQ(catalog.productDescription(charger), QStringLiteral("Fast USB-C"));
    EXPECT_EQ(catalog.productCategoryName(charger), QStringLiteral("Chargers"));
    // The same product now gets its own values, which replace "Charger 20W" and "Chargers". The
    // spaces here and in the category's " Displays " are expected to be trimmed by the lookup.
    charger.name = QStringLiteral(" Car charger ");
    charger.categoryId = QStringLiteral("cat-screens");
    EXPECT_EQ(catalog.productName(charger), QStringLiteral("Car charger"));
    EXPECT_EQ(catalog.productCategoryName(charger), QStringLiteral("Displays"));
    // Row 2 has no category and the product names none, so both earlier sources are empty and the
    // general name is used.
    EXPECT_EQ(catalog.productCategoryName(product("x", 2)), QStringLiteral("General"));
}

TEST_F(CatalogLookups, PublishableNeedsVisibleLinkedNamedAndPriced)
{
    // Passes without a name of its own because the retail name counts. The products below are each
    // refused for a different reason: zero price, hidden, and not linked.
    EXPECT_TRUE(catalog.productIsPublishable(product("a", 1)));
    EXPECT_FALSE(catalog.productIsPublishable(product("b", 2, "Cable")));  // price 0
    EXPECT_FALSE(catalog.productIsPublishable(product("c", 1, "", "", false)));
    EXPECT_FALSE(catalog.productIsPublishable(product("d", std::nullopt, "Own")));
}

TEST_F(CatalogLookups, ProductsWithoutOwnNameSortByTheRetailName)
{
    // Given out of order, and three of the four have no name of their own, so sorting by the
    // stored name alone would put those blanks ahead of "Adapter".
    catalog.setProducts({product("z", 1), product("y", 3), product("x", std::nullopt, "Adapter"), product("w", 2)});
    std::vector<QString> ids;
    for (const auto& p : catalog.sortedProducts())
        ids.push_back(p.id);
    // "adapter", "anker cable", "charger 20w", "iphone 13 screen"
    EXPECT_EQ(ids, (std::vector<QString>{QStringLiteral("x"), QStringLiteral("w"), QStringLiteral("z"), QStringLiteral("y")}));
    // Filtering keeps the sorted order: x drops out as unlinked and w because its retail price is
    // 0, leaving z before y.
    std::vector<QString> published;
    for (const auto& p : catalog.publishableProducts())
        published.push_back(p.id);
    EXPECT_EQ(published, (std::vector<QString>{QStringLiteral("z"), QStringLiteral("y")}));
}

} // namespace
