import QtQuick
import Korvanta.AppUi.Items
import Korvanta.Shell
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi

// The frame of every section: navigation, the top header with the section's actions, and
// the content area. The home canvas, the devices list and the section pages are slots that
// their features fill; until then each shows an honest placeholder.
Item {
    id: root
    property int index: 0
    property var titles: []
    property var headerActions: []
    property Component homeCanvas: null
    property Component devicesList: null
    property list<Component> sectionPages

    signal selectIndex(int index)
    signal headerActionTriggered(string action)

    readonly property real windowWidth: width
    readonly property real outerMargin: windowWidth >= 1800 ? 18 : windowWidth >= 1300 ? 14 : windowWidth >= 1000 ? 10 : 8
    readonly property real blockGap: windowWidth < 1700 ? 10 : 14
    readonly property real contentRadius: Metrics.desktopScale(windowWidth, 16, 12, 20)
    readonly property var navIcons: ["home", "smartphone", "users", "bar-chart", "chip", "register"]

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: root.outerMargin
        anchors.rightMargin: root.outerMargin
        anchors.bottomMargin: root.outerMargin
        anchors.topMargin: Metrics.desktopScale(root.windowWidth, 12, 8, 16)
        spacing: root.windowWidth < 1700 ? 12 : 18

        SoftCard {
            id: nav
            objectName: "shellNavigation"
            Layout.fillHeight: true
            Layout.preferredWidth: 240
            padding: 14

            ColumnLayout {
                anchors.fill: parent
                spacing: 6

                RowLayout {
                    Layout.fillWidth: true
                    Layout.bottomMargin: 10
                    spacing: 12
                    KorvantaLogoMark { size: 44; framed: true }
                    Label {
                        Layout.fillWidth: true
                        text: Workshop.workshopName.length > 0 ? Workshop.workshopName : Tr.t("كورفانتا rez", "Korvanta Ruzo")
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.sp(16)
                        font.weight: Font.ExtraBold
                        color: Theme.text
                        elide: Text.ElideRight
                    }
                }
                Repeater {
                    model: root.titles
                    delegate: ItemDelegate {
                        id: tile
                        required property int index
                        required property string modelData
                        readonly property bool selected: index === root.index
                        objectName: "navTile" + index
                        Layout.fillWidth: true
                        implicitHeight: 46
                        hoverEnabled: true
                        onClicked: root.selectIndex(index)
                        background: Rectangle {
                            radius: 14
                            color: tile.selected ? Theme.alpha(Theme.accent, Theme.isDark ? 0.16 : 0.10)
                                 : tile.hovered ? Theme.hover : "transparent"
                            border.width: tile.selected ? 1 : 0
                            border.color: Theme.alpha(Theme.accent, 0.45)
                        }
                        contentItem: RowLayout {
                            spacing: 12
                            AppIcon {
                                name: root.navIcons[tile.index]
                                size: 20
                                color: tile.selected ? Theme.accent : Theme.muted
                            }
                            Label {
                                Layout.fillWidth: true
                                text: tile.modelData
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.sp(14.5)
                                font.weight: tile.selected ? Font.Bold : Font.Medium
                                color: tile.selected ? Theme.accent : Theme.text
                                elide: Text.ElideRight
                            }
                        }
                    }
                }
                Item { Layout.fillHeight: true }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: root.blockGap

            SoftCard {
                objectName: "shellHeader"
                Layout.fillWidth: true
                topPadding: 12
                bottomPadding: 12
                leftPadding: 20
                rightPadding: 16

                RowLayout {
                    width: parent.width
                    spacing: 6
                    Label {
                        objectName: "headerTitle"
                        Layout.fillWidth: true
                        text: root.titles[root.index] || ""
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.sp(22)
                        font.weight: Font.ExtraBold
                        color: Theme.titleText
                        elide: Text.ElideRight
                    }
                    Repeater {
                        model: root.index === 0 ? [] : root.headerActions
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
                radius: root.contentRadius
                color: Theme.surface
                border.width: 1
                border.color: Theme.surfaceBorder
                clip: true

                Loader {
                    anchors.fill: parent
                    visible: root.index === 0
                    active: visible
                    sourceComponent: root.homeCanvas ? root.homeCanvas : homePlaceholder
                }
                Loader {
                    anchors.fill: parent
                    visible: root.index === 1
                    active: visible
                    sourceComponent: root.devicesList ? root.devicesList : devicesPlaceholder
                }
                // Sections 2 to 5 stay alive once shown, so their scroll and filters survive.
                Repeater {
                    model: 4
                    delegate: Loader {
                        required property int index
                        readonly property int section: index + 2
                        anchors.fill: parent
                        property bool shown: false
                        visible: root.index === section
                        onVisibleChanged: if (visible) shown = true
                        active: visible || shown
                        sourceComponent: root.sectionPages.length > index ? root.sectionPages[index] : sectionPlaceholder
                        property string placeholderTitle: root.titles[section] || ""
                        property string placeholderIcon: root.navIcons[section]
                    }
                }
            }
        }
    }

    Component {
        id: homePlaceholder
        SectionPlaceholder { sectionTitle: root.titles[0] || ""; icon: "home" }
    }
    Component {
        id: devicesPlaceholder
        SectionPlaceholder { sectionTitle: root.titles[1] || ""; icon: "smartphone" }
    }
    Component {
        id: sectionPlaceholder
        SectionPlaceholder {
            sectionTitle: parent ? parent.placeholderTitle : ""
            icon: parent ? parent.placeholderIcon : "layers"
        }
    }
}
