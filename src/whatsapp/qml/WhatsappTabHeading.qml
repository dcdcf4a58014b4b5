import QtQuick
import Korvanta.AppUi

// A section's heading: its icon, title and one line of what it is for.
Row {
    id: root
    property string iconName
    property string title
    property string subtitle
    spacing: Theme.spacingXl

    Rectangle {
        width: 40
        height: 40
        radius: Theme.radiusL
        color: Qt.rgba(0.059, 0.463, 0.431, 0.12)
        AppIcon { anchors.centerIn: parent; name: root.iconName; size: 20; color: "#0F766E" }
    }
    Column {
        width: root.width - 52
        anchors.verticalCenter: parent.verticalCenter
        spacing: Theme.spacingXxs
        Text {
            textFormat: Text.PlainText
            width: parent.width
            text: root.title
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.textTitleSmall
            font.weight: Font.ExtraBold
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
        }
        Text {
            textFormat: Text.PlainText
            width: parent.width
            text: root.subtitle
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodySmall
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
        }
    }
}
