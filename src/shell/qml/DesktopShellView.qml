import QtQuick
import Korvanta.AppUi.Items
import Korvanta.Shell
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi

// The frame of every section: the sidebar on a wide window or the command deck on a narrow
// one, the top header, the section's figures and the content area, which shows the open
// utility pane, the home canvas, the devices list or the section's page. Every decision
// and size comes from the layout state; the slots are filled by the features.
Item {
    id: root
    required property DesktopShellLayout layout
    property var headerActions: []
    property Component homeCanvas: null
    property Component devicesList: null
    property list<Component> sectionPages
    // Pane contents by pane value; a pane without one shows that it is not built yet.
    property var paneComponents: ({})

    signal headerActionTriggered(string action)

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Item {
        id: frame
        anchors.fill: parent
        anchors.leftMargin: root.layout.outerMargin
        anchors.rightMargin: root.layout.outerMargin
        anchors.bottomMargin: root.layout.outerMargin
        anchors.topMargin: root.layout.topMargin

        Loader {
            id: sidebar
            objectName: "sidebarSlot"
            active: root.layout.usesSidebar
            visible: active
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            sourceComponent: DesktopSidebar {
                objectName: "desktopSidebar"
                layout: root.layout
            }
        }

        ColumnLayout {
            id: main
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.right: parent.right
            anchors.left: sidebar.active ? sidebar.right : parent.left
            anchors.leftMargin: sidebar.active ? root.layout.columnGap : 0
            spacing: root.layout.blockGap

            Loader {
                id: deck
                objectName: "deckSlot"
                active: !root.layout.usesSidebar
                visible: active
                Layout.fillWidth: true
                sourceComponent: DesktopCommandDeck {
                    objectName: "desktopCommandDeck"
                    layout: root.layout
                }
            }

            SoftCard {
                id: header
                objectName: "shellHeader"
                Layout.fillWidth: true
                topPadding: root.layout.headerCompact ? 10 : 12
                bottomPadding: root.layout.headerCompact ? 10 : 12
                leftPadding: root.layout.headerCompact ? 14 : 20
                rightPadding: 16

                RowLayout {
                    width: parent.width
                    spacing: 6
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        Label {
                            objectName: "headerTitle"
                            Layout.fillWidth: true
                            text: root.layout.headerTitle
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.sp(root.layout.headerCompact ? 19 : 22)
                            font.weight: Font.ExtraBold
                            color: Theme.titleText
                            elide: Text.ElideRight
                        }
                        Label {
                            objectName: "headerDate"
                            Layout.fillWidth: true
                            text: root.layout.dateText
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.sp(12)
                            color: Theme.muted
                            elide: Text.ElideRight
                        }
                    }
                    Repeater {
                        model: root.layout.showsHeaderActions ? root.headerActions : []
                        delegate: PillIconButton {
                            required property var modelData
                            objectName: "headerAction_" + modelData.action
                            iconName: modelData.icon
                            active: modelData.active
                            tint: modelData.color.length > 0 ? modelData.color : Theme.accent
                            tooltip: modelData.tooltip
                            badgeCount: modelData.badgeCount
                            onClicked: root.headerActionTriggered(modelData.action)
                        }
                    }
                }
            }

            Rectangle {
                id: contentArea
                objectName: "shellContent"
                Layout.fillWidth: true
                Layout.fillHeight: true
                radius: root.layout.contentRadius
                color: Theme.surface
                border.width: 1
                border.color: Theme.surfaceBorder
                clip: true

                Loader {
                    id: pane
                    objectName: "paneSlot"
                    anchors.fill: parent
                    anchors.margins: 1
                    active: root.layout.hasPane
                    visible: active
                    sourceComponent: root.paneComponents[root.layout.effectivePane] || panePlaceholder
                }
                Loader {
                    objectName: "homeSlot"
                    anchors.fill: parent
                    anchors.margins: 1
                    active: !root.layout.hasPane && root.layout.index === 0
                    visible: active
                    sourceComponent: root.homeCanvas ? root.homeCanvas : homePlaceholder
                }
                Loader {
                    objectName: "devicesSlot"
                    anchors.fill: parent
                    anchors.margins: 1
                    active: !root.layout.hasPane && root.layout.index === 1
                    visible: active
                    sourceComponent: root.devicesList ? root.devicesList : devicesPlaceholder
                }
                // Sections 2 to 5 stay alive once shown (behind a pane too), so their scroll
                // and filters survive.
                Repeater {
                    model: 4
                    delegate: Loader {
                        required property int index
                        readonly property int section: index + 2
                        objectName: "sectionSlot" + section
                        anchors.fill: parent
                        anchors.margins: 1
                        property bool shown: false
                        visible: !root.layout.hasPane && root.layout.index === section
                        onVisibleChanged: if (visible) shown = true
                        active: visible || shown
                        sourceComponent: root.sectionPages.length > index ? root.sectionPages[index] : sectionPlaceholder
                        property string placeholderTitle: root.layout.titles[section] || ""
                        property string placeholderIcon: root.layout.navItems[section] ? root.layout.navItems[section].icon : "layers"
                    }
                }
            }
        }
    }

    Component {
        id: panePlaceholder
        SectionPlaceholder {
            objectName: "panePlaceholder"
            sectionTitle: root.layout.paneTitle
            icon: root.layout.paneIcon
        }
    }
    Component {
        id: homePlaceholder
        SectionPlaceholder { sectionTitle: root.layout.titles[0] || ""; icon: "home" }
    }
    Component {
        id: devicesPlaceholder
        SectionPlaceholder { sectionTitle: root.layout.titles[1] || ""; icon: "smartphone" }
    }
    Component {
        id: sectionPlaceholder
        SectionPlaceholder {
            sectionTitle: parent ? parent.placeholderTitle : ""
            icon: parent ? parent.placeholderIcon : "layers"
        }
    }
}
