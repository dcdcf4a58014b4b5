#include "settings/directories/settings_directories_module.h"

#include "core/workshop_controller.h"
#include "platform/command_runner.h"
#include "retail/engine/scan_feedback.h"
#include "retail/retail_operations.h"
#include "settings/directories/category_operations.h"
#include "settings/directories/scanner_settings_operations.h"
#include "settings/directories/settings_directories_sorani.h"
#include "settings/directories/technician_operations.h"
#include "settings/directories/technicians_page.h"

namespace {

// The ticket form's manage-technicians action.
class TechniciansManagementPage final : public TechniciansPage
{
public:
    explicit TechniciansManagementPage(TechnicianOperations& technicians) : m_technicians(technicians) {}
    void openManagementPage() override { m_technicians.requestManagementPage(); }

private:
    TechnicianOperations& m_technicians;
};

} // namespace

void SettingsDirectoriesModule::prepare(AppContext& context)
{
    context.addSoraniDictionary(settingsDirectoriesSoraniEntries());
}

void SettingsDirectoriesModule::provide(AppContext& context)
{
    WorkshopController& workshop = context.workshop();
    TechnicianOperations& technicians = context.make<TechnicianOperations>(workshop);
    context.publish(technicians);
    context.provide<TechniciansPage>(context.make<TechniciansManagementPage>(technicians));
    context.publish(context.make<CategoryOperations>(workshop));
    context.publish(context.make<ScannerSettingsOperations>(workshop));
}

void SettingsDirectoriesModule::connect(AppContext& context)
{
    TechnicianOperations& technicians = *context.find<TechnicianOperations>();
    CategoryOperations& categories = *context.find<CategoryOperations>();
    ScannerSettingsOperations& scanner = *context.find<ScannerSettingsOperations>();

    // "Open Bluetooth settings" runs cmd as a child process on Windows; where cmd is missing
    // the run does not start and the section says so (as it does at once elsewhere).
    QtChildProcessRunner& processes = context.make<QtChildProcessRunner>();
    ChildProcessCommandRunner& commands = context.make<ChildProcessCommandRunner>(processes);
    scanner.setCommandRunner(&commands);
    if (ScanFeedback* feedback = context.find<ScanFeedback>(); feedback && context.platform().playsScanSounds)
        scanner.setScanFeedback([feedback] { feedback->play(); });

    // The technicians pane's edit and delete.
    context.addShellHandler(ShellAction::EditTechnicianProfile, [&technicians](const QString& argument) {
        const QStringList nameAndPhone = ShellAction::arguments(argument);
        technicians.requestEdit(nameAndPhone.value(0), nameAndPhone.value(1));
        return true;
    });
    context.addShellHandler(ShellAction::DeleteTechnicianProfile, [&technicians](const QString& argument) {
        technicians.requestDelete(ShellAction::arguments(argument).value(0));
        return true;
    });
    // The point of sale pushes its categories page by this address.
    if (RetailOperations* retail = context.find<RetailOperations>())
        retail->setCategoriesManagementPage(QStringLiteral("qrc:/Korvanta/Settings/Directories/RetailCategoriesManagementPage.qml"));

    // The technicians pane's body: its tiles and rows with their own dialogs, in place of the
    // performance view the reports offer for the slot.
    context.addShellSection(QStringLiteral("techniciansPaneBody"),
                            QStringLiteral("qrc:/Korvanta/Settings/Directories/DesktopTechniciansPaneBody.qml"));
    // The pages and dialogs these requests open, over the shell.
    context.addShellHost(QStringLiteral("settingsDirectoriesHost"),
                            QStringLiteral("qrc:/Korvanta/Settings/Directories/SettingsDirectoriesHost.qml"));
    context.addShellHandler(ShellAction::OpenInventoryCategories, [&categories](const QString&) {
        categories.requestInventoryCategoriesPage();
        return true;
    });
    context.addShellHandler(ShellAction::AddTechnician, [&technicians](const QString&) {
        technicians.requestAdd();
        return true;
    });

    SettingsSection section;
    section.key = QStringLiteral("barcodeScanner");
    section.titleAr = QStringLiteral("قارئ الباركود");
    section.titleEn = QStringLiteral("Barcode Scanner");
    section.icon = QStringLiteral("scan-barcode");
    section.summarySource = &scanner;
    section.summaryProperty = "desktopBarcodeScannerSummary";
    section.page = QStringLiteral("qrc:/Korvanta/Settings/Directories/BarcodeScannerSettingsSection.qml");
    section.order = 300;
    context.addSettingsSection(std::move(section));
}
