#pragma once

#include "data/inventory_records.h"
#include "data/receivables_records.h"
#include "data/record_codes.h"
#include "data/retail_records.h"
#include "data/ticket_records.h"

#include <QtCore/QString>

#include <algorithm>
#include <variant>
#include <vector>

// One open balance of the debts list: a delivered ticket not fully paid, a part sale or a
// cashier sale with money owing, or an active external debt. Never stored; rebuilt from the
// loaded lists at every reload.
struct DebtEntry
{
    using Source = std::variant<DeviceModel, InventorySaleModel, RetailSaleModel, ExternalDebtModel>;

    DebtSourceType sourceType = DebtSourceType::Device;
    QString reference;   // ticket id, receipt number, or "EXT-" and the external debt's id
    QString partyName;   // as stored on the source, untrimmed
    QString partyPhone;  // as stored on the source, untrimmed
    QString title;
    QString subtitle;
    double totalAmount = 0.0;      // as recorded on the source
    double paidAmount = 0.0;       // as recorded on the source
    double remainingAmount = 0.0;  // always above 0.001
    qint64 dateMs = 0;
    Source sourceRecord;
};

// One customer's group of open balances for a reminder, by the digits of the international
// number.
struct DebtReminderTarget
{
    QString customerPhone;  // digits only
    QString customerName;   // may be empty
    std::vector<DebtEntry> entries;

    double remainingAmount() const
    {
        double sum = 0.0;
        for (const DebtEntry& e : entries)
            sum += e.remainingAmount;
        return sum;
    }
    double totalAmount() const
    {
        double sum = 0.0;
        for (const DebtEntry& e : entries)
            sum += e.totalAmount;
        return sum;
    }
    qint64 latestDateMs() const
    {
        qint64 latest = 0;
        for (const DebtEntry& e : entries)
            latest = std::max(latest, e.dateMs);
        return latest;
    }
};
