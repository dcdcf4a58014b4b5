import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Inventory
import Korvanta.Retail

// The figures above the sales log: this month's sales and profit, and the total profit.
SoftCard {
    id: chips
    // Named apart from the page's own id: the list builds its header in a context of its own,
    // where a property of the same name would hide that id.
    required property RetailSalesLogState logState
    objectName: "salesChipsCard"
    padding: 14
    contentItem: ColumnLayout {
        spacing: Theme.spacingL
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingL
            InventoryStatChip {
                objectName: "monthSalesChip"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: Tr.t("مبيعات الشهر", "Month sales")
                value: chips.logState.monthSalesText
                iconName: "dollar-coin"
                tint: Theme.sky
            }
            InventoryStatChip {
                objectName: "monthProfitChip"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: Tr.t("ربح الشهر", "Month profit")
                value: chips.logState.monthProfitText
                iconName: "trending-up"
                tint: chips.logState.monthProfitNegative ? Theme.alert : Theme.success
            }
        }
        InventoryStatChip {
            objectName: "totalProfitChip"
            Layout.fillWidth: true
            label: Tr.t("إجمالي الربح", "Total profit")
            value: chips.logState.totalProfitText
            iconName: "bar-chart"
            tint: Theme.success
        }
    }
}
