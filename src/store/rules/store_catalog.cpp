/*
 * Turns the stored JSON lists of banners, categories and products into records and back, and
 * answers questions about products by joining them with the retail products they link to. Decoding
 * goes from parseList through decodeList and each record's fromMap to a sort; encoding goes
 * through toMap and a shared dump. OnlineStoreCatalog holds the lists with two id indexes. Names,
 * prices and stock taken from retail products appear only after setRetailProducts, so it has to
 * run before the sorted or publishable products are asked for.
 */
#include "store/rules/store_catalog.h"

#include "data/json_limits.h"
#include "data/retail_records.h"
#include "platform/clock.h"
#include "platform/secure_random.h"
#include "store/rules/store_json_read.h"

#include <QtCore/QByteArray>

#include <algorithm>
#include <QtCore/QSet>

#include <cctype>

using nlohmann::ordered_json;
using store_json::utf8;
using store_json::member;
using store_json::number;

namespace {

// The second key is the older snake_case name of the same field; fields that never had one leave
// it null.
QString trimmedText(const ordered_json& object, const char* key, const char* older = nullptr)
{
    return store_json::text(member(object, key, older)).trimmed();
}

// Missing, null or of the wrong kind: the fallback.
qint64 numberOr(const ordered_json& object, const char* key, const char* older, qint64 fallback)
{
    return number(member(object, key, older)).value_or(fallback);
}

bool readVisibility(const ordered_json& object)
{
    // The newer key decides alone when it is present and not null: true or the text "1" means
    // visible, and anything else, such as "yes", means hidden. A null falls through to the older
    // key.
    const auto current = object.find("isVisible");
    if (current != object.end() && !current->is_null())
        return (current->is_boolean() && current->get<bool>()) || store_json::text(*current) == u"1";
    // A stored `is_visible` that is not a number counts as missing: visible.
    const auto older = object.find("is_visible");
    if (older == object.end())
        return true;
    // Only the number 1 is visible here, so both 0 and 2 hide the record.
    return number(*older).value_or(1) == 1;
}

qint64 timeOr(const ordered_json& object, const char* key, const char* older, qint64 nowMs)
{
    const qint64 value = numberOr(object, key, older, nowMs);
    // Zero and negative times count as missing too, so a stored 0 becomes nowMs.
    return value > 0 ? value : nowMs;
}

std::optional<ordered_json> parseList(std::string_view text)
{
    // Leading and trailing blanks are not part of the stored form.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    // The cast to unsigned char is needed because std::isspace is undefined for negative values,
    // which the bytes of non-ASCII UTF-8 text can be where char is signed.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    if (text.empty())
        return std::nullopt;
    std::optional<ordered_json> parsed = parseJsonTextInValue(text);
    // Valid JSON of another kind, such as an object or a number, is treated like unreadable text,
    // so the callers need to test just one case.
    if (!parsed || !parsed->is_array())
        return std::nullopt;
    return parsed;
}

std::string dumped(const ordered_json& value)
{
    // Indent -1 gives one compact line, and false leaves non-ASCII text as UTF-8 instead of
    // escapes. The replace handler puts U+FFFD in place of invalid UTF-8, where the default
    // handler would throw.
    return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

template <typename T>
void sortByKeys(std::vector<T>& records, const std::vector<std::pair<qint64, QString>>& keys)
{
    // Sorts positions instead of records, so keys[i] must belong to records[i] and each key is
    // computed only once. Keys (2,"a"), (1,"c"), (1,"b") give the order 2, 1, 0. Equal keys keep
    // their input order because the sort is stable.
    std::vector<std::size_t> order(records.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) {
        if (keys[a].first != keys[b].first)
            return keys[a].first < keys[b].first;
        return keys[a].second < keys[b].second;
    });
    std::vector<T> sorted;
    sorted.reserve(records.size());
    // Each position occurs exactly once in the order, so no record is moved from twice.
    for (const std::size_t i : order)
        sorted.push_back(std::move(records[i]));
    records = std::move(sorted);
}

// The shared walk of the three decoders: parse, skip non-objects, read, keep-rule, id, the first
// id wins.
template <typename T, typename Keep>
std::vector<T> decodeList(std::string_view text, qint64 nowMs, const QString& prefix, std::size_t limit, Keep keep)
{
    std::vector<T> records;
    const std::optional<ordered_json> parsed = parseList(text);
    if (!parsed)
        return records;
    QSet<QString> ids;
    for (const ordered_json& element : *parsed) {
        if (!element.is_object())
            continue;
        T record = T::fromMap(element, nowMs);
        // Checked before an id is made, so rejected records neither draw random bytes nor reserve
        // their id against a later record.
        if (!keep(record))
            continue;
        // A new id is made before the duplicate check, so several records with blank ids are all
        // kept instead of clashing on the empty text.
        if (record.id.isEmpty())
            record.id = generateOnlineStoreEntityId(prefix);
        if (ids.contains(record.id))
            continue;
        ids.insert(record.id);
        records.push_back(std::move(record));
        // Only kept records count towards the limit: with a limit of 8, ten elements of which two
        // are rejected still give eight. The callers sort afterwards, so the cut follows stored
        // order, not sortOrder.
        if (records.size() >= limit)
            break;
    }
    return records;
}

template <typename T>
std::string encodeList(const std::vector<T>& records)
{
    // Starting from an explicit array makes an empty list come out as "[]"; a default-constructed
    // value would be written as null.
    ordered_json list = ordered_json::array();
    for (const T& record : records)
        list.push_back(record.toMap());
    return dumped(list);
}

void sortBanners(std::vector<OnlineStoreBannerModel>& banners)
{
    std::stable_sort(banners.begin(), banners.end(), [](const auto& a, const auto& b) {
        // Banners have no name to compare, so equal sortOrder values are settled by age, the
        // oldest first.
        return a.sortOrder != b.sortOrder ? a.sortOrder < b.sortOrder : a.createdAt < b.createdAt;
    });
}

void sortCategories(std::vector<OnlineStoreCategoryModel>& categories)
{
    std::vector<std::pair<qint64, QString>> keys;
    keys.reserve(categories.size());
    // Lower-casing the names makes the order ignore case among categories with the same sortOrder.
    for (const auto& category : categories)
        keys.emplace_back(category.sortOrder, category.name.toLower());
    sortByKeys(categories, keys);
}

} // namespace

