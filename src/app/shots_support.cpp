/*
 * Turns a ShotPage into a PNG file. render drives the path: it writes the language and theme into
 * the settings, lets the page's prepare set up the controller, builds the QML root, runs the event
 * loop with pump and grabs the window. ready, answered and withTechnicians serve as steps of a
 * prepare, while findNamed and openPane work on the shown object tree in an afterShow. render does
 * not restore the settings it writes, so a later picture taken with the same controller starts
 * from them.
 */
#include "app/shots_support.h"

#include "core/workshop_controller.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QSet>
#include <QtGui/QImage>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <cstdio>
#include <memory>

ShotServices& shotServices()
{
    // Built on the first call and shared by each later one. Its pointers are null until the tool
    // fills them in.
    static ShotServices services;
    return services;
}

void ready(WorkshopController& w)
{
    w.status().setIsBootstrapped(true);
}
void answered(WorkshopController& w)
{
    ready(w);
    // The fixed value 1 stands for the moment of each answer, so the stored state is the same on
    // each run, unlike the current time.
    w.saveSetting(Setting::privacyPolicyAcceptedAtMs, 1);
    w.saveSetting(Setting::startupHintShownAtMs, 1);
    w.saveSetting(Setting::officialPagePromptShownAtMs, 1);
}

// The first object named `name` anywhere under the root, pushed pages and loaders included.
// An item is most often both a child and a child item of its parent: each object is looked at
// once, or a deep page (and a name it does not hold) costs twice per level.
QObject* findNamed(QObject* root, QStringView name)
{
    // Depth first, in the order of children, then the window's content, then child items.
    QList<QObject*> stack;
    QSet<QObject*> seen;
    if (root)
        stack.append(root);
    while (!stack.isEmpty()) {
        QObject* object = stack.takeLast();
        if (seen.contains(object))
            continue;
        seen.insert(object);
        if (object->objectName() == name)
            return object;
        // The visual tree can differ from the object tree, since an item's parent item need not be
        // its QObject parent. Both are followed, and `seen` removes the overlap.
        QList<QObject*> next = object->children();
        if (auto* window = qobject_cast<QQuickWindow*>(object))
            next.append(window->contentItem());
        if (auto* item = qobject_cast<QQuickItem*>(object)) {
            for (QQuickItem* child : item->childItems())
                next.append(child);
        }
        // Pushed in reverse because the stack is taken from its end: children a, b, c go on as c,
        // b, a, so a and its whole subtree are looked at before b.
        for (auto it = next.crbegin(); it != next.crend(); ++it)
            stack.append(*it);
    }
    return nullptr;
}

// The shell's layout state anywhere under the root (pushed pages and loaders included).
QObject* findShellLayout(QObject* root)
{
    return findNamed(root, u"shellLayout");
}

std::function<void(QObject&)> openPane(const char* pane)
{
    // Only the pointer is captured, so the text must outlive the returned function, as a string
    // literal does.
    return [pane](QObject& root) {
        QObject* layout = findShellLayout(&root);
        // A root without the layout object, or one whose `pane` property holds no object, is left
        // as it is, and the picture is then taken without the pane.
        if (QObject* utility = layout ? layout->property("pane").value<QObject*>() : nullptr)
            QMetaObject::invokeMethod(utility, "open", Q_ARG(QString, QString::fromLatin1(pane)));
    };
}

// The technicians a workshop keeps in its directory, for the chips and the picker sheet.
void withTechnicians(WorkshopController& w)
{
    answered(w);
    // The names follow the language in force at this moment; render saves it before it calls
    // prepare.
    const bool arabic = w.isArabicLanguage();
    w.saveSetting(Setting::technicianDirectory,
                  QVariantList{QVariantMap{{QStringLiteral("name"), arabic ? QStringLiteral("حيدر كريم") : QStringLiteral("Haider Karim")},
                                           {QStringLiteral("phone"), QStringLiteral("07705550101")}},
                               QVariantMap{{QStringLiteral("name"), arabic ? QStringLiteral("علي حسن") : QStringLiteral("Ali Hassan")},
                                           {QStringLiteral("phone"), QString()}}});
}

