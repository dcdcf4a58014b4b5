import QtQuick
import Korvanta.AppUi
import Korvanta.Desktop

// "Inventory Snapshot": the four lowest spare parts, the stock on hand and its value.
SoftCard {
    id: root
    required property HomeDashboardState dashboard

    contentItem: Column {
        spacing: DesktopScale.homeInventory.listGap
        Row {
            width: parent.width
            spacing: DesktopScale.homeInventory.rowGap
            Rectangle {
                width: DesktopScale.homeInventory.iconTile; height: width; radius: Theme.radiusM
                gradient: Gradient {
                    GradientStop { position: 0; color: Theme.alpha(Theme.accent, 0.22) }
                    GradientStop { position: 1; color: Theme.alpha(Theme.accent, 0.08) }
                }
                AppIcon { anchors.centerIn: parent; name: "package"; size: DesktopScale.homeInventory.icon; color: Theme.accent }
            }
            Column {
                width: parent.width - DesktopScale.homeInventory.iconTile - valuePill.width - 2 * parent.spacing
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                    text: Tr.t("نظرة المخزون", "Inventory Snapshot")
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.sp(DesktopScale.homeInventory.nameFont)
                    font.weight: Font.Bold
                    color: Theme.titleText
                }
                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                    text: Tr.t("%1 قطعة متوفرة", "%1 parts available").arg(root.dashboard.totalSpareQuantity)
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.sp(DesktopScale.homeInventory.detailFont)
                    font.weight: Font.Medium
                    color: Theme.muted
                }
            }
            Rectangle {
                id: valuePill
                anchors.verticalCenter: parent.verticalCenter
                width: valueText.implicitWidth + 16; height: valueText.implicitHeight + 8; radius: height / 2
                color: Theme.alpha(Theme.accent, 0.14)
                Text {
                    id: valueText
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: root.dashboard.inventoryValueText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.sp(DesktopScale.homeInventory.valueFont)
                    font.weight: Font.ExtraBold
                    color: Theme.accentDeep
                }
            }
        }
        Rectangle {
            visible: root.dashboard.inventorySnapshot.length === 0
            width: parent.width
            height: goodColumn.implicitHeight + 36
            radius: Theme.radiusXl
            color: Theme.alpha(Theme.accent, 0.08)
            Column {
                id: goodColumn
                anchors.centerIn: parent
                spacing: Theme.spacingS
                AppIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "shield-check"; size: DesktopScale.homeInventory.emptyIcon; color: Theme.alpha(Theme.accent, 0.5) }
                Text {
                    text: Tr.t("المخزون بحالة جيدة", "Inventory is in good shape")
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.textNote
                    color: Theme.muted
                }
            }
        }
        Repeater {
            model: root.dashboard.inventorySnapshot
            delegate: Rectangle {
                id: part
                required property var modelData
                readonly property color tone: modelData.isHealthy ? Theme.accentDeep : Theme.alert
                width: parent ? parent.width : 0
                height: partColumn.implicitHeight + 20
                radius: Theme.radiusL
                color: Theme.alpha(tone, 0.07)
                border.width: 1
                border.color: Theme.alpha(tone, 0.25)
                Column {
                    id: partColumn
                    x: 10; y: 10
                    width: parent.width - 20
                    spacing: Theme.spacingS
                    Row {
                        width: parent.width
                        spacing: Theme.spacingM
                        AppIcon { name: "warning"; size: 15; color: part.tone; anchors.verticalCenter: parent.verticalCenter }
                        Text {
                            textFormat: Text.PlainText
                            width: parent.width - 15 - qtyPill.width - 16
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignLeft
                            anchors.verticalCenter: parent.verticalCenter
                            text: part.modelData.name
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.textNote
                            font.weight: Font.Bold
                            color: Theme.text
                        }
                        Rectangle {
                            id: qtyPill
                            width: qty.implicitWidth + 12; height: qty.implicitHeight + 4; radius: height / 2
                            color: Theme.alpha(part.tone, 0.14)
                            Text {
                                id: qty
                                textFormat: Text.PlainText
                                anchors.centerIn: parent
                                text: part.modelData.quantity + "/" + part.modelData.minQuantity
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.textTiny
                                font.weight: Font.Bold
                                color: part.tone
                            }
                        }
                    }
                    Rectangle {
                        width: parent.width; height: DesktopScale.homeInventory.barHeight; radius: height / 2
                        color: Theme.alpha(part.tone, 0.15)
                        Rectangle { width: parent.width * part.modelData.fillRatio; height: parent.height; radius: parent.radius; color: part.tone }
                    }
                }
            }
        }
    }
}
