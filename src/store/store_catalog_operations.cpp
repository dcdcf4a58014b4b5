/*
 * Edits the banners, categories and products of an online store and keeps the row models that QML
 * shows for them and for the store's orders. A save or delete copies the current list, changes the
 * copy and passes it with the other two lists to persistCatalog, which stores all three together
 * and then starts a background publish. The edit methods never touch the row models: these are
 * refilled when the store, the orders, the language or the number locale signal a change. The
 * state behind the lists stays in the store operations object, so lookups and row building read
 * its catalog afresh. Failures come back as false, mostly with a message already shown.
 */
#include "store/store_catalog_operations.h"

#include "core/number_date_format.h"
#include "core/qml_singleton.h"
#include "core/setting_tags.h"
#include "core/workshop_controller.h"
#include "platform/clock.h"
#include "platform/url_opener.h"
#include "store/rules/store_images.h"
#include "store/store_image_provider.h"
#include "store/store_operations.h"

#include <QtCore/QDebug>
#include <QtCore/QFileInfo>
#include <QtQml/QQmlEngine>

#include <algorithm>
#include <cmath>

namespace {

using CatalogSlot = QmlSingletonSlot<OnlineStoreCatalogOperations>;

// Lower sort orders come first and equal ones go oldest first. The sort is stable, so banners
// equal in both keep the order they had in the list.
void sortStoreBanners(std::vector<OnlineStoreBannerModel>& banners)
{
    std::stable_sort(banners.begin(), banners.end(), [](const auto& a, const auto& b) {
        return a.sortOrder != b.sortOrder ? a.sortOrder < b.sortOrder : a.createdAt < b.createdAt;
    });
}

// Sorts by sort order, then by lower-cased name. With equal orders "apples" precedes "Bags", which
// a plain comparison would reverse because capitals have lower code units.
void sortStoreCategories(std::vector<OnlineStoreCategoryModel>& categories)
{
    std::stable_sort(categories.begin(), categories.end(), [](const auto& a, const auto& b) {
        if (a.sortOrder != b.sortOrder)
            return a.sortOrder < b.sortOrder;
        // Code unit by code unit, as the stored lists are read back.
        return QString::compare(a.name.toLower(), b.name.toLower(), Qt::CaseSensitive) < 0;
    });
}

// Position of the first record with exactly this id, or -1 when there is none. Nothing is trimmed
// here, so callers pass an id that is already trimmed.
template <typename T>
qsizetype storeRecordIndex(const std::vector<T>& list, const QString& id)
{
    const auto found = std::find_if(list.begin(), list.end(), [&id](const T& record) { return record.id == id; });
    return found == list.end() ? -1 : qsizetype(found - list.begin());
}

// The three fields every save decides: id, sort order, times.
template <typename T>
void completeStoreRecord(T& record, const std::vector<T>& list, const QString& prefix, qint64 now, qsizetype& position)
{
    // The trimmed id is the one stored, which lets the delete methods match records after trimming
    // only the id they are given.
    record.id = record.id.trimmed();
    if (record.id.isEmpty())
        record.id = generateOnlineStoreEntityId(prefix);
    // The position tells the caller whether this is an insert (-1) or a replacement. An id that
    // was supplied but is not in the list counts as an insert and is kept as given.
    position = storeRecordIndex(list, record.id);
    // A new record goes to the end by default: with three records in the list it gets order 4. An
    // edited one falls back to the order it already has, so leaving the field at 0 does not move
    // it.
    const qint64 defaultOrder = position < 0 ? qint64(list.size()) + 1 : list[std::size_t(position)].sortOrder;
    if (record.sortOrder <= 0)
        record.sortOrder = defaultOrder;
    // A positive creation time is kept as the caller passed it, while the update time below is
    // replaced on every save.
    if (record.createdAt < 1)
        record.createdAt = now;
    record.updatedAt = now;
}

// Works on its own copy of the list and returns it, so the live catalog stays as it was if the
// write is refused afterwards. The position must come from the same list, since it is used as an
// index unchecked.
template <typename T>
std::vector<T> storePlaced(std::vector<T> list, const T& record, qsizetype position)
{
    if (position < 0)
        list.push_back(record);
    else
        list[std::size_t(position)] = record;
    return list;
}

} // namespace

