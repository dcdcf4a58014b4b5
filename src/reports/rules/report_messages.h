#pragma once

#include "data/ticket_records.h"

#include <QtCore/QString>

// The texts of the printed reports whose figures the reports feature builds: a customer's
// report and the cashier's stock shortage report. The reports module provides them for the
// prints below it; a version without the reports has none and the print says so.
class ReportMessages
{
public:
    virtual ~ReportMessages() = default;
    virtual QString customerReport(const CustomerModel& customer) const = 0;
    virtual QString cashierStockShortageReport() const = 0;
};
