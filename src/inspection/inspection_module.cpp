/*
 * Registers the device check with the app: prepare() adds its Sorani texts, and connect()
 * completes each pane from shellPanes() with its page and its place in the operations group.
 */
#include "inspection/inspection_module.h"

#include "inspection/inspection_sorani.h"
#include "modularity/shell_registry.h"

void InspectionModule::prepare(AppContext& context)
{
    context.addSoraniDictionary(inspectionSoraniEntries());
}

void InspectionModule::connect(AppContext& context)
{
    // Each entry is a copy, so it can be filled in here and then moved into the context.
    for (ShellEntry entry : shellPanes()) {
        entry.page = QStringLiteral("qrc:/Korvanta/Inspection/DeviceInspectionReportPage.qml");
        // Without an entry of its own in a group nothing would open the pane.
        entry.group = QStringLiteral("operations");
        entry.inGroup = ShellEntries::place(
            {QStringLiteral("فحص هاتف Android عبر ADB"), QStringLiteral("Check an Android phone over ADB")});
        context.addShellEntry(std::move(entry));
    }
}

std::vector<ShellEntry> InspectionModule::shellPanes()
{
    return {ShellEntries::pane(160, "deviceCheck", {QStringLiteral("فحص الجهاز"), QStringLiteral("Device check")},
                               "search-check", "#10B981", "", std::nullopt)};
}
