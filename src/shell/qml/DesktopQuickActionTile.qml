import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// One quick action of the sidebar: its icon in an accent square, title and subtitle, the
// badge as a pill and a chevron; collapsed, the square alone with a dot for a count.
ShellKeyButton {
    id: root
    // {key, title, subtitle, icon, color, badge, numericBadge}
    property var item: ({})
    property bool collapsed: false
    // the sidebar's quick-action sizes
    property var sizes

    readonly property color accent: item.color || Theme.accent
    // Deep accents (teal, cyan) lose contrast on the dark card; their ink is lifted there.
    readonly property color ink: Theme.isDark ? Qt.lighter(accent, 1.6) : accent
    readonly property string badge: (item.badge || "").trim()
    readonly property bool showsSubtitle: sizes.showsSubtitle && (item.subtitle || "").length > 0

    hoverEnabled: true
    focusRadius: sizes.radius
    Accessible.name: item.title || ""
    Accessible.description: item.subtitle || ""
    ToolTip.visible: collapsed && hovered
    ToolTip.delay: 350
    ToolTip.text: (item.title || "") + "\n" + (item.subtitle || "") + (badge.length > 0 ? "\n" + badge : "")

    implicitHeight: collapsed ? sizes.cellHeight
                              : Math.max(sizes.iconSquare, texts.implicitHeight, pill.visible ? pill.implicitHeight : 0)
                                + 2 * sizes.insetVertical
    Behavior on implicitHeight { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }

    background: Rectangle {
        visible: !root.collapsed
        radius: root.sizes.radius
        color: Theme.alpha(root.accent, root.pressed ? 0.14 : root.hovered ? 0.07 : 0)
        Behavior on color { ColorAnimation { duration: 180; easing.type: Easing.OutCubic } }
    }

    contentItem: Item {
        // Collapsed: the square with the count dot on its top corner at the end side.
        Rectangle {
            id: square
            visible: root.collapsed
            anchors.centerIn: parent
            width: root.sizes.square
            height: width
            radius: root.sizes.collapsedSquareRadius
            color: Theme.alpha(root.accent, root.pressed ? 0.24 : root.hovered ? 0.18 : 0.12)
            Behavior on color { ColorAnimation { duration: 180; easing.type: Easing.OutCubic } }
            AppIcon {
                anchors.centerIn: parent
                name: root.item.icon || ""
                size: root.sizes.collapsedIcon
                color: root.ink
            }
            Rectangle {
                objectName: "badgeDot"
                visible: root.item.numericBadge === true
                anchors.top: parent.top
                anchors.topMargin: -4
                anchors.right: parent.right
                anchors.rightMargin: -5
                width: root.sizes.badgeDot
                height: width
                radius: width / 2
                color: root.ink
                border.width: root.sizes.badgeDotRing
                border.color: Theme.card
            }
        }

        Row {
            id: row
            visible: !root.collapsed
            anchors.fill: parent
            anchors.leftMargin: root.sizes.insetSide
            anchors.rightMargin: root.sizes.insetSide
            spacing: 0

            Rectangle {
                id: iconSquare
                anchors.verticalCenter: parent.verticalCenter
                width: root.sizes.iconSquare
                height: width
                radius: root.sizes.iconRadius
                color: Theme.alpha(root.accent, Theme.isDark ? 0.18 : 0.12)
                AppIcon {
                    anchors.centerIn: parent
                    name: root.item.icon || ""
                    size: root.sizes.icon
                    color: root.ink
                }
            }
            Item { width: root.sizes.iconGap; height: 1 }
            Column {
                id: texts
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, row.width - iconSquare.width - root.sizes.iconGap
                                - (pill.visible ? pill.width + root.sizes.badgeGap : 0) - chevron.width - 4)
                spacing: root.sizes.subtitleGap
                // One line where it fits; a title that its badge leaves too little room for
                // (Kurdish "Tools Store" beside "Store") takes a second line instead of being cut.
                Text {
                    objectName: "quickActionTitle"
                    textFormat: Text.PlainText
                    width: parent.width
                    text: root.item.title || ""
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    maximumLineCount: 2
                    horizontalAlignment: Text.AlignLeft
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.sp(root.sizes.titleFont)
                    font.weight: Font.ExtraBold
                    color: Theme.text
                }
                Text {
                    textFormat: Text.PlainText
                    visible: root.showsSubtitle
                    width: parent.width
                    text: root.item.subtitle || ""
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignLeft
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.sp(root.sizes.subtitleFont)
                    color: Theme.muted
                }
            }
            Item { visible: pill.visible; width: root.sizes.badgeGap; height: 1 }
            Rectangle {
                id: pill
                objectName: "badgePill"
                visible: root.badge.length > 0
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: pillText.implicitWidth + 2 * root.sizes.badgeInsetSide
                implicitHeight: pillText.implicitHeight + 2 * root.sizes.badgeInsetVertical
                width: implicitWidth
                height: implicitHeight
                radius: height / 2
                color: Theme.alpha(root.accent, Theme.isDark ? 0.20 : 0.12)
                border.width: 1
                border.color: Theme.alpha(root.accent, 0.45)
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
            Item { width: 4; height: 1 }
            AppIcon {
                id: chevron
                anchors.verticalCenter: parent.verticalCenter
                name: root.LayoutMirroring.enabled ? "chevron-left" : "chevron-right"
                size: root.sizes.chevron
                color: Theme.alpha(Theme.muted, root.hovered ? 1 : 0.7)
            }
        }
    }
}
