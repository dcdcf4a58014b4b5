#pragma once

#include "data/inventory_records.h"
#include "data/receivables_records.h"
#include "data/record_codes.h"
#include "data/retail_records.h"
#include "data/ticket_records.h"

#include <QtCore/QString>

#include <algorithm>
#include <vector>

// One open balance of the debts list: a delivered ticket not fully paid, a part sale or a
// cashier sale with money owing, or an active external debt. Never stored; rebuilt from the
// loaded lists at every reload.
struct DebtEntry
{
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
    // The row id of the ticket, sale or external debt (0 for one never stored). An action reads
    // the record itself from the loaded lists, so that building the list copies no record.
    qint64 sourceId = 0;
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
