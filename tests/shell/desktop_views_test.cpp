/*
 * Loads single desktop views from short QML fragments and fails when one does not load or prints a
 * QML warning. A parameter carries the fragment with a language and a theme; SetUp stores those
 * two as settings, fills the database, starts the controller and hands the objects the views read
 * to QML. The test then wraps the fragment in a root rectangle, loads it and lets the event loop
 * run before it checks the warnings. The order matters: records and settings go in before
 * startUp(), and the QML instances are set before anything is loaded.
 */
#include "support/workshop_fixture.h"
#include "settings/roadmap_operations.h"
#include "shell/desktop/home_dashboard_state.h"
#include "support/qml_loader.h"
#include "support/records.h"

#include <gtest/gtest.h>

#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>

#include <memory>
#include <ostream>

namespace {

struct ViewCase
{
    const char* name;
    const char* qml;  // a fixture around the view; `dashboard` is given as a property
    const char* language;
    const char* theme;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ViewCase; without it a failing case would be printed as raw bytes.
void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name << "_" << c.language << "_" << c.theme; }

// A workshop with tickets of every status, a technician slot, stock alerts of both kinds.
class DesktopViews : public WorkshopFixture, public ::testing::WithParamInterface<ViewCase>
{
protected:
    void SetUp() override
    {
        WorkshopFixture::SetUp();
        putSetting(QStringLiteral("dataMigration_ticket8_localPhone_v1"), QStringLiteral("1"));
        putSetting(QStringLiteral("appLanguage"), QString::fromLatin1(GetParam().language));
        putSetting(QStringLiteral("themePreference"), QString::fromLatin1(GetParam().theme));
        AppDatabase& store = AppDatabase::instance();
        for (int i = 0; i < 9; ++i) {
            // Ids run from 20000000 to 20000008 and the times step back one day (86,400,000 ms)
            // per ticket, so the last lies eight days back. The LL keeps the product in 64 bits;
            // as int it would overflow from 25 days on.
            DeviceModel d = records::ticket(QStringLiteral("2000000%1").arg(i), clock.nowMs() - i * 86'400'000LL);
            d.customerName = i % 2 ? QStringLiteral("سارة أحمد") : QStringLiteral("Omar Khalid");
            d.customerPhone = QStringLiteral("0770123456%1").arg(i);
            d.deviceModel = QStringLiteral("iPhone 13 Pro");
            // Nine tickets over six values: 0 to 5 come up once, then 0, 1 and 2 again. With fewer
            // than six tickets some status would be missing.
            d.status = i % 6;
            d.estimatedCost = 120 + i * 10;
            d.paid = 20;
            // Holds for tickets 0, 3 and 6, which get slots three hours ago, right now and three
            // hours ahead.
            if (i % 3 == 0)
                d.technicianScheduledAt = clock.nowMs() + (i - 3) * 3'600'000LL;
            store.tickets().insertDevice(d);
        }
        // Screen A54 has 1 of a minimum of 5 and Battery X has 0 of 2, while Glue, with 40 against
        // 5, stays above its minimum.
        store.database().execute(QStringLiteral(
            "INSERT INTO inventory_items (name, sku, quantity, minQuantity, unitCost, createdAt, updatedAt) VALUES "
            "('Screen A54', 'SC-54', 1, 5, 30, 1, 1), ('Battery X', '', 0, 2, 12, 1, 1), ('Glue', '', 40, 5, 1, 1, 1)"));
        store.database().execute(QStringLiteral(
            "INSERT INTO retail_products (name, sku, quantity, minQuantity, costPrice, sellPrice, createdAt, updatedAt) "
            "VALUES ('Case', 'C-1', 0, 3, 2, 5, 1, 1)"));
        startUp();
        WorkshopController::setQmlInstance(&workshop());
        state.setWorkshop(&workshop());
        // The roadmap pane shows the roadmap these hold (the built-in one here).
        roadmap = std::make_unique<RoadmapOperations>(workshop());
        RoadmapOperations::setQmlInstance(roadmap.get());
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
    }
    void TearDown() override
    {
        // QML's pointer is cleared before the object it points to is destroyed, and the object
        // goes before the base class takes down the workshop it was built on.
        RoadmapOperations::setQmlInstance(nullptr);
        roadmap.reset();
        WorkshopController::setQmlInstance(nullptr);
        WorkshopFixture::TearDown();
    }

