/*
 * Wires the tickets into the application in three stages. prepare hands over the Sorani texts,
 * provide builds the ticket operations and publishes them beside two thin adapters, and connect
 * looks up what other features offer and registers the shell's pages, handlers, panes and home
 * figures. connect dereferences the operations it finds in the context, so provide has to run
 * first on the same context. The callbacks registered here hold references to the workshop or the
 * operations and read the lists when they are called, so both objects must outlive them.
 */
#include "tickets/tickets_module.h"

#include "cloud/rules/tracking_links.h"
#include "core/workshop_controller.h"
#include "inventory/pickers/ticket_stock_pages.h"
#include "modularity/home_figures.h"
#include "platform/clock.h"
#include "receivables/rules/customer_calls.h"
#include "reports/rules/dashboard_counts.h"
#include "settings/directories/technicians_page.h"
#include "tickets/ticket_migration.h"
#include "tickets/ticket_operations.h"
#include "tickets/ticket_photos.h"
#include "tickets/rules/ticket_ids.h"
#include "tickets/rules/ticket_rules.h"
#include "tickets/tickets_sorani.h"
#include "whatsapp/messages/ticket_chats.h"

namespace {

// The tickets' photo files for the features that delete tickets themselves.
class StoredTicketPhotos final : public TicketPhotos
{
public:
    explicit StoredTicketPhotos(const TicketOperations& tickets) : m_tickets(tickets) {}
    void deleteManagedImages(const QStringList& paths) const override { m_tickets.deleteManagedImages(paths); }

private:
    // A reference, so the operations have to outlive this adapter; provide makes them first and
    // passes them in.
    const TicketOperations& m_tickets;
};

// New ids from the tickets' generator, for the test print's sample ticket.
class GeneratedTicketIds final : public TicketIds
{
public:
    explicit GeneratedTicketIds(TicketOperations& tickets) : m_tickets(tickets) {}
    QString newTicketId() override { return m_tickets.generateTicketId(); }

private:
    TicketOperations& m_tickets;
};

// The home canvas's ticket figures, from the lists as they stand.
HomeTicketFigures homeTicketFigures(const WorkshopController& workshop, qint64 now, size_t newest, size_t agenda)
{
    // The counts and the newest rows come from this one list, and the time-based counts share the
    // caller's `now`, so the figures of one call agree with each other.
    const auto& devices = workshop.lists().tickets().devices();
    const auto& payments = workshop.lists().tickets().devicePayments();
    HomeTicketFigures out;
    out.ticketCount = int(devices.size());
    out.inRepair = inRepairCount(devices);
    out.ready = readyCount(devices);
    out.overdue = overdueCount(devices, now);
    out.warrantyActive = warrantyActiveCount(devices, now);
    out.scheduledToday = scheduledTodayCount(devices, now);
    // Takes rows from the front without sorting, so "newest" holds only while the list itself is
    // kept newest first. With 3 tickets and a limit of 5 it gives 3 rows; a limit of 0 gives none.
    for (size_t i = 0; i < devices.size() && i < newest; ++i) {
        const DeviceModel& d = devices[i];
        const TextPair status = deviceStatusLabel(d.status);
        // The row id travels as a double, which holds whole numbers exactly up to 2^53; a ticket
        // without an id goes out as 0.
        out.newest.push_back({double(d.id.value_or(0)), d.ticketId, d.customerName, d.deviceModel, {status.ar, status.en},
                              deviceStatusColor(d.status), remainingForDevice(d, payments)});
    }
    const auto tasks = upcomingTechnicianTasks(devices, now);
    for (size_t i = 0; i < tasks.size() && i < agenda; ++i) {
        const DeviceModel& d = tasks[i];
        // The scheduled time is dereferenced without a check, which relies on
        // upcomingTechnicianTasks returning only tickets that have one.
        out.agenda.push_back({double(d.id.value_or(0)), d.technicianName.trimmed(), d.deviceModel, d.customerName,
                              *d.technicianScheduledAt, isTechnicianTaskOverdue(d, now)});
    }
    return out;
}

} // namespace

