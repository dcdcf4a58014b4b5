/*
 * Holds what the category and product sheets edit between opening a record and saving it. load()
 * copies the stored record into the fields, or blank defaults when the id finds none, and the
 * setters and pickImage() then change those fields. The shared save() guards against a second run
 * and calls the sheet's own store(), which builds a whole record from the fields and hands it to
 * the catalog operations. The catalog has to be set before load(): without it every id opens as a
 * new record, and save() refuses.
 */
#include "store/store_sheet_states.h"

#include "core/workshop_controller.h"
#include "platform/clock.h"
#include "store/rules/store_images.h"
#include "store/store_image_provider.h"
#include "store/store_operations.h"

#include <QtCore/QDebug>

// --- what both sheets share -----------------------------------------------------------------------

void OnlineStoreSheetBase::setCatalog(OnlineStoreCatalogOperations* catalog)
{
    // An equal value returns before the signal, here and in the setters below, so a two-way
    // binding in the view settles instead of going round.
    if (catalog == m_catalog)
        return;
    m_catalog = catalog;
    Q_EMIT catalogChanged();
}

QString OnlineStoreSheetBase::imageUrl() const
{
    return OnlineStoreImageCache::instance().urlFor(m_imageDataUri);
}

void OnlineStoreSheetBase::setIsVisible(bool visible)
{
    if (visible == m_isVisible)
        return;
    m_isVisible = visible;
    Q_EMIT isVisibleChanged();
}

void OnlineStoreSheetBase::setImageDataUri(const QString& dataUri)
{
    if (dataUri == m_imageDataUri)
        return;
    m_imageDataUri = dataUri;
    Q_EMIT imageChanged();
}

void OnlineStoreSheetBase::setSaving(bool saving)
{
    if (saving == m_saving)
        return;
    m_saving = saving;
    Q_EMIT savingChanged();
}

QString OnlineStoreSheetBase::textFor(const QString& ar, const QString& en) const
{
    // The language is known only through the workshop, so without a catalog the English text is
    // used.
    return m_catalog ? m_catalog->workshop().tr(ar, en) : en;
}

QString OnlineStoreSheetBase::localPath(const QUrl& picked)
{
    // A file URL becomes a plain path; anything else is passed on as its text, so a path that
    // arrives without the file scheme still reaches the decoder.
    return picked.isLocalFile() ? picked.toLocalFile() : picked.toString();
}

bool OnlineStoreSheetBase::save()
{
    // store() uses m_catalog without checking it, so this test is its precondition. The saving
    // flag turns away a save() that comes in while one is still running.
    if (m_saving || !m_catalog)
        return false;
    setSaving(true);
    bool stored = false;
    try {
        stored = store();
    } catch (const std::exception& e) {
        // Nothing may cross into the view; the flag clears on every path.
        qWarning().noquote() << "Store sheet save error:" << e.what();
        m_catalog->workshop().showSnack(textFor(QStringLiteral("خطأ"), QStringLiteral("Error")), QString::fromUtf8(e.what()));
    }
    // Cleared before saved() goes out, so a handler of that signal finds the sheet idle and may
    // save again.
    setSaving(false);
    if (stored)
        Q_EMIT saved();
    return stored;
}

// --- the category sheet -------------------------------------------------------------------------

OnlineStoreCategorySheetState::OnlineStoreCategorySheetState(QObject* parent) : OnlineStoreSheetBase(parent) {}

void OnlineStoreCategorySheetState::load(const QString& categoryId)
{
    // An empty m_edited is what marks a new record: store() reads it later to choose between the
    // stored id, order and creation time and fresh ones.
    m_edited = m_catalog ? m_catalog->categoryById(categoryId) : std::nullopt;
    setName(m_edited ? m_edited->name : QString());
    setImageDataUri(m_edited ? m_edited->imageDataUri : QString());
    setIsVisible(m_edited ? m_edited->isVisible : true);
    // Sent even when no field changed, for example on opening the same category twice, where the
    // setters above stay silent.
    Q_EMIT loaded();
}

void OnlineStoreCategorySheetState::setName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    Q_EMIT nameChanged();
}

