#include "cloud/cloud_operations.h"
#include "cloud/cloud_realtime.h"
#include "cloud/rules/tracking_links.h"
#include "compatibility/compatibility_operations.h"
#include "full_shell_fixture.h"

#include "inventory/inventory_operations.h"
#include "inventory/pickers/ticket_stock_pages.h"
#include "printing/print_operations.h"
#include "printing/printer_settings_operations.h"
#include "printing/receipt_printing.h"
#include "printing/receivable_prints.h"
#include "printing/report_printing.h"
#include "platform/installer_launcher.h"
#include "printing/stock_printing.h"
#include "promotions/promotion_operations.h"
#include "rates/rates_operations.h"
#include "tools_store/tools_store_client.h"
#include "receivables/customer_operations.h"
#include "receivables/debt_operations.h"
#include "receivables/debt_reminders.h"
#include "receivables/expense_operations.h"
#include "receivables/installments/installment_operations.h"
#include "receivables/rules/customer_calls.h"
#include "receivables/rules/customer_figures_source.h"
#include "receivables/rules/installment_history_text.h"
#include "reports/printed_reports.h"
#include "reports/reports_figures.h"
#include "reports/rules/report_messages.h"
#include "reports/workflow/workflow_orchestrator.h"
#include "retail/retail_operations.h"
#include "settings/directories/category_operations.h"
#include "settings/directories/scanner_settings_operations.h"
#include "settings/directories/technician_operations.h"
#include "settings/directories/technicians_page.h"
#include "settings/settings_operations.h"
#include "settings/logo/workshop_logo_editor.h"
#include "settings/logo/workshop_logo_operations.h"
#include "settings/roadmap_operations.h"
#include "modularity/published_figure_names.h"
#include "shell/desktop/settings_sections.h"
#include "shell/shell_entries.h"
#include "store/store_catalog_operations.h"
#include "store/store_operations.h"
#include "tickets/rules/ticket_ids.h"
#include "tickets/ticket_operations.h"
#include "tickets/ticket_photos.h"
#include "whatsapp/customer_status_message.h"
#include "whatsapp/messages/reminder_texts.h"
#include "whatsapp/messages/ticket_chats.h"
#include "whatsapp/messages/whatsapp_service.h"
#include "whatsapp/whatsapp_operations.h"

#include <gtest/gtest.h>

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// What a composition registered, in a form two compositions can be compared in.
struct Registered
{
    std::vector<std::pair<int, QString>> shellKeys;
    QStringList settingsSections;
    QStringList singletons;
    bool operator==(const Registered&) const = default;
};

Registered registeredBy(const AppContext& context)
{
    Registered r;
    for (const ShellKey& key : context.shellKeys())
        r.shellKeys.emplace_back(int(key.slot), key.name);
    std::sort(r.shellKeys.begin(), r.shellKeys.end());
    r.settingsSections = context.settingsSectionKeys();
    r.singletons = context.qmlSingletons();
    r.singletons.sort();
    return r;
}

// Every page the features give the shell and the settings pane, as the shell loads them.
QStringList registeredPages(const AppContext& context)
{
    const ShellRegistry& shell = ShellRegistry::instance();
    QStringList pages;
    for (const ShellKey& key : context.shellKeys()) {
        switch (key.slot) {
        case ShellSlot::Entry: {
            // A quick action that runs a handler pushes no page ("Print report"); one that pushes
            // its action's page ("New Device") has that page checked under the action's key.
            const ShellEntry* entry = shell.find(key.name);
            if (!entry->isPane && entry->page.isEmpty() &&
                (shell.contains(ShellKey::handler(entry->action)) || shell.contains(ShellKey::page(entry->action))))
                break;
            pages << entry->page;
            break;
        }
        case ShellSlot::Section: pages << shell.sectionPage(key.name); break;
        case ShellSlot::Page: pages << shell.actionPage(key.name); break;
        case ShellSlot::Handler: break;
        }
    }
    for (const SettingsSection& section : SettingsSections::all())
        pages << section.page;
    return pages;
}


