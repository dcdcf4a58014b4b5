// The online store's catalog at its size limit in practice: 8 banners and 300 products with
// pictures, about 30 MB of stored JSON. Decoding the three stored lists at start-up, beside
// nlohmann parsing the same texts (the floor); building and encoding the published payload,
// beside nlohmann parsing and dumping that payload's text; and the worst lateness of a 1 ms
// timer on the interface thread while the payload is built and sent to a server on loopback.
#include "interface_stall_watch.h"

#include "cloud/backend/backend_exchange.h"
#include "data/retail_records.h"
#include "store/rules/store_catalog.h"
#include "store/rules/store_payload.h"

#include <QCoro/QCoroTask>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <QtCore/QEventLoop>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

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

std::string payloadText(const OnlineStoreCatalog& catalog)
{
    StoreProfileValues values;
    values.sessionToken = QStringLiteral("sess-bench");
    values.installId = QStringLiteral("KV-BENCH");
    values.storeSlug = QStringLiteral("bench-store");
    values.shopName = QStringLiteral("Bench Store");
    return buildStoreProfilePayload(values, buildOnlineStoreCatalogPayload(catalog, QStringLiteral("IQD")))
        .dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

void BM_StorePayloadBuildAndEncode(benchmark::State& state)
{
    const OnlineStoreCatalog catalog = decodedCatalog();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = payloadText(catalog);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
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

// A server on loopback that reads a whole request and answers 200 with an empty object.
class SinkServer
{
public:
    SinkServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                auto* received = new QByteArray;
                auto* expected = new qsizetype(-1);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, received, expected] {
                    received->append(socket->readAll());
                    if (*expected < 0) {
                        // The head is read once; then only the size is compared.
                        const qsizetype headerEnd = received->indexOf("\r\n\r\n");
                        if (headerEnd < 0)
                            return;
                        const QByteArray head = received->left(headerEnd).toLower();
                        const qsizetype at = head.indexOf("content-length:");
                        const qsizetype lineEnd = head.indexOf("\r\n", at);
                        const qsizetype length =
                            at < 0 ? 0 : head.mid(at + 15, (lineEnd < 0 ? head.size() : lineEnd) - at - 15).trimmed().toLongLong();
                        *expected = headerEnd + 4 + length;
                    }
                    if (received->size() < *expected)
                        return;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}");
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, received, expected] {
                    delete received;
                    delete expected;
                    socket->deleteLater();
                });
            }
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/api/?service=store_profile").arg(m_server.serverPort())); }

private:
    QTcpServer m_server;
};

void BM_StorePublishInterfaceStall(benchmark::State& state)
{
    const OnlineStoreCatalog catalog = decodedCatalog();
    SinkServer server;
    qint64 worstStall = 0;
    for (auto _ : state) {
        QEventLoop loop;
        InterfaceStallWatch watch(worstStall);
        watch.start();
        QElapsedTimer run;
        run.start();
        int status = 0;
        std::string failure;
        // No captures: the coroutine outlives the lambda object that starts it.
        auto task = [](const OnlineStoreCatalog* published, QUrl url, int* answered, std::string* failed,
                       QEventLoop* done) -> QCoro::Task<void> {
            BackendHttpRequest request;
            request.url = url;
            request.body = QByteArray::fromStdString(payloadText(*published));
            request.timeoutMs = 30000;
            try {
                auto exchange = sendBackendRequest(std::move(request));
                const BackendHttpReply reply = co_await exchange;
                *answered = reply.status;
            } catch (const std::exception& e) {
                *failed = e.what();
                *answered = -1;
            }
            done->quit();
        }(&catalog, server.url(), &status, &failure, &loop);
        loop.exec();
        watch.stop();
        state.SetIterationTime(double(run.nsecsElapsed()) / 1e9);
        if (status != 200) {
            const std::string why = "the publish was not answered (status " + std::to_string(status) + ") " + failure;
            state.SkipWithError(why.c_str());
        }
    }
    state.counters["worst_ui_stall_ms"] = double(worstStall) / 1e6;
    state.counters["stall_frames"] = double(worstStall) / 1e6 / 16.0;
}
BENCHMARK(BM_StorePublishInterfaceStall)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace
