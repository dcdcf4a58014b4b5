import QtQuick
import Korvanta.Inventory
import Korvanta.Modularity

// The spare parts' sheets over the shell: the stock alerts, the "more" menu and the header's
// part forms, each opened by the shell action the inventory registers for it. The shell
// loads one of these while the spare parts are part of the application.
Item {
    id: root
    objectName: "inventoryShellSheets"

    Connections {
        target: InventoryOps
        function onShellActionRequested(action: int) {
            if (action === ShellAction.LowStockAlerts) {
                alertsSheet.open();
            } else if (action === ShellAction.RecordPurchase) {
                InventoryForms.openPurchaseForm(0);
            } else if (action === ShellAction.SellPart) {
                InventoryForms.openSaleForm(0);
            } else if (action === ShellAction.RecordDamage) {
                InventoryForms.openDamageForm(0, 0);
            } else if (action === ShellAction.InventoryMore) {
                moreMenu.includeShortageReport = true;
                moreMenu.open();
            }
        }
    }

    // They reach the inventory only while shown.
    LowStockAlertsSheet { id: alertsSheet; objectName: "lowStockAlertsSheet" }
    InventoryMoreMenu { id: moreMenu; objectName: "inventoryMoreMenu" }
}
