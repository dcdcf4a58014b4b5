/*
 * Joins the store to the application in two steps. prepare only registers translations and setting
 * codecs; connect then makes the store's operations, then the catalog operations that hold a
 * reference to them, and publishes both to the context. It also subscribes one background publish
 * to the events of several features and adds the admin page to the shell. Features are looked up
 * in the context, and the event sources among them may be absent.
 */
#include "store/store_module.h"

#include "cloud/vendor_client/cloud_session.h"
#include "core/workshop_controller.h"
#include "retail/retail_operations.h"
#include "settings/directories/category_operations.h"
#include "settings/directories/technician_operations.h"
#include "settings/logo/workshop_logo_editor.h"
#include "settings/logo/workshop_logo_operations.h"
#include "store/rules/store_catalog.h"
#include "store/store_catalog_operations.h"
#include "store/store_operations.h"
#include "store/store_sorani.h"

namespace {

const QString kAdminPage = QStringLiteral("qrc:/Korvanta/Store/OnlineStoreAdminPage.qml");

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
    // An empty directory leaves the store's own value in place; managedLogoPath resolves the
    // stored logo path with it.
    if (!context.platform().ticketDocumentsDirectory.isEmpty())
        store.setDocumentsDirectory(context.platform().ticketDocumentsDirectory);
    context.publish(store);
    OnlineStoreCatalogOperations& catalog =
        context.make<OnlineStoreCatalogOperations>(workshop, store, context.platform().urlOpener);
    context.publish(catalog);

    // Without a session object a publish ends unsent, with a sign-in notice if feedback was asked
    // for.
    store.setCloudSession(context.find<CloudSession>());

    // Every change the public store shows publishes it again in the background.
    const auto publish = [&store] { store.startBackgroundPublish(); };
    const QString name = QStringLiteral("publishOnlineStoreProfile");
    // A burst of events does not queue a publish for each: three arriving while one is on the wire
    // set the same pending flag and lead to one more publish after it.
    context.keep(workshop.hooks().storeProfileChanged.subscribe(name, publish));
    // A feature that is not in the context simply adds no trigger, here and in the checks below.
    if (RetailOperations* retail = context.find<RetailOperations>())
        context.keep(retail->events().catalogueChanged.subscribe(name, publish));
    if (CategoryOperations* categories = context.find<CategoryOperations>())
        context.keep(categories->events().sparePartCategoriesChanged.subscribe(name, publish));
    if (TechnicianOperations* technicians = context.find<TechnicianOperations>())
        context.keep(technicians->events().technicianEdited.subscribe(name, publish));
    if (WorkshopLogoOperations* logo = context.find<WorkshopLogoOperations>())
        context.keep(logo->events().logoChanged.subscribe(name, publish));
    // The design tab sets and clears the same logo the receipts print.
    catalog.design()->setLogoEditor(context.find<WorkshopLogoEditor>());

    // The pane shows the page embedded; the action pushes it as a page of its own.
    for (ShellEntry entry : shellPanes()) {
        // shellPanes leaves the page empty, so it is filled in here; an entry added there would
        // get this same admin page.
        entry.page = kAdminPage;
        context.addShellEntry(std::move(entry));
    }
    context.addShellPage(ShellAction::OpenOnlineStore, kAdminPage);
}

// Static and free of the context, so the entry can be had without making any store operations.
std::vector<ShellEntry> StoreModule::shellPanes()
{
    return {ShellEntries::pane(140, "onlineStore", {QStringLiteral("المتجر الإلكتروني"), QStringLiteral("Online Store")}, "store",
                               "#0F766E", "growth",
                               ShellEntries::place({QStringLiteral("رابط وكتالوج للطلبات"), QStringLiteral("Store link and catalog")},
                                                   ShellBadges::word(QStringLiteral("إدارة"), QStringLiteral("Manage"))))};
}
