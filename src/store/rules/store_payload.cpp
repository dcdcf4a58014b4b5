/*
 * Builds the request that publishes the online store and checks which category pictures the
 * service kept. A snapshot copies what publishing needs from the live catalog. The catalog payload
 * is built from it, wrapped in the profile body and serialised to bytes, while labels of the
 * category pictures sent are noted from the same body. When the reply arrives, the pictures it
 * echoes are struck from those labels, and what remains is reported as missing.
 */
#include "store/rules/store_payload.h"

#include "cloud/rules/tracking_profile.h"
#include "core/countries.h"
#include "data/json_limits.h"
#include "data/retail_records.h"
#include "store/rules/store_catalog.h"
#include "store/rules/store_json_read.h"

#include <QtCore/QSet>

#include <algorithm>
#include <cmath>
#include <memory>

using nlohmann::ordered_json;
using store_json::utf8;

namespace {

// An ordered set of texts.
struct OrderedTexts
{
    // Holds the texts in the order first added, while `seen` answers lookups. Only add() writes to
    // them, so both hold the same texts.
    QStringList order;
    QSet<QString> seen;
    void add(const QString& text)
    {
        if (seen.contains(text))
            return;
        seen.insert(text);
        order.append(text);
    }
};

QString imageOf(const ordered_json& category)
{
    return store_json::text(store_json::member(category, "imageDataUri", "image_data_uri")).trimmed();
}

} // namespace

// Products go first because they decide which categories are sent. The names and ids they use are
// collected on the way and filter the category list below.
ordered_json buildOnlineStoreCatalogPayload(const OnlineStoreCatalog& catalog, const QString& currencyCode)
{
    QString code = normalizeCurrencyCode(currencyCode);
    if (code.isEmpty())
        code = QStringLiteral("USD");

    OrderedTexts names;
    QSet<QString> categoryIds;
    ordered_json products = ordered_json::array();
    for (const OnlineStoreProductModel& product : catalog.publishableProducts()) {
        // The result is used below without a null check, so publishableProducts() must yield only
        // products whose linked retail product exists and has an id.
        const RetailProductModel* retail = catalog.linkedRetailProduct(product);
        const OnlineStoreCategoryModel* category = catalog.categoryById(product.categoryId);
        // Falls back to the product's own category id when the catalog has no such category.
        const QString categoryId = (category ? category->id : product.categoryId).trimmed();
        const QString categoryName = catalog.productCategoryName(product);
        names.add(categoryName);
        if (!categoryId.isEmpty())
            categoryIds.insert(categoryId);
        ordered_json object = ordered_json::object();
        object["id"] = utf8(product.id.trimmed());
        object["storeProductId"] = utf8(product.id);
        object["linkedRetailProductId"] = *retail->id;
        object["name"] = utf8(catalog.productName(product).trimmed());
        object["description"] = utf8(catalog.productDescription(product).trimmed());
        object["sku"] = utf8(retail->sku.trimmed());
        object["categoryId"] = utf8(categoryId);
        object["category"] = utf8(categoryName);
        object["imageDataUri"] = utf8(product.imageDataUri.trimmed());
        // Rounds to two decimals: 19.999 becomes 1999.9, then 2000, then 20.
        object["price"] = std::round(retail->sellPrice * 100.0) / 100.0;
        // Negative stock is sent as 0, and 12,000,000 as 9,999,999.
        object["quantity"] = std::clamp<qint64>(retail->quantity, 0, 9999999);
        products.push_back(std::move(object));
    }

    ordered_json categories = ordered_json::array();
    QSet<QString> sentNames;
    for (const OnlineStoreCategoryModel& category : catalog.categories()) {
        const QString name = category.name.trimmed();
        if (!category.isVisible || name.isEmpty())
            continue;
        // A category is sent when a product uses its name or its id, so categories without
        // publishable products are left out.
        if (!names.seen.contains(name) && !categoryIds.contains(category.id.trimmed()))
            continue;
        // nlohmann reads a braced list of pairs that each begin with a text as an object, not as
        // an array of arrays.
        categories.push_back(ordered_json{{"id", utf8(category.id)},
                                          {"name", utf8(name)},
                                          {"imageDataUri", utf8(category.imageDataUri.trimmed())}});
        sentNames.insert(name);
    }
    // Names that products carry but no category above supplied, for instance because that category
    // is not visible, still get an entry, without a picture. This way each product's category name
    // appears in the list.
    for (const QString& name : std::as_const(names.order)) {
        if (sentNames.contains(name))
            continue;
        categories.push_back(ordered_json{{"id", ""}, {"name", utf8(name)}});
        sentNames.insert(name);
    }

    ordered_json banners = ordered_json::array();
    for (const OnlineStoreBannerModel& banner : catalog.banners()) {
        const QString image = banner.imageDataUri.trimmed();
        // A banner without a picture has nothing to show and is dropped, like a hidden one.
        if (!banner.isVisible || image.isEmpty())
            continue;
        banners.push_back(ordered_json{{"id", utf8(banner.id)}, {"imageDataUri", utf8(image)}, {"sortOrder", banner.sortOrder}});
    }

    ordered_json payload = ordered_json::object();
    payload["currencyCode"] = utf8(code);
    payload["currencySymbol"] = utf8(trackingCurrencySymbolForCode(code));
    payload["categories"] = std::move(categories);
    payload["products"] = std::move(products);
    payload["banners"] = std::move(banners);
    return payload;
}

