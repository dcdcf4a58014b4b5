#pragma once

class WorkshopController;

// The technician directory's codec in the settings load and save, with the workshop's own
// phone keys.
void installTechnicianHooks(WorkshopController& workshop);
