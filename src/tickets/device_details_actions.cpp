/*
 * Carries out the buttons of the ticket details page by handing the current ticket to the print,
 * stock, chat or call feature. Except for the tracking link, an action first looks up its feature
 * pointer through operations() and passes it with a lambda to runWithTicket, which decides between
 * doing nothing, showing a notice and running the lambda. Prints and the damage form are
 * coroutines started through fireAndLog, while chats and calls run directly and log their own
 * exceptions.
 */
#include "tickets/device_details_actions.h"

#include "core/fire_and_log.h"
#include "core/workshop_controller.h"
#include "inventory/pickers/ticket_stock_pages.h"
#include "receivables/rules/customer_calls.h"
#include "tickets/device_details_state.h"
#include "tickets/ticket_operations.h"
#include "whatsapp/messages/ticket_chats.h"

#include <QtCore/QDebug>

namespace {

// The damaged-part form started from a button: its outcome is its own to report, so a failure
// only reaches the log. The form takes the ticket by reference, so the ticket is copied into
// this frame, which outlives the page.
QCoro::Task<void> openDamageForm(TicketStockPages* stock, DeviceModel device)
{
    co_await stock->openDamageForm(device);
}

// One print of the ticket's, its copy kept for as long as the print runs.
QCoro::Task<void> callTicketPrint(TicketPrints* prints, QCoro::Task<void> (TicketPrints::*print)(const DeviceModel&),
                                  DeviceModel device)
{
    // The member pointer lets receipt, label and sharing go through this one coroutine.
    co_await (prints->*print)(device);
}

} // namespace

DeviceDetailsActions::DeviceDetailsActions(DeviceDetailsState& details) : QObject(&details), m_details(details) {}

TicketOperations* DeviceDetailsActions::operations() const
{
    return m_details.operations();
}

// The checks run in this order because the notice is shown by the operations object: without
// operations or a ticket the call ends silently, and a missing feature is reported only when there
// is a ticket.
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
    // The lambda receives a reference to a local copy that is gone once this method returns. Work
    // that goes on later must own its ticket, as the coroutines above do by taking DeviceModel by
    // value.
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
    TicketStockPages* stock = operations() ? operations()->actions().stock : nullptr;
    runWithTicket(stock != nullptr, [stock](const DeviceModel& d) {
        fireAndLog(openDamageForm(stock, d), QStringLiteral("Damaged-part form"));
    });
}

// There is no separate feature pointer to test here, so runWithTicket is bypassed and a missing
// ticket or operations object simply ends the call.
void DeviceDetailsActions::copyTrackingLink()
{
    if (const auto device = m_details.currentDevice(); device && operations())
        operations()->copyTrackingLink(*device);
}

void DeviceDetailsActions::contactWhatsApp()
{
    TicketChats* chats = operations() ? operations()->actions().chats : nullptr;
    runWithTicket(chats != nullptr, [chats](const DeviceModel& d) {
        // An exception stops here as a log line, so it does not travel out of a method invoked
        // from QML.
        try {
            chats->openStatusChat(d);
        } catch (const std::exception& e) {
            qWarning().noquote() << "Opening WhatsApp failed:" << e.what();
        }
    });
}

void DeviceDetailsActions::callCustomer()
{
    CustomerCalls* calls = operations() ? operations()->actions().calls : nullptr;
    runWithTicket(calls != nullptr, [calls](const DeviceModel& d) {
        try {
            calls->call(d.customerPhone);
        } catch (const std::exception& e) {
            qWarning().noquote() << "Calling failed:" << e.what();
        }
    });
}

void DeviceDetailsActions::callTechnician()
{
    CustomerCalls* calls = operations() ? operations()->actions().calls : nullptr;
    runWithTicket(calls != nullptr, [calls](const DeviceModel& d) {
        // A blank technician number ends the call quietly, unlike a missing call feature, which
        // shows the notice.
        if (d.technicianPhone.trimmed().isEmpty())
            return;
        try {
            calls->call(d.technicianPhone.trimmed());
        } catch (const std::exception& e) {
            qWarning().noquote() << "Calling failed:" << e.what();
        }
    });
}
