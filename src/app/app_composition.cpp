#include "app/app_composition.h"

#include "cloud/cloud_module.h"
#include "compatibility/compatibility_module.h"
#include "cloud/tracking_module.h"
#include "inspection/inspection_module.h"
#include "inventory/inventory_module.h"
#include "printing/printing_module.h"
#include "promotions/promotions_module.h"
#include "rates/rates_module.h"
#include "receivables/receivables_module.h"
#include "reports/reports_module.h"
#include "reports/technicians/technician_performance_module.h"
#include "reports/workflow/workflow_module.h"
#include "retail/retail_module.h"
#include "settings/directories/settings_directories_module.h"
#include "settings/settings_module.h"
#include "store/store_module.h"
#include "technicians/technicians_module.h"
#include "tickets/tickets_module.h"
#include "tools_store/tools_store_module.h"
#include "whatsapp/whatsapp_module.h"

namespace {

// A module installs after the ones whose objects it finds: printing takes the tickets' id
// generator, the spare parts and the cashier take the counter's prints, the receivables the
// payments of all three, WhatsApp the reminders' texts, the reports the debts ledger.
std::vector<std::unique_ptr<AppModule>> appModules()
{
    std::vector<std::unique_ptr<AppModule>> modules;
    modules.push_back(std::make_unique<TechniciansModule>());
    modules.push_back(std::make_unique<CloudModule>());
    modules.push_back(std::make_unique<RatesModule>());
    modules.push_back(std::make_unique<CompatibilityModule>());
    modules.push_back(std::make_unique<TicketsModule>());
    modules.push_back(std::make_unique<TrackingModule>());
    modules.push_back(std::make_unique<PrintingModule>());
    modules.push_back(std::make_unique<InventoryModule>());
    modules.push_back(std::make_unique<RetailModule>());
    modules.push_back(std::make_unique<ReceivablesModule>());
    modules.push_back(std::make_unique<WhatsappModule>());
    modules.push_back(std::make_unique<PromotionsModule>());
    modules.push_back(std::make_unique<ReportsModule>());
    modules.push_back(std::make_unique<WorkflowModule>());
    modules.push_back(std::make_unique<TechnicianPerformanceModule>());
    modules.push_back(std::make_unique<InspectionModule>());
    modules.push_back(std::make_unique<ToolsStoreModule>());
    modules.push_back(std::make_unique<SettingsDirectoriesModule>());
    // Last: its tiles read the settings sections the modules before it registered.
    modules.push_back(std::make_unique<SettingsModule>());
    // The online store: after the cashier, the logo and the directories whose changes it publishes.
    modules.push_back(std::make_unique<StoreModule>());
    return modules;
}

} // namespace

AppComposition::AppComposition(WorkshopController& workshop) : m_context(workshop), m_modules(appModules())
{
    for (const auto& module : m_modules)
        module->prepare(m_context);
}

AppComposition::~AppComposition() = default;

void AppComposition::install(AppPlatform platform)
{
    m_context.setPlatform(std::move(platform));
    for (const auto& module : m_modules)
        module->install(m_context);
}