// How many members an aggregate has: the longest brace list of "anything" it takes. A seam
// struct that grows a routine the table below does not name fails its count, so a new seam
// cannot be added without the composition test asking who fills it.
struct AnyMember
{
    template <class T>
    operator T() const;
};

template <class T, class... Given>
constexpr std::size_t memberCount()
{
    if constexpr (requires { T{Given{}..., AnyMember{}}; })
        return memberCount<T, Given..., AnyMember>();
    else
        return sizeof...(Given);
}

// The routines and pointers one lower layer leaves for the modules above it to fill. `members`
// is the struct's member count (or the number of entries a keyed seam holds), or 0 for seams
// that are members of a class.
struct SeamGroup
{
    std::string owner;
    std::size_t members = 0;
    std::vector<std::pair<std::string, bool>> seams;
};

template <class T>
SeamGroup aggregate(std::string owner, std::vector<std::pair<std::string, bool>> seams)
{
    return {std::move(owner), memberCount<T>(), std::move(seams)};
}

std::vector<SeamGroup> seamsOf(WorkshopController& workshop, const AppContext& context)
{
    TicketOperations& tickets = *context.find<TicketOperations>();
    const TicketActions& actions = tickets.actions();
    RetailOperations& retail = *context.find<RetailOperations>();
    const InventoryOperations& parts = *context.find<InventoryOperations>();
    const WhatsappService* whatsapp = context.find<WhatsappService>();
    DebtOperations& debts = *context.find<DebtOperations>();
    const DebtMessaging& messaging = debts.messaging();
    const CustomerOperations& customers = *context.find<CustomerOperations>();
    const InstallmentOperations& installments = *context.find<InstallmentOperations>();
    const CloudSyncLoop* loop = context.find<CloudOperations>()->sync().syncLoop();
    const OnlineStoreOperations& store = *context.find<OnlineStoreOperations>();
    const CompatibilityOperations& compatibility = *context.find<CompatibilityOperations>();
    const OnlineStoreCatalogOperations& storeCatalog = *context.find<OnlineStoreCatalogOperations>();
    const PublishedFigures& figures = workshop.publishedFigures();
    const FeatureSettingCodecs& codecs = workshop.settingCodecs();
    auto decodes = [&codecs](const char* key) {
        const FeatureSettingCodec* codec = codecs.find(key);
        return codec && bool(codec->decode);
    };
    auto encodes = [&codecs, &decodes](const char* key) { return decodes(key) && bool(codecs.find(key)->encode); };
    const PrintedReportTexts& reportTexts = context.find<ReportPrinting>()->texts();
    const ReportMessages* messages = context.find<ReportMessages>();
    const StockPrinting& stockPrinting = *context.find<StockPrinting>();
    const PrintedReports& printedReports = *context.find<PrintedReports>();
    const ReceiptPrinting& receiptPrinting = *context.find<ReceiptPrinting>();

    return {
        // The calls, the stock pages, the technicians page, the tracking link and the chat go to
        // what the customers, the inventory, the directories, the tracking and WhatsApp provide.
        aggregate<TicketActions>("TicketActions",
                                 {{"calls", actions.calls != nullptr && actions.calls == context.find<CustomerCalls>()},
                                  {"stock", actions.stock != nullptr && actions.stock == context.find<TicketStockPages>()},
                                  {"technicians", actions.technicians != nullptr
                                                      && actions.technicians == context.find<TechniciansPage>()},
                                  {"tracking", actions.tracking != nullptr && actions.tracking == context.find<TrackingLinks>()},
                                  {"chats", actions.chats != nullptr && actions.chats == context.find<TicketChats>()}}),
        // The receipt, label and share prints and the save-and-print go to the printing's.
        {"TicketOperations", 0, {{"prints", tickets.prints() != nullptr && tickets.prints() == context.find<TicketPrints>()}}},
        {"TicketEvents", 0,
         {{"saved: the WhatsApp status notice", tickets.events().saved.contains(kWhatsAppStatusNotificationListener)}}},
        // The sale receipt, the shortage report and the label sheet go to the printing's stock
        // prints; the coupons offered are the engine's over the loaded coupons.
        {"RetailOperations", 0,
         {{"prints", retail.prints() == context.find<RetailPrints>() && retail.prints()},
          {"categoriesManagementPage", !retail.categoriesManagementPage().isEmpty()},
          {"couponOffers", dynamic_cast<const LoadedCouponOffers*>(&retail.couponOffers()) != nullptr}}},
        {"InventoryOperations", 0,
         {{"prints", parts.prints() == context.find<SparePartPrints>() && parts.prints()},
          {"shortageReport", parts.shortageReport() != nullptr},
          {"shellActions", parts.shellActions() != nullptr}}},
        // The sending service is an interface the WhatsApp module implements: it is there or not.
        {"WhatsappService", 0, {{"provided", context.find<WhatsappService>() != nullptr}}},
        // The send and the link's state go to the service; the texts are WhatsApp's templates.
        {"DebtMessaging", 0,
         {{"service", whatsapp && messaging.service() == whatsapp},
          {"texts", messaging.texts() != nullptr && messaging.texts() == context.find<ReminderTexts>()}}},
        {"DebtOperations", 0,
         {{"ticket payments", debts.paymentRecorders().tickets != nullptr},
          {"part sale payments", debts.paymentRecorders().partSales != nullptr},
          {"retail sale payments", debts.paymentRecorders().retailSales != nullptr},
          {"installment payments", debts.paymentRecorders().installments != nullptr},
          {"receiptPrints", debts.receiptPrints() != nullptr && debts.receiptPrints() == context.find<SaleReceiptPrints>()}}},
        {"CustomerOperations", 0,
         {{"ticketPhotos", customers.ticketPhotos() != nullptr && customers.ticketPhotos() == context.find<TicketPhotos>()},
          {"ticketEvents", customers.ticketEvents() == &tickets.events()},
          {"whatsapp", whatsapp && customers.whatsapp() == whatsapp},
          {"prints", customers.prints() != nullptr && customers.prints() == context.find<ReceivablePrints>()},
          {"customer report text", customers.prints() && customers.prints()->hasCustomerReport()}}},
        {"InstallmentOperations", 0,
         {{"messaging (with WhatsApp's texts)", &installments.sharedMessaging() == &messaging && messaging.texts()},
          {"prints", installments.prints() != nullptr && installments.prints() == context.find<ReceivablePrints>()}}},
        // The report texts are the reports' and the installments', the sample ticket's id the
        // tickets', the all-customers report's figures the customers'.
        {"StockPrinting", 0, {{"reportMessages", messages != nullptr && stockPrinting.reportMessages() == messages}}},
        aggregate<PrintedReportTexts>(
            "PrintedReportTexts",
            {{"reports", messages != nullptr && reportTexts.reports == messages},
             {"installments", reportTexts.installments != nullptr
                                  && reportTexts.installments == context.find<InstallmentHistoryText>()}}),
        {"PrintedReports", 0,
         {{"customerFigures", printedReports.customerFigures() != nullptr
                                  && printedReports.customerFigures() == context.find<CustomerFiguresSource>()}}},
        {"ReceiptPrinting", 0,
         {{"ticketIds", receiptPrinting.ticketIds() != nullptr && receiptPrinting.ticketIds() == context.find<TicketIds>()}}},
        {"PromotionOperations", 0,
         {{"shellActions", context.find<PromotionOperations>()->shellActions() != nullptr},
          {"whatsappService", context.find<PromotionOperations>()->whatsappService() == whatsapp && whatsapp}}},
        {"CloudSyncPass", 0, {{"syncLoop", loop != nullptr && loop == context.find<CloudRealtime>()}}},
        {"cloud session takers", 0,
         {{"OnlineStoreOperations", store.cloudSession() != nullptr},
          {"CompatibilityOperations", compatibility.cloudSession() != nullptr}}},
        {"OnlineStoreCatalogOperations", 0,
         {{"logoEditor", storeCatalog.design()->logoEditor() != nullptr
                             && storeCatalog.design()->logoEditor() == context.find<WorkshopLogoEditor>()}}},
        // The events the store publishes its profile again on.
        {"store profile publishers", 0,
         {{"RetailEvents::catalogueChanged", !retail.events().catalogueChanged.isEmpty()},
          {"WorkshopLogoEvents::logoChanged", !context.find<WorkshopLogoOperations>()->events().logoChanged.isEmpty()},
          {"CategoryEvents::sparePartCategoriesChanged",
           !context.find<CategoryOperations>()->events().sparePartCategoriesChanged.isEmpty()},
          {"TechnicianEvents::technicianEdited", !context.find<TechnicianOperations>()->events().technicianEdited.isEmpty()},
          {"WorkshopHooks::storeProfileChanged", !workshop.hooks().storeProfileChanged.isEmpty()}}},
        // Contributed by their features under their names and keys: core names none of them.
        {"PublishedFigures", std::size_t(figures.names().size()),
         {{"todayProfit", figures.value(PublishedFigureNames::kTodayProfit).has_value()},
          {"monthProfit", figures.value(PublishedFigureNames::kMonthProfit).has_value()},
          {"debtEntryCount", figures.value(PublishedFigureNames::kDebtEntryCount).has_value()},
          {"totalDebtAmount", figures.value(PublishedFigureNames::kTotalDebtAmount).has_value()}}},
        {"FeatureSettingCodecs", std::size_t(codecs.keys().size()),
         {{"onlineStoreCategories", encodes(Setting::onlineStoreCategories.key)},
          {"onlineStoreProducts", encodes(Setting::onlineStoreProducts.key)},
          {"onlineStoreBanners", encodes(Setting::onlineStoreBanners.key)},
          {"technicianDirectory", encodes(Setting::technicianDirectory.key)},
          {"whatsappMessageTemplates", encodes(Setting::whatsappMessageTemplates.key)},
          {"printerLabelSizeId", decodes(Setting::printerLabelSizeId.key)},
          {"secondaryPrinterLabelSizeId", decodes(Setting::secondaryPrinterLabelSizeId.key)}}},
    };
}

