pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Korvanta.Core
import Korvanta.Shell
import Korvanta.AppUi
import Korvanta.AppUi.Items

// The navigation column of a wide window: the brand header, then a list that always
// scrolls with the six sections and the four groups of quick actions. Every size comes
// from the layout state; the sidebar keeps no state of its own.
Item {
    id: root
    required property DesktopShellLayout layout

    readonly property var sizes: layout.frame.sidebar
    readonly property bool collapsed: layout.sidebarCollapsed
    readonly property var listSizes: sizes.list
    readonly property color edgeTint: Theme.sidebarEdge

    // Escape on an entry: the page takes the keyboard back.
    signal keyboardLeft()

    width: sizes.width
    Behavior on width { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }

    // Moves the keyboard's focus `step` entries on within a group, stopping at its ends, and
    // keeps the focused entry in sight.
    function stepWithin(tiles: Repeater, from: int, step: real) {
        const to = Math.max(0, Math.min(tiles.count - 1, from + step))
        if (to === from)
            return
        const tile = tiles.itemAt(to)
        tile.forceActiveFocus(step < 0 ? Qt.BacktabFocusReason : Qt.TabFocusReason)
    }

    // Scrolls the list so that the entry the keyboard reached shows whole.
    function reveal(tile: Item) {
        const top = tile.mapToItem(entries, 0, 0).y + entries.y
        const bottom = top + tile.height
        const margin = root.listSizes.insetTop
        if (top - margin < list.contentY)
            list.contentY = Math.max(0, top - margin)
        else if (bottom + margin > list.contentY + list.height)
            list.contentY = Math.min(list.contentHeight - list.height, bottom + margin - list.height)
    }

    BoxShadow {
        box: root
        radius: root.sizes.radius
        blur: 22
        offsetY: 8
        color: Theme.cardShadow
    }
    GradientBox {
        anchors.fill: parent
        radius: root.sizes.radius
        startColor: Theme.card
        endColor: root.edgeTint
        borderColor: Theme.cardBorder
        borderWidth: 1
        startPoint: Qt.point(0, 0)
        endPoint: Qt.point(0, 1)
    }

    Item {
        id: body
        anchors.fill: parent
        anchors.margins: 1
        clip: true

        DesktopSidebarBrandHeader {
            id: brand
            objectName: "sidebarBrandHeader"
            anchors.top: parent.top
            anchors.topMargin: root.sizes.brand.insetTop
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: root.sizes.brand.insetSide
            anchors.rightMargin: root.sizes.brand.insetSide
            name: root.layout.workshopDisplayName
            collapsed: root.collapsed
            sizes: root.sizes.brand
            onToggleRequested: root.layout.sidebarCollapsed = !root.layout.sidebarCollapsed
        }
        Rectangle {
            id: headerRule
            anchors.top: brand.bottom
            anchors.topMargin: root.sizes.brand.insetBottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: root.sizes.brand.insetSide
            anchors.rightMargin: root.sizes.brand.insetSide
            height: 1
            color: Theme.divider
        }

        Flickable {
            id: list
            objectName: "sidebarList"
            anchors.top: headerRule.bottom
            anchors.bottom: parent.bottom
            // The clip is square; stopping short of the rounded corners keeps scrolled tiles
            // inside the card's shape.
            anchors.bottomMargin: root.sizes.radius / 2
            anchors.left: parent.left
            anchors.right: parent.right
            // Scrolled tiles end at the rule under the brand header instead of drawing over it.
            clip: true
            // The list always answers a drag, even when everything fits, and bounces at its ends.
            contentHeight: Math.max(entries.implicitHeight + root.listSizes.insetTop + root.listSizes.insetBottom,
                                    height + 1)
            boundsBehavior: Flickable.DragAndOvershootBounds
            flickableDirection: Flickable.VerticalFlick
            ScrollBar.vertical: ScrollBar {
                policy: list.contentHeight > list.height + 1 ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
                width: 6
            }

            Column {
                id: entries
                y: root.listSizes.insetTop
                x: root.listSizes.insetSide
                width: list.width - 2 * root.listSizes.insetSide

                DesktopSidebarSectionLabel {
                    visible: !root.collapsed
                    width: parent.width
                    text: Tr.t("التنقل", "Navigation")
                    sizes: root.sizes.label
                }
                Item { visible: !root.collapsed; width: 1; height: root.listSizes.navLabelGap }

                // The sections: one stop of Tab, the arrows within (as every group below).
                Column {
                    id: navGroup
                    objectName: "navGroup"
                    width: parent.width
                    spacing: root.listSizes.navGap
                    property int current: 0
                    Repeater {
                        id: navTiles
                        // By count: a language switch or a new badge rebuilds the entries'
                        // list, and tiles made afresh would drop the keyboard's focus.
                        model: root.layout.lists.navItems.length
                        delegate: DesktopNavTile {
                            id: navTile
                            required property int index
                            readonly property var entry: root.layout.lists.navItems[index] || ({})
                            objectName: "navTile" + index
                            width: navGroup.width
                            label: entry.label || ""
                            iconName: entry.icon || ""
                            selected: index === root.layout.selectedIndex
                            collapsed: root.collapsed
                            sizes: root.sizes.nav
                            tabStop: index === navGroup.current
                            onActiveFocusChanged: if (activeFocus) { navGroup.current = index; root.reveal(navTile) }
                            onStepRequested: (step) => root.stepWithin(navTiles, navTile.index, step)
                            onLeaveRequested: root.keyboardLeft()
                            onClicked: root.layout.selectIndex(index)
                        }
                    }
                }

                Item {
                    visible: root.layout.lists.actionGroups.length > 0
                    width: parent.width
                    height: 2 * root.listSizes.dividerSpace + 1
                    Rectangle {
                        anchors.centerIn: parent
                        width: parent.width
                        height: 1
                        color: Theme.divider
                    }
                }

                Repeater {
                    model: root.layout.lists.actionGroups.length
                    delegate: Column {
                        id: group
                        required property int index
                        readonly property var entry: root.layout.lists.actionGroups[index] || ({})
                        readonly property bool last: index === root.layout.lists.actionGroups.length - 1
                        property int current: 0
                        objectName: "actionGroup_" + (entry.key || "")
                        width: entries.width

                        DesktopSidebarSectionLabel {
                            visible: !root.collapsed
                            width: parent.width
                            text: group.entry.title || ""
                            sizes: root.sizes.label
                        }
                        Item { visible: !root.collapsed; width: 1; height: root.listSizes.groupLabelGap }
                        Item {
                            visible: root.collapsed && group.index > 0
                            width: parent.width
                            height: 2 * root.listSizes.ruleSpace + 1
                            Rectangle {
                                anchors.centerIn: parent
                                width: root.listSizes.ruleWidth
                                height: 1
                                color: Theme.divider
                            }
                        }
                        Column {
                            width: parent.width
                            spacing: root.listSizes.tileGap
                            Repeater {
                                id: groupTiles
                                model: (group.entry.items || []).length
                                delegate: DesktopQuickActionTile {
                                    id: tile
                                    required property int index
                                    readonly property var entry: (group.entry.items || [])[index] || ({})
                                    objectName: "quickAction_" + (entry.key || "")
                                    width: group.width
                                    item: entry
                                    collapsed: root.collapsed
                                    sizes: root.sizes.quick
                                    tabStop: index === group.current
                                    onActiveFocusChanged: if (activeFocus) { group.current = index; root.reveal(tile) }
                                    onStepRequested: (step) => root.stepWithin(groupTiles, tile.index, step)
                                    onLeaveRequested: root.keyboardLeft()
                                    onClicked: root.layout.lists.openQuickAction(entry.key)
                                }
                            }
                        }
                        Item { visible: groupTiles.count > 0; width: 1; height: root.listSizes.tileGap }
                        Item { visible: !root.collapsed && !group.last; width: 1; height: root.listSizes.groupGap }
                    }
                }
            }
        }
    }
}