// --- records ----------------------------------------------------------------------------------

OnlineStoreBannerModel OnlineStoreBannerModel::fromMap(const ordered_json& object, qint64 nowMs)
{
    OnlineStoreBannerModel banner;
    banner.id = trimmedText(object, "id");
    banner.imageDataUri = trimmedText(object, "imageDataUri", "image_data_uri");
    banner.isVisible = readVisibility(object);
    banner.sortOrder = numberOr(object, "sortOrder", "sort_order", 0);
    // Both times fall back to the same nowMs, so a record without times reads as created and
    // updated at one moment.
    banner.createdAt = timeOr(object, "createdAt", "created_at", nowMs);
    banner.updatedAt = timeOr(object, "updatedAt", "updated_at", nowMs);
    return banner;
}

ordered_json OnlineStoreBannerModel::toMap() const
{
    // Each pair with a text first makes the braces an object instead of an array, and ordered_json
    // writes the keys in this order.
    return ordered_json{{"id", utf8(id)},           {"imageDataUri", utf8(imageDataUri)}, {"isVisible", isVisible},
                        {"sortOrder", sortOrder}, {"createdAt", createdAt},           {"updatedAt", updatedAt}};
}

OnlineStoreCategoryModel OnlineStoreCategoryModel::fromMap(const ordered_json& object, qint64 nowMs)
{
    OnlineStoreCategoryModel category;
    category.id = trimmedText(object, "id");
    category.name = trimmedText(object, "name");
    category.imageDataUri = trimmedText(object, "imageDataUri", "image_data_uri");
    category.isVisible = readVisibility(object);
    category.sortOrder = numberOr(object, "sortOrder", "sort_order", 0);
    category.createdAt = timeOr(object, "createdAt", "created_at", nowMs);
    category.updatedAt = timeOr(object, "updatedAt", "updated_at", nowMs);
    return category;
}

