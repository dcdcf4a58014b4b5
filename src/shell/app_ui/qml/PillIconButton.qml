import QtQuick
import Korvanta.AppUi.Items
import QtQuick.Controls

// The small square icon button of the headers: filled when active, tinted otherwise, with
// an optional red count badge.
AbstractButton {
    id: root
    property string iconName
    property bool active: false
    property int badgeCount: 0
    property color tint: Theme.accent
    property string tooltip

    readonly property string badgeText: Metrics.countBadge(badgeCount)

    implicitWidth: 40
    implicitHeight: 40
    hoverEnabled: true
    focusPolicy: Qt.TabFocus

    ToolTip.visible: hovered && tooltip.trim().length > 0
    ToolTip.text: tooltip.trim()
    ToolTip.delay: 400

    background: Rectangle {
        radius: Theme.radiusXl
        color: root.active ? root.tint
             : Theme.isDark ? Theme.alpha(Theme.onColour, root.hovered ? 0.11 : 0.07)
             : Theme.alpha(root.tint, root.hovered ? 0.14 : 0.08)
        opacity: root.enabled ? 1 : 0.5
        Behavior on color { ColorAnimation { duration: 140 } }
    }

    contentItem: Item {
        AppIcon {
            anchors.centerIn: parent
            name: root.iconName
            // A back or previous arrow points to where the reading starts.
            mirror: root.LayoutMirroring.enabled && /^(chevron|arrow)-(left|right)$/.test(root.iconName)
            size: 18
            color: root.active ? Theme.onColour : root.tint
        }
    }

    CountBadge {
        objectName: "pillBadge"
        text: root.badgeText
        borderTint: root.active ? Theme.alpha(Theme.onColour, 0.7) : Theme.onColour
        z: 2
        // Physical top-right corner in both reading directions, sticking out of the tile.
        y: -5
        x: root.width + 5 - width
    }
}
