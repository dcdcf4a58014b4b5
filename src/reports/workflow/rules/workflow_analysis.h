#pragma once

#include "data/inventory_records.h"
#include "data/record_rows.h"
#include "data/retail_records.h"
#include "data/ticket_records.h"
#include "retail/engine/retail_sale_figures.h"

#include <QtCore/QDateTime>
#include <QtCore/QMetaType>
#include <QtCore/QString>

#include <functional>
#include <optional>
#include <span>
#include <vector>

// The local workflow analysis: delivery risk and urgency of every open ticket, one execution
// order for the day, the tickets that order makes late today, the technicians' load against
// the working hours left, at most three moves of tickets, and the restocking and cashier
// suggestions. Pure functions of one copy of the lists (WorkflowInput), so the analysis can run
// away from the interface thread while the lists go on changing.

// One open ticket in the day's order.
struct WorkflowRiskEntry
{
    DeviceModel device;
    double riskPercent = 1.0;          // 1..100
    int priorityScore = 1;             // 1..100
    bool predictedDelayed = false;     // late today in the planned order
    bool partAvailable = true;         // in stock, or the ticket names no part
    int estimatedMinutes = 0;
    std::optional<qint64> hoursToDue;  // whole hours, negative when past; none without a due time
    double expectedNetProfit = 0.0;
    QString reasonsAr;                 // up to three reasons joined by " • "
    QString reasonsEn;
};

struct WorkflowReassignmentSuggestion
{
    QString ticketId;
    QString fromTechnician;
    QString toTechnician;
    QString reasonAr;
    QString reasonEn;
};

// A technician's open work against the minutes left today (inside the analysis only).
struct WorkflowTechLoadSnapshot
{
    QString technicianName;
    int loadMinutes = 0;
    int overloadMinutes = 0;
};

struct WorkflowCashierSuggestion
{
    int priority = 1;  // 1..100
    bool critical = false;
    QString titleAr;
    QString titleEn;
    QString messageAr;
    QString messageEn;
};

struct WorkflowInventorySuggestion
{
    QString itemName;
    qint64 availableQuantity = 0;
    int openDemand = 0;
    int expectedUsage = 0;
    int usageWindowDays = 14;
    int suggestedOrder = 0;  // 0..99,999
    int urgency = 1;         // 1..100
    bool critical = false;
    QString reasonAr;
    QString reasonEn;
};

struct WorkflowOrchestratorResult
{
    std::vector<WorkflowRiskEntry> riskEntries;
    std::vector<WorkflowReassignmentSuggestion> reassignments;
    std::vector<WorkflowInventorySuggestion> inventorySuggestions;
    std::vector<WorkflowCashierSuggestion> cashierSuggestions;
    int predictedDelayedCount = 0;
    QString summaryAr;
    QString summaryEn;
    qint64 generatedAtMs = 0;
};
Q_DECLARE_METATYPE(WorkflowOrchestratorResult)

// A ticket that names a part, as the demand count reads it.
struct WorkflowPartTicket
{
    QString partName;
    qint64 status = 0;
    qint64 createdAt = 0;
};

// A cashier sale line, as the sold quantities read it.
struct WorkflowSaleLine
{
    qint64 saleId = 0;
    qint64 productId = 0;
    qint64 quantity = 0;
};

// Everything one analysis reads, copied from the lists at its start.
struct WorkflowInput
{
    qint64 nowMs = 0;
    std::vector<DeviceModel> openDevices;            // open tickets, in list order
    std::vector<WorkflowPartTicket> partTickets;     // tickets naming a part, open or of the last 45 days
    std::vector<InventoryItemModel> inventoryItems;
    std::vector<RetailProductModel> retailProducts;
    bool hasRetailSales = false;
    std::vector<RetailSaleModel> windowSales;        // the sales of every window the cashier reads
    RetailSaleFigures::ReturnSumsBySale returnSums;  // of those sales
    std::vector<WorkflowSaleLine> saleLines;         // the lines of those sales
    // Texts stored in the language of the run.
    QString unassignedText;
    QString nextAvailableText;
    std::function<QString(double)> formatMoney;
};

// The copy one analysis works on: only what it reads, so that taking it stays short.
WorkflowInput workflowInputFrom(qint64 nowMs, RecordSpan<DeviceModel> devices,
                                RecordSpan<InventoryItemModel> items,
                                RecordSpan<RetailProductModel> products,
                                RecordSpan<RetailSaleModel> sales,
                                RecordSpan<RetailSaleReturnModel> returns,
                                RecordSpan<RetailSaleItemModel> saleItems);

WorkflowOrchestratorResult buildLocalWorkflowOrchestratorResult(const WorkflowInput& input);

// The parts of the analysis, for the views and the tests.
int estimateWorkMinutes(const DeviceModel& device);
int remainingWorkMinutesToday(const QDateTime& t);
double expectedNetProfit(const DeviceModel& device);
// Whole hours from now to the due time (1 ms counts as 1 hour), at most 10,000, negative
// when past; none without a due time.
std::optional<qint64> hoursToDue(const DeviceModel& device, qint64 nowMs);

// The best spare part for a ticket's part name: 100 for an equal name or SKU, 80 when the
// name holds the query or the query the name, 70 when the SKU does; the first of the best.
// Built once per analysis over the items, with the answers kept per query.
class InventoryPartMatcher
{
public:
    explicit InventoryPartMatcher(RecordSpan<InventoryItemModel> items);
    // Position in the items; none when nothing scores.
    std::optional<size_t> match(const QString& partName) const;
    static int score(const QString& query, const QString& name, const QString& sku);

private:
    struct Keys
    {
        QString name;
        QString sku;
    };
    std::vector<Keys> m_keys;
    mutable QHash<QString, std::optional<size_t>> m_answers;
};

// One open ticket's entry before the day's plan: risk, reasons and priority, with the
// largest expected profit of the open tickets as the value scale.
WorkflowRiskEntry assessOpenTicket(const DeviceModel& device, qint64 nowMs, double maxProfit,
                                   const InventoryPartMatcher& matcher, RecordSpan<InventoryItemModel> items);

std::vector<WorkflowCashierSuggestion> buildCashierSuggestions(const WorkflowInput& input);
std::vector<WorkflowInventorySuggestion> buildInventorySuggestions(const WorkflowInput& input,
                                                                   const InventoryPartMatcher& matcher);
