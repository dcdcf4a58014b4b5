import QtQuick
import Korvanta.AppUi

// A small pill of one colour: filled with it at 12 %, bordered at 28 %, icon and bold text in it.
Rectangle {
    id: root
    property color tone: Theme.accent
    property string iconName
    property string text
    // A chip in a flow never grows past the flow's width; its text then ends with an ellipsis.
    property real maxWidth: 100000

    implicitWidth: Math.min(row.implicitWidth + 20, maxWidth)
    implicitHeight: Math.max(28, label.implicitHeight + 10)
    radius: height / 2
    color: Theme.alpha(tone, 0.12)
    border.width: 1
    border.color: Theme.alpha(tone, 0.28)

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.leftMargin: 10
        spacing: Theme.spacingS
        AppIcon {
            id: icon
            visible: root.iconName.length > 0
            anchors.verticalCenter: parent.verticalCenter
            name: root.iconName
            size: 14
            color: root.tone
        }
        Text {
            id: label
            textFormat: Text.PlainText
            width: Math.min(implicitWidth, root.maxWidth - 20 - (icon.visible ? icon.width + row.spacing : 0))
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            elide: Text.ElideRight
            color: root.tone
            font.family: Theme.fontFamily
            font.pixelSize: Theme.textCaption
            font.weight: Font.Bold
        }
    }
}
