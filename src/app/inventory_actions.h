#pragma once

#include "data/ticket_records.h"

#include <QCoro/QCoroTask>

class InventoryOperations;

// The opener a ticket's details page runs (the controller's openDeviceDamageForm hook): the
// damage form for the ticket with the spare part its names point to, or the notice when there
// is nothing to write off; done when the form closes.
QCoro::Task<void> openDeviceDamageForm(InventoryOperations& operations, DeviceModel device);

// Hands the spare parts' work to the controller's hooks and the shell's actions: the stock
// codes filled after each reload, the spare-parts page the device form opens, the part form
// of the shell's plus button and Ctrl+I, the credit payment of a part sale the debts page
// records, the damage form of a ticket's details page, and the shell actions the spare
// parts raise.
void registerInventoryActions(InventoryOperations& operations);