class AppCompositionTest : public FullShellFixture
{
};

TEST_F(AppCompositionTest, EveryFeatureRegistersItsSectionsPanesSettingsAndSingletons)
{
    const AppContext& context = composition->composition.context();
    const ShellRegistry& shell = ShellRegistry::instance();
    const std::vector<ShellKey> expected{
        ShellKey::section(QStringLiteral("devicesSection")),   ShellKey::page(QStringLiteral("addDevice")),
        ShellKey::page(QStringLiteral("openDevice")),          ShellKey::handler(QStringLiteral("copyTrackingLink")),
        // The home canvas's summary tiles set the devices' and warranties' filters through these.
        ShellKey::handler(QStringLiteral("showDevices")),      ShellKey::handler(QStringLiteral("showActiveWarranties")),
        ShellKey::entry(QStringLiteral("warranties")),         ShellKey::entry(QStringLiteral("newDevice")),
        ShellKey::page(QStringLiteral("addInventoryItem")),
        ShellKey::section(QStringLiteral("sparePartsSection")), ShellKey::section(QStringLiteral("sparePartsSheets")),
        ShellKey::handler(QStringLiteral("lowStockAlerts")),   ShellKey::handler(QStringLiteral("recordPurchase")),
        ShellKey::handler(QStringLiteral("sellPart")),         ShellKey::handler(QStringLiteral("recordDamage")),
        ShellKey::handler(QStringLiteral("inventoryMore")),    ShellKey::entry(QStringLiteral("lowStock")),
        ShellKey::entry(QStringLiteral("assemblies")),         ShellKey::entry(QStringLiteral("productLocations")),
        ShellKey::entry(QStringLiteral("storehouse")),         ShellKey::section(QStringLiteral("cashierSection")),
        ShellKey::section(QStringLiteral("retailBackofficeOpener")), ShellKey::handler(QStringLiteral("openStorehouse")),
        ShellKey::section(QStringLiteral("customersSection")), ShellKey::page(QStringLiteral("addCustomer")),
        ShellKey::entry(QStringLiteral("expenses")),           ShellKey::entry(QStringLiteral("openExpensesPage")),
        ShellKey::entry(QStringLiteral("debts")),              ShellKey::entry(QStringLiteral("openDebtsPage")),
        ShellKey::entry(QStringLiteral("installments")),       ShellKey::entry(QStringLiteral("openInstallmentsPage")),
        ShellKey::section(QStringLiteral("reportsSection")),   ShellKey::handler(QStringLiteral("printStatistics")),
        ShellKey::handler(QStringLiteral("printAllDevices")),  ShellKey::handler(QStringLiteral("printAllCustomers")),
        ShellKey::section(QStringLiteral("reportPrintsHost")), ShellKey::entry(QStringLiteral("printReport")),
        ShellKey::section(QStringLiteral("homeCard")),         ShellKey::section(QStringLiteral("techniciansPaneBody")),
        ShellKey::entry(QStringLiteral("deviceCheck")),       ShellKey::handler(QStringLiteral("refreshRoadmap")),
        ShellKey::section(QStringLiteral("settingsDirectoriesHost")), ShellKey::handler(QStringLiteral("openInventoryCategories")),
        ShellKey::handler(QStringLiteral("addTechnician")),    ShellKey::entry(QStringLiteral("technicians")),
        // The technicians pane's edit and delete of one technician.
        ShellKey::handler(QStringLiteral("editTechnicianProfile")), ShellKey::handler(QStringLiteral("deleteTechnicianProfile")),
        ShellKey::entry(QStringLiteral("settings")),          ShellKey::page(QStringLiteral("openSettings")),
        ShellKey::entry(QStringLiteral("roadmap")),           ShellKey::entry(QStringLiteral("tracking")),
        ShellKey::entry(QStringLiteral("newCustomer")),
        ShellKey::entry(QStringLiteral("discounts")),          ShellKey::entry(QStringLiteral("raffles")),
        ShellKey::entry(QStringLiteral("tivrano")),            ShellKey::section(QStringLiteral("tivranoPageOpener")),
        ShellKey::handler(QStringLiteral("openTivranoBorsa")), ShellKey::section(QStringLiteral("roadmapSheetHost")),
        ShellKey::handler(QStringLiteral("openRoadmapSheet")),
        // WhatsApp messaging: its pane, the center as a page of its own and its opener.
        ShellKey::entry(QStringLiteral("whatsapp")),           ShellKey::section(QStringLiteral("whatsappCenterOpener")),
        ShellKey::handler(QStringLiteral("openWhatsAppCenter")),
        // Feedback, support and the desktop update.
        ShellKey::entry(QStringLiteral("feedback")),          ShellKey::page(QStringLiteral("openDesktopUpdateSettings")),
        ShellKey::page(QStringLiteral("openSupport")),        ShellKey::handler(QStringLiteral("contactSupport")),
        ShellKey::section(QStringLiteral("privacyConsentPage")), ShellKey::section(QStringLiteral("firstLaunchHintPage")),
        // The tools store.
        ShellKey::entry(QStringLiteral("toolsStore")),
        // Parts compatibility.
        ShellKey::entry(QStringLiteral("compatibility")),      ShellKey::page(QStringLiteral("openCompatibility")),
        // The online store.
        ShellKey::entry(QStringLiteral("onlineStore")),        ShellKey::page(QStringLiteral("openOnlineStore")),
    };
    for (const ShellKey& key : expected) {
        EXPECT_TRUE(shell.contains(key)) << key.name.toStdString();
        EXPECT_NE(std::find(context.shellKeys().begin(), context.shellKeys().end(), key), context.shellKeys().end())
            << key.name.toStdString();
    }
    EXPECT_EQ(context.shellKeys().size(), expected.size());

    // Every page a feature registered compiles where the shell loads it.
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    for (const QString& page : registeredPages(context)) {
        ASSERT_FALSE(page.isEmpty());
        QQmlComponent component(&engine, QUrl(page));
        EXPECT_TRUE(component.isReady()) << page.toStdString() << ": " << component.errorString().toStdString();
    }

    // The settings pane lists its sections by their places, whatever order the modules
    // registered them in: printing, the workflow analysis, the scanner, then backup and sync.
    EXPECT_EQ(context.settingsSectionKeys(), (QStringList{QStringLiteral("backupSync"), QStringLiteral("printSettings"),
                                                          QStringLiteral("aiWorkflowSettings"), QStringLiteral("barcodeScanner"),
                                                          QStringLiteral("desktopUpdate"), QStringLiteral("feedback"),
                                                          QStringLiteral("privacyPolicy")}));
    QStringList listed;
    for (const SettingsSection& section : SettingsSections::all())
        listed << section.key;
    EXPECT_EQ(listed, (QStringList{QStringLiteral("printSettings"), QStringLiteral("aiWorkflowSettings"),
                                   QStringLiteral("barcodeScanner"), QStringLiteral("backupSync"),
                                   QStringLiteral("desktopUpdate"), QStringLiteral("feedback"), QStringLiteral("privacyPolicy")}));
    SettingsSectionList list;
    ASSERT_EQ(list.rowCount(), 7);
    EXPECT_FALSE(list.data(list.index(0), SettingsSectionList::SummaryRole).toString().isEmpty());
    EXPECT_EQ(list.data(list.index(1), SettingsSectionList::SummaryRole).toString(),
              workshop().tr(QStringLiteral("مدير سير العمل الذكي معطّل حالياً"),
                            QStringLiteral("AI workflow orchestrator is currently disabled")));
    // The scanner's summary, as the settings page's scanner tile shows it.
    EXPECT_EQ(list.data(list.index(2), SettingsSectionList::SummaryRole).toString(),
              workshop().tr(QStringLiteral("USB HID • تركيز تلقائي"), QStringLiteral("USB HID • Auto focus")));
    EXPECT_EQ(list.data(list.index(3), SettingsSectionList::SummaryRole).toString(),
              workshop().tr(QStringLiteral("غير مسجل الدخول حالياً"), QStringLiteral("Not signed in currently")));

    // Every QML singleton is published, each once.
    EXPECT_TRUE(TicketOperations::qmlInstance());
    EXPECT_TRUE(PrintOperations::qmlInstance());
    EXPECT_TRUE(PrinterSettingsOperations::qmlInstance());
    EXPECT_TRUE(ReceiptPrinting::qmlInstance());
    EXPECT_TRUE(ReportPrinting::qmlInstance());
    EXPECT_TRUE(StockPrinting::qmlInstance());
    EXPECT_TRUE(InventoryOperations::qmlInstance());
    EXPECT_TRUE(RetailOperations::qmlInstance());
    EXPECT_TRUE(ExpenseOperations::qmlInstance());
    EXPECT_TRUE(CustomerOperations::qmlInstance());
    EXPECT_TRUE(DebtOperations::qmlInstance());
    EXPECT_TRUE(DebtReminders::qmlInstance());
    EXPECT_TRUE(InstallmentOperations::qmlInstance());
    EXPECT_TRUE(PrintedReports::qmlInstance());
    EXPECT_TRUE(ReportsFigures::qmlInstance());
    EXPECT_TRUE(WorkflowOrchestrator::qmlInstance());
    EXPECT_TRUE(TechnicianOperations::qmlInstance());
    EXPECT_TRUE(CategoryOperations::qmlInstance());
    EXPECT_TRUE(ScannerSettingsOperations::qmlInstance());
    QStringList singletons = context.qmlSingletons();
    EXPECT_EQ(singletons.size(), 31);
    singletons.removeDuplicates();
    EXPECT_EQ(singletons.size(), 31);

    // The point of sale pushes the retail categories page by the address the settings gave it.
    const QString retailCategories = RetailOperations::qmlInstance()->categoriesManagementPage();
    ASSERT_FALSE(retailCategories.isEmpty());
    QQmlComponent categoriesPage(&engine, QUrl(retailCategories));
    EXPECT_TRUE(categoriesPage.isReady()) << categoriesPage.errorString().toStdString();
    EXPECT_TRUE(TicketOperations::qmlInstance()->actions().technicians);
    EXPECT_TRUE(SettingsOperations::qmlInstance());
    EXPECT_TRUE(CloudOperations::qmlInstance());
    EXPECT_TRUE(WhatsappOperations::qmlInstance());
    EXPECT_TRUE(PromotionOperations::qmlInstance());
    EXPECT_TRUE(RatesOperations::qmlInstance());
    EXPECT_TRUE(ToolsStoreClient::qmlInstance());
    EXPECT_TRUE(RoadmapOperations::qmlInstance());
    EXPECT_TRUE(CompatibilityOperations::qmlInstance());
    EXPECT_TRUE(OnlineStoreOperations::qmlInstance());
    // The store publishes what the cashier, the logo and the directories change.
    EXPECT_FALSE(RetailOperations::qmlInstance()->events().catalogueChanged.isEmpty());
}

