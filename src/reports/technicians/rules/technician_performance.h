#pragma once

#include "data/inventory_records.h"
#include "data/record_rows.h"
#include "data/ticket_records.h"
#include "technicians/technician_directory.h"
#include "tickets/device_runs.h"

#include <QtCore/QHash>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

// An unmodifiable list of a technician's tickets, read in place from the list they were grouped
// from: it holds while that list stays as it was (the workshop's tickets until their next
// reload), as a view does.
class TechnicianDeviceList
{
public:
    TechnicianDeviceList() = default;
    TechnicianDeviceList(RecordSpan<DeviceModel> storage, std::shared_ptr<const std::vector<uint32_t>> rows)
        : m_storage(storage), m_rows(std::move(rows)) {}

    size_t size() const { return m_rows ? m_rows->size() : 0; }
    bool empty() const { return size() == 0; }
    const DeviceModel& operator[](size_t i) const { return m_storage[(*m_rows)[i]]; }

    class const_iterator
    {
    public:
        using value_type = DeviceModel;
        using difference_type = std::ptrdiff_t;
        const_iterator() = default;
        const_iterator(const TechnicianDeviceList* list, size_t at) : m_list(list), m_at(at) {}
        const DeviceModel& operator*() const { return (*m_list)[m_at]; }
        const DeviceModel* operator->() const { return &(*m_list)[m_at]; }
        const_iterator& operator++() { ++m_at; return *this; }
        bool operator==(const const_iterator& o) const { return m_at == o.m_at; }

    private:
        const TechnicianDeviceList* m_list = nullptr;
        size_t m_at = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    std::span<const DeviceModel> m_storage;
    std::shared_ptr<const std::vector<uint32_t>> m_rows;
};

// How each known technician is doing: tickets received, delivered, in work and past their
// slot, money paid and still owed on them, parts cost and the profit of the delivered ones.
struct TechnicianPerformanceSummary
{
    TechnicianProfile profile;                     // usageCount: the technician's tickets
    TechnicianDeviceList technicianDevices;        // most recently updated first
    int activeCount = 0;                           // neither Delivered nor Not repaired
    int deliveredCount = 0;
    int overdueCount = 0;                          // slot ended while diagnosing or repairing
    double paidTotal = 0.0;                        // money, rounded to the cent
    double remainingTotal = 0.0;                   // overpaid tickets count 0
    double partsCostTotal = 0.0;
    double deliveredProfit = 0.0;                  // may be below 0

    // Delivered of all tickets; 0 without tickets.
    double completionRate() const;
};

// The tickets of every technician and the payments and damaged parts of every ticket, grouped
// once per reload of their lists, with each technician's sums. A summary then only counts the
// technician's open tickets whose slot has ended by the time it is asked. The index reads the
// tickets in place: group them again when their list changes.
class TechnicianPerformanceIndex
{
public:
    void rebuild(RecordSpan<DeviceModel> devices, RecordSpan<DevicePaymentModel> payments,
                 RecordSpan<InventoryDamageModel> damages);
    // The tickets are read in place, so they must outlive the index.
    void rebuild(std::vector<DeviceModel>&&, RecordSpan<DevicePaymentModel>,
                 RecordSpan<InventoryDamageModel>) = delete;

    // The tickets whose trimmed, lower-cased technician equals the name's; latest update
    // first, then latest creation.
    TechnicianDeviceList devicesForTechnician(const QString& name) const;
    TechnicianPerformanceSummary performanceFor(const TechnicianProfile& profile, qint64 nowMs) const;
    // One summary per known technician, in that list's order.
    std::vector<TechnicianPerformanceSummary> summaries(const std::vector<TechnicianProfile>& known, qint64 nowMs) const;

    // The payments and damaged parts of a ticket that names a technician.
    RecordSpan<DevicePaymentModel> paymentsOf(std::optional<qint64> deviceId) const;
    RecordSpan<InventoryDamageModel> damagesOf(std::optional<qint64> deviceId) const;

private:
    struct Group
    {
        std::shared_ptr<std::vector<uint32_t>> rows;  // into m_devices, in summary order
        std::vector<uint32_t> open;                   // the open ones, which may run past their slot
        int activeCount = 0;
        int deliveredCount = 0;
        qint64 paidCents = 0;
        qint64 remainingCents = 0;
        qint64 partsCents = 0;
        qint64 profitCents = 0;
    };

    std::span<const DeviceModel> m_devices;
    QHash<QString, Group> m_groups;
    DeviceRuns<DevicePaymentModel> m_payments;     // of the tickets that name a technician
    DeviceRuns<InventoryDamageModel> m_damages;
};