OnlineStoreCatalogOperations::OnlineStoreCatalogOperations(WorkshopController& workshop, OnlineStoreOperations& store,
                                                           UrlOpener* urlOpener, QObject* parent)
    : QObject(parent),
      m_workshop(workshop),
      m_store(store),
      m_urlOpener(urlOpener),
      m_categoryRows({"id", "name", "stateText", "imageUrl", "isVisible"}),
      m_productRows({"id", "name", "detail", "ready", "badgeText", "imageUrl"}),
      m_bannerRows({"id", "imageUrl", "stateText"}),
      m_orderRows({"orderId", "dateText", "customerName", "customerPhone", "customerAddress", "customerNote", "lines",
                   "moneyText"}),
      m_design(new OnlineStoreDesign(workshop, store, this))
{
    // The store's catalog signal follows the three lists, the retail products and the language.
    connect(&m_store, &OnlineStoreOperations::catalogChanged, this, &OnlineStoreCatalogOperations::rebuildCatalogRows);
    // Orders have their own signal and their own row model, so their arrival does not rebuild the
    // catalog rows.
    connect(&m_store.orders(), &OnlineStoreOrders::onlineStoreOrdersChanged, this, &OnlineStoreCatalogOperations::rebuildOrderRows);
    // The loading flag changes no row, only which state ordersContent reports, so the signal is
    // passed on without a rebuild.
    connect(&m_store.orders(), &OnlineStoreOrders::isLoadingOnlineStoreOrdersChanged, this,
            &OnlineStoreCatalogOperations::contentChanged);
    connect(&m_workshop.settings().regional(), &RegionalSettingsGroup::appLanguageChanged, this,
            &OnlineStoreCatalogOperations::rebuildOrderRows);
    // Both sets of rows contain money already formatted as text, and order rows contain dates too,
    // so neither would follow a new locale without a rebuild.
    connect(&m_workshop, &WorkshopController::numberDateLocaleChanged, this, [this] {
        rebuildCatalogRows();
        rebuildOrderRows();
    });
    // The connections only report later changes; these two calls fill the models with what the
    // store holds already.
    rebuildCatalogRows();
    rebuildOrderRows();
}

// The slot is cleared only while it still points here, so destroying an older instance does not
// remove one installed after it.
OnlineStoreCatalogOperations::~OnlineStoreCatalogOperations()
{
    if (CatalogSlot::installed() == this)
        CatalogSlot::install(nullptr);
}

void OnlineStoreCatalogOperations::setQmlInstance(OnlineStoreCatalogOperations* operations)
{
    CatalogSlot::install(operations);
}

OnlineStoreCatalogOperations* OnlineStoreCatalogOperations::qmlInstance()
{
    return CatalogSlot::installed();
}

// The provider is added once per engine: a second call finds it under the same id and leaves it in
// place. The engine takes ownership of the provider, so nothing here deletes it. A null engine
// skips this step and goes straight to the slot.
OnlineStoreCatalogOperations* OnlineStoreCatalogOperations::create(QQmlEngine* engine, QJSEngine*)
{
    // Every view of a store picture reaches this singleton first: the engine gets the
    // provider here, whoever built it (the application, the picture tool, a test).
    if (engine && !engine->imageProvider(QString::fromLatin1(OnlineStoreImageCache::kProviderId)))
        engine->addImageProvider(QString::fromLatin1(OnlineStoreImageCache::kProviderId), new OnlineStoreImageProvider);
    return CatalogSlot::forEngine("StoreCatalogOps");
}

QString OnlineStoreCatalogOperations::tr(const QString& ar, const QString& en) const
{
    return m_workshop.tr(ar, en);
}

