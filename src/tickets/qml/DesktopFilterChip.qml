import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// A date chip of the devices panel; selected, it is tinted in the accent.
AbstractButton {
    id: root
    property string label
    property bool selected: false
    readonly property color tint: Theme.accent

    focusPolicy: Qt.StrongFocus
    padding: 0
    implicitHeight: 34
    implicitWidth: text.implicitWidth + 30
    Accessible.name: label
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()

    background: Rectangle {
        radius: height / 2
        color: root.selected ? Theme.alpha(root.tint, Theme.isDark ? 0.15 : 0.1)
                             : root.hovered ? Theme.hover : Theme.fieldFill
        border.width: 1
        border.color: root.selected ? root.tint : Theme.surfaceBorder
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
        Text {
            id: text
            textFormat: Text.PlainText
            anchors.centerIn: parent
            text: root.label
            color: root.selected ? root.tint : Theme.muted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.labelMedium
            font.weight: root.selected ? Font.Bold : Font.Medium
            Behavior on color { ColorAnimation { duration: 180 } }
        }
    }
}
