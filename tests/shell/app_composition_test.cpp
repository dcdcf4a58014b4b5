#include "cloud/cloud_operations.h"
#include "compatibility/compatibility_operations.h"
#include "full_shell_fixture.h"

#include "inventory/inventory_operations.h"
#include "printing/print_operations.h"
#include "printing/printer_settings_operations.h"
#include "printing/receipt_printing.h"
#include "printing/report_printing.h"
#include "printing/stock_printing.h"
#include "promotions/promotion_operations.h"
#include "rates/rates_operations.h"
#include "tools_store/tools_store_client.h"
#include "receivables/customer_operations.h"
#include "receivables/debt_operations.h"
#include "receivables/debt_reminders.h"
#include "receivables/expense_operations.h"
#include "receivables/installments/installment_operations.h"
#include "reports/printed/printed_reports.h"
#include "reports/workflow/workflow_orchestrator.h"
#include "retail/retail_operations.h"
#include "settings/directories/category_operations.h"
#include "settings/directories/scanner_settings_operations.h"
#include "settings/directories/technician_operations.h"
#include "settings/settings_operations.h"
#include "settings/roadmap_operations.h"
#include "shell/desktop/settings_sections.h"
#include "shell/shell_entries.h"
#include "store/store_operations.h"
#include "tickets/ticket_operations.h"
#include "whatsapp/whatsapp_operations.h"

#include <gtest/gtest.h>

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>

#include <algorithm>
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
            // A quick action that runs a handler pushes no page ("Print report").
            const ShellEntry* entry = shell.find(key.name);
            if (!entry->isPane && entry->page.isEmpty() && shell.contains(ShellKey::handler(entry->action)))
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
        ShellKey::entry(QStringLiteral("warranties")),         ShellKey::page(QStringLiteral("addInventoryItem")),
        ShellKey::section(QStringLiteral("sparePartsSection")), ShellKey::section(QStringLiteral("sparePartsSheets")),
        ShellKey::handler(QStringLiteral("lowStockAlerts")),   ShellKey::handler(QStringLiteral("recordPurchase")),
        ShellKey::handler(QStringLiteral("sellPart")),         ShellKey::handler(QStringLiteral("recordDamage")),
        ShellKey::handler(QStringLiteral("inventoryMore")),    ShellKey::entry(QStringLiteral("productLocations")),
        ShellKey::entry(QStringLiteral("assemblies")),         ShellKey::section(QStringLiteral("cashierSection")),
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
        ShellKey::handler(QStringLiteral("addTechnician")),
        ShellKey::entry(QStringLiteral("settings")),          ShellKey::page(QStringLiteral("openSettings")),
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
    EXPECT_TRUE(WorkflowOrchestrator::qmlInstance());
    EXPECT_TRUE(TechnicianOperations::qmlInstance());
    EXPECT_TRUE(CategoryOperations::qmlInstance());
    EXPECT_TRUE(ScannerSettingsOperations::qmlInstance());
    QStringList singletons = context.qmlSingletons();
    EXPECT_EQ(singletons.size(), 30);
    singletons.removeDuplicates();
    EXPECT_EQ(singletons.size(), 30);

    // The point of sale pushes the retail categories page by the address the settings gave it.
    const QString retailCategories = RetailOperations::qmlInstance()->hooks().retailCategoriesManagementPage;
    ASSERT_FALSE(retailCategories.isEmpty());
    QQmlComponent categoriesPage(&engine, QUrl(retailCategories));
    EXPECT_TRUE(categoriesPage.isReady()) << categoriesPage.errorString().toStdString();
    EXPECT_TRUE(TicketOperations::qmlInstance()->actions().openTechniciansManagementPage);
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
    EXPECT_TRUE(RetailOperations::qmlInstance()->hooks().syncWorkshopStoreProfile);
}

TEST_F(AppCompositionTest, TheScreenshotToolGetsWhatTheApplicationGetsAndTheEndClearsIt)
{
    const Registered application = registeredBy(composition->composition.context());

    // At its end the composition leaves nothing behind: no singleton, no page, the shell's own
    // entries back as they were.
    composition.reset();
    EXPECT_FALSE(TicketOperations::qmlInstance());
    EXPECT_FALSE(WorkflowOrchestrator::qmlInstance());
    EXPECT_FALSE(ShellRegistry::instance().contains(ShellKey::section(QStringLiteral("devicesSection"))));
    EXPECT_FALSE(ShellRegistry::instance().contains(ShellKey::entry(QStringLiteral("printReport"))));
    EXPECT_TRUE(ShellRegistry::instance().find(QStringLiteral("warranties"))->page.isEmpty());
    EXPECT_TRUE(SettingsSections::all().empty());

    // The screenshot tool's choices: no older data to bring in, photos in its own folder.
    composition = std::make_unique<FullComposition>(workshop(), path(QStringLiteral("shots-receipts")), [this](AppPlatform& p) {
        p.bringsInOlderData = false;
        p.ticketDocumentsDirectory = path(QStringLiteral("shots-documents"));
    });
    EXPECT_EQ(registeredBy(composition->composition.context()), application);
}

} // namespace
