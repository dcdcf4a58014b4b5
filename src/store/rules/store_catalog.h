#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QtCore/QHash>
#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QVariantList>

#include <optional>
#include <string_view>
#include <vector>

struct RetailProductModel;

// The online store's catalog: banners, categories and products, each kind kept as one JSON array
// in a settings row and held in its catalog order. Records are values; an edit builds a new one.

// One banner of the store page.
struct OnlineStoreBannerModel
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString imageDataUri MEMBER imageDataUri)
    Q_PROPERTY(bool isVisible MEMBER isVisible)
    Q_PROPERTY(qint64 sortOrder MEMBER sortOrder)
    Q_PROPERTY(qint64 createdAt MEMBER createdAt)
    Q_PROPERTY(qint64 updatedAt MEMBER updatedAt)
public:
    QString id;
    QString imageDataUri;
    bool isVisible = true;
    qint64 sortOrder = 0;
    qint64 createdAt = 0;
    qint64 updatedAt = 0;

    // Reads a stored object by the tolerant rules (older snake_case keys, visibility forms);
    // missing times become `nowMs`. Never throws.
    static OnlineStoreBannerModel fromMap(const nlohmann::ordered_json& object, qint64 nowMs);
    // The stored object, keys in their written order.
    nlohmann::ordered_json toMap() const;
    friend bool operator==(const OnlineStoreBannerModel&, const OnlineStoreBannerModel&) = default;
};

// One category of the store.
struct OnlineStoreCategoryModel
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString imageDataUri MEMBER imageDataUri)
    Q_PROPERTY(bool isVisible MEMBER isVisible)
    Q_PROPERTY(qint64 sortOrder MEMBER sortOrder)
    Q_PROPERTY(qint64 createdAt MEMBER createdAt)
    Q_PROPERTY(qint64 updatedAt MEMBER updatedAt)
public:
    QString id;
    QString name;
    QString imageDataUri;
    bool isVisible = true;
    qint64 sortOrder = 0;
    qint64 createdAt = 0;
    qint64 updatedAt = 0;

    static OnlineStoreCategoryModel fromMap(const nlohmann::ordered_json& object, qint64 nowMs);
    nlohmann::ordered_json toMap() const;
    friend bool operator==(const OnlineStoreCategoryModel&, const OnlineStoreCategoryModel&) = default;
};

// One product of the store, tied to the retail product that gives its price and stock.
struct OnlineStoreProductModel
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString description MEMBER description)
    Q_PROPERTY(QString categoryId MEMBER categoryId)
    Q_PROPERTY(QString imageDataUri MEMBER imageDataUri)
    Q_PROPERTY(bool isVisible MEMBER isVisible)
    Q_PROPERTY(qint64 sortOrder MEMBER sortOrder)
public:
    QString id;
    std::optional<qint64> linkedRetailProductId;
    QString name;
    QString description;
    QString categoryId;
    QString imageDataUri;
    bool isVisible = true;
    qint64 sortOrder = 0;
    qint64 createdAt = 0;
    qint64 updatedAt = 0;

    static OnlineStoreProductModel fromMap(const nlohmann::ordered_json& object, qint64 nowMs);
    nlohmann::ordered_json toMap() const;
    friend bool operator==(const OnlineStoreProductModel&, const OnlineStoreProductModel&) = default;
};

Q_DECLARE_METATYPE(OnlineStoreBannerModel)
Q_DECLARE_METATYPE(OnlineStoreCategoryModel)
Q_DECLARE_METATYPE(OnlineStoreProductModel)

// The most banners a stored list keeps.
inline constexpr int kMaxOnlineStoreBanners = 8;

// "ban", "cat" or "prd", "-" and 12 characters of URL-safe Base64 in lower case from 9 bytes of
// the secure random source.
QString generateOnlineStoreEntityId(const QString& prefix);