// Shows the message as an error and always returns false, which lets a save method refuse and
// leave in one statement.
bool OnlineStoreCatalogOperations::refuse(const QString& ar, const QString& en)
{
    m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")), tr(ar, en), true);
    return false;
}

void OnlineStoreCatalogOperations::done(const QString& ar, const QString& en)
{
    m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")), tr(ar, en), false);
}

// --- the catalog write ------------------------------------------------------------------------

bool OnlineStoreCatalogOperations::persistCatalog(const std::vector<OnlineStoreBannerModel>& banners,
                                                  const std::vector<OnlineStoreCategoryModel>& categories,
                                                  const std::vector<OnlineStoreProductModel>& products)
{
    // The three keys and the data version go in one transaction, and the lists show only once
    // it is kept: a refused write says "Error" and leaves lists and settings as they were.
    if (!m_workshop.saveSettings({m_workshop.settingChange(Setting::onlineStoreCategories, onlineStoreVariants(categories)),
                                  m_workshop.settingChange(Setting::onlineStoreProducts, onlineStoreVariants(products)),
                                  m_workshop.settingChange(Setting::onlineStoreBanners, onlineStoreVariants(banners))},
                                 {SettingSave::BumpAlways}))
        return false;
    // Reached only after the settings were kept, so a publish never starts for an edit that was
    // refused. The result returned to the caller is that of the local save and does not wait for
    // the publish.
    m_store.startBackgroundPublish();
    return true;
}

// Adds a banner or replaces the one with the same id. The limit is tested only for inserts, so
// with eight banners stored an existing one can still be edited.
bool OnlineStoreCatalogOperations::saveOnlineStoreBanner(const OnlineStoreBannerModel& banner)
{
    OnlineStoreBannerModel record = banner;
    record.imageDataUri = record.imageDataUri.trimmed();
    if (record.imageDataUri.isEmpty())
        return refuse(QStringLiteral("صورة السلايدر مطلوبة"), QStringLiteral("Slider image is required"));
    // A copy, not a reference: the position found below is an index into this list and is applied
    // to it again by storePlaced.
    const std::vector<OnlineStoreBannerModel> list = m_store.catalog().banners();
    qsizetype position = -1;
    // Runs before the limit test because it is what finds out whether the banner is new.
    completeStoreRecord(record, list, QStringLiteral("ban"), Clock::instance().nowMs(), position);
    // The stored list keeps eight: a ninth would vanish silently at the next settings load.
    if (position < 0 && qsizetype(list.size()) >= kMaxOnlineStoreBanners)
        return refuse(QStringLiteral("يمكن إضافة 8 صور للسلايدر كحد أقصى"), QStringLiteral("You can add up to 8 slider images"));
    std::vector<OnlineStoreBannerModel> banners = storePlaced(list, record, position);
    sortStoreBanners(banners);
    // The write covers all three lists, so the two that this edit leaves alone are passed as they
    // stand. persistCatalog converts every list to variants before the save begins, so the catalog
    // may change during the save without affecting what is written.
    if (!persistCatalog(banners, m_store.catalog().categories(), m_store.catalog().products()))
        return false;
    done(QStringLiteral("تم حفظ صورة السلايدر"), QStringLiteral("Slider image saved"));
    return true;
}

// Adds or replaces a category by id. Only the name is required; two categories may share one,
// since nothing here compares names.
bool OnlineStoreCatalogOperations::saveOnlineStoreCategory(const OnlineStoreCategoryModel& category)
{
    OnlineStoreCategoryModel record = category;
    record.name = record.name.trimmed();
    if (record.name.isEmpty())
        return refuse(QStringLiteral("اسم القسم مطلوب"), QStringLiteral("Category name is required"));
    const std::vector<OnlineStoreCategoryModel> list = m_store.catalog().categories();
    qsizetype position = -1;
    completeStoreRecord(record, list, QStringLiteral("cat"), Clock::instance().nowMs(), position);
    std::vector<OnlineStoreCategoryModel> categories = storePlaced(list, record, position);
    // The order is settled before storing because rebuildCatalogRows shows the categories in the
    // order the catalog holds them and does not sort.
    sortStoreCategories(categories);
    if (!persistCatalog(m_store.catalog().banners(), categories, m_store.catalog().products()))
        return false;
    done(QStringLiteral("تم حفظ قسم المتجر"), QStringLiteral("Store category saved"));
    return true;
}