    std::unique_ptr<RoadmapOperations> roadmap;
    HomeDashboardState state;
    // Declared after state and so destroyed before it, because the loaded view was given a pointer
    // to state.
    QmlLoader loader;
};

TEST_P(DesktopViews, LoadsWithoutQmlWarnings)
{
    // Laid out as the shell lays out its content: right to left except in English.
    const QByteArray qml = QByteArray("import QtQuick\nimport Korvanta.AppUi\nimport Korvanta.Desktop\nimport Korvanta.Settings\nRectangle {\n"
                                      "    id: root\n    required property HomeDashboardState dashboard\n"
                                      "    color: Theme.background\n"
                                      "    LayoutMirroring.enabled: Tr.isRightToLeft\n"
                                      "    LayoutMirroring.childrenInherit: true\n")
                           + GetParam().qml + "\n}\n";
    // The property is declared required in the QML above, so leaving it out of this map would make
    // the load fail.
    QObject* root = loader.loadText(qml, {{QStringLiteral("dashboard"), QVariant::fromValue(&state)}}, 1440, 900);
    ASSERT_NE(root, nullptr) << loader.warnings().join(QLatin1Char('\n')).toStdString();
    // Deferred work runs only when events are processed: the shortcuts dialog, for one, opens
    // through Qt.callLater, and its warnings would otherwise come after the check.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    loader.expectNoWarnings();
    // KORVANTA_VIEW_SHOTS=<folder> keeps a picture of each view for a person to look at.
    const QString shots = qEnvironmentVariable("KORVANTA_VIEW_SHOTS");
    if (!shots.isEmpty())
        loader.grabTo(QStringLiteral("%1/%2-%3-%4.png").arg(shots, QLatin1String(GetParam().name),
                                                             QLatin1String(GetParam().language),
                                                             QLatin1String(GetParam().theme)));
}

const char* const kHeader = "DesktopTopHeader { width: parent.width; title: 'Home'; dateText: 'Mar 14, 2026'; isHome: true; lowStockAlertCount: 3 }";
const char* const kHeaderCompact = "DesktopTopHeader { width: 900; title: 'Reports'; dateText: '2026/03/14'; compact: true }";
const char* const kMetrics = "DesktopMetricsPanel { width: parent.width; compact: false; metrics: [{label: 'All devices', value: '9', icon: 'smartphone', color: '#3B82F6'}, {label: 'Overdue devices', value: '3', icon: 'clock', color: '#EF4444'}, {label: 'Active warranty', value: '0', icon: 'shield', color: '#14B8A6'}, {label: 'Today schedule', value: '1', icon: 'calendar', color: '#8B5CF6'}] }";
// The fragments that say root.dashboard rely on the id and the property of the rectangle the test
// puts around them.
const char* const kLowStock = "DesktopLowStockPane { anchors.fill: parent; dashboard: root.dashboard }";
const char* const kTracking = "DesktopTrackingPane { anchors.fill: parent; dashboard: root.dashboard }";
const char* const kRoadmap = "RoadmapPane { anchors.fill: parent }";
const char* const kHome = "DesktopHomeCanvas { anchors.fill: parent; dashboard: root.dashboard; quickActions: [{title: 'New Device', subtitle: 'Create repair', icon: 'plus', color: '#10B981', badge: ''}, {title: 'Storehouse', subtitle: 'Products & sales', icon: 'store', color: '#0F766E', badge: '2'}] }";
const char* const kDialog = "KeyboardShortcutsDialog { id: dialog; Component.onCompleted: Qt.callLater(dialog.open) }";
const char* const kStat = "Row { x: 24; y: 24; spacing: 16; GlassStatCard { label: 'Active'; value: '12'; iconName: 'shield'; tone: '#4C8BF5'; tooltip: 'Active warranties' } GlassStatCard { compact: true; tappable: false; label: 'Expired'; value: '3'; iconName: 'clock'; tone: '#EF4444' } }";

// Three languages times two themes make six cases per view. It is a macro because the list has to
// expand into separate arguments of Values(); nine views give 54 tests.
#define KORVANTA_VIEW_CASES(name, qml)                                                           \
    ViewCase{name, qml, "ar", "light"}, ViewCase{name, qml, "en", "dark"},                       \
        ViewCase{name, qml, "ckb", "dark"}, ViewCase{name, qml, "en", "light"},                  \
        ViewCase{name, qml, "ar", "dark"}, ViewCase{name, qml, "ckb", "light"}

INSTANTIATE_TEST_SUITE_P(Views, DesktopViews, ::testing::Values(
    KORVANTA_VIEW_CASES("Header", kHeader),
    KORVANTA_VIEW_CASES("HeaderCompact", kHeaderCompact),
    KORVANTA_VIEW_CASES("Metrics", kMetrics),
    KORVANTA_VIEW_CASES("LowStockPane", kLowStock),
    KORVANTA_VIEW_CASES("TrackingPane", kTracking),
    KORVANTA_VIEW_CASES("RoadmapPane", kRoadmap),
    KORVANTA_VIEW_CASES("HomeCanvas", kHome),
    KORVANTA_VIEW_CASES("ShortcutsDialog", kDialog),
    KORVANTA_VIEW_CASES("GlassStatCard", kStat)),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores here and needs the names to be
        // unique, so a new view name must keep to that. The first case becomes Header_ar_light.
        return std::string(info.param.name) + "_" + info.param.language + "_" + info.param.theme;
    });

} // namespace
