pragma ComponentBehavior: Bound
import QtQuick
import Korvanta.Core
import Korvanta.Shell
import Korvanta.AppUi

// The sidebar's stand-in on a narrow window: a card over the main column with the brand,
// a wrapping row of section chips and, under their group captions, every quick action.
Rectangle {
    id: root
    required property DesktopShellLayout layout
    readonly property var sizes: layout.deck

    implicitHeight: column.implicitHeight + 2 * sizes.insetVertical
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
            objectName: "deckSections"
            width: parent.width
            spacing: root.sizes.chipSpacing
            Repeater {
                model: root.layout.navItems
                delegate: DesktopCommandDeckNavChip {
                    required property var modelData
                    required property int index
                    objectName: "deckNavChip" + index
                    label: modelData.label
                    iconName: modelData.icon
                    selected: index === root.layout.selectedIndex
                    sizes: root.sizes.navChip
                    onClicked: root.layout.selectIndex(index)
                }
            }
        }

        Item { visible: root.layout.actionGroups.length > 0; width: 1; height: root.sizes.groupsGap }

        Repeater {
            model: root.layout.actionGroups
            delegate: Column {
                id: group
                required property var modelData
                required property int index
                objectName: "deckGroup_" + modelData.key
                width: column.width
                DesktopSidebarSectionLabel {
                    width: parent.width
                    text: group.modelData.title
                    sizes: root.sizes.label
                }
                Item { width: 1; height: root.sizes.labelGap }
                Flow {
                    width: parent.width
                    spacing: root.sizes.chipSpacing
                    Repeater {
                        model: group.modelData.items
                        delegate: DesktopCommandDeckActionChip {
                            required property var modelData
                            objectName: "deckAction_" + modelData.key
                            item: modelData
                            sizes: root.sizes.actionChip
                            onClicked: root.layout.openQuickAction(modelData.key)
                        }
                    }
                }
                Item {
                    visible: group.index < root.layout.actionGroups.length - 1
                    width: 1
                    height: root.sizes.groupGap
                }
            }
        }
    }
}
