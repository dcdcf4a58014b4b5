#include "technicians/technicians_module.h"

#include "core/workshop_controller.h"
#include "technicians/technician_directory.h"
#include "technicians/technicians_sorani.h"

void TechniciansModule::prepare(AppContext& context)
{
    context.addSoraniDictionary(techniciansSoraniEntries());
    WorkshopController& workshop = context.workshop();
    context.addSettingCodec(QByteArray(Setting::technicianDirectory.key),
                            technicianDirectoryCodec([&workshop](const QString& phone) {
                                return workshop.normalizePhoneNumber(phone);
                            }));
}