// The page around a view: the theme's background, the reading direction of the language,
// the home figures of the workshop and what the shell would give the views.
QByteArray viewPage(const char* view)
{
    // `view` is spliced in as plain QML text inside the inner Item, so it must be valid there. It
    // can reach the page through its id, as in `page.dashboard`; the tail closes the Item and the
    // Rectangle.
    return QByteArray(R"(
import QtQuick
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Desktop
import Korvanta.Printing
import Korvanta.Promotions.Engine
import Korvanta.Receivables
import Korvanta.Receivables.Installments
import Korvanta.Retail
import Korvanta.Reports.Workflow
import Korvanta.Reports.Technicians
import Korvanta.Settings
import Korvanta.Settings.Directories
import Korvanta.Cloud
import Korvanta.Shell

Rectangle {
    id: page
    color: Theme.background
    LayoutMirroring.enabled: Tr.isRightToLeft
    LayoutMirroring.childrenInherit: true
    property HomeDashboardState dashboard: HomeDashboardState { workshop: Workshop }
    // What the shell gives its views: the pages the features registered for its slots.
    readonly property MainShellState registered: MainShellState {}
    readonly property PaneHost host: PaneHost {
        dashboard: page.dashboard
        sectionPages: page.registered ? page.registered.sectionPages() : ({})
    }
    readonly property string dateText: Workshop.settings.regional.isArabicLanguage ? "2026/03/14" : "Mar 14, 2026"
    readonly property var metrics: [
        { label: Tr.t("كل الأجهزة", "All devices"), value: String(Workshop.lists.tickets.devices.count), icon: "smartphone", color: "#3B82F6" },
        { label: Tr.t("قيد التصليح", "In repair"), value: String(dashboard.inRepairCount), icon: "wrench", color: "#F59E0B" },
        { label: Tr.t("جاهز", "Ready"), value: String(dashboard.readyCount), icon: "badge-check", color: "#10B981" },
        { label: Tr.t("متأخر", "Overdue"), value: String(dashboard.overdueCount), icon: "clock", color: "#EF4444" }
    ]
    readonly property var quickActions: [
        { title: Tr.t("إضافة جهاز", "Add device"), subtitle: Tr.t("فتح إدخال جهاز جديد", "Create repair order"), icon: "plus", color: "#10B981", badge: "" },
        { title: Tr.t("إضافة عميل", "Add customer"), subtitle: Tr.t("فتح نموذج عميل جديد", "Create customer"), icon: "users", color: "#3B82F6", badge: "" },
        { title: Tr.t("الكاشير", "Cashier"), subtitle: Tr.t("فتح شاشة البيع", "Open cashier"), icon: "register", color: "#8B5CF6", badge: "" },
        { title: Tr.t("تنبيهات النقص", "Low stock alerts"), subtitle: Tr.t("فتح تنبيهات المخزون", "Open stock alerts"), icon: "package-alert", color: "#EF4444", badge: String(dashboard.lowStockAlerts.length) },
        { title: Tr.t("المصاريف", "Expenses"), subtitle: Tr.t("فتح إدارة المصاريف", "Open expenses"), icon: "wallet", color: "#F97316", badge: "  " },
        { title: Tr.t("الإعدادات", "Settings"), subtitle: Tr.t("فتح إعدادات التطبيق", "Open settings"), icon: "settings", color: "#64748B", badge: "" }
    ]
    Component.onCompleted: { Theme.viewportWidth = width; Theme.viewportHeight = height }
    Binding { target: DesktopScale; property: "windowWidth"; value: page.width }
    Item {
        anchors.fill: parent
        anchors.margins: 24
)") + view + "\n    }\n}\n";
}

void pump(int ms)
{
    QElapsedTimer timer;
    timer.start();
    do {
        // Returns early once no event is pending, so the loop polls until the time is up. The body
        // runs at least once, even for 0 ms, and one slow pass can overrun the limit.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    } while (timer.elapsed() < ms);
}

bool render(QQmlEngine& engine, WorkshopController& workshop, const ShotPage& page, const QString& lang,
            const QString& theme, const QSize& requestedSize, const QString& outDir, bool exactSize)
{
    // A size asked for on the command line is kept whole, and named whole in the file.
    const QSize size = page.height > 0 && !exactSize ? QSize(requestedSize.width(), page.height) : requestedSize;
    // Saved before prepare runs, so that a recipe can read them. The shell index goes back to 0
    // because an earlier picture may have moved it.
    workshop.saveSetting(Setting::appLanguage, lang);
    workshop.saveSetting(Setting::themePreference, theme);
    workshop.status().setShellIndex(0);
    page.prepare(workshop);

    engine.clearComponentCache();
    QQmlComponent component(&engine);
    // For a view the address is not loaded from; it is the base for relative URLs and the name
    // shown in error messages.
    if (page.view)
        component.setData(viewPage(page.view), QUrl(QStringLiteral("qrc:/shots/%1.qml").arg(QLatin1String(page.name))));
    else
        component.loadUrl(QUrl(QString::fromLatin1(page.url)));
    std::unique_ptr<QObject> object(component.create());
    if (!object) {
        fprintf(stderr, "shots: %s: %s\n", page.name, qPrintable(component.errorString()));
        return false;
    }
    QQuickWindow* window = qobject_cast<QQuickWindow*>(object.get());
    // Declared after `object` and so destroyed before it. setParentItem sets the visual parent
    // only, so the item stays owned by `object` and is not deleted with the window.
    std::unique_ptr<QQuickWindow> host;
    if (!window) {
        auto* item = qobject_cast<QQuickItem*>(object.get());
        if (!item)
            return false;
        host = std::make_unique<QQuickWindow>();
        item->setParentItem(host->contentItem());
        item->setSize(size);
        window = host.get();
    }
    window->resize(size);
    window->show();
    pump(page.settleMs);
    if (page.afterShow) {
        page.afterShow(*object);
        // The action may start transitions of its own, so the page settles once more with 250 ms
        // on top: 400 ms for the default of 150.
        pump(page.settleMs + 250);
    }
    const QImage image = window->grabWindow();
    // A page "home" in "ar" and "dark" at 1280x800 gives home-ar-dark-1280.png, or
    // home-ar-dark-1280x800.png for an exact size.
    const QString sizeName = exactSize ? QStringLiteral("%1x%2").arg(size.width()).arg(size.height())
                                       : QString::number(size.width());
    const QString file = QDir(outDir).filePath(
        QStringLiteral("%1-%2-%3-%4.png").arg(QLatin1String(page.name), lang, theme, sizeName));
    if (image.isNull() || !image.save(file)) {
        fprintf(stderr, "shots: could not write %s\n", qPrintable(file));
        return false;
    }
    printf("%s\n", qPrintable(file));
    return true;
}
