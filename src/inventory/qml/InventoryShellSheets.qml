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
                root.alertsSheet().open();
            } else if (action === ShellAction.RecordPurchase) {
                InventoryForms.openPurchaseForm(0);
            } else if (action === ShellAction.SellPart) {
                InventoryForms.openSaleForm(0);
            } else if (action === ShellAction.RecordDamage) {
                InventoryForms.openDamageForm(0, 0);
            } else if (action === ShellAction.InventoryMore) {
                const menu = root.moreMenu();
                menu.includeShortageReport = true;
                menu.open();
            }
        }
    }

    // Each is built the first time it is asked for and kept from then on: a start-up that
    // never opens them never holds their rows and buttons. They reach the inventory only while
    // shown.
    function alertsSheet() {
        alertsSheetLoader.active = true;
        return alertsSheetLoader.item;
    }
    function moreMenu() {
        moreMenuLoader.active = true;
        return moreMenuLoader.item;
    }
    Loader {
        id: alertsSheetLoader
        active: false
        sourceComponent: LowStockAlertsSheet { objectName: "lowStockAlertsSheet" }
    }
    Loader {
        id: moreMenuLoader
        active: false
        sourceComponent: InventoryMoreMenu { objectName: "inventoryMoreMenu" }
    }
}
