import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// One chip of the home header: an icon and a label in the chip's colour on a tint of it.
AbstractButton {
    id: root
    property string iconName
    property color tone: Theme.accent
    property string label

    padding: 0
    implicitWidth: Math.min(DesktopScale.size(360, 280, 420), chipRow.implicitWidth + 20)
    implicitHeight: chipRow.implicitHeight + 14
    Accessible.name: label
    background: Rectangle {
        radius: DesktopScale.size(12, 10, 14)
        color: Theme.alpha(root.tone, (Theme.isDark ? 0.16 : 0.09) + (root.hovered ? 0.05 : 0))
        border.width: 1
        border.color: Theme.alpha(root.tone, 0.35)
    }
    contentItem: Item {
        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: 6
            AppIcon {
                name: root.iconName
                size: DesktopScale.size(15, 13, 17)
                color: root.tone
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                width: Math.min(implicitWidth, DesktopScale.size(360, 280, 420) - 44)
                text: root.label
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: Theme.sp(DesktopScale.size(12.2, 10.8, 13.8))
                font.weight: Font.ExtraBold
                color: root.tone
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
