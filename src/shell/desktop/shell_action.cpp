#include "shell/desktop/shell_action.h"

#include "modularity/shell_registry.h"

#include <array>
#include <utility>

namespace ShellAction {

QString name(Action action)
{
    // These names reach the shell's table of entries and its header actions: they stay as
    // they are when an action is renamed in code.
    static const std::array<std::pair<Action, QString>, 10> kNames{{
        {AddDevice, ShellActions::kAddDevice},
        {AddCustomer, ShellActions::kAddCustomer},
        {OpenStorehouse, ShellActions::kOpenStorehouse},
        {OpenProductLocations, ShellActions::kOpenProductLocations},
        {OpenLowStockAlerts, QStringLiteral("lowStockAlerts")},
        {OpenDesktopUpdateSettings, QStringLiteral("openDesktopUpdateSettings")},
        {OpenDevice, QStringLiteral("openDevice")},
        {RefreshRoadmap, ShellActions::kRefreshRoadmap},
        {CopyTrackingLink, QStringLiteral("copyTrackingLink")},
        {OpenRoadmapSheet, ShellActions::kOpenRoadmapSheet},
    }};
    for (const auto& [value, text] : kNames) {
        if (value == action)
            return text;
    }
    return {};
}

} // namespace ShellAction
