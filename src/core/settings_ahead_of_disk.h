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

// The same for rows whose new values are used at once (a version a push sends, the launch
// counter): committed and shown at once; a worker then takes them to the disk and logs when it
// could not. A later write of the same setting stands over an earlier one still on its way.
// Throws when the store refuses the rows, with nothing shown changed.
void storeSettingsAheadOfDisk(WorkshopController& workshop, const std::vector<SettingChange>& changes);

// A settings write the store or the disk refused: logged, and shown as every settings save
// shows it.
void showSettingsRefused(WorkshopController& workshop, const QString& why);

// LocalDataVersion::derivedFromLists without reading a list that is read on its first use:
// the stored rows of such a list not read yet are looked through on a worker, and the list
// stays unread.
QCoro::Task<qint64> newestRecordTimeOffThread(WorkshopController& workshop);
