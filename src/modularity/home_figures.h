#pragma once

#include "modularity/shell_registry.h"

#include <QtCore/QString>
#include <QtGui/QRgb>

#include <functional>
#include <vector>

// The figures of the home canvas, each part given by the feature whose rules compute it: the
// tickets give the ticket counts, the newest tickets and the technicians' agenda; the inventory
// gives the stock alerts and the parts' snapshot. The canvas formats and lays them out; a part
// no feature gave shows a dash and empty lists.

// A ticket as the newest tickets and the tracking pane list it.
struct HomeTicketRow
{
    double deviceId = 0;
    QString ticketId;
    QString customerName;
    QString deviceModel;
    ShellText status;
    QRgb statusColor = 0;
    double remaining = 0;  // what the customer still owes on it
};

// A technician's slot of the agenda.
struct HomeAgendaRow
{
    double deviceId = 0;
    QString technicianName;  // trimmed; blank when no one is assigned
    QString deviceModel;
    QString customerName;
    qint64 scheduledAt = 0;
    bool overdue = false;
};

struct HomeTicketFigures
{
    int ticketCount = 0;
    int inRepair = 0;
    int ready = 0;
    int overdue = 0;
    int warrantyActive = 0;
    int scheduledToday = 0;
    std::vector<HomeTicketRow> newest;  // newest first
    std::vector<HomeAgendaRow> agenda;  // soonest first
};

// An item that runs low, as the low-stock pane lists it.
struct HomeStockAlert
{
    QString name;
    QString sku;
    qint64 quantity = 0;
    qint64 minQuantity = 0;
    bool isRetailProduct = false;
};

// A spare part of the inventory card: the lowest against their minimum first.
struct HomeStockRow
{
    QString name;
    qint64 quantity = 0;
    qint64 minQuantity = 0;
};

struct HomeStockFigures
{
    int alertCount = 0;
    std::vector<HomeStockRow> lowest;
    qint64 totalQuantity = 0;  // of every spare part
    double stockValue = 0;
};

// What the tickets give: the figures at `nowMs`, with up to `newest` tickets and `agenda` slots.
struct HomeTickets
{
    std::function<HomeTicketFigures(qint64 nowMs, size_t newest, size_t agenda)> read;
};

// What the inventory gives: the figures with up to `lowest` parts, and every alert, built only
// when the pane reads them.
struct HomeStock
{
    std::function<HomeStockFigures(size_t lowest)> read;
    std::function<std::vector<HomeStockAlert>()> alerts;
};
