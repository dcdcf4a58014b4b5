#include "tickets/device_details_actions.h"

#include "core/fire_and_log.h"
#include "core/workshop_controller.h"
#include "tickets/device_details_state.h"
#include "tickets/ticket_operations.h"

#include <QtCore/QDebug>

namespace {

// A seam's coroutine started from a button: its outcome is its own to report, so a failure
// only reaches the log. The hook takes the ticket by reference, so the hook and the ticket are
// copied into this frame, which outlives the page.
QCoro::Task<void> callTicketHook(std::function<QCoro::Task<void>(const DeviceModel&)> hook, DeviceModel device)
{
    co_await hook(device);
}

// One print of the ticket's, its copy kept for as long as the print runs.
QCoro::Task<void> callTicketPrint(TicketPrints* prints, QCoro::Task<void> (TicketPrints::*print)(const DeviceModel&),
                                  DeviceModel device)
{
    co_await (prints->*print)(device);
}

} // namespace

DeviceDetailsActions::DeviceDetailsActions(DeviceDetailsState& details) : QObject(&details), m_details(details) {}

TicketOperations* DeviceDetailsActions::operations() const
{
    return m_details.operations();
}

void DeviceDetailsActions::runWithTicket(bool available, const std::function<void(const DeviceModel&)>& run)
{
    TicketOperations* ops = operations();
    const auto device = m_details.currentDevice();
    if (!ops || !device)
        return;
    if (!available) {
        ops->showNotAvailableNotice();
        return;
    }
    run(*device);
}

void DeviceDetailsActions::printReceipt()
{
    TicketPrints* prints = operations() ? operations()->prints() : nullptr;
    runWithTicket(prints != nullptr, [prints](const DeviceModel& d) {
        fireAndLog(callTicketPrint(prints, &TicketPrints::printReceipt, d), QStringLiteral("Receipt printing"));
    });
}

void DeviceDetailsActions::printLabel()
{
    TicketPrints* prints = operations() ? operations()->prints() : nullptr;
    runWithTicket(prints != nullptr, [prints](const DeviceModel& d) {
        fireAndLog(callTicketPrint(prints, &TicketPrints::printDeviceLabel, d), QStringLiteral("Label printing"));
    });
}

void DeviceDetailsActions::shareReceiptPdf()
{
    TicketPrints* prints = operations() ? operations()->prints() : nullptr;
    runWithTicket(prints != nullptr, [prints](const DeviceModel& d) {
        fireAndLog(callTicketPrint(prints, &TicketPrints::shareReceiptPdf, d), QStringLiteral("Receipt sharing"));
    });
}

void DeviceDetailsActions::recordDamagedPart()
{
    const TicketActions* actions = operations() ? &operations()->actions() : nullptr;
    runWithTicket(actions && actions->openDeviceDamageForm, [actions](const DeviceModel& d) {
        fireAndLog(callTicketHook(actions->openDeviceDamageForm, d), QStringLiteral("Damaged-part form"));
    });
}

void DeviceDetailsActions::copyTrackingLink()
{
    if (const auto device = m_details.currentDevice(); device && operations())
        operations()->copyTrackingLink(*device);
}

void DeviceDetailsActions::contactWhatsApp()
{
    const TicketActions* actions = operations() ? &operations()->actions() : nullptr;
    runWithTicket(actions && actions->contactCustomerWhatsApp, [actions](const DeviceModel& d) {
        try {
            actions->contactCustomerWhatsApp(d);
        } catch (const std::exception& e) {
            qWarning().noquote() << "Opening WhatsApp failed:" << e.what();
        }
    });
}

void DeviceDetailsActions::callCustomer()
{
    const TicketActions* actions = operations() ? &operations()->actions() : nullptr;
    runWithTicket(actions && actions->callCustomer, [actions](const DeviceModel& d) {
        try {
            actions->callCustomer(d.customerPhone);
        } catch (const std::exception& e) {
            qWarning().noquote() << "Calling failed:" << e.what();
        }
    });
}

void DeviceDetailsActions::callTechnician()
{
    const TicketActions* actions = operations() ? &operations()->actions() : nullptr;
    runWithTicket(actions && actions->callCustomer, [actions](const DeviceModel& d) {
        if (d.technicianPhone.trimmed().isEmpty())
            return;
        try {
            actions->callCustomer(d.technicianPhone.trimmed());
        } catch (const std::exception& e) {
            qWarning().noquote() << "Calling failed:" << e.what();
        }
    });
}