// Adds or replaces a store product, which must link to a retail product that the catalog can find.
// The link is tested first because a blank name is filled from that retail product.
bool OnlineStoreCatalogOperations::saveOnlineStoreProduct(const OnlineStoreProductModel& product)
{
    const OnlineStoreCatalog& catalog = m_store.catalog();
    const RetailProductModel* retail = catalog.linkedRetailProduct(product);
    if (!retail)
        return refuse(QStringLiteral("اختر منتجاً من مخزون المنتجات أولاً"), QStringLiteral("Choose a stock product first"));
    OnlineStoreProductModel record = product;
    // A blank name stores the stock product's name of this moment.
    record.name = (record.name.trimmed().isEmpty() ? retail->name : record.name).trimmed();
    // Still reachable after the fallback: it refuses when neither the store product nor its stock
    // product has a name beyond spaces.
    if (record.name.isEmpty())
        return refuse(QStringLiteral("اسم المنتج مطلوب"), QStringLiteral("Product name is required"));
    record.description = record.description.trimmed();
    // Trimmed because deleteOnlineStoreCategory compares category ids exactly; a stray space would
    // leave the product pointing at a category that is gone.
    record.categoryId = record.categoryId.trimmed();
    const std::vector<OnlineStoreProductModel> list = catalog.products();
    qsizetype position = -1;
    completeStoreRecord(record, list, QStringLiteral("prd"), Clock::instance().nowMs(), position);
    // Ordered by the names shown, the stock product's where a product has none of its own.
    OnlineStoreCatalog ordering = catalog;
    // The new list goes into a copy of the catalog, so sortedProducts can resolve names through
    // the links while the live catalog stays unchanged until the write is kept.
    ordering.setProducts(storePlaced(list, record, position));
    if (!persistCatalog(catalog.banners(), catalog.categories(), ordering.sortedProducts()))
        return false;
    done(QStringLiteral("تم حفظ منتج المتجر"), QStringLiteral("Store product saved"));
    return true;
}

// Reads only the id of the banner passed in. A blank id is turned down without a message. An id
// that no banner has leaves the list as it is, but the write and the publish still run.
bool OnlineStoreCatalogOperations::deleteOnlineStoreBanner(const OnlineStoreBannerModel& banner)
{
    const QString id = banner.id.trimmed();
    if (id.isEmpty())
        return false;
    std::vector<OnlineStoreBannerModel> banners = m_store.catalog().banners();
    std::erase_if(banners, [&id](const auto& b) { return b.id == id; });
    if (!persistCatalog(banners, m_store.catalog().categories(), m_store.catalog().products()))
        return false;
    done(QStringLiteral("تم حذف صورة السلايدر"), QStringLiteral("Slider image removed"));
    return true;
}

// Removes the category and clears it from its products in one write, so the stored settings never
// hold a product that refers to the category just deleted.
bool OnlineStoreCatalogOperations::deleteOnlineStoreCategory(const OnlineStoreCategoryModel& category)
{
    const QString id = category.id.trimmed();
    if (id.isEmpty())
        return false;
    std::vector<OnlineStoreCategoryModel> categories = m_store.catalog().categories();
    std::erase_if(categories, [&id](const auto& c) { return c.id == id; });
    // Its products stay in the store, without a category; nothing else of theirs changes.
    std::vector<OnlineStoreProductModel> products = m_store.catalog().products();
    // Only the category id is cleared. The update time is left alone, and the products keep their
    // order because the list is not sorted again here.
    for (OnlineStoreProductModel& product : products)
        if (product.categoryId == id)
            product.categoryId.clear();
    if (!persistCatalog(m_store.catalog().banners(), categories, products))
        return false;
    done(QStringLiteral("تم حذف القسم من المتجر"), QStringLiteral("Store category removed"));
    return true;
}

