// The online store's admin page in its three stages: the Google gate, the first setup and the
// dashboard over the sample workshop's products. No picture reaches the backend: the tool reads
// no backend address, so a publish or an orders read the page starts ends at once.
#include "app/shots_support.h"

#include "cloud/cloud_operations.h"
#include "core/setting_tags.h"
#include "core/workshop_controller.h"
#include "store/rules/store_catalog.h"
#include "store/rules/store_images.h"
#include "store/rules/store_orders.h"
#include "store/store_operations.h"

#include <QtCore/QVariant>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace {

// The scenes that show the admin page by itself load this file; the pane scene starts from kRoot
// and the two sheet scenes load their own QML.
const char* const kStoreAdminPage = "qrc:/Korvanta/Store/OnlineStoreAdminPage.qml";

// The session is set on the CloudOperations instance and not on the controller, so the parameter
// goes unused. Without an instance the call does nothing.
void signedIn(WorkshopController&)
{
    if (CloudOperations* cloud = CloudOperations::qmlInstance())
        cloud->setDriveSession(true, QStringLiteral("owner@fixhub-workshop.com"));
}

// A picture a workshop might take: a soft two-colour gradient with a phone-like shape on it.
QImage storeShotPicture(QSize size, QColor from, QColor to, bool phone)
{
    // A new QImage starts with uninitialised pixels, so the gradient has to fill the whole rect
    // before anything is drawn over it.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 60));
    // The radius comes from the height alone, so the shape stays a circle on a wide banner. At 512
    // × 512 the centre is about (410, 102) with a radius of about 230, and the top and right edges
    // cut it off.
    painter.drawEllipse(QPointF(size.width() * 0.8, size.height() * 0.2), size.height() * 0.45, size.height() * 0.45);
    if (phone) {
        // The phone is sized from the height too, which keeps it 1:2 at any picture shape. At 512
        // × 512 it is about 317 high and 159 wide. Its top at 19% plus its height of 62% leaves
        // 19% below, so it sits in the middle.
        const qreal h = size.height() * 0.62;
        const QRectF body(size.width() / 2.0 - h * 0.25, size.height() * 0.19, h * 0.5, h);
        painter.setBrush(QColor(20, 24, 32, 220));
        painter.drawRoundedRect(body, h * 0.07, h * 0.07);
        painter.setBrush(QColor(255, 255, 255, 200));
        painter.drawRoundedRect(body.adjusted(h * 0.03, h * 0.05, -h * 0.03, -h * 0.05), h * 0.04, h * 0.04);
    }
    return image;
}

