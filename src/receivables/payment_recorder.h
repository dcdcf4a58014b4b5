#pragma once

#include "data/inventory_records.h"
#include "data/receivables_records.h"
#include "data/retail_records.h"
#include "data/ticket_records.h"

// A later payment on a balance another feature owns, as the debts page takes it: the owner of
// the record checks the payment against its stored row, writes it along its own road and says
// every outcome itself. Each owner provides its kind from its module; the debts page takes
// those composed, and a kind nobody provides says it is not available.
template <class Record>
class PaymentRecorder
{
public:
    virtual ~PaymentRecorder() = default;
    // True when the payment was recorded. The record is the caller's copy: the payment's
    // reload replaces the lists it was read from.
    virtual bool recordPayment(const Record& record, double amount) = 0;
};

// The kinds of balance the debts page takes payments on for their owners: a ticket's (the
// tickets), a part sale's (the spare parts), a cashier sale's (retail), and a plan's balance,
// paid as one installment (the installments).
using TicketPaymentRecorder = PaymentRecorder<DeviceModel>;
using PartSalePaymentRecorder = PaymentRecorder<InventorySaleModel>;
using RetailSalePaymentRecorder = PaymentRecorder<RetailSaleModel>;
using InstallmentPaymentRecorder = PaymentRecorder<InstallmentPlanModel>;

// The recorder of an owner whose operation `Pay` records the payment.
template <class Owner, class Record, bool (Owner::*Pay)(const Record&, double)>
class OwnerPaymentRecorder final : public PaymentRecorder<Record>
{
public:
    explicit OwnerPaymentRecorder(Owner& owner) : m_owner(owner) {}
    bool recordPayment(const Record& record, double amount) override { return (m_owner.*Pay)(record, amount); }

private:
    Owner& m_owner;
};