ordered_json OnlineStoreCategoryModel::toMap() const
{
    return ordered_json{{"id", utf8(id)},
                        {"name", utf8(name)},
                        {"imageDataUri", utf8(imageDataUri)},
                        {"isVisible", isVisible},
                        {"sortOrder", sortOrder},
                        {"createdAt", createdAt},
                        {"updatedAt", updatedAt}};
}

OnlineStoreProductModel OnlineStoreProductModel::fromMap(const ordered_json& object, qint64 nowMs)
{
    OnlineStoreProductModel product;
    product.id = trimmedText(object, "id");
    // Stays an empty optional when there is no usable number, which is different from an id of 0:
    // the product is then not linked at all.
    product.linkedRetailProductId = number(member(object, "linkedRetailProductId", "linked_retail_product_id"));
    product.name = trimmedText(object, "name");
    product.description = trimmedText(object, "description");
    product.categoryId = trimmedText(object, "categoryId", "category_id");
    product.imageDataUri = trimmedText(object, "imageDataUri", "image_data_uri");
    product.isVisible = readVisibility(object);
    product.sortOrder = numberOr(object, "sortOrder", "sort_order", 0);
    product.createdAt = timeOr(object, "createdAt", "created_at", nowMs);
    product.updatedAt = timeOr(object, "updatedAt", "updated_at", nowMs);
    return product;
}

ordered_json OnlineStoreProductModel::toMap() const
{
    ordered_json object = ordered_json::object();
    object["id"] = utf8(id);
    // An unlinked product writes null, so the key is present in every stored product and reads
    // back as no link.
    object["linkedRetailProductId"] = linkedRetailProductId ? ordered_json(*linkedRetailProductId) : ordered_json();
    object["name"] = utf8(name);
    object["description"] = utf8(description);
    object["categoryId"] = utf8(categoryId);
    object["imageDataUri"] = utf8(imageDataUri);
    object["isVisible"] = isVisible;
    object["sortOrder"] = sortOrder;
    object["createdAt"] = createdAt;
    object["updatedAt"] = updatedAt;
    return object;
}

// --- ids, decoders, encoders -----------------------------------------------------------------

QString generateOnlineStoreEntityId(const QString& prefix)
{
    QByteArray bytes;
    bytes.reserve(9);
    SecureRandom& random = SecureRandom::instance();
    // Each draw gives four bytes, lowest first, so nine bytes take three draws, and only the low
    // byte of the third is used.
    while (bytes.size() < 9) {
        const quint32 draw = random.next32();
        for (int shift = 0; shift < 32 && bytes.size() < 9; shift += 8)
            bytes.append(char((draw >> shift) & 0xFF));
    }
    // Nine bytes are 72 bits, exactly twelve Base64 characters of six bits, so there is no
    // padding. The URL-safe alphabet uses "-" and "_" instead of "+" and "/".
    const QString tail =
        QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)).toLower();
    return prefix + QLatin1Char('-') + tail;
}

std::vector<OnlineStoreBannerModel> decodeOnlineStoreBanners(std::string_view text, qint64 nowMs)
{
    // A banner is nothing but its image, so one without it is dropped and does not use up one of
    // the places.
    auto banners = decodeList<OnlineStoreBannerModel>(text, nowMs, QStringLiteral("ban"), kMaxOnlineStoreBanners,
                                                      [](const auto& b) { return !b.imageDataUri.isEmpty(); });
    sortBanners(banners);
    return banners;
}

std::vector<OnlineStoreCategoryModel> decodeOnlineStoreCategories(std::string_view text, qint64 nowMs)
{
    // SIZE_MAX means that the number of categories is not limited.
    auto categories = decodeList<OnlineStoreCategoryModel>(text, nowMs, QStringLiteral("cat"), SIZE_MAX,
                                                           [](const auto& c) { return !c.name.isEmpty(); });
    sortCategories(categories);
    return categories;
}

std::vector<OnlineStoreProductModel> decodeOnlineStoreProducts(std::string_view text, qint64 nowMs)
{
    // Products without a name are kept, unlike categories, because the linked retail product can
    // supply it later.
    auto products =
        decodeList<OnlineStoreProductModel>(text, nowMs, QStringLiteral("prd"), SIZE_MAX, [](const auto&) { return true; });
    // A temporary catalog without retail products lends its sort, so productName can find only the
    // product's own name. Unnamed products compare as empty text and come first among equal
    // sortOrder values.
    OnlineStoreCatalog byOwnName;
    byOwnName.setProducts(std::move(products));
    return byOwnName.sortedProducts();
}

