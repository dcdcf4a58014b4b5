#include "store/store_operations.h"

#include "cloud/vendor_client/backend_exchange.h"
#include "cloud/vendor_client/backend_json.h"
#include "cloud/vendor_client/cloud_session.h"
#include "core/qml_singleton.h"
#include "core/setting_tags.h"
#include "core/settings_values.h"
#include "core/workshop_controller.h"
#include "store/rules/store_addresses.h"
#include "store/rules/store_orders.h"
#include "store/rules/store_payload.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroSignal>
#include <nlohmann/json.hpp>

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QBuffer>
#include <QtCore/QDebug>
#include <QtCore/QStringDecoder>

#include <algorithm>
#include <cstring>
#include <utility>

using nlohmann::ordered_json;

namespace {

using Slot = QmlSingletonSlot<OnlineStoreOperations>;

} // namespace

OnlineStoreOperations::OnlineStoreOperations(WorkshopController& workshop, UrlOpener* urlOpener, QObject* parent)
    : QObject(parent), m_workshop(workshop), m_urlOpener(urlOpener)
{
    const auto identity = [this] { Q_EMIT storeChanged(); };
    for (const auto signal : {&OnlineStoreSettingsGroup::onlineStoreNameChanged,
                              &OnlineStoreSettingsGroup::workshopStoreSlugChanged,
                              &OnlineStoreSettingsGroup::onlineStoreSlugLockedChanged})
        connect(&m_workshop.settings().onlineStore(), signal, this, identity);
    connect(&m_workshop.settings().identity(), &IdentitySettingsGroup::workshopNameChanged, this, identity);
    connect(&m_workshop.status(), &WorkshopStatus::installIdChanged, this, identity);
    for (const auto signal : {&AppearanceSettingsGroup::onlineStorePrimaryColorValueChanged,
                              &AppearanceSettingsGroup::onlineStoreAccentColorValueChanged})
        connect(&m_workshop.settings().appearance(), signal, this, identity);
    for (const auto signal : {&OnlineStoreSettingsGroup::onlineStoreCategoriesChanged,
                              &OnlineStoreSettingsGroup::onlineStoreProductsChanged,
                              &OnlineStoreSettingsGroup::onlineStoreBannersChanged})
        connect(&m_workshop.settings().onlineStore(), signal, this, &OnlineStoreOperations::markCatalogDirty);
    connect(&m_workshop.settings().regional(), &RegionalSettingsGroup::appLanguageChanged, this,
            &OnlineStoreOperations::markCatalogDirty);
    // The retail list is read again or patched by every reload; the index follows it. The
    // store's products show the name, price and stock of the retail products they list, so
    // the catalog changes only when one of those rows does: a sale of anything else (most
    // sales) moves the index to the rows where they now stand, and nothing more. The list is
    // followed by what each change did to it as a whole, never row by row: a list whose row
    // moves nothing follows moves a row from its old place straight to its new one.
    RecordListModel* retail = m_workshop.lists().retail().retailProductsModel();
    connect(retail, &QAbstractItemModel::modelReset, this, &OnlineStoreOperations::markCatalogDirty);
    connect(retail, &RecordListModel::contentChanged, this, &OnlineStoreOperations::retailListChanged);
}

void OnlineStoreOperations::retailListChanged()
{
    const std::optional<ListPatch>& patch = m_workshop.lists().retail().retailProductsModel()->lastPatch();
    if (!patch) {
        // Read whole (or a patch that gave up half way): every row may have moved.
        m_retailMoved = true;
        markCatalogDirty();
        return;
    }
    if (!patch->removed.empty() || !patch->inserted.empty())
        m_retailMoved = true;
    if (m_catalogDirty) {
        markCatalogDirty();
        return;
    }
    const auto& products = m_workshop.lists().retail().retailProducts();
    const auto listedAt = [&](size_t position) {
        return position < products.size() && products[position].id && m_listedRetailIds.contains(*products[position].id);
    };
    // A listed row put in (new or moved), changed in place, or deleted.
    bool listed = std::any_of(patch->inserted.begin(), patch->inserted.end(), listedAt)
                  || std::any_of(patch->deleted.begin(), patch->deleted.end(),
                                 [this](qint64 id) { return m_listedRetailIds.contains(id); });
    for (size_t i = 0; !listed && i < patch->changed.size(); ++i)
        listed = listedAt(patch->positionAfter(patch->changed[i]));
    if (listed)
        markCatalogDirty();
}

