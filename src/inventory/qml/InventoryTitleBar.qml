import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Inventory

// The title bar of the spare parts when they are a page of their own: back, the title, the
// stock alerts with their count, and the buttons that record a purchase, a sale or damage,
// open the more menu and add a part.
Rectangle {
    id: bar
    required property InventoryPageState page
    signal backRequested()
    signal alertsRequested()
    signal moreRequested()
    signal addItemRequested()

    objectName: "titleBar"
    Layout.preferredHeight: bar.visible ? 68 : 0
    color: Theme.card
    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.divider }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        spacing: Theme.spacingL
        PillIconButton {
            objectName: "backButton"
            iconName: "chevron-left"
            tint: Theme.textSecondary
            tooltip: Tr.t("رجوع", "Back")
            onClicked: bar.backRequested()
            contentItem: Item {
                AppIcon { anchors.centerIn: parent; name: "chevron-left"; mirror: Tr.isRightToLeft; size: 18; color: Theme.text }
            }
        }
        AppIcon { name: "chip"; size: 22; color: Theme.accent }
        Label {
            objectName: "pageTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: Tr.t("قطع الغيار", "Spare Parts")
            font.family: Theme.fontFamily
            font.pixelSize: Theme.titleLarge
            font.weight: Font.Black
            color: Theme.titleText
            elide: Text.ElideRight
        }
        PillIconButton {
            objectName: "alertsButton"
            iconName: bar.page.alertCount > 0 ? "bell-filled" : "bell"
            badgeCount: bar.page.alertCount
            tint: bar.page.alertCount > 0 ? Theme.alert : Theme.textSecondary
            tooltip: Tr.t("تنبيهات المخزون", "Stock alerts")
            onClicked: bar.alertsRequested()
        }
        PillIconButton {
            objectName: "recordPurchaseButton"
            iconName: "cart-plus"
            active: true
            tooltip: Tr.t("تسجيل شراء", "Record purchase")
            onClicked: InventoryForms.openPurchaseForm(0)
        }
        PillIconButton {
            objectName: "sellPartButton"
            iconName: "dollar-coin"
            active: true
            tooltip: Tr.t("بيع قطعة", "Sell part")
            onClicked: InventoryForms.openSaleForm(0)
        }
        PillIconButton {
            objectName: "recordDamageButton"
            iconName: "warning"
            tint: Theme.alert
            tooltip: Tr.t("تسجيل تلف", "Record damage")
            onClicked: InventoryForms.openDamageForm(0, 0)
        }
        PillIconButton {
            objectName: "moreButton"
            iconName: "more-vertical"
            tint: Theme.textSecondary
            tooltip: Tr.t("المزيد", "More")
            onClicked: bar.moreRequested()
        }
        PillIconButton {
            objectName: "addItemButton"
            iconName: "plus"
            active: true
            tooltip: Tr.t("إضافة قطعة", "Add item")
            onClicked: bar.addItemRequested()
        }
    }
}
