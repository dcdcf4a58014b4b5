import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A small fact of a record: an icon and a text in one colour on a light tint of it
// (technician, warranty, power state, lock).
Rectangle {
    id: root
    property string iconName
    property string text
    property color tint: Theme.accent

    implicitWidth: row.implicitWidth + 16
    implicitHeight: Math.max(26, row.implicitHeight + 8)
    radius: height / 2
    color: Theme.alpha(root.tint, Theme.isDark ? 0.2 : 0.12)
    border.width: 1
    border.color: Theme.alpha(root.tint, 0.3)

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 5
        AppIcon {
            visible: root.iconName.length > 0
            name: root.iconName
            size: 13
            color: root.tint
        }
        Label {
            textFormat: Text.PlainText
            text: root.text
            color: root.tint
            font.family: Theme.fontFamily
            font.pixelSize: Theme.labelSmall
            font.weight: Font.DemiBold
        }
    }
}