OnlineStoreOperations::~OnlineStoreOperations()
{
    if (Slot::installed() == this)
        Slot::install(nullptr);
}

void OnlineStoreOperations::setQmlInstance(OnlineStoreOperations* operations)
{
    Slot::install(operations);
}

OnlineStoreOperations* OnlineStoreOperations::qmlInstance()
{
    return Slot::installed();
}

OnlineStoreOperations* OnlineStoreOperations::create(QQmlEngine*, QJSEngine*)
{
    return Slot::forEngine("StoreOps");
}

QString OnlineStoreOperations::tr(const QString& ar, const QString& en) const
{
    return m_workshop.tr(ar, en);
}

// --- identity ---------------------------------------------------------------------------------

QString OnlineStoreOperations::defaultWorkshopStoreSlug() const
{
    return SettingsValues::defaultWorkshopStoreSlug(m_workshop.settings().onlineStore().workshopStoreSlug(), m_workshop.settings().identity().workshopName(),
                                                    m_workshop.status().installId().trimmed());
}

QString OnlineStoreOperations::storedSlug() const
{
    return m_workshop.settings().onlineStore().workshopStoreSlug();
}

QString OnlineStoreOperations::effectiveOnlineStoreName() const
{
    return ::effectiveOnlineStoreName(m_workshop.settings().onlineStore().onlineStoreName(), m_workshop.settings().identity().workshopName(), m_workshop.defaultWorkshopName());
}

bool OnlineStoreOperations::onlineStoreHasReservedSlug() const
{
    return m_workshop.settings().onlineStore().onlineStoreSlugLocked() && !defaultWorkshopStoreSlug().isEmpty();
}

QString OnlineStoreOperations::storeProfileApiUrl() const
{
    const QString& tracking = m_workshop.plain().trackingApiUrl;
    if (!m_profileUrl || m_profileUrl->first != tracking)
        m_profileUrl.emplace(tracking, ::storeProfileApiUrl(tracking));
    return m_profileUrl->second;
}

QString OnlineStoreOperations::storeOrderApiUrl() const
{
    return ::storeOrderApiUrl(m_workshop.plain().trackingApiUrl, defaultWorkshopStoreSlug(), QString()).toString();
}

QString OnlineStoreOperations::normalizeWorkshopStoreSlug(const QString& text) const
{
    return SettingsValues::normalizeWorkshopStoreSlug(text);
}

QColor OnlineStoreOperations::primaryColor() const
{
    return QColor::fromRgba(QRgb(quint32(m_workshop.settings().appearance().onlineStorePrimaryColorValue())));
}

QColor OnlineStoreOperations::accentColor() const
{
    return QColor::fromRgba(QRgb(quint32(m_workshop.settings().appearance().onlineStoreAccentColorValue())));
}

// --- the catalog ------------------------------------------------------------------------------

void OnlineStoreOperations::markCatalogDirty()
{
    m_catalogDirty = true;
    Q_EMIT catalogChanged();
}

const OnlineStoreCatalog& OnlineStoreOperations::catalog() const
{
    if (m_catalogDirty || m_retailMoved) {
        std::vector<const RetailProductModel*> retail;
        retail.reserve(m_workshop.lists().retail().retailProducts().size());
        for (const RetailProductModel& product : m_workshop.lists().retail().retailProducts())
            retail.push_back(&product);
        m_catalog.setRetailProducts(std::move(retail));
        m_retailMoved = false;
    }
    if (m_catalogDirty) {
        m_catalog.setGeneralCategoryName(m_workshop.tr(QStringLiteral("عام"), QStringLiteral("General")));
        m_catalog.setCategories(onlineStoreRecords<OnlineStoreCategoryModel>(m_workshop.settings().onlineStore().onlineStoreCategories()));
        m_catalog.setProducts(onlineStoreRecords<OnlineStoreProductModel>(m_workshop.settings().onlineStore().onlineStoreProducts()));
        m_catalog.setBanners(onlineStoreRecords<OnlineStoreBannerModel>(m_workshop.settings().onlineStore().onlineStoreBanners()));
        m_listedRetailIds.clear();
        for (const OnlineStoreProductModel& product : m_catalog.products())
            if (product.linkedRetailProductId)
                m_listedRetailIds.insert(*product.linkedRetailProductId);
        m_catalogDirty = false;
    }
    return m_catalog;
}

