// The shell's own pictures: the start-up screens, the sections, the panes, the desktop shell's
// views on their own; and the store-damage banner, which the tool shows last.
#include "app/shots_support.h"

#include "core/workshop_controller.h"

#include <QtCore/QDate>
#include <QtCore/QVariant>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

namespace {

// The desktop shell's own views on their own, each in a frame of the page background.
const char* const kHeaderView =
    "Column { width: parent.width; spacing: 16\n"
    "  DesktopTopHeader { width: parent.width; title: Tr.t('الرئيسية', 'Home'); dateText: page.dateText;"
    " isHome: true; lowStockAlertCount: page.dashboard.lowStockAlerts.length;"
    " updateStatusLabel: Tr.t('محدث', 'Up to date') }\n"
    "  DesktopTopHeader { width: parent.width; title: Tr.t('التقارير', 'Reports'); dateText: page.dateText;"
    " compact: true }\n"
    "  DesktopTopHeader { width: 900; title: Tr.t('الرئيسية', 'Home'); dateText: page.dateText; isHome: true;"
    " lowStockAlertCount: 0; updateStatusLabel: Tr.t('محدث', 'Up to date') }\n"
    "}";
const char* const kMetricsView =
    "Column { width: parent.width; spacing: 16\n"
    "  DesktopMetricsPanel { width: parent.width; metrics: page.metrics }\n"
    "  DesktopMetricsPanel { width: 620; compact: true; metrics: page.metrics }\n"
    "}";
const char* const kLowStockView = "DesktopLowStockPane { anchors.fill: parent; windowWidth: page.width; dashboard: page.dashboard }";
const char* const kTrackingView = "DesktopTrackingPane { anchors.fill: parent; windowWidth: page.width; dashboard: page.dashboard }";
const char* const kShortcutsView =
    "KeyboardShortcutsDialog { id: dialog; parent: page; Component.onCompleted: Qt.callLater(dialog.open) }";

// A message that carries its action, as a ticket saved while WhatsApp is not linked shows it.
void showLinkNotice(QObject&)
{
    WorkshopController* w = WorkshopController::qmlInstance();
    if (!w)
        return;
    w->showSnack(w->tr(QStringLiteral("واتساب"), QStringLiteral("WhatsApp")),
                 w->tr(QStringLiteral("اربط واتساب أولاً لإرسال تحديثات حالة الجهاز تلقائياً."),
                       QStringLiteral("Link WhatsApp first to send device status updates automatically.")),
                 true, w->tr(QStringLiteral("ربط واتساب"), QStringLiteral("Link WhatsApp")), [] {});
}
// The same message said while a dialog is open: it is read above the dialog.
void showLinkNoticeOverADialog(QObject& root)
{
    if (QObject* dialog = findNamed(&root, u"keyboardShortcutsDialog"))
        QMetaObject::invokeMethod(dialog, "open");
    pump(300);
    showLinkNotice(root);
}
// The keyboard in the sidebar or the deck: Tab into the sections, Tab into the first group of
// quick actions, Down to its second action; the ring shows where the keyboard is.
void tabToAQuickAction(QObject& root)
{
    QQuickWindow* window = qobject_cast<QQuickWindow*>(&root);
    if (!window)
        return;
    window->requestActivate();
    pump(50);
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Down}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QGuiApplication::sendEvent(window, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QGuiApplication::sendEvent(window, &release);
        pump(50);
    }
}
// The sidebar scrolled to its last groups (the stores, with their word badges).
void scrollSidebarToTheEnd(QObject& root)
{
    if (QObject* list = findNamed(&root, u"sidebarList"))
        list->setProperty("contentY", list->property("contentHeight").toDouble() - list->property("height").toDouble());
}
void foldSidebar(QObject& root)
{
    if (QObject* layout = findShellLayout(&root))
        layout->setProperty("sidebarCollapsed", true);
}

} // namespace

