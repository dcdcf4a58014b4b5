pragma Singleton
import QtQuick
import Korvanta.AppUi
import Korvanta.Inventory

// The openers of the purchase, sale, damage and assembly forms, shared by the shell's header, the spare-parts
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
    // A damage of a part (0: none), for a ticket (its row id, 0: none).
    function openDamageForm(itemId, deviceRowId) {
        if (!InventoryOps.canOpenDamageForm(deviceRowId || 0))
            return null;
        return Navigator.openStableFormPage(Qt.resolvedUrl("InventoryDamageFormPage.qml"),
                                            {initialItemId: itemId || 0, deviceRowId: deviceRowId || 0});
    }
    // A new assembly (0) or the stored one to edit.
    function openAssemblyForm(assemblyId) {
        if (!InventoryOps.canOpenAssemblyForm())
            return null;
        return Navigator.openStableFormPage(Qt.resolvedUrl("InventoryAssemblyFormPage.qml"), {assemblyId: assemblyId || 0});
    }
}