void TicketsModule::prepare(AppContext& context)
{
    context.addSoraniDictionary(ticketsSoraniEntries());
}

void TicketsModule::provide(AppContext& context)
{
    // Made before the two adapters because both take the operations by reference.
    TicketOperations& operations = context.make<TicketOperations>(context.workshop());
    context.publish(operations);
    context.provide<TicketPhotos>(context.make<StoredTicketPhotos>(operations));
    context.provide<TicketIds>(context.make<GeneratedTicketIds>(operations));
    // An empty path is not passed on, so the operations then keep the directory they already had.
    if (!context.platform().ticketDocumentsDirectory.isEmpty())
        operations.setDocumentsDirectory(context.platform().ticketDocumentsDirectory);
}

void TicketsModule::connect(AppContext& context)
{
    WorkshopController& workshop = context.workshop();
    TicketOperations& operations = *context.find<TicketOperations>();
    // The prints and the actions below are looked up at this moment, so whoever supplies them must
    // have put them into the context before this runs.
    operations.setPrints(context.find<TicketPrints>());
    operations.setActions({context.find<CustomerCalls>(), context.find<TicketStockPages>(), context.find<TechniciansPage>(),
                           context.find<TrackingLinks>(), context.find<TicketChats>()});
    // Swaps the five pointers for an empty set, so the operations hold on to none of the other
    // features' objects after that point.
    context.atEnd([&operations] { operations.setActions({}); });
    if (context.platform().bringsInOlderData) {
        // The migration runs from the hook, not here, so this subscription has to be in place
        // before the first load.
        context.keep(workshop.hooks().beforeFirstLoad.subscribe(QStringLiteral("migrateExistingDataIfNeeded"), [&workshop] {
            TicketMigration::migrateExistingDataIfNeeded(workshop);
        }));
    }
    // The canvas the devices section shows in place of its empty state.
    context.addShellSection(QStringLiteral("devicesSection"), QStringLiteral("qrc:/Korvanta/Tickets/DesktopDevicesCanvas.qml"));
    context.addShellPage(ShellAction::AddDevice, QStringLiteral("qrc:/Korvanta/Tickets/DeviceFormPage.qml"));
    // Opened with the ticket's row id ("openDevice:42").
    context.addShellPage(ShellAction::OpenDevice, QStringLiteral("qrc:/Korvanta/Tickets/DeviceDetailsPage.qml"));
    context.addShellHandler(ShellAction::CopyTrackingLink, [&operations](const QString& argument) {
        bool ok = false;
        const double id = argument.toDouble(&ok);
        // "42" parses and goes on to the operations; "" or "abc" leaves `ok` false, and the
        // handler answers false without calling them.
        return ok && operations.copyTrackingLinkForDevice(id);
    });
    // The warranties' badge: those expiring soon and those expired, against the clock.
    const auto warranties = [&workshop] {
        // Read on each call, so the count can change with the passing of time even when no ticket
        // has changed.
        const qint64 now = Clock::instance().nowMs();
        return qint64(warrantiesNeedingAttentionCount(workshop.lists().tickets().devices(), now));
    };
    // `receiver` is the context object of the connection: Qt drops the connection when it is
    // destroyed, so `changed` is not called for a badge that is gone.
    const auto afterReload = [&workshop](QObject* receiver, const std::function<void()>& changed) {
        QObject::connect(workshop.lists().tickets().devicesModel(), &RecordListModel::contentChanged, receiver, changed);
    };
    // Taken by value so that the entry can be given its page and then moved into the context.
    for (ShellEntry entry : shellPanes(warranties, afterReload)) {
        if (entry.key == QLatin1String("warranties"))
            entry.page = QStringLiteral("qrc:/Korvanta/Tickets/WarrantiesPage.qml");
        context.addShellEntry(std::move(entry));
    }
    context.setHomeTickets({[&workshop](qint64 now, size_t newest, size_t agenda) {
        return homeTicketFigures(workshop, now, newest, agenda);
    }});
    // The home canvas's summary tiles set the devices' and warranties' filters they stand for.
    context.addShellHandler(ShellAction::ShowDevices, [&operations](const QString& view) {
        using Special = TicketOperations::DeviceSpecialFilter;
        bool isStatus = false;
        const int status = view.toInt(&isStatus);
        // A view is either a status number or one of the two named lists. Anything else is turned
        // down here, before the first setter, so an unknown view leaves the filters as they were.
        if (!isStatus && view != ShellAction::kOverdueDevices && view != ShellAction::kDevicesScheduledToday)
            return false;
        // The search and the date filter are cleared first, so that what was typed or picked
        // earlier does not narrow the list behind the tile.
        operations.filters()->setDeviceSearchQuery(QString());
        operations.filters()->setDeviceStatusFilter(isStatus ? status : -1);
        operations.filters()->setDeviceDateFilter(TicketOperations::DateFilter::All);
        // Status and special filter take turns: "2" gives status 2 with None, while the overdue
        // view gives status -1 with Overdue. Setting both on each call also clears what the
        // previous tile left behind.
        const Special special = view == ShellAction::kOverdueDevices          ? Special::Overdue
                                : view == ShellAction::kDevicesScheduledToday ? Special::ScheduledToday
                                                                              : Special::None;
        operations.filters()->setDeviceSpecialFilter(special);
        return true;
    });
    // The argument is ignored, as there is only one such view. An old search is cleared here too,
    // so the list can show the active warranties in full.
    context.addShellHandler(ShellAction::ShowActiveWarranties, [&operations](const QString&) {
        operations.filters()->setWarrantySearchQuery(QString());
        operations.filters()->setWarrantyFilter(TicketOperations::WarrantyFilter::Active);
        return true;
    });
}