bool OnlineStoreCatalogOperations::deleteOnlineStoreProduct(const OnlineStoreProductModel& product)
{
    const QString id = product.id.trimmed();
    if (id.isEmpty())
        return false;
    std::vector<OnlineStoreProductModel> products = m_store.catalog().products();
    std::erase_if(products, [&id](const auto& p) { return p.id == id; });
    if (!persistCatalog(m_store.catalog().banners(), m_store.catalog().categories(), products))
        return false;
    done(QStringLiteral("تم حذف المنتج من المتجر"), QStringLiteral("Store product removed"));
    return true;
}

// For callers that have only an id, as QML rows do. A record with nothing else set is enough
// because the delete reads no other field; the category and product versions below work the same
// way.
bool OnlineStoreCatalogOperations::deleteBanner(const QString& id)
{
    OnlineStoreBannerModel banner;
    banner.id = id;
    return deleteOnlineStoreBanner(banner);
}

bool OnlineStoreCatalogOperations::deleteCategory(const QString& id)
{
    OnlineStoreCategoryModel category;
    category.id = id;
    return deleteOnlineStoreCategory(category);
}

bool OnlineStoreCatalogOperations::deleteProduct(const QString& id)
{
    OnlineStoreProductModel product;
    product.id = id;
    return deleteOnlineStoreProduct(product);
}

// --- pictures and the logo ----------------------------------------------------------------------

bool OnlineStoreCatalogOperations::addBannerFromFile(const QUrl& picked)
{
    // A file URL becomes a local path; any other URL is passed on as its text, which covers a
    // plain path without a scheme.
    const QString path = picked.isLocalFile() ? picked.toLocalFile() : picked.toString();
    if (path.trimmed().isEmpty())
        return false;
    // saveOnlineStoreBanner tests the limit too, but asking here first avoids decoding and
    // encoding a picture that could not be added.
    if (!canAddBanner())
        return refuse(QStringLiteral("يمكن إضافة 8 صور للسلايدر كحد أقصى"), QStringLiteral("You can add up to 8 slider images"));
    const std::optional<QImage> source = decodeOnlineStoreSourceImage(path);
    // A picture that decodes to no width or height is treated like one that cannot be read, so the
    // banner encoder only gets an image with an area.
    if (!source || source->width() <= 0 || source->height() <= 0) {
        m_workshop.feedback()->showInfo(tr(QStringLiteral("تعذر قراءة الصورة"), QStringLiteral("Could not read image")));
        return false;
    }
    const QString dataUri = onlineStoreBannerDataUri(*source);
    if (dataUri.isEmpty()) {
        m_workshop.feedback()->showInfo(tr(QStringLiteral("تعذر تجهيز صورة السلايدر"), QStringLiteral("Could not prepare image")));
        return false;
    }
    const qint64 now = Clock::instance().nowMs();
    // The id stays empty so that saveOnlineStoreBanner generates one and treats the banner as new.
    // The order matches the default given there: with three banners stored, this one gets 4.
    OnlineStoreBannerModel banner;
    banner.imageDataUri = dataUri;
    banner.isVisible = true;
    banner.sortOrder = qint64(m_store.catalog().banners().size()) + 1;
    banner.createdAt = banner.updatedAt = now;
    return saveOnlineStoreBanner(banner);
}

// --- orders -------------------------------------------------------------------------------------

