import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Inventory

// The tabs are built in the repeater's context of their own and reach the bar by id.
// qmllint disable unqualified

// The tabs of the spare parts (parts, purchases, damage, sales): icon, name and count in a
// pill of the tab's colour, the current one filled with its tint.
SoftCard {
    id: tabs
    required property InventoryPageState page
    property int current: 0
    signal chosen(int index)

    objectName: "tabsCard"
    padding: 6
    contentItem: RowLayout {
        spacing: Theme.spacingS
        Repeater {
            model: [
                {name: Tr.t("القطع", "Parts"), icon: "package", tint: Theme.accent, count: tabs.page.parts.count},
                {name: Tr.t("المشتريات", "Purchases"), icon: "cart-plus", tint: Theme.sky, count: tabs.page.purchaseCount},
                {name: Tr.t("التلف", "Damage"), icon: "warning", tint: Theme.alert, count: tabs.page.damageCount},
                {name: Tr.t("المبيعات", "Sales"), icon: "dollar-coin", tint: Theme.success, count: tabs.page.saleCount}
            ]
            delegate: AbstractButton {
                id: tabButton
                required property var modelData
                required property int index
                objectName: "tab" + tabButton.index
                Layout.fillWidth: true
                implicitHeight: 44
                hoverEnabled: true
                onClicked: tabs.chosen(tabButton.index)
                readonly property bool selected: tabs.current === tabButton.index
                background: Rectangle {
                    radius: Theme.radiusXl
                    color: tabButton.selected ? Theme.alpha(tabButton.modelData.tint, Theme.isDark ? 0.24 : 0.14)
                         : tabButton.hovered ? Theme.hover : Theme.transparent
                }
                contentItem: RowLayout {
                    spacing: Theme.spacingM
                    Item { Layout.fillWidth: true }
                    AppIcon { name: tabButton.modelData.icon; size: 17; color: tabButton.modelData.tint }
                    Label {
                        textFormat: Text.PlainText
                        text: tabButton.modelData.name
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.labelLarge
                        font.weight: tabButton.selected ? Font.ExtraBold : Font.DemiBold
                        color: tabButton.selected ? Theme.titleText : Theme.textSecondary
                    }
                    Rectangle {
                        implicitWidth: Math.max(24, countLabel.implicitWidth + 12)
                        implicitHeight: 22
                        radius: 11
                        color: tabButton.modelData.tint
                        Label {
                            id: countLabel
                            textFormat: Text.PlainText
                            objectName: "tabCount"
                            anchors.centerIn: parent
                            text: String(tabButton.modelData.count)
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.labelSmall
                            font.weight: Font.Bold
                            color: Theme.onColour
                        }
                    }
                    Item { Layout.fillWidth: true }
                }
            }
        }
    }
}