TEST_F(AppCompositionTest, EverySeamAModuleServesIsFilledInTheApplicationAsMainComposesIt)
{
    // Every platform part main() hands over, the installer launcher among them.
    RecordingInstallerLauncher launcher;
    composition.reset();
    composition = std::make_unique<FullComposition>(workshop(), path(QStringLiteral("main-receipts")),
                                                    [&launcher](AppPlatform& p) { p.installerLauncher = &launcher; });
    for (const SeamGroup& group : seamsOf(workshop(), composition->composition.context())) {
        if (group.members != 0) {
            EXPECT_EQ(group.seams.size(), group.members) << group.owner << " has a member this table does not name";
        }
        for (const auto& [name, filled] : group.seams)
            EXPECT_TRUE(filled) << group.owner << "::" << name << " is left empty by the composition";
    }

    // The link every copy button reaches is the ticket's public page, with this installation.
    TicketOperations& tickets = *TicketOperations::qmlInstance();
    const QString link = tickets.buildTrackingPublicUrl(QStringLiteral("12345678"));
    EXPECT_TRUE(link.contains(QStringLiteral("/track/?ticket=12345678"))) << link.toStdString();
    EXPECT_TRUE(link.contains(QStringLiteral("search=1"))) << link.toStdString();
    if (!workshop().status().installId().isEmpty()) {
        EXPECT_TRUE(link.contains(QStringLiteral("installId=") + workshop().status().installId())) << link.toStdString();
    }
}