std::vector<ShellEntry> TicketsModule::shellPanes(ShellCount warrantiesNeedingAttention, ShellFollow follow)
{
    using ShellEntries::place;
    // The warranties pane leads the Operations group after the receivables' panes; the home
    // canvas's first action records a repair (the device form, the page of kAddDevice).
    std::vector<ShellEntry> entries{
        ShellEntries::pane(40, "warranties", {QStringLiteral("الضمانات"), QStringLiteral("Warranties")}, "shield-check",
                           "#4C8BF5", "operations",
                           place({QStringLiteral("متابعة انتهاء ضمان الأجهزة"), QStringLiteral("Track device warranty expiry")},
                                 ShellBadges::uncapped(std::move(warrantiesNeedingAttention)))),
        ShellEntries::action(210, "newDevice", ShellAction::AddDevice, {QStringLiteral("جهاز جديد"), QStringLiteral("New Device")},
                             "smartphone", "#10B981", "", std::nullopt,
                             place({QStringLiteral("تسجيل صيانة"), QStringLiteral("Create repair")}, {}, 1)),
        // The customers' tracking link of every ticket, on the shell's own page.
        ShellEntries::pane(110, "tracking", {QStringLiteral("صفحة التتبع"), QStringLiteral("Tracking Page")}, "link", "#0891B2",
                           "communication",
                           place({QStringLiteral("رابط متابعة حالة الجهاز"), QStringLiteral("Customer repair tracking link")},
                                 ShellBadges::word(QStringLiteral("جديد"), QStringLiteral("New"))),
                           std::nullopt, ShellEntries::shellPage("DesktopTrackingPane.qml"))};
    // Relies on the warranties pane being first in the list above. An entry placed before it would
    // receive `follow` in its stead, and the warranties' badge would no longer be read again after
    // a reload.
    entries.front().follow = std::move(follow);
    return entries;
}