std::string encodeOnlineStoreBanners(const std::vector<OnlineStoreBannerModel>& banners)
{
    // Writes the records as given: the limit, the duplicate check and the sort belong to decoding
    // and are not applied here.
    return encodeList(banners);
}
std::string encodeOnlineStoreCategories(const std::vector<OnlineStoreCategoryModel>& categories)
{
    return encodeList(categories);
}
std::string encodeOnlineStoreProducts(const std::vector<OnlineStoreProductModel>& products)
{
    return encodeList(products);
}

QVariantList decodeOnlineStoreBannersSetting(const QString& text)
{
    // The current time is taken once per call, and records stored without times receive it. Until
    // such a list is written back, each read can give those records other times.
    return onlineStoreVariants(decodeOnlineStoreBanners(text.toStdString(), Clock::instance().nowMs()));
}
QVariantList decodeOnlineStoreCategoriesSetting(const QString& text)
{
    return onlineStoreVariants(decodeOnlineStoreCategories(text.toStdString(), Clock::instance().nowMs()));
}
QVariantList decodeOnlineStoreProductsSetting(const QString& text)
{
    return onlineStoreVariants(decodeOnlineStoreProducts(text.toStdString(), Clock::instance().nowMs()));
}
QString encodeOnlineStoreBannersSetting(const QVariantList& list)
{
    // onlineStoreRecords skips values that do not convert to the record type, so a foreign entry
    // in the list is left out of the stored text without an error.
    return QString::fromStdString(encodeOnlineStoreBanners(onlineStoreRecords<OnlineStoreBannerModel>(list)));
}
QString encodeOnlineStoreCategoriesSetting(const QVariantList& list)
{
    return QString::fromStdString(encodeOnlineStoreCategories(onlineStoreRecords<OnlineStoreCategoryModel>(list)));
}
QString encodeOnlineStoreProductsSetting(const QVariantList& list)
{
    return QString::fromStdString(encodeOnlineStoreProducts(onlineStoreRecords<OnlineStoreProductModel>(list)));
}

// --- the catalog's lookups -------------------------------------------------------------------

void OnlineStoreCatalog::setRetailProducts(std::vector<const RetailProductModel*> retail)
{
    // Only the pointers are kept, so the index built below points at the same records that the
    // caller owns.
    m_retail = std::move(retail);
    // The list can be set again after a reload, and entries left from the previous one would point
    // at old records.
    m_retailById.clear();
    m_retailById.reserve(qsizetype(m_retail.size()));
    for (const RetailProductModel* product : m_retail) {
        // The first product with an id wins, as a search from the top would find it.
        if (product && product->id && !m_retailById.contains(*product->id))
            m_retailById.insert(*product->id, product);
    }
}

void OnlineStoreCatalog::setCategories(std::vector<OnlineStoreCategoryModel> categories)
{
    m_categories = std::move(categories);
    m_categoryById.clear();
    // The index holds positions rather than pointers, so it still fits when the catalog is copied.
    // With a repeated id the first category wins, as it does in the decoder.
    for (int i = 0; i < int(m_categories.size()); ++i)
        if (!m_categoryById.contains(m_categories[std::size_t(i)].id))
            m_categoryById.insert(m_categories[std::size_t(i)].id, i);
}

void OnlineStoreCatalog::setProducts(std::vector<OnlineStoreProductModel> products)
{
    // The order is left as given; sortedProducts and publishableProducts sort copies when they are
    // called.
    m_products = std::move(products);
}

const RetailProductModel* OnlineStoreCatalog::linkedRetailProduct(const OnlineStoreProductModel& product) const
{
    if (!product.linkedRetailProductId)
        return nullptr;
    // A link to an id that is no longer among the retail products gives null, the same answer as
    // no link, so callers handle both with one check.
    return m_retailById.value(*product.linkedRetailProductId, nullptr);
}