// Everything a composition wired, in a form that does not hang on the order it was wired in:
// what each registered key shows, the settings pane's list, and every seam filled or not.
struct Wiring
{
    std::map<std::string, std::string> shown;
    QStringList settingsSections;
    QStringList singletons;
    std::map<std::string, bool> seams;
    bool operator==(const Wiring&) const = default;
};

Wiring wiringOf(WorkshopController& workshop, const AppContext& context)
{
    const ShellRegistry& shell = ShellRegistry::instance();
    Wiring w;
    for (const ShellKey& key : context.shellKeys()) {
        QString shown;
        switch (key.slot) {
        case ShellSlot::Entry: shown = shell.find(key.name)->page; break;
        case ShellSlot::Section: shown = shell.sectionPage(key.name); break;
        case ShellSlot::Page: shown = shell.actionPage(key.name); break;
        case ShellSlot::Handler: shown = shell.contains(key) ? QStringLiteral("handled") : QString(); break;
        }
        w.shown[std::to_string(int(key.slot)) + ":" + key.name.toStdString()] = shown.toStdString();
    }
    for (const SettingsSection& section : SettingsSections::all())
        w.settingsSections << section.key;
    w.singletons = context.qmlSingletons();
    w.singletons.sort();
    for (const SeamGroup& group : seamsOf(workshop, context)) {
        for (const auto& [name, filled] : group.seams)
            w.seams[group.owner + "::" + name] = filled;
    }
    return w;
}

