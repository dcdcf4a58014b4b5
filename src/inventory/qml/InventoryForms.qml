pragma Singleton
import QtQuick
import Korvanta.AppUi
import Korvanta.Inventory

// The openers of the purchase and sale forms, shared by the shell's header, the spare-parts
// page's title bar and each part card: with no spare part to work on they show the notice
// and open nothing.
QtObject {
    function openPurchaseForm(itemId) {
        if (!InventoryOps.canOpenPurchaseForm())
            return null;
        return Navigator.openStableFormPage(Qt.resolvedUrl("InventoryPurchaseFormPage.qml"), {initialItemId: itemId || 0});
    }
    function openSaleForm(itemId) {
        if (!InventoryOps.canOpenSaleForm())
            return null;
        return Navigator.openStableFormPage(Qt.resolvedUrl("InventorySaleFormPage.qml"), {initialItemId: itemId || 0});
    }
}
