#pragma once

#include "data/receivables_records.h"
#include "data/ticket_records.h"

#include <QCoro/QCoroTask>

// The plain-text prints of the customers and the installment plans, provided by the printing
// feature. Each is done once the print has reported its own outcome; a feature built without
// printing has none (its buttons then say they are not there yet).
class ReceivablePrints
{
public:
    virtual ~ReceivablePrints() = default;
    // One collection receipt on the "receipts" printer.
    virtual QCoro::Task<void> printCustomerCollectionReceipt(CustomerCollectionReceiptModel receipt) = 0;
    // Whether the customer report has its text (the feature that writes it is composed).
    virtual bool hasCustomerReport() const = 0;
    virtual QCoro::Task<void> printCustomerReport(CustomerModel customer) = 0;
    virtual QCoro::Task<void> printInstallmentHistory(InstallmentPlanModel plan) = 0;
};