int OnlineStoreOperations::publishedProductCount() const
{
    return m_publishedProductCount.value_or(-1);
}

QString OnlineStoreOperations::publishedProductText() const
{
    return m_publishedProductCount ? QString::number(*m_publishedProductCount) : QStringLiteral("—");
}

int OnlineStoreOperations::categoryCount() const
{
    return int(m_workshop.settings().onlineStore().onlineStoreCategories().size());
}

ordered_json OnlineStoreOperations::buildOnlineStoreCatalogPayload() const
{
    return ::buildOnlineStoreCatalogPayload(catalog(), m_workshop.settings().regional().currencyCode());
}

// Outside the anonymous namespace: coroutine frames hold them.
// One publish's work for a worker: its snapshot and a copy of the logo cache, which comes back
// with the result (a file decoded there is not decoded again next time).
struct StorePublishBuild
{
    std::unique_ptr<StorePublishSnapshot> snapshot;
    QString logoPath;
    TrackingLogoCache logoCache;
    StorePublishRequest request;
    // Room for the echo, about as large as the catalog sent, its memory touched on the worker:
    // the arriving pieces are then copied into memory that is already there, never into new
    // pages or a larger block on the interface thread. Empty, with that capacity.
    QByteArray replyRoom;
    QString failure;  // empty when the request was built
};

// What a worker reads of a publish's reply: a refusal's text for the log, or the category
// images the echo lost.
struct StorePublishReplyReading
{
    QString refusalText;
    QStringList missingImages;
};

namespace {

// The profile's values as the settings hold them now; the logo is left to the caller.
StoreProfileValues profileValues(const WorkshopController& workshop, QString sessionToken, QString storeSlug,
                                 QString shopName)
{
    StoreProfileValues values;
    values.sessionToken = std::move(sessionToken);
    values.installId = workshop.status().installId();
    values.storeSlug = std::move(storeSlug);
    values.shopName = std::move(shopName);
    values.shopPhone = workshop.regional()->normalizePhoneNumber(workshop.settings().identity().workshopPhone());
    values.shopAddress = workshop.settings().identity().workshopAddress();
    values.primaryColor = workshop.settings().appearance().onlineStorePrimaryColorValue();
    values.accentColor = workshop.settings().appearance().onlineStoreAccentColorValue();
    return values;
}

// Reads only what the build holds: the interface thread neither waits for it nor shares it.
std::shared_ptr<StorePublishBuild> buildPublishOnWorker(std::shared_ptr<StorePublishBuild> build)
{
    try {
        build->snapshot->values().shopLogoDataUri = build->logoCache.dataUri(build->logoPath);
        build->request = buildStorePublishRequest(*build->snapshot);
        const qint64 room = std::min<qint64>(build->request.body.size() + 64 * 1024, OnlineStoreOperations::kMaxPublishReplyBytes);
        build->replyRoom.resize(qsizetype(room));
        std::memset(build->replyRoom.data(), 0, std::size_t(room));
        build->replyRoom.resize(0);  // keeps the block
    } catch (const std::exception& e) {
        build->failure = QString::fromUtf8(e.what());
    } catch (...) {
        build->failure = QStringLiteral("the request could not be built");
    }
    // The snapshot's records go with the worker's last reference to them, not on the
    // interface thread.
    build->snapshot.reset();
    return build;
}

// The text of a reply body in the charset of its Content-Type (UTF-8 for JSON, else Latin-1).
QString replyText(const QByteArray& body, const QByteArray& contentType)
{
    QByteArray charset;
    const QList<QByteArray> parts = contentType.split(';');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts.at(i).trimmed();
        if (parameter.toLower().startsWith("charset="))
            charset = parameter.mid(8).trimmed().replace('"', QByteArray()).toLower();
    }
    if (charset.isEmpty())
        charset = parts.first().trimmed().toLower().contains("json") ? QByteArray("utf-8") : QByteArray("iso-8859-1");
    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder.decode(body);
}

