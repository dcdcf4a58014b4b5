#pragma once

#include "../cloud/cloud_fixture.h"

#include "core/setting_tags.h"
#include "data/app_database.h"
#include "store/rules/store_catalog.h"
#include "store/store_operations.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>

#include <memory>

// The store's operations over a real store in a temporary folder, under the cloud session of
// the stand-in's Google, publishing to the stand-in backend as the application wires them. The
// workshop is "Fix Hub" in Iraq (install id KV-TEST-INSTALL).
class StoreFixture : public CloudFixture
{
protected:
    using Json = nlohmann::ordered_json;

    void SetUp() override
    {
        CloudFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        FeatureSettingCodecs& codecs = workshop().settingCodecs();
        codecs.install(Setting::onlineStoreCategories, decodeOnlineStoreCategoriesSetting, encodeOnlineStoreCategoriesSetting);
        codecs.install(Setting::onlineStoreProducts, decodeOnlineStoreProductsSetting, encodeOnlineStoreProductsSetting);
        codecs.install(Setting::onlineStoreBanners, decodeOnlineStoreBannersSetting, encodeOnlineStoreBannersSetting);
        workshop().saveSetting(Setting::workshopName, QStringLiteral("Fix Hub"));
        workshop().regional()->updateCountrySelection(QStringLiteral("IQ"));
        store = std::make_unique<OnlineStoreOperations>(workshop(), &opener);
        store->setCloudSession(ops.get());
        snacks->clear();
    }
    void TearDown() override
    {
        store.reset();
        CloudFixture::TearDown();
    }

    // A retail product in the store and the lists, with its id.
    qint64 addRetail(const QString& name, double price, qint64 quantity, const QString& category = QString())
    {
        RetailProductModel p;
        p.name = name;
        p.sku = QStringLiteral("SKU-") + name.left(3).toUpper();
        p.category = category;
        p.sellPrice = price;
        p.quantity = quantity;
        p.createdAt = p.updatedAt = 1765000000000;
        const qint64 id = AppDatabase::instance().cashier().insertRetailProduct(p);
        workshop().loadData();
        return id;
    }
    static QString jpegDataUri(int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor(QStringLiteral("#0F766E")));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", 80);
        return QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(buffer.data().toBase64());
    }
    // The catalog a small workshop has: one category with an image, two products linked to retail.
    void putCatalog(const QString& categoryImage, const QString& categoryName = QStringLiteral("Screens"))
    {
        const qint64 screen = addRetail(QStringLiteral("iPhone 13 screen"), 80, 3, QStringLiteral("Screens"));
        const qint64 charger = addRetail(QStringLiteral("Charger 20W"), 15, 10, QStringLiteral("Chargers"));
        OnlineStoreCategoryModel category;
        category.id = QStringLiteral("cat-screens00001");
        category.name = categoryName;
        category.imageDataUri = categoryImage;
        category.createdAt = category.updatedAt = 1;
        OnlineStoreProductModel first;
        first.id = QStringLiteral("prd-screen000001");
        first.linkedRetailProductId = screen;
        first.categoryId = category.id;
        first.createdAt = first.updatedAt = 1;
        OnlineStoreProductModel second = first;
        second.id = QStringLiteral("prd-charger00001");
        second.linkedRetailProductId = charger;
        second.categoryId.clear();
        ASSERT_TRUE(workshop().saveSettings(
            {workshop().settingChange(Setting::onlineStoreCategories, onlineStoreVariants(std::vector{category})),
             workshop().settingChange(Setting::onlineStoreProducts, onlineStoreVariants(std::vector{first, second}))}));
    }
    bool reserve(const QString& name, const QString& slug) { return waitForReply(store->reserveOnlineStore(name, slug)); }
    // The upserts the stand-in received, oldest first.
    std::vector<Json> upserts()
    {
        std::vector<Json> bodies;
        for (const StandinBackend::LoggedRequest& request : standin->requests(QStringLiteral("store_profile")))
            bodies.push_back(request.json());
        return bodies;
    }
    // A customer's order through the public store page's form.
    StandinBackend::RawReply placeOrder(const QString& slug, const Json& order)
    {
        return standin->exchange("POST", QStringLiteral("/s/") + slug + QStringLiteral("/orders"), "application/json",
                                 QByteArray::fromStdString(order.dump()));
    }
    // Signs out and in again as another Google account.
    void signInAs(const std::string& email)
    {
        finish(ops->signOutFromGoogleDrive());
        google({{"email", email}});
        signIn();
    }
    QString lastSnackText() const { return lastSnack(); }

    std::unique_ptr<OnlineStoreOperations> store;
};
