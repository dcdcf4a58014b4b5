import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// One of the quotes page's three figures: an icon tile in its accent, the label and the
// value, each on one line; the value reads left to right.
SoftCard {
    id: root
    property string label
    property string value
    property string iconName
    property color accent: Theme.accent

    padding: 14
    contentItem: Item {
        implicitHeight: 48
        Rectangle {
            id: tile
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: 44; height: 44; radius: Theme.radiusXl
            color: Theme.alpha(root.accent, Theme.isDark ? 0.22 : 0.12)
            AppIcon { anchors.centerIn: parent; name: root.iconName; size: 22; color: root.accent }
        }
        Column {
            anchors.left: tile.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: Theme.spacingXxs
            Label {
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                text: root.label
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelMedium
                color: Theme.textSecondary
            }
            Label {
                textFormat: Text.PlainText
                objectName: "figureValue"
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                text: "\u200E" + root.value
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: Theme.titleLarge
                font.weight: Font.Black
                color: Theme.titleText
            }
        }
    }
}