StorePublishReplyReading readPublishReplyOnWorker(int status, QByteArray body, QByteArray contentType,
                                             std::shared_ptr<const SentCategoryImages> sent)
{
    StorePublishReplyReading reading;
    try {
        if (status >= 400)
            reading.refusalText = replyText(body, contentType);
        else
            reading.missingImages = missingSyncedStoreCategoryImages(*sent, std::string_view(body.constData(), std::size_t(body.size())));
    } catch (const std::exception&) {
        // Only an allocation can fail here; an unread echo counts as complete.
    }
    return reading;
}

} // namespace

QString OnlineStoreOperations::sessionToken() const
{
    return m_cloud ? m_cloud->cloudSessionToken() : QString();
}

ordered_json OnlineStoreOperations::buildStoreProfilePayload() const
{
    StoreProfileValues values = profileValues(m_workshop, sessionToken(), defaultWorkshopStoreSlug(), effectiveOnlineStoreName());
    values.shopLogoDataUri = m_logoCache.dataUri(managedLogoPath());
    return ::buildStoreProfilePayload(values, buildOnlineStoreCatalogPayload());
}

QString OnlineStoreOperations::managedLogoPath() const
{
    return managedWorkshopLogoPath(m_workshop.settings().identity().workshopLogoPath(), m_documentsDirectory);
}

// --- feedback ---------------------------------------------------------------------------------

void OnlineStoreOperations::fail(bool showFeedback, const QString& titleAr, const QString& titleEn, const QString& ar,
                                 const QString& en)
{
    if (showFeedback)
        m_workshop.showSnack(tr(titleAr, titleEn), tr(ar, en), true);
}

void OnlineStoreOperations::publishError(bool showFeedback, const QString& error)
{
    qWarning().noquote() << "Store profile sync error:" << error;
    fail(showFeedback, QStringLiteral("خطأ"), QStringLiteral("Error"), QStringLiteral("تعذر مزامنة رابط المتجر حالياً."),
         QStringLiteral("Could not sync the store URL right now."));
}

// --- publishing -------------------------------------------------------------------------------

QCoro::Task<bool> OnlineStoreOperations::syncWorkshopStoreProfile(bool showFeedback)
{
    auto turn = publishInTurn(showFeedback);
    const bool stored = co_await turn;
    co_return stored;
}

void OnlineStoreOperations::startBackgroundPublish()
{
    // Only a reserved slug is published on its own: before that the slug is nobody's yet.
    if (!onlineStoreHasReservedSlug() || storeProfileApiUrl().isEmpty() || m_workshop.status().installId().trimmed().isEmpty())
        return;
    if (m_onWire) {
        m_backgroundPending = true;
        return;
    }
    // Without a session a background publish ends unsent and says nothing (it never opens a
    // sign-in): when the cloud knows there is none, it ends so at once, without the restore's
    // reads of the key store on every stock change.
    if (m_cloud && m_cloud->knowsNoSession()) {
        m_backgroundPending = false;
        Q_EMIT publishFinished(false);
        return;
    }
    [](OnlineStoreOperations* self) -> QCoro::Task<void> {
        auto turn = self->publishInTurn(false);
        co_await turn;
    }(this);
}

QCoro::Task<bool> OnlineStoreOperations::publishInTurn(bool showFeedback)
{
    QPointer<OnlineStoreOperations> self(this);
    while (m_onWire) {
        auto freed = qCoro(this, &OnlineStoreOperations::publishFinished);
        co_await freed;
        if (!self)
            co_return false;
    }
    m_onWire = true;
    // This publish carries the newest state: triggers until now are part of it.
    m_backgroundPending = false;
    auto send = sendPublish(showFeedback);
    const bool stored = co_await send;
    if (!self)
        co_return false;
    m_onWire = false;
    Q_EMIT publishFinished(stored);
    if (m_backgroundPending && !m_onWire)
        startBackgroundPublish();
    co_return stored;
}

