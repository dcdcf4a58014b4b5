import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// Why the quotes page shows no prices: an icon in its accent, a title and a message.
SoftCard {
    id: root
    property string iconName
    property color accent: Theme.slate
    property string title
    property string message

    padding: 18
    contentItem: Item {
        implicitHeight: Math.max(48, texts.implicitHeight)
        Rectangle {
            id: tile
            anchors.left: parent.left
            width: 48; height: 48; radius: Theme.radiusXxl
            color: Theme.alpha(root.accent, Theme.isDark ? 0.24 : 0.12)
            AppIcon { anchors.centerIn: parent; name: root.iconName; size: 24; color: Theme.ink(root.accent) }
        }
        Column {
            id: texts
            anchors.left: tile.right
            anchors.leftMargin: 14
            anchors.right: parent.right
            spacing: Theme.spacingXs
            Label {
                textFormat: Text.PlainText
                objectName: "infoTitle"
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                text: root.title
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: Theme.titleSmall
                font.weight: Font.Bold
                color: Theme.titleText
            }
            Label {
                textFormat: Text.PlainText
                objectName: "infoMessage"
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                text: root.message
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodySmall
                color: Theme.textSecondary
            }
        }
    }
}
