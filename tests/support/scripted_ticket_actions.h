/*
 * Stands in for the features a ticket page can reach by forwarding each call to a std::function
 * the test sets. actions() picks its pointers from the routines set at that moment, while the
 * overrides look at their routine again on each call. The pointers lead back to this object, so it
 * must outlive the use of the TicketActions it gave out.
 */
#pragma once

#include "cloud/rules/tracking_links.h"
#include "inventory/pickers/ticket_stock_pages.h"
#include "receivables/rules/customer_calls.h"
#include "settings/directories/technicians_page.h"
#include "tickets/ticket_actions.h"
#include "whatsapp/messages/ticket_chats.h"

#include <functional>

// The features a ticket page reaches, each answering as a test writes it. `actions()` hands the
// tickets only the ones a routine was written for: a feature left empty is one not composed.
struct ScriptedTicketActions final : CustomerCalls, TicketStockPages, TechniciansPage, TrackingLinks, TicketChats
{
    std::function<void(const QString& phone)> callCustomer;
    std::function<void()> openInventoryPage;
    std::function<QCoro::Task<void>(const DeviceModel&)> openDeviceDamageForm;
    std::function<void()> openTechniciansManagementPage;
    std::function<QString(const QString& ticketId)> buildTrackingPublicUrl;
    std::function<void(const DeviceModel&)> contactCustomerWhatsApp;

    // The stock pages are handed out when either of their two routines is set, so with only
    // openInventoryPage written the damage form can still be called and does nothing.
    TicketActions actions()
    {
        return {callCustomer ? static_cast<CustomerCalls*>(this) : nullptr,
                openInventoryPage || openDeviceDamageForm ? static_cast<TicketStockPages*>(this) : nullptr,
                openTechniciansManagementPage ? static_cast<TechniciansPage*>(this) : nullptr,
                buildTrackingPublicUrl ? static_cast<TrackingLinks*>(this) : nullptr,
                contactCustomerWhatsApp ? static_cast<TicketChats*>(this) : nullptr};
    }

    void call(const QString& phone) override
    {
        if (callCustomer)
            callCustomer(phone);
    }
    void openPartsPage() override
    {
        if (openInventoryPage)
            openInventoryPage();
    }
    QCoro::Task<void> openDamageForm(const DeviceModel& ticket) override
    {
        // The caller gets a task it can await in both cases: one that ends at once when there is
        // no routine, else the routine's own, passed on unchanged.
        if (!openDeviceDamageForm)
            return []() -> QCoro::Task<void> { co_return; }();
        return openDeviceDamageForm(ticket);
    }
    void openManagementPage() override
    {
        if (openTechniciansManagementPage)
            openTechniciansManagementPage();
    }
    QString publicUrl(const QString& ticketId) const override
    {
        return buildTrackingPublicUrl ? buildTrackingPublicUrl(ticketId) : QString();
    }
    void openStatusChat(const DeviceModel& ticket) override
    {
        if (contactCustomerWhatsApp)
            contactCustomerWhatsApp(ticket);
    }
};