// `catalog` is taken by value and moved into the body, so a caller passing a temporary avoids a
// second copy of its large picture texts.
ordered_json buildStoreProfilePayload(const StoreProfileValues& values, ordered_json catalog)
{
    ordered_json body = ordered_json::object();
    body["service"] = "store_profile";
    body["action"] = "upsert";
    body["sessionToken"] = utf8(values.sessionToken.trimmed());
    body["installId"] = utf8(values.installId.trimmed());
    body["storeSlug"] = utf8(values.storeSlug);
    body["shopName"] = utf8(values.shopName);
    body["shopPhone"] = utf8(values.shopPhone);
    body["shopAddress"] = utf8(values.shopAddress.trimmed());
    body["shopSlogan"] = "";
    body["shopLogoDataUri"] = utf8(values.shopLogoDataUri);
    body["primaryColor"] = utf8(onlineStoreColorValueHex(values.primaryColor));
    body["accentColor"] = utf8(onlineStoreColorValueHex(values.accentColor));
    body["catalog"] = std::move(catalog);
    return body;
}

namespace {

// Writes the serialiser's output straight into the bytes the network takes: the 30 MB text is
// written once, not once into a string and again into its copy.
class StorePayloadByteOutput final : public nlohmann::detail::output_adapter_protocol<char>
{
public:
    explicit StorePayloadByteOutput(QByteArray& bytes) : m_bytes(bytes) {}
    void write_character(char c) override { m_bytes.append(c); }
    void write_characters(const char* s, std::size_t length) override { m_bytes.append(s, qsizetype(length)); }

private:
    // A reference, not a copy: the byte array must outlive the serialiser that writes through this
    // object.
    QByteArray& m_bytes;
};

// The texts' UTF-8 size plus room for keys and figures: the bytes grow at most once or twice.
std::size_t storePayloadSizeGuess(const ordered_json& value)
{
    if (value.is_string())
        return value.get_ref<const std::string&>().size() + 8;
    std::size_t size = 16;
    if (value.is_object())
        for (const auto& [key, member] : value.items())
            size += key.size() + 4 + storePayloadSizeGuess(member);
    else if (value.is_array())
        for (const ordered_json& element : value)
            size += 1 + storePayloadSizeGuess(element);
    return size;
}

} // namespace

QByteArray storeProfileRequestBytes(const ordered_json& request)
{
    // The same text as dump(): compact, separators without blanks, invalid UTF-8 replaced.
    QByteArray bytes;
    bytes.reserve(qsizetype(storePayloadSizeGuess(request)));
    // These classes sit in the library's detail namespace, which is not its public interface, so
    // an update of nlohmann/json may require changes here.
    nlohmann::detail::serializer<ordered_json> serializer(std::make_shared<StorePayloadByteOutput>(bytes), ' ',
                                                          ordered_json::error_handler_t::replace);
    serializer.dump(request, false, false, 0);
    return bytes;
}

// The first label for a key wins. `keys` records insertion order, which is later the order of the
// report.
void SentCategoryImages::Labels::put(const QString& key, const QString& label)
{
    if (labels.contains(key))
        return;
    keys.append(key);
    labels.insert(key, label);
}

// Indexes each category sent with a picture by id and by lower-case name. Id "7" with name "Oils"
// gives "7" and "oils", both labelled "Oils". Categories without a picture are skipped, since
// nothing can go missing for them.
SentCategoryImages sentCategoryImages(const ordered_json& sent)
{
    SentCategoryImages images;
    try {
        const ordered_json& catalog = store_json::member(sent, "catalog");
        const ordered_json& sentCategories = store_json::member(catalog, "categories");
        if (!sentCategories.is_array())
            return {};
        for (const ordered_json& category : sentCategories) {
            if (!category.is_object() || imageOf(category).isEmpty())
                continue;
            const QString id = store_json::text(store_json::member(category, "id")).trimmed();
            const QString name = store_json::text(store_json::member(category, "name")).trimmed();
            // The label is what gets reported, so the name is preferred and the id serves only
            // when there is no name.
            const QString label = name.isEmpty() ? id : name;
            if (!id.isEmpty())
                images.byId.put(id, label);
            if (!name.isEmpty())
                images.byName.put(name.toLower(), label);
        }
    } catch (const std::exception&) {
        return {};
    }
    return images;
}

