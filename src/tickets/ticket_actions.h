#pragma once

#include "data/ticket_records.h"

#include <QCoro/QCoroTask>

#include <QtCore/QString>

#include <functional>

// What the ticket pages hand to features above them, each installed by that feature's module:
// a phone call (customers), the damaged-part form for the ticket, done when the form closes
// (inventory), the spare-parts and technicians pages, the public tracking link (cloud) and a
// chat with the ticket's customer opened on its status message (whatsapp).
// Left empty, the button says the feature is not there yet (the link is empty).
struct TicketActions
{
    std::function<void(const QString& phone)> callCustomer;
    std::function<QCoro::Task<void>(const DeviceModel&)> openDeviceDamageForm;
    std::function<void()> openInventoryPage;
    std::function<void()> openTechniciansManagementPage;
    std::function<QString(const QString& ticketId)> buildTrackingPublicUrl;
    std::function<void(const DeviceModel&)> contactCustomerWhatsApp;
};