bool OnlineStoreCategorySheetState::pickImage(const QUrl& picked)
{
    const QString path = localPath(picked);
    if (!m_catalog || path.trimmed().isEmpty())
        return false;
    WorkshopController& w = m_catalog->workshop();
    const std::optional<QImage> source = decodeOnlineStoreSourceImage(path);
    // The size must match exactly, as nothing here scales or crops: a 600×512 picture is refused
    // and the message gives its size, or "unknown" when it could not be decoded.
    if (!source || source->width() != kOnlineStoreCategoryImageSide || source->height() != kOnlineStoreCategoryImageSide) {
        const QString size = source ? QStringLiteral("%1×%2").arg(source->width()).arg(source->height())
                                    : textFor(QStringLiteral("غير معروف"), QStringLiteral("unknown"));
        w.feedback()->showInfo(textFor(QStringLiteral("صورة القسم يجب أن تكون 512×512 بكسل بالضبط"),
                                  QStringLiteral("Category image must be exactly 512×512 pixels"))
                               + QStringLiteral(". ") + textFor(QStringLiteral("المقاس الحالي"), QStringLiteral("Current size"))
                               + QStringLiteral(": ") + size);
        return false;
    }
    const QString dataUri = encodeOnlineStoreJpegDataUri(*source);
    if (dataUri.isEmpty()) {
        w.feedback()->showInfo(textFor(QStringLiteral("تعذر تجهيز صورة القسم"), QStringLiteral("Could not prepare image")));
        return false;
    }
    // Reached only after decoding, the size check and encoding have succeeded, so a refused pick
    // leaves the previous picture in place.
    setImageDataUri(dataUri);
    return true;
}

bool OnlineStoreCategorySheetState::store()
{
    // The clock is read once, so a new category gets the same creation and update time; an edited
    // one keeps its creation time and sort order.
    const qint64 now = Clock::instance().nowMs();
    OnlineStoreCategoryModel record;
    record.id = m_edited ? m_edited->id : QString();
    record.name = m_name;
    record.imageDataUri = m_imageDataUri;
    record.isVisible = m_isVisible;
    record.sortOrder = m_edited ? m_edited->sortOrder : 0;
    record.createdAt = m_edited ? m_edited->createdAt : now;
    record.updatedAt = now;
    return m_catalog->saveOnlineStoreCategory(record);
}

// --- the product sheet --------------------------------------------------------------------------

OnlineStoreProductSheetState::OnlineStoreProductSheetState(QObject* parent) : OnlineStoreSheetBase(parent)
{
    // The catalog arrives after construction, so the link to its store is made whenever it
    // changes. The unique connection keeps a store that comes round again from sending
    // fieldsChanged twice per change.
    connect(this, &OnlineStoreSheetBase::catalogChanged, this, [this] {
        // The category choices and the stock line follow the catalog's lists.
        if (m_catalog)
            connect(&m_catalog->store(), &OnlineStoreOperations::catalogChanged, this,
                    &OnlineStoreProductSheetState::fieldsChanged, Qt::UniqueConnection);
    });
}

void OnlineStoreProductSheetState::load(const QString& productId)
{
    m_edited = m_catalog ? m_catalog->productById(productId) : std::nullopt;
    // The name comes from the catalog's productName() rather than straight from the record, and
    // store() writes this text back as the product's name unless it is edited.
    m_name = m_edited && m_catalog ? m_catalog->store().catalog().productName(*m_edited) : QString();
    m_description = m_edited ? m_edited->description : QString();
    m_linked = m_edited ? m_edited->linkedRetailProductId : std::nullopt;
    m_categoryId = m_edited ? m_edited->categoryId : QString();
    setImageDataUri(m_edited ? m_edited->imageDataUri : QString());
    setIsVisible(m_edited ? m_edited->isVisible : true);
    // The four fields above are assigned directly instead of through their setters, so the view
    // hears of them once, when all belong to the same product.
    Q_EMIT fieldsChanged();
    Q_EMIT loaded();
}

void OnlineStoreProductSheetState::setName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    Q_EMIT fieldsChanged();
}

void OnlineStoreProductSheetState::setDescription(const QString& description)
{
    if (description == m_description)
        return;
    m_description = description;
    Q_EMIT fieldsChanged();
}

bool OnlineStoreProductSheetState::hasStockLink() const
{
    // Holding an id is not enough: the link counts only while the catalog still finds a retail
    // product for it.
    return m_catalog && m_catalog->retailProductById(m_linked);
}

QString OnlineStoreProductSheetState::stockText() const
{
    const RetailProductModel* retail = m_catalog ? m_catalog->retailProductById(m_linked) : nullptr;
    return retail ? m_catalog->stockLine(*retail) : textFor(QStringLiteral("اختر منتجاً من المخزون"), QStringLiteral("Choose a stock product"));
}

void OnlineStoreProductSheetState::setCategoryId(const QString& id)
{
    if (id == m_categoryId)
        return;
    m_categoryId = id;
    Q_EMIT fieldsChanged();
}

