#include "tickets/tickets_module.h"

#include "core/workshop_controller.h"
#include "modularity/home_tile_targets.h"
#include "tickets/ticket_migration.h"
#include "tickets/ticket_operations.h"
#include "tickets/tickets_sorani.h"

void TicketsModule::prepare(AppContext& context)
{
    context.addSoraniDictionary(ticketsSoraniEntries());
}

void TicketsModule::provide(AppContext& context)
{
    TicketOperations& operations = context.make<TicketOperations>(context.workshop());
    context.publish(operations);
    if (!context.platform().ticketDocumentsDirectory.isEmpty())
        operations.setDocumentsDirectory(context.platform().ticketDocumentsDirectory);
}

void TicketsModule::connect(AppContext& context)
{
    WorkshopController& workshop = context.workshop();
    TicketOperations& operations = *context.find<TicketOperations>();
    if (context.platform().bringsInOlderData) {
        workshop.hooks().beforeFirstLoad.join(QStringLiteral("migrateExistingDataIfNeeded"), [&workshop] {
            TicketMigration::migrateExistingDataIfNeeded(workshop);
        });
        context.atEnd([&workshop] { workshop.hooks().beforeFirstLoad.leave(QStringLiteral("migrateExistingDataIfNeeded")); });
    }
    // The canvas the devices section shows in place of its empty state.
    context.addShellSection(QStringLiteral("devicesSection"), QStringLiteral("qrc:/Korvanta/Tickets/DesktopDevicesCanvas.qml"));
    context.addShellPage(ShellActions::kAddDevice, QStringLiteral("qrc:/Korvanta/Tickets/DeviceFormPage.qml"));
    // Opened with the ticket's row id ("openDevice:42").
    context.addShellPage(QStringLiteral("openDevice"), QStringLiteral("qrc:/Korvanta/Tickets/DeviceDetailsPage.qml"));
    context.addShellHandler(QStringLiteral("copyTrackingLink"), [&operations](const QString& argument) {
        bool ok = false;
        const double id = argument.toDouble(&ok);
        return ok && operations.copyTrackingLinkForDevice(id);
    });
    context.setShellEntryPage(QStringLiteral("warranties"), QStringLiteral("qrc:/Korvanta/Tickets/WarrantiesPage.qml"));
    // The home canvas's summary tiles set the devices' and warranties' filters they stand for.
    HomeTileTargets& tiles = HomeTileTargets::instance();
    tiles.showDevices = [&operations](HomeTileTargets::DeviceView view, int status) {
        using Special = TicketOperations::DeviceSpecialFilter;
        operations.setDeviceSearchQuery(QString());
        operations.setDeviceStatusFilter(view == HomeTileTargets::DeviceView::Status ? status : -1);
        operations.setDeviceDateFilter(TicketOperations::DateFilter::All);
        operations.setDeviceSpecialFilter(view == HomeTileTargets::DeviceView::Overdue          ? Special::Overdue
                                          : view == HomeTileTargets::DeviceView::ScheduledToday ? Special::ScheduledToday
                                                                                                : Special::None);
    };
    tiles.showActiveWarranties = [&operations] {
        operations.setWarrantySearchQuery(QString());
        operations.setWarrantyFilter(TicketOperations::WarrantyFilter::Active);
    };
    context.atEnd([] { HomeTileTargets::instance() = {}; });
}
