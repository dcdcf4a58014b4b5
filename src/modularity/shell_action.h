#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtQml/qqmlregistration.h>

// Every action the shell runs: a form or record page a feature registered, or a step of a
// feature's own. C++ and QML name an action by its value (ShellAction::OpenDevice in C++,
// ShellAction.OpenDevice in QML); features register their pages and handlers under it, and
// what travels between the views and the shell is its name, the value's key with a small first
// letter ("openDevice"), followed by ":" and the argument where there is one ("openDevice:42").
// Those names are what the entries and the header's pills carry: a value renamed here changes
// them too.
namespace ShellAction {
Q_NAMESPACE
QML_ELEMENT

enum Action {
    // The forms: the device form (Ctrl+N), the customer form (Ctrl+A), the spare-part form
    // (the Spare Parts section's plus button and Ctrl+I), the technician form.
    AddDevice,
    AddCustomer,
    AddInventoryItem,
    AddTechnician,
    // The plus button of the section shown: the device form on Devices, the spare-part form
    // on Spare Parts.
    PrimaryAdd,
    // A ticket's details page; the argument is the device's id.
    OpenDevice,
    // Copies the tracking link of the device the argument names.
    CopyTrackingLink,
    // The devices list with the search emptied, every date, and the argument's view: a status
    // code ("showDevices:2") or one of the views over every status (kOverdueDevices,
    // kDevicesScheduledToday).
    ShowDevices,
    // The warranties list with the search emptied, the active warranties.
    ShowActiveWarranties,
    // The stock: the products and sales, the product locations (Ctrl+7), the categories.
    OpenStorehouse,
    OpenProductLocations,
    OpenInventoryCategories,
    // The sheets the Spare Parts section hosts over any section: the stock alerts (the
    // header's bell, Ctrl+9), the part forms of its header and its "more" menu.
    LowStockAlerts,
    RecordPurchase,
    SellPart,
    RecordDamage,
    InventoryMore,
    // The expenses (Ctrl+E), debts (Ctrl+8, the quick control) and installments pages as pages
    // of their own, as the overflow menu opens them.
    OpenExpenses,
    OpenDebts,
    OpenInstallments,
    // The technicians directory's edit form and deletion of one technician, with the
    // technician's name and phone (see withArguments).
    EditTechnicianProfile,
    DeleteTechnicianProfile,
    // The roadmap pane and the rates.
    RefreshRoadmap,
    OpenRoadmapSheet,
    OpenTivranoBorsa,
    // Settings and support.
    OpenSettings,
    OpenDesktopUpdateSettings,
    OpenSupport,
    ContactSupport,
    OpenCompatibility,
    OpenWhatsAppCenter,
    OpenOnlineStore,
    // The header's print pills.
    PrintStatistics,
    PrintAllDevices,
    PrintAllCustomers,
};
Q_ENUM_NS(Action)

// "addDevice", "lowStockAlerts"...; blank for a value outside the enum.
QString name(Action action);
// The action with its argument, as the shell is asked to run it ("openDevice:42").
QString withArgument(Action action, const QString& argument);
// The action with several arguments ("editTechnicianProfile:Rebin:0770..."), each
// percent-encoded so that a ":" inside one keeps them apart; `arguments` takes them back out
// of what the handler is given.
QString withArguments(Action action, const QStringList& arguments);
QStringList arguments(const QString& argument);

// The views of ShowDevices over every status.
inline const QString kOverdueDevices = QStringLiteral("overdue");
inline const QString kDevicesScheduledToday = QStringLiteral("scheduledToday");

} // namespace ShellAction
