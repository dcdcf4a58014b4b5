#pragma once

#include "core/workshop_controller.h"

#include <QCoro/QCoroTask>

#include <vector>

// WorkshopController::saveSettings for rows that are bookkeeping rather than the workshop's
// data (the sync state), without waiting for the disk on the interface thread: the rows are
// committed at once, and the new values are shown once the disk has them, unless a later write
// of the same setting was made meanwhile (its value stands). The data version is kept as it is.
// False, with the save's "Error" shown and nothing shown changed, when the store or the disk
// refused.
QCoro::Task<bool> saveSettingsAheadOfDisk(WorkshopController& workshop, std::vector<SettingChange> changes);

// LocalDataVersion::derivedFromLists without reading a list that is read on its first use:
// the stored rows of such a list not read yet are looked through on a worker, and the list
// stays unread.
QCoro::Task<qint64> newestRecordTimeOffThread(WorkshopController& workshop);
