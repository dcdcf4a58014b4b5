/*
 * Registers the technician feature with the application in two steps. prepare gives the context
 * the Sorani texts and a codec for the technician directory setting, and connect adds the pane
 * that shellPanes describes. shellPanes needs no context, so the pane can be built without an
 * AppContext.
 */
#include "technicians/technicians_module.h"

#include "core/workshop_controller.h"
#include "technicians/technician_directory.h"
#include "technicians/technicians_sorani.h"

void TechniciansModule::prepare(AppContext& context)
{
    context.addSoraniDictionary(techniciansSoraniEntries());
    WorkshopController& workshop = context.workshop();
    // The codec holds a reference to the workshop controller, which must therefore outlive it.
    // regional() is asked at each normalization instead of being kept here.
    context.addSettingCodec(QByteArray(Setting::technicianDirectory.key),
                            technicianDirectoryCodec([&workshop](const QString& phone) {
                                return workshop.regional()->normalizePhoneNumber(phone);
                            }));
}

void TechniciansModule::connect(AppContext& context)
{
    // The loop takes each entry by value so that it can be moved into the context.
    for (ShellEntry entry : shellPanes())
        context.addShellEntry(std::move(entry));
}

std::vector<ShellEntry> TechniciansModule::shellPanes()
{
    // The shell's technicians pane; its body is the performance feature's when composed.
    return {ShellEntries::pane(170, "technicians", {QStringLiteral("إدارة الفنيين"), QStringLiteral("Manage technicians")},
                               "user-cog", "#0EA5E9", "administration",
                               ShellEntries::place({QStringLiteral("الأسماء، الأرقام، والتكليفات"),
                                                    QStringLiteral("Names, phones, and assignments")}),
                               std::nullopt, ShellEntries::shellPage("DesktopTechniciansPane.qml"))};
}
