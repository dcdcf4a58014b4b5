#pragma once

#include "core/table_change_tracker.h"
#include "data/records.h"

#include <QtCore/QStringList>

#include <functional>
#include <optional>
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
    // Whether the list of `table` was read (a list read on its first use is not until then).
    // Asking reads nothing, unlike asking for the list itself.
    bool isRead(const char* table) const;
    // The tickets of `ids` (ascending) a write just changed by `change` alone, each once, while
    // the list held the table as stored (holdsTable, asked inside the write's transaction):
    // the next reload changes them in place rather than reading them back, when the rows
    // written since its last look are exactly these. Noted after the commit.
    void noteTicketsChangedInPlace(std::vector<qint64> ids, std::function<void(DeviceModel&)> change);

private:
    friend class WorkshopController;
    struct TicketsChangedInPlace
    {
        std::vector<qint64> ids;
        std::function<void(DeviceModel&)> change;
    };

    WorkshopController& m_workshop;
    TableChangeTracker m_changes;
    // A first use whose read failed: the next reload reads the unread lists.
    bool m_unreadWanted = false;
    // Taken by the next reload, which alone may use it.
    std::optional<TicketsChangedInPlace> m_ticketsChangedInPlace;
};
