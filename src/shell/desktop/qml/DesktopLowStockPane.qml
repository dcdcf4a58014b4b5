pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Desktop
import Korvanta.Modularity

// "Stock Alerts": spare parts and storehouse products at or below their minimum.
DesktopUtilityFrame {
    id: root
    objectName: "lowStockPane"
    // The shell around the pane when it loaded the pane as its entry's page.
    property PaneHost host: null
    property HomeDashboardState dashboard: host ? host.dashboard : null
    signal openSparePartsRequested()
    signal openStorehouseRequested()
    onOpenSparePartsRequested: if (host) host.selectSection(ShellSection.SpareParts)
    onOpenStorehouseRequested: if (host) host.requestAction(ShellAction.OpenStorehouse)

    readonly property bool hasAlerts: dashboard.lowStockAlerts.length > 0
    iconName: hasAlerts ? "package-alert" : "shield-check"
    accent: hasAlerts ? Theme.alert : Theme.accent
    title: Tr.t("تنبيهات المخزون", "Stock Alerts")
    subtitle: Tr.t("راقب النواقص في قطع الغيار ومنتجات المخزن من نفس لوحة الدسكتوب.",
                   "Monitor spare-parts and storehouse stock alerts from the desktop workspace.")
    refreshing: dashboard.refreshing
    onRefreshRequested: dashboard.refresh()
    actions: [
        DesktopUtilityHeaderAction {
            objectName: "openSparePartsAction"
            label: Tr.t("فتح قطع الغيار", "Open Spare Parts")
            iconName: "chip"
            color: Theme.accent
            primary: true
            onClicked: root.openSparePartsRequested()
        },
        DesktopUtilityHeaderAction {
            objectName: "openStorehouseAction"
            label: Tr.t("فتح المخزن", "Open Storehouse")
            iconName: "store"
            color: Theme.storehouse
            onClicked: root.openStorehouseRequested()
        }
    ]

    DesktopPaneCard {
        width: parent.width
        EmptyState {
            visible: !root.hasAlerts
            width: parent.width
            icon: "badge-check"
            message: Tr.t("لا توجد نواقص حالياً", "No low stock alerts right now")
        }
        Repeater {
            model: root.dashboard.lowStockAlerts
            delegate: Row {
                id: stockRow
                required property var modelData
                readonly property color tone: modelData.isEmpty ? Theme.alert : Theme.accentDeep
                readonly property string kindIcon: modelData.isRetailProduct ? "store" : "chip"
                width: parent ? parent.width : 0
                spacing: Theme.spacingXl
                Rectangle {
                    width: 42; height: 42; radius: Theme.radiusL
                    color: Theme.alpha(stockRow.tone, 0.14)
                    AppIcon { anchors.centerIn: parent; name: stockRow.kindIcon; size: 20; color: stockRow.tone }
                }
                Column {
                    width: stockRow.width - 42 - 34 - amount.width - 36
                    spacing: Theme.spacingXs
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        textFormat: Text.PlainText
                        width: parent.width
                        text: stockRow.modelData.name
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.textTitleSmall
                        font.weight: Font.Black
                        color: Theme.text
                    }
                    Text {
                        textFormat: Text.PlainText
                        width: parent.width
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.textSmall
                        color: Theme.muted
                        text: {
                            const parts = [stockRow.modelData.isRetailProduct ? Tr.t("المخزن", "Storehouse")
                                                                              : Tr.t("قطع الغيار", "Spare parts")]
                            if (stockRow.modelData.sku.length > 0)
                                parts.push(stockRow.modelData.sku)
                            parts.push(Tr.t("ناقص %1", "%1 missing").arg(stockRow.modelData.shortage))
                            return DesktopPanelLayout.line(parts, Tr.isRightToLeft)
                        }
                    }
                    Rectangle {
                        width: parent.width; height: 5; radius: 2.5
                        color: Theme.alpha(stockRow.tone, 0.15)
                        Rectangle {
                            width: parent.width * stockRow.modelData.fillRatio
                            height: parent.height; radius: 2.5
                            color: stockRow.tone
                        }
                    }
                }
                AbstractButton {
                    width: 34; height: 34
                    anchors.verticalCenter: parent.verticalCenter
                    ToolTip.visible: hovered
                    ToolTip.delay: 350
                    ToolTip.text: stockRow.modelData.isRetailProduct ? Tr.t("فتح المخزن", "Open Storehouse")
                                                                     : Tr.t("فتح قطع الغيار", "Open Spare Parts")
                    background: Rectangle { radius: Theme.radiusM; color: stockRow.tone }
                    contentItem: Item { AppIcon { anchors.centerIn: parent; name: stockRow.kindIcon; size: 17; color: Theme.textOnAccent } }
                    onClicked: stockRow.modelData.isRetailProduct ? root.openStorehouseRequested()
                                                                  : root.openSparePartsRequested()
                }
                Text {
                    id: amount
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: stockRow.modelData.quantity + "/" + stockRow.modelData.minQuantity
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.textBody
                    font.weight: Font.Black
                    color: stockRow.tone
                }
            }
        }
    }
}