std::vector<ShotPage> shellShots()
{
    return {
    {"Splash", kRoot, [](WorkshopController& w) { w.status().setIsBootstrapped(false); }, {1366}},
    {"Consent", kRoot, ready, {1366}},
    {"Hint", kRoot, [](WorkshopController& w) { ready(w); w.saveSetting(Setting::privacyPolicyAcceptedAtMs, 1); }, {1366}},
    {"Shell", kRoot, [](WorkshopController& w) { answered(w); w.status().setShellIndex(0); }, {1000, 1366, 1920}},
    {"ShellSpareParts", kRoot, [](WorkshopController& w) { answered(w); w.status().setShellIndex(4); }, {1000, 1366, 1920}},
    {"ShellCustomers", kRoot, [](WorkshopController& w) { answered(w); w.status().setShellIndex(2); }, {1366}},
    {"OfficialPagePrompt", kRoot,
     [](WorkshopController& w) { answered(w); w.saveSetting(Setting::officialPagePromptShownAtMs, 0); w.status().setShellIndex(0); }, {1366}, 900},
    {"HomeCanvas", nullptr, answered, {1000, 1366, 1920}, 300, true, kHomeView},
    {"TopHeader", nullptr, answered, {1366}, 150, true, kHeaderView},
    {"MetricsPanel", nullptr, answered, {1366}, 150, true, kMetricsView},
    {"LowStockPane", nullptr, answered, {1366}, 150, true, kLowStockView},
    {"TrackingPane", nullptr, answered, {1366}, 150, true, kTrackingView},
    {"ShortcutsDialog", nullptr, answered, {1366}, 300, true, kShortcutsView},
    // The desktop shell over the sample workshop: sidebar or command deck, panes, density.
    {"DesktopShell", kRoot, [](WorkshopController& w) { answered(w); }, {1000, 1366, 1920}, 400, true},
    {"DesktopShellReports", kRoot, [](WorkshopController& w) { answered(w); w.status().setShellIndex(3); }, {1366, 1920}, 300, true},
    {"DesktopShellStockPane", kRoot, [](WorkshopController& w) { answered(w); w.status().setShellIndex(4); }, {1366}, 300, true,
     nullptr, 0, openPane("lowStock")},
    {"DesktopShellPendingPane", kRoot, [](WorkshopController& w) { answered(w); w.status().setShellIndex(2); }, {1100, 1920}, 300,
     true, nullptr, 0, openPane("debts")},
    {"DesktopShellCollapsed", kRoot, [](WorkshopController& w) { answered(w); w.status().setShellIndex(1); }, {1920}, 300, true,
     nullptr, 1080, foldSidebar},
    {"SnackAction", kRoot, [](WorkshopController& w) { answered(w); w.status().setShellIndex(1); }, {1366}, 300, true, nullptr, 0,
     showLinkNotice},
    {"SnackOverDialog", kRoot, [](WorkshopController& w) { answered(w); w.status().setShellIndex(1); }, {1366}, 300, true, nullptr, 0,
     showLinkNoticeOverADialog},
    {"SidebarEnd", kRoot, [](WorkshopController& w) { answered(w); w.status().setShellIndex(0); }, {1366, 1920}, 300, true, nullptr,
     768, scrollSidebarToTheEnd},
    {"KeyboardFocus", kRoot, [](WorkshopController& w) { answered(w); w.status().setShellIndex(1); }, {1100, 1366}, 300, true,
     nullptr, 0, tabToAQuickAction},
    {"DesktopShellDense", kRoot, [](WorkshopController& w) { answered(w); w.status().setShellIndex(5); }, {1500}, 300, true,
     nullptr, 760},
    };
}

std::vector<ShotPage> shellClosingShots()
{
    return {
    // The banner of a store that failed its integrity check. Last: the finding stays with the
    // controller until it closes, as it does in the application.
    {"StoreDamage", kRoot,
     [](WorkshopController& w) {
         answered(w);
         w.status().setShellIndex(0);
         w.storeDamage()->onChecked(QStringLiteral("*** in database main ***\nPage 12: btreeInitPage() returns error code 11"));
     },
     {1000, 1366}, 300, true},
    };
}