// Takes `sent` by value because it crosses entries off its own copy. An empty result means either
// that nothing is missing or that the reply could not be read: only a reply with a categories list
// can lead to a report.
QStringList missingSyncedStoreCategoryImages(SentCategoryImages sent, std::string_view replyBody)
{
    if (sent.isEmpty())
        return {};
    try {
        const std::optional<ordered_json> reply = parseJsonWithinDepth(replyBody);
        if (!reply)
            return {};
        const ordered_json& item = store_json::member(*reply, "item");
        if (!item.is_object())
            return {};
        // The stored catalog may arrive as a nested value or as JSON held in a text, and the
        // second kind is parsed once more.
        const ordered_json* stored = &store_json::member(item, "catalog_json", "catalogJson");
        // Declared outside the block because `stored`, and later `echoed`, point into it.
        std::optional<ordered_json> decoded;
        if (stored->is_string()) {
            decoded = parseJsonTextInValue(stored->get_ref<const std::string&>());
            if (!decoded)
                return {};
            stored = &*decoded;
        }
        const ordered_json& echoed = store_json::member(*stored, "categories");
        if (!echoed.is_array())
            return {};
        for (const ordered_json& category : echoed) {
            // A category echoed without its picture is not struck off, and that is how a lost
            // picture shows up.
            if (!category.is_object() || imageOf(category).isEmpty())
                continue;
            // Only the label maps shrink. The key lists stay whole, and the loop below uses them
            // to report in sending order.
            sent.byId.labels.remove(store_json::text(store_json::member(category, "id")).trimmed());
            sent.byName.labels.remove(store_json::text(store_json::member(category, "name")).trimmed().toLower());
        }

        QStringList labels;
        QSet<QString> taken;
        // Ids are walked before names. A category missing under both appears once, because `taken`
        // compares labels without regard to case. Matching one key alone is not enough: if "7" /
        // "Oils" comes back as "7" / "Lubricants", the id is struck off but "oils" remains and
        // "Oils" is reported.
        for (const SentCategoryImages::Labels* map : {&sent.byId, &sent.byName}) {
            for (const QString& key : map->keys) {
                const auto found = map->labels.constFind(key);
                if (found == map->labels.cend())
                    continue;
                const QString label = found->trimmed();
                if (label.isEmpty() || taken.contains(label.toLower()))
                    continue;
                taken.insert(label.toLower());
                labels.append(label);
            }
        }
        return labels;
    } catch (const std::exception&) {
        return {};
    }
}

QStringList missingSyncedStoreCategoryImages(const ordered_json& sent, std::string_view replyBody)
{
    return missingSyncedStoreCategoryImages(sentCategoryImages(sent), replyBody);
}

StorePublishSnapshot::StorePublishSnapshot(const OnlineStoreCatalog& live, const QString& generalCategoryName,
                                           QString currencyCode, StoreProfileValues values)
    : m_currencyCode(std::move(currencyCode)), m_values(std::move(values))
{
    // Only the linked products are copied: a workshop has thousands of retail products and a
    // store a few hundred. The vector is filled whole before the catalog points into it.
    QSet<qint64> taken;
    m_retail.reserve(live.products().size());
    for (const OnlineStoreProductModel& product : live.products()) {
        const RetailProductModel* retail = live.linkedRetailProduct(product);
        // Several store products may link to one retail product, which is copied once.
        if (!retail || taken.contains(*retail->id))
            continue;
        taken.insert(*retail->id);
        m_retail.push_back(*retail);
    }
    // Pointers are taken only after the last push_back. The catalog keeps using these elements, so
    // m_retail must not grow or be reordered afterwards.
    std::vector<const RetailProductModel*> pointers;
    pointers.reserve(m_retail.size());
    for (const RetailProductModel& retail : m_retail)
        pointers.push_back(&retail);
    m_catalog.setRetailProducts(std::move(pointers));
    m_catalog.setGeneralCategoryName(generalCategoryName);
    m_catalog.setCategories(live.categories());
    // The copied products find their retail data among the copies handed over above, not in the
    // live list.
    m_catalog.setProducts(live.products());
    m_catalog.setBanners(live.banners());
}

StorePublishRequest buildStorePublishRequest(const StorePublishSnapshot& snapshot)
{
    const ordered_json body =
        buildStoreProfilePayload(snapshot.values(), buildOnlineStoreCatalogPayload(snapshot.catalog(), snapshot.currencyCode()));
    StorePublishRequest request;
    // Labels come from the very body that is serialised next, so the later comparison matches what
    // was sent. Keeping just the labels lets the large JSON tree be freed on return.
    request.sentImages = sentCategoryImages(body);
    request.body = storeProfileRequestBytes(body);
    return request;
}
