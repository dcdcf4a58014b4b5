#include "store/store_module.h"

#include "cloud/cloud_operations.h"
#include "core/workshop_controller.h"
#include "retail/retail_operations.h"
#include "settings/directories/category_operations.h"
#include "settings/directories/technician_operations.h"
#include "settings/logo/workshop_logo_operations.h"
#include "store/rules/store_catalog.h"
#include "store/store_catalog_operations.h"
#include "store/store_operations.h"
#include "store/store_sorani.h"

namespace {

const QString kAdminPage = QStringLiteral("qrc:/Korvanta/Store/OnlineStoreAdminPage.qml");
const QString kListener = QStringLiteral("syncWorkshopStoreProfile");

} // namespace

void StoreModule::prepare(AppContext& context)
{
    context.addSoraniDictionary(storeSoraniEntries());
    context.addSettingCodec(Setting::onlineStoreCategories, decodeOnlineStoreCategoriesSetting,
                            encodeOnlineStoreCategoriesSetting);
    context.addSettingCodec(Setting::onlineStoreProducts, decodeOnlineStoreProductsSetting,
                            encodeOnlineStoreProductsSetting);
    context.addSettingCodec(Setting::onlineStoreBanners, decodeOnlineStoreBannersSetting,
                            encodeOnlineStoreBannersSetting);
}

void StoreModule::connect(AppContext& context)
{
    WorkshopController& workshop = context.workshop();
    OnlineStoreOperations& store = context.make<OnlineStoreOperations>(workshop, context.platform().urlOpener);
    if (!context.platform().ticketDocumentsDirectory.isEmpty())
        store.setDocumentsDirectory(context.platform().ticketDocumentsDirectory);
    context.publish(store);
    OnlineStoreCatalogOperations& catalog =
        context.make<OnlineStoreCatalogOperations>(workshop, store, context.platform().urlOpener);
    context.publish(catalog);

    if (CloudOperations* cloud = context.find<CloudOperations>()) {
        store.session().ensure = [cloud](bool interactive) { return cloud->ensureCloudSession(interactive); };
        store.session().token = [identity = cloud->identity()] { return identity.currentSessionToken(); };
    }

    // Every change the public store shows publishes it again in the background.
    const auto publish = [&store](bool) { store.startBackgroundPublish(); };
    workshop.hooks().storeProfileChanged.join(kListener, [&store] { store.startBackgroundPublish(); });
    RetailOperations* retail = context.find<RetailOperations>();
    if (retail)
        retail->hooks().syncWorkshopStoreProfile = publish;
    WorkshopLogoOperations* logo = context.find<WorkshopLogoOperations>();
    if (logo) {
        logo->syncWorkshopStoreProfile = publish;
        // The design tab sets and clears the same logo the receipts print.
        catalog.logo().update = [logo](const QString& path) { return logo->updateWorkshopLogo(path); };
        catalog.logo().clear = [logo] { logo->clearWorkshopLogo(); };
    }
    CategoryOperations* categories = context.find<CategoryOperations>();
    if (categories)
        categories->syncWorkshopStoreProfile = publish;
    TechnicianOperations* technicians = context.find<TechnicianOperations>();
    if (technicians)
        technicians->syncWorkshopStoreProfile = publish;
    context.atEnd([&workshop, &catalog, retail, logo, categories, technicians] {
        catalog.logo() = {};
        workshop.hooks().storeProfileChanged.leave(kListener);
        if (retail)
            retail->hooks().syncWorkshopStoreProfile = {};
        if (logo)
            logo->syncWorkshopStoreProfile = {};
        if (categories)
            categories->syncWorkshopStoreProfile = {};
        if (technicians)
            technicians->syncWorkshopStoreProfile = {};
    });

    // The pane shows the page embedded; the action pushes it as a page of its own.
    context.setShellEntryPage(QStringLiteral("onlineStore"), kAdminPage);
    context.addShellPage(QStringLiteral("openOnlineStore"), kAdminPage);
}
