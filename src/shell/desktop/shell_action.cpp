#include "shell/desktop/shell_action.h"

#include <array>
#include <utility>

namespace ShellAction {

QString name(Action action)
{
    // These names reach the shell's table of entries and its header actions: they stay as
    // they are when an action is renamed in code.
    static const std::array<std::pair<Action, QString>, 10> kNames{{
        {AddDevice, QStringLiteral("addDevice")},
        {AddCustomer, QStringLiteral("addCustomer")},
        {OpenStorehouse, QStringLiteral("openStorehouse")},
        {OpenProductLocations, QStringLiteral("openProductLocations")},
        {OpenLowStockAlerts, QStringLiteral("lowStockAlerts")},
        {OpenDesktopUpdateSettings, QStringLiteral("openDesktopUpdateSettings")},
        {OpenDevice, QStringLiteral("openDevice")},
        {RefreshRoadmap, QStringLiteral("refreshRoadmap")},
        {CopyTrackingLink, QStringLiteral("copyTrackingLink")},
        {OpenRoadmapSheet, QStringLiteral("openRoadmapSheet")},
    }};
    for (const auto& [value, text] : kNames) {
        if (value == action)
            return text;
    }
    return {};
}

} // namespace ShellAction
