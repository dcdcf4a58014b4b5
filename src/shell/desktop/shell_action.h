#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

// The things the shell is asked to do that open a page or run a step of a feature, so that
// views name an action instead of spelling it. Each has a name, the one the shell's signals,
// its entries (ShellEntry::action) and its header actions carry.
namespace ShellAction {
Q_NAMESPACE
QML_ELEMENT

enum Action {
    AddDevice,
    AddCustomer,
    OpenStorehouse,
    OpenProductLocations,
    OpenLowStockAlerts,
    OpenDesktopUpdateSettings,
    OpenDevice,
    RefreshRoadmap,
    CopyTrackingLink,
    OpenRoadmapSheet,
};
Q_ENUM_NS(Action)

// "addDevice", "lowStockAlerts"...; blank for a value outside the enum.
QString name(Action action);

} // namespace ShellAction