// Three store categories with their pictures, the products of the sample's first retail
// products (some published, one missing its stock link), three slider pictures, two orders
// and a reserved slug.
void dashboard(WorkshopController& w)
{
    // The sample data is written in the language the controller reports at this moment, so the
    // language has to be set before this function runs.
    answered(w);
    signedIn(w);
    const bool arabic = w.isArabicLanguage();
    std::vector<OnlineStoreCategoryModel> categories;
    // Appends one category to the list above. The one with order 2 is hidden and its picture has
    // no phone, so the scenes hold both a visible and a hidden category. The 512 × 512 size is the
    // one the category editor accepts.
    const auto category = [&](const char* id, const char* en, const char* ar, int order, QColor tone) {
        OnlineStoreCategoryModel c;
        c.id = QString::fromLatin1(id);
        c.name = QString::fromUtf8(arabic ? ar : en);
        c.imageDataUri = encodeOnlineStoreJpegDataUri(storeShotPicture({512, 512}, tone, tone.darker(160), order != 2));
        c.isVisible = order != 2;
        c.sortOrder = order;
        // A fixed time instead of the clock keeps the sample records the same from run to run.
        c.createdAt = c.updatedAt = 1765000000000;
        categories.push_back(c);
    };
    // The category sheet scene in storeShots loads this id, so the two strings must change
    // together.
    category("cat-screens00001", "Screens", "شاشات", 0, QColor(0x0F, 0x76, 0x6E));
    category("cat-chargers0001", "Chargers", "شواحن", 1, QColor(0xEA, 0x58, 0x0C));
    category("cat-cases0000001", "Cases", "أغطية", 2, QColor(0x7C, 0x3A, 0xED));
    std::vector<OnlineStoreProductModel> products;
    int order = 0;
    for (const RetailProductModel& retail : w.lists().retail().retailProducts()) {
        // A product without an id cannot be linked. After six products the loop runs on without
        // adding more.
        if (!retail.id || products.size() >= 6)
            continue;
        OnlineStoreProductModel p;
        // The order is padded to six digits, so the first product gets prd-sample000000, the id
        // the product sheet scene loads.
        p.id = QStringLiteral("prd-sample%1").arg(order, 6, 10, QLatin1Char('0'));
        p.linkedRetailProductId = retail.id;
        // The products go round the three categories in turn: orders 0 and 3 land in the first, 1
        // and 4 in the second, 2 and 5 in the third. The index relies on three categories having
        // been added above.
        p.categoryId = categories[std::size_t(order % 3)].id;
        static const QColor tones[] = {QColor(0x25, 0x63, 0xEB), QColor(0x05, 0x96, 0x69), QColor(0xDC, 0x26, 0x26)};
        // Orders 2 and 5 stay without a picture, so the page is also drawn with products that have
        // none.
        if (order % 3 != 2)
            p.imageDataUri = onlineStoreProductDataUri(storeShotPicture({600, 600}, tones[order % 3], tones[order % 3].darker(170), true));
        // The increment comes after the id, category and picture have read the order. When the
        // loop ends, the variable holds the next free place.
        p.sortOrder = order++;
        p.createdAt = p.updatedAt = 1765000000000;
        products.push_back(p);
    }
    // A product whose stock product was deleted since.
    OnlineStoreProductModel orphan;
    orphan.id = QStringLiteral("prd-orphan000001");
    // This works as a missing link as long as no sample retail product has this id.
    orphan.linkedRetailProductId = 999999;
    orphan.name = arabic ? QStringLiteral("سماعة بلوتوث") : QStringLiteral("Bluetooth earbuds");
    // The orphan follows the linked products: after six of them, numbered 0 to 5, it gets 6.
    orphan.sortOrder = order;
    orphan.createdAt = orphan.updatedAt = 1765000000000;
    products.push_back(orphan);
    std::vector<OnlineStoreBannerModel> banners;
    const QColor bannerTones[][2] = {{QColor(0x0F, 0x76, 0x6E), QColor(0x38, 0xBD, 0xF8)},
                                     {QColor(0xEA, 0x58, 0x0C), QColor(0xEA, 0xB3, 0x08)},
                                     {QColor(0x7C, 0x3A, 0xED), QColor(0xF4, 0x72, 0xB6)}};
    // The middle banner has no phone and the last one is hidden. Places count from 1 here, while
    // categories and products count from 0, and the times differ by one so that no two banners
    // share a creation time.
    for (int i = 0; i < 3; ++i) {
        OnlineStoreBannerModel b;
        b.id = QStringLiteral("ban-sample00000%1").arg(i);
        b.imageDataUri = onlineStoreBannerDataUri(storeShotPicture({1600, 700}, bannerTones[i][0], bannerTones[i][1], i != 1));
        b.isVisible = i != 2;
        b.sortOrder = i + 1;
        b.createdAt = b.updatedAt = 1765000000000 + i;
        banners.push_back(b);
    }
    // The three lists, the store name and the slug with its lock go into one save call.
    w.saveSettings({w.settingChange(Setting::onlineStoreCategories, onlineStoreVariants(categories)),
                    w.settingChange(Setting::onlineStoreProducts, onlineStoreVariants(products)),
                    w.settingChange(Setting::onlineStoreBanners, onlineStoreVariants(banners)),
                    w.settingChange(Setting::onlineStoreName, QStringLiteral("Fix Hub Store")),
                    w.settingChange(Setting::workshopStoreSlug, QStringLiteral("fix-hub")),
                    w.settingChange(Setting::onlineStoreSlugLocked, true)});

    // Orders are not part of the settings saved above; they are handed straight to the store's
    // orders object. Without a store instance the scene has no sample orders.
    if (OnlineStoreOperations* store = OnlineStoreOperations::qmlInstance()) {
        std::vector<OnlineStoreOrderModel> orders(2);
        orders[0].orderId = QStringLiteral("ord_1765300000000_2");
        orders[0].customerName = arabic ? QStringLiteral("أحمد كريم") : QStringLiteral("Ahmed Karim");
        orders[0].customerPhone = QStringLiteral("+964 770 123 4567");
        orders[0].customerAddress = arabic ? QStringLiteral("بغداد، الكرادة، شارع 62") : QStringLiteral("Baghdad, Karrada, 62nd Street");
        orders[0].customerNote = arabic ? QStringLiteral("يرجى الاتصال قبل التوصيل") : QStringLiteral("Please call before delivery");
        orders[0].items = {{arabic ? QStringLiteral("شاشة آيفون 13") : QStringLiteral("iPhone 13 screen"), 1},
                           {arabic ? QStringLiteral("شاحن سريع 20 واط") : QStringLiteral("Fast charger 20W"), 2}};
        orders[0].totalAmount = 145000;
        orders[0].currencyCode = QStringLiteral("IQD");
        orders[0].currencySymbol = QStringLiteral("د.ع");
        orders[0].createdAtMs = 1765300000000;
        orders[1].orderId = QStringLiteral("ord_1765200000000_1");
        // The second order is sparse on purpose of contrast with the full one: its item has an
        // empty title, and the customer fields, currency symbol and creation time keep their
        // defaults.
        orders[1].items = {{QString(), 1}};
        orders[1].totalAmount = 25.5;
        orders[1].currencyCode = QStringLiteral("USD");
        store->orders().showOrders(onlineStoreVariants(orders));
    }
}

