import QtQuick
import Korvanta.Inventory

// The spare parts' sheets over the shell: the stock alerts, the "more" menu and the header's
// part forms, each opened by the shell action the inventory registers for it. The shell
// loads one of these while the spare parts are part of the application.
Item {
    id: root
    objectName: "inventoryShellSheets"

    Connections {
        target: InventoryOps
        function onShellActionRequested(action: string) {
            if (action === "lowStockAlerts") {
                alertsSheet.open();
            } else if (action === "recordPurchase") {
                InventoryForms.openPurchaseForm(0);
            } else if (action === "sellPart") {
                InventoryForms.openSaleForm(0);
            } else if (action === "recordDamage") {
                InventoryForms.openDamageForm(0, 0);
            } else if (action === "inventoryMore") {
                moreMenu.includeShortageReport = true;
                moreMenu.open();
            }
        }
    }

    // They reach the inventory only while shown.
    LowStockAlertsSheet { id: alertsSheet; objectName: "lowStockAlertsSheet" }
    InventoryMoreMenu { id: moreMenu; objectName: "inventoryMoreMenu" }
}
