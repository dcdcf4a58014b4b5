import QtQuick
import QtQml.Models
import Korvanta.AppUi.Items
import Korvanta.Shell
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Desktop
import Korvanta.Modularity

// The components below that Loaders and the Repeater build read this view by its id. Qt 6.4
// cannot build a bound component (pragma ComponentBehavior: Bound) through a Loader, so this
// file stays unbound and those regions are marked for qmllint instead.

// The frame of every section: the sidebar on a wide window or the command deck on a narrow
// one, the top header, the section's figures and the content area, which shows the open
// utility pane, the home canvas, the devices list or the section's page. Every decision
// and size comes from the layout state; the slots are filled by the features.
Item {
    id: root
    required property DesktopShellLayout layout
    required property HomeDashboardState dashboard
    property var headerActions: []
    property Component devicesList: null
    property list<Component> sectionPages
    // Sections 2 to 5 given by a feature as a page URL, loaded embedded (empty: none).
    property var sectionPageUrls: []
    // Pane contents of features by pane value; a pane without one says it is not built yet.
    property var paneComponents: ({})
    // The pages features registered for the desktop views' slots, by name (the shell state's
    // sectionPages()).
    property var registeredPages: ({})

    // A header pill, a quick action without a pane, or a request of a view (opening a page
    // or a sheet of a feature): the shell carries it out.
    signal actionRequested(string action)
    signal keyboardShortcutsRequested()
    signal installIdCopied()

    // The header pills of the section, made from the shell's list; the header places them.
    Instantiator {
        id: headerPills
        model: root.layout.showsHeaderActions ? root.headerActions : []
        property var items: []
        delegate: PillIconButton {
            required property var modelData
            objectName: "headerAction_" + modelData.action
            iconName: modelData.icon
            active: modelData.active
            tint: modelData.color.length > 0 ? modelData.color : Theme.accent
            tooltip: modelData.tooltip
            badgeCount: modelData.badgeCount
            onClicked: {
                if (modelData.opensKeyboardShortcuts)
                    root.keyboardShortcutsRequested()
                else
                    root.actionRequested(modelData.action)
            }
        }
        onObjectAdded: (index, object) => {
            const list = items.slice()
            list.splice(index, 0, object)
            items = list
        }
        // By identity: a reset removes every object, and the indices it reports do not
        // follow the removals already made.
        onObjectRemoved: (index, object) => {
            items = items.filter((item) => item !== object)
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Item {
        id: frame
        anchors.fill: parent
        anchors.leftMargin: root.layout.frame.outerMargin
        anchors.rightMargin: root.layout.frame.outerMargin
        anchors.bottomMargin: root.layout.frame.outerMargin
        anchors.topMargin: root.layout.frame.topMargin

        Loader {
            id: sidebar
            objectName: "sidebarSlot"
            active: root.layout.frame.usesSidebar
            visible: active
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            // qmllint disable unqualified
            sourceComponent: DesktopSidebar {
                objectName: "desktopSidebar"
                layout: root.layout
                onKeyboardLeft: contentArea.forceActiveFocus(Qt.OtherFocusReason)
            }
            // qmllint enable unqualified
        }

        ColumnLayout {
            id: main
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.right: parent.right
            anchors.left: sidebar.active ? sidebar.right : parent.left
            anchors.leftMargin: sidebar.active ? root.layout.frame.columnGap : 0
            spacing: root.layout.frame.blockGap

            Loader {
                id: deck
                objectName: "deckSlot"
                active: !root.layout.frame.usesSidebar
                visible: active
                Layout.fillWidth: true
                // qmllint disable unqualified
                sourceComponent: DesktopCommandDeck {
                    objectName: "desktopCommandDeck"
                    layout: root.layout
                    onKeyboardLeft: contentArea.forceActiveFocus(Qt.OtherFocusReason)
                }
                // qmllint enable unqualified
            }

            DesktopTopHeader {
                id: header
                objectName: "shellHeader"
                Layout.fillWidth: true
                title: root.layout.headerTitle
                dateText: root.layout.dateText
                isHome: root.layout.isHome
                compact: root.layout.frame.headerCompact
                headerActions: headerPills.items
                lowStockAlertCount: root.layout.lists.lowStockItemCount
                updateStatusLabel: root.layout.updateStatusLabel
                updateInfo: root.layout.updateInfo
                isCheckingUpdate: root.layout.isCheckingUpdate
                onOpenKeyboardShortcutsRequested: root.keyboardShortcutsRequested()
                onOpenLowStockAlertsRequested: paneHost.requestAction(ShellAction.LowStockAlerts)
                onOpenDesktopUpdateSettingsRequested: paneHost.requestAction(ShellAction.OpenDesktopUpdateSettings)
                onInstallIdCopied: root.installIdCopied()
            }

            DesktopMetricsPanel {
                objectName: "shellMetrics"
                Layout.fillWidth: true
                visible: root.layout.showsMetrics
                compact: root.layout.frame.metricsCompact
                metrics: root.layout.showsMetrics ? root.layout.metrics : []
            }

            // Escape in the sidebar or the deck gives the keyboard back here: the next Tab
            // goes on into the page shown.
            Rectangle {
                id: contentArea
                objectName: "shellContent"
                Layout.fillWidth: true
                Layout.fillHeight: true
                radius: root.layout.frame.contentRadius
                color: Theme.surface
                border.width: 1
                border.color: Theme.surfaceBorder
                clip: true
                // Holding the focus without being a stop of Tab itself, it hands Tab on in the
                // chain from here (the window would start the chain over).
                Keys.onTabPressed: contentArea.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                Keys.onBacktabPressed: contentArea.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)

                // The open entry's page: a component the shell's user gives for it, else the
                // entry's own QML file, else the placeholder. A page file gets `windowWidth` and
                // `host` and nothing else: every pane page declares both (AppPage does).
                Loader {
                    id: pane
                    objectName: "paneSlot"
                    anchors.fill: parent
                    anchors.margins: 1
                    active: root.layout.pane.isOpen
                    visible: active
                    readonly property string key: root.layout.pane.effective
                    readonly property bool loadsPage: pageOf(key).length > 0
                    onKeyChanged: load()
                    onActiveChanged: load()
                    Component.onCompleted: load()
                    // Read afresh on every load: going from one pane straight to another, the
                    // key changes before bindings that follow it (loadsPage) have, and a stale
                    // answer showed the placeholder for a built pane, or nothing for one not built.
                    function pageOf(value) {
                        return value.length > 0 && !root.paneComponents[value] ? root.layout.pane.page : ""
                    }
                    function load() {
                        const page = pageOf(key)
                        if (!active || key.length === 0)
                            sourceComponent = null
                        else if (page.length > 0)
                            setSource(page, { windowWidth: root.width, host: paneHost })
                        else
                            sourceComponent = root.paneComponents[key] || panePlaceholder
                    }
                }
                Binding {
                    target: pane.item
                    property: "windowWidth"
                    value: root.width
                    when: pane.loadsPage && pane.status === Loader.Ready
                }
                Loader {
                    objectName: "homeSlot"
                    anchors.fill: parent
                    anchors.margins: 1
                    active: !root.layout.pane.isOpen && root.layout.index === ShellSection.Home
                    visible: active
                    sourceComponent: homeCanvas
                }
                Loader {
                    objectName: "devicesSlot"
                    anchors.fill: parent
                    anchors.margins: 1
                    active: !root.layout.pane.isOpen && root.layout.index === ShellSection.Devices
                    visible: active
                    sourceComponent: root.devicesList ? root.devicesList : devicesPlaceholder
                }
                // Sections 2 to 5 stay alive once shown (behind a pane too), so their scroll
                // and filters survive.
                // qmllint disable unqualified
                Repeater {
                    model: 4
                    delegate: Loader {
                        id: slot
                        required property int index
                        readonly property int section: index + 2
                        objectName: "sectionSlot" + section
                        anchors.fill: parent
                        anchors.margins: 1
                        property bool shown: false
                        visible: !root.layout.pane.isOpen && root.layout.index === section
                        onVisibleChanged: if (visible) shown = true
                        active: visible || shown
                        readonly property string pageUrl: root.sectionPageUrls.length > index ? root.sectionPageUrls[index] : ""
                        sourceComponent: slot.pageUrl.length > 0 ? null
                                         : root.sectionPages.length > index ? root.sectionPages[index] : sectionPlaceholder
                        function loadPage() {
                            if (slot.active && slot.pageUrl.length > 0 && slot.status === Loader.Null)
                                slot.setSource(slot.pageUrl, {embedded: true});
                        }
                        onActiveChanged: slot.loadPage()
                        Component.onCompleted: slot.loadPage()
                        property string placeholderTitle: root.layout.titles[section] || ""
                        property string placeholderIcon: root.layout.lists.navItems[section] ? root.layout.lists.navItems[section].icon : "layers"
                        Component {
                            id: sectionPlaceholder
                            SectionPlaceholder { sectionTitle: slot.placeholderTitle; icon: slot.placeholderIcon }
                        }
                    }
                }
                // qmllint enable unqualified
            }
        }
    }

    PaneHost {
        id: paneHost
        dashboard: root.dashboard
        sectionPages: root.registeredPages
        onSectionRequested: (index) => root.layout.selectIndex(index)
        onActionRequested: (action) => root.actionRequested(action)
    }

    // qmllint disable unqualified
    // A pane whose feature is not built yet says so under its own header.
    Component {
        id: panePlaceholder
        DesktopUtilityFrame {
            objectName: "panePlaceholder"
            windowWidth: root.width
            iconName: root.layout.pane.icon
            accent: root.layout.pane.accent
            title: root.layout.pane.title
            subtitle: root.layout.pane.subtitle
            EmptyState {
                width: parent ? parent.width : 0
                icon: root.layout.pane.icon
                message: Tr.t("قسم %1 غير متوفر في هذه النسخة بعد", "%1 is not available in this version yet")
                         .arg(root.layout.pane.title)
            }
        }
    }
    Component {
        id: homeCanvas
        DesktopHomeCanvas {
            objectName: "homeCanvas"
            dashboard: root.dashboard
            quickActions: root.layout.lists.homeQuickActions
            cardPage: paneHost.sectionPages["homeCard"] || ""
            onQuickActionRequested: (index) => root.layout.lists.openHomeQuickAction(index)
            onSelectIndexRequested: (index) => root.layout.selectIndex(index)
            onOpenPaneRequested: (pane) => root.layout.pane.open(pane)
            onDeviceRequested: (deviceId) => paneHost.requestAction(ShellAction.OpenDevice, deviceId)
        }
    }
    Component {
        id: devicesPlaceholder
        SectionPlaceholder { sectionTitle: root.layout.titles[1] || ""; icon: "smartphone" }
    }
    // qmllint enable unqualified
}
