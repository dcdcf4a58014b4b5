import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// Minus, the value and plus in a framed box; each end is enabled only while it can move.
Rectangle {
    id: root
    property int value: 1
    property int minimum: 1
    property int maximum: 1
    signal decreased()
    signal increased()

    implicitWidth: 148
    implicitHeight: 42
    radius: Theme.radiusM
    color: Theme.transparent
    border.width: 1
    border.color: Theme.alpha(ToolsStorePalette.selection, 0.24)
    PillIconButton {
        objectName: "quantityMinus"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: 40
        implicitHeight: 40
        enabled: root.minimum < root.value
        tint: ToolsStorePalette.selection
        tooltip: "−"
        onClicked: root.decreased()
        contentItem: Label {
            text: "−"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: Theme.titleMedium
            font.weight: Font.Black
            color: ToolsStorePalette.selection
        }
    }
    Label {
        textFormat: Text.PlainText
        objectName: "quantityValue"
        anchors.centerIn: parent
        text: root.value
        font.family: Theme.fontFamily
        font.pixelSize: Theme.titleSmall
        font.weight: Font.Black
        color: Theme.text
    }
    PillIconButton {
        objectName: "quantityPlus"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: 40
        implicitHeight: 40
        enabled: root.value < root.maximum
        iconName: "plus"
        tint: ToolsStorePalette.selection
        tooltip: "+"
        onClicked: root.increased()
    }
}