TEST_F(AppCompositionTest, TheModulesWireTheSameInAnyOrder)
{
    const Wiring application = wiringOf(workshop(), composition->composition.context());
    ASSERT_FALSE(application.seams.empty());

    using Modules = std::vector<std::unique_ptr<AppModule>>;
    const std::vector<std::pair<std::string, std::function<void(Modules&)>>> orders{
        {"reversed", [](Modules& m) { std::reverse(m.begin(), m.end()); }},
        {"shuffled", [](Modules& m) { std::shuffle(m.begin(), m.end(), std::mt19937(89)); }},
        {"shuffled again", [](Modules& m) { std::shuffle(m.begin(), m.end(), std::mt19937(1989)); }},
        // The store, the settings and the directories first: before, each had to come after the
        // features it takes from.
        {"takers first", [](Modules& m) { std::rotate(m.begin(), m.end() - 3, m.end()); }},
    };
    for (const auto& [name, reorder] : orders) {
        SCOPED_TRACE(name);
        composition.reset();
        Modules modules = AppComposition::appModules();
        reorder(modules);
        composition = std::make_unique<FullComposition>(workshop(), path(QStringLiteral("shared-receipts")),
                                                        std::function<void(AppPlatform&)>(), std::move(modules));
        const Wiring wired = wiringOf(workshop(), composition->composition.context());
        EXPECT_EQ(wired.shown, application.shown);
        EXPECT_EQ(wired.settingsSections, application.settingsSections);
        EXPECT_EQ(wired.singletons, application.singletons);
        for (const auto& [seam, filled] : application.seams) {
            ASSERT_TRUE(wired.seams.count(seam)) << seam;
            EXPECT_EQ(wired.seams.at(seam), filled) << seam;
        }
    }
}

