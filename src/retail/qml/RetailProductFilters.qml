import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Inventory
import Korvanta.Retail

// The filters above the back office's products: the search and the low-stock switch, "Add
// product", "Record purchase" and the cashier shortage report.
SoftCard {
    id: filters
    // Named apart from the page's own id: the list builds its header in a context of its own,
    // where a property of the same name would hide that id.
    required property RetailPosPageState pageState
    objectName: "filtersCard"
    padding: 14
    contentItem: ColumnLayout {
        spacing: Theme.spacingL
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingL
            LocationField {
                id: search
                objectName: "productSearch"
                Layout.fillWidth: true
                iconName: "search"
                placeholderText: Tr.t("بحث باسم المنتج / SKU / التصنيف", "Search by name / SKU / category")
                text: filters.pageState.searchQuery
                onEdited: (text) => filters.pageState.searchQuery = text
            }
            Switch {
                objectName: "lowStockOnlySwitch"
                checked: filters.pageState.lowStockOnly
                onToggled: filters.pageState.lowStockOnly = checked
                Keys.onReturnPressed: { toggle(); toggled(); }
                text: Tr.t("عرض الناقص فقط", "Show low stock only")
                // The style's own label colour is dark on the dark theme's cards.
                palette.windowText: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodySmall
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingL
            AppButton {
                objectName: "addProductButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                outlined: true
                iconName: "plus"
                text: Tr.t("إضافة منتج", "Add product")
                onClicked: RetailPages.openProductForm(0)
                Keys.onReturnPressed: clicked()
            }
            AppButton {
                objectName: "recordPurchaseButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                tint: Theme.success
                iconName: "cart-plus"
                text: Tr.t("تسجيل شراء", "Record purchase")
                onClicked: RetailPages.openPurchaseForm(0)
                Keys.onReturnPressed: clicked()
            }
        }
        AppButton {
            objectName: "shortageReportButton"
            Layout.fillWidth: true
            outlined: true
            tint: Theme.sky
            iconName: "printer"
            text: Tr.t("طباعة تقرير نواقص الكاشير", "Print cashier shortage report")
            onClicked: filters.pageState.printShortageReport()
            Keys.onReturnPressed: clicked()
        }
    }
}