QCoro::Task<bool> OnlineStoreOperations::sendPublish(bool showFeedback)
{
    QPointer<OnlineStoreOperations> self(this);
    const QString endpoint = storeProfileApiUrl();
    if (endpoint.isEmpty() || m_workshop.status().installId().trimmed().isEmpty() || defaultWorkshopStoreSlug().isEmpty())
        co_return false;

    bool hasSession = false;
    try {
        if (m_cloud) {
            auto ensured = m_cloud->ensureCloudSession(false);
            hasSession = co_await ensured;
        }
    } catch (const std::exception& e) {
        if (self)
            publishError(showFeedback, QString::fromUtf8(e.what()));
        co_return false;
    }
    if (!self)
        co_return false;
    if (!hasSession || sessionToken().trimmed().isEmpty()) {
        fail(showFeedback, QStringLiteral("تسجيل الدخول مطلوب"), QStringLiteral("Sign-in required"),
             QStringLiteral("سجّل الدخول بواسطة Google من النسخ الاحتياطي والمزامنة لنشر المتجر."),
             QStringLiteral("Sign in with Google from Backup & Sync to publish the store."));
        co_return false;
    }

    // The payload of 30 MB with its pictures is built and encoded by a worker from a snapshot
    // taken here, whose records share their texts with the lists; the bytes go to the network
    // without a copy, and the echo, as large, is read by a worker too. The state published is
    // the state of this moment, as before.
    auto build = std::make_shared<StorePublishBuild>();
    // What the store holds once the backend has kept this publish.
    const int sentProducts = int(catalog().publishableProducts().size());
    try {
        build->snapshot = std::make_unique<StorePublishSnapshot>(
            catalog(), m_workshop.tr(QStringLiteral("عام"), QStringLiteral("General")), m_workshop.settings().regional().currencyCode(),
            profileValues(m_workshop, sessionToken(), defaultWorkshopStoreSlug(), effectiveOnlineStoreName()));
        build->logoPath = managedLogoPath();
        build->logoCache = m_logoCache;
    } catch (const std::exception& e) {
        publishError(showFeedback, QString::fromUtf8(e.what()));
        co_return false;
    }
    QFuture<std::shared_ptr<StorePublishBuild>> building = QtConcurrent::run(buildPublishOnWorker, std::move(build));
    const std::shared_ptr<StorePublishBuild> built = co_await building;
    // Closed meanwhile: the worker's result is dropped with it.
    if (!self)
        co_return false;
    m_logoCache = built->logoCache;
    if (!built->failure.isEmpty()) {
        publishError(showFeedback, built->failure);
        co_return false;
    }
    const auto sentImages = std::make_shared<const SentCategoryImages>(std::move(built->request.sentImages));

    try {
        BackendHttpRequest request;
        request.method = BackendHttpRequest::Method::Post;
        request.url = QUrl(endpoint);
        request.body = std::move(built->request.body);
        request.timeoutMs = m_publishTimeoutMs;
        request.maxReplyBytes = kMaxPublishReplyBytes;
        // The reply is kept as bytes, in the pieces it arrives in, in the room the worker made;
        // it is decoded by a worker.
        QByteArray replyBytes = std::move(built->replyRoom);
        QBuffer replySink(&replyBytes);
        replySink.open(QIODevice::WriteOnly);
        request.replySink = &replySink;
        auto exchange = sendBackendRequest(std::move(request));
        const BackendHttpReply reply = co_await exchange;
        if (!self)
            co_return false;
        replySink.close();
        QFuture<StorePublishReplyReading> reading =
            QtConcurrent::run(readPublishReplyOnWorker, reply.status, std::move(replyBytes), reply.contentType, sentImages);
        const StorePublishReplyReading read = co_await reading;
        if (!self)
            co_return false;
        if (reply.status >= 400) {
            // The body is the backend's; should it quote the session, the log does not.
            QString logged = read.refusalText;
            const QString token = sessionToken().trimmed();
            if (!token.isEmpty())
                logged.replace(token, QStringLiteral("***"));
            qWarning().noquote() << QStringLiteral("Store profile sync failed (%1): %2").arg(reply.status).arg(logged);
            switch (reply.status) {
            case 409:
                fail(showFeedback, QStringLiteral("تنبيه"), QStringLiteral("Notice"),
                     QStringLiteral("اسم رابط المتجر مستخدم مسبقاً. عدّل الرابط ثم أعد المحاولة."),
                     QStringLiteral("This store slug is already taken. Update it and try again."));
                break;
            case 401:
                fail(showFeedback, QStringLiteral("تسجيل الدخول مطلوب"), QStringLiteral("Sign-in required"),
                     QStringLiteral("انتهت جلسة Google. سجّل الدخول مرة أخرى من النسخ الاحتياطي والمزامنة."),
                     QStringLiteral("Google session expired. Sign in again from Backup & Sync."));
                break;
            case 403:
                fail(showFeedback, QStringLiteral("تنبيه"), QStringLiteral("Notice"),
                     QStringLiteral("هذا المتجر مرتبط بحساب Google آخر."),
                     QStringLiteral("This store is linked to another Google account."));
                break;
            default:
                fail(showFeedback, QStringLiteral("خطأ"), QStringLiteral("Error"), QStringLiteral("تعذر مزامنة رابط المتجر حالياً."),
                     QStringLiteral("Could not sync the store URL right now."));
                break;
            }
            co_return false;
        }
        // Kept: the store's products are now those sent, with or without a category image.
        if (m_publishedProductCount != sentProducts) {
            m_publishedProductCount = sentProducts;
            Q_EMIT publishedProductCountChanged();
        }
        const QStringList& missing = read.missingImages;
        if (missing.isEmpty())
            co_return true;
        qWarning().noquote() << "Store profile sync omitted category images:" << missing.join(QStringLiteral(", "));
        if (showFeedback)
            m_workshop.showSnack(tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                                 tr(QStringLiteral("لم يتم نشر صورة القسم. تأكد أن الصورة 512×512 ثم أعد النشر"),
                                    QStringLiteral("The category image was not published. Make sure it is exactly 512×512, then publish again"))
                                     + QStringLiteral(": ") + missing.mid(0, 3).join(QStringLiteral("، ")),
                                 true);
        co_return false;
    } catch (const std::exception& e) {
        if (self)
            publishError(showFeedback, QString::fromUtf8(e.what()));
        co_return false;
    }
}