// Returns a step to run later on a loaded scene, so the tab number is captured by value.
std::function<void(QObject&)> selectStoreTab(int tab)
{
    return [tab](QObject& root) {
        // The lookup goes by object name among the root's descendants. If the QML renames
        // adminState, the step does nothing and the scene stays on the tab it opened with.
        if (QObject* admin = root.findChild<QObject*>(QStringLiteral("adminState")))
            admin->setProperty("selectedTab", tab);
    };
}

// The closure keeps the two bare pointers, not copies of the text, so callers must pass strings
// that outlive it, such as the literals used below.
std::function<void(QObject&)> loadStoreSheet(const char* state, const char* id)
{
    return [state, id](QObject& root) {
        // The call goes by method name, so load must stay invokable with a single QString, as both
        // sheet states declare it. The result is not checked: a wrong object name or signature
        // leaves the sheet unloaded without stopping the run.
        if (QObject* sheet = root.findChild<QObject*>(QString::fromLatin1(state)))
            QMetaObject::invokeMethod(sheet, "load", Q_ARG(QString, QString::fromLatin1(id)));
    };
}

} // namespace

// The stages differ by the data put in first. The gate has no signed-in session, the setup adds
// the session and a workshop name, and the other scenes run the full dashboard data. A step at the
// end of an entry then picks a tab or loads a record, so its ids must exist in that data.
std::vector<ShotPage> storeShots()
{
    return {
        {"OnlineStoreGate", kStoreAdminPage, [](WorkshopController& w) { answered(w); }, {1366}, 200},
        {"OnlineStoreSetup", kStoreAdminPage,
         [](WorkshopController& w) {
             answered(w);
             signedIn(w);
             w.saveSetting(Setting::workshopName, QStringLiteral("Fix Hub"));
         },
         {1366}, 200},
        {"OnlineStoreDashboard", kStoreAdminPage, dashboard, {1366}, 300, true},
        // In the shell's pane, as the sidebar opens it.
        {"OnlineStorePane", kRoot, dashboard, {1366, 900}, 300, true, nullptr, 0, openPane("onlineStore")},
        {"OnlineStoreDesign", kStoreAdminPage, dashboard, {1366}, 400, true, nullptr, 1700, selectStoreTab(0)},
        {"OnlineStoreCategories", kStoreAdminPage, dashboard, {1366}, 400, true, nullptr, 1000, selectStoreTab(1)},
        {"OnlineStoreProducts", kStoreAdminPage, dashboard, {1366}, 400, true, nullptr, 1150, selectStoreTab(2)},
        {"OnlineStoreOrders", kStoreAdminPage, dashboard, {1366}, 400, true, nullptr, 1300, selectStoreTab(3)},
        {"StoreCategorySheet", "qrc:/Korvanta/Store/StoreCategorySheet.qml", dashboard, {1366}, 300, true, nullptr, 900,
         loadStoreSheet("categorySheet", "cat-screens00001")},
        {"StoreProductSheet", "qrc:/Korvanta/Store/StoreProductSheet.qml", dashboard, {1366}, 300, true, nullptr, 1100,
         loadStoreSheet("productSheet", "prd-sample000000")},
    };
}
