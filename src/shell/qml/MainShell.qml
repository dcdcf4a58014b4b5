import QtQuick
import QtQuick.Controls
import Korvanta.Core
import Korvanta.Shell
import Korvanta.AppUi
import Korvanta.Desktop
import Korvanta.Modularity

// The page behind the gate: six sections, their header actions and the add actions, laid
// out by the desktop shell view inside the shell's keyboard shortcuts.
AppPage {
    id: root
    // The Spare Parts section's page, as the inventory registered it (empty: not there).
    readonly property string sparePartsPage: shell.sectionPage("sparePartsSection")
    // The devices section's canvas, as the tickets registered it (empty: the empty state).
    readonly property string devicesPage: shell.sectionPage("devicesSection")
    // The Cashier section's page, as the point of sale registered it.
    readonly property string cashierPage: shell.sectionPage("cashierSection")
    // The Customers section's page, as the receivables registered it.
    readonly property string customersPage: shell.sectionPage("customersSection")
    // The Reports section's page, as the reports registered it.
    readonly property string reportsPage: shell.sectionPage("reportsSection")

    MainShellState {
        id: shell
        objectName: "shellState"
        workshop: Workshop
        lowStockAlertCount: dashboard.lowStockAlertCount
    }

    DesktopShellLayout {
        id: layout
        objectName: "shellLayout"
        workshop: Workshop
        index: shell.index
        titles: shell.titles
        // The view is laid out after it is built; until then it takes the window's size, so
        // the first build is already the one of that size (at width 0 the command deck was
        // built and then swapped for the sidebar).
        windowWidth: view.width > 0 ? view.width : root.Window.width
        windowHeight: view.height > 0 ? view.height : root.Window.height
        onSectionSelected: (i) => shell.selectIndex(i)
        onActionRequested: (action) => root.runAction(action)
    }

    HomeDashboardState {
        id: dashboard
        objectName: "homeDashboard"
        workshop: Workshop
    }

    OfficialPagePrompt {
        id: prompt
        objectName: "officialPagePrompt"
        workshop: Workshop
        onShowRequested: promptDialog.open()
    }

    // The hosts and openers below serve requests made from pages, which nobody can make
    // before the first screen is up: they are built once its first frame is on screen.
    property bool hostsWanted: false

    // The invitation is checked once the shell's frames are on screen.
    Connections {
        id: firstFrame
        target: root.Window.window
        function onFrameSwapped() {
            firstFrame.enabled = false;
            root.hostsWanted = true;
            prompt.maybeShow(root);
        }
    }

    // A feature registers the page or handler of its actions; the others belong to features
    // that are not part of this version yet, and the shell says so instead of pretending.
    function runAction(action) {
        const recordPage = shell.pageForRecordAction(String(action));
        if (recordPage.length > 0) {
            Navigator.push(recordPage, {rowId: shell.recordIdOfAction(String(action))}, {});
            return;
        }
        const form = shell.pageForAction(String(action));
        if (form.length > 0) {
            // The customer form slides up from the bottom; the other forms come from the side.
            const fromBottom = shell.isAction(String(action), ShellAction.AddCustomer);
            Navigator.openStableFormPage(form, {}, null, fromBottom ? {fromBottom: true, duration: 320} : {});
            return;
        }
        const page = shell.pushedPageForAction(String(action));
        if (page.length > 0) {
            Navigator.push(page, {}, {});
            return;
        }
        if (shell.runActionHandler(String(action)))
            return;
        Navigator.showSnack(Tr.t("قريباً", "Coming soon"),
                            Tr.t("هذه الميزة غير متوفرة في هذه النسخة بعد", "This feature is not available in this version yet"),
                            false);
    }

    KeyboardShortcutScope {
        id: shortcuts
        objectName: "keyboardShortcuts"
        anchors.fill: parent
        canPop: Navigator.stack ? Navigator.stack.depth > 1 : false
        // As a section of the navigation does: an open pane gives way, so the header and the
        // body both show the section asked for.
        onSelectIndexRequested: (index) => layout.selectIndex(index)
        onPopRequested: Navigator.stack.pop()
        onActionRequested: (action) => {
            if (action === ShellShortcuts.helpAction)
                shortcutsDialog.open()
            else if (action === ShellShortcuts.settingsAction)
                layout.pane.open("settings")
            else
                root.runAction(String(action))
        }

        DesktopShellView {
            id: view
            objectName: "desktopShellView"
            anchors.fill: parent
            layout: layout
            dashboard: dashboard
            headerActions: shell.headerActions
            sectionPageUrls: [root.customersPage, root.reportsPage, root.sparePartsPage, root.cashierPage]
            registeredPages: shell.sectionPages()
            devicesList: root.devicesPage.length > 0 ? devicesCanvas : null
            onActionRequested: (action) => root.runAction(action)
            onKeyboardShortcutsRequested: shortcutsDialog.open()
            onInstallIdCopied: Navigator.showSnack(Tr.t("تم النسخ", "Copied"),
                                                   Tr.t("تم نسخ معرّف التثبيت", "Install ID copied"), false,
                                                   {confirmation: true})
        }
    }

    // Built by the shell view's slot, it reads this page by its id (Qt 6.4 cannot bind it).
    // qmllint disable unqualified
    Component {
        id: devicesCanvas
        Loader {
            objectName: "devicesCanvasLoader"
            source: root.devicesPage
        }
    }
    // qmllint enable unqualified

    // The hosts the features register over the shell: the spare parts' sheets and forms, the
    // report prints' sheets, the directories' pages and dialogs, and the openers that push the
    // products-and-sales page, the quotes page, the roadmap sheet and the WhatsApp center.
    // Each gets a loader named after it ("reportPrintsHostLoader") once the first frame is up,
    // made with this page as its parent object (a Repeater's items have none), so that what
    // the hosts hold is found by name from the page as before.
    Component {
        id: hostLoader
        Loader {}
    }
    onHostsWantedChanged: {
        if (!root.hostsWanted)
            return;
        for (const host of shell.hostPages())
            hostLoader.createObject(root, {objectName: String(host.name) + "Loader", source: String(host.page)});
    }

    KeyboardShortcutsDialog {
        id: shortcutsDialog
        objectName: "keyboardShortcutsDialog"
    }

    OfficialPagePromptDialog {
        id: promptDialog
        objectName: "officialPagePromptDialog"
        onAnswered: (openPage) => prompt.answer(openPage)
    }
}
