// The pictures of the technicians and categories management and of the barcode scanner
// section: the pages full and empty, their dialogs, the pane's add dialog and the section.
#include "app/shots_support.h"

#include "core/workshop_controller.h"
#include "data/app_database.h"

#include <QtCore/QVariant>

namespace {

const char* const kTechniciansPage = "qrc:/Korvanta/Settings/Directories/TechniciansManagementPage.qml";
const char* const kInventoryCategories = "qrc:/Korvanta/Settings/Directories/InventoryCategoriesManagementPage.qml";
const char* const kRetailCategories = "qrc:/Korvanta/Settings/Directories/RetailCategoriesManagementPage.qml";
// Inline QML for the entries that have no page address. The section takes its parent's width up to
// 760: a parent of 600 gives 600, one of 1366 gives 760.
const char* const kScannerSection = "BarcodeScannerSettingsSection { width: Math.min(parent.width, 760) }";

// Seeds one category in both the inventory and the retail scope, so the same setup serves the
// pages of either kind. The name follows the workshop's language, which is why it is read before
// the inserts.
void withCategories(WorkshopController& w)
{
    answered(w);
    const bool arabic = w.isArabicLanguage();
    AppDatabase& store = AppDatabase::instance();
    // Written straight to the table with fixed times, so the rows do not depend on the clock. OR
    // IGNORE lets a row that would break a uniqueness rule be passed over instead of failing the
    // setup.
    for (const char* scope : {"inventory", "retail"})
        store.database().execute(QStringLiteral("INSERT OR IGNORE INTO category_directory (scope, name, createdAt, updatedAt) "
                                                "VALUES (?, ?, 1, 1)"),
                                 {QString::fromLatin1(scope), arabic ? QStringLiteral("إكسسوارات") : QStringLiteral("Accessories")});
    // Comes last because the inserts went past the controller, which has to load again to pick
    // them up.
    w.loadData();
}

// Fills what the section reads for its last test: a code that is not blank and a time above zero.
// With a blank code hasLastTest is false, and with a zero time the time text is empty. The time is
// a constant, not the clock's, so the picture shows the same moment on each run.
void withScannerTest(WorkshopController& w)
{
    answered(w);
    w.saveSetting(Setting::desktopBarcodeScannerName, QStringLiteral("Front desk"));
    w.saveSetting(Setting::desktopBarcodeScannerLastTestCode, QStringLiteral("6281000123456"));
    w.saveSetting(Setting::desktopBarcodeScannerLastTestAtMs, qint64(1'773'484'200'000));
}

// Builds an action to run later on the loaded root. An invalid QVariant marks an argument as
// absent, so a is tested first and b counts only when a is given. The names are kept as bare
// pointers, so pass string literals, which outlive the returned function.
std::function<void(QObject&)> call(const char* objectName, const char* method, QVariant a = {}, QVariant b = {})
{
    return [=](QObject& root) {
        const QString name = QString::fromLatin1(objectName);
        // An empty name means the root itself, as for the page's own renameCategory; a name that
        // is not found ends the action without an error.
        QObject* target = name.isEmpty() ? &root : findNamed(&root, name);
        if (!target)
            return;
        // The arguments go as QVariant because that is how functions declared in QML take untyped
        // parameters. openAdd has none, openDelete one and openEdit two, a name and a phone.
        if (!a.isValid())
            QMetaObject::invokeMethod(target, method);
        else if (!b.isValid())
            QMetaObject::invokeMethod(target, method, Q_ARG(QVariant, a));
        else
            QMetaObject::invokeMethod(target, method, Q_ARG(QVariant, a), Q_ARG(QVariant, b));
    };
}

} // namespace

std::vector<ShotPage> settingsDirectoriesShots()
{
    // An entry gives either a page address or, with nullptr there, inline QML. The dialog entries
    // end with a call that opens the dialog, and its first argument must match an objectName in
    // that page or snippet, as 'paneDialogs' does here. The two empty pages and the fresh section
    // use the plain answered setup, with no rows or test added by the helpers above.
    return {
        {"TechniciansManagementPage", kTechniciansPage, withTechnicians, {1000, 1366}, 300, true, nullptr, 1300},
        {"TechniciansManagementEmpty", kTechniciansPage, answered, {1366}, 300, false, nullptr, 800},
        {"TechnicianEditDialog", kTechniciansPage, withTechnicians, {1366}, 300, true, nullptr, 900,
         call("technicianDialogs", "openEdit", QStringLiteral("Haider Karim"), QStringLiteral("07705550101"))},
        {"TechnicianDeleteDialog", kTechniciansPage, withTechnicians, {1366}, 300, true, nullptr, 900,
         call("technicianDialogs", "openDelete", QStringLiteral("Haider Karim"))},
        {"TechniciansPaneAddDialog", nullptr, withTechnicians, {1366}, 300, true,
         "Item { anchors.fill: parent; DesktopTechniciansPane { anchors.fill: parent; windowWidth: page.width; host: page.host }"
         " TechnicianDialogs { objectName: 'paneDialogs'; paneLabels: true } }",
         900, call("paneDialogs", "openAdd")},
        {"InventoryCategoriesPage", kInventoryCategories, withCategories, {1000, 1366}, 300, true, nullptr, 900},
        {"RetailCategoriesPage", kRetailCategories, withCategories, {1366}, 300, true, nullptr, 900},
        {"CategoriesEmpty", kInventoryCategories, answered, {1366}, 300, false, nullptr, 700},
        {"CategoryEditDialog", kInventoryCategories, withCategories, {1366}, 300, true, nullptr, 800,
         call("", "renameCategory", QStringLiteral("Accessories"))},
        {"BarcodeScannerSection", nullptr, withScannerTest, {1366}, 200, false, kScannerSection, 1000},
        {"BarcodeScannerSectionFresh", nullptr, answered, {1366}, 200, false, kScannerSection, 900},
    };
}
