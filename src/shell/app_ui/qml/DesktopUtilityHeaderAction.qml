import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// The compact action button of a utility pane's header; filled when primary.
AbstractButton {
    id: root
    property string label
    property string iconName
    property color color: Theme.accent
    property bool primary: false

    padding: 0
    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 18
    Accessible.name: label

    background: Rectangle {
        radius: Theme.radiusL
        // A light tint over the card surface, so the colour stays clear on a tinted pane header.
        color: root.primary ? root.color : Qt.tint(Theme.card, Theme.alpha(root.color, root.hovered ? 0.16 : 0.1))
        border.width: root.primary ? 0 : 1
        border.color: Theme.alpha(root.color, 0.35)
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 7
            AppIcon {
                name: root.iconName
                size: 17
                color: root.primary ? Theme.textOnAccent : root.color
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                textFormat: Text.PlainText
                text: root.label
                font.family: Theme.fontFamily
                font.pixelSize: Theme.textNote
                font.weight: Font.Black
                color: root.primary ? Theme.textOnAccent : root.color
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
