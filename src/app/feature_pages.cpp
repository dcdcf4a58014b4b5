#include "app/feature_pages.h"

#include "shell/shell_entries.h"

namespace {
const QString kExpensesPage = QStringLiteral("qrc:/Korvanta/Receivables/ExpensesPage.qml");
}

void addFeaturePagesToShell()
{
    // The locations entry keeps its place, texts and badge; only its page is new.
    if (const ShellEntry* locations = ShellEntries::find(QStringLiteral("productLocations"))) {
        ShellEntry entry = *locations;
        entry.page = QStringLiteral("qrc:/Korvanta/Inventory/ProductLocationsPage.qml");
        ShellEntries::add(std::move(entry));
    }
    // The expenses pane shows the expenses page embedded; Ctrl+E and the overflow menu push it
    // as a page of its own through the expenses action.
    if (const ShellEntry* expenses = ShellEntries::find(QStringLiteral("expenses"))) {
        ShellEntry entry = *expenses;
        entry.page = kExpensesPage;
        ShellEntries::add(std::move(entry));
    }
    ShellEntry openExpenses;
    openExpenses.key = QStringLiteral("openExpensesPage");
    openExpenses.title = {QStringLiteral("المصاريف"), QStringLiteral("Expenses")};
    openExpenses.icon = QStringLiteral("wallet");
    openExpenses.accent = QColor(QStringLiteral("#F59E0B"));
    openExpenses.isPane = false;
    openExpenses.action = ShellActions::kOpenExpenses;
    openExpenses.page = kExpensesPage;
    ShellEntries::add(std::move(openExpenses));
    if (const ShellEntry* warranties = ShellEntries::find(QStringLiteral("warranties"))) {
        ShellEntry entry = *warranties;
        entry.page = QStringLiteral("qrc:/Korvanta/Tickets/WarrantiesPage.qml");
        ShellEntries::add(std::move(entry));
    }
    // The assemblies pane shows the assemblies page embedded.
    if (const ShellEntry* assemblies = ShellEntries::find(QStringLiteral("assemblies"))) {
        ShellEntry entry = *assemblies;
        entry.page = QStringLiteral("qrc:/Korvanta/Inventory/InventoryAssembliesPage.qml");
        ShellEntries::add(std::move(entry));
    }
}
