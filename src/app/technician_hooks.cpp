/*
 * Installs the technician directory codec into the controller's hooks, with the controller's own
 * phone normalisation.
 */
#include "app/technician_hooks.h"

#include "core/workshop_controller.h"
#include "technicians/technician_directory.h"

void installTechnicianHooks(WorkshopController& workshop)
{
    installTechnicianDirectoryCodec(workshop.hooks(), [&workshop](const QString& phone) {
        return workshop.normalizePhoneNumber(phone);
    });
}
