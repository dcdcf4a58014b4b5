#include "app/feature_pages.h"

#include "shell/shell_entries.h"

namespace {
const QString kExpensesPage = QStringLiteral("qrc:/Korvanta/Receivables/ExpensesPage.qml");
const QString kDebtsPage = QStringLiteral("qrc:/Korvanta/Receivables/DebtsPage.qml");
const QString kInstallmentsPage = QStringLiteral("qrc:/Korvanta/Receivables/InstallmentsPage.qml");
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
    // The debts pane shows the debts page embedded; Ctrl+8, the overflow menu and the quick
    // control push it as a page of its own.
    if (const ShellEntry* debts = ShellEntries::find(QStringLiteral("debts"))) {
        ShellEntry entry = *debts;
        entry.page = kDebtsPage;
        ShellEntries::add(std::move(entry));
    }
    ShellEntry openDebts;
    openDebts.key = QStringLiteral("openDebtsPage");
    openDebts.title = {QStringLiteral("الديون"), QStringLiteral("Debts")};
    openDebts.icon = QStringLiteral("hand-coins");
    openDebts.accent = QColor(QStringLiteral("#EF4444"));
    openDebts.isPane = false;
    openDebts.action = ShellActions::kOpenDebts;
    openDebts.page = kDebtsPage;
    ShellEntries::add(std::move(openDebts));
    // The installments pane shows the installments page embedded; the installments action
    // pushes it as a page of its own, with its title bar and reminders bell.
    if (const ShellEntry* installments = ShellEntries::find(QStringLiteral("installments"))) {
        ShellEntry entry = *installments;
        entry.page = kInstallmentsPage;
        ShellEntries::add(std::move(entry));
    }
    ShellEntry openInstallments;
    openInstallments.key = QStringLiteral("openInstallmentsPage");
    openInstallments.title = {QStringLiteral("التقسيط"), QStringLiteral("Installments")};
    openInstallments.icon = QStringLiteral("calendar");
    openInstallments.accent = QColor(QStringLiteral("#059669"));
    openInstallments.isPane = false;
    openInstallments.action = ShellActions::kOpenInstallments;
    openInstallments.page = kInstallmentsPage;
    ShellEntries::add(std::move(openInstallments));
    // The assemblies pane shows the assemblies page embedded.
    if (const ShellEntry* assemblies = ShellEntries::find(QStringLiteral("assemblies"))) {
        ShellEntry entry = *assemblies;
        entry.page = QStringLiteral("qrc:/Korvanta/Inventory/InventoryAssembliesPage.qml");
        ShellEntries::add(std::move(entry));
    }
}
