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
                root.alertsSheet().open();
            } else if (action === "recordPurchase") {
                InventoryForms.openPurchaseForm(0);
            } else if (action === "sellPart") {
                InventoryForms.openSaleForm(0);
            } else if (action === "recordDamage") {
                InventoryForms.openDamageForm(0, 0);
            } else if (action === "inventoryMore") {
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
