import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// A section chip of the command deck: icon and label, as wide as its content.
ShellKeyButton {
    id: root
    property string label
    property string iconName
    property bool selected: false
    // the deck's navChip sizes
    property var sizes

    hoverEnabled: true
    focusRadius: sizes.radius
    Accessible.name: label
    Accessible.role: Accessible.PageTab
    implicitWidth: row.implicitWidth + 2 * sizes.insetSide
    implicitHeight: row.implicitHeight + 2 * sizes.insetVertical

    background: Rectangle {
        radius: root.sizes.radius
        color: root.selected ? Theme.alpha(Theme.accent, Theme.isDark ? 0.16 : 0.10)
             : root.pressed ? Theme.alpha(Theme.text, 0.08)
             : root.hovered ? Theme.hover : Theme.raised
        border.width: 1
        border.color: root.selected ? Theme.alpha(Theme.accent, 0.5) : Theme.surfaceBorder
        Behavior on color { ColorAnimation { duration: 180; easing.type: Easing.OutCubic } }
        Behavior on border.color { ColorAnimation { duration: 180; easing.type: Easing.OutCubic } }
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: root.sizes.gap
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: root.iconName
                size: root.sizes.icon
                color: root.selected ? Theme.accent : Theme.muted
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: root.label
                font.family: Theme.fontFamily
                font.pixelSize: Theme.sp(root.sizes.font)
                font.weight: root.selected ? Font.Bold : Font.DemiBold
                color: root.selected ? Theme.accent : Theme.textSecondary
            }
        }
    }
}