QUrl OnlineStoreCatalogOperations::telLink(const QString& phone)
{
    // A phone typed by a customer on a public page: only digits (any script, written 0-9) and a
    // leading "+" reach the link, so no other scheme, parameter or path can ride along.
    const QString trimmed = phone.trimmed();
    QString number;
    for (const QChar c : trimmed) {
        // digitValue turns a digit of any script into its number, so an Arabic-Indic five is
        // written as "5". Everything else is dropped: "+12 34-5" gives "12345" here and "+12345"
        // once the sign is put back.
        if (c.isDigit() && c.digitValue() >= 0)
            number.append(QChar(u'0' + c.digitValue()));
    }
    // Tested before the "+" is restored, so a text holding only "+" gives an empty URL and not a
    // link without a number.
    if (number.isEmpty())
        return QUrl();
    // Only a "+" at the very start of the trimmed text counts; in "(+12) 345" it is dropped and
    // the number becomes "12345".
    if (trimmed.startsWith(QLatin1Char('+')))
        number.prepend(QLatin1Char('+'));
    QUrl link;
    link.setScheme(QStringLiteral("tel"));
    link.setPath(number);
    return link;
}

// Returns false when the text holds no digit or there is no opener. True means the link was handed
// over, not that a call was placed.
bool OnlineStoreCatalogOperations::openOrderPhone(const QString& phone)
{
    const QUrl link = telLink(phone);
    if (link.isEmpty() || !m_urlOpener)
        return false;
    m_urlOpener->openUrl(link);
    return true;
}

// The amount followed by the order's own currency: its symbol, else its code, else nothing. The
// shop's currency is not used, because the order says what it was placed in.
QString OnlineStoreCatalogOperations::storeOrderMoney(const OnlineStoreOrderModel& order) const
{
    QString suffix = order.currencySymbol.trimmed();
    if (suffix.isEmpty())
        suffix = order.currencyCode.trimmed();
    QString number;
    try {
        // The pattern groups thousands and shows at most three decimals without padding, so 1234.5
        // reads "1,234.5" in an English locale. An infinite or NaN total skips the formatter and
        // leaves the number empty.
        const std::optional<QString> formatted =
            std::isfinite(order.totalAmount)
                ? formatNumberPattern(numberFormattingLocale(m_workshop.regional()->settings()), QStringLiteral("#,##0.###"),
                                      order.totalAmount)
                : std::nullopt;
        if (formatted)
            number = *formatted;
    } catch (const std::exception&) {
        number.clear();
    }
    // The fallback when formatting gave nothing or threw: the total rounded to a whole number, so
    // 12.5 becomes "13". A total that is not finite is shown as 0, since llround has no defined
    // result for it.
    if (number.isEmpty())
        number = QString::number(std::isfinite(order.totalAmount) ? std::llround(order.totalAmount) : 0LL);
    return suffix.isEmpty() ? number : number + QLatin1Char(' ') + suffix;
}

// --- lookups ------------------------------------------------------------------------------------

std::optional<OnlineStoreCategoryModel> OnlineStoreCatalogOperations::categoryById(const QString& id) const
{
    // Returns a copy, so the caller's value outlives a later change of the catalog's list.
    if (const OnlineStoreCategoryModel* category = m_store.catalog().categoryById(id))
        return *category;
    return std::nullopt;
}

std::optional<OnlineStoreProductModel> OnlineStoreCatalogOperations::productById(const QString& id) const
{
    const QString trimmed = id.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Compares with the trimmed id, in the form completeStoreRecord stores it.
    for (const OnlineStoreProductModel& product : m_store.catalog().products())
        if (product.id == trimmed)
            return product;
    return std::nullopt;
}

// Puts the id into an otherwise empty store product and asks the catalog to resolve it, so this
// finds the same retail product as a saved link would. The result is a pointer and not a copy: use
// it at once and do not keep it across a change of the stock list.
const RetailProductModel* OnlineStoreCatalogOperations::retailProductById(std::optional<qint64> id) const
{
    OnlineStoreProductModel probe;
    probe.linkedRetailProductId = id;
    return m_store.catalog().linkedRetailProduct(probe);
}

