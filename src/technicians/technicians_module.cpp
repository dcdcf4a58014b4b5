#include "technicians/technicians_module.h"

#include "core/workshop_controller.h"
#include "technicians/technician_directory.h"

void TechniciansModule::prepare(AppContext& context)
{
    WorkshopController& workshop = context.workshop();
    context.addSettingCodec(QByteArray(Setting::technicianDirectory.key),
                            technicianDirectoryCodec([&workshop](const QString& phone) {
                                return workshop.normalizePhoneNumber(phone);
                            }));
}
