#include "inspection/inspection_module.h"

#include "inspection/inspection_sorani.h"
#include "modularity/shell_registry.h"

void InspectionModule::prepare(AppContext& context)
{
    context.addSoraniDictionary(inspectionSoraniEntries());
}

void InspectionModule::connect(AppContext& context)
{
    const ShellEntry* builtIn = ShellRegistry::instance().find(QStringLiteral("deviceCheck"));
    if (!builtIn)
        return;
    ShellEntry entry = *builtIn;
    entry.page = QStringLiteral("qrc:/Korvanta/Inspection/DeviceInspectionReportPage.qml");
    // Without an entry of its own in a group nothing would open the pane.
    entry.group = QStringLiteral("operations");
    entry.inGroup = ShellEntryPlace{{},
                                    {QStringLiteral("فحص هاتف Android عبر ADB"),
                                     QStringLiteral("Check an Android phone over ADB")},
                                    {},
                                    1000};
    context.addShellEntry(std::move(entry));
}
