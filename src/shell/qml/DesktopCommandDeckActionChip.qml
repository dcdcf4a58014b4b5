import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// A quick action of the command deck: icon and title in the accent colour, and its badge,
// whether a count or a word, as a pill.
ShellKeyButton {
    id: root
    // {key, title, icon, color, badge}
    property var item: ({})
    // the deck's actionChip sizes
    property var sizes

    readonly property color accent: item.color || Theme.accent
    // Deep accents (teal, cyan) lose contrast on the dark card; their ink is lifted there.
    readonly property color ink: Theme.isDark ? Qt.lighter(accent, 1.6) : accent
    readonly property string badge: (item.badge || "").trim()

    hoverEnabled: true
    focusRadius: sizes.radius
    Accessible.name: item.title || ""
    implicitWidth: row.implicitWidth + 2 * sizes.insetSide
    implicitHeight: Math.max(row.implicitHeight, 1) + 2 * sizes.insetVertical

    background: Rectangle {
        radius: root.sizes.radius
        color: Theme.alpha(root.accent, (Theme.isDark ? 0.16 : 0.08) + (root.pressed ? 0.08 : root.hovered ? 0.04 : 0))
        border.width: 1
        border.color: Theme.alpha(root.accent, Theme.isDark ? 0.42 : 0.32)
        Behavior on color { ColorAnimation { duration: 180; easing.type: Easing.OutCubic } }
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: root.sizes.gap
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: root.item.icon || ""
                size: root.sizes.icon
                color: root.ink
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: root.item.title || ""
                font.family: Theme.fontFamily
                font.pixelSize: Theme.sp(root.sizes.font)
                font.weight: Font.Bold
                color: root.ink
            }
            Item {
                visible: pill.visible
                width: root.sizes.badgeGap - row.spacing
                height: 1
            }
            Rectangle {
                id: pill
                objectName: "badgePill"
                visible: root.badge.length > 0
                anchors.verticalCenter: parent.verticalCenter
                width: pillText.implicitWidth + 2 * root.sizes.badgeInsetSide
                height: pillText.implicitHeight + 2 * root.sizes.badgeInsetVertical
                radius: height / 2
                color: Theme.alpha(root.accent, Theme.isDark ? 0.28 : 0.16)
                border.width: 1
                border.color: Theme.alpha(root.accent, 0.5)
                Text {
                    id: pillText
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: root.badge
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.sp(root.sizes.badgeFont)
                    font.weight: Font.Black
                    color: root.ink
                }
            }
        }
    }
}
