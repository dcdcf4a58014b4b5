// The online store's admin page in its three stages: the Google gate, the first setup and the
// dashboard over the sample workshop's products. No picture reaches the backend: the tool reads
// no backend address, so a publish or an orders read the page starts ends at once.
#include "app/shots_support.h"

#include "cloud/cloud_operations.h"
#include "core/setting_tags.h"
#include "core/workshop_controller.h"
#include "store/rules/store_catalog.h"
#include "store/store_operations.h"

#include <QtCore/QVariant>

namespace {

const char* const kStoreAdminPage = "qrc:/Korvanta/Store/OnlineStoreAdminPage.qml";

void signedIn(WorkshopController&)
{
    if (CloudOperations* cloud = CloudOperations::qmlInstance())
        cloud->setDriveSession(true, QStringLiteral("owner@fixhub-workshop.com"));
}

// Three store categories and the products of the sample's first retail products, two of them
// published (one without a price stays out), and a reserved slug.
void dashboard(WorkshopController& w)
{
    answered(w);
    signedIn(w);
    std::vector<OnlineStoreCategoryModel> categories;
    const auto category = [&](const char* id, const char* name, int order) {
        OnlineStoreCategoryModel c;
        c.id = QString::fromLatin1(id);
        c.name = QString::fromUtf8(name);
        c.sortOrder = order;
        c.createdAt = c.updatedAt = 1765000000000;
        categories.push_back(c);
    };
    category("cat-screens00001", "Screens", 0);
    category("cat-chargers0001", "Chargers", 1);
    category("cat-cases0000001", "Cases", 2);
    std::vector<OnlineStoreProductModel> products;
    int order = 0;
    for (const RetailProductModel& retail : w.retailProducts()) {
        if (!retail.id || products.size() >= 6)
            continue;
        OnlineStoreProductModel p;
        p.id = QStringLiteral("prd-sample%1").arg(order, 6, 10, QLatin1Char('0'));
        p.linkedRetailProductId = retail.id;
        p.categoryId = categories[std::size_t(order % 3)].id;
        p.sortOrder = order++;
        p.createdAt = p.updatedAt = 1765000000000;
        products.push_back(p);
    }
    w.saveSettings({w.settingChange(Setting::onlineStoreCategories, onlineStoreVariants(categories)),
                    w.settingChange(Setting::onlineStoreProducts, onlineStoreVariants(products)),
                    w.settingChange(Setting::onlineStoreName, QStringLiteral("Fix Hub Store")),
                    w.settingChange(Setting::workshopStoreSlug, QStringLiteral("fix-hub")),
                    w.settingChange(Setting::onlineStoreSlugLocked, true)});
}

} // namespace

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
    };
}
