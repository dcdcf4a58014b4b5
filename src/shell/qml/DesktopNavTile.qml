import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// One section entry of the sidebar: a row of dot, icon and label, or, collapsed, the icon
// alone in a square with the label as its tooltip.
ShellKeyButton {
    id: root
    property string label
    property string iconName
    property bool selected: false
    property bool collapsed: false
    // the sidebar's nav sizes
    property var sizes

    readonly property color tone: selected ? Theme.accent : Theme.muted
    readonly property color fill: selected ? Theme.alpha(Theme.accent, Theme.isDark ? 0.16 : 0.10)
                                  : pressed ? Theme.alpha(Theme.text, Theme.isDark ? 0.08 : 0.06)
                                  : hovered ? Theme.hover : Theme.alpha(Theme.hover, 0)

    hoverEnabled: true
    focusRadius: sizes.radius
    Accessible.name: label
    Accessible.role: Accessible.PageTab
    ToolTip.visible: collapsed && hovered
    ToolTip.delay: 350
    ToolTip.text: label

    implicitHeight: collapsed ? sizes.cellHeight : Math.max(sizes.icon, text.implicitHeight) + 2 * sizes.insetVertical
    Behavior on implicitHeight { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }

    background: Rectangle {
        visible: !root.collapsed
        radius: root.sizes.radius
        color: root.fill
        border.width: root.selected ? 1 : 0
        border.color: Theme.alpha(Theme.accent, 0.42)
        Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.OutCubic } }
    }

    contentItem: Item {
        Rectangle {
            objectName: "navSquare"
            visible: root.collapsed
            anchors.centerIn: parent
            width: root.sizes.square
            height: width
            radius: root.sizes.radius
            color: root.fill
            border.width: root.selected ? 1 : 0
            border.color: Theme.alpha(Theme.accent, 0.6)
            Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.OutCubic } }
            AppIcon {
                anchors.centerIn: parent
                name: root.iconName
                size: root.sizes.collapsedIcon
                color: root.tone
            }
        }
        Row {
            id: row
            visible: !root.collapsed
            anchors.fill: parent
            anchors.leftMargin: root.sizes.insetSide
            anchors.rightMargin: root.sizes.insetSide
            spacing: root.sizes.rowGap

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: root.sizes.leadingDot
                height: width
                radius: width / 2
                color: Theme.accent
                opacity: root.selected ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 200 } }
            }
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: root.iconName
                size: root.sizes.icon
                color: root.selected ? Theme.accent : Theme.textSecondary
            }
            Text {
                id: text
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                width: row.width - 3 * row.spacing - root.sizes.leadingDot - root.sizes.icon - trailing.width
                text: root.label
                wrapMode: Text.Wrap
                maximumLineCount: root.sizes.labelLines
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font.family: Theme.fontFamily
                font.pixelSize: Theme.sp(root.sizes.font)
                font.weight: root.selected ? Font.Bold : Font.Medium
                color: root.selected ? Theme.accent : Theme.text
            }
            Rectangle {
                id: trailing
                anchors.verticalCenter: parent.verticalCenter
                width: root.sizes.trailingDot
                height: width
                radius: width / 2
                color: Theme.alpha(Theme.accent, 0.5)
                visible: root.selected
            }
        }
    }
}
