import QtQuick
import Korvanta.Printing
import Korvanta.Inventory
import Korvanta.AppUi

// What the window serves every page with once the splash is up: the print previews over the
// window, and the spare-parts page of its own and the damage form that other pages ask for.
Item {
    PrintPreviewHost {}
    // The spare-parts page of its own, asked for by the alerts sheet and the device form.
    Connections {
        target: InventoryOps
        function onInventoryPageRequested() {
            Navigator.push("qrc:/Korvanta/Inventory/InventoryPage.qml", {embedded: false}, {});
        }
        // A ticket's details page asks for the damage form of its ticket.
        function onDamageFormRequested(itemId, deviceRowId) {
            InventoryForms.openDamageForm(itemId, deviceRowId);
        }
    }
}
