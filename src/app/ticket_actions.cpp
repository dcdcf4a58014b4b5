/*
 * Registers what the ticket feature adds to the shell: the pages behind its entries, the tracking
 * link handler and the controller's migration hook. The lambdas keep references, so the operations
 * and their workshop must outlive these registrations.
 */
#include "app/ticket_actions.h"

#include "core/workshop_controller.h"
#include "shell/shell_entries.h"
#include "tickets/ticket_migration.h"
#include "tickets/ticket_operations.h"

void registerTicketActions(TicketOperations& operations)
{
    WorkshopController& workshop = operations.workshop();
    workshop.hooks().migrateExistingDataIfNeeded = [&workshop] { TicketMigration::migrateExistingDataIfNeeded(workshop); };
    // The canvas the devices section shows in place of its empty state.
    ShellActionPages::set(QStringLiteral("devicesSection"), QStringLiteral("qrc:/Korvanta/Tickets/DesktopDevicesCanvas.qml"));
    ShellActionPages::set(ShellActions::kAddDevice, QStringLiteral("qrc:/Korvanta/Tickets/DeviceFormPage.qml"));
    // Opened with the ticket's row id ("openDevice:42").
    ShellActionPages::set(QStringLiteral("openDevice"), QStringLiteral("qrc:/Korvanta/Tickets/DeviceDetailsPage.qml"));
    // The argument is the ticket's id as text: "42" is passed on as 42, while text that is not a
    // number returns false without calling the operations.
    ShellActionHandlers::set(QStringLiteral("copyTrackingLink"), [&operations](const QString& argument) {
        bool ok = false;
        const double id = argument.toDouble(&ok);
        return ok && operations.copyTrackingLinkForDevice(id);
    });
}
