#pragma once

#include "data/receivables_records.h"

#include <QtCore/QString>

// The text of a plan's printed installment history, as the installments build it; provided by
// the receivables module for the report prints below it.
class InstallmentHistoryText
{
public:
    virtual ~InstallmentHistoryText() = default;
    virtual QString buildInstallmentHistoryReportMessage(const InstallmentPlanModel& plan) const = 0;
};
