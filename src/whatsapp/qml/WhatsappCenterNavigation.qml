pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// The three sections side by side in a rounded tray; the chosen one stands on a raised tile.
Rectangle {
    id: root
    property int section: 0
    signal selected(int section)

    readonly property var items: [
        {icon: "home", label: Tr.t("نظرة عامة", "Overview")},
        {icon: "bolt", label: Tr.t("الأتمتة", "Automation")},
        {icon: "message-square", label: Tr.t("القوالب", "Templates")}
    ]
    implicitHeight: 52
    radius: Theme.radiusXxl
    color: Theme.isDark ? Qt.rgba(1.000, 1.000, 1.000, 0.05) : Theme.alpha(Theme.slate, 0.08)

    Rectangle {
        objectName: "sectionTile"
        y: 4
        height: parent.height - 8
        width: (root.width - 8) / 3
        x: 4 + (LayoutMirroring.enabled ? 2 - root.section : root.section) * width
        radius: Theme.radiusL
        color: Theme.isDark ? Qt.rgba(1.000, 1.000, 1.000, 0.12) : Theme.card
        border.width: Theme.isDark ? 0 : 1
        border.color: Theme.cardBorder
        Behavior on x { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
    }

    Row {
        x: 4
        y: 4
        Repeater {
            model: root.items
            delegate: AbstractButton {
                id: item
                required property var modelData
                required property int index
                objectName: "sectionButton" + index
                width: (root.width - 8) / 3
                height: root.height - 8
                activeFocusOnTab: true
                Accessible.name: item.modelData.label
                onClicked: root.selected(item.index)
                Keys.onReturnPressed: root.selected(item.index)
                readonly property color tone: root.section === item.index ? "#0F766E" : Theme.textSecondary
                background: Rectangle {
                    radius: Theme.radiusL
                    color: "transparent"
                    border.width: item.activeFocus ? 2 : 0
                    border.color: Qt.rgba(0.059, 0.463, 0.431, 0.6)
                }
                contentItem: Row {
                    spacing: Theme.spacingM
                    Item { width: Math.max(0, (item.width - icon.width - label.implicitWidth - 8) / 2); height: 1 }
                    AppIcon {
                        id: icon
                        anchors.verticalCenter: parent.verticalCenter
                        name: item.modelData.icon
                        size: 18
                        color: item.tone
                        Behavior on color { ColorAnimation { duration: 200 } }
                    }
                    Text {
                        id: label
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, item.width - icon.width - 24)
                        text: item.modelData.label
                        elide: Text.ElideRight
                        color: item.tone
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.labelLarge
                        font.weight: Font.Bold
                        Behavior on color { ColorAnimation { duration: 200 } }
                    }
                }
            }
        }
    }
}
