import QtQuick
import QtQuick.Controls
import Korvanta.Core
import Korvanta.Shell
import Korvanta.AppUi
import Korvanta.Desktop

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
        const name = shell.actionName(String(action));
        const recordPage = shell.pageForRecordAction(String(action));
        if (recordPage.length > 0) {
            Navigator.push(recordPage, {rowId: shell.recordIdOfAction(String(action))}, {});
            return;
        }
        const form = shell.pageForAction(String(action));
        if (form.length > 0) {
            // The customer form slides up from the bottom; the other forms come from the side.
            Navigator.openStableFormPage(form, {}, null,
                                         name === "addCustomer" ? {fromBottom: true, duration: 320} : {});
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
                layout.openUtilityPane("settings")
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

    // The spare parts' sheets and forms over the shell (registered by the inventory).
    Loader { objectName: "sparePartsSheetsLoader"; active: root.hostsWanted; source: shell.sectionPage("sparePartsSheets") }
    // Opens the products-and-sales page when retail asks for it (registered by the point of sale).
    Loader { objectName: "retailBackofficeOpenerLoader"; active: root.hostsWanted; source: shell.sectionPage("retailBackofficeOpener") }
    // The report prints' sheets and confirmations (registered by the reports).
    Loader { objectName: "reportPrintsHostLoader"; active: root.hostsWanted; source: shell.sectionPage("reportPrintsHost") }
    // The technicians and categories pages and the technicians pane's dialogs (registered by
    // the settings' directories).
    Loader { objectName: "settingsDirectoriesHostLoader"; active: root.hostsWanted; source: shell.sectionPage("settingsDirectoriesHost") }
    // Pushes the quotes page for the shell's action (registered by the quotes).
    Loader { objectName: "tivranoPageOpenerLoader"; active: root.hostsWanted; source: shell.sectionPage("tivranoPageOpener") }
    // The roadmap sheet for the shell's roadmap action (registered by the roadmap).
    Loader { objectName: "roadmapSheetHostLoader"; active: root.hostsWanted; source: shell.sectionPage("roadmapSheetHost") }
    // Pushes the WhatsApp center for the shell's action and the senders' notices (registered
    // by WhatsApp messaging).
    Loader { objectName: "whatsappCenterOpenerLoader"; active: root.hostsWanted; source: shell.sectionPage("whatsappCenterOpener") }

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