// A module that looks for another's object before every module has provided would be wired
// by the modules' order again: the composition refuses the look-up.
TEST_F(AppCompositionTest, ALookUpWhileTheModulesProvideIsRefused)
{
    struct EagerModule final : AppModule
    {
        void provide(AppContext& context) override { context.find<TicketOperations>(); }
        void connect(AppContext&) override {}
    };
    composition.reset();
    AppContext context(workshop());
    EXPECT_THROW(EagerModule().install(context), std::logic_error);
}

TEST_F(AppCompositionTest, TheScreenshotToolGetsWhatTheApplicationGetsAndTheEndClearsIt)
{
    const Registered application = registeredBy(composition->composition.context());

    // At its end the composition leaves nothing behind: no singleton, no page, no entry (the
    // shell has none of its own).
    composition.reset();
    EXPECT_FALSE(TicketOperations::qmlInstance());
    EXPECT_FALSE(WorkflowOrchestrator::qmlInstance());
    EXPECT_FALSE(ShellRegistry::instance().contains(ShellKey::section(QStringLiteral("devicesSection"))));
    EXPECT_FALSE(ShellRegistry::instance().contains(ShellKey::entry(QStringLiteral("printReport"))));
    EXPECT_FALSE(ShellRegistry::instance().contains(ShellKey::entry(QStringLiteral("warranties"))));
    EXPECT_FALSE(ShellRegistry::instance().contains(ShellKey::entry(QStringLiteral("whatsapp"))));
    EXPECT_TRUE(ShellRegistry::instance().entries().empty());
    EXPECT_TRUE(SettingsSections::all().empty());

    // The screenshot tool's choices: no older data to bring in, photos in its own folder.
    composition = std::make_unique<FullComposition>(workshop(), path(QStringLiteral("shots-receipts")), [this](AppPlatform& p) {
        p.bringsInOlderData = false;
        p.ticketDocumentsDirectory = path(QStringLiteral("shots-documents"));
    });
    EXPECT_EQ(registeredBy(composition->composition.context()), application);
}

} // namespace