QVariantList OnlineStoreProductSheetState::categoryOptions() const
{
    // The "no category" choice has an empty id and always takes position 0, which shifts the real
    // categories up by one in categoryIndex() and setCategoryIndex().
    QVariantList options{QVariantMap{{QStringLiteral("id"), QString()},
                                     {QStringLiteral("name"), textFor(QStringLiteral("بدون قسم محدد"), QStringLiteral("No specific category"))}}};
    if (!m_catalog)
        return options;
    for (const OnlineStoreCategoryModel& category : m_catalog->store().catalog().categories())
        options.append(QVariantMap{{QStringLiteral("id"), category.id}, {QStringLiteral("name"), category.name}});
    return options;
}

int OnlineStoreProductSheetState::categoryIndex() const
{
    if (!m_catalog || m_categoryId.isEmpty())
        return 0;
    const auto& categories = m_catalog->store().catalog().categories();
    for (std::size_t i = 0; i < categories.size(); ++i)
        if (categories[i].id == m_categoryId)
            return int(i) + 1;
    // An id that is no longer in the list shows as "no category", but m_categoryId itself is kept
    // until another choice is made.
    return 0;
}

void OnlineStoreProductSheetState::setCategoryIndex(int index)
{
    if (!m_catalog)
        return;
    const auto& categories = m_catalog->store().catalog().categories();
    // With three categories, index 3 takes categories[2], while 0, -1 and 4 all give the empty id.
    setCategoryId(index >= 1 && std::size_t(index) <= categories.size() ? categories[std::size_t(index - 1)].id : QString());
}

void OnlineStoreProductSheetState::chooseStockProduct(double retailProductId)
{
    if (!m_catalog || retailProductId <= 0)
        return;
    const RetailProductModel* retail = m_catalog->retailProductById(qint64(retailProductId));
    // The link is stored by id, so a retail row that has none cannot be chosen.
    if (!retail || !retail->id)
        return;
    m_linked = retail->id;
    // Only blank fields are filled, so typed text survives. It also means that choosing a second
    // stock product keeps the name and note taken from the first.
    if (m_name.trimmed().isEmpty())
        m_name = retail->name;
    if (m_description.trimmed().isEmpty())
        m_description = retail->note;
    // Categories are matched by name, ignoring case and outer spaces: " Phones" finds "phones".
    // The first match wins, and with no match the product stays without a category.
    const QString retailCategory = retail->category.trimmed().toLower();
    if (m_categoryId.trimmed().isEmpty() && !retailCategory.isEmpty()) {
        for (const OnlineStoreCategoryModel& category : m_catalog->store().catalog().categories()) {
            if (category.name.trimmed().toLower() == retailCategory) {
                m_categoryId = category.id;
                break;
            }
        }
    }
    // One change: the view reads the four fields once.
    Q_EMIT fieldsChanged();
}

bool OnlineStoreProductSheetState::pickImage(const QUrl& picked)
{
    const QString path = localPath(picked);
    if (!m_catalog || path.trimmed().isEmpty())
        return false;
    WorkshopController& w = m_catalog->workshop();
    const std::optional<QImage> source = decodeOnlineStoreSourceImage(path);
    // Any readable size will do here, unlike the category picture; onlineStoreProductDataUri()
    // makes the stored form from it.
    if (!source || source->width() <= 0 || source->height() <= 0) {
        w.feedback()->showInfo(textFor(QStringLiteral("تعذر قراءة الصورة"), QStringLiteral("Could not read image")));
        return false;
    }
    const QString dataUri = onlineStoreProductDataUri(*source);
    if (dataUri.isEmpty()) {
        w.feedback()->showInfo(textFor(QStringLiteral("تعذر تجهيز الصورة"), QStringLiteral("Could not prepare image")));
        return false;
    }
    setImageDataUri(dataUri);
    return true;
}

bool OnlineStoreProductSheetState::store()
{
    const qint64 now = Clock::instance().nowMs();
    OnlineStoreProductModel record;
    record.id = m_edited ? m_edited->id : QString();
    // The id goes out as held, even when hasStockLink() no longer finds its retail product, so
    // saving other edits does not drop the link.
    record.linkedRetailProductId = m_linked;
    record.name = m_name;
    record.description = m_description;
    record.categoryId = m_categoryId;
    record.imageDataUri = m_imageDataUri;
    record.isVisible = m_isVisible;
    record.sortOrder = m_edited ? m_edited->sortOrder : 0;
    record.createdAt = m_edited ? m_edited->createdAt : now;
    record.updatedAt = now;
    return m_catalog->saveOnlineStoreProduct(record);
}