QString OnlineStoreCatalog::productName(const OnlineStoreProductModel& product) const
{
    const QString own = product.name.trimmed();
    if (!own.isEmpty())
        return own;
    // The product's own name takes precedence over the retail name. The result is empty when
    // neither is there, which productIsPublishable relies on.
    if (const RetailProductModel* retail = linkedRetailProduct(product))
        return retail->name.trimmed();
    return {};
}

QString OnlineStoreCatalog::productDescription(const OnlineStoreProductModel& product) const
{
    const QString own = product.description.trimmed();
    if (!own.isEmpty())
        return own;
    // The retail product's note stands in for a missing description.
    if (const RetailProductModel* retail = linkedRetailProduct(product))
        return retail->note.trimmed();
    return {};
}

const OnlineStoreCategoryModel* OnlineStoreCatalog::categoryById(const QString& id) const
{
    // Trimmed to match the ids read by fromMap, which are trimmed as well.
    const QString key = id.trimmed();
    if (key.isEmpty())
        return nullptr;
    const auto found = m_categoryById.constFind(key);
    // The pointer leads into m_categories and is valid only until the categories are set again.
    return found == m_categoryById.cend() ? nullptr : &m_categories[std::size_t(*found)];
}

QString OnlineStoreCatalog::productCategoryName(const OnlineStoreProductModel& product) const
{
    // Tries the store category, then the retail product's own category text, then the general
    // name. A category that is found but has a blank name does not end the search.
    if (const OnlineStoreCategoryModel* category = categoryById(product.categoryId)) {
        const QString name = category->name.trimmed();
        if (!name.isEmpty())
            return name;
    }
    if (const RetailProductModel* retail = linkedRetailProduct(product)) {
        const QString name = retail->category.trimmed();
        if (!name.isEmpty())
            return name;
    }
    return m_general;
}

double OnlineStoreCatalog::productPrice(const OnlineStoreProductModel& product) const
{
    const RetailProductModel* retail = linkedRetailProduct(product);
    // Without a linked retail product the price is 0, so a caller that must tell this from a real
    // price has to ask linkedRetailProduct.
    return retail ? retail->sellPrice : 0.0;
}

qint64 OnlineStoreCatalog::productQuantity(const OnlineStoreProductModel& product) const
{
    const RetailProductModel* retail = linkedRetailProduct(product);
    return retail ? retail->quantity : 0;
}

bool OnlineStoreCatalog::productIsPublishable(const OnlineStoreProductModel& product) const
{
    const RetailProductModel* retail = linkedRetailProduct(product);
    // The price must be above zero and the name may come from the retail product. Quantity plays
    // no part, so a product with none in stock is still publishable.
    return product.isVisible && retail && !productName(product).isEmpty() && retail->sellPrice > 0;
}

std::vector<OnlineStoreProductModel> OnlineStoreCatalog::sortedProducts() const
{
    // Works on a copy, so products() keeps the order in which the list was set.
    std::vector<OnlineStoreProductModel> products = m_products;
    std::vector<std::pair<qint64, QString>> keys;
    keys.reserve(products.size());
    // The effective name is used: an unnamed product linked to a retail product called "Tea" sorts
    // under "tea".
    for (const auto& product : products)
        keys.emplace_back(product.sortOrder, productName(product).toLower());
    sortByKeys(products, keys);
    return products;
}

std::vector<OnlineStoreProductModel> OnlineStoreCatalog::publishableProducts() const
{
    std::vector<OnlineStoreProductModel> products;
    std::vector<std::pair<qint64, QString>> keys;
    for (const auto& product : m_products) {
        if (!productIsPublishable(product))
            continue;
        // Product and key are added together, so skipped products leave no gap and both lists stay
        // aligned for sortByKeys.
        products.push_back(product);
        keys.emplace_back(product.sortOrder, productName(product).toLower());
    }
    sortByKeys(products, keys);
    return products;
}

QString onlineStoreColorValueHex(qint64 argb)
{
    // The mask drops the alpha byte and the width of 6 keeps leading zeros: 0xFF00AB1C gives
    // "#00AB1C".
    return QStringLiteral("#%1").arg(quint32(argb) & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}
