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
    implicitWidth: Math.min(DesktopScale.header.indicatorMaxWidth, chipRow.implicitWidth + 20)
    implicitHeight: chipRow.implicitHeight + 14
    Accessible.name: label
    background: Rectangle {
        radius: DesktopScale.header.indicatorRadius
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
                size: DesktopScale.header.indicatorIcon
                color: root.tone
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                textFormat: Text.PlainText
                width: Math.min(implicitWidth, DesktopScale.header.indicatorMaxWidth - 44)
                text: root.label
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: Theme.sp(DesktopScale.header.indicatorFont)
                font.weight: Font.ExtraBold
                color: root.tone
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
