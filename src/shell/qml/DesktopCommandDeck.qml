pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Korvanta.Core
import Korvanta.Shell
import Korvanta.AppUi

// The sidebar's stand-in on a narrow window: a card over the main column with the brand,
// a wrapping row of section chips and, under their group captions, every quick action. The
// card takes at most its share of the window's height, so the page under it keeps the rest:
// the quick actions that do not fit scroll inside it, and the brand and sections stay put.
Rectangle {
    id: root
    required property DesktopShellLayout layout
    readonly property var sizes: layout.frame.deck

    readonly property real headHeight: brand.height + sizes.brandGap + sections.height
                                       + (layout.lists.actionGroups.length > 0 ? sizes.groupsGap : 0)
    readonly property real fullHeight: headHeight + groups.implicitHeight + 2 * sizes.insetVertical
    // Never so low that not one row of quick actions shows under the sections.
    readonly property real smallestHeight: headHeight + 2 * sizes.insetVertical
                                           + Math.min(groups.implicitHeight, 2.2 * sizes.label.font + 2 * sizes.actionChip.font
                                                                             + 2 * sizes.actionChip.insetVertical)
    readonly property bool scrolls: fullHeight > implicitHeight + 0.5

    // Escape on a chip: the page takes the keyboard back.
    signal keyboardLeft()

    // Moves the keyboard's focus `step` chips on within a row of chips, stopping at its ends.
    function stepWithin(chips: Repeater, from: int, step: real) {
        const to = Math.max(0, Math.min(chips.count - 1, from + step))
        if (to === from)
            return
        chips.itemAt(to).forceActiveFocus(step < 0 ? Qt.BacktabFocusReason : Qt.TabFocusReason)
    }
    // Scrolls the quick actions so that the chip the keyboard reached shows whole.
    function reveal(chip: Item) {
        const top = chip.mapToItem(groups, 0, 0).y
        const bottom = top + chip.height
        if (top < actions.contentY)
            actions.contentY = Math.max(0, top)
        else if (bottom > actions.contentY + actions.height)
            actions.contentY = Math.min(actions.contentHeight - actions.height, bottom - actions.height)
    }

    implicitHeight: Math.min(fullHeight, Math.max(layout.frame.deckMaxHeight, smallestHeight))
    radius: sizes.radius
    color: Theme.card
    border.width: 1
    border.color: Theme.cardBorder

    Column {
        id: column
        x: root.sizes.insetSide
        y: root.sizes.insetVertical
        width: root.width - 2 * root.sizes.insetSide

        Row {
            id: brand
            objectName: "deckBrand"
            width: parent.width
            spacing: root.sizes.logoGap
            KorvantaLogoMark {
                id: logo
                anchors.verticalCenter: parent.verticalCenter
                size: root.sizes.logo
                framed: true
            }
            Text {
                textFormat: Text.PlainText
                objectName: "deckWorkshopName"
                anchors.verticalCenter: parent.verticalCenter
                width: brand.width - logo.width - brand.spacing
                text: root.layout.workshopDisplayName
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font.family: Theme.fontFamily
                font.pixelSize: Theme.sp(root.sizes.nameFont)
                font.weight: Font.ExtraBold
                color: Theme.titleText
            }
        }
        Item { width: 1; height: root.sizes.brandGap }

        Flow {
            id: sections
            objectName: "deckSections"
            width: parent.width
            spacing: root.sizes.chipSpacing
            property int current: 0
            // By count: a language switch or a new badge rebuilds the entries' list, and
            // chips made afresh would drop the keyboard's focus.
            Repeater {
                id: navChips
                model: root.layout.lists.navItems.length
                delegate: DesktopCommandDeckNavChip {
                    id: navChip
                    required property int index
                    readonly property var entry: root.layout.lists.navItems[index] || ({})
                    objectName: "deckNavChip" + index
                    label: entry.label || ""
                    iconName: entry.icon || ""
                    selected: index === root.layout.selectedIndex
                    sizes: root.sizes.navChip
                    tabStop: index === sections.current
                    onActiveFocusChanged: if (activeFocus) sections.current = index
                    onStepRequested: (step) => root.stepWithin(navChips, navChip.index, step)
                    onLeaveRequested: root.keyboardLeft()
                    onClicked: root.layout.selectIndex(index)
                }
            }
        }

        Item { visible: root.layout.lists.actionGroups.length > 0; width: 1; height: root.sizes.groupsGap }

        Flickable {
            id: actions
            objectName: "deckActions"
            width: parent.width
            height: root.height - 2 * root.sizes.insetVertical - root.headHeight
            contentWidth: width
            contentHeight: groups.implicitHeight
            clip: true
            interactive: root.scrolls
            boundsBehavior: Flickable.StopAtBounds
            flickableDirection: Flickable.VerticalFlick
            ScrollBar.vertical: ScrollBar {
                policy: root.scrolls ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                width: 6
            }

            Column {
                id: groups
                // Chips keep clear of the scroll bar's lane (reserved always: a lane that came
                // and went with the scrolling would rewrap the chips it depends on).
                width: parent.width - 10

                Repeater {
                    model: root.layout.lists.actionGroups.length
                    delegate: Column {
                        id: group
                        required property int index
                        readonly property var entry: root.layout.lists.actionGroups[index] || ({})
                        property int current: 0
                        objectName: "deckGroup_" + (entry.key || "")
                        width: groups.width
                        DesktopSidebarSectionLabel {
                            width: parent.width
                            text: group.entry.title || ""
                            sizes: root.sizes.label
                        }
                        Item { width: 1; height: root.sizes.labelGap }
                        Flow {
                            width: parent.width
                            spacing: root.sizes.chipSpacing
                            Repeater {
                                id: groupChips
                                model: (group.entry.items || []).length
                                delegate: DesktopCommandDeckActionChip {
                                    id: chip
                                    required property int index
                                    readonly property var entry: (group.entry.items || [])[index] || ({})
                                    objectName: "deckAction_" + (entry.key || "")
                                    item: entry
                                    sizes: root.sizes.actionChip
                                    tabStop: index === group.current
                                    onActiveFocusChanged: if (activeFocus) { group.current = index; root.reveal(chip) }
                                    onStepRequested: (step) => root.stepWithin(groupChips, chip.index, step)
                                    onLeaveRequested: root.keyboardLeft()
                                    onClicked: root.layout.lists.openQuickAction(entry.key)
                                }
                            }
                        }
                        Item {
                            visible: group.index < root.layout.lists.actionGroups.length - 1
                            width: 1
                            height: root.sizes.groupGap
                        }
                    }
                }
            }
        }
    }
}
