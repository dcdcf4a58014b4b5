#pragma once

#include "data/inventory_records.h"
#include "data/retail_records.h"
#include "data/ticket_records.h"

#include <QtCore/QString>
#include <QtGui/QRgb>

#include <functional>
#include <optional>
#include <vector>

// One figure card of the desktop metrics strip: label, value already formatted, icon, colour.
struct DesktopMetric
{
    QString label;
    QString value;
    QString icon;
    QRgb color = 0;
};

// What the strip reads. Figures of subsystems that are not built yet (profits, retail sales)
// are none and show as a dash rather than as a made-up zero.
struct DesktopMetricsInput
{
    const std::vector<DeviceModel>& devices;
    const std::vector<DevicePaymentModel>& payments;
    const std::vector<CustomerModel>& customers;
    const std::vector<InventoryItemModel>& items;
    const std::vector<RetailProductModel>& products;
    std::function<QString(double)> formatMoney;
    std::function<QString(const QString& ar, const QString& en)> tr;
    std::optional<double> todayProfit;
    std::optional<double> monthProfit;
    std::optional<double> todayRetailRevenue;
    std::optional<double> todayRetailProfit;
    qint64 nowMs = 0;
};

// The four figures of a section (0 Home ... 5 Cashier; any other index reads as the Cashier).
std::vector<DesktopMetric> desktopMetricsForIndex(int index, const DesktopMetricsInput& input);

// The most frequent trimmed, non-empty text among the tickets and how often it occurs; none
// without any. Ties keep the text met first.
struct TopEntry
{
    QString text;
    int count = 0;
};
std::optional<TopEntry> topIssue(const std::vector<DeviceModel>& devices);
std::optional<TopEntry> topDeviceModel(const std::vector<DeviceModel>& devices);

// Customers whose open tickets (every status but Not repaired) still owe more than 0.001,
// matched on the exact phone.
int customersWithDueCount(const std::vector<CustomerModel>& customers, const std::vector<DeviceModel>& devices,
                          const std::vector<DevicePaymentModel>& payments);
