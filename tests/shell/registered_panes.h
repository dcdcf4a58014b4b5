#pragma once

#include "compatibility/compatibility_module.h"
#include "inspection/inspection_module.h"
#include "inventory/inventory_module.h"
#include "modularity/shell_registry.h"
#include "promotions/promotions_module.h"
#include "store/store_module.h"
#include "technicians/technicians_module.h"
#include "tickets/tickets_module.h"
#include "tools_store/tools_store_module.h"

#include <QtCore/QStringList>

#include <vector>

// Entries a feature's module gives the shell, registered for a test's length without composing
// the module (its pages and objects stay out: a pane shows its placeholder).
class RegisteredPanes
{
public:
    explicit RegisteredPanes(std::vector<ShellEntry> entries)
    {
        for (ShellEntry& entry : entries) {
            m_keys << entry.key;
            ShellRegistry::instance().add(std::move(entry));
        }
    }
    ~RegisteredPanes()
    {
        for (const QString& key : m_keys)
            ShellRegistry::instance().remove(ShellKey::entry(key));
    }
    RegisteredPanes(const RegisteredPanes&) = delete;
    RegisteredPanes& operator=(const RegisteredPanes&) = delete;

private:
    QStringList m_keys;
};

// The panes of the features between the receivables and WhatsApp in the shell's order, each
// as its module gives it, registered in that order.
struct MiddleFeaturePanes
{
    RegisteredPanes inventory{InventoryModule::shellPanes()};
    RegisteredPanes tickets{TicketsModule::shellPanes()};
    RegisteredPanes technicians{TechniciansModule::shellPanes()};
    RegisteredPanes compatibility{CompatibilityModule::shellPanes()};
    RegisteredPanes toolsStore{ToolsStoreModule::shellPanes()};
    RegisteredPanes onlineStore{StoreModule::shellPanes()};
    RegisteredPanes inspection{InspectionModule::shellPanes()};
    RegisteredPanes promotions{PromotionsModule::shellPanes()};
};