// All three values go into a single arg call, which fills the places in one pass. With chained
// calls a product name containing "%2" would have the stock figure inserted into it.
QString OnlineStoreCatalogOperations::stockLine(const RetailProductModel& retail) const
{
    return tr(QStringLiteral("%1 • المتوفر: %2 • %3"), QStringLiteral("%1 • Stock: %2 • %3"))
        .arg(retail.name.trimmed(), QString::number(retail.quantity), m_workshop.regional()->formatMoney(retail.sellPrice));
}

// An empty stock list comes first, even if store products exist, because a store product cannot be
// saved without a stock product to link.
OnlineStoreCatalogOperations::ProductsContent OnlineStoreCatalogOperations::productsContent() const
{
    if (m_workshop.lists().retail().retailProducts().empty())
        return ProductsContent::StockEmpty;
    return m_productRows.rowCountValue() > 0 ? ProductsContent::Rows : ProductsContent::Empty;
}

// Rows win over loading, so a refresh keeps the orders already shown in view; the loading state
// appears only while there is nothing to show.
OnlineStoreCatalogOperations::OrdersContent OnlineStoreCatalogOperations::ordersContent() const
{
    if (m_orderRows.rowCountValue() > 0)
        return OrdersContent::Rows;
    return m_store.orders().isLoadingOnlineStoreOrders() ? OrdersContent::Loading : OrdersContent::Empty;
}

bool OnlineStoreCatalogOperations::canAddBanner() const
{
    return qsizetype(m_store.catalog().banners().size()) < kMaxOnlineStoreBanners;
}

// --- rows ---------------------------------------------------------------------------------------

void OnlineStoreCatalogOperations::rebuildCatalogRows()
{
    const OnlineStoreCatalog& catalog = m_store.catalog();
    OnlineStoreImageCache& images = OnlineStoreImageCache::instance();
    const QString visible = tr(QStringLiteral("ظاهر في المتجر"), QStringLiteral("Visible in store"));
    const QString hidden = tr(QStringLiteral("مخفي"), QStringLiteral("Hidden"));

    QVector<QVariantMap> categories;
    categories.reserve(qsizetype(catalog.categories().size()));
    for (const OnlineStoreCategoryModel& category : catalog.categories())
        categories.append(QVariantMap{{QStringLiteral("id"), category.id},
                           {QStringLiteral("name"), category.name},
                           {QStringLiteral("stateText"), category.isVisible ? visible : hidden},
                           {QStringLiteral("imageUrl"), images.urlFor(category.imageDataUri)},
                           {QStringLiteral("isVisible"), category.isVisible}});
    // The models are replaced whole, in the order of the catalog's lists. Any sorting has been
    // done before the lists were stored.
    m_categoryRows.setRows(std::move(categories));

    const QString missing = tr(QStringLiteral("الربط بالمخزون مفقود"), QStringLiteral("Missing stock link"));
    const QString unnamed = tr(QStringLiteral("منتج بدون اسم"), QStringLiteral("Unnamed product"));
    const QString ready = tr(QStringLiteral("جاهز للنشر"), QStringLiteral("Ready"));
    const QString needsSetup = tr(QStringLiteral("يحتاج إكمال"), QStringLiteral("Needs setup"));
    QVector<QVariantMap> products;
    products.reserve(qsizetype(catalog.products().size()));
    for (const OnlineStoreProductModel& product : catalog.products()) {
        // Null when the linked stock product is not found. The row is still listed, so the user
        // can repair or delete it, but its detail says the link is missing in place of category,
        // stock and price.
        const RetailProductModel* retail = catalog.linkedRetailProduct(product);
        const QString name = catalog.productName(product);
        const bool publishable = catalog.productIsPublishable(product);
        const QString detail = retail ? tr(QStringLiteral("%1 • المتوفر: %2 • %3"), QStringLiteral("%1 • Stock: %2 • %3"))
                                            .arg(catalog.productCategoryName(product),
                                                 QString::number(catalog.productQuantity(product)),
                                                 m_workshop.regional()->formatMoney(catalog.productPrice(product)))
                                      : missing;
        products.append(QVariantMap{{QStringLiteral("id"), product.id},
                         {QStringLiteral("name"), name.isEmpty() ? unnamed : name},
                         {QStringLiteral("detail"), detail},
                         {QStringLiteral("ready"), publishable},
                         {QStringLiteral("badgeText"), publishable ? ready : needsSetup},
                         {QStringLiteral("imageUrl"), images.urlFor(product.imageDataUri)}});
    }
    m_productRows.setRows(std::move(products));

    const QString shown = tr(QStringLiteral("ظاهر"), QStringLiteral("Visible"));
    QVector<QVariantMap> banners;
    for (const OnlineStoreBannerModel& banner : catalog.banners())
        banners.append(QVariantMap{{QStringLiteral("id"), banner.id},
                        {QStringLiteral("imageUrl"), images.urlFor(banner.imageDataUri)},
                        {QStringLiteral("stateText"), banner.isVisible ? shown : hidden}});
    m_bannerRows.setRows(std::move(banners));
    // Sent after all three models are filled, so a listener that asks productsContent or
    // canAddBanner again sees the new state.
    Q_EMIT contentChanged();
}

