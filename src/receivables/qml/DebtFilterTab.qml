import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// One source tab of the debts page: icon, label and count in a rounded pill, filled with the
// source's colour while selected.
AbstractButton {
    id: root
    property string label
    property int count: 0
    property string iconName
    property color accent: Theme.danger
    property bool selected: false
    readonly property bool dark: Theme.isDark

    implicitHeight: 46
    implicitWidth: Math.max(92, row.implicitWidth + 28)
    hoverEnabled: true

    contentItem: Item {
        RowLayout {
            id: row
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width)
            spacing: Theme.spacingM
            AppIcon {
                name: root.iconName
                size: 16
                color: root.selected ? Theme.onColour : root.dark ? Theme.alpha(Theme.onColour, 0.86) : Theme.titleText
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: root.label
                elide: Text.ElideRight
                maximumLineCount: 1
                color: root.selected ? Theme.onColour : root.dark ? Theme.alpha(Theme.onColour, 0.86) : Theme.titleText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelLarge
                font.weight: Font.Black
            }
            Rectangle {
                Layout.preferredHeight: 22
                Layout.preferredWidth: Math.max(24, countLabel.implicitWidth + 12)
                radius: 11
                color: root.selected ? Theme.alpha(Theme.onColour, 0.18) : Theme.alpha(root.accent, 0.1)
                Label {
                    id: countLabel
                    textFormat: Text.PlainText
                    objectName: root.objectName.length > 0 ? root.objectName + "Count" : ""
                    anchors.centerIn: parent
                    text: String(root.count)
                    color: root.selected ? Theme.onColour : root.accent
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.labelMedium
                    font.weight: Font.Bold
                }
            }
        }
    }

    background: Rectangle {
        radius: height / 2
        color: root.selected ? root.accent : root.dark ? Theme.alpha(Theme.onColour, 0.05) : Theme.card
        border.width: 1
        border.color: root.selected ? root.accent : root.dark ? Theme.divider : Theme.surfaceBorder
        Behavior on color { ColorAnimation { duration: 180; easing.type: Easing.OutCubic } }
        Rectangle {
            visible: root.selected
            z: -1
            anchors.fill: parent
            anchors.topMargin: 4
            anchors.bottomMargin: -4
            radius: parent.radius
            color: Theme.alpha(root.accent, 0.25)
        }
    }
}
