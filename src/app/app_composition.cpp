/*
 * Builds the list of feature modules and drives them over one shared context. Construction
 * prepares every module, and a later install() hands the context its platform parts, then runs
 * provide over the whole list before connect over the same list. The context's phase is moved on
 * just before each pass and once more after the last.
 */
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

// Every feature of the application, one line each. Their order is the order of the shell's
// entries each adds and of the listeners each joins; what one takes from another does not
// depend on it (every module provides before any connects).
std::vector<std::unique_ptr<AppModule>> AppComposition::appModules()
{
    // Filled by push_back because an initializer list would copy its elements, and a unique_ptr
    // cannot be copied.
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
    modules.push_back(std::make_unique<SettingsModule>());
    modules.push_back(std::make_unique<StoreModule>());
    return modules;
}

// Delegates, so the default list goes through the same prepare loop as a list given by the caller.
AppComposition::AppComposition(WorkshopController& workshop) : AppComposition(workshop, appModules()) {}

AppComposition::AppComposition(WorkshopController& workshop, std::vector<std::unique_ptr<AppModule>> modules)
    : m_context(workshop), m_modules(std::move(modules))
{
    for (const auto& module : m_modules)
        module->prepare(m_context);
}

// Members end in reverse order of declaration, so the modules are destroyed while the context they
// were given still exists.
AppComposition::~AppComposition() = default;

void AppComposition::install(AppPlatform platform)
{
    // Set before the first pass, so the platform parts are already in the context when provide and
    // connect run.
    m_context.setPlatform(std::move(platform));
    m_context.beginPhase(AppContext::Phase::Providing);
    for (const auto& module : m_modules)
        module->provide(m_context);
    // A separate loop lets the first module, TechniciansModule, look up what the last,
    // StoreModule, provided.
    m_context.beginPhase(AppContext::Phase::Connecting);
    for (const auto& module : m_modules)
        module->connect(m_context);
    // Reached only after the last connect has returned.
    m_context.beginPhase(AppContext::Phase::Composed);
}