void OnlineStoreCatalogOperations::rebuildOrderRows()
{
    const QString storeOrder = tr(QStringLiteral("طلب متجر"), QStringLiteral("Store order"));
    const QString unknownTime = tr(QStringLiteral("وقت غير محدد"), QStringLiteral("Unknown time"));
    const QString unnamed = tr(QStringLiteral("عميل بدون اسم"), QStringLiteral("Unnamed customer"));
    const QString noAddress = tr(QStringLiteral("بدون عنوان"), QStringLiteral("No address"));
    const QString lineFallback = tr(QStringLiteral("منتج"), QStringLiteral("Product"));
    QVector<QVariantMap> rows;
    for (const QVariant& value : m_store.orders().onlineStoreOrders()) {
        // The orders come as a list of variants; an entry that does not hold an order is left out
        // of the rows.
        if (!value.canConvert<OnlineStoreOrderModel>())
            continue;
        const OnlineStoreOrderModel order = value.value<OnlineStoreOrderModel>();
        QVariantList lines;
        for (const OnlineStoreOrderItemModel& item : order.items) {
            const QString name = item.name.trimmed();
            // An item without a name is still listed, under a general word, so its quantity is not
            // lost: three of it read "× 3".
            lines.append(QVariantMap{{QStringLiteral("name"), name.isEmpty() ? lineFallback : name},
                                     {QStringLiteral("quantityText"), QStringLiteral("× %1").arg(item.quantity)}});
        }
        // A time below 1 counts as unknown and is not formatted, so 0 does not show up as a date
        // in 1970. An empty result from the formatter gets the same "Unknown time" text below.
        const QString date = order.createdAtMs >= 1 ? m_workshop.regional()->formatDateTimeFromMillis(order.createdAtMs) : QString();
        rows.append(QVariantMap{{QStringLiteral("orderId"), order.orderId.trimmed().isEmpty() ? storeOrder : order.orderId.trimmed()},
                     {QStringLiteral("dateText"), date.isEmpty() ? unknownTime : date},
                     {QStringLiteral("customerName"),
                      order.customerName.trimmed().isEmpty() ? unnamed : order.customerName.trimmed()},
                     {QStringLiteral("customerPhone"), order.customerPhone.trimmed()},
                     {QStringLiteral("customerAddress"),
                      order.customerAddress.trimmed().isEmpty() ? noAddress : order.customerAddress.trimmed()},
                     {QStringLiteral("customerNote"), order.customerNote.trimmed()},
                     {QStringLiteral("lines"), lines},
                     {QStringLiteral("moneyText"), storeOrderMoney(order)}});
    }
    m_orderRows.setRows(std::move(rows));
    // Follows the new rows because ordersContent decides by the row count.
    Q_EMIT contentChanged();
}
