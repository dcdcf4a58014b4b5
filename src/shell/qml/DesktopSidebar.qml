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

    readonly property var sizes: layout.sidebar
    readonly property bool collapsed: layout.sidebarCollapsed
    readonly property var listSizes: sizes.list
    readonly property color edgeTint: Theme.sidebarEdge

    width: sizes.width
    Behavior on width { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }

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
            onToggleRequested: root.layout.toggleSidebar()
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

                Repeater {
                    model: root.layout.navItems
                    delegate: Column {
                        id: navEntry
                        required property var modelData
                        required property int index
                        width: entries.width
                        DesktopNavTile {
                            objectName: "navTile" + navEntry.index
                            width: parent.width
                            label: navEntry.modelData.label
                            iconName: navEntry.modelData.icon
                            selected: navEntry.index === root.layout.selectedIndex
                            collapsed: root.collapsed
                            sizes: root.sizes.nav
                            onClicked: root.layout.selectIndex(navEntry.index)
                        }
                        Item {
                            visible: navEntry.index < root.layout.navItems.length - 1
                            width: 1
                            height: root.listSizes.navGap
                        }
                    }
                }

                Item {
                    visible: root.layout.actionGroups.length > 0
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
                    model: root.layout.actionGroups
                    delegate: Column {
                        id: group
                        required property var modelData
                        required property int index
                        readonly property bool last: index === root.layout.actionGroups.length - 1
                        objectName: "actionGroup_" + modelData.key
                        width: entries.width

                        DesktopSidebarSectionLabel {
                            visible: !root.collapsed
                            width: parent.width
                            text: group.modelData.title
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
                        Repeater {
                            model: group.modelData.items
                            delegate: Column {
                                id: action
                                required property var modelData
                                width: group.width
                                DesktopQuickActionTile {
                                    objectName: "quickAction_" + action.modelData.key
                                    width: parent.width
                                    item: action.modelData
                                    collapsed: root.collapsed
                                    sizes: root.sizes.quick
                                    onClicked: root.layout.openQuickAction(action.modelData.key)
                                }
                                Item { width: 1; height: root.listSizes.tileGap }
                            }
                        }
                        Item { visible: !root.collapsed && !group.last; width: 1; height: root.listSizes.groupGap }
                    }
                }
            }
        }
    }
}
