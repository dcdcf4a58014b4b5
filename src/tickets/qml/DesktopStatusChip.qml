import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// A status chip of the devices panel: a dot in its colour and its label; selected, it is
// tinted in its colour. Tab reaches it; Enter or Space press it.
AbstractButton {
    id: root
    property string label
    property bool selected: false
    property color tint: Theme.accent

    focusPolicy: Qt.StrongFocus
    padding: 0
    implicitHeight: 34
    implicitWidth: row.implicitWidth + 26
    Accessible.name: label
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()

    background: Rectangle {
        radius: height / 2
        color: root.selected ? Theme.alpha(root.tint, Theme.isDark ? 0.15 : 0.08)
                             : root.hovered ? Theme.hover : Theme.transparent
        border.width: 1
        border.color: root.selected ? Theme.alpha(root.tint, 0.4) : Theme.surfaceBorder
        Behavior on color { ColorAnimation { duration: 180 } }
        Behavior on border.color { ColorAnimation { duration: 180 } }
        Rectangle {
            anchors.fill: parent
            anchors.margins: -3
            radius: height / 2
            color: Theme.transparent
            border.width: 2
            border.color: Theme.titleText
            visible: root.visualFocus
        }
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 7
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 8
                height: 8
                radius: Theme.radiusXs
                color: root.tint
                opacity: root.selected ? 1 : 0.4
                Behavior on opacity { NumberAnimation { duration: 180 } }
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: root.label
                color: root.selected ? root.tint : Theme.muted
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelMedium
                font.weight: root.selected ? Font.Bold : Font.Medium
                Behavior on color { ColorAnimation { duration: 180 } }
            }
        }
    }
}