bool OnlineStoreOperations::saveOnlineStoreSettings(bool showFeedback, const QString& storeName, const QString& slug,
                                                    bool syncAfterSave)
{
    const QString name = storeName.trimmed();
    const bool locked = m_workshop.settings().onlineStore().onlineStoreSlugLocked();
    QString newSlug;
    if (locked && !m_workshop.settings().onlineStore().workshopStoreSlug().trimmed().isEmpty()) {
        newSlug = m_workshop.settings().onlineStore().workshopStoreSlug().trimmed();
    } else {
        newSlug = normalizeWorkshopStoreSlug(slug);
        if (newSlug.isEmpty())
            newSlug = normalizeWorkshopStoreSlug(name.isEmpty() ? m_workshop.settings().identity().workshopName() : name);
        if (newSlug.isEmpty())
            newSlug = installIdStoreSlug(m_workshop.status().installId());
    }
    if (newSlug.isEmpty())
        newSlug = QStringLiteral("korvanta-store");
    if (!m_workshop.saveSettings({m_workshop.settingChange(Setting::onlineStoreName, name),
                                  m_workshop.settingChange(Setting::workshopStoreSlug, newSlug),
                                  m_workshop.settingChange(Setting::onlineStoreSlugLocked, locked)},
                                 {SettingSave::BumpAlways}))
        return false;
    if (syncAfterSave)
        startBackgroundPublish();
    if (showFeedback)
        m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")),
                             tr(QStringLiteral("تم حفظ إعدادات المتجر"), QStringLiteral("Store settings saved")), false);
    return true;
}

QCoro::Task<bool> OnlineStoreOperations::reserveOnlineStore(QString storeName, QString slug)
{
    QPointer<OnlineStoreOperations> self(this);
    if (!saveOnlineStoreSettings(false, storeName, slug, false))
        co_return false;
    auto publish = syncWorkshopStoreProfile(true);
    const bool stored = co_await publish;
    if (!self || !stored)
        co_return false;
    if (!m_workshop.saveSetting(Setting::onlineStoreSlugLocked, true, {SettingSave::BumpAlways}))
        co_return false;
    m_workshop.showSnack(tr(QStringLiteral("تم الحجز"), QStringLiteral("Reserved")),
                         tr(QStringLiteral("تم حجز رابط المتجر وفتح لوحة الإدارة"), QStringLiteral("Store URL reserved")), false);
    co_return true;
}

QCoro::Task<bool> OnlineStoreOperations::publishWorkshopStoreProfile()
{
    QPointer<OnlineStoreOperations> self(this);
    auto publish = syncWorkshopStoreProfile(true);
    const bool stored = co_await publish;
    if (self && stored)
        m_workshop.showSnack(tr(QStringLiteral("تم النشر"), QStringLiteral("Published")),
                             tr(QStringLiteral("تم نشر المتجر الإلكتروني بنجاح"), QStringLiteral("Online store published")), false);
    co_return stored;
}
