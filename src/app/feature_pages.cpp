#include "app/feature_pages.h"

#include "shell/shell_entries.h"

void addFeaturePagesToShell()
{
    // The locations entry keeps its place, texts and badge; only its page is new.
    if (const ShellEntry* locations = ShellEntries::find(QStringLiteral("productLocations"))) {
        ShellEntry entry = *locations;
        entry.page = QStringLiteral("qrc:/Korvanta/Inventory/ProductLocationsPage.qml");
        ShellEntries::add(std::move(entry));
    }
    if (const ShellEntry* warranties = ShellEntries::find(QStringLiteral("warranties"))) {
        ShellEntry entry = *warranties;
        entry.page = QStringLiteral("qrc:/Korvanta/Tickets/WarrantiesPage.qml");
        ShellEntries::add(std::move(entry));
    }
}
