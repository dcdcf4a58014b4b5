#pragma once

#include "data/receivables_records.h"
#include "data/ticket_records.h"

#include <QtCore/QString>

#include <functional>

// The texts of the plain-text reports whose figures belong to features above printing: the
// customer report (reports) and the installment history (receivables). Each is installed by
// its feature's module; left empty, the print says the report is not there yet.
struct PrintedReportTexts
{
    std::function<QString(const CustomerModel&)> buildCustomerReportMessage;
    std::function<QString(const InstallmentPlanModel&)> buildInstallmentHistoryReportMessage;
};
