#pragma once

#include "core/newest_first.h"
#include "core/table_change_tracker.h"
#include "data/records.h"

#include <QtCore/QStringList>

#include <cstddef>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

class WorkshopController;

// What the controller knows of its table lists between two reloads: which lists are read,
// whether a list still holds its table as stored, and the tickets a write changed in place
// for the next reload to take. The reload itself (WorkshopController::loadData) keeps it.
class WorkshopListReads
{
public:
    WorkshopListReads(WorkshopController& workshop, QStringList tables)
        : m_workshop(workshop), m_changes(std::move(tables))
    {
    }
    WorkshopListReads(const WorkshopListReads&) = delete;
    WorkshopListReads& operator=(const WorkshopListReads&) = delete;

    // Whether the list of `table` holds every row of the table as stored now: read, and the
    // table unwritten since the last reload (by this connection or any other). Asked inside
    // a write's transaction, the answer holds until its commit, so the write may take the
    // rows it changes from the list instead of looking them up in the store.
    bool holdsTable(const char* table);
    // Where the row `id`, created at `createdAt`, stands in `rows` (a list newest first, the
    // larger id first at one time) when that list holds `table` as stored (holdsTable): found
    // by its time, else looked for along the list.
    template <typename Rows>
    std::optional<size_t> heldRowAt(const char* table, const Rows& rows, qint64 id, qint64 createdAt)
    {
        if (!holdsTable(table))
            return std::nullopt;
        return newestFirstPosition(rows, [](const auto& row) { return row.createdAt; }, createdAt, id);
    }
    // Whether the list of `table` was read (a list read on its first use is not until then).
    // Asking reads nothing, unlike asking for the list itself.
    bool isRead(const char* table) const;
    // The tickets of `ids` (ascending) a write just changed by `change` alone, each once, while
    // the list held the table as stored (holdsTable, asked inside the write's transaction):
    // the next reload changes them in place rather than reading them back, when the rows
    // written since its last look are exactly these. Noted after the commit. `positions`, when
    // given, are where each ticket of `ids` stands in the list (see RecordList::changeInPlace).
    void noteTicketsChangedInPlace(std::vector<qint64> ids, std::function<void(DeviceModel&)> change,
                                   std::vector<size_t> positions = {});
    // The same for retail sales (a payment on a sale writes its paid amount alone).
    void noteRetailSalesChangedInPlace(std::vector<qint64> ids, std::function<void(RetailSaleModel&)> change,
                                       std::vector<size_t> positions = {});

private:
    friend class WorkshopController;
    template <typename T>
    struct RowsChangedInPlace
    {
        std::vector<qint64> ids;
        std::function<void(T&)> change;
        std::vector<size_t> positions;
    };
    // The rows of each list that a write changed in place, for the next reload.
    struct ChangedInPlace
    {
        std::optional<RowsChangedInPlace<DeviceModel>> tickets;
        std::optional<RowsChangedInPlace<RetailSaleModel>> retailSales;

        template <typename T>
        static constexpr bool kNoted = std::is_same_v<T, DeviceModel> || std::is_same_v<T, RetailSaleModel>;

        template <typename T>
        const RowsChangedInPlace<T>* of() const
        {
            if constexpr (std::is_same_v<T, DeviceModel>)
                return tickets ? &*tickets : nullptr;
            else if constexpr (std::is_same_v<T, RetailSaleModel>)
                return retailSales ? &*retailSales : nullptr;
            else
                return nullptr;
        }
    };

    WorkshopController& m_workshop;
    TableChangeTracker m_changes;
    // A first use whose read failed: the next reload reads the unread lists.
    bool m_unreadWanted = false;
    // Taken by the next reload, which alone may use it.
    ChangedInPlace m_changedInPlace;
};
