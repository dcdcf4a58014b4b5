#pragma once

#include "data/inventory_records.h"
#include "data/record_rows.h"
#include "data/retail_records.h"
#include "data/ticket_paid_sums.h"
#include "data/ticket_records.h"
#include "reports/rules/dashboard_counts.h"

#include <QtCore/QString>
#include <QtGui/QRgb>

#include <functional>
#include <optional>
#include <span>
#include <vector>

// One figure card of the desktop metrics strip: label, value already formatted, icon, colour.
struct DesktopMetric
{
    QString label;
    QString value;
    QString icon;
    QRgb color = 0;
};

// What the strip's tiles of every section show, computed once per change of the lists they
// read; laying the tiles out of a section then walks no list. A figure that is none shows as a
// dash rather than as a made-up zero.
struct DesktopFigures
{
    qint64 deviceCount = 0;
    int inRepair = 0;
    int ready = 0;
    int overdue = 0;
    int warrantyActive = 0;
    int scheduledToday = 0;
    qint64 customerCount = 0;
    double totalRemaining = 0.0;
    int customersWithDue = 0;
    double inventoryValue = 0.0;
    qint64 lowStockCount = 0;
    std::optional<TopStat> topIssue;
    std::optional<TopStat> topDevice;
    qint64 retailProductCount = 0;
    qint64 lowRetailStockCount = 0;
    std::optional<double> todayProfit;
    std::optional<double> monthProfit;
    std::optional<double> todayRetailRevenue;
    std::optional<double> todayRetailProfit;
};

// The lists the figures are read from.
struct DesktopMetricsInput
{
    std::span<const DeviceModel> devices;
    std::span<const DevicePaymentModel> payments;
    std::span<const CustomerModel> customers;
    std::span<const InventoryItemModel> items;
    std::span<const RetailProductModel> products;
    qint64 nowMs = 0;
    // The payments summed per ticket, when the caller keeps them; else summed here.
    const TicketPaidSums* paidSums = nullptr;
};

// Every figure but the four profit and sales ones, which the caller adds.
DesktopFigures desktopFigures(const DesktopMetricsInput& input);

struct DesktopMetricTexts
{
    std::function<QString(double)> formatMoney;
    std::function<QString(const QString& ar, const QString& en)> tr;
};
// The four tiles of a section (0 Home ... 5 Cashier; any other index reads as the Cashier).
std::vector<DesktopMetric> desktopMetricsForIndex(int index, const DesktopFigures& figures,
                                                  const DesktopMetricTexts& texts);

// Customers whose open tickets (every status but Not repaired) still owe more than 0.001,
// matched on the exact phone.
int customersWithDueCount(RecordSpan<CustomerModel> customers, RecordSpan<DeviceModel> devices,
                          RecordSpan<DevicePaymentModel> payments);
