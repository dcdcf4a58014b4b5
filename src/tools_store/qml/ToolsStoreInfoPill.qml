import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// A fully rounded pill: an icon and a short label in one colour over its tint.
Rectangle {
    id: root
    property string icon
    property string label
    property color tone: ToolsStorePalette.selection

    implicitWidth: pillLabel.implicitWidth + (root.icon.length > 0 ? 21 : 0) + 20
    implicitHeight: pillRow.implicitHeight + 14
    radius: height / 2
    color: Theme.alpha(root.tone, 0.10)
    Row {
        id: pillRow
        anchors.centerIn: parent
        spacing: Theme.spacingS
        AppIcon { anchors.verticalCenter: parent.verticalCenter; visible: root.icon.length > 0; name: root.icon; size: 15; color: root.tone }
        Label {
            id: pillLabel
            anchors.verticalCenter: parent.verticalCenter
            // A pill narrower than its text (a set maximum width) elides rather than overflows.
            width: Math.min(implicitWidth, root.width - 20 - (root.icon.length > 0 ? 21 : 0))
            elide: Text.ElideRight
            text: root.label
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: Theme.labelMedium
            font.weight: Font.Bold
            color: root.tone
        }
    }
}
