// The online store's catalog at its size limit in practice: 8 banners and 300 products with
// pictures, about 30 MB of stored JSON. Decoding the three stored lists at start-up, beside
// nlohmann parsing the same texts (the floor); building and encoding the published payload
// from a publish's snapshot (what the worker does), beside nlohmann parsing and dumping that
// payload's text; and the worst lateness of a 1 ms timer on the interface thread during a whole
// publish of the store's operations (settings read, snapshot, logo, payload, the upload, the
// 30 MB echo read and checked) to a server on loopback that answers as the backend does.
#include "interface_stall_watch.h"

#include "cloud/vendor_client/cloud_session.h"
#include "core/setting_tags.h"
#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "data/retail_records.h"
#include "platform/device_info.h"
#include "platform/key_store.h"
#include "store/rules/store_catalog.h"
#include "store/rules/store_payload.h"
#include "store/store_operations.h"

#include <QCoro/QCoroTask>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <QtCore/QEventLoop>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <memory>

namespace {

using nlohmann::ordered_json;

constexpr qint64 kNow = 1765000000000;

// A picture's data URI of `bytes` Base64 characters (what the store's image codec writes).
QString picture(int seed, int bytes)
{
    QByteArray raw(bytes * 3 / 4, Qt::Uninitialized);
    for (int i = 0; i < raw.size(); ++i)
        raw[i] = char((i * 131 + seed * 7) & 0xFF);
    return QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(raw.toBase64());
}

struct StoredCatalog
{
    std::string banners;
    std::string categories;
    std::string products;
    std::vector<RetailProductModel> retail;
};

const StoredCatalog& storedCatalog()
{
    static const StoredCatalog catalog = [] {
        StoredCatalog c;
        std::vector<OnlineStoreBannerModel> banners;
        for (int i = 0; i < 8; ++i) {
            OnlineStoreBannerModel b;
            b.id = QStringLiteral("ban-bench%1").arg(i, 7, 10, QLatin1Char('0'));
            b.imageDataUri = picture(i, 200000);
            b.sortOrder = i;
            b.createdAt = b.updatedAt = kNow;
            banners.push_back(b);
        }
        std::vector<OnlineStoreCategoryModel> categories;
        for (int i = 0; i < 12; ++i) {
            OnlineStoreCategoryModel k;
            k.id = QStringLiteral("cat-bench%1").arg(i, 7, 10, QLatin1Char('0'));
            k.name = QStringLiteral("Category %1").arg(i);
            k.imageDataUri = picture(100 + i, 60000);
            k.sortOrder = i;
            k.createdAt = k.updatedAt = kNow;
            categories.push_back(k);
        }
        std::vector<OnlineStoreProductModel> products;
        for (int i = 0; i < 300; ++i) {
            RetailProductModel r;
            r.id = i + 1;
            r.name = QStringLiteral("Product %1 screen replacement").arg(i);
            r.sku = QStringLiteral("SKU-%1").arg(i);
            r.category = QStringLiteral("Parts");
            r.sellPrice = 10 + i;
            r.quantity = i % 17;
            c.retail.push_back(r);
            OnlineStoreProductModel p;
            p.id = QStringLiteral("prd-bench%1").arg(i, 7, 10, QLatin1Char('0'));
            p.linkedRetailProductId = i + 1;
            p.categoryId = categories[std::size_t(i % 12)].id;
            p.imageDataUri = picture(200 + i, 90000);
            p.sortOrder = i % 5;
            p.createdAt = p.updatedAt = kNow;
            products.push_back(p);
        }
        c.banners = encodeOnlineStoreBanners(banners);
        c.categories = encodeOnlineStoreCategories(categories);
        c.products = encodeOnlineStoreProducts(products);
        return c;
    }();
    return catalog;
}

double megabytes(const StoredCatalog& c)
{
    return double(c.banners.size() + c.categories.size() + c.products.size()) / (1024.0 * 1024.0);
}

void BM_StoreCatalogDecodeAtStartup(benchmark::State& state)
{
    const StoredCatalog& c = storedCatalog();
    for (auto _ : state) {
        auto banners = decodeOnlineStoreBanners(c.banners, kNow);
        auto categories = decodeOnlineStoreCategories(c.categories, kNow);
        auto products = decodeOnlineStoreProducts(c.products, kNow);
        benchmark::DoNotOptimize(products.data());
        benchmark::DoNotOptimize(banners.data());
        benchmark::DoNotOptimize(categories.data());
    }
    state.counters["stored_MiB"] = megabytes(c);
}
BENCHMARK(BM_StoreCatalogDecodeAtStartup)->Unit(benchmark::kMillisecond);

// The floor: nlohmann parsing the same three texts.
void BM_StoreCatalogParseFloor(benchmark::State& state)
{
    const StoredCatalog& c = storedCatalog();
    for (auto _ : state) {
        ordered_json banners = ordered_json::parse(c.banners);
        ordered_json categories = ordered_json::parse(c.categories);
        ordered_json products = ordered_json::parse(c.products);
        benchmark::DoNotOptimize(products.size() + banners.size() + categories.size());
    }
}
BENCHMARK(BM_StoreCatalogParseFloor)->Unit(benchmark::kMillisecond);

OnlineStoreCatalog decodedCatalog()
{
    const StoredCatalog& c = storedCatalog();
    OnlineStoreCatalog catalog;
    std::vector<const RetailProductModel*> retail;
    for (const auto& r : c.retail)
        retail.push_back(&r);
    catalog.setRetailProducts(std::move(retail));
    catalog.setBanners(decodeOnlineStoreBanners(c.banners, kNow));
    catalog.setCategories(decodeOnlineStoreCategories(c.categories, kNow));
    catalog.setProducts(decodeOnlineStoreProducts(c.products, kNow));
    return catalog;
}

StoreProfileValues benchProfileValues()
{
    StoreProfileValues values;
    values.sessionToken = QStringLiteral("sess-bench");
    values.installId = QStringLiteral("KV-BENCH");
    values.storeSlug = QStringLiteral("bench-store");
    values.shopName = QStringLiteral("Bench Store");
    return values;
}

std::string payloadText(const OnlineStoreCatalog& catalog)
{
    return buildStoreProfilePayload(benchProfileValues(), buildOnlineStoreCatalogPayload(catalog, QStringLiteral("IQD")))
        .dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// What a publish's worker does: the snapshot's payload built and encoded into the request's
// bytes, with the list of category images the echo is checked against.
void BM_StorePayloadBuildAndEncode(benchmark::State& state)
{
    const OnlineStoreCatalog catalog = decodedCatalog();
    const StorePublishSnapshot snapshot(catalog, QStringLiteral("General"), QStringLiteral("IQD"), benchProfileValues());
    std::size_t bytes = 0;
    for (auto _ : state) {
        const StorePublishRequest request = buildStorePublishRequest(snapshot);
        bytes = std::size_t(request.body.size());
        benchmark::DoNotOptimize(request.body.constData());
    }
    state.counters["payload_MiB"] = double(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_StorePayloadBuildAndEncode)->Unit(benchmark::kMillisecond);

// The floor: nlohmann parsing and dumping the payload's own text.
void BM_StorePayloadParseDumpFloor(benchmark::State& state)
{
    const std::string text = payloadText(decodedCatalog());
    for (auto _ : state) {
        const std::string again = ordered_json::parse(text).dump();
        benchmark::DoNotOptimize(again.data());
    }
}
BENCHMARK(BM_StorePayloadParseDumpFloor)->Unit(benchmark::kMillisecond);

// A server on loopback that reads a whole request, counting its bytes without keeping them, and
// answers 200 with `answer` (the backend's echo), written a piece at a time as the socket takes
// it, so that the server's own work on this thread stays in small turns.
class SinkServer
{
public:
    explicit SinkServer(QByteArray answer) : m_answer(std::move(answer))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/api/?service=tracking").arg(m_server.serverPort())); }

private:
    struct Exchange
    {
        QByteArray head;
        qsizetype expected = -1;  // the whole request's size once the head is read
        qsizetype received = 0;
        qsizetype written = 0;    // of the answer
        bool answering = false;
    };
    static constexpr qsizetype kPiece = 256 * 1024;

    void serve(QTcpSocket* socket)
    {
        auto exchange = std::make_shared<Exchange>();
        const auto writeMore = [this, socket, exchange] {
            // A piece more whenever what was written has left, not the whole answer at once.
            if (!exchange->answering || socket->bytesToWrite() > kPiece)
                return;
            if (exchange->written >= m_answer.size()) {
                socket->disconnectFromHost();
                return;
            }
            const qsizetype size = std::min(kPiece, m_answer.size() - exchange->written);
            socket->write(m_answer.constData() + exchange->written, size);
            exchange->written += size;
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, writeMore);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, exchange, writeMore] {
            const QByteArray piece = socket->readAll();
            exchange->received += piece.size();
            if (exchange->expected < 0) {
                exchange->head += piece.left(64 * 1024);
                const qsizetype headerEnd = exchange->head.indexOf("\r\n\r\n");
                if (headerEnd < 0)
                    return;
                const QByteArray head = exchange->head.left(headerEnd).toLower();
                const qsizetype at = head.indexOf("content-length:");
                const qsizetype lineEnd = head.indexOf("\r\n", at);
                const qsizetype length =
                    at < 0 ? 0 : head.mid(at + 15, (lineEnd < 0 ? head.size() : lineEnd) - at - 15).trimmed().toLongLong();
                exchange->expected = headerEnd + 4 + length;
            }
            if (exchange->received < exchange->expected || exchange->answering)
                return;
            exchange->answering = true;
            socket->write(QByteArrayLiteral("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: ")
                          + QByteArray::number(m_answer.size()) + QByteArrayLiteral("\r\nConnection: close\r\n\r\n"));
            writeMore();
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QTcpServer m_server;
    QByteArray m_answer;
};

// A workshop whose store is reserved, with the bench catalog, its 300 retail products and a
// logo photo, in a real store file, published by the store's own operations.
// Always signed in: the publish's cost is the point, not the sign-in.
class BenchCloudSession final : public CloudSession
{
public:
    QCoro::Task<bool> ensureCloudSession(bool) override { co_return true; }
    QString cloudSessionToken() const override { return QStringLiteral("sess-bench"); }
    QString cloudAccountEmail() const override { return {}; }
    QCoro::Task<void> forgetCloudSession() override { co_return; }
    void requestSignInToGoogleDrive() override {}
    bool isCloudSignedIn() const override { return true; }
    bool isCloudBusy() const override { return false; }
    void followCloudState(QObject*, std::function<void()>) override {}
};

struct PublishingWorkshop
{
    QTemporaryDir dir;
    InMemoryKeyStore keys;
    FixedDeviceInfo device;
    BenchCloudSession session;
    std::unique_ptr<WorkshopController> workshop;
    std::unique_ptr<OnlineStoreOperations> store;

    PublishingWorkshop()
    {
        AppDatabase::resetForTests(dir.filePath(QStringLiteral("db")));
        WorkshopEnvironment e;
        e.keyStore = &keys;
        e.device = &device;
        e.fileExists = [](const QString& path) { return QFileInfo::exists(path); };
        workshop = std::make_unique<WorkshopController>(e);
        FeatureSettingCodecs& codecs = workshop->settingCodecs();
        codecs.install(Setting::onlineStoreCategories, decodeOnlineStoreCategoriesSetting, encodeOnlineStoreCategoriesSetting);
        codecs.install(Setting::onlineStoreProducts, decodeOnlineStoreProductsSetting, encodeOnlineStoreProductsSetting);
        codecs.install(Setting::onlineStoreBanners, decodeOnlineStoreBannersSetting, encodeOnlineStoreBannersSetting);
        workshop->primeStartupAppearance();
        workshop->onInit();

        const StoredCatalog& c = storedCatalog();
        for (const RetailProductModel& product : c.retail) {
            RetailProductModel row = product;
            row.id.reset();
            AppDatabase::instance().cashier().insertRetailProduct(row);
        }
        workshop->loadData();
        // A phone photo as the logo: the publish scales it to 128 pixels.
        QImage photo(2400, 1800, QImage::Format_RGB32);
        QPainter painter(&photo);
        for (int y = 0; y < photo.height(); y += 40)
            painter.fillRect(0, y, photo.width(), 40, QColor::fromHsv((y / 40) * 7 % 360, 160, 220));
        painter.end();
        const QString logo = dir.filePath(QStringLiteral("logo.png"));
        photo.save(logo, "PNG");

        workshop->status().setInstallId(QStringLiteral("KV-BENCH"));
        workshop->saveSettings(
            {workshop->settingChange(Setting::workshopName, QStringLiteral("Bench Store")),
             workshop->settingChange(Setting::workshopPhone, QStringLiteral("0770 123 4567")),
             workshop->settingChange(Setting::workshopLogoPath, logo),
             workshop->settingChange(Setting::workshopStoreSlug, QStringLiteral("bench-store")),
             workshop->settingChange(Setting::onlineStoreSlugLocked, true),
             workshop->settingChange(Setting::onlineStoreBanners,
                                     decodeOnlineStoreBannersSetting(QString::fromStdString(c.banners))),
             workshop->settingChange(Setting::onlineStoreCategories,
                                     decodeOnlineStoreCategoriesSetting(QString::fromStdString(c.categories))),
             workshop->settingChange(Setting::onlineStoreProducts,
                                     decodeOnlineStoreProductsSetting(QString::fromStdString(c.products)))});
        store = std::make_unique<OnlineStoreOperations>(*workshop, nullptr);
        store->setCloudSession(&session);
    }
    ~PublishingWorkshop()
    {
        store.reset();
        workshop.reset();
        AppDatabase::resetForTests();
    }
    // The backend's answer to this store's upsert: the catalog stored, echoed as JSON text.
    QByteArray echo() const
    {
        const ordered_json payload = store->buildStoreProfilePayload();
        return QByteArray::fromStdString(
            ordered_json{{"ok", true}, {"item", {{"slug", "bench-store"}, {"catalog_json", payload["catalog"].dump()}}}}.dump());
    }
};

void BM_StorePublishInterfaceStall(benchmark::State& state)
{
    PublishingWorkshop shop;
    const QByteArray echo = shop.echo();
    SinkServer server(echo);
    shop.workshop->plain().trackingApiUrl = server.url().toString();
    qint64 worstStall = 0;
    bool first = true;
    for (auto _ : state) {
        QEventLoop loop;
        InterfaceStallWatch watch(worstStall);
        watch.start();
        QElapsedTimer run;
        run.start();
        int stored = -1;
        // No captures: the coroutine outlives the lambda object that starts it.
        auto task = [](OnlineStoreOperations* store, int* result, QEventLoop* done) -> QCoro::Task<void> {
            auto publish = store->syncWorkshopStoreProfile(false);
            *result = (co_await publish) ? 1 : 0;
            done->quit();
        }(shop.store.get(), &stored, &loop);
        if (stored < 0)
            loop.exec();
        watch.stop();
        state.SetIterationTime(double(run.nsecsElapsed()) / 1e9);
        if (first)
            state.counters["first_publish_ms"] = double(run.nsecsElapsed()) / 1e6;  // the logo decoded
        first = false;
        if (stored != 1)
            state.SkipWithError("the publish was not stored");
    }
    state.counters["echo_MiB"] = double(echo.size()) / (1024.0 * 1024.0);
    state.counters["worst_ui_stall_ms"] = double(worstStall) / 1e6;
    state.counters["stall_frames"] = double(worstStall) / 1e6 / 16.0;
}
BENCHMARK(BM_StorePublishInterfaceStall)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The floor of the stall figure on this machine: the same watch over an idle event loop for as
// long as a publish takes (on a loaded machine the thread also waits for a processor).
void BM_StoreIdleInterfaceStallFloor(benchmark::State& state)
{
    qint64 worstStall = 0;
    for (auto _ : state) {
        QEventLoop loop;
        InterfaceStallWatch watch(worstStall);
        watch.start();
        QTimer::singleShot(3000, &loop, &QEventLoop::quit);
        loop.exec();
        watch.stop();
    }
    state.counters["worst_ui_stall_ms"] = double(worstStall) / 1e6;
}
BENCHMARK(BM_StoreIdleInterfaceStallFloor)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
