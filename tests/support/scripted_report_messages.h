#pragma once

#include "reports/rules/report_messages.h"

#include <functional>

// The reports' texts as a test writes them; a routine left empty gives an empty text.
struct ScriptedReportMessages final : ReportMessages
{
    std::function<QString(const CustomerModel&)> buildCustomerReportMessage;
    std::function<QString()> buildCashierStockShortageReportMessage;

    QString customerReport(const CustomerModel& customer) const override
    {
        return buildCustomerReportMessage ? buildCustomerReportMessage(customer) : QString();
    }
    QString cashierStockShortageReport() const override
    {
        return buildCashierStockShortageReportMessage ? buildCashierStockShortageReportMessage() : QString();
    }
};