// The stored lists read tolerantly: blank, non-JSON and non-array texts give an empty list;
// non-objects, banners without an image, categories without a name and repeated ids (the
// first wins) are dropped; blank ids get a new one; at most 8 banners; catalog order. A number
// field of the wrong kind reads as missing, so one damaged field never costs the whole list.
// Products are ordered by their own name here; the retail names apply once the retail products
// are known (sortOnlineStoreProducts).
std::vector<OnlineStoreBannerModel> decodeOnlineStoreBanners(std::string_view text, qint64 nowMs);
std::vector<OnlineStoreCategoryModel> decodeOnlineStoreCategories(std::string_view text, qint64 nowMs);
std::vector<OnlineStoreProductModel> decodeOnlineStoreProducts(std::string_view text, qint64 nowMs);

// Compact JSON of each record's toMap, in list order.
std::string encodeOnlineStoreBanners(const std::vector<OnlineStoreBannerModel>& banners);
std::string encodeOnlineStoreCategories(const std::vector<OnlineStoreCategoryModel>& categories);
std::string encodeOnlineStoreProducts(const std::vector<OnlineStoreProductModel>& products);

// The same over the controller's lists (QVariant of the records), for the settings codecs.
QVariantList decodeOnlineStoreBannersSetting(const QString& text);
QVariantList decodeOnlineStoreCategoriesSetting(const QString& text);
QVariantList decodeOnlineStoreProductsSetting(const QString& text);
QString encodeOnlineStoreBannersSetting(const QVariantList& list);
QString encodeOnlineStoreCategoriesSetting(const QVariantList& list);
QString encodeOnlineStoreProductsSetting(const QVariantList& list);

template <typename T>
std::vector<T> onlineStoreRecords(const QVariantList& list)
{
    std::vector<T> records;
    records.reserve(std::size_t(list.size()));
    for (const QVariant& value : list)
        if (value.canConvert<T>())
            records.push_back(value.value<T>());
    return records;
}
template <typename T>
QVariantList onlineStoreVariants(const std::vector<T>& records)
{
    QVariantList list;
    list.reserve(qsizetype(records.size()));
    for (const T& record : records)
        list.append(QVariant::fromValue(record));
    return list;
}

// The catalog with the retail products it links, looked up through an index by retail id and
// an index of categories by id, both built once when the lists are set.
class OnlineStoreCatalog
{
public:
    // `retail` must outlive the catalog (the controller's list of the last reload).
    void setRetailProducts(std::vector<const RetailProductModel*> retail);
    void setCategories(std::vector<OnlineStoreCategoryModel> categories);
    void setProducts(std::vector<OnlineStoreProductModel> products);
    void setBanners(std::vector<OnlineStoreBannerModel> banners) { m_banners = std::move(banners); }
    // The text of a product without a category of its own ("General" in the language in use).
    void setGeneralCategoryName(const QString& name) { m_general = name; }

    const std::vector<OnlineStoreBannerModel>& banners() const { return m_banners; }
    const std::vector<OnlineStoreCategoryModel>& categories() const { return m_categories; }
    const std::vector<OnlineStoreProductModel>& products() const { return m_products; }

    const RetailProductModel* linkedRetailProduct(const OnlineStoreProductModel& product) const;
    QString productName(const OnlineStoreProductModel& product) const;
    QString productDescription(const OnlineStoreProductModel& product) const;
    const OnlineStoreCategoryModel* categoryById(const QString& id) const;
    QString productCategoryName(const OnlineStoreProductModel& product) const;
    double productPrice(const OnlineStoreProductModel& product) const;
    qint64 productQuantity(const OnlineStoreProductModel& product) const;
    bool productIsPublishable(const OnlineStoreProductModel& product) const;
    // The publishable products in product catalog order (by their effective names).
    std::vector<OnlineStoreProductModel> publishableProducts() const;
    // The products in catalog order by their effective names.
    std::vector<OnlineStoreProductModel> sortedProducts() const;

private:
    std::vector<const RetailProductModel*> m_retail;
    QHash<qint64, const RetailProductModel*> m_retailById;
    std::vector<OnlineStoreCategoryModel> m_categories;
    QHash<QString, int> m_categoryById;
    std::vector<OnlineStoreProductModel> m_products;
    std::vector<OnlineStoreBannerModel> m_banners;
    QString m_general = QStringLiteral("General");
};

// "#" and the six upper-case hexadecimal digits of the colour's low 24 bits.
QString onlineStoreColorValueHex(qint64 argb);
