#pragma once

#include "data/ticket_records.h"

#include <QtCore/QString>

class WorkshopController;

// A customer's whole statement: the summary, every ticket with its money, payments, damaged
// parts and plans, every cashier sale with its lines, every installment plan with its
// payments, every collection receipt with the tickets it paid and every external debt with
// its payments, in the report text form. A ticket's lock code or pattern is never written.
QString buildCustomerReportMessage(const WorkshopController& workshop, const CustomerModel& customer);
